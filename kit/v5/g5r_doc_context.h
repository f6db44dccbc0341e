// The record of the document being read: where its file lies, its kind,
// release, byte order and service pack, its last-save version, its
// identifier, the drafting-standard settings read from it and the sets of
// container streams that make up its part and its 2D components. Reached
// through the g5r_doc_* accessors, which give an empty answer when no
// document is open. The document's CGM reader and the keys its show stream
// showed are kept by the CGM layer above (g5r_cgm_state.h), which registers
// here what this layer asks of it.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/base/kit_smartptr.h"
#include "kit/base/kit_string.h"
#include "kit/base/kit_val.h"
#include "kit/base/kit_uuid.h"
#include "kit/v5/g5r_doc_probes.h"

class Kit_mesh;
class g5r_ContainerStream;

// The file being read: its release, byte order and service pack, its main
// stream (not owned) and whether what is read counts as shown.
struct g5r_FileInfo {
    g5r_FileInfo() { Init(); }
    // No release, no main stream, not shown, service pack 0; the byte order
    // alone starts at 1: a new record reads as a little-endian file.
    void Init();
    // A release of 0 is taken from g5r_doc_get_release_or_cgm_version (kept
    // even when that is 0 too).
    void SetRelease(std::int32_t value);
    void SetShown(bool value) { shown = value; }

    bool savedShown;  // the shown flag as the CGR reader left it
    g5r_ContainerStream* mainStream;
    bool shown;
    std::int32_t release;
    std::int32_t byteOrder;  // 1 little-endian, 0 big-endian
    std::int32_t servicePack;
};

struct g5r_VersionInfo {
    std::vector<std::int32_t> buildDate;  // two 2-digit numbers and a 4-digit one, in file order
    std::string name;                     // one character
    std::int32_t release = 0;
    std::int32_t servicePack = 0;
};

// The ids of the streams of one part or 2D component; -1 when absent.
struct g5r_StreamSet {
    std::int32_t spec = -1;
    std::int32_t product = -1;
    std::int32_t ttrs = -1;
    std::int32_t cgm = -1;
    std::int32_t cgr = -1;
    std::int32_t corresp = -1;
};

// A numerical-display setting of the drafting standard (how dimension
// values are written); the defaults serve the dimension code too.
struct g5r_NumericalDisplay {
    Kit_string name;
    std::array<Kit_string, 3> texts;  // further texts the standard does not fill
    std::int32_t NDType = 0;
    std::int32_t NDUnit = 1;
    double NDGlobFact = 1.0;  // applied to the unit's factor
    std::uint8_t NDFinZer = 1;
    std::uint8_t NDNulFac_2 = 1;
    // The decimal separator of the built-in formats (11 a point, else a
    // comma); a standard's entry leaves it 0.
    std::int32_t separator = 0;
};

struct g5r_NumericalDisplaySet {
    Kit_string name;
    std::vector<g5r_NumericalDisplay> list;
    std::uint8_t flag = 1;
};

// A tolerance-display setting of the drafting standard.
struct g5r_TolDisplay {
    Kit_string name;
    std::int32_t TolType = 0;
    std::int32_t TolSepar_1 = -1;
    std::int32_t TolSepar_2 = -1;
    double TolSymbolH = 0.0;
    std::int32_t TolSepTo_1 = -1;
    std::int32_t TolSepTo_2 = -1;
    std::int32_t TolSepTo_3 = -1;
    std::int32_t TolTrailing = -1;
    std::int32_t TolFractLine = -1;
    std::int32_t TolPtOnValue = -1;
    std::int32_t TolAnchorPt = -1;
    double TolIntX = 0.0;
    double TolIntY = 0.0;
    double TolExtX = 0.0;
    double TolExtY = 0.0;
    std::int32_t TolMergeSame = -1;
    std::int32_t TolShowNull = -1;
    double TolScale = 0.0;
};

// The dress-up symbols: by symbol code, the symbol's attributes by name.
using g5r_DressUpSymbols = std::map<std::int32_t, std::map<Kit_string, Kit_Val>>;

// The dimension symbol sizes of the standard, -1 where it declares none.
struct g5r_DrwStyleValues {
    static constexpr int kCount = 23;
    std::array<float, kCount> values;
    g5r_DrwStyleValues() { values.fill(-1.0f); }
    // The length, diameter and angle of a terminator symbol by its code
    // (-1 for those it has not): 0, or -1001 for a code without sizes.
    int GetByType(std::int32_t code, double& length, double& diameter, double& angle) const;
};

// The drafting standard's layers and filters, as far as this layer asks:
// whether a layer is visible. The reader of the standard supplies it.
class g5r_LayerVisibility {
public:
    virtual ~g5r_LayerVisibility() = default;
    virtual bool IsLayerVisible(std::int32_t layer) const = 0;
};

struct g5r_DocContext {
    g5r_FileInfo fileInfo;
    g5r_VersionInfo versionInfo;
    std::string drive;
    std::string directory;
    std::string fileStem;
    std::string extension;
    std::int32_t fileType = -1;
    Kit_UUID uuid;
    bool specAvailable = false;
    std::vector<std::int32_t> hiddenObjectIds;
    // The drafting standard; empty until its reader fills them.
    const g5r_NumericalDisplaySet* currentNumericalDisplay = nullptr;
    std::optional<std::vector<g5r_NumericalDisplaySet>> numericalDisplays;
    std::optional<std::vector<g5r_TolDisplay>> toleranceDisplays;
    std::optional<g5r_DressUpSymbols> dressUpSymbols;
    std::optional<g5r_DrwStyleValues> dimSymbolSizes;
    std::unique_ptr<g5r_LayerVisibility> layerFilters;
    // The header of the neutral model the document is converted into; the
    // conversion routes fill it.
    g5r_ModelHeader modelHeader;
};

// What this layer asks of the CGM layer above it, which registers the
// functions when it is linked in; without them a document has no CGM reader.
struct g5r_DocCgmServices {
    // The modeller version of the current CGM reader, 0 without one.
    std::int32_t (*modelerVersion)() = nullptr;
    // Deletes the document's CGM reader and leaves no reader current.
    void (*freeReader)() = nullptr;
};

void g5r_register_doc_cgm_services(const g5r_DocCgmServices& services);

// Lifetime. Freeing the context deletes the document's CGM reader too.
int g5r_doc_context_create();
void g5r_doc_free();

// Path and identity.
void g5r_doc_set_path(const std::string& path);
std::string g5r_doc_get_drive();
std::string g5r_doc_get_directory();
std::string g5r_doc_get_file_stem();
std::string g5r_doc_get_extension();
std::string g5r_doc_get_file_name();
void g5r_doc_set_file_type(std::int32_t type);
std::int32_t g5r_doc_get_file_type();
// The file type from the context's extension, any case: the document kinds
// 1 to 7 and 10 to 12 are kept, every other kind (catalogues, processes,
// ".3DRep", other formats, no extension) is stored as -1.
void g5r_doc_detect_file_type();
Kit_UUID g5r_doc_get_uuid();
void g5r_doc_set_uuid(const Kit_UUID& uuid);
bool g5r_doc_get_spec_available();
void g5r_doc_set_spec_available(bool available);

// File info and version info.
g5r_FileInfo* g5r_doc_get_file_info();
void g5r_doc_set_file_release(std::int32_t release, std::int32_t byteOrder,
                              std::int32_t servicePack);
std::int32_t g5r_doc_get_release();
bool g5r_doc_is_after_r6();
std::int32_t g5r_doc_get_byte_order();
std::int32_t g5r_doc_get_service_pack();
bool g5r_doc_get_show_state();
void g5r_doc_set_show_state(bool shown);
void g5r_doc_set_saved_show_state();
void g5r_doc_set_main_stream(g5r_ContainerStream* stream);
int g5r_doc_get_main_stream(g5r_ContainerStream*& stream);
g5r_VersionInfo* g5r_doc_get_version_info();
void g5r_doc_set_version_release(std::int32_t release);
void g5r_doc_set_version_service_pack(std::int32_t servicePack);
std::int32_t g5r_doc_get_version_service_pack();
void g5r_doc_set_version_name(const std::string& name);
void g5r_doc_set_version_list(const std::vector<std::int32_t>& buildDate);
// The version-info release; when that is 0, the modeller version of the
// current CGM reader; else 0.
std::int32_t g5r_doc_get_release_or_cgm_version();

// The status of a node whose entity cannot be produced: -1003
// (kitErrorNullPointer) whatever it is given; the entity is left as it was.
int g5r_stub_return_null_pointer(const std::int32_t* key, Kit_SmartPtr<Kit_mesh>& entity,
                                 int flag);

// The drafting standard's settings (the context owns what is stored).
void g5r_doc_set_numerical_display_list(std::optional<std::vector<g5r_NumericalDisplaySet>> list);
const std::vector<g5r_NumericalDisplaySet>* g5r_doc_get_numerical_display_list();
void g5r_doc_set_numerical_display(const g5r_NumericalDisplaySet* display);
const g5r_NumericalDisplaySet* g5r_doc_get_numerical_display();
void g5r_doc_set_tolerance_display_list(std::optional<std::vector<g5r_TolDisplay>> table);
// Record index of the table, null without a table or past its end.
const g5r_TolDisplay* g5r_doc_get_tolerance_display(int index);
void g5r_doc_set_dress_up_symbols(std::optional<g5r_DressUpSymbols> symbols);
const g5r_DressUpSymbols* g5r_doc_get_dress_up_symbols();
void g5r_doc_set_dim_symbol_sizes(std::optional<g5r_DrwStyleValues> sizes);
const g5r_DrwStyleValues* g5r_doc_get_dim_symbol_sizes();
void g5r_doc_set_layer_filters(std::unique_ptr<g5r_LayerVisibility> filters);
const g5r_LayerVisibility* g5r_doc_get_layer_filters();
// The document's model header; null when no document is open.
g5r_ModelHeader* g5r_doc_model_header();
// True when no layers and filters were read.
bool g5r_doc_is_entity_visible(std::int32_t layer);

// Entity numbering: no operation raises the values, so each gives -1.
std::int32_t g5r_get_entity_number_1();
std::int32_t g5r_get_entity_number_2();
std::int32_t g5r_get_entity_number_3();
std::int32_t g5r_get_entity_number_4();

// Stream sets: 0, or -1 (no current directory; no list or index out of range).
int g5r_doc_build_stream_sets(int kind);
int g5r_doc_get_stream_set(int index, g5r_StreamSet& set);
int g5r_doc_free_stream_sets();
