// Material parameters as text for the material tests: "name=v1,v2;" per
// parameter, in order; colours as r/g/b/a.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "kit/base/kit_rgb.h"
#include "kit/model/kit_material.h"

namespace rivu_test {

// Finds the stored type by trial: string, int, colour, then double, and the first getter that
// leaves status at 0 supplies the text. Status goes back to 0 before each new try, so an earlier
// failure is not taken for a later one.
inline std::string ValueText(const Kit_Val& value)
{
    Kit_StatusValue status = 0;
    const Kit_string text = value.GetString(status);
    if (status == 0) return text.Utf8();
    status = 0;
    const int integer = value.GetInt(status);
    if (status == 0) return std::to_string(integer);
    status = 0;
    const Kit_RGB colour = value.GetRGB(status);
    if (status == 0)
        return std::to_string(colour[0]) + "/" + std::to_string(colour[1]) + "/" +
               std::to_string(colour[2]) + "/" + std::to_string(colour[3]);
    status = 0;
    // %g keeps six significant digits, so 0.1234567 comes out as 0.123457.
    char number[32];
    std::snprintf(number, sizeof number, "%g", value.GetDouble(status));
    return number;
}

inline std::string Describe(const std::vector<g5r_MaterialParam>& params)
{
    std::string out;
    for (const g5r_MaterialParam& param : params) {
        out += param.name.Utf8() + "=";
        // The comma precedes each value but the first; a parameter without values gives "name=;".
        for (std::size_t i = 0; i < param.values.size(); ++i)
            out += (i > 0 ? "," : "") + ValueText(param.values[i]);
        out += ";";
    }
    return out;
}

}  // namespace rivu_test
