/*
 * Creates, resets and tears down the one state object that the model layer shares. reset ends the
 * session before it drops the readers, context and files; the destructor closes the files and
 * leaves the rest to the members' own destructors.
 */
#include "kit/model/kit_model_state.h"

#include "kit/model/kit_api.h"
#include "kit/model/kit_compound_probe.h"
#include "kit/model/kit_file_utils.h"
#include "kit/model/kit_reader.h"
#include "kit/model/kit_reading_context.h"

Kit_ModelState::Kit_ModelState() = default;

Kit_ModelState::~Kit_ModelState()
{
    kit_close_file(inputFile);
    kit_close_file(traceFile);
    kit_close_file(errorTraceFile);
}

void Kit_ModelState::reset()
{
    if (session) {
        Kit_API* api = session;
        Kit_API::EndAPI(api);
    }
    kit_delete_registered_readers();
    readingContext.reset();
    currentDocument = nullptr;
    currentFileName.clear();
    traceFileName.clear();
    optionsOutsideSession = nullptr;
    progressDisplay = -1;
    progressState = -1;
    stopFlagCell = nullptr;
    stopQuery = nullptr;
    progressCallback = nullptr;
    lastReportedPercentage = 0;
    progressTextWindows.fill(nullptr);
    progressCommandWindow = nullptr;
    lastShownPercentage = 0;
    // Zero marks the settings as not loaded, so the next formatted number reads them from the
    // options again.
    numberFormatPrecision = 0;
    numberFormatFlag = 0;
    entryList.reset();
    kit_close_file(inputFile);
    kit_close_file(traceFile);
    kit_close_file(errorTraceFile);
    errorLineCount = 0;
    oleReader.reset();
}

Kit_ModelState& kit_model_state()
{
    // Built on the first call and destroyed at normal program exit.
    static Kit_ModelState state;
    return state;
}
