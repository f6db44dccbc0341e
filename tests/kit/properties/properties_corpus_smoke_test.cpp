// The document properties of every real document of the shared corpus: per
// release, how many documents carry a drafting standard, how it read, and
// the layers, filters and settings found; the materials with their
// composites, analysis and drafting parameters; the selection sets with
// their members, the publications with their pointings, and the measures
// registered; the piping, tubing and electrical extensions. Each refusal
// is listed with its reason. RIVU_SMOKE_LIST=1
// prints one line per file. Skipped without the corpus.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include "kit/annotations/kit_fdt_annotation_set.h"
#include "kit/model/kit_component.h"
#include "kit/model/kit_node.h"
#include "kit/properties/g5r_drafting_settings.h"
#include "kit/properties/g5r_drafting_standards.h"
#include "kit/product/g5r_spec_extensions.h"
#include "kit/properties/g5r_extensions.h"
#include "kit/properties/g5r_layers.h"
#include "kit/model/kit_data_set.h"
#include "kit/properties/g5r_material_composites.h"
#include "kit/properties/g5r_material_library.h"
#include "kit/properties/g5r_materials.h"
#include "kit/properties/g5r_measure_stream.h"
#include "kit/properties/g5r_measure_values.h"
#include "kit/properties/g5r_properties_state.h"
#include "kit/properties/g5r_selection_sets.h"
#include "kit/spec/g5r_spec_registry.h"
#include "kit/v5/g5r_container.h"
#include "kit/v5/g5r_doc_context.h"
#include "kit/v5/g5r_doc_probes.h"
#include "kit/v5/g5r_release_probe.h"
#include "kit/v5/g5r_v5_state.h"
#include "tests/support/corpus.h"
#include "tests/support/extension_stream_writer.h"
#include "tests/support/measure_stream_writer.h"
#include "tests/support/v5_part_writer.h"
#include "tests/support/v5_temp_file.h"

namespace {

// The document's extension map and its status (-1: none loaded).
int Map(const g5r_ExtensionMap*& map)
{
    int status = 0;
    map = g5r_spec_extensions_get(status);
    return status;
}

namespace fs = std::filesystem;

// Stream types as g5r_container_find_stream takes them; the main loop uses them to decide whether
// materials and measures are read for a file.
constexpr std::int32_t kMaterialStream = 80;
constexpr std::int32_t kMeasureStream = 84;

// Sums over the files of one release. The helpers below add to it while they read, and several
// counters are raised before the read can be refused, so a difference such as measureStreams minus
// measureRead gives the number of refusals.
struct ReleaseRow {
    int documents = 0;
    int standards = 0;   // documents with stream 18
    int readWhole = 0;   // of those, read to the last record
    int withLayers = 0;  // of those, declaring layers and filters
    int layers = 0, namedLayers = 0, filters = 0;
    int numericalSets = 0, toleranceDisplays = 0, symbolSizes = 0;
    int materialStreams = 0;  // documents with a material stream
    int materials = 0;        // materials applied to elements, or in libraries
    int namedMaterials = 0;
    int libraries = 0;
    int measureStreams = 0;  // documents with a measure stream
    int measureRead = 0;     // of those, read
    int measures = 0, measureConnectors = 0;
    int withComposites = 0, withAnalysis = 0, withPatterns = 0;
    int setDocs = 0, sets = 0, namedSets = 0, members = 0;
    int publicationDocs = 0, publications = 0, pointed = 0;
    // Documents with a tubing or piping stream (81, 82) and the objects
    // extended; documents with an electrical stream (85) and theirs.
    int extensionDocs = 0, extended = 0, extensionProperties = 0;
    int electricalDocs = 0, electrified = 0, electricalProperties = 0;
};

// What a material holds beyond its defaults.
void TallyParameters(const Kit_material& material, ReleaseRow& row)
{
    // A fresh default set is built for each material, because composites count only when they
    // differ from it.
    Kit_material defaults;
    g5r_material_set_composite_defaults(defaults);
    if (material.composites && defaults.composites) {
        // A different number of parameters settles it at once; otherwise the loop stops at the
        // first parameter that differs. From each parameter only the number of values and the
        // first value, as text and as number, are compared. The size test comes first, so front()
        // is not called on an empty list.
        bool changed = material.composites->params.size() != defaults.composites->params.size();
        for (std::size_t i = 0; !changed && i < material.composites->params.size(); ++i) {
            const auto& a = material.composites->params[i].values;
            const auto& b = defaults.composites->params[i].values;
            Kit_StatusValue status = 0;
            changed = a.size() != b.size() ||
                      (!a.empty() && a.front().GetString(status).Utf8() !=
                                         b.front().GetString(status).Utf8()) ||
                      (!a.empty() && a.front().GetDouble(status) != b.front().GetDouble(status));
        }
        row.withComposites += changed ? 1 : 0;
    }
    // The conditional binds more loosely than &&, so the material adds 1 only when the part exists
    // and is not empty; a null pointer adds 0.
    row.withAnalysis += material.analysis && !material.analysis->params.empty() ? 1 : 0;
    row.withPatterns += material.patterns && !material.patterns->patterns.empty() ? 1 : 0;
}

// The selection sets and publications of the document, counted into the
// row; a refusal gives its reason, a document without any says so.
std::string ReadSetsAndPublications(bool product, ReleaseRow& row, std::vector<std::string>& refused)
{
    // Anything that is not a product is read with mode 0, drawings as well as parts.
    const int mode = product ? 1 : 0;
    std::string line;
    Kit_SmartPtr<Kit_SelectionDataSet> sets;
    const int setStatus = g5r_selection_sets_read(mode, sets);
    // Only -1001 is listed as a refusal and only 0 is counted. Any other status leaves the line
    // and the row as they were.
    if (setStatus == -1001) {
        line += ", selection sets refused: their stream's spec reader is not current";
        refused.push_back("selection sets: spec reader not current");
    } else if (setStatus == 0) {
        ++row.setDocs;
        int members = 0, named = 0;
        // Names and members come from the records kept by the last read, not from the data set
        // returned in sets, so this loop has to run before another document is read.
        for (const g5r_SelectionSetRecord& set : g5r_selection_sets_last_read()) {
            members += static_cast<int>(set.members.size());
            named += set.name.len() > 0 ? 1 : 0;
        }
        const int count = static_cast<int>(g5r_selection_sets_last_read().size());
        row.sets += count;
        row.namedSets += named;
        row.members += members;
        line += ", " + std::to_string(count) + " selection sets (" + std::to_string(members) +
                " members)";
    }
    Kit_SmartPtr<Kit_PublicationDataSet> publications;
    const int publicationStatus = g5r_publications_read(mode, publications);
    if (publicationStatus == -1001) {
        line += ", publications refused: the product structure's spec reader is not current";
        refused.push_back("publications: spec reader not current");
    } else if (publicationStatus == 0) {
        ++row.publicationDocs;
        int pointed = 0;
        // A publication counts as pointing when its pointer has a kind other than None, so pointed
        // is at most the number of publications.
        for (const g5r_PublicationRecord& publication : g5r_publications_last_read())
            pointed += publication.pointing.kind != g5r_ElementPointer::None ? 1 : 0;
        const int count = static_cast<int>(g5r_publications_last_read().size());
        row.publications += count;
        row.pointed += pointed;
        line += ", " + std::to_string(count) + " publications (" + std::to_string(pointed) +
                " pointing)";
    }
    return line;
}

// Compares backwards from the last character, ignoring case in text only: end must be given in
// lower case. "Cube.CATPart" ends with ".catpart", but asking for ".CATPart" would fail. The
// length is tested first because std::equal does not know where text stops.
bool EndsWith(const std::string& text, const std::string& end)
{
    return text.size() >= end.size() &&
           std::equal(end.rbegin(), end.rend(), text.rbegin(), [](char lower, char c) {
               // std::tolower is undefined for negative values, which a plain char can hold for
               // non-ASCII bytes in a path; hence the cast.
               return std::tolower(static_cast<unsigned char>(c)) == lower;
           });
}

// The materials of the document: a library's, or those its part or
// product applies to elements, as "n materials (m named)" and counted into
// the row; a refusal gives its reason.
std::string ReadMaterials(const fs::path& file, ReleaseRow& row)
{
    const std::string name = file.string();
    int count = 0, named = 0;
    // An empty pointer still counts as a material, but adds neither a name nor parameters. The
    // totals reach the row only after the whole loop, while TallyParameters writes to the row
    // directly.
    const auto tally = [&](const Kit_SmartPtr<Kit_material>& material) {
        ++count;
        named += material && material->name.len() > 0 ? 1 : 0;
        if (material) TallyParameters(*material, row);
    };
    if (EndsWith(name, ".catmaterial")) {
        // The shared library is emptied first, so that a file which yields none is not answered
        // with the one from the file before. The null test after the read depends on this.
        g5r_material_library_set(Kit_SmartPtr<Kit_MaterialLibrary>());
        if (g5r_read_material_library() != 0) return "library refused: spec reader not current";
        const Kit_SmartPtr<Kit_MaterialLibrary> library = g5r_material_library_get();
        if (!library) return "no library (old release or no root object)";
        ++row.libraries;
        // Each family is itself a map from key to material, so the count runs over the families
        // together. A library with families of 3 and 2 materials reports 2 families and 5
        // materials.
        for (const auto& family : library->families)
            for (const auto& [key, material] : family) tally(material);
        row.materials += count;
        row.namedMaterials += named;
        return "library of " + std::to_string(library->families.size()) + " families, " +
               std::to_string(count) + " materials (" + std::to_string(named) + " named)";
    }
    const bool product = EndsWith(name, ".catproduct");
    // The two calls number the document kinds differently: the stream sets take 1 for a product
    // and 2 for a part, the reader selection takes 2 and 0. The reader is selected before the
    // materials are read, and a failure there ends the attempt.
    g5r_doc_build_stream_sets(product ? 1 : 2);
    if (g5r_spec_select_main_reader(product ? 2 : 0) != 0) return "no main spec reader";
    if ((product ? g5r_read_product_materials() : g5r_read_part_materials()) != 0)
        return "materials refused: spec reader not current";
    // Products and parts fill separate maps, so the choice must follow the same flag as the read
    // above. A null map means nothing was read, while an empty one gives "0 materials (0 named)".
    const g5r_MaterialMap* map = product ? g5r_material_map2_get() : g5r_material_map_get();
    if (map == nullptr) return "materials not read (spec stream older than version 12)";
    for (const auto& [id, material] : *map) tally(material);
    row.materials += count;
    row.namedMaterials += named;
    return std::to_string(count) + " materials (" + std::to_string(named) + " named)";
}

// The measures of the document, registered as a first read does: "n
// measures (m connectors)", or the reason none were read.
std::string ReadMeasures(const fs::path& file, ReleaseRow& row)
{
    // Raised before the read, so that a refused stream is still counted as present.
    ++row.measureStreams;
    const bool product = EndsWith(file.string(), ".catproduct");
    // The counter and the connectors read further down belong to shared state; what the previous
    // file left there is dropped first so that the numbers describe this document alone.
    g5r_measure_free();
    g5r_measure_state().reset();
    Kit_SmartPtr<Kit_FdtAnnotationSet> none;
    // The component, annotation set, node and identifier are passed empty: the read runs with no
    // model behind it, from the path, the document kind and the register mode.
    if (g5r_measure_read_stream(Kit_SmartPtr<Kit_Component>(), Kit_string(file.string().c_str()),
                                product ? 1 : 2, Kit_UUID(), g5r_kMeasureRegister, {}, none,
                                Kit_SmartPtr<Kit_Node>()) != 0)
        return "measures refused: the stream does not read (" + g5r_spec_state().lastError + ")";
    // A status of 0 is not yet enough. The version of the current spec stream is checked as well,
    // and an older one returns here before measureRead is raised.
    const std::int32_t version = g5r_spec_get_current_version();
    if (version < g5r_kFirstMeasureVersion)
        return "measures refused: spec stream version " + std::to_string(version) +
               " older than 12";
    ++row.measureRead;
    const int measures = g5r_measure_counter_get();
    // The connector list may be absent, which counts as none.
    const int connectors =
        g5r_measure_state().connectors ? g5r_measure_state().connectors->size() : 0;
    row.measures += measures;
    row.measureConnectors += connectors;
    // The measures are released only once both totals have been taken. The walk below asks the
    // spec reader and not the measures.
    g5r_measure_free();
    // The objects the stream holds (its header may count more).
    int objects = 0;
    // The loop has no step of its own: id is passed both as the place to search from and as the
    // result, so each call moves it on to another object. A return other than 1 ends the walk; a
    // stream with no object gives 0.
    for (std::int32_t id = 0; g5r_spec_first_object_id(id, id) == 1;) ++objects;
    return std::to_string(measures) + " measures (" + std::to_string(connectors) +
           " connectors) among " + std::to_string(objects) + " objects";
}

// The piping, tubing and electrical extensions of the document, counted
// into the row: "" when it has no extension stream.
std::string ReadExtensions(bool product, ReleaseRow& row, std::vector<std::string>& refused)
{
    std::string line;
    const g5r_Container* directory = g5r_container_get_current();
    // Tubing and piping share one branch, so a document that has both streams is counted once.
    if (g5r_container_find_stream(directory, g5r_kTubingExtensionStream) != nullptr ||
        g5r_container_find_stream(directory, g5r_kPipingExtensionStream) != nullptr) {
        ++row.extensionDocs;
        // The load takes no arguments, so the document kind and the stream sets have to be in
        // shared state before it is called.
        g5r_doc_set_file_type(product ? 1 : 2);
        g5r_doc_build_stream_sets(product ? 1 : 2);
        g5r_spec_extensions_load();
        const g5r_ExtensionMap* map = nullptr;
        int properties = 0;
        // Without a map the properties stay 0 and the count below falls back to 0. The document
        // still counts in extensionDocs and its line reads "0 objects (0 properties)".
        if (Map(map) == 0)
            for (const auto& [id, record] : *map)
                properties += static_cast<int>(g5r_extension_properties(record).size());
        const int count = map ? static_cast<int>(map->size()) : 0;
        row.extended += count;
        row.extensionProperties += properties;
        line += ", piping/tubing: " + std::to_string(count) + " objects (" +
                std::to_string(properties) + " properties)";
        if (!product) line += ", not a product: not read";
        // Comes last, after the number of objects and their properties have been taken from map.
        g5r_spec_extensions_free();
    }
    if (g5r_container_find_stream(directory, g5r_kElectricalStream) != nullptr) {
        ++row.electricalDocs;
        // Unlike the piping branch, a refusal here is told twice: in the file's own line and in
        // the list printed at the end of the test.
        if (g5r_read_specxman_properties() != 0) {
            refused.push_back("electrical properties: spec reader not current");
            line += ", electrical refused: its stream's spec reader is not current";
        } else {
            int properties = 0;
            const g5r_PropertyMap* map = g5r_property_map();
            if (map != nullptr)
                for (const auto& [id, list] : *map) properties += static_cast<int>(list.size());
            const int count = map ? static_cast<int>(map->size()) : 0;
            row.electrified += count;
            row.electricalProperties += properties;
            line += ", electrical: " + std::to_string(count) + " objects (" +
                    std::to_string(properties) + " properties)";
            // A null map is told apart from an empty one: both print 0 objects, but only the null
            // one gets the note about the version.
            if (map == nullptr) line += ", spec stream older than version 10";
        }
        // Runs after a refusal as well as after a read, so that no property map is carried over to
        // the next document.
        g5r_property_map_free();
    }
    return line;
}

// The parameter is the directory of one corpus.
class PropertiesCorpusSmokeTest : public testing::TestWithParam<std::string> {};

// Takes each file through the same steps: drop the state of the previous file, open it, find its
// release, then let each reader add to that release's row and to one line of text. The tables are
// printed after the last file. Of all that is found, only a drafting standard that stops early
// fails the test.
TEST_P(PropertiesCorpusSmokeTest, StandardsLayersAndSettingsPerRelease)
{
    const fs::path directory = GetParam();
    // The manifest is the sign that a corpus is there; without it the test is skipped and does not
    // fail.
    if (!fs::exists(directory / "MANIFEST.tsv")) GTEST_SKIP() << "no corpus at " << directory;
    const bool list = std::getenv("RIVU_SMOKE_LIST") != nullptr;
    const auto files = rivu_test::CorpusFiles(
        directory, {".catpart", ".catproduct", ".catdrawing", ".catmaterial"});
    // Ordered by release number, which is also the order of the rows in each table.
    std::map<int, ReleaseRow> rows;
    // The two lists end differently: each text in broken becomes a test failure, while those in
    // refused are only printed.
    std::vector<std::string> broken;
    std::vector<std::string> refused;
    for (const fs::path& file : files) {
        SCOPED_TRACE(file.string());
        // The readers share global state. Clearing it at the head of the loop also covers a
        // previous file that left early through continue.
        g5r_materials_free();
        g5r_spec_state().reset();
        g5r_v5_state().reset();
        g5r_drafting_standards_free();
        g5r_doc_context_create();
        // A file that does not open leaves before a row is chosen, so it appears in no column, not
        // even under docs.
        if (g5r_doc_file_open(file.string()) != 0 ||
            g5r_container_open(g5r_doc_file(), g5r_kOpenFile) != 0)
            continue;
        g5r_check_last_save_version();
        // The first file of a release creates its row with all counters at 0. The reference stays
        // valid for the rest of the pass because std::map does not move its elements.
        ReleaseRow& row = rows[g5r_doc_get_version_info()->release];
        ++row.documents;
        const bool material =
            g5r_container_find_stream(g5r_container_get_current(), kMaterialStream) != nullptr;
        row.materialStreams += material ? 1 : 0;
        std::string line = fs::relative(file, directory).string() + ": R" +
                           std::to_string(g5r_doc_get_version_info()->release);
        if (material) line += ", material stream: " + ReadMaterials(file, row);
        if (g5r_container_find_stream(g5r_container_get_current(), kMeasureStream) != nullptr)
            line += ", measure stream: " + ReadMeasures(file, row);
        // This reader is tested for 1, where the other readers in this loop report success with 0.
        if (g5r_read_drafting_standards() == 1) {
            ++row.standards;
            const g5r_StdReadResult& read = g5r_drafting_standards_last_read();
            // Printed as read/declared: "standard 12/15" means that 12 of 15 declared records were
            // read. Whether the read was whole is decided by the failure text, which is empty in
            // that case, and not by comparing the two numbers.
            line += ", standard " + std::to_string(read.read) + "/" + std::to_string(read.declared);
            if (read.failure.empty()) {
                ++row.readWhole;
            } else {
                broken.push_back(file.string() + ": " + read.failure);
                line += " (cut: " + read.failure + ")";
            }
            // Layers and filters are looked up only after a standard was read, so withLayers
            // cannot exceed standards.
            if (const g5r_LayersAndFilters* tables = g5r_layers_get()) {
                ++row.withLayers;
                row.layers += static_cast<int>(tables->layers.size());
                row.filters += static_cast<int>(tables->filters.size());
                for (const g5r_LayerEntry& layer : tables->layers)
                    row.namedLayers += layer.name.len() > 0 ? 1 : 0;
                line += ", " + std::to_string(tables->layers.size()) + " layers, " +
                        std::to_string(tables->filters.size()) + " filters";
            }
            // One entry of the list is left out of the count: a list of four adds three.
            if (const auto* sets = g5r_doc_get_numerical_display_list())
                row.numericalSets += static_cast<int>(sets->size()) - 1;
            if (const g5r_TolDisplay* first = g5r_doc_get_tolerance_display(0)) {
                (void)first;
                // The displays are asked for by index from 0 until a null pointer marks the end,
                // so the indices must have no gap.
                for (int i = 0; g5r_doc_get_tolerance_display(i) != nullptr; ++i)
                    ++row.toleranceDisplays;
            }
            row.symbolSizes += g5r_doc_get_dim_symbol_sizes() != nullptr ? 1 : 0;
        } else {
            line += ", no standard";
        }
        // Material libraries are not asked for selection sets or publications. The extension check
        // below runs for them too, and adds nothing when the streams are absent.
        if (!EndsWith(file.string(), ".catmaterial")) {
            std::vector<std::string> refusals;
            line += ReadSetsAndPublications(EndsWith(file.string(), ".catproduct"), row, refusals);
            // The helper does not know which file it reads, so the path is put in front here.
            for (const std::string& why : refusals) refused.push_back(file.string() + ": " + why);
        }
        std::vector<std::string> extensionRefusals;
        line += ReadExtensions(EndsWith(file.string(), ".catproduct"), row, extensionRefusals);
        for (const std::string& why : extensionRefusals)
            refused.push_back(file.string() + ": " + why);
        if (list) std::printf("  %s\n", line.c_str());
    }
    // Once more after the last file, so that a later test in the same process does not start with
    // its state.
    g5r_drafting_standards_free();
    g5r_measure_free();
    g5r_measure_state().reset();
    g5r_properties_state().reset();
    g5r_spec_state().reset();
    g5r_v5_state().reset();
    // The widths here and in the row format below must be changed together. In the rows "R" and a
    // number six wide fill the first column of seven.
    std::printf("%-7s %5s %9s %6s %7s %7s %6s %8s %9s %8s %6s %9s\n", "release", "docs",
                "standards", "whole", "layered", "layers", "named", "filters", "num.sets",
                "tol.disp", "sizes", "mat.docs");
    for (const auto& [release, r] : rows) {
        std::printf("R%-6d %5d %9d %6d %7d %7d %6d %8d %9d %8d %6d %9d\n", release, r.documents,
                    r.standards, r.readWhole, r.withLayers, r.layers, r.namedLayers, r.filters,
                    r.numericalSets, r.toleranceDisplays, r.symbolSizes, r.materialStreams);
    }
    // "mat.docs" is eight characters long and so overruns its width of 5, which puts it in line
    // with the %8d of the rows.
    std::printf("%-7s %5s %9s %9s %6s\n", "release", "mat.docs", "libraries", "materials", "named");
    for (const auto& [release, r] : rows) {
        // Releases with no material stream are left out of this table; the first table lists each
        // release that had a file opened.
        if (r.materialStreams == 0) continue;
        std::printf("R%-6d %8d %9d %9d %6d\n", release, r.materialStreams, r.libraries, r.materials,
                    r.namedMaterials);
    }
    std::printf("%-7s %10s %10s %8s %9s\n", "release", "composites", "analysis", "patterns",
                "(materials)");
    for (const auto& [release, r] : rows) {
        if (r.materials == 0) continue;
        std::printf("R%-6d %10d %10d %8d %9d\n", release, r.withComposites, r.withAnalysis,
                    r.withPatterns, r.materials);
    }
    std::printf("%-7s %8s %5s %6s %8s %9s %12s %9s\n", "release", "set.docs", "sets", "named",
                "members", "pub.docs", "publications", "pointing");
    for (const auto& [release, r] : rows) {
        std::printf("R%-6d %8d %5d %6d %8d %9d %12d %9d\n", release, r.setDocs, r.sets, r.namedSets,
                    r.members, r.publicationDocs, r.publications, r.pointed);
    }
    for (const std::string& text : refused) std::printf("refused: %s\n", text.c_str());
    std::printf("%-7s %9s %6s %9s %11s\n", "release", "meas.docs", "read", "measures",
                "connectors");
    for (const auto& [release, r] : rows) {
        if (r.measureStreams == 0) continue;
        std::printf("R%-6d %9d %6d %9d %11d\n", release, r.measureStreams, r.measureRead,
                    r.measures, r.measureConnectors);
    }
    std::printf("%-7s %8s %9s %10s %9s %10s %10s\n", "release", "ext.docs", "extended",
                "properties", "elec.docs", "electrical", "properties");
    for (const auto& [release, r] : rows) {
        std::printf("R%-6d %8d %9d %10d %9d %10d %10d\n", release, r.extensionDocs, r.extended,
                    r.extensionProperties, r.electricalDocs, r.electrified,
                    r.electricalProperties);
    }
    // Every real standard reads to its last record.
    for (const std::string& text : broken) ADD_FAILURE() << text;
}

// A written document opened as the corpus files are, with fresh state.
bool OpenWritten(const rivu_test::ScopedTempFile& file)
{
    g5r_spec_state().reset();
    g5r_v5_state().reset();
    g5r_doc_context_create();
    // The container is opened only if the file was, and the caller must stop on false, since the
    // helpers read whatever container is current.
    return g5r_doc_file_open(file.Path()) == 0 &&
           g5r_container_open(g5r_doc_file(), g5r_kOpenFile) == 0;
}

// The measure containers of both corpus folders hold no measure: a part
// written with one shows the same reading finds them.
TEST(PropertiesSyntheticTest, MeasuresOfAWrittenPart)
{
    rivu_test::V5PartSpec spec = rivu_test::CubePart();
    spec.measures = rivu_test::WriteMeasureStream();
    // The suffix matters: ReadMeasures takes the document kind from it, here a part.
    const rivu_test::ScopedTempFile file(rivu_test::WriteV5Part(spec), ".CATPart");
    ASSERT_TRUE(OpenWritten(file));
    ReleaseRow row;
    // The exact text checks three sources at once: the measure counter, the connector list and the
    // walk over the stream. The walk counts objects of whatever sort, so 7 need not be 2 plus 3.
    EXPECT_EQ(ReadMeasures(file.Path(), row), "2 measures (3 connectors) among 7 objects");
    EXPECT_EQ(row.measureRead, 1);
    g5r_measure_state().reset();
    g5r_spec_state().reset();
    g5r_v5_state().reset();
}

// No document of either corpus folder has an extension stream: a product
// and a part written with them show the same reading finds them.
TEST(PropertiesSyntheticTest, ExtensionsOfWrittenDocuments)
{
    // The suffix names the file and also decides the product flag; line is the whole text expected
    // from ReadExtensions.
    struct Case {
        const char* suffix;
        std::string containerClass;
        std::vector<std::uint8_t> stream;
        const char* line;
    };
    // Each document carries one kind of extension, and since the whole line is compared, the other
    // branch must stay silent: the part may not mention piping/tubing, nor the product an
    // electrical stream.
    const Case cases[] = {
        {".CATProduct", "CATPipingExtCont",
         rivu_test::WriteExtensionStream(rivu_test::PipingExtensions(rivu_test::V5PartIdentity())),
         ", piping/tubing: 2 objects (9 properties)"},
        {".CATPart", "CATElecBehaviourCont",
         rivu_test::WriteExtensionStream(
             rivu_test::ElectricalExtensions(rivu_test::V5PartIdentity())),
         ", electrical: 1 objects (4 properties)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.suffix);
        // Both cases start from the same cube part, even the product; ReadExtensions learns the
        // kind only from the flag passed to it.
        rivu_test::V5PartSpec spec = rivu_test::CubePart();
        spec.containers = {
            {"CATProdCont", rivu_test::WriteExtendedObjectsStream({"Product1", "Elbow.1", "Pipe.1"})},
            {c.containerClass, c.stream}};
        const rivu_test::ScopedTempFile file(rivu_test::WriteV5Part(spec), c.suffix);
        ASSERT_TRUE(OpenWritten(file));
        ReleaseRow row;
        std::vector<std::string> refused;
        EXPECT_EQ(ReadExtensions(std::string(c.suffix) == ".CATProduct", row, refused), c.line);
        EXPECT_TRUE(refused.empty());
        // The second case must not find the extensions of the first, so the shared state is reset
        // inside the loop.
        g5r_properties_state().reset();
        g5r_spec_state().reset();
        g5r_v5_state().reset();
    }
}

// One instance for each corpus directory; the empty first argument leaves the instances without a
// name prefix.
INSTANTIATE_TEST_SUITE_P(, PropertiesCorpusSmokeTest,
                         testing::ValuesIn(rivu_test::CorpusDirectories()),
                         rivu_test::CorpusTestName<testing::TestParamInfo<std::string>>);

}  // namespace
