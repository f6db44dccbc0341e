/*
 * Shows a box built from several catalogue messages and checks what the user interface recorded.
 */
#include "plugin/shell/message_boxes.h"

#include <gtest/gtest.h>

#include "tests/plugin/shell/plugin_test_fixture.h"

namespace {

using MessageBoxes = PluginTest;

TEST_F(MessageBoxes, LinesAreJoinedAndShownAsTheyStand)
{
    UseMessages(MessageFileWriter()
                    .Section("s")
                    .Message(1, "Caption")
                    .Message(2, "100% of %s")
                    .Message(3, "second line>"));
    // The answer is queued first, as the call returns it at once.
    ui->QueueMessageBoxAnswer(rivu::ui::IDNO);
    // Number 4 is not in the catalogue and becomes a placeholder line; percent signs and the
    // trailing > stay as text.
    EXPECT_EQ(cat_MessageBoxLines("s", 1, {2, 3, 4}, rivu::ui::MB_YESNO), rivu::ui::IDNO);
    const auto boxes = ui->RecordsOf(rivu::ui::RecordKind::MessageBox);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "Caption");
    EXPECT_EQ(boxes[0].text, "100% of %s\nsecond line>\nUnknown message");
    EXPECT_EQ(boxes[0].type, rivu::ui::MB_YESNO);
    EXPECT_EQ(boxes[0].owner, rivu::ui::kNoWindow);
}

}  // namespace
