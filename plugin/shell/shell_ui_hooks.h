// What the shell asks of the plug-in's user-interface folder, which is built
// on the shell: that folder registers its functions here when the module is
// loaded. Without them the shell goes on and the windows are not shown.
#pragma once

#include "plugin/shell/v4_service.h"

struct ShellUiHooks {
    // Opens the debug window (or opens it again).
    void (*show_debug_window)() = nullptr;
    // Runs a page of the settings sheet (in the sheet's order, the debug
    // page last).
    void (*run_settings_page)(int index) = nullptr;
    // The questions of a V4 read; members stay null without the folder.
    Cat4ReadCallbacks v4_read;
};

// The registered hooks; they outlive every reset of the shell.
ShellUiHooks& shell_ui_hooks();
void RegisterShellUiHooks(const ShellUiHooks& hooks);
