// Carrying NURBS surfaces between the kit and the approximation library.

#include "kit/nurbs_approx/ci_offset.h"
#include "kit/nurbs_approx/ci_surface.h"
#include "kit/surfaces/kit_nurbssurface.h"

namespace {

// The full knot vector without its first and last knot.
Kit_Ci_MAT_DOUBLE Reduced(const std::vector<double>& full)
{
    // Turns 0 0 0 1 1 1 into 0 0 1 1, the form with points + degree - 1 knots; fewer than three
    // knots leave nothing.
    if (full.size() < 3) return {};
    return Kit_Ci_MAT_DOUBLE::column(std::vector<double>(full.begin() + 1, full.end() - 1));
}

// Doubles the end knots, so 0 0 1 1 gives 0 0 0 1 1 1. This undoes Reduced only if the knots it
// dropped equalled their neighbours.
Kit_tab<double> Full(const Kit_Ci_MAT_DOUBLE& reduced)
{
    Kit_tab<double> out;
    if (reduced.empty()) return out;
    out.push_back(reduced[0]);
    for (int i = 0; i < reduced.nl(); ++i) out.push_back(reduced[i]);
    out.push_back(reduced[reduced.nl() - 1]);
    return out;
}

}  // namespace

std::unique_ptr<Kit_Ci_S_NURBS> Kit_Ci_FromNurbsSurface(const Kit_NurbsSurface& surface)
{
    const int nu = surface.GetNumUPoints(), nv = surface.GetNumVPoints();
    if (nu < 1 || nv < 1) return nullptr;
    Kit_Ci_MAT_DOUBLE uKnots = Reduced(surface.ExpandedUKnots());
    Kit_Ci_MAT_DOUBLE vKnots = Reduced(surface.ExpandedVKnots());
    // Three points of degree 2 need 3 + 2 - 1 = 4 reduced knots; other counts give null before the
    // net is built.
    if (uKnots.nl() != nu + surface.GetUDegree() - 1 ||
        vKnots.nl() != nv + surface.GetVDegree() - 1) {
        return nullptr;
    }
    Kit_Ci_MAT_MPOINT net(nu, nv);
    for (int i = 0; i < nu; ++i) {
        for (int j = 0; j < nv; ++j) {
            const Kit_pnt& p = surface.PointAt(i, j);
            // The weight is passed beside the coordinates, not multiplied into them here;
            // Kit_Ci_ToNurbsSurface reads all four back in the same way.
            net.at(i, j) = Kit_Ci_M_POINT(p.x, p.y, p.z, surface.GetWeight(i, j));
        }
    }
    std::unique_ptr<Kit_Ci_S_NURBS> out =
        Kit_Ci_S_NURBS::cree(surface.GetUDegree(), surface.GetVDegree(), std::move(net),
                             std::move(uKnots), std::move(vKnots));
    // Set whatever the weights are; the way back looks at the weights themselves instead.
    out->rationnel = 1;
    return out;
}

Kit_SmartPtr<Kit_NurbsSurface> Kit_Ci_ToNurbsSurface(const Kit_Ci_S_NURBS& surface)
{
    const int nu = surface.nb_points_u(), nv = surface.nb_points_v();
    if (nu < 1 || nv < 1) return Kit_SmartPtr<Kit_NurbsSurface>();
    Kit_tab<Kit_pnt> points;
    Kit_tab<double> weights;
    bool rational = false;
    for (int i = 0; i < nu; ++i) {
        // The v index runs fastest, and points and weights are filled in step so that equal
        // positions belong together.
        for (int j = 0; j < nv; ++j) {
            const Kit_Ci_M_POINT& m = surface.points().at(i, j);
            points.push_back(Kit_pnt(m.x, m.y, m.z));
            weights.push_back(m.w);
            // The comparison is exact: a weight that differs from 1 by rounding alone keeps the
            // surface rational.
            rational = rational || m.w != 1.0;
        }
    }
    // Weights that are all 1 are passed as an empty list; a single other value keeps all nu * nv
    // of them.
    if (!rational) weights = Kit_tab<double>();
    return Kit_NurbsSurface::CreateFromStream(
        surface.degre_u(), surface.degre_v(), Full(surface.vecteur_nodal_u()),
        Full(surface.vecteur_nodal_v()), points, weights, kitClassNurbsSurface);
}
