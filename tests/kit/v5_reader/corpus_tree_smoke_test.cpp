// Every part and product of the shared corpus opened through the session
// and the V5 reader, as `probe --tree` does: every part reads with at least
// one body, products give their instances (placed, with their linked
// documents found or missing), and no spec stream reports a read error.
// Prints per release the documents read, the read errors reported, bodies,
// faces and each kind of failure with its count.
// Skipped when the corpus is absent.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "kit/base/kit_info.h"
#include "kit/base/kit_rgb.h"
#include "kit/base/kit_status_names.h"
#include "kit/model/kit_api.h"
#include "kit/model/kit_body.h"
#include "kit/model/kit_component.h"
#include "kit/model/kit_main_doc.h"
#include "kit/model/kit_metadata.h"
#include "kit/model/kit_node.h"
#include "kit/model/kit_read_options.h"
#include "kit/model/kit_reading_context_diagnostics.h"
#include "kit/v5/g5r_release_probe.h"
#include "kit/v5_reader/g5r_catia_v5_reader.h"
#include "tests/support/corpus.h"
#include "tests/support/scratch_folder.h"

namespace {

namespace fs = std::filesystem;

// Totals of one release and document type, such as "R21 parts". WalkNodes and WalkComponent add to
// them while a document is walked; the test itself adds the documents, the read ones, the bodies
// and the failures.
struct Counts {
    int documents = 0;
    int read = 0;
    // Counts metadata entries titled "Density", one for each entry found on a component.
    int withMass = 0;
    int components = 0;
    // Prototypes whose own file does not exist on disk. This is counted on the prototype, unlike
    // linksMissing, which is counted on each instance.
    int missingLinks = 0;
    int instances = 0;
    int placed = 0;
    int hidden = 0;
    int coloured = 0;
    int linksFound = 0;
    int linksMissing = 0;
    // Together with linksFound and linksMissing this adds up to instances, because WalkComponent
    // puts each instance in exactly one of the three.
    int inDocument = 0;
    int bodies = 0;
    long faces = 0;
    // Reports of the error severity: each one a read error of the import.
    int errors = 0;
    // Keyed by the part of a diagnostic's message before its first colon, or by "open: " and the
    // status name when opening fails.
    std::map<std::string, int> failures;
};

// State of the walk through one document. The counts are shared by the documents of a release,
// while bodies and instances start at 0 for each document, so that the test can judge that
// document alone.
struct Walk {
    Kit_API& api;
    Counts& counts;
    int bodies = 0;
    int instances = 0;
};

// Goes down the node tree depth first, adding faces to the release's counts and bodies to the
// walk.
void WalkNodes(Walk& walk, const Kit_SmartPtr<Kit_DocElement>& element, int depth)
{
    Kit_SmartPtr<Kit_Node> node = Kit_SmartPtr<Kit_Node>::CheckedCast(element);
    // An element that is not a node ends its branch, and the depth limit bounds the recursion:
    // nodes below level 64 are not counted.
    if (!node || depth > 64) return;
    if (node->GetNodeType() == kitNodeBody) {
        if (Kit_SmartPtr<Kit_Body> body = node->GetBody()) {
            long faces = 0;
            for (std::uint32_t i = 0; i < body->GetEntities().size(); ++i) {
                const auto& entity = body->GetEntities()[i];
                faces += entity && entity->IsKindOf(kitClassFace) ? 1 : 0;
            }
            // A body without entities is not counted, so a part that holds only empty bodies fails
            // the test's check for at least one body.
            if (body->GetEntities().size() > 0) ++walk.bodies;
            walk.counts.faces += faces;
        }
    }
    for (int i = 0; i < node->GetNumChildren(); ++i) WalkNodes(walk, node->GetChild(i), depth + 1);
}

// Visits a component and then its children, counting by kind. Only prototypes have their geometry
// read; an instance gives its placement, display state and link.
void WalkComponent(Walk& walk, const Kit_SmartPtr<Kit_Component>& component, int depth)
{
    // Bounds the recursion as in WalkNodes, here at level 32.
    if (!component || depth > 32) return;
    ++walk.counts.components;
    const bool prototype = component->GetKind() == kitComponentPrototype;
    if (prototype && !component->GetFullPathName().FileExists()) ++walk.counts.missingLinks;
    if (component->GetKind() == kitComponentInstance) {
        ++walk.instances;
        ++walk.counts.instances;
        // The attribute's value is added as it stands, and an instance without it adds 0.
        walk.counts.placed += g5r_element_int(*component, "V5Placed", 0);
        if (const Kit_SmartPtr<Kit_Info> info = component->GetInfo()) {
            walk.counts.hidden += info->GetBlankedStatus() == 1 ? 1 : 0;
            // A red value of -1 means that no colour is set, so 0 still counts as coloured.
            walk.counts.coloured += info->GetColor().red() != -1 ? 1 : 0;
        }
        // An instance of a product in the same document has no file to look for, so it is kept out
        // of the two link counts.
        if (g5r_element_int(*component, "V5InDocument", 0) == 1) {
            ++walk.counts.inDocument;
        } else {
            ++(g5r_element_int(*component, "V5LinkFound", 0) == 1 ? walk.counts.linksFound
                                                                  : walk.counts.linksMissing);
        }
    }
    for (int i = 0; i < component->GetNumMetaData(); ++i) {
        if (component->GetMetaData(i)->GetTitle() == Kit_string("Density")) ++walk.counts.withMass;
    }
    if (prototype) {
        Kit_SmartPtr<Kit_Node> root;
        // The status is not looked at here; a component that cannot be read shows by its null root
        // and by the diagnostics the test collects after the walk.
        walk.api.ReadComponent(component, root);
        if (root) WalkNodes(walk, root, 0);
        // The component is a const reference, so EndComponent gets a handle of its own. It comes
        // after WalkNodes, which still needs the nodes that were read.
        Kit_SmartPtr<Kit_Component> ended = component;
        walk.api.EndComponent(ended);
    }
    for (int i = 0; i < component->GetNumChildren(); ++i)
        WalkComponent(walk, component->GetChild(i), depth + 1);
}

class V5ReaderCorpusSmokeTest : public testing::TestWithParam<std::string> {};

// Opens the documents one after another in a single session. The reader is created before
// StartAPI, and the registered readers are deleted only after EndAPI.
TEST_P(V5ReaderCorpusSmokeTest, EveryDocumentReadsThroughTheSession)
{
    const fs::path directory = GetParam();
    if (!fs::exists(directory / "MANIFEST.tsv")) GTEST_SKIP() << "no corpus at " << directory;
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(directory)) {
        std::string extension = entry.path().extension().string();
        for (char& c : extension)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (extension == ".catpart" || extension == ".catproduct") files.push_back(entry.path());
    }
    // A directory iterator gives no fixed order; sorting makes runs comparable.
    std::sort(files.begin(), files.end());
    ScratchFolder work;
    ASSERT_TRUE(g5r_catia_v5_reader_create());
    Kit_ErrorStatus started = kitNoError;
    Kit_API* api = Kit_API::StartAPI(Kit_string((work.Path() + "/").c_str()), started);
    ASSERT_NE(api, nullptr);
    std::map<std::string, Counts> byRelease;
    for (const fs::path& path : files) {
        SCOPED_TRACE(path.string());
        std::int32_t release = 0;
        g5r_file_get_release(path.string(), release);
        std::string extension = path.extension().string();
        // The filter above let only two extensions through: ".catpart" has 8 characters and
        // ".catproduct" 11, so the length tells them apart without regard to case.
        const bool part = extension.size() == 8;  // ".CATPart" in any case
        const std::string key = (release > 0 ? "R" + std::to_string(release) : std::string("R?")) +
                                (part ? " parts" : " products");
        Counts& counts = byRelease[key];
        ++counts.documents;
        // Emptied for each document, so that the reports read after the walk belong to this one
        // alone.
        kit_reading_diagnostics().Clear();
        Kit_SmartPtr<Kit_MainDoc> document;
        const Kit_ErrorStatus status =
            api->OpenDocument(Kit_string(path.string().c_str()), document);
        Walk walk{*api, counts};
        // Walked whenever there is a document, whatever the status says, so the reports below also
        // cover what reading the components gave.
        if (document) WalkComponent(walk, document->GetRootComponent(), 0);
        for (const Kit_Diagnostic& d : kit_reading_diagnostics().Kept()) {
            // Without a colon, find gives npos and substr keeps the whole message. "face 12: no
            // surface" would be counted under "face 12".
            const std::size_t colon = d.message.find(':');
            ++counts.failures[d.message.substr(0, colon)];
            // Lesser severities stay in the failures table but are not counted as read errors.
            if (d.severity != Kit_Severity::Error) continue;
            ++counts.errors;
            // Every spec stream of an intact document reads whole.
            EXPECT_NE(d.stream, "spec stream") << d.message;
        }
        // Done before the status is judged, because the branch for a failed opening leaves the
        // loop's body early.
        api->EndDocument(document);
        if (status != kitNoError) {
            ++counts.failures["open: " + std::string(Kit_ErrorStatusToString(status).c_str())];
            continue;
        }
        counts.bodies += walk.bodies;
        if (part) {
            // An EXPECT and not an ASSERT, so that the remaining documents are still read and
            // printed.
            EXPECT_GE(walk.bodies, 1) << "a part without a body";
            if (walk.bodies > 0) ++counts.read;
        } else {
            // Every product of the corpus uses at least one document.
            EXPECT_GE(walk.instances, 1) << "a product without an instance";
            if (walk.instances > 0) ++counts.read;
        }
    }
    Kit_API::EndAPI(api);
    kit_delete_registered_readers();
    for (const auto& [release, c] : byRelease) {
        std::printf(
            "%-16s read %2d / %2d, read errors %d, bodies %4d, faces %6ld, with mass properties %d, "
            "components %d (linked documents missing %d), instances %d (placed %d, hidden %d, "
            "coloured %d, of "
            "products in the same document %d, linked document found %d, missing %d)\n",
            release.c_str(), c.read, c.documents, c.errors, c.bodies, c.faces, c.withMass, c.components,
            c.missingLinks, c.instances, c.placed, c.hidden, c.coloured, c.inDocument, c.linksFound,
            c.linksMissing);
        for (const auto& [kind, n] : c.failures) std::printf("    %-60s %d\n", kind.c_str(), n);
    }
}

// The names of a part's nodes in the language the read options ask for:
// a real part read once in English and once in French.
void CollectNames(const Kit_SmartPtr<Kit_DocElement>& element, std::vector<std::string>& names,
                  int depth)
{
    if (!element || depth > 64) return;
    // The name is taken before the cast, so an element that is not a node still gives its name,
    // and a parent comes before its children.
    names.push_back(element->GetName().Utf8());
    const Kit_SmartPtr<Kit_Node> node = Kit_SmartPtr<Kit_Node>::CheckedCast(element);
    if (!node) return;
    for (int i = 0; i < node->GetNumChildren(); ++i) CollectNames(node->GetChild(i), names, depth + 1);
}

// Reads the part once with the given language, 0 for English and 1 for French, and returns its
// names in tree order. Needs a started session. Without options, or when the part does not open,
// the list is empty and the test's name checks fail.
std::vector<std::string> NodeNames(Kit_API& api, const fs::path& path, int language)
{
    Kit_ReadOptions* options = *Kit_ReadOptions::Current();
    if (options == nullptr) return {};
    // Set before OpenDocument, so that the whole reading of the part runs under this language.
    options->language = language;
    Kit_SmartPtr<Kit_MainDoc> document;
    std::vector<std::string> names;
    if (api.OpenDocument(Kit_string(path.string().c_str()), document) == kitNoError && document) {
        Kit_SmartPtr<Kit_Component> component = document->GetRootComponent();
        Kit_SmartPtr<Kit_Node> root;
        api.ReadComponent(component, root);
        CollectNames(Kit_SmartPtr<Kit_DocElement>(root), names, 0);
        api.EndComponent(component);
    }
    api.EndDocument(document);
    // Back to 0, the English setting, so that a later reading in the session does not inherit this
    // call's language.
    options->language = 0;
    return names;
}

// Reads the same part twice in one session with nothing but the language changed, so a difference
// in the names comes from the read option.
TEST(V5ReaderCorpusLanguage, TheFeatureTreeNamesFeaturesInTheLanguageOfTheReadOptions)
{
    const fs::path path =
        rivu_test::CorpusDirectory() / "evereux__pycatia" / "tests__CF_Part_1.CATPart";
    if (!fs::exists(path)) GTEST_SKIP() << "no corpus part " << path;
    ScratchFolder work;
    ASSERT_TRUE(g5r_catia_v5_reader_create());
    Kit_ErrorStatus started = kitNoError;
    Kit_API* api = Kit_API::StartAPI(Kit_string((work.Path() + "/").c_str()), started);
    ASSERT_NE(api, nullptr);
    const std::vector<std::string> english = NodeNames(*api, path, 0);
    const std::vector<std::string> french = NodeNames(*api, path, 1);
    Kit_API::EndAPI(api);
    kit_delete_registered_readers();
    const auto has = [](const std::vector<std::string>& names, const char* name) {
        return std::find(names.begin(), names.end(), name) != names.end();
    };
    EXPECT_TRUE(has(english, "PartBody"));
    EXPECT_TRUE(has(english, "xy plane"));
    EXPECT_TRUE(has(french, "Corps principal"));
    EXPECT_TRUE(has(french, "Plan xy"));
    // Shows that the French name takes the place of the English one; the checks above would also
    // pass if both stood in the tree.
    EXPECT_FALSE(has(french, "PartBody"));
}

INSTANTIATE_TEST_SUITE_P(, V5ReaderCorpusSmokeTest,
                         testing::ValuesIn(rivu_test::CorpusDirectories()),
                         rivu_test::CorpusTestName<testing::TestParamInfo<std::string>>);

}  // namespace
