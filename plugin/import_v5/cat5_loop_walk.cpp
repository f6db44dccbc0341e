/*
 * Turns a loop into an ordered list of pieces whose sampled parameter points run the way the walk
 * does. For each coedge, cat5_WalkPieces takes the sense from cat5_WalkSense, picks the entry
 * vertex by it, samples the p-curve and lets Reversed compare those samples with the entry in
 * space. The last two functions work on parameter points alone: one tests whether a step moves on
 * the surface, the other gives a polygon's signed area. No state is kept between calls.
 */
#include "plugin/import_v5/cat5_loop_walk.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

#include "kit/curves/kit_curve.h"
#include "kit/model/kit_coedge.h"
#include "kit/model/kit_edge.h"
#include "kit/model/kit_loop.h"
#include "kit/model/kit_vertex.h"
#include "kit/surfaces/kit_surface.h"

namespace {

uint8_t Inverted(uint8_t b) { return b != 0 ? 0 : 1; }

double Distance(const Kit_pnt& a, const Kit_pnt& b)
{
    return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) +
                     (a.z - b.z) * (a.z - b.z));
}

bool OnSurface(Kit_Surface& surface, const Cat5UV& uv, Kit_pnt& point)
{
    return surface.EvaluatePoint(uv.first, uv.second, point) == kitNoError;
}

// Whether the walk runs the piece's p-curve from its end: the end nearer the
// entry. A closed edge's p-curve need not start at its vertex: the way round
// is told by the samples on either side of the one nearest the entry,
// against the point an eighth along the edge's curve in the walk's sense.
bool Reversed(Kit_Surface& surface, Kit_Edge& edge, const Kit_pnt& entry, uint8_t sense,
              const std::vector<Cat5UV>& uv, bool* reversed)
{
    // uv must hold n + 1 points in the p-curve's own order, so this runs before the caller turns
    // them.
    constexpr int n = Cat5WalkPiece::kSamples;
    Kit_pnt head, tail, mid;
    if (!OnSurface(surface, uv.front(), head) || !OnSurface(surface, uv.back(), tail) ||
        !OnSurface(surface, uv[n / 2], mid)) {
        return false;
    }
    const double to_head = Distance(head, entry), to_tail = Distance(tail, entry);
    *reversed = to_tail < to_head;
    // Ends whose distances to the entry differ by more than a thousandth of the head-to-middle
    // distance settle it: with 10 to the middle, a difference above 0.01 is enough. Otherwise the
    // edge is taken as closed and the samples decide.
    if (std::abs(to_tail - to_head) > 1e-3 * Distance(head, mid)) return true;
    const Kit_SmartPtr<Kit_Curve> curve = edge.GetCurve(true);
    if (!curve) return false;
    const double c0 = curve->GetStartParameter(), c1 = curve->GetEndParameter();
    const double step = (c1 - c0) / n;
    Kit_pnt ahead;
    // On a curve running from 0 to 8 this is the point at 1 when the sense is set, at 7 when it is
    // not.
    if (curve->EvaluatePoint(sense != 0 ? c0 + step : c1 - step, ahead) != kitNoError) return false;
    // The ring leaves out uv[n], which on a closed edge falls on uv[0] in space; keeping both
    // would make a neighbour coincide with the nearest sample.
    std::array<Kit_pnt, n> ring;
    size_t nearest = 0;
    for (size_t i = 0; i < ring.size(); ++i) {
        if (!OnSurface(surface, uv[i], ring[i])) return false;
        if (Distance(ring[i], entry) < Distance(ring[nearest], entry)) nearest = i;
    }
    // The neighbours wrap round: for nearest 0 they are samples 1 and 7.
    const Kit_pnt& after = ring[(nearest + 1) % ring.size()];
    const Kit_pnt& before = ring[(nearest + ring.size() - 1) % ring.size()];
    *reversed = Distance(before, ahead) < Distance(after, ahead);
    return true;
}

}  // namespace

uint8_t cat5_WalkSense(const Kit_Coedge& coedge, uint8_t bit, bool forward)
{
    // The two turns cancel: bit 1 walked backwards over a coedge of orientation 0 goes to 0 and
    // back to 1.
    const uint8_t sense = forward ? bit : Inverted(bit);
    return coedge.GetOrientation() == 0 ? Inverted(sense) : sense;
}

// On false, pieces still holds those gathered before the failure; a loop without coedges gives
// true and an empty list.
bool cat5_WalkPieces(Kit_Surface& surface, const Kit_SmartPtr<Kit_Loop>& loop, bool forward,
                     std::vector<Cat5WalkPiece>* pieces)
{
    constexpr int kSamples = Cat5WalkPiece::kSamples;
    pieces->clear();
    const int n = loop->GetNumChildren();
    for (int k = 0; k < n; ++k) {
        const int c = forward ? k : n - 1 - k;
        Kit_SmartPtr<Kit_Coedge> coedge;
        Kit_SmartPtr<Kit_Edge> edge;
        Kit_SmartPtr<Kit_Vertex> start, end;
        uint8_t b = 1;
        if (loop->GetCoedge(c, coedge, b) != kitNoError || !coedge ||
            coedge->GetEdge(edge) != kitNoError || !edge ||
            edge->GetStartVertex(start) != kitNoError || !start ||
            edge->GetEndVertex(end) != kitNoError || !end || !start->HasPosition() ||
            !end->HasPosition()) {
            return false;
        }
        const uint8_t sense = cat5_WalkSense(*coedge, b, forward);
        const Kit_pnt entry = sense != 0 ? start->GetPosition() : end->GetPosition();
        Cat5WalkPiece piece;
        piece.pcurve = coedge->GetPCurve();
        piece.edge = edge;
        if (!piece.pcurve) return false;
        const double t0 = piece.pcurve->GetStartParameter(), t1 = piece.pcurve->GetEndParameter();
        for (int i = 0; i <= kSamples; ++i) {
            Kit_pnt q;
            if (piece.pcurve->EvaluatePoint(t0 + (t1 - t0) * i / kSamples, q) != kitNoError) {
                return false;
            }
            piece.uv.emplace_back(q.x, q.y);
        }
        if (!Reversed(surface, *edge, entry, sense, piece.uv, &piece.reversed)) return false;
        // Only the samples are turned; pcurve keeps its own direction, so whoever evaluates it
        // again has to heed the reversed flag.
        if (piece.reversed) std::reverse(piece.uv.begin(), piece.uv.end());
        pieces->push_back(std::move(piece));
    }
    return true;
}

bool cat5_StepStaysPut(Kit_Surface& surface, const Cat5UV& a, const Cat5UV& z, double still)
{
    Kit_pnt from;
    if (!OnSurface(surface, a, from)) return false;
    // Points between the ends count too: a step once round a cylinder ends where it began, but its
    // halfway point lies opposite.
    for (int i = 1; i <= 4; ++i) {
        const double t = i / 4.0;
        Kit_pnt at;
        // Written as a negated <= so that a NaN distance fails as well.
        if (!OnSurface(surface,
                       {a.first + (z.first - a.first) * t, a.second + (z.second - a.second) * t},
                       at) ||
            !(Distance(from, at) <= still)) {
            return false;
        }
    }
    return true;
}

double cat5_TwiceSignedArea(const std::vector<Cat5UV>& polygon)
{
    double area = 0;
    for (size_t i = 0; i < polygon.size(); ++i) {
        const Cat5UV& p = polygon[i];
        // The modulo closes the polygon, so the first point need not be repeated. The unit square
        // (0,0), (1,0), (1,1), (0,1) sums to 2.
        const Cat5UV& q = polygon[(i + 1) % polygon.size()];
        area += p.first * q.second - q.first * p.second;
    }
    return area;
}
