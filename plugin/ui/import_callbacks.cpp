/*
 * Puts an import's questions to the user and hands the answers back through the caller's
 * variables. A question typically builds its dialog, parents it to the progress window, runs it
 * modally and then copies the result out. The V4 read driver comes in through shell hooks, whose
 * adapters turn its pointer arguments into the references used here. The only state kept between
 * calls is the last V4 scaling answer.
 */
#include "plugin/ui/import_callbacks.h"

#include "plugin/shell/settings.h"
#include "plugin/shell/settings_file.h"
#include "plugin/shell/shell_ui_hooks.h"
#include "plugin/shell/user_abort.h"
#include "plugin/ui/axis_select_dialog.h"
#include "plugin/ui/file_progress.h"
#include "plugin/ui/host_ui_bridge.h"
#include "plugin/ui/import_level_dialog.h"
#include "plugin/ui/scaling_dialog.h"
#include "plugin/ui/select_parts_dialog.h"
#include "plugin/ui/small_dialogs.h"
#include "plugin/ui/solid_degraded_dialog.h"

namespace {

struct ImportCallbackState {
    bool v4_scale = false;  // the last V4 scaling answer

    void reset() { v4_scale = false; }
};

ImportCallbackState& State()
{
    static ImportCallbackState state;
    return state;
}

// The V4 service's forms of the questions.
void SelectModels(std::vector<std::string>& names, bool* cancelled)
{
    bool answer = false;
    cat_AskPartsV4(names, answer);
    // The driver may pass no flag, so the answer is taken in a local first; the names themselves
    // are edited in place.
    if (cancelled != nullptr) *cancelled = answer;
}

void AskScalingV4(bool* scale, bool factor_25_4, int model_index)
{
    bool answer = false;
    // Asked for the first model only; the later ones take that answer.
    cat_AskScalingV4(answer, factor_25_4, model_index != 0);
    if (scale != nullptr) *scale = answer;
}

void AskAxesV4(int* level, std::uint8_t* colour, double* size)
{
    // With a pointer missing the question is not put at all, since cat_AskAxes takes references
    // and needs a real object behind each.
    if (level == nullptr || colour == nullptr || size == nullptr) return;
    cat_AskAxes(*level, *colour, *size);
}

// The shell's read driver reaches the questions through its hooks.
const bool kV4CallbacksRegistered = [] {
    // Runs while the constant is initialised, so the hooks are filled without an explicit call;
    // the bool only gives the lambda something to initialise.
    Cat4ReadCallbacks& callbacks = shell_ui_hooks().v4_read;
    callbacks.SelectModels = SelectModels;
    callbacks.AskScaling = AskScalingV4;
    callbacks.ShowComment = cat_ShowComment;
    callbacks.AskAxes = AskAxesV4;
    return true;
}();

}  // namespace

void cat_AskImportLevel(int& level, std::string& level_name)
{
    CDlgSelectImportLevel dialog(level, level_name);
    dialog.SetParent(GetFileProgressWnd());
    // Both outputs are written after this test, so a cancelled question leaves the caller's level
    // and name as they were.
    if (dialog.DoModal() != rivu::ui::IDOK) throw UserAbortException();
    level = dialog.Level();
    level_name = dialog.Name();
}

void cat_AskParts(std::vector<std::string>& part_names, bool& cancelled,
                  const std::vector<std::uint8_t>& readable)
{
    CDlgSelectParts dialog(part_names, readable, 5);
    dialog.SetParent(GetFileProgressWnd());
    // The dialog works on part_names itself: on OK the list is already cut down to the ticked
    // names when DoModal returns.
    cancelled = dialog.DoModal() != rivu::ui::IDOK;
}

void cat_AskScaling(bool& scale) { scale = AskScaling(true); }

void cat_AskAxes(int& level, unsigned char& colour, double& size)
{
    mc_AxisDialog(level, colour, size, GetFileProgressWnd());
}

void cat_AskSolidDegradedMode()
{
    ReadV5Settings& settings = *GetReadV5Settings();
    DlgSolidDegradedMode dialog(settings.solid_degraded_mode,
                                settings.solid_degraded_mode_ask_user != 0);
    dialog.SetParent(GetFileProgressWnd());
    // The result is not looked at: the mode and the ask-again flag are taken over and saved
    // however the dialog ends.
    dialog.DoModal();
    settings.solid_degraded_mode = dialog.Mode();
    settings.solid_degraded_mode_ask_user = dialog.AskAgain() ? 1 : 0;
    SaveSettingsFile();
}

void cat_AskPartsV4(std::vector<std::string>& part_names, bool& cancelled)
{
    // Without readable flags each model starts ticked and the warning stays empty.
    CDlgSelectParts dialog(part_names, std::nullopt, 4);
    dialog.SetParent(GetFileProgressWnd());
    cancelled = dialog.DoModal() != rivu::ui::IDOK;
}

void cat_AskScalingV4(bool& scale, bool model_in_inches, bool reuse)
{
    ImportCallbackState& state = State();
    // Model 0 asks and stores; models 1, 2 and so on pass reuse as true and get the stored answer.
    // Before a first question, or after a reset, that answer is false.
    if (!reuse) state.v4_scale = AskScaling(!model_in_inches);
    scale = state.v4_scale;
}

void cat_ShowComment(const std::string& comment)
{
    CDlgShowComment dialog(comment);
    dialog.SetParent(GetFileProgressWnd());
    dialog.DoModal();
}

bool AskScaling(bool part_in_mm)
{
    CDlgScalingSelection dialog(part_in_mm);
    dialog.DoModal();
    // Choice 2 changes the host instead of the part: with part_in_mm true the host goes to
    // millimetres. The result is then false, as it is for choice 1.
    if (dialog.Choice() == 2) CurrentHostUiBridge()->SetUnits(part_in_mm);
    return dialog.Choice() == 0;
}

void ResetImportCallbacks() { State().reset(); }
