/*
 * Checks how message texts are looked up, split, joined and shown. A text ending in ">" continues
 * with the next number, and the count of these signs sets the separator. The box function joins
 * such a chain, fills in its arguments and returns the user's answer.
 */
#include "plugin/shell/mc_messages.h"

#include <gtest/gtest.h>

#include "tests/plugin/shell/plugin_test_fixture.h"

namespace {

class McMessages : public PluginTest {
protected:
    void SetUp() override
    {
        PluginTest::SetUp();
        UseMessages(MessageFileWriter()
                        .Section("cat_rw5")
                        .Message(1, "Caption")
                        .Message(10, "First>>>")
                        .Message(11, "second>>")
                        .Message(12, "third>")
                        .Message(13, "fourth %s")
                        .Message(20, "Text;Tooltip;more")
                        .Message(30, "Not %d a number")
                        .Message(40, "A long text"));
    }
};

TEST_F(McMessages, GetMsgForms)
{
    EXPECT_EQ(mc_GetMsg("cat_rw5", 40), "A long text");
    EXPECT_EQ(mc_GetMsg("cat_rw5", 41), "Unknown message");

    char small[5];
    mc_GetMsg("cat_rw5", small, sizeof(small), 40);
    // Five bytes hold four characters and the terminator.
    EXPECT_STREQ(small, "A lo");
    char text[64];
    mc_GetMsgText("cat_rw5", text, sizeof(text), 41);
    EXPECT_STREQ(text, "Unknown message");

    std::string part;
    std::string tooltip;
    mc_GetMsg("cat_rw5", 20, part, tooltip);
    EXPECT_EQ(part, "Text");
    // Only the first semicolon splits the text; later ones stay in the tooltip.
    EXPECT_EQ(tooltip, "Tooltip;more");
    mc_GetMsg("cat_rw5", 40, part, tooltip);
    EXPECT_EQ(part, "A long text");
    // Without a semicolon the tooltip is emptied, so the value from the call before does not
    // linger.
    EXPECT_EQ(tooltip, "");
}

TEST_F(McMessages, MessageBoxJoinsAndFormats)
{
    ui->QueueMessageBoxAnswer(rivu::ui::IDNO);
    const int answer =
        mc_MessageBox("cat_rw5", 1, 10, rivu::ui::MB_YESNO | rivu::ui::MB_ICONWARNING, {"R21"});
    EXPECT_EQ(answer, rivu::ui::IDNO);
    const auto boxes = ui->RecordsOf(rivu::ui::RecordKind::MessageBox);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "Caption");
    // Three signs give a blank line, two a line break and one a space.
    EXPECT_EQ(boxes[0].text, "First\n\nsecond\nthird fourth R21");
    EXPECT_EQ(boxes[0].type, rivu::ui::MB_YESNO | rivu::ui::MB_ICONWARNING);
    EXPECT_EQ(boxes[0].owner, rivu::ui::kNoWindow);
}

TEST_F(McMessages, MessageBoxDoesNotTrustTheTextsConversions)
{
    mc_MessageBox("cat_rw5", 1, 30, rivu::ui::MB_OK, {"x"});
    // The argument is text, so %d stays as written and the unused argument is appended after a
    // space.
    EXPECT_EQ(ui->RecordsOf(rivu::ui::RecordKind::MessageBox)[0].text, "Not %d a number x");
}

TEST_F(McMessages, ChainEndsAtAMissingMessage)
{
    UseMessages(MessageFileWriter().Section("s").Message(1, "a>").Message(2, "b>"));
    ResetMessageFile();
    SetMessageFileFolder(folder.Path());
    // Message 3 does not exist; its replacement text has no sign at the end, which stops the
    // chain.
    EXPECT_EQ(mc_JoinMessages("s", 1), "a b Unknown message");
}

}  // namespace
