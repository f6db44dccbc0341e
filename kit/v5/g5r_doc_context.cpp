/*
 * Keeps what is known about the one document being converted in a single context held by
 * g5r_v5_state(), and gives the rest of the reader free functions to read and change it.
 * g5r_doc_context_create comes first and g5r_doc_free last; outside that span setters do nothing
 * and getters answer with a default such as null, 0, -1 or an empty string. The release number is
 * settled by falling back from the file's own value to the version info and then to the registered
 * modeler version. The registered CGM services and the stream sets sit beside the context in the
 * shared state, so they have a lifetime of their own.
 */
#include "kit/v5/g5r_doc_context.h"

#include "kit/base/kit_status.h"
#include "kit/v5/g5r_container.h"
#include "kit/v5/g5r_file_kind.h"
#include "kit/v5/g5r_stream_types.h"
#include "kit/v5/g5r_v5_state.h"

namespace {

// Null before g5r_doc_context_create and after g5r_doc_free, so callers test it. The pointer is
// borrowed; the state keeps ownership.
g5r_DocContext* Context() { return g5r_v5_state().docContext.get(); }

// The document kinds this reader knows as documents of its own.
bool IsDocumentKind(std::int32_t kind)
{
    // 0, 8 and 9 fall outside both ranges and are refused along with negatives and anything above
    // 12.
    return (kind >= 1 && kind <= 7) || (kind >= 10 && kind <= 12);
}

}  // namespace

// Looks the code up in a fixed table of indexes into `values`. Code 14, for example, gives length
// = values[0], angle = values[1] and diameter = -1. The highest index used is 16, so `values`
// needs at least 17 entries.
int g5r_DrwStyleValues::GetByType(std::int32_t code, double& length, double& diameter,
                                  double& angle) const
{
    // Which sizes (by index of `values`) a symbol code has: length,
    // diameter, angle; -1 where the symbol has none.
    struct Sizes {
        std::int32_t code;
        int length, diameter, angle;
    };
    static constexpr Sizes kSizes[] = {
        {1, 16, -1, -1}, {2, 15, -1, -1},  {10, -1, 11, -1}, {14, 0, -1, 1},
        {15, 6, -1, 7},  {16, 2, -1, 3},   {17, 4, -1, 5},   {19, -1, 9, -1},
        {20, -1, 10, -1}, {21, -1, 12, -1}, {24, 13, -1, -1}, {25, 14, -1, -1},
    };
    // Set before the search, so an unknown code returns the error with all three sizes at -1.
    length = diameter = angle = -1.0;
    for (const Sizes& sizes : kSizes) {
        if (sizes.code != code) continue;
        const auto at = [this](int index) {
            return index < 0 ? -1.0 : static_cast<double>(values[static_cast<std::size_t>(index)]);
        };
        length = at(sizes.length);
        diameter = at(sizes.diameter);
        angle = at(sizes.angle);
        return 0;
    }
    return kitErrorUnspecified;
}

// Replaces the whole set of services. Individual functions may be left empty, since they are
// tested before being called.
void g5r_register_doc_cgm_services(const g5r_DocCgmServices& services)
{
    g5r_v5_state().docCgmServices = services;
}

// A context already present is destroyed and replaced, but freeReader is not called here;
// g5r_doc_free has to run first when a document is still open.
int g5r_doc_context_create()
{
    g5r_v5_state().docContext = std::make_unique<g5r_DocContext>();
    return 0;
}

// Stream sets are not released here; g5r_doc_free_stream_sets does that.
void g5r_doc_free()
{
    auto& state = g5r_v5_state();
    // The context owns the document's CGM reader: no reader outlives it.
    if (state.docCgmServices.freeReader) {
        // Runs whether or not a context exists, so the registered function must cope with having
        // no reader to free.
        state.docCgmServices.freeReader();
    }
    state.docContext.reset();
}

// Cuts the path from the front: drive, directory, then extension, and what remains is the stem.
// "C:\work\arm.v2.prt" becomes "C:", "\work\", "arm.v2" and ".prt". The separators stay with their
// parts, so joining the four gives the path back.
void g5r_doc_set_path(const std::string& path)
{
    g5r_DocContext* context = Context();
    if (!context) {
        return;
    }
    std::string rest = path;
    context->drive.clear();
    if (const auto colon = rest.find(':'); colon != std::string::npos) {
        context->drive = rest.substr(0, colon + 1);
        rest.erase(0, colon + 1);
    }
    context->directory.clear();
    // Must come before the search for the dot, or a dot in a directory name would be taken for the
    // start of an extension.
    if (const auto slash = rest.find_last_of("/\\"); slash != std::string::npos) {
        context->directory = rest.substr(0, slash + 1);
        rest.erase(0, slash + 1);
    }
    context->extension.clear();
    // The last dot counts, so a name that starts with its only dot has an empty stem.
    if (const auto dot = rest.rfind('.'); dot != std::string::npos) {
        context->extension = rest.substr(dot);
        rest.erase(dot);
    }
    context->fileStem = rest;
}

std::string g5r_doc_get_drive() { return Context() ? Context()->drive : std::string(); }

std::string g5r_doc_get_directory() { return Context() ? Context()->directory : std::string(); }

std::string g5r_doc_get_file_stem() { return Context() ? Context()->fileStem : std::string(); }

std::string g5r_doc_get_extension() { return Context() ? Context()->extension : std::string(); }

std::string g5r_doc_get_file_name() { return g5r_doc_get_file_stem() + g5r_doc_get_extension(); }

void g5r_doc_set_file_type(std::int32_t type)
{
    if (Context()) {
        Context()->fileType = type;
    }
}

std::int32_t g5r_doc_get_file_type() { return Context() ? Context()->fileType : -1; }

// Works on the extension stored by g5r_doc_set_path, dot included, so the path has to be set
// first. A missing extension gives kind 0, which is refused like other unknown kinds and stored as
// -1.
void g5r_doc_detect_file_type()
{
    const std::string extension = g5r_doc_get_extension();
    const std::int32_t kind = extension.empty() ? 0 : g5r_file_type_from_name(extension);
    g5r_doc_set_file_type(IsDocumentKind(kind) ? kind : -1);
}

Kit_UUID g5r_doc_get_uuid() { return Context() ? Context()->uuid : Kit_UUID(); }

void g5r_doc_set_uuid(const Kit_UUID& uuid)
{
    if (Context()) {
        Context()->uuid = uuid;
    }
}

bool g5r_doc_get_spec_available() { return Context() && Context()->specAvailable; }

void g5r_doc_set_spec_available(bool available)
{
    if (Context()) {
        Context()->specAvailable = available;
    }
}

void g5r_FileInfo::Init()
{
    savedShown = false;
    // The stream is only pointed to, so it is dropped here and not freed.
    mainStream = nullptr;
    shown = false;
    release = 0;
    byteOrder = 1;
    servicePack = 0;
}

// Zero stands for "not known" and is replaced by the fallback. That value is read from the current
// context, so the version release must be set before this call to have an effect.
void g5r_FileInfo::SetRelease(std::int32_t value)
{
    release = value != 0 ? value : g5r_doc_get_release_or_cgm_version();
}

g5r_FileInfo* g5r_doc_get_file_info() { return Context() ? &Context()->fileInfo : nullptr; }

// Only the release has a fallback for zero; byte order and service pack are stored as given.
void g5r_doc_set_file_release(std::int32_t release, std::int32_t byteOrder,
                              std::int32_t servicePack)
{
    if (g5r_FileInfo* info = g5r_doc_get_file_info()) {
        info->SetRelease(release);
        info->byteOrder = byteOrder;
        info->servicePack = servicePack;
    }
}

std::int32_t g5r_doc_get_release()
{
    const g5r_FileInfo* info = g5r_doc_get_file_info();
    return info ? info->release : 0;
}

// Release 6 itself gives false, and so does an unknown release of 0.
bool g5r_doc_is_after_r6() { return g5r_doc_get_release() > 6; }

std::int32_t g5r_doc_get_byte_order()
{
    const g5r_FileInfo* info = g5r_doc_get_file_info();
    // The reader is asked only when there is no context; otherwise the recorded value wins, even
    // if it is still the default.
    return info ? info->byteOrder : g5r_reader().ByteOrder();
}

std::int32_t g5r_doc_get_service_pack()
{
    const g5r_FileInfo* info = g5r_doc_get_file_info();
    return info ? info->servicePack : g5r_doc_get_version_service_pack();
}

bool g5r_doc_get_show_state()
{
    const g5r_FileInfo* info = g5r_doc_get_file_info();
    return info && info->shown;
}

void g5r_doc_set_show_state(bool shown)
{
    if (g5r_FileInfo* info = g5r_doc_get_file_info()) {
        info->SetShown(shown);
    }
}

void g5r_doc_set_saved_show_state()
{
    if (g5r_FileInfo* info = g5r_doc_get_file_info()) {
        info->savedShown = info->shown;
    }
}

void g5r_doc_set_main_stream(g5r_ContainerStream* stream)
{
    if (g5r_FileInfo* info = g5r_doc_get_file_info()) {
        info->mainStream = stream;
    }
}

// An empty stream counts as missing and gives -1001, yet `stream` still receives its pointer.
// Callers must go by the return code, not by a null test.
int g5r_doc_get_main_stream(g5r_ContainerStream*& stream)
{
    const g5r_FileInfo* info = g5r_doc_get_file_info();
    stream = info ? info->mainStream : nullptr;
    return stream && stream->length > 0 ? 0 : -1001;
}

g5r_VersionInfo* g5r_doc_get_version_info()
{
    return Context() ? &Context()->versionInfo : nullptr;
}

void g5r_doc_set_version_release(std::int32_t release)
{
    if (g5r_VersionInfo* info = g5r_doc_get_version_info()) {
        info->release = release;
    }
}

void g5r_doc_set_version_service_pack(std::int32_t servicePack)
{
    if (g5r_VersionInfo* info = g5r_doc_get_version_info()) {
        info->servicePack = servicePack;
    }
}

std::int32_t g5r_doc_get_version_service_pack()
{
    const g5r_VersionInfo* info = g5r_doc_get_version_info();
    return info ? info->servicePack : 0;
}

void g5r_doc_set_version_name(const std::string& name)
{
    if (g5r_VersionInfo* info = g5r_doc_get_version_info()) {
        info->name = name;
    }
}

void g5r_doc_set_version_list(const std::vector<std::int32_t>& buildDate)
{
    if (g5r_VersionInfo* info = g5r_doc_get_version_info()) {
        info->buildDate = buildDate;
    }
}

// A version release of 0 counts as unset. The modeler version is asked next, and 0 comes back when
// no such function is registered.
std::int32_t g5r_doc_get_release_or_cgm_version()
{
    const g5r_VersionInfo* info = g5r_doc_get_version_info();
    if (info && info->release != 0) {
        return info->release;
    }
    const auto modelerVersion = g5r_v5_state().docCgmServices.modelerVersion;
    return modelerVersion ? modelerVersion() : 0;
}

// Leaves its arguments untouched, so the smart pointer keeps whatever it held.
int g5r_stub_return_null_pointer(const std::int32_t*, Kit_SmartPtr<Kit_mesh>&, int)
{
    return kitErrorNullPointer;
}

void g5r_doc_set_numerical_display_list(std::optional<std::vector<g5r_NumericalDisplaySet>> list)
{
    if (g5r_DocContext* context = Context()) {
        // The set in use may be one of the list replaced.
        context->currentNumericalDisplay = nullptr;
        context->numericalDisplays = std::move(list);
    }
}

// Null means no list was set; a list that was set but has no entries gives a valid pointer to an
// empty vector. The pointer holds only until the list is replaced or the context freed.
const std::vector<g5r_NumericalDisplaySet>* g5r_doc_get_numerical_display_list()
{
    const g5r_DocContext* context = Context();
    return context && context->numericalDisplays ? &*context->numericalDisplays : nullptr;
}

// Keeps the pointer and makes no copy, so the set must outlive its use here. Select it after the
// list is stored, because storing a list clears the selection.
void g5r_doc_set_numerical_display(const g5r_NumericalDisplaySet* display)
{
    if (g5r_DocContext* context = Context()) {
        context->currentNumericalDisplay = display;
    }
}

const g5r_NumericalDisplaySet* g5r_doc_get_numerical_display()
{
    return Context() ? Context()->currentNumericalDisplay : nullptr;
}

void g5r_doc_set_tolerance_display_list(std::optional<std::vector<g5r_TolDisplay>> table)
{
    if (g5r_DocContext* context = Context()) {
        context->toleranceDisplays = std::move(table);
    }
}

// The index counts from 0, and one out of range gives null just as a missing table does.
const g5r_TolDisplay* g5r_doc_get_tolerance_display(int index)
{
    const g5r_DocContext* context = Context();
    if (!context || !context->toleranceDisplays || index < 0 ||
        index >= static_cast<int>(context->toleranceDisplays->size())) {
        return nullptr;
    }
    return &(*context->toleranceDisplays)[static_cast<std::size_t>(index)];
}

void g5r_doc_set_dress_up_symbols(std::optional<g5r_DressUpSymbols> symbols)
{
    if (g5r_DocContext* context = Context()) {
        context->dressUpSymbols = std::move(symbols);
    }
}

const g5r_DressUpSymbols* g5r_doc_get_dress_up_symbols()
{
    const g5r_DocContext* context = Context();
    return context && context->dressUpSymbols ? &*context->dressUpSymbols : nullptr;
}

void g5r_doc_set_dim_symbol_sizes(std::optional<g5r_DrwStyleValues> sizes)
{
    if (g5r_DocContext* context = Context()) {
        context->dimSymbolSizes = std::move(sizes);
    }
}

const g5r_DrwStyleValues* g5r_doc_get_dim_symbol_sizes()
{
    const g5r_DocContext* context = Context();
    return context && context->dimSymbolSizes ? &*context->dimSymbolSizes : nullptr;
}

// Takes ownership and destroys the filters held before. Passing null removes filtering, after
// which g5r_doc_is_entity_visible accepts every layer.
void g5r_doc_set_layer_filters(std::unique_ptr<g5r_LayerVisibility> filters)
{
    if (g5r_DocContext* context = Context()) {
        context->layerFilters = std::move(filters);
    }
}

const g5r_LayerVisibility* g5r_doc_get_layer_filters()
{
    return Context() ? Context()->layerFilters.get() : nullptr;
}

g5r_ModelHeader* g5r_doc_model_header() { return Context() ? &Context()->modelHeader : nullptr; }

bool g5r_doc_is_entity_visible(std::int32_t layer)
{
    const g5r_LayerVisibility* filters = g5r_doc_get_layer_filters();
    return !filters || filters->IsLayerVisible(layer);
}

std::int32_t g5r_get_entity_number_1() { return -1; }

std::int32_t g5r_get_entity_number_2() { return -1; }

std::int32_t g5r_get_entity_number_3() { return -1; }

std::int32_t g5r_get_entity_number_4() { return -1; }

// Collects stream ids from the current container: the document's own set at index 0, then one set
// per 2D component. Two components therefore give three sets, at indexes 0 to 2.
int g5r_doc_build_stream_sets(int kind)
{
    auto& state = g5r_v5_state();
    // Sets already built are kept and `kind` is ignored, so g5r_doc_free_stream_sets must run
    // before sets are built for another container.
    if (state.streamSets) {
        return 0;
    }
    state.streamSets.emplace();
    const g5r_Container* directory = state.current;
    if (!directory) {
        return -1;
    }
    state.streamSetsDirectory = directory;
    // -1 marks a stream type the container does not have.
    auto idOf = [directory](std::int32_t type) {
        const g5r_ContainerStream* stream = g5r_container_find_stream(directory, type);
        return stream ? stream->id : -1;
    };
    g5r_StreamSet first;
    // Kind 3 looks for the DRW stream types and fills three fields; product, ttrs and cgr keep
    // their defaults.
    if (kind == 3) {
        first.spec = idOf(BLOCK_DRW_CONT);
        first.cgm = idOf(BLOCK_DRW_CGM_GEOM_CONT);
        first.corresp = idOf(BLOCK_DRW_CORRESP_CONT);
    } else {
        first.spec = idOf(BLOCK_CST_CONT);
        first.product = idOf(BLOCK_PROD_CONT);
        first.ttrs = idOf(BLOCK_TTRS_CONT);
        first.cgm = idOf(BLOCK_CGM_CONT);
        first.cgr = idOf(BLOCK_CGR_CONT);
        first.corresp = idOf(BLOCK_CORRESP_CONT);
    }
    state.streamSets->push_back(first);
    std::vector<g5r_ContainerStream*> components;
    g5r_container_collect_streams_of_type(directory, BLOCK_SPEC_2D_COMPONENT, components);
    for (const g5r_ContainerStream* component : components) {
        g5r_StreamSet set;
        set.spec = component->id;
        for (int i = 0; i < component->SubStreamCount(); ++i) {
            const g5r_ContainerStream* sub = component->GetSubStream(i, directory);
            if (!sub) {
                continue;
            }
            // If several substreams share a type, the last one found supplies the id.
            if (sub->streamType == BLOCK_CGM_2D_COMPONENT) {
                set.cgm = sub->id;
            } else if (sub->streamType == BLOCK_CORRESP_2D_COMPONENT) {
                set.corresp = sub->id;
            }
        }
        // Added even when no matching substream was found, so component n stays at index n + 1,
        // counting components from 0.
        state.streamSets->push_back(set);
    }
    return 0;
}

// Copies the set out; on a bad index or before a build, `set` is left as it was.
int g5r_doc_get_stream_set(int index, g5r_StreamSet& set)
{
    const auto& sets = g5r_v5_state().streamSets;
    if (!sets || index < 0 || index >= static_cast<int>(sets->size())) {
        return -1;
    }
    set = (*sets)[index];
    return 0;
}

// The sets hold only ids, so the container's streams are unaffected. Clearing the optional is what
// allows the next build to run.
int g5r_doc_free_stream_sets()
{
    auto& state = g5r_v5_state();
    state.streamSets.reset();
    state.streamSetsDirectory = nullptr;
    return 0;
}
