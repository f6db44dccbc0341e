// Coordinate dimensions and balloons: framed symbols of laid-out texts with
// their leaders.
#include <cmath>
#include <vector>

#include "kit/annotations/kit_annotation_text_list.h"
#include "kit/annotations/kit_symbol.h"
#include "kit/base/kit_info.h"
#include "kit/base/kit_rgb.h"
#include "kit/base/kit_val.h"
#include "kit/curves/kit_ellipse.h"
#include "kit/curves/kit_polyline.h"
#include "kit/fdt/g5r_annotation_records.h"
#include "kit/fdt/g5r_text_style_record.h"
#include "kit/spec/g5r_spec_follow.h"
#include "kit/spec/g5r_spec_object.h"
#include "kit/fdt_builders/g5r_annotation_symbols.h"
#include "kit/fdt_builders/g5r_fdt_builder_support.h"
#include "kit/text/g5r_char_style.h"
#include "kit/text/g5r_drawing_text.h"
#include "kit/text/g5r_leaders.h"
#include "kit/text/g5r_rich_text.h"
#include "kit/text/g5r_spec_values.h"
#include "kit/text/g5r_text_layout.h"
#include "kit/text/g5r_text_measure.h"
#include "kit/text/g5r_text_place.h"
#include "kit/text/g5r_text_placement.h"
#include "kit/text/g5r_text_readers.h"
#include "kit/text/g5r_text_state.h"

namespace {

constexpr double kHalfPi = 1.5707963267948966;

// Returns the entity's own info record, creating it on first use, so callers can write attributes
// without a null check. The result is a reference into the entity's record.
Kit_SmartPtr<Kit_Info>& InfoOf(Kit_Entity& entity)
{
    Kit_SmartPtr<Kit_Info>& info = entity.GetRecord()->info;
    if (!info) info = Kit_Info::create();
    return info;
}

// One laid-out text: its string, outer and inner boxes and style.
struct StyledText {
    Kit_string text;
    Kit_OrientedBox outer;
    Kit_OrientedBox inner;
    Kit_TextStyle style;
};

// The objects the attribute links to, in order; other values are skipped.
std::vector<const g5r_SpecObject*> LinkedObjects(const g5r_SpecObject* object, const char* name)
{
    std::vector<const g5r_SpecObject*> out;
    g5r_SpecAttribute* attribute = nullptr;
    if (!g5r_spec_find_attribute(object, name, attribute)) return out;
    for (int i = 0; i < attribute->ValueCount(); ++i)
        if (g5r_spec_attribute_get_value(attribute, i, g5r_kValueObjectLink))
            out.push_back(g5r_spec_attribute_get_entry(attribute, i)->object);
    return out;
}

}  // namespace

// Stacks the subtexts as lines, moves the stack to the placement, draws a rectangle around it and
// adds the leaders. The checks that can fail come before `out` is set, so an error leaves it
// cleared.
int g5r_fdt_build_coord_dimension(const g5r_SpecObject* object, Kit_SmartPtr<Kit_2dEntity>& out)
{
    g5r_text_register_hooks();
    out.Clear();
    // A dimension whose V4 element reads takes its terminators from it.
    g5r_V4Annotation v4;
    const g5r_SpecValue* element = g5r_text_spec_first(object, "JeleV4Elt", g5r_kValueReference);
    // A missing or unreadable element is no error; the leaders are then read in the ordinary way
    // further down.
    const bool fromV4 = element != nullptr && g5r_fdt_support::ReadV4Annotation(*element, v4) == 0;

    const g5r_SpecValue* styleLink = g5r_text_spec_first(object, "TextStyle", g5r_kValueObjectLink);
    if (styleLink == nullptr) return -1001;
    g5r_TextStyleRecord style;
    if (g5r_ann_read_text_style(styleLink->object, style).code() != 0) return -1001;
    const double scale = g5r_drw_get_view_scale();
    style.charSpacing = 0.2 * scale;
    style.slant += kHalfPi;

    g5r_TextBlockPlacement placement;
    if (g5r_ann_build_text_block(object, &placement, 1).code() != 0 ||
        g5r_ann_apply_auto_flip(&placement).code() != 0)
        return -1001;
    // Position and anchor are copied before the subtext reader is handed the placement by address,
    // so the later moves use the values as first read.
    const Kit_pnt position = placement.position;
    const int anchor = placement.anchor;
    Kit_SmartPtr<Kit_Symbol> symbol = Kit_Symbol::CreateAt(position, anchor);
    out = symbol;
    symbol->GetKind() = 13;

    std::vector<StyledText> lines;
    for (const g5r_SpecObject* subtext : LinkedObjects(object, "SubtextList")) {
        Kit_AnnotationTextList list;
        // A subtext that cannot be read is left out, and the remaining lines close up.
        if (g5r_ann_read_text_string(subtext, list, &placement, &style) != 0) continue;
        lines.push_back(
            {list.GetString(), list.GetOuterBox(), list.GetInnerBox(), style.ToKitTextStyle()});
    }
    // Extra space above each line but the first. With a character height of 3.5 and a scale of 1
    // it is (7 - 2.5) / 5 = 0.9, and together with the margin of 2 added to all sides below, 2.9.
    // It turns negative when the height is under 1.25 times the scale.
    const double top = (2.0 * style.charHeight - 2.5 * scale) / (5.0 * scale);
    for (std::size_t i = 1; i < lines.size(); ++i) lines[i].inner.AddMargins(top, 0, 0, 0);
    for (StyledText& line : lines)
        line.inner.AddMargins(2 * scale, 2 * scale, 2 * scale, 2 * scale);

    const int font = g5r_text_font_id(style);
    Kit_AnnotationTextList texts;
    for (const StyledText& line : lines) {
        Kit_AnnotationText text;
        text.Init(line.text, line.outer, line.inner, 4, kit_text_type_value, 0,
                  Kit_SmartPtr<Kit_Info>(), line.style, font);
        text.GetInfo()->SetValue(Kit_string("V5NewLine"), Kit_Val(1));
        Kit_AnnotationTextList one;
        one.AddText(text);
        Kit_AnnotationTextList::Append(texts, one);
    }
    // Each line hangs from the bottom-left corner of the line above.
    for (int i = 1; i < texts.GetNumTexts(); ++i) {
        const Kit_OrientedBox& above = texts.GetText(i - 1).GetInnerBox();
        const Kit_OrientedBox& box = texts.GetText(i).GetInnerBox();
        const Kit_pnt topLeft = box.GetOrigin() + box.GetYAxis() * box.GetHeight();
        texts.GetText(i).Translate(above.GetOrigin() - topLeft);
    }
    // The stack is moved as a whole only once the lines are in order, as its anchor depends on the
    // full outer box.
    texts.Translate(position - texts.GetOuterBox().GetAnchorPoint(anchor));
    symbol->GetTexts() = texts;

    // The rectangle around the placed lines, closed.
    const g5r_TextBlock block(1, texts.GetInnerBox(), 1, Kit_string());
    g5r_AttachTable anchors;
    g5r_EntityTable frame;
    block.BuildCoordText(1, anchors, frame);
    symbol->SetEntityList(1, frame);

    Kit_SmartPtr<Kit_Annotation> annotation(symbol);
    for (const g5r_SpecObject* leader : LinkedObjects(object, "LeaderList")) {
        if (fromV4)
            g5r_ann_read_coord_dim_leaders(leader, nullptr, v4, annotation);
        else
            g5r_ann_read_leaders(leader, kAnnotationKindCoordDimension, nullptr, annotation);
    }
    g5r_spec_read_status_attr(object, InfoOf(*symbol));
    return 0;
}

// Lays out a rich-text string, encloses it in a square large enough for a circle through the
// corners of its box, and frames it by the requested type. The string and a readable placement are
// required.
int g5r_drw_build_balloon(const g5r_SpecObject* object, Kit_SmartPtr<Kit_2dEntity>& out)
{
    g5r_text_register_hooks();
    const g5r_SpecValue* rich = g5r_text_spec_first(object, "RTFString", g5r_kValueString);
    if (rich == nullptr) return -1001;
    g5r_TextBlockPlacement placement;
    if (g5r_ann_build_text_block(object, &placement, 1).code() != 0) return -1001;
    int anchor = 0;
    g5r_ann_read_anchor(object, &anchor);
    const Kit_string text(rich->string->wide.c_str());
    const Kit_pnt position = placement.position;
    const double angle = placement.angle;
    const int frameType = placement.frameType;
    const int reference = placement.orientationReference;

    Kit_SmartPtr<Kit_Symbol> symbol = Kit_Symbol::CreateAt(position, anchor);
    out = symbol;
    // The qualified name calls the base class's SetAngle directly, even if the symbol class
    // overrides it.
    symbol->Kit_Annotation::SetAngle(angle);

    Kit_TextStyle runStyle;
    Kit_RGB colour;
    int justification = 0;
    g5r_rtf_build_text_default(text, runStyle, colour, justification);

    StyledText entry;
    entry.style = runStyle;
    Kit_AnnotationTextList list;
    // The layout moves the placement it is given, so it works on a copy.
    g5r_TextBlockPlacement at = placement;
    g5r_ann_build_text_from_rtf(text, list, &at, nullptr);
    const g5r_TextStyleRecord measured(runStyle, 0, 0.0, 0.0, nullptr);
    if (list.GetNumTexts() > 0) {
        entry.inner = list.GetInnerBox();
        entry.outer = list.GetOuterBox();
        entry.text = list.GetString();
    } else {
        // A text that lays out to nothing is measured as a single "H", so the balloon still has a
        // size. The stored string stays empty.
        g5r_ann_text_extent(Kit_string("H"), measured, angle, entry.outer, entry.inner,
                            Kit_pnt(0, 0, 0), 6, false);
    }

    // The square around the circle through the corners of the text's box.
    Kit_OrientedBox square = entry.inner;
    // The centre is saved before the size changes, so that the square can be put back around the
    // same point. A text box of 6 by 8 gives a square with side 10.
    const Kit_pnt centre = square.GetAnchorPoint(4);
    const double diagonal = std::hypot(square.GetWidth(), square.GetHeight());
    square.SetWidth(diagonal);
    square.SetHeight(diagonal);
    square.SetCenter(centre);

    Kit_AnnotationText balloonText;
    balloonText.Init(entry.text, entry.outer, square, anchor, kit_text_type_value, 0,
                     Kit_SmartPtr<Kit_Info>(), runStyle, g5r_text_font_id(measured));
    Kit_AnnotationTextList texts;
    texts.AddText(balloonText);
    if (reference == 0) g5r_drw_view_rotation_transform(texts, true);
    texts.Translate(position - square.GetAnchorPoint(anchor));
    symbol->GetTexts() = texts;

    const g5r_TextBlock block(frameType, texts.GetInnerBox(), 1, Kit_string());
    g5r_AttachTable candidates;
    g5r_EntityTable frame;
    block.BuildLeaderText(1, candidates, frame);
    if (frameType == 3 && frame.size() == 0) {
        // The circle frame: the ellipse inscribed in the square, which the
        // leader-text block gives only as attach points.
        const Kit_OrientedBox box = texts.GetInnerBox();
        // Half the side serves as both radii. For the 6 by 8 text this is 5, exactly the distance
        // from the centre to the corners of the text box.
        frame.push_back(Kit_Ellipse::create(
            box.GetAnchorPoint(4), Kit_vec(box.GetXAxis().Cross(box.GetYAxis())), box.GetXAxis(),
            box.GetWidth() / 2.0, box.GetHeight() / 2.0));
    }
    symbol->SetEntityList(frameType, frame);

    // This handle refers to the same symbol as `out`, so the leaders read through it end up on the
    // returned entity.
    Kit_SmartPtr<Kit_Annotation> annotation(symbol);
    for (const g5r_SpecObject* leader : LinkedObjects(object, "LeaderList"))
        g5r_ann_read_leaders(leader, kAnnotationKindBalloon, nullptr, annotation);
    g5r_spec_read_status_attr(object, InfoOf(*symbol));
    return 0;
}
