// The record road's topology readers on every CGM stream of the shared
// corpus, compressed releases included: parameter lists of curves on surfaces read to their
// record end, curve parameters found at edge vertices, coedge items of every
// loop, edges turned into 3D curves and surfaces read alone. Skipped when the corpus is absent;
// prints the counts per release. With RIVU_SMOKE_LIST set, every edge whose ends
// are off its vertices is listed with its file, key and distance.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>

#include "kit/cgm/g5r_cgm_reader.h"
#include "kit/cgm/g5r_cgm_record_coedge.h"
#include "kit/cgm/g5r_cgm_record_edges.h"
#include "kit/cgm/g5r_cgm_record_face.h"
#include "kit/cgm/g5r_cgm_record_points.h"
#include "kit/cgm/g5r_cgm_record_surfaces.h"
#include "kit/cgm/g5r_cgm_record_topology.h"
#include "kit/cgm/g5r_cgm_state.h"
#include "kit/cgm/g5r_cgm_types.h"
#include "kit/records/st_constructors.h"
#include "kit/records/st_curve_eval.h"
#include "kit/v5/g5r_container.h"
#include "kit/v5/g5r_stream_types.h"
#include "kit/v5/g5r_v5_state.h"
#include "tests/support/cgm_corpus.h"
#include "tests/support/corpus.h"

namespace {

namespace fs = std::filesystem;

// Walks the CGM streams of a corpus folder and tallies, per release, what the record road's
// readers build and what they refuse. The test opens each file, reads a stream's inventory, copies
// its object keys and hands them to CountLists, CountEdges, CountGeometry and CountBodies, which
// pick out objects by type and add to one shared Counts. The inventory has to come first, since
// the keys are taken from it. Among the tallies only the parameter lists can fail the test; the
// rest are printed for comparison.
struct Counts {
    int streams = 0;
    // Each curve on a surface lands in exactly one of these three, so their sum is the number of
    // such objects.
    int listsExact = 0, listsLeft = 0, listsFailed = 0;
    int vertexFound = 0, vertexMissing = 0;
    int items = 0, itemsBothEnds = 0;
    // Checked edges are a subset of the built ones, and edges off their vertices a subset of the
    // checked ones.
    int edgesBuilt = 0, edgesRefused = 0, edgesChecked = 0, edgesOffVertices = 0;
    int pointsBuilt = 0, pointsRefused = 0;
    int curvesBuilt = 0, curvesRefused = 0;
    int surfacesBuilt = 0, surfacesRefused = 0;
    std::map<std::int32_t, int> surfacesRefusedByType;
    // bodyFaces counts members reached through the bodies, faces counts Face objects read by key,
    // so the two need not agree.
    int bodies = 0, bodyFaces = 0, faces = 0, facesRefused = 0, facesUntrimmed = 0;
};

// Every body as a record tree; the faces its shells keep, and every face
// object read alone.
void CountBodies(g5r_CgmReader& reader, const std::vector<std::int32_t>& keys, Counts& counts)
{
    // A std::function rather than auto, because the lambda calls itself by name: sets of kind 262
    // nest, and faces (kind 222) may sit at any depth.
    const std::function<void(const St_kind262*)> countFaces = [&](const St_kind262* set) {
        for (std::int32_t i = 0; i < set->count; ++i) {
            const St_kind_select* member = set->members[i];
            if (member->kind == 222) ++counts.bodyFaces;
            if (member->kind == 262) countFaces(static_cast<const St_kind262*>(member->item));
        }
    };
    for (const std::int32_t key : keys) {
        const std::int32_t type = reader.GetObjectType(key);
        if (type == g5r_CgmType::Body) {
            St_kind262* body = st_new_kind262();
            if (g5r_cgm_read_body(reader, key, body) == 0) ++counts.bodies;
            // Runs whatever the read returned, so faces kept by a body that was not counted as
            // read are still included in bodyFaces.
            countFaces(body);
            st_free_kind262(body);
        } else if (type == g5r_CgmType::Face) {
            St_curve_bounded_surface* face = st_new_curve_bounded_surface();
            // The report keeps growing over the whole stream; remembering its length here lets the
            // loop below look only at messages this face added.
            const std::size_t problems = reader.report.problems.size();
            g5r_cgm_read_face(reader, key, -1, 0, face) == 0 ? ++counts.faces
                                                             : ++counts.facesRefused;
            // A face whose trim failed is kept as read and reported.
            for (std::size_t p = problems; p < reader.report.problems.size(); ++p)
                if (reader.report.problems[p].find("kept as read") != std::string::npos)
                    ++counts.facesUntrimmed;
            st_free_curve_bounded_surface(face);
        }
    }
}

// Points (13) and every curve object through the dispatcher.
void CountGeometry(g5r_CgmReader& reader, const std::vector<std::int32_t>& keys, Counts& counts)
{
    // Equation p-curves and surface sets match no branch, so they show up neither as built nor as
    // refused.
    for (const std::int32_t key : keys) {
        const std::int32_t type = reader.GetObjectType(key);
        if (type == g5r_CgmType::MacroPoint) {
            St_coords point;
            g5r_cgm_read_point_geometry(reader, key, &point) == 0 ? ++counts.pointsBuilt
                                                                  : ++counts.pointsRefused;
        } else if (g5r_cgm_is_space_curve(type) ||
                   (g5r_cgm_is_pcurve(type) && type != g5r_CgmType::EquationPCurve) ||
                   g5r_cgm_is_curve_on_surface(type)) {
            St_curve_entity* curve = st_make<St_curve_entity>();
            // Two low and high pairs at 1e50, the value that stands for no bound, so nothing
            // limits the curve. The array is set up anew for each object and carries nothing over
            // from the call before.
            double box[4] = {-1e50, 1e50, -1e50, 1e50};
            g5r_cgm_read_geometry_object(reader, key, curve, box, nullptr, nullptr, nullptr, 0) == 0
                ? ++counts.curvesBuilt
                : ++counts.curvesRefused;
            st_free_curve_entity(curve);
        } else if (g5r_cgm_is_surface(type) && type != g5r_CgmType::SurfaceSet) {
            St_surface_entity* surface = st_make<St_surface_entity>();
            double box[4] = {-1e50, 1e50, -1e50, 1e50};
            std::int32_t read = 0;
            std::int32_t bases[2] = {};
            if (g5r_cgm_read_surface(reader, key, surface, box, read, bases, 0) == 0) {
                ++counts.surfacesBuilt;
            } else {
                ++counts.surfacesRefused;
                // Keyed by the stream's type code, so the summary can tell which kinds of surface
                // make up the refused total.
                ++counts.surfacesRefusedByType[type];
            }
            st_free_surface_entity(surface);
        }
    }
}

// Tries the parameter list of every curve on surfaces and sorts the outcome: a nonzero return is a
// failure, a zero return with something left over is a list that stopped short of its record's
// end.
void CountLists(g5r_CgmReader& reader, const std::vector<std::int32_t>& keys, Counts& counts)
{
    for (const std::int32_t key : keys) {
        const std::int32_t type = reader.GetObjectType(key);
        if (!g5r_cgm_is_curve_on_surface(type)) continue;
        g5r_CgmParameterList list;
        if (g5r_cgm_read_curve_parameter_list(reader, key, -1, list) != 0) {
            ++counts.listsFailed;
        } else {
            list.left == 0 ? ++counts.listsExact : ++counts.listsLeft;
        }
    }
}

// Whether a built edge curve starts and ends at its vertices' points (either
// way round: the stored sense is not applied here): 1 yes, 0 no, -1 when a
// vertex has no readable point. `gap` gets the larger end distance of the
// closer pairing.
int EndsOnVertices(g5r_CgmReader& reader, std::int32_t key, const St_curve_entity* curve,
                   double& gap)
{
    // Children 1 and 2 of an edge are its vertices, and child 0 of a vertex is its point.
    St_coords a, b, s, e;
    const std::int32_t va = reader.GetChild(reader.GetChild(key, 1), 0);
    const std::int32_t vb = reader.GetChild(reader.GetChild(key, 2), 0);
    if (g5r_cgm_read_point_geometry(reader, va, &a) != 0 ||
        g5r_cgm_read_point_geometry(reader, vb, &b) != 0) {
        return -1;
    }
    st_curve_start_point(curve, &s);
    st_curve_end_point(curve, &e);
    const auto distance = [](const St_coords& p, const St_coords& q) {
        return std::sqrt((p.x - q.x) * (p.x - q.x) + (p.y - q.y) * (p.y - q.y) +
                         (p.z - q.z) * (p.z - q.z));
    };
    // The tolerance grows with the distance between the vertices but never drops below 1e-3:
    // vertices 250 apart allow 0.25, while a closed edge, whose vertices coincide, still gets
    // 0.001.
    const double tolerance = 1e-3 * std::max(1.0, distance(a, b));
    // Each pairing is judged by its worse end, then the better pairing wins. A curve running from
    // b to a scores its full length one way and 0 the other, so the gap is 0.
    gap = std::min(std::max(distance(s, a), distance(e, b)),
                   std::max(distance(s, b), distance(e, a)));
    return gap < tolerance ? 1 : 0;
}

void CountEdges(g5r_CgmReader& reader, const std::vector<std::int32_t>& keys, Counts& counts,
                const fs::path& file)
{
    // Looked up once, on the first call. Being set is enough, even to an empty value, as only null
    // is tested.
    static const bool list = std::getenv("RIVU_SMOKE_LIST") != nullptr;
    for (const std::int32_t key : keys) {
        const std::int32_t type = reader.GetObjectType(key);
        if (type == g5r_CgmType::Edge) {
            std::int32_t span = 0;
            const double t = g5r_cgm_vertex_parameter(reader, reader.GetChild(key, 3),
                                                      reader.GetChild(key, 0), span);
            // 1e50 is the answer for a parameter that was not found. Doubles of that size lie
            // about 2e34 apart, so the 1e-8 margin amounts to an exact comparison.
            std::fabs(t - 1e50) > 1e-8 ? ++counts.vertexFound : ++counts.vertexMissing;
            St_curve_entity* curve = st_make<St_curve_entity>();
            if (g5r_cgm_read_edge(reader, key, curve) == 0) {
                ++counts.edgesBuilt;
                double gap = 0.0;
                const int on = EndsOnVertices(reader, key, curve, gap);
                // A result of -1 means there was no point to compare with; such an edge stays
                // counted as built but not as checked.
                if (on >= 0) ++counts.edgesChecked;
                if (on == 0) {
                    ++counts.edgesOffVertices;
                    if (list) {
                        std::printf("edge off its vertices: %s edge %d distance %.6g\n",
                                    file.string().c_str(), key, gap);
                    }
                }
            } else {
                ++counts.edgesRefused;
            }
            st_free_curve_entity(curve);
        } else if (type == g5r_CgmType::Loop) {
            // Loops alternate (curve, edge).
            std::vector<g5r_CgmCoedgeItem> items;
            // One counter serves all edges of the loop, which is why it is added to the total
            // once, after the last pair, and not inside the loop.
            std::int32_t counter = 0;
            const std::int32_t children = reader.GetChildCount(key);
            // The bound drops an unpaired last child: with 7 children the pairs start at 0, 2 and
            // 4, and child 6 is not visited.
            for (std::int32_t i = 0; i + 1 < children; i += 2) {
                const std::int32_t edge = reader.GetChild(key, i + 1);
                // A skipped pair still uses up its number, because i / 2 is the position in the
                // loop and not a count of the edges accepted.
                if (reader.GetObjectType(edge) != g5r_CgmType::Edge) continue;
                g5r_cgm_add_coedge_item(reader, key, i / 2, edge, counter, reader.GetChild(key, i),
                                        items);
            }
            counts.items += counter;
            for (const g5r_CgmCoedgeItem& item : items) {
                // An end whose parameter was not found holds 1e50, as in the edge branch above; an
                // item counts only when neither end does.
                if (std::fabs(item.start - 1e50) > 1e-8 && std::fabs(item.end - 1e50) > 1e-8) {
                    ++counts.itemsBothEnds;
                }
            }
        }
    }
}

class CgmCorpusRecordRoadSmokeTest : public testing::TestWithParam<std::string> {};

TEST_P(CgmCorpusRecordRoadSmokeTest, TopologyReadersOnEveryOlderStream)
{
    const fs::path directory = GetParam();
    // The manifest marks a corpus as present; a folder without one is skipped, not failed.
    if (!fs::exists(directory / "MANIFEST.tsv")) {
        GTEST_SKIP() << "no corpus at " << directory;
    }
    std::map<std::string, Counts> byVersion;
    for (const auto& entry : fs::recursive_directory_iterator(directory)) {
        const std::string extension = entry.path().extension().string();
        // The comparison respects case, so only these two spellings are taken.
        if (extension != ".CATPart" && extension != ".CATProduct") continue;
        SCOPED_TRACE(entry.path().string());
        std::vector<std::unique_ptr<g5r_CgmReader>> readers;
        std::string error;
        // An ASSERT leaves the test at once: a file that does not open ends the run for this
        // folder before any counts are printed.
        ASSERT_TRUE(rivu_test::OpenCgmReaders(entry.path(), readers, error)) << error;
        for (const std::unique_ptr<g5r_CgmReader>& reader : readers) {
            ASSERT_NE(reader, nullptr);
            // Streams with a header that is not accepted, or an inventory that does not read, are
            // passed over before the stream count goes up.
            if (!rivu_test::CgmHeaderAccepted(*reader)) continue;
            if (reader->ReadInventory() != 0) continue;
            const std::string text = rivu_test::CgmStreamRelease(*reader);
            Counts& counts = byVersion[text];
            ++counts.streams;
            // The readers take the reader as non-const, so the loops run over a copy of the keys
            // instead of the live object list.
            std::vector<std::int32_t> keys;
            for (const auto& object : reader->objects) keys.push_back(object->key);
            CountLists(*reader, keys, counts);
            CountEdges(*reader, keys, counts, entry.path());
            CountGeometry(*reader, keys, counts);
            CountBodies(*reader, keys, counts);
        }
    }
    // Both global states are cleared once the readers are gone; the tallies are plain values and
    // outlive them.
    g5r_v5_state().reset();
    g5r_cgm_state().reset();
    for (const auto& [text, c] : byVersion) {
        std::printf(
            "%-24s streams %3d | lists exact %5d left %4d failed %4d | vertex parameters "
            "found %5d missing %5d | coedge items %5d with both ends %5d | edges built %5d "
            "refused %5d (checked %5d, ends off their vertices %4d) | points built %5d refused %5d "
            "| curves built %5d refused %5d | surfaces built %5d refused %4d | bodies %4d with "
            "faces %5d | faces built %5d (untrimmed %4d) "
            "refused %4d\n",
            text.c_str(), c.streams, c.listsExact, c.listsLeft, c.listsFailed, c.vertexFound,
            c.vertexMissing, c.items, c.itemsBothEnds, c.edgesBuilt, c.edgesRefused, c.edgesChecked,
            c.edgesOffVertices, c.pointsBuilt, c.pointsRefused, c.curvesBuilt, c.curvesRefused,
            c.surfacesBuilt, c.surfacesRefused, c.bodies, c.bodyFaces, c.faces, c.facesUntrimmed,
            c.facesRefused);
        // The empty string padded to 24 columns lines this row up under the release name.
        std::printf("%-24s surfaces refused by type:", "");
        for (const auto& [type, n] : c.surfacesRefusedByType) {
            std::printf(" %d %s x%d", type, g5r_cgm_type_name(type), n);
        }
        std::printf("\n");
        EXPECT_EQ(c.listsLeft + c.listsFailed, 0) << text;
    }
}

INSTANTIATE_TEST_SUITE_P(, CgmCorpusRecordRoadSmokeTest,
                         testing::ValuesIn(rivu_test::SlowCorpusDirectories()),
                         rivu_test::CorpusTestName<testing::TestParamInfo<std::string>>);

}  // namespace
