/*
 * Runs callables through GuardEntry and checks what reaches the caller: the callable's own result,
 * or the given failure value after an exception. An exception is also reported in a message box
 * that names the entry. When the box itself throws, the same text goes to stderr.
 */
#include "plugin/shell/entry_guard.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "tests/plugin/shell/plugin_test_fixture.h"

namespace {

using EntryGuard = PluginTest;

TEST_F(EntryGuard, ResultPassesThrough)
{
    EXPECT_EQ(GuardEntry("m_test", -1, [] { return 5; }), 5);
    EXPECT_TRUE(ui->Records().empty());
}

TEST_F(EntryGuard, ExceptionsBecomeAReportAndTheFailureValue)
{
    EXPECT_EQ(GuardEntry("m_test", -1, []() -> int { throw std::out_of_range("index 9"); }), -1);
    // An int carries no what() text, so the report falls back to "unknown error".
    EXPECT_FALSE(GuardEntry("cat_test", false, []() -> bool { throw 42; }));
    const auto boxes = ui->RecordsOf(rivu::ui::RecordKind::MessageBox);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].text, "Internal error in m_test: index 9");
    EXPECT_EQ(boxes[1].text, "Internal error in cat_test: unknown error");
    EXPECT_EQ(boxes[0].type, rivu::ui::MB_ICONERROR);
}

// A service that fails as well: the report must still not throw.
class FailingService : public rivu::ui::ScriptedService {
public:
    int MessageBox(const rivu::ui::MessageBoxRequest&) override
    {
        throw std::runtime_error("no display");
    }
};

TEST_F(EntryGuard, AFailingServiceDoesNotThrowEither)
{
    // Boxes now go to the throwing service, which leaves stderr as the place to look.
    rivu::ui::SetCurrentService(std::make_shared<FailingService>());
    testing::internal::CaptureStderr();
    EXPECT_EQ(GuardEntry("m_test", 7, []() -> int { throw std::runtime_error("boom"); }), 7);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Internal error in m_test: boom\n");
}

}  // namespace
