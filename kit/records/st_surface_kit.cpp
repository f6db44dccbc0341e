// Records and kit NURBS surfaces.
#include "kit/records/st_surface_kit.h"

#include <cmath>

#include "kit/base/kit_tab.h"
#include "kit/records/st_constructors.h"
#include "kit/surfaces/kit_nurbssurface.h"

namespace {

// Converts NURBS surfaces between the record form, with its raw arrays and pointers, and the kit's
// surface class, with its tables. Towards the kit, the knots, points and weights are checked while
// they are copied, and the first unusable entry yields an empty pointer. Towards records, a new
// record is filled through the kit's accessors. Both sides keep distinct knots with separate
// multiplicities, so nothing has to be expanded.
constexpr int32_t kMaxMultiplicity = 255;

// Appends to k and m, so both must start empty. A refusal can leave them partly filled, and the
// caller then drops them.
bool knots_to_tab(const double* values, const int32_t* mult, int32_t count, Kit_tab<double>& k,
                  Kit_tab<std::uint8_t>& m)
{
    if (!values || !mult || count < 2) return false;
    for (int32_t i = 0; i < count; ++i) {
        // Multiplicities are narrowed to 8 bits below; without this bound 256 would wrap to 0.
        if (mult[i] < 1 || mult[i] > kMaxMultiplicity) return false;
        k.push_back(values[i]);
        m.push_back(static_cast<std::uint8_t>(mult[i]));
    }
    return true;
}

}  // namespace

Kit_SmartPtr<Kit_NurbsSurface> st_nurbs_surface_to_kit(const St_bspline_surface* r)
{
    // A degree of at most 254 keeps the end multiplicity of a clamped knot vector, degree + 1,
    // within the 255 that knots_to_tab accepts.
    if (!r || !r->grid || r->u_count < 2 || r->v_count < 2 || r->u_degree < 1 || r->v_degree < 1 ||
        r->u_degree > 254 || r->v_degree > 254)
        return {};
    Kit_tab<double> uk, vk;
    Kit_tab<std::uint8_t> um, vm;
    if (!knots_to_tab(r->u_knots, r->u_multiplicities, r->u_knot_count, uk, um) ||
        !knots_to_tab(r->v_knots, r->v_multiplicities, r->v_knot_count, vk, vm))
        return {};
    Kit_tab<Kit_tab<Kit_pnt>> net;
    Kit_tab<Kit_tab<double>> weights;
    bool rational = false;
    for (int32_t i = 0; i < r->u_count; ++i) {
        if (!r->grid[i]) return {};
        Kit_tab<Kit_pnt> row;
        Kit_tab<double> w;
        for (int32_t j = 0; j < r->v_count; ++j) {
            const St_coords* p = r->grid[i][j];
            if (!p) return {};
            row.push_back(Kit_pnt(p->x, p->y, p->z));
            // A missing weight table or row means weight 1.
            const double wij = r->weights && r->weights[i] ? r->weights[i][j] : 1.0;
            rational = rational || std::fabs(wij - 1.0) > 1e-10;
            w.push_back(wij);
        }
        net.push_back(row);
        weights.push_back(w);
    }
    // The weight table is dropped when every weight is within 1e-10 of 1. The comparison is with
    // 1, not between weights, so a surface with all weights 2 is still passed on as rational.
    if (!rational) weights = Kit_tab<Kit_tab<double>>();
    return Kit_NurbsSurface::Create(r->u_degree, r->v_degree, uk, vk, um, vm, net, weights, 0);
}

// Returns a new record with its own points, weights and knots, or null when the surface has no
// points in one direction. The form field is not set here.
St_bspline_surface* st_nurbs_surface_from_kit(const Kit_NurbsSurface& s)
{
    const int nu = s.GetNumUPoints(), nv = s.GetNumVPoints();
    if (nu < 1 || nv < 1) return nullptr;
    St_bspline_surface* out = st_new_nurbs_surface();
    if (!out) return nullptr;
    // The kit accessors are non-const; a copy keeps the caller's untouched.
    Kit_NurbsSurface& src = const_cast<Kit_NurbsSurface&>(s);
    out->u_degree = s.GetUDegree();
    out->v_degree = s.GetVDegree();
    out->u_count = nu;
    out->v_count = nv;
    // The closed flags are set to 0 without comparing the edges of the net.
    out->u_closed = 0;
    out->v_closed = 0;
    out->self_intersect = 0;
    out->grid = st_new_ptr_array<St_coords*>(nu);
    // The weight table is filled for every surface, rational or not, so the record always carries
    // one weight per point.
    out->weights = st_new_ptr_array<double>(nu);
    for (int i = 0; i < nu; ++i) {
        out->grid[i] = st_new_ptr_array<St_coords>(nv);
        out->weights[i] = st_new_value_array<double>(nv);
        for (int j = 0; j < nv; ++j) {
            const Kit_pnt& p = src.GetPoint(i, j);
            out->grid[i][j] = st_new_coords_xyz(p.x, p.y, p.z);
            out->weights[i][j] = s.GetWeight(i, j);
        }
    }
    // The counts are stored first because they size the four arrays and bound the loops below.
    out->u_knot_count = s.GetNumUKnots();
    out->v_knot_count = s.GetNumVKnots();
    out->u_knots = st_new_value_array<double>(out->u_knot_count);
    out->v_knots = st_new_value_array<double>(out->v_knot_count);
    out->u_multiplicities = st_new_value_array<int32_t>(out->u_knot_count);
    out->v_multiplicities = st_new_value_array<int32_t>(out->v_knot_count);
    for (int k = 0; k < out->u_knot_count; ++k) {
        out->u_knots[k] = s.GetUKnotValue(k);
        out->u_multiplicities[k] = s.GetUMultiplicity(k);
    }
    for (int k = 0; k < out->v_knot_count; ++k) {
        out->v_knots[k] = s.GetVKnotValue(k);
        out->v_multiplicities[k] = s.GetVMultiplicity(k);
    }
    return out;
}
