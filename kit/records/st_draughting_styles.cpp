/*
 * Copies and releases draughting style records that own the parts they point to. A copy overwrites
 * dst part by part: the old part is released, then a new one is duplicated from src, down through
 * nested styles to texts, vectors and coordinates. Parts typed as void pointers are steered by the
 * kind code beside them, checked against lists of kind ranges. The releases walk the same tree
 * through st_release_with, handing it a function that gives up the parts. Because old parts go
 * before src is read, dst must be an initialised record and must differ from src.
 */
#include "kit/records/st_draughting_styles.h"

#include "kit/records/st_draughting_records.h"
#include "kit/records/st_kinds.h"

namespace {

// Lets a text field be released and reassigned in one statement; the cast restores the char
// pointer type that the result of st_free lacks.
char* free_text(char* text) { return static_cast<char*>(st_free(text)); }

// Kinds are given as first and last code, both included, so this list holds 801 to 804 and 808 but
// not 805 to 807. Here it serves only the release of the defined symbol select.
const St_KindList kDefinedSymbol = {{801, 804}, {808, 808}};
// Used both by the font copy in st_copy_kind834 and by st_free_curve_style_font_select; one shared
// list keeps the two sides agreed on which items are owned.
const St_KindList kCurveStyleFont = {{807, 807}, {829, 829}};
// Takes 835, 838 and 839; 836 and 837 fall in the gap between the two ranges.
const St_KindList kFillStyle = {{835, 835}, {838, 839}};
// A kind added here is at once offered to both the copy and the release of the presentation style
// select, so st_copy_item and st_release_element must both handle it.
const St_KindList kPresentationStyle = {{832, 834}, {841, 841}, {867, 868}};

// Duplicates a part of known type: st_make<T> supplies the new record and copy fills it from src.
// No caller tests src for null beforehand, so that case rests with st_dup_with.
template <class T, class Copy>
T* dup(const T* src, Copy&& copy)
{
    return st_dup_with(src, st_make<T>, copy);
}

// A header-first select copied by the kind of its item.
void copy_select(St_select* dst, const St_select* src, St_KindList copyable)
{
    st_copy_header(&dst->header, &src->header);
    // The old item is released under the old kind in dst, since its type is known only from that
    // code. Once the kind has changed, the item could no longer be matched to its type.
    dst->item = st_release_item(dst->kind, dst->item, copyable, nullptr);
    dst->item = st_copy_item(dst->kind, src->kind, src->item, copyable);
    // A kind without a copy keeps its code and loses its item.
    if (dst->kind == 0) dst->kind = src->kind;
}

// Gives null for a null src, otherwise a new select. copy_select also works on existing selects,
// so here its release step merely meets the default fields of the new one.
St_select* dup_select(const St_select* src, St_KindList copyable)
{
    if (!src) return nullptr;
    auto* copy = st_make<St_select>();
    copy_select(copy, src, copyable);
    return copy;
}

// The old colour has to be released while dst still points to it, as the assignment of the
// duplicate drops that pointer.
void copy_colour_holder(St_colour_holder* dst, const St_colour_holder* src)
{
    st_copy_header(&dst->header, &src->header);
    dst->colour = st_free_colour_record(dst->colour);
    dst->colour = dup(src->colour, st_copy_colour_record);
}

// The single kind 827 is written as a range with equal ends and matches the list in
// st_free_character_style_select.
St_select* dup_character_style(const St_select* src) { return dup_select(src, {{827, 827}}); }

}  // namespace

// The record contains two headers. The embedded one is not its leading header, so it is
// initialised in a step of its own, and only when st_make has returned a record.
St_kind868* st_new_kind868()
{
    St_kind868* record = st_make<St_kind868>();
    if (record) st_init_header(&record->embedded);
    return record;
}

// The text is copied rather than its pointer taken over, which would leave two records releasing
// the same text.
void st_copy_rec_int_text(St_rec_int_text* dst, const St_rec_int_text* src)
{
    st_copy_header(&dst->header, &src->header);
    dst->number = src->number;
    dst->text = free_text(dst->text);
    dst->text = st_copy_text(src->text);
}

void st_copy_named_element(St_named_element* dst, const St_named_element* src)
{
    st_copy_header(&dst->header, &src->header);
    dst->text = free_text(dst->text);
    dst->text = st_copy_text(src->text);
    dst->element = st_release_item(dst->kind, dst->element, {{822, 822}}, nullptr);
    dst->element = st_copy_item(dst->kind, src->kind, src->element, {{822, 822}});
    // If the kind is still 0 after the item step, the code of src is taken over. With a src kind
    // of 807, which is outside the list of 822, dst would then end as 807 instead of 0.
    if (dst->kind == 0) dst->kind = src->kind;
}

// The three numbers are held inline, so nothing has to be released before they are overwritten.
void st_copy_kind822(St_kind822* dst, const St_kind822* src)
{
    st_copy_header(&dst->header, &src->header);
    for (int i = 0; i < 3; ++i) dst->values[i] = src->values[i];
}

void st_copy_colour_record(St_colour_record* dst, const St_colour_record* src)
{
    st_copy_header(&dst->header, &src->header);
    dst->name = free_text(dst->name);
    dst->name = st_copy_text(src->name);
    // The same ranges, 805, 809 and 822 to 823, are written out again in st_free_colour_record.
    // Change both together, so that each element kind copied here is also one the release knows.
    const St_KindList kElements = {{805, 805}, {809, 809}, {822, 823}};
    dst->element = st_release_item(dst->kind, dst->element, kElements, nullptr);
    dst->element = st_copy_item(dst->kind, src->kind, src->element, kElements);
    // Here the code is taken from src in every case, not only when it is 0 in dst, so a record
    // whose colour is its name passes on its kind as well.
    dst->kind = src->kind;
}

// Public entry to copy_colour_holder, which sits in the unnamed namespace and cannot be called
// from another source file.
void st_copy_colour_holder_record(St_colour_holder* dst, const St_colour_holder* src)
{
    copy_colour_holder(dst, src);
}

void st_copy_kind829(St_kind829* dst, const St_kind829* src)
{
    st_copy_header(&dst->header, &src->header);
    dst->name = free_text(dst->name);
    dst->name = st_copy_text(src->name);
    // The release needs the old count, so it comes before count is overwritten. With 5 old
    // patterns and 2 new ones, setting count to 2 first would release only 2 of the 5.
    dst->patterns =
        st_free_ptr_array(dst->patterns, dst->count, st_release_record<St_font_pattern>);
    // A null array counts as empty whatever src->count says: a count of 3 with null patterns gives
    // 0, so dst does not promise entries it lacks.
    dst->count = src->patterns ? src->count : 0;
    dst->patterns = st_dup_ptr_array(src->patterns, dst->count, [](const St_font_pattern* p) {
        auto* copy = st_make<St_font_pattern>();
        st_copy_header(&copy->header, &p->header);
        copy->length = p->length;
        copy->gap = p->gap;
        return copy;
    });
}

// st_copy_kind835 duplicates its curve style through this function, so a part added to the struct
// must be handled here and in st_free_kind834 for hatching to stay right too.
void st_copy_kind834(St_kind834* dst, const St_kind834* src)
{
    st_copy_header(&dst->header, &src->header);
    dst->name = free_text(dst->name);
    dst->name = st_copy_text(src->name);
    dst->width = src->width;
    dst->colour = st_free_colour_record(dst->colour);
    dst->colour = dup(src->colour, st_copy_colour_record);
    dst->font = st_free_curve_font_holder(dst->font);
    // No holder is made when src has no font. Otherwise the holder is new, so its name and select
    // are set without releasing anything first.
    if (src->font) {
        dst->font = st_make<St_curve_font_holder>();
        st_copy_header(&dst->font->header, &src->font->header);
        dst->font->name = st_copy_text(src->font->name);
        dst->font->kind = src->font->kind;
        // Only kind 830 uses the select. For another kind it stays at its null default, in line
        // with st_free_curve_font_holder, which releases it for 830 alone.
        if (src->font->kind == 830)
            dst->font->select = dup_select(src->font->select, kCurveStyleFont);
    }
}

// Handles its array like the patterns in st_copy_kind829, except that each entry is a select: old
// ones go through st_free_fill_style_select and new ones come from dup_select, both with
// kFillStyle.
void st_copy_kind832(St_kind832* dst, const St_kind832* src)
{
    st_copy_header(&dst->header, &src->header);
    dst->name = free_text(dst->name);
    dst->name = st_copy_text(src->name);
    dst->fills = st_free_ptr_array(dst->fills, dst->count, st_free_fill_style_select);
    dst->count = src->fills ? src->count : 0;
    dst->fills = st_dup_ptr_array(src->fills, dst->count,
                                  [](const St_select* s) { return dup_select(s, kFillStyle); });
}

// The item of the symbol style is copied for kind 825, the same single kind that
// st_free_symbol_style_select releases.
void st_copy_kind833(St_kind833* dst, const St_kind833* src)
{
    st_copy_header(&dst->header, &src->header);
    dst->name = free_text(dst->name);
    dst->name = st_copy_text(src->name);
    dst->symbol_style = st_free_symbol_style_select(dst->symbol_style);
    dst->symbol_style = dup_select(src->symbol_style, {{825, 825}});
}

// Hatching owns a whole curve style, so one call here reaches down through kind 834 to its colour,
// font holder and font select.
void st_copy_kind835(St_kind835* dst, const St_kind835* src)
{
    st_copy_header(&dst->header, &src->header);
    dst->curve_style = st_free_kind834(dst->curve_style);
    dst->curve_style = dup(src->curve_style, st_copy_kind834);
    dst->spacing = st_free_vector_holder(dst->spacing);
    // A spacing holder is made even if src has none; its vector then stays at the null default.
    dst->spacing = st_make<St_vector_holder>();
    if (src->spacing)
        dst->spacing->vector =
            st_dup_with(src->spacing->vector, st_make<St_vector>, st_copy_vector);
    // Coordinates have helpers of their own but keep the same order, release first and duplicate
    // second.
    dst->first = st_release_coords(dst->first);
    dst->first = st_dup_coords(src->first);
    dst->second = st_release_coords(dst->second);
    dst->second = st_dup_coords(src->second);
    dst->angle = src->angle;
}

void st_copy_kind838(St_kind838* dst, const St_kind838* src)
{
    st_copy_header(&dst->header, &src->header);
    dst->vectors = st_free_vector_pair(dst->vectors);
    // Without a pair in src no new pair is made. Otherwise both vectors are duplicated, so the
    // copy shares neither with src.
    if (src->vectors) {
        dst->vectors = st_make<St_vector_pair>();
        dst->vectors->first = st_dup_with(src->vectors->first, st_make<St_vector>, st_copy_vector);
        dst->vectors->second =
            st_dup_with(src->vectors->second, st_make<St_vector>, st_copy_vector);
    }
    dst->word = src->word;
    dst->scale = src->scale;
    // Old tiles go while dst->count still describes the old array; the next line changes it to the
    // new length, or to 0 if src has no array.
    dst->tiles = st_free_ptr_array(dst->tiles, dst->count, st_free_tile_holder);
    dst->count = src->tiles ? src->count : 0;
    // Each tile is made and stored in its slot before it is filled.
    dst->tiles = st_dup_ptr_array(src->tiles, dst->count, [](const St_tile_holder* t) {
        auto* copy = st_make<St_tile_holder>();
        copy->kind = t->kind;
        // A tile is copied for kind 836 alone, the kind st_free_tile_holder releases. With another
        // kind, or without a tile, the copy keeps the kind and a null tile.
        if (t->kind == 836 && t->tile) {
            copy->tile = st_make<St_tile>();
            // The record is duplicated as kind 849, which pairs with st_free_kind849 in
            // st_free_tile, though its pointer type is St_kind848.
            if (t->tile->record)
                copy->tile->record = static_cast<St_kind848*>(st_dup_kind(849, t->tile->record));
        }
        return copy;
    });
}

// Name and colour are both deep copies, so either record can be changed or released without
// touching the other.
void st_copy_kind839(St_kind839* dst, const St_kind839* src)
{
    st_copy_header(&dst->header, &src->header);
    dst->name = free_text(dst->name);
    dst->name = st_copy_text(src->name);
    dst->colour = st_free_colour_record(dst->colour);
    dst->colour = dup(src->colour, st_copy_colour_record);
}

// The element may itself be a kind 867 or 868 record with a character style of its own; it is
// copied apart from the character_style held directly here.
void st_copy_kind841(St_kind841* dst, const St_kind841* src)
{
    st_copy_header(&dst->header, &src->header);
    dst->name = free_text(dst->name);
    dst->name = st_copy_text(src->name);
    dst->character_style = st_free_character_style_select(dst->character_style);
    dst->character_style = dup_character_style(src->character_style);
    dst->element = st_release_item(dst->kind, dst->element, {{867, 868}}, nullptr);
    dst->element = st_copy_item(dst->kind, src->kind, src->element, {{867, 868}});
    if (dst->kind == 0) dst->kind = src->kind;
}

void st_copy_kind867(St_kind867* dst, const St_kind867* src)
{
    st_copy_header(&dst->header, &src->header);
    dst->name = free_text(dst->name);
    dst->name = st_copy_text(src->name);
    dst->character_style = st_free_character_style_select(dst->character_style);
    dst->character_style = dup_character_style(src->character_style);
    dst->placement = st_free_axis2_placement_select(dst->placement);
    // The placement is an St_kind_select, not an St_select, so copy_select does not fit and the
    // type's own copy is used.
    dst->placement = dup(src->placement, st_copy_axis2_placement_select);
}

void st_copy_kind868(St_kind868* dst, const St_kind868* src)
{
    st_copy_header(&dst->header, &src->header);
    dst->name = free_text(dst->name);
    dst->name = st_copy_text(src->name);
    dst->flag = src->flag;
    dst->character_style = st_free_character_style_select(dst->character_style);
    dst->character_style = dup_character_style(src->character_style);
    // This header is stored by value but has attachments, which st_free_kind868 gives up
    // separately; it therefore goes through st_copy_header and not through a plain assignment.
    st_copy_header(&dst->embedded, &src->embedded);
    for (int i = 0; i < 8; ++i) dst->values[i] = src->values[i];
}

// Follows the scheme of st_copy_named_element, with 861 as the one element kind in the list.
void st_copy_kind862(St_kind862* dst, const St_kind862* src)
{
    st_copy_header(&dst->header, &src->header);
    dst->text = free_text(dst->text);
    dst->text = st_copy_text(src->text);
    dst->element = st_release_item(dst->kind, dst->element, {{861, 861}}, nullptr);
    dst->element = st_copy_item(dst->kind, src->kind, src->element, {{861, 861}});
    if (dst->kind == 0) dst->kind = src->kind;
}

// Binds copy_select to the list that the matching release uses, so a caller cannot pass a
// different one.
void st_copy_presentation_style_select(St_select* dst, const St_select* src)
{
    copy_select(dst, src, kPresentationStyle);
}

void st_copy_fill_style_select(St_select* dst, const St_select* src)
{
    copy_select(dst, src, kFillStyle);
}

// The item is a void pointer, so the kind must still be the one it was stored under. The select
// releases share this form; each passes a message naming its own select, whereas copy_select
// passes null.
St_select* st_free_defined_symbol_select(St_select* record)
{
    return st_release_with(record, [](St_select* r) {
        r->item = st_release_element(r->kind, r->item, kDefinedSymbol,
                                     "ERREUR liberation non prevue   dans [defined symbol select]");
    });
}

St_select* st_free_symbol_style_select(St_select* record)
{
    return st_release_with(record, [](St_select* r) {
        r->item = st_release_element(r->kind, r->item, {{825, 825}},
                                     "ERREUR liberation non prevue   dans [symbol style select]");
    });
}

St_select* st_free_character_style_select(St_select* record)
{
    return st_release_with(record, [](St_select* r) {
        r->item =
            st_release_element(r->kind, r->item, {{827, 827}},
                               "ERREUR liberation non prevue   dans [character style select]");
    });
}

// Two kinds are in play: the font holder calls this only when its own kind is 830, while the kind
// used here is that of the select, 807 or 829.
St_select* st_free_curve_style_font_select(St_select* record)
{
    return st_release_with(record, [](St_select* r) {
        r->item =
            st_release_element(r->kind, r->item, kCurveStyleFont,
                               "ERREUR liberation non prevue   dans [curve style font select]");
    });
}

// Also serves as the entry release for the fills array of kind 832.
St_select* st_free_fill_style_select(St_select* record)
{
    return st_release_with(record, [](St_select* r) {
        r->item = st_release_element(r->kind, r->item, kFillStyle,
                                     "ERREUR liberation non prevue   dans [fill style select]");
    });
}

St_select* st_free_presentation_style_select(St_select* record)
{
    return st_release_with(record, [](St_select* r) {
        r->item =
            st_release_element(r->kind, r->item, kPresentationStyle,
                               "ERREUR liberation non prevue   dans [presentation style select]");
    });
}

St_rec_int_text* st_free_rec_int_text(St_rec_int_text* record)
{
    return st_release_with(record, [](St_rec_int_text* r) { r->text = free_text(r->text); });
}

St_named_element* st_free_kind823(St_named_element* record)
{
    return st_release_with(record, [](St_named_element* r) {
        // Both parts go, whatever the kind: one of them would leak otherwise.
        r->element = st_release_item(r->kind, r->element, {{822, 822}}, nullptr);
        r->text = free_text(r->text);
    });
}

// Shared by the colour holder, kind 834 and kind 839, which each own one colour.
St_colour_record* st_free_colour_record(St_colour_record* record)
{
    return st_release_with(record, [](St_colour_record* r) {
        r->element =
            st_release_item(r->kind, r->element, {{805, 805}, {809, 809}, {822, 823}}, nullptr);
        r->name = free_text(r->name);
    });
}

St_colour_holder* st_free_colour_holder(St_colour_holder* record)
{
    return st_release_with(
        record, [](St_colour_holder* r) { r->colour = st_free_colour_record(r->colour); });
}

St_curve_font_holder* st_free_curve_font_holder(St_curve_font_holder* record)
{
    return st_release_with(record, [](St_curve_font_holder* r) {
        r->name = free_text(r->name);
        // The select counts as owned for kind 830 alone, so the holder's kind must be 830 whenever
        // a select is attached, or the select is not released.
        if (r->kind == 830) r->select = st_free_curve_style_font_select(r->select);
    });
}

St_symbol_target* st_free_symbol_target(St_symbol_target* record)
{
    return st_release_with(record, [](St_symbol_target* r) {
        r->placement = st_free_axis2_placement_select(r->placement);
    });
}

St_font_holder* st_free_font_holder(St_font_holder* record)
{
    return st_release_with(record, [](St_font_holder* r) {
        // The cast relies on the code: the element is treated as an St_kind862 for 862 and left
        // untouched for another kind.
        if (r->kind == 862) r->element = st_free_kind862(static_cast<St_kind862*>(r->element));
    });
}

St_kind862* st_free_kind862(St_kind862* record)
{
    return st_release_with(record, [](St_kind862* r) {
        r->text = free_text(r->text);
        r->element = st_release_item(r->kind, r->element, {{861, 861}}, nullptr);
    });
}

St_vector_holder* st_free_vector_holder(St_vector_holder* record)
{
    return st_release_with(record,
                           [](St_vector_holder* r) { r->vector = st_free_vector(r->vector); });
}

St_vector_pair* st_free_vector_pair(St_vector_pair* record)
{
    return st_release_with(record, [](St_vector_pair* r) {
        r->first = st_free_vector(r->first);
        r->second = st_free_vector(r->second);
    });
}

St_tile_holder* st_free_tile_holder(St_tile_holder* record)
{
    return st_release_with(record, [](St_tile_holder* r) {
        if (r->kind == 836) r->tile = st_free_tile(r->tile);
    });
}

St_tile* st_free_tile(St_tile* record)
{
    return st_release_with(record, [](St_tile* r) { r->record = st_free_kind849(r->record); });
}

St_kind821* st_free_kind821(St_kind821* record)
{
    return st_release_with(record, [](St_kind821* r) {
        r->symbol = st_free_defined_symbol_select(r->symbol);
        r->target = st_free_symbol_target(r->target);
    });
}

St_kind829* st_free_kind829(St_kind829* record)
{
    return st_release_with(record, [](St_kind829* r) {
        r->name = free_text(r->name);
        // The count must still match the array here, as nothing else records its length.
        r->patterns = st_free_ptr_array(r->patterns, r->count, st_release_record<St_font_pattern>);
    });
}

St_kind832* st_free_kind832(St_kind832* record)
{
    return st_release_with(record, [](St_kind832* r) {
        r->name = free_text(r->name);
        r->fills = st_free_ptr_array(r->fills, r->count, st_free_fill_style_select);
    });
}

St_kind833* st_free_kind833(St_kind833* record)
{
    return st_release_with(record, [](St_kind833* r) {
        r->name = free_text(r->name);
        r->symbol_style = st_free_symbol_style_select(r->symbol_style);
    });
}

St_kind834* st_free_kind834(St_kind834* record)
{
    return st_release_with(record, [](St_kind834* r) {
        r->name = free_text(r->name);
        r->font = st_free_curve_font_holder(r->font);
        r->colour = st_free_colour_record(r->colour);
    });
}

// The font and colour of the curve style are left to st_free_kind834 and must not be released here
// as well.
St_kind835* st_free_kind835(St_kind835* record)
{
    return st_release_with(record, [](St_kind835* r) {
        r->curve_style = st_free_kind834(r->curve_style);
        r->spacing = st_free_vector_holder(r->spacing);
        r->first = st_release_coords(r->first);
        r->second = st_release_coords(r->second);
    });
}

// Each tile holder passes its tile to st_free_tile, which passes on the record, so the whole chain
// hangs on this one array call.
St_kind838* st_free_kind838(St_kind838* record)
{
    return st_release_with(record, [](St_kind838* r) {
        r->vectors = st_free_vector_pair(r->vectors);
        r->tiles = st_free_ptr_array(r->tiles, r->count, st_free_tile_holder);
    });
}

St_kind839* st_free_kind839(St_kind839* record)
{
    return st_release_with(record, [](St_kind839* r) {
        r->name = free_text(r->name);
        r->colour = st_free_colour_record(r->colour);
    });
}

St_kind841* st_free_kind841(St_kind841* record)
{
    return st_release_with(record, [](St_kind841* r) {
        // Whatever the kind, every part present goes: none is shared.
        r->element = st_release_item(r->kind, r->element, {{867, 868}}, nullptr);
        r->name = free_text(r->name);
        r->character_style = st_free_character_style_select(r->character_style);
    });
}

St_kind847* st_free_kind847(St_kind847* record)
{
    return st_release_with(record, [](St_kind847* r) {
        r->curves = st_free_ptr_array(r->curves, r->count, st_free_curve_entity);
    });
}

St_kind867* st_free_kind867(St_kind867* record)
{
    return st_release_with(record, [](St_kind867* r) {
        r->name = free_text(r->name);
        r->character_style = st_free_character_style_select(r->character_style);
        r->placement = st_free_axis2_placement_select(r->placement);
    });
}

St_kind868* st_free_kind868(St_kind868* record)
{
    return st_release_with(record, [](St_kind868* r) {
        r->name = free_text(r->name);
        r->character_style = st_free_character_style_select(r->character_style);
        // The embedded header lies inside the record's own memory, so only what is attached to it
        // is given up; freeing it by itself would free part of the record.
        st_free_header_attachments(&r->embedded);
    });
}
