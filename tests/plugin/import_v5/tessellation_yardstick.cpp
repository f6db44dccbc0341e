#include "tests/plugin/import_v5/tessellation_yardstick.h"

#include "tests/plugin/import_v5/tessellation_laid_area.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <tuple>

namespace rivu_test {

void Box::Add(const Kit_pnt& p)
{
    if (empty) {
        lo = hi = p;
        empty = false;
        return;
    }
    for (int k = 0; k < 3; ++k) {
        lo[k] = std::min(lo[k], p[k]);
        hi[k] = std::max(hi[k], p[k]);
    }
}

void Box::Add(const Box& other)
{
    if (other.empty) return;
    Add(other.lo);
    Add(other.hi);
}

double Box::Diagonal() const { return empty ? 0.0 : (hi - lo).Norm(); }

double BoxGap(const Box& a, const Box& b)
{
    if (a.empty || b.empty)
        return a.empty == b.empty ? 0.0 : std::numeric_limits<double>::infinity();
    double gap = 0;
    for (int k = 0; k < 3; ++k) {
        gap = std::max({gap, std::abs(a.lo[k] - b.lo[k]), std::abs(a.hi[k] - b.hi[k])});
    }
    return gap;
}

double TriangleArea(const Triangle& t) { return 0.5 * (t[1] - t[0]).Cross(t[2] - t[0]).Norm(); }

Kit_pnt ClosestPointOnTriangle(const Triangle& t, const Kit_pnt& p)
{
    // By the region of the triangle's plane p projects into: a corner, an
    // edge or the inside.
    const Kit_pnt &a = t[0], &b = t[1], &c = t[2];
    const Kit_pnt ab = b - a, ac = c - a;
    const double d1 = ab.Dot(p - a), d2 = ac.Dot(p - a);
    if (d1 <= 0 && d2 <= 0) return a;
    const double d3 = ab.Dot(p - b), d4 = ac.Dot(p - b);
    if (d3 >= 0 && d4 <= d3) return b;
    const double vc = d1 * d4 - d3 * d2;
    if (vc <= 0 && d1 >= 0 && d3 <= 0) return a + ab * (d1 / (d1 - d3));
    const double d5 = ab.Dot(p - c), d6 = ac.Dot(p - c);
    if (d6 >= 0 && d5 <= d6) return c;
    const double vb = d5 * d2 - d1 * d6;
    if (vb <= 0 && d2 >= 0 && d6 <= 0) return a + ac * (d2 / (d2 - d6));
    const double va = d3 * d6 - d5 * d4;
    if (va <= 0 && d4 - d3 >= 0 && d5 - d6 >= 0) {
        return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
    }
    const double sum = va + vb + vc;
    return a + ab * (vb / sum) + ac * (vc / sum);
}

double FaceMatchTolerance(const Box& face, double partDiagonal)
{
    // CATIA puts the vertices on the exact face, so the tessellated box lies
    // inside the exact one, short of it only where an extreme of the face
    // falls between vertices: by the sag at most, 0.01 to 0.2 mm in the
    // corpus (honest gaps measured there reach 0.18 mm). The imported box is
    // sampled too and may fall short by 1 % of the face on a dome. Vertices
    // are floats: 1e-6 of the part.
    return 0.25 + 0.01 * face.Diagonal() + 1e-6 * partDiagonal;
}

double VertexOnSurfaceTolerance(double partDiagonal) { return 0.01 + 1e-6 * partDiagonal; }

std::vector<int> MatchBoxes(const std::vector<Box>& faces, const std::vector<double>& tolerances,
                            const std::vector<Box>& surfaces,
                            const std::function<bool(std::size_t face, std::size_t surface)>& lies)
{
    // (off the surface, gap, face, surface)
    std::vector<std::tuple<bool, double, std::size_t, std::size_t>> pairs;
    std::vector<int> faceCandidates(faces.size(), 0), surfaceCandidates(surfaces.size(), 0);
    for (std::size_t f = 0; f < faces.size(); ++f) {
        for (std::size_t s = 0; s < surfaces.size(); ++s) {
            const double gap = BoxGap(faces[f], surfaces[s]);
            if (gap > tolerances[f]) continue;
            pairs.emplace_back(false, gap, f, s);
            ++faceCandidates[f];
            ++surfaceCandidates[s];
        }
    }
    // A pair without a rival is taken whatever the order.
    if (lies) {
        for (auto& [off, gap, f, s] : pairs) {
            if (faceCandidates[f] > 1 || surfaceCandidates[s] > 1) off = !lies(f, s);
        }
    }
    std::sort(pairs.begin(), pairs.end());
    std::vector<int> match(faces.size(), -1);
    std::vector<bool> taken(surfaces.size(), false);
    for (const auto& [off, gap, f, s] : pairs) {
        if (match[f] >= 0 || taken[s]) continue;
        match[f] = static_cast<int>(s);
        taken[s] = true;
    }
    return match;
}

std::string SurfaceName(const SurfaceMeasure& surface)
{
    return surface.key >= 0 ? std::to_string(surface.key) : "#" + std::to_string(surface.hostId);
}

namespace {

double Ratio(double imported, double tessellated)
{
    if (tessellated > 0) return imported / tessellated;
    return imported == 0 ? 1.0 : std::numeric_limits<double>::infinity();
}

}  // namespace

double PartComparison::AreaRatio() const { return Ratio(importedArea, tessellatedArea); }
double PartComparison::FlatAreaRatio() const { return Ratio(importedArea, flatArea); }

bool PartComparison::AreaPasses() const { return std::abs(AreaRatio() - 1.0) <= 0.03; }

bool PartComparison::BoxPasses() const
{
    return BoxGap(importedBox, tessellatedBox) <= 0.01 * tessellatedBox.Diagonal();
}

bool PartComparison::FacesPass() const
{
    return unmatched.empty() && extra.empty() && unusable.empty();
}

bool PartComparison::NormalsPass() const
{
    return closed && pointingIn.empty() && uncompared.empty();
}

namespace {

// "key (text)", the text formatted.
template <typename... Values>
std::string Noted(const SurfaceMeasure& surface, const char* format, Values... values)
{
    char text[64];
    std::snprintf(text, sizeof text, format, values...);
    return SurfaceName(surface) + " (" + text + ")";
}

// The side the surface points to against the face's nearest triangle,
// which points out of a closed tessellation.
void CompareNormal(const SurfaceMeasure& surface, const TessellatedFace& face, double tolerance,
                   PartComparison& out)
{
    if (!surface.hasNormal) {
        out.uncompared.push_back(Noted(surface, "%s", "no inner point"));
        return;
    }
    double best = std::numeric_limits<double>::infinity();
    const Triangle* nearest = nullptr;
    for (const Triangle& t : face.triangles) {
        const double d = (ClosestPointOnTriangle(t, surface.point) - surface.point).Norm();
        if (d < best) {
            best = d;
            nearest = &t;
        }
    }
    if (nearest == nullptr || best > tolerance) {
        out.uncompared.push_back(Noted(surface, "%.3g mm off its face", best));
        return;
    }
    ++out.normalsCompared;
    const Triangle& t = *nearest;
    if ((t[1] - t[0]).Cross(t[2] - t[0]).Dot(surface.normal) < 0) {
        out.pointingIn.push_back(SurfaceName(surface));
    }
}

}  // namespace

PartComparison CompareWithTessellation(const std::vector<SurfaceMeasure>& surfaces,
                                       const std::vector<TessellatedFace>& faces, bool closed)
{
    PartComparison out;
    out.closed = closed;
    std::vector<Box> faceBoxes;
    for (const TessellatedFace& face : faces) {
        Box box;
        for (const Triangle& t : face.triangles) {
            for (const Kit_pnt& p : t) box.Add(p);
            out.flatArea += TriangleArea(t);
        }
        out.tessellatedBox.Add(box);
        faceBoxes.push_back(box);
    }
    std::vector<Box> surfaceBoxes;
    for (const SurfaceMeasure& surface : surfaces) {
        if (!surface.usable) out.unusable.push_back(Noted(surface, "%s", surface.why.c_str()));
        // An unusable surface has an empty box and so matches nothing.
        surfaceBoxes.push_back(surface.usable ? surface.box : Box{});
        out.importedArea += surface.area;
        out.importedBox.Add(surface.box);
    }
    const double diagonal = out.tessellatedBox.Diagonal();
    std::vector<double> tolerances;
    for (const Box& box : faceBoxes) tolerances.push_back(FaceMatchTolerance(box, diagonal));
    const double onTolerance = VertexOnSurfaceTolerance(diagonal);
    const std::vector<int> match =
        MatchBoxes(faceBoxes, tolerances, surfaceBoxes, [&](std::size_t f, std::size_t s) {
            return surfaces[s].exact && OnSurface(faces[f], *surfaces[s].exact, onTolerance);
        });

    // Each face laid onto the surface matched to it, when its vertices lie
    // on that surface: a surface trimmed wrong still has the face's shape
    // under the triangles, so its own area stands out.
    std::vector<const ExactSurface*> exact(faces.size(), nullptr);
    for (std::size_t f = 0; f < faces.size(); ++f) {
        if (match[f] >= 0) exact[f] = surfaces[static_cast<std::size_t>(match[f])].exact.get();
    }
    const LaidAreas laid = LayFaces(faces, exact, onTolerance);
    for (const double area : laid.face) out.tessellatedArea += area;
    // Face by face without the slivers of their borders, which a face may
    // lack where its neighbour's triangles hold them.
    const std::vector<double>& faceAreas = laid.triangles;
    out.laidFaces = laid.laid;

    std::vector<bool> used(surfaces.size(), false);
    for (std::size_t f = 0; f < faces.size(); ++f) {
        if (faces[f].triangles.empty()) continue;  // nothing shown, nothing to find
        ++out.faces;
        FacePair& pair = out.pairs.emplace_back();
        pair.key = faces[f].key;
        pair.faceArea = faceAreas[f];
        pair.faceBox = faceBoxes[f];
        if (match[f] < 0) {
            out.unmatched.push_back(faces[f].key);
            continue;
        }
        ++out.matched;
        const SurfaceMeasure& surface = surfaces[static_cast<std::size_t>(match[f])];
        used[static_cast<std::size_t>(match[f])] = true;
        if (surface.key >= 0 && surface.key != faces[f].key) ++out.keyMismatches;
        pair.surface = SurfaceName(surface);
        pair.surfaceArea = surface.area;
        pair.surfaceBox = surface.box;
        const double ratio = surface.area / faceAreas[f];
        if (std::abs(ratio - 1) > 0.05) out.areaOff.push_back(Noted(surface, "%.3f", ratio));
        if (closed) CompareNormal(surface, faces[f], tolerances[f], out);
    }
    for (std::size_t s = 0; s < surfaces.size(); ++s) {
        if (used[s] || !surfaces[s].usable) continue;
        out.extra.push_back(SurfaceName(surfaces[s]));
        FacePair& pair = out.pairs.emplace_back();
        pair.surface = SurfaceName(surfaces[s]);
        pair.surfaceArea = surfaces[s].area;
        pair.surfaceBox = surfaces[s].box;
    }
    return out;
}

}  // namespace rivu_test
