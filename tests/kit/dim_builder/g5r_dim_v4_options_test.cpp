// The layout options step of the V4 line layouts: text centre, direction
// and anchor of a text on lines in every direction, mirrored frames,
// rotated views, the work keys and their conditions; the rules it is made
// of (offset and text directions, anchors, polar angles); the length
// scaling and the kind fix-up.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "dim_layout_test_support.h"
#include "kit/base/kit_info.h"
#include "kit/base/kit_val.h"
#include "kit/dim_builder/g5r_dim_v4_element_view.h"
#include "kit/dim_builder/g5r_dim_v4_layout.h"

namespace {

using namespace dim_layout_test;
constexpr double kPi = std::numbers::pi;

class DimLayoutOptions : public DrawingStateTest {};

// What the options step worked out, read back from the work keys.
struct Written {
    Kit_pnt centre;
    Kit_vec x;
    int anchor = -1;
};

Written RunOptions(const g5r_V4Element& element, const Kit_pnt& p, const Kit_vec& v)
{
    Kit_AnnotationTextList texts;
    Kit_SmartPtr<Kit_Dimension> slot = Kit_Dimension::Create(9, texts);
    g5r_dim_set_layout_options(element, p, v, slot);
    Written out;
    Kit_SmartPtr<Kit_Info> info = slot->info();
    if (!info) return out;
    Kit_Val value;
    Kit_StatusValue status;
    if (info->GetValue("__kitf_center", value) == 0) out.centre = value.GetPnt(status);
    if (info->GetValue("__kitf_x", value) == 0) out.x = value.GetVec(status);
    if (info->GetValue("__kitf_fpos", value) == 0) out.anchor = value.GetInt(status);
    return out;
}

struct OptionsCase {
    const char* name;
    double viewAngle;
    int kind;
    Kit_pnt attach;  // the first measured point; lineEnd1 is the origin
    Kit_vec v;
    int alignment;
    int positionKind;
    int orientRef;
    int orientMode;
    Kit_pnt wantCentre;  // text point (10, 20), vertical offset 2
    Kit_vec wantX;
    int wantAnchor;
};

TEST_F(DimLayoutOptions, TextCentreDirectionAndAnchor)
{
    const double a = 0.1;
    const std::vector<OptionsCase> cases = {
        // Offset up (towards the line from the measured point below), text
        // along the model X axis, anchored on its middle left.
        {"horizontal line", 0.0, 1, {0, -10, 0}, {1, 0, 0}, 1, 0, 1, 0, {10, 22, 0}, {1, 0, 0}, 3},
        // The line's frame is mirrored: the anchor moves right and the text
        // turns round, which reads left to right again.
        {"right to left", 0.0, 1, {0, -10, 0}, {-1, 0, 0}, 1, 0, 1, 0, {10, 22, 0}, {1, 0, 0}, 5},
        // Along a line pointing down the sheet: the offset lies along the
        // sheet's X axis and points left; the text reads upwards.
        {"vertical down", 0.0, 1, {10, 0, 0}, {0, -1, 0}, 1, 0, 2, 0, {8, 20, 0}, {0, 1, 0}, 7},
        {"centred alignment", 0.0, 1, {10, 0, 0}, {0, 1, 0}, 2, 0, 1, 0, {8, 20, 0}, {1, 0, 0}, 4},
        // The text keeps its own orientation (reference 2, mode 1), so the
        // offset is not turned up the sheet. Measured below the line: a
        // right-handed frame; the text (Z x V) is turned to read rightwards.
        {"not mirrored",
         0.0,
         1,
         {0, -10, 0},
         {std::cos(a), std::sin(a), 0},
         1,
         0,
         2,
         1,
         {10 - 2 * std::sin(a), 20 + 2 * std::cos(a), 0},
         {std::sin(a), -std::cos(a), 0},
         3},
        // Measured above: the offset points down, the frame is mirrored and
        // anchor 3 becomes 5; anchor 2 stays.
        {"mirrored anchor 3 from above",
         0.0,
         1,
         {0, 10, 0},
         {std::cos(a), std::sin(a), 0},
         1,
         0,
         2,
         1,
         {10 + 2 * std::sin(a), 20 - 2 * std::cos(a), 0},
         {std::sin(a), -std::cos(a), 0},
         5},
        {"mirrored anchor 2 kept",
         0.0,
         1,
         {0, 10, 0},
         {std::cos(a), std::sin(a), 0},
         3,
         3,
         2,
         1,
         {10 + 2 * std::sin(a), 20 - 2 * std::cos(a), 0},
         {std::sin(a), -std::cos(a), 0},
         2},
        // A view turned a quarter: a line along -Y of the model runs along
        // the sheet's X axis, so its text is not turned round; the offset
        // points up the sheet, which is +X of the model.
        {"quarter-turned view",
         kPi / 2,
         2,
         {0, 0, 0},
         {0, -1, 0},
         1,
         0,
         0,
         0,
         {12, 20, 0},
         {0, -1, 0},
         7},
    };
    for (const OptionsCase& c : cases) {
        SCOPED_TRACE(c.name);
        g5r_drw_set_view_angle(c.viewAngle);
        g5r_V4Element element;
        g5r_DimV4View e(element);
        e.dimKind = c.kind;
        e.attachPoint1 = c.attach;
        e.textVerticalOffset = 2.0;
        e.textAlignment = c.alignment;
        e.textPositionKind = c.positionKind;
        e.orientRef = c.orientRef;
        e.orientMode = c.orientMode;
        const Written w = RunOptions(element, Kit_pnt(10, 20, 0), c.v);
        EXPECT_TRUE(Near(w.centre, c.wantCentre));
        EXPECT_TRUE(Near(w.x, c.wantX));
        EXPECT_EQ(w.anchor, c.wantAnchor);
    }
}

TEST_F(DimLayoutOptions, AnchorModeOneIgnoresTheAlignment)
{
    g5r_V4Element element;
    g5r_DimV4View e(element);
    e.dimKind = 2;
    e.textAlignment = 3;
    e.textPositionKind = 3;
    EXPECT_EQ(RunOptions(element, Kit_pnt(), Kit_vec(1, 0, 0)).anchor, 2);
    e.textAnchorMode = 1;  // alignment 0: no row-3 anchor, the centre
    EXPECT_EQ(RunOptions(element, Kit_pnt(), Kit_vec(1, 0, 0)).anchor, 4);
}

// Which keys are written, by the element's flags.
struct KeysCase {
    const char* name;
    bool allFlags;
    std::vector<std::string> present;
    std::vector<std::string> absent;
};

TEST_F(DimLayoutOptions, WorkKeysFollowTheFlags)
{
    const std::vector<std::string> always = {"__kitf_center",       "__kitf_x",
                                             "__kitf_fpos",         "__kitf_DualValPosition",
                                             "__kitf_normtype",     "SemanticTextVerticalOffSet",
                                             "SemanticTextRefPoint"};
    const std::vector<std::string> flagged = {"__kitf_frame",
                                              "__kitf_active_prolonge",
                                              "__kitf_active_removelines",
                                              "__kitf_active_cumulate_replace_xdir",
                                              "__kitf_active_cumulate_replace_ydir",
                                              "HasFakeDim"};
    const std::vector<std::string> tooSmall = {"__kitf_active_autotextiftoosmall",
                                               "__kitf_active_iftoosmall_sensout"};

    for (bool all : {false, true}) {
        SCOPED_TRACE(all ? "every flag" : "no flag");
        g5r_drw_set_view_scale(2.0);
        g5r_V4Element element;
        g5r_DimV4View e(element);
        e.dimKind = 1;
        e.textVerticalOffset = 1.5;
        e.minTextClearance = 4.0;
        e.textSide = 2;
        e.dualValuePosition = 3;
        e.normType = 5;
        e.framed = all;
        e.textPositionKind = all ? 2 : 0;
        e.lineRemovalMode = all ? 2 : 1;
        e.cumulated = all;
        e.fakeDimension = all;
        e.noAutoMove = all;  // the text may move out only without the flags

        Kit_AnnotationTextList texts;
        Kit_SmartPtr<Kit_Dimension> slot = Kit_Dimension::Create(9, texts);
        // A key already there is replaced.
        slot->GetRecord()->info = Kit_Info::create();
        slot->info()->SetValue("__kitf_fpos", Kit_Val(99));
        g5r_dim_set_layout_options(element, Kit_pnt(1, 2, 0), Kit_vec(1, 0, 0), slot);
        Kit_SmartPtr<Kit_Info> info = slot->info();
        ASSERT_TRUE(info);
        Kit_Val value;
        Kit_StatusValue status;
        for (const std::string& key : always)
            EXPECT_EQ(info->GetValue(key.c_str(), value), 0) << key;
        for (const std::string& key : flagged)
            EXPECT_EQ(info->GetValue(key.c_str(), value) == 0, all) << key;
        for (const std::string& key : tooSmall)
            EXPECT_EQ(info->GetValue(key.c_str(), value) == 0, !all) << key;

        // Position kind 2 without an alignment centres the text.
        ASSERT_EQ(info->GetValue("__kitf_fpos", value), 0);
        EXPECT_EQ(value.GetInt(status), all ? 4 : 3);
        ASSERT_EQ(info->GetValue("__kitf_DualValPosition", value), 0);
        EXPECT_EQ(value.GetInt(status), 3);
        ASSERT_EQ(info->GetValue("__kitf_normtype", value), 0);
        EXPECT_EQ(value.GetInt(status), 5);
        ASSERT_EQ(info->GetValue("SemanticTextVerticalOffSet", value), 0);
        EXPECT_EQ(value.GetDouble(status), 1.5);
        ASSERT_EQ(info->GetValue("SemanticTextRefPoint", value), 0);
        EXPECT_TRUE(Near(value.GetPnt(status), Kit_pnt(1, 2, 0)));
        if (all) {
            ASSERT_EQ(info->GetValue("__kitf_frame", value), 0);
            EXPECT_EQ(value.GetDouble(status), 1.5);
            ASSERT_EQ(info->GetValue("__kitf_active_cumulate_replace_xdir", value), 0);
            EXPECT_TRUE(Near(value.GetVec(status), Kit_vec(1, 0, 0)));
            // A cumulated element offsets by Z x V.
            ASSERT_EQ(info->GetValue("__kitf_active_cumulate_replace_ydir", value), 0);
            EXPECT_TRUE(Near(value.GetVec(status), Kit_vec(0, 1, 0)));
        } else {
            // The clearance is a sheet length: scaled here, once.
            ASSERT_EQ(info->GetValue("__kitf_active_autotextiftoosmall", value), 0);
            EXPECT_EQ(value.GetDouble(status), 8.0);
            ASSERT_EQ(info->GetValue("__kitf_active_iftoosmall_sensout", value), 0);
            EXPECT_EQ(value.GetInt(status), 2);
        }
    }
}

TEST_F(DimLayoutOptions, TextOffTheLineOrOnALeaderIsNotMovedOut)
{
    for (int which = 0; which < 2; ++which) {
        g5r_V4Element element;
        g5r_DimV4View e(element);
        (which == 0 ? e.onLeader : e.textOffLine) = true;
        Kit_AnnotationTextList texts;
        Kit_SmartPtr<Kit_Dimension> slot = Kit_Dimension::Create(9, texts);
        g5r_dim_set_layout_options(element, Kit_pnt(), Kit_vec(1, 0, 0), slot);
        Kit_Val value;
        EXPECT_NE(slot->info()->GetValue("__kitf_active_autotextiftoosmall", value), 0);
        EXPECT_NE(slot->info()->GetValue("__kitf_active_iftoosmall_sensout", value), 0);
    }
}

TEST_F(DimLayoutOptions, EmptySlotWritesNothing)
{
    g5r_V4Element element;
    g5r_DimV4View(element).dimKind = 1;
    Kit_SmartPtr<Kit_Dimension> slot;
    g5r_dim_set_layout_options(element, Kit_pnt(1, 1, 0), Kit_vec(0, 0, 0), slot);
    EXPECT_FALSE(slot);
}

TEST_F(DimLayoutOptions, AsmeOptions)
{
    Kit_AnnotationTextList texts;
    Kit_SmartPtr<Kit_Dimension> slot = Kit_Dimension::Create(9, texts);
    slot->GetRecord()->info = Kit_Info::create();
    slot->info()->SetValue("__kitf_active_iftoosmall_sensout", Kit_Val(1));
    EXPECT_EQ(g5r_dim_set_asme_options(slot), 0);
    Kit_Val value;
    Kit_StatusValue status;
    ASSERT_EQ(slot->info()->GetValue("__kitf_active_ASME_radiusmove", value), 0);
    EXPECT_EQ(value.GetInt(status), 0);
    ASSERT_EQ(slot->info()->GetValue("__kitf_active_halfdim_mul2", value), 0);
    EXPECT_EQ(value.GetInt(status), 0);
    EXPECT_NE(slot->info()->GetValue("__kitf_active_iftoosmall_sensout", value), 0);
    Kit_SmartPtr<Kit_Dimension> empty;
    EXPECT_EQ(g5r_dim_set_asme_options(empty), 0);
}

// ---------------------------------------------------------------------------
// The rules.

TEST_F(DimLayoutOptions, OffsetDirectionByMode)
{
    struct Case {
        const char* name;
        int kind;
        bool cumulated;
        int mode;
        Kit_vec want;
    };
    // V = (1, 0, 0); kind 1 measures from (3, -4) to the line end (0, 0).
    const std::vector<Case> cases = {
        {"Z x V", 2, false, 1, {0, 1, 0}},
        {"V x Z", 2, false, 0, {0, -1, 0}},
        {"cumulated is Z x V whatever the mode", 2, true, 0, {0, 1, 0}},
        {"measured side of kind 1", 1, false, -1, {0, 1, 0}},
        {"other kinds take Z x V", 3, false, -1, {0, 1, 0}},
        {"unknown mode", 2, false, 7, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g5r_V4Element element;
        g5r_DimV4View e(element);
        e.dimKind = c.kind;
        e.cumulated = c.cumulated;
        e.attachPoint1 = Kit_pnt(3, -4, 0);
        EXPECT_TRUE(Near(g5r_dim_offset_direction(element, Kit_vec(1, 0, 0), c.mode), c.want));
    }
    // Measured point above a slanted line: the unit part of (end - point)
    // across the line.
    g5r_V4Element element;
    g5r_DimV4View e(element);
    e.dimKind = 1;
    e.attachPoint1 = Kit_pnt(0, 2, 0);
    const Kit_vec v(std::sqrt(0.5), std::sqrt(0.5), 0);
    EXPECT_TRUE(Near(g5r_dim_offset_direction(element, v, -1),
                     Kit_vec(std::sqrt(0.5), -std::sqrt(0.5), 0)));
}

TEST_F(DimLayoutOptions, TextDirectionByReferenceAndMode)
{
    struct Case {
        const char* name;
        double viewAngle;
        Kit_vec v;
        Kit_vec q;
        int reference;
        int mode;
        double angle;
        Kit_vec want;
    };
    const double s = std::sqrt(0.5);
    const std::vector<Case> cases = {
        {"model X along V", 0, {1, 0, 0}, {}, 1, 0, 0, {1, 0, 0}},
        {"model X against V turns", 0, {-1, 0.2, 0}, {}, 1, 0, 0, {-1, 0, 0}},
        {"sheet X of a turned view", kPi / 2, {0, -1, 0}, {}, 0, 0, 0, {0, -1, 0}},
        {"Q as it is", 0, {1, 0, 0}, {0, -1, 0}, 2, 0, 0, {0, -1, 0}},
        {"mode 2 turns Q to V", 0, {1, 0, 0}, {-1, 0, 0}, 2, 2, 0, {1, 0, 0}},
        {"mode 3 across the reference", 0, {0, -1, 0}, {}, 1, 3, 0, {0, -1, 0}},
        {"mode 1 a right angle", 0, {1, 0, 0}, {}, 1, 1, 0, {0, 1, 0}},
        {"mode 4 the angle", 0, {1, 0, 0}, {}, 1, 4, kPi / 4, {s, s, 0}},
        {"unknown reference", 0, {1, 0, 0}, {}, 5, 0, 0, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g5r_drw_set_view_angle(c.viewAngle);
        g5r_V4Element element;
        g5r_DimV4View(element).dimKind = 2;
        EXPECT_TRUE(Near(g5r_dim_text_direction(element, c.v, c.q, c.reference, c.mode, c.angle, 1),
                         c.want));
    }
}

TEST_F(DimLayoutOptions, OffsetTurnedUpTheSheet)
{
    struct Case {
        const char* name;
        double viewAngle;
        Kit_vec n;
        Kit_vec want;
    };
    const std::vector<Case> cases = {
        {"down becomes up", 0, {0, -1, 0}, {0, 1, 0}},
        {"up stays", 0, {0.6, 0.8, 0}, {0.6, 0.8, 0}},
        {"along sheet X points left", 0, {1, 0, 0}, {-1, 0, 0}},
        {"left stays left", 0, {-1, 0, 0}, {-1, 0, 0}},
        // Turned a quarter: the sheet's up is the model's +X.
        {"turned view", kPi / 2, {-1, 0, 0}, {1, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g5r_drw_set_view_angle(c.viewAngle);
        g5r_V4Element element;
        Kit_vec n = c.n;
        g5r_dim_orient_offset_up(element, n);
        EXPECT_TRUE(Near(n, c.want));
    }
    g5r_V4Element element;
    g5r_DimV4View e(element);
    e.orientRef = 2;
    e.orientMode = 1;
    Kit_vec n(0, -1, 0);
    g5r_dim_orient_offset_up(element, n);
    EXPECT_TRUE(Near(n, Kit_vec(0, -1, 0)));
}

TEST_F(DimLayoutOptions, TextAnchors)
{
    struct Case {
        Kit_vec v;
        int alignment;
        int positionKind;
        int want;
    };
    const std::vector<Case> cases = {
        {{1, 0.2, 0}, 1, 0, 3},  {{0.2, 1, 0}, 1, 0, 1},  {{-1, 0.2, 0}, 3, 0, 5},
        {{0.2, -1, 0}, 1, 0, 7}, {{1, -0.2, 0}, 1, 0, 3}, {{0.2, 1, 0}, 2, 0, 4},
        {{0, 0, 0}, 1, 0, 4},    {{1, 0, 0}, 1, 3, 0},    {{1, 0, 0}, 2, 3, 1},
        {{1, 0, 0}, 3, 3, 2},    {{1, 0, 0}, 0, 3, 4},    {{1, 0, 0}, 1, 2, 3},
        {{1, 0, 0}, 3, 2, 5},    {{1, 0, 0}, 2, 2, 4},    {{1, 0, 0}, 1, 1, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Str(c.v) + " alignment " + std::to_string(c.alignment) + " kind " +
                     std::to_string(c.positionKind));
        EXPECT_EQ(g5r_dim_text_anchor(c.v, c.alignment, c.positionKind), c.want);
    }
}

TEST_F(DimLayoutOptions, PolarAngles)
{
    struct Case {
        Kit_pnt origin;
        Kit_vec x;
        Kit_vec y;
        Kit_pnt w;
        double want;
    };
    const Kit_vec X(1, 0, 0);
    const Kit_vec Y(0, 1, 0);
    const std::vector<Case> cases = {
        {{}, X, Y, {2, 0, 0}, 0.0},
        {{}, X, Y, {0, 2, 0}, kPi / 2},
        {{}, X, Y, {-2, 0, 0}, kPi},
        {{}, X, Y, {0, -2, 0}, 3 * kPi / 2},
        {{}, X, Y, {1, -1, 0}, 7 * kPi / 4},
        {{}, X, Y, {-1, 1, 0}, 3 * kPi / 4},
        {{}, X, Y, {}, 0.0},
        // Frame at (1, 1) turned a quarter: (1, 2) lies on its X axis.
        {{1, 1, 0}, {0, 1, 0}, {-1, 0, 0}, {1, 2, 0}, 0.0},
        {{1, 1, 0}, {0, 1, 0}, {-1, 0, 0}, {2, 1, 0}, 3 * kPi / 2},
        // A flat frame has no angles.
        {{}, X, X, {0, 1, 0}, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Str(c.w));
        EXPECT_NEAR(g5r_dim_polar_angle(c.origin, c.x, c.y, c.w), c.want, kTol);
    }
}

TEST_F(DimLayoutOptions, ScaleLengthsTouchesTheSixteenLengthsOnly)
{
    g5r_V4Element element;
    g5r_DimV4View e(element);
    std::vector<double*> scaled = {
        &e.blanking1,    &e.blanking2,          &e.overrun1,           &e.overrun2,
        &e.leaderLength, &e.textShift,          &e.textVerticalOffset, &e.jogShift,
        &e.jogDepth,     &e.outsideArrowLength, &e.leaderFirstLength,  &e.auxLength1,
        &e.auxLength2,   &e.terminatorSize[0],  &e.terminatorSize[1],  &e.terminatorSize[2]};
    std::vector<double*> kept = {
        &e.radiusOutsideLength, &e.minTextClearance, &e.textLength,        &e.jogAngle,
        &e.orientAngle,         &e.leaderAngle,      &e.terminatorAngle[0]};
    double value = 1.0;
    for (double* d : scaled) *d = value++;
    for (double* d : kept) *d = value++;
    EXPECT_EQ(&g5r_dim_scale_lengths(element, 2.5), &element);
    value = 1.0;
    for (double* d : scaled) EXPECT_EQ(*d, 2.5 * value++);
    for (double* d : kept) EXPECT_EQ(*d, value++);
}

TEST_F(DimLayoutOptions, KindFixup)
{
    g5r_V4Element element;
    g5r_DimV4View e(element);
    e.dimKind = 2;
    e.subKind = 1;
    EXPECT_EQ(g5r_dim_kind_fixup(element), 0);
    EXPECT_EQ(e.dimKind, 2);
    e.subKind = 2;
    EXPECT_EQ(g5r_dim_kind_fixup(element), 1);
    EXPECT_EQ(e.dimKind, 3);
}

}  // namespace
