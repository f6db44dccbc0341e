#include "kit/v5_reader/g5r_read_session.h"

#include <cstdio>
#include <string>
#include <vector>

#include "kit/annotations/kit_ftfont.h"
#include "kit/assembly/g5r_kin_drivers.h"
#include "kit/assembly/g5r_scene_reading.h"
#include "kit/assembly/g5r_scenes.h"
#include "kit/base/kit_color_services.h"
#include "kit/base/kit_status.h"
#include "kit/catalog/g5r_catalog_spec_services.h"
#include "kit/cgm/g5r_cgm_geom_decoder.h"
#include "kit/cgm/g5r_cgm_queries.h"
#include "kit/cgm/g5r_cgm_reader.h"
#include "kit/features/g5r_camera.h"
#include "kit/cgm/g5r_cgm_object_table.h"
#include "kit/cgm/g5r_cgm_state.h"
#include "kit/cgr/g5r_cgr_queries.h"
#include "kit/drawing_reader/g5r_drawing_sheets.h"
#include "kit/drawings/g5r_annotation_planes.h"
#include "kit/features/g5r_face_colours_stream.h"
#include "kit/features/g5r_feature_node_services.h"
#include "kit/features/g5r_feature_tree.h"
#include "kit/features/g5r_feature_tree_document.h"
#include "kit/features/g5r_relations.h"
#include "kit/features/g5r_spec_wireframe.h"
#include "kit/features/g5r_tree_node.h"
#include "kit/fdt/g5r_fdt_engine.h"
#include "kit/model/kit_entry_list.h"
#include "kit/model/kit_input_file.h"
#include "kit/model/kit_kinematic.h"
#include "kit/model/kit_read_options.h"
#include "kit/model/kit_reading_session.h"
#include "kit/model/kit_trace.h"
#include "kit/product/g5r_spec_extensions.h"
#include "kit/records/st_record_tables.h"
#include "kit/properties/g5r_measure_stream.h"
#include "kit/properties/g5r_properties_state.h"
#include "kit/product/g5r_brep_location_resolve.h"
#include "kit/product/g5r_product_tree_queries.h"
#include "kit/properties/g5r_drafting_settings.h"
#include "kit/properties/g5r_extensions.h"
#include "kit/properties/g5r_drafting_standards.h"
#include "kit/properties/g5r_materials.h"
#include "kit/spec/g5r_cgm_table.h"
#include "kit/spec/g5r_corresp_reader.h"
#include "kit/spec/g5r_cst_infos.h"
#include "kit/spec/g5r_spec_link_state.h"
#include "kit/spec/g5r_spec_object.h"
#include "kit/spec/g5r_spec_registry.h"
#include "kit/text/g5r_drawing_text.h"
#include "kit/text/g5r_leaders.h"
#include "kit/v4data/g5r_v4_part.h"
#include "kit/v5/g5r_container.h"
#include "kit/v5/g5r_doc_context.h"
#include "kit/v5/g5r_doc_paths.h"
#include "kit/v5/g5r_file_kind.h"
#include "kit/v5/g5r_frame_utils.h"
#include "kit/v5/g5r_document_kind.h"
#include "kit/v5/g5r_v5_state.h"
#include "kit/v5_reader/g5r_annotation_builders.h"
#include "kit/v5_reader/g5r_entity_translation.h"
#include "kit/v5_reader/g5r_techno_results.h"

void g5r_document_free_globals()
{
    // Each goes before what it points into: the feature tree holds pointers
    // into the spec objects, the table adapter answers for the CGM reader,
    // the Corresp reader reads through the spec readers, and every reader
    // reads the container's payloads (the CGR reader frees the nested
    // container it opened, so it goes while the directories are there).
    g5r_cgr_release(0);
    g5r_spec_link_state().featureTreeRoot = nullptr;
    g5r_spec_link_state().currentFeatureNode = nullptr;
    g5r_feature_tree_document().reset();
    g5r_feature_tree_build_state().reset();
    g5r_feature_tree_state().reset();
    g5r_cgm_table_set(nullptr);
    g5r_cgm_spec_table().reset();
    g5r_corresp_free();
    g5r_spec_link_state().reset();
    g5r_cst_free_infos();
    g5r_drafting_standards_free();
    g5r_drw_free();
    g5r_materials_free();
    g5r_doc_free();
    g5r_cgm_state().reset();
    g5r_v4_state().reset();
    g5r_container_free_all();
    g5r_v5_state().reset();
}

void g5r_reader_free_paths()
{
    g5r_asm_path_free();
    g5r_input_path_free();
    g5r_document_free_globals();
    kit_close_files();
    // No font face outlives the document it measured.
    Kit_ftfont_endlib();
}

void g5r_read_session_reset()
{
    g5r_reader_free_paths();
    g5r_document_kind_forget();
    g5r_container_forget_parses();
    g5r_spec_forget_kept_reader();
    g5r_catalog_register_spec_services();
    g5r_feature_tree_register_hooks();
    g5r_spec_link_state().readDraftingStandards = [] { g5r_read_drafting_standards(); };
    g5r_techno_results_register_hooks();
    g5r_annotation_planes_register_hooks();
    // Spec-defined wireframe kept in the geometry stream comes from there.
    g5r_wireframe_services().translateEntity = [](std::int32_t key, std::int32_t& kind) {
        void* record = nullptr;
        g5r_translate_entity(key, kind, record);
        return record;
    };
    g5r_brep_references_register_hooks();
    // Annotation texts: frames, the view scale and their state's reset;
    // leaders ask the drafting standard how roughness leaders anchor.
    g5r_text_register_hooks();
    g5r_leader_services().roughnessLeaderAnchor = g5r_drafting_get_roughness_leader_anchor;
    // The annotation builders of the folders above the annotation engine,
    // and its process-wide state back to the start.
    g5r_register_annotation_builders();
    g5r_fdt_globals().reset();
    g5r_face_colours_register_hooks();
    // The geometry's colours come from the part's tessellation.
    g5r_cgr_register_hooks();
    // Bodies are named after the feature that made them.
    g5r_cgm_set_body_name_query(g5r_cgm_object_feature_name);
    // A relation's reference names its document by the link's UUID.
    g5r_relation_services().documentOf = [](const g5r_SpecReference& reference) {
        return g5r_v4_entity_of(g5r_link_uuid_bytes(reference.uuid));
    };
}

void g5r_free_read_session()
{
    g5r_ProductTree* current = g5r_asm_get_current_tree();
    if (current == nullptr) return;
    // Logged before the tree goes; the tree going makes a second call a
    // no-op, so the paths are logged once a read.
    g5r_asm_log_root_paths();
    // A scene may have made another tree the product tree; the scenes hold
    // components of the product tree by one hold each, so either may go
    // first.
    g5r_set_product_tree(current);
    g5r_scene_release();
    g5r_asm_free_product_tree(current);
    g5r_product_tree_reset();
    g5r_root_dir_free();
    g5r_asm_root_path_free();
    g5r_asm_name_string_free();
    g5r_scene_free_maps();
    g5r_spec_extensions_free();
    g5r_session_free_material_map2();
    g5r_property_map_free();
    g5r_asm_free_name_cache();
}

Kit_SmartPtr<Kit_material> g5r_asm_get_component_material_by_name(const std::string& name)
{
    const V5_Component* component = g5r_asm_get_component_by_name(name);
    if (component == nullptr || component->materialId <= 0) return {};
    Kit_SmartPtr<Kit_material> material = g5r_material_map2_find(component->materialId);
    if (material && material->name.len() == 0)
        material->name = Kit_string(component->GetLinkedName().c_str());
    return material;
}

namespace {

constexpr std::int32_t kFileProduct = 1;
constexpr std::int32_t kFilePart = 2;
constexpr std::int32_t kFileDrawing = 3;
constexpr std::int32_t kFileTessellation = 4;
constexpr int kSpecKindProduct = 2;

void LogFileName()
{
    kit_trace_print(("    Name of File : \"" + std::string(kit_current_file_name().c_str()) + "\"")
                        .c_str());
}

void LogRelease(std::int32_t release)
{
    char line[64];
    std::snprintf(line, sizeof line, "    Release of File = \"R%d\"", release);
    kit_trace_print(line);
}

void LogFileProperties()
{
    int status = 0;
    std::vector<Kit_string> names, values;
    g5r_collect_product_properties(status, names, values);
    if (status != 0) {
        g5r_DumpFileProperties(nullptr);
        return;
    }
    g5r_FileProperties properties;
    for (std::size_t i = 0; i < names.size() && i < values.size(); ++i)
        properties.emplace_back(names[i].c_str(), values[i].c_str());
    g5r_DumpFileProperties(&properties);
}

int TranslateAgainOption()
{
    const Kit_ReadOptions* options = *Kit_ReadOptions::Current();
    return options != nullptr ? options->translateAgain : 1;
}

}  // namespace

g5r_SpecReaderKept::g5r_SpecReaderKept() : saved_(g5r_spec_state().current) {}

g5r_SpecReaderKept::~g5r_SpecReaderKept() { g5r_spec_state().current = saved_; }

int g5r_read_part_log_header()
{
    // The header selects the main spec reader to read the properties; the
    // reading goes on with the reader it had.
    const g5r_SpecReaderKept spec;
    const std::int32_t type = g5r_doc_get_file_type();
    if (type == kFileDrawing) {
        const g5r_VersionInfo* version = g5r_doc_get_version_info();
        std::int32_t release = version != nullptr ? version->release : 0;
        if (release == 0 && g5r_current_cgm_reader() != nullptr)
            release = g5r_current_cgm_reader()->versionNumber;
        if (release == 0 && g5r_spec_select_main_reader(0) == 0)
            release = g5r_spec_get_current_version();
        LogFileName();
        LogRelease(release);
        LogFileProperties();
        return 0;
    }
    if (type == kFileTessellation) return 0;
    if (type == kFileProduct) {
        const g5r_VersionInfo* version = g5r_doc_get_version_info();
        std::int32_t release = version != nullptr ? version->release : 0;
        LogFileName();
        if (g5r_spec_select_main_reader(kSpecKindProduct) != 0) {
            kit_trace_print("    Release of File \"< R7\"");
        } else {
            if (release == 0) release = g5r_spec_get_current_version();
            LogRelease(release);
        }
        LogFileProperties();
        return 0;
    }
    g5r_CgmReader* reader = g5r_current_cgm_reader();
    if (reader == nullptr) return 0;
    // The lists grow with each scan: one per reader.
    if (!reader->partListed) {
        reader->partListed = true;
        g5r_cgm_scan_part_lists(*reader, TranslateAgainOption(),
                                Kit_ReadOptions::GetHiddenEntitiesMode());
    }
    if (g5r_file_type_from_name(kit_current_file_name().c_str()) == kFilePart) {
        LogFileName();
        LogRelease(reader->versionNumber);
        LogFileProperties();
    }
    return 0;
}

void g5r_session_free_material_maps()
{
    g5r_material_map_release(g5r_properties_state().materialMap);
    if (g5r_properties_state().materialLibrary) g5r_material_library_set({});
}

void g5r_session_free_material_map2()
{
    // Both maps go: the first one's materials lose what they own as well.
    g5r_material_map_release(g5r_properties_state().materialMap2);
    g5r_material_map_release(g5r_properties_state().materialMap);
    if (g5r_properties_state().materialLibrary) g5r_material_library_set({});
}

int g5r_reader_end_document_cleanup(std::int32_t& kind)
{
    g5r_reader_free_paths();
    if (kind == kFileProduct) g5r_free_read_session();
    kit_free_entry_list();
    kind = 0;
    Kit_Kinematic::Release();
    g5r_kin_release();
    g5r_fdt_free_globals();
    g5r_measure_free();
    g5r_spec_extensions_free();
    kit_close_files();
    return 0;
}

int g5r_end_document()
{
    if (const g5r_CgmReader* reader = g5r_current_cgm_reader())
        g5r_log_entity_statistics(reader->loadCounters);
    kit_color_table_destroy();
    st_free_current_model_tables();
    g5r_document_free_globals();
    kit_close_files();
    return 0;
}
