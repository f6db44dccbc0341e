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
#include "kit/base/kit_uuid.h"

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

// A numerical-display setting of the drafting standard.
struct g5r_NumericalDisplay {
    std::array<std::string, 4> texts;  // name, type and unit texts, and one more
    std::int32_t first = 0;            // read by nothing yet
    std::int32_t unitCode = 1;
    double factor = 1.0;
    std::uint8_t nullFactorFlag = 1;
    std::uint8_t trailingZeros = 1;
    std::int32_t integerOption = 0;
};

struct g5r_NumericalDisplayTable {
    std::string name;
    std::vector<g5r_NumericalDisplay> entries;
};

// A tolerance-display setting of the drafting standard.
struct g5r_TolDisplay {
    std::string name;
    std::int32_t type = 0;
    std::int32_t finalZerosMode = -1;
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
    const g5r_NumericalDisplay* currentNumericalDisplay = nullptr;
    std::optional<g5r_NumericalDisplayTable> numericalDisplays;
    std::optional<std::vector<g5r_TolDisplay>> toleranceDisplays;
    std::optional<std::map<std::string, std::string>> dressUpSymbols;
    std::optional<std::vector<double>> dimSymbolSizes;
    std::unique_ptr<g5r_LayerVisibility> layerFilters;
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
void g5r_doc_set_numerical_display_list(std::optional<g5r_NumericalDisplayTable> table);
const g5r_NumericalDisplayTable* g5r_doc_get_numerical_display_list();
void g5r_doc_set_numerical_display(const g5r_NumericalDisplay* display);
const g5r_NumericalDisplay* g5r_doc_get_numerical_display();
void g5r_doc_set_tolerance_display_list(std::optional<std::vector<g5r_TolDisplay>> table);
// Record index of the table, null without a table or past its end.
const g5r_TolDisplay* g5r_doc_get_tolerance_display(int index);
void g5r_doc_set_dress_up_symbols(std::optional<std::map<std::string, std::string>> symbols);
void g5r_doc_set_dim_symbol_sizes(std::optional<std::vector<double>> sizes);
const std::vector<double>* g5r_doc_get_dim_symbol_sizes();
void g5r_doc_set_layer_filters(std::unique_ptr<g5r_LayerVisibility> filters);
const g5r_LayerVisibility* g5r_doc_get_layer_filters();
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
