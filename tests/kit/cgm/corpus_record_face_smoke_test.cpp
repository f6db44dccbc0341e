// The record road's face reader on every CGM stream of the shared corpus,
// the document shown: fins (155) by the form of their record, and every
// face read alone, with the fins whose p-curves were made from their edges'
// points and those left empty, and whether the p-curves meet their edges on
// the record layer's form of the surface. Skipped when the corpus is absent; prints the
// counts per release.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>

#include "kit/cgm/g5r_cgm_geom_pcurves.h"
#include "kit/cgm/g5r_cgm_reader.h"
#include "kit/cgm/g5r_cgm_record_angles.h"
#include "kit/cgm/g5r_cgm_record_face.h"
#include "kit/cgm/g5r_cgm_record_face_trim.h"
#include "kit/cgm/g5r_cgm_record_surfaces.h"
#include "kit/cgm/g5r_cgm_state.h"
#include "kit/cgm/g5r_cgm_types.h"
#include "kit/records/st_composite.h"
#include "kit/records/st_constructors.h"
#include "kit/records/st_curve_eval.h"
#include "kit/records/st_surface_bspline.h"
#include "kit/v5/g5r_doc_context.h"
#include "kit/v5/g5r_v5_state.h"
#include "tests/support/cgm_corpus.h"
#include "tests/support/corpus.h"

namespace {

namespace fs = std::filesystem;

// Reads every face of each corpus stream on its own and measures what came out. CountStream drives
// this: it sorts the equation p-curves by state, builds each face into a fresh record, draws some
// tallies from the problem texts the read adds, then hands the face to CountSegments and
// CountMeetings before freeing it. CountMeetings compares p-curve ends, evaluated on the surface,
// with the ends of the 3D edges. The document must be in its show state before a stream is
// counted. Results gather per release and are only printed; the test fails only when the corpus
// walk itself does.
struct Counts {
    int streams = 0;
    int fins = 0, known = 0, unknown = 0, unreadable = 0;
    int faces = 0, refused = 0, untrimmed = 0;
    int facesWithFins = 0;
    int made = 0, notMade = 0, withoutPoints = 0;
    int emptySegments = 0;
    // Per basis (the trimmed surface's basis kind): segments whose p-curve
    // ends, on the basis as the record layer converts it, meet their edge
    // curve's ends (within 0.01), of those checked.
    std::map<std::int32_t, std::pair<int, int>> meet;
    // The same on the trimmed surface as the stream means it (its own
    // NURBS form in its own u and v; tori left out: the face trim has
    // turned their profile over for the record layer).
    std::map<std::int32_t, int> meetStream;
};

// The basis kind of a face's surface (a trimmed surface's own basis).
std::int32_t BasisKind(const St_surface_entity* surface)
{
    if (!surface || !surface->item) return 0;
    // Only one level is unwrapped: a trimmed surface (221) over a basis of kind 205 gives 205,
    // while any other surface gives its own kind. A missing surface, item or basis gives 0.
    if (surface->kind != 221) return surface->kind;
    const auto* t = static_cast<const St_rectangular_trimmed_surface*>(surface->item);
    return t->basis_surface ? t->basis_surface->kind : 0;
}

// The point of the face's basis as the record layer takes it (its NURBS
// form, arcs at even angles).
bool PointOfBasis(const St_bspline_surface* nurbs, const g5r_CgmArcDirections& arcs, double u,
                  double v, St_coords& out)
{
    // The parameters are this function's own copies, so mapping them in place leaves the caller's
    // values alone. It has to happen before the evaluation, which expects the parameters of the
    // NURBS form.
    g5r_cgm_map_arc_angles(&arcs, u, v);
    double x[3];
    // On failure the output point keeps its old contents, so callers must test the result before
    // they use it.
    if (!st_nurbs_surface_eval_point(nurbs, u, v, x)) return false;
    out.x = x[0];
    out.y = x[1];
    out.z = x[2];
    return true;
}

// Evaluates both ends of each segment's p-curve on the NURBS form of the basis and looks for them
// at the ends of the segment's 3D edge curve. Faces without a basis, with one of kind 201 or with
// one that gives no NURBS form add nothing.
void CountMeetings(const St_curve_bounded_surface* face, Counts& counts)
{
    if (!face->basis_surface || face->basis_surface->kind == 201) return;
    const g5r_CgmSurfaceHolder nurbs;
    nurbs.reference->kind = 236;
    nurbs.reference->item = st_surface_to_bspline_box(face->basis_surface, nullptr);
    if (!nurbs.reference->item) return;
    const auto* form = static_cast<const St_bspline_surface*>(nurbs.reference->item);
    const g5r_CgmArcDirections arcs = g5r_cgm_arc_directions(nurbs.reference);
    // The pair holds checked first and met second. Naming it here creates the entry, so a basis
    // kind can be printed as 0 of 0 when none of its segments could be checked.
    auto& [checked, met] = counts.meet[BasisKind(face->basis_surface)];
    for (std::int32_t b = 0; b < face->count; ++b) {
        std::vector<const void*> origins;
        // The loop belongs to this function and is freed at the end of each turn, so a new early
        // exit from the turn must free it as well.
        St_composite_curve* loop = g5r_cgm_face_boundary_loop(face, b, origins);
        if (!loop) continue;
        const St_composite_curve_162* boundary = face->boundaries[b];
        // An outer boundary keeps its segments one level down, in its nested boundary record;
        // other boundaries hold the array themselves.
        const bool outer = boundary->form == kStBoundaryOuter && boundary->boundary;
        St_composite_curve_segment** segments =
            outer ? boundary->boundary->segments : boundary->segments;
        for (std::int32_t k = 0; k < loop->count; ++k) {
            const St_curve_entity* pcurve = st_composite_segment_curve(loop, k);
            // The p-curve comes from the loop and the edge from the boundary's own array, so
            // position k must mean the same segment in both.
            const St_composite_curve_segment* segment = segments[k];
            if (!pcurve || !segment || !segment->parent || segment->parent->kind != 190) continue;
            const auto* onSurface = static_cast<const St_surface_curve*>(segment->parent->item);
            const St_curve_entity* edge = onSurface ? onSurface->curve_3d : nullptr;
            if (!edge || !edge->item) continue;
            St_coords s0, s1, a, e, p, q;
            st_curve_start_point(pcurve, &s0);
            st_curve_end_point(pcurve, &s1);
            st_curve_start_point(edge, &a);
            st_curve_end_point(edge, &e);
            // Counted before the evaluation, so a p-curve end that cannot be evaluated weighs as
            // checked but not met. Segments without a p-curve or an edge curve were dropped
            // earlier and do not weigh at all.
            ++checked;
            if (!PointOfBasis(form, arcs, s0.x, s0.y, p) ||
                !PointOfBasis(form, arcs, s1.x, s1.y, q))
                continue;
            // The distance is taken in 3D and must stay below the limit: an offset of (0.006,
            // 0.006, 0) is about 0.0085 and passes, (0.008, 0.008, 0) is about 0.0113 and fails.
            const auto near = [](const St_coords& x, const St_coords& y) {
                return std::hypot(x.x - y.x, x.y - y.y, x.z - y.z) < 0.01;
            };
            // Either pairing counts, because the p-curve may run against its edge. A closed edge,
            // whose ends coincide, can satisfy both pairings and still adds one.
            if ((near(p, a) && near(q, e)) || (near(p, e) && near(q, a))) ++met;
            const std::int32_t kind = BasisKind(face->basis_surface);
            // This reuses p and q, so it must follow the test above. It is reached only when both
            // points were found on the NURBS form, and applies only to trimmed surfaces.
            if (face->basis_surface->kind == 221 && kind != 205 &&
                g5r_cgm_record_surface_point(face->basis_surface, s0.x, s0.y, &p) &&
                g5r_cgm_record_surface_point(face->basis_surface, s1.x, s1.y, &q) &&
                ((near(p, a) && near(q, e)) || (near(p, e) && near(q, a))))
                ++counts.meetStream[kind];
        }
        st_free_composite_curve(loop);
    }
}

// Segments of every boundary: made from points (flag 0 with a p-curve) and
// empty ones.
void CountSegments(const St_curve_bounded_surface* face, Counts& counts)
{
    for (std::int32_t b = 0; b < face->count; ++b) {
        const St_composite_curve_162* boundary = face->boundaries[b];
        if (!boundary) continue;
        const bool outer = boundary->form == kStBoundaryOuter && boundary->boundary;
        // Count and array must come from the same record, so both are chosen by the same outer
        // test.
        const std::int32_t n = outer ? boundary->boundary->count : boundary->count;
        St_composite_curve_segment** segments =
            outer ? boundary->boundary->segments : boundary->segments;
        for (std::int32_t s = 0; s < n && segments; ++s) {
            const St_composite_curve_segment* segment = segments[s];
            if (!segment || !segment->parent || segment->parent->kind != 190) continue;
            const auto* curve = static_cast<const St_surface_curve*>(segment->parent->item);
            const auto* pcurve = curve && curve->count > 0 && curve->geometry[0]
                                     ? static_cast<const St_pcurve*>(curve->geometry[0]->item)
                                     : nullptr;
            // Every link down to the curve's item must be present; a chain that breaks anywhere
            // makes the segment count as empty. Only the first geometry entry is looked at.
            const bool has = pcurve && pcurve->reference && pcurve->reference->count > 0 &&
                             pcurve->reference->items[0] && pcurve->reference->items[0]->item;
            if (!has) ++counts.emptySegments;
            // A segment that has its p-curve but a flag other than 0 enters neither tally.
            if (has && segment->flag == 0) ++counts.made;
        }
    }
}

// Tells whether any loop of the face uses an equation p-curve, stopping at the first one found.
// The face's child 0 is skipped, and a child key that finds no object is treated as having no
// children.
bool HasFin(g5r_CgmReader& reader, std::int32_t face)
{
    const g5r_CgmObject* object = reader.FindObject(face);
    for (std::size_t i = 1; object && i < object->children.size(); ++i) {
        for (const std::int32_t child : reader.FindObject(object->children[i])
                                            ? reader.FindObject(object->children[i])->children
                                            : std::vector<std::int32_t>{}) {
            if (reader.GetObjectType(child) == g5r_CgmType::EquationPCurve) return true;
        }
    }
    return false;
}

void CountStream(g5r_CgmReader& reader, Counts& counts)
{
    // The keys are copied first, so the loop does not depend on the object list staying unchanged
    // while faces are read through the same reader.
    std::vector<std::int32_t> keys;
    for (const auto& object : reader.objects) keys.push_back(object->key);
    for (const std::int32_t key : keys) {
        const std::int32_t type = reader.GetObjectType(key);
        if (type == g5r_CgmType::EquationPCurve) {
            ++counts.fins;
            // Each fin lands in exactly one of the three tallies, so they add up to fins; any
            // state other than known or unknown counts as unreadable.
            switch (g5r_cgm_equation_state(reader, key)) {
                case g5r_CgmEquationState::known:
                    ++counts.known;
                    break;
                case g5r_CgmEquationState::unknown:
                    ++counts.unknown;
                    break;
                default:
                    ++counts.unreadable;
            }
        }
        if (type != g5r_CgmType::Face) continue;
        const bool fins = HasFin(reader, key);
        if (fins) ++counts.facesWithFins;
        St_curve_bounded_surface* face = st_new_curve_bounded_surface();
        // Marks where this face's own problems begin, so that those of earlier faces are not
        // counted again.
        const std::size_t problems = reader.report.problems.size();
        g5r_cgm_read_face(reader, key, -1, 0, face) == 0 ? ++counts.faces : ++counts.refused;
        for (std::size_t p = problems; p < reader.report.problems.size(); ++p) {
            const std::string& text = reader.report.problems[p];
            // These tallies depend on the wording of the reader's problem texts: if a phrase
            // changes there, its count drops to 0 with no failure. The tests are independent, so
            // one text that holds two phrases raises two tallies.
            if (text.find("kept as read") != std::string::npos) ++counts.untrimmed;
            if (text.find("no p-curve") != std::string::npos) ++counts.notMade;
            if (text.find("no points") != std::string::npos) ++counts.withoutPoints;
        }
        // Refused faces pass through both counters too, so whatever segments the read left in them
        // are included.
        CountSegments(face, counts);
        CountMeetings(face, counts);
        st_free_curve_bounded_surface(face);
    }
}

class CgmCorpusRecordFaceSmokeTest : public testing::TestWithParam<std::string> {};

TEST_P(CgmCorpusRecordFaceSmokeTest, FacesReadShownWithTheirFins)
{
    const fs::path directory = GetParam();
    if (!fs::exists(directory / "MANIFEST.tsv")) {
        GTEST_SKIP() << "no corpus at " << directory;
    }
    std::map<std::string, Counts> byVersion;
    std::string error;
    const bool walked = rivu_test::ForEachCorpusCgmStream(
        directory,
        [&](const fs::path&, g5r_CgmReader& reader) {
            // The document shown: fins take part and edges give points.
            if (!g5r_doc_get_file_info()) g5r_doc_context_create();
            g5r_doc_set_show_state(true);
            Counts& counts = byVersion[rivu_test::CgmStreamRelease(reader)];
            ++counts.streams;
            CountStream(reader, counts);
        },
        error);
    EXPECT_TRUE(walked) << error;
    // Both shared states are reset only after the whole walk, so that what the streams left there
    // does not reach later tests.
    g5r_v5_state().reset();
    g5r_cgm_state().reset();
    for (const auto& [text, c] : byVersion) {
        std::printf(
            "%-24s streams %3d | fins %4d (known %4d, other forms %4d, unreadable %3d) | faces "
            "built %5d (untrimmed %4d) refused %4d, with fins %4d | fins made %4d, not made %4d "
            "(no "
            "points %4d) | empty segments %4d\n",
            text.c_str(), c.streams, c.fins, c.known, c.unknown, c.unreadable, c.faces, c.untrimmed,
            c.refused, c.facesWithFins, c.made, c.notMade, c.withoutPoints, c.emptySegments);
        std::printf("%-24s p-curve ends on their edges (basis kind: met of checked):", "");
        for (const auto& [kind, m] : c.meet) {
            // Met is printed before checked, the reverse of the pair's order: a pair of 40 and 38
            // prints as 38 of 40.
            std::printf(" %d: %d of %d", kind, m.second, m.first);
            // An entry exists only once a segment has met its edge this way, so a missing figure
            // means either that the check did not apply or that nothing met.
            const auto stream = c.meetStream.find(kind);
            if (stream != c.meetStream.end())
                std::printf(" (as the stream means it %d)", stream->second);
        }
        std::printf("\n");
    }
}

INSTANTIATE_TEST_SUITE_P(, CgmCorpusRecordFaceSmokeTest,
                         testing::ValuesIn(rivu_test::SlowCorpusDirectories()),
                         rivu_test::CorpusTestName<testing::TestParamInfo<std::string>>);

}  // namespace
