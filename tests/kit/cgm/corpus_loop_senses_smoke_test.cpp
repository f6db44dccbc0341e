// The record road's loop and shell senses against the geometry of every
// part of the shared corpus. Skipped when the corpus is absent; prints per
// release:
// - loops whose record reads, and (from R21) those read exactly: the bit
//   string and the closing integer end the record, or a closing integer
//   other than 0 announces more data;
// - coedges whose p-curve, bounded between its edge's vertices as the face
//   reader bounds it, runs on to the next one in (u, v) (of those whose ends
//   decide it): as read, and turned as the loop says;
// - (from R21) coedges whose third bit says they run along their edge as
//   the edges' shared vertices and the edge's own sense show;
// - faces on planes of shells of four faces or more whose sense says their
//   plane's normal points away from the shell's middle (of those whose
//   normal clearly points one way).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "kit/cgm/g5r_cgm_geom_walk.h"
#include "kit/cgm/g5r_cgm_layouts.h"
#include "kit/cgm/g5r_cgm_reader.h"
#include "kit/cgm/g5r_cgm_record_coedge.h"
#include "kit/cgm/g5r_cgm_record_cursor.h"
#include "kit/cgm/g5r_cgm_record_curves.h"
#include "kit/cgm/g5r_cgm_record_params.h"
#include "kit/cgm/g5r_cgm_record_points.h"
#include "kit/cgm/g5r_cgm_record_senses.h"
#include "kit/cgm/g5r_cgm_state.h"
#include "kit/cgm/g5r_cgm_types.h"
#include "kit/records/st_constructors.h"
#include "kit/records/st_curve_eval.h"
#include "kit/v5/g5r_v5_state.h"
#include "tests/support/cgm_corpus.h"
#include "tests/support/corpus.h"

namespace {

namespace fs = std::filesystem;

struct Counts {
    int loops = 0, loopsRead = 0, loopsExact = 0, loopsWithMore = 0;
    int chained = 0, chainedAsRead = 0, chainedAsSaid = 0;
    int alongMeasured = 0, alongAgrees = 0;
    int facesMeasured = 0, facesAgree = 0;
};

struct Ends {
    St_coords start, end;
};

// The ends of a loop's p-curve bounded between its edge's vertices as the
// face reader bounds it; none when it does not read.
std::optional<Ends> BoundedPCurveEnds(g5r_CgmReader& reader, std::int32_t loop, std::int32_t k,
                                      std::int32_t pcurve, std::int32_t edge)
{
    std::vector<g5r_CgmCoedgeItem> items;
    std::int32_t counter = 0;
    if (reader.GetObjectType(edge) != g5r_CgmType::Edge) return std::nullopt;
    g5r_cgm_add_coedge_item(reader, loop, k, edge, counter, pcurve, items);
    if (items.size() != 1) return std::nullopt;
    St_curve_entity* curve = st_new_curve_entity();
    double range[2] = {0, 0};
    std::int32_t trailer[2] = {0, 0};
    std::optional<Ends> ends;
    if (g5r_cgm_read_curve(reader, pcurve, curve, range, trailer) == 0) {
        double start = items[0].start, end = items[0].end;
        g5r_cgm_build_bounded_curve(curve, start, items[0].startSpan, true, end, items[0].endSpan,
                                    true, true);
        ends.emplace();
        st_curve_start_point(curve, &ends->start);
        st_curve_end_point(curve, &ends->end);
    }
    st_free_curve_entity(curve);
    return ends;
}

double Distance2D(const St_coords& a, const St_coords& b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

// Whether p-curve k runs on to p-curve next: 1 its end meets next, 0 its
// start does, -1 when the ends do not decide.
int RunsOn(const Ends& here, const Ends& next)
{
    const double toEnd = std::min(Distance2D(here.end, next.start), Distance2D(here.end, next.end));
    const double toStart =
        std::min(Distance2D(here.start, next.start), Distance2D(here.start, next.end));
    const double tolerance = 1e-3 * std::max(1.0, Distance2D(here.start, here.end));
    if (toEnd < tolerance && toStart > toEnd + 1e-6) return 1;
    if (toStart < tolerance && toEnd > toStart + 1e-6) return 0;
    return -1;
}

// Whether the loop runs through coedge k's edge from its first vertex to
// its second, from the vertices it shares with the next edge: 1, 0, or -1.
int ThroughEdge(const g5r_CgmReader& reader, std::int32_t edge, std::int32_t next)
{
    std::int32_t a = 0, b = 0, c = 0, d = 0;
    if (!g5r_cgm_edge_vertices(reader, edge, a, b) || a == b) return -1;
    if (!g5r_cgm_edge_vertices(reader, next, c, d)) return -1;
    const bool atB = b == c || b == d, atA = a == c || a == d;
    if (atB != atA) return atB ? 1 : 0;
    return -1;
}

void CountLoop(g5r_CgmReader& reader, const g5r_CgmObject& loop, Counts& counts)
{
    ++counts.loops;
    const std::vector<std::int32_t> children = loop.children;
    const std::size_t n = children.size() / 2;
    g5r_CgmLoopSenses senses;
    if (!g5r_cgm_read_loop_senses(reader, loop.key, senses)) return;
    ++counts.loopsRead;
    if (senses.bits) {
        g5r_CgmRecordCursor in(reader, loop);
        try {
            g5r_cgm_layout_loop(in, static_cast<std::uint32_t>(n), senses);
            const std::int32_t closing = (in.Context().flags & 2) != 0 ? in.ReadCompactInt() : in.ReadShort();
            if (in.AtEnd()) ++counts.loopsExact;
            if (!in.AtEnd() && closing != 0 && closing != -1) ++counts.loopsWithMore;
        } catch (const std::exception&) {
        }
    }
    std::vector<std::optional<Ends>> bounded;
    for (std::size_t k = 0; k < n; ++k) {
        bounded.push_back(BoundedPCurveEnds(reader, loop.key, static_cast<std::int32_t>(k),
                                            children[2 * k], children[2 * k + 1]));
    }
    for (std::size_t k = 0; k < n && n > 1; ++k) {
        const std::size_t next = (k + 1) % n;
        const bool against = g5r_cgm_coedge_against_pcurve(senses, static_cast<std::int32_t>(k));
        if (bounded[k] && bounded[next]) {
            const int on = RunsOn(*bounded[k], *bounded[next]);
            if (on >= 0) {
                ++counts.chained;
                if (on == 1) ++counts.chainedAsRead;
                if ((on == 1) != against) ++counts.chainedAsSaid;
            }
        }
        if (!senses.bits) continue;
        const int through = ThroughEdge(reader, children[2 * k + 1], children[2 * next + 1]);
        if (through < 0) continue;
        const bool edgeWithCurve = g5r_cgm_read_edge_sense(reader, children[2 * k + 1]) == 1;
        ++counts.alongMeasured;
        if (((through == 1) == edgeWithCurve) == (senses.entries[k].loop == 1))
            ++counts.alongAgrees;
    }
}

// The vertex points of a face's loops, one per coedge.
std::vector<St_coords> FacePoints(g5r_CgmReader& reader, std::int32_t face)
{
    std::vector<St_coords> points;
    const std::int32_t loops = reader.GetChildCount(face);
    for (std::int32_t l = 1; l < loops; ++l) {
        const std::int32_t loop = reader.GetChild(face, l);
        const std::int32_t count = reader.GetChildCount(loop);
        for (std::int32_t k = 1; k < count; k += 2) {
            std::int32_t a = 0, b = 0;
            St_coords point;
            if (g5r_cgm_edge_vertices(reader, reader.GetChild(loop, k), a, b) &&
                g5r_cgm_read_point_geometry(reader, reader.GetChild(a, 0), &point) == 0) {
                points.push_back(point);
            }
        }
    }
    return points;
}

St_coords Middle(const std::vector<St_coords>& points)
{
    St_coords m;
    m.x = m.y = m.z = 0;
    for (const St_coords& p : points) {
        m.x += p.x / static_cast<double>(points.size());
        m.y += p.y / static_cast<double>(points.size());
        m.z += p.z / static_cast<double>(points.size());
    }
    return m;
}

void CountShell(g5r_CgmReader& reader, const g5r_CgmObject& shell, Counts& counts)
{
    const std::vector<std::int32_t> faces = shell.children;
    if (faces.size() < 4) return;
    std::vector<St_coords> all;
    for (const std::int32_t face : faces) {
        const std::vector<St_coords> points = FacePoints(reader, face);
        all.insert(all.end(), points.begin(), points.end());
    }
    if (all.empty()) return;
    const St_coords centre = Middle(all);
    for (std::size_t i = 0; i < faces.size(); ++i) {
        const g5r_CgmObject* plane = reader.FindObject(reader.GetChild(faces[i], 0));
        const std::vector<St_coords> points = FacePoints(reader, faces[i]);
        if (plane == nullptr || plane->type != g5r_CgmType::Plane || points.empty()) continue;
        const std::int32_t sense =
            g5r_cgm_read_face_sense(reader, shell.key, static_cast<std::int32_t>(i));
        if (sense < 0) continue;
        g5r_CgmPlane p;
        try {
            g5r_CgmRecordCursor in(reader, *plane);
            g5r_cgm_layout_plane(in, p);
        } catch (const std::exception&) {
            continue;
        }
        const double n[3] = {p.first.y * p.second.z - p.first.z * p.second.y,
                             p.first.z * p.second.x - p.first.x * p.second.z,
                             p.first.x * p.second.y - p.first.y * p.second.x};
        const St_coords m = Middle(points);
        const double d[3] = {m.x - centre.x, m.y - centre.y, m.z - centre.z};
        const double dot = n[0] * d[0] + n[1] * d[1] + n[2] * d[2];
        const double size = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]) *
                            std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
        if (!(size > 0) || std::fabs(dot) < 0.2 * size) continue;
        ++counts.facesMeasured;
        if ((dot > 0) == (sense == 1)) ++counts.facesAgree;
    }
}

class CgmCorpusLoopSensesSmokeTest : public testing::TestWithParam<std::string> {};

TEST_P(CgmCorpusLoopSensesSmokeTest, SensesAgainstTheGeometryOfEveryPart)
{
    const fs::path directory = GetParam();
    if (!fs::exists(directory / "MANIFEST.tsv")) {
        GTEST_SKIP() << "no corpus at " << directory;
    }
    std::map<std::string, Counts> byVersion;
    for (const auto& entry : fs::recursive_directory_iterator(directory)) {
        if (entry.path().extension() != ".CATPart") continue;
        SCOPED_TRACE(entry.path().string());
        std::vector<std::unique_ptr<g5r_CgmReader>> readers;
        std::string error;
        ASSERT_TRUE(rivu_test::OpenCgmReaders(entry.path(), readers, error)) << error;
        for (const std::unique_ptr<g5r_CgmReader>& reader : readers) {
            if (!reader || !rivu_test::CgmHeaderAccepted(*reader)) continue;
            if (reader->ReadInventory() != 0) continue;
            Counts& counts = byVersion[rivu_test::CgmStreamRelease(*reader)];
            for (const auto& object : reader->objects) {
                if (object->type == g5r_CgmType::Loop) CountLoop(*reader, *object, counts);
                if (object->type == g5r_CgmType::Shell) CountShell(*reader, *object, counts);
            }
        }
    }
    g5r_v5_state().reset();
    g5r_cgm_state().reset();
    for (const auto& [text, c] : byVersion) {
        std::printf(
            "%-24s loops read %4d / %4d (exactly %4d, more data %3d) | p-curves chained %4d: as "
            "read %4d, as the loop says %4d | along the edge as the third bit says %4d / %4d | "
            "plane faces facing out as their sense says %3d / %3d\n",
            text.c_str(), c.loopsRead, c.loops, c.loopsExact, c.loopsWithMore, c.chained,
            c.chainedAsRead, c.chainedAsSaid, c.alongAgrees, c.alongMeasured, c.facesAgree,
            c.facesMeasured);
        EXPECT_EQ(c.loopsRead, c.loops) << text;
    }
}

INSTANTIATE_TEST_SUITE_P(, CgmCorpusLoopSensesSmokeTest,
                         testing::ValuesIn(rivu_test::SlowCorpusDirectories()),
                         rivu_test::CorpusTestName<testing::TestParamInfo<std::string>>);

}  // namespace
