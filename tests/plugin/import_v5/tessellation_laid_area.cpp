#include "tests/plugin/import_v5/tessellation_laid_area.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <tuple>

namespace rivu_test {

namespace {

// A symmetric rule of degree 5 on the triangle: barycentric points and
// weights (summing to 1).
struct RulePoint {
    double a, b, c, w;
};
constexpr double kA1 = 0.0597158717897698, kB1 = 0.4701420641051151, kW1 = 0.1323941527885062;
constexpr double kA2 = 0.7974269853530873, kB2 = 0.1012865073234563, kW2 = 0.1259391805448271;
constexpr RulePoint kRule[] = {
    {1.0 / 3, 1.0 / 3, 1.0 / 3, 0.225},
    {kA1, kB1, kB1, kW1}, {kB1, kA1, kB1, kW1}, {kB1, kB1, kA1, kW1},
    {kA2, kB2, kB2, kW2}, {kB2, kA2, kB2, kW2}, {kB2, kB2, kA2, kW2},
};

// Vertices spread over the face's triangles, at most `count`.
std::vector<Kit_pnt> Samples(const TessellatedFace& face, std::size_t count)
{
    std::vector<Kit_pnt> out;
    const std::size_t corners = face.triangles.size() * 3;
    const std::size_t step = std::max<std::size_t>(1, corners / count);
    for (std::size_t i = 0; i < corners; i += step) out.push_back(face.triangles[i / 3][i % 3]);
    return out;
}

// The triangle laid onto the surface; its own area when a side's midpoint
// finds no foot near it (the surface folds away, or the search failed).
double LaidArea(const Triangle& t, const ExactSurface& surface)
{
    const Kit_pnt n = (t[1] - t[0]).Cross(t[2] - t[0]);
    const double twice = n.Norm();
    if (!(twice > 0)) return 0;
    const Kit_pnt unit = n / twice;
    std::array<double, 3> h{};
    for (int s = 0; s < 3; ++s) {
        const Kit_pnt& a = t[static_cast<std::size_t>(s)];
        const Kit_pnt& b = t[static_cast<std::size_t>((s + 1) % 3)];
        const Kit_pnt m = (a + b) * 0.5;
        Kit_pnt foot, normal;
        if (!surface.Foot(m, &foot, &normal) || (foot - m).Norm() > 0.5 * (b - a).Norm())
            return twice / 2;
        h[static_cast<std::size_t>(s)] = (foot - m).Dot(unit);
    }
    return LaidTriangleArea(t, h);
}

using Cell = std::tuple<std::int64_t, std::int64_t, std::int64_t>;

struct Side {
    std::size_t face, triangle;
    int side;  // from corner `side` to the next one
};

// The point on both surfaces nearest to p, by Newton steps onto the line
// where their tangent planes meet. False where the surfaces meet at a
// slant too shallow to place the line (along such an edge the slivers of
// the two faces stand for one another) or a step fails.
bool MeetingPoint(const ExactSurface& one, const ExactSurface& two, Kit_pnt p, Kit_pnt* out)
{
    constexpr double kShallow = 0.1;  // sine of the slant, about 6 degrees
    for (int step = 0; step < 8; ++step) {
        Kit_pnt f1, n1, f2, n2;
        if (!one.Foot(p, &f1, &n1) || !two.Foot(p, &f2, &n2)) return false;
        const double c = n1.Dot(n2);
        const double det = 1 - c * c;
        if (det < kShallow * kShallow) return false;
        const double r1 = n1.Dot(f1 - p), r2 = n2.Dot(f2 - p);
        const double alpha = (r1 - c * r2) / det, beta = (r2 - c * r1) / det;
        const Kit_pnt move = n1 * alpha + n2 * beta;
        p += move;
        if (move.Norm() <= 1e-12 * (1 + p.Norm())) break;
    }
    *out = p;
    return true;
}

// The sliver between side s of triangle t (on `own`) and the line where
// `own` meets `beyond`: positive when that line runs outside the triangle.
double Sliver(const Triangle& t, int s, const ExactSurface& own, const ExactSurface& beyond)
{
    const Kit_pnt& a = t[static_cast<std::size_t>(s)];
    const Kit_pnt& b = t[static_cast<std::size_t>((s + 1) % 3)];
    const Kit_pnt& c = t[static_cast<std::size_t>((s + 2) % 3)];
    const Kit_pnt m = (a + b) * 0.5;
    const double side = (b - a).Norm();
    Kit_pnt foot, normal, meet;
    if (!own.Foot(m, &foot, &normal) || !MeetingPoint(own, beyond, m, &meet)) return 0;
    // Across the side, in the surface, away from the triangle.
    Kit_pnt across = normal.Cross(b - a);
    const double length = across.Norm();
    if (!(length > 0)) return 0;
    across /= length;
    if (across.Dot(c - m) > 0) across = -across;
    const double d = (meet - foot).Dot(across);
    // The line bulges from the side's ends by less than the side is long.
    if (std::abs(d) > 0.5 * side) return 0;
    // A round edge over a chord: the parabola's segment.
    return 2.0 / 3 * side * d;
}

}  // namespace

bool OnSurface(const TessellatedFace& face, const ExactSurface& surface, double tolerance)
{
    for (const Kit_pnt& p : Samples(face, 12)) {
        Kit_pnt foot, normal;
        if (!surface.Foot(p, &foot, &normal) || (foot - p).Norm() > tolerance) return false;
    }
    return true;
}

double LaidTriangleArea(const Triangle& t, const std::array<double, 3>& h)
{
    const Kit_pnt& a = t[0];
    const Kit_pnt& b = t[1];
    const Kit_pnt& c = t[2];
    Kit_pnt n = (b - a).Cross(c - a);
    const double twice = n.Norm();
    if (!(twice > 0)) return 0;
    n /= twice;
    // The gradients of the barycentric coordinates, in the triangle's plane.
    const Kit_pnt ga = n.Cross(c - b) / twice, gb = n.Cross(a - c) / twice,
                  gc = n.Cross(b - a) / twice;
    // The height 4 (h0 la lb + h1 lb lc + h2 lc la) is the surface's at the
    // corners (0) and at the midpoints of the sides.
    double sum = 0;
    for (const RulePoint& q : kRule) {
        const Kit_pnt g = ((ga * q.b + gb * q.a) * h[0] + (gb * q.c + gc * q.b) * h[1] +
                           (gc * q.a + ga * q.c) * h[2]) *
                          4.0;
        sum += q.w * std::sqrt(1 + g.SquareNorm());
    }
    return twice / 2 * sum;
}

LaidAreas LayFaces(const std::vector<TessellatedFace>& faces,
                   const std::vector<const ExactSurface*>& exact, double tolerance)
{
    LaidAreas out;
    out.face.assign(faces.size(), 0.0);
    std::vector<const ExactSurface*> on(faces.size(), nullptr);
    Box all;
    for (std::size_t f = 0; f < faces.size(); ++f) {
        for (const Triangle& t : faces[f].triangles)
            for (const Kit_pnt& p : t) all.Add(p);
        const ExactSurface* surface = f < exact.size() ? exact[f] : nullptr;
        if (surface != nullptr && !faces[f].triangles.empty() &&
            OnSurface(faces[f], *surface, tolerance)) {
            on[f] = surface;
            ++out.laid;
        }
        for (const Triangle& t : faces[f].triangles)
            out.face[f] += on[f] != nullptr ? LaidArea(t, *on[f]) : TriangleArea(t);
    }
    out.triangles = out.face;
    // Sides by their two ends, welded on a grid far finer than any side
    // (vertices are floats).
    const double grid = std::max(1e-6 * all.Diagonal(), 1e-9);
    const auto cell = [grid](const Kit_pnt& p) {
        return Cell{std::llround(p.x / grid), std::llround(p.y / grid), std::llround(p.z / grid)};
    };
    std::map<std::pair<Cell, Cell>, std::vector<Side>> sides;
    for (std::size_t f = 0; f < faces.size(); ++f) {
        if (on[f] == nullptr) continue;
        for (std::size_t k = 0; k < faces[f].triangles.size(); ++k) {
            const Triangle& t = faces[f].triangles[k];
            for (int s = 0; s < 3; ++s) {
                Cell a = cell(t[static_cast<std::size_t>(s)]);
                Cell b = cell(t[static_cast<std::size_t>((s + 1) % 3)]);
                if (b < a) std::swap(a, b);
                sides[{a, b}].push_back({f, k, s});
            }
        }
    }
    // A side the face's triangles do not share, and one other face has.
    for (const auto& [ends, list] : sides) {
        if (list.size() != 2 || list[0].face == list[1].face) continue;
        for (int i = 0; i < 2; ++i) {
            const Side& mine = list[static_cast<std::size_t>(i)];
            const Side& theirs = list[static_cast<std::size_t>(1 - i)];
            out.face[mine.face] += Sliver(faces[mine.face].triangles[mine.triangle], mine.side,
                                          *on[mine.face], *on[theirs.face]);
        }
        ++out.edges;
    }
    return out;
}

}  // namespace rivu_test
