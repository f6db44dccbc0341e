// Datum targets: a circle split into an upper half (the target's size,
// maybe with a diameter sign) and a lower half (its label).
#include <cmath>

#include "kit/annotations/kit_annotation_text_list.h"
#include "kit/base/kit_val.h"
#include "kit/drawings/g5r_text_block.h"
#include "kit/fdt/g5r_annotation_records.h"
#include "kit/fdt/g5r_text_style_record.h"
#include "kit/fdt_builders/g5r_fdt_builder_support.h"
#include "kit/fdt_builders/g5r_fdt_builders.h"
#include "kit/spec/g5r_spec_follow.h"
#include "kit/text/g5r_char_style.h"
#include "kit/text/g5r_leaders.h"
#include "kit/text/g5r_text_measure.h"
#include "kit/text/g5r_text_place.h"
#include "kit/text/g5r_text_placement.h"
#include "kit/text/g5r_text_readers.h"

using namespace g5r_fdt_support;

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr char16_t kDiameterSign = 0x2300;

// One half of the circle. `inner` starts as a measured box and later becomes the half's
// compartment; `outer` is the box of the text set inside it.
struct Half {
    Kit_string text;
    Kit_OrientedBox outer;
    Kit_OrientedBox inner;
};

// One half's text from value `index` of "SubtextList". A text that cannot
// be read is a measured blank.
Half ReadHalf(const g5r_SpecAttribute* subtexts, int index, const g5r_TextBlockPlacement& placement,
              const g5r_TextStyleRecord& style, bool diameter, double height)
{
    Half half;
    const g5r_SpecObject* piece = Link(subtexts, index);
    // A half without a linked text stays empty with untouched boxes; the builder still sizes and
    // places them.
    if (piece == nullptr) return half;
    Kit_AnnotationTextList texts;
    if (g5r_ann_read_text_string(piece, texts, &placement, &style) != 0) {
        half.text = Kit_string(" ");
        g5r_ann_text_extent(half.text, style, placement.angle, half.outer, half.inner,
                            Kit_pnt(0.0, 0.0, 0.0), 4, false);
        return half;
    }
    half.text = texts.GetString();
    half.outer = texts.GetOuterBox();
    half.inner = texts.GetInnerBox();
    // The sign goes before real text, not before a blank: "10" becomes the diameter sign followed
    // by "10". Both boxes get a margin of one character height to make room for it.
    if (diameter && half.text != Kit_string(" ")) {
        Kit_string signed_ = OneChar(kDiameterSign);
        signed_ += half.text;
        half.text = signed_;
        half.outer.AddMargins(0.0, 0.0, height, 0.0);
        half.inner.AddMargins(0.0, 0.0, height, 0.0);
    }
    return half;
}

// The standard code of the V4 record wins for 1, 4 and 5; any other value falls back on the
// drawing's standard. The result sets the circle's size.
Kit_string StandardOf(const g5r_V4Annotation& v4)
{
    switch (v4.standard) {
        case 1:
            return Kit_string("ISO");
        case 4:
            return Kit_string("JIS");
        case 5:
            return Kit_string("ASME");
        default:
            return g5r_drw_get_standard_parent_name();
    }
}

}  // namespace

// Sizes the circle from the standard and character height, fits both texts into its halves, then
// attaches the leaders. `out` is assigned at the end, so a return of -1 leaves it unchanged,
// though the object's colour may have been set already.
Kit_StatusValue g5r_fdt_build_datum_target(const g5r_SpecObject* object,
                                           Kit_SmartPtr<Kit_DatumTarget>& out)
{
    g5r_TextStyleRecord style;
    g5r_TextBlockPlacement placement;
    double height = 3.5;

    g5r_V4Annotation v4;
    bool hasV4 = false;
    // `hasV4` records whether the element was read, which later selects the leader reader. The
    // record itself is used for the standard either way.
    if (const g5r_SpecValue* element = First(object, "JeleV4Elt", g5r_kValueReference))
        hasV4 = ReadV4Annotation(*element, v4) != -1;
    const Kit_string standard = StandardOf(v4);

    const g5r_SpecValue* styleLink = First(object, "TextStyle", g5r_kValueObjectLink);
    if (styleLink == nullptr) return -1;
    if (!g5r_ann_read_text_style(styleLink->object, style).isValid()) return -1;
    height = style.charHeight;
    ApplyStyleColour(object, style, false);

    if (!g5r_ann_build_text_block(object, &placement, 1).isValid() ||
        !g5r_ann_apply_auto_flip(&placement).isValid())
        return -1;

    const bool american = standard == Kit_string("ANSI") || standard == Kit_string("ASME");
    // At a character height of 3.5 the circle is 12.25 across under ANSI or ASME and 14 otherwise.
    const double diameter = (american ? 3.5 : 4.0) * height;
    Kit_OrientedBox circle;
    circle.Set(Kit_pnt(0.0, 0.0, 0.0), diameter, diameter, Kit_vec(1.0, 0.0, 0.0),
               Kit_vec(0.0, 0.0, 1.0));
    // The square around the circle is turned before it is anchored, because turning it moves its
    // corners and side middles, and the chosen one has to land on the placement position.
    circle.Rotate(placement.angle);
    circle.SetAnchorPoint(placement.position, placement.anchor);

    const g5r_SpecValue* hasDiameter = First(object, "HasDiameter", g5r_kValueInteger);
    // A missing or non-integer "HasDiameter" means no sign.
    const bool withSign = hasDiameter != nullptr && hasDiameter->integer != 0;

    const g5r_SpecAttribute* subtexts = Find(object, "SubtextList");
    // Value 0 is the upper text and value 1 the lower; the diameter sign can appear in the upper
    // half alone.
    Half upper = ReadHalf(subtexts, 0, placement, style, withSign, height);
    Half lower = ReadHalf(subtexts, 1, placement, style, false, height);

    const Kit_pnt centre = circle.GetAnchorPoint(4);
    // Each compartment is as wide as the circle and half as high, 14 by 7 for a diameter of 14,
    // and the two meet at the centre. Sizes are set before positions, since the middle of an edge
    // depends on them.
    upper.inner.SetWidth(diameter);
    upper.inner.SetHeight(diameter / 2.0);
    upper.inner.SetBottomCenter(centre);
    // The text keeps 0.3 of the character height from the dividing line, 1.05 at a height of 3.5.
    // The lower half mirrors this downwards.
    upper.outer.SetBottomCenter(upper.inner.GetAnchorPoint(7) +
                                upper.inner.GetYAxis() * (0.3 * height));
    lower.inner.SetWidth(diameter);
    lower.inner.SetHeight(diameter / 2.0);
    lower.inner.SetTopCenter(centre);
    lower.outer.SetTopCenter(lower.inner.GetAnchorPoint(1) -
                             lower.inner.GetYAxis() * (0.3 * height));

    // Done after both halves are read, since they are measured with the unturned slant.
    style.slant += kPi / 2.0;
    const Kit_TextStyle kitStyle = style.ToKitTextStyle();
    Kit_AnnotationText upperText;
    // Anchors 7 here and 1 below are the points on the dividing line from which the two texts were
    // set off.
    upperText.Init(upper.text, upper.outer, upper.inner, 7, kit_text_type_value, 0,
                   Kit_SmartPtr<Kit_Info>(), kitStyle, 1);
    Kit_AnnotationText lowerText;
    lowerText.Init(lower.text, lower.outer, lower.inner, 1, kit_text_type_value, 0,
                   Kit_SmartPtr<Kit_Info>(), kitStyle, 1);
    Kit_AnnotationTextList upperList;
    upperList.AddText(upperText);
    Kit_AnnotationTextList lowerList;
    lowerList.AddText(lowerText);

    Kit_SmartPtr<Kit_DatumTarget> target = Kit_DatumTarget::Create();
    target->SetFlag();
    target->MoveTo(placement.position);
    target->SetAngle(placement.angle);
    // The upper half has a list of its own; the general text list holds the lower half.
    target->GetUpperTexts() = upperList;
    target->GetTexts() = lowerList;

    Kit_SmartPtr<Kit_Annotation> annotation(target);
    // Leaders go through the V4 reader when the V4 record was read, else through the general one,
    // which needs the annotation kind. Both attach to the target through its base type.
    ForEachLeader(object, [&](const g5r_SpecObject* leader) {
        if (hasV4)
            g5r_ann_read_datum_target_leaders(leader, nullptr, v4, annotation);
        else
            g5r_ann_read_leaders(leader, kAnnotationKindDatumTarget, nullptr, annotation);
    });
    g5r_spec_read_status_attr(object, InfoOf(*target));
    // Stores the character height in the same information record that the status was just read
    // into, so it travels with the entity.
    InfoOf(*target)->SetValue(Kit_string("DatumTargetCharHeight"), Kit_Val(height));
    out = target;
    return 0;
}
