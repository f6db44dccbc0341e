/*
 * Recognises numbers in text, learns their separator and decimals, and writes values back in that
 * style. A cat_NumberFormat passed to cat_IsNumberText with several texts gathers the last
 * separator and the largest count of decimals seen, which cat_FormatMbdNumber then uses.
 */
#include "plugin/import_v5/cat5_number_text.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>

bool cat_IsNumberText(cat_NumberFormat& format, const std::string& text)
{
    std::size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])) != 0) ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    char separator = 0;
    int decimals = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '.' || c == ',') {
            if (separator != 0) return false;
            separator = c;
        } else if (std::isdigit(static_cast<unsigned char>(c)) != 0) {
            if (separator != 0) ++decimals;
        } else if (std::isspace(static_cast<unsigned char>(c)) != 0) {
            // What follows the number is not looked at: "12,50 mm" passes with a comma and 2
            // decimals.
            break;
        } else {
            return false;
        }
    }
    // The format is touched only from here on, so a refused text such as "1.234,5" leaves it
    // unchanged.
    if (separator != 0) format.separator = separator;
    if (decimals > format.decimals) format.decimals = decimals;
    return true;
}

double cat_ParseMbdNumber(const std::string& text)
{
    std::string copy = text.substr(0, 31);
    for (char& c : copy) {
        if (c == ',') c = '.';
    }
    // Conversion stops at the first character that does not fit, so "12,50 mm" gives 12.5; text
    // that starts with no number gives 0.
    return std::atof(copy.c_str());
}

std::string cat_PadWithZeros(const std::string& text, int width)
{
    int missing = width - static_cast<int>(text.size());
    if (missing > 9) missing = 9;
    return missing > 0 ? std::string(static_cast<std::size_t>(missing), '0') + text : text;
}

std::string cat_InsertDecimalSeparator(const cat_NumberFormat& format, const std::string& text,
                                       int digits)
{
    if (digits <= 0 || static_cast<int>(text.size()) < digits) return text;
    const std::size_t at = text.size() - static_cast<std::size_t>(digits);
    return text.substr(0, at) + format.separator + text.substr(at);
}

std::string cat_FormatMbdNumber(const cat_NumberFormat& format, double value)
{
    const bool negative = value < 0;
    if (negative) value = -value;
    std::string text;
    const int d = format.decimals;
    if (d > 0) {
        const double scale = std::pow(10.0, d);
        const double e = std::floor(value * scale * 10 + 0.5);
        double written;
        int digits;
        // Rounded one place finer first: with 2 decimals, 1.255 gives 1255 and keeps its third
        // place, while 2.5 gives 2500 and is written from 250 as 2.50.
        if (std::fmod(e, 10.0) != 0.0) {
            written = e;
            digits = d + 1;
        } else {
            written = std::floor(value * scale + 0.5);
            digits = d;
        }
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "%.0f", written);
        // With 2 decimals 0.05 becomes "5", is padded to "05" and ends as ".05", with no zero
        // before the separator.
        text = cat_InsertDecimalSeparator(format, cat_PadWithZeros(buffer, digits), digits);
    } else {
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "%.0f", std::floor(value + 0.5));
        text = buffer;
    }
    return negative ? "-" + text : text;
}
