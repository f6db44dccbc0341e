#include "plugin/import_v5/cat5_enclosed_volume.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

#include "kit/base/kit_class_id.h"
#include "kit/base/kit_transfo.h"
#include "kit/curves/kit_curve.h"
#include "kit/model/kit_edge.h"
#include "kit/model/kit_face.h"
#include "kit/model/kit_loop.h"
#include "kit/model/kit_shell.h"
#include "kit/surfaces/kit_surface.h"
#include "plugin/import_v5/cat5_attributes.h"
#include "plugin/import_v5/cat5_loop_walk.h"

// V = 1/3 of the flux of (x - c) through the faces, c any point (the middle
// of the faces keeps the sum from cancelling digits away). A face's flux is
// s * integral over its region D in (u, v) of g = (S - c) . (S_u x S_v), s
// the side its sense gives: by Green's theorem minus the integral round D's
// boundary of G da, G(a, b) = integral of g over b from a reference, where
// (a, b) is (u, v), or (v, u) on a surface closed in v. A loop that runs
// round a surface closed in a does not close in the parameters: the seam
// between its ends runs along b, where da is 0, and adds nothing. Where the
// region reaches an end of the surface in b (a pole, or across the seam of
// a surface closed both ways) that end's line is part of the boundary.

namespace {

// Gauss-Legendre on [-1, 1], 8 points.
constexpr double kNode[8] = {-0.9602898564975363, -0.7966664774136267, -0.5255324099163290,
                             -0.1834346424956498, 0.1834346424956498,  0.5255324099163290,
                             0.7966664774136267,  0.9602898564975363};
constexpr double kWeight[8] = {0.1012285362903763, 0.2223810344533745, 0.3137066458778873,
                               0.3626837833783620, 0.3626837833783620, 0.3137066458778873,
                               0.2223810344533745, 0.1012285362903763};
// A step between p-curves whose course on the surface stays within this
// share of the loop's size closes the loop there (as the exact solid's
// loop winding takes it), or within the gap the exact solid lets a vertex
// leave its curve's end (mm).
constexpr double kStillStep = 1e-2;
constexpr double kStillGap = 1e-2;
// Ends of a loop round a closed surface lie one period apart within this
// share of the period.
constexpr double kPeriodShare = 1e-3;
// A p-curve whose course on the surface is shorter than this share of its
// edge's keeps none.
constexpr double kCollapsedShare = 1e-3;
// Beyond this a surface's domain is unbounded.
constexpr double kFar = 1e40;
// Points of each p-curve in a loop's outline, for telling which loops hold
// which: a hole a millimetre inside a rim of 137 lies outside the rim drawn
// through a p-curve's walk samples (2.6 mm of sag).
constexpr int kOutlinePoints = 64;

double Distance(const Kit_pnt& a, const Kit_pnt& b)
{
    return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) +
                     (a.z - b.z) * (a.z - b.z));
}

// The surface's domain; unbounded where it has none (an untrimmed plane).
void Domain(Kit_Surface& surface, double box[4])
{
    if (surface.GetDomain(box) == kitNoError) return;
    box[0] = box[2] = -2 * kFar;
    box[1] = box[3] = 2 * kFar;
}

// Gauss-Legendre over [t0, t1] (either order) in 2^level spans.
template <typename F>
double Integrate(double t0, double t1, int level, int nodes, F&& f)
{
    const int spans = 1 << level;
    const double width = (t1 - t0) / spans;
    double sum = 0;
    for (int s = 0; s < spans; ++s) {
        const double mid = t0 + width * (s + 0.5), half = width / 2;
        if (nodes == 1) {
            sum += width * f(mid);
            continue;
        }
        for (int i = 0; i < 8; ++i) sum += half * kWeight[i] * f(mid + half * kNode[i]);
    }
    return sum;
}

// One piece of a loop's boundary in the parameters: a p-curve run from t0
// to t1 and moved by a period or two, or a straight step.
struct Segment {
    Kit_SmartPtr<Kit_Curve> pcurve;  // null for a step
    double t0 = 0, t1 = 0;
    Cat5UV shift{0, 0};
    Cat5UV from{0, 0}, to{0, 0};  // a step's ends
};

// A loop: its segments in the walk's order, points along it, and whether it
// closes in the parameters or runs round the surface (+1 or -1: the way it
// runs along a).
struct Chain {
    std::vector<Segment> segments;
    std::vector<Cat5UV> points;
    int wraps = 0;
    int side = 1;  // +1 as walked, -1 turned to bound the region as it should
};

struct Face {
    int id = -1, type = 0;  // the face's key and its surface's kind
    Kit_SmartPtr<Kit_Surface> surface;
    double sign = 1;        // +1 when the face's normal is S_u x S_v
    bool swap = false;      // a = v, b = u
    bool flat = false;      // g is linear: one node across b does
    double box[4] = {};     // the surface's domain in (a, b)
    double domain[4] = {};  // and in (u, v)
    bool a_closed = false;
    std::vector<Chain> chains;  // their points in (a, b)
    // Whether the region reaches the surface's lowest and highest b.
    bool below = false, above = false;
};

class Estimate {
public:
    explicit Estimate(int level) : m_level(level) {}
    bool Add(const Kit_SmartPtr<Kit_Face>& face, uint8_t orientation);
    double Volume();
    const std::string& why() const { return m_why; }
    const Kit_pnt& centre() const { return m_centre; }
    const std::vector<Cat5FaceShare>& shares() const { return m_shares; }

private:
    bool Fail(const char* why)
    {
        if (m_why.empty()) m_why = why;
        return false;
    }
    bool BuildChain(Face& f, const Kit_SmartPtr<Kit_Loop>& loop, Chain* chain);
    bool Orient(Face& f);
    Cat5UV UV(const Face& f, double a, double b) const
    {
        return f.swap ? Cat5UV{b, a} : Cat5UV{a, b};
    }
    double Integrand(Face& f, double a, double b);
    static bool Differences(const Face& f, const Cat5UV& uv, Kit_vec at[4]);
    double Column(Face& f, double a, double b, double b_ref);
    double Around(Face& f, const Chain& chain, double b_ref);
    double FaceIntegral(Face& f);

    int m_level;
    std::vector<Face> m_faces;
    std::vector<Cat5FaceShare> m_shares;
    Kit_pnt m_low{1e300, 1e300, 1e300}, m_high{-1e300, -1e300, -1e300};
    Kit_pnt m_centre;
    bool m_failed = false;
    std::string m_why;
};

// A p-curve whose course on the surface is a speck of its edge's: the
// file kept no course for the edge.
bool Collapsed(Kit_Surface& surface, const Cat5WalkPiece& piece, double loop_size)
{
    constexpr int kEdgePoints = 16;
    // Only a p-curve that barely moves in the parameters, beside the loop's
    // size in them, is looked at.
    const Cat5UV& at = piece.uv.front();
    for (const Cat5UV& uv : piece.uv) {
        if (std::abs(uv.first - at.first) > kCollapsedShare * loop_size ||
            std::abs(uv.second - at.second) > kCollapsedShare * loop_size) {
            return false;
        }
    }
    const Kit_SmartPtr<Kit_Curve> curve = piece.edge ? piece.edge->GetCurve(true) : nullptr;
    if (!curve) return false;
    const double t0 = curve->GetStartParameter(), t1 = curve->GetEndParameter();
    double edge = 0, image = 0;
    Kit_pnt before, p;
    for (int i = 0; i <= kEdgePoints; ++i) {
        if (curve->EvaluatePoint(t0 + (t1 - t0) * i / kEdgePoints, p) != kitNoError) return false;
        if (i > 0) edge += Distance(before, p);
        before = p;
    }
    for (size_t i = 0; i < piece.uv.size(); ++i) {
        if (surface.EvaluatePoint(piece.uv[i].first, piece.uv[i].second, p) != kitNoError)
            return false;
        if (i > 0) image += Distance(before, p);
        before = p;
    }
    return edge > 0 && image < kCollapsedShare * edge;
}

// Whether the straight step from a to z in the parameters runs along the
// edge on the surface: each of its points within `still` of the edge, or
// within kBridgeShare of the edge's length (an edge fitted near a line of
// the parameters: measured 0.16 mm off one 5.3 mm long; the volume between
// them is a sliver of the face).
constexpr double kBridgeShare = 0.05;

bool StepFollowsEdge(Kit_Surface& surface, const Cat5UV& a, const Cat5UV& z, Kit_Edge& edge,
                     double still)
{
    constexpr int kEdgePoints = 64, kStepPoints = 8;
    const Kit_SmartPtr<Kit_Curve> curve = edge.GetCurve(true);
    if (!curve) return false;
    const double t0 = curve->GetStartParameter(), t1 = curve->GetEndParameter();
    std::vector<Kit_pnt> line;
    for (int i = 0; i <= kEdgePoints; ++i) {
        Kit_pnt p;
        if (curve->EvaluatePoint(t0 + (t1 - t0) * i / kEdgePoints, p) != kitNoError) return false;
        line.push_back(p);
    }
    double length = 0;
    for (size_t k = 0; k + 1 < line.size(); ++k) length += Distance(line[k], line[k + 1]);
    const double near = std::max(still, kBridgeShare * length);
    for (int i = 0; i <= kStepPoints; ++i) {
        const double t = static_cast<double>(i) / kStepPoints;
        Kit_pnt p;
        if (surface.EvaluatePoint(a.first + (z.first - a.first) * t,
                                  a.second + (z.second - a.second) * t, p) != kitNoError) {
            return false;
        }
        double nearest = 1e300;
        for (size_t k = 0; k + 1 < line.size(); ++k) {
            const Kit_pnt d = line[k + 1] - line[k], w = p - line[k];
            const double dd = d.Dot(d);
            const double s = dd > 0 ? std::clamp(w.Dot(d) / dd, 0.0, 1.0) : 0.0;
            nearest = std::min(nearest, Distance(p, line[k] + d * s));
        }
        if (!(nearest <= near)) return false;
    }
    return true;
}

bool Estimate::BuildChain(Face& f, const Kit_SmartPtr<Kit_Loop>& loop, Chain* chain)
{
    Kit_Surface& surface = *f.surface;
    std::vector<Cat5WalkPiece> pieces;
    // The walk the kit gives: round its normal, the region on its left.
    if (!cat5_WalkPieces(surface, loop, loop->GetOrientation() != 0, &pieces) || pieces.empty()) {
        return Fail("a loop without its p-curves");
    }
    // A walk starts on a p-curve that runs.
    double lo[2] = {1e300, 1e300}, hi[2] = {-1e300, -1e300};
    for (const Cat5WalkPiece& piece : pieces) {
        for (const Cat5UV& uv : piece.uv) {
            lo[0] = std::min(lo[0], uv.first);
            hi[0] = std::max(hi[0], uv.first);
            lo[1] = std::min(lo[1], uv.second);
            hi[1] = std::max(hi[1], uv.second);
        }
    }
    const double loop_size = std::max(hi[0] - lo[0], hi[1] - lo[1]);
    const auto collapsed = [&](const Cat5WalkPiece& p) { return Collapsed(surface, p, loop_size); };
    const auto runs = std::find_if(pieces.begin(), pieces.end(),
                                   [&](const Cat5WalkPiece& p) { return !collapsed(p); });
    if (runs == pieces.end()) return Fail("a loop of p-curves that do not run");
    std::rotate(pieces.begin(), runs, pieces.end());
    double box[4];
    Domain(surface, box);
    const bool u_closed = surface.IsUClosed(), v_closed = surface.IsVClosed();
    const double pu = box[1] - box[0], pv = box[3] - box[2];
    if ((u_closed && !(pu > 0 && pu < kFar)) || (v_closed && !(pv > 0 && pv < kFar))) {
        return Fail("a closed surface without a finite period");
    }
    // The loop's size on the surface, for telling a step that stays put.
    Kit_pnt low(1e300, 1e300, 1e300), high(-1e300, -1e300, -1e300);
    for (const Cat5WalkPiece& piece : pieces) {
        for (const Cat5UV& uv : piece.uv) {
            Kit_pnt p;
            if (surface.EvaluatePoint(uv.first, uv.second, p) != kitNoError)
                return Fail("a point off its surface");
            low = Kit_pnt(std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z));
            high = Kit_pnt(std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z));
        }
    }
    m_low = Kit_pnt(std::min(m_low.x, low.x), std::min(m_low.y, low.y), std::min(m_low.z, low.z));
    m_high =
        Kit_pnt(std::max(m_high.x, high.x), std::max(m_high.y, high.y), std::max(m_high.z, high.z));
    const double still = std::max(kStillStep * Distance(low, high), kStillGap);
    const auto step = [&](const Cat5UV& from, const Cat5UV& to) {
        Segment s;
        s.from = from;
        s.to = to;
        chain->segments.push_back(s);
    };
    Cat5UV end{0, 0};
    // Steps that stay put while moving along a closed parameter: along a
    // pole (a sphere's, or where a torus meets its axis). Where a loop
    // leaves a pole half a period from where it came in, taking the next
    // p-curve on from the nearer copy is a toss-up: the loop through the
    // pole must close, and the step along the pole is what gives.
    struct Pole {
        size_t segment, point;
    };
    std::vector<Pole> poles;
    // A collapsed p-curve is passed over: its edge is bridged by the
    // straight step between its neighbours' ends, where that step runs
    // along the edge (an edge along a line of the parameters).
    Kit_Edge* bridged = nullptr;
    const auto bridge = [&](const Cat5UV& a, const Cat5UV& z) {
        return bridged != nullptr && StepFollowsEdge(surface, a, z, *bridged, still);
    };
    for (size_t k = 0; k < pieces.size(); ++k) {
        const Cat5WalkPiece& piece = pieces[k];
        if (collapsed(piece)) {
            if (bridged != nullptr) return Fail("a loop of p-curves that do not run");
            bridged = piece.edge.get();
            continue;
        }
        Cat5UV shift{0, 0};
        if (k > 0) {
            // Round a closed surface each p-curve is taken on from where
            // the one before ended.
            if (u_closed) shift.first = std::round((end.first - piece.uv.front().first) / pu) * pu;
            if (v_closed)
                shift.second = std::round((end.second - piece.uv.front().second) / pv) * pv;
        }
        const Cat5UV start{piece.uv.front().first + shift.first,
                           piece.uv.front().second + shift.second};
        if (k > 0 && start != end) {
            if (cat5_StepStaysPut(surface, end, start, still)) {
                if ((u_closed && start.first != end.first) ||
                    (v_closed && start.second != end.second))
                    poles.push_back({chain->segments.size(), chain->points.size()});
            } else if (!bridge(end, start)) {
                return Fail("a loop whose p-curves do not meet");
            }
            step(end, start);
        } else if (k > 0 && bridged != nullptr && !bridge(end, start)) {
            return Fail("a loop whose p-curves do not meet");
        }
        Segment s;
        s.pcurve = piece.pcurve;
        s.t0 = piece.reversed ? piece.pcurve->GetEndParameter() : piece.pcurve->GetStartParameter();
        s.t1 = piece.reversed ? piece.pcurve->GetStartParameter() : piece.pcurve->GetEndParameter();
        s.shift = shift;
        chain->segments.push_back(s);
        for (int i = 0; i <= kOutlinePoints; ++i) {
            Kit_pnt q;
            if (piece.pcurve->EvaluatePoint(s.t0 + (s.t1 - s.t0) * i / kOutlinePoints, q) !=
                kitNoError) {
                return Fail("a point off its p-curve");
            }
            chain->points.emplace_back(q.x + shift.first, q.y + shift.second);
        }
        end = chain->points.back();
        bridged = nullptr;
    }
    const Cat5UV first = chain->points.front();
    for (auto pole = poles.rbegin(); pole != poles.rend(); ++pole) {
        const Cat5UV move{u_closed ? std::round((first.first - end.first) / pu) * pu : 0.0,
                          v_closed ? std::round((first.second - end.second) / pv) * pv : 0.0};
        if (move.first == 0 && move.second == 0) break;
        Segment& along = chain->segments[pole->segment];
        const Cat5UV to{along.to.first + move.first, along.to.second + move.second};
        if (!cat5_StepStaysPut(surface, along.from, to, still)) continue;
        along.to = to;
        for (size_t k = pole->segment + 1; k < chain->segments.size(); ++k) {
            Segment& later = chain->segments[k];
            for (Cat5UV* uv : {&later.shift, &later.from, &later.to}) {
                if (!later.pcurve && uv == &later.shift) continue;
                if (later.pcurve && uv != &later.shift) continue;
                uv->first += move.first;
                uv->second += move.second;
            }
        }
        for (size_t k = pole->point; k < chain->points.size(); ++k) {
            chain->points[k].first += move.first;
            chain->points[k].second += move.second;
        }
        end = chain->points.back();
        break;
    }
    if (end == first || cat5_StepStaysPut(surface, end, first, still) || bridge(end, first)) {
        if (end != first) step(end, first);
        return true;
    }
    // Ends one period apart at one point of the surface: round it.
    Kit_pnt a, z;
    if (surface.EvaluatePoint(first.first, first.second, a) != kitNoError ||
        surface.EvaluatePoint(end.first, end.second, z) != kitNoError ||
        !(Distance(a, z) <= still)) {
        return Fail("a loop that does not close");
    }
    const double du = end.first - first.first, dv = end.second - first.second;
    if (u_closed && std::abs(std::abs(du) - pu) <= kPeriodShare * pu) {
        chain->wraps = du > 0 ? 1 : -1;
    } else if (v_closed && std::abs(std::abs(dv) - pv) <= kPeriodShare * pv) {
        chain->wraps = dv > 0 ? 2 : -2;  // along v: the face swaps its parameters
    } else {
        return Fail("a loop that does not close");
    }
    return true;
}

// Even-odd: whether the point lies inside the closed polygon.
bool Inside(const std::vector<Cat5UV>& polygon, double a, double b)
{
    bool in = false;
    for (size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
        const Cat5UV& p = polygon[i];
        const Cat5UV& q = polygon[j];
        if ((p.second > b) != (q.second > b) &&
            a < (q.first - p.first) * (b - p.second) / (q.second - p.second) + p.first) {
            in = !in;
        }
    }
    return in;
}

// How many times the polyline crosses the line a = const below b.
int CrossingsBelow(const std::vector<Cat5UV>& line, double a, double b)
{
    int n = 0;
    for (size_t i = 0; i + 1 < line.size(); ++i) {
        const Cat5UV& p = line[i];
        const Cat5UV& q = line[i + 1];
        if ((p.first > a) == (q.first > a)) continue;
        const double at = p.second + (q.second - p.second) * (a - p.first) / (q.first - p.first);
        if (at < b) ++n;
    }
    return n;
}

struct Box {
    double a0, a1, b0, b1;
};

Box BoxOf(const std::vector<Cat5UV>& points)
{
    Box box{1e300, -1e300, 1e300, -1e300};
    for (const Cat5UV& p : points) {
        box.a0 = std::min(box.a0, p.first);
        box.a1 = std::max(box.a1, p.first);
        box.b0 = std::min(box.b0, p.second);
        box.b1 = std::max(box.b1, p.second);
    }
    return box;
}

// Which side of each loop the region lies on. Loops that close in the
// parameters bound it by their nesting (direction aside); the ones round
// the surface by the way the kit walks them, which must alternate from one
// to the next.
bool Estimate::Orient(Face& f)
{
    std::vector<Chain*> round, closed;
    for (Chain& c : f.chains) (c.wraps != 0 ? round : closed).push_back(&c);
    const double pa = f.box[1] - f.box[0];
    std::sort(round.begin(), round.end(), [](const Chain* x, const Chain* y) {
        double mx = 0, my = 0;
        for (const Cat5UV& p : x->points) mx += p.second;
        for (const Cat5UV& p : y->points) my += p.second;
        return mx / static_cast<double>(x->points.size()) <
               my / static_cast<double>(y->points.size());
    });
    int state = !round.empty() && round.front()->wraps < 0 ? 1 : 0;
    const int below = state;
    for (const Chain* c : round) {
        if ((state == 0) != (c->wraps > 0)) return Fail("loops round a surface that bound no side");
        state = 1 - state;
    }
    f.below = below != 0;
    f.above = state != 0;
    for (Chain* c : closed) {
        if (c->points.size() < 3) return Fail("a loop of too few points");
        const Cat5UV at = c->points.front();
        int outside = below;
        for (const Chain* r : round) {
            // The point brought into the loop's run along a.
            double a = at.first;
            const double lo = std::min(r->points.front().first, r->points.back().first);
            a -= std::floor((a - lo) / pa) * pa;
            outside ^= CrossingsBelow(r->points, a, at.second) & 1;
        }
        const Box mine = BoxOf(c->points);
        for (const Chain* other : closed) {
            if (other == c) continue;
            // Most of the loop's points, should a few lie between the other
            // loop's outline and its curve; none where the outlines' boxes
            // do not meet (the holes of a plate beside one another).
            const Box theirs = BoxOf(other->points);
            size_t in = 0;
            const int turns = f.a_closed ? 1 : 0;
            for (int k = -turns; k <= turns; ++k) {
                const double shift = k * pa;
                if (mine.a1 + shift < theirs.a0 || mine.a0 + shift > theirs.a1 ||
                    mine.b1 < theirs.b0 || mine.b0 > theirs.b1) {
                    continue;
                }
                for (const Cat5UV& p : c->points)
                    in += Inside(other->points, p.first + shift, p.second) ? 1 : 0;
            }
            outside ^= 2 * in > c->points.size() ? 1 : 0;
        }
        // The region inside the loop when outside is not: counter-clockwise.
        const bool ccw = cat5_TwiceSignedArea(c->points) > 0;
        c->side = ccw == (outside == 0) ? 1 : -1;
    }
    return true;
}

double Estimate::Integrand(Face& f, double a, double b)
{
    Cat5UV uv = UV(f, a, b);
    Kit_Surface& surface = *f.surface;
    // The point and both first derivatives in one call (an offset surface
    // takes them from its basis, where its own point goes through the
    // kernel).
    Kit_vec at[4];
    if (surface.EvaluateDerivatives(uv.first, uv.second, 1, 1, 1, at, 0) != kitNoError) {
        // A p-curve rounding past the edge of a surface it ends on.
        uv = {std::clamp(uv.first, f.domain[0], f.domain[1]),
              std::clamp(uv.second, f.domain[2], f.domain[3])};
        if (surface.EvaluateDerivatives(uv.first, uv.second, 1, 1, 1, at, 0) != kitNoError &&
            !Differences(f, uv, at)) {
            m_failed = true;
            return 0;
        }
    }
    const Kit_pnt s(at[0].x, at[0].y, at[0].z);
    const Kit_vec& su = at[2];
    const Kit_vec& sv = at[1];
    const Kit_vec n(su.y * sv.z - su.z * sv.y, su.z * sv.x - su.x * sv.z,
                    su.x * sv.y - su.y * sv.x);
    const double g = (s.x - m_centre.x) * n.x + (s.y - m_centre.y) * n.y + (s.z - m_centre.z) * n.z;
    if (!std::isfinite(g)) m_failed = true;
    return std::isfinite(g) ? g : 0;
}

// Point and first derivatives from points alone, within the domain
// (one-sided at its edge), where the surface gives no derivatives.
bool Estimate::Differences(const Face& f, const Cat5UV& uv, Kit_vec at[4])
{
    Kit_Surface& surface = *f.surface;
    const double h = 1e-6;
    const double u0 = std::max(uv.first - h, f.domain[0]), u1 = std::min(uv.first + h, f.domain[1]);
    const double v0 = std::max(uv.second - h, f.domain[2]),
                 v1 = std::min(uv.second + h, f.domain[3]);
    Kit_pnt p[5];
    if (!(u1 > u0) || !(v1 > v0) ||
        surface.EvaluatePoint(uv.first, uv.second, p[4]) != kitNoError ||
        surface.EvaluatePoint(u1, uv.second, p[0]) != kitNoError ||
        surface.EvaluatePoint(u0, uv.second, p[1]) != kitNoError ||
        surface.EvaluatePoint(uv.first, v1, p[2]) != kitNoError ||
        surface.EvaluatePoint(uv.first, v0, p[3]) != kitNoError) {
        return false;
    }
    at[0] = Kit_vec(p[4].x, p[4].y, p[4].z);
    at[2] = Kit_vec((p[0].x - p[1].x) / (u1 - u0), (p[0].y - p[1].y) / (u1 - u0),
                    (p[0].z - p[1].z) / (u1 - u0));
    at[1] = Kit_vec((p[2].x - p[3].x) / (v1 - v0), (p[2].y - p[3].y) / (v1 - v0),
                    (p[2].z - p[3].z) / (v1 - v0));
    return true;
}

// G(a, b): g over b from the reference.
double Estimate::Column(Face& f, double a, double b, double b_ref)
{
    return Integrate(b_ref, b, m_level, f.flat ? 1 : 8,
                     [&](double s) { return Integrand(f, a, s); });
}

// Minus G da round the loop, as walked.
double Estimate::Around(Face& f, const Chain& chain, double b_ref)
{
    double sum = 0;
    for (const Segment& s : chain.segments) {
        if (!s.pcurve) {
            const Cat5UV p = f.swap ? Cat5UV{s.from.second, s.from.first} : s.from;
            const Cat5UV q = f.swap ? Cat5UV{s.to.second, s.to.first} : s.to;
            sum -= Integrate(0.0, 1.0, m_level, 8, [&](double t) {
                return Column(f, p.first + (q.first - p.first) * t,
                              p.second + (q.second - p.second) * t, b_ref) *
                       (q.first - p.first);
            });
            continue;
        }
        // The p-curve's derivative by central differences: not every kit
        // curve gives its own (a line gives its unit direction).
        const double h = 1e-5 * std::abs(s.t1 - s.t0);
        sum -= Integrate(s.t0, s.t1, m_level, 8, [&](double t) {
            Kit_pnt q, ahead, behind;
            if (s.pcurve->EvaluatePoint(t, q) != kitNoError ||
                s.pcurve->EvaluatePoint(t + h, ahead) != kitNoError ||
                s.pcurve->EvaluatePoint(t - h, behind) != kitNoError) {
                m_failed = true;
                return 0.0;
            }
            const Kit_vec d((ahead.x - behind.x) / (2 * h), (ahead.y - behind.y) / (2 * h), 0);
            const double u = q.x + s.shift.first, v = q.y + s.shift.second;
            return f.swap ? Column(f, v, u, b_ref) * d.y : Column(f, u, v, b_ref) * d.x;
        });
    }
    return sum * chain.side;
}

double Estimate::FaceIntegral(Face& f)
{
    if (f.chains.empty()) {
        // No loop: the whole of a closed surface.
        return Integrate(f.box[0], f.box[1], m_level, 8, [&](double a) {
            return Integrate(f.box[2], f.box[3], m_level, 8,
                             [&](double b) { return Integrand(f, a, b); });
        });
    }
    double low = 1e300, high = -1e300;
    for (const Chain& c : f.chains) {
        for (const Cat5UV& p : c.points) {
            low = std::min(low, p.second);
            high = std::max(high, p.second);
        }
    }
    const double b_ref = (low + high) / 2;
    double sum = 0;
    for (const Chain& c : f.chains) sum += Around(f, c, b_ref);
    // An end of the surface the region reaches: the line along it, run
    // with the region on its left.
    const auto line = [&](double b) {
        return Integrate(f.box[0], f.box[1], m_level, 8,
                         [&](double a) { return Column(f, a, b, b_ref); });
    };
    if (f.below) sum -= line(f.box[2]);
    if (f.above) sum += line(f.box[3]);
    return sum;
}

bool Estimate::Add(const Kit_SmartPtr<Kit_Face>& face, uint8_t orientation)
{
    Face f;
    f.id = cat5_EntityId(face.get());
    f.surface = face->GetSurface();
    if (!f.surface) return Fail("a face without its surface");
    f.type = f.surface->GetType();
    // The face's normal against the kit's, as the exact solid takes it: a
    // general surface of revolution's sense is told against the file's
    // parameter order, which the kit runs the other way.
    const bool along = (orientation != 0) != (f.surface->GetType() == kitClassRevolutionSurface);
    f.sign = along ? 1 : -1;
    f.flat = f.surface->GetType() == kitClassPlaneSurface;
    double box[4];
    Domain(*f.surface, box);
    std::copy(box, box + 4, f.domain);
    for (int j = 0; j < face->GetNumChildren(); ++j) {
        Kit_SmartPtr<Kit_Loop> loop;
        if (face->GetLoop(j, loop) != kitNoError || !loop) return Fail("a face without its loop");
        if (loop->IsVertexLoop() || loop->GetNumChildren() == 0) continue;
        Chain chain;
        if (!BuildChain(f, loop, &chain)) return false;
        f.chains.push_back(std::move(chain));
    }
    bool along_u = false, along_v = false;
    for (const Chain& c : f.chains) {
        along_u = along_u || std::abs(c.wraps) == 1;
        along_v = along_v || std::abs(c.wraps) == 2;
    }
    if (along_u && along_v) return Fail("loops round a surface both ways");
    f.swap = along_v;
    f.a_closed = f.swap ? f.surface->IsVClosed() : f.surface->IsUClosed();
    const int order[4] = {f.swap ? 2 : 0, f.swap ? 3 : 1, f.swap ? 0 : 2, f.swap ? 1 : 3};
    for (int k = 0; k < 4; ++k) f.box[k] = box[order[k]];
    // The kit walks a loop with the region on its left in the file's
    // parameters: the kit runs a general surface of revolution's the other
    // way round (angle first), and swapping them here does so again. Either
    // mirrors the plane: the region lies on the walk's right, the left of
    // the walk turned back. (Loops that close take their side from their
    // nesting.)
    const bool mirrored = f.swap != (f.surface->GetType() == kitClassRevolutionSurface);
    for (Chain& c : f.chains) {
        if (c.wraps != 0) c.wraps = c.wraps > 0 ? 1 : -1;
        if (f.swap) {
            for (Cat5UV& p : c.points) std::swap(p.first, p.second);
        }
        if (mirrored) {
            c.side = -c.side;
            c.wraps = -c.wraps;
        }
    }
    const bool whole = f.chains.empty();
    const bool reaches_end = whole || along_u || along_v;
    for (double b : f.box) {
        if (reaches_end && !(std::abs(b) < kFar))
            return Fail("a face reaching an unbounded end of its surface");
    }
    if (whole && !f.surface->IsUClosed() && !f.surface->IsVClosed())
        return Fail("an open surface without a loop");
    if (whole) {
        // Its points for the middle of the faces.
        for (int i = 0; i <= 4; ++i) {
            Kit_pnt p;
            if (f.surface->EvaluatePoint(f.box[0] + (f.box[1] - f.box[0]) * i / 4,
                                         f.box[2] + (f.box[3] - f.box[2]) * i / 4,
                                         p) != kitNoError) {
                return Fail("a point off its surface");
            }
            m_low = Kit_pnt(std::min(m_low.x, p.x), std::min(m_low.y, p.y), std::min(m_low.z, p.z));
            m_high =
                Kit_pnt(std::max(m_high.x, p.x), std::max(m_high.y, p.y), std::max(m_high.z, p.z));
        }
    }
    if (!Orient(f)) return false;
    m_faces.push_back(std::move(f));
    return true;
}

double Estimate::Volume()
{
    m_centre =
        Kit_pnt((m_low.x + m_high.x) / 2, (m_low.y + m_high.y) / 2, (m_low.z + m_high.z) / 2);
    double volume = 0;
    m_shares.clear();
    for (Face& f : m_faces) {
        const double share = f.sign * FaceIntegral(f) / 3;
        m_shares.push_back({f.id, f.type, share});
        volume += share;
    }
    if (m_failed) Fail("a point or derivative the surface does not give");
    return volume;
}

// Calls visit(face, orientation) for each bounded face of the shells, in
// order; false when a face is missing (why says so) or visit says stop.
template <typename Visit>
bool ForEachBoundedFace(const std::vector<Kit_SmartPtr<Kit_Shell>>& shells, std::string& why,
                        Visit visit)
{
    for (const Kit_SmartPtr<Kit_Shell>& shell : shells) {
        const int faces = shell->GetNumFaces(kitShellBoundedFaces);
        for (int i = 0; i < faces; ++i) {
            Kit_SmartPtr<Kit_Face> face;
            uint8_t orientation = 1;
            if (shell->GetFace(i, face, orientation, kitShellBoundedFaces) != kitNoError || !face) {
                why = "a face missing";
                return false;
            }
            if (!visit(face, orientation)) return false;
        }
    }
    return true;
}

}  // namespace

Cat5EnclosedVolume cat5_EnclosedVolume(const std::vector<Kit_SmartPtr<Kit_Shell>>& shells,
                                       int level)
{
    Cat5EnclosedVolume out;
    Estimate estimate(std::clamp(level, 0, 6));
    const bool walked = ForEachBoundedFace(
        shells, out.why, [&](const Kit_SmartPtr<Kit_Face>& face, uint8_t orientation) {
            if (estimate.Add(face, orientation)) return true;
            out.why = estimate.why();
            return false;
        });
    if (!walked) return out;
    out.volume = estimate.Volume();
    out.centre = estimate.centre();
    out.faces = estimate.shares();
    out.known = estimate.why().empty() && std::isfinite(out.volume);
    if (!out.known) out.why = estimate.why().empty() ? "not a finite number" : estimate.why();
    return out;
}

Cat5VolumeCheck cat5_CheckSolidVolume(const std::vector<Kit_SmartPtr<Kit_Shell>>& shells,
                                      double solid_volume)
{
    // Levels past the first only when the quick one disagrees: its nodes
    // may sit too sparse on a wavy face.
    constexpr int kFinest = 3;
    Cat5VolumeCheck out;
    const auto near = [](double a, double b, double share) {
        return std::abs(a - b) <= share * std::abs(b);
    };
    double before = 0;
    for (int level = 0; level <= kFinest; ++level) {
        const Cat5EnclosedVolume e = cat5_EnclosedVolume(shells, level);
        if (!e.known) {
            out.verdict = Cat5VolumeCheck::kUnknown;
            out.why = e.why;
            return out;
        }
        out.enclosed = e.volume;
        out.estimate = e;
        if (near(solid_volume, e.volume, kCat5VolumeShare)) {
            out.verdict = Cat5VolumeCheck::kAgrees;
            return out;
        }
        if (level > 0 && near(before, e.volume, kCat5VolumeShare / 10)) {
            out.verdict = Cat5VolumeCheck::kDiffers;
            return out;
        }
        before = e.volume;
    }
    out.verdict = Cat5VolumeCheck::kUnknown;
    out.why = "the estimate does not settle";
    return out;
}

namespace {

// The sag of a chord of length `length` over an arc that turns by `angle`.
double Sag(double length, double angle)
{
    return angle > 0 && angle < 3 ? length / 2 * std::tan(angle / 4) : 0;
}

// Twice the area vector of a triangle.
Kit_pnt Normal(const Cat5Triangle& t) { return (t[1] - t[0]).Cross(t[2] - t[0]); }

double Angle(const Kit_pnt& a, const Kit_pnt& b)
{
    const double na = a.Norm(), nb = b.Norm();
    if (!(na > 0) || !(nb > 0)) return 0;
    return std::acos(std::clamp(a.Dot(b) / (na * nb), -1.0, 1.0));
}

// One face's triangles: a third of the flux of (x - centre) through them,
// and the allowance for their chords. Each edge two triangles share bends
// by the angle between their normals: over each of them the face runs as
// an arc turning by that angle across the triangle's height above the
// edge. The largest such sag of a triangle times its area bounds the
// volume between it and the face (the cap over a chord holds two thirds).
void FaceTriangles(const std::vector<Cat5Triangle>& triangles, const Kit_pnt& centre,
                   double* volume, double* allowance)
{
    using Corner = std::array<double, 3>;
    std::map<std::pair<Corner, Corner>, size_t> first;  // an edge as its first triangle runs it
    std::vector<double> sag(triangles.size(), 0.0);
    double flux = 0;
    for (size_t i = 0; i < triangles.size(); ++i) {
        const Cat5Triangle& t = triangles[i];
        const Kit_pnt a = t[0] - centre, b = t[1] - centre, c = t[2] - centre;
        flux += a.Dot(b.Cross(c)) / 6;
        for (int k = 0; k < 3; ++k) {
            const Kit_pnt& p = t[static_cast<size_t>(k)];
            const Kit_pnt& q = t[static_cast<size_t>((k + 1) % 3)];
            const Corner from{p.x, p.y, p.z}, to{q.x, q.y, q.z};
            // The neighbour runs the edge the other way round.
            const auto other = first.find({to, from});
            if (other == first.end()) {
                first.emplace(std::make_pair(from, to), i);
                continue;
            }
            // The arc runs across the edge: over each triangle, its height
            // above the edge is the chord.
            const double length = (q - p).Norm();
            if (!(length > 0)) continue;
            const double bend = Angle(Normal(t), Normal(triangles[other->second]));
            for (const size_t j : {i, other->second})
                sag[j] = std::max(sag[j], Sag(Normal(triangles[j]).Norm() / length, bend));
        }
    }
    *volume = flux;
    *allowance = 0;
    for (size_t i = 0; i < triangles.size(); ++i)
        *allowance += Normal(triangles[i]).Norm() / 2 * sag[i];
}

const char* SurfaceKind(int type)
{
    switch (type) {
        case kitClassPlaneSurface:
            return "plane";
        case kitClassCylindricalSurface:
            return "cylinder";
        case kitClassConicalSurface:
            return "cone";
        case kitClassSphericalSurface:
            return "sphere";
        case kitClassToroidalSurface:
            return "torus";
        case kitClassRevolutionSurface:
            return "surface of revolution";
        case kitClassLinearExtrusionSurface:
            return "extrusion";
        case kitClassNurbsSurface:
            return "NURBS surface";
        default:
            return "surface";
    }
}

// The face whose two shares stand furthest apart, for the log.
std::string FurthestFace(const std::vector<Cat5FaceShare>& estimate,
                         const std::vector<Cat5FaceShare>& tessellated)
{
    std::map<int, double> by_id;
    for (const Cat5FaceShare& f : tessellated) by_id[f.id] += f.volume;
    const Cat5FaceShare* worst = nullptr;
    double gap = -1;
    for (const Cat5FaceShare& f : estimate) {
        const auto at = by_id.find(f.id);
        if (at == by_id.end()) continue;
        const double d = std::abs(f.volume - at->second);
        if (d > gap) {
            gap = d;
            worst = &f;
        }
    }
    if (worst == nullptr) return {};
    char text[160];
    std::snprintf(text, sizeof text, "face id=%d, a %s, %.6g mm3 off", worst->id,
                  SurfaceKind(worst->type), gap);
    return text;
}

}  // namespace

Cat5TessellatedVolume cat5_TessellatedVolume(const std::vector<Kit_SmartPtr<Kit_Shell>>& shells,
                                             const Cat5FaceTriangles& triangles,
                                             const Kit_transfo& placement, const Kit_pnt& centre)
{
    Cat5TessellatedVolume out;
    const bool moved = !placement.IsIdentity();
    // A mirroring placement turns the triangles' order round.
    const bool mirrored = moved && !placement.IsRightHanded();
    const bool walked = ForEachBoundedFace(
        shells, out.why, [&](const Kit_SmartPtr<Kit_Face>& face, uint8_t) {
            const int id = cat5_EntityId(face.get());
            const auto found = triangles.find(id);
            if (found == triangles.end() || found->second.empty()) {
                out.why = "face id=" + std::to_string(id) + " has no triangles";
                return false;
            }
            std::vector<Cat5Triangle> placed = found->second;
            if (moved) {
                for (Cat5Triangle& t : placed) {
                    for (Kit_pnt& p : t) p = Kit_transfo::applyToPoint(placement, p);
                    if (mirrored) std::swap(t[1], t[2]);
                }
            }
            Cat5FaceShare share;
            share.id = id;
            share.type = face->GetSurface() ? face->GetSurface()->GetType() : 0;
            double allowance = 0;
            FaceTriangles(placed, centre, &share.volume, &allowance);
            out.volume += share.volume;
            out.allowance += allowance;
            out.faces.push_back(share);
            return true;
        });
    if (!walked) return out;
    out.known = std::isfinite(out.volume) && std::isfinite(out.allowance);
    if (!out.known) out.why = "not a finite number";
    return out;
}

Cat5VolumeJudgement cat5_JudgeSolidVolume(const std::vector<Kit_SmartPtr<Kit_Shell>>& shells,
                                          double solid_volume,
                                          const std::function<Cat5FaceTriangles()>& triangles,
                                          const Kit_transfo& placement)
{
    Cat5VolumeJudgement out;
    const Cat5VolumeCheck check = cat5_CheckSolidVolume(shells, solid_volume);
    char text[400];
    if (check.verdict == Cat5VolumeCheck::kAgrees) return out;
    if (check.verdict == Cat5VolumeCheck::kUnknown) {
        out.text = "not checked: " + check.why;
        return out;
    }
    const double ratio = check.enclosed != 0 ? solid_volume / check.enclosed : 0.0;
    const Cat5TessellatedVolume tess = cat5_TessellatedVolume(
        shells, triangles ? triangles() : Cat5FaceTriangles(), placement, check.estimate.centre);
    if (!tess.known) {
        std::snprintf(text, sizeof text,
                      "kept: its volume %.6g mm3 is %.4g times the %.6g mm3 its faces were "
                      "estimated to enclose, and CATIA's tessellation cannot settle it (%s)",
                      solid_volume, ratio, check.enclosed, tess.why.c_str());
        out.outcome = Cat5VolumeJudgement::kKeptWarned;
        out.text = text;
        return out;
    }
    const double off = std::abs(solid_volume - tess.volume);
    const double allowed = kCat5TessellationShare * std::abs(tess.volume) + tess.allowance;
    const std::string furthest = FurthestFace(check.estimate.faces, tess.faces);
    if (off <= allowed) {
        std::snprintf(text, sizeof text,
                      "kept: its volume %.6g mm3 is the %.6g mm3 CATIA's tessellation encloses "
                      "(within %.3g mm3), though %.4g times the %.6g mm3 its faces were estimated "
                      "to enclose%s%s%s",
                      solid_volume, tess.volume, allowed, ratio, check.enclosed,
                      furthest.empty() ? "" : " (the estimate is furthest off on ",
                      furthest.c_str(), furthest.empty() ? "" : ")");
        out.outcome = Cat5VolumeJudgement::kKeptWarned;
        out.text = text;
        return out;
    }
    std::snprintf(text, sizeof text,
                  "its volume %.6g mm3 is %.4g times the %.6g mm3 its faces enclose and %.4g "
                  "times the %.6g mm3 CATIA's tessellation encloses",
                  solid_volume, ratio, check.enclosed,
                  tess.volume != 0 ? solid_volume / tess.volume : 0.0, tess.volume);
    out.outcome = Cat5VolumeJudgement::kRefused;
    out.text = text;
    return out;
}
