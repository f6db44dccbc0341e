/*
 * Copies a dimension's V5 spec into the current build's record, in two parts: the lines (graphics,
 * extension lines, measured points, funnel) and the value (texts, formats, tolerances).
 * g5r_dim_read_spec follows the object link to the dimension and hands its two children to the
 * part readers, which pass each attribute they find to its own reader. An attribute holds numbered
 * lists, one per kind of data, and small helpers fetch single entries and check their kind.
 * Whatever is absent or of another kind mostly leaves the field at its default, so the record
 * should be freshly made.
 */
#include "kit/drawings/g5r_dimension_spec.h"

#include "kit/drawings/g5r_dimension_records.h"
#include "kit/spec/g5r_spec_object.h"

namespace {

// The lists of a dimension attribute, by value number.
constexpr int kIntegers = 0;
constexpr int kReals = 1;
constexpr int kStrings = 2;
// Value 3 is not read here. The same entry number means different things in different lists, so
// each reader must pair its index with the right list.
constexpr int kStyleIntegers = 4;

// Value v of the attribute when it is a list, else null.
const g5r_SpecAttribute* List(const g5r_SpecAttribute* attribute, int v)
{
    if (attribute == nullptr || !g5r_spec_attribute_get_value(attribute, v, g5r_kValueNested))
        return nullptr;
    // The pointer is borrowed from the entry, which keeps ownership; it is valid only as long as
    // the spec object is.
    return g5r_spec_attribute_get_entry(attribute, v)->nested.get();
}

// Accepts a null list, which lets the readers pass the result of List straight on: a missing list
// then behaves like a list without the entry.
const g5r_SpecValue* EntryOf(const g5r_SpecAttribute* list, int n, int kind)
{
    if (list == nullptr || !g5r_spec_attribute_get_value(list, n, kind)) return nullptr;
    return g5r_spec_attribute_get_entry(list, n);
}

// Each reads entry n of a list into the field when it has the kind; true
// when it did. The field is left alone otherwise.
bool ReadInt(const g5r_SpecAttribute* list, int n, std::int32_t& field)
{
    const g5r_SpecValue* entry = EntryOf(list, n, g5r_kValueInteger);
    if (entry == nullptr) return false;
    field = entry->integer;
    return true;
}

// The bits are kept, so a stored -1 becomes 4294967295. g5r_dim_get_display_settings casts display
// codes back to int, where a negative code picks the default built-in row.
bool ReadUnsigned(const g5r_SpecAttribute* list, int n, std::uint32_t& field)
{
    std::int32_t value = 0;
    if (!ReadInt(list, n, value)) return false;
    field = static_cast<std::uint32_t>(value);
    return true;
}

// Keeps the low eight bits only: 257 is stored as 1, and 256 as 0.
bool ReadLowByte(const g5r_SpecAttribute* list, int n, std::uint8_t& field)
{
    std::int32_t value = 0;
    if (!ReadInt(list, n, value)) return false;
    field = static_cast<std::uint8_t>(static_cast<std::uint32_t>(value) & 0xFFu);
    return true;
}

bool ReadColour(const g5r_SpecAttribute* list, int n, Kit_RGB& field)
{
    std::int32_t value = 0;
    if (!ReadInt(list, n, value)) return false;
    field = g5r_rgb_from_packed(value);
    return true;
}

// The factor is applied only to a value that was read; a default left in the field is not scaled.
bool ReadReal(const g5r_SpecAttribute* list, int n, double& field, double factor = 1.0)
{
    const g5r_SpecValue* entry = EntryOf(list, n, g5r_kValueReal);
    if (entry == nullptr) return false;
    field = entry->real * factor;
    return true;
}

bool ReadString(const g5r_SpecAttribute* list, int n, Kit_string& field)
{
    const g5r_SpecValue* entry = EntryOf(list, n, g5r_kValueString);
    if (entry == nullptr) return false;
    field = Kit_string(entry->string->wide.c_str());
    return true;
}

// Entry n, or an empty (not null) text when it is missing or no string.
Kit_string StringOrEmpty(const g5r_SpecAttribute* list, int n)
{
    Kit_string text(u"");
    ReadString(list, n, text);
    return text;
}

const g5r_SpecAttribute* Attribute(const g5r_SpecObject* object, const char* name)
{
    g5r_SpecAttribute* attribute = nullptr;
    if (g5r_spec_find_attribute(object, name, attribute) != 1) return nullptr;
    return attribute;
}

}  // namespace

Kit_RGB g5r_rgb_from_packed(std::int32_t packed)
{
    // Shifting as unsigned keeps the top byte in 0 to 255; a signed shift of a negative value
    // would carry the sign along. Example: 0x11223344 gives 17, 34, 51, and the low byte 0x44 is
    // dropped.
    const auto bits = static_cast<std::uint32_t>(packed);
    Kit_RGB colour;
    colour[0] = static_cast<std::int32_t>(bits >> 24);
    colour[1] = static_cast<std::int32_t>((bits >> 16) & 0xFFu);
    colour[2] = static_cast<std::int32_t>((bits >> 8) & 0xFFu);
    return colour;
}

// Both children are looked up before anything is read, so a return of -1001 leaves the record
// untouched. The part readers always return 0, hence their results are not checked.
int g5r_dim_read_spec(g5r_DimensionRecord& record, const g5r_SpecObject* spec, double viewScale)
{
    const g5r_SpecAttribute* early = Attribute(spec, "DimensionEarly");
    if (early == nullptr || !g5r_spec_attribute_get_value(early, 0, g5r_kValueObjectLink))
        return -1001;
    const g5r_SpecObject* dimension = g5r_spec_attribute_get_entry(early, 0)->object;
    g5r_SpecObject* lines = nullptr;
    g5r_SpecObject* value = nullptr;
    if (g5r_spec_find_child_by_name(dimension, "CATDrwDimLinesEarly", lines) != 1 ||
        g5r_spec_find_child_by_name(dimension, "CATDrwDimValueEarly", value) != 1)
        return -1001;
    g5r_dim_read_lines_spec(record, lines, viewScale);
    g5r_dim_read_value_spec(record, value);
    return 0;
}

// The attributes are independent of each other: a missing one leaves its part of the data as it
// was, and the result is still 0.
int g5r_dim_read_lines_spec(g5r_DimensionData& data, const g5r_SpecObject* lines, double viewScale)
{
    if (const g5r_SpecAttribute* a = Attribute(lines, "DimLine"))
        g5r_dim_read_color_set(data.lineStyle, a);
    if (const g5r_SpecAttribute* a = Attribute(lines, "FShortLine"))
        g5r_dim_read_short_line(data.shortLine, a);
    if (const g5r_SpecAttribute* a = Attribute(lines, "ExtensionLine"))
        g5r_dim_read_extension_line(data, a, viewScale);
    if (const g5r_SpecAttribute* a = Attribute(lines, "DimMath"))
        g5r_dim_read_geometry(data.geometry, a);
    if (const g5r_SpecAttribute* a = Attribute(lines, "Funnel"))
        g5r_dim_read_funnel(data.funnel, a);
    return 0;
}

int g5r_dim_read_value_spec(g5r_DimTextData& data, const g5r_SpecObject* value)
{
    if (const g5r_SpecAttribute* a = Attribute(value, "DimValInst"))
        g5r_dim_read_value_instance(data, a);
    if (const g5r_SpecAttribute* a = Attribute(value, "DimValStyle"))
        g5r_dim_read_value_style(data.style, a);
    if (const g5r_SpecAttribute* a = Attribute(value, "DimValCompMain"))
        g5r_dim_read_value_data(data.mainValue, a);
    if (const g5r_SpecAttribute* a = Attribute(value, "DimTolMain"))
        g5r_dim_read_tolerance(data.mainTolerance, a);
    if (const g5r_SpecAttribute* a = Attribute(value, "DimValCompDual"))
        g5r_dim_read_value_data(data.dualValue, a);
    if (const g5r_SpecAttribute* a = Attribute(value, "DimTolDual"))
        g5r_dim_read_tolerance(data.dualTolerance, a);
    if (const g5r_SpecAttribute* a = Attribute(value, "DimValChfFmt"))
        g5r_dim_read_chamfer_format(data.chamferFormat, a);
    return 0;
}

int g5r_dim_read_color_set(g5r_DimColorSet& out, const g5r_SpecAttribute* dimLine)
{
    const g5r_SpecAttribute* integers = List(dimLine, kIntegers);
    ReadInt(integers, 0, out.lineInt0);
    ReadColour(integers, 1, out.color1);
    ReadInt(integers, 2, out.lineInt2);
    ReadColour(integers, 3, out.color2);
    ReadColour(integers, 4, out.color3);
    ReadReal(List(dimLine, kReals), 5, out.lineReal5);
    const g5r_SpecAttribute* style = List(dimLine, kStyleIntegers);
    ReadInt(style, 0, out.styleInt0);
    ReadLowByte(style, 4, out.styleFlag4);
    return 0;
}

int g5r_dim_read_short_line(g5r_DimShortLineData& out, const g5r_SpecAttribute* shortLine)
{
    const g5r_SpecAttribute* reals = List(shortLine, kReals);
    ReadReal(reals, 0, out.real0);
    ReadReal(reals, 2, out.real2);
    ReadReal(reals, 3, out.point.x);
    ReadReal(reals, 4, out.point.y);
    return 0;
}

int g5r_dim_read_extension_line(g5r_DimensionData& out, const g5r_SpecAttribute* extensionLine,
                                double viewScale)
{
    ReadColour(List(extensionLine, kIntegers), 0, out.extLineColor);
    const g5r_SpecAttribute* reals = List(extensionLine, kReals);
    // These lengths are the only values scaled by the view: a stored 8.0 with a viewScale of 0.5
    // becomes 4.0. The points and the measured value in DimMath are taken unscaled.
    ReadReal(reals, 3, out.extLineLength3, viewScale);
    ReadReal(reals, 4, out.extLineLength4, viewScale);
    ReadReal(reals, 5, out.extLineLength5, viewScale);
    ReadReal(reals, 6, out.extLineLength6, viewScale);
    const g5r_SpecAttribute* flags = List(extensionLine, kStyleIntegers);
    if (flags == nullptr) return 0;
    std::int32_t funnels = 0;
    // Any non-zero integer counts as set. ReadLowByte would turn 256 into 0 here.
    if (ReadInt(flags, 1, funnels)) out.extLineFlag = funnels != 0 ? 1 : 0;
    // A list that stops short of a show flag shows the line.
    const auto show = [flags](int n, std::uint8_t& field) {
        if (n >= flags->ValueCount())
            field = 1;
        else
            ReadLowByte(flags, n, field);
    };
    // With three entries in the list, entry 2 decides the first line and the second is shown. An
    // entry that exists but is no integer leaves the field alone.
    show(2, out.showExtLine1);
    show(3, out.showExtLine2);
    return 0;
}

int g5r_dim_read_geometry(g5r_DimGeometry& out, const g5r_SpecAttribute* dimMath)
{
    const g5r_SpecAttribute* reals = List(dimMath, kReals);
    Kit_pnt* points[6] = {&out.point0, &out.point1, &out.point2,
                          &out.point3, &out.point4, &out.point5};
    // Entries come in x, y pairs: point3 takes 6 and 7, point5 takes 10 and 11, so the measured
    // value follows at 12. z is not touched.
    for (int i = 0; i < 6; ++i) {
        ReadReal(reals, 2 * i, points[i]->x);
        ReadReal(reals, 2 * i + 1, points[i]->y);
    }
    ReadReal(reals, 12, out.value);
    return 0;
}

int g5r_dim_read_funnel(g5r_DimFunnelData& out, const g5r_SpecAttribute* funnel)
{
    const g5r_SpecAttribute* integers = List(funnel, kIntegers);
    ReadUnsigned(integers, 0, out.int0);
    ReadInt(integers, 1, out.int1);
    const g5r_SpecAttribute* reals = List(funnel, kReals);
    ReadReal(reals, 0, out.real0);
    ReadReal(reals, 1, out.real1);
    ReadReal(reals, 2, out.real2);
    return 0;
}

int g5r_dim_read_value_instance(g5r_DimValueInstance& out, const g5r_SpecAttribute* instance)
{
    const g5r_SpecAttribute* reals = List(instance, kReals);
    ReadReal(reals, 1, out.offset);
    ReadReal(reals, 2, out.value2);
    // When the list exists both texts are replaced, a missing one by an empty text; without the
    // list both stay as they were.
    if (const g5r_SpecAttribute* strings = List(instance, kStrings)) {
        out.fakeMainText = StringOrEmpty(strings, 0);
        out.fakeDualText = StringOrEmpty(strings, 1);
    }
    ReadInt(List(instance, kStyleIntegers), 2, out.fakeMode);
    return 0;
}

int g5r_dim_read_value_style(g5r_DimValueStyle& out, const g5r_SpecAttribute* style)
{
    const g5r_SpecAttribute* integers = List(style, kStyleIntegers);
    ReadInt(integers, 5, out.styleInt5);
    ReadInt(integers, 6, out.frameElement);
    ReadInt(integers, 7, out.frameGroup);
    // The entry order differs from the field order of the struct: showDual comes last here.
    ReadInt(integers, 8, out.showDual);
    return 0;
}

int g5r_dim_read_value_data(g5r_DimValueData& out, const g5r_SpecAttribute* value)
{
    ReadColour(List(value, kIntegers), 0, out.color);
    const g5r_SpecAttribute* reals = List(value, kReals);
    // A precision of 0.001 later gives 3 decimals; one left at 0.0 never reaches 1 when multiplied
    // and gives the fallback of 2.
    ReadReal(reals, 0, out.precision);
    ReadReal(reals, 1, out.charHeight);
    if (const g5r_SpecAttribute* strings = List(value, kStrings)) {
        ReadString(strings, 0, out.fontName);
        // Entries 1 to 6 land at indices 0 (left) to 5 (suffix). A gap is filled with an empty
        // text so that later ones keep their index. The texts are appended, so the table must be
        // empty beforehand.
        for (int n = 1; n <= 6; ++n) out.sideTexts.push_back(StringOrEmpty(strings, n));
    }
    const g5r_SpecAttribute* integers = List(value, kStyleIntegers);
    ReadInt(integers, 1, out.int1);
    ReadUnsigned(integers, 2, out.displayCode);
    return 0;
}

int g5r_dim_read_tolerance(g5r_DimToleranceData& out, const g5r_SpecAttribute* tolerance)
{
    const g5r_SpecAttribute* reals = List(tolerance, kReals);
    ReadReal(reals, 0, out.tolerance1);
    ReadReal(reals, 1, out.tolerance2);
    if (const g5r_SpecAttribute* strings = List(tolerance, kStrings)) {
        // Appended as well: lower line first, then upper, matching the order of the two reals.
        out.texts.push_back(StringOrEmpty(strings, 0));
        out.texts.push_back(StringOrEmpty(strings, 1));
    }
    // Code 24 selects entry 0 of the standard's tolerance displays; 23 is still built in.
    ReadInt(List(tolerance, kStyleIntegers), 2, out.displayCode);
    return 0;
}

// g5r_dim_get_display_settings takes precision1 for part 0 of the main value, and precision2 with
// displayCode2 for part 1.
int g5r_dim_read_chamfer_format(g5r_DimChamferFormat& out, const g5r_SpecAttribute* format)
{
    const g5r_SpecAttribute* reals = List(format, kReals);
    ReadReal(reals, 0, out.precision1);
    ReadReal(reals, 1, out.precision2);
    const g5r_SpecAttribute* integers = List(format, kStyleIntegers);
    ReadUnsigned(integers, 4, out.int4);
    ReadUnsigned(integers, 5, out.displayCode2);
    return 0;
}
