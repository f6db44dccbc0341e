/*
 * Drives the reading of one annotation set and its conversion into an output set, and keeps the
 * process-wide state that reading shares. g5r_fdt_engine_create() prepares an engine and calls
 * read(), which selects the data document, lets read_current_document() find the set and collect
 * its contents, and then makes link tables if the caller gave a slot for them. build_all() turns
 * what was read into annotation objects, so it needs a successful read first. The file index,
 * linked document names and connector list sit in the globals, outside any engine, and outlive it.
 */
#include "kit/fdt/g5r_fdt_engine.h"

#include <memory>

#include "kit/base/kit_val.h"
#include "kit/fdt/g5r_connector_list.h"
#include "kit/fdt/g5r_fdt_assembly_connectors.h"
#include "kit/fdt/g5r_fdt_spec_access.h"
#include "kit/model/kit_doc_element.h"
#include "kit/model/kit_trace.h"
#include "kit/spec/g5r_corresp_reader.h"
#include "kit/spec/g5r_spec_registry.h"
#include "kit/v5/g5r_base_reader.h"
#include "kit/v5/g5r_doc_context.h"
#include "kit/v5/g5r_v4_services.h"

namespace {

// A document holds few sets; the walk for the first usable one stops here
// whatever the object table says.
constexpr int kMaxSetsTried = 4096;

}  // namespace

g5r_FdtGlobals& g5r_fdt_globals()
{
    static g5r_FdtGlobals globals;
    return globals;
}

// Frees the two owned tables first, because the assignment at the end only overwrites their
// pointers. Unlike g5r_fdt_free_globals(), this also puts the file index back to -1.
void g5r_FdtGlobals::reset()
{
    delete documentNames;
    delete connectorList;
    *this = g5r_FdtGlobals();
}

void g5r_fdt_free_globals()
{
    g5r_FdtGlobals& globals = g5r_fdt_globals();
    delete globals.connectorList;
    globals.connectorList = nullptr;
    globals.componentIds.clear();
    globals.haveComponentIds = false;
    delete globals.documentNames;
    globals.documentNames = nullptr;
    globals.contextRead = false;
}

// File index 3 with a = 5 and b = 12 gives "3_5_12_". The separators keep pairs such as (1, 23)
// and (12, 3) from giving the same key.
void g5r_fdt_make_key(Kit_string& out, int a, int b)
{
    out = Kit_string("");
    for (const int number : {g5r_fdt_globals().fileIndex, a, b}) {
        out.append_int(number);
        out += Kit_string("_");
    }
}

int g5r_fdt_document_name_index(const Kit_string& name)
{
    std::vector<Kit_string>* names = g5r_fdt_globals().documentNames;
    if (names == nullptr) return -1;
    for (std::size_t i = 0; i < names->size(); ++i)
        if ((*names)[i] == name) return static_cast<int>(i);
    // Appending leaves the indices handed out earlier valid: with two names listed, a new one gets
    // index 2.
    names->push_back(name);
    return static_cast<int>(names->size()) - 1;
}

g5r_FdtEngine::g5r_FdtEngine() { reset(); }

g5r_FdtEngine::~g5r_FdtEngine() { clear(); }

void g5r_FdtEngine::reset()
{
    kind = g5r_doc_get_file_type();
    captures = Kit_tab<g5r_SpecObject*>();
    annotationOffset = 0.0;
    dataDocument = -1;
    set = nullptr;
    standardName = Kit_string("Unknown");
    // Dropped without a delete, because the tables belong to the holder of the slot.
    connectorInfos = nullptr;
    clear();
    entries.clear();
    constructionNumbers = Kit_tab<std::int32_t>();
    linkedConstructionNumbers = Kit_tab<std::int32_t>();
    constructionNumberMap.clear();
    captureRecords.clear();
}

// Deletes the view records, which the engine owns, while the spec objects in the tables are merely
// forgotten. Entries, construction numbers and capture records stay; reset() empties those.
void g5r_FdtEngine::clear()
{
    for (g5r_FdtViewRecord* view : views) delete view;
    views.clear();
    documentElement.Clear();
    constructionObjects = Kit_tab<g5r_SpecObject*>();
    linkedConstructionObjects = Kit_tab<g5r_SpecObject*>();
    groups = Kit_tab<std::int32_t>();
    captures = Kit_tab<g5r_SpecObject*>();
    captureDocuments = Kit_tab<std::int32_t>();
}

bool g5r_FdtEngine::has_content() const
{
    return !entries.empty() || constructionNumbers.size() > 0 ||
           linkedConstructionNumbers.size() > 0 || captureDocuments.size() > 0;
}

Kit_StatusValue g5r_FdtEngine::read()
{
    if (g5r_doc_get_release_or_cgm_version() > 200) return -1;
    if (kind != 1 && kind != 2) {
        dataDocument = -1;
        return -1;
    }
    dataDocument = g5r_spec_get_document_stream(kind == 1 ? 4 : 0);
    if (dataDocument < 0 || g5r_spec_select_reader(dataDocument, 0) != 0) return -1;
    if (kind == 2 && g5r_corresp_is_loaded() == 0) {
        kit_trace_print("Unable to read FD&T Infos because there is no valid Corresp File...");
        return -1;
    }
    try {
        g5r_v4_services_part_get();
    } catch (const Pcatiav5r::Binary::g5r_ReadError&) {
        // Without the V4 directory, references into linked documents stay
        // unresolved; the set itself still reads.
    }
    // read_current_document() works on whichever document is current, so the data document is
    // selected again after the V4 lookup.
    g5r_spec_select_reader(dataDocument, 0);
    if (read_current_document() != 0) return -1;
    // Tables handed in by an earlier read are kept as they are.
    if (documentElement && makeLinkTables && connectorInfos == nullptr) {
        // Comes after the last failure return, so a read that gives -1 leaves no new tables
        // without an owner.
        create_link_tables();
        fill_link_tables();
        g5r_spec_select_reader(dataDocument, 0);
    }
    return 0;
}

Kit_StatusValue g5r_FdtEngine::read_current_document()
{
    dataDocument = g5r_spec_get_current_document();
    set = nullptr;
    std::int32_t index = -1;
    for (int tried = 0; tried < kMaxSetsTried; ++tried) {
        g5r_SpecObject* candidate = nullptr;
        if (g5r_spec_find_object_by_type_name(candidate, "CATTPSSet", index) != 1 ||
            candidate == nullptr)
            break;
        if (g5r_fdt_set_is_valid(candidate)) {
            set = candidate;
            break;
        }
        ++index;
    }
    if (set == nullptr) return -1;
    read_standard_name();
    const std::vector<g5r_SpecObject*> setLinks = g5r_fdt_links(set, "SetBloc");
    read_sets();
    // Has to follow read_sets(), since the ids are stored in the entries.
    if (kind == 1 && g5r_fdt_globals().connectorList != nullptr) assign_connector_ids();
    const std::vector<g5r_SpecObject*> captureLinks = g5r_fdt_links(set, "SetCaptureBloc");
    // Tests the links before the type check below, so a set whose capture links are all of other
    // types still reads with status 0.
    if (captureLinks.empty() && setLinks.empty()) return -1;
    for (g5r_SpecObject* link : captureLinks) {
        const char* early = nullptr;
        g5r_spec_object_get_early_type_name(link, early);
        if (type_code(early) != 16) continue;
        // The two tables grow together: one index gives a capture and the document it was read
        // from.
        captures.push_back(link);
        captureDocuments.push_back(g5r_spec_get_current_document());
    }
    return 0;
}

Kit_StatusValue g5r_FdtEngine::build_all(Kit_SmartPtr<Kit_FdtAnnotationSet>& out)
{
    out = Kit_FdtAnnotationSet::Create(standardName);
    build_groups(out);
    build_views(out);
    build_construction_geometry(out);
    build_captures(out);
    add_connectors_to_set(out);
    return 0;
}

g5r_FdtEngine* g5r_fdt_engine_create(const Kit_SmartPtr<Kit_DocElement>& element,
                                     std::uint8_t isProduct,
                                     g5r_FdtEngine::FdtNodeConnectorsInfos** slot)
{
    if (!element) return nullptr;
    const Kit_SmartPtr<Kit_Info> info = element->GetInfo();
    Kit_Val value;
    if (info && info->GetValue(Kit_string("V5Index"), value) == 0 && value.GetType() == 1) {
        // An element without a usable index leaves the previous file index in force.
        Kit_StatusValue status = 0;
        const int fileIndex = value.GetInt(status);
        if (status == 0 && fileIndex >= 0) g5r_fdt_globals().fileIndex = fileIndex;
    }
    if (isProduct == 1) {
        // A product's captures and connectors place instances by the
        // product's component ids.
        const g5r_FdtDocumentScope scope;
        if (g5r_spec_has_main_reader(2) != 0) g5r_fdt_read_component_ids();
    }
    auto engine = std::make_unique<g5r_FdtEngine>();
    engine->documentElement = element;
    // Replaces the kind the constructor took from the document's file type. It must be set before
    // read(), which chooses the stream and the Corresp check by it.
    engine->kind = isProduct == 1 ? 1 : 2;
    engine->connectorInfos = slot != nullptr ? *slot : nullptr;
    engine->makeLinkTables = slot != nullptr;
    // On failure the engine is destroyed here and the slot keeps what it held.
    if (engine->read() != 0) return nullptr;
    if (slot != nullptr) *slot = engine->connectorInfos;
    return engine.release();
}

// The reference points into the entity's record, so it is good only as long as that record keeps
// this map.
Kit_Info& g5r_fdt_info_of(Kit_Entity& entity)
{
    if (!entity.info()) entity.GetRecord()->info = Kit_Info::create();
    return *entity.GetRecord()->info;
}
