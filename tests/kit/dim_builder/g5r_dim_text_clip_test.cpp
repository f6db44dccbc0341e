/*
 * Checks how leaders are cut back where they would run through the text box of a dimension. Most
 * tests turn one text into nine reference points, set keys on the dimension, clip its leaders and
 * compare the paths that remain. The keys choose between stopping a line short of the box and
 * cutting it into pieces; without one the leaders stay as they are. The steps beneath are also
 * tested alone: stopping an arc, splitting a path at the unit square and growing the box.
 */
#include "kit/dim_builder/g5r_dim_text_clip.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "dim_placement_fixture.h"
#include "kit/dim_builder/g5r_dim_text_placement.h"
#include "kit/drawings/g5r_dim_geometry.h"

using namespace dim_place_test;

namespace {

// The text box of every case: x from 0 to 10, y from 0 to 5.
void TextBox(Kit_pnt points[9], double x0 = 0, double y0 = 0, double w = 10, double h = 5)
{
    // A single value text makes the box, so its corners are exactly the given numbers. In the
    // points array 6 is the lower left corner, 8 the lower right, 0 the upper left, 2 the upper
    // right and 4 the centre.
    const Kit_AnnotationTextList list = List({Text(kit_text_type_value, x0, y0, w, h)});
    g5r_dim_texts_reference_points(list, points, 0, false, false);
}

TEST(DimClipLines, RemoveLinesStopsPolylineLeadersBeforeTheBox)
{
    struct Case {
        const char* name;
        Kit_pnt anchor;
        std::vector<Kit_pnt> points;
        double frame;  // < 0: no frame key
        int kind;      // leader kind after
        std::vector<Kit_pnt> expected;
    };
    // The new end lies 2 before the border, measured along the last segment: coming from x 30 it
    // stops at 10 + 2 = 12. An anchor at x 11 has only 1 to spare, so the line ends on the border
    // at 10 instead of turning back past its anchor. Points inside the box are dropped, and a
    // leader wholly inside is left with kind 0.
    const Case cases[] = {
        {"margin of 2 along the last segment",
         {30, 2.5, 0},
         {{5, 2.5, 0}},
         -1,
         1,
         {{30, 2.5, 0}, {12, 2.5, 0}}},
        {"entering through the top", {5, 20, 0}, {{5, 2, 0}}, -1, 1, {{5, 20, 0}, {5, 7, 0}}},
        // Frame 1.5: the box grows by 1.49999 and the margin is 0.
        {"stops on the frame",
         {30, 2.5, 0},
         {{5, 2.5, 0}},
         1.5,
         1,
         {{30, 2.5, 0}, {11.49999, 2.5, 0}}},
        // A frame below 1 keeps the margin and the box.
        {"small frame", {30, 2.5, 0}, {{5, 2.5, 0}}, 0.5, 1, {{30, 2.5, 0}, {12, 2.5, 0}}},
        {"segment shorter than the margin",
         {11, 2.5, 0},
         {{9, 2.5, 0}},
         -1,
         1,
         {{11, 2.5, 0}, {10, 2.5, 0}}},
        {"earlier points stay",
         {30, 20, 0},
         {{30, 2.5, 0}, {5, 2.5, 0}},
         -1,
         1,
         {{30, 20, 0}, {30, 2.5, 0}, {12, 2.5, 0}}},
        // The last segment runs into the box and on through it.
        {"end beyond the box", {-20, 2.5, 0}, {{30, 2.5, 0}}, -1, 1, {{-20, 2.5, 0}, {-2, 2.5, 0}}},
        {"several points inside",
         {30, 2.5, 0},
         {{8, 2.5, 0}, {5, 1, 0}, {2, 2, 0}},
         -1,
         1,
         {{30, 2.5, 0}, {12, 2.5, 0}}},
        {"beside the box", {-5, 8, 0}, {{15, 8, 0}}, -1, 1, {{-5, 8, 0}, {15, 8, 0}}},
        {"wholly inside", {2, 2, 0}, {{3, 3, 0}, {8, 1, 0}}, -1, 0, {{0, 0, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Kit_SmartPtr<Kit_Dimension> dim = NewDimension();
        Kit_tab<Kit_pnt> table;
        for (const Kit_pnt& p : c.points) table.push_back(p);
        AddLeader(*dim, Kit_Leader::CreateFromPoints(2, 1, c.anchor, 1, table));
        Key(*dim, g5r_dim_key_remove_lines, Kit_Val(1));
        // A negative frame in the table means that the key is not set at all, which is a different
        // case from a small frame such as 0.5.
        if (c.frame >= 0) Key(*dim, g5r_dim_key_frame, Kit_Val(c.frame));
        Kit_pnt points[9];
        TextBox(points);

        g5r_dim_clip_lines(*dim, points);

        EXPECT_EQ(dim->GetLeader(0)->GetKind(), c.kind);
        const Kit_tab<Kit_pnt> path = Path(*dim, 0);
        // The sizes must match before the loop below reads both paths by the same index.
        ASSERT_EQ(path.size(), c.expected.size());
        for (std::uint32_t k = 0; k < path.size(); ++k) ExpectPoint(path[k], c.expected[k], 1e-9);
    }
}

TEST(DimClipLines, NoKeyNoClip)
{
    Kit_SmartPtr<Kit_Dimension> dim = NewDimension();
    AddLeader(*dim, Polyline(Kit_pnt(30, 2.5, 0), {Kit_pnt(5, 2.5, 0)}));
    // The address is kept only for comparison: the same object afterwards means that the leader
    // was neither changed by a rebuild nor replaced.
    const Kit_Leader* before = dim->GetLeader(0).get();
    Kit_pnt points[9];
    TextBox(points);
    g5r_dim_clip_lines(*dim, points);
    EXPECT_EQ(dim->GetLeader(0).get(), before);
}

TEST(DimClipLines, FlatBoxClipsNothing)
{
    // Without texts the reference points are all zero: no box to clip at,
    // not the unit square of the world.
    Kit_SmartPtr<Kit_Dimension> dim = NewDimension();
    // This leader ends at (0.5, 0.5), within the unit square, so it would be cut if a box without
    // size were taken for that square.
    AddLeader(*dim, Polyline(Kit_pnt(3, 0.5, 0), {Kit_pnt(0.5, 0.5, 0)}));
    Key(*dim, g5r_dim_key_remove_lines, Kit_Val(1));
    const Kit_Leader* before = dim->GetLeader(0).get();
    Kit_pnt points[9];
    g5r_dim_clip_lines(*dim, points);
    EXPECT_EQ(dim->GetLeader(0).get(), before);
}

TEST(DimClipArcLeader, StoppedOnTheBorderLessTheMarginAsArcLength)
{
    // Box x from -3 to 3, y from 8 to 12; arc about the origin, radius 10,
    // counter-clockwise (sense 1) from (10, 0) to (0, 10). It enters the box
    // through x = 3 at the angle acos(0.3).
    Kit_pnt points[9];
    TextBox(points, -3, 8, 6, 4);
    Kit_transfo t, inverse;
    Kit_pnt origin;
    Kit_vec x, y;
    // The arc clip takes the box as a transform, not as points, so the inverse is made here from
    // the same nine points.
    g5r_dim_box_frame(points, origin, x, y, false, nullptr, nullptr, &t, &inverse);
    // On the circle x = 10 cos(a), so the border x = 3 is met at acos(0.3), about 1.266. The
    // margin of 2 along a radius of 10 is an angle of 0.2, which puts the new end at about 1.066.
    const double entry = std::acos(0.3);
    struct Case {
        const char* name;
        Kit_pnt anchor;
        Kit_pnt end;
        int sense;
        int result;
        Kit_pnt expected;
    };
    // Result 1 means that the end was moved. With the anchor inside the box or the end outside it,
    // the result is 0 and the end stays where it was.
    const Case cases[] = {
        {"back towards the anchor", Polar(10, 0), Polar(10, std::numbers::pi / 2), 1, 1,
         Polar(10, entry - 0.2)},
        {"sense clear turns the other way", Polar(10, 0), Polar(10, std::numbers::pi / 2), 0, 1,
         Polar(10, entry + 0.2)},
        {"anchor inside", Polar(10, std::numbers::pi / 2), Polar(10, 0), 1, 0, Polar(10, 0)},
        {"end outside", Polar(10, 0), Polar(10, std::numbers::pi / 4), 1, 0,
         Polar(10, std::numbers::pi / 4)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The call overwrites the end it is given, so each case works on a copy.
        Kit_pnt end = c.end;
        EXPECT_EQ(g5r_dim_clip_arc_leader(c.anchor, Kit_pnt(), end, c.sense, 10, inverse, 2.0),
                  c.result);
        ExpectPoint(end, c.expected, 1e-4);
    }
}

// An arc leader is replaced by a new one when its end moves. Its kind, its type 4 and its anchor
// have to survive; only the end differs.
TEST(DimClipLines, ArcLeaderRebuiltWithItsNewEnd)
{
    Kit_SmartPtr<Kit_Dimension> dim = NewDimension();
    AddLeader(*dim, Arc(Kit_pnt(), 10, Polar(10, 0), Polar(10, std::numbers::pi / 2), 1, 4));
    Key(*dim, g5r_dim_key_remove_lines, Kit_Val(1));
    Kit_pnt points[9];
    TextBox(points, -3, 8, 6, 4);
    g5r_dim_clip_lines(*dim, points);
    g5r_DimLeaderData data;
    ASSERT_TRUE(g5r_dim_read_leader(*dim, 0, data));
    EXPECT_EQ(data.kind, kitLeaderArc);
    EXPECT_EQ(data.type, 4);
    ExpectPoint(data.end, Polar(10, std::acos(0.3) - 0.2), 1e-4);
    ExpectPoint(data.anchor, Polar(10, 0), 1e-12);
}

TEST(DimSplitPolylineByBox, PiecesOutsideTheUnitSquare)
{
    struct Case {
        const char* name;
        std::vector<Kit_pnt> path;
        bool cut;
        std::vector<std::vector<Kit_pnt>> pieces;  // those with two points or more
    };
    // The box is the square from 0 to 1 in x and y. A path from (-1, 0.5) through (0.5, 0.5) to
    // (0.5, 2) enters at x = 0 and leaves at y = 1, which gives two pieces, each ending or
    // starting on the border. A path wholly inside counts as cut but leaves nothing to draw.
    const Case cases[] = {
        {"never meets the box", {{-1, 2, 0}, {2, 2, 0}, {2, 3, 0}}, false, {}},
        {"enters and ends inside",
         {{-2, 0.5, 0}, {-1, 0.5, 0}, {0.5, 0.5, 0}},
         true,
         {{{-2, 0.5, 0}, {-1, 0.5, 0}, {0, 0.5, 0}}}},
        {"runs through",
         {{-1, 0.5, 0}, {2, 0.5, 0}, {2, 3, 0}},
         true,
         {{{-1, 0.5, 0}, {0, 0.5, 0}}, {{1, 0.5, 0}, {2, 0.5, 0}, {2, 3, 0}}}},
        {"in and out over two segments",
         {{-1, 0.5, 0}, {0.5, 0.5, 0}, {0.5, 2, 0}},
         true,
         {{{-1, 0.5, 0}, {0, 0.5, 0}}, {{0.5, 1, 0}, {0.5, 2, 0}}}},
        // A path that starts under the box keeps what lies outside it.
        {"starts inside",
         {{0.5, 0.5, 0}, {3, 0.5, 0}, {3, 2, 0}},
         true,
         {{{1, 0.5, 0}, {3, 0.5, 0}, {3, 2, 0}}}},
        {"wholly inside", {{0.2, 0.5, 0}, {0.8, 0.5, 0}}, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Kit_tab<Kit_pnt> path;
        for (const Kit_pnt& p : c.path) path.push_back(p);
        Kit_tab<Kit_tab<Kit_pnt>> pieces;
        EXPECT_EQ(g5r_dim_split_polyline_by_box(path, pieces), c.cut);
        // A path that never meets the box is judged by the result alone.
        if (!c.cut) continue;
        // The split may also return pieces of fewer than two points, which make no line, so they
        // are left out before the comparison.
        std::vector<std::vector<Kit_pnt>> kept;
        for (const Kit_tab<Kit_pnt>& piece : pieces)
            if (piece.size() >= 2) kept.emplace_back(piece.begin(), piece.end());
        ASSERT_EQ(kept.size(), c.pieces.size());
        for (std::size_t i = 0; i < kept.size(); ++i) {
            ASSERT_EQ(kept[i].size(), c.pieces[i].size()) << i;
            for (std::size_t k = 0; k < kept[i].size(); ++k)
                ExpectPoint(kept[i][k], c.pieces[i][k], 1e-12);
        }
    }
}

TEST(DimCumulateClip, LeaderCutIntoItsPiecesOutsideTheText)
{
    struct Case {
        const char* name;
        Kit_pnt anchor;
        Kit_pnt end;
        std::vector<std::vector<Kit_pnt>> leaders;
    };
    // Box x 0 to 10, y 0 to 5.
    const Case cases[] = {
        {"crossing once", {20, 2.5, 0}, {5, 2.5, 0}, {{{20, 2.5, 0}, {10, 2.5, 0}}}},
        {"crossing through",
         {20, 2.5, 0},
         {-10, 2.5, 0},
         {{{20, 2.5, 0}, {10, 2.5, 0}}, {{0, 2.5, 0}, {-10, 2.5, 0}}}},
        {"passing beside", {20, 8, 0}, {-10, 8, 0}, {{{20, 8, 0}, {-10, 8, 0}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Kit_SmartPtr<Kit_Dimension> dim = NewDimension();
        // Only the second leader is to be cut. This first one lies far from the box and must
        // remain the very same object.
        AddLeader(*dim, Polyline(Kit_pnt(50, 50, 0), {Kit_pnt(60, 50, 0)}));
        AddLeader(*dim, Polyline(c.anchor, {c.end}, 3));
        Key(*dim, g5r_dim_key_cumulate_clip, Kit_Val(1));
        // The cut wins over stopping every line.
        Key(*dim, g5r_dim_key_remove_lines, Kit_Val(1));
        const Kit_Leader* untouched = dim->GetLeader(0).get();
        Kit_pnt points[9];
        TextBox(points);

        g5r_dim_clip_lines(*dim, points);

        EXPECT_EQ(dim->GetLeader(0).get(), untouched);
        ASSERT_EQ(dim->GetNumLeaders(), static_cast<int>(1 + c.leaders.size()));
        for (std::size_t i = 0; i < c.leaders.size(); ++i) {
            // The first piece takes the place of the cut leader at index 1, and any further piece
            // follows from index 2.
            const int index = i == 0 ? 1 : static_cast<int>(1 + i);
            const Kit_tab<Kit_pnt> path = Path(*dim, index);
            ASSERT_EQ(path.size(), c.leaders[i].size());
            for (std::uint32_t k = 0; k < path.size(); ++k)
                ExpectPoint(path[k], c.leaders[i][k], 1e-9);
            // The added pieces carry no terminator.
            EXPECT_EQ(dim->GetLeader(index)->GetTerminatorType(), i == 0 ? 3 : 0);
        }
    }
}

TEST(DimGrowTextBox, OnlyTheFourCornersMove)
{
    Kit_pnt points[9];
    TextBox(points, 0, 0, 10, 5);
    const Kit_pnt centre = points[4];
    // Each corner moves outwards by 1 in both x and y, so (0, 0) goes to (-1, -1) and (10, 5) to
    // (11, 6), while the centre stays.
    g5r_dim_grow_text_box(points, nullptr, 1.0);
    ExpectPoint(points[6], Kit_pnt(-1, -1, 0));
    ExpectPoint(points[0], Kit_pnt(-1, 6, 0));
    ExpectPoint(points[8], Kit_pnt(11, -1, 0));
    ExpectPoint(points[2], Kit_pnt(11, 6, 0));
    ExpectPoint(points[4], centre);
}

}  // namespace
