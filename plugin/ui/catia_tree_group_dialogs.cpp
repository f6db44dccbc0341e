/*
 * Two dialogs edit a tree's groups: one asks for a name, the other lists the groups and renames or
 * deletes the ticked one. Fill rebuilds the list from the tree's groups, so a list position serves
 * directly as a group index as long as Fill follows every change. A rename opens the name dialog
 * from within the list dialog and reads the answer through Name(). Both changes call SaveToFile at
 * once, so nothing waits for OK.
 */
#include "plugin/ui/catia_tree_group_dialogs.h"

#include "plugin/shell/mc_messages.h"

namespace {

constexpr const char* kSection = "cat_rw5";

}  // namespace

CDlgCatiaTreeNewGroup::CDlgCatiaTreeNewGroup(std::string name, std::string title)
    : Dialog(207, "CDlgCatiaTreeNewGroup"), name_(std::move(name)), title_(std::move(title))
{
    AddControl(kLabel, rivu::ui::ControlKind::Static);
    AddControl(kName, rivu::ui::ControlKind::Edit);
    AddControl(rivu::ui::IDOK, rivu::ui::ControlKind::Button);
    AddControl(rivu::ui::IDCANCEL, rivu::ui::ControlKind::Button);
}

void CDlgCatiaTreeNewGroup::OnInitDialog()
{
    SetCaption(title_.empty() ? mc_GetMsg(kSection, 23200) : title_);
    SetText(rivu::ui::IDOK, mc_GetMsg(kSection, 23210));
    SetText(rivu::ui::IDCANCEL, mc_GetMsg(kSection, 23211));
    SetText(kLabel, mc_GetMsg(kSection, 23212));
    SetText(kName, name_);
}

void CDlgCatiaTreeNewGroup::OnCommand(int id)
{
    // The edit's text is taken on OK alone, so after a cancel Name() still returns the name passed
    // in.
    if (id == rivu::ui::IDOK) name_ = Text(kName);
    Dialog::OnCommand(id);
}

CDlgCatiaTreeGroupEdit::CDlgCatiaTreeGroupEdit(std::shared_ptr<CCat5ConsTree> tree)
    : Dialog(208, "CDlgCatiaTreeGroupEdit"), tree_(std::move(tree))
{
    AddControl(kList, rivu::ui::ControlKind::CheckList);
    AddControl(kRename, rivu::ui::ControlKind::Button);
    AddControl(kDelete, rivu::ui::ControlKind::Button);
    AddControl(rivu::ui::IDOK, rivu::ui::ControlKind::Button);
}

void CDlgCatiaTreeGroupEdit::OnInitDialog()
{
    SetCaption(mc_GetMsg(kSection, 23300));
    SetText(rivu::ui::IDOK, mc_GetMsg(kSection, 23312));
    SetText(kRename, mc_GetMsg(kSection, 23310));
    SetText(kDelete, mc_GetMsg(kSection, 23311));
    Fill();
}

void CDlgCatiaTreeGroupEdit::Fill()
{
    std::vector<rivu::ui::ListItem>& items = Find(kList)->items;
    items.clear();
    if (!tree_) return;
    for (const auto& group : tree_->groups) {
        rivu::ui::ListItem item;
        // A null group still gets an entry, with empty text; skipping it would shift the later
        // positions away from their group indices.
        item.text = group ? group->name : std::string();
        items.push_back(std::move(item));
    }
}

// Returns the first ticked position, or -1 when nothing is ticked.
int CDlgCatiaTreeGroupEdit::Selected() const
{
    const std::vector<rivu::ui::ListItem>& items = Find(kList)->items;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (items[i].checked) return static_cast<int>(i);
    }
    return -1;
}

void CDlgCatiaTreeGroupEdit::OnItemChecked(int id, std::size_t index)
{
    std::vector<rivu::ui::ListItem>& items = Find(id)->items;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i != index) items[i].checked = false;
    }
}

void CDlgCatiaTreeGroupEdit::OnCommand(int id)
{
    const int selected = Selected();
    // Past this check a rename or delete has a tree and an index of at least 0, which the code
    // below relies on.
    if ((id == kRename || id == kDelete) && (selected < 0 || !tree_)) return;
    if (id == kRename) {
        const std::shared_ptr<CCat5TreeGroup> group = tree_->GetGroup(selected);
        if (!group) return;
        CDlgCatiaTreeNewGroup ask(group->name, mc_GetMsg(kSection, 23301));
        // An empty or unchanged name counts as a cancel, so nothing is saved.
        if (ask.DoModal() != rivu::ui::IDOK || ask.Name().empty() || ask.Name() == group->name) {
            return;
        }
        tree_->RenameGroup(selected, ask.Name());
        tree_->SaveToFile();
        Fill();
        return;
    }
    if (id == kDelete) {
        // Later groups move down by one: after deleting group 1, the old group 2 is group 1. Fill
        // must therefore run before the next command reads a position.
        tree_->groups.erase(tree_->groups.begin() + selected);
        tree_->SaveToFile();
        Fill();
        return;
    }
    Dialog::OnCommand(id);
}
