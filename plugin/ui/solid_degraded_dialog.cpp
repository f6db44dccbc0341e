/*
 * Keeps the chosen mode and the ask-again flag in members, changes them on clicks and redraws
 * every choice from them, so the caller can read the result once the dialog has ended.
 */
#include "plugin/ui/solid_degraded_dialog.h"

namespace {

constexpr int kTextControls[] = {100, 105, 110, 200, 201, 202, 210};

}  // namespace

DlgSolidDegradedMode::DlgSolidDegradedMode(int mode, bool ask_again)
    : CTooltipDialog(182, "DlgSolidDegradedMode"), mode_(mode), ask_again_(ask_again)
{
    using rivu::ui::ControlKind;
    AddControl(kContinue, ControlKind::Button);
    AddControl(105, ControlKind::Static);
    AddControl(110, ControlKind::Group);
    AddControl(kFaces, ControlKind::Radio);
    AddControl(kSkip, ControlKind::Radio);
    AddControl(kStitch, ControlKind::Radio);
    AddControl(kDontAsk, ControlKind::Check);
}

void DlgSolidDegradedMode::OnInitDialog()
{
    cat_SetDialogTexts(*this, 9000, kTextControls, "cat_rw5", &tooltips_);
    ShowState();
}

void DlgSolidDegradedMode::ShowState()
{
    // A mode outside 0 to 2 leaves all three radios clear and is returned unchanged if none is
    // picked.
    SetChecked(kStitch, mode_ == 0);
    SetChecked(kFaces, mode_ == 1);
    SetChecked(kSkip, mode_ == 2);
    // The box shows the opposite of the flag: it is ticked while ask_again_ is false.
    SetChecked(kDontAsk, !ask_again_);
}

void DlgSolidDegradedMode::OnCommand(int id)
{
    switch (id) {
        case kStitch:
            mode_ = 0;
            break;
        case kFaces:
            mode_ = 1;
            break;
        case kSkip:
            mode_ = 2;
            break;
        case kDontAsk:
            ask_again_ = !ask_again_;
            break;
        case kContinue:
            EndDialog(rivu::ui::IDOK);
            return;
        default:
            return;
    }
    ShowState();
}
