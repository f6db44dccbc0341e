#include "kit/dim_builder/g5r_dim_leader_extension.h"

#include <gtest/gtest.h>

#include <cmath>

#include "dim_placement_fixture.h"
#include "kit/dim_builder/g5r_dim_text_placement.h"

using namespace dim_place_test;

namespace {

// Nine reference points of the box from x0 to x1, y0 to y1.
void BoxPoints(Kit_pnt points[9], double x0, double y0, double x1, double y1)
{
    const Kit_AnnotationTextList list = List({Text(kit_text_type_value, x0, y0, x1 - x0, y1 - y0)});
    g5r_dim_texts_reference_points(list, points, 0, false, false);
}

TEST(DimLeaderFrame, EndOfPolylineAndArcLeaders)
{
    Kit_SmartPtr<Kit_Dimension> dim = NewDimension();
    AddLeader(*dim, Polyline(Kit_pnt(0, 0, 0), {Kit_pnt(4, 0, 0), Kit_pnt(4, 3, 0)}));
    // Counter-clockwise from (10, 0) to (0, 10): back along it is +X.
    AddLeader(*dim, Arc(Kit_pnt(), 10, Kit_pnt(10, 0, 0), Kit_pnt(0, 10, 0), 1));
    AddLeader(*dim, Arc(Kit_pnt(), 10, Kit_pnt(10, 0, 0), Kit_pnt(0, 10, 0), 0));
    AddLeader(*dim, Kit_Leader::CreateSimple());
    struct Case {
        int index;
        Kit_pnt origin;
        Kit_vec x;
    };
    const Case cases[] = {
        {0, {4, 3, 0}, {0, -1, 0}},
        {1, {0, 10, 0}, {1, 0, 0}},
        {2, {0, 10, 0}, {-1, 0, 0}},
        // No polyline and no arc, or no leader at all: degenerate.
        {3, {0, 0, 0}, {0, 0, 0}},
        {9, {0, 0, 0}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        Kit_transfo frame, inverse;
        g5r_dim_leader_frame(frame, *dim, c.index, &inverse);
        ExpectPoint(frame.GetOrigin(), c.origin);
        ExpectPoint(frame.GetX(), c.x);
        ExpectPoint(frame.GetY(), Kit_vec(0, 0, 1).Cross(c.x));
        // A point 2 back along the leader and 1 to its left.
        if (c.x != Kit_pnt()) {
            const Kit_pnt p = c.origin + c.x * 2 + Kit_vec(0, 0, 1).Cross(c.x);
            ExpectPoint(Kit_transfo::applyToPoint(inverse, p), Kit_pnt(2, 1, 0), 1e-12);
        } else {
            EXPECT_TRUE(inverse.IsEqual(Kit_transfo()));
        }
    }
    Kit_pnt e(7, 7, 7), f(7, 7, 7);
    g5r_dim_arc_leader_end_frame(*dim, 0, e, f);
    ExpectPoint(e, Kit_pnt(7, 7, 7));
    g5r_dim_arc_leader_end_frame(*dim, 1, e, f);
    ExpectPoint(e, Kit_pnt(0, 10, 0));
    ExpectPoint(f, Kit_pnt(10, 10, 0));
}

TEST(DimExtendLeader, PointAddedAtTheTextsExtentAlongTheLastSegment)
{
    // Leader (0, 0) -> (10, 0): its end frame measures x back from (10, 0),
    // so a world x of 10 - u lies at u.
    struct Case {
        const char* name;
        double u0, u1;  // the text's extent in the frame
        int points;     // path length after
        double added;   // world x of the added point
    };
    const Case cases[] = {
        {"within the last unit", 0.2, 0.8, 2, 0},
        {"beyond the end", -12, -2, 3, 22},
        {"back on the leader", 0.5, 3, 3, 7},
        {"within the band", -0.00005, 1.00005, 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Kit_SmartPtr<Kit_Dimension> dim = NewDimension();
        AddLeader(*dim, Polyline(Kit_pnt(0, 0, 0), {Kit_pnt(10, 0, 0)}, 3));
        dim->GetLeader(0)->GetInfo()->SetColorId(5);
        const Kit_Leader* before = dim->GetLeader(0).get();
        Key(*dim, g5r_dim_key_prolong, Kit_Val(1));
        Key(*dim, g5r_dim_key_extend_leader, Kit_Val(0));
        Kit_pnt points[9];
        BoxPoints(points, 10 - c.u1, 1, 10 - c.u0, 3);

        g5r_dim_extend_leader(*dim, points);

        const Kit_tab<Kit_pnt> path = Path(*dim, 0);
        ASSERT_EQ(path.size(), static_cast<std::uint32_t>(c.points));
        ExpectPoint(path[1], Kit_pnt(10, 0, 0));
        if (c.points == 3) ExpectPoint(path[2], Kit_pnt(c.added, 0, 0), 1e-12);
        const bool untouched = c.u0 >= 0 && c.u1 <= 1;
        EXPECT_EQ(dim->GetLeader(0).get() == before, untouched);
        // A rebuilt leader keeps its terminator and its attributes.
        EXPECT_EQ(dim->GetLeader(0)->GetTerminatorType(), 3);
        EXPECT_EQ(dim->GetLeader(0)->GetInfo()->GetColorId(), 5);
    }
}

TEST(DimExtendLeader, NeedsBothKeysAndAStraightLeader)
{
    struct Case {
        const char* name;
        bool prolong;
        bool index;
        bool arc;
    };
    const Case cases[] = {
        {"no prolong key", false, true, false},
        {"no leader index", true, false, false},
        {"names an arc leader", true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Kit_SmartPtr<Kit_Dimension> dim = NewDimension();
        if (c.arc)
            AddLeader(*dim, Arc(Kit_pnt(), 10, Kit_pnt(10, 0, 0), Kit_pnt(0, 10, 0), 1));
        else
            AddLeader(*dim, Polyline(Kit_pnt(0, 0, 0), {Kit_pnt(10, 0, 0)}));
        const Kit_Leader* before = dim->GetLeader(0).get();
        if (c.prolong) Key(*dim, g5r_dim_key_prolong, Kit_Val(1));
        if (c.index) Key(*dim, g5r_dim_key_extend_leader, Kit_Val(0));
        Kit_pnt points[9];
        BoxPoints(points, 20, 0, 30, 3);
        g5r_dim_extend_leader(*dim, points);
        EXPECT_EQ(dim->GetLeader(0).get(), before);
    }
}

TEST(DimAlignBoxToDirection, BoxTurnedOntoTheDirection)
{
    // A square 2 x 2 with its centre at (5, 5), aligned to the diagonal
    // through the origin: its sides become along (1, 1) and (-1, 1).
    Kit_pnt origin(4, 4, 0);
    Kit_vec xSide(2, 0, 0), ySide(0, 2, 0);
    g5r_dim_align_box_to_direction(Kit_pnt(), Kit_vec(1, 1, 0), origin, xSide, ySide);
    // Along (1, 1) the corners project onto (4, 4) to (6, 6); across it onto
    // (0, 0), (1, -1) and (-1, 1), of which (0, 0) is the nearest to the
    // origin and (1, -1) the first of the two farthest.
    ExpectPoint(origin, Kit_pnt(4, 4, 0), 1e-12);
    ExpectPoint(xSide, Kit_vec(2, 2, 0), 1e-12);
    ExpectPoint(ySide, Kit_vec(1, -1, 0), 1e-12);
}

TEST(DimExtendAngularLeader, SenseChoosesTheCornerTurnedTo)
{
    // Arc about the origin, radius 10, ending at (0, 10); the texts lie to
    // its left, x from -8 to -4 and y from 9 to 11.
    struct Case {
        int sense;
        Kit_pnt corner;
    };
    const Case cases[] = {{0, {-4, 9, 0}}, {1, {-8, 9, 0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sense);
        Kit_SmartPtr<Kit_Dimension> dim = NewDimension();
        AddLeader(*dim, Polyline(Kit_pnt(0, 0, 0), {Kit_pnt(1, 0, 0)}));
        AddLeader(*dim, Arc(Kit_pnt(), 10, Kit_pnt(10, 0, 0), Kit_pnt(0, 10, 0), c.sense, 2));
        Key(*dim, g5r_dim_key_prolong, Kit_Val(1));
        Key(*dim, g5r_dim_key_extend_arc_leader, Kit_Val(1));
        Kit_pnt points[9];
        BoxPoints(points, -8, 9, -4, 11);

        g5r_dim_extend_angular_leader(*dim, points);

        g5r_DimLeaderData data;
        ASSERT_TRUE(g5r_dim_read_leader(*dim, 1, data));
        ASSERT_EQ(data.kind, kitLeaderArc);
        Kit_vec toCorner = c.corner;
        toCorner.Normalize();
        ExpectPoint(data.end, toCorner * 10, 1e-9);
        ExpectPoint(data.anchor, Kit_pnt(10, 0, 0));
        EXPECT_EQ(data.sense, c.sense);
        EXPECT_EQ(data.type, 2);
        EXPECT_DOUBLE_EQ(data.radius, 10);
    }
}

}  // namespace
