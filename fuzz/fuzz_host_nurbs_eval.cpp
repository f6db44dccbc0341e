// The host's NURBS evaluation over the records the import makes: a kit
// NURBS surface (see fuzz_host_nurbs_eval.h) stored as the import stores
// it, evaluated through the plug-in's evaluator (its kernels, and the host
// behind them) and through the host itself, at the input's parameters and
// at the ends and the middle of the knots; and its first row of poles as a
// NURBS curve record over the u knots.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "fuzz/fuzz_host_nurbs_eval.h"
#include "platform/host/host_db.h"
#include "platform/host/host_eval.h"
#include "plugin/shell/cat_nurbs_eval.h"

namespace {

// Multiplicities written out, as the import reads them off the kit.
std::vector<double> Expand(const std::vector<FuzzNurbsKnot>& knots)
{
    std::vector<double> out;
    for (const FuzzNurbsKnot& k : knots) out.insert(out.end(), k.multiplicity, k.value);
    return out;
}

std::vector<std::array<double, 2>> Parameters(const FuzzNurbsSurface& in,
                                              const std::vector<double>& u,
                                              const std::vector<double>& v)
{
    std::vector<std::array<double, 2>> at = in.parameters;
    at.push_back({u.front(), v.front()});
    at.push_back({u.back(), v.back()});
    at.push_back({(u.front() + u.back()) / 2, (v.front() + v.back()) / 2});
    return at;
}

void EvalSurface(const surf_type& s, const std::vector<std::array<double, 2>>& at)
{
    for (const std::array<double, 2>& p : at) {
        for (int order : {0, 1}) {
            double out[9];
            mc_EvalSurf(&s, order, p[0], p[1], out);
            eval_surf(&s, order, p[0], p[1], out, 0, 0);
        }
    }
}

// The curve record: knots, then (w, w.x, w.y, w.z) poles, one array.
void EvalCurve(const FuzzNurbsSurface& in, const std::vector<double>& knots,
               const std::vector<std::array<double, 2>>& at)
{
    if (knots.size() > INT16_MAX || in.u_count < 2) return;
    std::vector<double> data(knots);
    for (int i = 0; i < in.u_count; ++i) {
        const std::array<double, 4>& q = in.poles[static_cast<std::size_t>(i)];
        data.insert(data.end(), {q[0], q[0] * q[1], q[0] * q[2], q[0] * q[3]});
    }
    ent e;
    zero_ent(e);
    e.kind = ENT_NURBS;
    e.nb.n_knots = static_cast<int16_t>(knots.size());
    e.nb.n_poles = static_cast<int16_t>(in.u_count);
    e.nb.degree = static_cast<uint8_t>(in.u_degree);
    e.nb.dim = 4;
    e.nb.one = 1;
    e.nb.t0 = knots.front();
    e.nb.t1 = knots.back();
    e.nb.data = data.data();
    for (const std::array<double, 2>& p : at) {
        double out[6];
        eval_curve(&e, p[0], 0, out);
        eval_curve(&e, p[0], 1, out);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const FuzzNurbsSurface in = DecodeFuzzNurbs(data, size);
    const std::vector<double> u_knots = Expand(in.u_knots);
    const std::vector<double> v_knots = Expand(in.v_knots);
    // What the import refuses before it stores a surface.
    if (u_knots.size() < 2 || v_knots.size() < 2 || in.u_count < 1 || in.v_count < 1) return 0;
    // Large nets only slow the runs: what is read at a point is bounded by
    // the degrees, and a net of this size already holds more knots than the
    // plug-in's kernels take.
    if (in.u_count * in.v_count > kFuzzNurbsMaxPoles) return 0;

    // Sized exactly, so that a read past either is seen.
    std::vector<double> knots(u_knots);
    knots.insert(knots.end(), v_knots.begin(), v_knots.end());
    std::vector<double> pts;
    for (const std::array<double, 4>& q : in.poles) {
        pts.insert(pts.end(), {q[0], q[0] * q[1], q[0] * q[2], q[0] * q[3]});
    }
    surf_type s{};
    s.type = SURF_NURBS;
    s.u0 = u_knots.front();
    s.u1 = u_knots.back();
    s.v0 = v_knots.front();
    s.v1 = v_knots.back();
    s.nurbs.n_u_knots = static_cast<uint16_t>(u_knots.size());
    s.nurbs.n_v_knots = static_cast<uint16_t>(v_knots.size());
    s.nurbs.n_u_pts = static_cast<uint16_t>(in.u_count);
    s.nurbs.n_v_pts = static_cast<uint16_t>(in.v_count);
    s.nurbs.dim = 4;
    s.nurbs.u_degree = static_cast<uint8_t>(in.u_degree);
    s.nurbs.v_degree = static_cast<uint8_t>(in.v_degree);
    s.nurbs.one = 1;
    s.nurbs.knots = knots.data();
    s.nurbs.pts = pts.data();

    const std::vector<std::array<double, 2>> at = Parameters(in, u_knots, v_knots);
    EvalSurface(s, at);
    // Both bits of the rational flag: the plug-in's kernels read it.
    s.nurbs.rat_flags = 1;
    EvalSurface(s, at);
    EvalCurve(in, u_knots, at);
    return 0;
}
