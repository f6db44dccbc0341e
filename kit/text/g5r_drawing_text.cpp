/*
 * Builds a placed symbol from an object's rich text in one pass: find the string, work out the
 * placement, lay the string out into a text list, move the list onto the placement point, and hand
 * it to a symbol. The display ratio, the frame and the leaders follow in that order, because each
 * reads what the step before left in the symbol. The view scale and the 3D display ratio reach the
 * code through service tables, and the shared text and drawing state is emptied by a hook that
 * runs at session reset.
 */
#include "kit/text/g5r_drawing_text.h"

#include <cstdint>

#include "kit/annotations/kit_annotation_text_list.h"
#include "kit/base/kit_info.h"
#include "kit/base/kit_transfo.h"
#include "kit/base/kit_val.h"
#include "kit/drawings/g5r_drawing_state.h"
#include "kit/drawings/g5r_text_block.h"
#include "kit/fdt/g5r_annotation_records.h"
#include "kit/fdt/g5r_text_style_record.h"
#include "kit/model/kit_reading_session.h"
#include "kit/spec/g5r_spec_follow.h"
#include "kit/spec/g5r_spec_object.h"
#include "kit/text/g5r_leaders.h"
#include "kit/text/g5r_text_layout.h"
#include "kit/text/g5r_text_place.h"
#include "kit/text/g5r_text_placement.h"
#include "kit/text/g5r_text_run.h"
#include "kit/text/g5r_spec_values.h"
#include "kit/text/g5r_text_state.h"

namespace {

// "RTFString" when it holds a value.
g5r_SpecAttribute* RichText(const g5r_SpecObject* object)
{
    g5r_SpecAttribute* attribute = nullptr;
    if (!g5r_spec_find_attribute(object, "RTFString", attribute) || attribute->ValueCount() <= 0)
        return nullptr;
    return attribute;
}

// Has the plain signature a session reset hook needs. Text and drawing state outlive a single
// build, so both are dropped together here and nothing read from one model can leak into the next.
void ClearTextState()
{
    g5r_text_state().reset();
    g5r_drawing_state().reset();
}

// Returns a reference into the entity's record, so an info created here stays with the entity and
// a value set through the result is kept.
Kit_SmartPtr<Kit_Info>& InfoOf(Kit_Entity& entity)
{
    Kit_SmartPtr<Kit_Info>& info = entity.GetRecord()->info;
    if (!info)
        info = Kit_Info::create();
    return info;
}

// Gives -1 when the list carries no info at all.
int ColourOf(Kit_AnnotationTextList& list)
{
    Kit_SmartPtr<Kit_Info>& info = list.GetInfo();
    return info ? info->GetColorId() : -1;
}

}  // namespace

g5r_TextServices& g5r_text_services()
{
    // One table shared by the whole program. Its query is null until the annotation engine
    // registers one, so callers test it before the call.
    static g5r_TextServices services;
    return services;
}

void g5r_text_register_hooks()
{
    g5r_text_block_services().viewScale = g5r_drw_get_view_scale;
    kit_session_add_reset_hook(ClearTextState);
}

Kit_StatusValue g5r_ann_apply_display_ratio(Kit_Symbol& symbol)
{
    double ratio = 1.0;
    const auto query = g5r_text_services().annotationViewRatio;
    // Without a registered query, or when the query declines, the symbol keeps its size, and that
    // counts as success.
    if (!query || !query(ratio))
        return Kit_StatusValue(0);
    const Kit_pnt corner = symbol.GetTexts().GetOuterBox().GetOrigin();
    Kit_transfo scale;
    scale.SetScale(ratio);
    // This origin makes the corner the fixed point of the scaling, since corner - corner * ratio +
    // corner * ratio is the corner again. With the corner at x = 10 and a ratio of 2 the origin is
    // -10, so a point at 12 goes to 14, twice as far from the corner as before.
    scale.SetOrigin(corner - corner * ratio);
    symbol.Transform(scale);
    return Kit_StatusValue(0);
}

Kit_StatusValue g5r_drw_build_text(const g5r_SpecObject* object, Kit_SmartPtr<Kit_2dEntity>* out,
                                   const g5r_SpecObject* second)
{
    g5r_text_register_hooks();
    g5r_SpecAttribute* rich = RichText(object);
    // The object's own string comes first; the object behind its "DrwText" link is asked only when
    // there is none.
    if (!rich) {
        int status = -1;
        const g5r_SpecObject* linked =
            g5r_spec_resolve_external_link(object, "DrwText", true, status);
        if (status == 0 && linked)
            rich = RichText(linked);
    }
    // This replaces whatever was found above, even with null: a second object without a string
    // makes the build fail instead of falling back to the first.
    if (second)
        rich = RichText(second);
    if (!rich || !g5r_spec_attribute_get_value(rich, 0, g5r_kValueString))
        return Kit_StatusValue(-1);
    const Kit_string richText(g5r_spec_attribute_get_entry(rich, 0)->string->wide.c_str());

    g5r_TextBlockPlacement placement;
    // The flip corrects the placement that the block builder has just filled in, so the two calls
    // cannot be swapped. The anchor is read after both.
    if (g5r_ann_build_text_block(object, &placement, 1).isValid() == false ||
        g5r_ann_apply_auto_flip(&placement).isValid() == false)
        return Kit_StatusValue(-1);
    const int anchor = placement.anchor;

    g5r_TextStyleRecord options;
    // Lengths are multiplied by the view scale, while the two modes keep just their low byte, so
    // 0x102 is read as 2. An absent attribute leaves the record's default.
    const double viewScale = g5r_drw_get_view_scale();
    if (const g5r_SpecValue* v = g5r_text_spec_first(object, "LineSpacing", g5r_kValueReal))
        options.lineSpacing = viewScale * v->real;
    if (const g5r_SpecValue* v = g5r_text_spec_first(object, "WrappingWidth", g5r_kValueReal))
        options.charWidth = viewScale * v->real;
    if (const g5r_SpecValue* v = g5r_text_spec_first(object, "TextGlobalParameter", g5r_kValueInteger))
        options.textMode = static_cast<std::uint8_t>(v->integer & 0xFF);
    if (const g5r_SpecValue* v = g5r_text_spec_first(object, "AnchorPos", g5r_kValueInteger))
        options.anchorMode = static_cast<std::uint8_t>(v->integer & 0xFF);

    Kit_AnnotationTextList list;
    if (g5r_ann_build_text_from_rtf(richText, list, &placement, &options).isValid() == false ||
        list.GetNumTexts() == 0)
        return Kit_StatusValue(-1);

    const int reference = placement.orientationReference;
    // The turn has to come before the anchor point is measured below, because it changes the outer
    // box.
    if (reference == 0)
        g5r_drw_view_rotation_transform(list, false);
    if (!list.GetInfo())
        list.GetInfo() = Kit_Info::create();
    list.GetInfo()->SetValue("_kit_refpos", Kit_Val(reference));

    // Moves the list so that the chosen anchor of its box falls on the placement point. An anchor
    // found at (3, 1) with a position of (10, 10) shifts the texts by (7, 9).
    const Kit_pnt at = list.GetOuterBox().GetAnchorPoint(anchor);
    list.Translate(placement.position - at);

    Kit_SmartPtr<Kit_Symbol> symbol = Kit_Symbol::CreateAt(placement.position, anchor);
    symbol->Kit_Annotation::SetAngle(placement.angle);
    InfoOf(*symbol)->SetValue("_kit_refpos", Kit_Val(reference));
    symbol->GetTexts() = list;
    symbol->GetKind() = kitSymbolPlain;
    // Scaled before the frame is built, as the frame is drawn around the box of the symbol's
    // texts.
    g5r_ann_apply_display_ratio(*symbol);

    const g5r_TextBlock block(placement.frameType, symbol->GetTexts().GetOuterBox(), 1,
                              Kit_string());
    // The attach points gathered here go unused; AttachText builds its own set for each leader.
    g5r_AttachTable candidates;
    g5r_EntityTable frame;
    block.Build(1, candidates, frame, Kit_SmartPtr<Kit_Annotation>(symbol));
    symbol->SetEntityList(placement.frameType, frame);
    InfoOf(*symbol)->SetColorId(ColourOf(list));

    g5r_SpecAttribute* leaders = nullptr;
    // Leaders come after SetEntityList because they read the frame type back from the symbol. A
    // leader that cannot be read is left out without failing the text.
    if (g5r_spec_find_attribute(object, "LeaderList", leaders)) {
        Kit_SmartPtr<Kit_Annotation> annotation(symbol);
        const int kind = kAnnotationKindText;
        for (int i = 0; i < leaders->ValueCount(); ++i) {
            if (g5r_spec_attribute_get_value(leaders, i, g5r_kValueObjectLink))
                g5r_ann_read_leaders(g5r_spec_attribute_get_entry(leaders, i)->object, kind,
                                     nullptr, annotation);
        }
    }
    g5r_spec_read_status_attr(object, InfoOf(*symbol));
    // Set once more after the status attributes were read, so the colour of the texts has the last
    // word.
    InfoOf(*symbol)->SetColorId(ColourOf(list));
    if (out)
        *out = symbol;
    return Kit_StatusValue(0);
}
