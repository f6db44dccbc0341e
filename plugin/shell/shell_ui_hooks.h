// What the shell asks of the plug-in's user-interface folder, which is built
// on the shell: that folder registers its functions here when the module is
// loaded. Without them the shell goes on and the windows are not shown.
#pragma once

#include <memory>
#include <string_view>

#include "platform/ui/dialog.h"
#include "plugin/shell/v4_service.h"

struct ShellUiHooks {
    // Opens the debug window (or opens it again).
    void (*show_debug_window)() = nullptr;
    // The classes of the settings sheet's pages: a new page of the named
    // class, or null for a class the folder does not have.
    std::unique_ptr<rivu::ui::Dialog> (*make_settings_page)(std::string_view page_class) = nullptr;
    // The questions of a V4 read; members stay null without the folder.
    Cat4ReadCallbacks v4_read;
};

// The registered hooks; they outlive every reset of the shell.
ShellUiHooks& shell_ui_hooks();
void RegisterShellUiHooks(const ShellUiHooks& hooks);
