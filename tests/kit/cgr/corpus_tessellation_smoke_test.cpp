// CATIA's own tessellation of every part of the shared corpus, read as the
// part reader reads it and built into meshes: the face records match the
// faces, no index names a missing vertex, the box of all points is the box
// CATIA stored, and closed meshes enclose a positive volume. Skipped when
// the corpus is absent; prints per release the parts decoded, faces and
// triangles.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "kit/cgr/g5r_cgr_reader.h"
#include "kit/cgr/g5r_cgr_summary.h"
#include "kit/model/kit_reading_context_diagnostics.h"
#include "tests/support/cgr_corpus.h"
#include "tests/support/corpus.h"

namespace {

namespace fs = std::filesystem;

// Parts whose stored box is not the box of what the reader decodes, with
// the cause measured on the file.
const std::vector<rivu_test::KnownCorpusFailure> kKnownBoxes = {
    {"cfrpg__Phibochilai-X/cad/model/model.CATPart",
     "R21: the stored box (y -18.75 to 18.75) holds the points of two polylines ('R', 107 and 2 "
     "points) in type-100 records whose mode byte is 1, which are stepped over by their "
     "length as only modes 0 and 2 are read; every triangle is read (y -13.75 to 13.75)"},
};

struct ReleaseCounts {
    int parts = 0, decoded = 0, empty = 0, closed = 0;
    long faces = 0, triangles = 0, polylines = 0;
};

class CgrCorpusSmokeTest : public testing::TestWithParam<std::string> {};

TEST_P(CgrCorpusSmokeTest, EveryPartsTessellationDecodesToItsStoredBox)
{
    const fs::path directory = GetParam();
    if (!fs::exists(directory / "MANIFEST.tsv")) GTEST_SKIP() << "no corpus at " << directory;
    std::map<std::string, ReleaseCounts> byRelease;
    for (const fs::path& path : rivu_test::CorpusFiles(directory, {".catpart"})) {
        SCOPED_TRACE(path.string());
        ReleaseCounts& counts = byRelease[rivu_test::CorpusRelease(directory, path)];
        ++counts.parts;
        kit_reading_diagnostics().Clear();
        int status = 0;
        std::string error;
        if (!rivu_test::ReadPartTessellation(path, status, error) || status != 0) {
            ADD_FAILURE() << "not read (status " << status << "): " << error;
            continue;
        }
        g5r_CgrReader* reader = g5r_cgr_current();
        if (!reader || !reader->tree) {
            ++counts.empty;  // an empty CGR container: nothing stored to compare
            continue;
        }
        // The scene graph is read to its last byte, or to the zeros that
        // fill an old release's last block.
        EXPECT_TRUE(reader->in.Remaining() == 0 ||
                    g5r_cgr_is_block_padding(reader->in.Window(), reader->in.Offset()))
            << reader->in.Remaining() << " bytes of face records not read";

        const g5r_CgrDocumentMeshes meshes = g5r_cgr_document_meshes();
        const g5r_CgrTessellation summary = g5r_cgr_summarise(meshes);
        EXPECT_EQ(summary.refusedNodes, 0);
        EXPECT_EQ(reader->badIndices, 0);
        long records = 0;
        for (const Pcgrr::Cgr_node* node : g5r_cgr_geometric_nodes()) {
            if (node->type == 149 && node->geometry->keys.size() >= 4) records += node->geometry->keys[3];
        }
        // Old-layout faces have records too and are removed by the face pass.
        // (Type-103 faces carry their records inline, one per face read.)
        g5r_CgrDocumentMeshes tessellated;
        for (std::size_t i = 0; i < meshes.meshes.size(); ++i) {
            if (meshes.types[i] != 149) continue;
            tessellated.meshes.push_back(meshes.meshes[i]);
            tessellated.types.push_back(149);
        }
        EXPECT_LE(g5r_cgr_summarise(tessellated).faces, records);
        for (const Kit_Diagnostic& d : kit_reading_diagnostics().Kept()) {
            ADD_FAILURE() << Kit_Diagnostics::Format(d);
        }

        // A CGR stream of releases 10 and 11 is no container and stores no
        // box; every nested container does.
        const auto stored = g5r_cgr_stored_box();
        if (summary.hasPoints && (reader->ownsContainer || stored)) {
            ASSERT_TRUE(stored.has_value());
            double scale = 1.0;
            for (const double value : *stored) scale = std::max(scale, std::abs(value));
            std::string off;
            for (std::size_t k = 0; k < 6; ++k) {
                if (std::abs(summary.box[k] - (*stored)[k]) > 1e-3 * scale) {
                    off += " coordinate " + std::to_string(k) + ": " +
                           std::to_string(summary.box[k]) + " stored " +
                           std::to_string((*stored)[k]);
                }
            }
            if (const char* cause = rivu_test::KnownCause(kKnownBoxes, directory, path)) {
                EXPECT_FALSE(off.empty()) << "listed (" << cause << ") but its box matches";
                std::printf("known: %s: box off:%s (%s)\n", path.string().c_str(), off.c_str(),
                            cause);
            } else {
                EXPECT_TRUE(off.empty()) << "box off:" << off;
            }
        }
        const rivu_test::Solidity solidity =
            rivu_test::MeasureSolidity(rivu_test::TessellatedFaces(meshes));
        if (solidity.closed) {
            ++counts.closed;
            EXPECT_GT(solidity.volume, 0.0);
        }
        ++counts.decoded;
        counts.faces += summary.faces;
        counts.triangles += summary.triangles;
        counts.polylines += summary.polylines;
    }
    g5r_cgr_state().reset();
    for (const auto& [release, c] : byRelease) {
        std::printf("%-4s parts decoded %d / %d (empty %d, closed %d), faces %ld, triangles %ld, "
                    "polylines %ld\n",
                    release.c_str(), c.decoded, c.parts, c.empty, c.closed, c.faces, c.triangles,
                    c.polylines);
    }
}

INSTANTIATE_TEST_SUITE_P(, CgrCorpusSmokeTest, testing::ValuesIn(rivu_test::CorpusDirectories()),
                         rivu_test::CorpusTestName<testing::TestParamInfo<std::string>>);

}  // namespace
