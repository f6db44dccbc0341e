// Kit texts as narrow strings: a null text reads as empty.
#pragma once

#include <string>

#include "kit/base/kit_string.h"

inline std::string cat5_Text(const Kit_string& text) { return text.Utf8(); }
