/*
 * Keeps one hook table, built on first use; registering replaces it whole.
 */
#include "plugin/shell/shell_ui_hooks.h"

ShellUiHooks& shell_ui_hooks()
{
    static ShellUiHooks hooks;
    return hooks;
}

void RegisterShellUiHooks(const ShellUiHooks& hooks) { shell_ui_hooks() = hooks; }
