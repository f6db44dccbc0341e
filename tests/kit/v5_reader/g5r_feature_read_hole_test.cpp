// The hole and thread readers on spec objects built in memory, through the
// feature builder as the reader frame runs them: values and tolerances, the
// head by hole type, the anchor point, bottom, thread and activity.
#include "kit/v5_reader/g5r_feature_read_hole.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "kit/model/kit_feat.h"
#include "kit/model/kit_feat_element_records.h"
#include "kit/model/kit_feat_records.h"
#include "kit/spec/g5r_spec_object.h"
#include "kit/v5_reader/g5r_feature_builder.h"
#include "tests/kit/v5_reader/feature_reader_fixture.h"
#include "tests/support/spec_objects_builder.h"

namespace {

using rivu_test::AddAttribute;
using rivu_test::SpecInt;
using rivu_test::SpecLink;
using rivu_test::SpecMagnitude;
using rivu_test::SpecObjectStore;
using rivu_test::SpecReal;

using v5_reader_test::kPartDesign;

// Checks the hole, thread and chamfer readers against objects shaped like those of a part. Hole
// assembles a complete plain hole from linked sketch, profile and limit objects, and each test
// adds or changes the few attributes it is about before building. Most expected values are derived
// and not copied: the anchor combines the profile's point, the sketch's first axis and a radius
// that depends on the hole type. Changing a number in the helper therefore shifts expectations in
// several tests.
class HoleReaderTest : public v5_reader_test::FeatureReaderTest {
protected:
    // An axis object whose "DataBloc" holds first axis, second axis, origin.
    g5r_SpecObject& Axis(const double first[3], const double second[3], const double origin[3])
    {
        g5r_SpecObject& axis = store.Add();
        std::vector<g5r_SpecValue> values;
        // The nine reals lie flat, three per vector. The profile axis made below, for instance,
        // becomes 0, 0, 1, 1, 0, 0, 1, 2, 3.
        for (const double* v : {first, second, origin})
            for (int i = 0; i < 3; ++i) values.push_back(SpecReal(v[i]));
        rivu_test::AddAttributeValues(axis, "DataBloc", std::move(values));
        return axis;
    }
    // A hole of the given type with diameter 10, positioned on a sketch whose
    // first axis is x and whose profile point is at (1, 2, 3), depth 20.
    g5r_SpecObject& Hole(int holeType, bool threadType = true)
    {
        g5r_SpecObject& hole = store.Add(kPartDesign, 29);
        // A geometry id of its own makes the built feature active; a test that wants an inactive
        // one sets -1 afterwards.
        hole.geometryId = 500;
        // The value 0 means not threaded, which differs from leaving the attribute out: without it
        // the hole reader reads nothing.
        if (threadType) AddAttribute(hole, "ThreadType", SpecInt(0));
        const double x[3] = {1, 0, 0}, y[3] = {0, 1, 0}, z[3] = {0, 0, 1};
        const double origin[3] = {0, 0, 0}, at[3] = {1, 2, 3};
        g5r_SpecObject& sketch = store.Add();
        // The sketch's first axis gives the direction in which the anchor is moved away from the
        // profile's point.
        AddAttribute(sketch, "AbsoluteAxis", SpecLink(Axis(x, y, origin)));
        AddAttribute(hole, "Sketch", SpecLink(sketch));
        g5r_SpecObject& profile = store.Add();
        // The profile's first axis is z and becomes the hole's direction, while its origin is the
        // point the anchor starts from.
        AddAttribute(profile, "AbsoluteAxis", SpecLink(Axis(z, x, at)));
        AddAttribute(hole, "Profile", SpecLink(profile));
        const double tolerance[2] = {0.1, -0.05};
        Length(hole, "Diameter", 10, tolerance);
        // Depth does not sit on the hole itself but on this linked limit, as do the limit's type
        // and later the bottom angle.
        g5r_SpecObject& limit = store.Add();
        Param(limit, "Type", rivu_test::SpecChar(1));
        Length(limit, "Length", 20);
        AddAttribute(hole, "StartLimit", SpecLink(limit));
        if (holeType >= 0) AddAttribute(hole, "Type", SpecInt(holeType));
        return hole;
    }
};

TEST_F(HoleReaderTest, BodyValuesAndAnchorByHoleType)
{
    // Type 0 uses half the diameter, 5. Type 1 adds 20 * tan(45) for the taper, giving 25 and an
    // anchor x of 26. Types 2 and 4 take half the head diameter, 8. Type 3 in mode 0 derives the
    // head as 10 + 2 * 2 * tan(45) = 14, hence radius 7. Unknown or absent types come out as 6
    // without an anchor.
    const struct {
        int holeType;  // -1: no "Type"
        int mode;      // "Mode" of the type object; -1 none
        double headDiameter;
        int expectType;
        double radius;  // anchor = (1, 2, 3) + radius * x; NaN: no anchor
        double expectHead;
    } cases[] = {
        {0, -1, 16, 0, 5, 16},
        {1, -1, 16, 1, 5 + 20 * std::tan(M_PI / 4), 16},  // tapered by the 90 degree angle
        {2, -1, 16, 2, 8, 16},
        {3, 0, 16, 3, 7, 14},  // countersunk: the head diameter from depth 2 and angle 90
        {3, 1, 16, 3, 8, 16},  // another mode keeps the stored head diameter
        {4, -1, 16, 4, 8, 16},
        {9, -1, 16, 6, NAN, 16},
        {-1, -1, 16, 6, NAN, 16},
    };
    for (const auto& c : cases) {
        // Type and mode are packed into one number for the failure message: type 3 in mode 1 shows
        // as 31, type 0 without a mode as -1.
        SCOPED_TRACE(c.holeType * 10 + c.mode);
        g5r_SpecObject& hole = Hole(c.holeType);
        g5r_SpecObject& type = store.Add();
        if (c.mode >= 0) AddAttribute(type, "Mode", SpecInt(c.mode));
        // The angle is the full opening in degrees, so the formulas take the tangent of its half.
        Param(type, "Angle", SpecMagnitude("ANGLE", 90));
        Length(type, "Depth", 2);
        // The head diameter is stored for each type, and the simple hole is expected to carry 16
        // as well although its anchor ignores it.
        Length(type, "Diameter", c.headDiameter);
        AddAttribute(hole, "TypeObject", SpecLink(type));
        const Kit_SmartPtr<Kit_feat> feature = Build(hole);
        ASSERT_TRUE(feature);
        Kit_feat_hole* record = nullptr;
        feature->GetHoleData(&record);
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->diameter, 10);
        ASSERT_NE(record->diameterTolerance, nullptr);
        EXPECT_EQ(record->diameterTolerance->second, -0.05);
        EXPECT_EQ(record->length, 20);
        EXPECT_EQ(record->startLimit->type, 1);
        EXPECT_EQ(record->direction->direction[2], 1);
        EXPECT_EQ(record->holeType, c.expectType);
        // The derived diameter goes through a tangent, so it is compared with a small allowance;
        // values that are merely copied are compared exactly.
        EXPECT_NEAR(record->counterDiameter, c.expectHead, 1e-9);
        // NaN marks the rows without an anchor and has to be tested with isnan, because it
        // compares unequal even to itself. In those rows the position stays at the origin.
        const Kit_pnt expected =
            std::isnan(c.radius) ? Kit_pnt(0, 0, 0) : Kit_pnt(1 + c.radius, 2, 3);
        EXPECT_NEAR(record->position.x, expected.x, 1e-9);
        EXPECT_NEAR(record->position.y, expected.y, 1e-9);
        // No "AnchorType" is set in this test, and 2 is the outcome for that; the next test sets 7
        // and expects 1.
        EXPECT_EQ(record->anchorType, 2);
        EXPECT_EQ(feature->active, 1);
    }
}

TEST_F(HoleReaderTest, BottomAnchorTypeAndActivity)
{
    const struct {
        int bottomType;
        int expect;
        double angle;
    } cases[] = {{0, 0, 0}, {1, 1, 118}, {2, 2, 0}, {5, 3, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bottomType);
        g5r_SpecObject& hole = Hole(0);
        // Overrides the helper's id 500, so the feature must come out inactive although its values
        // are read as usual.
        hole.geometryId = -1;
        AddAttribute(hole, "BottomType", SpecInt(c.bottomType));
        AddAttribute(hole, "AnchorType", SpecInt(7));
        // The bottom angle belongs to the start limit.
        g5r_SpecAttribute* limitLink = nullptr;
        // Hole returns just the hole, so the limit it created is reached again through the link.
        // The link refers to the stored object itself, and a change made here is seen by Build.
        g5r_spec_find_attribute(&hole, "StartLimit", limitLink);
        ASSERT_NE(limitLink, nullptr);
        g5r_SpecObject* limit = limitLink->values[0].object;
        ASSERT_NE(limit, nullptr);
        // The angle is present in all four cases but expected back for bottom type 1 alone; the
        // others must leave it at 0.
        Param(*limit, "BottomAngle", SpecMagnitude("ANGLE", 118));
        const Kit_SmartPtr<Kit_feat> feature = Build(hole);
        const auto* record = feature->DataAs<Kit_feat_hole>();
        // Types 0 to 2 map to themselves, and the unknown 5 becomes 3.
        EXPECT_EQ(record->bottomType, c.expect);
        EXPECT_EQ(record->bottomAngle, c.angle);
        EXPECT_EQ(record->anchorType, 1);
        EXPECT_EQ(feature->active, 0);  // no geometry of its own
        EXPECT_EQ(record->thread->noDirection, 1);
    }
}

TEST_F(HoleReaderTest, ThreadOfAHole)
{
    // Threaded, with a standard and a description.
    g5r_SpecObject& hole = Hole(0, false);
    // The helper was told to leave this attribute out, so that the object does not end up with two
    // of the same name.
    AddAttribute(hole, "ThreadType", SpecInt(1));
    Length(hole, "Pas", 1.5);
    Length(hole, "ThreadDepth", 12);
    Length(hole, "DiameterThread", 10);
    // The sense is stored inverted: 0 here means reversedSense 1.
    AddAttribute(hole, "SensThread", SpecInt(0));
    g5r_SpecObject& table = store.Add();
    // The standard is the linked table object's name, not the value of some attribute on the hole.
    rivu_test::SetName(table, "Metric_Thin_Pitch");
    AddAttribute(hole, "StandardTable", SpecLink(table));
    Param(hole, "ThreadDescription", rivu_test::SpecText("M10x1.5"));
    Kit_SmartPtr<Kit_feat> feature = Build(hole);
    const auto* record = feature->DataAs<Kit_feat_hole>();
    EXPECT_EQ(record->threadType, 1);
    EXPECT_EQ(record->thread->pitch, 1.5);
    EXPECT_EQ(record->thread->depth, 12);
    EXPECT_EQ(record->thread->reversedSense, 1);
    EXPECT_EQ(record->thread->custom, 0);
    // Constructing a string from the data reads up to the terminator, so the text is compared
    // without regard to how large its storage is.
    EXPECT_EQ(std::u16string(record->thread->description.data()), u"M10x1.5");
    EXPECT_EQ(std::u16string(record->thread->standard.data()), u"Metric_Thin_Pitch");

    // Not threaded: no thread values, the rest read in full.
    g5r_SpecObject& plain = Hole(0);
    // The pitch is given but the hole is not threaded, so the reader must ignore it and leave 0.
    Length(plain, "Pas", 1.5);
    // The earlier record pointer belonged to the feature replaced here, which is why the checks
    // below fetch the data anew.
    feature = Build(plain);
    EXPECT_EQ(feature->DataAs<Kit_feat_hole>()->thread->pitch, 0);
    EXPECT_EQ(feature->DataAs<Kit_feat_hole>()->diameter, 10);

    // Without "ThreadType" nothing is read: the record keeps its initial values.
    feature = Build(Hole(0, false));
    // The object does have a diameter of 10 and type 0, so 0 and 6 here are the values of an
    // untouched record.
    EXPECT_EQ(feature->DataAs<Kit_feat_hole>()->diameter, 0);
    EXPECT_EQ(feature->DataAs<Kit_feat_hole>()->holeType, 6);
    EXPECT_EQ(feature->active, 1);
}

TEST_F(HoleReaderTest, ThreadFeature)
{
    // Both flags are inverted on reading: 1 gives 0 and 0 gives 1. The row without a description
    // is also the one expected to be custom.
    const struct {
        int sense, direction;
        bool description;
        std::uint8_t expectSense, expectDirection, custom;
    } cases[] = {{1, 1, true, 0, 0, 0}, {0, 0, false, 1, 1, 1}};
    for (const auto& c : cases) {
        g5r_SpecObject& thread = store.Add(kPartDesign, 63);
        Length(thread, "Diameter", 8);
        // A thread feature names its pitch "Pitch", whereas a threaded hole uses "Pas".
        Length(thread, "Pitch", 1.25);
        Length(thread, "SupportDiameter", 8.2);
        AddAttribute(thread, "SensThread", SpecInt(c.sense));
        AddAttribute(thread, "DirectionThread", SpecInt(c.direction));
        AddAttribute(thread, "StandardTable", SpecLink(store.Add()));
        if (c.description) Param(thread, "ThreadDescription", rivu_test::SpecText("M8"));
        const Kit_SmartPtr<Kit_feat> feature = Build(thread);
        ASSERT_TRUE(feature);
        const auto* record = feature->DataAs<Kit_feat_thread_feature>();
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->thread->diameter, 8);
        // The support diameter belongs to the feature's record, while diameter and sense sit in
        // the nested thread.
        EXPECT_EQ(record->supportDiameter, 8.2);
        EXPECT_EQ(record->thread->reversedSense, c.expectSense);
        EXPECT_EQ(record->directionFlag, c.expectDirection);
        EXPECT_EQ(record->thread->custom, c.custom);
    }
}

}  // namespace

namespace {

TEST_F(HoleReaderTest, ChamferFromItsFirstRibbon)
{
    // Propagation 1 is taken over and a missing one gives 0. A stored 3 gives 2, the same value
    // the record holds when there is no ribbon list to read.
    const struct {
        const char* name;
        int ribbons;      // values of "RibbonList"; 0: no attribute
        int propagation;  // -1: none
        int result;
        std::int32_t expectPropagation;
        double length;
    } cases[] = {
        {"three ribbons", 3, 1, 1, 1, 2},
        {"propagation 3 kept", 1, 3, 1, 2, 2},
        {"no propagation", 1, -1, 1, 0, 2},
        {"no ribbon list", 0, 1, 0, 2, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        g5r_SpecObject& chamfer = store.Add(kPartDesign, 8);
        std::vector<g5r_SpecValue> links;
        for (int i = 0; i < c.ribbons; ++i) {
            g5r_SpecObject& ribbon = store.Add();
            // Lengths run 2, 3, 4, so an expected 2 proves that the first ribbon was used and not
            // the last.
            Length(ribbon, "Length1", 2.0 + i);
            Param(ribbon, "Angle", SpecMagnitude("ANGLE", 45));
            if (c.propagation >= 0) AddAttribute(ribbon, "Propagation", SpecInt(c.propagation));
            links.push_back(SpecLink(ribbon));
        }
        // With no ribbons the attribute is left out entirely; this is the missing list that makes
        // the reader return 0, not an empty one.
        if (c.ribbons > 0) rivu_test::AddAttributeValues(chamfer, "RibbonList", std::move(links));
        Kit_SmartPtr<Kit_feat> feature = Kit_feat::Create();
        feature->SetData(std::make_unique<Kit_feat_chamfer>());
        EXPECT_EQ(g5r_feat_read_chamfer(&chamfer, *feature), c.result);
        const auto* record = feature->DataAs<Kit_feat_chamfer>();
        // All the ribbons are listed in the record, even though length and propagation come from
        // the first.
        EXPECT_EQ(record->ribbons.size(), static_cast<std::size_t>(c.ribbons));
        EXPECT_EQ(record->firstLength, c.length);
        EXPECT_EQ(record->propagation, c.expectPropagation);
    }
}

}  // namespace
