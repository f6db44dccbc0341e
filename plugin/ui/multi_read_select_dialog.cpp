/*
 * Lets the user choose the files of a batch, parts or assemblies at a time. SetMode fills the list
 * with the candidates of one kind and notes in rows_ which candidate each row stands for. OK walks
 * both together and replaces the caller's list with the ticked candidates, so files of the kind
 * not shown drop out. The caller's list is held by reference and must outlive the dialog.
 */
#include "plugin/ui/multi_read_select_dialog.h"

#include "plugin/shell/mc_messages.h"
#include "plugin/shell/message_format.h"
#include "plugin/ui/dialog_widgets.h"

namespace {

constexpr const char* kSection = "cat_rw5";
constexpr int kTextBase = 11000;
constexpr int kTextControls[] = {CDlgMultiReadSelect::kGroup, CDlgMultiReadSelect::kParts,
                                 CDlgMultiReadSelect::kAssemblies};

std::string FileName(const std::string& path)
{
    // Cuts after the last slash of either kind, so in/sub\a.x gives a.x; a path without one is
    // returned whole.
    const std::size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

CDlgMultiReadSelect::CDlgMultiReadSelect(CatiaFileList& candidates)
    : CTooltipDialog(187, "CDlgMultiReadSelect"), candidates_(candidates)
{
    using rivu::ui::ControlKind;
    AddControl(kList, ControlKind::CheckList);
    AddControl(kGroup, ControlKind::Group);
    AddControl(kParts, ControlKind::Radio);
    AddControl(kAssemblies, ControlKind::Radio);
    AddControl(rivu::ui::IDOK, ControlKind::Button, "OK");
    AddControl(rivu::ui::IDCANCEL, ControlKind::Button, "Cancel");
}

void CDlgMultiReadSelect::OnInitDialog()
{
    cat_SetDialogTexts(*this, kTextBase, kTextControls, kSection, &tooltips_);
    SetText(rivu::ui::IDOK, mc_GetMsg(kSection, 11001));
    SetText(rivu::ui::IDCANCEL, mc_GetMsg(kSection, 11002));
    unsupported_format_ = mc_GetMsg(kSection, 11120);
    // Comes after unsupported_format_ is loaded, because filling the rows formats with it. mode_
    // still being kModeNone, the call is not taken for a repeat.
    SetMode(kModeParts);
}

void CDlgMultiReadSelect::SetMode(int mode)
{
    // Filling the list again would throw away the user's ticks, so a click on the mode already
    // shown changes nothing. Switching to the other mode and back does reset them.
    if (mode == mode_) return;
    mode_ = mode;
    SetChecked(kParts, mode == kModeParts);
    SetChecked(kAssemblies, mode == kModeAssemblies);
    rivu::ui::Control& list = *Find(kList);
    list.items.clear();
    rows_.clear();
    for (std::size_t i = 0; i < candidates_.size(); ++i) {
        const CCatiaFileInfo& file = *candidates_[i];
        if (file.product != (mode == kModeAssemblies)) continue;
        rivu::ui::ListItem item;
        // Column 0 the name; column 1, after a tab, why it cannot be converted.
        item.text = FileName(file.path);
        item.checked = file.supported;
        if (!file.supported) {
            item.text +=
                "\t" + FormatMessageText(unsupported_format_.c_str(), {file.release_text});
        }
        list.items.push_back(std::move(item));
        // With parts at candidates 0 and 2 and an assembly at 1, parts mode stores 0, 2: row 1
        // leads to candidate 2.
        rows_.push_back(i);
    }
}

void CDlgMultiReadSelect::OnCommand(int id)
{
    switch (id) {
        case kParts:
            SetMode(kModeParts);
            break;
        case kAssemblies:
            SetMode(kModeAssemblies);
            break;
        case rivu::ui::IDOK: {
            CatiaFileList chosen;
            const rivu::ui::Control& list = *Find(kList);
            for (std::size_t row = 0; row < rows_.size() && row < list.items.size(); ++row) {
                if (list.items[row].checked) chosen.push_back(candidates_[rows_[row]]);
            }
            // Replaced only after the loop, which still reads the old list; the indexes in rows_
            // no longer fit the list from here on.
            candidates_ = std::move(chosen);
            EndDialog(rivu::ui::IDOK);
            break;
        }
        default:
            Dialog::OnCommand(id);
            break;
    }
}
