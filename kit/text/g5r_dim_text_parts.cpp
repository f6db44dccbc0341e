/*
 * Turns the side data of the current dimension record into lists of text parts, each with its
 * text, anchors, offsets and type. The tolerance builder picks alphanumeric parts, numeric parts
 * or both from the format number and passes on the unit factor and decimals. Every part maker
 * reads the current record, so it must be set first; without one, or with an index other than 0 or
 * 1, no part is made. The single-tolerance maker appends to its list, while the other three start
 * by emptying theirs.
 */
#include "kit/text/g5r_dim_text_parts.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "kit/annotations/kit_text_style.h"
#include "kit/annotations/kit_text_type.h"
#include "kit/drawings/g5r_dimension_records.h"
#include "kit/model/kit_read_options.h"
#include "kit/text/g5r_symbol_tags.h"
#include "kit/text/g5r_text_state.h"

namespace {

constexpr char16_t kPlusMinus = 0x00B1;

// Tells a missing or null string from an empty one, which still counts as present.
bool Present(const Kit_tab<Kit_string>& strings, std::size_t i)
{
    return i < strings.size() && !strings[i].IsNull();
}

// An added text or symbol is shown when it holds something: the spec gives
// an empty text for every entry it lacks, and an empty note shows nothing.
bool Shown(const Kit_tab<Kit_string>& strings, std::size_t i)
{
    return Present(strings, i) && strings[i].len() > 0;
}

// Printed with the fixed format's decimals, read back, printed again as
// "%+g" would: rounding first, then the shortest form with its sign. In
// the C locale whatever the process locale is.
std::string Print(double value, const char* format)
{
    // Only the digits after the dot are used: "%+.3f" gives 3, since atoi stops at the letter. A
    // null format or one without a dot gives 2.
    int decimals = 2;
    if (const char* dot = format ? std::strchr(format, '.') : nullptr)
        decimals = std::atoi(dot + 1);
    // Bounds the output: the largest double has 309 digits before the point, so with 17 decimals
    // it still fits the buffer.
    decimals = std::clamp(decimals, 0, 17);
    char first[512] = {};
    auto printed =
        std::to_chars(first, first + sizeof first - 1, value, std::chars_format::fixed, decimals);
    if (printed.ec != std::errc())
        printed = std::to_chars(first, first + sizeof first - 1, value);
    double rounded = 0.0;
    std::from_chars(first, printed.ptr, rounded);
    char second[64] = {};
    // Trailing zeros go and six significant digits stay: with two decimals 0.1 gives "+0.1", and
    // with three 1234.567 gives "+1234.57".
    const auto general =
        std::to_chars(second, second + sizeof second - 1, rounded, std::chars_format::general, 6);
    const std::string digits(second, general.ptr);
    // The first character is a sign in every case. The comparison and the plus-minus replacement
    // in g5r_dim_make_tolerance_parts rely on this.
    return digits.starts_with('-') ? digits : "+" + digits;
}

bool ValuesKeptAsStored()
{
    // Both pointer levels may be null; without options the values count as kept, so no unit factor
    // is applied.
    Kit_ReadOptions** current = Kit_ReadOptions::Current();
    return !current || !*current || (*current)->dimensionValuesUnscaled != 0;
}

g5r_DimTextPart TolerancePart(const Kit_string& text, int corner, double size)
{
    g5r_DimTextPart part;
    part.text = text;
    part.attachCorner = static_cast<std::int8_t>(corner);
    part.ownAnchor = 1;
    part.size = size;
    part.textType = kit_text_type_tolerance;
    return part;
}

}  // namespace

const char* g5r_dim_tolerance_format_name(int format)
{
    // Static, so the returned name stays valid for the caller without a copy.
    static const char* const kNames[25] = {
        "(no tolerance)", "TOL_NUM2", "ANS_NUM2", "DIN_NUM2", "SGL_NUM2", "INC_NUM2",
        "TOL_RES2",       "TOL_ALP1", "TOL_ALP2", "TOL_ALP3", "TOL_0.7",  "TOL_1.0",
        "ISONUM",         "ISOALPH1", "ISOALPH2", "CPL_FLA1", "CPL_FLA3", "CPL_50A1",
        "CPL_50A3",       "CPL_75A1", "CPL_75A3", "MTL_A1N2", "ISOCOMB",  "TOL_RES1",
        "(unknown)"};
    return format >= 0 && format <= 24 ? kNames[format] : nullptr;
}

// Alphanumeric tolerances give one joined part or none; numeric ones give one part when both sides
// match and two otherwise.
bool g5r_dim_make_tolerance_parts(double unitFactor, const char* numberFormat,
                                  g5r_ToleranceKind kind, int which, double size,
                                  Kit_tab<g5r_DimTextPart>& parts)
{
    const g5r_DimensionRecord* record = g5r_dim_current_record();
    if (!record || which < 0 || which > 1)
        return false;
    const g5r_DimToleranceData& tolerance = record->Tolerance(which);
    if (kind == g5r_ToleranceKind::Alphanumeric) {
        const bool hasLower = Present(tolerance.texts, 0);
        const bool hasUpper = Present(tolerance.texts, 1);
        const Kit_string lower = hasLower ? tolerance.texts[0] : Kit_string("");
        const Kit_string upper = hasUpper ? tolerance.texts[1] : Kit_string("");
        if (lower.len() == 0 && upper.len() == 0)
            return false;
        // The lower text goes first: "g6" and "H7" become "g6/H7". With only one filled, it stands
        // alone without the slash.
        std::u16string text;
        if (lower.len() > 0 && upper.len() > 0)
            text = std::u16string(lower.w_str()) + u"/" + std::u16string(upper.w_str());
        else
            text = lower.len() > 0 ? lower.w_str() : upper.w_str();
        // Uses factor 1.0 and ignores the size argument, which applies to numeric parts only.
        parts.push_back(TolerancePart(Kit_string(text.c_str()), 5, 1.0));
        return true;
    }
    double upper = tolerance.tolerance2;
    double lower = tolerance.tolerance1;
    // A zero factor leaves the values undivided rather than making them infinite.
    if (!ValuesKeptAsStored() && unitFactor != 0.0) {
        upper /= unitFactor;
        lower /= unitFactor;
    }
    const std::string upperText = Print(upper, numberFormat);
    const std::string lowerText = Print(lower, numberFormat);
    // Compared as printed text without the sign, so rounding decides: with two decimals 0.101 and
    // -0.099 print as "+0.1" and "-0.1" and share one plus-minus part.
    if (upperText.substr(1) == lowerText.substr(1)) {
        Kit_string text(upperText.c_str());
        if (text.len() > 0)
            text.at(0) = kPlusMinus;
        parts.push_back(TolerancePart(text, 5, size));
        return true;
    }
    // Two parts on different corners, the upper tolerance first.
    parts.push_back(TolerancePart(Kit_string(upperText.c_str()), 2, size));
    parts.push_back(TolerancePart(Kit_string(lowerText.c_str()), 8, size));
    return true;
}

int g5r_dim_build_tolerance_parts(int which, int format, Kit_tab<g5r_DimTextPart>& parts)
{
    parts = Kit_tab<g5r_DimTextPart>();
    double unitFactor = 1.0;
    int decimals = 2;
    g5r_dim_get_display_settings(which, unitFactor, decimals);
    char numberFormat[16] = {};
    // The doubled percent sign prints as one, so three decimals give "%+.3f", the form from which
    // Print takes its decimals.
    std::snprintf(numberFormat, sizeof numberFormat, "%%+.%if", decimals);
    constexpr double kSize = 0.6;
    switch (format) {
    case 0:
        break;
    case 7: case 8: case 9: case 13: case 14: case 15: case 16: case 17: case 18: case 19:
    case 20:
        g5r_dim_make_tolerance_parts(unitFactor, numberFormat, g5r_ToleranceKind::Alphanumeric,
                                     which, kSize, parts);
        break;
    case 21: case 22:
        // The alphanumeric part comes before the numeric ones. Results are ignored, so when the
        // texts are empty the numeric parts still appear.
        g5r_dim_make_tolerance_parts(unitFactor, numberFormat, g5r_ToleranceKind::Alphanumeric,
                                     which, kSize, parts);
        g5r_dim_make_tolerance_parts(unitFactor, numberFormat, g5r_ToleranceKind::Numeric, which,
                                     kSize, parts);
        break;
    // Any number not listed above, even one outside the named formats, is treated as numeric.
    default:
        g5r_dim_make_tolerance_parts(unitFactor, numberFormat, g5r_ToleranceKind::Numeric, which,
                                     kSize, parts);
        break;
    }
    return 0;
}

int g5r_dim_make_symbol_parts(int which, const Kit_TextStyle& style,
                              std::vector<g5r_DimTextPart>& parts)
{
    parts.clear();
    const g5r_DimensionRecord* record = g5r_dim_current_record();
    if (!record || which < 0 || which > 1)
        return 0;
    const Kit_tab<Kit_string> strings = record->Value(which).sideTexts;
    const double scale = g5r_drw_get_view_scale();
    // Entries 4 and 5 are the prefix and the suffix; entries 0 to 3 belong to
    // g5r_dim_make_added_text_parts.
    for (const std::size_t i : {std::size_t{4}, std::size_t{5}}) {
        if (strings.size() < i + 1 || !Shown(strings, i))
            continue;
        const std::uint8_t fixedRatio = 0;
        g5r_DimTextPart part;
        part.style = g5r_TextStyleRecord(style, 1, 1.0, 1.0, &fixedRatio);
        part.text = strings[i];
        // A recognised tag becomes a single character in the symbol font. This must follow the
        // style's construction, which would otherwise replace the font name.
        const int code = g5r_symbol_tag_code(strings[i].w_str() ? strings[i].w_str() : u"");
        if (code != 0) {
            part.style.fontName = "SYM2";
            const char16_t symbol[2] = {static_cast<char16_t>(code), 0};
            part.text = Kit_string(symbol);
        }
        const bool prefix = i == 4;
        part.attachCorner = static_cast<std::int8_t>(prefix ? 3 : 5);
        part.ownAnchor = prefix ? 7 : 1;
        // Mirrored: the prefix is moved left and the suffix right by one unit at view scale.
        part.xOffset = (prefix ? -1.0 : 1.0) * scale;
        part.textType = prefix ? kit_text_type_prefix : kit_text_type_suffix;
        part.size = style.GetCharHeight();
        parts.push_back(part);
    }
    return 0;
}

int g5r_dim_make_added_text_parts(int which, std::vector<g5r_DimTextPart>& parts)
{
    parts.clear();
    const g5r_DimensionRecord* record = g5r_dim_current_record();
    if (!record || which < 0 || which > 1)
        return 0;
    const Kit_tab<Kit_string>& strings = record->Value(which).sideTexts;
    // A shorter list gives no part at all, even if its first entries hold text.
    if (strings.size() < 4)
        return 0;
    const double s = g5r_drw_get_view_scale();
    struct Layout {
        int corner;
        int anchor;
        double x;
        double y;
        int type;
    };
    // The rows follow the order of the stored texts: left, right, top, bottom. Each is moved away
    // from the value by two units at view scale, twice the distance of a prefix or suffix.
    const Layout layouts[4] = {{3, 7, -2.0 * s, 0.0, kit_text_type_text_add_left},
                               {5, 1, 2.0 * s, 0.0, kit_text_type_text_add_right},
                               {1, 5, 0.0, 2.0 * s, kit_text_type_text_add_top},
                               {7, 3, 0.0, -2.0 * s, kit_text_type_text_add_bottom}};
    for (std::size_t i = 0; i < 4; ++i) {
        if (!Shown(strings, i))
            continue;
        g5r_DimTextPart part;
        // Through the narrow form: characters it has not become "_".
        part.text = Kit_string(strings[i].c_str());
        part.attachCorner = static_cast<std::int8_t>(layouts[i].corner);
        part.ownAnchor = layouts[i].anchor;
        part.xOffset = layouts[i].x;
        part.yOffset = layouts[i].y;
        part.textType = layouts[i].type;
        parts.push_back(part);
    }
    return 0;
}
