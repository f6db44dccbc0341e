// Unit symbols of the magnitudes of dimensioned parameters ("LENGTH" ->
// "mm"), as the parameter texts show them. Names compare exactly, with case.
#pragma once

#include <cstddef>

// The symbol of a magnitude: "" for the plain types "Real", "Integer",
// "String" and "Boolean"; null for a name the table does not know.
const char* g5r_magnitude_unit_symbol_of(const char* magnitude);

// Writes the symbol into the buffer (size bytes, terminator included; 12
// hold every symbol); writes nothing for an unknown name. Always 1.
int g5r_magnitude_unit_symbol(const char* magnitude, char* buffer, std::size_t size);
