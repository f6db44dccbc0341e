/*
 * Collects what readers report as wrong, up to a cap, and formats a report as one line of text.
 * Failures raised through the lower-level failure sink end in the same place, because the function
 * installed here forwards them to the diagnostics of the current reading context.
 */
#include "kit/model/kit_reading_context_diagnostics.h"

#include <cstdio>

#include "kit/base/kit_failure_report.h"
#include "kit/model/kit_reading_context.h"

namespace {

// Initialising this constant installs the sink. The context is looked up when a failure arrives,
// not here. Such failures carry no stream position, so the offset is 0.
const bool kFailureSinkInstalled = [] {
    kit_set_failure_sink([](std::string_view source, std::string message) {
        kit_reading_diagnostics().Report(Kit_Severity::Warning, source, 0, kit_failure_subject(),
                                         std::move(message));
    });
    return true;
}();

}  // namespace

void Kit_Diagnostics::Report(Kit_Diagnostic diagnostic)
{
    // With a cap of 200, 250 reports leave 200 kept and 50 dropped, and Count() still gives 250.
    // The earliest reports are the ones kept.
    if (kept_.size() < cap_) {
        kept_.push_back(std::move(diagnostic));
    } else {
        ++dropped_;
    }
}

void Kit_Diagnostics::Report(Kit_Severity severity, std::string_view stream, std::uint64_t offset,
                             std::int64_t record, std::string message)
{
    Report(Kit_Diagnostic{severity, std::string(stream), offset, record, std::move(message)});
}

void Kit_Diagnostics::Clear()
{
    kept_.clear();
    dropped_ = 0;
    facesLeftOut_ = 0;
    instancesLeftOut_ = 0;
    // Goes together with the count: AddInstanceLeftOut stores a reason only while the count is 0.
    firstInstanceLeftOut_.clear();
    linkedMissing_.clear();
    linkedMissingCount_ = 0;
}

std::string Kit_Diagnostics::Format(const Kit_Diagnostic& diagnostic)
{
    // Indexed by the value of Kit_Severity, so the order must follow that enum.
    static constexpr const char* kSeverity[] = {"note", "warning", "error"};
    // The longest text, with 16 hex digits and a 19-digit record number, takes 52 characters and
    // the ending zero.
    char where[96];
    if (diagnostic.record >= 0) {
        std::snprintf(where, sizeof where, " at 0x%llx, record %lld: ",
                      static_cast<unsigned long long>(diagnostic.offset),
                      static_cast<long long>(diagnostic.record));
    } else {
        std::snprintf(where, sizeof where,
                      " at 0x%llx: ", static_cast<unsigned long long>(diagnostic.offset));
    }
    return std::string(kSeverity[static_cast<int>(diagnostic.severity)]) + ": " +
           diagnostic.stream + where + diagnostic.message;
}

Kit_Diagnostics& kit_reading_diagnostics() { return kit_reading_context_get()->diagnostics; }
