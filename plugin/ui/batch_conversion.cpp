#include "plugin/ui/batch_conversion.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>

#include "platform/host/host_document.h"
#include "platform/host/host_db.h"
#include "platform/host/host_state.h"
#include "platform/ui/ui_service.h"
#include "plugin/shell/entry_guard.h"
#include "plugin/shell/mc_tools.h"
#include "plugin/shell/mc_messages.h"
#include "plugin/shell/read_driver_hooks.h"
#include "plugin/shell/read_drivers.h"
#include "plugin/shell/settings.h"
#include "plugin/shell/settings_file.h"
#include "plugin/ui/browse_directory.h"
#include "plugin/ui/multi_read_progress.h"
#include "plugin/ui/multi_read_select_dialog.h"

namespace {

constexpr const char* kSection = "cat_rw5";

struct BatchState {
    CatBatchObserver observer = nullptr;
    void* user = nullptr;
    bool subfolders = false;
    std::string passed_over;
    int passed_over_count = 0;
};

BatchState& batch_state()
{
    static BatchState state;
    return state;
}

std::string FileName(const std::string& path)
{
    return std::filesystem::path(path).filename().string();
}

// The folder as a folder path, with its final separator.
std::string AsFolder(std::string folder)
{
    if (!folder.empty() && folder.back() != '/' && folder.back() != '\\') folder += '/';
    return folder;
}

void Warn(const std::string& text)
{
    rivu::ui::MessageBoxRequest request;
    request.caption = mc_GetMsg(kSection, 13000);
    request.text = text;
    request.type = rivu::ui::MB_ICONWARNING;
    rivu::ui::CurrentService()->MessageBox(request);
}


// The chosen folders are remembered as folders: the folder itself, not the
// one that holds it.
void StoreFolder(std::int32_t use_last, std::string& setting, const std::string& folder)
{
    if (use_last == 0) return;
    setting = AsFolder(folder);
    SaveSettingsFile();
}

class Reporter {
public:
    void Report(const std::string& path, bool read, bool converted, const std::string& reason,
                const std::string& output)
    {
        const BatchState& state = batch_state();
        if (state.observer == nullptr) return;
        const CatBatchFileReport report{index_++,         path.c_str(),   read ? 1 : 0,
                                        converted ? 1 : 0, reason.c_str(), output.c_str()};
        state.observer(&report, state.user);
    }

private:
    int index_ = 0;
};

// The settings a run changes for its length, put back when it ends. They
// are the run's, not the user's: taken as what the file holds too, so that
// no save of the run writes them, and a run that is stopped leaves the
// user's values on disk.
class RunOverrides {
public:
    RunOverrides() : kept_(Values(settings_state())), kept_on_file_(settings_state().on_file)
    {
        SettingsState& state = settings_state();
        Override(state);
        Override(state.on_file);
    }
    ~RunOverrides()
    {
        SettingsState& state = settings_state();
        Apply(kept_, state);
        Apply(kept_on_file_, state.on_file);
    }
    RunOverrides(const RunOverrides&) = delete;
    RunOverrides& operator=(const RunOverrides&) = delete;

private:
    static SettingsBlocks Values(const SettingsState& state)
    {
        return SettingsBlocks{state.main, state.readv4, state.readv5, state.writev4};
    }
    template <typename Blocks>
    static void Override(Blocks& blocks)
    {
        blocks.main.append_new_log = 1;
        blocks.readv5.solid_degraded_mode = SDM_IMPORT_SOLID_FACES;
        blocks.main.beep_after_operation = 0;
    }
    // The three overridden values of from, into to.
    template <typename To>
    static void Apply(const SettingsBlocks& from, To& to)
    {
        to.main.append_new_log = from.main.append_new_log;
        to.readv5.solid_degraded_mode = from.readv5.solid_degraded_mode;
        to.main.beep_after_operation = from.main.beep_after_operation;
    }

    SettingsBlocks kept_;
    SettingsBlocks kept_on_file_;
};

// Whether the import brought anything: an entity of the host's kinds (the
// data entities that keep the CATIA tree are no geometry), or items the
// model-based-definition add-in took.
bool BroughtSomething()
{
    if (!read_driver_state().handed_over.empty()) return true;
    CEntityCursor cursor(SEL_ALIVE, ALL_ENTITY_KINDS);
    ent e;
    while (cursor.Next(&e)) {
        if (e.kind != ENT_DATA) return true;
    }
    return false;
}

// The folder of the target that mirrors the file's place under the source.
std::string TargetFolder(const CCatiaFileInfo& file, const MultiReadChoice& choice)
{
    std::error_code error;
    std::filesystem::path subfolder =
        std::filesystem::relative(file.path, choice.source, error).parent_path();
    if (error || subfolder.string().starts_with("..")) subfolder.clear();
    return AsFolder(AsFolder(choice.target) + subfolder.string());
}

// Saves the database as the host document output; the reason when it
// cannot.
std::string SaveConverted(const std::string& output)
{
    char error = 0;
    MFILE* file = m_fopen_hl(output.c_str(), "w+b", "", "cat_ReadMultiFiles", &error);
    std::string why;
    if (file == nullptr) {
        why = "the host document " + output + " cannot be created: " + host_last_error();
    } else {
        if (save_db(file, 0, &error, 0, 1) != 0 || error != 0) {
            why = "the host document " + output + " was not saved: " + host_last_error();
        }
        m_fclose(file);
    }
    return why;
}

// The documents a run has saved, each with the file it holds: two files
// whose names differ only in their extension or its case (A.CATPart and
// A.catpart, A.cgr) would make one document, the second replacing the first.
using SavedDocuments = std::map<std::string, std::string>;

// One file: imported into an empty database and saved, unless its
// document did not open or nothing could be read.
void ConvertFile(const CCatiaFileInfo& file, int index, const MultiReadChoice& choice,
                 CDlgMultiReadProgressIntf& progress, Reporter& reporter, SavedDocuments& saved)
{
    const std::string folder = TargetFolder(file, choice);
    const std::string output = folder + FileName(DocumentNameOf(file.path));
    // The first file keeps its document; the later one is not read.
    if (const auto first = saved.find(output); first != saved.end()) {
        reporter.Report(file.path, false, false,
                        "its host document would be " + output + ", which holds " +
                            FileName(first->second) +
                            " converted before it: rename one of them to convert both",
                        "");
        return;
    }
    ResetDatabase();
    read_driver_state().reset();
    const V5ImportHooks& hooks = v5_import_hooks();
    progress.SetFile(index, file.kind == CCatiaFileInfo::kV5Document && hooks.release_title
                                ? hooks.release_title(file.path, file.release_number)
                                : FileName(file.path));
    if (file.kind == CCatiaFileInfo::kV5Document) {
        cat_ReadV5File(file.path, false, true, &progress);
    } else {
        cat_ReadV4File(file.path, false, true);
    }
    const ReadDriverState& read = read_driver_state();
    if (read.result != 1) {
        // An empty document would pass for a converted file.
        reporter.Report(file.path, true, false,
                        read.reason.empty() ? "the document could not be read" : read.reason, "");
        return;
    }
    if (!BroughtSomething()) {
        // Nothing to convert: no empty document stands for the file.
        reporter.Report(file.path, true, false, "nothing imported", "");
        return;
    }
    if (folder != AsFolder(choice.target)) {
        std::error_code made;
        std::filesystem::create_directories(folder, made);
    }
    const std::string why = SaveConverted(output);
    if (why.empty()) saved.emplace(output, file.path);
    reporter.Report(file.path, true, why.empty(), why, why.empty() ? output : "");
}

}  // namespace

bool cat_ChooseMultiReadFiles(MultiReadChoice& choice)
{
    MainSettings* main = GetMainSettings();
    const std::optional<std::string> source = cat_BrowseForFolder(mc_GetMsg(kSection, 300), main->read_file_path);
    if (!source) return false;
    choice.source = *source;
    StoreFolder(main->read_use_last_path, main->read_file_path, *source);

    std::string why;
    const CatiaFileList files = ListFolderFiles(*source, batch_state().subfolders, &why);
    if (!why.empty()) {
        Warn(why);
        return false;
    }
    CatiaFileList candidates;
    for (const auto& file : files) {
        if (file->kind != CCatiaFileInfo::kOther) candidates.push_back(file);
    }
    CDlgMultiReadSelect select(candidates);
    if (select.DoModal() != rivu::ui::IDOK) return false;
    choice.mode = select.Mode();
    choice.chosen = candidates;
    // What cannot be converted is said, not passed over: the files of the
    // mode shown that are no candidates or whose release is not read.
    const bool products = choice.mode == CDlgMultiReadSelect::kModeAssemblies;
    // Files no batch takes, and the other mode's, are passed over.
    for (const auto& file : files) {
        if (!file->passed_over.empty()) {
            choice.passed.push_back(file);
        } else if (file->product != products) {
            file->passed_over = products ? "parts: a batch of parts takes them"
                                         : "products: a batch of assemblies takes them";
            choice.passed.push_back(file);
        } else if (!file->supported) {
            choice.refused.push_back(file);
        }
    }

    const std::optional<std::string> target = cat_BrowseForFolder(mc_GetMsg(kSection, 301), main->write_file_path);
    if (!target) return false;
    choice.target = *target;
    StoreFolder(main->write_use_last_path, main->write_file_path, *target);
    return true;
}

void cat_ReadMultiFiles()
{
    BatchState& state = batch_state();
    state.passed_over.clear();
    state.passed_over_count = 0;
    MultiReadChoice choice;
    if (!cat_ChooseMultiReadFiles(choice)) return;
    state.passed_over = PassedOverText(choice.passed, choice.source);
    state.passed_over_count = static_cast<int>(choice.passed.size());
    Reporter reporter;
    // The chosen files and those that cannot be converted, in name order,
    // each said once.
    CatiaFileList order = choice.refused;
    int converting = 0;
    for (const auto& file : choice.chosen) {
        if (!file->supported) continue;
        order.push_back(file);
        ++converting;
    }
    std::sort(order.begin(), order.end(),
              [](const auto& a, const auto& b) { return a->path < b->path; });
    if (converting == 0) {
        for (const auto& file : order) reporter.Report(file->path, false, false, file->reason, "");
        return;
    }

    CDlgMultiReadProgressIntf progress;
    progress.BeginBatch(converting);
    {
        RunOverrides overrides;
        SavedDocuments saved;
        int index = 0;
        bool stopped = false;
        for (const auto& file : order) {
            if (!file->supported) {
                reporter.Report(file->path, false, false, file->reason, "");
            } else if (stopped) {
                reporter.Report(file->path, false, false, "the batch conversion was stopped", "");
            } else {
                ConvertFile(*file, index++, choice, progress, reporter, saved);
                stopped = progress.IsCancelled();
            }
        }
        rivu::ui::CurrentService()->Beep(rivu::ui::MB_ICONINFORMATION);
    }
    progress.EndBatch();
}

extern "C" {

void cat_SetBatchObserver(CatBatchObserver observer, void* user)
{
    batch_state().observer = observer;
    batch_state().user = user;
}

void cat_SetBatchSubfolders(int walk) { batch_state().subfolders = walk != 0; }

int cat_GetBatchPassedOver(char* text, int size)
{
    const BatchState& state = batch_state();
    if (text != nullptr && size > 0)
        std::snprintf(text, static_cast<std::size_t>(size), "%s", state.passed_over.c_str());
    return state.passed_over_count;
}

int mcxintf_ReadMulti()
{
    return GuardEntry("mcxintf_ReadMulti", 0, [] {
        cat_ReadMultiFiles();
        return 0;
    });
}

}  // extern "C"
