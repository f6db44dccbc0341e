#pragma once
// The reading-session state beside the session object: the document being
// read, its path, the trace-file name and the fallback search directories,
// with the resets that start and end every session.

#include <cstdint>
#include <vector>

#include "kit/base/kit_string.h"

// One directory where referenced documents are looked for.
struct Kit_SearchDirectory {
    Kit_string directory;
    uint8_t flag = 0;
};
using Kit_SearchDirectoryList = std::vector<Kit_SearchDirectory>;

// The V5 reader's record of the document being read; opaque here.
void kit_set_current_document(void* record);
void* kit_current_document();

void kit_set_current_file_name(const Kit_string& path);
const Kit_string& kit_current_file_name();

// Name of the optional trace file; nothing sets it.
const Kit_string& kit_trace_file_name();

// The list consulted while no session holds one; nothing sets it.
const Kit_SearchDirectoryList* kit_global_search_directories();

// Clears callbacks, windows, files, the entry list and the document record at
// the start of every session; creates the fallback colour table when no
// session exists.
void kit_session_reset();
// Folders above this one clear their own state at every session reset
// through a hook; a hook already there is not added twice. False when the
// table of hooks is full.
bool kit_session_add_reset_hook(void (*hook)());
// With a session and all false only the process-wide strings are emptied;
// otherwise the fallback colour table goes and everything else is reset.
void kit_session_end(bool all);
void kit_session_end_all();
