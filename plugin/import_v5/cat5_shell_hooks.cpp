// The V5 import registers itself with the shell's read drivers, which are
// built below it, when the module is loaded.
#include <cstdint>
#include <exception>
#include <memory>
#include <string>

#include "kit/base/kit_status.h"
#include "kit/v5/g5r_release_probe.h"
#include "plugin/import_v5/cat5_import_driver.h"
#include "plugin/import_v5/cat5_import_state.h"
#include "plugin/import_v5/cat5_log.h"
#include "plugin/import_v5/cat5_text.h"
#include "plugin/import_v5/cat5_mbd_addin.h"
#include "plugin/import_v5/cat5_mbd_import.h"
#include "plugin/shell/read_driver_hooks.h"
#include "plugin/shell/settings.h"
#include "plugin/ui/file_progress.h"
#include "plugin/ui/import_callbacks.h"

namespace {

struct HookState {
    std::string failure;  // what escaped the last import
};

// Built on the first call, so it can be used whatever order the module's static objects are
// constructed in.
HookState& hook_state()
{
    static HookState state;
    return state;
}

// The caller must hold the returned pointer for the whole read: letting it go is what clears the
// import's pointer to the window, and deletes the window if it was made here.
std::shared_ptr<void> Prepare(bool batch, CProgressIntf* shown)
{
    // A batch shows the import in its own window; the import forgets it
    // when the read is over.
    if (shown != nullptr) {
        cat5_SetProgressIntf(shown);
        // The deleter leaves the window itself alone, since it belongs to the caller. The return
        // comes before the callbacks, which stay as they were.
        return std::shared_ptr<void>(shown, [](void*) { cat5_SetProgressIntf(nullptr); });
    }
    // The window goes with the last owner, and the import forgets it first.
    std::shared_ptr<CDlgFileProgressIntf> progress(new CDlgFileProgressIntf(),
                                                   [](CDlgFileProgressIntf* p) {
                                                       cat5_SetProgressIntf(nullptr);
                                                       delete p;
                                                   });
    cat5_SetProgressIntf(progress.get());
    Cat5ImportCallbacks& callbacks = cat5_import_state().callbacks;
    if (!batch) {
        callbacks.ask_level = cat_AskImportLevel;
        callbacks.ask_parts = cat_AskParts;
        callbacks.ask_scaling = cat_AskScaling;
        callbacks.ask_degraded_mode = cat_AskSolidDegradedMode;
        callbacks.ask_axes = cat_AskAxes;
    }
    // Has to follow the block above, which sets the question: with automatic scaling on, it is
    // taken out again.
    if (GetMainSettings()->auto_scale_to_inches != 0) callbacks.ask_scaling = nullptr;
    return progress;
}

// Gives back what cat5_ImportFile returns, or -1 when an exception stopped it; none is let through
// to the shell.
int ImportFile(const std::string& path, int merge)
{
    // Text left from the import before would otherwise be reported by last_error, which prefers it
    // to the open error.
    hook_state().failure.clear();
    try {
        return cat5_ImportFile(path, merge);
    } catch (const std::exception& error) {
        hook_state().failure = error.what();
    } catch (...) {
        hook_state().failure = "unknown error";
    }
    cat5_LogError("cat5_ImportFile - import stopped: %s", hook_state().failure.c_str());
    // After a throw the window's owner may live on, but the import must not go on reporting to it.
    cat5_SetProgressIntf(nullptr);
    return -1;
}

// The initializer does the work: it fills the hooks and registers them as the module loads. The
// value only gives it a variable to run for.
const bool kRegistered = [] {
    V5ImportHooks hooks;
    hooks.reset_state = cat5_ResetImportState;
    hooks.prepare = Prepare;
    hooks.import_file = ImportFile;
    hooks.copy_log = cat5_CopyLog;
    hooks.delete_temp_logs = cat5_DeleteTempLogs;
    hooks.clear_addin_database = mbd_ClearAddinDatabase;
    hooks.addin_reason = mbd_CheckAddinVersion;
    hooks.check_release = cat5_CheckV5Release;
    hooks.release_readable = [](const std::string& path) {
        std::int32_t release = 0;
        return g5r_file_get_release(path, release) == kitNoError;
    };
    hooks.why_no_release = cat5_WhyNoRelease;
    hooks.release_title = cat5_FormatReleaseTitle;
    // What the line says is written out: valid UTF-8 whatever the
    // document's bytes were.
    hooks.last_error = [] {
        return cat5_ValidUtf8(hook_state().failure.empty() ? cat5_LastOpenError()
                                                           : hook_state().failure);
    };
    hooks.problems = [] { return cat5_ValidUtf8(cat5_ProblemsText()); };
    hooks.faces_not_imported = [] { return cat5_log_state().faces_not_imported; };
    hooks.shortfall = [] { return cat5_ValidUtf8(cat5_ShortfallText()); };
    hooks.handed_over = cat5_HandedOverText;
    hooks.describe_drawing = [](const std::string& path, std::string* why) {
        int sheets = 0, views = 0;
        std::string reason;
        // An empty text means no description; why is optional and is written only on failure.
        if (!cat5_DescribeDrawing(path, sheets, views, reason)) {
            if (why != nullptr) *why = reason;
            return std::string();
        }
        const auto plural = [](int n, const char* what) {
            return std::to_string(n) + " " + what + (n == 1 ? "" : "s");
        };
        // One sheet with three views reads "a drawing of 1 sheet, 3 views".
        return "a drawing of " + plural(sheets, "sheet") + ", " + plural(views, "view");
    };
    RegisterV5ImportHooks(hooks);
    return true;
}();

}  // namespace
