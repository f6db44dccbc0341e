/*
 * Builds the texts of a dimension value as a flat list: the value, its tolerances, then symbols
 * and added texts around it, with a second block for a dual value. Each block is laid out around
 * the origin and only moved to its position and angle at the end. Later texts attach to corners of
 * the box of the texts already placed, so the order of the steps decides the layout. Formats,
 * fonts, colours and limits come from the current dimension record, and the caller's text style is
 * changed along the way.
 */
#include "kit/text/g5r_dim_value_text.h"

#include <cstdint>
#include <string>
#include <vector>

#include "kit/base/kit_color_services.h"
#include "kit/base/kit_info.h"
#include "kit/base/kit_transfo.h"
#include "kit/base/kit_val.h"
#include "kit/drawings/g5r_dimension_records.h"
#include "kit/fdt/g5r_text_style_record.h"
#include "kit/records/st_record_tables.h"
#include "kit/spec/g5r_spec_object.h"
#include "kit/text/g5r_dim_text_parts.h"
#include "kit/text/g5r_text_measure.h"
#include "kit/text/g5r_text_place.h"
#include "kit/v5/g5r_doc_context.h"

namespace {

constexpr int kCentre = 4;
constexpr int kBottomLeft = 6;
constexpr int kMiddleLeft = 3;
constexpr int kMiddleRight = 5;
// Tolerance and added texts carry this font code whatever their font.
constexpr int kPartFontCode = 1;

// The code is the id that interning the font name yields; it stays 0 if the call writes none.
int FontCode(const Kit_TextStyle& style)
{
    std::int32_t id = 0;
    const std::string name = style.GetFont().Name().Utf8();
    st_intern_string(name.c_str(), &id);
    return id;
}

g5r_TextStyleRecord MeasuringRecord(const Kit_TextStyle& style)
{
    const std::uint8_t fixedRatio = 0;
    return g5r_TextStyleRecord(style, 1, 1.0, 1.0, &fixedRatio);
}

// A text measured at angle 0 with its text box's anchor on the point.
Kit_AnnotationText MeasuredText(const Kit_string& text, const Kit_TextStyle& style,
                                const Kit_pnt& point, int boxAnchor, int anchor, int textType,
                                int fontCode)
{
    Kit_OrientedBox characters;
    Kit_OrientedBox line;
    g5r_ann_text_extent(text, MeasuringRecord(style), 0.0, characters, line, point, boxAnchor,
                        false);
    // boxAnchor decides which point of the measured box lies on the given point, while anchor is
    // only recorded on the text, so the two may differ. The text starts with an empty attribute
    // pointer; a map has to be created before attributes are set.
    Kit_AnnotationText out;
    out.Init(text, characters, line, anchor, textType, 0, Kit_SmartPtr<Kit_Info>(), style,
             fontCode);
    return out;
}

Kit_pnt Corner(const Kit_pnt corners[Kit_OrientedBox::kAnchorCount], int index)
{
    // An index outside the array yields the origin instead of reading past the end, so such a part
    // lands at the origin plus its offsets.
    if (index < 0 || index >= Kit_OrientedBox::kAnchorCount)
        return Kit_pnt(0, 0, 0);
    return corners[index];
}

// Scales all four lengths alike, so the character proportions stay the same and a call with the
// reciprocal factor undoes it.
void ScaleSizes(Kit_TextStyle& style, double factor)
{
    style.CharHeight() *= factor;
    style.CharWidth() *= factor;
    style.CharSpacing() *= factor;
    style.LineSpacing() *= factor;
}

// The along and across directions of the parts: along never against +X.
void PartAxes(const Kit_vec& given, Kit_vec& x, Kit_vec& y)
{
    x = given;
    // Keeps parts on the same side when the direction is given backwards: (-1, 0, 0) becomes (1,
    // 0, 0), and y becomes (0, 1, 0). A vertical direction has x 0 and is not turned. Neither axis
    // is normalised, so the part offsets scale with the length of the given vector.
    if (x.x < 0.0)
        x = x * -1.0;
    const Kit_vec z(0, 0, 1);
    y = Kit_vec(z.y * x.z - z.z * x.y, z.z * x.x - z.x * x.z, z.x * x.y - z.y * x.x);
}

const char* UnitName(int code)
{
    static const char* const kNames[] = {
        "KIT_UNIT_UNKNOWN", "KIT_UNIT_MM",     "KIT_UNIT_CM",     "KIT_UNIT_M",
        "KIT_UNIT_KM",      "KIT_UNIT_INCH",   "KIT_UNIT_FOOT",   "KIT_UNIT_DEGREE",
        "KIT_UNIT_RADIAN",  "KIT_UNIT_GRADE",  "KIT_UNIT_DMS"};
    // A code outside the table gives null, which SetName takes as nothing to write.
    return code >= 0 && code <= 10 ? kNames[code] : nullptr;
}

const char* ValueTypeName(int type)
{
    static const char* const kNames[] = {"DimensionValueTypeUnknown",
                                         "DimensionValueTypeDecimal",
                                         "DimensionValueTypeFractional"};
    return type >= 0 && type <= 2 ? kNames[type] : nullptr;
}

const char* ToleranceDisplayTypeName(int type)
{
    static const char* const kNames[] = {
        "ToleranceDisplayTypeUnknown", "ToleranceDisplayTypeUnknown",
        "ToleranceDisplayTypeNumericalSuperImposed",
        "ToleranceDisplayTypeResolvedNumericalSideBySide",
        "ToleranceDisplayTypeResolvedNumericalSuperImposed"};
    return type >= 0 && type <= 4 ? kNames[type] : nullptr;
}

void Set(Kit_AnnotationText& text, const char* key, const Kit_Val& value)
{
    // The text must already have an attribute map; this does not create one.
    text.GetInfo()->SetValue(Kit_string(key), value);
}

void SetName(Kit_AnnotationText& text, const char* key, const char* name)
{
    // With a null name the key is left as it was, not cleared.
    if (name)
        Set(text, key, Kit_Val(Kit_string(name)));
}

}  // namespace

// Writes the display settings and original numbers onto the texts as attributes. It relies on the
// text types and on the order of the tolerance texts, so it runs after the list is complete.
int g5r_dim_set_value_text_info(Kit_AnnotationTextList& list, int which,
                                const g5r_NumericalDisplay& numerical,
                                const g5r_TolDisplay& tolerance)
{
    g5r_DimValueData value;
    g5r_DimToleranceData limits;
    double measured = 0.0;
    // Without a record, or for an index other than 0 and 1, the default-built data and a measured
    // value of 0 are written.
    if (const g5r_DimensionRecord* record = g5r_dim_current_record();
        record && (which == 0 || which == 1)) {
        value = record->Value(which);
        limits = record->Tolerance(which);
        // The measured value belongs to the geometry, so main and dual texts carry the same
        // number.
        measured = record->geometry.value;
    }
    // Counted beforehand, because a single tolerance text is treated differently from a pair.
    int toleranceTexts = 0;
    for (int i = 0; i < list.GetNumTexts(); ++i) {
        if (list.GetText(i).GetTextType() == kit_text_type_tolerance)
            ++toleranceTexts;
    }
    const int leadingZeros = numerical.NDNulFac_2;
    const int finalZeros = numerical.NDFinZer;
    int k = 0;
    for (int i = 0; i < list.GetNumTexts(); ++i) {
        Kit_AnnotationText& text = list.GetText(i);
        if (!text.GetInfo())
            text.GetInfo() = Kit_Info::create();
        SetName(text, "KitUnit", UnitName(numerical.NDUnit));
        Set(text, "KitPrecision", Kit_Val(value.precision));
        SetName(text, "KitSeparator", numerical.separator == 11 ? "." : ",");
        const int type = text.GetTextType();
        if (type == kit_text_type_value) {
            SetName(text, "KitCatiaV5DimensionValueType", ValueTypeName(value.int1));
            Set(text, "KitDisplayFinalZeros", Kit_Val(finalZeros));
            Set(text, "KitDisplayLeadingZeros", Kit_Val(leadingZeros));
            Set(text, "KitOriginalValue", Kit_Val(measured));
        } else if (type == kit_text_type_tolerance) {
            const int format = limits.displayCode;
            SetName(text, "KitCatiaV5Tolerance", g5r_dim_tolerance_format_name(format));
            // Codes from 23 up select one of the document's own tolerance displays: 25 gives index
            // 2. Lower codes, or a lookup that returns null, use the settings passed in.
            const g5r_TolDisplay* own =
                format >= 23 ? g5r_doc_get_tolerance_display(format - 23) : nullptr;
            int mode = tolerance.TolTrailing;
            if (own) {
                SetName(text, "KitCatiaV5ToleranceDisplay",
                        ToleranceDisplayTypeName(own->TolType));
                // Replaces the format name written under the same key just above.
                Set(text, "KitCatiaV5Tolerance", Kit_Val(own->name));
                mode = own->TolTrailing;
            } else {
                SetName(text, "KitCatiaV5ToleranceDisplay", "ToleranceDisplayTypeUnknown");
            }
            switch (mode) {
            case 0: Set(text, "KitDisplayFinalZeros", Kit_Val(0)); break;
            case 1: Set(text, "KitDisplayFinalZeros", Kit_Val(1)); break;
            // Here the tolerance follows the final-zero choice of the value itself.
            case 2: Set(text, "KitDisplayFinalZeros", Kit_Val(finalZeros)); break;
            default: Set(text, "KitDisplayFinalZeros", Kit_Val()); break;
            }
            Set(text, "KitDisplayLeadingZeros", Kit_Val(leadingZeros));
            // One text stands for both limits and gets both numbers. With two texts the first
            // takes tolerance2 as maximum and the second tolerance1 as minimum, so the upper
            // tolerance has to come first in the list.
            if (toleranceTexts == 1) {
                Set(text, "KitOriginalTolMax", Kit_Val(limits.tolerance2));
                Set(text, "KitOriginalTolMin", Kit_Val(limits.tolerance1));
            } else {
                Set(text, k == 0 ? "KitOriginalTolMax" : "KitOriginalTolMin",
                    Kit_Val(k == 0 ? limits.tolerance2 : limits.tolerance1));
                ++k;
            }
        }
    }
    return 0;
}

namespace {

// Each part's text, placed at its corner of the texts already in the list
// plus its offsets along and across the direction, appended. -1 for an
// empty list.
template <class MakeText>
int PlaceParts(const std::vector<g5r_DimTextPart>& parts, const Kit_vec& xDirection,
               Kit_AnnotationTextList& list, MakeText makeText)
{
    // Checked before the parts, so an empty list gives -1 even when there is nothing to place.
    if (list.GetNumTexts() == 0)
        return -1;
    if (parts.empty())
        return 0;
    Kit_vec x;
    Kit_vec y;
    PartAxes(xDirection, x, y);
    Kit_pnt corners[Kit_OrientedBox::kAnchorCount];
    // The corners are read once, before the loop: all parts attach to the box as it was on entry,
    // and one part does not push the next away.
    list.GetOuterBoxCorners(corners);
    for (const g5r_DimTextPart& part : parts) {
        // With a corner at (10, 5), offsets 2 and 1 and the direction (1, 0, 0), the part is
        // placed at (12, 6).
        const Kit_pnt at = Corner(corners, part.attachCorner) + x * part.xOffset +
                           y * part.yOffset;
        list.AddText(makeText(part, at));
    }
    return 0;
}

}  // namespace

int g5r_dim_place_symbol_texts(int which, const Kit_vec& xDirection, const Kit_TextStyle& style,
                               Kit_AnnotationTextList& list)
{
    std::vector<g5r_DimTextPart> parts;
    g5r_dim_make_symbol_parts(which, style, parts);
    return PlaceParts(parts, xDirection, list, [](const g5r_DimTextPart& part, const Kit_pnt& at) {
        // A prefix hangs by its right edge and so extends to the left of its point, away from the
        // value; the others start at their point and run to the right.
        const int anchor = part.textType == kit_text_type_prefix ? kMiddleRight : kMiddleLeft;
        // Size, width and font come from the part, so symbols do not follow the style the value
        // was measured with.
        Kit_TextStyle own;
        own.CharHeight() = part.size;
        own.CharWidth() = part.charWidth;
        own.GetFont().Name() = part.style.fontName;
        return MeasuredText(part.text, own, at, anchor, anchor, part.textType, part.fontCode);
    });
}

int g5r_dim_place_added_texts(int which, const Kit_vec& xDirection, const Kit_TextStyle& style,
                              Kit_AnnotationTextList& list)
{
    std::vector<g5r_DimTextPart> parts;
    g5r_dim_make_added_text_parts(which, parts);
    return PlaceParts(parts, xDirection, list,
                      [&style](const g5r_DimTextPart& part, const Kit_pnt& at) {
                          const int anchor = g5r_anchor_to_kit(part.ownAnchor);
                          // Unlike the symbols, these texts are measured with the caller's style
                          // as it stands at the call.
                          return MeasuredText(part.text, style, at, anchor, anchor,
                                              part.textType, kPartFontCode);
                      });
}

// Appends one complete block, centred on the origin, to the list. The list should arrive empty,
// because the corners are taken from the box around everything in it.
int g5r_dim_build_value_block(int which, const Kit_string& valueText, int toleranceFormat,
                              Kit_TextStyle& style,
                              Kit_AnnotationTextList& list)
{
    g5r_NumericalDisplay numerical;
    g5r_TolDisplay tolerance;
    double unitFactor = 1.0;
    int decimals = 2;
    g5r_dim_get_display_settings(which, numerical, tolerance, unitFactor, decimals);
    // A reference, not a copy: the scaling below works on the caller's style.
    Kit_TextStyle& working = style;
    const int fontCode = FontCode(working);
    // The value goes in first, as the parts that follow need its box to attach to.
    list.AddText(MeasuredText(valueText, working, Kit_pnt(0, 0, 0), kCentre, kBottomLeft,
                              kit_text_type_value, fontCode));
    // Taken while the value is the only text of the block, so every tolerance attaches to the
    // value's box and not to another tolerance.
    Kit_pnt corners[Kit_OrientedBox::kAnchorCount];
    list.GetOuterBoxCorners(corners);
    Kit_tab<g5r_DimTextPart> parts;
    g5r_dim_build_tolerance_parts(which, toleranceFormat, parts);
    for (const g5r_DimTextPart& part : parts) {
        // The part's size is a factor on the value's sizes. With 0.5 a character height of 5
        // becomes 2.5 for this text, and the reciprocal 2 brings it back to 5, so that factors do
        // not build up from part to part.
        ScaleSizes(working, part.size);
        // Through the narrow form: characters it has not become "_".
        const Kit_string text(part.text.c_str());
        list.AddText(MeasuredText(text, working, Corner(corners, part.attachCorner),
                                  kMiddleLeft, kBottomLeft, kit_text_type_tolerance,
                                  kPartFontCode));
        if (part.size != 0.0)
            ScaleSizes(working, 1.0 / part.size);
    }
    const Kit_vec along(1, 0, 0);
    // Symbols come before the added texts, which then attach to the box that includes the symbols,
    // as each call reads the corners anew.
    g5r_dim_place_symbol_texts(which, along, style, list);
    g5r_dim_place_added_texts(which, along, style, list);
    g5r_dim_set_value_text_info(list, which, numerical, tolerance);
    const g5r_DimensionRecord* record = g5r_dim_current_record();
    if (record && (which == 0 || which == 1)) {
        // The colour belongs to the value and goes onto all texts of the block, tolerances and
        // symbols included.
        const int colour = kit_color_table_get_id(record->Value(which).color);
        for (int i = 0; i < list.GetNumTexts(); ++i) {
            Kit_AnnotationText& text = list.GetText(i);
            if (!text.GetInfo())
                text.GetInfo() = Kit_Info::create();
            text.GetInfo()->SetColorId(colour);
        }
    }
    return 0;
}

Kit_pnt g5r_dim_dual_block_offset(const Kit_AnnotationTextList&,
                                  const Kit_AnnotationTextList& second)
{
    Kit_pnt corners[Kit_OrientedBox::kAnchorCount];
    second.GetOuterBoxCorners(corners);
    // Shifts the second block so that corner 0 of its box comes to y 0: a corner at y 3 gives an
    // offset of -3. Nothing moves sideways, and the first block has no influence.
    return Kit_pnt(0.0, -corners[0].y, 0.0);
}

// Builds the main block and, if the record shows one, the dual block, then moves both into place.
// The list should arrive empty, since the transformation is applied to it as a whole. The style
// comes back with the font of the last block built.
int g5r_dim_build_value_texts(const g5r_SpecObject* object, const Kit_string& valueText,
                              const Kit_pnt& position, Kit_TextStyle& style,
                              double angle, Kit_AnnotationTextList& list)
{
    int code = 0;
    g5r_SpecAttribute* x = nullptr;
    g5r_SpecAttribute* y = nullptr;
    // A precondition: unless the object yields its cumulate code and both position attributes, the
    // call ends with -1 before the style or the list is touched. The placement itself uses the
    // position argument.
    if (g5r_dim_read_cumulate(object, code) != 1 ||
        g5r_spec_find_attribute(object, "AnnPositionX", x) != 1 ||
        g5r_spec_find_attribute(object, "AnnPositionY", y) != 1)
        return -1;
    // Without a current record the value is built with the defaults.
    const g5r_DimensionRecord defaults;
    const g5r_DimensionRecord* current = g5r_dim_current_record();
    const g5r_DimensionRecord& record = current ? *current : defaults;
    const bool dual = record.style.showDual != 0;
    style.GetFont().Name() = record.Value(0).fontName;
    g5r_dim_build_value_block(0, valueText, record.Tolerance(0).displayCode, style, list);
    Kit_AnnotationTextList dualList;
    if (dual) {
        style.GetFont().Name() = record.Value(1).fontName;
        // The dual block has a text of its own only in fake mode; otherwise it shows the same text
        // as the main block.
        const Kit_string& dualText = record.fakeMode ? record.fakeDualText : valueText;
        g5r_dim_build_value_block(1, dualText, record.Tolerance(1).displayCode, style, dualList);
    }
    // Has to be computed before the transformations, while the dual block still lies around the
    // origin. Without a dual value the result is not used.
    const Kit_pnt offset = g5r_dim_dual_block_offset(list, dualList);
    Kit_transfo main;
    main.addTranslation(Kit_vec(position));
    main.rotateZ(angle);
    // Starts from the finished main transformation, so the dual block shares its position and
    // angle and differs only by the offset.
    Kit_transfo below = main;
    below.addTranslation(Kit_vec(offset));
    list.ApplyScale(main);
    if (dual) {
        dualList.ApplyScale(below);
        // Joined only after both are transformed, as otherwise the dual texts would be moved with
        // the main block's transformation.
        Kit_AnnotationTextList::Append(list, dualList);
    }
    return 0;
}
