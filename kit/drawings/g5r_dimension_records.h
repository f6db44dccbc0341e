#pragma once
// The records of the dimension being built that the value texts read: the
// value and tolerance records of its main and dual values, held by the
// current dimension record the dimension builder makes current; and how
// their values are displayed.

#include <cstdint>

#include "kit/base/kit_rgb.h"
#include "kit/base/kit_string.h"
#include "kit/base/kit_tab.h"
#include "kit/base/kit_pnt.h"

struct g5r_NumericalDisplay;
struct g5r_SpecObject;
struct g5r_TolDisplay;

// The records of one dimension built by type, read from its V5 spec
// (g5r_dimension_spec.h): the line part, then the value part. Every build
// makes a fresh record current; the line layouts, the text placement and
// the value texts read it through g5r_dim_current_record().

// "DimMath": the measured points, a middle point, the ends of the
// dimension line and the measured value.
struct g5r_DimGeometry {
    Kit_pnt point0, point1, point2, point3, point4, point5;
    double value = 0.0;
};

// "DimLine": the dimension line's graphics.
struct g5r_DimColorSet {
    std::int32_t lineInt0 = 0;
    Kit_RGB color1;
    std::int32_t lineInt2 = 0;
    Kit_RGB color2;
    Kit_RGB color3;  // colour of the dimension's geometry entities
    double lineReal5 = 0.0;
    std::int32_t styleInt0 = 0;
    std::uint8_t styleFlag4 = 0;  // foreshortened dimension line
};

// "FShortLine": the zig-zag of a foreshortened dimension line.
struct g5r_DimShortLineData {
    double real0 = 0.0;  // zig-zag angle, degrees
    double real2 = 0.0;  // zig-zag ratio
    Kit_pnt point;
};

// "Funnel": the sideways step at the end of the extension lines.
struct g5r_DimFunnelData {
    double real1 = 0.0;  // length along the line
    double real0 = 0.0;  // angle, degrees
    double real2 = 0.0;  // sideways depth
    std::uint32_t int0 = 0;
    std::int32_t int1 = 0;  // 0 first extension line, 1 second, 2 both
};

struct g5r_DimensionData {
    // Drawn unless "ExtensionLine" says otherwise.
    std::uint8_t showExtLine1 = 1;
    std::uint8_t showExtLine2 = 1;
    // Kept in the order 3, 5, 4, 6 of their source entries.
    double extLineLength3 = 0.0;
    double extLineLength5 = 0.0;
    double extLineLength4 = 0.0;
    double extLineLength6 = 0.0;
    Kit_RGB extLineColor;
    std::uint8_t extLineFlag = 0;
    g5r_DimGeometry geometry;
    g5r_DimColorSet lineStyle;
    g5r_DimShortLineData shortLine;
    g5r_DimFunnelData funnel;
};

// "DimValInst".
struct g5r_DimValueInstance {
    double offset = 0.0;
    double value2 = 0.0;  // vertical offset of the value text
    // 1 the value is the fake numeric text, 2 the fake text unchanged.
    std::int32_t fakeMode = 0;
    Kit_string fakeMainText;
    Kit_string fakeDualText;
};

// "DimValStyle".
struct g5r_DimValueStyle {
    std::int32_t styleInt5 = 0;  // frame code of the value text
    std::int32_t showDual = 0;   // 0 no dual value
    std::int32_t frameElement = 2;
    std::int32_t frameGroup = 0;
};

// "DimValCompMain" / "DimValCompDual".
struct g5r_DimValueData {
    double precision = 0.0;
    // The value's kind: 0 unknown, 1 decimal, 2 fractional.
    std::int32_t int1 = 1;
    // The numerical display: 0-14 built in, from 15 on the standard's own.
    std::uint32_t displayCode = 0;
    Kit_string fontName;
    double charHeight = 3.5;
    // None, or six: added left, right, top, bottom, prefix, suffix. A null
    // string is one that was never set.
    Kit_tab<Kit_string> sideTexts;
    Kit_RGB color{255, 255, 255, 255};
};

// "DimTolMain" / "DimTolDual".
struct g5r_DimToleranceData {
    double tolerance1 = 0.0;  // lower
    std::uint8_t flag1 = 0;
    std::uint8_t flag2 = 0;
    double tolerance2 = 0.0;  // upper
    // 0-23 built in; from 24 on the standard's tolerance displays.
    std::int32_t displayCode = 0;
    // 0 the lower line, 1 the upper line.
    Kit_tab<Kit_string> texts;
};

// "DimValChfFmt": the two values of a chamfer.
struct g5r_DimChamferFormat {
    double precision1 = 0.0;
    double precision2 = 0.0;
    std::uint32_t int4 = 0;
    std::uint32_t displayCode2 = 0;
};

struct g5r_DimTextData : g5r_DimValueInstance {
    g5r_DimValueStyle style;
    g5r_DimValueData mainValue;
    g5r_DimValueData dualValue;
    g5r_DimToleranceData mainTolerance;
    g5r_DimToleranceData dualTolerance;
    g5r_DimChamferFormat chamferFormat;
};

struct g5r_DimensionRecord : g5r_DimensionData, g5r_DimTextData {
    // 0 the main value, 1 the dual value.
    g5r_DimValueData& Value(int which) { return which == 1 ? dualValue : mainValue; }
    const g5r_DimValueData& Value(int which) const { return which == 1 ? dualValue : mainValue; }
    g5r_DimToleranceData& Tolerance(int which) { return which == 1 ? dualTolerance : mainTolerance; }
    const g5r_DimToleranceData& Tolerance(int which) const
    {
        return which == 1 ? dualTolerance : mainTolerance;
    }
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
// `part` -1 for a plain value, 0 and 1 for the first and second values of
// a chamfer.
int g5r_dim_get_display_settings(int which, g5r_NumericalDisplay& numerical,
                                 g5r_TolDisplay& tolerance, double& unitFactor, int& decimals,
                                 int part = -1);
// The same, for the factor and the decimals alone.
int g5r_dim_get_display_settings(int which, double& unitFactor, int& decimals, int part = -1);

// 1 when the dimension has its instance data ("DimensionEarly" linking an
// object with an integer "DimInst"): out = that integer + 100, + 100 more
// with "DimCumul". Else 0; out is 0 then.
int g5r_dim_read_cumulate(const g5r_SpecObject* object, int& out);
