#include "kit/v5_reader/g5r_document_conversion.h"

#include <exception>
#include <memory>
#include <string>

#include "kit/assembly/g5r_kin_drivers.h"
#include "kit/base/kit_status.h"
#include "kit/cgm/g5r_cgm_object_table.h"
#include "kit/cgm/g5r_cgm_reader.h"
#include "kit/cgm/g5r_cgm_show.h"
#include "kit/cgm/g5r_cgm_state.h"
#include "kit/cgm/g5r_cgm_version.h"
#include "kit/cgr/g5r_cgr_file.h"
#include "kit/cgr/g5r_cgr_reader.h"
#include "kit/drawing_reader/g5r_drawing_sheets.h"
#include "kit/fdt/g5r_fdt_assembly_connectors.h"
#include "kit/model/kit_read_options.h"
#include "kit/model/kit_reading_context_diagnostics.h"
#include "kit/properties/g5r_extensions.h"
#include "kit/properties/g5r_material_library.h"
#include "kit/properties/g5r_materials.h"
#include "kit/model/kit_reading_session.h"
#include "kit/model/kit_trace.h"
#include "kit/product/g5r_assembly_connector_resolution.h"
#include "kit/spec/g5r_spec_cst_load.h"
#include "kit/spec/g5r_spec_registry.h"
#include "kit/v5/g5r_container.h"
#include "kit/v5/g5r_doc_context.h"
#include "kit/v5/g5r_doc_links.h"
#include "kit/v5/g5r_doc_paths.h"
#include "kit/v5/g5r_document_kind.h"
#include "kit/v5/g5r_file_kind.h"
#include "kit/v5/g5r_release_probe.h"
#include "kit/v5/g5r_stream_types.h"
#include "kit/v5/g5r_v5_state.h"
#include "kit/v5_reader/g5r_entity_translation.h"
#include "kit/v5_reader/g5r_read_session.h"

namespace {

constexpr char kConversionProblem[] = "Problem during conversion \nEnd of treatment";
constexpr char kInventoryProblem[] = "Problem during inventory \nEnd of treatment";
constexpr char kVisibilityProblem[] = "Problem during reading of visibility \nEnd of treatment";
constexpr char kInventoryProblem2[] = "Problem during inventory (2) \nEnd of treatment";
constexpr char kVersionNotSupported[] = "Catia Version not supported";

constexpr int kKindNcgm = 11;
constexpr int kKind3DRep = 13;
constexpr int kSpecKindProduct = 2;

std::string CurrentFileName() { return kit_current_file_name().c_str(); }

// Connectors resolved while the kit is not running take their geometry as
// records, which only this reader translates.
const bool kReferenceRecordsRegistered = [] {
    g5r_reference_record_services() = {g5r_translate_entity, g5r_cgm_convert_reference_entity};
    return true;
}();

// Opens the container of the document's file; false (with the conversion
// message) when there is no file or it is no container.
bool OpenContainer(int mode)
{
    if (g5r_doc_file() == nullptr || g5r_container_open(g5r_doc_file(), mode) != 0) {
        kit_trace_print(kConversionProblem);
        kit_reading_diagnostics().Report(
            Kit_Severity::Error, "V5 container", 0, -1,
            "the document does not convert: " + g5r_container_last_error());
        return false;
    }
    return true;
}

// Why the part's geometry stream gives the part nothing.
void ReportGeometryStream(const std::string& why)
{
    kit_reading_diagnostics().Report(Kit_Severity::Error, "CGM stream", 0, -1,
                                     "the part's geometry is not read: " + why);
}

// Rewinds the document's file for the readers that follow.
void RewindDocument()
{
    if (std::FILE* file = g5r_doc_file()) std::rewind(file);
}

int RunRoute(int type)
{
    switch (type) {
        case 1:
            return g5r_convert_product();
        case 2:
        case 7:
        case 11:
            return g5r_convert_part();
        case 4:
        case 12:
        case kKind3DRep:
            return g5r_convert_tessellated_document();
        case 3:
            return g5r_convert_drawing();
        case 10:
            return g5r_convert_material();
        default:
            return kitErrorInputFile;
    }
}

}  // namespace

std::string g5r_make_document_file_name(const std::string& path, bool correct)
{
    if (!correct) return path;
    std::string corrected;
    g5r_get_document_kind(path, true, &corrected);
    return corrected.empty() ? path : corrected;
}

int g5r_convert_document(bool setPath)
{
    const std::string current = CurrentFileName();
    const std::string* inputPath = g5r_input_path_get();
    const std::string input = inputPath ? *inputPath : std::string();
    const std::int32_t kindCurrent = g5r_file_type_from_name(current);
    const std::int32_t kindInput = g5r_file_type_from_name(input);
    if (kindInput == 0) return kitErrorInputFile;
    if (setPath) {
        const std::string& path = kindCurrent == kindInput ? current : input;
        g5r_doc_set_path(path);
        g5r_doc_detect_file_type();
    }
    // The context keeps no file type for a .3DRep (a kind of its own), which
    // is read as a .cgr is.
    const std::int32_t type = g5r_doc_get_file_type();
    try {
        return RunRoute(type == -1 && kindInput == kKind3DRep ? kKind3DRep : type);
    } catch (const std::exception& error) {
        kit_reading_diagnostics().Report(Kit_Severity::Error, "V5 document", 0, -1,
                                         std::string("conversion stopped: ") + error.what());
        return kitErrorInputFile;
    } catch (...) {
        // A callback's own exception: it has no text, but the document still fails alone.
        kit_reading_diagnostics().Report(Kit_Severity::Error, "V5 document", 0, -1,
                                         "conversion stopped by an exception of no known kind");
        return kitErrorInputFile;
    }
}

namespace {

// The document's references (the catalogues its late types name among
// them) into the spec layer's map, so that spec objects know their feature
// types. Without them every type test of the feature tree fails.
void LoadDocumentReferences()
{
    std::map<std::int32_t, g5r_DocumentRef> references;
    g5r_load_doc_links(references);
    for (const auto& [number, reference] : references) {
        g5r_docref_set(number, reference.name, reference.uuid);
    }
}

// CATIA's display tessellation of the part, which the colour queries of its
// geometry read. A tessellation that does not read costs the part its
// tessellation colours, never the part: it is reported and left out.
void ReadPartTessellation()
{
    int status = 0;
    try {
        status = g5r_cgr_read(8, g5r_kCgrIndex);
    } catch (const std::exception& failure) {
        g5r_cgr_release(0);
        kit_reading_diagnostics().Report(
            Kit_Severity::Error, "CGR container", 0, -1,
            std::string("the part's tessellation does not read, its colours are left to the "
                        "features: ") +
                failure.what());
        return;
    }
    if (status == g5r_kCgrReleaseRefused) {
        kit_reading_diagnostics().Report(
            Kit_Severity::Warning, "CGR container", 0, -1,
            "the part's tessellation is of CGR release " + std::to_string(g5r_doc_get_release()) +
                ", which is not read; its colours are left to the features");
    }
}

// A side stream of the document (materials, design-data extensions) into
// its map. The spec reader the document's reading goes on with stays current.
void ReadSideStream(int (*read)(), const char* stream, const char* failure)
{
    const std::int32_t document = g5r_spec_has_current_reader() ? g5r_spec_get_current_document() : -1;
    if (read() != 0) kit_reading_diagnostics().Report(Kit_Severity::Warning, stream, 0, -1, failure);
    if (document >= 0) g5r_spec_select_reader(document, -1);
}

void ReadDocumentMaterials(int (*read)())
{
    ReadSideStream(read, "material stream", "the document's materials do not read");
}

// Piping and tubing design data and electrical extension properties;
// documents without those streams read nothing. Only a product holds the
// design data: a linked part's read leaves its product's map alone.
void ReadDocumentExtensions(bool product)
{
    if (product) {
        ReadSideStream(g5r_spec_extensions_load, "extension stream",
                       "the document's piping or tubing data do not read");
    }
    ReadSideStream(g5r_read_specxman_properties, "extension stream",
                   "the document's extension properties do not read");
}

}  // namespace

int g5r_convert_part()
{
    const std::int32_t kind = g5r_file_type_from_name(CurrentFileName());
    if (!OpenContainer(kind == kKindNcgm ? g5r_kOpenWholeFile : g5r_kOpenFile))
        return g5r_kConvertNoDocument;
    g5r_doc_build_stream_sets(2);
    g5r_check_last_save_version();

    const g5r_Container* directory = g5r_container_get_current();
    g5r_ContainerStream* cgm = g5r_container_find_stream(directory, BLOCK_CGM_CONT);
    const g5r_ContainerStream* visibility =
        g5r_container_find_stream(directory, BLOCK_VISIBILITY_CONT);
    if (kind != kKindNcgm && (cgm == nullptr || visibility == nullptr)) {
        kit_trace_print(kVersionNotSupported);
        kit_reading_diagnostics().Report(Kit_Severity::Error, "V5 document", 0, -1,
                                         "no geometry or visibility container: not a part of "
                                         "a supported release");
        return kitErrorVersionNotSupported;
    }
    g5r_doc_set_main_stream(g5r_container_find_stream(directory, BLOCK_CGR_CONT));
    LoadDocumentReferences();

    std::unique_ptr<g5r_CgmReader> reader = cgm != nullptr ? g5r_cgm_create_reader(cgm) : nullptr;
    if (reader == nullptr) {
        kit_trace_print(kInventoryProblem);
        ReportGeometryStream(cgm == nullptr ? "no geometry stream"
                                            : "the geometry stream is too short for its header");
        return g5r_kConvertNoCgmReader;
    }
    const int header = g5r_cgm_check_header(*reader, 0);
    if (header != 0 && header != g5r_kConvertHeaderAccepted) {
        kit_trace_print(kInventoryProblem);
        ReportGeometryStream("its header is refused (status " + std::to_string(header) + ")");
        return header;
    }
    g5r_CgmReader& current = *reader;
    g5r_doc_set_cgm_reader(std::move(reader));
    if (current.ReadInventory() != 0) {
        // The reader reported the records that stopped it.
        kit_trace_print(kInventoryProblem2);
        ReportGeometryStream("its object table does not read");
        return g5r_kConvertInventory;
    }
    const std::int32_t version = current.versionNumber;
    if (version < 7 && g5r_cgm_read_show_stream() == 1) {
        kit_trace_print(kVisibilityProblem);
        ReportGeometryStream("its visibility stream does not read");
        return g5r_kConvertShowStream;
    }
    if (version >= 5) {
        // The spec layer's view of the object table answers for the
        // current reader; what an earlier document put on objects goes.
        g5r_cgm_spec_table().reset();
        g5r_cgm_spec_table_install();
        g5r_spec_cst_load(1);
        // The connectors of the product's joints and the law curves that
        // point into this part get its geometry.
        const Kit_ReadOptions* options = *Kit_ReadOptions::Current();
        if (options != nullptr && options->skipKinematics == 0) g5r_kin_read_definitions();
        // The connectors a product's annotations point into this part get
        // its geometry.
        if (options == nullptr || options->skipFdt == 0) g5r_fdt_product_paths();
    }
    g5r_init_model_header(g5r_doc_model_header());
    ReadPartTessellation();
    ReadDocumentExtensions(false);
    // A part's materials go to the first map, which its feature-tree nodes
    // ask; a product's to the second, which its components ask.
    ReadDocumentMaterials(g5r_read_part_materials);
    return 0;
}

namespace {

void ReportRefusedRelease()
{
    kit_reading_diagnostics().Report(Kit_Severity::Error, "CGR document", 0, -1,
                                     "CGR release " + std::to_string(g5r_doc_get_release()) +
                                         " is not read");
}

}  // namespace

int g5r_read_tessellated_scene(bool reportDamage)
{
    int status = 0;
    try {
        status = g5r_cgr_read(-1, g5r_kCgrIndex);
    } catch (const std::exception& failure) {
        // The nodes read before the damage stay: each is a mesh of its own.
        if (reportDamage) {
            kit_reading_diagnostics().Report(
                Kit_Severity::Error, "CGR document", 0, -1,
                std::string("the scene graph stops, what follows the damage is left out: ") +
                    failure.what());
        }
        return 0;
    }
    if (status == g5r_kCgrReleaseRefused) {
        g5r_cgr_status_report(status);
        ReportRefusedRelease();
    }
    return status;
}

int g5r_convert_tessellated_document()
{
    const int converted = g5r_convert_cgr_file();
    if (converted == kitErrorVersionNotSupported) ReportRefusedRelease();
    if (converted != 0) return converted;
    return g5r_read_tessellated_scene(true);
}

int g5r_convert_product()
{
    if (!OpenContainer(g5r_kOpenFile)) return g5r_kConvertNoDocument;
    g5r_doc_build_stream_sets(1);
    LoadDocumentReferences();
    if (g5r_spec_select_main_reader(kSpecKindProduct) != 0) return kitErrorVersionNotSupported;
    g5r_check_last_save_version();
    ReadDocumentExtensions(true);
    ReadDocumentMaterials(g5r_read_product_materials);
    // The connectors the product's annotations reach through its instances.
    const Kit_ReadOptions* options = *Kit_ReadOptions::Current();
    if (options == nullptr || options->skipFdt == 0) {
        const std::int32_t document =
            g5r_spec_has_current_reader() ? g5r_spec_get_current_document() : -1;
        const std::int32_t count = 0;
        g5r_fdt_read_part_sets(&count);
        if (document >= 0) g5r_spec_select_reader(document, -1);
    }
    RewindDocument();
    g5r_init_model_header(g5r_doc_model_header());
    return 0;
}

int g5r_convert_material()
{
    if (!OpenContainer(g5r_kOpenFile)) return g5r_kConvertNoDocument;
    g5r_doc_build_stream_sets(2);
    g5r_check_last_save_version();
    g5r_init_model_header(g5r_doc_model_header());
    if (g5r_read_material_library() != 0) {
        kit_reading_diagnostics().Report(Kit_Severity::Error, "material stream", 0, -1,
                                         "the library's materials do not read");
    }
    RewindDocument();
    return 0;
}
