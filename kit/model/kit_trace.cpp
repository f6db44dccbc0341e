/*
 * Sends trace text to the session's log or, without a session, to the trace file in the shared
 * model state; error lines bypass the session and go to the error file kept there.
 */
#include "kit/model/kit_trace.h"

#include <cstdio>
#include <cstring>

#include "kit/model/kit_api.h"
#include "kit/model/kit_model_state.h"

int kit_trace_print(const char* text)
{
    if (Kit_API* api = Kit_API::GetInstance()) return api->WriteLog(text);
    FILE* trace = kit_model_state().traceFile;
    if (!trace || !text) return 0;
    const std::size_t n = std::strlen(text);
    // Adds a newline unless the text already ends with one, so "a" and "a\n" give the same line.
    return std::fprintf(trace, n > 0 && text[n - 1] == '\n' ? "%s" : "%s\n", text);
}

int kit_error_log_line(const char* text)
{
    Kit_ModelState& state = kit_model_state();
    if (!state.errorTraceFile) return 0;
    const int written = std::fprintf(state.errorTraceFile, "%s\n", text ? text : "");
    ++state.errorLineCount;
    return written;
}
