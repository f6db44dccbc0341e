// A spec stream read as the document's current spec data, then its first
// usable annotation set read by the annotation engine and built into an
// annotation set: entries, views, each annotation by its kind, captures,
// and the links of its annotations and captures to their geometry; the
// same set read as a product's, with the assembly connectors its
// annotations reach, typed from their names and resolved (no geometry is
// current: the names are parsed, nothing is converted).
// Then every object that holds a drawing view's text list is read into a
// view, every dimension's value block is built, and every object is read
// as a drawing detail (a detail view, else a placed detail) and placed as
// the detail of a ditto note by its own position, frame and leaders.
// Any outcome but a crash, a hang or unbounded memory is fine.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "kit/annotations/kit_fdt_annotation_set.h"
#include "kit/annotations/kit_view.h"
#include "kit/drawings/g5r_dimension_records.h"
#include "kit/drawings/g5r_drawing_state.h"
#include "kit/drawings/g5r_drw_details.h"
#include "kit/fdt/g5r_connector_list.h"
#include "kit/fdt/g5r_fdt_assembly_connectors.h"
#include "kit/fdt/g5r_fdt_detail_services.h"
#include "kit/fdt/g5r_fdt_engine.h"
#include "kit/fdt/g5r_fdt_links.h"
#include "kit/spec/g5r_spec_reader.h"
#include "kit/spec/g5r_spec_registry.h"
#include "kit/fdt_builders/g5r_fdt_builders.h"
#include "kit/product/g5r_assembly_connector_resolution.h"
#include "kit/text/g5r_dim_value_text.h"
#include "kit/text/g5r_text_readers.h"
#include "kit/v5/g5r_v4_services.h"
#include "kit/v5/g5r_v5_state.h"
#include "kit/v5_reader/g5r_annotation_builders.h"

namespace {

void ReadViewsAndValues(const G5r_SpecReader& reader)
{
    g5r_DimensionRecord record;
    record.style.showDual = 1;
    g5r_dim_current_record() = &record;
    for (std::int32_t id = 0; id >= 0; reader.NextObjectId(id, id)) {
        const g5r_SpecObject* object = reader.GetObject(id);
        if (object == nullptr)
            continue;
        g5r_drw_read_text_list(object, Kit_View::Create());
        Kit_TextStyle style;
        Kit_AnnotationTextList list;
        g5r_dim_build_value_texts(object, Kit_string("1"), Kit_pnt(), style, 0.0, list);
        Kit_SmartPtr<Kit_View> detail;
        g5r_drw_read_detail(object, detail);
        g5r_DittoNote ditto;
        ditto.instance = object;
        ditto.block = object;
        Kit_SmartPtr<Kit_Symbol> symbol;
        Kit_transfo placement;
        g5r_fdt_build_ditto(ditto, symbol, placement);
    }
    g5r_drawing_state().reset();
}

// The set read as a product's: its annotations' assembly connectors built
// and found again, the set built with them.
void ReadProductSide(g5r_FdtEngine& engine)
{
    // Every reference names the stream's own document, so that a leaf
    // TTRS reaches what it stands for.
    const g5r_V4Services before = g5r_v5_state().v4Services;
    g5r_V4Services own = before;
    own.entityOf = [](const Kit_UUID&) { return 1; };
    g5r_register_v4_services(own);
    g5r_FdtGlobals& globals = g5r_fdt_globals();
    globals.fileIndex = 0;
    globals.documentNames = new std::vector<Kit_string>;
    globals.connectorList = new g5r_ConnectorList;
    g5r_fdt_read_component_ids();
    for (const g5r_FdtSetEntry& entry : engine.entries) {
        g5r_SpecObject* object = nullptr;
        if (g5r_spec_get_object(object, entry.specId) != 1) continue;
        g5r_FdtConnectors found;
        g5r_fdt_annotation_connectors(object, found, g5r_FdtConnectorMode::Build);
        for (const auto& connector : found) globals.connectorList->add(connector);
        g5r_fdt_find_annotation_connectors(object, found);
    }
    engine.kind = 1;
    Kit_SmartPtr<Kit_FdtAnnotationSet> set;
    engine.build_all(set);
    g5r_ConnectorTab connectors;
    for (int i = 0; i < globals.connectorList->size(); ++i) {
        const Kit_SmartPtr<Kit_Connector> connector = globals.connectorList->at(i);
        g5r_connector_set_type_from_name(connector);
        connectors.push_back(connector);
    }
    g5r_resolve_reference_geometry(connectors);
    g5r_register_v4_services(before);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    g5r_register_annotation_builders();
    const std::span<const std::uint8_t> bytes(data, size);
    std::unique_ptr<G5r_SpecReader> reader = g5r_spec_create_reader(bytes);
    std::string message;
    if (reader != nullptr && g5r_spec_read_body(*reader, message) == 0) {
        g5r_SpecState& state = g5r_spec_state();
        const G5r_SpecReader* raw = reader.get();
        reader->SetDocument(1);
        state.current = reader.get();
        state.registry[1] = std::move(reader);
        g5r_FdtEngine engine;
        engine.kind = 2;
        bool read = engine.read_current_document() == 0;
        if (!read) {
            // A set that fails the validity test is still walked, so that
            // the readers behind it see what the mutations make.
            std::int32_t index = -1;
            g5r_SpecObject* set = nullptr;
            if (g5r_spec_find_object_by_type_name(set, "CATTPSSet", index) == 1 && set != nullptr) {
                engine.set = set;
                read = engine.read_sets() == 0;
            }
        }
        if (read) {
            engine.create_link_tables();
            const std::unique_ptr<g5r_FdtEngine::FdtNodeConnectorsInfos, g5r_FdtLinkTablesDeleter>
                links(engine.fill_link_tables());
            g5r_fdt_resolve_links(links.get(), [](std::int16_t, std::int32_t) {});
            Kit_SmartPtr<Kit_FdtAnnotationSet> set;
            engine.build_all(set);
            engine.connectorInfos = nullptr;
            ReadProductSide(engine);
        }
        ReadViewsAndValues(*raw);
    }
    g5r_spec_state().reset();
    g5r_fdt_free_globals();
    return 0;
}
