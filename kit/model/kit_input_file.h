#pragma once
// The input file of the document being read.

#include <cstdio>

#include "kit/base/kit_status.h"
#include "kit/model/kit_model_state.h"

// The hook is called by kit_open_input_file with the current file name before
// it is opened: the V5 reader registers there the set-up of its input paths.
void kit_set_input_file_name_hook(Kit_InputFileNameHook hook);

// Opens the current file name for binary reading, and the trace file when
// trace is set and a trace-file name is known. 0, or -5 when the input file
// cannot be opened.
Kit_ErrorStatus kit_open_input_file(int trace);
// Closes the input and trace files when open.
void kit_close_files();
// The open input file, or null.
FILE* kit_input_file();
