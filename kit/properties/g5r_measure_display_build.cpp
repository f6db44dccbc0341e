/*
 * Holds the small steps the entry displays are built from: making a text line, formatting numbers
 * and coordinates, reading customisation flags and reading entry tables that may be too short.
 * They keep no state of their own, but g5r_measure_scheme also depends on the spec version current
 * when it is called.
 */
#include "kit/properties/g5r_measure_display_build.h"

#include "kit/annotations/kit_oriented_box.h"
#include "kit/annotations/kit_text_style.h"
#include "kit/base/kit_info.h"
#include "kit/spec/g5r_spec_registry.h"

Kit_AnnotationText g5r_measure_make_text(const Kit_string& text, const Kit_pnt& position)
{
    Kit_OrientedBox box;
    // The width is an estimate from the character count, not from the glyphs: "90.000000deg" has
    // 12 characters and gets 33.6.
    box.Set(position, 2.8 * text.len(), 3.5, Kit_vec(1, 0, 0), Kit_vec(0, 0, -1));
    Kit_AnnotationText line;
    line.Init(text, box, box, 6, 2, 0, Kit_SmartPtr<Kit_Info>(), Kit_TextStyle(), 0);
    return line;
}

Kit_string g5r_measure_number_text(double value, const char* unit)
{
    // The value is not converted; it must already be in the unit named.
    Kit_string text(value);
    text += Kit_string(unit);
    return text;
}

void g5r_measure_add_coordinate_lines(const Kit_pnt& point, Kit_pnt& position,
                                      Kit_AnnotationTextList& texts)
{
    // The step comes before the X line too: from y = 0 the lines stand at -5, -10 and -15, and
    // position is left at -15.
    g5r_measure_add_text_line(Kit_string("X = ") + g5r_measure_number_text(point.x, "mm"), position,
                              5, texts);
    g5r_measure_add_text_line(Kit_string("Y = ") + g5r_measure_number_text(point.y, "mm"), position,
                              5, texts);
    g5r_measure_add_text_line(Kit_string("Z = ") + g5r_measure_number_text(point.z, "mm"), position,
                              5, texts);
}

g5r_MeasureScheme g5r_measure_scheme(const Kit_tab<std::uint8_t>& customization)
{
    // The version is asked only when there are flags to read.
    if (customization.size() == 0) return g5r_MeasureScheme::Full;
    const std::int32_t version = g5r_spec_get_current_version();
    // Versions outside both ranges, such as 11 or 21, show everything even when flags are present.
    if (version >= 12 && version <= 17) return g5r_MeasureScheme::A;
    if (version >= 18 && version <= 20) return g5r_MeasureScheme::B;
    return g5r_MeasureScheme::Full;
}

bool g5r_measure_flag(const Kit_tab<std::uint8_t>& customization, std::uint32_t k)
{
    return k < customization.size() && customization[k] == 1;
}

bool g5r_measure_type_is(const Kit_string& type, const char* name)
{
    // The whole text must match, so "Angle" does not match "Angle Between".
    return type.CompareNoCase(Kit_string(name)) == 0;
}

bool g5r_measure_has_angle_entry(const g5r_MeasureDisplayInput& input)
{
    for (const Kit_string& type : input.types) {
        Kit_string lower = type;
        // Plain A to Z is enough to find "angle"; other letters stay as they are.
        for (int k = 0; k < lower.len(); ++k)
            if (lower.at(k) >= u'A' && lower.at(k) <= u'Z') lower.at(k) += u'a' - u'A';
        if (lower.find(Kit_string("angle")) >= 0) return true;
    }
    return false;
}

Kit_pnt g5r_measure_entry_point(const Kit_tab<Kit_tab<Kit_pnt>>& table, std::uint32_t i,
                                std::uint32_t k)
{
    // For an offset the zero point simply means that nothing is moved.
    return i < table.size() && k < table[i].size() ? table[i][k] : Kit_pnt();
}

Kit_pnt g5r_measure_entry_point(const Kit_tab<Kit_pnt>& table, std::uint32_t i)
{
    return i < table.size() ? table[i] : Kit_pnt();
}

double g5r_measure_entry_value(const Kit_tab<double>& table, std::uint32_t i)
{
    return i < table.size() ? table[i] : 0.0;
}

Kit_pnt g5r_measure_unit(Kit_pnt v)
{
    v.Normalize();
    return v;
}

Kit_tab<Kit_pnt> g5r_measure_pair(const Kit_pnt& a, const Kit_pnt& b)
{
    // The order matters to leaders: they run from the first point to the second.
    Kit_tab<Kit_pnt> table;
    table.push_back(a);
    table.push_back(b);
    return table;
}
