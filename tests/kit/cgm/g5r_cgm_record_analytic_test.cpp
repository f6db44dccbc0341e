// The analytic-surface recogniser: the axis of each analytic type read from
// its record, the wrappers walked down to it, and what is not recognised.
#include "kit/cgm/g5r_cgm_record_analytic.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "kit/cgm/g5r_cgm_state.h"
#include "kit/records/st_constructors.h"
#include "tests/support/cgm_stream_writer.h"

namespace {

using rivu_test::CgmValues;

struct Axis {
    St_line* line = st_new_line();
    Axis() = default;
    Axis(const Axis&) = delete;
    Axis& operator=(const Axis&) = delete;
    ~Axis() { st_free_line(line); }
};

std::vector<std::uint8_t> Cylinder()
{
    CgmValues v;  // at (1, 2, 3), D1 x D2 = z, r 2
    v.Doubles({1, 2, 3, 1, 0, 0, 0, 1, 0, 2, 0, 3, -5, 5, 4, 1, 0});
    return v.Take();
}

std::vector<std::uint8_t> Sphere()
{
    CgmValues v;  // at the origin, D3 = z, r 2
    v.Doubles({0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 2, 0, 3.14, -1.5, 1.5, 2, 0});
    return v.Take();
}

std::vector<std::uint8_t> Torus()
{
    CgmValues v;  // at (0, 0, 1), D3 = x, major 10
    v.Doubles({0, 0, 1, 0, 1, 0, 0, 0, 1, 1, 0, 0, 10, 2, 0, 0});
    v.Doubles({-1, 1, 0, 1, 0, 6.28, 1, 1, 0});
    return v.Take();
}

std::vector<std::uint8_t> Cone(double t)
{
    CgmValues v;  // α 0, r 3, h 4, t, m 1; D1 = x, D3 = z
    v.Doubles({0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1});
    v.Doubles({0, 3, 0, 1, 0, 4, 2, t, 1, 7, 8});
    return v.Take();
}

std::vector<std::uint8_t> Revolution()
{
    CgmValues v;  // about z through (1, 2, 3); numerator 1
    v.Doubles({1, 2, 3, 1, 0, 0, 0, 1, 0, 0, 0, 1, 9, 9, -1e6, 1e6}).Int32(0).Int32(1);
    v.Doubles({1, 2, -1, 9}).Int32(4).Double(9);
    return v.Take();
}

class CgmRecordAnalyticTest : public ::testing::Test {
protected:
    void SetUp() override { g5r_cgm_state().reset(); }
    void TearDown() override { g5r_cgm_state().reset(); }
};

TEST_F(CgmRecordAnalyticTest, AxisOfEachAnalyticType)
{
    struct Case {
        const char* name;
        std::int32_t type;
        std::vector<std::uint8_t> data;
        double start[3], end[3], direction[3], magnitude, origin[3];
    };
    const Case cases[] = {
        {"cylinder", 201, Cylinder(), {1, 2, -17}, {1, 2, 23}, {0, 0, 1}, 40, {1, 2, 3}},
        {"sphere", 203, Sphere(), {0, 0, -20}, {0, 0, 20}, {0, 0, 1}, 40, {0, 0, 0}},
        {"torus", 204, Torus(), {-100, 0, 1}, {100, 0, 1}, {1, 0, 0}, 200, {0, 0, 1}},
        // p0 = 1 + (0 - 1)/2 = 0.5, p1 = 1 + (4 - 1)/2 = 2.5: s = 2; the
        // axis passes through origin + r D1 - m D1 = (2, 0, 0).
        {"cone", 202, Cone(2), {2, 0, -20}, {2, 0, 20}, {0, 0, 1}, 2, {0, 0, 0}},
        {"revolution", 211, Revolution(), {1, 2, -7}, {1, 2, 13}, {0, 0, 1}, 20, {1, 2, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto stream = rivu_test::ReadCgmObjects({{c.type, 5, {}, c.data}});
        Axis axis;
        std::uint32_t type = 0;
        double origin[3] = {9, 9, 9};
        ASSERT_EQ(g5r_cgm_recognise_analytic_surface(*stream.reader, 5, type, axis.line, origin),
                  0);
        EXPECT_EQ(type, static_cast<std::uint32_t>(c.type));
        const St_coords* ends[2] = {axis.line->start, axis.line->end};
        const double* want[2] = {c.start, c.end};
        for (int e = 0; e < 2; ++e) {
            ASSERT_NE(ends[e], nullptr);
            EXPECT_NEAR(ends[e]->x, want[e][0], 1e-9);
            EXPECT_NEAR(ends[e]->y, want[e][1], 1e-9);
            EXPECT_NEAR(ends[e]->z, want[e][2], 1e-9);
        }
        const St_cartesian_point* d = axis.line->direction->orientation;
        EXPECT_NEAR(d->x, c.direction[0], 1e-12);
        EXPECT_NEAR(d->y, c.direction[1], 1e-12);
        EXPECT_NEAR(d->z, c.direction[2], 1e-12);
        EXPECT_NEAR(axis.line->direction->magnitude, c.magnitude, 1e-9);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(origin[i], c.origin[i]);
    }
}

TEST_F(CgmRecordAnalyticTest, WrappersAreWalkedDownToTheAnalyticObject)
{
    // 244 over 241 over a sphere; a 251 of a curve and a cylinder; a 246
    // transformed surface over the cylinder; an empty 212; an empty 251
    // (nothing to recognise); a 251 whose last surface, the one it stands
    // for, is not analytic (its cylinder is not looked at); a cone without
    // linear scale; a reference to itself.
    auto stream = rivu_test::ReadCgmObjects({
        {203, 1, {}, Sphere()},
        {201, 2, {}, Cylinder()},
        {100, 3, {}, {}},
        {241, 10, {1}, {}},
        {244, 11, {10}, {}},
        {251, 12, {3, 2}, {}},
        {246, 13, {2}, {}},
        {212, 14, {}, {}},
        {251, 15, {}, {}},
        {200, 16, {}, {}},
        {251, 17, {2, 16}, {}},
        {202, 18, {}, Cone(0)},
        {242, 19, {19}, {}},
    });
    struct Case {
        std::int32_t key;
        int result;
        std::uint32_t type;
        bool touched;
    };
    const Case cases[] = {
        {11, 0, 203, true},  {12, 0, 201, true},  {13, 1, 246, false}, {14, 1, 212, false},
        {15, 1, 251, false}, {17, 1, 200, false}, {18, 1, 202, false}, {19, 1, 242, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        Axis axis;
        std::uint32_t type = 0;
        double origin[3] = {9, 9, 9};
        EXPECT_EQ(
            g5r_cgm_recognise_analytic_surface(*stream.reader, c.key, type, axis.line, origin),
            c.result);
        EXPECT_EQ(type, c.type);
        EXPECT_EQ(axis.line->start != nullptr, c.touched);
    }
}

}  // namespace
