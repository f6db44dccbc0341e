/*
 * Chooses which V4 service the drivers talk to and remembers how the last read ended. A working
 * service is handed in through SetCat4Exports, and cat_InitV4Plugin installs it only if the
 * plug-in library loads as well; otherwise the stand-by object inside the shared state is
 * installed. Whether the plug-in is missing is told by comparing the installed pointer with that
 * object's address. The service handed in is only pointed to and not freed here, so it must
 * outlive its use.
 */
#include "plugin/shell/v4_service.h"

#include "platform/ui/ui_types.h"
#include "plugin/shell/mc_tools.h"
#include "plugin/shell/message_boxes.h"
#include "plugin/shell/v4_plugin_loader.h"

namespace {

constexpr const char* kSection = "cat_rw5";
constexpr int kMissingCaption = 50;
constexpr int kMissingLine1 = 51;
constexpr int kMissingLine2 = 52;

struct V4ServiceState {
    ICat4ExportIntf* service = nullptr;
    ICat4ExportIntf* exports = nullptr;
    CCat4ExportsDummy dummy;
    Cat4ReadOutcome outcome;
    bool warned = false;

    // Also forgets the service handed in and the warning already given, so SetCat4Exports must be
    // called again before the next cat_InitV4Plugin for a working service to be installed.
    void reset() { *this = V4ServiceState(); }
};

V4ServiceState& State()
{
    static V4ServiceState state;
    return state;
}

void WarnMissingPlugin()
{
    cat_MessageBoxLines(kSection, kMissingCaption, {kMissingLine1, kMissingLine2},
                        rivu::ui::MB_ICONWARNING);
}

}  // namespace

int CCat4ExportsDummy::SetReadSettings(ReadV4Settings* block)
{
    // Only the pointer is kept, so the block stays the caller's and GetReadSettings returns that
    // same block.
    read_settings_ = block;
    return 0;
}

int CCat4ExportsDummy::SetWriteSettings(WriteV4Settings* block)
{
    write_settings_ = block;
    return 0;
}

ICat4ExportIntf* GetV4Service() { return State().service; }

ICat4ExportIntf* GetCat4Exports() { return State().exports; }

void SetCat4Exports(ICat4ExportIntf* exports) { State().exports = exports; }

void SetV4ReadOutcome(const Cat4ReadOutcome& outcome) { State().outcome = outcome; }

const Cat4ReadOutcome& GetV4ReadOutcome() { return State().outcome; }

std::string V4PluginPath(const std::string& app_path)
{
    // The folder must end in a separator: "/opt/host/" gives "/opt/host/chooks/CATIAv4Plugin.so",
    // while "/opt/host" would give "/opt/hostchooks/CATIAv4Plugin.so".
    return app_path + "chooks/CATIAv4Plugin.so";
}

void cat_InitV4Plugin()
{
    V4ServiceState& state = State();
    // The library is loaded before the service is tested, so with no service handed in it may be
    // loaded here and is released again below.
    if (cat_LoadV4Plugin(V4PluginPath(mc_AppPath())) && state.exports != nullptr) {
        state.service = state.exports;
        return;
    }
    // A library without a working service behind it is of no use.
    cat_UnloadV4Plugin();
    state.service = &state.dummy;
}

// Before cat_InitV4Plugin the service is null and this is false, so false alone does not mean that
// a service is there.
bool cat_V4PluginMissing() { return State().service == &State().dummy; }

void cat_WarnV4PluginMissing()
{
    V4ServiceState& state = State();
    if (state.service != &state.dummy || state.warned) return;
    // Set before the box is shown, so a call made while it is open does not bring up a second one.
    state.warned = true;
    WarnMissingPlugin();
}

void ResetV4Service() { State().reset(); }
