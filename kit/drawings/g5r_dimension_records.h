#pragma once
// The records of the dimension being built that the value texts read: the
// value and tolerance records of its main and dual values, held by the
// current dimension record the dimension builder makes current.

#include <cstdint>

#include "kit/base/kit_rgb.h"
#include "kit/base/kit_string.h"
#include "kit/base/kit_tab.h"

struct g5r_DimValueData {
    double precision = 0.01;
    // 0 unknown, 1 decimal, 2 fractional.
    std::int32_t valueType = 1;
    std::int32_t formatIndex = 0;
    Kit_string fontName;
    double textHeight = 3.5;
    // None, or six: added left, right, top, bottom, prefix, suffix. A null
    // string is one that was never set.
    Kit_tab<Kit_string> strings;
    Kit_RGB colour{255, 255, 255, 255};
};

struct g5r_DimToleranceData {
    double lower = 0.0;
    std::uint8_t flags[2] = {0, 0};
    double upper = 0.0;
    std::int32_t format = 0;
    // 0 the lower line, 1 the upper line.
    Kit_tab<Kit_string> texts;
};

struct g5r_DimensionRecord {
    std::int32_t dualDisplay = 0;
    std::int32_t fakeValue = 0;
    Kit_string fakeDualText;
    g5r_DimValueData values[2];
    g5r_DimToleranceData tolerances[2];
    double measuredValue = 0.0;
};

// The dimension whose texts are being built (null outside a build); the
// dimension builder owns it.
g5r_DimensionRecord*& g5r_dim_current_record();

// The display settings of the value (0 main, 1 dual) that the value texts
// use: the unit factor and the decimals (the least k with precision times
// 10^k at least 1; 2 past 14). Always 0; without a current dimension the
// factor is 1 and the decimals 2.
int g5r_dim_get_display_settings(int which, double& unitFactor, int& decimals);
