/*
 * Tests the dialog that picks the files of a batch run from a list that mixes parts and
 * assemblies. The dialog shows one kind at a time, unticks files that are not supported and says
 * why. It works on the caller's list: OK cuts it down to the checked rows of the kind shown, and
 * Cancel leaves it whole. Tests queue a script, run DoModal and then compare the paths that
 * remain.
 */
#include "plugin/ui/multi_read_select_dialog.h"

#include <gtest/gtest.h>

#include "tests/plugin/shell/plugin_test_fixture.h"

namespace {

using rivu::ui::DialogScript;
using Select = CDlgMultiReadSelect;

class MultiReadSelect : public PluginTest {
protected:
    void SetUp() override
    {
        PluginTest::SetUp();
        // Text after a semicolon becomes the tooltip: "Parts;tip" yields a button "Parts" with the
        // tip "tip", while "Assemblies" has none.
        UseMessages(MessageFileWriter()
                        .Section("cat_rw5")
                        .Message(11000, "Batch")
                        .Message(11101, "Parts;tip")
                        .Message(11102, "Assemblies")
                        .Message(11120, "Not supported (release %s)"));
        // A part (R18), a product (R18) and an old part (R5).
        Add("/f/a.CATPart", false, true, "R18");
        Add("/f/asm.CATProduct", true, true, "R18");
        Add("/f/old.CATPart", false, false, "R5");
    }

    // Fills in the file information by hand, so no real file is needed. The order of the calls
    // decides the row numbers the scripts use.
    void Add(const std::string& path, bool product, bool supported, const std::string& release)
    {
        auto file = std::make_shared<CCatiaFileInfo>(path);
        file->kind = CCatiaFileInfo::kV5Document;
        file->product = product;
        file->supported = supported;
        file->release_text = release;
        files.push_back(file);
    }

    std::vector<std::string> Paths() const
    {
        std::vector<std::string> paths;
        for (const auto& file : files) paths.push_back(file->path);
        return paths;
    }

    CatiaFileList files;
};

TEST_F(MultiReadSelect, PartsShowFirstWithUnsupportedOnesUntickedAndSaid)
{
    ui->QueueDialog(DialogScript{}.Click(rivu::ui::IDOK));
    Select select(files);
    EXPECT_EQ(select.DoModal(), rivu::ui::IDOK);
    const rivu::ui::Record shown = FirstDialog();
    EXPECT_EQ(shown.caption, "Batch");
    EXPECT_TRUE(ControlOf(shown, Select::kParts).checked);
    EXPECT_EQ(ControlOf(shown, Select::kParts).text, "Parts");
    EXPECT_EQ(select.TooltipText(Select::kParts), "tip");
    EXPECT_EQ(select.TooltipText(Select::kAssemblies), std::nullopt);
    const rivu::ui::Control list = ControlOf(shown, Select::kList);
    ASSERT_EQ(list.items.size(), 2u);
    EXPECT_EQ(list.items[0].text, "a.CATPart");
    EXPECT_TRUE(list.items[0].checked);
    // The tab separates the file name from the remark, in which the release text replaces %s.
    EXPECT_EQ(list.items[1].text, "old.CATPart\tNot supported (release R5)");
    EXPECT_FALSE(list.items[1].checked);
    // Besides the unticked old part, the assembly is gone as well, because it belongs to the kind
    // not on show.
    EXPECT_EQ(Paths(), (std::vector<std::string>{"/f/a.CATPart"}));
}

// Switching the mode lists the other kind; OK keeps the checked rows of
// the mode shown, ticked by hand or not.
TEST_F(MultiReadSelect, ModeSwitchListsTheOtherKindAndOkTakesItsCheckedRows)
{
    struct Case {
        const char* name;
        DialogScript script;
        std::vector<std::string> chosen;
    };
    // In the second case, row 1 of the parts list is old.CATPart. Ticking it by hand is enough to
    // have it chosen although it is not supported. In the last case OK with no ticks gives an
    // empty list, not an error.
    const Case cases[] = {
        {"assemblies", DialogScript{}.Click(Select::kAssemblies).Click(rivu::ui::IDOK),
         {"/f/asm.CATProduct"}},
        {"back to parts, old ticked",
         DialogScript{}
             .Click(Select::kAssemblies)
             .Click(Select::kParts)
             .CheckItem(Select::kList, 1, true)
             .Click(rivu::ui::IDOK),
         {"/f/a.CATPart", "/f/old.CATPart"}},
        {"nothing ticked", DialogScript{}.CheckItem(Select::kList, 0, false).Click(rivu::ui::IDOK),
         {}},
    };
    // OK shortens files in place, so each case starts again from this copy.
    const CatiaFileList all = files;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        files = all;
        ui->QueueDialog(c.script);
        Select select(files);
        EXPECT_EQ(select.DoModal(), rivu::ui::IDOK);
        EXPECT_EQ(Paths(), c.chosen);
    }
}

TEST_F(MultiReadSelect, CancelLeavesTheListAsItWas)
{
    ui->QueueDialog(DialogScript{}.CheckItem(Select::kList, 0, false).Click(rivu::ui::IDCANCEL));
    Select select(files);
    EXPECT_EQ(select.DoModal(), rivu::ui::IDCANCEL);
    // The row unticked before Cancel has no effect: the part, the assembly and the old part are
    // still listed.
    EXPECT_EQ(files.size(), 3u);
}

}  // namespace
