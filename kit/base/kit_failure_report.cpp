/*
 * Passes failure messages to one registered sink and tracks which object they concern; the sink is
 * not handed the subject but can ask kit_failure_subject during the call.
 */
#include "kit/base/kit_failure_report.h"

#include <utility>

namespace {

// A registration, not reading state: it stays across sessions.
Kit_FailureSink& Sink()
{
    static Kit_FailureSink sink = nullptr;
    return sink;
}

std::int64_t& Subject()
{
    static std::int64_t subject = -1;
    return subject;
}

}  // namespace

Kit_FailureSink kit_set_failure_sink(Kit_FailureSink sink) { return std::exchange(Sink(), sink); }

void kit_report_failure(std::string_view source, std::string message)
{
    if (Sink() != nullptr) Sink()(source, std::move(message));
}

std::int64_t kit_failure_subject() { return Subject(); }

Kit_FailureSubject::Kit_FailureSubject(std::int64_t key) : saved_(std::exchange(Subject(), key)) {}

// Subjects must end in reverse order of creation, as scoped locals do: 7 inside -1, then 9 inside
// 7, unwinds to 7 and then -1.
Kit_FailureSubject::~Kit_FailureSubject() { Subject() = saved_; }
