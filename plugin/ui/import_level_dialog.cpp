/*
 * Asks for a level number and a level name. The constructor's values fill the two edits, and each
 * edit is copied back to its member when it loses focus. OK only closes the dialog, so the members
 * hold what the last focus change stored.
 */
#include "plugin/ui/import_level_dialog.h"

#include <limits>

#include "platform/ui/ui_service.h"
#include "plugin/ui/dialog_widgets.h"

namespace {

constexpr DialogTextEntry kTexts[] = {{1, 100}, {2, 101}, {3, 102}, {4, 1074}};

}  // namespace

CDlgSelectImportLevel::CDlgSelectImportLevel(std::int32_t level, std::string name)
    : Dialog(205, "CDlgSelectImportLevel"), level_(level), name_(std::move(name))
{
    using rivu::ui::ControlKind;
    AddControl(100, ControlKind::Static);
    AddControl(101, ControlKind::Static);
    AddControl(102, ControlKind::Static);
    AddControl(kLevelEdit, ControlKind::Edit);
    AddControl(kNameEdit, ControlKind::Edit);
    AddControl(kChooseLevel, ControlKind::Button);
    AddControl(rivu::ui::IDOK, ControlKind::Button, "OK");
    AddControl(kCancel, ControlKind::Button, "Cancel");
}

void CDlgSelectImportLevel::OnInitDialog()
{
    cat_SetDialogTexts(*this, 6000, kTexts, "cat_rw5", nullptr);
    WriteIntField(*this, kLevelEdit, level_);
    SetText(kNameEdit, name_);
}

void CDlgSelectImportLevel::OnKillFocus(int id)
{
    if (id == kLevelEdit) {
        // A level runs from 1 to 2147483647. A non-zero result means the entry was not taken, and
        // the edit is written again from level_ so that both agree.
        if (ReadIntField(*this, kLevelEdit, level_, 1, std::numeric_limits<std::int32_t>::max(),
                         true) != 0) {
            WriteIntField(*this, kLevelEdit, level_);
        }
    } else if (id == kNameEdit) {
        name_ = Text(kNameEdit);
    }
}

void CDlgSelectImportLevel::OnCommand(int id)
{
    if (id == kChooseLevel) {
        const std::optional<int> chosen = rivu::ui::CurrentService()->ChooseLevel(level_, Parent());
        if (chosen) {
            WriteIntField(*this, kLevelEdit, *chosen);
            // Sends the chosen number through the same range check as a typed one, which also
            // stores it in level_.
            OnKillFocus(kLevelEdit);
        }
    } else if (id == rivu::ui::IDOK) {
        EndDialog(rivu::ui::IDOK);
    } else if (id == kCancel) {
        EndDialog(rivu::ui::IDCANCEL);
    }
}
