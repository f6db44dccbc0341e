/*
 * Checks what cat5_InitLogFiles prepares before an import: it sets the log paths in the data
 * folder, deletes the logs of the import before, installs the settings block and clears its debug
 * switches.
 */
#include "plugin/shell/import_logs.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "plugin/shell/mc_tools.h"
#include "plugin/shell/settings.h"
#include "tests/plugin/shell/shell_test_fixture.h"

namespace {

using ImportLogs = ShellTest;

TEST_F(ImportLogs, PathsLieInTheDataFolder)
{
    mc_tools_Init();
    // No block is installed until cat5_InitLogFiles is called.
    EXPECT_EQ(cat5_ReadSettings(), nullptr);
    EXPECT_EQ(cat5_InitLogFiles(GetReadV5Settings()), 0);
    EXPECT_EQ(cat5_ReadSettings(), GetReadV5Settings());
    const ImportLogState& logs = import_log_state();
    EXPECT_EQ(logs.error_log, DataDir() + "cat5err.log");
    EXPECT_EQ(logs.report_file, DataDir() + "cat5err.log.tmp");
    EXPECT_EQ(logs.session_log, DataDir() + "cat5session.log");
}

TEST_F(ImportLogs, LogsOfThePreviousImportAreDeletedAndTheUserLogKept)
{
    mc_tools_Init();
    // The fourth file is the user log, which must survive.
    for (const char* name : {"cat5err.log", "cat5err.log.tmp", "cat5session.log", "zendrix5.log"}) {
        WriteFile(DataDir() + name, "old");
    }
    cat5_InitLogFiles(GetReadV5Settings());
    for (const char* name : {"cat5err.log", "cat5err.log.tmp", "cat5session.log"}) {
        EXPECT_FALSE(std::filesystem::exists(DataDir() + name)) << name;
    }
    EXPECT_EQ(ReadFile(DataDir() + "zendrix5.log"), "old");
}

TEST_F(ImportLogs, DebugSwitchesOfTheBlockAreCleared)
{
    mc_tools_Init();
    ReadV5Settings* block = GetReadV5Settings();
    block->dbg_features = block->dbg_mbd = block->force_mbd_import = 1;
    block->use_old_face_import = block->dbg_solids = 1;
    // An ordinary setting is changed too, to show that the clearing stops at the debug switches.
    block->load_mbd = 0;
    cat5_InitLogFiles(block);
    ReadV5Settings expected;
    expected.load_mbd = 0;
    // Comparing whole blocks proves that the five switches are back at their defaults and nothing
    // else moved.
    EXPECT_EQ(*block, expected);
    // A null block is accepted and still gives 0.
    EXPECT_EQ(cat5_InitLogFiles(nullptr), 0);
}

}  // namespace
