// Surfaces bent about an axis (245) on the record road: the child's NURBS
// net bent within the face's box, bounded children keeping their bounds,
// and the records that cannot be bent.
#include "kit/cgm/g5r_cgm_record_bent.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

#include "kit/cgm/g5r_cgm_reader.h"
#include "kit/cgm/g5r_cgm_record_edges.h"
#include "kit/cgm/g5r_cgm_record_surfaces.h"
#include "kit/cgm/g5r_cgm_state.h"
#include "kit/records/st_constructors.h"
#include "kit/records/st_nurbs_cleanup.h"
#include "tests/kit/cgm/record_test_samples.h"
#include "tests/support/cgm_body_writer.h"
#include "tests/support/cgm_stream_writer.h"

namespace {

using rivu_test::CgmValues;

constexpr double kOpen = 1e50;
constexpr double kQuarter = std::numbers::pi / 2;
// x axis, y axis, z axis, origin.
constexpr double kIdentity[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
constexpr double kShiftX[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 2, 0, 0};
constexpr double kRaiseZ[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 5};

std::vector<std::uint8_t> Plane()
{
    CgmValues v;  // z = 1 with u along x, v along y
    v.Doubles({0, 0, 1}).Byte(0).Doubles({1, 0, 0, 0, 1, 0, 10, 10, 0, 0, 0, 0});
    return v.Take();
}

std::vector<std::uint8_t> Cylinder()
{
    CgmValues v;  // the unit cylinder about z
    v.Doubles({0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 0, 2 * std::numbers::pi, 0, 1, 1, 1, 0});
    return v.Take();
}

using Surface = g5r_CgmSurfaceHolder;

class CgmRecordBentTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        g5r_cgm_state().reset();
        const double nan = std::numeric_limits<double>::quiet_NaN();
        const auto whole = rivu_test::CgmBentSurfaceData(kQuarter, kShiftX, kRaiseZ);
        stream = rivu_test::ReadCgmObjects({
            {200, 1, {}, Plane()},
            {201, 2, {}, Cylinder()},
            {231, 3, {}, rivu_test::CgmNurbsSurfaceData()},
            {245, 10, {3}, whole},
            {245, 11, {1}, rivu_test::CgmBentSurfaceData(0.5, kIdentity, kIdentity)},
            {245, 12, {2}, rivu_test::CgmBentSurfaceData(0, kIdentity, kRaiseZ)},
            {245, 20, {}, whole},
            {245, 21, {10}, whole},
            {245, 22, {3}, rivu_test::CgmBentSurfaceData(nan, kIdentity, kIdentity)},
            {245, 23, {3}, rivu_test::CgmBentSurfaceData(1, kIdentity, kShiftX)},
            {245, 24, {3}, std::vector<std::uint8_t>(whole.begin(), whole.end() - 8)},
        });
    }
    void TearDown() override { g5r_cgm_state().reset(); }

    int Read(std::int32_t key, St_surface_entity* surface, double box[4], std::int32_t& type)
    {
        std::int32_t bases[2] = {0, 0};
        return g5r_cgm_read_bent_surface(*stream.reader, key, surface, box, type, bases, 0);
    }

    rivu_test::CgmTestStream stream;
};

void ExpectPoint(const St_surface_entity* surface, double u, double v, const double want[3])
{
    St_coords p;
    ASSERT_TRUE(st_surface_eval_ok(surface, u, v, &p)) << u << ", " << v;
    EXPECT_NEAR(p.x, want[0], 1e-9) << u << ", " << v;
    EXPECT_NEAR(p.y, want[1], 1e-9) << u << ", " << v;
    EXPECT_NEAR(p.z, want[2], 1e-9) << u << ", " << v;
}

TEST_F(CgmRecordBentTest, TheNetOfANurbsChildIsBentBetweenTheFrames)
{
    // The bilinear sheet ((u - 5) / 2, v - 3, 0) moved to x = 2..3, bent a
    // quarter turn per unit of y, raised by 5: its corners, which are its
    // control points, go where the bend puts them.
    Surface surface;
    double box[4] = {5, 7, 3, 4};
    std::int32_t type = 0;
    ASSERT_EQ(Read(10, surface.reference, box, type), 0);
    ASSERT_EQ(surface.reference->kind, 236);
    EXPECT_EQ(surface.reference->header.source_id, 10);
    struct Corner {
        double u, v, want[3];
    };
    const Corner corners[] = {
        {5, 3, {2, 0, 5}},
        {7, 3, {3, 0, 5}},
        {5, 4, {0, 2, 5}},
        {7, 4, {0, 3, 5}},
    };
    for (const Corner& c : corners) ExpectPoint(surface.reference, c.u, c.v, c.want);
    EXPECT_TRUE(stream.reader->report.problems.empty());
}

TEST_F(CgmRecordBentTest, APlaneIsBentOverTheFaceBox)
{
    // The plane's parameter sheet over the box runs (10 u, 10 v, 1): each
    // corner (x, y, z) is turned to (x cos y/2, x sin y/2, z).
    Surface surface;
    double box[4] = {0, 3, 0, 2};
    std::int32_t type = 0;
    ASSERT_EQ(Read(11, surface.reference, box, type), 0);
    EXPECT_EQ(type, 231);
    for (const double u : {0.0, 3.0}) {
        for (const double v : {0.0, 2.0}) {
            const double x = 10 * u, a = 0.5 * 10 * v;
            const double want[3] = {x * std::cos(a), x * std::sin(a), 1};
            ExpectPoint(surface.reference, u, v, want);
        }
    }
}

TEST_F(CgmRecordBentTest, ABoundedChildKeepsItsBounds)
{
    // The cylinder without a bend, raised by 5: a trimmed surface over the
    // moved NURBS form with the cylinder's own bounds.
    Surface surface;
    double box[4] = {0, 2 * std::numbers::pi, 0, 1};
    std::int32_t type = 0;
    ASSERT_EQ(Read(12, surface.reference, box, type), 0);
    ASSERT_EQ(surface.reference->kind, 221);
    const auto* trimmed =
        static_cast<const St_rectangular_trimmed_surface*>(surface.reference->item);
    ASSERT_NE(trimmed->basis_surface, nullptr);
    EXPECT_EQ(trimmed->basis_surface->kind, 236);
    Surface plain;
    double plainBox[4] = {0, 2 * std::numbers::pi, 0, 1};
    std::int32_t bases[2] = {0, 0};
    ASSERT_EQ(g5r_cgm_read_surface(*stream.reader, 2, plain.reference, plainBox, type, bases, 0),
              0);
    const auto* own = static_cast<const St_rectangular_trimmed_surface*>(plain.reference->item);
    EXPECT_DOUBLE_EQ(trimmed->u_start, own->u_start);
    EXPECT_DOUBLE_EQ(trimmed->u_end, own->u_end);
    EXPECT_DOUBLE_EQ(trimmed->v_start, own->v_start);
    EXPECT_DOUBLE_EQ(trimmed->v_end, own->v_end);
    Surface form;
    ASSERT_TRUE(g5r_cgm_trimmed_surface_to_nurbs(surface.reference, form.reference));
    Surface ownForm;
    ASSERT_TRUE(g5r_cgm_trimmed_surface_to_nurbs(plain.reference, ownForm.reference));
    const double u = (own->u_start + own->u_end) / 2, v = (own->v_start + own->v_end) / 2;
    St_coords p;
    ASSERT_TRUE(st_surface_eval_ok(ownForm.reference, u, v, &p));
    const double want[3] = {p.x, p.y, p.z + 5};
    ExpectPoint(form.reference, u, v, want);
}

TEST_F(CgmRecordBentTest, BendsThatCannotBeMadeAreRefused)
{
    // Away from a face (an open or empty box) a bend has no extent and is
    // refused quietly; bad records and children are reported.
    struct Case {
        const char* what;
        std::int32_t key;
        double box[4];
        bool reported;
    };
    const Case cases[] = {
        {"open box", 23, {-kOpen, kOpen, -kOpen, kOpen}, false},
        {"empty box", 23, {kOpen, -kOpen, kOpen, -kOpen}, false},
        {"no child", 20, {5, 7, 3, 4}, true},
        {"bends a bend", 21, {5, 7, 3, 4}, true},
        {"bend not finite", 22, {5, 7, 3, 4}, true},
        {"record cut short", 24, {5, 7, 3, 4}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        stream.reader->report.problems.clear();
        Surface surface;
        double box[4] = {c.box[0], c.box[1], c.box[2], c.box[3]};
        std::int32_t type = 0;
        EXPECT_EQ(Read(c.key, surface.reference, box, type), 1);
        EXPECT_EQ(surface.reference->item, nullptr);
        EXPECT_EQ(!stream.reader->report.problems.empty(), c.reported);
    }
}

TEST_F(CgmRecordBentTest, TheSurfaceReaderHandsBendsOn)
{
    Surface surface;
    double box[4] = {5, 7, 3, 4};
    std::int32_t type = 0;
    std::int32_t bases[2] = {0, 0};
    ASSERT_EQ(g5r_cgm_read_surface(*stream.reader, 10, surface.reference, box, type, bases, 0), 0);
    const double want[3] = {0, 3, 5};
    ExpectPoint(surface.reference, 7, 4, want);
    EXPECT_EQ(g5r_cgm_state().surfaceWrapperDepth, 0);
}

}  // namespace
