#include "tests/plugin/import_v5/host_surface_measure.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <memory>
#include <span>
#include <utility>
#include <vector>

#include "platform/host/host_bytes.h"
#include "plugin/shell/mc_tools_surface_eval.h"

namespace rivu_test {

namespace {

using UV = std::array<double, 2>;
using Loop = std::vector<UV>;

// The quadrature cuts a parameter range into 8 pieces at the most; 17 x 17
// inner samples widen the box and give the inner point.
constexpr int kPieces = 8;
constexpr int kGrid = 17;

bool Loops(const surf_type& s, std::vector<Loop>* loops, std::string* why)
{
    if (s.type != SURF_TRIMMED) {
        if (!(s.u1 > s.u0) || !(s.v1 > s.v0)) {
            *why = "empty parameter box";
            return false;
        }
        loops->push_back({{s.u0, s.v0}, {s.u1, s.v0}, {s.u1, s.v1}, {s.u0, s.v1}});
        return true;
    }
    const auto& t = s.trim;
    if (t.trim == nullptr || t.n_bnd < 1) {
        *why = "no trim loop";
        return false;
    }
    const std::size_t points = std::size_t{t.n_pts} * 16;
    rivu::host::HostBytes in({t.trim, points + std::size_t{t.n_bnd} * 4}, "trim buffer");
    try {
        for (int b = 0; b < t.n_bnd; ++b) {
            in.Seek(points + static_cast<std::size_t>(b) * 4, "boundary");
            const std::size_t first = in.U16("first point");
            const std::size_t count = std::size_t{in.U16("point count")} + 1;
            in.Seek(first * 16, "boundary points");
            in.RequireCount(count, 16, "boundary points");
            Loop loop(count);
            for (UV& p : loop) p = {in.F64("u"), in.F64("v")};
            loops->push_back(std::move(loop));
        }
    } catch (const rivu::host::ByteError& error) {
        *why = error.what();
        return false;
    }
    return true;
}

// Gauss-Legendre nodes on [0, 1] and their weights.
constexpr std::array<double, 3> kNodes3{0.1127016653792583, 0.5, 0.8872983346207417};
constexpr std::array<double, 3> kWeights3{5.0 / 18, 8.0 / 18, 5.0 / 18};
constexpr std::array<double, 4> kNodes4{0.0694318442029737, 0.3300094782075719, 0.6699905217924281,
                                        0.9305681557970262};
constexpr std::array<double, 4> kWeights4{0.1739274225687269, 0.3260725774312731,
                                          0.3260725774312731, 0.1739274225687269};

class Integrator {
public:
    Integrator(const surf_type& surface, double u0, double uSpan, double vSpan)
        : surface_(surface), u0_(u0), uSpan_(uSpan), vSpan_(vSpan)
    {
    }

    bool failed = false;  // the host could not evaluate a point

    // The area the loop encloses on the surface, signed by the loop's turn
    // in (u, v). By Green's theorem the integral of |Su x Sv| over the inside
    // is the integral round the loop of F dv, F(u, v) the integral of
    // |Su x Sv| from u0 to u.
    double LoopArea(const Loop& loop)
    {
        double area = 0;
        for (std::size_t i = 0; i < loop.size(); ++i) {
            const UV& a = loop[i];
            const UV& b = loop[(i + 1) % loop.size()];
            const double dv = b[1] - a[1];
            if (dv == 0) continue;
            const double share = std::max(std::abs(b[0] - a[0]) / uSpan_, std::abs(dv) / vSpan_);
            // A short edge of a finely sampled loop: its middle is enough.
            if (share * kPieces < 1) {
                area += dv * F((a[0] + b[0]) / 2, (a[1] + b[1]) / 2);
                continue;
            }
            const int pieces = Pieces(share);
            for (int p = 0; p < pieces; ++p) {
                for (std::size_t g = 0; g < kNodes3.size(); ++g) {
                    const double f = (p + kNodes3[g]) / pieces;
                    area += kWeights3[g] * dv / pieces * F(a[0] + f * (b[0] - a[0]), a[1] + f * dv);
                }
            }
        }
        return area;
    }

private:
    static int Pieces(double share)
    {
        return std::max(1, static_cast<int>(std::ceil(kPieces * share)));
    }

    double F(double u, double v)
    {
        const int pieces = Pieces(std::abs(u - u0_) / uSpan_);
        double sum = 0;
        for (int p = 0; p < pieces; ++p) {
            for (std::size_t g = 0; g < kNodes4.size(); ++g) {
                const double s = u0_ + (p + kNodes4[g]) / pieces * (u - u0_);
                const double uv[2] = {s, v};
                double point[3], normal[3];
                const double jacobian = mc_EvalSurfNormal(&surface_, uv, point, normal, nullptr);
                if (jacobian < 0) failed = true;
                sum += kWeights4[g] * std::max(jacobian, 0.0);
            }
        }
        return sum * (u - u0_) / pieces;
    }

    const surf_type& surface_;
    double u0_, uSpan_, vSpan_;
};

// The point of a host surface nearest to a point near it: from the nearest
// of a grid of samples over the parameter box, Gauss-Newton steps in
// (u, v), kept in the box. Each step gains the point's distance over the
// surface's radius of curvature: fast for the midpoint of a triangle's
// side, a small sag off the surface. Lengths in millimetres outside, host units inside. The
// record's arrays belong to the host database, which must outlive it.
class HostExactSurface : public ExactSurface {
public:
    HostExactSurface(const surf_type& s, const Box& uv, double millimetres)
        : surface_(s), uv_(uv), millimetres_(millimetres)
    {
    }

    bool Foot(const Kit_pnt& at, Kit_pnt* foot, Kit_pnt* normal) const override
    {
        // Sampled on first use: measuring the surface does not need it.
        if (!sampled_) Sample();
        const Kit_pnt p = at / millimetres_;
        const Sampled* start = nullptr;
        double best = std::numeric_limits<double>::infinity();
        for (const Sampled& s : samples_) {
            const double d = (s.point - p).SquareNorm();
            if (d < best) {
                best = d;
                start = &s;
            }
        }
        if (start == nullptr) return false;
        UV uv = start->uv;
        double point[3], n[3], d[6];
        const double spanU = uv_.hi.x - uv_.lo.x, spanV = uv_.hi.y - uv_.lo.y;
        // Settled when a step would move less than 1e-10 of the box: the
        // point last evaluated is the foot.
        bool settled = false;
        for (int step = 0; step < 30 && !settled; ++step) {
            if (mc_EvalSurfNormal(&surface_, uv.data(), point, n, d) < 0) return false;
            const Kit_pnt r = p - Kit_pnt(point[0], point[1], point[2]);
            const Kit_pnt su(d[0], d[1], d[2]), sv(d[3], d[4], d[5]);
            const double a = su.Dot(su), b = su.Dot(sv), c = sv.Dot(sv);
            const double det = a * c - b * b;
            if (!(det > 0)) break;
            const double du = (c * su.Dot(r) - b * sv.Dot(r)) / det;
            const double dv = (a * sv.Dot(r) - b * su.Dot(r)) / det;
            const UV next{std::clamp(uv[0] + du, uv_.lo.x, uv_.hi.x),
                          std::clamp(uv[1] + dv, uv_.lo.y, uv_.hi.y)};
            settled = std::abs(next[0] - uv[0]) <= 1e-10 * spanU &&
                      std::abs(next[1] - uv[1]) <= 1e-10 * spanV;
            if (!settled) uv = next;
        }
        if (!settled && mc_EvalSurfNormal(&surface_, uv.data(), point, n, nullptr) < 0)
            return false;
        *foot = Kit_pnt(point[0], point[1], point[2]) * millimetres_;
        *normal = Kit_pnt(n[0], n[1], n[2]);
        return true;
    }

private:
    void Sample() const
    {
        constexpr int kSamples = 17;
        for (int i = 0; i < kSamples; ++i) {
            for (int j = 0; j < kSamples; ++j) {
                const UV p{uv_.lo.x + (uv_.hi.x - uv_.lo.x) * i / (kSamples - 1),
                           uv_.lo.y + (uv_.hi.y - uv_.lo.y) * j / (kSamples - 1)};
                double point[3], normal[3];
                if (mc_EvalSurfNormal(&surface_, p.data(), point, normal, nullptr) < 0) continue;
                samples_.push_back({p, Kit_pnt(point[0], point[1], point[2])});
            }
        }
        sampled_ = true;
    }

    struct Sampled {
        UV uv;
        Kit_pnt point;
    };
    surf_type surface_;
    Box uv_;
    double millimetres_;
    mutable bool sampled_ = false;
    mutable std::vector<Sampled> samples_;
};

// Inside the region the loops bound (even-odd: a hole's inside is out).
bool Inside(const std::vector<Loop>& loops, const UV& p)
{
    bool in = false;
    for (const Loop& loop : loops) {
        for (std::size_t i = 0, j = loop.size() - 1; i < loop.size(); j = i++) {
            const UV& a = loop[i];
            const UV& b = loop[j];
            if ((a[1] > p[1]) != (b[1] > p[1]) &&
                p[0] < a[0] + (p[1] - a[1]) / (b[1] - a[1]) * (b[0] - a[0])) {
                in = !in;
            }
        }
    }
    return in;
}

// Points inside the region the loops bound for a face the grid misses (a
// frame 10 mm wide on a 1170 x 2120 mm plane: the grid's nearest sample
// lies 34 mm in from the border): along lines of constant v halfway
// between the heights of the loops' points (64 at the most), the middle of
// each stretch between an odd crossing and the next; the widest first.
std::vector<UV> ScanlinePoints(const std::vector<Loop>& loops)
{
    std::vector<double> heights;
    for (const Loop& loop : loops) {
        for (const UV& p : loop) heights.push_back(p[1]);
    }
    std::sort(heights.begin(), heights.end());
    heights.erase(std::unique(heights.begin(), heights.end()), heights.end());
    if (heights.size() < 2) return {};
    constexpr std::size_t kLines = 64;
    const std::size_t gaps = heights.size() - 1;
    const std::size_t step = std::max<std::size_t>(1, gaps / kLines);
    std::vector<std::pair<double, UV>> found;  // (width, point)
    for (std::size_t g = 0; g < gaps; g += step) {
        const double v = (heights[g] + heights[g + 1]) / 2;
        std::vector<double> crossings;
        for (const Loop& loop : loops) {
            for (std::size_t i = 0, j = loop.size() - 1; i < loop.size(); j = i++) {
                const UV& a = loop[i];
                const UV& b = loop[j];
                if ((a[1] > v) != (b[1] > v))
                    crossings.push_back(a[0] + (v - a[1]) / (b[1] - a[1]) * (b[0] - a[0]));
            }
        }
        std::sort(crossings.begin(), crossings.end());
        for (std::size_t c = 0; c + 1 < crossings.size(); c += 2) {
            const double width = crossings[c + 1] - crossings[c];
            if (width > 0) found.push_back({width, {(crossings[c] + crossings[c + 1]) / 2, v}});
        }
    }
    std::stable_sort(found.begin(), found.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<UV> out;
    for (const auto& f : found) out.push_back(f.second);
    return out;
}

}  // namespace

SurfaceMeasure MeasureSurface(const ent& surface, double millimetres)
{
    SurfaceMeasure out;
    out.hostId = surface.persistent_id;
    const surf_type& s = surface.surf;
    std::vector<Loop> loops;
    if (!Loops(s, &loops, &out.why)) return out;
    Box uv;
    for (const Loop& loop : loops) {
        for (const UV& p : loop) uv.Add(Kit_pnt(p[0], p[1], 0));
    }
    const double uSpan = uv.hi.x - uv.lo.x, vSpan = uv.hi.y - uv.lo.y;
    if (!(uSpan > 0) || !(vSpan > 0)) {
        out.why = "flat trim loop";
        return out;
    }
    // The outer loop's area less its holes', whichever way each one turns.
    Integrator integrator(s, uv.lo.x, uSpan, vSpan);
    for (std::size_t l = 0; l < loops.size(); ++l) {
        const double area = std::abs(integrator.LoopArea(loops[l]));
        out.area += l == 0 ? area : -area;
    }
    double point[3], normal[3];
    for (const Loop& loop : loops) {
        for (const UV& p : loop) {
            if (mc_EvalSurfNormal(&s, p.data(), point, normal, nullptr) < 0)
                integrator.failed = true;
            out.box.Add(Kit_pnt(point[0], point[1], point[2]));
        }
    }
    // Inner samples widen the box where the surface bulges between its
    // boundary points; the one nearest the middle with a normal gives it.
    double nearest = 2;
    for (int i = 0; i < kGrid; ++i) {
        for (int j = 0; j < kGrid; ++j) {
            const double a = (i + 0.5) / kGrid, b = (j + 0.5) / kGrid;
            const UV p{uv.lo.x + a * uSpan, uv.lo.y + b * vSpan};
            if (!Inside(loops, p)) continue;
            const double jacobian = mc_EvalSurfNormal(&s, p.data(), point, normal, nullptr);
            if (jacobian < 0) continue;
            const Kit_pnt at(point[0], point[1], point[2]);
            out.box.Add(at);
            const double d = std::hypot(a - 0.5, b - 0.5);
            if (jacobian > 0 && d < nearest) {
                nearest = d;
                out.point = at;
                out.normal = Kit_pnt(normal[0], normal[1], normal[2]);
                out.hasNormal = true;
            }
        }
    }
    if (!out.hasNormal) {
        for (const UV& p : ScanlinePoints(loops)) {
            if (mc_EvalSurfNormal(&s, p.data(), point, normal, nullptr) <= 0) continue;
            out.point = Kit_pnt(point[0], point[1], point[2]);
            out.normal = Kit_pnt(normal[0], normal[1], normal[2]);
            out.hasNormal = true;
            break;
        }
    }
    if (integrator.failed) {
        out.why = "does not evaluate";
        return out;
    }
    out.area *= millimetres * millimetres;
    out.box.lo *= millimetres;
    out.box.hi *= millimetres;
    out.point *= millimetres;
    out.usable = true;
    out.exact = std::make_shared<HostExactSurface>(s, uv, millimetres);
    return out;
}

}  // namespace rivu_test
