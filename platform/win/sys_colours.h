// The system colours windows are painted with. A terminal has no desktop
// theme, so each is the fixed value of a default Windows theme.
#pragma once

#include <cstdint>

namespace rivu::win {

constexpr int COLOR_BTNFACE = 15;

// The colour as a Windows colour value (0x00BBGGRR); black for an index
// without a value here.
constexpr std::uint32_t GetSysColor(int index)
{
    switch (index) {
        case COLOR_BTNFACE:
            return 0x00F0F0F0;
        default:
            return 0;
    }
}

}  // namespace rivu::win
