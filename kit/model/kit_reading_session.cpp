/*
 * Gives access to the process-wide state of the document being read and clears it when a session
 * starts or ends. The values live in kit_model_state(), while a separate table holds the hooks by
 * which other code has its own state cleared at the same time. Start and full end share one reset
 * routine. They differ in the colour table, which a start may create and an end destroys, and in
 * the file name strings, which only an end empties.
 */
#include "kit/model/kit_reading_session.h"

#include "kit/base/kit_color_services.h"
#include "kit/model/kit_api.h"
#include "kit/model/kit_entry_list.h"
#include "kit/model/kit_file_utils.h"
#include "kit/model/kit_model_state.h"
#include "kit/model/kit_progress.h"
#include "kit/model/kit_read_options.h"

namespace {

// What a session start and every session end clear, the colour table aside.
struct ResetHooks {
    static constexpr int kCapacity = 16;
    void (*hooks[kCapacity])() = {};
    int count = 0;
};

// A local static is built on the first call, so hooks can be added even while other files' static
// objects are still being initialised.
ResetHooks& reset_hooks()
{
    static ResetHooks table;
    return table;
}

// Leaves the two file name strings alone, so a path set before kit_session_reset() is still there
// after it.
void reset_reading_state()
{
    Kit_ModelState& state = kit_model_state();
    // The kit's own handles: closed rather than dropped, so nothing leaks.
    kit_close_file(state.inputFile);
    kit_close_file(state.traceFile);
    state.progressCommandWindow = nullptr;
    state.stopQuery = nullptr;
    state.progressCallback = nullptr;
    Kit_ReadOptions::ResetCurrent();
    state.currentDocument = nullptr;
    kit_free_entry_list();
    kit_close_file(state.errorTraceFile);
    kit_set_stop_flag_cell(nullptr);
    state.progressTextWindows.fill(nullptr);
    // Hooks run last, in the order they were added, and so find the state above already cleared.
    const ResetHooks& table = reset_hooks();
    for (int i = 0; i < table.count; ++i) table.hooks[i]();
}

void empty_strings()
{
    Kit_ModelState& state = kit_model_state();
    state.currentFileName.clear();
    state.traceFileName.clear();
}

}  // namespace

void kit_set_current_document(void* record) { kit_model_state().currentDocument = record; }

void* kit_current_document() { return kit_model_state().currentDocument; }

void kit_set_current_file_name(const Kit_string& path) { kit_model_state().currentFileName = path; }

const Kit_string& kit_current_file_name() { return kit_model_state().currentFileName; }

const Kit_string& kit_trace_file_name() { return kit_model_state().traceFileName; }

const Kit_SearchDirectoryList* kit_global_search_directories() { return nullptr; }

void kit_session_reset()
{
    if (!Kit_API::IsStarted()) kit_color_table_create();
    reset_reading_state();
}

// While a session is started, a plain end must not take the colour table, the callbacks or the
// open files from it, hence the early return. Passing true overrides that.
void kit_session_end(bool all)
{
    if (Kit_API::IsStarted() && !all) {
        empty_strings();
        return;
    }
    kit_color_table_destroy();
    empty_strings();
    reset_reading_state();
}

void kit_session_end_all() { kit_session_end(true); }

bool kit_session_add_reset_hook(void (*hook)())
{
    ResetHooks& table = reset_hooks();
    // Looked up before the capacity test, so adding a known hook again succeeds even when all 16
    // places are taken. Only a new one is then refused.
    for (int i = 0; i < table.count; ++i)
        if (table.hooks[i] == hook) return true;
    // Null is refused because the reset loop calls each entry without a test.
    if (hook == nullptr || table.count == ResetHooks::kCapacity) return false;
    table.hooks[table.count++] = hook;
    return true;
}
