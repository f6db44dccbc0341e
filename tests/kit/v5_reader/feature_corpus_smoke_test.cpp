// Every part of the shared corpus opened through the session, each body and
// group node asked for its feature: no part may break the builder, and every
// Boolean operation built finds its operand, and the type a node tells
// without building its feature is the built one's. Prints the features by
// type.
// Skipped when the corpus is absent.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "kit/model/kit_api.h"
#include "kit/model/kit_component.h"
#include "kit/model/kit_feat.h"
#include "kit/model/kit_feat_element_records.h"
#include "kit/model/kit_feat_records.h"
#include "kit/model/kit_main_doc.h"
#include "kit/model/kit_node.h"
#include "kit/v5_reader/g5r_catia_v5_reader.h"
#include "tests/support/cgr_corpus.h"
#include "tests/support/corpus.h"
#include "tests/support/scratch_folder.h"

namespace {

namespace fs = std::filesystem;

// Draft and pattern features of one release: found, and read with values.
struct ReaderRow {
    // Parts that opened; those that did not are in no row.
    int parts = 0;
    int partsWithDrafts = 0, drafts = 0, draftsRead = 0;
    // A part counts here when it has either sort of pattern, while patterns leaves out the user
    // patterns, which have their own pair below.
    int partsWithPatterns = 0, patterns = 0, patternsRead = 0;
    int userPatterns = 0, userPatternsRead = 0;
};

// Running totals over one corpus folder. The figures of a single part are the difference between
// two copies taken around its walk.
struct FeatureCounts {
    std::map<int, int> byType;
    int drafts = 0, draftsRead = 0, patterns = 0, patternsRead = 0, userPatterns = 0,
        userPatternsRead = 0;
    int booleans = 0;
    int booleansWithOperand = 0;
    int holesWithRecord = 0;
    // Features whose reader found their values, by type.
    std::map<int, int> readByType;
    // Nodes whose feature type was told without the build, and of those the
    // ones the build contradicts.
    int typesTold = 0;
    int typesWrong = 0;
};

// Whether the reader of the feature's kind found its values.
bool ValuesRead(const Kit_feat& feature)
{
    if (const auto* hole = feature.DataAs<Kit_feat_hole>()) return hole->diameter > 0;
    if (const auto* thread = feature.DataAs<Kit_feat_thread_feature>())
        return thread->thread->diameter > 0;
    if (const auto* pattern = feature.DataAs<Kit_feat_pattern>()) {
        // Only the first direction is looked at; a pattern without one counts as not read.
        const Kit_feat_pattern_direction* first = pattern->GetFirstDirection();
        return first != nullptr && first->instanceCount > 0;
    }
    if (const auto* user = feature.DataAs<Kit_feat_user_pattern>())
        return user->positions.size() > 0;
    if (const auto* prism = feature.DataAs<Kit_feat_prism>())
        return prism->endLimit->type != 8 && prism->profile->Count() > 0;
    // One non-zero angle is enough: a revolution from 0 to 360 has a zero start but is read.
    if (const auto* revolution = feature.DataAs<Kit_feat_revolution>())
        return revolution->endAngle != 0 || revolution->startAngle != 0;
    if (const auto* fillet = feature.DataAs<Kit_feat_edge_fillet>())
        return !fillet->ribbons.empty() && fillet->filletType != 2;
    if (const auto* draft = feature.DataAs<Kit_feat_draft>())
        return draft->mode != 4 && draft->angle != 0;
    if (const auto* thick = feature.DataAs<Kit_feat_thick_surface>())
        return thick->topOffset != 0 || thick->bottomOffset != 0;
    if (const auto* chamfer = feature.DataAs<Kit_feat_chamfer>())
        return !chamfer->ribbons.empty() && chamfer->firstLength != 0;
    if (const auto* mirror = feature.DataAs<Kit_feat_mirror>())
        return !mirror->elementResults.empty();
    if (const auto* rib = feature.DataAs<Kit_feat_rib_slot>())
        return !rib->profiles.empty() && rib->centreCurve->Count() > 0;
    if (const auto* multi = feature.DataAs<Kit_feat_multi_prism>()) return !multi->domains.empty();
    if (const auto* loft = feature.DataAs<Kit_feat_loft>()) return !loft->sections.empty();
    if (const auto* user = feature.DataAs<Kit_feat_user_feature>())
        return !user->parameters.empty();
    // Kinds not listed above, Booleans among them, end here and are printed with no values read.
    return false;
}

// Visits a node and then its children, adding to the shared counts. An element that is not a node
// ends its branch, and so does a depth above 64: the root is at 0, so 65 levels can be visited.
void WalkNodes(FeatureCounts& counts, const Kit_SmartPtr<Kit_DocElement>& element, int depth)
{
    Kit_SmartPtr<Kit_Node> node = Kit_SmartPtr<Kit_Node>::CheckedCast(element);
    if (!node || depth > 64) return;
    // Asked before GetFeature builds anything, so that the answer is the one given without the
    // build. Swapping these two lines would defeat the comparison.
    const int told = node->GetFeatureType();
    const Kit_SmartPtr<Kit_feat> built = node->GetFeature();
    // A negative answer means the node does not tell its type, which is no error and is not
    // compared.
    if (told >= 0) {
        ++counts.typesTold;
        // A node that builds no feature counts as kitFeatNone, so telling kitFeatNone for it is
        // correct.
        const int type = built ? built->TypeCode() : kitFeatNone;
        if (told != type) {
            ++counts.typesWrong;
            // Records the mismatch without leaving the walk, so one run names each node that
            // disagrees.
            ADD_FAILURE() << "node " << node->GetId() << ": told type " << told << ", built "
                          << type;
        }
    }
    if (const Kit_SmartPtr<Kit_feat> feature = built) {
        ++counts.byType[feature->TypeCode()];
        if (const auto* boolean = feature->DataAs<Kit_feat_boolean>()) {
            ++counts.booleans;
            if (boolean->operand) ++counts.booleansWithOperand;
        }
        // Stays null unless the feature hands out a hole record. It is asked of features of any
        // kind, so this count is separate from the count by type.
        Kit_feat_hole* hole = nullptr;
        feature->GetHoleData(&hole);
        if (hole != nullptr) ++counts.holesWithRecord;
        const bool read = ValuesRead(*feature);
        if (read) ++counts.readByType[feature->TypeCode()];
        if (feature->DataAs<Kit_feat_draft>()) {
            ++counts.drafts;
            // The bool adds 0 or 1.
            counts.draftsRead += read;
        } else if (feature->DataAs<Kit_feat_pattern>()) {
            ++counts.patterns;
            counts.patternsRead += read;
        } else if (feature->DataAs<Kit_feat_user_pattern>()) {
            ++counts.userPatterns;
            counts.userPatternsRead += read;
        }
    }
    // Runs for nodes without a feature too, since features may sit below them.
    for (int i = 0; i < node->GetNumChildren(); ++i)
        WalkNodes(counts, node->GetChild(i), depth + 1);
}

class V5FeatureCorpusSmokeTest : public testing::TestWithParam<std::string> {};

// Opens the folder's parts one after another in a single kit session, walks each tree and files
// the results under the part's release. The tables are printed before the totals are checked, so a
// failing run still shows which release falls short.
TEST_P(V5FeatureCorpusSmokeTest, BodyAndGroupNodesAnswerTheirFeatures)
{
    const fs::path directory = GetParam();
    // The manifest marks a corpus folder as present. The skip comes before the kit starts, so
    // there is nothing to end.
    if (!fs::exists(directory / "MANIFEST.tsv")) GTEST_SKIP() << "no corpus at " << directory;
    const std::vector<fs::path> files = rivu_test::CorpusFiles(directory, {".catpart"});
    ScratchFolder work;
    ASSERT_TRUE(g5r_catia_v5_reader_create());
    Kit_ErrorStatus started = kitNoError;
    Kit_API* api = Kit_API::StartAPI(Kit_string((work.Path() + "/").c_str()), started);
    ASSERT_NE(api, nullptr);
    FeatureCounts counts;
    std::map<std::string, ReaderRow> rows;
    int parts = 0;
    for (const fs::path& path : files) {
        SCOPED_TRACE(path.string());
        Kit_SmartPtr<Kit_MainDoc> document;
        if (api->OpenDocument(Kit_string(path.string().c_str()), document) != kitNoError ||
            !document) {
            // A part that does not open is passed over without a failure and left out of the
            // counts, but its document is still ended.
            api->EndDocument(document);
            continue;
        }
        ++parts;
        // A full copy, taken before the walk. If drafts go from 12 to 15 during it, this part adds
        // 3 to its row's drafts and 1 to partsWithDrafts.
        const FeatureCounts before = counts;
        Kit_SmartPtr<Kit_Component> component = document->GetRootComponent();
        if (component) {
            Kit_SmartPtr<Kit_Node> root;
            api->ReadComponent(component, root);
            if (root) WalkNodes(counts, root, 0);
            api->EndComponent(component);
        }
        // The first part of a release creates its row with zeros.
        ReaderRow& row = rows[rivu_test::CorpusRelease(directory, path)];
        ++row.parts;
        const int drafts = counts.drafts - before.drafts;
        // The growth of both pattern counts together: from 3 to 5 and from 1 to 2 gives 3.
        const int patterns =
            counts.patterns - before.patterns + counts.userPatterns - before.userPatterns;
        row.partsWithDrafts += drafts > 0;
        row.drafts += drafts;
        row.draftsRead += counts.draftsRead - before.draftsRead;
        row.partsWithPatterns += patterns > 0;
        row.patterns += counts.patterns - before.patterns;
        row.patternsRead += counts.patternsRead - before.patternsRead;
        row.userPatterns += counts.userPatterns - before.userPatterns;
        row.userPatternsRead += counts.userPatternsRead - before.userPatternsRead;
        api->EndDocument(document);
    }
    Kit_API::EndAPI(api);
    kit_delete_registered_readers();
    int features = 0;
    for (const auto& [type, n] : counts.byType) features += n;
    std::printf("parts %d, features %d, Booleans %d (with operand %d), hole records %d\n", parts,
                features, counts.booleans, counts.booleansWithOperand, counts.holesWithRecord);
    // Indexing readByType adds a zero entry for a type with no values read, so 0 is printed. That
    // is harmless, as the loop runs over byType.
    for (const auto& [type, n] : counts.byType)
        std::printf("    type %2d: %d (values read %d)\n", type, n, counts.readByType[type]);
    std::printf("feature types told without the build: %d\n", counts.typesTold);
    EXPECT_EQ(counts.booleansWithOperand, counts.booleans);
    EXPECT_EQ(counts.typesWrong, 0);
    // A folder whose manifest exists but from which no part opened has nothing to tell, and
    // passes.
    if (parts > 0) {
        EXPECT_GT(counts.typesTold, 0);
    }
    std::printf(
        "release  parts  with drafts  drafts read/found  with patterns  patterns read/found"
        "  user patterns read/found\n");
    for (const auto& [release, row] : rows)
        std::printf("%-7s  %5d  %11d  %7d/%-8d  %13d  %9d/%-8d  %14d/%d\n", release.c_str(),
                    row.parts, row.partsWithDrafts, row.draftsRead, row.drafts,
                    row.partsWithPatterns, row.patternsRead, row.patterns, row.userPatternsRead,
                    row.userPatterns);
    // Every draft and pattern found went through its reader and got its values.
    EXPECT_EQ(counts.draftsRead, counts.drafts);
    EXPECT_EQ(counts.patternsRead, counts.patterns);
    EXPECT_EQ(counts.userPatternsRead, counts.userPatterns);
}

// One test for each corpus folder, so the totals and the release table cover that folder alone.
INSTANTIATE_TEST_SUITE_P(, V5FeatureCorpusSmokeTest,
                         testing::ValuesIn(rivu_test::CorpusDirectories()),
                         rivu_test::CorpusTestName<testing::TestParamInfo<std::string>>);

}  // namespace
