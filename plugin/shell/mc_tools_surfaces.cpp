// Surface checks, surface data allocation and stitching.
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "platform/host/host_db.h"
#include "platform/host/host_eval.h"
#include "platform/host/host_solids.h"
#include "plugin/shell/mc_tools.h"
#include "plugin/shell/mc_tools_state.h"

// True when a trimmed face's mean width is under 0.01. The first boundary is measured in (u, v),
// scaled by the derivative lengths at its first point, so the result is an estimate on unevenly
// stretched surfaces. False with zero outputs means it was not measured.
bool mc_CheckMicroSurface(const surf_type* s, double* area, double* width)
{
    if (area) *area = 0;
    if (width) *width = 0;
    if (s == nullptr || s->type != SURF_TRIMMED || s->trim.trim == nullptr || s->trim.n_bnd < 1)
        return false;
    uint16_t last = 0;
    // Boundary records follow the 16-byte points; this field is the index of the first loop's last
    // point.
    std::memcpy(&last, s->trim.trim + static_cast<size_t>(s->trim.n_pts) * 16 + 2, 2);
    const int m = last + 1;
    if (m < 2 || m > s->trim.n_pts) return false;
    auto uv = [&](int i, int k) {
        double v;
        std::memcpy(&v, s->trim.trim + static_cast<size_t>(i) * 16 + k * 8, 8);
        return v;
    };
    double d[9];
    if (eval_surf(s, 1, uv(0, 0), uv(0, 1), d, 0, 0) != 0) return false;
    const double su = std::sqrt(d[3] * d[3] + d[4] * d[4] + d[5] * d[5]);
    const double sv = std::sqrt(d[6] * d[6] + d[7] * d[7] + d[8] * d[8]);
    if (su < 0.001 || sv < 0.001) return false;
    double sum = 0, perimeter = 0;
    for (int i = 0; i < m; ++i) {
        const int j = (i + 1) % m;
        const double du = (uv(j, 0) - uv(i, 0)) * su;
        // The terms sum to twice the signed area; fabs below drops the loop's direction.
        sum += du * (uv(j, 1) + uv(i, 1));
        const double dv = (uv(j, 1) - uv(i, 1)) * sv;
        perimeter += std::sqrt(du * du + dv * dv);
    }
    const double a = std::fabs(sum * sv) * 0.5;
    // Close to the width of a long strip: 10 by 0.005 gives 0.1 / 20.01, about 0.005, hence true.
    // A unit square gives 0.5.
    const double w = perimeter > 0 ? 2 * a / perimeter : 0.0;
    if (area) *area = a;
    if (width) *width = w;
    return w < 0.01;
}

// Each patch spans one parameter unit. The counts must fit 16 bits and the orders 8, or the casts
// cut them.
surf_type mc_PatchSurfaceRecord(int nu, int nv, int u_order, int v_order)
{
    surf_type s{};
    s.type = SURF_PATCHES;
    s.u0 = 0;
    s.u1 = nu;
    s.v0 = 0;
    s.v1 = nv;
    s.patch.n_u = static_cast<uint16_t>(nu);
    s.patch.n_v = static_cast<uint16_t>(nv);
    s.patch.u_order = static_cast<uint8_t>(u_order);
    s.patch.v_order = static_cast<uint8_t>(v_order);
    s.patch.dim = 3;
    s.patch.one = 1;
    return s;
}

bool mc_AllocSurfDataPtr(surf_type* s, bool warn)
{
    int64_t doubles = 0;
    if (s->type == SURF_NURBS) {
        doubles = int64_t{s->nurbs.n_u_knots} + s->nurbs.n_v_knots +
                  int64_t{s->nurbs.n_u_pts} * s->nurbs.n_v_pts * s->nurbs.dim;
    } else if (s->type == SURF_PATCHES) {
        doubles = int64_t{s->patch.n_u} * s->patch.n_v * s->patch.u_order * s->patch.v_order * s->patch.dim;
    }
    const int64_t size = doubles * 8;
    bool enough = true;
    // The limit must exceed the size in units of 384 bytes: 10 by 10 patches of order 4 by 4 take
    // 38400 bytes, so a limit of 100 is raised to 101.
    if (size > 0 && size >= int64_t{CSurfDataMgr::get_max_n_surf_patches()} * 384) {
        const int64_t want = size / 384 + 1;
        enough = want <= INT32_MAX && CSurfDataMgr::put_max_n_surf_patches(static_cast<int>(want));
        if (!enough && warn) {
            const auto& box = mc_tools_state().error_box;
            if (box) box("cat_rw5", 10200, 10205, 10206);
        }
    }
    // Tried even when the limit could not be raised, though the result is then false.
    const bool allocated = alloc_surf_data_ptr(s, 0);
    return enough && allocated;
}

void sld_StitchSurfaces(db_list_ent_type* const* ents, int count,
                        std::vector<db_list_ent_type*>& result, double tol, bool mode,
                        std::string* problem)
{
    // The stitch call gets no entity list: the selection bits carry the input, so earlier
    // selections must go first.
    set_clr_sel_bits(0, SEL_SELECTED, 0, 4, ALL_ENTITY_KINDS, SEL_ALIVE, 0);
    for (int i = 0; i < count; ++i) {
        ent e;
        if (get_ent_from_eptr(ents[i], &e) != 0) continue;
        sel_bit_turn_on(&e, SEL_SELECTED);
        rewrite_ent(&e, 0);
    }
    sld_stitch_struct rec;
    std::memset(&rec, 0, sizeof rec);
    rec.reserved = 0;
    rec.tol = tol;
    rec.make_solids = 1;
    rec.mode = mode ? 2 : 0;
    rec.spare = 0;
    int out_int = 0, n = 0;
    int* arr = nullptr;
    db_list_ent_type** made = nullptr;
    stitchSurfaces(&rec, &out_int, &arr, &n, &made);
    if (problem != nullptr) *problem = host_last_error();
    result.reserve(result.size() + static_cast<size_t>(n));
    for (int i = 0; i < n && made != nullptr; ++i) result.push_back(made[i]);
    std::free(arr);
    // Frees just the array; the entity pointers live on in result.
    std::free(made);
}
