/*
 * Checks where trace and error lines go: nowhere without a file, to a file set in the model state,
 * or, for trace lines, to the session log while a session runs. The tests put their own FILE
 * handles in the shared state, print, close the handle and read the file back. They clear the
 * pointer after closing, so that no later call writes to a closed file.
 */
#include "kit/model/kit_trace.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "kit/model/kit_api.h"
#include "model_fixture.h"

namespace {

class TraceTest : public ModelTest {
protected:
    std::string Contents(const std::string& file)
    {
        std::ifstream in(file);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    ScratchDir m_dir;
};

TEST_F(TraceTest, WithoutSessionOrFileNothingIsWritten)
{
    EXPECT_EQ(kit_trace_print("text"), 0);
    EXPECT_EQ(kit_error_log_line("text"), 0);
    EXPECT_EQ(kit_model_state().errorLineCount, 0);
}

TEST_F(TraceTest, TraceFileTakesLinesOutsideASession)
{
    const std::string file = m_dir.File("trace.txt");
    kit_model_state().traceFile = std::fopen(file.c_str(), "w");
    // The text is written as it stands, not used as a format. The result counts the added line
    // end: 18 characters + 1 = 19.
    EXPECT_EQ(kit_trace_print("%d is not a format"), 19);
    // Closing flushes the buffered text, so it must come before the file is read.
    std::fclose(kit_model_state().traceFile);
    kit_model_state().traceFile = nullptr;
    EXPECT_EQ(Contents(file), "%d is not a format\n");
}

// A message that ends its own line (the annotation reader's "not processed"
// line does) is one line, not a line and a blank one.
TEST_F(TraceTest, ATextEndingItsLineIsNotGivenASecondEnd)
{
    const std::string file = m_dir.File("trace.txt");
    kit_model_state().traceFile = std::fopen(file.c_str(), "w");
    kit_trace_print("ended\n");
    kit_trace_print("");
    kit_trace_print("open");
    std::fclose(kit_model_state().traceFile);
    kit_model_state().traceFile = nullptr;
    // The empty text still produces a line end of its own, hence the blank line in the middle.
    EXPECT_EQ(Contents(file), "ended\n\nopen\n");
}

TEST_F(TraceTest, InsideASessionLinesGoToTheClosedSessionLog)
{
    Kit_ErrorStatus status = kitNoError;
    Kit_API* api = Kit_API::StartAPI(Kit_string(m_dir.path().c_str()), status);
    ASSERT_NE(api, nullptr);
    // Inside a session the result is an error status here, not a character count.
    EXPECT_EQ(kit_trace_print("line"), kitErrorOpenFiles);
    Kit_API::EndAPI(api);
}

TEST_F(TraceTest, ErrorLinesAreCounted)
{
    const std::string file = m_dir.File("errors.txt");
    kit_model_state().errorTraceFile = std::fopen(file.c_str(), "w");
    EXPECT_EQ(kit_error_log_line("ERREUR liberation non prevue dans [edge]"), 41);
    kit_error_log_line("second");
    EXPECT_EQ(kit_model_state().errorLineCount, 2);
    std::fclose(kit_model_state().errorTraceFile);
    kit_model_state().errorTraceFile = nullptr;
    EXPECT_EQ(Contents(file), "ERREUR liberation non prevue dans [edge]\nsecond\n");
}

}  // namespace
