#pragma once
// Names of the status codes, for logs and messages.

#include <string>

#include "kit/base/kit_string.h"

// The code's name ("kitErrorOpenInputFile"), or for a code without a name its
// decimal value followed by " : Unknown Error...".
Kit_string Kit_ErrorStatusToString(int status);

// What a status means to a user ("the file is not there"), for a line that
// has no report of the reader to give; "the reader stopped with status <n>"
// for a code without one. Never the code's name.
std::string Kit_ErrorStatusReason(int status);
