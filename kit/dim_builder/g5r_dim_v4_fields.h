#pragma once
// The dimension view of a decoded V4 dimension element: the fields the
// dimension layouts and the presentation builder read and change, and the
// value data the value formatter composes the texts from, under the names
// the builders use. The decoder (kit/v4data) names its fields by where they
// come from in the element's blocks; g5r_dim_v4_fields_of maps the ones
// whose meaning is known onto this record and leaves the others at their
// defaults. Lengths are as decoded (not yet scaled by the view scale).

#include <cstdint>
#include <memory>
#include <vector>

#include "kit/base/kit_pnt.h"
#include "kit/base/kit_smartptr.h"
#include "kit/base/kit_string.h"
#include "kit/curves/kit_curve.h"

class g5r_V4Element;

// A text style of the drafting settings.
struct g5r_DimTextStyle {
    Kit_string font;
    // Width ratio = size1 / size2.
    double size1 = 1.0;
    double size2 = 1.0;
    double scale = 1.0;
    std::uint8_t keepScale = 0;  // 1: scale is not taken as the default scale ratio
};

// One unit level of a numerical display format; level 0 is the smallest.
struct g5r_DimNumberLevel {
    double factor = 1.0;  // size of the level's unit in display units
    Kit_string symbol;
    std::int32_t symbolStyle = -1;
    double symbolPlacement = 0.0;  // > 0 raises the symbol
};

// A numerical display format of the drafting settings.
struct g5r_DimNumberFormat {
    Kit_string name;
    std::int32_t unitKind = 1;  // 1 length, 2 angle
    std::int32_t unitCode = 1;  // 0 none, 1 mm, 2 inch, 3 radian, 4 degree, 5 grad
    double displayFactor = 1.0;
    std::int32_t zeroLevelMode = 0;    // 2: zero levels before the first non-zero shown
    std::int32_t leadingZeroMode = 2;  // 2: zero before the point shown
    std::int32_t finalZeroMode = 0;    // 2: trailing zeros shown
    std::int32_t wholeNumberMode = 0;  // 1: an all-zero decimal part dropped
    std::int32_t slantedFractionMode = 0;
    std::int32_t levelCount = 1;  // 1 to 3
    g5r_DimNumberLevel levels[3];
};

// A tolerance display record of the drafting settings.
struct g5r_DimToleranceDisplay {
    Kit_string name;
    std::int32_t layoutType = 2;  // 0 to 7
    double heightRatio = 1.0;
    std::int32_t finalZeroMode = -1;  // 0 shows, 1 hides trailing zeros, else the format's
    std::int32_t symmetricMode = 0;   // 1: +x/-x shown as one plus-minus value
    std::int32_t zeroMode = 0;        // 1 zero deviations removed, 3 signed + and -
    double offsetRatio = 1.0;
    double sideGapRatio = 0.0;
    double stackedGapRatio = 0.0;
    std::int32_t alignment = 0;  // 3: bottoms aligned with the value
};

// The settings shared by the elements of one model.
struct g5r_DimDraftingSettings {
    std::vector<g5r_DimTextStyle> styles;
    std::vector<g5r_DimNumberFormat> formats;
    std::vector<g5r_DimToleranceDisplay> tolerances;
};

// A value record: 0 the main value; the dual value and a chamfer's second
// value follow.
struct g5r_DimValueRecord {
    double value = 0.0;      // millimetres or radians
    double precision = 0.0;  // rounding step, or the denominator of a fraction
    double height = 0.0;
    std::int32_t styleIndex = 0;
    std::int32_t formatIndex = 0;
    std::int32_t displayType = 1;     // 1 decimal, other fractional
    std::int32_t lowestLevel = 1;     // counted from 1
    std::uint8_t dualRecordFlag = 0;  // first record: the dual value is record 1, else 3
};

// A text typed with the dimension: prefix, suffix, around texts, fake value.
struct g5r_DimTextRecord {
    Kit_string text;
    std::int32_t styleIndex = 0;
    double height = 0.0;
    std::int32_t placementCode = 0;
    double horizontalGap = 0.0;
    double verticalGap = 0.0;
};

// A tolerance entry; the entries of one value are consecutive.
struct g5r_DimToleranceEntry {
    double deviation = 0.0;
    Kit_string text;
    std::int32_t displayIndex = 0;
    std::int32_t entryType = 1;     // 2 text tolerance, other numeric
    std::int32_t valuePlusOne = 1;  // 1 main value, 2 dual value
};

struct g5r_DimFrameSettings {
    std::uint8_t enabled = 0;
    std::int32_t frameType = 0;
    std::int32_t partSelector = 1;  // 1, 2 value with prefix and suffix; 3 with around texts
    std::int32_t scope = 1;         // 1 to 4
};

struct g5r_DimV4Fields {
    // The element the fields were taken from (values, texts, styles for the
    // value formatter); may be null for an element built in memory.
    const g5r_V4Element* source = nullptr;

    std::uint8_t validFlag = 0;
    std::int32_t normType = 0;
    std::int32_t dimKind = 0;  // 1, 2 linear, 3 angular, 4 radius, 5 diameter, 6 chamfer
    std::int32_t kindVariant = 0;
    std::int32_t diameterMode = 0;
    Kit_pnt arcCentre;
    std::int32_t subKind = 0;
    std::int32_t textSide = 0;
    Kit_pnt textPoint;
    std::uint8_t textOffLine = 0;
    std::int32_t textAnchorMode = 0;
    double radiusOutsideLength = 0.0;
    double auxLength1 = 0.0;
    double textShift = 0.0;
    std::int32_t offLineOrientRef = 0;
    std::int32_t offLineOrientMode = 0;
    double offLineOrientAngle = 0.0;
    double outsideArrowLength = 0.0;
    std::int32_t outsideLeaderMode = 0;
    std::int32_t sideCode1 = 0;
    std::int32_t sideCode2 = 0;
    double auxLength2 = 0.0;
    std::uint8_t extLine1Shown = 0;
    std::uint8_t extLine2Shown = 0;
    Kit_pnt attachPoint1;
    Kit_pnt attachPoint2;
    double blanking1 = 0.0;
    double blanking2 = 0.0;
    double overrun1 = 0.0;
    double overrun2 = 0.0;
    std::uint8_t extLine1Jogged = 0;
    std::uint8_t extLine2Jogged = 0;
    double jogDepth = 0.0;
    double jogAngle = 0.0;
    double jogShift = 0.0;  // stored with the opposite sign
    double textVerticalOffset = 0.0;
    std::int32_t textPositionKind = 0;  // 0 by the line's direction, 2 middle row, 3 bottom row
    std::int32_t lineRemovalMode = 0;   // 2: lines under the text are removed
    std::int32_t orientRef = 0;
    std::int32_t orientMode = 0;
    double orientAngle = 0.0;
    double leaderLength = 0.0;
    double minTextClearance = 0.0;
    std::int32_t textAlignment = 0;  // 1 left, 2 centre, 3 right
    std::int32_t halfSense = 0;
    std::uint8_t noAutoMove = 0;
    std::int32_t linearVariant = 0;
    // First end, second end, text leader.
    std::int32_t terminatorCode[3] = {0, 0, 0};
    double terminatorSize[3] = {0.0, 0.0, 0.0};
    double terminatorAngle[3] = {0.0, 0.0, 0.0};
    std::int32_t arrowPlacementAuto = 0;
    std::int32_t arrowPlacement = 0;
    double textLength = 0.0;
    std::uint8_t framed = 0;
    Kit_pnt lineEnd1;
    Kit_pnt lineEnd2;
    std::uint8_t onLeader = 0;
    std::uint8_t twoSegmentLeader = 0;
    double leaderFirstLength = 0.0;
    double leaderAngle = 0.0;
    std::int32_t leaderOrientRef = 0;
    std::int32_t leaderOrientMode = 0;
    double leaderOrientAngle = 0.0;
    std::uint8_t cumulated = 0;
    std::int32_t cumulateTerminatorCode = 0;
    double cumulateTerminatorSize = 0.0;
    std::uint8_t cumulateOriginExtLine = 0;
    std::int32_t cumulateMode = 0;
    std::int32_t cumulateOrientMode = 0;
    double cumulateOrientAngle = 0.0;
    std::int32_t cumulateTextPosition = 0;
    double cumulateTextGap = 0.0;
    double cumulateEndShift = 0.0;
    std::int32_t cumulateEndAlignment = 0;
    double cumulateMidOffset = 0.0;
    std::int32_t cumulateMidAlignment = 0;
    std::int32_t cumulatePositionKind = 0;
    std::int32_t cumulateExtVariant = 0;
    double cumulateExtension = 0.0;
    std::int32_t cumulateExtAlignment3 = 0;
    double cumulateTextDistance = 0.0;
    std::int32_t cumulateExtAlignment4 = 0;
    // Guide curve of a curved dimension line; empty when the line is straight.
    Kit_SmartPtr<Kit_Curve> leaderCurve;
    std::uint8_t subKindFlag = 0;
    std::uint8_t joggedRadius = 0;
    std::int32_t radiusJogVariant = 0;
    double radiusJogAngle = 0.0;
    double radiusJogFactor = 0.0;
    std::uint8_t asme = 0;
    std::int32_t asmeDirection = 0;
    std::uint8_t fakeDimension = 0;
    std::uint8_t dualShown = 0;
    std::int32_t dualValuePosition = 0;  // 1, 2 dual below (2 with a bar), 3 to the right

    // ---- Value data of the formatter.
    std::uint8_t shownCode = 1;  // 1: the texts are shown
    std::vector<g5r_DimValueRecord> values;
    std::vector<g5r_DimTextRecord> texts;
    std::vector<g5r_DimToleranceEntry> tolerances;
    g5r_DimFrameSettings frame;
    std::shared_ptr<const g5r_DimDraftingSettings> settings;
};

// The layout fields of a decoded element (source set to it). Lengths stay
// in model units (one level, no unit mark) when the read options keep
// dimension values as stored, as the build by type shows them.
g5r_DimV4Fields g5r_dim_v4_fields_of(const g5r_V4Element& element);
// The same with the choice given: lengthsAsStored keeps lengths in model
// units whatever the value format's unit.
g5r_DimV4Fields g5r_dim_v4_fields_of(const g5r_V4Element& element, bool lengthsAsStored);
