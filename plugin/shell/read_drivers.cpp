/*
 * Picks the reader for a CATIA file, runs it and keeps the outcome for callers to ask about
 * afterwards. cat_OpenAndRead takes the path from its caller or from the file dialog, checks that
 * it can be opened and then goes by the extension: V5 types go to cat_ReadV5File and the
 * registered hooks, drawings to a refusal that describes them, and the rest to the V4 service. The
 * outcome goes into read_driver_state(), which cat_OpenAndRead resets first and the cat_GetLast
 * functions read. After a read both readers end in AfterImport, which saves the settings and names
 * the document.
 */
#include "plugin/shell/read_drivers.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/host/host_app.h"
#include "platform/host/host_db.h"
#include "platform/host/host_state.h"
#include "platform/ui/ui_service.h"
#include "plugin/shell/catia_tree_page.h"
#include "plugin/shell/entry_guard.h"
#include "plugin/shell/import_logs.h"
#include "plugin/shell/mc_messages.h"
#include "plugin/shell/mc_tools.h"
#include "plugin/shell/message_boxes.h"
#include "plugin/shell/named_streams.h"
#include "plugin/shell/read_driver_hooks.h"
#include "plugin/shell/settings.h"
#include "plugin/shell/settings_file.h"
#include "plugin/shell/shell_ui_hooks.h"
#include "plugin/shell/v4_service.h"

namespace {

constexpr const char* kSection = "cat_rw5";
constexpr unsigned kWarning = rivu::ui::MB_ICONWARNING;

std::string Upper(std::string text)
{
    // toupper takes only unsigned char values and EOF, so a plain char that is negative must be
    // converted first.
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

std::string Extension(const std::string& path)
{
    const std::size_t slash = path.find_last_of("/\\");
    const std::size_t dot = path.rfind('.');
    // A dot before the last slash belongs to a folder: "parts.old/wing" has no extension, while
    // "parts.old/wing.cgr" gives ".cgr", dot included.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return "";
    return path.substr(dot);
}

std::string FileName(const std::string& path)
{
    const std::size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string Folder(const std::string& path)
{
    const std::size_t slash = path.find_last_of("/\\");
    // The closing slash stays: "in/wing.cgr" gives "in/", and a bare file name gives an empty
    // folder.
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// A message used as a format with one text argument.
std::string Formatted(const std::string& format, const std::string& argument)
{
    // The first call only measures. Its count leaves out the terminating null, hence the + 1 in
    // the second call. The format may hold one conversion at most, and that must be %s, because
    // one string is all that is passed.
    const int n = std::snprintf(nullptr, 0, format.c_str(), argument.c_str());
    if (n <= 0) return format;
    std::string text(static_cast<std::size_t>(n), '\0');
    std::snprintf(text.data(), text.size() + 1, format.c_str(), argument.c_str());
    return text;
}

int Box(const std::string& caption, const std::string& text, unsigned type)
{
    rivu::ui::MessageBoxRequest request;
    request.caption = caption;
    request.text = text;
    request.type = type;
    return rivu::ui::CurrentService()->MessageBox(request);
}

// Result 0 marks a refusal; a V5 import that ran and failed stores its own negative code instead.
void Refuse(const std::string& reason)
{
    read_driver_state().result = 0;
    read_driver_state().reason = reason;
}

void StoreReadPath(const std::string& path)
{
    MainSettings* main = GetMainSettings();
    // The folder is kept only if the user wants the last path remembered. It is saved before the
    // file is read, so it stays even when the file is then refused.
    if (main->read_use_last_path == 0) return;
    main->read_file_path = Folder(path);
    SaveSettingsFile();
}

std::string UserLogPath() { return std::string(mc_AppDataPath()) + "zendrix5.log"; }

// A file refused before any reader ran leaves its reason in the user's log
// too, as an import that failed does.
void LogRefusal(const char* path)
{
    const ReadDriverState& state = read_driver_state();
    // A V5 import that failed has a negative result and is skipped here, as its log is copied by
    // cat_ReadV5File. A read without a given path is not logged either, nor is a cancelled one.
    if (path == nullptr || *path == '\0' || state.result != 0 || state.reason.empty() ||
        state.reason == "cancelled")
        return;
    const bool append = GetMainSettings()->append_new_log != 0;
    std::FILE* log = std::fopen(UserLogPath().c_str(), append ? "a" : "w");
    if (log == nullptr) return;
    std::fprintf(log, "%s: not imported: %s\n", path, state.reason.c_str());
    std::fclose(log);
}

void ClearAddinDatabase()
{
    const V5ImportHooks& hooks = v5_import_hooks();
    if (hooks.clear_addin_database) hooks.clear_addin_database();
}

}  // namespace

ReadDriverState& read_driver_state()
{
    static ReadDriverState state;
    return state;
}

V5ImportHooks& v5_import_hooks()
{
    // Built on first use, so a module that registers its hooks during static initialisation finds
    // the object whatever order the files are initialised in.
    static V5ImportHooks hooks;
    return hooks;
}

// The whole set is replaced: a hook left empty in the new set is empty afterwards, even if an
// earlier registration had filled it.
void RegisterV5ImportHooks(const V5ImportHooks& hooks) { v5_import_hooks() = hooks; }

void ResetDatabase()
{
    dbinit();
    ClearAddinDatabase();
    repaint_graphics();
}

void PromptClearDatabase()
{
    // An empty host database needs no question, but the add-in's database is emptied all the same
    // so that the two stay in step. Answering No keeps both, and the import then adds to what is
    // there. The tree page is cleared in every case.
    if (mc_IsDataBaseEmpty()) {
        ClearAddinDatabase();
    } else {
        if (cat_MessageBoxLines(kSection, 10100, {10101}, kWarning | rivu::ui::MB_YESNO) ==
            rivu::ui::IDYES) {
            ResetDatabase();
        }
    }
    cat_ClearCatiaTreePage();
}

void PromptClearDatabaseIfNeeded(bool merge)
{
    if (!merge) PromptClearDatabase();
}

// "Orvantis" and "wing" give "Orvantis - wing"; without a file name the title is "Orvantis - No
// file name". The host's valid flag is set from the name even when there is no main window to
// carry the title.
void SetMainWindowTitle(const std::string& title, const std::string& file_name)
{
    std::string text;
    if (!title.empty()) text += title + " - ";
    if (!file_name.empty()) {
        text += file_name;
        host_state().geo_filename_valid = 1;
    } else {
        text += "No file name";
        host_state().geo_filename_valid = 0;
    }
    if (HostWindow* window = mc_GetMainWndHandle()) window->title = text;
}

void AfterImport(const std::string& path, bool database_had_entities)
{
    SaveSettingsFile();
    if (GetMainSettings()->auto_fit != 0) fit();
    if (GetMainSettings()->beep_after_operation != 0) {
        rivu::ui::CurrentService()->Beep(rivu::ui::MB_ICONINFORMATION);
    }
    // A database that already held entities keeps its document name. The readers also pass true
    // here when the read failed, so the flag really means "leave the name alone".
    if (database_had_entities) return;
    const std::string name = DocumentNameOf(path);
    std::snprintf(host_state().geo_filename, sizeof host_state().geo_filename, "%s", name.c_str());
    SetMainWindowTitle("Orvantis", host_state().geo_filename);
}

std::string DocumentNameOf(const std::string& path)
{
    char folder[260] = {}, name[260] = {}, extension[260] = {};
    reduce_filename(path.c_str(), folder, name, extension);
    add_prefix_suffix(name, folder, host_state().mc_suffix);
    return name;
}

namespace {

// A log that cannot be written (a full disk, a folder that is not
// writable) is said on the terminal; the import goes on without it.
void CopyLog(const V5ImportHooks& hooks, const std::string& target, bool append)
{
    // Cleared first so that an error left by an earlier call is not blamed on this copy, and saved
    // right after the copy because the next call may change it.
    errno = 0;
    const int copied = hooks.copy_log(target, append);
    const int error = errno;
    std::string failure = mc_TakeWriteFailure();
    // Both signs are needed: a copy that returns 0 is still reported if a write failure was noted.
    if (copied == 0 && failure.empty()) return;
    if (failure.empty()) {
        // An import that logged nothing has nothing to copy.
        if (!mc_CheckInputFile(import_log_state().session_log.c_str(), nullptr)) return;
        // EIO stands in when the copy failed without setting errno, so the text does not give
        // "Success" as the reason.
        failure = target + ": " + std::strerror(error != 0 ? error : EIO);
    }
    Box("Log",
        "The import's log could not be written (" + failure + "). The import goes on without it.",
        kWarning);
}

}  // namespace

void cat_ReadV5File(const std::string& path, bool merge, bool batch, CProgressIntf* shown)
{
    V5ImportHooks& hooks = v5_import_hooks();
    bool had_entities = false;
    if (!batch) {
        PromptClearDatabaseIfNeeded(merge);
        // Asked after the prompt, so a database the user has just agreed to empty counts as empty.
        // In batch mode the flag stays false and each file that is read gives the document its
        // name.
        had_entities = !mc_IsDataBaseEmpty();
    }
    if (!hooks.import_file) {
        Refuse("the V5 import is not available");
        return;
    }
    if (hooks.reset_state) hooks.reset_state();
    // The returned text is dropped on purpose: a write failure noted before this import must not
    // show up in CopyLog as one of its own.
    mc_TakeWriteFailure();
    // Not used again by name, but it keeps the progress window alive until the function returns;
    // dropping the variable would close the window before the import starts.
    std::shared_ptr<void> progress = hooks.prepare ? hooks.prepare(batch, shown) : nullptr;
    const int result = hooks.import_file(path, merge ? 1 : 0);
    const MainSettings* main = GetMainSettings();
    // A document not imported keeps its reasons in the log too.
    if (hooks.copy_log) {
        CopyLog(hooks, UserLogPath(), main->append_new_log != 0);
        if (main->create_log_file_for_each_imported_file != 0) CopyLog(hooks, path + ".log", false);
    }
    // Zero and above all count as success and are stored as 1, so callers need not know the
    // reader's positive codes. Negative codes are stored unchanged.
    if (result >= 0) {
        read_driver_state().result = 1;
        // An import that left something out says so to its caller.
        read_driver_state().reason = hooks.problems ? hooks.problems() : std::string();
        read_driver_state().faces_not_imported =
            hooks.faces_not_imported ? hooks.faces_not_imported() : 0;
        read_driver_state().shortfall = hooks.shortfall ? hooks.shortfall() : std::string();
        read_driver_state().handed_over =
            hooks.handed_over ? hooks.handed_over() : std::string();
    } else {
        read_driver_state().result = result;
        read_driver_state().reason = hooks.last_error ? hooks.last_error() : std::string();
        // Only -1 brings up a box; the other codes are left to the stored reason. The two messages
        // are joined before formatting, so the file name lands in whichever of them has the
        // placeholder.
        if (result == -1) {
            const std::string text = mc_GetMsg(kSection, 1561) + "\n" + mc_GetMsg(kSection, 1562);
            Box(mc_GetMsg(kSection, 1560), Formatted(text, FileName(path)), kWarning);
        }
    }
    // This has to follow both copies above, which are made from the import's logs.
    if (hooks.delete_temp_logs) hooks.delete_temp_logs();
    if (GetReadV5Settings()->load_mbd != 0) rebuild_graphics();
    // A document that could not be opened keeps its name: nothing came in.
    AfterImport(path, had_entities || result < 0);
}

bool cat_ReleaseKnown(int release)
{
    // Both ends of the range count as known.
    return release >= kOldestKnownRelease && release <= kNewestKnownRelease;
}

Cat4ReadCallbacks cat_V4ReadCallbacks(bool batch)
{
    // Without callbacks no question can hold up a batch run.
    if (batch) return {};
    Cat4ReadCallbacks callbacks = shell_ui_hooks().v4_read;
    // With automatic scaling the question is already answered. Only this local copy loses the
    // callback; the registered hooks keep theirs.
    if (GetMainSettings()->auto_scale_to_inches != 0) callbacks.AskScaling = nullptr;
    return callbacks;
}

void cat_ReadV4File(const std::string& path, bool merge, bool batch)
{
    ICat4ExportIntf* service = GetV4Service();
    bool had_entities = false;
    if (!batch) {
        PromptClearDatabaseIfNeeded(merge);
        had_entities = !mc_IsDataBaseEmpty();
    }
    if (service == nullptr) {
        Refuse("CATIA V4 support is not installed");
        return;
    }
    service->BeginRead();
    const Cat4ReadCallbacks callbacks = cat_V4ReadCallbacks(batch);
    // The service receives an address, so the callbacks sit in a named local that lives through
    // Read below rather than in a temporary.
    service->SetReadCallbacks(&callbacks);
    // Empties the outcome of the previous file, so that the refusal or shortfall looked at after
    // Read belongs to this one.
    SetV4ReadOutcome({});
    const int read = service->Read(path.c_str());
    const MainSettings* main = GetMainSettings();
    service->CopyLog(UserLogPath().c_str(), main->append_new_log);
    if (main->create_log_file_for_each_imported_file != 0) {
        service->CopyLog((path + ".log").c_str(), 0);
    }
    // The error log may go only after both copies have been taken.
    service->DeleteErrorLog();
    // What the plug-in refused, or what of the file did not come, is said.
    const Cat4ReadOutcome& outcome = GetV4ReadOutcome();
    // Only 1 counts as read. Any other value becomes a refusal with result 0, so unlike V5 the V4
    // code itself is not passed on.
    if (read == 1) {
        read_driver_state().result = 1;
        read_driver_state().shortfall = outcome.shortfall;
    } else {
        Refuse(outcome.refusal.empty() ? "the CATIA V4 plug-in did not read the file"
                                       : outcome.refusal);
    }
    AfterImport(path, had_entities || read != 1);
}

void cat_OpenAndRead(const char* given, bool merge)
{
    // Done before any way out of the function, so that a refusal or a cancelled dialog does not
    // leave the previous file's shortfall or face count behind.
    read_driver_state().reset();
    clearprompt();
    std::string path;
    if (given == nullptr || *given == '\0') {
        rivu::ui::FileDialogRequest request;
        request.initial_folder = GetMainSettings()->read_file_path;
        request.filters = {
            {"Catia V4 & V5 (*.CATPart;*.CATProduct;*.cgr;*.exp;*.cat;*.mod;*.mdl;*.model)",
             "*.CATPart;*.CATProduct;*.cgr;*.exp;*.cat;*.mod;*.mdl;*.model"},
            {"Catia V4 (*.exp;*.cat;*.mod;*.mdl;*.model)", "*.exp;*.cat;*.mod;*.mdl;*.model"},
            {"Catia V5 Part files (*.CATPart)", "*.CATPart"},
            {"Catia V5 Assembly files (*.CATProduct)", "*.CATProduct"},
            {"Catia V5 tessellated files (*.cgr)", "*.cgr"},
            {"*.*", "*.*"},
        };
        std::optional<std::string> chosen = rivu::ui::CurrentService()->OpenFile(request);
        if (!chosen) {
            Refuse("cancelled");
            return;
        }
        path = *chosen;
        // Only a file chosen in the dialog changes the remembered folder; a path handed in by a
        // caller does not.
        StoreReadPath(path);
    } else {
        path = given;
    }
    // Missing, unreadable, a folder or a pipe: said as the system says it,
    // before any reader opens (or waits on) the file.
    if (std::string why; !mc_CheckInputFile(path.c_str(), &why)) {
        Refuse("the file cannot be opened: " + why);
        return;
    }
    // Upper case makes the comparison independent of how the name is written: "wing.CATPart" and
    // "wing.catpart" both give ".CATPART".
    const std::string extension = Upper(Extension(path));
    if (extension == ".CATPART" || extension == ".CATPRODUCT" || extension == ".CGR" ||
        extension == ".NAVREP" || extension == ".3DREP" || extension == ".CATMATERIAL") {
        std::string release;
        int number = 0;
        const V5ImportHooks& hooks = v5_import_hooks();
        const int check = hooks.check_release ? hooks.check_release(path, &release, &number) : 0;
        // 2 goes straight to the import, and 1 does so if the number lies in the known range. Any
        // other value, including the 0 used when no hook is registered, ends in the refusal below.
        if (check == 2 || (check == 1 && cat_ReleaseKnown(number))) {
            cat_ReadV5File(path, merge, false);
        } else if (check == 1) {
            // A release the reader does not know: the user decides.
            const std::string text =
                Formatted(mc_GetMsg(kSection, 1511), release) + "\n" + mc_GetMsg(kSection, 1512);
            if (Box(mc_GetMsg(kSection, 1510), text, kWarning | rivu::ui::MB_YESNO) ==
                rivu::ui::IDYES) {
                cat_ReadV5File(path, merge, false);
            } else {
                Refuse("release " + release + " is not one the reader knows (not confirmed)");
            }
        } else {
            cat_MessageBoxLines(kSection, 1500, {1501, 1503}, kWarning);
            // A file that does not open is not a damaged document: say which.
            std::FILE* file = std::fopen(path.c_str(), "rb");
            // Read before fclose, which may change errno; it is used only when the file did not
            // open.
            const int error = errno;
            if (file != nullptr) std::fclose(file);
            // What the reader finds wrong in it, where it says.
            const std::string why = file != nullptr && hooks.why_no_release
                                        ? hooks.why_no_release(path)
                                        : std::string();
            Refuse(file != nullptr
                       ? "not a readable CATIA V5 document" + (why.empty() ? "" : ": " + why)
                       : "the file cannot be opened: " + std::string(std::strerror(error)));
        }
        return;
    }
    if (extension == ".CATDRAWING") {
        // A V5 container the import does not take: say what it is rather
        // than calling it a stranger to both releases.
        std::string release;
        int number = 0;
        const V5ImportHooks& hooks = v5_import_hooks();
        // Any value but 0 will do here, since the release is only quoted in the reason and not
        // checked against the known range.
        if (hooks.check_release && hooks.check_release(path, &release, &number) != 0) {
            // Said with what it holds, so the user knows what stays out.
            std::string why;
            const std::string held =
                hooks.describe_drawing ? hooks.describe_drawing(path, &why) : std::string();
            // If the hook returns "a drawing of 2 sheets, 7 views", the reason opens with those
            // words; if it returns nothing, the reason names the release and adds why the sheets
            // do not read, where that is known.
            if (!held.empty()) {
                Refuse(held + " (CATIA V5, release " + release + "): drawings are not imported");
            } else {
                Refuse("a CATIA V5 drawing of release " + release +
                       (why.empty() ? std::string() : " whose sheets do not read (" + why + ")") +
                       ": drawings are not imported");
            }
        } else {
            const std::string why = hooks.why_no_release ? hooks.why_no_release(path) : "";
            Refuse("not a readable CATIA V5 document" + (why.empty() ? "" : ": " + why));
        }
        return;
    }
    // Whatever is not V5 is asked of the V4 plug-in: a missing one is said.
    cat_WarnV4PluginMissing();
    ICat4ExportIntf* service = GetV4Service();
    // A missing service is treated like a file that is not V4, so both end in the same message and
    // refusal.
    const int check = service != nullptr ? service->CheckFile(path.c_str()) : kNotAV4File;
    if (check == kV4File) {
        cat_ReadV4File(path, merge, false);
        return;
    }
    if (check == kNotAV4File) {
        cat_MessageBoxLines(kSection, 1500, {1502, 1503}, kWarning);
        Refuse("not a CATIA V4 file, or CATIA V4 support is not installed");
    } else if (check == kV4FileUnreachable) {
        Box(mc_GetMsg(kSection, 1500),
            Formatted(mc_GetMsg(kSection, 1505), path) + "\n" + mc_GetMsg(kSection, 1503),
            kWarning);
        Refuse("the file cannot be found or cannot be read");
    } else {
        // Reached for any code other than the three named above; no box is shown, only the reason
        // is stored.
        Refuse("the type of the file could not be determined");
    }
}

extern "C" {

int mcxintf_Read()
{
    // The 0 returned here says nothing about the read; the outcome is in cat_GetLastReadResult.
    return GuardEntry("mcxintf_Read", 0, [] {
        cat_OpenAndRead(nullptr, false);
        return 0;
    });
}

bool cat_DoImport(const char* path, int merge)
{
    // True comes back even for a refused file, so a caller has to ask cat_GetLastReadResult: 1 is
    // read, 0 refused, negative a failed V5 import. LogRefusal must come after the read, because
    // it works from the state the read leaves.
    return GuardEntry("cat_DoImport", true, [&] {
        cat_OpenAndRead(path, merge != 0);
        LogRefusal(path);
        return true;
    });
}

int cat_GetLastReadResult(char* why, int size)
{
    const ReadDriverState& state = read_driver_state();
    // A null buffer or a size of 0 asks for the result alone. A longer reason is cut to size - 1
    // characters and still ends in a null.
    if (why != nullptr && size > 0)
        std::snprintf(why, static_cast<std::size_t>(size), "%s", state.reason.c_str());
    return state.result;
}

// Filled in only by a V5 import that went through; a V4 read does not set it.
int cat_GetLastReadFacesNotImported() { return read_driver_state().faces_not_imported; }

int cat_GetLastReadShortfall(char* what, int size)
{
    const std::string& shortfall = read_driver_state().shortfall;
    if (what != nullptr && size > 0)
        std::snprintf(what, static_cast<std::size_t>(size), "%s", shortfall.c_str());
    // The answer comes from the stored text, not from what was copied, so 1 is returned even if
    // the buffer was null or too small.
    return shortfall.empty() ? 0 : 1;
}

int cat_GetLastReadHandedOver(char* what, int size)
{
    // Only a V5 import that went through stores this text, and it stays until the next
    // cat_OpenAndRead resets the state.
    const std::string& handed = read_driver_state().handed_over;
    if (what != nullptr && size > 0)
        std::snprintf(what, static_cast<std::size_t>(size), "%s", handed.c_str());
    return handed.empty() ? 0 : 1;
}

}  // extern "C"
