/*
 * Checks how a leader turns its points or arc and its terminator into curve records. The building
 * methods work in two passes: with a null target they return the number of records, and with an
 * array they fill it, so a caller can size the array first. The leader's own line or arc comes out
 * first, then the terminator, then a polyline of further points. Shapes are compared with points
 * worked out from the anchor A, the direction d, its normal n, the width w and the height h. Built
 * records belong to the test, which frees them through a small holder.
 */
#include "kit/annotations/kit_leader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "kit/base/kit_transfo.h"
#include "kit/records/st_base_records.h"
#include "kit/records/st_draughting_records.h"
#include "kit/records/st_text_literal.h"
#include "kit/records/st_vector.h"

namespace {

// Records built by a leader, released at the end of the test.
struct Records {
    std::vector<St_curve_entity*> items;
    ~Records()
    {
        for (St_curve_entity* r : items) st_free_curve_entity(r);
    }
    St_curve_entity** Reserve(int n)
    {
        // The slots start as null, so a test can tell which ones were written. A second call on
        // the same holder would drop the earlier pointers without freeing them, so one holder
        // serves one build.
        items.assign(static_cast<std::size_t>(n), nullptr);
        return items.data();
    }
};

struct Segment {
    Kit_pnt a, b;
};

Segment LineOf(const St_curve_entity* record)
{
    // Kind 100 marks a line record, and the cast of the item below is meant for that kind.
    EXPECT_EQ(record->kind, 100);
    const auto* line = static_cast<const St_line*>(record->item);
    return {Kit_pnt(line->start->x, line->start->y, line->start->z),
            Kit_pnt(line->end->x, line->end->y, line->end->z)};
}

void ExpectPoint(const Kit_pnt& actual, double x, double y, double z)
{
    EXPECT_NEAR(actual.x, x, 1e-9);
    EXPECT_NEAR(actual.y, y, 1e-9);
    EXPECT_NEAR(actual.z, z, 1e-9);
}

// The ends are compared in order, so a line drawn the other way round fails.
void ExpectSegment(const St_curve_entity* record, Kit_pnt a, Kit_pnt b)
{
    const Segment s = LineOf(record);
    ExpectPoint(s.a, a.x, a.y, a.z);
    ExpectPoint(s.b, b.x, b.y, b.z);
}

struct TerminatorInfo {
    double width = 0, height = 0;
    Kit_pnt anchor;
    int type = 0;
};

TerminatorInfo InfoOf(const Kit_SmartPtr<Kit_Leader>& leader)
{
    TerminatorInfo info;
    EXPECT_EQ(leader->GetTerminatorInfo(info.width, info.height, info.anchor, info.type), 0);
    return info;
}

Kit_SmartPtr<Kit_Leader> StraightLeader(int type, double w, double h, Kit_pnt anchor = Kit_pnt())
{
    Kit_tab<Kit_pnt> points;
    // The single point lies 20 along +X from the anchor and gives BuildGeometry a line to draw.
    // BuildTerminator takes its direction as an argument, so the shape tests can point another
    // way.
    points.push_back(anchor + Kit_vec(20, 0, 0));
    return Kit_Leader::CreateFromPoints(w, h, anchor, type, points);
}

TEST(LeaderTest, TerminatorCodesMapToTypes)
{
    // Code 19 is the one that changes, to type 2. The others keep their number or, like 22, -1 and
    // 100, fall to type 0, which draws nothing.
    const std::pair<int, int> cases[] = {{1, 1},   {18, 18}, {19, 2}, {20, 20}, {21, 21},
                                         {22, 0},  {-1, 0},  {0, 0},  {4, 4},   {100, 0}};
    for (const auto& [code, type] : cases) {
        const auto leader = Kit_Leader::CreateSimple();
        leader->SetTerminatorCode(code);
        EXPECT_EQ(leader->GetTerminatorType(), type) << code;
        EXPECT_EQ(Kit_Leader::TerminatorTypeFromCode(code), type);
    }
    // A type is stored as it stands, even one that draws nothing.
    const auto leader = Kit_Leader::CreateSimple();
    // SetTerminatorCode would have turned 19 into 2. Stored as a type, 19 has no shape, so its
    // record count is 0.
    leader->SetTerminatorType(19);
    EXPECT_EQ(leader->GetTerminatorType(), 19);
    EXPECT_EQ(leader->GetTerminatorRecordCount(), 0);
    // The coded factories map, the typed ones do not.
    Kit_tab<Kit_pnt> none;
    EXPECT_EQ(Kit_Leader::Create(1, 1, Kit_pnt(), 19, none)->GetTerminatorType(), 2);
    EXPECT_EQ(Kit_Leader::CreateFromPoints(1, 1, Kit_pnt(), 19, none)->GetTerminatorType(), 19);
}

TEST(LeaderTest, SimpleLeaderDefaults)
{
    const auto leader = Kit_Leader::CreateSimple();
    EXPECT_EQ(leader->GetKind(), kitLeaderPoints);
    EXPECT_EQ(leader->GetTerminatorType(), 1);
    EXPECT_EQ(leader->GetPolylineRecord(), nullptr);
    EXPECT_EQ(leader->GetArcRecord(), nullptr);
    // The info object is there from the start, so colour and layer can be set on a leader that has
    // no geometry yet.
    ASSERT_TRUE(leader->GetInfo());
    EXPECT_TRUE(leader->IsKindOf(1008));
    EXPECT_TRUE(leader->IsKindOf(1000));
    EXPECT_FALSE(leader->IsKindOf(1002));
    // Kind 0 without points draws nothing, whatever its terminator.
    EXPECT_EQ(leader->BuildGeometry(nullptr), 0);
}

TEST(LeaderTest, EveryTerminatorTypeWritesTheCountItAnnounces)
{
    // Indexed by type. The filled shapes are an outline plus 30 hatch lines: 2 + 30 for type 3, 1
    // + 30 for the circle of type 6 and 4 + 30 for the rectangle of type 8. Type 20 is two filled
    // arrows, 2 * 32 = 64.
    const int expected[] = {0, 2, 3, 32, 3, 1, 31, 4, 34, 1, 1, 3, 3, 32, 2, 2, 0, 0, 0, 0, 64, 0, 0};
    for (int type = 0; type <= 22; ++type) {
        SCOPED_TRACE(type);
        const auto leader = StraightLeader(type, 4, 2);
        EXPECT_EQ(Kit_Leader::GetTerminatorRecordCount(type), expected[type]);
        EXPECT_EQ(leader->BuildTerminator(nullptr, Kit_vec(1, 0, 0)), expected[type]);
        Records records;
        // One slot more than announced is reserved. It must still be null afterwards, which shows
        // that the method did not write past its own count.
        const int written =
            leader->BuildTerminator(records.Reserve(expected[type] + 1), Kit_vec(1, 0, 0));
        EXPECT_EQ(written, expected[type]);
        for (int i = 0; i < written; ++i) {
            ASSERT_NE(records.items[i], nullptr);
            EXPECT_TRUE(records.items[i]->kind == 100 || records.items[i]->kind == 111);
        }
        EXPECT_EQ(records.items[written], nullptr);
        // The whole leader: its polyline, then the terminator.
        EXPECT_EQ(leader->BuildGeometry(nullptr), 1 + expected[type]);
    }
}

TEST(LeaderTest, FilledArrowCountAsInTheTable)
{
    Kit_tab<Kit_pnt> points;
    points.push_back(Kit_pnt(10, 0, 0));
    const auto leader = Kit_Leader::CreateFromPoints(3, 1, Kit_pnt(), 3, points);
    // One polyline for the leader itself and 32 records for the filled arrow.
    EXPECT_EQ(leader->BuildGeometry(nullptr), 33);
    // Further points add one polyline.
    leader->SetPoints(points);
    EXPECT_EQ(leader->BuildGeometry(nullptr), 34);
}

TEST(LeaderTest, OpenArrowGeometry)
{
    const auto leader = StraightLeader(1, 4, 2);
    Records records;
    ASSERT_EQ(leader->BuildTerminator(records.Reserve(2), Kit_vec(1, 0, 0)), 2);
    // With d = (1, 0, 0) and n = (0, 1, 0) the arms start at A + w d +- (h/2) n, which is (4, 1)
    // and (4, -1), and both end in the anchor.
    ExpectSegment(records.items[0], Kit_pnt(4, 1, 0), Kit_pnt(0, 0, 0));
    ExpectSegment(records.items[1], Kit_pnt(4, -1, 0), Kit_pnt(0, 0, 0));
}

TEST(LeaderTest, TerminatorShapesAgainstHandWorkedPoints)
{
    // Anchor (1, 2, 0), leader along +Y: d = (0,1,0), n = (-1,0,0); w 4, h 2.
    const Kit_pnt a(1, 2, 0);
    // The normal n is d turned a quarter counter-clockwise, which fixes which side is drawn first.
    // In the closed arrow below, the first arm starts at A + 4 d + 1 n = (1 - 1, 2 + 4) = (0, 6).
    const Kit_vec d(0, 1, 0);
    {
        const auto leader = StraightLeader(2, 4, 2, a);
        Records r;
        leader->BuildTerminator(r.Reserve(3), d);
        ExpectSegment(r.items[0], Kit_pnt(0, 6, 0), a);
        ExpectSegment(r.items[1], Kit_pnt(2, 6, 0), a);
        ExpectSegment(r.items[2], Kit_pnt(0, 6, 0), Kit_pnt(2, 6, 0));  // base
    }
    {
        // Rectangle: corners A +- (h/2) d +- (w/2) n.
        const auto leader = StraightLeader(7, 4, 2, a);
        Records r;
        leader->BuildTerminator(r.Reserve(4), d);
        // The height runs along the leader and the width across it, the reverse of the arrows. The
        // first corner is A - 1 d - 2 n = (1 + 2, 2 - 1) = (3, 1).
        ExpectSegment(r.items[0], Kit_pnt(3, 1, 0), Kit_pnt(3, 3, 0));
        ExpectSegment(r.items[1], Kit_pnt(3, 3, 0), Kit_pnt(-1, 3, 0));
        ExpectSegment(r.items[2], Kit_pnt(-1, 3, 0), Kit_pnt(-1, 1, 0));
        ExpectSegment(r.items[3], Kit_pnt(-1, 1, 0), Kit_pnt(3, 1, 0));
    }
    {
        const auto leader = StraightLeader(9, 4, 2, a);
        Records r;
        leader->BuildTerminator(r.Reserve(1), d);
        // A single line between two opposite corners of the same rectangle, from A - d - 2 n to A
        // + d + 2 n.
        ExpectSegment(r.items[0], Kit_pnt(3, 1, 0), Kit_pnt(-1, 3, 0));
    }
    {
        // Reversed closed arrow: base through the anchor, tip at A + w d.
        const auto leader = StraightLeader(12, 4, 2, a);
        Records r;
        leader->BuildTerminator(r.Reserve(3), d);
        // The base reaches half the height to each side of the anchor, A +- n, and is written
        // before the two sides.
        ExpectSegment(r.items[0], Kit_pnt(0, 2, 0), Kit_pnt(2, 2, 0));
        ExpectSegment(r.items[1], Kit_pnt(0, 2, 0), Kit_pnt(1, 6, 0));
        ExpectSegment(r.items[2], Kit_pnt(2, 2, 0), Kit_pnt(1, 6, 0));
    }
    {
        // Crosses use the world axes whatever the direction.
        const auto leader = StraightLeader(14, 4, 2, a);
        Records r;
        leader->BuildTerminator(r.Reserve(2), d);
        // The height is the extent in x and the width the extent in y: x from 1 - 1 to 1 + 1 and y
        // from 2 - 2 to 2 + 2. The diagonal cross joins the corners of that same box.
        ExpectSegment(r.items[0], Kit_pnt(0, 2, 0), Kit_pnt(2, 2, 0));
        ExpectSegment(r.items[1], Kit_pnt(1, 0, 0), Kit_pnt(1, 4, 0));
        const auto diagonal = StraightLeader(15, 4, 2, a);
        Records q;
        diagonal->BuildTerminator(q.Reserve(2), d);
        ExpectSegment(q.items[0], Kit_pnt(0, 0, 0), Kit_pnt(2, 4, 0));
        ExpectSegment(q.items[1], Kit_pnt(2, 0, 0), Kit_pnt(0, 4, 0));
    }
    {
        // Crossed circle: diagonals A +- (h sqrt2/4) d +- (w sqrt2/4) n.
        const auto leader = StraightLeader(11, 4, 2, a);
        Records r;
        leader->BuildTerminator(r.Reserve(3), d);
        // These are half the height and half the width times cos 45 degrees, about 0.707 and
        // 1.414, so the first diagonal starts near (1 - 1.414, 2 + 0.707).
        const double along = 2 * std::numbers::sqrt2 / 4, across = 4 * std::numbers::sqrt2 / 4;
        ExpectSegment(r.items[1], Kit_pnt(1 - across, 2 + along, 0),
                      Kit_pnt(1 + across, 2 - along, 0));
    }
}

TEST(LeaderTest, HatchesOfFilledShapes)
{
    const Kit_vec d(1, 0, 0);
    {
        // Filled arrow: the last hatch line lies on the base.
        const auto leader = StraightLeader(3, 4, 2);
        Records r;
        leader->BuildTerminator(r.Reserve(32), d);
        // Hatch line j of 30 stands at w j / 30 along d and is h j / 30 long. The first is at 4/30
        // and reaches 1/30 to each side; the 30th is at 4 and doubles as the base, so the count
        // holds no separate base line.
        ExpectSegment(r.items[2], Kit_pnt(4.0 / 30, 1.0 / 30, 0), Kit_pnt(4.0 / 30, -1.0 / 30, 0));
        ExpectSegment(r.items[31], Kit_pnt(4, 1, 0), Kit_pnt(4, -1, 0));
    }
    {
        // Double arrow: the second tip sits at A + (w/2) d.
        const auto leader = StraightLeader(20, 4, 2);
        Records r;
        leader->BuildTerminator(r.Reserve(64), d);
        // Each arrow takes half the width, 2, and 32 records: 0 to 31 for the one at the anchor
        // and 32 to 63 for the one behind it.
        ExpectSegment(r.items[0], Kit_pnt(2, 1, 0), Kit_pnt(0, 0, 0));
        ExpectSegment(r.items[32], Kit_pnt(4, 1, 0), Kit_pnt(2, 0, 0));
        ExpectSegment(r.items[63], Kit_pnt(4, 1, 0), Kit_pnt(4, -1, 0));
    }
    {
        // Filled circle: chords parallel to Y inside the circle of radius w/2.
        const auto leader = StraightLeader(6, 4, 4);
        Records r;
        leader->BuildTerminator(r.Reserve(31), d);
        EXPECT_EQ(r.items[0]->kind, 111);
        // A squared distance of 4 = 2 * 2 puts the first end on the circle, and the mirrored y
        // puts the second end there too.
        for (int j = 1; j <= 30; ++j) {
            const Segment s = LineOf(r.items[j]);
            EXPECT_NEAR(s.a.x, s.b.x, 1e-12);
            EXPECT_NEAR(s.a.x * s.a.x + s.a.y * s.a.y, 4, 1e-9);
            EXPECT_NEAR(s.a.y, -s.b.y, 1e-12);
        }
        // The 30 chords cut the diameter into 31 equal gaps, with chord j at r (2 j / 31 - 1). The
        // first is at about -1.871, inside the rim, so it does not shrink to a point.
        EXPECT_NEAR(LineOf(r.items[1]).a.x, 2 * (2.0 / 31 - 1), 1e-12);
    }
    {
        // Filled rectangle, not square: the hatch stays inside the rectangle.
        const auto leader = StraightLeader(8, 4, 2);
        Records r;
        leader->BuildTerminator(r.Reserve(34), d);
        // Records 0 to 3 are the outline. With d along X the rectangle spans x from -1 to 1 and y
        // from -2 to 2, so the hatch lines run its full extent in y and stay strictly inside it in
        // x.
        for (int j = 4; j < 34; ++j) {
            const Segment s = LineOf(r.items[j]);
            EXPECT_LT(std::fabs(s.a.x), 1.0);
            EXPECT_NEAR(s.a.y, -2, 1e-12);
            EXPECT_NEAR(s.b.y, 2, 1e-12);
        }
    }
}

TEST(LeaderTest, CircleTerminatorLiesInThePlaneZZero)
{
    const auto leader = StraightLeader(5, 4, 2, Kit_pnt(3, 4, 5));
    Records r;
    ASSERT_EQ(leader->BuildTerminator(r.Reserve(1), Kit_vec(1, 0, 0)), 1);
    ASSERT_EQ(r.items[0]->kind, 111);
    const auto* circle = static_cast<const St_conic*>(r.items[0]->item);
    // The radius is half the width, 4 / 2. The height of 2 has no part in it.
    EXPECT_DOUBLE_EQ(circle->first, 2);
    St_frame frame;
    ASSERT_TRUE(st_placement_frame(circle->position, &frame));
    EXPECT_DOUBLE_EQ(frame.origin[0], 3);
    EXPECT_DOUBLE_EQ(frame.origin[1], 4);
    // x and y come from the anchor, but its z of 5 is not carried over.
    EXPECT_DOUBLE_EQ(frame.origin[2], 0);
}

TEST(LeaderTest, PolylineLeaderGeometryInOrder)
{
    Kit_tab<Kit_pnt> points;
    points.push_back(Kit_pnt(0, 10, 0));
    points.push_back(Kit_pnt(5, 10, 0));
    const auto leader = Kit_Leader::Create(4, 2, Kit_pnt(0, 0, 0), 1, points);
    leader->GetInfo()->SetColorId(12);
    Kit_tab<Kit_pnt> extra;
    extra.push_back(Kit_pnt(7, 7, 7));
    // SetPoints leaves the leader's own line alone. It sets a second list, drawn after the
    // terminator as a polyline of its own without the anchor in front, so that polyline has 1
    // point and not 2.
    leader->SetPoints(extra);
    const St_polyline* own = leader->GetPolylineRecord();
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->count, 3);  // the anchor, then the points

    const int n = leader->BuildGeometry(nullptr);
    // One record for the line, two for the open arrow and one for the further points.
    ASSERT_EQ(n, 4);
    Records r;
    ASSERT_EQ(leader->BuildGeometry(r.Reserve(n)), 4);
    ASSERT_EQ(r.items[0]->kind, 101);
    const auto* copy = static_cast<const St_polyline*>(r.items[0]->item);
    // The output is a copy, so the holder can free it while the leader keeps its own record. The
    // copy also carries the colour set on the leader's info.
    EXPECT_NE(copy, own);
    EXPECT_EQ(copy->count, 3);
    EXPECT_EQ(copy->header.color_id, 12);
    // The arrow points down the first segment: d = (0,1,0).
    ExpectSegment(r.items[1], Kit_pnt(-1, 4, 0), Kit_pnt(0, 0, 0));
    ASSERT_EQ(r.items[3]->kind, 101);
    EXPECT_EQ(static_cast<const St_polyline*>(r.items[3]->item)->count, 1);
}

TEST(LeaderTest, ArcLeaderTerminatorFollowsTheTangent)
{
    // Quarter arc about the origin from (10,0,0) to (0,10,0).
    for (int sense : {0, 1}) {
        SCOPED_TRACE(sense);
        // Code 19 is mapped here as in the coded factory and becomes type 2, a closed arrow of 3
        // records. With the arc that makes the 4 records expected below.
        const auto leader = Kit_Leader::CreateWithArrow(4, 2, Kit_pnt(10, 0, 0), 10, 19,
                                                        Kit_pnt(0, 10, 0), Kit_pnt(), sense);
        EXPECT_EQ(leader->GetKind(), kitLeaderArc);
        EXPECT_EQ(leader->GetTerminatorType(), 2);
        const St_trimmed_curve* arc = leader->GetArcRecord();
        ASSERT_NE(arc, nullptr);
        EXPECT_EQ(arc->sense, sense);
        ASSERT_NE(arc->trim1[0].point(), nullptr);
        EXPECT_DOUBLE_EQ(arc->trim1[0].point()->x, 10);
        EXPECT_DOUBLE_EQ(arc->trim2[0].point()->y, 10);
        // The start lies on the circle's reference direction, where the record
        // layer gives no parameter: 0 with the sense, 2 pi against it.
        EXPECT_DOUBLE_EQ(arc->trim1[1].parameter(), sense ? 0.0 : 2 * std::numbers::pi);
        EXPECT_NEAR(arc->trim2[1].parameter(), std::numbers::pi / 2, 1e-12);

        Records r;
        ASSERT_EQ(leader->BuildGeometry(r.Reserve(4)), 4);
        EXPECT_EQ(r.items[0]->kind, 130);
        // Tangent (0,-1,0), reversed with the sense: the arms lie 4 along it.
        const double along = sense ? 4 : -4;
        // With the sense the arc leaves (10, 0, 0) counter-clockwise, towards +Y, so the arrow
        // opens to y = 4. Against it the arc leaves clockwise and the arrow opens to y = -4. The
        // arm ends in the anchor either way.
        const Segment arm = LineOf(r.items[1]);
        EXPECT_NEAR(arm.a.y, along, 1e-12);
        ExpectPoint(arm.b, 10, 0, 0);
    }
}

TEST(LeaderTest, TransformMovesEverythingAndScalesTheTerminator)
{
    Kit_tab<Kit_pnt> points;
    points.push_back(Kit_pnt(1, 0, 0));
    const auto leader = Kit_Leader::CreateFromPoints(4, 2, Kit_pnt(), 1, points);
    leader->SetPoints(points);
    // The map takes p to 2 p + (0, 0, 3). The point (1, 0, 0) becomes (2, 0, 3) in both places
    // that hold it, the polyline record and the list from SetPoints. The terminator's width and
    // height take the scale alone, so 4 becomes 8.
    Kit_transfo t;
    t.SetScale(2);
    t.SetOrigin(0, 0, 3);
    EXPECT_EQ(leader->Transform(t), 0);
    const TerminatorInfo info = InfoOf(leader);
    EXPECT_DOUBLE_EQ(info.width, 8);
    EXPECT_DOUBLE_EQ(info.height, 4);
    ExpectPoint(info.anchor, 0, 0, 3);
    const St_polyline* line = leader->GetPolylineRecord();
    // Index 1, because point 0 of the polyline is the anchor.
    EXPECT_DOUBLE_EQ(line->points[1]->x, 2);
    EXPECT_DOUBLE_EQ(line->points[1]->z, 3);
    Kit_tab<Kit_pnt> moved;
    leader->GetPoints(moved);
    ExpectPoint(moved[0], 2, 0, 3);
}

TEST(LeaderTest, CopyOfALeaderRecord)
{
    const double xs[1] = {10}, ys[1] = {5};
    {
        auto* record = st_make<St_kind816>();
        record->header.color_id = 9;
        record->header.layer = 4;
        // The 0 after the anchor coordinates gives a polyline leader; the 7 in the same place
        // further down gives an arc. Terminator code 19 ends up as type 2 in the copy.
        st_build_annotation_text(record, 3, 1.5, 1, 2, 0, 0, 1, 19, xs, ys, 0);
        const auto leader = Kit_Leader::CreateCopy(record);
        // The record is freed before the checks, so the leader must hold its own copies of the
        // curve, colour and layer and not point into it.
        st_free_kind816(record);
        EXPECT_EQ(leader->GetKind(), kitLeaderPolyline);
        const TerminatorInfo info = InfoOf(leader);
        EXPECT_EQ(info.type, 2);
        EXPECT_DOUBLE_EQ(info.width, 3);
        EXPECT_DOUBLE_EQ(info.height, 1.5);
        ExpectPoint(info.anchor, 1, 2, 0);
        // The two points are the anchor (1, 2, 0) and the single point from xs and ys.
        EXPECT_EQ(leader->GetPolylineRecord()->count, 2);
        EXPECT_EQ(leader->GetInfo()->GetColorId(), 9);
        EXPECT_EQ(leader->GetInfo()->GetLayer(), 4);
    }
    {
        auto* record = st_make<St_kind816>();
        st_build_annotation_text(record, 3, 1.5, 1, 2, 0, 7, 1, 5, xs, ys, 0);
        const auto leader = Kit_Leader::CreateCopy(record);
        st_free_kind816(record);
        EXPECT_EQ(leader->GetKind(), kitLeaderArc);
        ASSERT_NE(leader->GetArcRecord(), nullptr);
        EXPECT_EQ(leader->GetTerminatorType(), 5);
    }
    {
        // A record without a usable curve: a kind-0 leader that keeps colour and layer.
        auto* record = st_make<St_kind816>();
        record->header.color_id = 3;
        record->header.layer = 8;
        const auto leader = Kit_Leader::CreateCopy(record);
        st_free_kind816(record);
        EXPECT_EQ(leader->GetKind(), kitLeaderPoints);
        EXPECT_EQ(leader->GetInfo()->GetColorId(), 3);
        EXPECT_EQ(leader->GetInfo()->GetLayer(), 8);
        EXPECT_EQ(leader->BuildGeometry(nullptr), 0);
    }
    // A null record is accepted too and gives a kind-0 leader, not a null pointer.
    EXPECT_EQ(Kit_Leader::CreateCopy(nullptr)->GetKind(), kitLeaderPoints);
}

}  // namespace
