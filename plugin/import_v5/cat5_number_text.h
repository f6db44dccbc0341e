// Numbers written as text in annotations: either separator, as many
// decimals as typed; parsed and written back in the style read.
#pragma once

#include <string>

struct cat_NumberFormat {
    int decimals = 0;
    char separator = '.';
};

// True when the text is a decimal number; records its separator and the
// larger number of decimals into the format.
bool cat_IsNumberText(cat_NumberFormat& format, const std::string& text);
// The first 31 characters with ',' read as '.'; 0 for a text that does not
// start with a number.
double cat_ParseMbdNumber(const std::string& text);
std::string cat_FormatMbdNumber(const cat_NumberFormat& format, double value);
// Left-pads with '0' to width (at most 9 zeros added).
std::string cat_PadWithZeros(const std::string& text, int width);
// The separator before the last `digits` characters.
std::string cat_InsertDecimalSeparator(const cat_NumberFormat& format, const std::string& text,
                                       int digits);
