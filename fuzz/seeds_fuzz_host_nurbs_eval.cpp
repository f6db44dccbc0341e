// Seeds of the host NURBS evaluation: kit NURBS surfaces read off as the
// import reads them (a rational one with uneven knots, a plain bicubic one),
// and the records of damaged files that once made the host read past its
// arrays: fewer poles than degree + 1, knots not what degree + poles + 1
// make, degenerate knots, multiplicities above degree + 1, parameters at the
// last knot, outside the knots and not finite.
#include <cmath>
#include <limits>
#include <vector>

#include "fuzz/fuzz_host_nurbs_eval.h"
#include "fuzz/fuzz_seeds.h"
#include "kit/base/kit_tab.h"
#include "kit/surfaces/kit_nurbssurface.h"

namespace {

// The parameters of every seed: inside, at both ends, outside, not finite.
std::vector<std::array<double, 2>> Parameters(double u0, double u1, double v0, double v1)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    return {{(2 * u0 + u1) / 3, (v0 + 2 * v1) / 3},
            {u1, v1},
            {u0, v0},
            {u1 + 5, v0 - 5},
            {nan, v0},
            {u0, -inf}};
}

// A kit surface as the import reads it.
FuzzNurbsSurface FromKit(const Kit_NurbsSurface& k)
{
    FuzzNurbsSurface s;
    s.u_degree = k.GetUDegree();
    s.v_degree = k.GetVDegree();
    s.u_count = k.GetNumUPoints();
    s.v_count = k.GetNumVPoints();
    for (int i = 0; i < k.GetNumUKnots(); ++i) {
        s.u_knots.push_back({k.GetUKnotValue(i), static_cast<std::uint8_t>(k.GetUMultiplicity(i))});
    }
    for (int i = 0; i < k.GetNumVKnots(); ++i) {
        s.v_knots.push_back({k.GetVKnotValue(i), static_cast<std::uint8_t>(k.GetVMultiplicity(i))});
    }
    for (int j = 0; j < s.v_count; ++j) {
        for (int i = 0; i < s.u_count; ++i) {
            const Kit_pnt& q = k.PointAt(i, j);
            s.poles.push_back({k.GetWeight(i, j), q.x, q.y, q.z});
        }
    }
    s.parameters = Parameters(s.u_knots.front().value, s.u_knots.back().value,
                              s.v_knots.front().value, s.v_knots.back().value);
    return s;
}

Kit_SmartPtr<Kit_NurbsSurface> KitSurface(int pu, int pv, const std::vector<double>& uk,
                                          const std::vector<std::uint8_t>& um,
                                          const std::vector<double>& vk,
                                          const std::vector<std::uint8_t>& vm, bool rational)
{
    int nu = -pu - 1, nv = -pv - 1;
    for (std::uint8_t m : um) nu += m;
    for (std::uint8_t m : vm) nv += m;
    Kit_tab<Kit_tab<Kit_pnt>> net;
    Kit_tab<Kit_tab<double>> weights;
    for (int i = 0; i < nu; ++i) {
        Kit_tab<Kit_pnt> row;
        Kit_tab<double> w;
        for (int j = 0; j < nv; ++j) {
            row.push_back(Kit_pnt(i * 2.0 + 0.3 * j, j * 1.5 - 0.2 * i * i, std::sin(i + 2.0 * j)));
            w.push_back(rational ? 1.0 + 0.25 * ((i + 2 * j) % 3) : 1.0);
        }
        net.push_back(row);
        weights.push_back(w);
    }
    Kit_tab<double> ukt, vkt;
    Kit_tab<std::uint8_t> umt, vmt;
    for (double t : uk) ukt.push_back(t);
    for (std::uint8_t m : um) umt.push_back(m);
    for (double t : vk) vkt.push_back(t);
    for (std::uint8_t m : vm) vmt.push_back(m);
    return Kit_NurbsSurface::Create(pu, pv, ukt, vkt, umt, vmt, net, weights, kitClassNurbsSurface);
}

// A plain net of the counts given, on the knots given.
FuzzNurbsSurface Damaged(int pu, int pv, int nu, int nv, std::vector<FuzzNurbsKnot> uk,
                         std::vector<FuzzNurbsKnot> vk)
{
    FuzzNurbsSurface s;
    s.u_degree = pu;
    s.v_degree = pv;
    s.u_count = nu;
    s.v_count = nv;
    s.u_knots = std::move(uk);
    s.v_knots = std::move(vk);
    for (int j = 0; j < nv; ++j) {
        for (int i = 0; i < nu; ++i) {
            s.poles.push_back(
                {1.0 + 0.1 * i, static_cast<double>(i), static_cast<double>(j), 0.5 * i * j});
        }
    }
    s.parameters = Parameters(0, 1, 0, 1);
    return s;
}

}  // namespace

int main(int argc, char** argv)
{
    std::vector<FuzzNurbsSurface> surfaces;
    for (const Kit_SmartPtr<Kit_NurbsSurface>& k :
         {KitSurface(2, 3, {0.0, 0.3, 1.0, 2.5}, {3, 1, 1, 3}, {-1.0, 0.4, 2.0}, {4, 1, 4}, true),
          KitSurface(3, 3, {0.0, 0.5, 1.0}, {4, 1, 4}, {0.0, 1.0}, {4, 4}, false),
          KitSurface(1, 2, {0.0, 0.5, 1.0}, {2, 1, 2}, {0.0, 0.5, 1.0}, {3, 2, 3}, true)}) {
        if (k) surfaces.push_back(FromKit(*k));
    }
    const std::vector<FuzzNurbsKnot> bilinear = {{0, 2}, {1, 2}};
    // Fewer poles than degree + 1, the knots matching them.
    surfaces.push_back(Damaged(3, 1, 1, 2, {{0, 3}, {1, 2}}, bilinear));
    surfaces.push_back(Damaged(2, 1, 2, 2, {{0, 2}, {0.5, 1}, {1, 2}}, bilinear));
    surfaces.push_back(Damaged(1, 2, 2, 1, bilinear, {{0, 2}, {1, 2}}));
    // Knots not what degree + poles + 1 make.
    surfaces.push_back(Damaged(2, 1, 4, 2, {{0, 3}, {1, 3}}, bilinear));
    // Degenerate knots; multiplicities above degree + 1, at the ends and inside.
    surfaces.push_back(Damaged(1, 1, 2, 2, {{1, 4}}, bilinear));
    surfaces.push_back(Damaged(1, 1, 4, 2, {{0, 3}, {1, 3}}, bilinear));
    surfaces.push_back(Damaged(1, 1, 5, 2, {{0, 2}, {0.5, 3}, {1, 2}}, bilinear));
    // Decreasing and not finite knots.
    surfaces.push_back(Damaged(1, 1, 3, 2, {{0, 2}, {1, 1}, {0.5, 2}}, bilinear));
    surfaces.push_back(Damaged(
        1, 1, 3, 2, {{0, 2}, {std::numeric_limits<double>::quiet_NaN(), 1}, {1, 2}}, bilinear));
    // Degree above both evaluators' limits.
    surfaces.push_back(Damaged(40, 1, 41, 2, {{0, 41}, {1, 41}}, bilinear));

    std::vector<std::vector<std::uint8_t>> seeds;
    for (const FuzzNurbsSurface& s : surfaces) seeds.push_back(EncodeFuzzNurbs(s));
    return WriteSeeds(argc, argv, seeds);
}
