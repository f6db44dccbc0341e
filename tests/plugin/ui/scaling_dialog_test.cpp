/*
 * Tests the question of what to do when a part's units differ from the host's: scale it, keep its
 * numbers, or switch the host's units. AskScaling returns whether to scale and reports a switch
 * through the host bridge, where a recorder notes it. The V5 and V4 callbacks wrap the same
 * dialog, and the V4 one also keeps its answer for later models.
 */
#include "plugin/ui/scaling_dialog.h"

#include <gtest/gtest.h>

#include "plugin/ui/import_callbacks.h"
#include "tests/plugin/shell/plugin_test_fixture.h"

namespace {

using rivu::ui::DialogScript;
using Scaling = CDlgScalingSelection;

// Stands in for the host and only notes the flag of each call, so a test can tell "not called"
// from "called with false".
class UnitsRecorder : public HostUiBridge {
public:
    void SetUnits(bool metric) override { switched.push_back(metric); }
    std::vector<bool> switched;
};

class ScalingQuestion : public PluginTest {
protected:
    void SetUp() override
    {
        PluginTest::SetUp();
        units = std::make_shared<UnitsRecorder>();
        SetHostUiBridge(units);
        UseMessages(MessageFileWriter()
                        .Section("cat_rw5")
                        .Message(2020, "Units")
                        .Message(2021, "The part is in millimetres.")
                        .Message(2022, "The part is in inches.")
                        .Message(2023, "What now?")
                        .Message(2025, "Scale")
                        .Message(2026, "Keep")
                        .Message(2027, "Switch"));
    }

    std::shared_ptr<UnitsRecorder> units;
};

TEST_F(ScalingQuestion, Choices)
{
    // The switched list holds the flags the host should receive; empty means the units must be
    // left alone.
    struct Case {
        int click;  // 0: accept as shown
        bool part_in_mm;
        bool scale;
        std::vector<bool> switched;
    };
    // Scaling is preselected, so accepting as shown returns true. Switching returns false, because
    // the host takes on the part's units: true is sent for millimetres and false for inches.
    const Case cases[] = {
        {0, true, true, {}},
        {Scaling::kNoScale, true, false, {}},
        {Scaling::kSwitchUnits, true, false, {true}},
        {Scaling::kSwitchUnits, false, false, {false}},
        {Scaling::kScale, false, true, {}},
    };
    for (const Case& c : cases) {
        // The recorder is shared by the cases, so flags from the one before have to go first.
        units->switched.clear();
        DialogScript script;
        if (c.click != 0) script.Click(c.click);
        script.Click(rivu::ui::IDOK);
        ui->QueueDialog(script);
        EXPECT_EQ(AskScaling(c.part_in_mm), c.scale) << c.click;
        EXPECT_EQ(units->switched, c.switched) << c.click;
    }
}

TEST_F(ScalingQuestion, TextsAndTheV5Callback)
{
    ui->QueueDialog(DialogScript{}.Click(Scaling::kNoScale).End(rivu::ui::IDCANCEL));
    bool scale = true;
    cat_AskScaling(scale);
    EXPECT_FALSE(scale);  // no Cancel: the choice is taken however it ends
    const rivu::ui::Record shown = FirstDialog();
    EXPECT_EQ(shown.caption, "Units");
    // No progress window is open in this test, so the dialog has no owner.
    EXPECT_EQ(shown.owner, rivu::ui::kNoWindow);
    EXPECT_EQ(ControlOf(shown, Scaling::kText).text, "The part is in millimetres.\nWhat now?");
    // Scaling is still checked here because the record shows the dialog as it opened, before the
    // script clicked kNoScale.
    EXPECT_TRUE(ControlOf(shown, Scaling::kScale).checked);
    EXPECT_EQ(ControlOf(shown, Scaling::kSwitchUnits).text, "Switch");
}

TEST_F(ScalingQuestion, V4AnswerIsKeptForReuse)
{
    bool scale = true;
    // With nothing kept yet, reuse shows no dialog and answers false, overwriting the true passed
    // in.
    cat_AskScalingV4(scale, true, true);  // reuse before any question
    EXPECT_FALSE(scale);
    EXPECT_TRUE(ui->Records().empty());

    ui->QueueDialog(DialogScript{}.Click(rivu::ui::IDOK));
    cat_AskScalingV4(scale, true, false);  // a model in inches: the part is not in mm
    EXPECT_TRUE(scale);
    EXPECT_EQ(ControlOf(FirstDialog(), Scaling::kText).text, "The part is in inches.\nWhat now?");
    // Reset so that the true below must come from the kept answer. The dialog count of one
    // confirms that nothing was asked again.
    scale = false;
    cat_AskScalingV4(scale, true, true);
    EXPECT_TRUE(scale);
    EXPECT_EQ(ui->RecordsOf(rivu::ui::RecordKind::Dialog).size(), 1u);
}

}  // namespace
