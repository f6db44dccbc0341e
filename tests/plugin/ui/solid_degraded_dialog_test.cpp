/*
 * Checks the dialog that asks how to go on after a failed solid, both through
 * cat_AskSolidDegradedMode and as an object of its own. Through the callback, the answer has to
 * reach the V5 read settings and the settings file. Run alone, the dialog shows how its mode
 * buttons and its check turn clicks into Mode() and AskAgain().
 */
#include "plugin/ui/solid_degraded_dialog.h"

#include <gtest/gtest.h>

#include "plugin/shell/settings.h"
#include "plugin/shell/settings_file.h"
#include "plugin/ui/import_callbacks.h"
#include "tests/plugin/shell/plugin_test_fixture.h"

namespace {

using rivu::ui::DialogScript;
using Degraded = DlgSolidDegradedMode;

using SolidDegradedMode = PluginTest;

TEST_F(SolidDegradedMode, AnswerIsStoredAndWritten)
{
    UseMessages(MessageFileWriter()
                    .Section("cat_rw5")
                    .Message(9000, "Solid failed")
                    .Message(9100, "Continue")
                    .Message(9210, "Do not ask again;The answer is kept"));
    // Loading from the test's folder comes before the question, and the same folder is read again
    // at the end to find the stored answer.
    LoadSettingsFile({folder.Path(), {}});
    ui->QueueDialog(DialogScript{"DlgSolidDegradedMode", {}}
                        .Click(Degraded::kSkip)
                        .Click(Degraded::kDontAsk)
                        .Click(Degraded::kContinue));
    cat_AskSolidDegradedMode();
    EXPECT_EQ(GetReadV5Settings()->solid_degraded_mode, SDM_SKIP_SOLID);
    EXPECT_EQ(GetReadV5Settings()->solid_degraded_mode_ask_user, 0);

    const rivu::ui::Record shown = FirstDialog();
    EXPECT_EQ(shown.caption, "Solid failed");
    // The record shows the dialog as it opened, so the first mode is still checked here although
    // the script went on to choose kSkip.
    EXPECT_TRUE(ControlOf(shown, Degraded::kStitch).checked);  // the stored mode 0
    const rivu::ui::Control dont_ask = ControlOf(shown, Degraded::kDontAsk);
    EXPECT_FALSE(dont_ask.checked);
    EXPECT_EQ(dont_ask.text, "Do not ask again");
    EXPECT_EQ(dont_ask.tooltip, "The answer is kept");

    // The reset drops the answer held in memory, so the values checked below must come from the
    // file.
    ResetSettings();
    LoadSettingsFile({folder.Path(), {}});
    EXPECT_EQ(GetReadV5Settings()->solid_degraded_mode, SDM_SKIP_SOLID);
    EXPECT_EQ(GetReadV5Settings()->solid_degraded_mode_ask_user, 0);
}

TEST_F(SolidDegradedMode, ButtonsFollowTheClicks)
{
    struct Case {
        int click;
        int mode;
    };
    for (const Case c :
         {Case{Degraded::kStitch, 0}, Case{Degraded::kFaces, 1}, Case{Degraded::kSkip, 2}}) {
        // Each round starts from mode 2 with asking off, so one click on kDontAsk clears the check
        // and AskAgain() becomes true. The kSkip round clicks the button that is already on, which
        // has to stay on.
        Degraded dialog(2, false);
        ui->QueueDialog(DialogScript{}.Click(c.click).Click(Degraded::kDontAsk).End(2));
        dialog.DoModal();
        EXPECT_EQ(dialog.Mode(), c.mode);
        EXPECT_TRUE(dialog.AskAgain());
        EXPECT_EQ(dialog.IsChecked(Degraded::kStitch), c.mode == 0);
        EXPECT_EQ(dialog.IsChecked(Degraded::kFaces), c.mode == 1);
        EXPECT_EQ(dialog.IsChecked(Degraded::kSkip), c.mode == 2);
        EXPECT_FALSE(dialog.IsChecked(Degraded::kDontAsk));
    }
}

TEST_F(SolidDegradedMode, UnansweredKeepsTheStoredChoice)
{
    // A mode other than the initial 0 is stored first, so that a dialog falling back to its first
    // choice would be noticed.
    GetReadV5Settings()->solid_degraded_mode = SDM_IMPORT_SOLID_FACES;
    cat_AskSolidDegradedMode();  // nothing queued: the dialog is closed as it stands
    EXPECT_EQ(GetReadV5Settings()->solid_degraded_mode, SDM_IMPORT_SOLID_FACES);
    EXPECT_EQ(GetReadV5Settings()->solid_degraded_mode_ask_user, 1);
}

}  // namespace
