// Reading a dimension's leaders back (polyline and arc leaders, bad
// indexes), lengthening one, and the two leaders of a text/graphics record.
#include <gtest/gtest.h>

#include <vector>

#include "dim_layout_test_support.h"
#include "kit/dim_builder/g5r_dim_v4_lines.h"

namespace {

using namespace dim_layout_test;

// The dimension starts without texts, and the tests add leaders in order, so the first one added
// is read back as index 0.
Kit_SmartPtr<Kit_Dimension> NewDimension()
{
    Kit_AnnotationTextList texts;
    return Kit_Dimension::Create(9, texts);
}

TEST(DimLeaderData, PolylineLeader)
{
    Kit_SmartPtr<Kit_Dimension> dimension = NewDimension();
    dimension->AddPolyline(
        Kit_Leader::CreateFromPoints(2, 3, Kit_pnt(1, 1, 0), 4, Pts({{5, 1, 0}, {5, 6, 0}})),
        Kit_tab<Kit_pnt>());
    double w = 0;
    double h = 0;
    Kit_pnt anchor;
    int type = -1;
    Kit_tab<Kit_pnt> points = Pts({{9, 9, 9}});  // appended to
    double radius = 0;
    // The centre starts at a value the leader does not contain, so the check below can show that
    // it was not written.
    Kit_pnt centre(7, 7, 7);
    EXPECT_TRUE(g5r_dim_get_leader_data(*dimension, 0, &w, &h, &anchor, &type, &points, &radius,
                                        &centre, nullptr, nullptr));
    EXPECT_EQ(w, 2);
    EXPECT_EQ(h, 3);
    EXPECT_TRUE(Near(anchor, Kit_pnt(1, 1, 0)));
    EXPECT_EQ(type, 4);
    // The anchor (1, 1, 0) is returned through its own output and is not among the points, unlike
    // in LeaderLine, whose list begins with it.
    EXPECT_TRUE(SamePoints(points, {{9, 9, 9}, {5, 1, 0}, {5, 6, 0}}));
    // Without an arc the radius is set to -1, replacing the initial 0, so callers can tell the two
    // kinds of leader apart by it.
    EXPECT_EQ(radius, -1);
    EXPECT_TRUE(Near(centre, Kit_pnt(7, 7, 7)));  // no arc: untouched
}

TEST(DimLeaderData, ArcLeader)
{
    Kit_SmartPtr<Kit_Dimension> dimension = NewDimension();
    dimension->AddLeader(Kit_Leader::CreateWithTerminator(2, 1, Kit_pnt(10, 0, 0), 10, 3,
                                                          Kit_pnt(0, 10, 0), Kit_pnt(0, 0, 0), 1),
                         nullptr);
    // The start values differ from the expected 10, (0, 0, 0) and 1, so the checks pass only if
    // the call writes them.
    double radius = 0;
    Kit_pnt centre(7, 7, 7);
    Kit_pnt end;
    int sense = -1;
    Kit_tab<Kit_pnt> points;
    EXPECT_TRUE(g5r_dim_get_leader_data(*dimension, 0, nullptr, nullptr, nullptr, nullptr, &points,
                                        &radius, &centre, &end, &sense));
    // An arc leader appends nothing to the point list; its shape is given by radius, centre, end
    // and sense.
    EXPECT_EQ(points.size(), 0u);
    EXPECT_EQ(radius, 10);
    EXPECT_TRUE(Near(centre, Kit_pnt(0, 0, 0)));
    EXPECT_TRUE(Near(end, Kit_pnt(0, 10, 0)));
    EXPECT_EQ(sense, 1);
}

TEST(DimLeaderData, BadIndexReadsNothing)
{
    Kit_SmartPtr<Kit_Dimension> dimension = NewDimension();
    dimension->AddPolyline(Kit_Leader::CreateFromPoints(2, 3, Kit_pnt(), 4, Pts({{5, 1, 0}})),
                           Kit_tab<Kit_pnt>());
    // With one leader only index 0 is valid: -1 lies below the range, 1 just past it and 1000 far
    // beyond.
    for (int i : {-1, 1, 1000}) {
        double w = 42;
        EXPECT_FALSE(g5r_dim_get_leader_data(*dimension, i, &w, nullptr, nullptr, nullptr, nullptr,
                                             nullptr, nullptr, nullptr, nullptr));
        EXPECT_EQ(w, 42);
        // Appending at a bad index must change nothing either; the check after the loop finds
        // leader 0 still with its anchor and one point.
        g5r_dim_append_leader_point(*dimension, i, Kit_pnt(1, 1, 1));
    }
    EXPECT_TRUE(SamePoints(LeaderLine(*dimension, 0), {{0, 0, 0}, {5, 1, 0}}));
}

TEST(DimLeaderData, AppendPointReplacesTheLeader)
{
    Kit_SmartPtr<Kit_Dimension> dimension = NewDimension();
    // This leader takes slot 0 and is there to show that appending to slot 1 leaves its neighbour
    // alone.
    dimension->AddPolyline(Kit_Leader::CreateFromPoints(1, 1, Kit_pnt(), 1, Pts({{9, 9, 0}})),
                           Kit_tab<Kit_pnt>());
    // Holding the old leader here keeps it alive after its slot is refilled, so its points can
    // still be read and its address cannot be reused by the new leader.
    const Kit_SmartPtr<Kit_Leader> old =
        Kit_Leader::CreateFromPoints(2, 3, Kit_pnt(1, 1, 0), 4, Pts({{5, 1, 0}}));
    // The two extra points make the extension line, the single geometry record counted at the end;
    // the first leader was added with none.
    dimension->AddPolyline(old, Pts({{0, 0, 0}, {0, 5, 0}}));
    g5r_dim_append_leader_point(*dimension, 1, Kit_pnt(8, 4, 0));

    // The new point goes after the existing ones: anchor (1, 1), then (5, 1), then the added (8,
    // 4).
    EXPECT_TRUE(SamePoints(LeaderLine(*dimension, 1), {{1, 1, 0}, {5, 1, 0}, {8, 4, 0}}));
    double w = 0;
    double h = 0;
    int type = -1;
    g5r_dim_get_leader_data(*dimension, 1, &w, &h, nullptr, &type, nullptr, nullptr, nullptr,
                            nullptr, nullptr);
    EXPECT_EQ(w, 2);
    EXPECT_EQ(h, 3);
    EXPECT_EQ(type, 4);
    // A new leader in slot 1; the old one, held elsewhere, is unchanged and
    // the other slot and the extension line stay.
    EXPECT_NE(dimension->GetLeader(1).get(), old.get());
    // Two points are the anchor and the one point it was created with, so the append did not write
    // into the shared record.
    EXPECT_EQ(old->GetPolylineRecord()->count, 2);
    EXPECT_TRUE(SamePoints(LeaderLine(*dimension, 0), {{0, 0, 0}, {9, 9, 0}}));
    EXPECT_EQ(dimension->GetNumGeometryRecords(), 1);
}

// Both leaders end in the same segment below or beside the text position and differ only in where
// they start, which the flag decides for the first one.
TEST(DimLeaderData, TwoLeadersOfATextRecord)
{
    for (std::uint8_t secondEnd : {0, 1}) {
        SCOPED_TRACE(secondEnd);
        g5r_AnnotTextRecord record;
        record.point3 = Kit_pnt(0, 0, 0);
        record.point4 = Kit_pnt(10, 0, 0);
        record.secondEndFlag = secondEnd;
        Kit_SmartPtr<Kit_Leader> first;
        Kit_SmartPtr<Kit_Leader> second;
        EXPECT_EQ(
            g5r_dim_annot_two_leaders(record, Kit_pnt(5, 5, 0), Kit_vec(1, 0, 0), 4, first, second)
                .code(),
            0);
        // Both pointers must be set before they are added to a dimension and read through it.
        ASSERT_TRUE(first);
        ASSERT_TRUE(second);
        // The leaders are put into a dimension because LeaderLine and g5r_dim_get_leader_data read
        // them by dimension and index.
        Kit_SmartPtr<Kit_Dimension> dimension = NewDimension();
        dimension->AddPolyline(first, Kit_tab<Kit_pnt>());
        dimension->AddPolyline(second, Kit_tab<Kit_pnt>());
        // With the flag at 0 the first leader starts at point3, with 1 at point4. The second
        // starts at point4 in both cases, so with 1 the two have the same path.
        const Kit_pnt a1 = secondEnd ? Kit_pnt(10, 0, 0) : Kit_pnt(0, 0, 0);
        // The length 4 is centred on (5, 5) along +X: 5 - 2 = 3 and 5 + 2 = 7 give (3, 5) and (7,
        // 5).
        EXPECT_TRUE(SamePoints(LeaderLine(*dimension, 0), {a1, {3, 5, 0}, {7, 5, 0}}));
        EXPECT_TRUE(SamePoints(LeaderLine(*dimension, 1), {{10, 0, 0}, {3, 5, 0}, {7, 5, 0}}));
        for (int i = 0; i < 2; ++i) {
            double w = 0;
            double h = 0;
            int type = -1;
            g5r_dim_get_leader_data(*dimension, i, &w, &h, nullptr, &type, nullptr, nullptr,
                                    nullptr, nullptr, nullptr);
            EXPECT_EQ(w, 1);
            EXPECT_EQ(h, 1);
            EXPECT_EQ(type, 1);
        }
    }
}

}  // namespace
