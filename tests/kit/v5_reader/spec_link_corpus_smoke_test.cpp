// Every real part read through the session: the features that stand for an
// axis system, a plane or an axis line give their geometry that reference
// kind, and the Corresp reader links no naming record to the records made
// by a pocket or a hole. Prints the totals. Skipped when the corpus is
// absent.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

#include "kit/cgm/g5r_cgm_object.h"
#include "kit/cgm/g5r_cgm_queries.h"
#include "kit/features/g5r_feature_kind.h"
#include "kit/features/g5r_spec_alias.h"
#include "kit/model/kit_api.h"
#include "kit/model/kit_component.h"
#include "kit/model/kit_main_doc.h"
#include "kit/model/kit_node.h"
#include "kit/spec/g5r_corresp_reader.h"
#include "kit/spec/g5r_spec_object.h"
#include "kit/spec/g5r_spec_registry.h"
#include "kit/v5_reader/g5r_catia_v5_reader.h"
#include "tests/support/corpus.h"
#include "tests/support/corpus_parts.h"
#include "tests/support/scratch_folder.h"

namespace {

namespace fs = std::filesystem;

struct Tally {
    int parts = 0;
    // By reference kind 1 to 3: features that stand for one, and of those
    // the ones whose geometry took it.
    std::array<int, 4> elements{}, marked{};
    // Naming records made by a pocket or a hole, and the links from them to
    // their children that the reader kept.
    int pocketOrHoleRecords = 0, linksKept = 0;
};

// The features of the part's spec data against the geometry objects.
void CountReferenceKinds(Tally& tally)
{
    std::int32_t id = 0;
    while (g5r_spec_first_object_id(id, id) == 1) {
        g5r_SpecObject* object = nullptr;
        if (g5r_spec_get_object(object, id) != 1 || object->geometryId <= 0) continue;
        int kind = -1;
        g5r_spec_get_reference_kind(object, kind);
        if (kind < 1 || kind > 3) continue;
        ++tally.elements[static_cast<std::size_t>(kind)];
        const g5r_CgmObject* geometry = g5r_cgm_find_object(object->geometryId);
        if (geometry != nullptr && geometry->specRole == kind)
            ++tally.marked[static_cast<std::size_t>(kind)];
    }
}

void CountPocketAndHoleLinks(Tally& tally, const g5r_CorrespReader& reader)
{
    for (const auto& [id, block] : reader.part2Blocks) {
        const auto feature = reader.part1Blocks.find(block.parent);
        g5r_SpecObject* object = nullptr;
        if (feature == reader.part1Blocks.end() ||
            g5r_spec_get_object(object, feature->second.specId) != 1)
            continue;
        int kind = 0;
        g5r_spec_object_feature_kind(object, &kind);
        if (kind != 2 && kind != 3) continue;
        ++tally.pocketOrHoleRecords;
        for (const std::int32_t child : block.children) {
            const auto found = reader.part2Blocks.find(child);
            if (found == reader.part2Blocks.end()) continue;
            for (const std::int32_t parent : found->second.parents) tally.linksKept += parent == id;
        }
    }
}

class SpecLinkCorpusSmokeTest : public testing::TestWithParam<std::string> {};

TEST_P(SpecLinkCorpusSmokeTest, ReferenceKindsMarkedAndPocketOrHoleParentsRefused)
{
    const fs::path directory = GetParam();
    if (!fs::exists(directory / "MANIFEST.tsv")) GTEST_SKIP() << "no corpus at " << directory;
    Tally tally;
    const bool started = rivu_test::ForEachReadCorpusPart(directory, [&](const fs::path& path) {
        SCOPED_TRACE(path.string());
        if (g5r_spec_select_main_reader(0) == 0) {
            ++tally.parts;
            CountReferenceKinds(tally);
            if (const g5r_CorrespReader* reader = g5r_corresp_get_current())
                CountPocketAndHoleLinks(tally, *reader);
        }
    });
    ASSERT_TRUE(started);
    std::printf(
        "parts with spec data %d: geometry marked as axis systems %d/%d, planes %d/%d, axis "
        "lines %d/%d; naming records of pockets and holes %d, links kept from them %d\n",
        tally.parts, tally.marked[1], tally.elements[1], tally.marked[2], tally.elements[2],
        tally.marked[3], tally.elements[3], tally.pocketOrHoleRecords, tally.linksKept);
    for (std::size_t kind = 1; kind <= 3; ++kind)
        EXPECT_EQ(tally.marked[kind], tally.elements[kind]);
    EXPECT_EQ(tally.linksKept, 0);
    // Every part has its three reference planes; most have holes or pockets.
    if (tally.parts > 0) {
        EXPECT_GT(tally.elements[2], 0);
        EXPECT_GT(tally.pocketOrHoleRecords, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(, SpecLinkCorpusSmokeTest,
                         testing::ValuesIn(rivu_test::CorpusDirectories()),
                         rivu_test::CorpusTestName<testing::TestParamInfo<std::string>>);

}  // namespace
