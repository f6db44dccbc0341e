/*
 * Runs the axis system dialog against scripted user input and checks what it creates in the host
 * database. Each test stores axis systems in the shared axis_plane_state, queues the dialog's
 * answers, and then calls cat_AskAxes or mc_AxisDialog, which takes level, colour and size by
 * reference and changes them in place. The results are read back from those variables, from the
 * create fields of the stored axes, and from the notes and lines in the host database. Scripts
 * have to be queued before the call, because the dialog runs to its end inside it.
 */
#include "plugin/ui/axis_select_dialog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/host/host_db.h"
#include "platform/host/host_state.h"
#include "plugin/shell/mc_axis_planes.h"
#include "plugin/ui/import_callbacks.h"
#include "plugin/ui/small_dialogs.h"
#include "tests/plugin/shell/plugin_test_fixture.h"

namespace {

using rivu::ui::DialogScript;
using Axes = CDlgAxisSelect;

class AxisDialog : public PluginTest {
protected:
    void SetUp() override
    {
        PluginTest::SetUp();
        // The host database and the stored axes are process-wide, so anything left by an earlier
        // test would be counted here.
        host_state().reset();
        axis_plane_state().reset();
        UseMessages(MessageFileWriter()
                        .Section("cat_rw5")
                        .Message(22000, "Axis systems")
                        .Message(22020, "Select all;Check every axis system")
                        .Message(22021, "Deselect all"));
        // Keeps beeps out of the records; the test about the beep turns it on again.
        GetMainSettings()->beep_after_operation = 0;
    }
    void TearDown() override
    {
        axis_plane_state().reset();
        host_state().reset();
        PluginTest::TearDown();
    }

    // Axis systems A, B and C along x, y and z apart.
    static void StoreThree()
    {
        const double x[3] = {1, 0, 0}, y[3] = {0, 1, 0}, z[3] = {0, 0, 1};
        // All three share the same directions and differ only in origin, B lying 50 along y and C
        // 50 along z.
        const double origins[3][3] = {{0, 0, 0}, {0, 50, 0}, {0, 0, 50}};
        // The stored names carry a leading star, so the tests expect "*A", "*B" and "*C".
        const char* names[3] = {"A", "B", "C"};
        for (int i = 0; i < 3; ++i) mc_AxisAdd(names[i], origins[i], x, y, z, 1, 1, false);
    }

    // Host notes name the axis systems that were created.
    static std::vector<std::string> CreatedNames()
    {
        std::vector<std::string> out;
        db_list_ent_type* pos = host_state().db_start;
        db_list_ent_type* found = nullptr;
        ent e;
        // A note without text still adds an empty string, so the result has one entry for each
        // note found.
        while (get_ent(&pos, &e, &found, 1, ENT_NOTE))
            out.emplace_back(e.note.text != nullptr ? e.note.text : "");
        return out;
    }

    static int CountOf(int32_t kind)
    {
        int n = 0;
        db_list_ent_type* pos = host_state().db_start;
        db_list_ent_type* found = nullptr;
        ent e;
        while (get_ent(&pos, &e, &found, 1, kind)) ++n;
        return n;
    }
};

// Row 1 is B, so unticking it leaves A and C. Each gives 3 axis lines and 7 letter strokes, hence
// 2 * (3 + 7) = 20 lines.
TEST_F(AxisDialog, OkCreatesTheTickedAxesWithTheDialogsValues)
{
    StoreThree();
    // Answers the colour choice that the click on the colour button opens.
    ui->QueueColour(42);
    ui->QueueDialog(DialogScript{"CDlgAxisSelect", {}}
                        .CheckItem(Axes::kList, 1, false)
                        .Type(Axes::kSize, "5")
                        .Type(Axes::kLevel, "300")
                        .Click(Axes::kColour)
                        .Click(rivu::ui::IDOK));
    int level = 249;
    unsigned char colour = 11;
    double size = 1.0;
    cat_AskAxes(level, colour, size);
    EXPECT_EQ(level, 300);
    EXPECT_EQ(colour, 42);
    EXPECT_EQ(size, 5.0);
    EXPECT_EQ(CreatedNames(), (std::vector<std::string>{"*A", "*C"}));
    EXPECT_EQ(axis_plane_state().axes[1].create, 0);
    // Three axes and seven letter strokes each.
    EXPECT_EQ(CountOf(ENT_LINE), 20);

    const rivu::ui::Record shown = FirstDialog();
    EXPECT_EQ(shown.caption, "Axis systems");
    EXPECT_EQ(shown.type, 138u);
    EXPECT_EQ(ControlOf(shown, Axes::kSelectAll).text, "Select all");
    // The text after ";" is the button's tooltip.
    EXPECT_EQ(ControlOf(shown, Axes::kSelectAll).tooltip, "Check every axis system");
    // The record shows the controls as the dialog opened, so this is the level passed in and not
    // the 300 typed later.
    EXPECT_EQ(ControlOf(shown, Axes::kLevel).text, "249");
    EXPECT_EQ(ControlOf(shown, Axes::kList).items.size(), 3u);
}

// Leaving with Cancel does not stop the creation: axes are still made from the stored create
// fields. Ticks in the list reach those fields only on OK, whereas the Deselect all button clears
// them at once.
TEST_F(AxisDialog, EscapeKeepsTheCreateFieldsAsTheButtonsLeftThem)
{
    struct Case {
        const char* what;
        bool deselect_all;
        std::vector<std::string> created;
    };
    for (const Case& c :
         {Case{"ticks not read", false, {"*A", "*B", "*C"}}, Case{"deselect all", true, {}}}) {
        // Without these resets the second case would also find the axes and notes of the first.
        axis_plane_state().reset();
        host_state().reset();
        StoreThree();
        DialogScript script{"CDlgAxisSelect", {}};
        if (c.deselect_all) script.Click(Axes::kDeselectAll);
        // The tick is set against the expected result in both cases: row 0 is unticked where "*A"
        // must still be created, and ticked after Deselect all where nothing may be. If Cancel
        // read the list, both cases would fail.
        script.CheckItem(Axes::kList, 0, !c.deselect_all ? false : true)
            .Type(Axes::kLevel, "7")
            .End(rivu::ui::IDCANCEL);
        ui->QueueDialog(script);
        int level = 300;
        unsigned char colour = 11;
        double size = 2.0;
        mc_AxisDialog(level, colour, size, rivu::ui::kNoWindow);
        EXPECT_EQ(CreatedNames(), c.created) << c.what;
        EXPECT_EQ(level, 7) << c.what;  // the last level taken stands
    }
}

TEST_F(AxisDialog, BadNumbersAreRefusedAndNamesRenamedInTheListOnly)
{
    StoreThree();
    // The rename dialog opens from the list while the axis dialog is shown.
    ui->QueueDialog(DialogScript{"CDlgAxisSelect", {}}
                        .Type(Axes::kSize, "-1")
                        .Type(Axes::kLevel, "x")
                        .CheckItem(Axes::kList, 2, false)
                        .DoubleClickItem(Axes::kList, 2)
                        .Click(rivu::ui::IDOK));
    // Queued second because it answers the dialog that the double click on row 2 opens while the
    // first is still running.
    ui->QueueDialog(DialogScript{"CDlgChangeViewName", {}}
                        .Type(CDlgChangeViewName::kName, "Renamed")
                        .Click(rivu::ui::IDOK));
    int level = 300;
    unsigned char colour = 11;
    double size = 2.0;
    mc_AxisDialog(level, colour, size, rivu::ui::kNoWindow);
    // The typed "-1" and "x" are dropped, so the values passed in come back although the dialog
    // ended with OK.
    EXPECT_EQ(size, 2.0);
    EXPECT_EQ(level, 300);
    // Ticked again by the rename; the stored axis keeps its name.
    EXPECT_EQ(axis_plane_state().axes[2].create, 1);
    EXPECT_EQ(axis_plane_state().axes[2].name, "*C");
    EXPECT_EQ(CreatedNames(), (std::vector<std::string>{"*A", "*B", "*C"}));
}

TEST_F(AxisDialog, NothingStoredAsksNothing)
{
    // With the beep turned on, the empty records prove that the check for stored axes comes before
    // the beep as well as before the dialog.
    GetMainSettings()->beep_after_operation = 1;
    int level = 1;
    unsigned char colour = 1;
    double size = 1;
    mc_AxisDialog(level, colour, size, rivu::ui::kNoWindow);
    EXPECT_TRUE(ui->Records().empty());  // no beep, no dialog
    EXPECT_EQ(CountOf(ALL_ENTITY_KINDS), 0);

    // With axes stored, the beep comes before the dialog.
    StoreThree();
    ui->QueueDialog(DialogScript{"CDlgAxisSelect", {}}.Click(rivu::ui::IDOK));
    mc_AxisDialog(level, colour, size, rivu::ui::kNoWindow);
    const auto records = ui->Records();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].kind, rivu::ui::RecordKind::Beep);
    EXPECT_EQ(records[1].kind, rivu::ui::RecordKind::Dialog);
}

}  // namespace
