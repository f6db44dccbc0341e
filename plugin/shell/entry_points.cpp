/*
 * Passes the host's calls on to the shell's modules, with the bodies that do work wrapped in
 * GuardEntry so that an exception becomes the entry's failure value. Texts go back to the host
 * through CopyText. The setting entries change the blocks in memory through SetSettingText first
 * and call SaveSettingsFile only once the values are accepted.
 */
#include "plugin/shell/entry_points.h"

#include <cstring>
#include <string>

#include "platform/ui/ui_service.h"
#include "platform/win/win_keyboard.h"
#include "plugin/shell/catia_tree_page.h"
#include "plugin/shell/debug_mode.h"
#include "plugin/shell/entry_guard.h"
#include "plugin/shell/help_file.h"
#include "plugin/shell/module_record.h"
#include "plugin/shell/plugin_startup.h"
#include "plugin/shell/settings.h"
#include "plugin/shell/settings_dialog.h"
#include "plugin/shell/settings_file.h"
#include "plugin/shell/shell_ui_hooks.h"

namespace {

constexpr int kNotifyDocumentOpened = 6;
constexpr int kNotifyDocumentCleared = 34;

int CopyText(const std::string& text, char* buffer, int size)
{
    if (buffer != nullptr && size > 0) {
        const std::size_t length = std::min(text.size(), static_cast<std::size_t>(size - 1));
        std::memcpy(buffer, text.data(), length);
        buffer[length] = '\0';
    }
    return static_cast<int>(text.size());
}

int SetSetting(const char* name, const char* value, char* why, int why_size)
{
    const std::string full = name != nullptr ? name : "";
    // Split at the first dot, so a further dot belongs to the key: "a.b.c" is section a, key b.c.
    const std::size_t dot = full.find('.');
    std::string reason;
    if (dot == std::string::npos || value == nullptr) {
        CopyText("a setting is named section.key and needs a value", why, why_size);
        return -1;
    }
    if (!SetSettingText(full.substr(0, dot), full.substr(dot + 1), value, &reason)) {
        CopyText(reason, why, why_size);
        return -1;
    }
    if (!SaveSettingsFile(&reason)) {
        CopyText(reason, why, why_size);
        return -2;
    }
    CopyText("", why, why_size);
    return 0;
}

int SetSettings(int count, const char* const* names, const char* const* values, char* why,
                int why_size)
{
    // Every value is tried on the blocks in memory; one refused puts them
    // back as they were, so that the file never holds half of a change.
    SettingsState& state = settings_state();
    const SettingsState before = state;
    std::string refused;
    int refusals = 0;
    for (int i = 0; i < count; ++i) {
        const std::string full = names != nullptr && names[i] != nullptr ? names[i] : "";
        const std::size_t dot = full.find('.');
        // Set anew on each pass, as the message for a name without a dot or a missing value;
        // otherwise SetSettingText receives it for its own reason.
        std::string reason = "a setting is named section.key and needs a value";
        if (dot != std::string::npos && values != nullptr && values[i] != nullptr &&
            SetSettingText(full.substr(0, dot), full.substr(dot + 1), values[i], &reason)) {
            continue;
        }
        // The loop goes on after a refusal so that why lists each refused setting. Of three
        // settings with the second refused, the result is 1 and the other two are undone as well.
        refused += full + " not set: " + reason + "\n";
        ++refusals;
    }
    if (refusals > 0) {
        state = before;
        CopyText(refused, why, why_size);
        return refusals;
    }
    std::string reason;
    if (count > 0 && !SaveSettingsFile(&reason)) {
        CopyText(reason, why, why_size);
        return -1;
    }
    CopyText("", why, why_size);
    return 0;
}

}  // namespace

extern "C" {

int m_open()
{
    return GuardEntry("m_open", -1, [] { return cat_OnOpen(); });
}

int m_close()
{
    return GuardEntry("m_close", -1, [] { return cat_OnClose(); });
}

int m_main() { return 0; }

int m_notify(int code)
{
    return GuardEntry("m_notify", 0, [code] {
        if (code == kNotifyDocumentOpened) cat_RefreshCatiaTreePage();
        if (code == kNotifyDocumentCleared) cat_ClearCatiaTreePage();
        return 0;
    });
}

int m_version() { return kPluginModuleRecord.protocol; }

int mcxintf_Settings()
{
    return GuardEntry("mcxintf_Settings", 0, [] {
        const auto ui = rivu::ui::CurrentService();
        // This number from the settings is what gets compared with dbgm_unlock_value, so the
        // settings themselves decide whether the keys below unlock the debug mode.
        const int magic = SettingsPointer()->dbgm_magic_number;
        // Ctrl is tested first, so with both keys held the sheet is not shown. The command ends
        // here even when the mode stays off or no hook is set.
        if (ui->KeyHeld(rivu::win::VK_CONTROL)) {
            if (SetDebugMode(magic) && shell_ui_hooks().show_debug_window != nullptr)
                shell_ui_hooks().show_debug_window();
            return 0;
        }
        if (ui->KeyHeld(rivu::win::VK_SHIFT)) SetDebugMode(magic);
        ShowSettingsDialog();
        return 0;
    });
}

int mcxintf_ViewLog()
{
    return GuardEntry("mcxintf_ViewLog", 0, [] { return EditFile(UserLogPath()); });
}

int mcxintf_Help()
{
    return GuardEntry("mcxintf_Help", 0, [] { return cat_OpenHelpFile(); });
}

bool cat_DoImportOptionsDialog()
{
    // The failure value is true as well, so the host gets the same answer when the dialog throws.
    return GuardEntry("cat_DoImportOptionsDialog", true, [] {
        ShowSettingsDialog();
        return true;
    });
}

int cat_GetVersionText(char* buffer, int size)
{
    return GuardEntry("cat_GetVersionText", -1,
                      [=] { return CopyText(GetVersionString(), buffer, size); });
}

int cat_GetSettingsText(char* buffer, int size)
{
    return GuardEntry("cat_GetSettingsText", -1,
                      [=] { return CopyText(SettingsText(), buffer, size); });
}

int cat_SetSetting(const char* name, const char* value, char* why, int why_size)
{
    return GuardEntry("cat_SetSetting", -1, [=] { return SetSetting(name, value, why, why_size); });
}

int cat_SetSettings(int count, const char* const* names, const char* const* values, char* why,
                    int why_size)
{
    return GuardEntry("cat_SetSettings", -1,
                      [=] { return SetSettings(count, names, values, why, why_size); });
}

}  // extern "C"
