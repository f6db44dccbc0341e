// The fixture of the V5 import tests: the shell's scratch installation and
// data folder, default settings, the import's logs set up, and the import's
// process-wide state cleared around each test.
#pragma once

#include <string>

#include "platform/host/host_db.h"
#include "plugin/import_v5/cat5_import_state.h"
#include "plugin/import_v5/cat5_log.h"
#include "plugin/import_v5/cat5_mbd_addin.h"
#include "plugin/shell/import_logs.h"
#include "plugin/shell/mc_tools.h"
#include "plugin/shell/settings.h"
#include "tests/plugin/shell/shell_test_fixture.h"

class ImportTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        ResetImport();
        mc_tools_Init();
        cat5_InitLogFiles(GetReadV5Settings());
    }

    void TearDown() override
    {
        ResetImport();
        ShellTest::TearDown();
    }

    static void ResetImport()
    {
        ResetSettings();
        cat5_log_state().reset();
        cat5_import_state().reset();
        ResetMbdAddin();
    }

    // A fresh database, import state and part log for one more import in
    // the same test, the settings kept.
    static void NextImport()
    {
        dbinit();
        cat5_log_state().reset();
        cat5_import_state().reset();
        cat5_ResetPartLog();
    }

    static ReadV5Settings& V5() { return *GetReadV5Settings(); }

    // The error log of the part being imported, as written so far.
    std::string PartLog() const
    {
        if (cat5_log_state().error_log != nullptr) std::fflush(cat5_log_state().error_log);
        return ReadFile(import_log_state().error_log);
    }
    std::string SessionLog() const { return ReadFile(import_log_state().session_log); }
};
