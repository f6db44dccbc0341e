// The record road's face reader on every CGM stream of the shared corpus,
// the document shown: fins (155) by the form of their record, and every
// face read alone, with the fins whose p-curves were made from their edges'
// points and those left empty. Skipped when the corpus is absent; prints the
// counts per release.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>

#include "kit/cgm/g5r_cgm_geom_pcurves.h"
#include "kit/cgm/g5r_cgm_reader.h"
#include "kit/cgm/g5r_cgm_record_face.h"
#include "kit/cgm/g5r_cgm_state.h"
#include "kit/records/st_constructors.h"
#include "kit/v5/g5r_doc_context.h"
#include "kit/v5/g5r_v5_state.h"
#include "tests/support/cgm_corpus.h"
#include "tests/support/corpus.h"

namespace {

namespace fs = std::filesystem;

struct Counts {
    int streams = 0;
    int fins = 0, known = 0, unknown = 0, unreadable = 0;
    int faces = 0, refused = 0, untrimmed = 0;
    int facesWithFins = 0;
    int made = 0, notMade = 0, withoutPoints = 0;
    int emptySegments = 0;
};

// Segments of every boundary: made from points (flag 0 with a p-curve) and
// empty ones.
void CountSegments(const St_curve_bounded_surface* face, Counts& counts)
{
    for (std::int32_t b = 0; b < face->count; ++b) {
        const St_composite_curve_162* boundary = face->boundaries[b];
        if (!boundary) continue;
        const bool outer = boundary->form == kStBoundaryOuter && boundary->boundary;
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
            const bool has = pcurve && pcurve->reference && pcurve->reference->count > 0 &&
                             pcurve->reference->items[0] && pcurve->reference->items[0]->item;
            if (!has) ++counts.emptySegments;
            if (has && segment->flag == 0) ++counts.made;
        }
    }
}

bool HasFin(g5r_CgmReader& reader, std::int32_t face)
{
    const g5r_CgmObject* object = reader.FindObject(face);
    for (std::size_t i = 1; object && i < object->children.size(); ++i) {
        for (const std::int32_t child : reader.FindObject(object->children[i])
                                            ? reader.FindObject(object->children[i])->children
                                            : std::vector<std::int32_t>{}) {
            if (reader.GetObjectType(child) == 155) return true;
        }
    }
    return false;
}

void CountStream(g5r_CgmReader& reader, Counts& counts)
{
    std::vector<std::int32_t> keys;
    for (const auto& object : reader.objects) keys.push_back(object->key);
    for (const std::int32_t key : keys) {
        const std::int32_t type = reader.GetObjectType(key);
        if (type == 155) {
            ++counts.fins;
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
        if (type != 512) continue;
        const bool fins = HasFin(reader, key);
        if (fins) ++counts.facesWithFins;
        St_curve_bounded_surface* face = st_new_curve_bounded_surface();
        const std::size_t problems = reader.report.problems.size();
        g5r_cgm_read_face(reader, key, -1, 0, face) == 0 ? ++counts.faces : ++counts.refused;
        for (std::size_t p = problems; p < reader.report.problems.size(); ++p) {
            const std::string& text = reader.report.problems[p];
            if (text.find("kept as read") != std::string::npos) ++counts.untrimmed;
            if (text.find("no p-curve") != std::string::npos) ++counts.notMade;
            if (text.find("no points") != std::string::npos) ++counts.withoutPoints;
        }
        CountSegments(face, counts);
        st_free_curve_bounded_surface(face);
    }
}

TEST(CgmCorpusRecordFaceSmokeTest, FacesReadShownWithTheirFins)
{
    const fs::path directory = rivu_test::CorpusDirectory();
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
    }
}

}  // namespace
