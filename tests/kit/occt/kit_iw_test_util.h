#pragma once
// Shapes for the bridge tests, a fixture that starts and ends the bridge,
// and a catcher of what the bridge reports.

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "kit/base/kit_failure_report.h"

#include "kit/occt/kit_iw_bridge.h"
#include "tests/kit/occt/kit_iw_kernel_view.h"
#include "tests/kit/surfaces/surface_test_util.h"

namespace iw_test {

using namespace surface_test;

// A quarter of the cylinder of radius r about z, from angle 0 to 90
// degrees in U (rational quadratic) and height 0 to h in V.
inline Kit_SmartPtr<Kit_NurbsSurface> CylinderQuarter(double r, double h)
{
    const double w = std::sqrt(0.5);
    const Kit_pnt arc[3] = {{r, 0, 0}, {r, r, 0}, {0, r, 0}};
    std::vector<Kit_pnt> points;
    std::vector<double> weights;
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 2; ++j) {
            points.emplace_back(arc[i].x, arc[i].y, j * h);
            weights.push_back(i == 1 ? w : 1.0);
        }
    }
    return Kit_NurbsSurface::Create(2, 1, Tab<double>({0, 1}), Tab<double>({0, 1}), Mults({3, 3}),
                                    Mults({2, 2}), Net(points, 3), Rows(weights, 3),
                                    kitClassNurbsSurface);
}

// A straight parameter-space curve from (u0, v0) to (u1, v1).
inline Kit_SmartPtr<Kit_Curve> PLine(double u0, double v0, double u1, double v1)
{
    return Kit_SmartPtr<Kit_Curve>(
        curve_test::Nurbs(1, {0, 1}, {2, 2}, {{u0, v0, 0}, {u1, v1, 0}}));
}

class Bridge : public ::testing::Test {
protected:
    void SetUp() override
    {
        kit_iw_state().reset();
        kit_iw_init_context();
    }
    void TearDown() override { kit_iw_state().reset(); }
};

}  // namespace iw_test
