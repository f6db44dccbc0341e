// Leaders typed by V4 arrows, and the arrow leaders of drawings.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "kit/annotations/kit_annotation_text_list.h"
#include "kit/annotations/kit_datum_target.h"
#include "kit/annotations/kit_symbol.h"
#include "kit/fdt/g5r_annotation_records.h"
#include "kit/text/g5r_drawing_text.h"
#include "kit/text/g5r_leaders.h"
#include "kit/text/g5r_text_state.h"
#include "tests/kit/text/leader_fixture.h"
#include "tests/support/spec_objects_builder.h"

using namespace rivu_test;

namespace {

// Absolute bound for computed coordinates and sizes; terminator types, flags and counts are
// compared exactly.
constexpr double kTol = 1e-9;


// The polyline of a leader, anchor first.
std::vector<Kit_pnt> Path(const Kit_Leader& leader)
{
    std::vector<Kit_pnt> path;
    const St_polyline* line = leader.GetPolylineRecord();
    // The null check sits in the loop condition, so a leader without a polyline record gives an
    // empty path, which then fails the size check in ExpectPath.
    for (int i = 0; line && i < line->count; ++i)
        path.emplace_back(line->points[i]->x, line->points[i]->y, line->points[i]->z);
    return path;
}

// Compares x and y only; z is not looked at. A wrong size ends this helper early, before the loop
// could read past the shorter list, but the calling test goes on.
void ExpectPath(const Kit_Leader& leader, const std::vector<std::pair<double, double>>& expected)
{
    const std::vector<Kit_pnt> path = Path(leader);
    ASSERT_EQ(path.size(), expected.size());
    for (std::size_t i = 0; i < path.size(); ++i) {
        EXPECT_NEAR(path[i].x, expected[i].first, kTol) << i;
        EXPECT_NEAR(path[i].y, expected[i].second, kTol) << i;
    }
}

class ArrowLeaders : public testing::Test {
protected:
    // The hooks are registered before each test, and the shared text state is reset after it so
    // that nothing carries over into the next one.
    void SetUp() override { g5r_text_register_hooks(); }
    void TearDown() override { g5r_text_state().reset(); }

    // The object lives in m_store, not in the caller. Tests hold the reference, or pass its
    // address, while they add further objects, so the store has to keep its objects in place.
    g5r_SpecObject& Leader(const std::vector<std::pair<double, double>>& points)
    {
        return AddLeaderObject(m_store, points);
    }

    SpecObjectStore m_store;
};

// Gives the symbol one text, so that the readers have a box to work with; it has no leaders until
// one of them adds some.
Kit_SmartPtr<Kit_Annotation> DatumSymbol()
{
    Kit_SmartPtr<Kit_Symbol> symbol = Kit_Symbol::Create();
    symbol->GetTexts().AddText(BoxText(Kit_pnt(0.0, 0.0, 0.0), 10.0, 4.0));
    return Kit_SmartPtr<Kit_Annotation>(symbol);
}

} // namespace

TEST(V4Arrows, TerminatorCodes)
{
    // The index is the arrow code and the value the terminator type. The two agree up to 4 and
    // then part: 5 gives 9, 6 gives 5 and 14 gives 20. Code 15 and the negative code both fall
    // back to 0.
    const int expected[16] = {0, 1, 2, 3, 4, 9, 5, 6, 10, 11, 12, 13, 14, 15, 20, 0};
    for (int code = 0; code < 16; ++code)
        EXPECT_EQ(g5r_terminator_type_from_v4_arrow(code), expected[code]) << code;
    EXPECT_EQ(g5r_terminator_type_from_v4_arrow(-1), 0);
}

TEST_F(ArrowLeaders, DatumLeadersWithoutArrowsGetTheFilledTriangle)
{
    Kit_SmartPtr<Kit_Annotation> datum = DatumSymbol();
    // Holds no arrows, so the terminator can come only from the stored symbol or from the default
    // of the reader.
    const g5r_V4Annotation none;
    ASSERT_EQ(g5r_ann_read_datum_leaders(&Leader({{5.0, -10.0}}), nullptr, none, datum), 0);
    ASSERT_EQ(datum->GetNumLeaders(), 1);
    EXPECT_EQ(datum->GetLeader(0)->GetTerminatorType(), 13);
    // A stored symbol keeps its terminator.
    Kit_SmartPtr<Kit_Annotation> other = DatumSymbol();
    g5r_SpecObject& stored = Leader({{5.0, -10.0}});
    // The stored 17 comes back as terminator type 3, so the attribute is translated and not
    // copied, and the default 13 is not applied over it.
    AddAttribute(stored, "SymbolType", SpecInt(17));
    ASSERT_EQ(g5r_ann_read_datum_leaders(&stored, nullptr, none, other), 0);
    EXPECT_EQ(other->GetLeader(0)->GetTerminatorType(), 3);
    // An unreadable leader adds nothing.
    g5r_SpecObject& bad = m_store.Add();
    EXPECT_EQ(g5r_ann_read_datum_leaders(&bad, nullptr, none, other), -1001);
    EXPECT_EQ(other->GetNumLeaders(), 1);
}

TEST_F(ArrowLeaders, NearestArrowGivesTerminatorAndStandardSize)
{
    Kit_SmartPtr<Kit_DatumTarget> target = Kit_DatumTarget::Create();
    target->GetTexts().AddText(BoxText(Kit_pnt(-2.0, 0.0, 0.0), 4.0, 5.0));
    Kit_SmartPtr<Kit_Annotation> annotation(target);
    g5r_V4Annotation arrows;
    arrows.standard = 4;
    arrows.arrowCount = 3;
    // Seen from the leader's anchor (10, 0), the three arrows are 40, 0.5 and 0.5 away. The second
    // one wins the tie, and its code 3 gives terminator type 3; the third would have given 1 and
    // the first 9.
    arrows.arrowPoints.push_back(Kit_pnt(50.0, 0.0, 0.0));
    arrows.arrowPoints.push_back(Kit_pnt(10.5, 0.0, 0.0));
    arrows.arrowPoints.push_back(Kit_pnt(9.5, 0.0, 0.0));  // as near: the first wins
    arrows.arrowCodes.push_back(5);
    arrows.arrowCodes.push_back(3);
    arrows.arrowCodes.push_back(1);
    ASSERT_EQ(g5r_ann_read_datum_target_leaders(&Leader({{10.0, 0.0}}), nullptr, arrows,
                                                annotation),
              0);
    double w = 0.0;
    double h = 0.0;
    Kit_pnt tip;
    int type = -1;
    annotation->GetLeader(0)->GetTerminatorInfo(w, h, tip, type);
    EXPECT_EQ(type, 3);
    // The factors equal the cosine and sine of 15 degrees, so the expected sizes are about 1.932
    // and 1.035 for this standard.
    EXPECT_NEAR(w, 2 * 0.9659258262890683, kTol);
    EXPECT_NEAR(h, 4 * 0.25881904510252074, kTol);

    // A second call types every leader again; an arrow past 1e7 never counts.
    g5r_V4Annotation far = arrows;
    // Cutting the count to 1 hides the two near arrows, so only the distant one is left. Its code
    // 5 would turn the terminators into type 9; the first leader still having type 3 shows that it
    // was passed over.
    far.arrowCount = 1;
    far.arrowPoints[0] = Kit_pnt(2e7, 0.0, 0.0);
    ASSERT_EQ(g5r_ann_read_datum_target_leaders(&Leader({{0.0, 30.0}}), nullptr, far, annotation),
              0);
    ASSERT_EQ(annotation->GetNumLeaders(), 2);
    EXPECT_EQ(annotation->GetLeader(0)->GetTerminatorType(), 3);
    // A count beyond the points held is cut to them.
    g5r_V4Annotation lying = arrows;
    lying.arrowCount = 1000;
    Kit_SmartPtr<Kit_Annotation> dimension = DatumSymbol();
    // The anchor (51, 0) is 1 away from the arrow at (50, 0), whose code 5 maps to type 9. That
    // type gets width 0 although the same standard is set.
    ASSERT_EQ(g5r_ann_read_coord_dim_leaders(&Leader({{51.0, 0.0}}), nullptr, lying, dimension), 0);
    annotation = dimension;
    annotation->GetLeader(0)->GetTerminatorInfo(w, h, tip, type);
    EXPECT_EQ(type, 9);
    EXPECT_EQ(w, 0.0);
}

TEST_F(ArrowLeaders, AnsiFlagSizesDatumTerminators)
{
    Kit_SmartPtr<Kit_Annotation> datum = DatumSymbol();
    g5r_V4Annotation arrows;
    arrows.ansi = 1;
    arrows.arrowCount = 1;
    // The arrow lies exactly on the leader's anchor, so the distance is 0 and its code 1 applies.
    // The standard is left at its default, which leaves the flag to select the size, about 3.175.
    arrows.arrowPoints.push_back(Kit_pnt(5.0, -10.0, 0.0));
    arrows.arrowCodes.push_back(1);
    ASSERT_EQ(g5r_ann_read_datum_leaders(&Leader({{5.0, -10.0}}), nullptr, arrows, datum), 0);
    double w = 0.0;
    double h = 0.0;
    Kit_pnt tip;
    int type = -1;
    datum->GetLeader(0)->GetTerminatorInfo(w, h, tip, type);
    EXPECT_EQ(type, 1);
    EXPECT_NEAR(w, 3.2146 * 0.9876883405951378, kTol);
}

TEST_F(ArrowLeaders, DrawingArrowPathAndDelta)
{
    // Stored order is (0, 0), (10, 0), (10, 5). The path read back keeps the first point, takes
    // the others from last to first and ends at the attachment: (0, 0), (10, 5), (10, 0), (20, 5).
    g5r_SpecObject& arrow = Leader({{0.0, 0.0}, {10.0, 0.0}, {10.0, 5.0}});
    Kit_tab<Kit_pnt> attachments;
    attachments.push_back(Kit_pnt(20.0, 5.0, 0.0));
    Kit_SmartPtr<Kit_Annotation> annotation(Kit_Symbol::Create());
    ASSERT_TRUE(g5r_ann_read_arrow_leaders(&arrow, annotation, attachments).isValid());
    ASSERT_EQ(annotation->GetNumLeaders(), 1);
    const Kit_SmartPtr<Kit_Leader> leader = annotation->GetLeader(0);
    ExpectPath(*leader, {{0, 0}, {10, 5}, {10, 0}, {20, 5}});
    EXPECT_EQ(leader->GetTerminatorType(), 0);  // no "SymbolType"
    EXPECT_EQ(leader->GetFlag(), 0);

    // The tail is the expected point list after the call, with the attachment (20, 5) last.
    struct Case {
        double length;
        int anchor;
        std::vector<std::pair<double, double>> tail;
        double delta;
    };
    // The anchor code picks the side on which a point is put before the attachment: 19 adds the
    // length to x, 1 subtracts it, 14 goes down in y and 24 goes up. Code 7 has no direction, yet
    // a point is still added, so (20, 5) appears twice. A negative length adds no point and gives
    // delta 0.
    const Case cases[] = {
        {3.0, 19, {{23, 5}, {20, 5}}, 3.0},
        {3.0, 1, {{17, 5}, {20, 5}}, 3.0},
        {3.0, 14, {{20, 2}, {20, 5}}, 3.0},
        {3.0, 24, {{20, 8}, {20, 5}}, 3.0},
        {3.0, 7, {{20, 5}, {20, 5}}, 3.0},
        {-2.0, 19, {{20, 5}}, 0.0},
    };
    for (const Case& c : cases) {
        g5r_SpecObject& owner = m_store.Add();
        // The length is the second value; the 9.0 before it would show up in the results if the
        // wrong one were read.
        AddAttribute(owner, "LeaderDelta", SpecReal(9.0), SpecReal(c.length));
        g5r_SpecObject& withSide = Leader({{0.0, 0.0}});
        AddAttribute(withSide, "AnchorPoint", SpecInt(c.anchor));
        Kit_tab<Kit_pnt> points;
        points.push_back(Kit_pnt(20.0, 5.0, 0.0));
        // Starts at a value that no case expects, so a call that fails to write it is noticed.
        double delta = -1.0;
        ASSERT_TRUE(
            g5r_ann_arrow_owner_delta_segment(&withSide, &owner, points, delta).isValid());
        EXPECT_NEAR(delta, c.delta, kTol) << c.anchor;
        ASSERT_EQ(points.size(), c.tail.size()) << c.anchor;
        for (std::size_t i = 0; i < points.size(); ++i) {
            EXPECT_NEAR(points[i].x, c.tail[i].first, kTol) << c.anchor;
            EXPECT_NEAR(points[i].y, c.tail[i].second, kTol) << c.anchor;
        }
    }
    // Without a drawing container there is no owner and no segment.
    Kit_tab<Kit_pnt> points;
    points.push_back(Kit_pnt(1.0, 1.0, 0.0));
    double delta = -1.0;
    // A missing owner counts as success with delta 0 and the points unchanged, whereas a null
    // arrow is an error.
    EXPECT_TRUE(g5r_ann_arrow_delta_segment(&arrow, points, delta).isValid());
    EXPECT_EQ(delta, 0.0);
    EXPECT_EQ(points.size(), 1u);
    EXPECT_FALSE(g5r_ann_arrow_delta_segment(nullptr, points, delta).isValid());
}

TEST_F(ArrowLeaders, DrawingArrowSymbolsBranchesAndFailures)
{
    g5r_SpecObject& arrow = Leader({{0.0, 0.0}, {10.0, 0.0}});
    AddAttribute(arrow, "SymbolType", SpecInt(10));
    AddAttribute(arrow, "SymbolTypeTail", SpecInt(2));
    g5r_SpecObject& branch = Leader({{3.0, 9.0}});
    // The list links to a real branch and back to the arrow itself, a cycle that would never end
    // if the reader followed links without a limit.
    AddAttribute(arrow, "LeaderList", SpecInt(1), SpecLink(branch), SpecLink(arrow));
    Kit_tab<Kit_pnt> attachments;
    attachments.push_back(Kit_pnt(30.0, 0.0, 0.0));
    attachments.push_back(Kit_pnt(30.0, 0.0, 0.0));
    Kit_SmartPtr<Kit_Annotation> annotation(Kit_Symbol::Create());
    ASSERT_TRUE(g5r_ann_read_arrow_leaders(&arrow, annotation, attachments).isValid());
    // Only a lower bound is given, because the self link adds further leaders; the arrow and its
    // branch are the first two.
    ASSERT_GE(annotation->GetNumLeaders(), 2);
    EXPECT_EQ(annotation->GetLeader(0)->GetTerminatorType(), 10);
    EXPECT_EQ(annotation->GetLeader(0)->GetFlag(), 1);
    // The branch ends at its parent's last stored point.
    ExpectPath(*annotation->GetLeader(1), {{3, 9}, {10, 0}});
    // The arrow that lists itself is read a bounded number of times.
    EXPECT_LT(annotation->GetNumLeaders(), 5000);

    Kit_SmartPtr<Kit_Annotation> none(Kit_Symbol::Create());
    g5r_SpecObject& badY = m_store.Add();
    AddAttribute(badY, "XList", SpecReal(1.0), SpecReal(2.0));
    // Both lists have two entries, so the lengths match and the failure comes from the text value
    // where a number is needed.
    AddAttribute(badY, "YList", SpecReal(1.0), SpecText("x"));
    EXPECT_FALSE(g5r_ann_read_arrow_leaders(&badY, none, attachments).isValid());
    EXPECT_FALSE(g5r_ann_read_arrow_leaders(&Leader({}), none, attachments).isValid());
    EXPECT_FALSE(g5r_ann_read_arrow_leaders(&m_store.Add(), none, attachments).isValid());
    // The three failing reads share this annotation, so one check shows that none of them left a
    // partial leader behind.
    EXPECT_EQ(none->GetNumLeaders(), 0);
}
