// Surfaces that wrap another surface on the record road: references walked
// down to what they wrap, offsets over elementary and NURBS bases,
// composites of curves and surfaces, and wrappers that cannot be read.
#include "kit/cgm/g5r_cgm_record_wrapped.h"

#include <gtest/gtest.h>

#include <vector>

#include "kit/cgm/g5r_cgm_record_angles.h"
#include "kit/cgm/g5r_cgm_record_edges.h"
#include "kit/cgm/g5r_cgm_record_surfaces.h"
#include "kit/cgm/g5r_cgm_state.h"
#include "kit/records/st_constructors.h"
#include "kit/records/st_nurbs_cleanup.h"
#include "tests/kit/cgm/record_test_samples.h"
#include "tests/support/cgm_stream_writer.h"

namespace {

using rivu_test::CgmValues;

constexpr double kOpen = 1e50;

std::vector<std::uint8_t> Plane()
{
    CgmValues v;  // z = 1 with u along x, v along y; square 10 x 10
    v.Doubles({0, 0, 1}).Byte(0).Doubles({1, 0, 0, 0, 1, 0, 10, 10, 0, 0, 0, 0});
    return v.Take();
}

std::vector<std::uint8_t> Cylinder()
{
    CgmValues v;
    v.Doubles({0, 0, 0, 1, 0, 0, 0, 1, 0, 2, 0, 3, -5, 5, 4, 1, 0});
    return v.Take();
}

std::vector<std::uint8_t> Offset(double distance)
{
    CgmValues v;
    v.Doubles({distance, 0, 0, 1, 1});
    return v.Take();
}

std::vector<std::uint8_t> Line()
{
    CgmValues v;
    v.Doubles({0, 0, 1, 1, 0, 5});
    return v.Take();
}

class CgmRecordWrappedTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        g5r_cgm_state().reset();
        std::vector<rivu_test::CgmRecord> objects = {
            {200, 1, {}, Plane()},
            {201, 2, {}, Cylinder()},
            {231, 3, {}, rivu_test::CgmNurbsSurfaceData()},
            {150, 4, {1}, Line()},
            {212, 10, {1}, {}},
            {214, 11, {1}, {}},
            {242, 12, {1}, {}},
            {244, 13, {12}, {}},
            {247, 14, {1}, {}},
            {241, 15, {1, 2, 3, 4}, {}},
            {251, 16, {4, 1}, {}},
            {251, 17, {4}, {}},
            {215, 20, {2}, Offset(3)},
            {215, 21, {3}, Offset(3)},
            {212, 30, {}, {}},
            {244, 31, {31}, {}},
            {215, 32, {2}, {}},
            {251, 33, {1, 4, 31}, {}},
        };
        // A ladder of surface sets, each carried twice by the one above it,
        // down to a wrapper of itself: every carrier fails.
        for (std::int32_t k = 100; k < 140; ++k) objects.push_back({251, k, {k + 1, k + 1}, {}});
        objects.push_back({244, 140, {140}, {}});
        stream = rivu_test::ReadCgmObjects(objects);
    }
    void TearDown() override { g5r_cgm_state().reset(); }

    int Read(std::int32_t key, St_surface_entity* surface, std::int32_t& type)
    {
        double box[4] = {-kOpen, kOpen, -kOpen, kOpen};
        std::int32_t bases[2] = {0, 0};
        return g5r_cgm_read_surface(*stream.reader, key, surface, box, type, bases, 0);
    }

    rivu_test::CgmTestStream stream;
};

struct Surface {
    St_surface_entity* reference = st_make<St_surface_entity>();
    Surface() = default;
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;
    ~Surface() { st_free_surface_entity(reference); }
};

TEST_F(CgmRecordWrappedTest, ReferencesReadWhatTheyWrap)
{
    struct Case {
        std::int32_t key;
        std::int32_t kind, type;
    };
    // 241 with four children reads its first child as an ordinary surface;
    // a 251 of a curve and a plane is the plane; a 251 whose last surface
    // fails (a reference to itself) is its earlier plane, as on the direct
    // road.
    const Case cases[] = {{10, 201, 200}, {11, 201, 200}, {12, 201, 200}, {13, 201, 200},
                          {14, 201, 200}, {15, 201, 200}, {16, 201, 200}, {33, 201, 200}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        Surface surface;
        std::int32_t type = 0;
        ASSERT_EQ(Read(c.key, surface.reference, type), 0);
        EXPECT_EQ(surface.reference->kind, c.kind);
        EXPECT_EQ(type, c.type);
    }
}

TEST_F(CgmRecordWrappedTest, OffsetsCarryTheirDistanceAndAPointOnTheBasis)
{
    // Elementary surfaces keep their normal the other way round: their
    // offsets take the stored distance negated; a NURBS basis keeps it.
    struct Case {
        std::int32_t key;
        double distance;
        std::int32_t basisKind;
    };
    for (const Case& c : {Case{20, -3, 221}, Case{21, 3, 236}}) {
        SCOPED_TRACE(c.key);
        Surface surface;
        std::int32_t type = 0;
        ASSERT_EQ(Read(c.key, surface.reference, type), 0);
        EXPECT_EQ(type, 215);
        ASSERT_EQ(surface.reference->kind, 240);
        const auto* offset = static_cast<const St_offset_surface*>(surface.reference->item);
        EXPECT_EQ(offset->distance, c.distance);
        ASSERT_NE(offset->basis_surface, nullptr);
        EXPECT_EQ(offset->basis_surface->kind, c.basisKind);
        ASSERT_NE(offset->point, nullptr);
    }
    // The bilinear patch's middle is (0.5, 0.5, 0).
    Surface nurbs;
    std::int32_t type = 0;
    ASSERT_EQ(Read(21, nurbs.reference, type), 0);
    const auto* point = static_cast<const St_offset_surface*>(nurbs.reference->item)->point;
    EXPECT_NEAR(point->x, 0.5, 1e-12);
    EXPECT_NEAR(point->y, 0.5, 1e-12);
    EXPECT_NEAR(point->z, 0, 1e-12);
}

TEST_F(CgmRecordWrappedTest, TransformedSurfacesMoveWhatTheyPlace)
{
    // A 246 over the bilinear sheet (u knots 5..7, v 3..4: the point
    // ((u - 5) / 2, v - 3, 0)) or over the unit cylinder about z, placed at
    // x = 10. Axes of one length make a unit frame scaled by that length;
    // axes of different lengths stay as stored with scale 1. A plane, or
    // no child at all, is refused.
    const auto placement = [](double a, double b) {
        CgmValues v;
        v.Doubles({0, 0, 0, 0}).Int32(0).Int32(0).Int32(0).Int32(0);
        v.Doubles({a, 0, 0, 0, b, 0, 0, 0, b, 10, 0, 0});
        return v.Take();
    };
    CgmValues cylinder;
    cylinder.Doubles({0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 0, 6.283185307179586, 0, 1, 1, 1, 0});
    auto placed = rivu_test::ReadCgmObjects({{200, 1, {}, Plane()},
                                             {201, 2, {}, cylinder.Take()},
                                             {231, 3, {}, rivu_test::CgmNurbsSurfaceData()},
                                             {246, 4, {3}, placement(2, 2)},
                                             {246, 5, {3}, placement(1, 2)},
                                             {246, 6, {2}, placement(2, 2)},
                                             {246, 7, {1}, placement(2, 2)},
                                             {246, 8, {}, placement(2, 2)}});
    struct Case {
        std::int32_t key;
        std::int32_t kind, type;
        double u, v;
        double x, y, z;
    };
    const Case cases[] = {
        {4, 236, 231, 6, 3.5, 11, 1, 0},
        {5, 236, 231, 6, 3.5, 10.5, 1, 0},
        // The cylinder keeps its bounds (u the height, v the angle).
        {6, 221, 201, 0.5, 0, 12, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        Surface surface;
        double box[4] = {0, 6.283185307179586, 0, 1};
        std::int32_t type = 0;
        std::int32_t bases[2] = {0, 0};
        ASSERT_EQ(
            g5r_cgm_read_surface(*placed.reader, c.key, surface.reference, box, type, bases, 0), 0);
        EXPECT_EQ(type, c.type);
        ASSERT_EQ(surface.reference->kind, c.kind);
        Surface nurbs;
        const St_surface_entity* form = surface.reference;
        if (c.kind == 221) {
            ASSERT_TRUE(g5r_cgm_trimmed_surface_to_nurbs(surface.reference, nurbs.reference));
            form = nurbs.reference;
        }
        St_coords p;
        ASSERT_TRUE(st_surface_eval_ok(form, c.u, c.v, &p));
        EXPECT_NEAR(p.x, c.x, 1e-9);
        EXPECT_NEAR(p.y, c.y, 1e-9);
        EXPECT_NEAR(p.z, c.z, 1e-9);
    }
    for (const std::int32_t key : {7, 8}) {
        Surface surface;
        double box[4] = {-kOpen, kOpen, -kOpen, kOpen};
        std::int32_t type = 0;
        std::int32_t bases[2] = {0, 0};
        EXPECT_EQ(g5r_cgm_read_surface(*placed.reader, key, surface.reference, box, type, bases, 0),
                  1)
            << key;
    }
}

// A torus placed by a turn, a shift and a uniform scale stays a torus: the
// record is the torus read alone, moved, its trims (angles) as they were,
// and every point of it the torus' point moved. A mirror or an uneven
// scale gives the NURBS form over the same trims.
TEST_F(CgmRecordWrappedTest, ATorusPlacedByASimilarityStaysATorus)
{
    constexpr double kTurn = 6.283185307179586;
    const auto placement = [](std::initializer_list<double> axes) {
        CgmValues v;
        v.Doubles({0, 0, 0, 0}).Int32(0).Int32(0).Int32(0).Int32(0);
        v.Doubles(axes);
        return v.Take();
    };
    // Major radius 5, minor 1; the profile over a quarter turn, the stream's
    // lengths per radian 5 about the axis and 1 along the profile.
    CgmValues torus;
    torus.Doubles({0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 5, 1, 0, 0});
    torus.Doubles({0, kTurn, 0.25, 1.75, 0.25, 1.75, 5, 1, 0});
    auto placed = rivu_test::ReadCgmObjects(
        {{204, 1, {}, torus.Take()},
         {246, 2, {1}, placement({0, 2, 0, -2, 0, 0, 0, 0, 2, 10, 0, 0})},
         {246, 3, {1}, placement({2, 0, 0, 0, 2, 0, 0, 0, -2, 10, 0, 0})},
         {246, 4, {1}, placement({1, 0, 0, 0, 2, 0, 0, 0, 2, 10, 0, 0})}});
    const auto read = [&](std::int32_t key, Surface& surface) {
        double box[4] = {0.25, 1.75, 0, 5 * kTurn};
        std::int32_t type = 0;
        std::int32_t bases[2] = {0, 0};
        EXPECT_EQ(g5r_cgm_read_surface(*placed.reader, key, surface.reference, box, type, bases, 0),
                  0);
        EXPECT_EQ(type, 204);
        EXPECT_EQ(surface.reference->kind, 221);
        return static_cast<const St_rectangular_trimmed_surface*>(surface.reference->item);
    };
    Surface alone, moved;
    const St_rectangular_trimmed_surface* bare = read(1, alone);
    const St_rectangular_trimmed_surface* turned = read(2, moved);
    ASSERT_NE(bare, nullptr);
    ASSERT_NE(turned, nullptr);
    ASSERT_NE(turned->basis_surface, nullptr);
    ASSERT_EQ(turned->basis_surface->kind, 205);
    const auto* record = static_cast<const St_elementary_surface*>(turned->basis_surface->item);
    EXPECT_NEAR(record->radius, 10, 1e-12);
    EXPECT_NEAR(record->second, 2, 1e-12);
    EXPECT_EQ(turned->u_start, bare->u_start);
    EXPECT_EQ(turned->u_end, bare->u_end);
    EXPECT_EQ(turned->v_start, bare->v_start);
    EXPECT_EQ(turned->v_end, bare->v_end);
    for (const double u : {0.25, 1.0, 1.75}) {
        for (const double v : {0.0, 1.0, 2.5, 4.0}) {
            SCOPED_TRACE(testing::Message() << "u " << u << ", v " << v);
            St_coords p, q;
            ASSERT_TRUE(g5r_cgm_record_surface_point(alone.reference, u, v, &p));
            ASSERT_TRUE(g5r_cgm_record_surface_point(moved.reference, u, v, &q));
            // Turned a quarter about z, doubled, moved along x by 10.
            EXPECT_NEAR(q.x, 10 - 2 * p.y, 1e-9);
            EXPECT_NEAR(q.y, 2 * p.x, 1e-9);
            EXPECT_NEAR(q.z, 2 * p.z, 1e-9);
        }
    }
    for (const std::int32_t key : {3, 4}) {
        SCOPED_TRACE(key);
        Surface form;
        const St_rectangular_trimmed_surface* trimmed = read(key, form);
        ASSERT_NE(trimmed, nullptr);
        ASSERT_NE(trimmed->basis_surface, nullptr);
        EXPECT_EQ(trimmed->basis_surface->kind, 236);
    }
}

TEST_F(CgmRecordWrappedTest, WrappersWithoutWhatTheyNeedAreRefused)
{
    // A composite of a curve alone has no surface; an empty reference, a
    // reference to itself and an offset without its values are refused.
    Surface curveOnly;
    std::int32_t type = 0;
    EXPECT_EQ(Read(17, curveOnly.reference, type), 1);
    EXPECT_EQ(curveOnly.reference->item, nullptr);
    for (const std::int32_t key : {30, 31, 32}) {
        SCOPED_TRACE(key);
        Surface surface;
        EXPECT_EQ(Read(key, surface.reference, type), 1);
    }
    EXPECT_EQ(g5r_cgm_state().surfaceWrapperDepth, 0);
}

// Carriers shared down a ladder would be tried 2^32 times: the wrappers
// read for one outermost wrapper are bounded, and the next read starts
// afresh.
TEST_F(CgmRecordWrappedTest, SharedCarriersAreReadABoundedNumberOfTimes)
{
    Surface ladder;
    std::int32_t type = 0;
    EXPECT_EQ(Read(100, ladder.reference, type), 1);
    EXPECT_EQ(g5r_cgm_state().surfaceWrapperDepth, 0);
    Surface plane;
    EXPECT_EQ(Read(16, plane.reference, type), 0);
    EXPECT_EQ(plane.reference->kind, 201);
}

}  // namespace
