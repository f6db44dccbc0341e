// The dimension view of a decoded V4 element: the layout fields through the
// element's view under the layout names, and the value data the formatter
// composes the texts from. Fields the view does not bind keep the record's
// defaults.

#include <algorithm>
#include <cmath>

#include "kit/dim_builder/g5r_dim_v4_element_view.h"
#include "kit/dim_builder/g5r_dim_v4_fields.h"
#include "kit/v4data/g5r_v4_element.h"

namespace {

std::shared_ptr<const g5r_DimDraftingSettings> SettingsOf(const g5r_V4Element& element)
{
    auto settings = std::make_shared<g5r_DimDraftingSettings>();
    if (!element.styleTables) return settings;
    const g5r_V4StyleTables& tables = *element.styleTables;
    const bool angular = element.kind == 3 || element.subKind == 2;
    for (const g5r_V4TextFont& font : tables.fonts) {
        g5r_DimTextStyle style;
        style.font = Kit_string(font.code.c_str());
        if (font.size > 0.0 && font.width > 0.0) {
            style.size1 = font.width;
            style.size2 = font.size;
        }
        settings->styles.push_back(style);
    }
    for (const g5r_V4ValueFormat& source : tables.valueFormats) {
        g5r_DimNumberFormat format;
        format.name = Kit_string(source.name.c_str());
        format.unitKind = angular ? 2 : 1;
        format.unitCode = angular ? 4 : 1;
        if (source.factor > 0.0 && std::isfinite(source.factor))
            format.displayFactor = source.factor;
        format.levelCount = 1;
        format.levels[0].symbol = Kit_string(source.sections[0].text.c_str());
        settings->formats.push_back(format);
    }
    for (const g5r_V4ToleranceFormat& source : tables.toleranceFormats) {
        g5r_DimToleranceDisplay display;
        display.name = Kit_string(source.name.c_str());
        display.layoutType = source.kind;
        settings->tolerances.push_back(display);
    }
    return settings;
}

}  // namespace

g5r_DimV4Fields g5r_dim_v4_fields_of(const g5r_V4Element& e)
{
    g5r_DimV4Fields f;
    f.source = &e;
    // The layout fields through the element's view under the layout names.
    const g5r_DimV4ConstView v(e);
    f.validFlag = v.validFlag ? 1 : 0;
    f.normType = v.normType;
    f.dimKind = v.dimKind;
    f.kindVariant = v.kindVariant;
    f.diameterMode = v.diameterMode;
    f.arcCentre = v.arcCentre;
    f.subKind = v.subKind;
    f.textSide = v.textSide;
    f.textPoint = v.textPoint;
    f.textOffLine = v.textOffLine ? 1 : 0;
    f.textAnchorMode = v.textAnchorMode;
    f.radiusOutsideLength = v.radiusOutsideLength;
    f.auxLength1 = v.auxLength1;
    f.textShift = v.textShift;
    f.offLineOrientRef = v.offLineOrientRef;
    f.offLineOrientMode = v.offLineOrientMode;
    f.offLineOrientAngle = v.offLineOrientAngle;
    f.outsideArrowLength = v.outsideArrowLength;
    f.outsideLeaderMode = v.outsideLeaderMode;
    f.sideCode1 = v.sideCode1;
    f.sideCode2 = v.sideCode2;
    f.auxLength2 = v.auxLength2;
    f.extLine1Shown = v.extLine1Shown ? 1 : 0;
    f.extLine2Shown = v.extLine2Shown ? 1 : 0;
    f.attachPoint1 = v.attachPoint1;
    f.attachPoint2 = v.attachPoint2;
    f.blanking1 = v.blanking1;
    f.blanking2 = v.blanking2;
    f.overrun1 = v.overrun1;
    f.overrun2 = v.overrun2;
    f.extLine1Jogged = v.extLine1Jogged ? 1 : 0;
    f.extLine2Jogged = v.extLine2Jogged ? 1 : 0;
    f.jogDepth = v.jogDepth;
    f.jogAngle = v.jogAngle;
    f.jogShift = v.jogShift;
    f.textVerticalOffset = v.textVerticalOffset;
    f.textPositionKind = v.textPositionKind;
    f.lineRemovalMode = v.lineRemovalMode;
    f.orientRef = v.orientRef;
    f.orientMode = v.orientMode;
    f.orientAngle = v.orientAngle;
    f.leaderLength = v.leaderLength;
    f.minTextClearance = v.minTextClearance;
    f.textAlignment = v.textAlignment;
    f.halfSense = v.halfSense;
    f.noAutoMove = v.noAutoMove ? 1 : 0;
    f.linearVariant = v.linearVariant;
    for (std::size_t i = 0; i < 3; ++i) {
        f.terminatorCode[i] = v.terminatorCode[i];
        f.terminatorSize[i] = v.terminatorSize[i];
        f.terminatorAngle[i] = v.terminatorAngle[i];
    }
    f.arrowPlacementAuto = v.arrowPlacementAuto;
    f.arrowPlacement = v.arrowPlacement;
    f.textLength = v.textLength;
    f.framed = v.framed ? 1 : 0;
    f.lineEnd1 = v.lineEnd1;
    f.lineEnd2 = v.lineEnd2;
    f.onLeader = v.onLeader ? 1 : 0;
    f.twoSegmentLeader = v.twoSegmentLeader ? 1 : 0;
    f.leaderFirstLength = v.leaderFirstLength;
    f.leaderAngle = v.leaderAngle;
    f.leaderOrientRef = v.leaderOrientRef;
    f.leaderOrientMode = v.leaderOrientMode;
    f.leaderOrientAngle = v.leaderOrientAngle;
    f.cumulated = v.cumulated ? 1 : 0;
    f.cumulateTerminatorCode = v.cumulateTerminatorCode;
    f.cumulateMode = v.cumulateMode;
    f.cumulateOrientMode = v.cumulateOrientMode;
    f.cumulateOrientAngle = v.cumulateOrientAngle;
    f.leaderCurve = v.leaderCurve;
    f.subKindFlag = v.subKindFlag ? 1 : 0;
    f.joggedRadius = v.joggedRadius ? 1 : 0;
    f.radiusJogVariant = v.radiusJogVariant;
    f.radiusJogAngle = v.radiusJogAngle;
    f.asme = v.asme ? 1 : 0;
    f.asmeDirection = v.asmeDirection;
    f.fakeDimension = v.fakeDimension ? 1 : 0;
    f.dualShown = v.dualShown ? 1 : 0;
    f.dualValuePosition = v.dualValuePosition;

    f.settings = SettingsOf(e);
    for (const g5r_V4DimValue& value : e.values) {
        g5r_DimValueRecord record;
        record.value = value.value;
        record.precision = value.value2 > 0.0 ? value.value2 : 0.0;
        record.height = value.height;
        record.styleIndex = value.fontIndex;
        record.formatIndex = value.formatIndex;
        f.values.push_back(record);
    }
    // The value fields are the tolerances when the model has a tolerance
    // format to show them with.
    if (!f.settings->tolerances.empty()) {
        for (const g5r_V4ValueField& field : e.valueFields) {
            g5r_DimToleranceEntry entry;
            entry.deviation = field.number;
            entry.text = field.text;
            entry.entryType = field.valueType == 2 ? 2 : 1;
            entry.valuePlusOne = field.valueIndex + 1;
            f.tolerances.push_back(entry);
        }
    }
    if (e.frameKind == 1) {
        f.frame.enabled = 1;
        f.frame.frameType = 1;
        f.frame.partSelector = 1;
        f.frame.scope = 2;
    }
    return f;
}
