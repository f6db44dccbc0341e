#pragma once
// Small helpers of the V4 line layout tests: point comparison with a
// readable failure, point tables, and the drawing state (view angle and
// scale) put back after every test.

#include <gtest/gtest.h>

#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

#include "kit/annotations/kit_dimension.h"
#include "kit/annotations/kit_leader.h"
#include "kit/base/kit_pnt.h"
#include "kit/base/kit_tab.h"
#include "kit/dim_builder/g5r_dim_v4_lines.h"
#include "kit/drawings/g5r_drawing_state.h"
#include "kit/text/g5r_text_state.h"

namespace dim_layout_test {

constexpr double kTol = 1e-9;

inline std::string Str(const Kit_pnt& p)
{
    std::ostringstream out;
    out << "(" << p.x << ", " << p.y << ", " << p.z << ")";
    return out.str();
}

inline ::testing::AssertionResult Near(const Kit_pnt& got, const Kit_pnt& want, double tol = kTol)
{
    if ((got - want).Norm() <= tol) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got " << Str(got) << ", want " << Str(want);
}

inline Kit_tab<Kit_pnt> Pts(std::initializer_list<Kit_pnt> points)
{
    Kit_tab<Kit_pnt> out;
    for (const Kit_pnt& p : points) out.push_back(p);
    return out;
}

inline ::testing::AssertionResult SamePoints(const Kit_tab<Kit_pnt>& got,
                                             const std::vector<Kit_pnt>& want, double tol = kTol)
{
    std::ostringstream all;
    for (const Kit_pnt& p : got) all << Str(p) << " ";
    if (got.size() != want.size())
        return ::testing::AssertionFailure()
               << got.size() << " points " << all.str() << ", want " << want.size();
    for (std::uint32_t i = 0; i < got.size(); ++i)
        if ((got[i] - want[i]).Norm() > tol)
            return ::testing::AssertionFailure()
                   << "point " << i << " of " << all.str() << "want " << Str(want[i]);
    return ::testing::AssertionSuccess();
}

// The whole polyline of leader i: its anchor, then its points.
inline Kit_tab<Kit_pnt> LeaderLine(const Kit_Dimension& dimension, int i)
{
    Kit_pnt anchor;
    Kit_tab<Kit_pnt> points;
    g5r_dim_get_leader_data(dimension, i, nullptr, nullptr, &anchor, nullptr, &points, nullptr,
                            nullptr, nullptr, nullptr);
    Kit_tab<Kit_pnt> line;
    line.push_back(anchor);
    for (const Kit_pnt& p : points) line.push_back(p);
    return line;
}

// Puts the view angle and scale back to an unrotated, unscaled view.
class DrawingStateTest : public ::testing::Test {
protected:
    void SetUp() override { Restore(); }
    void TearDown() override { Restore(); }
    static void Restore()
    {
        g5r_drw_set_view_angle(0.0);
        g5r_drw_reset_view_scale();
    }
};

}  // namespace dim_layout_test
