// Exact comparison of a catalogue name with a literal, as every type test
// does it: the same 16-bit units over the same length, case kept, the
// extension part of the text. Nothing is allocated.
#pragma once

#include "kit/base/kit_string.h"

bool g5r_catalog_name_is(const Kit_string& name, const char16_t* literal);
