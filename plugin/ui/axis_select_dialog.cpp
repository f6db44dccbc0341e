/*
 * Lets the user tick stored axis systems and set their size, level and colour, then has them
 * created. mc_AxisDialog copies names and create flags out of axis_plane_state(), runs the dialog
 * on the copies and writes the results back before creation. Size and level reach the members when
 * their field loses focus; single ticks reach the flags at OK. The dialog keeps a reference to the
 * flag vector, which must therefore outlive it.
 */
#include "plugin/ui/axis_select_dialog.h"

#include <limits>

#include "platform/host/host_state.h"
#include "platform/ui/ui_service.h"
#include "plugin/shell/mc_axis_planes.h"
#include "plugin/shell/settings.h"
#include "plugin/ui/dialog_widgets.h"
#include "plugin/ui/small_dialogs.h"

namespace {

constexpr int kTexts[] = {
    rivu::ui::IDOK, 10, 11, 12, CDlgAxisSelect::kSelectAll, CDlgAxisSelect::kDeselectAll};
constexpr double kMaxSize = 1e30;

}  // namespace

CDlgAxisSelect::CDlgAxisSelect(std::vector<std::string> names, std::vector<int>& create,
                               std::int32_t level, std::uint8_t colour, double size)
    : CTooltipDialog(138, "CDlgAxisSelect"),
      names_(std::move(names)),
      create_(create),
      level_(level),
      colour_(colour),
      size_(size)
{
    using rivu::ui::ControlKind;
    AddControl(kList, ControlKind::CheckList);
    AddControl(kSelectAll, ControlKind::Button);
    AddControl(kDeselectAll, ControlKind::Button);
    AddControl(kSize, ControlKind::Edit);
    AddControl(kLevel, ControlKind::Edit);
    AddControl(kColour, ControlKind::Button);
    AddControl(rivu::ui::IDOK, ControlKind::Button, "OK");
    for (int label : {10, 11, 12}) AddControl(label, ControlKind::Static);
}

void CDlgAxisSelect::OnInitDialog()
{
    cat_SetDialogTexts(*this, 22000, kTexts, "cat_rw5", &tooltips_);
    rivu::ui::Control& list = *Find(kList);
    for (std::size_t i = 0; i < names_.size(); ++i) {
        rivu::ui::ListItem item;
        item.text = names_[i];
        // A name without a matching flag is shown unticked.
        item.checked = i < create_.size() && create_[i] != 0;
        list.items.push_back(std::move(item));
    }
    WriteDoubleField(*this, kSize, size_, host_state().n_places_an);
    WriteIntField(*this, kLevel, level_);
}

void CDlgAxisSelect::OnKillFocus(int id)
{
    if (id == kSize) {
        // A nonzero return has the field written again from size_, so the text shown and the
        // member agree; the level below works alike.
        if (ReadDoubleField(*this, kSize, size_, 0.0, kMaxSize, true) != 0) {
            WriteDoubleField(*this, kSize, size_, host_state().n_places_an);
        }
    } else if (id == kLevel) {
        if (ReadIntField(*this, kLevel, level_, 0, std::numeric_limits<std::int32_t>::max(),
                         true) != 0) {
            WriteIntField(*this, kLevel, level_);
        }
    }
}

// Writes the list and the caller's flags together, so this choice holds even when the dialog is
// closed without OK, unlike single ticks.
void CDlgAxisSelect::SetAll(bool checked)
{
    for (rivu::ui::ListItem& item : Find(kList)->items) item.checked = checked;
    for (int& create : create_) create = checked ? 1 : 0;
}

void CDlgAxisSelect::OnCommand(int id)
{
    switch (id) {
        case kSelectAll:
            SetAll(true);
            break;
        case kDeselectAll:
            SetAll(false);
            break;
        case kColour:
            ClickColorSwatch(*this, colour_);
            break;
        case rivu::ui::IDOK: {
            const std::vector<rivu::ui::ListItem>& items = Find(kList)->items;
            // Both sizes bound the loop, since names and flags arrive as separate vectors.
            for (std::size_t i = 0; i < items.size() && i < create_.size(); ++i) {
                create_[i] = items[i].checked ? 1 : 0;
            }
            EndDialog(rivu::ui::IDOK);
            break;
        }
        default:
            Dialog::OnCommand(id);
            break;
    }
}

void CDlgAxisSelect::OnItemDoubleClick(int id, std::size_t index)
{
    if (id != kList) return;
    // The reference is used again after the modal rename dialog, so the list's items must not be
    // added to or removed meanwhile; index must be a valid row.
    rivu::ui::ListItem& item = Find(kList)->items[index];
    CDlgChangeViewName rename;
    rename.SetParent(Parent());
    rename.SetName(item.text);
    if (rename.DoModal() != rivu::ui::IDOK) return;
    // Shown in the list only: the stored axis keeps its name.
    item.text = rename.Name();
    // Only the tick in the list is set; the create flag follows at OK.
    item.checked = true;
}

void mc_AxisDialog(int& level, unsigned char& colour, double& size, rivu::ui::WindowId parent)
{
    std::vector<StoredAxis>& axes = axis_plane_state().axes;
    // Without stored axes the caller's level, colour and size stay untouched.
    if (axes.empty()) return;
    if (GetMainSettings()->beep_after_operation != 0) {
        rivu::ui::CurrentService()->Beep(rivu::ui::MB_ICONWARNING);
    }
    std::vector<std::string> names;
    std::vector<int> create;
    for (const StoredAxis& axis : axes) {
        names.push_back(axis.name);
        create.push_back(axis.create);
    }
    CDlgAxisSelect dialog(std::move(names), create, level, colour, size);
    dialog.SetParent(parent);
    dialog.DoModal();
    // However the dialog was closed, its values stand.
    level = dialog.Level();
    colour = dialog.Colour();
    size = dialog.Size();
    // The flags are not passed to mc_CreateAllAxis, so they have to be back in the stored axes
    // before the call.
    for (std::size_t i = 0; i < axes.size() && i < create.size(); ++i) axes[i].create = create[i];
    mc_CreateAllAxis(level, colour, size, true);
}
