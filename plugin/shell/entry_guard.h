// The boundary between the host and the plug-in: no exception may leave an
// entry point into the host's code. One that reaches the boundary is
// reported to the user through the user-interface service and the entry
// returns its failure value.
#pragma once

#include <exception>

// Shows "<entry>: <what>" in a box; never throws.
void ReportEntryFailure(const char* entry, const char* what) noexcept;

template <typename Result, typename Body>
Result GuardEntry(const char* entry, Result failure, Body&& body) noexcept
{
    try {
        return body();
    } catch (const std::exception& error) {
        ReportEntryFailure(entry, error.what());
    } catch (...) {
        ReportEntryFailure(entry, "unknown error");
    }
    return failure;
}
