/*
 * Opens, hands out and closes the input and trace streams, which live in the shared model state
 * beside the file names and the hook. The hook has to be registered before the file is opened,
 * since that is where it is called.
 */
#include "kit/model/kit_input_file.h"

#include "kit/base/kit_string.h"
#include "kit/model/kit_file_utils.h"

void kit_set_input_file_name_hook(Kit_InputFileNameHook hook)
{
    kit_model_state().hooks.inputFileName = hook;
}

Kit_ErrorStatus kit_open_input_file(int trace)
{
    Kit_ModelState& state = kit_model_state();
    // Both names are taken before the hook runs, so a name it stores in the state applies from the
    // next opening.
    const Kit_string fileName = state.currentFileName;
    const Kit_string traceName = state.traceFileName;
    if (state.hooks.inputFileName) state.hooks.inputFileName(fileName);
    // A file left open by an earlier document is not leaked.
    kit_close_file(state.inputFile);
    state.inputFile = fileName.OpenFile("rb");
    if (!state.inputFile) return kitErrorInputFile;
    if (trace && traceName.len() > 0) {
        kit_close_file(state.traceFile);
        // A trace file that fails to open does not change the status returned.
        state.traceFile = traceName.OpenFile("w");
    }
    return kitNoError;
}

void kit_close_files()
{
    Kit_ModelState& state = kit_model_state();
    kit_close_file(state.inputFile);
    kit_close_file(state.traceFile);
}

FILE* kit_input_file() { return kit_model_state().inputFile; }
