#pragma once
// Names of the status codes, for logs and messages.

#include "kit/base/kit_string.h"

// The code's name ("kitErrorOpenInputFile"), or for a code without a name its
// decimal value followed by " : Unknown Error...".
Kit_string Kit_ErrorStatusToString(int status);
