// Transformations of stored entities.
#include <cmath>
#include <cstring>

#include "platform/host/host_db.h"
#include "platform/host/host_internals.h"
#include "platform/host/host_kernel.h"
#include "platform/host/host_state.h"

namespace {

// Applies the upper three rows of a row-major matrix; the fourth is not read. The result is built
// in q because each row needs the old p.
void Point(const double m[16], double* p)
{
    double q[3];
    for (int r = 0; r < 3; ++r) q[r] = m[r * 4] * p[0] + m[r * 4 + 1] * p[1] + m[r * 4 + 2] * p[2] + m[r * 4 + 3];
    std::memcpy(p, q, sizeof q);
}

// A weighted pole (w, w.x, w.y, w.z): the translation is scaled by w.
void Weighted(const double m[16], double* p)
{
    // The point (1,0,0) with weight 2 is stored as (2,2,0,0). Moving it by 5 along x gives 2 + 5 *
    // 2 = 12, and 12 / 2 = 6 as expected; the weight itself does not change.
    const double w = p[0];
    double q[3];
    for (int r = 0; r < 3; ++r) q[r] = m[r * 4] * p[1] + m[r * 4 + 1] * p[2] + m[r * 4 + 2] * p[3] + m[r * 4 + 3] * w;
    std::memcpy(p + 1, q, sizeof q);
}

void Poles(const double m[16], double* pts, size_t n, int dim)
{
    for (size_t i = 0; i < n; ++i) {
        if (dim == 4)
            Weighted(m, pts + i * 4);
        else
            Point(m, pts + i * dim);
    }
}

}  // namespace

void xform_setup(const double m[16], int mode)
{
    auto& x = host_state().in().xform;
    // The matrix is copied, so the caller's array need not outlive the call.
    std::memcpy(x.m, m, sizeof x.m);
    x.mode = mode;
    x.set = true;
}

void free_xform_data()
{
    host_state().in().xform = rivu::host::Xform{};
}

bool xform_store_ent(const ent* e, db_list_ent_type** out)
{
    HostState& h = host_state();
    const auto& x = h.in().xform;
    if (out) *out = nullptr;
    // Needs an earlier xform_setup.
    if (!x.set || e == nullptr) return false;
    ent copy = *e;
    // Declared outside the switch so that the captured arrays last until store_ent has run.
    rivu::host::EntityData data;
    if (!rivu::host::CaptureData(*e, &copy, &data, &h.in().last_error)) return false;
    switch (copy.kind) {
    case ENT_POINT:
        Point(x.m, copy.pt.x);
        break;
    case ENT_LINE:
        Point(x.m, copy.ln.p1);
        Point(x.m, copy.ln.p2);
        break;
    case ENT_NURBS:
        // Point handles three coordinates, so with fewer per pole it would run into the next one.
        if (copy.nb.dim < 3) return false;
        // The poles follow the knots in one array: with 8 knots the first pole starts at data + 8.
        Poles(x.m, copy.nb.data + copy.nb.n_knots, static_cast<size_t>(copy.nb.n_poles), copy.nb.dim);
        break;
    case ENT_MESH:
        for (size_t i = 0; i < data.floats.size(); i += 3) {
            double p[3] = {data.floats[i], data.floats[i + 1], data.floats[i + 2]};
            Point(x.m, p);
            for (int k = 0; k < 3; ++k) data.floats[i + k] = static_cast<float>(p[k]);
        }
        break;
    case ENT_SURFACE:
        if (copy.surf.type != SURF_NURBS) return false;
        Poles(x.m, copy.surf.nurbs.pts,
              static_cast<size_t>(copy.surf.nurbs.n_u_pts) * copy.surf.nurbs.n_v_pts, copy.surf.nurbs.dim);
        break;
    case ENT_SOLID: {
        const RivuHostKernelTable* kernel = rivu::host::HostKernel();
        // The resulting tag is written to the copy, so the caller's record keeps its own.
        if (kernel == nullptr || kernel->transform_body(copy.sld.tag, x.m, &copy.sld.tag) == 0)
            return false;
        break;
    }
    default:
        return false;
    }
    bool ok = false;
    // Adds the moved flag to the existing status bits. Colour, level and attributes come from the
    // entity, not from the host's current settings.
    store_ent(&copy, out, static_cast<uint16_t>(copy.status | STATUS_MOVED), copy.color, copy.level,
              &copy.attrib, &ok);
    return ok;
}
