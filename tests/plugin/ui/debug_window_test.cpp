#include "plugin/ui/debug_window.h"

#include <gtest/gtest.h>

#include "tests/plugin/shell/plugin_test_fixture.h"

namespace {

using rivu::ui::RecordKind;

class PickingHost : public HostUiBridge {
public:
    bool PickEntity(const std::string& prompt, const void*& entity) override
    {
        prompts.push_back(prompt);
        // A null pick stands for the user cancelling, and the result is then false.
        entity = picked;
        return picked != nullptr;
    }

    bool EntityImportInfo(const void* entity, std::string& text) override
    {
        // Entities are told apart by address alone; the values of known and unknown play no part.
        if (entity != &known) {
            text.clear();
            return false;
        }
        text = "Catia Id: 17";
        return true;
    }

    int known = 0;
    int unknown = 0;
    const void* picked = nullptr;
    std::vector<std::string> prompts;
};

class DebugWindow : public PluginTest {
protected:
    void SetUp() override
    {
        PluginTest::SetUp();
        host = std::make_shared<PickingHost>();
        SetHostUiBridge(host);
    }

    std::shared_ptr<PickingHost> host;
};

TEST_F(DebugWindow, OpeningTwiceLeavesOneWindow)
{
    EXPECT_EQ(CurrentDebugDialog(), nullptr);
    ShowDebugDialog();
    const DlgDebug* first = CurrentDebugDialog();
    ASSERT_NE(first, nullptr);
    ShowDebugDialog();
    ASSERT_NE(CurrentDebugDialog(), nullptr);
    EXPECT_NE(CurrentDebugDialog()->Window(), rivu::ui::kNoWindow);
    const auto shown = ui->RecordsOf(RecordKind::Modeless);
    // Both calls open a modeless window and leave a record, although only one window is current
    // afterwards.
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[1].controls.at(0).text, "Get Entity Import Info");
}

TEST_F(DebugWindow, ButtonTellsWhereAnEntityCameFrom)
{
    ShowDebugDialog();
    DlgDebug& window = *CurrentDebugDialog();

    host->picked = nullptr;  // the user cancels the pick
    window.Click(DlgDebug::kGetInfo);
    EXPECT_TRUE(ui->RecordsOf(RecordKind::MessageBox).empty());

    host->picked = &host->known;
    window.Click(DlgDebug::kGetInfo);
    host->picked = &host->unknown;
    window.Click(DlgDebug::kGetInfo);

    const auto boxes = ui->RecordsOf(RecordKind::MessageBox);
    // Three clicks give two boxes, because the cancelled pick shows none. An entity without import
    // information still gets its box, with empty text.
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].caption, "Import entity info");
    EXPECT_EQ(boxes[0].text, "Catia Id: 17");
    EXPECT_EQ(boxes[0].type, rivu::ui::MB_ICONWARNING);
    EXPECT_EQ(boxes[0].owner, window.Window());
    EXPECT_EQ(boxes[1].text, "");
    EXPECT_EQ(host->prompts.front(), "Select an imported entity");
}

}  // namespace
