#pragma once
// The layout view of a decoded V4 dimension element: the fields the
// dimension layouts and the presentation builder read and change, under the
// names the layouts use. The decoder (kit/v4data) names its fields by where
// they come from in the element's blocks; g5r_dim_v4_fields_of maps the ones
// whose meaning is known onto this record and leaves the others at their
// defaults. Lengths are as decoded (not yet scaled by the view scale).

#include <cstdint>

#include "kit/base/kit_pnt.h"
#include "kit/base/kit_smartptr.h"
#include "kit/curves/kit_curve.h"

class g5r_V4Element;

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
    std::int32_t dualValuePosition = 0;
};

// The layout fields of a decoded element (source set to it).
g5r_DimV4Fields g5r_dim_v4_fields_of(const g5r_V4Element& element);
