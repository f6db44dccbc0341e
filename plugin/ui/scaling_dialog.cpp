/*
 * Asks what to do with a part whose units differ from the host's. A radio's index in kRadios is
 * the choice itself, so the order of that array fixes what the callers of Choice get.
 */
#include "plugin/ui/scaling_dialog.h"

#include "plugin/shell/mc_messages.h"

namespace {

constexpr const char* kSection = "cat_rw5";
constexpr int kRadios[] = {CDlgScalingSelection::kScale, CDlgScalingSelection::kNoScale,
                           CDlgScalingSelection::kSwitchUnits};

}  // namespace

CDlgScalingSelection::CDlgScalingSelection(bool part_in_mm)
    : Dialog(203, "CDlgScalingSelection"), part_in_mm_(part_in_mm)
{
    using rivu::ui::ControlKind;
    AddControl(kText, ControlKind::Static);
    for (const int radio : kRadios) AddControl(radio, ControlKind::Radio);
    AddControl(rivu::ui::IDOK, ControlKind::Button, "OK");
}

void CDlgScalingSelection::OnInitDialog()
{
    SetCaption(mc_GetMsg(kSection, 2020));
    SetText(kText,
            mc_GetMsg(kSection, part_in_mm_ ? 2021 : 2022) + "\n" + mc_GetMsg(kSection, 2023));
    SetText(kScale, mc_GetMsg(kSection, 2025));
    SetText(kNoScale, mc_GetMsg(kSection, 2026));
    SetText(kSwitchUnits, mc_GetMsg(kSection, 2027));
    // Each showing starts from scaling, whatever was chosen in an earlier one.
    choice_ = 0;
    ShowChoice();
}

void CDlgScalingSelection::ShowChoice()
{
    // Sets all three radios, so the one ticked before is cleared.
    for (int i = 0; i < 3; ++i) SetChecked(kRadios[i], i == choice_);
}

void CDlgScalingSelection::OnCommand(int id)
{
    for (int i = 0; i < 3; ++i) {
        // A click on kNoScale matches at i = 1 and makes that the choice.
        if (id == kRadios[i]) {
            choice_ = i;
            ShowChoice();
            return;
        }
    }
    if (id == rivu::ui::IDOK) EndDialog(rivu::ui::IDOK);
}
