#include "plugin/shell/settings_dialog.h"

#include "plugin/shell/catia_tree_page.h"
#include "plugin/shell/debug_mode.h"
#include "plugin/shell/mc_messages.h"
#include "plugin/shell/settings.h"
#include "plugin/shell/settings_file.h"
#include "plugin/shell/shell_ui_hooks.h"

namespace {

constexpr const char* kSection = "cat_rw5";
constexpr const char* kLogoText = "Orvantis v3 MR3 SP1";

// Caption message of each page and the index of its parent page, -1 at
// the top level.
struct PageEntry {
    int caption;
    int parent;
};
constexpr PageEntry kPages[] = {
    {113, -1}, {112, -1}, {110, 1}, {111, 1}, {108, -1}, {110, 4}, {111, 4}, {114, -1},
};

std::string Caption(const PageEntry& page) { return mc_GetMsg(kSection, page.caption); }

struct SettingsCopy {
    MainSettings main;
    ReadV4Settings readv4;
    ReadV5Settings readv5;
    WriteV4Settings writev4;
};

SettingsCopy CopyBlocks()
{
    return {*GetMainSettings(), *GetReadV4Settings(), *GetReadV5Settings(), *GetWriteV4Settings()};
}

void RestoreBlocks(const SettingsCopy& copy)
{
    *GetMainSettings() = copy.main;
    *GetReadV4Settings() = copy.readv4;
    *GetReadV5Settings() = copy.readv5;
    *GetWriteV4Settings() = copy.writev4;
}

}  // namespace

CSettingsDialog::CSettingsDialog() : Dialog(0, "CSettingsDialog")
{
    AddControl(rivu::ui::IDOK, rivu::ui::ControlKind::Button, "OK");
    AddControl(rivu::ui::IDCANCEL, rivu::ui::ControlKind::Button, "Cancel");
}

void CSettingsDialog::SetSettingsText(std::string text)
{
    if (Find(kSettingsText) == nullptr) AddControl(kSettingsText, rivu::ui::ControlKind::Static);
    SetText(kSettingsText, std::move(text));
}

void CSettingsDialog::AddPage(const std::string& caption, const std::string& parent_caption)
{
    AddControl(next_page_++, rivu::ui::ControlKind::Button,
               parent_caption.empty() ? caption : parent_caption + " / " + caption);
}

void CSettingsDialog::OnCommand(int id)
{
    // A page picked in the tree opens; its changes are in the blocks at once.
    if (id >= kFirstPage && id < next_page_) {
        if (shell_ui_hooks().run_settings_page != nullptr) {
            shell_ui_hooks().run_settings_page(id - kFirstPage);
        }
        return;
    }
    Dialog::OnCommand(id);
}

bool ShowSettingsDialog()
{
    const SettingsCopy copy = CopyBlocks();

    CSettingsDialog sheet;
    sheet.SetText(rivu::ui::IDOK, mc_GetMsg(kSection, 104));
    sheet.SetText(rivu::ui::IDCANCEL, mc_GetMsg(kSection, 105));
    for (const PageEntry& page : kPages) {
        sheet.AddPage(Caption(page),
                      page.parent < 0 ? std::string() : Caption(kPages[page.parent]));
    }
    if (IsDebugMode()) sheet.AddPage("Debug");
    sheet.SetCaption(mc_GetMsg(kSection, 100));
    sheet.SetLogoText(kLogoText);
    sheet.SetSettingsText(SettingsText());

    const bool accepted = sheet.DoModal() == rivu::ui::IDOK;
    if (accepted) {
        SaveSettingsFile();
    } else {
        RestoreBlocks(copy);
    }

    if (GetReadV5Settings()->show_opmng_page != 0) {
        cat_AddCatiaTreePage();
    } else {
        cat_RemoveCatiaTreePage();
    }
    cat_ShowPageLogo(GetMainSettings()->hide_quilvane_logo == 0);
    return accepted;
}
