// A code-page text: the first byte picks the page, the rest are the text's
// units, two bytes each (low first), so units that are not bytes come too.
#include <cstddef>
#include <cstdint>
#include <string>

#include "kit/drawings/g5r_codepage.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0) return 0;
    const int page = data[0] % G5R_CODEPAGE_COUNT;
    std::u16string units;
    for (std::size_t i = 1; i + 1 < size; i += 2)
        units.push_back(static_cast<char16_t>(data[i] | (data[i + 1] << 8)));
    Kit_string out;
    g5r_CodePageReport report;
    if (g5r_codepage_convert(page, Kit_string(units.c_str()), out, &report) == 0 &&
        (report.converted + report.unconverted != report.characters ||
         out.len() > 2 * report.converted))
        __builtin_trap();
    return 0;
}
