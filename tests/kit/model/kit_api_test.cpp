/*
 * Checks how an API session starts and ends and what it owns in between. A start either returns
 * the single running session, or checks the work directory, sets up the kernel bridge and installs
 * default callbacks; when the directory cannot be written it returns null and undoes what was
 * registered. EndAPI deletes the registered readers, clears the caller's pointer and resets the
 * shared state. Since that state is global to the process, tests that start a session also end it,
 * or the next start would return the old one.
 */
#include "kit/model/kit_api.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "kit/model/kit_progress.h"
#include "kit/model/kit_read_options.h"
#include "kit/model/kit_reader.h"
#include "kit/occt/kit_iw_bridge.h"
#include "model_fixture.h"
#include "tests/kit/surfaces/surface_test_util.h"

namespace {

// Starts no session by itself, so a test can register readers or prepare the folder first.
class ApiTest : public ModelTest {
protected:
    Kit_API* Start(const std::string& directory, Kit_ErrorStatus& status)
    {
        return Kit_API::StartAPI(Kit_string(directory.c_str()), status);
    }
    ScratchDir m_dir;
};

TEST_F(ApiTest, StartAndEnd)
{
    // Set to a failure beforehand, so kitNoError below must have been written by StartAPI.
    Kit_ErrorStatus status = kitErrorUnspecified;
    Kit_API* api = Start(m_dir.path().string(), status);
    ASSERT_NE(api, nullptr);
    EXPECT_EQ(status, kitNoError);
    EXPECT_TRUE(Kit_API::IsStarted());
    EXPECT_EQ(Kit_API::GetInstance(), api);
    Kit_API::EndAPI(api);
    EXPECT_EQ(api, nullptr);
    EXPECT_FALSE(Kit_API::IsStarted());
}

TEST_F(ApiTest, SecondStartReturnsTheSessionAndLeavesTheStatus)
{
    Kit_ErrorStatus status = kitNoError;
    Kit_API* api = Start(m_dir.path().string(), status);
    Kit_ErrorStatus second = kitErrorUnspecified;
    // The unusable folder goes unnoticed because a running session is returned before the
    // arguments are looked at, which is also why the status keeps its old value.
    EXPECT_EQ(Start("/nonexistent/folder", second), api);
    EXPECT_EQ(second, kitErrorUnspecified);
    Kit_API::EndAPI(api);
}

TEST_F(ApiTest, WorkDirectoryIsNormalised)
{
    const std::string base = m_dir.path().string();
    // A backslash is appended when the path has no trailing separator, and a separator of either
    // kind is kept as given.
    const struct {
        std::string given;
        std::string stored;
    } cases[] = {
        {base, base + "\\"},
        {base + "/", base + "/"},
        {base + "\\", base + "\\"},
    };
    for (const auto& c : cases) {
        Kit_ErrorStatus status = kitNoError;
        Kit_API* api = Start(c.given, status);
        ASSERT_NE(api, nullptr) << c.given;
        EXPECT_STREQ(api->GetWorkDirectory().c_str(), c.stored.c_str());
        // Without this the next case would get the same session back, with the previous directory.
        Kit_API::EndAPI(api);
    }
}

TEST_F(ApiTest, EmptyWorkDirectoryMeansTheCurrentFolder)
{
    const auto saved = std::filesystem::current_path();
    std::filesystem::current_path(m_dir.path());
    Kit_ErrorStatus status = kitNoError;
    Kit_API* api = Start("", status);
    // Restored before the assertion, because the current folder belongs to the whole process and a
    // failed ASSERT would return from the test here.
    std::filesystem::current_path(saved);
    ASSERT_NE(api, nullptr);
    EXPECT_STREQ(api->GetWorkDirectory().c_str(), ".//");
    Kit_API::EndAPI(api);
}

TEST_F(ApiTest, UnwritableWorkDirectoryFailsTheStart)
{
    auto log = std::make_shared<TestReaderLog>();
    // Registered before the start, to show that a failed start also deletes the reader and empties
    // its slot.
    kit_register_reader(0, new TestReader(log));
    Kit_ErrorStatus status = kitNoError;
    EXPECT_EQ(Start(m_dir.File("missing"), status), nullptr);
    EXPECT_EQ(status, kitErrorOpenFiles);
    EXPECT_FALSE(Kit_API::IsStarted());
    EXPECT_EQ(log->destroyed, 1);
    EXPECT_EQ(kit_registered_reader(0), nullptr);
}

TEST_F(ApiTest, StartLeavesNoProbeFileAndKeepsTheUsersLog)
{
    m_dir.Write("kit.log", "the user's own log");
    // Taken after kit.log is written, so a leftover probe file or a removed log would both show as
    // a difference.
    const auto before = m_dir.Listing();
    Kit_ErrorStatus status = kitNoError;
    Kit_API* api = Start(m_dir.path().string(), status);
    ASSERT_NE(api, nullptr);
    EXPECT_EQ(m_dir.Listing(), before);
    std::ifstream log(m_dir.File("kit.log"));
    std::string text;
    std::getline(log, text);
    EXPECT_EQ(text, "the user's own log");
    Kit_API::EndAPI(api);
}

TEST_F(ApiTest, SessionStartsAndEndsTheKernelBridge)
{
    Kit_ErrorStatus status = kitErrorUnspecified;
    Kit_API* api = Start(m_dir.path().string(), status);
    ASSERT_NE(api, nullptr);
    ASSERT_NE(kit_iw_get_context(), nullptr);
    // Inside a session a small surface's curves start finer than 0.01:
    // 1/100 of its control net's diagonal of 0.2.
    const double side = 0.2 / std::sqrt(2.0);
    // With side about 0.1414 the square's diagonal is side * sqrt(2) = 0.2, and a hundredth of
    // that is the 0.002 expected next. Holding the surface is what makes the tolerance depend on
    // it.
    kit_iw_hold_surface(Kit_SmartPtr<Kit_Surface>(surface_test::Bilinear(
        {0, 0, 0}, {0, side, 0}, {side, 0, 0}, {side, side, 0})));
    EXPECT_NEAR(kit_iw_curve_on_surface_tolerance(), 0.002, 1e-12);
    // The end leaves nothing held for the next session's first face.
    Kit_API::EndAPI(api);
    EXPECT_EQ(kit_iw_get_context(), nullptr);
    EXPECT_TRUE(kit_iw_state().heldSurface.IsNull());
    // With no surface held the tolerance falls back to 0.01.
    EXPECT_EQ(kit_iw_curve_on_surface_tolerance(), 0.01);
    // A start that fails leaves no context behind.
    EXPECT_EQ(Start(m_dir.File("missing"), status), nullptr);
    EXPECT_EQ(kit_iw_get_context(), nullptr);
}

TEST_F(ApiTest, SetWorkDirectoryWithoutSession)
{
    // The folder is a good one, so the status can come only from the missing session.
    EXPECT_EQ(Kit_API::SetWorkDirectory(Kit_string(m_dir.path().c_str())), kitErrorAPINotStarted);
}

TEST_F(ApiTest, EndDeletesTheReadersAndClearsTheirPointers)
{
    auto log = std::make_shared<TestReaderLog>();
    // A raw pointer with no delete here: registration hands the reader over, and EndAPI destroys
    // it.
    auto* reader = new TestReader(log);
    ASSERT_TRUE(kit_register_reader(0, reader));
    // One reader may serve several formats. The end must delete it once, not once per slot, and
    // still clear both slots.
    ASSERT_TRUE(kit_register_reader(3, reader));
    Kit_ErrorStatus status = kitNoError;
    Kit_API* api = Start(m_dir.path().string(), status);
    EXPECT_EQ(api->GetReader(0), reader);
    EXPECT_EQ(api->GetReader(3), reader);
    Kit_API::EndAPI(api);
    EXPECT_EQ(log->destroyed, 1);
    EXPECT_EQ(kit_registered_reader(0), nullptr);
    EXPECT_EQ(kit_registered_reader(3), nullptr);
}

TEST_F(ApiTest, SessionInstallsDefaultCallbacks)
{
    Kit_ErrorStatus status = kitNoError;
    Kit_API* api = Start(m_dir.path().string(), status);
    EXPECT_EQ(kit_model_state().stopQuery, &kit_default_stop_query);
    EXPECT_EQ(kit_model_state().progressCallback, &kit_default_progress_update);
    EXPECT_EQ(kit_model_state().progressState, -1);
    Kit_API::EndAPI(api);
}

TEST_F(ApiTest, ClosedLogRefusesEveryLine)
{
    Kit_ErrorStatus status = kitNoError;
    Kit_API* api = Start(m_dir.path().string(), status);
    EXPECT_EQ(api->WriteLog("line"), kitErrorOpenFiles);
    // A null line is accepted even though the log is closed, so null is dealt with before the log
    // is looked at.
    EXPECT_EQ(api->WriteLog(nullptr), kitNoError);
    EXPECT_EQ(api->WriteRunTimeReport(), kitErrorOpenFiles);
    Kit_API::EndAPI(api);
}

TEST_F(ApiTest, DurationLines)
{
    // 3725 = 1 * 3600 + 2 * 60 + 5 and 125 = 2 * 60 + 5. Hours and minutes appear once they are
    // reached, and below a minute the total in brackets is left out.
    EXPECT_EQ(kit_run_time_duration_line(3725),
              "API started during     :    1h  2mn  5sec (3725 sec)\n");
    EXPECT_EQ(kit_run_time_duration_line(125),
              "API started during         :  2mn  5sec (125 sec)\n");
    EXPECT_EQ(kit_run_time_duration_line(42), "API started during         : 42sec \n");
}

TEST_F(ApiTest, SearchDirectoriesStartEmpty)
{
    Kit_ErrorStatus status = kitNoError;
    Kit_API* api = Start(m_dir.path().string(), status);
    Kit_tab<Kit_string> directories;
    Kit_tab<uint8_t> flags;
    // A stale entry, so a size of 0 proves that the call empties the caller's table.
    directories.push_back(Kit_string("x"));
    EXPECT_EQ(api->GetSearchDirectories(directories, flags), kitNoError);
    EXPECT_EQ(directories.size(), 0u);
    EXPECT_EQ(flags.size(), 0u);
    Kit_API::EndAPI(api);
}

}  // namespace
