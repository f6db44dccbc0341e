// The read drivers: a request of the host to read a CATIA file becomes one
// import, with the file asked for when none is given, the release or format
// checked, the database prepared, the log copied where the user sees it and
// the document named after the file.
#pragma once

#include <string>

#include "plugin/shell/v4_service.h"

// Outcome of the last read, for the host program.
struct ReadDriverState {
    // 1 imported; 0 refused, cancelled or not read; -1 the document could
    // not be opened; -2 the reader could not start.
    int result = 0;
    std::string reason;
    // Faces of an imported document that did not arrive (see the log).
    int faces_not_imported = 0;
    // What of an imported document could not be read; empty when it came
    // whole.
    std::string shortfall;
    // What of an imported document went to the model-based-definition
    // add-in; empty when nothing.
    std::string handed_over;

    void reset() { *this = ReadDriverState(); }
};

ReadDriverState& read_driver_state();

// The releases the V5 reader reads: their files are read without asking.
// The user is asked whether to try one outside them.
constexpr int kOldestKnownRelease = 7;
constexpr int kNewestKnownRelease = 34;
bool cat_ReleaseKnown(int release);

void cat_OpenAndRead(const char* path, bool merge);
class CProgressIntf;

// progress: where a batch shows the import; a window of its own when null.
void cat_ReadV5File(const std::string& path, bool merge, bool batch,
                    CProgressIntf* progress = nullptr);
void cat_ReadV4File(const std::string& path, bool merge, bool batch);
// The questions a V4 read may put: none in batch mode, no scaling question
// when millimetres are always scaled to inches.
Cat4ReadCallbacks cat_V4ReadCallbacks(bool batch);
void PromptClearDatabaseIfNeeded(bool merge);
void PromptClearDatabase();
void ResetDatabase();
void AfterImport(const std::string& path, bool database_had_entities);
// The host document an import of path is named after (the file's name with
// the host's suffix in place of its extension), as AfterImport names it.
std::string DocumentNameOf(const std::string& path);
void SetMainWindowTitle(const std::string& title, const std::string& file_name);

extern "C" {
int mcxintf_Read();
bool cat_DoImport(const char* path, int merge);
// The result of the last read (see ReadDriverState) and its reason, copied
// into the buffer when one is given.
int cat_GetLastReadResult(char* why, int size);
// The faces of the last imported document that did not arrive as surfaces.
int cat_GetLastReadFacesNotImported();
// What of the last imported document could not be read, copied into what
// (cut to size); 1 when something did not come, 0 when it came whole.
int cat_GetLastReadShortfall(char* what, int size);
// What of the last imported document was handed to the model-based-definition
// add-in, copied into what (cut to size); 1 when something was, else 0.
int cat_GetLastReadHandedOver(char* what, int size);
}
