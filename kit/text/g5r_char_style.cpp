/*
 * Fills text styles from the attributes of spec objects, through two small lookups that return
 * null when an attribute is missing or its value has another kind. One reader takes an
 * annotation's character attributes, which sit directly on the object, and puts defaults in place
 * of missing sizes, slant and font. The other follows links and nested values down to a
 * dimension's value and gives up at the first gap. Both multiply character heights by the current
 * drawing view scale, so that scale must be set before either is called.
 */
#include "kit/text/g5r_char_style.h"

#include "kit/annotations/kit_text_style.h"
#include "kit/fdt/g5r_text_style_record.h"
#include "kit/spec/g5r_spec_object.h"
#include "kit/text/g5r_text_state.h"

namespace {

// The kind is checked before the entry is fetched, so a non-null result may be read through the
// member of that kind.
const g5r_SpecValue* Value(const g5r_SpecAttribute* attribute, int index, int kind)
{
    if (!g5r_spec_attribute_get_value(attribute, index, kind))
        return nullptr;
    return g5r_spec_attribute_get_entry(attribute, index);
}

// The first value of the named attribute when it has the kind.
const g5r_SpecValue* First(const g5r_SpecObject* object, const char* name, int kind)
{
    g5r_SpecAttribute* attribute = nullptr;
    if (!g5r_spec_find_attribute(object, name, attribute))
        return nullptr;
    return Value(attribute, 0, kind);
}

// Only the low eight bits count: 256 becomes 0 and -1 becomes 255.
std::uint8_t LowByte(std::int32_t v)
{
    return static_cast<std::uint8_t>(v & 0xFF);
}

} // namespace

Kit_StatusValue g5r_ann_read_text_style(const g5r_SpecObject* object, g5r_TextStyleRecord& record)
{
    const double scale = g5r_drw_get_view_scale();
    record.charHeight = 3.5 * scale;
    if (const g5r_SpecValue* v = First(object, "CharHeight", g5r_kValueReal))
        record.charHeight = scale * v->real;
    record.charWidth = 3.0 * scale;
    if (const g5r_SpecValue* v = First(object, "CharWidth", g5r_kValueReal)) {
        record.charWidth = scale * v->real;
        // A stored width of zero, or a negative one, falls back to the height, which must
        // therefore be read first: a height of 3.5 gives 2.8.
        if (record.charWidth < 1e-8)
            record.charWidth = 0.8 * record.charHeight;
    }
    record.slant = 0.0;
    if (const g5r_SpecValue* v = First(object, "CharSlant", g5r_kValueReal))
        record.slant = v->real;
    record.fontName = "Monospac821 BT";
    if (const g5r_SpecValue* v = First(object, "PoliceName", g5r_kValueString))
        record.fontName = Kit_string(v->string->wide.c_str());
    // Comes after CharWidth because a fixed ratio overrides any width read or defaulted above: a
    // height of 3.5 gives 2.1.
    if (const g5r_SpecValue* v = First(object, "CharFixedRatioMode", g5r_kValueInteger)) {
        record.fixedRatio = LowByte(v->integer);
        if (record.fixedRatio != 0)
            record.charWidth = 0.6 * record.charHeight;
    }
    if (const g5r_SpecValue* v = First(object, "Bold", g5r_kValueInteger))
        record.bold = LowByte(v->integer);
    if (const g5r_SpecValue* v = First(object, "Italic", g5r_kValueInteger))
        record.italic = LowByte(v->integer);
    if (const g5r_SpecValue* v = First(object, "Color", g5r_kValueInteger)) {
        // Shifted as unsigned so that a set top bit does not spread. 0x11223344 gives 17, 34, 51
        // and 68, in the order of the arguments.
        const auto c = static_cast<std::uint32_t>(v->integer);
        record.colour = Kit_RGB(static_cast<std::int32_t>((c >> 24) & 255u),
                                static_cast<std::int32_t>((c >> 16) & 255u),
                                static_cast<std::int32_t>((c >> 8) & 255u),
                                static_cast<std::int32_t>(c & 255u));
    }
    return Kit_StatusValue(0);
}

Kit_StatusValue g5r_dim_read_value_text_style(const g5r_SpecObject* dimension,
                                              Kit_TextStyle& style)
{
    const g5r_SpecValue* early = First(dimension, "DimensionEarly", g5r_kValueObjectLink);
    if (!early)
        return Kit_StatusValue(-1);
    g5r_SpecObject* value = nullptr;
    if (!g5r_spec_find_child_by_name(early->object, "CATDrwDimValueEarly", value))
        return Kit_StatusValue(-1);
    g5r_SpecAttribute* main = nullptr;
    if (!g5r_spec_find_attribute(value, "DimValCompMain", main))
        return Kit_StatusValue(-1);
    const g5r_SpecValue* kind = Value(main, 0, g5r_kValueNested);
    // The integer is only required to be there; its value is not used.
    if (!kind || !Value(kind->nested.get(), 0, g5r_kValueInteger))
        return Kit_StatusValue(-1);
    // Entry 1 of the main composite holds the height at its index 1, and entry 2 holds the font
    // name at its index 0.
    const g5r_SpecValue* size = Value(main, 1, g5r_kValueNested);
    const g5r_SpecValue* height = size ? Value(size->nested.get(), 1, g5r_kValueReal) : nullptr;
    if (!height)
        return Kit_StatusValue(-1);
    style.CharHeight() = height->real * g5r_drw_get_view_scale();
    const g5r_SpecValue* font = Value(main, 2, g5r_kValueNested);
    const g5r_SpecValue* name = font ? Value(font->nested.get(), 0, g5r_kValueString) : nullptr;
    if (!name)
        return Kit_StatusValue(-1);
    style.GetFont().Name() = Kit_string(name->string->wide.c_str());
    // The stored style has no width of its own here; it is derived from the height already scaled
    // above.
    style.CharWidth() = 0.6 * style.CharHeight();
    style.Slant() = 0.0;
    int bits = 0;
    if (const g5r_SpecValue* v = First(value, "Bold", g5r_kValueInteger))
        bits = LowByte(v->integer);
    // Added on top of the Bold byte: Bold 1 with a non-zero Italic gives 3, Italic alone gives 2.
    if (const g5r_SpecValue* v = First(value, "Italic", g5r_kValueInteger); v && v->integer != 0)
        bits += 2;
    style.FontStyle() = bits;
    return Kit_StatusValue(0);
}
