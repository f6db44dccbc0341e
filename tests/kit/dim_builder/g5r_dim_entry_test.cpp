// The dimension builder's entry: type codes to builders and kinds, the
// roads by source option and V4 element, the finishing keys and colours,
// and the lifetime of the current record.

#include "kit/dim_builder/g5r_dim_entry.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "kit/annotations/kit_dimension.h"
#include "kit/annotations/kit_leader.h"
#include "kit/base/kit_color_services.h"
#include "kit/base/kit_info.h"
#include "kit/base/kit_val.h"
#include "kit/dim_builder/g5r_dim_type_builders.h"
#include "kit/drawing_reader/g5r_drawing_sheets.h"
#include "kit/drawings/g5r_dimension_records.h"
#include "kit/model/kit_read_options.h"
#include "kit/text/g5r_text_state.h"
#include "tests/kit/dim_builder/dim_entry_support.h"
#include "tests/support/spec_objects_builder.h"

using namespace dim_entry_test;
using namespace rivu_test;

namespace {

// Options and current record are process-wide pointers, so the fixture puts its own options in
// place for each test and afterwards leaves no pointer to anything that dies with the test.
class DimEntry : public testing::Test {
protected:
    void SetUp() override
    {
        Kit_ReadOptions::SetDefaults(&options);
        // The former options are saved before the pointer is replaced; the fixture's own options
        // end with the test, so the old pointer has to go back.
        kept = *Kit_ReadOptions::Current();
        *Kit_ReadOptions::Current() = &options;
        // The shift tests set a view scale and do not undo it themselves, so every test here
        // starts from the default one.
        g5r_drw_reset_view_scale();
    }
    void TearDown() override
    {
        // Freeing destroys the record the entry owns but leaves a caller's record current. The
        // pointer is cleared as well, since it may name a local of the finished test.
        g5r_dim_free_record();
        g5r_dim_current_record() = nullptr;
        *Kit_ReadOptions::Current() = kept;
    }

    // A dimension whose instance holds "DimInst" (and "DimCumul" when
    // asked) and whose lines object holds a measured value of 7.
    g5r_SpecObject& Dimension(std::int32_t instanceCode, bool cumulated = false)
    {
        // The chain is spec to instance through "DimensionEarly", then instance to lines and value
        // through a link attribute. Removing the first link cuts off everything behind it, which
        // the case without "DimensionEarly" relies on.
        g5r_SpecObject& spec = store.Add();
        g5r_SpecObject& instance = store.Add();
        g5r_SpecObject& lines = store.Add();
        g5r_SpecObject& value = store.Add();
        SetName(lines, "CATDrwDimLinesEarly");
        SetName(value, "CATDrwDimValueEarly");
        AddAttribute(spec, "DimensionEarly", SpecLink(instance));
        auto code = g5r_spec_attribute_new();
        // The first number of "DimInst" chooses the type: 1 gives type 101 and 13 gives 113.
        code->values.push_back(SpecInt(instanceCode));
        code->values.push_back(SpecInt(3));
        AddAttribute(instance, "DimInst", g5r_SpecValue::Nested(std::move(code)));
        // The attribute holds 0 and still counts: with it, instance code 4 stands for type 204
        // instead of 104.
        if (cumulated) AddAttribute(instance, "DimCumul", SpecInt(0));
        auto links = g5r_spec_attribute_new();
        links->values.push_back(SpecLink(lines));
        links->values.push_back(SpecLink(value));
        g5r_spec_object_add_link_attribute(instance, std::move(links));
        auto reals = g5r_spec_attribute_new();
        // The measured value is read from index 12 of the second nested list, hence the twelve
        // zeros before the 7. The first list may stay empty.
        for (int i = 0; i < 12; ++i) reals->values.push_back(SpecReal(0.0));
        reals->values.push_back(SpecReal(7.0));
        AddAttribute(lines, "DimMath", g5r_SpecValue::Nested(g5r_spec_attribute_new()),
                     g5r_SpecValue::Nested(std::move(reals)));
        return spec;
    }

    // A "JeleV4Elt" naming an element no directory holds.
    static void UndecodableElement(g5r_SpecObject& spec)
    {
        g5r_SpecReference reference;
        reference.objectNumber = 123456;
        AddAttribute(spec, "JeleV4Elt", g5r_SpecValue::Reference(reference));
    }

    SpecObjectStore store;
    Kit_ReadOptions options{};
    Kit_ReadOptions* kept = nullptr;
};

TEST(DimTypeCodes, BuilderAndKindByCode)
{
    struct Case {
        int code;
        g5r_DimTypeBuilder builder;
        int kind;
    };
    const Case cases[] = {
        {100, g5r_dim_build_general, 9},
        {102, g5r_dim_build_general, 10},
        {103, g5r_dim_build_general, 2},
        {122, g5r_dim_build_general, 2},
        {107, g5r_dim_build_general, 6},
        {111, g5r_dim_build_general, 4},
        {106, g5r_dim_build_general, 0},
        {108, g5r_dim_build_general, 0},
        {110, g5r_dim_build_general, 0},
        {112, g5r_dim_build_general, 0},
        {126, g5r_dim_build_general, 0},
        {104, g5r_dim_build_angular, 1},
        {105, g5r_dim_build_type105, 5},
        {109, g5r_dim_build_type109, 3},
        {114, g5r_dim_build_type114, 8},
        {200, g5r_dim_build_cumulated, 7},
        // No builder.
        {101, nullptr, -1},
        {113, nullptr, -1},
        {115, nullptr, -1},
        {121, nullptr, -1},
        {123, nullptr, -1},
        {125, nullptr, -1},
        {127, nullptr, -1},
        {199, nullptr, -1},
        {201, nullptr, -1},
        {204, nullptr, -1},
        {99, nullptr, -1},
        {0, nullptr, -1},
        {-100, nullptr, -1},
    };
    // Several kinds share the general builder, for example 103 with kind 2 and 107 with kind 6, so
    // the kind cannot be told from the builder. Kind 0 is a real kind, which is why a code without
    // a builder gives -1.
    for (const Case& c : cases) {
        EXPECT_EQ(g5r_dim_builder_of_type(c.code), c.builder) << c.code;
        EXPECT_EQ(g5r_dim_kind_of_type(c.code), c.kind) << c.code;
    }
}

TEST_F(DimEntry, BuildByTypeFailsWithoutABuilder)
{
    struct Case {
        const char* what;
        std::int32_t instance;
        bool cumulated;
        bool early;
    };
    const Case cases[] = {
        {"type 101", 1, false, true},
        {"type 204", 4, true, true},
        {"type 113", 13, false, true},
        {"no DimensionEarly", 0, false, false},
    };
    for (const Case& c : cases) {
        g5r_SpecObject& spec = Dimension(c.instance, c.cumulated);
        // Without its attributes the spec no longer leads to the instance, so neither a type nor a
        // measured value can be found.
        if (!c.early) spec.attributes.clear();
        // The slot starts out filled so that the test can see a failed build empty it, not merely
        // leave it empty.
        Kit_SmartPtr<Kit_Dimension> slot = Kit_Dimension::Create(0, Kit_AnnotationTextList());
        EXPECT_EQ(g5r_dim_build_by_type(&spec, slot).code(), -1) << c.what;
        EXPECT_FALSE(slot) << c.what;
        // A fresh record was made current and read all the same.
        ASSERT_NE(g5r_dim_current_record(), nullptr) << c.what;
        // The three cases before the last one read 7, so the 0 of the last one also shows that no
        // value is carried over from the record of an earlier build.
        EXPECT_DOUBLE_EQ(g5r_dim_current_record()->geometry.value, c.early ? 7.0 : 0.0) << c.what;
    }
}

TEST_F(DimEntry, V4RoadNeedsItsElement)
{
    // With the default source option a dimension without "JeleV4Elt" (or
    // with a value of another kind) is not built, even of a known type.
    g5r_SpecObject& missing = Dimension(0);
    g5r_SpecObject& wrongKind = Dimension(0);
    // Instance code 0 makes type 100, which has a builder in the table above. The failure below is
    // therefore due to the element and not to the type.
    AddAttribute(wrongKind, "JeleV4Elt", SpecInt(3));
    for (g5r_SpecObject* spec : {&missing, &wrongKind}) {
        Kit_SmartPtr<Kit_Dimension> slot;
        EXPECT_EQ(g5r_drw_build_dimension(spec, slot).code(), -1);
        EXPECT_FALSE(slot);
        ASSERT_NE(g5r_dim_current_record(), nullptr);
        // The measured value has been read even though the build fails, so a failed call still
        // leaves a filled record current.
        EXPECT_DOUBLE_EQ(g5r_dim_current_record()->geometry.value, 7.0);
    }
}

TEST_F(DimEntry, SourceOption)
{
    EXPECT_EQ(options.dimensionSourceMode, 2);
    EXPECT_EQ(g5r_dim_source_mode(), 2);
    // The mode is looked up at each call, so a change to the options takes effect at once.
    options.dimensionSourceMode = 0;
    EXPECT_EQ(g5r_dim_source_mode(), 0);
    // Without options the V4 road is taken.
    *Kit_ReadOptions::Current() = nullptr;
    EXPECT_EQ(g5r_dim_source_mode(), 2);
    *Kit_ReadOptions::Current() = &options;
}

TEST_F(DimEntry, RecordIsOwnedByTheEntry)
{
    g5r_DimensionRecord& first = g5r_dim_new_record();
    EXPECT_EQ(g5r_dim_current_record(), &first);
    // The value differs from the default 0, so finding 0 in the next record shows that nothing was
    // taken over.
    first.mainValue.precision = 0.5;
    // The next build starts from defaults.
    g5r_DimensionRecord& second = g5r_dim_new_record();
    EXPECT_EQ(g5r_dim_current_record(), &second);
    EXPECT_DOUBLE_EQ(second.mainValue.precision, 0.0);

    // A record a caller made current is replaced, never destroyed here.
    g5r_DimensionRecord own;
    // This record lives on the stack. Deleting whatever happens to be current, instead of what the
    // entry itself made, would destroy a local object.
    g5r_dim_current_record() = &own;
    g5r_DimensionRecord& third = g5r_dim_new_record();
    EXPECT_EQ(g5r_dim_current_record(), &third);
    g5r_dim_current_record() = &own;
    // The entry's own record is the third one, while the current pointer names the caller's. Only
    // the former is freed, and the pointer stays as the caller set it.
    g5r_dim_free_record();
    EXPECT_EQ(g5r_dim_current_record(), &own);

    // Freeing the drawing frees the last record.
    g5r_dim_new_record();
    g5r_drw_free();
    // Here the current record was the entry's own, so the pointer is cleared along with it and
    // does not dangle.
    EXPECT_EQ(g5r_dim_current_record(), nullptr);
}

// Finishing is tested on a dimension made by hand, so the keys, colours and display status can
// come only from the current record and the spec object. The order matters: make a record, fill
// it, build the dimension, then finish it.
class DimFinish : public DimEntry {
protected:
    // A dimension with two leaders, each with its extension line.
    static Kit_SmartPtr<Kit_Dimension> Built()
    {
        Kit_SmartPtr<Kit_Dimension> d = Kit_Dimension::Create(9, Kit_AnnotationTextList());
        for (int i = 0; i < 2; ++i) {
            const Kit_pnt anchor(10.0 * i, 0, 0);
            const Kit_tab<Kit_pnt> points = Tab({anchor, anchor + Kit_pnt(0, 5, 0)});
            // The same two points serve as the leader's line and as the extension line, so each
            // pass adds one leader and one geometry record, and the colour test can count on two
            // of each.
            d->AddPolyline(Kit_Leader::Create(1, 1, anchor, 1, points), points);
        }
        return d;
    }

    static bool Has(const Kit_Info& info, const char* key)
    {
        Kit_Val v;
        // GetValue returns 0 when the key is found; the value itself is not looked at.
        return info.GetValue(Kit_string(key), v) == 0;
    }
    static double Real(const Kit_Info& info, const char* key)
    {
        Kit_Val v;
        // A fatal assertion needs a function returning void, so a missing key is reported here and
        // the helper still returns a number.
        EXPECT_EQ(info.GetValue(Kit_string(key), v), 0) << key;
        Kit_StatusValue status;
        const double real = v.GetDouble(status);
        // The status tells a key of another type from a real one; without this check a wrongly
        // typed key could pass as some number.
        EXPECT_EQ(status.code(), 0) << key << " is no real";
        return real;
    }
    static int Int(const Kit_Info& info, const char* key)
    {
        Kit_Val v;
        EXPECT_EQ(info.GetValue(Kit_string(key), v), 0) << key;
        Kit_StatusValue status;
        const int integer = v.GetInt(status);
        EXPECT_EQ(status.code(), 0) << key << " is no integer";
        return integer;
    }
};

TEST_F(DimFinish, PrecisionAndFrameKeys)
{
    struct Case {
        double main, dual;
        int element, group;  // -1: the defaults
        bool dualWritten;
    };
    const Case cases[] = {
        // A main precision of 0 is written; a dual one of 0 is not.
        {0.0, 0.0, -1, -1, false},
        {0.01, 0.5, 4, 1, true},
        {0.001, -0.1, -1, 3, true},
    };
    // The dual precision of -0.1 is written too, so the condition is "not zero" and not "above
    // zero".
    for (const Case& c : cases) {
        // A new record for each case brings the defaults back, so a frame option left at -1 is not
        // covered by the value of the case before.
        g5r_DimensionRecord& record = g5r_dim_new_record();
        record.mainValue.precision = c.main;
        record.dualValue.precision = c.dual;
        if (c.element != -1) record.style.frameElement = c.element;
        if (c.group != -1) record.style.frameGroup = c.group;
        Kit_SmartPtr<Kit_Dimension> d = Built();
        g5r_dim_finish(&store.Add(), d);
        const Kit_Info& info = *d->GetRecord()->info;
        EXPECT_DOUBLE_EQ(Real(info, "Kit_Precision"), c.main);
        EXPECT_EQ(Has(info, "Kit_DualPrecision"), c.dualWritten);
        if (c.dualWritten) {
            EXPECT_DOUBLE_EQ(Real(info, "Kit_DualPrecision"), c.dual);
        }
        // The default element is 2 and the default group 0. The third case mixes both: the element
        // stays 2 while the group becomes 3.
        EXPECT_EQ(Int(info, "KitDimensionFrameOptionsElement"), c.element == -1 ? 2 : c.element);
        EXPECT_EQ(Int(info, "KitDimensionFrameOptionsGroup"), c.group == -1 ? 0 : c.group);
    }
}

TEST_F(DimFinish, ColoursOfLeadersAndLines)
{
    g5r_DimensionRecord& record = g5r_dim_new_record();
    record.lineStyle.color3 = Kit_RGB(10, 20, 30, -1);
    record.extLineColor = Kit_RGB(40, 50, 60, -1);
    Kit_SmartPtr<Kit_Dimension> d = Built();
    g5r_dim_finish(&store.Add(), d);
    const int line = kit_color_table_get_id(Kit_RGB(10, 20, 30, -1));
    const int extension = kit_color_table_get_id(Kit_RGB(40, 50, 60, -1));
    // If both colours had the same id, the loop below could not notice leaders and extension lines
    // being swapped.
    ASSERT_NE(line, extension);
    ASSERT_EQ(d->GetNumLeaders(), 2);
    ASSERT_EQ(d->GetNumGeometryRecords(), 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(d->GetLeader(i)->GetInfo()->GetColorId(), line) << i;
        EXPECT_EQ(d->GetGeometryRecord(i)->header.color_id, extension) << i;
    }

    // Unset colours give the id -1.
    g5r_dim_new_record();
    // The dimension is built anew because the first one already carries colour ids, which would
    // hide whether finishing writes -1.
    d = Built();
    g5r_dim_finish(&store.Add(), d);
    EXPECT_EQ(d->GetLeader(0)->GetInfo()->GetColorId(), -1);
    EXPECT_EQ(d->GetGeometryRecord(1)->header.color_id, -1);
}

TEST_F(DimFinish, DisplayStatusFromTheSpec)
{
    // Finishing reads the current record as well as the spec, so one is made even though this test
    // sets nothing in it.
    g5r_dim_new_record();
    g5r_SpecObject& spec = store.Add();
    spec.Graphics().blanked = 1;
    spec.Graphics().layer = 7;
    Kit_SmartPtr<Kit_Dimension> d = Built();
    g5r_dim_finish(&spec, d);
    EXPECT_EQ(d->GetRecord()->info->GetBlankedStatus(), 1);
    EXPECT_EQ(d->GetRecord()->info->GetLayer(), 7);

    // An empty slot is left alone.
    Kit_SmartPtr<Kit_Dimension> none;
    g5r_dim_finish(&spec, none);
    EXPECT_FALSE(none);
}

class ShiftLastSegment : public DimEntry {
protected:
    void SetUp() override
    {
        // The base set-up comes first because it installs the options and the default scale; the
        // record is made after that.
        DimEntry::SetUp();
        // The sideways shift is taken from this height in the current record: 1.5 gives a shift of
        // 3, twice the height.
        g5r_dim_new_record().funnel.real2 = 1.5;
    }
    static Kit_SmartPtr<Kit_Leader> AnchoredAt(const Kit_pnt& anchor)
    {
        // What the tests vary is the anchor. The leader's one point merely lies 1 to the right of
        // it.
        return Kit_Leader::Create(1, 1, anchor, 1, Tab({anchor + Kit_pnt(1, 0, 0)}));
    }
};

TEST_F(ShiftLastSegment, MovesTheLastTwoPointsSideways)
{
    struct Case {
        int side;
        double scale;
        double dx;
    };
    // The last segment runs up (+y); turned by -90 degrees it points to +x.
    const Case cases[] = {{+1, 1.0, 3.0}, {-1, 1.0, -3.0}, {+1, 2.0, 6.0}};
    // The shift is side * 2 * 1.5 * scale, so side -1 gives -3 and scale 2 gives 6. The first
    // point stays, and the segment before the last one becomes slanted.
    for (const Case& c : cases) {
        g5r_drw_set_view_scale(c.scale);
        // The points are moved in place, so each case needs its own table.
        Kit_tab<Kit_pnt> points = Tab({Kit_pnt(0, 0, 0), Kit_pnt(0, 5, 0), Kit_pnt(0, 10, 0)});
        // The anchor (5, 10) lies beside the last point, off the line of the last segment; an
        // anchor on that line would leave the points alone.
        EXPECT_EQ(g5r_dim_shift_last_segment(points, AnchoredAt(Kit_pnt(5, 10, 0)), c.side), 0);
        EXPECT_TRUE(
            NearAll(Of(points), {Kit_pnt(0, 0, 0), Kit_pnt(c.dx, 5, 0), Kit_pnt(c.dx, 10, 0)}))
            << c.side << " " << c.scale;
    }
}

TEST_F(ShiftLastSegment, LeavesPointsAlone)
{
    // Pointing straight at the terminator's anchor.
    Kit_tab<Kit_pnt> points = Tab({Kit_pnt(0, 0, 0), Kit_pnt(0, 10, 0)});
    // Having nothing to move counts as success and returns 0, unlike the unusable input at the end
    // of this test.
    EXPECT_EQ(g5r_dim_shift_last_segment(points, AnchoredAt(Kit_pnt(0, 20, 0)), +1), 0);
    EXPECT_TRUE(NearAll(Of(points), {Kit_pnt(0, 0, 0), Kit_pnt(0, 10, 0)}));

    // No funnel height.
    g5r_dim_current_record()->funnel.real2 = 0.0;
    // This is the anchor that caused a shift in the test above, so the zero height alone keeps the
    // points in place.
    EXPECT_EQ(g5r_dim_shift_last_segment(points, AnchoredAt(Kit_pnt(5, 10, 0)), +1), 0);
    EXPECT_TRUE(NearAll(Of(points), {Kit_pnt(0, 0, 0), Kit_pnt(0, 10, 0)}));

    // Too few points, or no leader.
    Kit_tab<Kit_pnt> one = Tab({Kit_pnt(1, 1, 0)});
    // A single point forms no segment, so there is no direction to shift across.
    EXPECT_EQ(g5r_dim_shift_last_segment(one, AnchoredAt(Kit_pnt()), +1), -1001);
    // The table still has its two points, so the missing leader alone causes the error.
    EXPECT_EQ(g5r_dim_shift_last_segment(points, Kit_SmartPtr<Kit_Leader>(), +1), -1001);
}

}  // namespace
