// Sampling of V4 edge parameter curves, and the small helpers of the
// surface writers.
#include <gtest/gtest.h>

#include <cstring>

#include "plugin/catia_v4/cat4_surfaces.h"
#include "tests/support/v4_model_surfaces.h"

namespace {

using rivu::test::v4_edge_block;
using rivu::test::V4EdgeCurve;
using rivu::test::V4EdgeSegment;

struct SampleCase {
    const char* name;
    V4EdgeCurve curve;
    std::vector<Cat4UV> expected;
};

V4EdgeCurve Curve(std::vector<V4EdgeSegment> segments, int first = 1, int last = 0,
                  double start = 0, double end = 1)
{
    V4EdgeCurve c;
    c.segments = std::move(segments);
    c.first = first;
    c.last = last;
    c.start = start;
    c.end = end;
    return c;
}

class SampleEdge : public ::testing::TestWithParam<SampleCase> {};

TEST_P(SampleEdge, GivesTheHandWorkedPoints)
{
    const SampleCase& c = GetParam();
    std::vector<Cat4UV> points;
    ASSERT_TRUE(cat4_SampleEdgeParamCurve(v4_edge_block(c.curve), points));
    ASSERT_EQ(points.size(), c.expected.size());
    for (std::size_t k = 0; k < points.size(); ++k) {
        EXPECT_NEAR(points[k].u, c.expected[k].u, 1e-12) << "point " << k;
        EXPECT_NEAR(points[k].v, c.expected[k].v, 1e-12) << "point " << k;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SampleEdge,
    ::testing::Values(
        // U = 0.2 + 0.6 t, V = 0.5 in patch (1, 1): three samples.
        SampleCase{
            "line", Curve({{{0.2, 0.6}, {0.5}, 3, 1, 1}}), {{0.2, 0.5}, {0.5, 0.5}, {0.8, 0.5}}},
        // A sample count of 1 still gives the two ends.
        SampleCase{
            "one_sample", Curve({{{0.0, 1.0}, {0.0, 0.0}, 1, 1, 1}}), {{0.0, 0.0}, {1.0, 0.0}}},
        // Patch numbers shift the polynomial: patch (2, 3) adds (1, 2).
        SampleCase{"patch_offset", Curve({{{0.5}, {0.0, 1.0}, 2, 2, 3}}), {{1.5, 2.0}, {1.5, 3.0}}},
        // Horner's rule: U = t^2, V = 1 - t + t^2 at t = 0, 0.5, 1.
        SampleCase{"quadratic",
                   Curve({{{0, 0, 1}, {1, -1, 1}, 3, 1, 1}}),
                   {{0.0, 1.0}, {0.25, 0.75}, {1.0, 1.0}}},
        // Two segments meeting at (1, 0): the second does not repeat it.
        SampleCase{"joined_segments",
                   Curve({{{0, 1}, {0, 0}, 2, 1, 1}, {{1, 0}, {0, 1}, 2, 1, 1}}),
                   {{0, 0}, {1, 0}, {1, 1}}},
        // A gap between segments keeps both points.
        SampleCase{"gap_kept",
                   Curve({{{0, 1}, {0, 0}, 2, 1, 1}, {{1.5, 0}, {0, 1}, 2, 1, 1}}),
                   {{0, 0}, {1, 0}, {1.5, 0}, {1.5, 1}}},
        // Only segments 2 to 3 of three, from t = 0.5 in the second to
        // t = 0.25 in the third.
        SampleCase{
            "partial_range",
            Curve({{{9, 9}, {9, 9}, 2, 1, 1}, {{0, 1}, {0, 0}, 2, 1, 1}, {{1, 0}, {0, 4}, 2, 1, 1}},
                  2, 3, 0.5, 0.25),
            {{0.5, 0}, {1, 0}, {1, 1}}}),
    [](const ::testing::TestParamInfo<SampleCase>& param) {
        return std::string(param.param.name);
    });

// A block broken one field at a time is refused, never read past its end.
TEST(SampleEdgeDamage, RefusesEachBrokenField)
{
    const V4EdgeCurve good = Curve({{{0, 1}, {0, 0}, 2, 1, 1}, {{1, 0}, {0, 1}, 2, 1, 1}});
    const std::vector<double> block = v4_edge_block(good);
    std::vector<Cat4UV> points;
    ASSERT_TRUE(cat4_SampleEdgeParamCurve(block, points));

    auto with_short = [&](std::size_t byte, int value) {
        std::vector<double> b = block;
        const std::int16_t v = static_cast<std::int16_t>(value);
        std::memcpy(reinterpret_cast<unsigned char*>(b.data()) + byte, &v, 2);
        return b;
    };
    struct Damage {
        const char* what;
        std::vector<double> block;
    };
    // Segment records start at double 4; the second at double 4 + 6.
    const std::vector<Damage> damages = {
        {"first segment 0", with_short(0, 0)},
        {"last before first", with_short(2, 0)},
        {"segment count below last", with_short(24, 1)},
        {"order 0", with_short(4 * 8 + 2, 0)},
        {"record shorter than its coefficients", with_short(4 * 8, 3)},
        {"second record beyond the end", with_short(4 * 8, 600)},
        {"order larger than its record", with_short(10 * 8 + 2, 40)},
        {"cut block", std::vector<double>(block.begin(), block.end() - 3)},
        {"header only", std::vector<double>(block.begin(), block.begin() + 2)},
        {"empty", {}},
    };
    for (const Damage& d : damages) {
        std::vector<Cat4UV> out = {{7, 7}};
        EXPECT_FALSE(cat4_SampleEdgeParamCurve(d.block, out)) << d.what;
        ASSERT_EQ(out.size(), 1u) << d.what << ": output touched";
    }
}

TEST(SampleEdgeDamage, NonFiniteCoefficientsAreRefused)
{
    V4EdgeCurve c = Curve({{{0, std::nan("")}, {0, 0}, 2, 1, 1}});
    std::vector<Cat4UV> out;
    EXPECT_FALSE(cat4_SampleEdgeParamCurve(v4_edge_block(c), out));
}

// A huge sample count is bounded: the sampler stops soon after the most a
// boundary may hold.
TEST(SampleEdgeDamage, SampleCountsAreBounded)
{
    std::vector<V4EdgeSegment> segments(30000, V4EdgeSegment{{0, 1}, {0, 0}, 30000, 1, 1});
    std::vector<Cat4UV> out;
    ASSERT_TRUE(cat4_SampleEdgeParamCurve(v4_edge_block(Curve(segments)), out));
    EXPECT_LE(out.size(), static_cast<std::size_t>(kCat4MaxBoundaryPoints) + 1);
    EXPECT_GT(out.size(), static_cast<std::size_t>(kCat4MaxBoundaryPoints));
}

TEST(SurfaceHelpers, ReverseBits)
{
    EXPECT_EQ(cat4_ReverseBits(0u), 0u);
    EXPECT_EQ(cat4_ReverseBits(1u), 0x80000000u);
    EXPECT_EQ(cat4_ReverseBits(0x80000000u), 1u);
    EXPECT_EQ(cat4_ReverseBits(6u), 0x60000000u);
    EXPECT_EQ(cat4_ReverseBits(0x12345678u), 0x1E6A2C48u);
}

TEST(SurfaceHelpers, EvalPolynomial)
{
    const double c[] = {1, -2, 3};  // 1 - 2t + 3t^2
    EXPECT_DOUBLE_EQ(cat4_EvalPolynomial(c, 3, 2.0), 9.0);
    EXPECT_DOUBLE_EQ(cat4_EvalPolynomial(c, 1, 2.0), 1.0);
    EXPECT_DOUBLE_EQ(cat4_EvalPolynomial(c, 0, 2.0), 0.0);
}

}  // namespace
