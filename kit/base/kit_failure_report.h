#pragma once
// Code below the reading context (curves, surfaces, the kernel bridge) that
// turns a failure into an empty result says why here. The reading context
// (kit/model) installs the sink that files these lines among its
// diagnostics, so they reach the import's log with the readers' own reports;
// without a sink they are dropped.

#include <cstdint>
#include <string>
#include <string_view>

// source: what failed ("kernel"); message: why, the kernel's own words
// included.
using Kit_FailureSink = void (*)(std::string_view source, std::string message);

// The sink installed before (null when none).
Kit_FailureSink kit_set_failure_sink(Kit_FailureSink sink);
void kit_report_failure(std::string_view source, std::string message);

// The object a failure reported now is about: the innermost subject alive,
// -1 when none. Code that knows which stored object it is turning into
// geometry names it for the layers below, which do not know it.
std::int64_t kit_failure_subject();

class Kit_FailureSubject {
public:
    explicit Kit_FailureSubject(std::int64_t key);
    ~Kit_FailureSubject();
    Kit_FailureSubject(const Kit_FailureSubject&) = delete;
    Kit_FailureSubject& operator=(const Kit_FailureSubject&) = delete;

private:
    std::int64_t saved_;
};
