// The senses of coedges along their edges, once the edges' vertices are
// placed: from R21 a loop's record says nothing a reader can trust about
// them, so they come from the vertices each edge shares with its
// neighbours, walked round the loop, and, for an edge with one vertex, from
// the way its fin runs along the edge's curve. Each loop's direction then
// comes from its course in its face's parameters: the listed order need not
// keep the face on its left.
#include <algorithm>
#include <cmath>
#include <limits>

#include "kit/cgm/g5r_cgm_geom_decoder.h"
#include "kit/cgm/g5r_cgm_geom_walk.h"
#include "kit/curves/kit_curve.h"
#include "kit/model/kit_coedge.h"
#include "kit/model/kit_edge.h"
#include "kit/model/kit_face.h"
#include "kit/model/kit_loop.h"
#include "kit/model/kit_shell.h"
#include "kit/model/kit_vertex.h"
#include "kit/surfaces/kit_surface.h"

namespace {

bool Touches(std::int32_t vertex, const std::pair<std::int32_t, std::int32_t>& ends)
{
    return vertex == ends.first || vertex == ends.second;
}

// 1 when the loop runs coedge k's edge from its first vertex, 0 from its
// second, -1 when its neighbours do not tell (they touch both or neither).
int LocalSense(const std::vector<std::pair<std::int32_t, std::int32_t>>& ends, std::size_t k)
{
    const std::size_t n = ends.size();
    const auto [a, b] = ends[k];
    if (n < 2 || a == b) return -1;
    const auto& next = ends[(k + 1) % n];
    const bool outAtB = Touches(b, next), outAtA = Touches(a, next);
    if (outAtB != outAtA) return outAtB ? 1 : 0;
    const auto& previous = ends[(k + n - 1) % n];
    const bool inAtA = Touches(a, previous), inAtB = Touches(b, previous);
    if (inAtA != inAtB) return inAtA ? 1 : 0;
    return -1;
}

}  // namespace

std::vector<std::uint8_t> g5r_cgm_chain_senses(
    const std::vector<std::pair<std::int32_t, std::int32_t>>& ends,
    const std::vector<std::uint8_t>& hints)
{
    const std::size_t n = ends.size();
    std::vector<std::uint8_t> senses(n, 1);
    for (std::size_t k = 0; k < n && k < hints.size(); ++k) senses[k] = hints[k] == 0 ? 0 : 1;
    auto closed = [&ends](std::size_t k) { return ends[k].first == ends[k].second; };
    // The walk starts at a coedge its neighbours settle, else at the first
    // edge with two vertices, in its hint.
    std::size_t anchor = n;
    for (std::size_t k = 0; k < n && anchor == n; ++k) {
        const int sense = LocalSense(ends, k);
        if (sense >= 0) {
            anchor = k;
            senses[k] = static_cast<std::uint8_t>(sense);
        }
    }
    for (std::size_t k = 0; k < n && anchor == n; ++k) {
        if (!closed(k)) anchor = k;
    }
    if (anchor == n) return senses;
    auto exit = [&](std::size_t k) { return senses[k] != 0 ? ends[k].second : ends[k].first; };
    std::int32_t at = exit(anchor);
    for (std::size_t i = 1; i < n; ++i) {
        const std::size_t k = (anchor + i) % n;
        if (closed(k)) continue;
        if (ends[k].first == at) {
            senses[k] = 1;
        } else if (ends[k].second == at) {
            senses[k] = 0;
        } else {
            // The loop breaks here: this coedge starts the walk afresh.
            const int sense = LocalSense(ends, k);
            if (sense >= 0) senses[k] = static_cast<std::uint8_t>(sense);
        }
        at = exit(k);
    }
    return senses;
}

namespace {

// Whether the image of a fin on its surface runs along the edge's curve
// (1), against it (0), or neither tells (-1): where two points of the fin,
// a fifth of it apart, fall on the curve.
int FinAlongCurve(Kit_Surface& surface, Kit_Curve& pcurve, Kit_Curve& curve)
{
    constexpr int kSamples = 64;
    const double c0 = curve.GetStartParameter(), c1 = curve.GetEndParameter();
    const double p0 = pcurve.GetStartParameter(), p1 = pcurve.GetEndParameter();
    if (!std::isfinite(c0) || !std::isfinite(c1) || !std::isfinite(p0) || !std::isfinite(p1) ||
        c0 == c1 || p0 == p1) {
        return -1;
    }
    std::vector<Kit_pnt> along(kSamples);
    for (int i = 0; i < kSamples; ++i) {
        if (curve.EvaluatePoint(c0 + (c1 - c0) * i / kSamples, along[static_cast<std::size_t>(i)]) !=
            kitNoError) {
            return -1;
        }
    }
    int nearest[2] = {0, 0};
    const double at[2] = {0.25, 0.45};
    for (int j = 0; j < 2; ++j) {
        Kit_pnt uv, point;
        if (pcurve.EvaluatePoint(p0 + (p1 - p0) * at[j], uv) != kitNoError ||
            surface.EvaluatePoint(uv.x, uv.y, point) != kitNoError) {
            return -1;
        }
        double best = std::numeric_limits<double>::max();
        for (int i = 0; i < kSamples; ++i) {
            const double d = (along[static_cast<std::size_t>(i)] - point).Norm();
            if (d < best) {
                best = d;
                nearest[j] = i;
            }
        }
    }
    int step = nearest[1] - nearest[0];
    if (step > kSamples / 2) step -= kSamples;
    if (step < -kSamples / 2) step += kSamples;
    return step > 0 ? 1 : step < 0 ? 0 : -1;
}

// A loop's course in its face's parameters, each fin turned to run the way
// the loop runs its edge.
struct Course {
    std::vector<std::pair<double, double>> uv;
    std::vector<std::size_t> starts;  // where each fin's points begin
};

bool Walk(Kit_Surface& surface, const std::vector<Kit_SmartPtr<Kit_Coedge>>& coedges,
          const std::vector<std::uint8_t>& senses, Course& course)
{
    constexpr int kSamples = 8;
    for (std::size_t k = 0; k < coedges.size(); ++k) {
        Kit_SmartPtr<Kit_Edge> edge;
        Kit_SmartPtr<Kit_Vertex> first, second;
        const Kit_SmartPtr<Kit_Curve> pcurve = coedges[k]->GetPCurve();
        if (!pcurve || coedges[k]->GetEdge(edge) != kitNoError || !edge ||
            edge->GetStartVertex(first) != kitNoError || !first ||
            edge->GetEndVertex(second) != kitNoError || !second || !first->HasPosition() ||
            !second->HasPosition()) {
            return false;
        }
        const double t0 = pcurve->GetStartParameter(), t1 = pcurve->GetEndParameter();
        course.starts.push_back(course.uv.size());
        for (int i = 0; i <= kSamples; ++i) {
            Kit_pnt q;
            if (pcurve->EvaluatePoint(t0 + (t1 - t0) * i / kSamples, q) != kitNoError) return false;
            course.uv.emplace_back(q.x, q.y);
        }
        if (first->GetId() == second->GetId()) continue;  // the fin set the sense
        const Kit_pnt entry = senses[k] != 0 ? first->GetPosition() : second->GetPosition();
        const Kit_pnt exit = senses[k] != 0 ? second->GetPosition() : first->GetPosition();
        Kit_pnt head;
        const auto& start = course.uv[course.starts.back()];
        if (surface.EvaluatePoint(start.first, start.second, head) != kitNoError) return false;
        if ((head - exit).Norm() < (head - entry).Norm()) {
            std::reverse(course.uv.begin() + static_cast<std::ptrdiff_t>(course.starts.back()),
                         course.uv.end());
        }
    }
    return course.uv.size() >= 3;
}

}  // namespace

int g5r_cgm_loop_direction(const std::vector<std::pair<double, double>>& uv,
                           const std::vector<std::size_t>& starts, bool outer,
                           const double faceBox[4])
{
    if (uv.size() < 3 || starts.empty()) return -1;
    double umin = uv[0].first, umax = umin, vmin = uv[0].second, vmax = vmin;
    for (const auto& [u, v] : uv) {
        if (!std::isfinite(u) || !std::isfinite(v)) return -1;
        umin = std::min(umin, u);
        umax = std::max(umax, u);
        vmin = std::min(vmin, v);
        vmax = std::max(vmax, v);
    }
    const double gap = 1e-3 * std::hypot(umax - umin, vmax - vmin);
    bool closes = true;
    double du = 0, dv = 0;  // how far the loop moves over its fins
    for (std::size_t k = 0; k < starts.size(); ++k) {
        const std::size_t last = (k + 1 < starts.size() ? starts[k + 1] : uv.size()) - 1;
        const std::size_t next = k + 1 < starts.size() ? starts[k + 1] : 0;
        du += uv[last].first - uv[starts[k]].first;
        dv += uv[last].second - uv[starts[k]].second;
        if (!(std::hypot(uv[last].first - uv[next].first, uv[last].second - uv[next].second) <=
              gap)) {
            closes = false;
        }
    }
    if (closes) {
        double area = 0;
        for (std::size_t i = 0; i < uv.size(); ++i) {
            const auto& p = uv[i];
            const auto& q = uv[(i + 1) % uv.size()];
            area += p.first * q.second - q.first * p.second;
        }
        if (!std::isfinite(area) || area == 0) return -1;
        return (area > 0) == outer ? 1 : 0;
    }
    // Round a closed surface: the face lies to the left of the loop, on
    // the side of the face's middle.
    if (faceBox == nullptr) return -1;
    if (std::fabs(du) > std::fabs(dv)) {
        const double middle = (faceBox[2] + faceBox[3]) / 2, at = (vmin + vmax) / 2;
        if (!(std::fabs(middle - at) > gap)) return -1;
        return (du > 0) == (middle > at) ? 1 : 0;
    }
    const double middle = (faceBox[0] + faceBox[1]) / 2, at = (umin + umax) / 2;
    if (!(std::fabs(middle - at) > gap) || dv == 0) return -1;
    return (dv > 0) == (middle < at) ? 1 : 0;
}

void g5r_CgmGeomDecoder::SenseCoedgesByVertices(const Kit_SmartPtr<Kit_Shell>& shell)
{
    for (const Kit_SmartPtr<Kit_Face>& face : g5r_cgm_shell_faces(shell)) {
        const Kit_SmartPtr<Kit_Surface> surface = face->GetSurface();
        double box[4];
        PCurveBox(face, box);
        for (int l = 0; l < face->GetNumChildren(); ++l) {
            Kit_SmartPtr<Kit_Loop> loop;
            if (face->GetLoop(l, loop) != kitNoError || !loop) continue;
            std::vector<Kit_SmartPtr<Kit_Coedge>> coedges;
            std::vector<std::pair<std::int32_t, std::int32_t>> ends;
            std::vector<std::uint8_t> hints;
            for (int c = 0; c < loop->GetNumChildren(); ++c) {
                Kit_SmartPtr<Kit_Coedge> coedge;
                Kit_SmartPtr<Kit_Edge> edge;
                std::uint8_t bit = 1;
                if (loop->GetCoedge(c, coedge, bit) != kitNoError || !coedge ||
                    coedge->GetEdge(edge) != kitNoError || !edge) {
                    coedges.clear();
                    break;
                }
                const std::int32_t a = edge->GetStartVertexId(), b = edge->GetEndVertexId();
                std::uint8_t hint = coedge->GetOrientation() == 0 ? 0 : 1;
                if (a == 0 || b == 0) {
                    coedges.clear();
                    break;
                }
                if (a != b) {
                    // The stored sense runs from the record's first vertex,
                    // which the edge's curve may have made its end.
                    const auto key = edgeKeys_.find(edge->GetId());
                    std::int32_t first = 0, second = 0;
                    if (key != edgeKeys_.end() &&
                        g5r_cgm_edge_vertices(reader, key->second, first, second)) {
                        const auto placed = vertices_.find(first);
                        if (placed != vertices_.end() && placed->second != a) hint = hint != 0 ? 0 : 1;
                    }
                } else {
                    // One vertex: the fin's run along the curve decides.
                    const Kit_SmartPtr<Kit_Curve> pcurve = coedge->GetPCurve();
                    const Kit_SmartPtr<Kit_Curve> curve = edge->GetCurve(false);
                    const int along = surface && pcurve && curve
                                          ? FinAlongCurve(*surface, *pcurve, *curve)
                                          : -1;
                    if (along >= 0) hint = static_cast<std::uint8_t>(along);
                }
                coedges.push_back(coedge);
                ends.emplace_back(a, b);
                hints.push_back(hint);
            }
            if (coedges.empty()) continue;
            const std::vector<std::uint8_t> senses = g5r_cgm_chain_senses(ends, hints);
            for (std::size_t k = 0; k < coedges.size(); ++k) coedges[k]->SetOrientation(senses[k]);
            // The loop's direction: its coedges listed against it come last
            // to first.
            Course course;
            if (!surface || !Walk(*surface, coedges, senses, course)) continue;
            const int direction = g5r_cgm_loop_direction(course.uv, course.starts,
                                                         loop->IsOuter() != 0,
                                                         box[0] <= box[1] ? box : nullptr);
            if (direction >= 0) loop->SetOrientation(static_cast<std::uint8_t>(direction));
        }
    }
}
