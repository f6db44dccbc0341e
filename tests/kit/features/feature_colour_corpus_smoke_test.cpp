// On every part of the shared corpus, the part's spec driver runs with the
// visibility step: the Corresp stream, the CST infos, the feature tree, the
// face colours and the graphic properties the features put on the CGM
// objects. Prints per release the parts loaded, the faces coloured, the
// objects with a colour and the hidden objects. Skipped when the corpus is
// absent.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "kit/catalog/g5r_catalog_spec_services.h"
#include "kit/catalog/g5r_spec_type_tests.h"
#include "kit/cgm/g5r_cgm_object_table.h"
#include "kit/cgm/g5r_cgm_reader.h"
#include "kit/cgm/g5r_cgm_state.h"
#include "kit/features/g5r_face_colours.h"
#include "kit/features/g5r_face_colours_stream.h"
#include "kit/features/g5r_feature_tree_document.h"
#include "kit/features/g5r_relations.h"
#include "kit/product/g5r_brep_location_resolve.h"
#include "kit/spec/g5r_spec_cst_load.h"
#include "kit/spec/g5r_spec_link_state.h"
#include "kit/spec/g5r_spec_registry.h"
#include "kit/v4data/g5r_v4_part.h"
#include "kit/v5/g5r_container.h"
#include "kit/v5/g5r_doc_context.h"
#include "kit/v5/g5r_stream_types.h"
#include "kit/v5/g5r_v5_state.h"
#include "tests/support/corpus.h"

namespace {

namespace fs = std::filesystem;

// One manifest row kept for the run: the path is joined to the corpus directory to open the file,
// and the release text is the key under which the part's counts are summed.
struct Part {
    std::string path;
    std::string release;
};

std::vector<Part> CorpusParts(const fs::path& directory)
{
    std::ifstream in(directory / "MANIFEST.tsv");
    std::vector<Part> parts;
    std::string line;
    // The first line is read and dropped, so it never becomes a part. With no readable manifest
    // every read fails and the list comes back empty.
    std::getline(in, line);
    while (std::getline(in, line)) {
        std::stringstream cells(line);
        std::vector<std::string> fields;
        std::string cell;
        while (std::getline(cells, cell, '\t')) fields.push_back(cell);
        // Cells 6 and 7 are both read below, hence the minimum of eight. Splitting gives no cell
        // for an empty text after the last tab, so a row whose eighth and last cell is empty has
        // seven fields and is skipped.
        if (fields.size() < 8 || fields[6] != "CATPart") continue;
        const std::string& save = fields[7];
        const std::size_t sp = save.find("SP");
        // The release is what stands between the first two characters and "SP": a save text
        // "V5R19SP3" has "SP" at 5, so substr(2, 3) gives "R19". A text without "SP" goes under
        // "?", so its part is still counted.
        parts.push_back({fields[0], save.size() > 2 && sp != std::string::npos
                                        ? save.substr(2, sp - 2)
                                        : std::string("?")});
    }
    return parts;
}

// The document's CGM reader, made current; false when it cannot be read.
bool OpenGeometry()
{
    // Needs the container open and the stream sets built, because set 0 supplies the id by which
    // the CGM stream is searched in the current container.
    g5r_StreamSet set;
    if (g5r_doc_get_stream_set(0, set) != 0) return false;
    g5r_ContainerStream* stream =
        g5r_container_find_stream_by_id(g5r_container_get_current(), set.cgm);
    if (stream == nullptr) return false;
    std::unique_ptr<g5r_CgmReader> reader = g5r_cgm_create_reader(stream);
    // The inventory is read before the reader is handed over, so a reader that fails here never
    // becomes the document's. On success the document takes ownership.
    if (reader == nullptr || reader->ReadInventory() != 0) return false;
    g5r_doc_set_cgm_reader(std::move(reader));
    return true;
}

// The counts of one release, summed over its parts. A part adds to them step by step, so one that
// stops early leaves the later counters as they were, and the gap to the parts count shows it.
struct Tally {
    int parts = 0;
    int loaded = 0;
    int trees = 0;
    int faceColours = 0;
    int colouredObjects = 0;
    int hiddenObjects = 0;
    int nodes = 0;
    int faceFeatures = 0;  // FeatureRSUR with a label
    int locations = 0;     // their locations read to a text
    int resolved = 0;      // locations that name at least one cell
    // Every B-rep location of the part (fillets, drafts... name edges and
    // faces the same way): read to a text, and naming at least one cell.
    int allLocations = 0;
    int allTexts = 0;
    int allResolved = 0;
    int relations = 0;    // kept: their output is a parameter of a linked document
    int oldGeometry = 0;  // modeller version below 10: colours searched in the main stream
};

// The face features of the main spec reader and how many of their
// locations give a text.
void CountLocations(Tally& tally)
{
    // When no main reader can be selected the part adds nothing to the location counts; this does
    // not fail the test.
    if (g5r_spec_select_main_reader(0) != 0) return;
    const std::int32_t count = g5r_spec_get_object_count();
    // The bound is inclusive, so the id equal to the count is tried too. Ids that give no object
    // are passed over, which lets the loop run across gaps.
    for (std::int32_t id = 0; id <= count; ++id) {
        g5r_SpecObject* object = nullptr;
        if (g5r_spec_get_object(object, id) != 1) continue;
        const char* name = nullptr;
        // Either type name is enough to treat the object as a long location; the late name is
        // asked for only when the early one is missing or different. The answer also picks the
        // reader below.
        const bool isLong =
            (g5r_spec_object_get_early_type_name(object, name) == 1 && name != nullptr &&
             std::strcmp(name, "CATEarlySpecBrpLocation") == 0) ||
            (g5r_spec_object_get_late_type_name(object, name) == 1 && name != nullptr &&
             std::strcmp(name, "BrpLocation") == 0);
        if (!g5r_is_ShortBrpLocation(object) && !isLong) continue;
        ++tally.allLocations;
        std::vector<std::uint32_t> ids;
        std::vector<std::u16string> texts;
        // Starting from -1 means that a reader which leaves the status untouched counts as a
        // failure in both sums.
        int status = -1;
        if (isLong) {
            g5r_brep_location_read_long(status, object, ids, texts);
        } else {
            readShortBRepLocation(status, object, ids, texts);
        }
        // Text and cells are judged apart: a location that reads to a text but names no cell
        // raises allTexts and not allResolved, so the difference of the two columns gives the
        // locations read but not resolved.
        tally.allTexts += status == 0 && !texts.empty() ? 1 : 0;
        tally.allResolved += status == 0 && !ids.empty() ? 1 : 0;
    }
    // The second pass starts from the features instead of the locations: from a FeatureRSUR
    // through its Label link to the labelled object, then through that object's _Support link to
    // the location. The value check on each attribute comes before its values[0] is used.
    for (std::int32_t id = 0; id <= count; ++id) {
        g5r_SpecObject* object = nullptr;
        g5r_SpecAttribute* label = nullptr;
        if (g5r_spec_get_object(object, id) != 1 || !g5r_is_FeatureRSUR(object) ||
            g5r_spec_find_attribute(object, "Label", label) != 1 ||
            g5r_spec_attribute_get_value(label, 0, g5r_kValueObjectLink) != 1) {
            continue;
        }
        // Counted before the support is looked up, so a labelled feature without a usable support
        // still appears in the face-features column and not in the locations one.
        ++tally.faceFeatures;
        g5r_SpecAttribute* support = nullptr;
        if (g5r_spec_find_attribute(label->values[0].object, "_Support", support) != 1 ||
            g5r_spec_attribute_get_value(support, 0, g5r_kValueObjectLink) != 1) {
            continue;
        }
        std::vector<std::uint32_t> ids;
        std::vector<std::u16string> texts;
        int status = -1;
        readShortBRepLocation(status, support->values[0].object, ids, texts);
        // The kind of the support is not tested here: the short form is tried first and the long
        // form only when that fails. The status of the last attempt decides both counts.
        if (status != 0) g5r_brep_location_read_long(status, support->values[0].object, ids, texts);
        tally.locations += status == 0 && !texts.empty() ? 1 : 0;
        tally.resolved += status == 0 && !ids.empty() ? 1 : 0;
    }
}

// The parameter is a corpus directory, so each directory becomes a test of its own.
class FeatureColourCorpusSmokeTest : public testing::TestWithParam<std::string> {};

TEST_P(FeatureColourCorpusSmokeTest, SpecDriverColoursAndHidesTheGeometry)
{
    const fs::path directory = GetParam();
    if (!fs::exists(directory / "MANIFEST.tsv")) GTEST_SKIP() << "no corpus at " << directory;
    std::map<std::string, Tally> tallies;
    for (const Part& part : CorpusParts(directory)) {
        SCOPED_TRACE(part.path);
        // Parts are counted before anything can go wrong, so a part that drops out later makes the
        // loaded and trees columns fall short of this one. The reference stays valid while other
        // releases are added, since map entries do not move.
        Tally& tally = tallies[part.release];
        ++tally.parts;
        // The readers and tables live in process-wide state, so what the previous part left is
        // cleared before the next container is opened. The catalog services are registered after
        // these resets.
        g5r_v5_state().reset();
        g5r_spec_state().reset();
        g5r_spec_link_state().reset();
        g5r_cgm_state().reset();
        g5r_cgm_spec_table().reset();
        g5r_catalog_register_spec_services();
        std::FILE* file = std::fopen((directory / part.path).string().c_str(), "rb");
        // A failed ASSERT leaves the whole test body: the remaining parts are not read and no
        // table is printed. The EXPECT checks further down let the run go on.
        ASSERT_NE(file, nullptr);
        ASSERT_EQ(g5r_container_open(file, g5r_kOpenFile), 0) << g5r_container_last_error();
        std::fclose(file);
        g5r_doc_context_create();
        g5r_doc_build_stream_sets(2);
        // A part without readable geometry is left here with its loaded and tree counts not
        // raised, which the equality checks at the end report under its release.
        if (!OpenGeometry()) continue;
        // The table and the hooks go in before g5r_spec_cst_load, the call that runs the driver;
        // registered later, they could not take part in this part's load.
        g5r_cgm_spec_table_install();
        g5r_feature_tree_register_hooks();
        g5r_brep_references_register_hooks();
        g5r_face_colours_register_hooks();
        g5r_relation_services().documentOf = [](const g5r_SpecReference& reference) {
            return g5r_v4_entity_of(g5r_link_uuid_bytes(reference.uuid));
        };
        tally.oldGeometry += g5r_cgm_get_modeler_version() < 10 ? 1 : 0;
        int loaded = 0;
        // If the load throws, loaded keeps its 0, so the part also fails the comparison at the
        // end. That comparison expects the load to add 1 for each part.
        EXPECT_NO_THROW(loaded = g5r_spec_cst_load(1));
        tally.loaded += loaded;
        if (g5r_FeatureTree* tree = g5r_feature_tree_document().tree) {
            ++tally.trees;
            tree->visit([&tally](g5r_TreeNode**) { ++tally.nodes; });
            g5r_RelationMap relations;
            g5r_tree_walk_properties(tree, relations);
            tally.relations += static_cast<int>(relations.size());
        }
        // Read while the link state still holds this part's colours; the next turn of the loop
        // resets it.
        tally.faceColours += static_cast<int>(g5r_spec_link_state().faceColours.size());
        const g5r_CgmReader* reader = g5r_current_cgm_reader();
        for (const auto& object : reader->objects) {
            Kit_RGB colour;
            std::int32_t layer = -1;
            // An object counts as coloured only when the read succeeds and the colour is set. The
            // layer is an output the call requires and is not used here.
            if (g5r_cgm_read_object_color(object->key, colour, layer) == 0 && !colour.IsUnset()) {
                ++tally.colouredObjects;
            }
            tally.hiddenObjects += object->visibility == g5r_kCgmHidden ? 1 : 0;
        }
        CountLocations(tally);
        // The tree is dropped here, ahead of the spec state reset that begins the next part.
        g5r_feature_tree_document().reset();
    }
    g5r_SpecLinkState& link = g5r_spec_link_state();
    // Besides the data, the function pointers are set to null one by one, so that a later test in
    // the same process does not run with the hooks registered here.
    link.reset();
    link.readVisibility = nullptr;
    link.defaultColour = nullptr;
    link.applyTreeProperties = nullptr;
    link.resolveBrepLocation = nullptr;
    g5r_cgm_spec_table().reset();
    g5r_cgm_spec_table().streamRecordColour = nullptr;
    g5r_relation_services().reset();
    g5r_cgm_state().reset();
    g5r_spec_state().reset();
    g5r_v5_state().reset();
    // The column titles and the arguments of the row below must stay in the same order; the name
    // "resolved" appears twice, first for face features and then for all locations.
    std::printf(
        "release parts loaded trees nodes face-features locations resolved face-colours "
        "coloured-objects hidden-objects all-locations texts resolved old-geometry relations\n");
    // The map sorts releases as text, so "?" comes before "R19", and "R19" before "R9".
    for (const auto& [release, t] : tallies) {
        std::printf("%s %d %d %d %d %d %d %d %d %d %d %d %d %d %d %d\n", release.c_str(), t.parts,
                    t.loaded, t.trees, t.nodes, t.faceFeatures, t.locations, t.resolved,
                    t.faceColours, t.colouredObjects, t.hiddenObjects, t.allLocations, t.allTexts,
                    t.allResolved, t.oldGeometry, t.relations);
        // Only loading and tree building are required of every part. The other columns are figures
        // to read and have no expected value.
        EXPECT_EQ(t.loaded, t.parts) << release;
        EXPECT_EQ(t.trees, t.parts) << release;
    }
}

INSTANTIATE_TEST_SUITE_P(, FeatureColourCorpusSmokeTest,
                         testing::ValuesIn(rivu_test::CorpusDirectories()),
                         rivu_test::CorpusTestName<testing::TestParamInfo<std::string>>);

}  // namespace
