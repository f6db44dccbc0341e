// One sheet view read into a view: its name, angle, placement and frame,
// blanked views, the drawing view scale around the dress-up, generated
// items taken from the current geometry stream through the translator,
// features with their colour handed down, and the stored polylines of the
// view with the ones too far away dropped; all counted into the tally.
#include "kit/drawing_reader/g5r_drw_view_reading.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "kit/base/kit_info.h"
#include "kit/cgm/g5r_cgm_state.h"
#include "kit/cgr/g5r_cgr_reader.h"
#include "kit/drawings/g5r_drawing_state.h"
#include "kit/fdt/g5r_drw_annotation_dispatch.h"
#include "kit/model/kit_read_options.h"
#include "kit/model/kit_reading_context_diagnostics.h"
#include "kit/records/st_base_records.h"
#include "kit/records/st_constructors.h"
#include "kit/records/st_curve_records.h"
#include "kit/records/st_header.h"
#include "kit/records/st_kind_table.h"
#include "kit/records/st_polynomial.h"
#include "kit/records/st_surface_records.h"
#include "kit/spec/g5r_spec_follow.h"
#include "kit/spec/g5r_spec_registry.h"
#include "kit/text/g5r_text_state.h"
#include "kit/v5/g5r_base_reader.h"
#include "kit/v5/g5r_v5_state.h"
#include "tests/support/cgm_stream_writer.h"
#include "tests/support/cgr_record_writer.h"
#include "tests/support/spec_objects_builder.h"

namespace {

using rivu_test::AddAttribute;
using rivu_test::AddAttributeValues;
using rivu_test::SpecInt;
using rivu_test::SpecLink;
using rivu_test::SpecReal;
using rivu_test::SpecText;

// The tests only check that this word arrives unchanged in the records' headers, so its byte
// layout plays no part in them.
constexpr int kBlue = 0x0000FF00;

// Wraps the values in an attribute block of their own, as the "EarlyGenItem" value of a generated
// item is stored. The block takes over the vector and the returned value takes over the block.
g5r_SpecValue Nested(std::vector<g5r_SpecValue> values)
{
    auto block = g5r_spec_attribute_new();
    block->kind = 9;
    block->values = std::move(values);
    return g5r_SpecValue::Nested(std::move(block));
}

// A line from (0,0) to (key,0) for every key the fake translator is given;
// the keys it saw.
std::vector<std::int32_t>& Translated()
{
    // The translator is a plain function pointer and cannot reach the fixture, so the keys are
    // kept in a static. It outlives each test, which is why SetUp clears it; otherwise keys from
    // an earlier test would show up in the comparisons.
    static std::vector<std::int32_t> keys;
    return keys;
}

// The key becomes the x of the line's end, so a test can tell from a finished curve which item it
// came from: key 154 gives a line ending at (154,0). The kind is given twice: 120 says the record
// is a curve entity, and the entity's own 100 says it holds a line. The record is left to the
// caller.
int TranslateToLine(std::int32_t key, std::int32_t& kind, void*& record)
{
    Translated().push_back(key);
    const double a[3] = {0.0, 0.0, 0.0};
    const double b[3] = {static_cast<double>(key), 0.0, 0.0};
    St_curve_entity* curve = st_new_curve_entity();
    curve->kind = 100;
    curve->item = st_new_line_from_points(a, b);
    kind = 120;
    record = curve;
    return 0;
}

// Reports success just like the line translator, so a caller that leaves the item out must have
// decided by the kind, 30 instead of 120, and not by the return code.
int TranslateToPoint(std::int32_t, std::int32_t& kind, void*& record)
{
    kind = 30;
    record = st_new_entity(30);
    return 0;
}

// The CGR buffer of a view's stored tessellation: header, then polylines.
std::vector<std::uint8_t> GenRepBlock(
    const std::vector<std::vector<std::pair<float, float>>>& lines)
{
    rivu_test::CgrWriter w(true);
    w.Filler(12).U8(1).Escaped(1900);
    w.Filler(2).U32(0).Escaped(3).Filler(30);
    // Counts go ahead of what they count and are taken from the vectors themselves, here the
    // number of polylines and below the number of points of each, so the block always agrees with
    // its data. The colour follows the points of its polyline.
    w.Escaped(static_cast<std::uint32_t>(lines.size()));
    for (const auto& points : lines) {
        w.U8(129).Filler(6).Escaped(static_cast<std::uint32_t>(points.size())).U8(0);
        for (const auto& [x, y] : points) w.F32(x).F32(y);
        w.Colour(200, 100, 50, 7);
    }
    return w.Take();
}

// Each test builds spec objects in `store`, names them in `record` and calls Read(), then looks at
// `read` and the tally. The code under test also works through process-wide state such as the
// options, the translator and the current stream reader, so that state is reset on both sides of
// every test.
class SheetViewReading : public testing::Test {
protected:
    void SetUp() override
    {
        // The defaults are filled in before the options are made current. Since a pointer is
        // handed over, a test can change a field of `options` later and the next read sees it.
        Kit_ReadOptions::SetDefaults(&options);
        *Kit_ReadOptions::Current() = &options;
        g5r_drawing_state().reset();
        g5r_text_state().reset();
        g5r_cgm_state().reset();
        g5r_cgr_state().reset();
        kit_reading_diagnostics().Clear();
        Translated().clear();
        g5r_drw_set_translator(TranslateToLine);
        // The pointer is kept while later calls add more objects, so the store has to leave its
        // objects at fixed addresses. The same holds for the references that Parameter() and the
        // tests keep.
        view = &store.Add();
        record.viewObject = view->objectId;
    }
    void TearDown() override
    {
        g5r_drw_set_translator(nullptr);
        // The current geometry reader and the current options both point into the fixture, so they
        // have to be withdrawn here, before its members are destroyed.
        g5r_cgm_set_current_reader(nullptr);
        Kit_ReadOptions::ResetCurrent();
        g5r_drawing_state().reset();
        g5r_text_state().reset();
        g5r_cgm_state().reset();
        g5r_cgr_state().reset();
        // The shared byte reader refers to the caller's bytes without copying them. A test may
        // have pointed it at a local vector that no longer exists by now, so that reference must
        // not reach the next test.
        g5r_reader().Reset();
        kit_reading_diagnostics().Clear();
    }

    // A parameter object holding one value, linked from `owner` by `name`.
    g5r_SpecObject& Parameter(g5r_SpecObject& owner, const std::string& name, g5r_SpecValue value)
    {
        g5r_SpecObject& parameter = store.Add();
        rivu_test::SetLiteralValue(parameter, 0, std::move(value));
        AddAttribute(owner, name, SpecLink(parameter));
        return parameter;
    }
    // A generated item naming `tag`, with a colour unless `coloured` is false.
    int GeneratedItem(std::int32_t tag, bool coloured = true)
    {
        g5r_SpecObject& item = store.Add();
        std::vector<g5r_SpecValue> list;
        // Only the fifth value varies: it is the key looked up in the geometry stream and passed
        // to the translator, so GeneratedItem(154) leads to key 154. The other values are the same
        // for all items.
        for (int v : {1, 0, 0, 0, tag, 20744, 3, 379, 390, 381}) list.push_back(SpecInt(v));
        AddAttribute(item, "EarlyGenItem", Nested(std::move(list)));
        g5r_GraphicProps& props = item.Graphics();
        // Without a colour the three channels keep their initial values, which the reading takes
        // as a reason to leave the item out.
        if (coloured) {
            props.red = 0;
            props.green = 0;
            props.blue = 255;
        }
        record.generatedItems.push_back(item.objectId);
        return item.objectId;
    }
    void GeometryStreamHolds(std::vector<std::int32_t> keys)
    {
        std::vector<rivu_test::CgmRecord> records;
        for (std::int32_t key : keys) records.push_back({512, key, {}, {}});
        stream = rivu_test::ReadCgmObjects(records);
        // The current reader is a borrowed pointer. The stream that owns it is kept in the fixture
        // so that it lives as long as the test does.
        g5r_cgm_set_current_reader(stream.reader.get());
    }
    // A DrwGenRep holding the block, under an entry of the view's
    // "HlrViewattr" object's "OtherGeneratedObjects".
    void StoredTessellation(const std::vector<std::uint8_t>& block)
    {
        // The block is reached in steps: the view links to this object, which links to an entry,
        // which links to the DrwGenRep whose "GenRep" attribute holds the bytes, one value for
        // each byte. If one link is missing, the view has no stored polylines to find.
        g5r_SpecObject& hlr = store.Add();
        AddAttribute(*view, "HlrViewattr", SpecLink(hlr));
        g5r_SpecObject& entry = store.Add();
        AddAttribute(hlr, "OtherGeneratedObjects", SpecLink(entry));
        g5r_SpecObject& genRep = store.Add();
        rivu_test::SetName(genRep, "DrwGenRep");
        std::vector<g5r_SpecValue> bytes;
        for (std::uint8_t b : block) bytes.push_back(rivu_test::SpecChar(b));
        AddAttributeValues(genRep, "GenRep", std::move(bytes));
        // This last link goes into the entry's link attributes and has no name, unlike the two
        // named links above it.
        auto link = g5r_spec_attribute_new();
        link->values.push_back(SpecLink(genRep));
        g5r_spec_object_add_link_attribute(entry, std::move(link));
    }

    Kit_StatusValue Read()
    {
        // Every read starts with a new view, so that annotations, name and frame of an earlier
        // read in the same test cannot be mistaken for results of this one. The position is thrown
        // away; a test that needs it calls the reading function itself.
        read = Kit_View::Create();
        Kit_pnt position;
        return g5r_drw_read_sheet_view(record, read, position);
    }
    Kit_string Name() const { return read->info() ? read->info()->GetName() : Kit_string(); }
    const g5r_DrwViewTally& Tally() const
    {
        const g5r_DrwViewTally* tally = g5r_drw_view_tally(record.viewObject);
        // A function that returns a value cannot use ASSERT, so a missing tally is recorded as a
        // failure and an empty one is returned. The caller can go on without following a null
        // pointer.
        EXPECT_NE(tally, nullptr);
        static const g5r_DrwViewTally none;
        return tally != nullptr ? *tally : none;
    }

    Kit_ReadOptions options{};
    rivu_test::SpecObjectStore store;
    rivu_test::CgmTestStream stream;
    g5r_SpecObject* view = nullptr;
    g5r_DrwViewRecord record;
    Kit_SmartPtr<Kit_View> read;
};

TEST_F(SheetViewReading, NameComesFromNameOrFromPrefixIdentAndSuffix)
{
    struct Case {
        const char* what;
        std::string name;      // "Name" as a string ("" for none)
        std::string linked;    // "Name" as a parameter ("" for none)
        bool viewName;         // "ViewName" with P, I, S
        std::string expected;  // "" for no name
    };
    const std::string hundred(100, 'v');
    // The third row has both a name parameter and a "ViewName", which shows that the name wins.
    // The last row has only the "ViewName" and falls back to its parts.
    const Case cases[] = {
        {"plain name", "Front view", "", false, "Front view"},
        {"100 characters cut to 79", hundred, "", false, std::string(79, 'v')},
        {"name parameter", "", "Section A-A", true, "Section A-A"},
        {"prefix, ident and suffix", "", "", true, "PIS"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new object for each case keeps the attributes of the previous row out of this one.
        g5r_SpecObject& object = store.Add();
        record.viewObject = object.objectId;
        if (!c.name.empty()) AddAttribute(object, "Name", SpecText(c.name));
        if (!c.linked.empty()) Parameter(object, "Name", SpecText(c.linked));
        if (c.viewName) {
            // The parts are linked in the order suffix, prefix, ident on purpose: the expected
            // "PIS" can then only come from their names and not from the order of the attributes.
            g5r_SpecObject& parts = store.Add();
            Parameter(parts, "Suffix", SpecText("S"));
            Parameter(parts, "Prefix", SpecText("P"));
            Parameter(parts, "Ident", SpecText("I"));
            AddAttribute(object, "ViewName", SpecLink(parts));
        }
        ASSERT_EQ(Read().code(), 0);
        EXPECT_EQ(Name().Utf8(), c.expected);
    }
}

TEST_F(SheetViewReading, MissingOrBlankedViewIsNotRead)
{
    // The store holds nothing but the fixture's view at this point, so this number names no
    // object.
    record.viewObject = 60;
    EXPECT_EQ(Read().code(), -1);

    record.viewObject = view->objectId;
    view->Graphics().blanked = 1;
    EXPECT_EQ(Read().code(), 0) << "blanked views are read unless the option says otherwise";
    options.skipBlankedViews = 1;
    EXPECT_EQ(Read().code(), -1);
    view->Graphics().blanked = 0;
    EXPECT_EQ(Read().code(), 0);
}

TEST_F(SheetViewReading, AngleScaleAndPlacement)
{
    g5r_SpecObject& layout = store.Add();
    // The magnitude is given in degrees and comes out in radians: -90 becomes -pi/2, both in the
    // view and in the stored drawing angle.
    Parameter(layout, "Angle", rivu_test::SpecMagnitude("ANGLE", -90.0));
    record.layoutObject = layout.objectId;
    // The placement carries the scale on its way in. Reading moves it to the view and leaves 1 in
    // the view's transformation, so that the factor 2 is not applied twice.
    record.placement.SetScale(2.0);
    record.placement.SetOrigin(10.0, 20.0, 0.0);
    record.position = Kit_pnt(10.0, 20.0, 0.0);
    read = Kit_View::Create();
    Kit_pnt position;
    ASSERT_EQ(g5r_drw_read_sheet_view(record, read, position).code(), 0);
    EXPECT_DOUBLE_EQ(read->GetAngle(), -std::numbers::pi / 2);
    EXPECT_DOUBLE_EQ(g5r_drw_view_angle(), -std::numbers::pi / 2);
    EXPECT_EQ(read->GetScale(), 2.0);
    EXPECT_EQ(read->GetTransfo().GetScale(), 1.0) << "the scale lives in the view";
    EXPECT_EQ(read->GetTransfo().GetOrigin().x, 10.0);
    EXPECT_EQ(position.y, 20.0);
    EXPECT_EQ(g5r_drw_get_view_scale(), 1.0) << "the view scale is back to 1 after the dress-up";

    // Without a layout angle the stored angle is 0 again.
    record.layoutObject = -1;
    ASSERT_EQ(Read().code(), 0);
    EXPECT_EQ(g5r_drw_view_angle(), 0.0);
}

TEST_F(SheetViewReading, FrameFromFramingDefinitionOrFarAway)
{
    // Corner, first and second direction of the four frame entries.
    auto expectFrame = [&](double x0, double y0, double x1, double y1) {
        // The corners run from the lower left one up, across and down again. For the frame -5, -6,
        // 7, 8 they are (-5,-6), (-5,8), (7,8) and (7,-6).
        const double corners[4][2] = {{x0, y0}, {x0, y1}, {x1, y1}, {x1, y0}};
        for (int i = 0; i < 4; ++i) {
            SCOPED_TRACE(i);
            const St_plane* plane = read->GetFrame(i);
            ASSERT_NE(plane, nullptr);
            ASSERT_NE(plane->position, nullptr);
            EXPECT_EQ(plane->position->location->x, corners[i][0]);
            EXPECT_EQ(plane->position->location->y, corners[i][1]);
            EXPECT_EQ(plane->position->location->z, 0.0);
            // Neighbouring entries swap their directions: entries 0 and 2 have y as reference
            // direction and x as axis, while 1 and 3 have neither.
            const bool yFirst = i % 2 == 0;
            EXPECT_EQ(plane->position->ref_direction->y, yFirst ? 1.0 : 0.0);
            EXPECT_EQ(plane->position->axis->x, yFirst ? 1.0 : 0.0);
        }
        EXPECT_EQ(read->GetFrame(4), nullptr);
    };
    ASSERT_EQ(Read().code(), 0);
    expectFrame(-1e6, -1e6, 1e6, 1e6);

    g5r_SpecObject& framing = store.Add();
    g5r_SpecAttribute& available = AddAttribute(framing, "availability", SpecInt(0));
    // The first and the last pair are the opposite corners, (-5,-6) and (7,8). The middle pair
    // does not show up in the frame.
    AddAttributeValues(framing, "ptliste", rivu_test::SpecReals({-5, -6, 0, 0, 7, 8}));
    AddAttribute(*view, "FramingDefinition", SpecLink(framing));
    ASSERT_EQ(Read().code(), 0);
    expectFrame(-1e6, -1e6, 1e6, 1e6);  // not available
    available.values[0] = SpecInt(1);
    ASSERT_EQ(Read().code(), 0);
    expectFrame(-5, -6, 7, 8);
}

TEST_F(SheetViewReading, GeneratedItemsBecomeCurvesOfTheView)
{
    // Key 155 is in the stream as well, so the only reason for its item to be missing is the lack
    // of a colour. Key 999 tests the opposite case: it has a colour but no geometry. Neither may
    // reach the translator.
    GeometryStreamHolds({154, 155, 156});
    GeneratedItem(154);
    GeneratedItem(155, false);  // no colour: left out
    GeneratedItem(999);         // not in the geometry stream
    GeneratedItem(156);
    ASSERT_EQ(Read().code(), 0);
    EXPECT_EQ(Translated(), (std::vector<std::int32_t>{154, 156}));
    ASSERT_EQ(read->GetNumAnnotations(), 2);
    for (int i = 0; i < 2; ++i) {
        const St_kind_select* set = read->GetAnnotation(i);
        ASSERT_EQ(set->kind, 120);
        const auto* curve = static_cast<const St_curve_entity*>(set->item);
        ASSERT_EQ(curve->kind, 100);
        const auto* line = static_cast<const St_line*>(curve->item);
        // The end points also prove the order: annotations follow the list of generated items,
        // with the skipped ones leaving no gap.
        EXPECT_EQ(line->end->x, i == 0 ? 154.0 : 156.0);
        EXPECT_EQ(line->header.color_id, curve->header.color_id)
            << "the display attributes reach the line";
    }
    EXPECT_EQ(Tally().Count(g5r_DrwElement::Line), 2);
    EXPECT_EQ(g5r_drawing_state().currentView, -1);
}

TEST_F(SheetViewReading, GeneratedItemOtherThanACurveIsLeftOut)
{
    GeometryStreamHolds({154});
    GeneratedItem(154);
    g5r_drw_set_translator(TranslateToPoint);
    St_kind_select set;
    // A return of 0 means that nothing was read, and `set` then stays empty, so no half-filled
    // record is passed on.
    EXPECT_EQ(g5r_drw_read_generated_item(record, 0, set), 0);
    EXPECT_EQ(set.kind, 0);
    EXPECT_EQ(set.item, nullptr);
    EXPECT_EQ(g5r_drw_read_generated_item(record, 5, set), 0) << "index past the list";

    g5r_drw_set_translator(nullptr);
    EXPECT_EQ(g5r_drw_read_generated_item(record, 0, set), 0) << "no translator";
    // Each check takes away one precondition at a time. The translator is put back first, so that
    // only the missing stream can explain the next 0.
    g5r_drw_set_translator(TranslateToLine);
    g5r_cgm_set_current_reader(nullptr);
    EXPECT_EQ(g5r_drw_read_generated_item(record, 0, set), 0) << "no geometry stream";
}

TEST_F(SheetViewReading, StoredPolylinesBeyondAMillionAreDropped)
{
    // Both 1000000.0 and 1000000.5 can be held exactly by a 32-bit float, whose steps are 0.0625
    // at this size, so the difference between kept and dropped survives the writing. One
    // coordinate past the bound, in either direction, drops the whole polyline.
    StoredTessellation(GenRepBlock({
        {{0, 0}, {1000000.0f, 5}},   // kept: on the bound
        {{0, 0}, {1000000.5f, 5}},   // dropped
        {{-3, 2}, {4, -1}, {2, 7}},  // kept
        {{0, -1000000.5f}, {1, 1}},  // dropped
    }));
    ASSERT_EQ(Read().code(), 0);
    ASSERT_EQ(read->GetNumAnnotations(), 2);
    for (int i = 0; i < 2; ++i) EXPECT_EQ(read->GetAnnotation(i)->kind, 101);
    const auto* first = static_cast<const St_polyline*>(read->GetAnnotation(0)->item);
    ASSERT_EQ(first->count, 2);
    EXPECT_EQ(first->points[1]->x, 1000000.0);
    const g5r_DrwViewTally& tally = Tally();
    EXPECT_EQ(tally.Count(g5r_DrwElement::GenRepPolyline), 2);
    ASSERT_TRUE(tally.hasGenRepBox);
    // The box covers only the kept polylines. Had the dropped ones counted, the largest x would be
    // 1000000.5 and the smallest y -1000000.5.
    EXPECT_EQ(tally.genRepMin[0], -3.0);
    EXPECT_EQ(tally.genRepMax[0], 1000000.0);
    EXPECT_EQ(tally.genRepMin[1], -1.0);
    EXPECT_EQ(tally.genRepMax[1], 7.0);
}

TEST_F(SheetViewReading, GenRepKeepsItsColourAndLeavesTheSharedReaderAlone)
{
    const std::vector<std::uint8_t> outer = {1, 2, 3, 4, 5, 6};
    g5r_reader().Init(outer);
    g5r_reader().SetByteOrder(0);
    // An offset other than 0 makes a true restore different from a mere reset: buffer, offset and
    // byte order must all be as they were after the nested read.
    g5r_reader().Seek(3);
    StoredTessellation(GenRepBlock({{{1, 1}, {2, 2}}}));
    g5r_SpecObject* genRep = nullptr;
    // The helper does not hand back the object it made, so it is looked up by its type name among
    // the low object numbers. Numbers without an object leave the pointer null and are passed
    // over.
    for (int id = 2; id < 64 && genRep == nullptr; ++id) {
        g5r_SpecObject* object = nullptr;
        g5r_spec_get_object(object, id);
        if (object != nullptr && object->lateTypeName && object->lateTypeName->text == "DrwGenRep")
            genRep = object;
    }
    ASSERT_NE(genRep, nullptr);
    g5r_GraphicProps& props = genRep->Graphics();
    // The object's green differs from the 200, 100, 50 written into the buffer, so the check below
    // can tell which of the two colours was used. The thickness, in contrast, is taken from the
    // object.
    props.red = 0;
    props.green = 255;
    props.blue = 0;
    props.thickness = 3;
    Kit_tab<St_polyline*> out;
    EXPECT_EQ(g5r_drw_read_gen_rep(genRep, out), 1);
    ASSERT_EQ(out.size(), 1u);
    St_header expected;
    g5r_spec_get_status_display(genRep, expected);
    EXPECT_NE(out[0]->header.color_id, expected.color_id) << "the colour stays the buffer's";
    EXPECT_EQ(out[0]->header.thickness, expected.thickness);
    // The polylines belong to the caller once they are in the table, so the test frees this one
    // itself.
    st_free_entity(101, out[0]);
    EXPECT_EQ(g5r_reader().Begin(), outer.data());
    EXPECT_EQ(g5r_reader().Offset(), 3);
    EXPECT_EQ(g5r_reader().ByteOrder(), 0);

    g5r_SpecObject& bare = store.Add();
    Kit_tab<St_polyline*> none;
    EXPECT_EQ(g5r_drw_read_gen_rep(&bare, none), 0);
    EXPECT_EQ(none.size(), 0u);
}

TEST_F(SheetViewReading, GeometryLeftOutOnDemand)
{
    GeometryStreamHolds({154});
    GeneratedItem(154);
    StoredTessellation(GenRepBlock({{{1, 1}, {2, 2}}}));
    // Both sources of geometry are present, so an empty view can only come from this option. The
    // translator is not even asked.
    options.dressUpGeometryOff = 1;
    ASSERT_EQ(Read().code(), 0);
    EXPECT_EQ(read->GetNumAnnotations(), 0);
    EXPECT_TRUE(Translated().empty());
}

TEST_F(SheetViewReading, FeaturesAddedWithTheirColourAndCountedByKind)
{
    options.wireframeSecondBuild = 1;  // points are built
    auto feature = [&](const char* type, std::vector<double> data) -> g5r_SpecObject& {
        g5r_SpecObject& object = store.Add("WF2D.feat", 1);
        rivu_test::SetName(object, type);
        AddAttributeValues(object, "DataBloc", rivu_test::SpecReals(data));
        record.features.push_back(object.objectId);
        return object;
    };
    g5r_SpecObject& centre = feature("Point", {3, 4});
    feature("Line", {0, 0, 1, 0, 0, 5, 0});
    const double turn = 2 * std::numbers::pi;
    // The two circles differ only in the sixth value, the end angle: 2 pi closes the circle, 1
    // leaves an arc. Both take the point above as their centre, and that point is an annotation of
    // its own, which makes four in all.
    AddAttribute(feature("Circle", {0, 0, 0, 2, 0, turn, 1}), "Center", SpecLink(centre));
    AddAttribute(feature("Circle", {0, 0, 0, 2, 0, 1, 1}), "Center", SpecLink(centre));
    ASSERT_EQ(Read().code(), 0);
    ASSERT_EQ(read->GetNumAnnotations(), 4);
    // Annotations keep the order of the record's features, so index 1 is the line added second.
    const auto* line = static_cast<const St_curve_entity*>(read->GetAnnotation(1)->item);
    ASSERT_EQ(line->kind, 100);
    EXPECT_EQ(static_cast<const St_line*>(line->item)->header.color_id, line->header.color_id);
    const g5r_DrwViewTally& tally = Tally();
    EXPECT_EQ(tally.Count(g5r_DrwElement::Point), 1);
    EXPECT_EQ(tally.Count(g5r_DrwElement::Line), 1);
    EXPECT_EQ(tally.Count(g5r_DrwElement::Circle), 2) << "a whole circle and an arc";
    EXPECT_EQ(tally.Count(g5r_DrwElement::Curve), 0);
}

TEST(RecordHeaderWord, ColourReachesLineCircleSplineAndTrimmedBasis)
{
    const double a[3] = {0, 0, 0};
    const double b[3] = {1, 0, 0};
    St_curve_entity* line = st_new_curve_entity();
    line->kind = 100;
    line->item = st_new_line_from_points(a, b);
    EXPECT_EQ(g5r_record_set_header_word(line, kBlue), 0);
    EXPECT_EQ(line->header.color_id, kBlue);
    EXPECT_EQ(static_cast<St_line*>(line->item)->header.color_id, kBlue);

    St_curve_entity* circle = st_new_curve_entity();
    circle->kind = 111;
    circle->item = st_new_circle_xy(0, 0, 1);
    // The arc is nested four deep: curve entity, trimmed curve, basis curve entity, circle. The
    // colour set on the outermost record has to reach each of them.
    auto* trimmed = static_cast<St_trimmed_curve*>(st_new_entity(kStKindTrimmedCurve));
    trimmed->basis_curve = circle;
    St_curve_entity* arc = st_new_curve_entity();
    arc->kind = kStKindTrimmedCurve;
    arc->item = trimmed;
    g5r_record_set_header_word(arc, kBlue);
    EXPECT_EQ(trimmed->header.color_id, kBlue);
    EXPECT_EQ(circle->header.color_id, kBlue);
    EXPECT_EQ(static_cast<St_conic*>(circle->item)->header.color_id, kBlue);

    // Only the outermost records are freed, because the nested ones hang from them.
    st_free_entity(120, line);
    st_free_entity(120, arc);
}

TEST(PolynomialBasis, TrimmedCurveGetsItsBasisAsABSpline)
{
    // x = t, y = t^2 over [0, 2], trimmed to [0.5, 1.5].
    St_polynomial_curve* polynomial = st_new_polynomial_curve();
    polynomial->count = 1;
    polynomial->segments = st_new_ptr_array<St_polynomial_segment>(1);
    // Three coefficients for each coordinate, indexed by the power of t: x[1] = 1 gives x = t and
    // y[2] = 1 gives y = t^2, valid from 0 to 2.
    St_polynomial_segment* segment = st_new_polynomial_segment(3, 0.0, 2.0);
    segment->x[1] = 1.0;
    segment->y[2] = 1.0;
    polynomial->segments[0] = segment;
    polynomial->start = 0.0;
    polynomial->end = 2.0;
    polynomial->header.color_id = kBlue;
    St_curve_entity* basis = st_new_curve_entity();
    basis->kind = 151;
    basis->item = polynomial;
    auto* trimmed = static_cast<St_trimmed_curve*>(st_new_entity(kStKindTrimmedCurve));
    trimmed->basis_curve = basis;
    trimmed->trim1[0].set_parameter(0.5);
    trimmed->trim2[0].set_parameter(1.5);
    St_curve_entity* curve = st_new_curve_entity();
    curve->kind = kStKindTrimmedCurve;
    curve->item = trimmed;

    // The basis entity is changed in place: it stays the same record, but its kind goes from 151
    // to 126 and its item is replaced. From here on the test reads `basis->item` again and no
    // longer uses `polynomial`.
    g5r_drw_convert_polynomial_basis(curve);
    ASSERT_EQ(basis->kind, 126);
    const auto* bspline = static_cast<const St_bspline_curve*>(basis->item);
    EXPECT_EQ(bspline->header.color_id, kBlue);
    // The B-spline passes through the polynomial's ends.
    ASSERT_GT(bspline->count, 1);
    EXPECT_NEAR(bspline->points[0]->x, 0.0, 1e-9);
    // The whole range is converted, not just the trimmed part: the last point is (2,4), at t = 2,
    // whereas the trim at 1.5 would give (1.5,2.25).
    EXPECT_NEAR(bspline->points[bspline->count - 1]->x, 2.0, 1e-9);
    EXPECT_NEAR(bspline->points[bspline->count - 1]->y, 4.0, 1e-9);

    // A basis of any other kind is left alone.
    g5r_drw_convert_polynomial_basis(curve);
    EXPECT_EQ(basis->kind, 126);
    st_free_entity(120, curve);
}

}  // namespace
