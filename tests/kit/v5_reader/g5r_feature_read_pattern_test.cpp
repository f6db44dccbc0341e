// The pattern, user-pattern and mirror readers on spec objects built in
// memory: directions with their counts, steps and senses, kept instances,
// patterned elements, generating features, sketch positions and mirrored
// elements.
#include "kit/v5_reader/g5r_feature_read_pattern.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "kit/base/kit_status.h"
#include "kit/cgm/g5r_cgm_state.h"
#include "kit/model/kit_feat.h"
#include "kit/model/kit_feat_records.h"
#include "kit/v5_reader/g5r_feature_builder.h"
#include "tests/kit/v5_reader/feature_reader_fixture.h"
#include "tests/support/cgm_body_writer.h"
#include "tests/support/cgm_stream_writer.h"
#include "tests/support/spec_objects_builder.h"

namespace {

using rivu_test::AddAttribute;
using rivu_test::SpecInt;
using rivu_test::SpecLink;
using rivu_test::SpecMagnitude;
using rivu_test::SpecObjectStore;
using rivu_test::SpecReal;

using v5_reader_test::kPartDesign;

// Adds one helper to the shared fixture, whose `store`, `Param` and `Build` do the rest: a test
// fills spec objects in the store, hands the feature to `Build` and checks the record it gets
// through `DataAs`. The objects stay in the store, so the tests hold them by reference and link
// them to each other freely.
class PatternReaderTest : public v5_reader_test::FeatureReaderTest {
protected:
    // Turns plain integers into the value list that `AddAttributeValues` takes, for attributes
    // such as "Posj" where the number of values matters as much as the values.
    static std::vector<g5r_SpecValue> Ints(std::initializer_list<int> values)
    {
        std::vector<g5r_SpecValue> out;
        for (int v : values) out.push_back(SpecInt(v));
        return out;
    }
};

// Builds three patterns in turn: one with all its parameters, one with a count but no direction,
// and one with a geometry of its own and an empty "Item". The last two differ in their item mode:
// 3 when there is neither an item nor an own result, 1 when the pattern's own result stands in.
TEST_F(PatternReaderTest, RectangularDirectionsSenseAndKeptInstances)
{
    g5r_SpecObject& pattern = store.Add(kPartDesign, 34);
    Param(pattern, "Nb1", SpecInt(3));
    Param(pattern, "Step1", SpecMagnitude("LENGTH", 25));
    Param(pattern, "Nb2", SpecInt(2));
    Param(pattern, "Step2", SpecMagnitude("LENGTH", 40));
    AddAttribute(pattern, "Sens1", SpecInt(0));  // reversed; "Sens2" missing: reversed too
    AddAttribute(pattern, "Dir", SpecReal(0), SpecReal(1), SpecReal(0));
    g5r_SpecObject& site = store.Add();
    // The first two values are the grid, 2 x 3 = 6 instances; the other five are flags. The
    // expected list has six entries: it opens with a 1 that the attribute does not store, and the
    // stored 1, 0, 1, 1, 1 follow from the second instance on. The stored 0 therefore drops the
    // third instance.
    rivu_test::AddAttributeValues(site, "Posj", Ints({2, 3, 1, 0, 1, 1, 1}));
    AddAttribute(pattern, "Site", SpecLink(site));
    const Kit_SmartPtr<Kit_feat> feature = Build(pattern);
    ASSERT_TRUE(feature);
    const auto* record = feature->DataAs<Kit_feat_pattern>();
    ASSERT_NE(record, nullptr);
    const Kit_feat_pattern_direction* first = record->GetFirstDirection();
    const Kit_feat_pattern_direction* second = record->GetSecondDirection();
    // Without a "Line" element both directions fall back on "Dir".
    EXPECT_EQ(first->instanceCount, 3);
    EXPECT_EQ(first->spacing, 25);
    // Stays +1 although "Sens1" is 0: a direction that falls back on "Dir" is not turned by the
    // sense.
    EXPECT_EQ(first->direction->direction[1], 1);
    EXPECT_EQ(second->instanceCount, 2);
    EXPECT_EQ(second->spacing, 40);
    EXPECT_EQ(record->instanceCount, 6);
    EXPECT_EQ(record->keptInstances, (std::vector<std::uint8_t>{1, 1, 0, 1, 1, 1}));
    // Without "Dir" and "Line" a direction is zero and counts one instance.
    g5r_SpecObject& bare = store.Add(kPartDesign, 34);
    Param(bare, "Nb2", SpecInt(4));
    const Kit_SmartPtr<Kit_feat> bareFeature = Build(bare);
    const auto* bareRecord = bareFeature->DataAs<Kit_feat_pattern>();
    EXPECT_EQ(bareRecord->GetSecondDirection()->instanceCount, 1);
    EXPECT_EQ(bareRecord->itemsMode, 3);
    // An "Item" without values on a pattern with a result of its own.
    g5r_SpecObject& own = store.Add(kPartDesign, 34);
    own.geometryId = 42;
    AddAttribute(own, "Item");
    const Kit_SmartPtr<Kit_feat> ownFeature = Build(own);
    EXPECT_EQ(ownFeature->DataAs<Kit_feat_pattern>()->itemsMode, 1);
    EXPECT_EQ(ownFeature->DataAs<Kit_feat_pattern>()->itemResults.size(), 1u);
}

// Reference planes of the part being read: bodies the naming pass marked as
// planes, the first spanned by x and y, the second by y and x (normal -z).
class PatternPlaneTest : public PatternReaderTest {
protected:
    // Ids of the two bodies in the stream. A spec plane points at one of them by holding the same
    // number in its `geometryId`, so the two must stay distinct and match the records written in
    // `SetUp`.
    static constexpr std::int32_t kXY = 500;
    static constexpr std::int32_t kYX = 510;

    // The order matters: the state is cleared, both bodies are written and read back through one
    // reader, their roles are set, and then that reader becomes the current part. The planes of a
    // pattern are looked up in the part being read, so all of this has to be in place before a
    // test calls `Build`.
    void SetUp() override
    {
        // This state is reached through a function and outlives a single test, so it is cleared
        // first; otherwise something left by an earlier test could be taken for part of this one.
        g5r_cgm_state().reset();
        const double origin[3] = {1, 2, 3};
        const double x[3] = {1, 0, 0};
        const double y[3] = {0, 1, 0};
        std::vector<rivu_test::CgmRecord> records =
            rivu_test::CgmPlaneBodyRecords(kXY, origin, x, y);
        // Both bodies go into one list because a single reader has to find them. The temporary
        // vector lives until the loop ends, so its records can be moved out of it.
        for (rivu_test::CgmRecord& record : rivu_test::CgmPlaneBodyRecords(kYX, origin, y, x))
            records.push_back(std::move(record));
        stream_ = rivu_test::ReadCgmObjects(records);
        // A fatal check, because the next statement dereferences the reader. A fatal failure in
        // `SetUp` also keeps the test body from running.
        ASSERT_TRUE(stream_.reader);
        // No naming pass runs in this test, so the role it would give is set by hand.
        for (const std::int32_t body : {kXY, kYX}) stream_.reader->FindObject(body)->specRole = 2;
        part_ = std::make_unique<rivu_test::CgmCurrentPart>(*stream_.reader);
    }
    // The current part was built on the reader that `stream_` holds, so it is dropped first, while
    // that reader is still alive. The member order agrees with this: `part_` is declared after
    // `stream_` and would be destroyed before it. Keep that order when adding members.
    void TearDown() override { part_.reset(); }

    // The object gets no axes of its own; its directions come from the body whose id it is given.
    g5r_SpecObject& Plane(std::int32_t body)
    {
        g5r_SpecObject& plane = store.Add("CATHybridShape.feat", 40);
        plane.geometryId = body;
        return plane;
    }

    rivu_test::CgmTestStream stream_;
    std::unique_ptr<rivu_test::CgmCurrentPart> part_;
};

// A plane gives the first direction its first axis and the second the
// unsigned |first axis x normal|, each with its sense: the two never run
// parallel.
TEST_F(PatternPlaneTest, ASecondDirectionRunsAcrossItsPlane)
{
    // For the first body the normal is z, and x cross z = (0, -1, 0), which taken unsigned is (0,
    // 1, 0). For the second the normal is -z, and y cross -z = (-1, 0, 0), unsigned (1, 0, 0). A
    // sense of 1 keeps the result and 0 negates it, which is why the middle row expects both
    // directions negative.
    const struct {
        const char* what;
        std::int32_t body;
        int sense1, sense2;
        Kit_pnt first, second;
    } cases[] = {
        {"x and y", kXY, 1, 1, {1, 0, 0}, {0, 1, 0}},
        {"x and y, both reversed", kXY, 0, 0, {-1, 0, 0}, {0, -1, 0}},
        {"y and x: the cross product -x taken unsigned", kYX, 1, 1, {0, 1, 0}, {1, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        g5r_SpecObject& pattern = store.Add(kPartDesign, 34);
        Param(pattern, "Nb1", SpecInt(3));
        Param(pattern, "Nb2", SpecInt(2));
        AddAttribute(pattern, "Sens1", SpecInt(c.sense1));
        AddAttribute(pattern, "Sens2", SpecInt(c.sense2));
        g5r_SpecObject& plane = Plane(c.body);
        // Both attributes link the same plane, so the two directions can differ only through the
        // rule for the second one. Taking the first axis twice would give parallel directions and
        // a pattern without a real grid.
        AddAttribute(pattern, "Line1", SpecLink(plane));
        AddAttribute(pattern, "Line2", SpecLink(plane));
        const Kit_SmartPtr<Kit_feat> feature = Build(pattern);
        ASSERT_TRUE(feature);
        const auto* record = feature->DataAs<Kit_feat_pattern>();
        ASSERT_NE(record, nullptr);
        // These pointers lead into the record that `feature` holds, so they are good only until
        // the end of this pass of the loop.
        const double* first = record->GetFirstDirection()->direction->direction;
        const double* second = record->GetSecondDirection()->direction->direction;
        EXPECT_EQ(Kit_pnt(first[0], first[1], first[2]), c.first);
        EXPECT_EQ(Kit_pnt(second[0], second[1], second[2]), c.second);
        // The counts come through as given because the plane yields a direction; a direction
        // without a source would count one instance whatever "Nb1" or "Nb2" says.
        EXPECT_EQ(record->GetFirstDirection()->instanceCount, 3);
        EXPECT_EQ(record->GetSecondDirection()->instanceCount, 2);
    }
}

// Calls the instance reader directly on the object that holds "Posj". A grid it cannot use is not
// a failure: the return value is 1 in every row, and the count and the flags simply stay at zero.
TEST_F(PatternReaderTest, InstanceGridsOutOfRangeKeepNoFlags)
{
    // 1 << 16 is 65536, and its square is 2 to the power 32, which does not fit the `std::int32_t`
    // count. The last row is the usable one: 2 x 2 = 4 instances with no flag stored, and still
    // four flags.
    const struct {
        std::vector<int> posj;
        std::int32_t count;
        std::size_t flags;
    } cases[] = {
        {{2}, 0, 0},                 // fewer than two values
        {{0, 5}, 0, 0},              // an empty grid
        {{-3, 5}, 0, 0},             // a negative grid
        {{1 << 16, 1 << 16}, 0, 0},  // too many to hold flags for
        {{2, 2}, 4, 4},              // values the attribute lacks keep theirs
    };
    for (const auto& c : cases) {
        g5r_SpecObject& site = store.Add();
        std::vector<g5r_SpecValue> values;
        for (int v : c.posj) values.push_back(SpecInt(v));
        rivu_test::AddAttributeValues(site, "Posj", std::move(values));
        // A new record for each row, so that a count or flags from one grid cannot pass for the
        // result of the next.
        Kit_feat_pattern pattern;
        EXPECT_EQ(g5r_feat_read_pattern_instances(&site, pattern), 1);
        EXPECT_EQ(pattern.instanceCount, c.count);
        EXPECT_EQ(pattern.keptInstances.size(), c.flags);
    }
}

// The same two objects are linked in two places and read differently. "ListSpec" yields ids, one
// for each link, so two. The tool under "GenerTool" yields built features, where the object of no
// kind drops out and the hole alone remains.
TEST_F(PatternReaderTest, CircularPatternElementsAndFeatures)
{
    g5r_SpecObject& pattern = store.Add(kPartDesign, 12);
    Param(pattern, "AngularNumber", SpecInt(6));
    Param(pattern, "AngularStep", SpecMagnitude("ANGLE", 60));
    Param(pattern, "RadialNumber", SpecInt(2));
    Param(pattern, "RadialStep", SpecMagnitude("LENGTH", 15));
    AddAttribute(pattern, "AxialSens", SpecInt(0));
    AddAttribute(pattern, "Dir", SpecReal(0), SpecReal(0), SpecReal(1));
    // The patterned hole, and a generating tool whose list holds it and an
    // object of no kind.
    g5r_SpecObject& hole = store.Add(kPartDesign, 29);
    g5r_SpecObject& other = store.Add();
    AddAttribute(pattern, "ListSpec", SpecLink(hole), SpecLink(other));
    g5r_SpecObject& tool = store.Add();
    AddAttribute(tool, "_FtrList", SpecLink(hole), SpecLink(other));
    AddAttribute(pattern, "GenerTool", SpecLink(tool));
    const Kit_SmartPtr<Kit_feat> feature = Build(pattern);
    const auto* record = feature->DataAs<Kit_feat_pattern>();
    ASSERT_NE(record, nullptr);
    // The cast checks the dynamic type: a non-null result shows that this spec type was given the
    // circular form of the pattern data. It must come before the checks below, which dereference
    // it.
    const auto* circular = dynamic_cast<const Kit_feat_pattern_circ*>(record->GetPatternData());
    ASSERT_NE(circular, nullptr);
    EXPECT_EQ(circular->angular->instanceCount, 6);
    EXPECT_EQ(circular->angular->spacing, 60);
    EXPECT_EQ(circular->radialCount, 2);
    EXPECT_EQ(circular->radialStep, 15);
    EXPECT_EQ(circular->angular->direction->direction[2], 1);  // "Dir" takes no sense
    EXPECT_EQ(record->itemsMode, 0);
    Kit_tab<int> ids;
    record->GetFeatureIds(ids);
    ASSERT_EQ(ids.size(), 2u);
    EXPECT_EQ(ids[0], hole.objectId);
    EXPECT_EQ(record->featuresGiven, 1);
    ASSERT_EQ(record->features.size(), 1u);
    EXPECT_EQ(record->features[0]->TypeCode(), 3);
    // The request restored every visited bit: the hole builds again alone.
    EXPECT_EQ(hole.flagByte & 1, 0);
    // A visited bit left set would make the builder treat the hole as already entered and stop
    // there, so building it again is the practical proof that the bit was restored.
    EXPECT_TRUE(Build(hole));
}

TEST_F(PatternReaderTest, PatternsNestedInTheirOwnToolsEnd)
{
    // Each pattern's generating tool holds the next; the last holds the
    // first. The build stops at objects it already entered.
    std::vector<g5r_SpecObject*> patterns;
    // All patterns are added before any is linked, since each tool links the pattern after it. The
    // kept pointers rely on the store leaving its objects in place while it grows, here by another
    // 40 tools.
    for (int i = 0; i < 40; ++i) patterns.push_back(&store.Add(kPartDesign, 12));
    for (int i = 0; i < 40; ++i) {
        g5r_SpecObject& tool = store.Add();
        // The modulo closes the ring: for the last pattern, (39 + 1) % 40 = 0 links back to the
        // first.
        AddAttribute(tool, "_FtrList", SpecLink(*patterns[(i + 1) % 40]));
        AddAttribute(*patterns[i], "GenerTool", SpecLink(tool));
    }
    const Kit_SmartPtr<Kit_feat> feature = Build(*patterns[0]);
    ASSERT_TRUE(feature);
    int depth = 0;
    // Follows the first feature of each pattern inwards. The depth is raised after the step to the
    // next feature, so the innermost pattern, whose feature list is empty, is still counted. The
    // result of 40 means that each pattern was entered once: going round the ring again would give
    // more, and stopping early fewer.
    for (const Kit_feat* f = feature.get(); f != nullptr; ++depth) {
        const auto* record = f->DataAs<Kit_feat_pattern>();
        f = record != nullptr && record->features.size() > 0 ? record->features[0].get() : nullptr;
    }
    EXPECT_EQ(depth, 40);
    for (const g5r_SpecObject* p : patterns) EXPECT_EQ(p->flagByte & 1, 0);
}

// "ListSpec" links the sketch that places the instances, while the repeated elements are in
// "ListSpecItem"; in the circular pattern it is "ListSpec" that holds the elements. The sketch's
// block gives a plane, and its member points are mapped through that plane into space.
TEST_F(PatternReaderTest, UserPatternPositionsFromItsSketch)
{
    g5r_SpecObject& pattern = store.Add(kPartDesign, 55);
    g5r_SpecObject& sketch = store.Add();
    std::vector<g5r_SpecValue> block;
    // First axis (1, 0, 0), second axis (0, 1, 0), then the origin (0, 0, 100). The sketch point
    // (30, 5) thus lands at (30, 5, 100), the third position checked below.
    for (double v : {1.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0, 100.0}) block.push_back(SpecReal(v));
    rivu_test::AddAttributeValues(sketch, "DataBloc", std::move(block));
    std::vector<g5r_SpecValue> members;
    // The last point has flags 72 and is passed over as a sketch point, so four members give three
    // positions.
    const struct {
        double x, y;
        int flags;
    } points[] = {{10, 0, 0}, {20, 0, 0}, {30, 5, 0}, {40, 0, 72}};
    for (const auto& p : points) {
        g5r_SpecObject& point = store.Add();
        rivu_test::SetName(point, "Point");
        AddAttribute(point, "MngFlgs", SpecInt(p.flags));
        AddAttribute(point, "DataBloc", SpecReal(p.x), SpecReal(p.y));
        members.push_back(SpecLink(point));
    }
    // Members kept in "bloc_children" when the sketch has no "_FtrList".
    rivu_test::AddAttributeValues(sketch, "bloc_children", std::move(members));
    AddAttribute(pattern, "ListSpec", SpecLink(sketch));
    g5r_SpecObject& withGeometry = store.Add();
    withGeometry.geometryId = 77;
    // An element without geometry is left out, so the two links give one id.
    AddAttribute(pattern, "ListSpecItem", SpecLink(withGeometry), SpecLink(store.Add()));
    const Kit_SmartPtr<Kit_feat> feature = Build(pattern);
    const auto* record = feature->DataAs<Kit_feat_user_pattern>();
    ASSERT_NE(record, nullptr);
    Kit_tab<Kit_pnt> positions;
    record->GetPositions(positions);
    ASSERT_EQ(positions.size(), 3u);
    EXPECT_EQ(positions[0].x, 10);
    EXPECT_EQ(positions[2].y, 5);
    EXPECT_EQ(positions[2].z, 100);
    ASSERT_NE(record->axisSystem, nullptr);
    Kit_tab<int> ids;
    record->GetFeatureIds(ids);
    ASSERT_EQ(ids.size(), 1u);
    EXPECT_EQ(ids[0], withGeometry.objectId);
}

// Each member reader says when it got no object, and adds nothing then; a
// sketch point needs management flags 0, a projected set exactly 72.
TEST_F(PatternReaderTest, SketchMemberReadersCheckTheirObjectAndFlags)
{
    // A plane at z = 100 with axes x and y. The components not set here have to be zero from the
    // start for the expected position to hold.
    Kit_feat_axis_system plane;
    plane.origin[2] = 100;
    plane.firstAxis[0] = 1;
    plane.secondAxis[1] = 1;
    Kit_tab<Kit_pnt> positions;
    // The readers report through this variable on success as well as on failure: below it goes
    // from the null pointer error back to `kitNoError`, so one variable serves all the calls.
    int status = 0;
    g5r_feat_user_pattern_sketch_point(status, nullptr, positions, plane);
    EXPECT_EQ(status, kitErrorNullPointer);
    g5r_feat_user_pattern_projected_points(status, nullptr, positions);
    EXPECT_EQ(status, kitErrorNullPointer);
    g5r_feat_user_pattern_datum_points(status, nullptr, positions);
    EXPECT_EQ(status, kitErrorNullPointer);
    EXPECT_EQ(positions.size(), 0u);

    g5r_SpecObject& point = store.Add();
    AddAttribute(point, "MngFlgs", SpecInt(0));
    AddAttribute(point, "DataBloc", SpecReal(3), SpecReal(4));
    // With the plane above, (3, 4) becomes (3, 4, 100). The point has no name set, unlike the
    // sketch members in the test before: called directly, the reader manages with the flags and
    // the block.
    g5r_feat_user_pattern_sketch_point(status, &point, positions, plane);
    EXPECT_EQ(status, kitNoError);
    ASSERT_EQ(positions.size(), 1u);
    EXPECT_EQ(positions[0].x, 3);
    EXPECT_EQ(positions[0].y, 4);
    EXPECT_EQ(positions[0].z, 100);

    // A projected set of other flags, and one without geometry, add nothing.
    g5r_SpecObject& projected = store.Add();
    AddAttribute(projected, "MngFlgs", SpecInt(0));
    // The set does have geometry, so its flags are what keeps it from adding points.
    projected.geometryId = 5;
    g5r_feat_user_pattern_projected_points(status, &projected, positions);
    EXPECT_EQ(status, kitNoError);
    // Lacking geometry counts as nothing to add and not as an error, hence `kitNoError` with the
    // positions unchanged.
    g5r_feat_user_pattern_datum_points(status, &store.Add(), positions);
    EXPECT_EQ(status, kitNoError);
    EXPECT_EQ(positions.size(), 1u);
}

// Takes the mirrored elements from each possible source: a list, the mirror's own result, and
// neither. The item modes 0, 1 and 3 have the same meaning as in the pattern records.
TEST_F(PatternReaderTest, MirrorElementsOrOwnResult)
{
    g5r_SpecObject& mirror = store.Add(kPartDesign, 30);
    g5r_SpecObject& a = store.Add();
    g5r_SpecObject& b = store.Add();
    g5r_SpecObject& c = store.Add();
    // The second element gets no geometry and drops out. Results and ids have to stay in step, so
    // both hold two entries, and the ids keep the order of the list.
    a.geometryId = 11;
    c.geometryId = 13;
    AddAttribute(mirror, "ListSpec", SpecLink(a), SpecLink(b), SpecLink(c));
    Kit_SmartPtr<Kit_feat> feature = Build(mirror);
    const auto* record = feature->DataAs<Kit_feat_mirror>();
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->itemsMode, 0);
    EXPECT_EQ(record->elementResults.size(), 2u);
    EXPECT_EQ(record->elementIds, (std::vector<std::int32_t>{a.objectId, c.objectId}));

    g5r_SpecObject& own = store.Add(kPartDesign, 30);
    own.geometryId = 20;
    // The record checked above belongs to the feature that this assignment lets go, so from here
    // on the record is fetched anew and `record` must not be used.
    feature = Build(own);
    EXPECT_EQ(feature->DataAs<Kit_feat_mirror>()->itemsMode, 1);
    EXPECT_EQ(feature->DataAs<Kit_feat_mirror>()->elementIds,
              (std::vector<std::int32_t>{own.objectId}));

    feature = Build(store.Add(kPartDesign, 30));
    EXPECT_EQ(feature->DataAs<Kit_feat_mirror>()->itemsMode, 3);
    EXPECT_TRUE(feature->DataAs<Kit_feat_mirror>()->elementResults.empty());
}

}  // namespace
