#include "kit/dim_builder/g5r_dim_text_offsets.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "dim_placement_fixture.h"
#include "kit/dim_builder/g5r_dim_text_placement.h"

using namespace dim_place_test;

namespace {

constexpr double kPi = std::numbers::pi;
constexpr int kValue = kit_text_type_value;

// ---- texts moved out of a too small linear dimension -------------------------

// Dimension line from (0, 0) to (20, 0): two leaders from the ends inwards.
Kit_SmartPtr<Kit_Dimension> Linear20()
{
    Kit_SmartPtr<Kit_Dimension> dim = NewDimension();
    AddLeader(*dim, Polyline(Kit_pnt(0, 0, 0), {Kit_pnt(10, 0, 0)}));
    AddLeader(*dim, Polyline(Kit_pnt(20, 0, 0), {Kit_pnt(10, 0, 0)}));
    Key(*dim, g5r_dim_key_too_small, Kit_Val(2.0));
    return dim;
}

TEST(DimLinearTextIfTooSmall, MainValueMovedBeyondAnEnd)
{
    struct Case {
        const char* name;
        double x0, x1;  // the main value's extent along the line
        int side;
        double move;
    };
    // Clearance 2 on a line 20 long: the texts must lie within 2 to 18.
    const Case cases[] = {
        {"fits", 6, 14, 1, 0},
        {"before the start", 1, 19, 1, -21},
        {"after the end", 1, 19, 2, 21},
        {"any other side is the end", 1, 19, 0, 21},
        {"close to the end", 6, 18.5, 1, -20.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Kit_SmartPtr<Kit_Dimension> dim = Linear20();
        Key(*dim, g5r_dim_key_too_small_side, Kit_Val(c.side));
        const Kit_AnnotationTextList texts = List({Text(kValue, c.x0, 1, c.x1 - c.x0, 3)});
        ExpectPoint(g5r_dim_linear_text_if_too_small(*dim, texts), Kit_pnt(c.move, 0, 0), 1e-9);
    }
}

TEST(DimLinearTextIfTooSmall, FitTestOnAllTextsMoveOnTheMainValue)
{
    // An added text on the left reaches before the clearance: the texts
    // move, by the main value's extent (6 to 14).
    Kit_SmartPtr<Kit_Dimension> dim = Linear20();
    Key(*dim, g5r_dim_key_too_small_side, Kit_Val(1));
    const Kit_AnnotationTextList texts =
        List({Text(kValue, 6, 1, 8, 3), Text(kit_text_type_text_add_left, 1, 1, 4, 3)});
    ExpectPoint(g5r_dim_linear_text_if_too_small(*dim, texts), Kit_pnt(-16, 0, 0), 1e-9);
}

TEST(DimLinearTextIfTooSmall, NeedsKeysAndTwoStraightLeaders)
{
    const Kit_AnnotationTextList texts = List({Text(kValue, 1, 1, 18, 3)});
    struct Case {
        const char* name;
        int leaders;  // 1: only the first; 2: both; 3: first one an arc
        bool side;
    };
    const Case cases[] = {
        {"no side key", 2, false}, {"one leader", 1, true}, {"arc first", 3, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Kit_SmartPtr<Kit_Dimension> dim = NewDimension();
        if (c.leaders == 3)
            AddLeader(*dim, Arc(Kit_pnt(10, 0, 0), 10, Kit_pnt(0, 0, 0), Kit_pnt(20, 0, 0), 1));
        else
            AddLeader(*dim, Polyline(Kit_pnt(0, 0, 0), {Kit_pnt(10, 0, 0)}));
        if (c.leaders >= 2) AddLeader(*dim, Polyline(Kit_pnt(20, 0, 0), {Kit_pnt(10, 0, 0)}));
        Key(*dim, g5r_dim_key_too_small, Kit_Val(2.0));
        if (c.side) Key(*dim, g5r_dim_key_too_small_side, Kit_Val(1));
        ExpectPoint(g5r_dim_linear_text_if_too_small(*dim, texts), Kit_pnt());
    }
}

// ---- angular ----------------------------------------------------------------

// Arc leaders about the origin, radius 10, from angle 0 to angle b.
Kit_SmartPtr<Kit_Dimension> Angular(double b, int firstType = 1, int secondType = 1)
{
    Kit_SmartPtr<Kit_Dimension> dim = NewDimension();
    AddLeader(*dim, Arc(Kit_pnt(), 10, Polar(10, 0), Polar(10, b / 2), 1, firstType));
    AddLeader(*dim, Arc(Kit_pnt(), 10, Polar(10, b), Polar(10, b / 2), 0, secondType));
    return dim;
}

TEST(DimAngularArcFrame, SignedAngleAndArcLength)
{
    struct Case {
        double second;  // angle of the second terminator
        double alpha;
    };
    const Case cases[] = {{kPi / 2, kPi / 2}, {1.5 * kPi, -kPi / 2}, {kPi, kPi}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.second);
        Kit_transfo frame;
        ASSERT_EQ(g5r_dim_angular_arc_frame(*Angular(c.second), frame), 0);
        ExpectPoint(frame.GetOrigin(), Kit_pnt());
        ExpectPoint(frame.GetX(), Kit_vec(1, 0, 0), 1e-12);
        ExpectPoint(frame.GetY(), Kit_vec(0, 1, 0), 1e-12);
        EXPECT_DOUBLE_EQ(frame.GetZ().x, 10);
        EXPECT_NEAR(frame.GetZ().y, 10 * std::fabs(c.alpha), 1e-12);
        EXPECT_NEAR(frame.GetZ().z, c.alpha, 1e-12);
        // A quarter of the way round at 1 outside the arc, and back.
        const Kit_pnt p = g5r_dim_arc_point(frame, Kit_pnt(0.25, 1, 0));
        ExpectPoint(p, Polar(11, 0.25 * c.alpha), 1e-12);
        ExpectPoint(g5r_dim_arc_coordinates(frame, p), Kit_pnt(0.25, 1, 0), 1e-12);
    }
}

TEST(DimAngularArcFrame, NeedsExactlyTwoTerminators)
{
    Kit_transfo frame;
    EXPECT_EQ(g5r_dim_angular_arc_frame(*Angular(kPi / 2, 1, 0), frame), -1);
    Kit_SmartPtr<Kit_Dimension> three = Angular(kPi / 2);
    AddLeader(*three, Polyline(Kit_pnt(0, 0, 0), {Kit_pnt(1, 0, 0)}, 2));
    EXPECT_EQ(g5r_dim_angular_arc_frame(*three, frame), -1);
}

TEST(DimAngularTextIfTooSmall, CarriedAroundTheArcBeforeItsStart)
{
    // A right angle, arc length 5 pi; clearance 1 gives q = 1 / (5 pi). A small text centred on the
    // arc at 45 degrees fits.
    {
        Kit_SmartPtr<Kit_Dimension> dim = Angular(kPi / 2);
        Key(*dim, g5r_dim_key_too_small, Kit_Val(1.0));
        Key(*dim, g5r_dim_key_too_small_side, Kit_Val(2));
        const Kit_pnt k = Polar(10, kPi / 4);
        const Kit_AnnotationTextList texts = List({Text(kValue, k.x - 1, k.y - 0.5, 2, 1)});
        Kit_pnt anchor = k;
        EXPECT_TRUE(g5r_dim_angular_text_if_too_small(*dim, texts, anchor).IsEqual(Kit_transfo()));
        ExpectPoint(anchor, k);
        EXPECT_FALSE(HasKey(*dim, g5r_dim_key_extend_arc_leader));
    }
    // A text from angle 10 to 80 degrees (fractions 1/9 to 8/9, its corners
    // on the arc) does not fit with a wider clearance.
    Kit_SmartPtr<Kit_Dimension> dim = Angular(kPi / 2);
    Key(*dim, g5r_dim_key_too_small, Kit_Val(2.0 * 5 * kPi / 9 + 0.1));
    Key(*dim, g5r_dim_key_too_small_side, Kit_Val(2));
    const Kit_pnt a = Polar(10, kPi / 18), b = Polar(10, 4 * kPi / 9);
    const Kit_AnnotationTextList texts = List({Text(kValue, b.x, a.y, a.x - b.x, b.y - a.y)});
    const double qq = (2.0 * 5 * kPi / 9 + 0.1) / (5 * kPi);
    // Its lowest-angle corner is a (1/9), its highest b (8/9).
    const double hi = 8.0 / 9;
    Kit_pnt anchor = Polar(10, kPi / 4);
    const Kit_transfo placement = g5r_dim_angular_text_if_too_small(*dim, texts, anchor);
    // The anchor goes round by -(hi + q) of the angle, at the same radius.
    ExpectPoint(anchor, Polar(10, kPi / 4 - (hi + qq) * kPi / 2), 1e-9);
    // The texts turn by the angle from the anchor's to -q of the angle.
    ExpectPoint(placement.GetX(), Polar(1, -qq * kPi / 2 - kPi / 4), 1e-9);
    ExpectPoint(Kit_transfo::applyToPoint(placement, Polar(10, kPi / 4)), anchor, 1e-9);
    EXPECT_TRUE(HasKey(*dim, g5r_dim_key_extend_arc_leader));
    EXPECT_EQ(g5r_dim_key_int(*dim, g5r_dim_key_extend_arc_leader), 1);
}

TEST(DimAngularTextIfTooSmall, NotForStraightLeadersOrMissingKeys)
{
    const Kit_AnnotationTextList texts = List({Text(kValue, -20, -20, 40, 40)});
    Kit_SmartPtr<Kit_Dimension> noSide = Angular(kPi / 2);
    Key(*noSide, g5r_dim_key_too_small, Kit_Val(1.0));
    Kit_pnt k(1, 1, 0);
    EXPECT_TRUE(g5r_dim_angular_text_if_too_small(*noSide, texts, k).IsEqual(Kit_transfo()));
    Kit_SmartPtr<Kit_Dimension> straight = Linear20();
    Key(*straight, g5r_dim_key_too_small_side, Kit_Val(1));
    EXPECT_TRUE(g5r_dim_angular_text_if_too_small(*straight, texts, k).IsEqual(Kit_transfo()));
    // A terminator missing: no frame, no move.
    Kit_SmartPtr<Kit_Dimension> oneArrow = Angular(kPi / 2, 1, 0);
    Key(*oneArrow, g5r_dim_key_too_small, Kit_Val(1.0));
    Key(*oneArrow, g5r_dim_key_too_small_side, Kit_Val(1));
    EXPECT_TRUE(g5r_dim_angular_text_if_too_small(*oneArrow, texts, k).IsEqual(Kit_transfo()));
    ExpectPoint(k, Kit_pnt(1, 1, 0));
}

// ---- offsets from the leader ------------------------------------------------

// One leader from (0, 0) to (10, 0) carrying the text.
Kit_SmartPtr<Kit_Dimension> OneLeader(int normtype, bool offset = true, bool index = true)
{
    Kit_SmartPtr<Kit_Dimension> dim = NewDimension();
    AddLeader(*dim, Polyline(Kit_pnt(0, 0, 0), {Kit_pnt(10, 0, 0)}));
    Key(*dim, g5r_dim_key_normtype, Kit_Val(normtype));
    if (offset) Key(*dim, g5r_dim_key_vertical_offset, Kit_Val(1.0));
    if (index) Key(*dim, g5r_dim_key_extend_leader, Kit_Val(0));
    return dim;
}

TEST(DimNormalTextOffset, NearestEdgeAtTheOffsetOnTheAnchorsSide)
{
    struct Case {
        const char* name;
        Kit_SmartPtr<Kit_Dimension> dim;
        Kit_pnt k;
        double y0;  // bottom of the text, 3 high
        Kit_vec move;
    };
    const Case cases[] = {
        {"above, too far", OneLeader(1), {5, 2, 0}, 3, {0, -2, 0}},
        {"above, already right", OneLeader(1), {5, 2, 0}, 1, {0, 0, 0}},
        {"above, too near", OneLeader(1), {5, 2, 0}, 0.25, {0, 0.75, 0}},
        {"below stays below", OneLeader(1), {5, -2, 0}, -6, {0, 2, 0}},
        {"normtype 2", OneLeader(2), {5, 2, 0}, 3, {0, 0, 0}},
        {"no vertical offset", OneLeader(1, false), {5, 2, 0}, 3, {0, 0, 0}},
        {"no leader index", OneLeader(1, true, false), {5, 2, 0}, 3, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Kit_AnnotationTextList texts = List({Text(kValue, 2, c.y0, 6, 3)});
        ExpectPoint(g5r_dim_normal_text_offset(*c.dim, c.k, texts), c.move, 1e-12);
    }
}

TEST(DimNormalTextOffset, AlongAnArcLeaderOutwards)
{
    Kit_SmartPtr<Kit_Dimension> dim = Angular(kPi);
    Key(*dim, g5r_dim_key_normtype, Kit_Val(1));
    Key(*dim, g5r_dim_key_vertical_offset, Kit_Val(1.0));
    Key(*dim, g5r_dim_key_extend_arc_leader, Kit_Val(1));
    // At the top of the arc, a text 14 to 16 high: 4 outside, brought to 1.
    const Kit_AnnotationTextList texts = List({Text(kValue, -2, 14, 4, 2)});
    ExpectPoint(g5r_dim_normal_text_offset(*dim, Kit_pnt(0, 15, 0), texts), Kit_pnt(0, -3, 0),
                1e-12);
    // An anchor inside the arc keeps the text inside: 1 within the arc.
    const Kit_AnnotationTextList inside = List({Text(kValue, -2, 3, 4, 2)});
    ExpectPoint(g5r_dim_normal_text_offset(*dim, Kit_pnt(0, 4, 0), inside), Kit_pnt(0, 4, 0),
                1e-12);
}

TEST(DimAsmeRadiusOffset, TextEndsAtTheLeaderEndOnItsLine)
{
    // Texts of different widths end at the same point: x 10, centred on y 0.
    for (double width : {6.0, 11.0}) {
        SCOPED_TRACE(width);
        Kit_SmartPtr<Kit_Dimension> dim = OneLeader(5);
        Key(*dim, g5r_dim_key_asme_radius, Kit_Val(1));
        Kit_AnnotationTextList texts = List({Text(kValue, 20, 5, width, 2)});
        const Kit_vec move = g5r_dim_asme_radius_offset(*dim, texts);
        texts.Translate(move);
        ExpectPoint(Corner(texts, 0, 3), Kit_pnt(10, 0, 0), 1e-12);
    }
    // Without the key, or with another normtype: nothing.
    const Kit_AnnotationTextList texts = List({Text(kValue, 20, 5, 6, 2)});
    ExpectPoint(g5r_dim_asme_radius_offset(*OneLeader(5), texts), Kit_pnt());
    Kit_SmartPtr<Kit_Dimension> other = OneLeader(1);
    Key(*other, g5r_dim_key_asme_radius, Kit_Val(1));
    ExpectPoint(g5r_dim_asme_radius_offset(*other, texts), Kit_pnt());
}

TEST(DimCumulateReplaceOffset, StartsAtTheReferencePointCentredAcross)
{
    struct Case {
        const char* name;
        Kit_vec yd;
        double centreY;
    };
    // Along +X from (5, 5) with offset 2: yd on the right of xd puts the
    // text's centre at 2 to the right (y 3), on the left at 2 to the left.
    const Case cases[] = {{"right", {0, -1, 0}, 3}, {"left", {0, 1, 0}, 7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Kit_SmartPtr<Kit_Dimension> dim = NewDimension();
        Key(*dim, g5r_dim_key_cumulate_xdir, Kit_Val(Kit_vec(1, 0, 0)));
        Key(*dim, g5r_dim_key_cumulate_ydir, Kit_Val(c.yd));
        Key(*dim, g5r_dim_key_text_ref_point, Kit_Val(Kit_pnt(5, 5, 0)));
        Key(*dim, g5r_dim_key_vertical_offset, Kit_Val(2.0));
        Kit_AnnotationTextList texts = List({Text(kValue, 0, 0, 4, 2)});
        texts.Translate(g5r_dim_cumulate_replace_offset(*dim, texts));
        ExpectPoint(Corner(texts, 0, 3), Kit_pnt(5, c.centreY, 0), 1e-12);
        dim->GetRecord()->info->RemoveValue(Kit_string(g5r_dim_key_text_ref_point));
        ExpectPoint(g5r_dim_cumulate_replace_offset(*dim, texts), Kit_pnt());
    }
}

}  // namespace
