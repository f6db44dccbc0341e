#pragma once
// The kit's trace and error lines.

// While a session exists the text goes to its log; otherwise to the trace
// file when one is open. Returns the characters written or the log's status.
int kit_trace_print(const char* text);

// Writes the text and a newline to the error-trace file when it is open and
// counts the line; returns the characters written, 0 when no file is open.
int kit_error_log_line(const char* text);
