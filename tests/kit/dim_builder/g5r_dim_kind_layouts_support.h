/*
 * Test layouts are checked here by building an element, reading back the leaders of the resulting
 * dimension, and comparing them with expected geometry. DistinctTerminators fills the element, and
 * TerminatorOf computes from the index alone what a leader made from it must report, so a layout
 * that picks the wrong index shows up. The readers turn curve records and work keys into plain
 * values and return an empty list or nullopt when there is nothing to read, leaving the verdict to
 * the Expect helpers or the test. DimKindTest puts the shared view scale and angle back to neutral
 * around each test.
 */
#pragma once
// What the tests of the radius, diameter, angular and chamfer layouts share:
// an element with distinct terminators per index, and readers of the
// dimension they build (leaders, arcs, polylines, work keys).
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "kit/annotations/kit_dimension.h"
#include "kit/annotations/kit_leader.h"
#include "kit/base/kit_info.h"
#include "kit/base/kit_pnt.h"
#include "kit/base/kit_smartptr.h"
#include "kit/base/kit_val.h"
#include "kit/dim_builder/g5r_dim_kind_layout_steps.h"
#include "kit/dim_builder/g5r_dim_kind_layouts.h"
#include "kit/dim_builder/g5r_dim_v4_element_view.h"
#include "kit/drawings/g5r_drawing_state.h"
#include "kit/records/st_curve_records.h"
#include "kit/records/st_vector.h"
#include "kit/text/g5r_text_state.h"

namespace dim_kinds_test {

using Element = g5r_V4Element;
using Dim = Kit_SmartPtr<Kit_Dimension>;

constexpr double kPi = std::numbers::pi;
constexpr double kTol = 1e-9;

inline Kit_pnt P(double x, double y) { return Kit_pnt(x, y, 0.0); }

inline std::string Str(const Kit_pnt& p)
{
    std::ostringstream out;
    out << "(" << p.x << ", " << p.y << ", " << p.z << ")";
    return out.str();
}

inline ::testing::AssertionResult Near(const Kit_pnt& actual, const Kit_pnt& expected,
                                       double tol = kTol)
{
    if (actual.IsEqual(expected, tol)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << Str(actual) << " is not " << Str(expected);
}

inline ::testing::AssertionResult NearAll(const std::vector<Kit_pnt>& actual,
                                          const std::vector<Kit_pnt>& expected, double tol = kTol)
{
    std::ostringstream out;
    // Sizes are compared first, and the loop runs only while ok holds, so expected[i] is never
    // read past its end when the lists differ in length.
    bool ok = actual.size() == expected.size();
    for (std::size_t i = 0; ok && i < actual.size(); ++i) ok = actual[i].IsEqual(expected[i], tol);
    if (ok) return ::testing::AssertionSuccess();
    out << "[";
    for (const Kit_pnt& p : actual) out << Str(p) << " ";
    out << "] is not [";
    for (const Kit_pnt& p : expected) out << Str(p) << " ";
    out << "]";
    return ::testing::AssertionFailure() << out.str();
}

// Terminator codes 1, 2, 3 with sizes 2, 3, 4 and opening angles of 60
// degrees: by the angle rule the widths are s cos 30 and the heights s, and
// the types are those codes, so every leader tells its terminator index.
inline void DistinctTerminators(Element& e)
{
    // The element is written only through this view, so the view has to refer to the element's own
    // data for the caller to see the values.
    g5r_DimV4View v(e);
    for (std::size_t i = 0; i < 3; ++i) {
        v.terminatorCode[i] = static_cast<int>(i) + 1;
        v.terminatorSize[i] = static_cast<double>(i) + 2.0;
        v.terminatorAngle[i] = kPi / 3.0;
    }
}

// Expected terminator of one leader. Type 0 stands for no terminator, and the width and height are
// then not compared.
struct Terminator {
    int type;
    double width;
    double height;
};
// What terminator index i of DistinctTerminators gives; type 0 when the
// leader was made without one.
inline Terminator TerminatorOf(int index, bool with = true)
{
    // Index 1 gives s = 3, so type 2, width 3 cos 30 = 2.598 and height 3. Without a terminator
    // only the type changes to 0; the sizes are still filled in.
    const double s = index + 2.0;
    return {with ? index + 1 : 0, s * std::cos(kPi / 6.0), s};
}

inline void ExpectTerminator(const Kit_SmartPtr<Kit_Leader>& leader, const Terminator& t)
{
    double width = 0, height = 0;
    Kit_pnt anchor;
    // Starts at -1 so that a type left unwritten cannot pass for 0, the expected value of a leader
    // without a terminator.
    int type = -1;
    leader->GetTerminatorInfo(width, height, anchor, type);
    EXPECT_EQ(type, t.type);
    if (t.type != 0) {
        EXPECT_NEAR(width, t.width, 1e-9);
        EXPECT_NEAR(height, t.height, 1e-9);
    }
}

// The points of a straight leader: its anchor first, then the rest.
inline std::vector<Kit_pnt> LeaderPoints(const Kit_SmartPtr<Kit_Leader>& leader)
{
    std::vector<Kit_pnt> points;
    const St_polyline* line = leader->GetPolylineRecord();
    // A leader without a polyline record gives an empty list, which NearAll then reports as a
    // mismatch with any non-empty expectation.
    if (!line) return points;
    for (int i = 0; i < line->count; ++i) {
        const St_coords* c = line->points[i];
        points.emplace_back(c->x, c->y, c->z);
    }
    return points;
}

inline std::vector<Kit_pnt> RecordPoints(const St_polyline* line)
{
    std::vector<Kit_pnt> points;
    // The null test sits in the loop condition, so a missing record gives an empty list.
    for (int i = 0; line && i < line->count; ++i)
        points.emplace_back(line->points[i]->x, line->points[i]->y, line->points[i]->z);
    return points;
}

// Plain values of an arc leader. The -1 defaults of radius and sense match no real arc.
struct Arc {
    Kit_pnt anchor;
    Kit_pnt end;
    Kit_pnt centre;
    double radius = -1;
    int sense = -1;
};

inline std::optional<Arc> ArcOf(const Kit_SmartPtr<Kit_Leader>& leader)
{
    const St_trimmed_curve* arc = leader->GetArcRecord();
    // The kind is tested before item is cast, because static_cast does not check what the pointer
    // refers to.
    if (!arc || !arc->basis_curve || arc->basis_curve->kind != 111) return std::nullopt;
    const auto* circle = static_cast<const St_conic*>(arc->basis_curve->item);
    St_frame frame;
    if (!circle || !st_placement_frame(circle->position, &frame)) return std::nullopt;
    Arc a;
    // The anchor comes from the leader itself, while the end is taken from the second trim and the
    // centre from the origin of the circle's placement.
    a.anchor = leader->GetAnchorPoint();
    // If the second trim holds no point, end keeps its default value and the arc is still
    // returned.
    if (const St_coords* p = arc->trim2[0].point()) a.end = Kit_pnt(p->x, p->y, p->z);
    a.centre = Kit_pnt(frame.origin[0], frame.origin[1], frame.origin[2]);
    a.radius = circle->first;
    a.sense = arc->sense;
    return a;
}

// Leader i of the dimension is an arc from the anchor to the end about the
// centre, of the sense, with the terminator.
inline void ExpectArc(const Dim& dim, int i, const Kit_pnt& anchor, const Kit_pnt& end,
                      const Kit_pnt& centre, double radius, int sense, const Terminator& t,
                      double tol = 1e-9)
{
    SCOPED_TRACE("arc leader " + std::to_string(i));
    // A failed ASSERT leaves only this helper, not the calling test. It has to come before
    // GetLeader so that an index past the last leader is not read.
    ASSERT_LT(i, dim->GetNumLeaders());
    const auto arc = ArcOf(dim->GetLeader(i));
    // Must stay an ASSERT: the lines below dereference the optional.
    ASSERT_TRUE(arc.has_value());
    EXPECT_TRUE(Near(arc->anchor, anchor, tol));
    EXPECT_TRUE(Near(arc->end, end, tol));
    EXPECT_TRUE(Near(arc->centre, centre, tol));
    EXPECT_NEAR(arc->radius, radius, tol);
    EXPECT_EQ(arc->sense, sense);
    ExpectTerminator(dim->GetLeader(i), t);
}

// The expected points include the anchor as the first one, so a leader from (0, 0) to (5, 0) is
// given as both points.
inline void ExpectLeader(const Dim& dim, int i, const std::vector<Kit_pnt>& points,
                         const Terminator& t, double tol = 1e-9)
{
    SCOPED_TRACE("leader " + std::to_string(i));
    ASSERT_LT(i, dim->GetNumLeaders());
    EXPECT_TRUE(NearAll(LeaderPoints(dim->GetLeader(i)), points, tol));
    ExpectTerminator(dim->GetLeader(i), t);
}

// Gives nullopt both when the dimension has no info and when GetValue returns a non-zero status
// for the key.
inline std::optional<Kit_Val> Key(const Dim& dim, const char* key)
{
    Kit_SmartPtr<Kit_Info> info = dim->info();
    if (!info) return std::nullopt;
    Kit_Val value;
    if (info->GetValue(Kit_string(key), value) != 0) return std::nullopt;
    return value;
}

// An absent key and a value that GetInt reports a non-zero status for both give nullopt, so a test
// cannot tell the two apart by the result.
inline std::optional<int> IntKey(const Dim& dim, const char* key)
{
    auto v = Key(dim, key);
    if (!v) return std::nullopt;
    Kit_StatusValue status = 0;
    const int i = v->GetInt(status);
    if (status != 0) return std::nullopt;
    return i;
}

inline std::optional<Kit_pnt> PointKey(const Dim& dim, const char* key)
{
    auto v = Key(dim, key);
    if (!v) return std::nullopt;
    Kit_StatusValue status = 0;
    const Kit_pnt p = v->GetPnt(status);
    if (status != 0) return std::nullopt;
    return p;
}

// Unscaled view, unrotated view.
class DimKindTest : public ::testing::Test {
protected:
    // The view settings live outside the fixture, so they are reset before the test, in case
    // earlier code changed them, and again afterwards, so that a test may set its own scale or
    // angle without affecting later ones.
    void SetUp() override
    {
        g5r_drw_reset_view_scale();
        g5r_drw_set_view_angle(0.0);
    }
    void TearDown() override
    {
        g5r_drw_reset_view_scale();
        g5r_drw_set_view_angle(0.0);
    }
};

}  // namespace dim_kinds_test
