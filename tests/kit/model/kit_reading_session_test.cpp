/*
 * Checks how much of the global reading state each way of ending a session clears. FillState sets
 * every item that ExpectCleared later looks at, so a null found there comes from the reset and not
 * from an untouched start. A plain reset keeps the current file name, ending everything empties it
 * too, and ending with false empties the name but leaves the document alone.
 */
#include "kit/model/kit_reading_session.h"

#include <gtest/gtest.h>

#include "kit/model/kit_api.h"
#include "kit/model/kit_entry_list.h"
#include "kit/model/kit_input_file.h"
#include "kit/model/kit_progress.h"
#include "kit/model/kit_read_options.h"
#include "model_fixture.h"

namespace {

// A query of the test's own, so the null found after a reset shows that the callback was really
// removed.
int stop_never() { return 0; }

class ReadingSessionTest : public ModelTest {
protected:
    // Fills everything that a reset clears.
    void FillState()
    {
        Kit_ModelState& state = kit_model_state();
        // Static because global state keeps its address after this function returns.
        static int32_t cell = 0;
        kit_set_stop_flag_cell(&cell);
        kit_set_stop_callback(stop_never);
        kit_set_progress_callback(kit_default_progress_update);
        kit_set_current_document(&cell);
        kit_set_entry_list(new Kit_NameTable{{{"name", -1, 0}}});
        // The cell's address merely serves as a non-null value for the window and option pointers.
        // No such objects exist behind them, so a reset may drop these pointers but must not use
        // or delete them.
        state.progressCommandWindow = reinterpret_cast<Kit_ProgressWindow*>(&cell);
        state.progressTextWindows[9] = reinterpret_cast<Kit_ProgressWindow*>(&cell);
        state.optionsOutsideSession = reinterpret_cast<Kit_ReadOptions*>(&cell);
        state.errorTraceFile = std::fopen(m_dir.File("errors.txt").c_str(), "w");
        // Write puts a real file on disk, which gives the open call below something to open.
        kit_set_current_file_name(Kit_string(m_dir.Write("doc.CATPart", "x").c_str()));
        kit_open_input_file(0);
    }
    // Leaves out the current file name, because the two resets treat it differently; each test
    // checks it itself.
    void ExpectCleared()
    {
        const Kit_ModelState& state = kit_model_state();
        EXPECT_EQ(state.stopFlagCell, nullptr);
        EXPECT_EQ(state.stopQuery, nullptr);
        EXPECT_EQ(state.progressCallback, nullptr);
        EXPECT_EQ(kit_current_document(), nullptr);
        EXPECT_EQ(kit_entry_list(), nullptr);
        EXPECT_EQ(state.progressCommandWindow, nullptr);
        EXPECT_EQ(state.progressTextWindows[9], nullptr);
        EXPECT_EQ(*Kit_ReadOptions::Current(), nullptr);
        EXPECT_EQ(state.errorTraceFile, nullptr);
        EXPECT_EQ(kit_input_file(), nullptr);
    }
    ScratchDir m_dir;
};

TEST_F(ReadingSessionTest, ResetClearsTheReadingState)
{
    FillState();
    kit_session_reset();
    ExpectCleared();
    EXPECT_FALSE(kit_current_file_name().IsNull());
}

TEST_F(ReadingSessionTest, EndWithSessionOnlyEmptiesStrings)
{
    Kit_ErrorStatus status = kitNoError;
    Kit_API* api = Kit_API::StartAPI(Kit_string(m_dir.path().c_str()), status);
    ASSERT_NE(api, nullptr);
    kit_set_current_file_name(Kit_string("doc.CATPart"));
    int32_t cell = 0;
    kit_set_current_document(&cell);
    kit_session_end(false);
    EXPECT_EQ(kit_current_file_name().len(), 0);
    // The document survives kit_session_end(false) and goes only when EndAPI closes the session.
    EXPECT_EQ(kit_current_document(), &cell);
    Kit_API::EndAPI(api);
    EXPECT_EQ(kit_current_document(), nullptr);
}

TEST_F(ReadingSessionTest, EndAllResetsEverything)
{
    FillState();
    kit_session_end_all();
    ExpectCleared();
    EXPECT_EQ(kit_current_file_name().len(), 0);
}

TEST_F(ReadingSessionTest, NothingSetsTheFallbacks)
{
    // With nothing set, the directories come back as null but the trace file name as an empty
    // string, so callers test them differently.
    EXPECT_EQ(kit_global_search_directories(), nullptr);
    EXPECT_EQ(kit_trace_file_name().len(), 0);
}

}  // namespace
