#pragma once
// The records of the dimension being built that the value texts read: the
// value and tolerance records of its main and dual values, held by the
// current dimension record the dimension builder makes current; and how
// their values are displayed.

#include <cstdint>

#include "kit/base/kit_rgb.h"
#include "kit/base/kit_string.h"
#include "kit/base/kit_tab.h"

struct g5r_NumericalDisplay;
struct g5r_SpecObject;
struct g5r_TolDisplay;

struct g5r_DimValueData {
    double precision = 0.01;
    // 0 unknown, 1 decimal, 2 fractional.
    std::int32_t valueType = 1;
    // The numerical display: 0-14 built in, from 15 on the standard's own.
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
    // 0-24 built in; from 24 on also the standard's tolerance displays.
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

// How the value (0 main, 1 dual; anything else the defaults) is displayed:
// the numerical display (unit code, zero flags, separator; a copy of the
// standard's entry for formats from 15 on), the tolerance display (its
// trailing-zeros mode; a copy of the standard's entry for tolerance formats
// from 24 on), the unit factor (25.4 for inch formats) and the decimals (the
// least k with precision times 10^k at least 1; 2 past 14). Always 0. An
// entry the standard does not have leaves the record as it was.
int g5r_dim_get_display_settings(int which, g5r_NumericalDisplay& numerical,
                                 g5r_TolDisplay& tolerance, double& unitFactor, int& decimals);
// The same, for the factor and the decimals alone.
int g5r_dim_get_display_settings(int which, double& unitFactor, int& decimals);

// 1 when the dimension has its instance data ("DimensionEarly" linking an
// object with an integer "DimInst"): out = that integer + 100, + 100 more
// with "DimCumul". Else 0; out is 0 then.
int g5r_dim_read_cumulate(const g5r_SpecObject* object, int& out);
