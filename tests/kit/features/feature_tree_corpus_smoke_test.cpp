// On every part of the shared corpus, the feature tree builds from the
// main spec stream without exception, its root named after the part, and
// the visibility passes run over it. Prints how many roots took the part's
// alias and how many the file stem. Skipped when the corpus is absent.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "kit/catalog/g5r_catalog_spec_services.h"
#include "kit/features/g5r_feature_tree.h"
#include "kit/features/g5r_feature_tree_passes.h"
#include "kit/spec/g5r_feature_lists.h"
#include "kit/spec/g5r_spec_registry.h"
#include "kit/v5/g5r_container.h"
#include "kit/v5/g5r_v5_state.h"
#include "tests/support/corpus.h"
#include "tests/support/test_paths.h"

namespace {

namespace fs = std::filesystem;

// Returns the first cell of each row whose seventh cell is "CATPart", in manifest order. A row
// with fewer than seven cells is passed over.
std::vector<std::string> CorpusParts(const fs::path& directory)
{
    std::ifstream in(directory / "MANIFEST.tsv");
    std::vector<std::string> parts;
    std::string line;
    std::getline(in, line);
    while (std::getline(in, line)) {
        std::stringstream cells(line);
        std::string path;
        std::getline(cells, path, '\t');
        std::vector<std::string> fields{path};
        std::string cell;
        while (std::getline(cells, cell, '\t')) fields.push_back(cell);
        if (fields.size() > 6 && fields[6] == "CATPart") parts.push_back(path);
    }
    return parts;
}

// Makes the spec stream of the most objects the current reader: the
// part's own spec among the document's spec streams.
bool SelectMainSpec()
{
    // Owns the best candidate so far; replacing it frees the reader it held.
    std::unique_ptr<G5r_SpecReader> best;
    // Streams of both types compete in one search, so the winner may come from either.
    for (const std::int32_t type : {2, 5}) {
        std::vector<g5r_ContainerStream*> found;
        g5r_container_collect_streams_of_type(g5r_container_get_current(), type, found);
        for (g5r_ContainerStream* stream : found) {
            std::unique_ptr<G5r_SpecReader> reader = g5r_spec_create_reader(*stream);
            if (reader == nullptr) continue;
            std::string message;
            // The body is read before the counts are compared. A stream that gives no reader or
            // does not read is skipped, and the search fails only if none is left.
            if (g5r_spec_read_body(*reader, message) != 0) continue;
            // The comparison is strict, so on a tie the stream found first stays: with counts 40,
            // 75 and 75 the second is kept.
            if (best == nullptr || reader->ObjectCount() > best->ObjectCount()) {
                best = std::move(reader);
            }
        }
    }
    if (best == nullptr) return false;
    g5r_SpecState& state = g5r_spec_state();
    // The raw pointer is taken before the move, since best is null afterwards. The registry owns
    // the reader, and current stays valid only as long as that entry does.
    state.current = best.get();
    state.registry[1000] = std::move(best);
    return true;
}

void PrintTree(const g5r_FeatureTree* tree, int depth)
{
    // The root is depth 0, so four levels are printed at most. A node without a value prints no
    // line, but its children are still visited.
    if (tree == nullptr || depth > 3) return;
    if (tree->value != nullptr) {
        // The width argument pads an empty string, which makes the indent: a node at depth 2
        // starts after four spaces.
        std::printf("%*s%s [%s %d]\n", 2 * depth, "", tree->value->GetName().c_str(),
                    tree->value->GetCatalogName().c_str(), tree->value->typeNumber);
    }
    for (int i = 0; i < tree->GetNumChildren(); ++i) PrintTree(tree->GetChild(i), depth + 1);
}

class FeatureTreeCorpusSmokeTest : public testing::TestWithParam<std::string> {};

TEST_P(FeatureTreeCorpusSmokeTest, EveryPartBuildsItsTree)
{
    const fs::path directory = GetParam();
    if (!fs::exists(directory / "MANIFEST.tsv")) GTEST_SKIP() << "no corpus at " << directory;
    const std::vector<std::string> parts = CorpusParts(directory);
    ASSERT_FALSE(parts.empty());
    g5r_catalog_register_spec_services();
    int built = 0, byStem = 0, nodes = 0, shownKeys = 0;
    for (const std::string& path : parts) {
        SCOPED_TRACE(path);
        g5r_v5_state().reset();
        g5r_spec_state().reset();
        g5r_catalog_register_spec_services();
        std::FILE* file = std::fopen((directory / path).string().c_str(), "rb");
        ASSERT_NE(file, nullptr);
        ASSERT_EQ(g5r_container_open(file, g5r_kOpenFile), 0) << g5r_container_last_error();
        std::fclose(file);
        ASSERT_TRUE(SelectMainSpec()) << g5r_spec_state().lastError;
        // Works on the current reader, so it follows the selection of the main spec.
        g5r_spec_link_feature_lists();
        // The variable only has to exist; its value is not looked at.
        if (std::getenv("RIVU_TREE_VERBOSE") != nullptr) {
            g5r_SpecObject* rootObject = nullptr;
            g5r_spec_get_object(rootObject, 2);
            std::printf("%s: version %d objects %d root children %zu\n", path.c_str(),
                        g5r_spec_get_current_version(), g5r_spec_get_object_count(),
                        rootObject != nullptr ? rootObject->childIds.size() : 0);
        }

        g5r_feature_tree_state().reset();
        g5r_feature_tree_init(0);
        const std::string stem = fs::path(path).stem().string();
        // The stem is the file name without directory and last extension, "bolt" for
        // "a/bolt.CATPart". It is set after the reset and before the build, which can name the
        // root from it.
        g5r_feature_tree_build_state().documentStem = Kit_string(stem.c_str());
        ASSERT_EQ(g5r_feature_tree_prepare_index(), 0);
        g5r_FeatureTree* root = nullptr;
        int status = -1;
        // One lambda holds the whole sequence, so a single check covers an exception from any
        // step. It captures by reference, so root and status keep what they had if a later step
        // throws. The visibility sets are gathered from the built tree and then applied to that
        // same tree.
        const auto run = [&]() {
            g5r_feature_tree_collect_inputs();
            status = g5r_feature_tree_build(&root);
            g5r_feature_tree_push_values(root, 255, 255, 255, 255);
            g5r_KeySet shown;
            g5r_KeySet hidden;
            g5r_feature_tree_visibility_sets(root, shown, hidden);
            g5r_feature_tree_apply_visibility(root, shown, hidden);
            shownKeys += static_cast<int>(shown.size());
        };
        EXPECT_NO_THROW(run());
        EXPECT_EQ(status, 0);
        // Stops the test before the root is dereferenced below.
        ASSERT_NE(root, nullptr);
        const Kit_string name = root->value->GetName();
        EXPECT_GT(name.len(), 0);
        // This compares names only, so a part whose alias equals its file stem is counted here as
        // well.
        if (name == Kit_string(stem.c_str())) ++byStem;
        root->visit([&nodes](g5r_TreeNode**) { ++nodes; });
        if (std::getenv("RIVU_TREE_VERBOSE") != nullptr) PrintTree(root, 0);
        ++built;
        // The name and the node count are taken before this point, because the nodes are gone
        // afterwards. The tree goes first, then the build state, and the spec state last.
        g5r_feature_tree_delete(root);
        g5r_feature_tree_free();
        g5r_feature_tree_build_state().reset();
        g5r_spec_state().reset();
    }
    g5r_v5_state().reset();
    std::printf("parts %zu, trees built %d, roots named by file stem %d, nodes %d, shown keys %d\n",
                parts.size(), built, byStem, nodes, shownKeys);
    EXPECT_EQ(built, static_cast<int>(parts.size()));
}

INSTANTIATE_TEST_SUITE_P(, FeatureTreeCorpusSmokeTest,
                         testing::ValuesIn(rivu_test::CorpusDirectories()),
                         rivu_test::CorpusTestName<testing::TestParamInfo<std::string>>);

}  // namespace
