// Exact comparison of a catalogue name with a literal, as every type test
// does it: the same 16-bit units over the same length, case kept, the
// extension part of the text. Nothing is allocated.
#pragma once

#include <string_view>

#include "kit/base/kit_string.h"

bool g5r_catalog_name_is(const Kit_string& name, const char16_t* literal);
// The same for a name as the document references keep it (UTF-8): equal
// when the name, made a Kit_string, would be equal.
bool g5r_catalog_name_is(std::string_view name, const char16_t* literal);
