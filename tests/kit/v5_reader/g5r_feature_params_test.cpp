// Readers of feature parameters on spec objects built in memory.
#include "kit/v5_reader/g5r_feature_params.h"

#include <gtest/gtest.h>

#include "kit/cgm/g5r_cgm_reader.h"
#include "kit/cgm/g5r_cgm_state.h"
#include "kit/model/kit_feat_element_records.h"
#include "tests/support/cgm_stream_writer.h"
#include "tests/support/spec_objects_builder.h"

namespace {

using rivu_test::AddAttribute;
using rivu_test::SpecInt;
using rivu_test::SpecLink;
using rivu_test::SpecObjectStore;
using rivu_test::SpecReal;

// GoogleTest constructs the fixture anew for each test, so objects added to the store by one test
// are not seen by another.
class FeatureParamsTest : public ::testing::Test {
protected:
    SpecObjectStore store{64};

    // A parameter holding the value, linked from the feature's attribute.
    g5r_SpecObject& Param(g5r_SpecObject& feature, const char* name, g5r_SpecValue value)
    {
        g5r_SpecObject& parameter = store.Add();
        rivu_test::SetLiteralValues(parameter, 0, {});
        // SetLiteralValues adds the attribute without values, so back() must be taken right after
        // it, before anything else is attached to the parameter.
        parameter.attributes.back()->values.push_back(std::move(value));
        AddAttribute(feature, name, SpecLink(parameter));
        return parameter;
    }
    static std::vector<g5r_SpecValue> Reals(std::initializer_list<double> values)
    {
        std::vector<g5r_SpecValue> out;
        for (double v : values) out.push_back(SpecReal(v));
        return out;
    }
};

// A missing "Type" and type 0 both read as limit type 1 with the "Length" value 25. Types 3 and 6
// take 7 from "OffsetFromSurface", and type 7 is stored as 8 with value 0. The read returns 1 in
// all these cases.
TEST_F(FeatureParamsTest, LimitByType)
{
    const struct {
        int type;  // -1: no "Type"
        bool length;
        int limitType;
        double value;
    } cases[] = {{1, true, 1, 25}, {0, true, 1, 25}, {-1, true, 1, 25}, {3, false, 3, 7},
                 {6, false, 6, 7}, {7, false, 8, 0}, {1, false, 1, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        g5r_SpecObject& limit = store.Add();
        if (c.type >= 0)
            Param(limit, "Type", rivu_test::SpecChar(static_cast<std::uint8_t>(c.type)));
        if (c.length) Param(limit, "Length", SpecReal(25));
        Param(limit, "OffsetFromSurface", SpecReal(7));
        // Removes "OffsetFromSurface", which must be the attribute added last. The final row is
        // then a type 1 limit with no value to read, and still succeeds with 0.
        if (!c.length && c.type == 1) limit.attributes.pop_back();
        Kit_feat_limit record;
        EXPECT_EQ(g5r_feature_read_limit(&limit, record), 1);
        EXPECT_EQ(record.type, c.limitType);
        EXPECT_EQ(record.value, c.value);
    }
}

TEST_F(FeatureParamsTest, ThinParameters)
{
    // With the neutral fibre on, the first thickness is split evenly over both sides: 4 gives 2
    // and 2, and the 9 is ignored. With it off, 4 and 9 are kept. With "Thin" 0 the read still
    // returns 1, but neither thickness is taken over.
    const struct {
        double thin, neutral, first, second;
        int result;
        std::uint8_t flag;
        double expectFirst, expectSecond;
    } cases[] = {{1, 1, 4, 9, 1, 1, 2, 2}, {1, 0, 4, 9, 1, 1, 4, 9}, {0, 1, 4, 9, 1, 0, 1, 0}};
    for (const auto& c : cases) {
        g5r_SpecObject& feature = store.Add();
        Param(feature, "Thin", SpecInt(static_cast<int>(c.thin)));
        Param(feature, "NeutralFiber", SpecInt(static_cast<int>(c.neutral)));
        Param(feature, "ThickThin1", SpecReal(c.first));
        Param(feature, "ThickThin2", SpecReal(c.second));
        Kit_feat_thin thin;
        EXPECT_EQ(g5r_feature_read_thin_params(&feature, thin), c.result);
        EXPECT_EQ(thin.thin, c.flag);
        EXPECT_EQ(thin.firstThickness, c.expectFirst);
        EXPECT_EQ(thin.secondThickness, c.expectSecond);
    }
    Kit_feat_thin untouched;
    // Without any of the parameters the result is 0 and the record keeps its default first
    // thickness of 1.
    EXPECT_EQ(g5r_feature_read_thin_params(&store.Add(), untouched), 0);
    EXPECT_EQ(untouched.firstThickness, 1.0);
}

TEST_F(FeatureParamsTest, ToleranceLimitModeAndAxisSystem)
{
    g5r_SpecObject& hole = store.Add();
    g5r_SpecObject& diameter = store.Add();
    // The two deviations sit on the linked parameter, not on the hole, so the reader has to follow
    // the "Diameter" link to reach them.
    AddAttribute(diameter, "Tolerance", SpecReal(0.1), SpecReal(-0.05));
    AddAttribute(hole, "Diameter", SpecLink(diameter));
    std::unique_ptr<Kit_feat_tolerance> tolerance;
    EXPECT_EQ(g5r_feature_read_tolerance(&hole, "Length", tolerance), 0);
    EXPECT_EQ(tolerance, nullptr);
    ASSERT_EQ(g5r_feature_read_tolerance(&hole, "Diameter", tolerance), 1);
    EXPECT_EQ(tolerance->first, 0.1);
    EXPECT_EQ(tolerance->second, -0.05);

    g5r_SpecObject& both = store.Add();
    // The attributes hold no values: their presence alone decides the mode. "IntersectSolid" is
    // added to the same object afterwards to show that it takes precedence over "MultiElement",
    // changing 3 to 1.
    AddAttribute(both, "MultiElement");
    EXPECT_EQ(g5r_feature_read_limit_mode(&both), 3);
    AddAttribute(both, "IntersectSolid");
    EXPECT_EQ(g5r_feature_read_limit_mode(&both), 1);
    EXPECT_EQ(g5r_feature_read_limit_mode(nullptr), 0);

    // Through "AbsoluteAxis", and the sketch normal from it.
    g5r_SpecObject& axis = store.Add();
    // The nine values are the first axis, the second axis and then the origin, so secondAxis[1] is
    // entry 4 and origin[2] is entry 8.
    rivu_test::AddAttributeValues(axis, "DataBloc", Reals({1, 0, 0, 0, 1, 0, 5, 6, 7}));
    g5r_SpecObject& sketch = store.Add();
    AddAttribute(sketch, "AbsoluteAxis", SpecLink(axis));
    Kit_feat_axis_system system;
    ASSERT_EQ(g5r_feature_read_axis_system(&sketch, &system), 1);
    EXPECT_EQ(system.origin[2], 7);
    EXPECT_EQ(system.secondAxis[1], 1);
    EXPECT_EQ(g5r_feature_read_axis_system(&sketch, nullptr), 0);
    EXPECT_EQ(g5r_feature_read_axis_system(&store.Add(), &system), 0);

    g5r_SpecObject& feature = store.Add();
    g5r_SpecAttribute& profile = AddAttribute(feature, "Sketch", SpecLink(sketch));
    Kit_feat_axis normal;
    // The reader starts from the attribute and follows its link to the sketch and on to the axis
    // system. The normal is (1, 0, 0) x (0, 1, 0) = (0, 0, 1), which sign -1 reverses; the origin
    // is not affected.
    ASSERT_EQ(g5r_feature_read_sketch_normal(&profile, normal, -1), 1);
    EXPECT_EQ(normal.direction[2], -1);
    EXPECT_EQ(normal.origin[0], 5);
    // A short "DataBloc" leaves the missing entries as they were.
    g5r_SpecObject& shortBlock = store.Add();
    rivu_test::AddAttributeValues(shortBlock, "DataBloc", Reals({2, 3}));
    double origin[3] = {9, 9, 9}, direction[3] = {0, 0, 4};
    // Direction entries come before origin entries, so {2, 3} fills direction[0] and direction[1],
    // and the read still returns 1.
    EXPECT_EQ(g5r_feature_read_databloc_range(&shortBlock, origin, direction), 1);
    EXPECT_EQ(direction[1], 3);
    EXPECT_EQ(direction[2], 4);
    EXPECT_EQ(origin[0], 9);
}

TEST_F(FeatureParamsTest, ElementListsFromGeometryOrElement)
{
    // The CGM state is global, so it is cleared before the test and again at its end, while the
    // stream that owns the current reader is still alive.
    g5r_cgm_state().reset();
    // Object 1 has object 2 as its child, and object 3 stands alone.
    rivu_test::CgmTestStream stream = rivu_test::ReadCgmObjects({
        {500, 1, {2}, {}},
        {512, 2, {}, {}},
        {512, 3, {}, {}},
    });
    g5r_cgm_set_current_reader(stream.reader.get());
    g5r_SpecObject& body = store.Add();
    body.geometryId = 1;
    g5r_SpecObject& element = store.Add();
    element.geometryId = 3;
    g5r_SpecObject& reference = store.Add();
    // The reference has no geometry id of its own and leads to object 3 through "Element".
    AddAttribute(reference, "Element", SpecLink(element));
    g5r_SpecObject& nothing = store.Add();

    g5r_SpecObject& feature = store.Add();
    AddAttribute(feature, "Faces", SpecLink(body), SpecLink(reference));
    AddAttribute(feature, "Broken", SpecLink(body), SpecLink(nothing), SpecLink(body));
    std::vector<std::unique_ptr<Kit_feat_list>> lists;
    EXPECT_EQ(g5r_feature_read_element_list(&feature, "Missing", lists), 0);
    ASSERT_EQ(g5r_feature_read_element_list(&feature, "Faces", lists), 1);
    ASSERT_EQ(lists.size(), 2u);
    // The body gives one item with a pair per child; a lone face none.
    ASSERT_EQ(lists[0]->Count(), 1);
    EXPECT_EQ(lists[0]->items[0].size(), 1u);
    EXPECT_EQ(lists[1]->Count(), 0);
    // The lists of the previous call are replaced, not appended to. Reading stops at the object
    // with neither geometry nor "Element", so the first body's list remains and the third link
    // adds nothing.
    EXPECT_EQ(g5r_feature_read_element_list(&feature, "Broken", lists), 0);
    EXPECT_EQ(lists.size(), 1u);
    g5r_cgm_state().reset();
}

}  // namespace

namespace {

// The plane has its origin at (10, 0, 0), so a point (u, v) lies at (10 + u, 0, v). The start (1,
// 2) becomes (11, 0, 2), and the step (3, 4) to the end becomes the direction (3, 0, 4), not
// normalised. The line array holds the direction first, then the point.
TEST_F(FeatureParamsTest, CenterLineFromPointsOrDataBloc)
{
    g5r_SpecObject& axis = store.Add();
    rivu_test::AddAttributeValues(axis, "DataBloc", Reals({1, 0, 0, 0, 0, 1, 10, 0, 0}));
    // The explicit reference return type is needed: a deduced one would return a copy, whose
    // address could not be passed to the reader.
    const auto profile = [&](g5r_SpecObject& line) -> g5r_SpecObject& {
        g5r_SpecObject& object = store.Add();
        AddAttribute(object, "AbsoluteAxis", SpecLink(axis));
        AddAttribute(object, "CurrentCenterLine", SpecLink(line));
        return object;
    };
    // Points (1, 2) to (4, 6) in the plane of U = x, V = z.
    g5r_SpecObject& start = store.Add();
    rivu_test::AddAttributeValues(start, "DataBloc", Reals({1, 2}));
    g5r_SpecObject& end = store.Add();
    rivu_test::AddAttributeValues(end, "DataBloc", Reals({4, 6}));
    g5r_SpecObject& byPoints = store.Add();
    AddAttribute(byPoints, "StartPoint", SpecLink(start));
    AddAttribute(byPoints, "EndPoint", SpecLink(end));
    g5r_SpecObject& byBlock = store.Add();
    // Entries 1 and 2 are u at the start and end, entries 4 and 5 are v, which describes the same
    // line as the two points.
    rivu_test::AddAttributeValues(byBlock, "DataBloc", Reals({0, 1, 4, 0, 2, 6, 0}));
    g5r_SpecObject& badBlock = store.Add();
    std::vector<g5r_SpecValue> bad = Reals({0, 1, 4, 0, 2, 6, 0});
    // An integer where a real is expected makes the block unusable. The read still returns 1, with
    // a zero direction and the plane's origin as the point.
    bad[2] = SpecInt(4);
    rivu_test::AddAttributeValues(badBlock, "DataBloc", std::move(bad));

    const struct {
        g5r_SpecObject* line;
        double expected[6];
    } cases[] = {{&byPoints, {3, 0, 4, 11, 0, 2}},
                 {&byBlock, {3, 0, 4, 11, 0, 2}},
                 {&badBlock, {0, 0, 0, 10, 0, 0}}};
    for (const auto& c : cases) {
        g5r_ProfilePlacement placement;
        ASSERT_EQ(g5r_feature_read_center_line(&profile(*c.line), placement), 1);
        for (int i = 0; i < 6; ++i) EXPECT_EQ(placement.line[i], c.expected[i]) << i;
    }
    g5r_ProfilePlacement placement;
    EXPECT_EQ(g5r_feature_read_center_line(&store.Add(), placement), 0);
    EXPECT_EQ(placement.line[3], 0);
}

}  // namespace
