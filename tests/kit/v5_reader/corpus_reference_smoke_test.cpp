// Axis-system and annotation-plane bodies and tessellated objects of the
// shared corpus's parts through the single-entity translation, with each
// part's component read (so that the feature data gives the bodies their
// roles). Skipped when the corpus is absent; prints per release the bodies of
// each role and what they translate into.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "kit/cgm/g5r_cgm_reader.h"
#include "kit/cgm/g5r_cgm_state.h"
#include "kit/model/kit_api.h"
#include "kit/model/kit_component.h"
#include "kit/model/kit_main_doc.h"
#include "kit/model/kit_node.h"
#include "kit/records/st_kind_table.h"
#include "kit/records/st_surface_records.h"
#include "kit/v5/g5r_release_probe.h"
#include "kit/v5_reader/g5r_catia_v5_reader.h"
#include "kit/v5_reader/g5r_entity_translation.h"
#include "tests/support/corpus.h"
#include "tests/support/corpus_parts.h"
#include "tests/support/scratch_folder.h"

namespace {

namespace fs = std::filesystem;

// The tallies of one release. Each pair on a line holds the bodies of a role first and then those
// of them that gave the expected record kind, so the second number cannot exceed the first.
struct RoleCounts {
    int parts = 0;
    int axisSystems = 0, placements = 0;
    int annotationPlanes = 0, planes = 0;
    int meshes = 0, meshRecords = 0;
};

class CgmReferenceCorpusSmokeTest : public testing::TestWithParam<std::string> {};

TEST_P(CgmReferenceCorpusSmokeTest, ReferenceBodiesTranslate)
{
    const fs::path directory = GetParam();
    if (!fs::exists(directory / "MANIFEST.tsv")) GTEST_SKIP() << "no corpus at " << directory;
    std::map<std::string, RoleCounts> byRelease;
    const bool started = rivu_test::ForEachReadCorpusPart(directory, [&](const fs::path& path) {
        SCOPED_TRACE(path.string());
        std::int32_t release = 0;
        g5r_file_get_release(path.string(), release);
        // Release 21 gives the key "R21"; a release that was not found stays at 0 and falls under
        // "R?", so the part is still counted.
        RoleCounts& counts = byRelease[release > 0 ? "R" + std::to_string(release) : "R?"];
        ++counts.parts;
        if (g5r_CgmReader* reader = g5r_current_cgm_reader()) {
            // The keys are gathered before anything is translated, so the loop over the reader's
            // objects has ended when g5r_translate_entity first runs.
            std::vector<std::pair<std::int32_t, std::int32_t>> wanted;  // key, role or 400
            for (const auto& object : reader->objects) {
                // Bodies of type 500 count only in role 1 or 2. Objects of type 400 are taken
                // whatever their role, with 400 in the role's place, which cannot be mistaken for
                // 1 or 2.
                if (object->type == 500 && (object->specRole == 1 || object->specRole == 2))
                    wanted.emplace_back(object->key, object->specRole);
                if (object->type == 400) wanted.emplace_back(object->key, 400);
            }
            for (const auto& [key, role] : wanted) {
                std::int32_t kind = 0;
                void* record = nullptr;
                // A failing translation is recorded with its key and the loop goes on, so one run
                // shows every entity that fails.
                EXPECT_EQ(g5r_translate_entity(key, kind, record), 0) << key;
                if (role == 1) {
                    ++counts.axisSystems;
                    counts.placements += kind == g5r_kRecordPlacement ? 1 : 0;
                } else if (role == 2) {
                    ++counts.annotationPlanes;
                    if (kind == g5r_kRecordPlane) {
                        ++counts.planes;
                        // The cast to St_plane holds only because kind was compared with
                        // g5r_kRecordPlane just above.
                        EXPECT_NE(static_cast<St_plane*>(record)->position, nullptr) << key;
                    }
                } else {
                    ++counts.meshes;
                    counts.meshRecords += kind == g5r_kRecordMesh ? 1 : 0;
                }
                // The test owns each record it gets and must free it under the kind that came back
                // with it.
                if (record != nullptr) st_free_entity(kind, record);
            }
        }
    });
    // Checked after the walk, since ForEachReadCorpusPart reports only through its result whether
    // it could start; without this a run that visited no part would pass.
    ASSERT_TRUE(started);
    for (const auto& [release, c] : byRelease) {
        std::printf(
            "%-4s parts %2d: axis systems %d (placements %d), annotation planes %d "
            "(planes %d), tessellated objects %d (meshes %d)\n",
            release.c_str(), c.parts, c.axisSystems, c.placements, c.annotationPlanes, c.planes,
            c.meshes, c.meshRecords);
    }
}

INSTANTIATE_TEST_SUITE_P(, CgmReferenceCorpusSmokeTest,
                         testing::ValuesIn(rivu_test::CorpusDirectories()),
                         rivu_test::CorpusTestName<testing::TestParamInfo<std::string>>);

}  // namespace
