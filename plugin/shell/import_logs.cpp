/*
 * Prepares a V5 import by clearing away the old log files and keeping the caller's settings block
 * for cat5_ReadSettings. The block is held as a plain pointer, not copied, so it must stay alive
 * as long as the import reads it.
 */
#include "plugin/shell/import_logs.h"

#include <cstdio>

#include "plugin/shell/mc_tools.h"
#include "plugin/shell/settings.h"

ImportLogState& import_log_state()
{
    static ImportLogState state;
    return state;
}

int cat5_InitLogFiles(ReadV5Settings* settings)
{
    ImportLogState& state = import_log_state();
    state.settings = settings;
    const std::string folder = mc_AppDataPath();
    state.error_log = folder + "cat5err.log";
    state.report_file = state.error_log + ".tmp";
    state.session_log = folder + "cat5session.log";
    // The result of std::remove is ignored, since on a first run the files are not there.
    for (const std::string* path : {&state.error_log, &state.report_file, &state.session_log}) {
        std::remove(path->c_str());
    }
    if (settings != nullptr) {
        settings->dbg_features = 0;
        settings->dbg_mbd = 0;
        settings->force_mbd_import = 0;
        settings->use_old_face_import = 0;
        settings->dbg_solids = 0;
    }
    return 0;
}

ReadV5Settings* cat5_ReadSettings() { return import_log_state().settings; }
