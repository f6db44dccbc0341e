/*
 * Holds a single modeless debug window in a function-local static and shows it on request,
 * directly or through the shell's hook. Its button has the user pick an entity, asks the host
 * bridge for that entity's import text and shows it in a message box owned by the window.
 */
#include "plugin/ui/debug_window.h"

#include "platform/ui/ui_service.h"
#include "plugin/shell/shell_ui_hooks.h"
#include "plugin/ui/host_ui_bridge.h"

namespace {

struct DebugWindowState {
    std::shared_ptr<DlgDebug> window;

    void reset() { window.reset(); }
};

DebugWindowState& State()
{
    static DebugWindowState state;
    return state;
}

// The shell opens the window through its hook, from below this folder.
const bool kHooksRegistered = [] {
    // Runs during static initialization, so no explicit set-up call is needed for the hook.
    shell_ui_hooks().show_debug_window = ShowDebugDialog;
    return true;
}();

}  // namespace

DlgDebug::DlgDebug() : Dialog(204, "DlgDebug"), window_(rivu::ui::NewWindowId())
{
    rivu::ui::Control& button =
        AddControl(kGetInfo, rivu::ui::ControlKind::Button, "Get Entity Import Info");
    button.width = 100;
}

void DlgDebug::OnCommand(int id)
{
    if (id != kGetInfo) return;
    const std::shared_ptr<HostUiBridge> host = CurrentHostUiBridge();
    const void* entity = nullptr;
    // A pick that returns false ends the command without a message.
    if (!host->PickEntity("Select an imported entity", entity)) return;
    std::string text;
    host->EntityImportInfo(entity, text);
    rivu::ui::MessageBoxRequest request;
    request.caption = "Import entity info";
    request.text = text;
    request.type = rivu::ui::MB_ICONWARNING;
    request.owner = window_;
    rivu::ui::CurrentService()->MessageBox(request);
}

void ShowDebugDialog()
{
    DebugWindowState& state = State();
    // The new window is built before the assignment releases this pointer's hold on the previous
    // one.
    state.window = std::make_shared<DlgDebug>();
    state.window->ShowModeless();
}

DlgDebug* CurrentDebugDialog() { return State().window.get(); }

void ResetDebugDialog() { State().reset(); }
