// The log files of the V5 import in the per-user data folder, and the
// settings block through which the import reads its options.
#pragma once

#include <string>

struct ReadV5Settings;

struct ImportLogState {
    ReadV5Settings* settings = nullptr;
    std::string error_log;    // lines of the part being imported
    std::string report_file;  // the part's report while it is written
    std::string session_log;  // the reports of all parts of one import

    void reset() { *this = ImportLogState(); }
};

ImportLogState& import_log_state();

// Keeps the settings block, sets the three paths under the data folder
// (appDataPath), deletes the files a previous import left and clears the
// run-time debug switches of the block. 0.
int cat5_InitLogFiles(ReadV5Settings* settings);
// The block given to cat5_InitLogFiles; null before.
ReadV5Settings* cat5_ReadSettings();
