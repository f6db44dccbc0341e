/*
 * Checks how the current input file is opened and closed through state shared by the whole
 * program. A test sets the file name, opens it with a flag that asks for a trace file, and looks
 * at the resulting handles. The name must be set before opening, and closing resets the handles to
 * null.
 */
#include "kit/model/kit_input_file.h"

#include <gtest/gtest.h>

#include "kit/model/kit_reading_session.h"
#include "model_fixture.h"

namespace {

std::string g_hookedName;

void remember_name(const Kit_string& fileName) { g_hookedName = fileName.c_str(); }

class InputFileTest : public ModelTest {
protected:
    void TearDown() override
    {
        // The hook is global and would otherwise stay set for later tests.
        kit_set_input_file_name_hook(nullptr);
        ModelTest::TearDown();
    }
    ScratchDir m_dir;
};

TEST_F(InputFileTest, MissingFileGivesInputFileError)
{
    kit_set_current_file_name(Kit_string(m_dir.File("missing.CATPart").c_str()));
    EXPECT_EQ(kit_open_input_file(0), kitErrorInputFile);
    EXPECT_EQ(kit_input_file(), nullptr);
}

TEST_F(InputFileTest, OpensTheCurrentFileAfterTheHook)
{
    const std::string path = m_dir.Write("part.CATPart", "V5_CFV2 bytes");
    kit_set_input_file_name_hook(remember_name);
    kit_set_current_file_name(Kit_string(path.c_str()));
    ASSERT_EQ(kit_open_input_file(0), kitNoError);
    EXPECT_EQ(g_hookedName, path);
    // Zero-filled and one byte longer than the read, so the seven bytes form a terminated string.
    char head[8] = {};
    ASSERT_EQ(std::fread(head, 1, 7, kit_input_file()), 7u);
    EXPECT_STREQ(head, "V5_CFV2");
    kit_close_files();
    EXPECT_EQ(kit_input_file(), nullptr);
}

TEST_F(InputFileTest, TraceFileOpensOnlyWhenAskedAndNamed)
{
    const std::string path = m_dir.Write("part.CATPart", "x");
    kit_set_current_file_name(Kit_string(path.c_str()));
    // Opening still succeeds when a trace is asked for without a trace name; there is simply no
    // trace file. Below, a name without the request has the same outcome, and only both together
    // open one.
    ASSERT_EQ(kit_open_input_file(1), kitNoError);
    EXPECT_EQ(kit_model_state().traceFile, nullptr);
    kit_model_state().traceFileName = Kit_string(m_dir.File("trace.txt").c_str());
    ASSERT_EQ(kit_open_input_file(0), kitNoError);
    EXPECT_EQ(kit_model_state().traceFile, nullptr);
    ASSERT_EQ(kit_open_input_file(1), kitNoError);
    EXPECT_NE(kit_model_state().traceFile, nullptr);
    kit_close_files();
    EXPECT_EQ(kit_model_state().traceFile, nullptr);
}

}  // namespace
