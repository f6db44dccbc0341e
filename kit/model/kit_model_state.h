#pragma once
// Process-wide state of the kit's model layer: the session and its readers,
// the reading-session state, the run-time services (progress and stop
// callbacks, number-format settings, the kit's files, the name table) and the
// compound-document probe. One reading thread uses it; nothing is locked.

#include <array>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "kit/base/kit_string.h"

class Kit_API;
class Kit_Reader;
class Kit_ReadingContext;
struct Kit_ReadOptions;
struct Pkit_OleReader;

// A progress bar's text window or the progress command window. Nothing in the
// kit installs one; a host that wants the default progress display sets them.
class Kit_ProgressWindow {
public:
    virtual ~Kit_ProgressWindow() = default;
    virtual void SendCommand(int commandId) = 0;
    virtual void SetText(const char* text) = 0;
};

using Kit_StopQuery = int (*)();
using Kit_ProgressCallback = void (*)(int32_t* state, int32_t* percentage);
using Kit_InputFileNameHook = void (*)(const Kit_string& fileName);
using Kit_ReadingContextFactory = Kit_ReadingContext* (*)();

// One interned text of the record layer's name table.
struct Kit_NameEntry {
    std::string text;
    int32_t id = 0;
    int32_t spare = 0;
};

struct Kit_NameTable {
    std::vector<Kit_NameEntry> entries;
};

constexpr int kKitProgressBars = 10;
constexpr int kKitReaderSlots = 24;

// How other layers plug into this one; registered once, kept by reset().
struct Kit_ModelHooks {
    Kit_InputFileNameHook inputFileName = nullptr;
    Kit_ReadingContextFactory readingContextFactory = nullptr;
};

struct Kit_ModelState {
    Kit_ModelState();
    ~Kit_ModelState();
    Kit_ModelState(const Kit_ModelState&) = delete;
    Kit_ModelState& operator=(const Kit_ModelState&) = delete;

    // Session and readers. The reader pointers are those that the formats'
    // creation operations set; a starting session takes them over.
    Kit_API* session = nullptr;
    std::array<Kit_Reader*, kKitReaderSlots> readers{};
    std::unique_ptr<Kit_ReadingContext> readingContext;

    // Reading-session state.
    void* currentDocument = nullptr;
    Kit_string currentFileName;
    Kit_string traceFileName;
    Kit_ReadOptions* optionsOutsideSession = nullptr;

    // Run-time services.
    int32_t progressDisplay = -1;
    int32_t progressState = -1;
    int32_t* stopFlagCell = nullptr;
    Kit_StopQuery stopQuery = nullptr;
    Kit_ProgressCallback progressCallback = nullptr;
    int32_t lastReportedPercentage = 0;
    std::array<Kit_ProgressWindow*, kKitProgressBars> progressTextWindows{};
    Kit_ProgressWindow* progressCommandWindow = nullptr;
    int32_t lastShownPercentage = 0;
    // Loaded once from the read options by the first number formatting.
    int32_t numberFormatPrecision = 0;
    int32_t numberFormatFlag = 0;
    std::unique_ptr<Kit_NameTable> entryList;
    FILE* inputFile = nullptr;
    FILE* traceFile = nullptr;
    FILE* errorTraceFile = nullptr;
    int32_t errorLineCount = 0;

    // The compound-document probe's reader.
    std::unique_ptr<Pkit_OleReader> oleReader;

    Kit_ModelHooks hooks;

    // Back to the values at load: a live session is ended, registered readers
    // are deleted and open files closed. The hooks stay.
    void reset();
};

Kit_ModelState& kit_model_state();
