#include "plugin/import_v5/cat5_import_driver.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>

#include "kit/annotations/kit_view.h"
#include "kit/base/kit_status_names.h"
#include "kit/model/kit_api.h"
#include "kit/model/kit_component.h"
#include "kit/model/kit_main_doc.h"
#include "kit/model/kit_node.h"
#include "kit/model/kit_read_options.h"
#include "kit/model/kit_reading_context_diagnostics.h"
#include "kit/text/g5r_text_measure.h"
#include "kit/v5/g5r_container.h"
#include "kit/v5/g5r_release_probe.h"
#include "kit/v5_reader/g5r_catia_v5_reader.h"
#include "platform/host/host_app.h"
#include "platform/host/host_state.h"
#include "plugin/import_v5/cat5_attributes.h"
#include "plugin/import_v5/cat5_component_walk.h"
#include "plugin/import_v5/cat5_import_state.h"
#include "plugin/import_v5/cat5_log.h"
#include "plugin/import_v5/cat5_mbd_addin.h"
#include "plugin/import_v5/cat5_mbd_import.h"
#include "plugin/import_v5/cat5_material_library.h"
#include "plugin/import_v5/cat5_text.h"
#include "plugin/shell/import_logs.h"
#include "plugin/shell/mc_tools_state.h"
#include "plugin/shell/mc_axis_planes.h"
#include "plugin/shell/mc_tools.h"
#include "plugin/shell/settings.h"
#include "plugin/shell/user_abort.h"

namespace {

struct DriverState {
    std::string last_open_error;
    Cat5ReaderFactory reader_factory = nullptr;
};

DriverState& driver_state()
{
    static DriverState state;
    return state;
}

// Ends the API when the import leaves, also through an exception.
struct ApiOwner {
    Kit_API* api = nullptr;
    ~ApiOwner()
    {
        if (api != nullptr) Kit_API::EndAPI(api);
    }
};

// Ends the document before the API owner ends the API.
constexpr int kCat5NothingForTheHost = -3;

struct DocumentOwner {
    Kit_API* api = nullptr;
    Kit_SmartPtr<Kit_MainDoc> document;
    ~DocumentOwner()
    {
        if (api != nullptr && document) api->EndDocument(document);
    }
};

// The first import of a single part in a level of its own looks for an
// empty level from the host's main level of the time the plug-in loads.
const bool kImportLevelFromHost = [] {
    cat5_import_state().import_level = host_state().main_level;
    return true;
}();

}  // namespace

void cat5_SetReaderFactory(Cat5ReaderFactory factory) { driver_state().reader_factory = factory; }

const std::string& cat5_LastOpenError() { return driver_state().last_open_error; }

int cat5_ResetImportState()
{
    Cat5ImportState& state = cat5_import_state();
    state.callbacks = Cat5ImportCallbacks();
    cat5_log_state().ForgetProblems();
    state.ask_degraded_once = true;
    state.progress = nullptr;
    driver_state().last_open_error.clear();
    mbd_hand_over().reset();
    mbd_Init();
    const std::string& session = import_log_state().session_log;
    if (!session.empty()) std::remove(session.c_str());
    return 0;
}

void cat5_SetProgressIntf(CProgressIntf* progress) { cat5_import_state().progress = progress; }

int cat5_CheckV5Release(const std::string& path, std::string* text, int* number)
{
    std::int32_t release = 0;
    g5r_file_get_release(path, release);
    if (release <= 0) {
        if (text != nullptr) text->clear();
        return 0;
    }
    if (text != nullptr) *text = "R" + std::to_string(release);
    if (number != nullptr) *number = release;
    return release >= 7 && release <= 20 ? 2 : 1;
}

namespace {

// The reader keeps its work files in a folder of the data folder. One that
// cannot be made or written is said as what it is, with the system's
// reason, not blamed on the document being read.
std::string WorkFolderProblem(const std::string& work, Kit_ErrorStatus status, int error)
{
    const std::string folder = mc_AppDataPath();
    std::error_code made;
    if (!std::filesystem::is_directory(folder, made)) {
        // Tried again for the system's reason: the start-up's attempt said
        // it in a box that may have gone unseen.
        std::filesystem::create_directories(folder, made);
        if (made) return "the data folder " + folder + " could not be made: " + made.message();
    }
    std::string why = "the data folder " + folder + " cannot be written: the reader's work folder " +
                      work + (status == kitErrorOpenFiles ? " does not take files" : " could not be made");
    if (error != 0) why += std::string(": ") + std::strerror(error);
    return why;
}

// Makes the work folder and starts the reader in it; null, with why.
Kit_API* StartReader(std::string* why)
{
    const std::string work = std::string(mc_AppDataPath()) + "tmp";
    errno = 0;
    if (!CreateDirectoryIfDoesNotExist(work)) {
        *why = WorkFolderProblem(work, kitNoError, errno);
        return nullptr;
    }
    // The reader measures TrueType texts with the fonts of the user's folder.
    g5r_ttf_set_font_folder(GetReadV5Settings()->font_folder);
    Kit_ErrorStatus status = kitNoError;
    errno = 0;
    Kit_API* api = Kit_API::StartAPI(Kit_string(work.c_str()), status);
    if (api != nullptr) return api;
    const int error = errno;
    *why = status == kitErrorOpenFiles
               ? WorkFolderProblem(work, status, error)
               : "the reader could not start: " + Kit_ErrorStatusReason(status);
    return nullptr;
}

}  // namespace

std::string cat5_WhyNoRelease(const std::string& path)
{
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"),
                                                         &std::fclose);
    if (!file) return std::string();
    // Opened aside: the directory current before is current again after.
    g5r_DirectoryScope scope;
    if (g5r_container_open(file.get(), g5r_kOpenFile) != 0) return g5r_container_last_error();
    return "no release is written in it";
}

bool cat5_DescribeDrawing(const std::string& path, int& sheets, int& views, std::string& why)
{
    sheets = views = 0;
    why.clear();
    if (driver_state().reader_factory != nullptr) {
        driver_state().reader_factory();
    } else {
        g5r_catia_v5_reader_create();
    }
    ApiOwner api_owner;
    api_owner.api = StartReader(&why);
    if (api_owner.api == nullptr) return false;
    Kit_ErrorStatus status = kitNoError;
    DocumentOwner document;
    document.api = api_owner.api;
    kit_reading_diagnostics().Clear();
    status = api_owner.api->OpenDocument(Kit_string(path.c_str()), document.document);
    Kit_SmartPtr<Kit_Component> component =
        document.document ? document.document->GetRootComponent() : Kit_SmartPtr<Kit_Component>();
    Kit_SmartPtr<Kit_Node> root;
    if (status == kitNoError && component) status = api_owner.api->ReadComponent(component, root);
    for (int i = 0; status == kitNoError && root && i < root->GetNumChildren(); ++i) {
        const Kit_SmartPtr<Kit_Node> node = Kit_SmartPtr<Kit_Node>::CheckedCast(root->GetChild(i));
        if (!node || node->GetNodeType() != kitNodeDrawing) continue;
        ++sheets;
        if (const Kit_SmartPtr<Kit_Drawing> sheet = node->GetDrawing())
            views += static_cast<int>(sheet->GetViews().size());
    }
    if (component) api_owner.api->EndComponent(component);
    if (status == kitNoError && sheets > 0) return true;
    const auto& reports = kit_reading_diagnostics().Kept();
    why = !reports.empty()         ? reports.front().message
          : status != kitNoError ? Kit_ErrorStatusReason(status)
                                 : std::string("it holds no sheet");
    return false;
}

std::string cat5_FormatReleaseTitle(const std::string& path, int release)
{
    if (release == 0) return cat5_FormatFileTitle(path, nullptr);
    const std::string text = std::to_string(release);
    return cat5_FormatFileTitle(path, text.c_str());
}

bool cat5_SelectParts(const Cat5ComponentTreeStats& stats, std::vector<std::string>& names,
                      int* count, bool* abort)
{
    *abort = false;
    names.clear();
    for (const auto& [name, part] : stats.parts) names.push_back(name);
    const auto& ask = cat5_import_state().callbacks.ask_parts;
    if (stats.parts.size() <= 1 || ask == nullptr) {
        *count = 0;
        for (const auto& [name, part] : stats.parts) *count += part.count;
        return false;
    }
    std::vector<std::uint8_t> readable;
    for (const auto& [name, part] : stats.parts) {
        std::FILE* f = std::fopen(part.path.c_str(), "rb");
        readable.push_back(f != nullptr ? 1 : 0);
        if (f != nullptr) std::fclose(f);
    }
    ask(names, *abort, readable);
    if (*abort) {
        names.clear();
        *count = 0;
        return true;
    }
    *count = 0;
    for (const std::string& name : names) {
        const auto it = stats.parts.find(name);
        if (it != stats.parts.end()) *count += it->second.count;
    }
    return names.size() != stats.parts.size();
}

int cat5_ImportDocument(const std::string& path, int)
{
    Cat5ImportState& state = cat5_import_state();
    ReadV5Settings& s = cat5_Settings();
    // Tests put a reader of their own in the V5 slot; otherwise the kit's.
    if (driver_state().reader_factory != nullptr) {
        driver_state().reader_factory();
    } else {
        g5r_catia_v5_reader_create();
    }

    Kit_ErrorStatus status = kitNoError;
    ApiOwner api_owner;
    api_owner.api = StartReader(&driver_state().last_open_error);
    if (api_owner.api == nullptr) return -2;
    mc_AxisClear();
    mc_PlaneClear();
    state.color_map.Clear();
    state.unit_scale = 1.0;
    state.scaling_applied = false;
    if (!IsMetric()) {
        bool scale = true;
        if (state.callbacks.ask_scaling != nullptr) state.callbacks.ask_scaling(scale);
        if (scale) {
            state.unit_scale = kInchPerMillimetre;
            state.scaling_applied = true;
        }
    }

    DocumentOwner document;
    kit_reading_diagnostics().Clear();
    status = api_owner.api->OpenDocument(Kit_string(path.c_str()), document.document);
    if (status != kitNoError || !document.document) {
        std::string& reason = driver_state().last_open_error;
        // What the reader found says more than its status.
        const auto& reports = kit_reading_diagnostics().Kept();
        reason = status == kitErrorNoReader   ? std::string("no reader for this kind of file")
                 : status == kitErrorNoFormat ? std::string("not a document the kit reads")
                 : !reports.empty()           ? reports.front().message
                                              : Kit_ErrorStatusReason(status);
        cat5_LogReaderReports();
        document.document.Clear();
        return -1;
    }
    // Materials reach no host entity: a library says what it holds and
    // brings nothing.
    if (cat5_IsMaterialLibrary(path)) {
        driver_state().last_open_error =
            cat5_MaterialLibrarySummary(document.document->GetRootComponent()) +
            "; the import hands materials to no host entity";
        cat5_LogWarning("%s", driver_state().last_open_error.c_str());
        cat5_LogReaderReports();
        document.api = api_owner.api;
        return kCat5NothingForTheHost;
    }
    // What the open reported of a product is mostly about its linked
    // documents, which say so again as components that are not read: those
    // errors count once the walk shows they are not accounted for.
    int open_errors = 0;
    std::string first_open_error;
    for (const Kit_Diagnostic& report : kit_reading_diagnostics().Kept()) {
        if (report.severity != Kit_Severity::Error) continue;
        if (open_errors++ == 0) first_open_error = Kit_Diagnostics::Format(report);
    }
    first_open_error.erase(0, first_open_error.find(": ") + 2);
    cat5_LogReaderReports(false);
    document.api = api_owner.api;
    Kit_ReadOptions::SetBuildDimensionPresentation(1);

    Cat5ComponentTreeStats stats;
    stats.Walk(document.document);
    state.new_level_mode = s.merge_parts_in_user_defined_level != 0 && !stats.IsAssembly();
    Kit_SmartPtr<Kit_Component> root = document.document->GetRootComponent();
    state.document_name = root ? cat5_Text(root->GetName()) : "";
    if (mc_IsDataBaseEmpty()) {
        state.import_level = host_state().main_level;
    } else if (state.new_level_mode) {
        state.import_level = mc_FindNextEmptyLevel(state.import_level);
        if (state.callbacks.ask_level != nullptr) {
            state.callbacks.ask_level(state.import_level, state.document_name);
        }
    } else {
        state.import_level = host_state().main_level;
    }

    std::vector<std::string> names;
    int instances = 0;
    bool abort = false;
    const bool selection = cat5_SelectParts(stats, names, &instances, &abort);
    if (abort) throw UserAbortException();
    if (instances > 1) {
        cat5_ProgressStart(0);
        cat5_ProgressUpperText(stats.Title());
        cat5_ProgressUpperRange(instances);
    } else {
        cat5_ProgressStart(1);
    }
    std::string root_not_read;
    {
        Cat5ComponentTreeImporter importer;
        if (selection) importer.SetSelectedParts(names);
        importer.Walk(document.document);
        root_not_read = importer.root_not_read;
    }
    cat5_ProgressStop();
    Cat5LogState& logs = cat5_log_state();
    if (open_errors > 0 && !(stats.IsAssembly() && logs.components_not_read > 0)) {
        logs.read_errors += open_errors;
        logs.first_read_error = first_open_error;
    }
    // The product's own file could not be read: nothing of it came. (A part
    // that does not read says so below, with the count of its problems.)
    if (!root_not_read.empty() && stats.IsAssembly()) {
        driver_state().last_open_error = root_not_read;
        return -1;
    }
    // A part whose geometry the reader could not take has not been imported:
    // the reader's reason goes to the caller, not an empty success.
    if (!stats.IsAssembly() && !cat5_BroughtAny(cat5_log_state().totals) &&
        (cat5_log_state().errors > 0 || cat5_log_state().reader_reports > 0)) {
        driver_state().last_open_error =
            "no geometry came (" + cat5_ErrorFirstProblemsText() + ")";
        return -1;
    }
    if (s.load_color_table2 != 0) cat5_WriteColorTable();
    if (s.load_planes != 0) mc_PlaneCreateAll(s.plane_size);
    if (s.load_axis != 0) {
        if (state.callbacks.ask_axes != nullptr) {
            state.callbacks.ask_axes(s.axis_level, s.color_axis, s.axis_size);
        } else {
            mc_CreateAllAxis(s.axis_level, s.color_axis, s.axis_size, true);
        }
    }
    // A part that read cleanly and brought nothing says so in the log too,
    // as its import line does.
    if (!stats.IsAssembly() && !cat5_BroughtAny(cat5_log_state().totals) &&
        s.load_planes == 0 && s.load_axis == 0) {
        cat5_LogPrintf("%s: nothing imported: the document holds no geometry the import takes",
                       path.c_str());
    }
    // Notes whose characters had no stroke shape show boxes for them.
    if (mc_tools_state().note_boxed_chars > 0) {
        cat5_LogWarning("%d characters of notes shown as boxes: no stroke shape for them",
                        mc_tools_state().note_boxed_chars);
        mc_tools_state().note_boxed_chars = 0;
    }
    return 1;
}

int cat5_ImportFile(const std::string& path, int merge)
{
    try {
        return cat5_ImportDocument(path, merge);
    } catch (const UserAbortException&) {
        return 1;
    }
}
