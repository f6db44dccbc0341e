/*
 * Reads a drawing dimension's spec objects and the current dimension record, and produces either
 * its value text or its layout record. The text path sends chamfers to their own routine, then
 * prefers a fake text, and otherwise formats the measured value with the display settings. The
 * layout path clears the record, takes V4 data, position and style from the spec, copies colours,
 * points and offsets from the current record, and places the text point last, since that depends
 * on the side flag and offsets set before it. The current record, view scale and read options are
 * shared state that must already belong to this dimension.
 */
#include "kit/dim_builder/g5r_dim_record_readers.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <numbers>
#include <string>

#include "kit/drawings/g5r_dimension_records.h"
#include "kit/model/kit_read_options.h"
#include "kit/spec/g5r_spec_object.h"
#include "kit/text/g5r_text_state.h"
#include "kit/v4data/g5r_v4_dimension_data.h"
#include "kit/v5/g5r_doc_context.h"

namespace {

// Distance below which two points count as one. It also guards the divisions by a radius or a
// length further down.
constexpr double kSamePoint = 1e-8;
// A decimal count beyond what a double carries only pads with noise.
constexpr int kMostDecimals = 17;

const g5r_DimensionRecord& CurrentRecord()
{
    // Without a current dimension the readers take the defaults.
    static const g5r_DimensionRecord defaults;
    const g5r_DimensionRecord* current = g5r_dim_current_record();
    return current ? *current : defaults;
}

// Lengths are shown in model units unless the options say otherwise.
bool LengthsInModelUnits()
{
    // Both the outer and the inner pointer may be null; either case counts as unscaled, so lengths
    // then stay as measured.
    Kit_ReadOptions** current = Kit_ReadOptions::Current();
    return !current || !*current || (*current)->dimensionValuesUnscaled != 0;
}

// x / f, left alone when the factor cannot divide.
double InDisplayUnits(double x, double factor)
{
    // With scaling on, 50 and a factor of 2 give 25. A zero, infinite or NaN factor returns x
    // unchanged, so the text does not turn into "inf" or "nan".
    if (LengthsInModelUnits() || factor == 0.0 || !std::isfinite(factor)) return x;
    return x / factor;
}

// Fixed-point with that many decimals, whatever the process locale.
std::string Fixed(double value, int decimals)
{
    decimals = std::clamp(decimals, 0, kMostDecimals);
    // The largest double has 309 digits before the point; with a sign, the point and 17 decimals
    // that is 328 characters, so the buffer holds any finite value.
    char buffer[400];
    const auto printed =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    if (printed.ec != std::errc{}) {
        const auto general =
            std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general);
        return std::string(buffer, general.ptr);
    }
    // to_chars writes no terminating null, so the string is built from the pointer range.
    return std::string(buffer, printed.ptr);
}

// The shortest of six significant digits, trailing zeros dropped.
std::string General(double value)
{
    char buffer[64];
    // Precision 6 in general form turns 12.70 into "12.7", but 1234567 into "1.23457e+06".
    const auto printed =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 6);
    return std::string(buffer, printed.ptr);
}

// The leading number of the text, 0 when it starts with none.
double LeadingNumber(const std::string& text)
{
    const char* first = text.data();
    const char* last = first + text.size();
    while (first != last && (*first == ' ' || *first == '\t')) ++first;
    // from_chars accepts a leading minus but rejects a plus, so the plus is skipped by hand.
    if (first != last && *first == '+') ++first;
    double value = 0.0;
    // Parsing stops at the first character that does not fit, so "12.5 mm" gives 12.5. A number
    // out of a double's range is an error and gives 0.
    const auto parsed = std::from_chars(first, last, value);
    return parsed.ec == std::errc{} ? value : 0.0;
}

// How the main value is printed: `factor` divides lengths, and `decimals` is the count of digits
// before any zeros are trimmed.
struct DisplaySettings {
    g5r_NumericalDisplay numerical;
    g5r_TolDisplay tolerance;
    double factor = 1.0;
    int decimals = 2;
};

DisplaySettings MainValueDisplay()
{
    DisplaySettings settings;
    g5r_dim_get_display_settings(0, settings.numerical, settings.tolerance, settings.factor,
                                 settings.decimals, -1);
    return settings;
}

// Follows value 0 of the named attribute. The kind is checked before the entry is dereferenced, an
// order the other spec readers here keep too. Callers test for null, which stands for a missing
// attribute or one of another kind.
const g5r_SpecObject* LinkedObject(const g5r_SpecObject* spec, const char* name)
{
    g5r_SpecAttribute* attribute = nullptr;
    if (g5r_spec_find_attribute(spec, name, attribute) != 1 ||
        g5r_spec_attribute_get_value(attribute, 0, g5r_kValueObjectLink) != 1)
        return nullptr;
    return g5r_spec_attribute_get_entry(attribute, 0)->object;
}

// Item `item` of value `index` of the attribute when that value is a list
// and the item has the kind; else null.
const g5r_SpecValue* ListItem(const g5r_SpecAttribute* attribute, int index, int item, int kind)
{
    if (g5r_spec_attribute_get_value(attribute, index, g5r_kValueNested) != 1) return nullptr;
    const g5r_SpecAttribute* list = g5r_spec_attribute_get_entry(attribute, index)->nested.get();
    if (g5r_spec_attribute_get_value(list, item, kind) != 1) return nullptr;
    return g5r_spec_attribute_get_entry(list, item);
}

// The measured value: the last item of the list in value 1 of "DimMath"
// of the instance's "CATDrwDimLinesEarly", when that item is a real.
bool MeasuredValue(const g5r_SpecObject* instance, double& value)
{
    g5r_SpecObject* lines = nullptr;
    g5r_SpecAttribute* math = nullptr;
    if (g5r_spec_find_child_by_name(instance, "CATDrwDimLinesEarly", lines) != 1 ||
        g5r_spec_find_attribute(lines, "DimMath", math) != 1 ||
        g5r_spec_attribute_get_value(math, 1, g5r_kValueNested) != 1)
        return false;
    const g5r_SpecAttribute* list = g5r_spec_attribute_get_entry(math, 1)->nested.get();
    // A null list counts as empty, which keeps count - 1 from becoming -1. With five items, item 4
    // is read.
    const int count = list ? list->ValueCount() : 0;
    if (count == 0 || g5r_spec_attribute_get_value(list, count - 1, g5r_kValueReal) != 1)
        return false;
    value = g5r_spec_attribute_get_entry(list, count - 1)->real;
    return true;
}

// The value the chamfer's "values" list links at that item, as a number.
bool ChamferValue(const g5r_SpecObject* constraint, int item, double& value)
{
    // `value` is written only on success, so a caller's initial 0.0 survives a missing or
    // non-numeric item.
    const g5r_SpecValue* entry = nullptr;
    if (g5r_spec_read_list_item_link(constraint, "values", item, entry) != 1) return false;
    if (entry->kind == g5r_kValueReal || entry->kind == g5r_kValueNamedReal) {
        value = entry->real;
        return true;
    }
    if (entry->kind == g5r_kValueInteger) {
        value = entry->integer;
        return true;
    }
    return false;
}

// Expects x already in display units or degrees. With three decimals 12.5 becomes "12.500", and
// "12.5" when NDFinZer is 0.
std::string FormatLength(double x, const DisplaySettings& settings)
{
    std::string text = Fixed(x, settings.decimals);
    if (settings.numerical.NDFinZer == 0) g5r_dim_trim_trailing_zeros(text);
    return text;
}

// Works on flags holding 0 or 1; two toggles cancel out, which the side rules below rely on.
void Toggle(std::int16_t& flag) { flag = static_cast<std::int16_t>(1 - flag); }

// The V4 dimension data of the element that "JeleV4Elt" names, when value 0
// is a V4 element reference.
bool ReadV4DimensionData(const g5r_SpecAttribute* jele, g5r_V4DimensionData& data)
{
    if (g5r_spec_attribute_get_value(jele, 0, g5r_kValueReference) != 1) return false;
    const g5r_SpecValue* entry = g5r_spec_attribute_get_entry(jele, 0);
    return g5r_v4_read_dimension_data(entry->reference->objectNumber, &data) == 1;
}

}  // namespace

void g5r_dim_trim_trailing_zeros(std::string& text)
{
    const std::size_t point = text.find('.');
    if (point == std::string::npos) return;
    // Only the part from the point on is trimmed, so "100.00" becomes "100" and keeps its
    // whole-number zeros. The text must be fixed-point: an exponent ending in 0 would lose that
    // digit.
    std::string tail = text.substr(point);
    while (!tail.empty() && tail.back() == '0') tail.pop_back();
    if (!tail.empty() && (tail.back() == '.' || tail.back() == ',')) tail.pop_back();
    text = text.substr(0, point) + tail;
}

int g5r_dim_chamfer_text(const g5r_SpecObject* spec, int chamferKind, Kit_string& text)
{
    const DisplaySettings settings = MainValueDisplay();
    const g5r_SpecObject* instance = LinkedObject(spec, "DimensionEarly");
    g5r_SpecObject* constraint = nullptr;
    g5r_SpecAttribute* values = nullptr;
    if (instance == nullptr ||
        g5r_spec_find_child_by_name(instance, "ConstraintDRW", constraint) != 1 ||
        g5r_spec_find_attribute(constraint, "values", values) != 1)
        return -1;
    double a = 0.0;
    double b = 0.0;
    // Items 0 and 2 of "values" are the two operands. A missing one stays 0: kind 2 leaves its
    // place blank, while kinds 3 and 4 print the 0.
    const bool hasA = ChamferValue(constraint, 0, a);
    const bool hasB = ChamferValue(constraint, 2, b);
    a = InDisplayUnits(a, settings.factor);
    b = InDisplayUnits(b, settings.factor);
    // Chamfers use Fixed directly, not FormatLength, so their trailing zeros stay whatever
    // NDFinZer says.
    const auto fixed = [&](double x) { return Fixed(x, settings.decimals); };
    // atan(h / l), without the NaN of 0 / 0 (a flat chamfer has angle 0).
    const auto angle = [](double l, double h) {
        // The quotient keeps the angle between -90 and 90 degrees; a negative l with a positive h
        // gives a negative angle, where atan2(h, l) would give more than 90.
        const double radians = l != 0.0 ? std::atan(h / l) : std::atan2(h, 0.0);
        return radians * 180.0 / std::numbers::pi;
    };
    std::string out;
    switch (chamferKind) {
        case 1:
            if (hasA) out = fixed(a);
            break;
        case 2:
            if (hasA) out += fixed(a);
            out += " x ";
            if (hasB) out += fixed(b);
            break;
        case 3:
            // Both operands were divided by the same factor, so the angle does not depend on it.
            // With a = b = 2 and two decimals this gives "2.00 x 45.00", and kind 4 gives "45.00 x
            // 2.00".
            out = fixed(a) + " x " + fixed(angle(a, b));
            break;
        case 4:
            out = fixed(angle(a, b)) + " x " + fixed(a);
            break;
        default:
            return 0;
    }
    text = Kit_string(out.c_str());
    return 0;
}

bool g5r_dim_value_text(const g5r_SpecObject* spec, Kit_string& text, int type,
                        const g5r_AnnotTextRecord* record)
{
    text.clear();
    // Chamfers leave before the fake text is looked at, so a fake text has no effect on them.
    if (type == 114) {
        if (record == nullptr) return false;
        return g5r_dim_chamfer_text(spec, record->chamferKind, text) == 0;
    }
    const g5r_SpecObject* instance = LinkedObject(spec, "DimensionEarly");
    if (instance == nullptr) return false;
    const DisplaySettings settings = MainValueDisplay();

    const g5r_DimensionRecord& current = CurrentRecord();
    if (current.fakeMode == 1 || current.fakeMode == 2) {
        // An empty fake text yields one space, so the caller still gets a non-empty text.
        if (current.fakeMainText.len() == 0) {
            text = Kit_string(" ");
        } else if (current.fakeMode == 2) {
            text = current.fakeMainText;
        } else {
            // Mode 1 treats the fake text as a number: "25,40" with factor 2 and two decimals is
            // read as 25.4, halved to 12.7, printed "12.70" and shown as "12.7". The factor
            // applies here even when lengths are shown in model units. Text that starts with no
            // number shows "0".
            std::string typed = current.fakeMainText.Utf8();
            std::replace(typed.begin(), typed.end(), ',', '.');
            double v = LeadingNumber(typed);
            if (settings.factor != 0.0 && std::isfinite(settings.factor)) v /= settings.factor;
            const std::string shown = General(LeadingNumber(Fixed(v, settings.decimals)));
            text = Kit_string(shown.c_str());
        }
        return true;
    }

    double v = 0.0;
    // The measured value must exist even if the record's value then replaces it; otherwise the
    // call fails with an empty text.
    if (!MeasuredValue(instance, v)) return false;
    // Compared before any conversion, so both values are in stored units, which for type 104 means
    // radians.
    if (record != nullptr && std::fabs(v - record->value) > 0.0001) v = record->value;
    switch (type) {
        case 100:
        case 103:
        case 105:
        case 109:
        case 200:
            text = Kit_string(FormatLength(InDisplayUnits(v, settings.factor), settings).c_str());
            break;
        case 104:
            // Angles go from radians to degrees and are not divided by the length factor: 1.5708
            // prints as "90.00" with two decimals, or "90" when zeros are trimmed.
            text = Kit_string(FormatLength(v * 180.0 / std::numbers::pi, settings).c_str());
            break;
        default:
            break;
    }
    return true;
}

int g5r_dim_read_v4_data(const g5r_SpecObject* spec, g5r_AnnotTextRecord& record, int type)
{
    record.Clear();
    const double scale = g5r_drw_get_view_scale();

    g5r_SpecAttribute* jele = nullptr;
    if (g5r_spec_find_attribute(spec, "JeleV4Elt", jele) != 1) return 0;
    g5r_V4DimensionData data;
    // V4 data is optional: without it the read goes on, but the side rules further down are
    // skipped because hasV4Data stays unset.
    if (ReadV4DimensionData(jele, data)) {
        record.hasV4Data = 1;
        record.v4Value = data.value;
        record.v4TextOffset = 15.0 * scale;
    }

    g5r_SpecAttribute* x = nullptr;
    g5r_SpecAttribute* y = nullptr;
    if (g5r_spec_find_attribute(spec, "AnnPositionX", x) != 1 ||
        g5r_spec_attribute_get_value(x, 0, g5r_kValueReal) != 1 ||
        g5r_spec_find_attribute(spec, "AnnPositionY", y) != 1 ||
        g5r_spec_attribute_get_value(y, 0, g5r_kValueReal) != 1)
        return 0;
    record.annotationPosition = Kit_pnt(g5r_spec_attribute_get_entry(x, 0)->real,
                                        g5r_spec_attribute_get_entry(y, 0)->real, 0.0);

    const g5r_SpecObject* instance = LinkedObject(spec, "DimensionEarly");
    g5r_SpecAttribute* style = nullptr;
    if (instance == nullptr || g5r_spec_find_attribute(instance, "DimStyle", style) != 1) return 0;
    // Items that are absent or of another kind leave their fields as they were, so only what is
    // found is overwritten.
    if (g5r_spec_attribute_get_value(style, 0, g5r_kValueNested) == 1) {
        if (const g5r_SpecValue* kind = ListItem(style, 0, 3, g5r_kValueInteger))
            record.chamferKind = kind->integer;
        if (const g5r_SpecValue* end = ListItem(style, 0, 2, g5r_kValueInteger))
            record.secondEndFlag = end->integer == 2 ? 1 : 0;
        record.dimStyleCode = 0;
        if (style->ValueCount() > 4)
            if (const g5r_SpecValue* code = ListItem(style, 4, 2, g5r_kValueInteger))
                record.dimStyleCode = code->integer;
    }
    g5r_SpecObject* lines = nullptr;
    // The child's contents are not read here; its presence decides whether the layout fields below
    // are filled at all.
    if (g5r_spec_find_child_by_name(instance, "CATDrwDimLinesEarly", lines) != 1) return 0;

    const g5r_DimensionRecord& current = CurrentRecord();
    const g5r_DimColorSet& line = current.lineStyle;
    record.lineInt0 = line.lineInt0;
    record.lineInt2 = line.lineInt2;
    record.color3 = line.color3;
    record.color1 = line.color1;
    record.color2 = line.color2;
    record.lineReal5 = line.lineReal5;
    record.lineStyleCode = line.styleInt0;
    record.styleFlag4 = line.styleFlag4;
    record.shortLineShown = (line.styleInt0 == 1 || line.styleInt0 == 3) ? 1 : 0;
    if (record.styleFlag4) {
        record.shortLineReal2 = current.shortLine.real2;
        record.shortLineReal0 = current.shortLine.real0;
        record.shortLinePoint = current.shortLine.point;
    }
    const g5r_DimGeometry& geometry = current.geometry;
    record.point0 = geometry.point0;
    record.point1 = geometry.point1;
    record.point2 = geometry.point2;
    record.point3 = geometry.point3;
    record.point4 = geometry.point4;
    record.point5 = geometry.point5;
    record.value = geometry.value;
    if (record.styleFlag4) {
        // A foreshortened line keeps its zig-zag at the middle point.
        record.shortLinePoint = record.point5;
        // Must follow the line above, which saves the middle point before point5 is overwritten.
        // The angle code below then measures from this new point5.
        record.point5 = record.point2;
    }
    record.showExtLine1 = current.showExtLine1;
    record.showExtLine2 = current.showExtLine2;
    // An extension line without length is switched off even if the current record shows it, so
    // this has to run after both the points and the flags are copied.
    if ((record.point3 - record.point0).Norm() < kSamePoint) record.showExtLine1 = 0;
    if ((record.point4 - record.point1).Norm() < kSamePoint) record.showExtLine2 = 0;
    record.extLineColor = current.extLineColor;
    record.extLineLength3 = current.extLineLength3;
    record.extLineLength4 = current.extLineLength4;
    record.extLineLength5 = current.extLineLength5;
    record.extLineLength6 = current.extLineLength6;
    record.valueStyleCode = current.style.styleInt5;
    record.showDual = current.style.showDual;
    // Type 105 scales its offset by the view and the others take it as stored: an offset of 5 at
    // scale 2 gives 10 or 5. The text offset below is scaled for every type.
    record.valueOffset = type == 105 ? current.offset * scale : current.offset;
    record.textOffset = current.value2 * scale;
    record.textSideToggle = 0;

    // Needs point3 and point4 filled and the toggle reset to 0, and must come before the text
    // point, which reads the sideFlag it may set.
    if (record.hasV4Data == 1) g5r_dim_text_side_from_v4(data, record, type, 1);

    if (type == 104) {
        const Kit_vec p = record.point3 - record.point5;
        const Kit_vec e = record.point4 - record.point5;
        record.arcRadius = p.Norm();
        // The signed angle from point3 to point4 about point5, wrapped to a counterclockwise
        // sweep. For p = (1, 0) and e = (0, -1) it is -90 degrees, so 270; half of that, 135, puts
        // the text at (-0.707, 0.707), in the middle of the long arc.
        double beta = std::atan2(p.x * e.y - p.y * e.x, p.x * e.x + p.y * e.y);
        if (beta < 0.0) beta += 2.0 * std::numbers::pi;
        const double half = beta / 2.0;
        if (record.arcRadius > kSamePoint) {
            const Kit_vec u = p * (1.0 / record.arcRadius);
            const Kit_vec turned(u.x * std::cos(half) - u.y * std::sin(half),
                                 u.x * std::sin(half) + u.y * std::cos(half), u.z);
            record.textPoint = record.point5 + turned * record.arcRadius;
        } else {
            record.textPoint = record.point5;
        }
    } else if (type == 105 && record.sideFlag) {
        Kit_vec along = record.point3 - record.point4;
        const double length = along.Norm();
        if (length > kSamePoint)
            along = along * (1.0 / length);
        else
            along = Kit_vec(0.0, 0.0, 0.0);
        // Puts the text beyond point4, on the side away from point3, by half the V4 offset. With
        // point3 at (10, 0), point4 at the origin and an offset of 15, it lands at (-7.5, 0).
        // Coinciding points leave it on point4.
        record.textPoint = record.point4 - along * (record.v4TextOffset / 2.0);
    } else if (type == 200) {
        record.textPoint = record.point4;
    } else {
        record.textPoint = (record.point3 + record.point4) * 0.5;
    }
    return 1;
}

void g5r_dim_text_side_from_v4(const g5r_V4DimensionData& data, g5r_AnnotTextRecord& record,
                               int type, int otherSide)
{
    const Kit_pnt& q = data.geometry.pointA;
    const int firstSide = data.geometry.head[1];
    const int secondSide = data.marksHead[1];
    // A tie toggles as well, since a difference of 0 is below the tolerance.
    if ((q - record.point4).Norm() - (q - record.point3).Norm() < kSamePoint)
        Toggle(record.textSideToggle);
    if (type == 105) {
        if (firstSide == 2) Toggle(record.textSideToggle);
        // When both codes are 2 the two toggles cancel, yet sideFlag stays set and still moves the
        // text point.
        if (secondSide == 2) {
            Toggle(record.textSideToggle);
            record.sideFlag = 1;
        }
    } else if ((otherSide == 1 ? firstSide : secondSide) != 2) {
        Toggle(record.textSideToggle);
    }
}
