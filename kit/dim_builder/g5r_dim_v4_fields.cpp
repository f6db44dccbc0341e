// The dimension view of a decoded V4 element: the layout fields through the
// element's view under the layout names, and the value data the formatter
// composes the texts from. Fields the view does not bind keep the record's
// defaults.

#include <algorithm>
#include <cmath>
#include <string>

#include "kit/dim_builder/g5r_dim_v4_element_view.h"
#include "kit/dim_builder/g5r_dim_v4_fields.h"
#include "kit/model/kit_read_options.h"
#include "kit/v4data/g5r_v4_element.h"
#include "kit/v4data/g5r_v4_element_blocks.h"

namespace {

// Lengths are shown in model units unless the read options say otherwise
// (the build by type does the same).
bool LengthsAsStoredByOptions()
{
    Kit_ReadOptions** current = Kit_ReadOptions::Current();
    return !current || !*current || (*current)->dimensionValuesUnscaled != 0;
}

// A value format's sections are its unit levels, smallest first: the
// level's size in display units and its symbol (the inch and foot marks,
// the degree, minute and second signs).
g5r_DimNumberFormat NumberFormatOf(const g5r_V4ValueFormat& source, bool angular,
                                   bool lengthsAsStored)
{
    g5r_DimNumberFormat format;
    format.name = Kit_string(source.name.c_str());
    // A record that names no unit kind is taken by the dimension's kind.
    const bool named =
        (source.codeA == 1 || source.codeA == 2) && source.codeB >= 0 && source.codeB <= 5;
    format.unitKind = named ? source.codeA : (angular ? 2 : 1);
    format.unitCode = named ? source.codeB : (angular ? 4 : 1);
    if (source.factor > 0.0 && std::isfinite(source.factor)) format.displayFactor = source.factor;
    format.levelCount = std::clamp(source.sectionCount, 1, 3);
    for (int k = 0; k < format.levelCount; ++k) {
        const g5r_V4ValueSection& section = source.sections[k];
        g5r_DimNumberLevel& level = format.levels[k];
        // A level without a usable size is taken as the unit itself.
        level.factor =
            section.number1 > 0.0 && std::isfinite(section.number1) ? section.number1 : 1.0;
        level.symbol = g5r_v4_text(std::span(
            reinterpret_cast<const std::uint8_t*>(section.text.data()), section.text.size()));
    }
    if (format.unitKind == 1 && lengthsAsStored) {
        // The value stays in model units: one level, and no unit mark
        // that would name another unit.
        format.unitCode = 1;
        format.displayFactor = 1.0;
        format.levelCount = 1;
        format.levels[0] = g5r_DimNumberLevel();
    }
    return format;
}

std::shared_ptr<const g5r_DimDraftingSettings> SettingsOf(const g5r_V4Element& element,
                                                          bool lengthsAsStored)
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
    for (const g5r_V4ValueFormat& source : tables.valueFormats)
        settings->formats.push_back(NumberFormatOf(source, angular, lengthsAsStored));
    for (const g5r_V4ToleranceFormat& source : tables.toleranceFormats) {
        g5r_DimToleranceDisplay display;
        display.name = Kit_string(source.name.c_str());
        display.layoutType = source.kind;
        settings->tolerances.push_back(display);
    }
    return settings;
}

// The symbol characters of the V4 text pages that have no published
// mapping, as measured on documents whose V5 data names the same symbol:
// byte F5 of the "DSFT" page is the diameter sign. Other characters are
// left for the formatter to decode.
Kit_string V4SymbolsDecoded(const Kit_string& text, const std::string& fontCode)
{
    if (fontCode != "DSFT") return text;
    std::u16string out;
    out.reserve(static_cast<std::size_t>(text.len()));
    for (int i = 0; i < text.len(); ++i) {
        const unsigned unit = text.at(i) & 0xFFFFu;
        const unsigned byte = unit >= 0xFF80u ? (unit & 0xFFu) : unit;
        out.push_back(byte == 0xF5u ? u'\u2300' : static_cast<char16_t>(unit));
    }
    return Kit_string(out.c_str());
}

// The element's text lines are the texts typed with the dimension; a line's
// code is its placement (0 the prefix: the radius and diameter symbols).
void MapTextLines(const g5r_V4Element& element, g5r_DimV4Fields& f)
{
    for (const g5r_V4TextLine& line : element.textLines) {
        g5r_DimTextRecord record;
        const g5r_V4TextFont* font = g5r_v4_font(element.styleTables.get(), line.fontIndex);
        record.text = V4SymbolsDecoded(line.text, font ? font->code : std::string());
        record.styleIndex = line.fontIndex;
        record.height = line.height;
        record.placementCode = line.lineCode;
        f.texts.push_back(record);
    }
}

}  // namespace

g5r_DimV4Fields g5r_dim_v4_fields_of(const g5r_V4Element& element)
{
    return g5r_dim_v4_fields_of(element, LengthsAsStoredByOptions());
}

g5r_DimV4Fields g5r_dim_v4_fields_of(const g5r_V4Element& e, bool lengthsAsStored)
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

    f.settings = SettingsOf(e, lengthsAsStored);
    for (const g5r_V4DimValue& value : e.values) {
        g5r_DimValueRecord record;
        record.value = value.value;
        record.precision = value.value2 > 0.0 ? value.value2 : 0.0;
        record.height = value.height;
        record.styleIndex = value.fontIndex;
        record.formatIndex = value.formatIndex;
        f.values.push_back(record);
    }
    MapTextLines(e, f);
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
