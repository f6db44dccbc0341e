// Coedge senses from the vertices round a loop, and a loop's direction
// from its course in its face's parameters.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "kit/cgm/g5r_cgm_geom_walk.h"

namespace {

using Ends = std::vector<std::pair<std::int32_t, std::int32_t>>;
using Senses = std::vector<std::uint8_t>;

TEST(CgmChainSenses, WalkedRoundTheLoopFromTheVertices)
{
    const struct {
        const char* name;
        Ends ends;
        Senses hints;
        Senses expected;
    } cases[] = {
        {"a square, edges stored either way", {{1, 2}, {3, 2}, {3, 4}, {1, 4}}, {1, 1, 1, 1},
         {1, 0, 1, 0}},
        {"hints that disagree with the vertices are overruled", {{1, 2}, {2, 3}, {3, 1}},
         {0, 0, 0}, {1, 1, 1}},
        // Two halves of a circle stored the same way round: each touches
        // both vertices of the other, so only the walk tells them apart.
        {"two halves stored the same way", {{5, 6}, {5, 6}}, {1, 1}, {1, 0}},
        {"two halves, the first hinted backwards", {{5, 6}, {5, 6}}, {0, 0}, {0, 1}},
        // A seam used both ways between two closed circles: the circles
        // keep their hints, the seam runs to the circle that follows it.
        {"circle, seam, circle, seam", {{7, 7}, {7, 8}, {8, 8}, {7, 8}}, {1, 1, 0, 1},
         {1, 1, 0, 0}},
        {"one closed edge keeps its hint", {{9, 9}}, {0}, {0}},
        // A loop that does not close on its vertices starts again where it
        // breaks, from that coedge's neighbours.
        {"a break in the chain", {{1, 2}, {2, 3}, {4, 5}, {5, 1}}, {1, 1, 1, 1}, {1, 1, 1, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(g5r_cgm_chain_senses(c.ends, c.hints), c.expected);
    }
}

// The points of a course, one fin per pair of corners.
struct Course {
    std::vector<std::pair<double, double>> uv;
    std::vector<std::size_t> starts;
};

Course Polygon(const std::vector<std::pair<double, double>>& corners, bool closed = true)
{
    Course course;
    const std::size_t n = corners.size();
    for (std::size_t k = 0; k + (closed ? 0 : 1) < n; ++k) {
        course.starts.push_back(course.uv.size());
        const auto& a = corners[k];
        const auto& b = corners[(k + 1) % n];
        for (int i = 0; i <= 4; ++i) {
            course.uv.emplace_back(a.first + (b.first - a.first) * i / 4,
                                   a.second + (b.second - a.second) * i / 4);
        }
    }
    return course;
}

TEST(CgmLoopDirection, FaceOnTheLeftOfTheListedCoedges)
{
    const double turn = 2 * std::acos(-1.0);
    const double band[4] = {0, turn, 0, 10};  // a cylinder's face from v = 0 to 10
    const double across[4] = {0, 10, 0, turn};  // closed in v instead
    const std::vector<std::pair<double, double>> square = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    const std::vector<std::pair<double, double>> clockwise = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    const struct {
        const char* name;
        Course course;
        bool outer;
        const double* box;
        int expected;
    } cases[] = {
        {"outer, counter-clockwise", Polygon(square), true, nullptr, 1},
        {"outer, clockwise", Polygon(clockwise), true, nullptr, 0},
        {"inner, clockwise", Polygon(clockwise), false, nullptr, 1},
        {"inner, counter-clockwise", Polygon(square), false, nullptr, 0},
        // Round the closed direction u, once, at either end of the band.
        {"round u at the bottom, forwards", Polygon({{0, 0}, {turn, 0}}, false), true, band, 1},
        {"round u at the bottom, backwards", Polygon({{turn, 0}, {0, 0}}, false), true, band, 0},
        {"round u at the top, backwards", Polygon({{turn, 10}, {0, 10}}, false), false, band, 1},
        {"round u at the top, forwards", Polygon({{0, 10}, {turn, 10}}, false), false, band, 0},
        {"round the closed direction v", Polygon({{3, turn}, {3, 0}}, false), true,
         across, 1},
        {"round u, no face box", Polygon({{0, 0}, {turn, 0}}, false), true, nullptr, -1},
        {"round u in the middle of its face", Polygon({{0, 5}, {turn, 5}}, false), true, band, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(g5r_cgm_loop_direction(c.course.uv, c.course.starts, c.outer, c.box), c.expected);
    }
}

}  // namespace
