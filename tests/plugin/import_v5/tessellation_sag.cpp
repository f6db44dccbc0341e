/*
 * Sums the signed volume of a part's triangles and estimates the volume between them and the exact
 * faces of the solids. The faces of all solids are first gathered into one list; each triangulated
 * face then looks there for the surface its vertices lie on, by box overlap, then distance, then
 * closest box. A face that finds one adds to the sag, and the others are listed by key. A match
 * does not use up an exact face, so several triangulated faces may share it.
 */
#include "tests/plugin/import_v5/tessellation_sag.h"

#include <BRepBndLib.hxx>
#include <BRep_Tool.hxx>
#include <Bnd_Box.hxx>
#include <Precision.hxx>
#include <ShapeAnalysis_Surface.hxx>
#include <Standard_Failure.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Face.hxx>
#include <gp_Pnt.hxx>
#include <gp_Vec.hxx>

#include <algorithm>
#include <cmath>
#include <limits>

namespace rivu_test {

namespace {

// The box bounds the trimmed face, but the surface is held without its trimming, so a foot may
// fall outside the face. The box is what tells apart faces lying on one surface.
struct ExactFace {
    Bnd_Box box;
    Handle(ShapeAnalysis_Surface) surface;
};

gp_Pnt Point(const Kit_pnt& p) { return gp_Pnt(p.x, p.y, p.z); }

// The point of the face's surface nearest to p.
gp_Pnt Foot(const ExactFace& face, const gp_Pnt& p)
{
    // The projection may raise Standard_Failure, which the callers catch.
    return face.surface->Value(face.surface->ValueOfUV(p, Precision::Confusion()));
}

// The largest difference of one box's bounds from the other's.
double BoxMismatch(const Bnd_Box& a, const Bnd_Box& b)
{
    double a0[3], a1[3], b0[3], b1[3];
    a.Get(a0[0], a0[1], a0[2], a1[0], a1[1], a1[2]);
    b.Get(b0[0], b0[1], b0[2], b1[0], b1[1], b1[2]);
    double worst = 0;
    for (int k = 0; k < 3; ++k) worst = std::max({worst, std::fabs(a0[k] - b0[k]), std::fabs(a1[k] - b1[k])});
    return worst;
}

// Vertices spread over the face's triangles, at most `count`.
std::vector<gp_Pnt> Samples(const TessellatedFace& face, size_t count)
{
    std::vector<gp_Pnt> out;
    const size_t corners = face.triangles.size() * 3;
    const size_t step = std::max<size_t>(1, corners / count);
    for (size_t i = 0; i < corners; i += step) out.push_back(Point(face.triangles[i / 3][i % 3]));
    return out;
}

}  // namespace

TessellationSag MeasureTessellationSag(const std::vector<TessellatedFace>& faces,
                                       const std::vector<TopoDS_Shape>& solids, double tolerance)
{
    TessellationSag out;
    std::vector<ExactFace> exact;
    for (const TopoDS_Shape& solid : solids) {
        for (TopExp_Explorer ex(solid, TopAbs_FACE); ex.More(); ex.Next()) {
            const TopoDS_Face& face = TopoDS::Face(ex.Current());
            const Handle(Geom_Surface) surface = BRep_Tool::Surface(face);
            if (surface.IsNull()) continue;
            ExactFace f;
            // Both flags are off: the bounds come from the geometry instead of a stored mesh, and
            // are not widened by the shape's tolerance, which would count as mismatch later.
            BRepBndLib::AddOptimal(face, f.box, false, false);
            f.surface = new ShapeAnalysis_Surface(surface);
            exact.push_back(f);
        }
    }
    for (const TessellatedFace& face : faces) {
        // The signed volume of the tetrahedron from the origin: corners (1, 0, 0), (0, 1, 0), (0,
        // 0, 1) give 1/6. Over a closed surface the sum does not depend on where the origin lies.
        for (const auto& t : face.triangles) out.tessellated += t[0].Dot(t[1].Cross(t[2])) / 6.0;
    }
    for (const TessellatedFace& face : faces) {
        if (face.triangles.empty()) continue;
        ++out.faces;
        Bnd_Box box;
        for (const auto& t : face.triangles)
            for (const Kit_pnt& p : t) box.Add(Point(p));
        Bnd_Box reach = box;
        reach.Enlarge(tolerance);
        // The exact face is the one all the vertices lie on; of several
        // surfaces through them (a cap and the plane of its rim), the one
        // whose box is the face's.
        const std::vector<gp_Pnt> samples = Samples(face, 24);
        const ExactFace* best = nullptr;
        double bestMismatch = std::numeric_limits<double>::infinity();
        double nearest = std::numeric_limits<double>::infinity();
        for (const ExactFace& f : exact) {
            if (f.box.IsOut(reach)) continue;
            double gap = 0;
            try {
                for (const gp_Pnt& p : samples) {
                    gap = std::max(gap, Foot(f, p).Distance(p));
                    // One sample beyond the tolerance already rules this face out, so the
                    // remaining projections are spared.
                    if (gap > tolerance) break;
                }
            } catch (const Standard_Failure&) {
                continue;
            }
            nearest = std::min(nearest, gap);
            if (gap > tolerance) continue;
            const double mismatch = BoxMismatch(box, f.box);
            if (mismatch < bestMismatch) {
                bestMismatch = mismatch;
                best = &f;
            }
        }
        if (best == nullptr) {
            out.off.push_back(face.key);
            // The value is infinite when no exact face came within reach, and worstGap then
            // becomes infinite too.
            out.worstGap = std::max(out.worstGap, nearest);
            continue;
        }
        for (const auto& t : face.triangles) {
            const gp_Pnt a = Point(t[0]), b = Point(t[1]), c = Point(t[2]);
            gp_Vec normal = gp_Vec(a, b).Crossed(gp_Vec(a, c));
            const double twice = normal.Magnitude();
            if (!(twice > 0)) continue;
            // Along the triangle's own normal: turned into the part, its
            // volume and its sag both count negative.
            normal /= twice;
            double height = 0;
            try {
                for (const gp_Pnt& m : {a.Translated(gp_Vec(a, b) / 2), b.Translated(gp_Vec(b, c) / 2),
                                        c.Translated(gp_Vec(c, a) / 2)}) {
                    height += gp_Vec(m, Foot(*best, m)).Dot(normal);
                }
            } catch (const Standard_Failure&) {
                // A triangle with a failed projection adds no sag at all, not even for midpoints
                // already measured.
                continue;
            }
            // With heights 0.3, 0 and 0 over a triangle of area 5, twice is 10 and the sag grows
            // by 5 * 0.3 / 3 = 0.5.
            out.sag += twice / 2 * height / 3;
        }
    }
    return out;
}

}  // namespace rivu_test
