#pragma once
// Small library curves and surfaces with known shapes for the tests.

#include <cmath>
#include <vector>

#include "kit/nurbs_approx/ci_surface.h"

namespace ci_test {

inline Kit_Ci_MAT_MPOINT Column(const std::vector<Kit_Ci_M_POINT>& points)
{
    Kit_Ci_MAT_MPOINT out(static_cast<int>(points.size()), 1);
    for (std::size_t i = 0; i < points.size(); ++i) out[static_cast<int>(i)] = points[i];
    return out;
}

inline Kit_Ci_C_NURBS Curve(int p, const std::vector<Kit_Ci_M_POINT>& points,
                            const std::vector<double>& knots)
{
    return Kit_Ci_C_NURBS(p, Column(points), Kit_Ci_MAT_DOUBLE::column(knots));
}

// The quarter of the unit circle in the first quadrant, degree 2.
inline Kit_Ci_C_NURBS QuarterCircle()
{
    const double h = std::sqrt(0.5);
    return Curve(2, {{1, 0, 0, 1}, {1, 1, 0, h}, {0, 1, 0, 1}}, {0, 0, 1, 1});
}

// A cubic with two spans (interior knot 0.4) in space.
inline Kit_Ci_C_NURBS TwoSpanCubic(double middleWeight = 1.0)
{
    return Curve(3,
                 {{0, 0, 0, 1}, {1, 2, 0, 1}, {2, -1, 1, middleWeight}, {4, 0, 2, 1}, {5, 3, 0, 1}},
                 {0, 0, 0, 0.4, 1, 1, 1});
}

// Surface from a net given row by row (rows along u), weights 1 unless given.
inline std::unique_ptr<Kit_Ci_S_NURBS> Surface(int p, int q,
                                               const std::vector<std::vector<Kit_Ci_M_POINT>>& rows,
                                               const std::vector<double>& uKnots,
                                               const std::vector<double>& vKnots)
{
    Kit_Ci_MAT_MPOINT net(static_cast<int>(rows.size()), static_cast<int>(rows[0].size()));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        for (std::size_t j = 0; j < rows[i].size(); ++j) {
            net.at(static_cast<int>(i), static_cast<int>(j)) = rows[i][j];
        }
    }
    return Kit_Ci_S_NURBS::cree(p, q, std::move(net), Kit_Ci_MAT_DOUBLE::column(uKnots),
                                Kit_Ci_MAT_DOUBLE::column(vKnots));
}

// One eighth of the unit sphere: u from the equator (0) to the pole (1),
// v a quarter turn about z; row u = 1 collapses into the pole.
inline std::unique_ptr<Kit_Ci_S_NURBS> SphereOctant()
{
    const double h = std::sqrt(0.5);
    const double r[3] = {1, 1, 0}, z[3] = {0, 1, 1}, a[3] = {1, h, 1};
    const double cx[3] = {1, 1, 0}, cy[3] = {0, 1, 1}, b[3] = {1, h, 1};
    std::vector<std::vector<Kit_Ci_M_POINT>> rows(3);
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            rows[static_cast<std::size_t>(i)].emplace_back(r[i] * cx[j], r[i] * cy[j], z[i],
                                                           a[i] * b[j]);
        }
    }
    return Surface(2, 2, rows, {0, 0, 1, 1}, {0, 0, 1, 1});
}

// A wavy bicubic-by-quadratic surface over [0, 2] x [0, 1] with an interior
// u knot at 0.5.
inline std::unique_ptr<Kit_Ci_S_NURBS> Wavy()
{
    std::vector<std::vector<Kit_Ci_M_POINT>> rows;
    for (int i = 0; i < 5; ++i) {
        std::vector<Kit_Ci_M_POINT> row;
        for (int j = 0; j < 3; ++j) {
            row.emplace_back(i, j * 1.5, ((i * 7 + j * 3) % 5) * 0.4 - 0.6, 1.0);
        }
        rows.push_back(row);
    }
    return Surface(3, 2, rows, {0, 0, 0, 0.5, 2, 2, 2}, {0, 0, 1, 1});
}

// Sum of N(i, p)(t) P_i over the full clamped vector, by the basis
// recursion alone: the reference for the de Boor evaluation.
inline Kit_Ci_POINT ByBasis(const Kit_Ci_C_NURBS& curve, double t)
{
    Kit_Ci_C_BSPLINE basis(curve);
    basis.etend_vecteur_nodal();
    double x = 0, y = 0, z = 0, w = 0;
    for (int i = 0; i < curve.nb_points(); ++i) {
        const double n = basis.fonction_base(i + 1, curve.degre(), t);
        const Kit_Ci_M_POINT& c = curve.points()[i];
        x += n * c.w * c.x;
        y += n * c.w * c.y;
        z += n * c.w * c.z;
        w += n * c.w;
    }
    return {x / w, y / w, z / w};
}

}  // namespace ci_test
