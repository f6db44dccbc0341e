// Datum features: one framed label holding the datum letter, dashed
// ("- A -") under the American standards when the V4 element asks for it.
#include <cmath>

#include "kit/annotations/kit_annotation_text_list.h"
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

// Block kinds of the frame.
constexpr int kDashedFrame = 1;
constexpr int kPlainFrame = 2;

}  // namespace

// Reads the V4 element, style and placement first, then builds the label, its frame and its
// leaders. `out` is assigned at the very end, so a return of -1 leaves it as it was; the object's
// display colour may already have been set by then.
Kit_StatusValue g5r_fdt_build_datum(const g5r_SpecObject* object, Kit_SmartPtr<Kit_Symbol>& out)
{
    Kit_AnnotationTextList label;
    g5r_TextStyleRecord style;
    g5r_TextBlockPlacement placement;
    int blockKind = kPlainFrame;

    const g5r_SpecValue* element = First(object, "JeleV4Elt", g5r_kValueReference);
    if (element == nullptr) return -1;
    g5r_V4Annotation v4;
    if (ReadV4Annotation(*element, v4) != 0) {
        // What a failed read stored before it failed stays, but the label
        // is plain.
        v4.defaultTerminator = 0;
        v4.ansi = 0;
    }

    const Kit_string standard = g5r_drw_get_standard_parent_name();
    const bool dashed =
        (standard == Kit_string("ANSI") || standard == Kit_string("ASME")) && v4.ansi != 0;
    if (dashed) blockKind = kDashedFrame;

    const g5r_SpecValue* styleLink = First(object, "TextStyle", g5r_kValueObjectLink);
    if (styleLink == nullptr) return -1;
    if (!g5r_ann_read_text_style(styleLink->object, style).isValid()) return -1;
    // Without force, a colour the object already has wins over the style's.
    ApplyStyleColour(object, style, false);

    if (!g5r_ann_build_text_block(object, &placement, 3).isValid() ||
        !g5r_ann_apply_auto_flip(&placement).isValid())
        return -1;

    const g5r_SpecAttribute* subtexts = Find(object, "SubtextList");
    // The pieces are joined in list order into one label. Without a "SubtextList" the label stays
    // empty.
    for (int i = 0; subtexts != nullptr && i < subtexts->ValueCount(); ++i) {
        const g5r_SpecObject* piece = Link(subtexts, i);
        if (piece == nullptr) continue;
        Kit_AnnotationTextList pieceTexts;
        g5r_ann_read_text_string(piece, pieceTexts, &placement, &style);
        Kit_AnnotationTextList::Append(label, pieceTexts);
    }
    Kit_string text = label.GetString();
    if (dashed) {
        Kit_string framed("- ");
        framed += text;
        framed += Kit_string(" -");
        text = framed;
    }

    const double height = style.charHeight;
    Kit_OrientedBox textBox;
    Kit_OrientedBox frame;
    // Measured at the origin because both boxes are moved below; anchor 4 is the centre of a box.
    g5r_ann_text_extent(text, style, placement.angle, textBox, frame, Kit_pnt(0.0, 0.0, 0.0), 4,
                        false);
    // The frame follows the character height, not the measured text. At a height of 3.5 it is 7 by
    // 7, or 14 by 7 when dashed with a text box 12.25 wide. A long label does not widen it.
    frame.SetWidth((dashed ? 4.0 : 2.0) * height);
    frame.SetHeight(2.0 * height);
    if (dashed) textBox.SetWidth(3.5 * height);
    // The anchor point depends on the frame's size, so the size is set first; the text is then
    // centred in the placed frame.
    frame.SetAnchorPoint(placement.position, placement.anchor);
    textBox.SetCenter(frame.GetAnchorPoint(4));

    // The quarter turn is added after the text has been read and measured with the style's own
    // slant, and just before the conversion that needs it.
    style.slant += kPi / 2.0;
    const Kit_TextStyle kitStyle = style.ToKitTextStyle();
    Kit_AnnotationText annotationText;
    annotationText.Init(text, textBox, frame, placement.anchor, kit_text_type_reference, 0,
                        Kit_SmartPtr<Kit_Info>(), kitStyle, 1);
    // In this text the inner box is the frame and the outer box the measured text: the frame goes
    // to the placement, then the text is centred on it.
    annotationText.PlaceInnerBox(placement.position, placement.anchor);
    annotationText.PlaceOuterBox(annotationText.GetInnerBox().GetAnchorPoint(4), 4);

    Kit_SmartPtr<Kit_Symbol> symbol = Kit_Symbol::CreateAt(placement.position, placement.anchor);
    // Taken back from the placed text so that the outline below is drawn around the final box.
    frame = annotationText.GetInnerBox();
    Kit_AnnotationTextList texts;
    texts.AddText(annotationText);
    symbol->GetTexts() = texts;
    symbol->GetKind() = kitSymbolDatumFeature;

    const g5r_TextBlock block(blockKind, frame, 1, standard);
    g5r_AttachTable candidates;
    g5r_EntityTable outline;
    block.BuildFramedText(1, candidates, outline);
    // The outline is filed under the block kind it was built with, 1 for dashed and 2 for plain.
    symbol->SetEntityList(blockKind, outline);

    // The symbol's own angle operation refuses a new angle.
    symbol->Kit_Annotation::SetAngle(placement.angle);

    // A second pointer to the same symbol under its base type, which the leader reader takes; the
    // leaders end up on `symbol`.
    Kit_SmartPtr<Kit_Annotation> annotation(symbol);
    ForEachLeader(object, [&](const g5r_SpecObject* leader) {
        g5r_ann_read_datum_leaders(leader, nullptr, v4, annotation);
    });
    g5r_spec_read_status_attr(object, InfoOf(*symbol));
    out = symbol;
    return 0;
}
