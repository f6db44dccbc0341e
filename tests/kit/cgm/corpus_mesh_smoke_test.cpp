// Tessellated objects of the shared corpus's parts read into meshes: each
// either reads whole or is reported. Skipped when the corpus is absent;
// prints per release the objects of types 400, 401 and 404 and what the
// meshes hold.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>

#include "kit/base/kit_info.h"
#include "kit/cgm/g5r_cgm_mesh.h"
#include "kit/cgm/g5r_cgm_reader.h"
#include "kit/cgm/g5r_cgm_state.h"
#include "kit/cgm/g5r_cgm_types.h"
#include "kit/model/kit_mesh.h"
#include "tests/support/cgm_corpus.h"
#include "tests/support/corpus.h"

namespace {

namespace fs = std::filesystem;

// Walks each part's streams, reads every CloudBody object into a mesh of its own and adds the
// outcome to a tally kept per stream release, printed once the walk is done. The one expectation
// is that a damaged mesh leaves at least one new entry in its reader's problem list; all other
// figures are informative. Reading a mesh needs the reader set as the current one, which the test
// does around each stream's object loop.
struct MeshCounts {
    long roots = 0, pointSets = 0, triangleSets = 0, tessellation = 0;  // last: any 4xx
    long read = 0, damaged = 0, empty = 0;
    long vertices = 0, triangles = 0;
};

class CgmMeshCorpusSmokeTest : public testing::TestWithParam<std::string> {};

TEST_P(CgmMeshCorpusSmokeTest, TessellatedObjectsReadOrAreReported)
{
    const fs::path directory = GetParam();
    if (!fs::exists(directory / "MANIFEST.tsv")) GTEST_SKIP() << "no corpus at " << directory;
    std::map<std::string, MeshCounts> byRelease;
    for (const fs::path& path : rivu_test::CorpusFiles(directory, {".catpart"})) {
        SCOPED_TRACE(path.string());
        std::vector<std::unique_ptr<g5r_CgmReader>> readers;
        std::string error;
        // A part that does not open is passed over without a failure, so the printed counts cover
        // only the parts that could be opened.
        if (!rivu_test::OpenCgmReaders(path, readers, error)) continue;
        for (const std::unique_ptr<g5r_CgmReader>& reader : readers) {
            if (!reader || !rivu_test::CgmHeaderAccepted(*reader)) continue;
            if (reader->ReadInventory() != 0) continue;
            MeshCounts& counts = byRelease[rivu_test::CgmStreamRelease(*reader)];
            g5r_cgm_set_current_reader(reader.get());
            for (const auto& object : reader->objects) {
                // This tally overlaps the next two: a triangle set raises both triangleSets and
                // tessellation.
                counts.tessellation += object->type >= 400 && object->type < 500 ? 1 : 0;
                counts.pointSets += object->type == g5r_CgmType::CloudPoints ? 1 : 0;
                counts.triangleSets += object->type == g5r_CgmType::CloudTriangles ? 1 : 0;
                if (object->type != g5r_CgmType::CloudBody) continue;
                ++counts.roots;
                // Taken before the read, so that the check below sees only what this mesh
                // reported: with 3 problems already listed, a damaged read must leave at least 4.
                const std::size_t problems = reader->report.problems.size();
                Kit_SmartPtr<Kit_mesh> mesh = Kit_mesh::Create(kitMeshPositions, 1);
                mesh->GetRecord()->info = Kit_Info::create();
                mesh->GetRecord()->info->SetId(object->key);
                const int status = g5r_cgm_read_mesh(*reader, *mesh);
                // A status other than read, no children or damaged raises only roots, so the three
                // outcomes need not add up to it.
                counts.read += status == g5r_kCgmMeshRead ? 1 : 0;
                counts.empty += status == g5r_kCgmMeshNoChildren ? 1 : 0;
                if (status == g5r_kCgmMeshDamaged) {
                    ++counts.damaged;
                    EXPECT_GT(reader->report.problems.size(), problems) << object->key;
                }
                // Added whatever the status, so anything a damaged read left in the mesh counts
                // too.
                counts.vertices += mesh->GetNumVertices();
                counts.triangles += mesh->GetNumTriangles();
            }
            // Cleared before the readers vector goes out of scope at the end of this file's turn,
            // or the current reader would point at a destroyed object.
            g5r_cgm_set_current_reader(nullptr);
        }
    }
    for (const auto& [release, c] : byRelease) {
        std::printf(
            "%-28s 400: %ld (read %ld, damaged %ld, no children %ld), 401: %ld, 404: %ld, "
            "vertices %ld, triangles %ld; types 400-499: %ld\n",
            release.c_str(), c.roots, c.read, c.damaged, c.empty, c.pointSets, c.triangleSets,
            c.vertices, c.triangles, c.tessellation);
    }
}

INSTANTIATE_TEST_SUITE_P(, CgmMeshCorpusSmokeTest,
                         testing::ValuesIn(rivu_test::CorpusDirectories()),
                         rivu_test::CorpusTestName<testing::TestParamInfo<std::string>>);

}  // namespace
