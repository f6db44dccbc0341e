// Reference geometry kept in CGM bodies: axis systems of three planes,
// annotation planes, and the point, line or body a reference resolves to.
#include "kit/cgm/g5r_cgm_reference.h"

#include <gtest/gtest.h>

#include <vector>

#include "kit/base/kit_info.h"
#include "kit/cgm/g5r_cgm_reader.h"
#include "kit/cgm/g5r_cgm_state.h"
#include "kit/curves/kit_curve.h"
#include "kit/curves/kit_point.h"
#include "kit/model/kit_body.h"
#include "kit/model/kit_shell.h"
#include "kit/records/st_constructors.h"
#include "kit/records/st_kind_table.h"
#include "tests/support/cgm_body_writer.h"

namespace {

using rivu_test::CgmCubeKeys;
using rivu_test::CgmRecord;

// The point shared by the three planes and the cylinder has three different coordinates, so a
// swapped or dropped coordinate shows up in the checks. kX, kY and kZ form a right-handed frame.
constexpr double kOrigin[3] = {1, 2, 3};
constexpr double kX[3] = {1, 0, 0};
constexpr double kY[3] = {0, 1, 0};
constexpr double kZ[3] = {0, 0, 1};

// Keys beside the cube's.
constexpr std::int32_t kPlanes = 200;        // 200..202: normals z, x, y
// A key of this kind also takes the keys just after it for its lower levels: kAxes is body 210
// with cell 211, kAnnotation runs 240, 241, 242. A new object needs a start that leaves those
// free, and the faces on kPlanes already use 205 to 208.
constexpr std::int32_t kAxes = 210;          // body > cell > three faces > planes
constexpr std::int32_t kTwoPlanes = 220;     // the same with two faces
constexpr std::int32_t kNotPlane = 230;      // the third face on a cylinder
constexpr std::int32_t kAnnotation = 240;    // body > cell > cell > plane
constexpr std::int32_t kShallow = 250;       // body > cell, nothing below
constexpr std::int32_t kCylinder = 260;      // face > cylinder about (1, 2, z)
constexpr std::int32_t kOnPlane = 270;       // face > plane
constexpr std::int32_t kEmptyWrap = 280;     // face > compound with no surface
constexpr std::int32_t kCylinderCell = 290;  // body > cell > face > cylinder

// Writes the body under key and its cell under key + 1. The order of faces matters, because the
// converter gives the first face's plane to the x axis, the second to y and the third to z.
void AxisSystem(std::vector<CgmRecord>& records, std::int32_t key, std::vector<std::int32_t> faces)
{
    records.push_back({500, key, {key + 1}, {}});
    records.push_back({520, key + 1, std::move(faces), {}});
}

// The cube and the reference objects described with their keys above.
std::vector<CgmRecord> Records()
{
    std::vector<CgmRecord> records = rivu_test::CgmCubeRecords(1.0);
    // Each plane's normal is the cross product of its two directions: kX and kY give z here, kY
    // and kZ give x for 201, kZ and kX give y for 202.
    records.push_back({200, kPlanes, {}, rivu_test::CgmPlaneData(kOrigin, kX, kY)});
    records.push_back({200, kPlanes + 1, {}, rivu_test::CgmPlaneData(kOrigin, kY, kZ)});
    records.push_back({200, kPlanes + 2, {}, rivu_test::CgmPlaneData(kOrigin, kZ, kX)});
    // Key 203 comes straight after the planes, so the loop below can wrap it in a face just as it
    // wraps them. Its frame puts the axis through (1, 2, 3) along z.
    records.push_back(
        {201, kPlanes + 3, {}, rivu_test::CgmCylinderData(kOrigin, kX, kY, 2, 0, 1, 0, 1, 1)});
    // Face 205 + i carries surface 200 + i: 205, 206 and 207 lie on the planes and 208 on the
    // cylinder.
    for (std::int32_t i = 0; i < 4; ++i)
        records.push_back({512, kPlanes + 5 + i, {kPlanes + i}, {}});
    AxisSystem(records, kAxes, {kPlanes + 5, kPlanes + 6, kPlanes + 7});
    AxisSystem(records, kTwoPlanes, {kPlanes + 5, kPlanes + 6});
    // Differs from kAxes in the third face alone, 208 instead of 207, so a refusal comes from the
    // cylinder and not from the number of faces.
    AxisSystem(records, kNotPlane, {kPlanes + 5, kPlanes + 6, kPlanes + 8});
    records.push_back({500, kAnnotation, {kAnnotation + 1}, {}});
    records.push_back({525, kAnnotation + 1, {kAnnotation + 2}, {}});
    records.push_back({513, kAnnotation + 2, {kPlanes}, {}});
    records.push_back({500, kShallow, {kShallow + 1}, {}});
    records.push_back({525, kShallow + 1, {}, {}});
    records.push_back({512, kCylinder, {kPlanes + 3}, {}});
    records.push_back({512, kOnPlane, {kPlanes}, {}});
    // The face does have a child, 281, but that compound is empty. The search therefore fails one
    // level further down than it does for an object with no children.
    records.push_back({512, kEmptyWrap, {kEmptyWrap + 1}, {}});
    records.push_back({251, kEmptyWrap + 1, {}, {}});
    // As deep as kAnnotation, 290 > 291 > 260 > 203, but the third level is a 512 instead of a 513
    // and the last is the cylinder.
    records.push_back({500, kCylinderCell, {kCylinderCell + 1}, {}});
    records.push_back({525, kCylinderCell + 1, {kCylinder}, {}});
    return records;
}

// Gives every test a fresh reader over the same records. The shared state is reset before the
// reader is built and again in TearDown, which runs while stream still owns the reader whose raw
// pointer was handed to that state.
class CgmReferenceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        g5r_cgm_state().reset();
        stream = rivu_test::ReadCgmObjects(Records());
        // A fatal failure in SetUp makes GoogleTest skip the test body, so Reader() is not
        // dereferenced there without a reader.
        ASSERT_TRUE(stream.reader);
        g5r_cgm_set_current_reader(stream.reader.get());
    }
    void TearDown() override { g5r_cgm_state().reset(); }

    g5r_CgmReader& Reader() { return *stream.reader; }
    rivu_test::CgmTestStream stream;
};

// The null check returns from this helper only; the calling test carries on with its next line.
void ExpectPoint(const St_cartesian_point* p, double x, double y, double z)
{
    ASSERT_NE(p, nullptr);
    EXPECT_NEAR(p->x, x, 1e-12);
    EXPECT_NEAR(p->y, y, 1e-12);
    EXPECT_NEAR(p->z, z, 1e-12);
}

// The planes come in the order z, x, y, so the expected axes are a rotated frame and not the
// identity. For x: face 205 leads to plane 200, whose normal is (0, 0, 1). A converter that sorted
// the planes by direction would fail here.
TEST_F(CgmReferenceTest, AxisSystemTakesTheThreePlanes)
{
    St_transformation* placement = g5r_cgm_convert_axis_system(Reader(), kAxes);
    ASSERT_NE(placement, nullptr);
    ASSERT_NE(placement->origin, nullptr);
    EXPECT_EQ(placement->origin->x, 1);
    EXPECT_EQ(placement->origin->y, 2);
    EXPECT_EQ(placement->origin->z, 3);
    ExpectPoint(placement->x_axis, 0, 0, 1);
    ExpectPoint(placement->y_axis, 1, 0, 0);
    ExpectPoint(placement->z_axis, 0, 1, 0);
    EXPECT_EQ(placement->scale, 1.0);
    // The caller owns the returned record and frees it under its kind number, 22 for a placement
    // and 201 for a plane.
    st_free_entity(22, placement);

    // Two planes, a cylinder for the third, a body without cells, a key
    // outside the table, an object that is no body of cells.
    for (const std::int32_t key : {kTwoPlanes, kNotPlane, kShallow, 999, CgmCubeKeys::line}) {
        EXPECT_EQ(g5r_cgm_convert_axis_system(Reader(), key), nullptr) << key;
    }
}

// The path is 240 > 241 > 242 > 200. The plane's location must be kOrigin and its axis the normal
// of plane 200, (0, 0, 1).
TEST_F(CgmReferenceTest, AnnotationPlaneIsTheInnerCellsPlane)
{
    St_plane* plane = g5r_cgm_convert_role2_body(Reader(), kAnnotation);
    ASSERT_NE(plane, nullptr);
    ASSERT_NE(plane->position, nullptr);
    ASSERT_NE(plane->position->location, nullptr);
    EXPECT_EQ(plane->position->location->x, 1);
    EXPECT_EQ(plane->position->location->z, 3);
    ExpectPoint(plane->position->axis, 0, 0, 1);
    st_free_entity(201, plane);

    // A level missing, a cylinder where the plane should be, an unknown key.
    for (const std::int32_t key : {kShallow, kCylinderCell, 999}) {
        EXPECT_EQ(g5r_cgm_convert_role2_body(Reader(), key), nullptr) << key;
    }
}

// The single wireframe entity of a reference body's wire shell.
Kit_SmartPtr<Kit_Entity> OnlyWire(const Kit_SmartPtr<Kit_Entity>& result)
{
    // An entity that is not a body, a missing shell or any number of curves other than one gives
    // an empty pointer. A caller that finds the result set therefore knows that there was exactly
    // one wire.
    Kit_SmartPtr<Kit_Body> body = Kit_SmartPtr<Kit_Body>::CheckedCast(result);
    if (!body) return {};
    Kit_SmartPtr<Kit_Shell> shell;
    if (body->GetShell(0, shell) != kitNoError || !shell) return {};
    Kit_tab<Kit_SmartPtr<Kit_Entity>> found;
    if (shell->GetFaceOuterLoopCurves(0, found) != kitNoError || found.size() != 1) return {};
    return found[0];
}

// Both kinds of reference start from the same face, 260 > 203. The point is the origin of the
// cylinder's frame and the line is its axis. Unlike the g5r_cgm_read functions, this converter
// answers 1 on success and 0 when it finds nothing.
TEST_F(CgmReferenceTest, PointAndLineReferencesTakeTheAxisOfTheSurface)
{
    std::int32_t type = -1;
    Kit_SmartPtr<Kit_Entity> result;
    ASSERT_EQ(g5r_cgm_convert_reference_geometry(Reader(), kCylinder, type, result,
                                                 g5r_kCgmPointReference),
              1);
    EXPECT_EQ(type, 4001);
    // The body carries the key that was asked for, the face's 260, and not the key 203 of the
    // surface that supplied the geometry.
    EXPECT_EQ(result->info()->GetId(), kCylinder);
    Kit_SmartPtr<Kit_Point> point = Kit_SmartPtr<Kit_Point>::CheckedCast(OnlyWire(result));
    ASSERT_TRUE(point);
    Kit_pnt p;
    point->GetCoordinates(p);
    EXPECT_EQ(p.x, 1);
    EXPECT_EQ(p.y, 2);
    EXPECT_EQ(p.z, 3);

    ASSERT_EQ(g5r_cgm_convert_reference_geometry(Reader(), kCylinder, type, result,
                                                 g5r_kCgmLineReference),
              1);
    EXPECT_EQ(type, 4001);
    Kit_SmartPtr<Kit_Curve> line = Kit_SmartPtr<Kit_Curve>::CheckedCast(OnlyWire(result));
    ASSERT_TRUE(line);
    // The cylinder's axis: x = 1, y = 2, along z.
    for (const double t : {0.0, 5.0}) {
        Kit_pnt at;
        Kit_vec d;
        ASSERT_EQ(line->EvaluatePointAndDerivative(t, at, d), kitNoError);
        EXPECT_NEAR(at.x, 1, 1e-12);
        EXPECT_NEAR(at.y, 2, 1e-12);
        EXPECT_NEAR(d.x, 0, 1e-12);
        EXPECT_NEAR(d.y, 0, 1e-12);
        EXPECT_GT(d.z, 0);
    }

    // A plane has no axis; a compound without a surface recognises
    // nothing; an object without children; a key outside the table.
    for (const std::int32_t key : {kOnPlane, kEmptyWrap, kEmptyWrap + 1, 999}) {
        for (const int kind : {g5r_kCgmPointReference, g5r_kCgmLineReference}) {
            // The value -1 shows that a failed call really writes 0. On the first pass result
            // still holds the line body from above, so the last check also proves that a failure
            // clears an old result.
            type = -1;
            EXPECT_EQ(g5r_cgm_convert_reference_geometry(Reader(), key, type, result, kind), 0)
                << key;
            EXPECT_EQ(type, 0);
            EXPECT_FALSE(result);
        }
    }
}

// With kind 0 the body comes back even for the cube's bare point record, where there is no solid
// to convert. Only a key that is not in the table gives 0 and an empty type.
TEST_F(CgmReferenceTest, WholeGeometryReferenceAlwaysGivesABody)
{
    for (const std::int32_t key : {CgmCubeKeys::body, CgmCubeKeys::point}) {
        std::int32_t type = -1;
        Kit_SmartPtr<Kit_Entity> result;
        ASSERT_EQ(g5r_cgm_convert_reference_geometry(Reader(), key, type, result, 0), 1) << key;
        EXPECT_EQ(type, 4001);
        Kit_SmartPtr<Kit_Body> body = Kit_SmartPtr<Kit_Body>::CheckedCast(result);
        ASSERT_TRUE(body);
        EXPECT_EQ(body->info()->GetId(), key);
    }
    Kit_SmartPtr<Kit_Entity> result;
    std::int32_t type = -1;
    EXPECT_EQ(g5r_cgm_convert_reference_geometry(Reader(), 999, type, result, 3), 0);
    EXPECT_EQ(type, 0);
}

// Every data byte of the planes and the cylinder changed in turn, every
// converter on every reference object: nothing may crash or leak (the
// sanitizers watch); results are not compared.
TEST(CgmReferenceHostileTest, ChangedPlaneAndCylinderBytesAreReadSafely)
{
    g5r_cgm_state().reset();
    const std::vector<CgmRecord> records = Records();
    rivu_test::CgmStreamWriter writer(rivu_test::CgmLayout::R6, "  V5R19-JMA:112007");
    // Records are added in the order of the vector, which lets DataOffsets()[r] below be matched
    // with records[r].
    for (const CgmRecord& record : records) writer.Add(record);
    const std::vector<std::uint8_t> bytes = writer.Build();
    // These objects are converted again for every changed byte. kShallow is not among them, since
    // nothing below it reaches a changed record.
    const std::int32_t keys[] = {kAxes,     kTwoPlanes, kNotPlane,  kAnnotation,
                                 kCylinder, kOnPlane,   kEmptyWrap, kCylinderCell};
    int runs = 0;
    for (std::size_t r = 0; r < records.size(); ++r) {
        if (records[r].key < kPlanes || records[r].key > kPlanes + 3) continue;
        const std::size_t begin = writer.DataOffsets()[r];
        for (std::size_t i = begin; i < begin + records[r].data.size(); ++i) {
            for (const std::uint8_t value : {std::uint8_t{0}, std::uint8_t{0xff}}) {
                // Each run starts from a new copy of the good bytes, so exactly one position is
                // altered at a time.
                std::vector<std::uint8_t> changed = bytes;
                changed[i] = value;
                std::unique_ptr<g5r_CgmReader> reader = g5r_cgm_create_reader(changed);
                // A stream that is refused this early has nothing to convert and does not count as
                // a run.
                if (!reader || reader->ReadInventory() != 0) continue;
                for (const std::int32_t key : keys) {
                    // Converters often answer null here, as kTwoPlanes does even with unchanged
                    // bytes, so this loop relies on st_free_entity accepting null.
                    st_free_entity(22, g5r_cgm_convert_axis_system(*reader, key));
                    st_free_entity(201, g5r_cgm_convert_role2_body(*reader, key));
                    for (const int kind : {g5r_kCgmPointReference, g5r_kCgmLineReference}) {
                        std::int32_t type = 0;
                        Kit_SmartPtr<Kit_Entity> result;
                        g5r_cgm_convert_reference_geometry(*reader, key, type, result, kind);
                    }
                }
                ++runs;
            }
        }
    }
    // Guards against an empty pass: if the key filter matched nothing or nearly every stream were
    // refused, the loops would otherwise succeed without testing the converters.
    EXPECT_GT(runs, 100);
    g5r_cgm_state().reset();
}

// Calls the body builder directly with a hand-made record, which reaches cases that the stream's
// cylinder does not offer. The function takes the record by reference and the test keeps
// ownership, so one record serves all three calls.
TEST(CgmLineReferenceTest, AxisRecordWithoutPointOrDirection)
{
    St_line* axis = st_new_line();
    axis->direction = st_make<St_vector>();
    axis->direction->orientation = st_new_cartesian_point_xyz(0, 3, 4);
    // No point: the line runs through the origin.
    Kit_SmartPtr<Kit_Body> body = g5r_cgm_line_reference_body(7, *axis);
    ASSERT_TRUE(body);
    EXPECT_EQ(body->info()->GetId(), 7);
    Kit_SmartPtr<Kit_Curve> line = Kit_SmartPtr<Kit_Curve>::CheckedCast(OnlyWire(body));
    ASSERT_TRUE(line);
    Kit_pnt at;
    Kit_vec d;
    ASSERT_EQ(line->EvaluatePointAndDerivative(0, at, d), kitNoError);
    EXPECT_EQ(at.x, 0);
    EXPECT_EQ(at.y, 0);
    EXPECT_EQ(at.z, 0);
    // The ratio of the components is compared, 4 to 3, so the check holds whether or not the
    // direction (0, 3, 4) is scaled to unit length.
    EXPECT_NEAR(d.z / d.y, 4.0 / 3.0, 1e-12);

    // A zero direction, and none at all: no line.
    axis->direction->orientation->y = axis->direction->orientation->z = 0;
    EXPECT_FALSE(g5r_cgm_line_reference_body(7, *axis));
    // The orientation is taken off for the call without a direction and put back afterwards, so
    // that st_free_line gets the complete record and the point is not lost.
    St_cartesian_point* orientation = axis->direction->orientation;
    axis->direction->orientation = nullptr;
    EXPECT_FALSE(g5r_cgm_line_reference_body(7, *axis));
    axis->direction->orientation = orientation;
    st_free_line(axis);
}

}  // namespace
