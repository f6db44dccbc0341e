#include "kit/base/kit_failure_report.h"

#include <utility>

namespace {

// A registration, not reading state: it stays across sessions.
Kit_FailureSink& Sink()
{
    static Kit_FailureSink sink = nullptr;
    return sink;
}

}  // namespace

Kit_FailureSink kit_set_failure_sink(Kit_FailureSink sink) { return std::exchange(Sink(), sink); }

void kit_report_failure(std::string_view source, std::string message)
{
    if (Sink() != nullptr) Sink()(source, std::move(message));
}
