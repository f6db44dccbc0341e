#pragma once
// Code below the reading context (curves, surfaces, the kernel bridge) that
// turns a failure into an empty result says why here. The reading context
// (kit/model) installs the sink that files these lines among its
// diagnostics, so they reach the import's log with the readers' own reports;
// without a sink they are dropped.

#include <string>
#include <string_view>

// source: what failed ("kernel"); message: why, the kernel's own words
// included.
using Kit_FailureSink = void (*)(std::string_view source, std::string message);

// The sink installed before (null when none).
Kit_FailureSink kit_set_failure_sink(Kit_FailureSink sink);
void kit_report_failure(std::string_view source, std::string message);
