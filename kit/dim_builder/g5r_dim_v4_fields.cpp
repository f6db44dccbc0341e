// The dimension view of a decoded V4 element. Only the fields whose
// meaning the decoder's blocks make plain are carried over; the others keep
// the record's defaults (text on the line, arrows inside, no leader), which
// draw the dimension plainly rather than guess at a layout.

#include <algorithm>
#include <cmath>

#include "kit/dim_builder/g5r_dim_v4_fields.h"
#include "kit/v4data/g5r_v4_element.h"

namespace {

// A terminator's opening angle from its size along the line and its width
// across it.
double OpeningAngle(double size, double width)
{
    if (!(size > 0.0) || !(width > 0.0)) return 0.0;
    return 2.0 * std::atan2(width / 2.0, size);
}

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
    f.validFlag = e.presentable ? 1 : 0;
    f.dimKind = e.kind;
    f.subKind = e.subKind;
    f.arcCentre = e.refPoint;
    f.textPoint = e.anchorPoint;
    f.textVerticalOffset = e.textVerticalOffset;
    f.extLine1Shown = e.extVisible1 ? 1 : 0;
    f.extLine2Shown = e.extVisible2 ? 1 : 0;
    f.attachPoint1 = e.extPoint1;
    f.attachPoint2 = e.extPoint2;
    f.blanking1 = e.blanking1;
    f.blanking2 = e.blanking2;
    f.overrun1 = e.overrun1;
    f.overrun2 = e.overrun2;
    f.lineEnd1 = e.linePoint1;
    f.lineEnd2 = e.linePoint2;
    const std::int32_t types[3] = {e.symbolType1, e.symbolType2, e.symbolType3};
    const double sizes[3] = {e.symbolSize1, e.symbolSize2, e.symbolSize3};
    const double widths[3] = {e.symbolWidth1, e.symbolWidth2, e.symbolWidth3};
    for (int i = 0; i < 3; ++i) {
        f.terminatorCode[i] = types[i];
        f.terminatorSize[i] = sizes[i];
        f.terminatorAngle[i] = OpeningAngle(sizes[i], widths[i]);
    }
    f.arrowPlacement = 1;
    f.leaderCurve = e.curve;
    f.fakeDimension = e.fakeValue ? 1 : 0;
    f.dualShown = e.dualValue ? 1 : 0;
    f.dualValuePosition = e.dualPlacement;

    f.settings = SettingsOf(e);
    for (const g5r_V4DimValue& v : e.values) {
        g5r_DimValueRecord record;
        record.value = v.value;
        record.precision = v.value2 > 0.0 ? v.value2 : 0.0;
        record.height = v.height;
        record.styleIndex = v.fontIndex;
        record.formatIndex = v.formatIndex;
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
        f.framed = 1;
        f.frame.enabled = 1;
        f.frame.frameType = 1;
        f.frame.partSelector = 1;
        f.frame.scope = 2;
    }
    return f;
}
