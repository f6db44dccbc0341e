// Linear extrusions: the profile as a NURBS curve over (0, 1), moved by the
// start offset, the extrusion vector over the linear range, and rings of
// objects that refer to each other.
#include "kit/cgm/g5r_cgm_record_swept.h"

#include <gtest/gtest.h>

#include <vector>

#include "kit/cgm/g5r_cgm_record_surfaces.h"
#include "kit/cgm/g5r_cgm_state.h"
#include "kit/records/st_constructors.h"
#include "tests/support/cgm_stream_writer.h"

namespace {

using rivu_test::CgmValues;

std::vector<std::uint8_t> Extrusion(double start, double length)
{
    CgmValues v;
    v.Doubles({0, 0, 1, start, length, 1, 0, 0, 1}).Int32(1).Int32(1);
    return v.Take();
}

class CgmRecordSweptTest : public ::testing::Test {
protected:
    void SetUp() override { g5r_cgm_state().reset(); }
    void TearDown() override { g5r_cgm_state().reset(); }
};

TEST_F(CgmRecordSweptTest, ExtrusionsSweepTheirProfileOverTheLinearRange)
{
    CgmValues line;  // (0, 0, 0) to (2, 0, 0)
    line.Doubles({0, 0, 0, 1, 0, 0, 1, 0, 2});
    auto stream = rivu_test::ReadCgmObjects({{210, 1, {20}, Extrusion(0, 5)},
                                             {210, 2, {20}, Extrusion(-1, 4)},
                                             {210, 3, {20}, Extrusion(2, 3)},
                                             {210, 4, {}, Extrusion(0, 5)},
                                             {100, 20, {}, line.Take()}});
    struct Case {
        std::int32_t key;
        double v0, v1, z, magnitude;
        bool profile;
    };
    const Case cases[] = {
        {1, 0, 5, 0, 5, true},
        {2, -1, 4, -1, 5, true},  // a negative start moves the profile
        {3, 0, 5, 0, 5, true},    // a positive start: the range runs from 0
        {4, 0, 5, 0, 5, false},   // no profile object
    };
    for (const Case& c : cases) {
        St_surface_entity* surface = st_make<St_surface_entity>();
        double box[4] = {-1e50, 1e50, -1e50, 1e50};
        std::int32_t type = 0;
        std::int32_t bases[2] = {};
        ASSERT_EQ(g5r_cgm_read_surface(*stream.reader, c.key, surface, box, type, bases, 0), 0)
            << c.key;
        ASSERT_EQ(surface->kind, 211);
        EXPECT_EQ(box[2], c.v0) << c.key;
        EXPECT_EQ(box[3], c.v1) << c.key;
        const auto* extrusion = static_cast<const St_linear_extrusion_surface*>(surface->item);
        EXPECT_EQ(extrusion->extrusion_axis->orientation->z, c.magnitude) << c.key;
        EXPECT_EQ(extrusion->extrusion_axis->magnitude, c.magnitude) << c.key;
        if (!c.profile) {
            EXPECT_EQ(extrusion->swept_curve, nullptr);
        } else {
            ASSERT_NE(extrusion->swept_curve, nullptr);
            ASSERT_EQ(extrusion->swept_curve->kind, 126);
            const auto* nurbs = static_cast<const St_bspline_curve*>(extrusion->swept_curve->item);
            EXPECT_EQ(nurbs->knots[0], 0);
            EXPECT_EQ(nurbs->knots[nurbs->knot_count - 1], 1);
            EXPECT_NEAR(nurbs->points[nurbs->count - 1]->x, 2, 1e-9) << c.key;
            EXPECT_NEAR(nurbs->points[0]->z, c.z, 1e-12) << c.key;
        }
        st_free_surface_entity(surface);
    }
}

TEST_F(CgmRecordSweptTest, BadExtrusionsAndRingsAreRefused)
{
    const std::vector<std::uint8_t> full = Extrusion(0, 5);
    // 5 lies on a p-curve on itself; 6 is cut short.
    auto stream = rivu_test::ReadCgmObjects(
        {{210, 5, {30}, full},
         {150, 30, {5}, std::vector<std::uint8_t>(48, 0)},
         {210, 6, {}, std::vector<std::uint8_t>(full.begin(), full.end() - 1)}});
    for (const std::int32_t key : {5, 6}) {
        St_surface_entity* surface = st_make<St_surface_entity>();
        double box[4] = {-1e50, 1e50, -1e50, 1e50};
        EXPECT_EQ(g5r_cgm_read_extrusion(*stream.reader, key, surface, box), 1) << key;
        EXPECT_EQ(surface->item, nullptr);
        st_free_surface_entity(surface);
    }
}

}  // namespace
