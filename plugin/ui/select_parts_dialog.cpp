/*
 * Lets the user tick the parts to read, working directly on the caller's list of names, which must
 * outlive the dialog. OnInitDialog makes one row per name, and OK replaces the list with the
 * ticked names in row order, possibly none. Cancel leaves the list as it was.
 */
#include "plugin/ui/select_parts_dialog.h"

#include "plugin/shell/mc_messages.h"

namespace {

constexpr const char* kSection = "cat_rw5";

}  // namespace

CDlgSelectParts::CDlgSelectParts(std::vector<std::string>& names,
                                 std::optional<std::vector<std::uint8_t>> readable, int mode)
    : Dialog(1101, "CDlgSelectParts"), names_(names), readable_(std::move(readable)), mode_(mode)
{
    using rivu::ui::ControlKind;
    AddControl(kList, ControlKind::CheckList);
    AddControl(kCheckAll, ControlKind::Button);
    AddControl(kUncheckAll, ControlKind::Button);
    AddControl(kWarning, ControlKind::Static);
    AddControl(kOk, ControlKind::Button, "OK");
    AddControl(kCancel, ControlKind::Button, "Cancel");
}

void CDlgSelectParts::OnInitDialog()
{
    SetCaption(mc_GetMsg(kSection, mode_ == 4 ? 4001 : 4002));
    SetText(kCheckAll, mc_GetMsg(kSection, 4005));
    SetText(kUncheckAll, mc_GetMsg(kSection, 4006));
    rivu::ui::Control& list = *Find(kList);
    for (std::size_t i = 0; i < names_.size(); ++i) {
        rivu::ui::ListItem item;
        item.text = names_[i];
        item.checked = true;
        if (readable_) {
            // A name beyond the end of the flags counts as unreadable: with three names and the
            // flags 1, 0 the first is ticked, and the other two are unticked and disabled.
            const bool readable = i < readable_->size() && (*readable_)[i] != 0;
            item.checked = readable;
            item.enabled = readable;
            // One unreadable part is enough for the warning below; nothing sets this back to true.
            if (!readable) all_readable_ = false;
        }
        list.items.push_back(std::move(item));
    }
    SetText(kWarning, all_readable_ ? std::string()
                                    : mc_GetMsg(kSection, 4010) + "\n" + mc_GetMsg(kSection, 4011));
}

void CDlgSelectParts::CheckAll(bool checked)
{
    for (rivu::ui::ListItem& item : Find(kList)->items) item.checked = checked;
}

void CDlgSelectParts::OnCommand(int id)
{
    switch (id) {
        case kCheckAll:
            CheckAll(true);
            break;
        case kUncheckAll:
            CheckAll(false);
            break;
        case kOk: {
            std::vector<std::string> chosen;
            for (const rivu::ui::ListItem& item : Find(kList)->items) {
                if (item.checked) chosen.push_back(item.text);
            }
            // Stored before EndDialog, so the caller finds the shortened list when DoModal
            // returns. Rows are copied by text, so equal names stay as often as they are ticked.
            names_ = std::move(chosen);
            EndDialog(rivu::ui::IDOK);
            break;
        }
        case kCancel:
            EndDialog(rivu::ui::IDCANCEL);
            break;
        default:
            break;
    }
}
