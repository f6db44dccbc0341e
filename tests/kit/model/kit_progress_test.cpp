/*
 * Checks how progress steps become percentages for a callback, how a stop cell ends reading, and
 * how the default update drives its windows. The fixture clears the shared list and installs a
 * recording callback before each test, so the step tests can compare the whole list of reported
 * values. The recorder is a plain function without a context argument, which is why the list lives
 * at file level. Stop tests call kit_install_default_callbacks first, which supplies the query
 * that reads the cell.
 */
#include "kit/model/kit_progress.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model_fixture.h"

namespace {

std::vector<int> g_reported;

void record_percentage(int32_t*, int32_t* percentage) { g_reported.push_back(*percentage); }

class RecordingWindow : public Kit_ProgressWindow {
public:
    void SendCommand(int commandId) override { commands.push_back(commandId); }
    void SetText(const char* text) override { texts.push_back(text); }
    std::vector<int> commands;
    std::vector<std::string> texts;
};

class ProgressTest : public ModelTest {
protected:
    void SetUp() override
    {
        ModelTest::SetUp();
        g_reported.clear();
        kit_set_progress_callback(record_percentage);
    }
};

TEST_F(ProgressTest, ReportsOnlyGrowingPercentages)
{
    kit_progress_step(10, 1);
    kit_progress_step(10, 1);
    // 5 of 10 passes the last reported 10 and gives 50; the 3 of 10 after it would be 30, below
    // 50, and is dropped.
    kit_progress_step(10, 5);
    kit_progress_step(10, 3);
    EXPECT_EQ(g_reported, (std::vector<int>{10, 50}));
}

TEST_F(ProgressTest, TotalZeroReportsHundredAndHundredStartsOver)
{
    kit_progress_step(0, 0);
    // Having reported 100, the step forgets its last value; otherwise 1 could not follow 100.
    kit_progress_step(100, 1);
    EXPECT_EQ(g_reported, (std::vector<int>{100, 1}));
}

TEST_F(ProgressTest, DoneMinusOneReportsNothingAndResets)
{
    kit_progress_step(10, 5);
    // A done count of -1 also forgets the last value, so the 10 after 50 is reported.
    kit_progress_step(10, -1);
    kit_progress_step(10, 1);
    EXPECT_EQ(g_reported, (std::vector<int>{50, 10}));
}

TEST_F(ProgressTest, LargeCountsDoNotOverflow)
{
    // 1000000000 * 100 does not fit in 32 bits, so the percentage needs wider arithmetic to come
    // out as 50.
    kit_progress_step(2000000000, 1000000000);
    kit_progress_step(10, 40);  // beyond the total
    EXPECT_EQ(g_reported, (std::vector<int>{50, 100}));
}

TEST_F(ProgressTest, StopCellEndsReading)
{
    // Starts nonzero to show that registering a cell sets it to 0.
    int32_t cell = 7;
    kit_install_default_callbacks();
    EXPECT_EQ(kit_set_stop_flag_cell(&cell), &cell);
    EXPECT_EQ(cell, 0);
    EXPECT_EQ(kit_progress_step(10, 1), 0);
    cell = 1;
    EXPECT_EQ(kit_progress_step(10, 2), 1);
}

TEST_F(ProgressTest, SecondStopCellIsIgnoredAndNullUnregisters)
{
    int32_t first = 0;
    int32_t second = 5;
    kit_install_default_callbacks();
    kit_set_stop_flag_cell(&first);
    kit_set_stop_flag_cell(&second);
    // The refused cell keeps its 5, so registration zeroes a cell only when it accepts it.
    EXPECT_EQ(second, 5);
    second = 1;
    EXPECT_EQ(kit_progress_step(10, 1), 0);
    first = 1;
    EXPECT_EQ(kit_progress_step(10, 2), 1);
    kit_set_stop_flag_cell(nullptr);
    EXPECT_EQ(kit_progress_step(10, 3), 0);
}

TEST_F(ProgressTest, DefaultsFillOnlyEmptyCallbacks)
{
    // Leaves the stop query empty while the recorder stays set, so one callback must be filled and
    // the other kept.
    kit_set_stop_callback(nullptr);
    kit_install_default_callbacks();
    EXPECT_EQ(kit_model_state().progressCallback, &record_percentage);
    EXPECT_EQ(kit_model_state().stopQuery, &kit_default_stop_query);
}

TEST_F(ProgressTest, DefaultUpdateDrivesTheWindows)
{
    RecordingWindow command;
    RecordingWindow text;
    kit_set_progress_command_window(&command);
    kit_set_progress_text_window(2, &text);
    kit_set_progress_display(1);
    int32_t bar = 2;
    int32_t percentage = 3;
    kit_default_progress_update(&bar, &percentage);
    percentage = 100;
    kit_default_progress_update(&bar, &percentage);
    // One command goes out for each point gained: 3 for the first update and 97 for the second,
    // 100 together. The text window gets one text per update.
    EXPECT_EQ(command.commands.size(), 100u);
    EXPECT_EQ(command.commands.front(), 402);
    EXPECT_EQ(text.texts, (std::vector<std::string>{"3", "100"}));
    EXPECT_EQ(kit_model_state().lastShownPercentage, 0);
}

TEST_F(ProgressTest, DisplayOffSendsNoCommands)
{
    RecordingWindow command;
    kit_set_progress_command_window(&command);
    kit_set_progress_display(0);
    int32_t bar = 0;
    int32_t percentage = 40;
    kit_default_progress_update(&bar, &percentage);
    EXPECT_TRUE(command.commands.empty());
}

}  // namespace
