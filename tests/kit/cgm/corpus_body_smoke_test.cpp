// Every body of the shared corpus's parts through the direct road: no face
// is lost without a diagnostic, and every face's surface gives finite points
// over its domain, and the images of the fins lie on their edges. Skipped
// when the corpus is absent; prints per release the parts decoded, the
// faces, the fins off their edges and the failures by kind. Parts whose
// values are compressed inside records (2012Spring on) are decoded too.
// With RIVU_SMOKE_LIST set, every fin off its edge and every edge off its
// vertices is listed with its file and stream keys.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>

#include "kit/base/kit_class_id.h"
#include "kit/base/kit_info.h"
#include "kit/cgm/g5r_cgm_geom_decoder.h"
#include "kit/cgm/g5r_cgm_reader.h"
#include "kit/cgm/g5r_cgm_state.h"
#include "kit/cgm/g5r_cgm_types.h"
#include "kit/curves/kit_curve.h"
#include "kit/model/kit_body.h"
#include "kit/model/kit_coedge.h"
#include "kit/model/kit_edge.h"
#include "kit/model/kit_face.h"
#include "kit/model/kit_vertex.h"
#include "kit/surfaces/kit_surface.h"
#include "kit/v5/g5r_container.h"
#include "kit/v5/g5r_stream_types.h"
#include "kit/v5/g5r_v5_state.h"
#include "tests/support/cgm_corpus.h"
#include "tests/support/corpus.h"
#include "tests/support/test_paths.h"

namespace {

namespace fs = std::filesystem;

struct ReleaseCounts {
    int parts = 0;
    int partsDecoded = 0;  // every body of every readable stream converted
    int compressed = 0;    // parts whose records are compressed
    int bodies = 0;
    long faces = 0;
    long facesRefused = 0;
    long nonFiniteFaces = 0;
    long coedges = 0;
    long coedgesOffEdge = 0;  // p-curve image farther than 1e-3 of the part from the edge
    long edges = 0;
    long edgesOffVertices = 0;  // a curve end farther than 1e-3 of the part from its vertex
    long freeVertices = 0;      // 524 objects of the bodies
    long points = 0;            // vertices without edges, placed
    std::map<std::string, long> failures;
};

// The faces the stream's shells of this body hold.
int CountShellFaces(const g5r_CgmReader& reader, std::int32_t key, int depth = 0)
{
    if (depth > 4) return 0;
    const g5r_CgmObject* object = reader.FindObject(key);
    if (object == nullptr) return 0;
    int count = 0;
    for (std::int32_t child : object->children) {
        const std::int32_t type = reader.GetObjectType(child);
        if (object->type == g5r_CgmType::Shell && type == g5r_CgmType::Face) ++count;
        if (type == g5r_CgmType::Lump || type == g5r_CgmType::Volume || type == g5r_CgmType::Shell)
            count += CountShellFaces(reader, child, depth + 1);
    }
    return count;
}

// The free vertices (524) among the body's children.
int CountFreeVertices(const g5r_CgmReader& reader, std::int32_t key)
{
    const g5r_CgmObject* object = reader.FindObject(key);
    if (object == nullptr) return 0;
    return static_cast<int>(
        std::count_if(object->children.begin(), object->children.end(), [&](std::int32_t child) {
            return reader.GetObjectType(child) == g5r_CgmType::VertexInVolume;
        }));
}

// Whether the face's surface is finite on a 5 x 5 grid over its domain.
bool FiniteOverDomain(const Kit_SmartPtr<Kit_Face>& face)
{
    Kit_SmartPtr<Kit_Surface> surface = face->GetSurface();
    Kit_UVBox box;
    if (!surface || face->GetDomain(box) != kitNoError) return true;
    for (int i = 0; i <= 4; ++i) {
        for (int j = 0; j <= 4; ++j) {
            const double u = box.umin + (box.umax - box.umin) * i / 4;
            const double v = box.vmin + (box.vmax - box.vmin) * j / 4;
            Kit_pnt p;
            if (surface->EvaluatePoint(u, v, p) != kitNoError) continue;
            if (!std::isfinite(p.x + p.y + p.z)) return false;
        }
    }
    return true;
}

// Distance from a point to a curve over its trim, through 64 chords.
double DistanceToCurve(const Kit_SmartPtr<Kit_Curve>& curve, const Kit_pnt& p)
{
    const double t0 = curve->GetStartParameter(), t1 = curve->GetEndParameter();
    double best = 1e300;
    Kit_pnt previous;
    for (int i = 0; i <= 64; ++i) {
        Kit_pnt q;
        curve->EvaluatePoint(t0 + (t1 - t0) * i / 64, q);
        if (i > 0) {
            const Kit_pnt d = q - previous;
            const double len2 = d.SquareNorm();
            double s = len2 > 0 ? (p - previous).Dot(d) / len2 : 0;
            s = std::clamp(s, 0.0, 1.0);
            best = std::min(best, (previous + d * s - p).Norm());
        }
        previous = q;
    }
    return best;
}

// Whether the coedge's p-curve, on its face's surface, lies on its edge's
// curve within the tolerance.
bool PCurveOnEdge(const Kit_SmartPtr<Kit_Coedge>& coedge, double tolerance)
{
    Kit_SmartPtr<Kit_Face> face;
    Kit_SmartPtr<Kit_Edge> edge;
    if (coedge->GetFace(face) != kitNoError || coedge->GetEdge(edge) != kitNoError || !face ||
        !edge) {
        return true;
    }
    Kit_SmartPtr<Kit_Surface> surface = face->GetSurface();
    Kit_SmartPtr<Kit_Curve> pcurve = coedge->GetPCurve();
    Kit_SmartPtr<Kit_Curve> curve = edge->GetCurve(false);
    if (!surface || !pcurve || !curve) return true;
    // The trimmed range: a circle's domain is its whole turn.
    const double t0 = pcurve->GetStartParameter(), t1 = pcurve->GetEndParameter();
    for (int i = 0; i <= 4; ++i) {
        Kit_pnt uv, p;
        if (pcurve->EvaluatePoint(t0 + (t1 - t0) * i / 4, uv) != kitNoError ||
            surface->EvaluatePoint(uv.x, uv.y, p) != kitNoError) {
            continue;
        }
        if (DistanceToCurve(curve, p) > tolerance) return false;
    }
    return true;
}

// Whether the edge's curve starts and ends at its vertices (shared vertices
// are placed by the first edge that reaches them).
bool EndsOnVertices(const Kit_SmartPtr<Kit_Edge>& edge, double tolerance)
{
    Kit_SmartPtr<Kit_Curve> curve = edge->GetCurve(false);
    Kit_SmartPtr<Kit_Vertex> start, end;
    if (!curve || edge->GetStartVertex(start) != kitNoError ||
        edge->GetEndVertex(end) != kitNoError || !start || !end || !start->HasPosition() ||
        !end->HasPosition()) {
        return true;
    }
    return (curve->GetStartPoint() - start->GetPosition()).Norm() <= tolerance &&
           (curve->GetEndPoint() - end->GetPosition()).Norm() <= tolerance;
}

// The stream key an entity was decoded from; -1 without one.
int KeyOf(const Kit_Entity& entity)
{
    const Kit_SmartPtr<Kit_Info> info = entity.info();
    return info ? info->GetId() : -1;
}

// One line naming a fin off its edge.
void ListCoedge(const std::string& file, const Kit_SmartPtr<Kit_Coedge>& coedge)
{
    Kit_SmartPtr<Kit_Edge> edge;
    Kit_SmartPtr<Kit_Face> face;
    coedge->GetEdge(edge);
    coedge->GetFace(face);
    std::printf("    %s: fin %d of face %d off edge %d\n", file.c_str(), KeyOf(*coedge),
                face ? KeyOf(*face) : -1, edge ? KeyOf(*edge) : -1);
}

class CgmBodyCorpusSmokeTest : public testing::TestWithParam<std::string> {};

TEST_P(CgmBodyCorpusSmokeTest, EveryBodyDecodesWithoutSilentLosses)
{
    const fs::path directory = GetParam();
    if (!fs::exists(directory / "MANIFEST.tsv")) GTEST_SKIP() << "no corpus at " << directory;
    std::map<std::string, ReleaseCounts> byRelease;
    const bool list = std::getenv("RIVU_SMOKE_LIST") != nullptr;
    // Real files carry the extension in either case.
    for (const fs::path& path : rivu_test::CorpusFiles(directory, {".catpart"})) {
        const fs::directory_entry entry(path);
        SCOPED_TRACE(entry.path().string());
        std::vector<std::unique_ptr<g5r_CgmReader>> readers;
        std::string error;
        if (!rivu_test::OpenCgmReaders(entry.path(), readers, error)) {
            ++byRelease["(container not opened)"].parts;
            continue;
        }
        std::string release = "(no CGM stream)";
        bool decoded = true, compressed = false, readable = false;
        ReleaseCounts counts;
        for (const std::unique_ptr<g5r_CgmReader>& reader : readers) {
            if (!reader) continue;
            release = rivu_test::CgmStreamRelease(*reader);
            if (!rivu_test::CgmHeaderAccepted(*reader)) continue;
            if (reader->ReadInventory() != 0) continue;
            readable = true;
            compressed = compressed || reader->season >= g5r_kSeason2012Spring;
            for (std::int32_t key : rivu_test::UnhiddenBodyKeys(*reader)) {
                Kit_SmartPtr<Kit_Body> body = Kit_Body::Create();
                g5r_CgmConversionReport report;
                const Kit_ErrorStatus status = g5r_convert_cgm_body(*reader, key, *body, report);
                ++counts.bodies;
                if (status != kitNoError && status != kitErrorNullPointer) decoded = false;
                const int expected = CountShellFaces(*reader, key);
                // Every face is either decoded or refused with a diagnostic.
                EXPECT_EQ(report.facesDecoded + report.facesRefused, expected) << "body " << key;
                if (report.facesRefused > 0) {
                    EXPECT_FALSE(report.diagnostics.empty() && report.diagnosticsDropped == 0);
                }
                // Every free vertex is either a point of the body or reported.
                const int free = CountFreeVertices(*reader, key);
                long placed = 0;
                for (std::uint32_t i = 0; i < body->GetEntities().size(); ++i) {
                    const auto& entity = body->GetEntities()[i];
                    if (!entity || !entity->IsKindOf(Kit_Vertex::kClassId)) continue;
                    Kit_SmartPtr<Kit_Vertex> v = Kit_SmartPtr<Kit_Vertex>::CheckedCast(entity);
                    if (v->GetEdgeIds().size() == 0 && v->HasPosition()) ++placed;
                }
                const auto unplaced =
                    std::count_if(report.diagnostics.begin(), report.diagnostics.end(),
                                  [](const g5r_CgmDiagnostic& d) {
                                      return d.type == g5r_CgmType::VertexInVolume;
                                  });
                if (report.diagnosticsDropped == 0) {
                    EXPECT_EQ(placed + unplaced, free) << "body " << key;
                }
                counts.freeVertices += free;
                counts.points += placed;
                counts.faces += report.facesDecoded;
                counts.facesRefused += report.facesRefused;
                for (const g5r_CgmDiagnostic& d : report.diagnostics) {
                    ++counts.failures[std::string(g5r_cgm_failure_name(d.kind)) + " (type " +
                                      std::to_string(d.type) + ")"];
                }
                counts.failures["(diagnostics over the bound)"] += report.diagnosticsDropped;
                Kit_pnt lo(1e300, 1e300, 1e300), hi(-1e300, -1e300, -1e300);
                for (std::uint32_t i = 0; i < body->GetEntities().size(); ++i) {
                    const auto& entity = body->GetEntities()[i];
                    if (!entity || !entity->IsKindOf(Kit_Vertex::kClassId)) continue;
                    Kit_SmartPtr<Kit_Vertex> v = Kit_SmartPtr<Kit_Vertex>::CheckedCast(entity);
                    if (!v->HasPosition()) continue;
                    for (int k = 0; k < 3; ++k) {
                        lo[k] = std::min(lo[k], v->GetPosition()[k]);
                        hi[k] = std::max(hi[k], v->GetPosition()[k]);
                    }
                }
                const double size = hi.x >= lo.x ? std::max((hi - lo).Norm(), 1.0) : 1.0;
                for (std::uint32_t i = 0; i < body->GetEntities().size(); ++i) {
                    const auto& entity = body->GetEntities()[i];
                    if (entity && entity->IsKindOf(Kit_Coedge::kClassId)) {
                        ++counts.coedges;
                        const auto coedge = Kit_SmartPtr<Kit_Coedge>::CheckedCast(entity);
                        // A built body holds offset curves only in their NURBS form.
                        const Kit_SmartPtr<Kit_Curve> pcurve = coedge->GetPCurve();
                        EXPECT_FALSE(pcurve && pcurve->GetType() == kitClassOffsetCurve)
                            << "fin " << KeyOf(*coedge);
                        if (!PCurveOnEdge(coedge, 1e-3 * size)) {
                            ++counts.coedgesOffEdge;
                            if (list) ListCoedge(path.filename().string(), coedge);
                        }
                    }
                    if (entity && entity->IsKindOf(Kit_Edge::kClassId)) {
                        ++counts.edges;
                        const Kit_SmartPtr<Kit_Curve> curve =
                            Kit_SmartPtr<Kit_Edge>::CheckedCast(entity)->GetCurve(false);
                        EXPECT_FALSE(curve && curve->GetType() == kitClassOffsetCurve)
                            << "edge " << KeyOf(*entity);
                        if (!EndsOnVertices(Kit_SmartPtr<Kit_Edge>::CheckedCast(entity),
                                            1e-3 * size)) {
                            ++counts.edgesOffVertices;
                            if (list) {
                                std::printf("    %s: edge %d off its vertices\n",
                                            path.filename().string().c_str(), KeyOf(*entity));
                            }
                        }
                    }
                    if (!entity || !entity->IsKindOf(Kit_Face::kClassId)) continue;
                    Kit_SmartPtr<Kit_Face> face = Kit_SmartPtr<Kit_Face>::CheckedCast(entity);
                    if (!FiniteOverDomain(face)) ++counts.nonFiniteFaces;
                }
            }
        }
        ReleaseCounts& total = byRelease[release];
        ++total.parts;
        if (compressed) ++total.compressed;
        if (readable && decoded && counts.facesRefused == 0) ++total.partsDecoded;
        total.bodies += counts.bodies;
        total.faces += counts.faces;
        total.facesRefused += counts.facesRefused;
        total.nonFiniteFaces += counts.nonFiniteFaces;
        total.coedges += counts.coedges;
        total.coedgesOffEdge += counts.coedgesOffEdge;
        total.edges += counts.edges;
        total.edgesOffVertices += counts.edgesOffVertices;
        total.freeVertices += counts.freeVertices;
        total.points += counts.points;
        for (const auto& [kind, n] : counts.failures) total.failures[kind] += n;
    }
    g5r_v5_state().reset();
    g5r_cgm_state().reset();
    for (const auto& [release, c] : byRelease) {
        std::printf(
            "%-24s parts decoded %3d / %3d (compressed: %d) bodies %d "
            "faces %ld refused %ld non-finite %ld\n",
            release.c_str(), c.partsDecoded, c.parts, c.compressed, c.bodies, c.faces,
            c.facesRefused, c.nonFiniteFaces);
        std::printf("    coedges %ld, p-curve image off its edge %ld\n", c.coedges,
                    c.coedgesOffEdge);
        std::printf("    edges %ld, a curve end off its vertex %ld\n", c.edges, c.edgesOffVertices);
        std::printf("    free vertices %ld, placed as points %ld\n", c.freeVertices, c.points);
        for (const auto& [kind, n] : c.failures) {
            if (n > 0) std::printf("    %-40s %ld\n", kind.c_str(), n);
        }
        EXPECT_EQ(c.nonFiniteFaces, 0) << release;
        // Fins whose images leave their edge: a few, round edges that more
        // than two faces claim (under 0.5% per release); more than 1% is a
        // regression.
        EXPECT_LE(c.coedgesOffEdge * 100, c.coedges) << release;
    }
}

INSTANTIATE_TEST_SUITE_P(, CgmBodyCorpusSmokeTest,
                         testing::ValuesIn(rivu_test::SlowCorpusDirectories()),
                         rivu_test::CorpusTestName<testing::TestParamInfo<std::string>>);

}  // namespace
