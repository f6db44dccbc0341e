/*
 * Copies and releases draughting records together with everything they own. A copy writes into an
 * existing destination: it takes over the header, releases what the destination held and puts
 * duplicates of the source's parts in its place, so source and destination must be different
 * records. Records nest, and the functions follow that by calling one another: a kind 870 copy
 * reaches its kind 866 text, its kind 816 entries and their kind 848 records with their style
 * lists. Arrays are released with the old count before the new one is stored, and items held by
 * kind are released under the old kind.
 */
#include "kit/records/st_draughting_records.h"

#include "kit/records/st_kinds.h"
#include "kit/records/st_text_literal.h"

namespace {

// Each pair is the first and last kind of a range, so {844, 844} admits a single kind. The copy
// and the release of a field use the same list; a kind added for one is then known to the other
// too.
const St_KindList kCalloutElement = {{811, 813}, {816, 818}, {844, 845}, {848, 849}};
const St_KindList kTextOrCharacter = {{844, 844}, {864, 864}, {866, 866}, {902, 902}};
const St_KindList kReplica = {{813, 813}, {816, 816}, {846, 846},
                              {852, 857}, {866, 866}, {870, 870}};

char* free_text(char* text) { return static_cast<char*>(st_free(text)); }

// Duplicates one entry of a style list, with its own copies of the presentation style selects.
St_style_assignment* dup_assignment(const St_style_assignment* src)
{
    auto* copy = st_make<St_style_assignment>();
    st_copy_header(&copy->header, &src->header);
    // A null array gives a count of 0 whatever the source says, so a source with count 3 and no
    // styles is copied as an empty assignment. The other array copies here do the same.
    copy->count = src->styles ? src->count : 0;
    copy->styles = st_dup_ptr_array(src->styles, copy->count, [](const St_select* s) {
        return st_dup_with(s, st_make<St_select>, st_copy_presentation_style_select);
    });
    return copy;
}

// The three fields of a style list: count, assignments, representation item.
template <class T>
void copy_style_list(T* dst, const T* src)
{
    // Must run while style_count still holds the destination's old number, as it says how many
    // assignments to release; the next statement overwrites it.
    dst->assignments =
        st_free_ptr_array(dst->assignments, dst->style_count, st_free_style_assignment);
    dst->style_count = src->assignments ? src->style_count : 0;
    dst->assignments = st_dup_ptr_array(src->assignments, dst->style_count, dup_assignment);
    dst->item = st_free_representation_item(dst->item);
    dst->item = st_dup_with(src->item, st_make<St_kind_select>, st_copy_representation_item);
}

// Counterpart of copy_style_list for any record with fields of these names. style_count keeps its
// old value, so this suits a record that is itself being released, not one that stays in use.
template <class T>
void free_style_list(T* r)
{
    r->assignments = st_free_ptr_array(r->assignments, r->style_count, st_free_style_assignment);
    r->item = st_free_representation_item(r->item);
}

St_select* dup_callout_element(const St_select* src)
{
    return st_dup_with(src, st_make<St_select>, st_copy_callout_element);
}

// Shared by the members of kind 870 and the pair of kind 888.
St_kind_select* dup_member(const St_kind_select* src)
{
    return st_dup_with(src, st_make<St_kind_select>, st_copy_geometric_set_select);
}

// The record stores no count for the pair, so the 2 here must agree with the size allocated in
// st_new_kind888 and st_copy_kind888.
St_kind_select** free_pair(St_kind_select** pair)
{
    return st_free_ptr_array(pair, 2, st_free_geometric_set_select);
}

}  // namespace

// A record made this way has its list and its block of two from the start, whereas a plain
// St_kind888 begins with both pointers null. st_copy_kind888 accepts either as destination.
St_kind888* st_new_kind888()
{
    St_kind888* record = st_make<St_kind888>();
    record->list = st_make<St_element_list>();
    record->pair = st_new_ptr_array<St_kind_select>(2);
    return record;
}

// The old texts are released first so that a destination already in use does not leak them.
void st_copy_kind800(St_kind800* dst, const St_kind800* src)
{
    st_copy_header(&dst->header, &src->header);
    dst->text = free_text(dst->text);
    dst->text = st_copy_text(src->text);
    dst->second_text = free_text(dst->second_text);
    dst->second_text = st_copy_text(src->second_text);
}

// Apart from the header, a styled item consists of its style list alone, so copy_style_list does
// the rest.
void st_copy_styled_item(St_styled_item* dst, const St_styled_item* src)
{
    st_copy_header(&dst->header, &src->header);
    copy_style_list(dst, src);
}

void st_copy_kind846(St_kind846* dst, const St_kind846* src)
{
    st_copy_header(&dst->header, &src->header);
    dst->location = st_release_coords(dst->location);
    dst->location = st_dup_coords(src->location);
    copy_style_list(dst, src);
}

void st_copy_kind848(St_kind848* dst, const St_kind848* src)
{
    st_copy_header(&dst->header, &src->header);
    // The old kind tells how the old element is to be released, so this has to come before the
    // kind can change.
    dst->element = st_release_item(dst->kind, dst->element, kCalloutElement, nullptr);
    dst->element = st_copy_item(dst->kind, src->kind, src->element, kCalloutElement);
    // If the destination's kind is 0 at this point, it takes the source's kind, whether or not an
    // element is held.
    if (dst->kind == 0) dst->kind = src->kind;
    copy_style_list(dst, src);
}

void st_copy_kind816_style(St_kind816* dst, const St_kind816* src)
{
    st_copy_header(&dst->header, &src->header);
    dst->word = src->word;
    // The nested record has a style list of its own, copied by st_copy_kind848; it is separate
    // from the list copied for this record below.
    dst->record = st_free_kind848(dst->record);
    dst->record = st_dup_with(src->record, st_make<St_kind848>, st_copy_kind848);
    copy_style_list(dst, src);
}

void st_copy_kind818(St_kind818* dst, const St_kind818* src)
{
    st_copy_header(&dst->header, &src->header);
    // The element of kind 818 is limited to 816 and 817; st_free_kind818 names the same range and
    // the two must stay alike.
    dst->element = st_release_item(dst->kind, dst->element, {{816, 817}}, nullptr);
    dst->element = st_copy_item(dst->kind, src->kind, src->element, {{816, 817}});
    if (dst->kind == 0) dst->kind = src->kind;
    dst->record = st_free_kind848(dst->record);
    dst->record = st_dup_with(src->record, st_make<St_kind848>, st_copy_kind848);
    copy_style_list(dst, src);
}

void st_copy_element_list(St_element_list* dst, const St_element_list* src)
{
    st_copy_header(&dst->header, &src->header);
    // The old count is needed here and is replaced only afterwards.
    dst->elements =
        st_free_ptr_array(dst->elements, dst->count, st_free_draughting_callout_element);
    dst->count = src->elements ? src->count : 0;
    dst->elements = st_dup_ptr_array(src->elements, dst->count, dup_callout_element);
    dst->location = st_release_coords(dst->location);
    dst->location = st_dup_coords(src->location);
}

// Also the copy used for each entry of an element list, through dup_callout_element.
void st_copy_callout_element(St_select* dst, const St_select* src)
{
    st_copy_header(&dst->header, &src->header);
    dst->item = st_release_item(dst->kind, dst->item, kCalloutElement, nullptr);
    dst->item = st_copy_item(dst->kind, src->kind, src->item, kCalloutElement);
}

void st_copy_kind864(St_kind864* dst, const St_kind864* src)
{
    st_copy_header(&dst->header, &src->header);
    dst->text = free_text(dst->text);
    dst->text = st_copy_text(src->text);
    // The placement is a separately owned select, so it is released and duplicated rather than
    // shared with the source.
    dst->position = st_free_axis2_placement_select(dst->position);
    dst->position =
        st_dup_with(src->position, st_make<St_kind_select>, st_copy_axis2_placement_select);
    dst->second_text = static_cast<char16_t*>(st_free(dst->second_text));
    dst->second_text = st_copy_wide_text(src->second_text);
    dst->word = src->word;
    dst->value = src->value;
    dst->style = st_free_font_holder(dst->style);
    // A holder is made only if the source has one. Its element is copied only for kind 862 with an
    // element present; for another kind the new holder gets just the header, and its kind stays at
    // the default.
    if (src->style) {
        dst->style = st_make<St_font_holder>();
        st_copy_header(&dst->style->header, &src->style->header);
        if (src->style->kind == 862 && src->style->element) {
            dst->style->kind = 862;
            dst->style->element = st_dup_kind(862, src->style->element);
        }
    }
}

void st_copy_kind866(St_kind866* dst, const St_kind866* src)
{
    st_copy_header(&dst->header, &src->header);
    dst->first = src->first;
    dst->second = src->second;
    dst->curve = st_free_curve_entity(dst->curve);
    // The curve entity is created with its own st_new_curve_entity, not with st_make as the other
    // parts are.
    dst->curve = st_dup_with(src->curve, st_new_curve_entity, st_copy_curve_entity);
    dst->items = st_free_ptr_array(dst->items, dst->count, st_free_text_or_character);
    dst->count = src->items ? src->count : 0;
    // Each entry becomes a new select whose item is copied under kTextOrCharacter. That list
    // includes 866 itself, so texts may be nested.
    dst->items = st_dup_ptr_array(src->items, dst->count, [](const St_select* s) {
        auto* copy = st_make<St_select>();
        st_copy_header(&copy->header, &s->header);
        copy->item = st_copy_item(copy->kind, s->kind, s->item, kTextOrCharacter);
        return copy;
    });
}

void st_copy_drawing_replica(St_drawing_replica* dst, const St_drawing_replica* src)
{
    st_copy_header(&dst->header, &src->header);
    // The transformation is reused in place, not released and made again. After the copy the
    // destination has one even when the source has none.
    if (!dst->transformation) dst->transformation = st_make<St_transformation>();
    if (src->transformation) st_copy_transformation(dst->transformation, src->transformation);
    dst->item = st_release_item(dst->kind, dst->item, kReplica, nullptr);
    dst->item = st_copy_item(dst->kind, src->kind, src->item, kReplica);
}

void st_copy_kind870(St_kind870* dst, const St_kind870* src)
{
    st_copy_header(&dst->header, &src->header);
    // The text is always made anew, so the destination ends up with a kind 866 record even when
    // the source has no text; that record then keeps its defaults.
    dst->text = st_free_kind866(dst->text);
    dst->text = st_make<St_kind866>();
    if (src->text) st_copy_kind866(dst->text, src->text);
    dst->records = st_free_ptr_array(dst->records, dst->record_count, st_free_kind816);
    dst->record_count = src->records ? src->record_count : 0;
    // Entries are duplicated through the general st_dup_kind with kind 816, hence the cast back to
    // the record's type.
    dst->records = st_dup_ptr_array(src->records, dst->record_count, [](const St_kind816* r) {
        return static_cast<St_kind816*>(st_dup_kind(816, r));
    });
    // Records and members are two arrays with separate counts; each is released under its own old
    // count.
    dst->members = st_free_ptr_array(dst->members, dst->member_count, st_free_geometric_set_select);
    dst->member_count = src->members ? src->member_count : 0;
    dst->members = st_dup_ptr_array(src->members, dst->member_count, dup_member);
}

void st_copy_kind888(St_kind888* dst, const St_kind888* src)
{
    st_copy_header(&dst->header, &src->header);
    // The list is kept if there is one and filled by st_copy_element_list, which releases its old
    // contents. A source without a list leaves it as it is.
    if (!dst->list) dst->list = st_make<St_element_list>();
    if (src->list) st_copy_element_list(dst->list, src->list);
    // The block is replaced as a whole and always has two slots. A source pair with only its first
    // slot set gives a copy of that member and a null.
    dst->pair = free_pair(dst->pair);
    dst->pair = st_new_ptr_array<St_kind_select>(2);
    if (src->pair)
        for (int i = 0; i < 2; ++i)
            dst->pair[i] = src->pair[i] ? dup_member(src->pair[i]) : nullptr;
}

// Releases the selects under the record's own count; style lists use this function for each of
// their assignments.
St_style_assignment* st_free_style_assignment(St_style_assignment* record)
{
    return st_release_with(record, [](St_style_assignment* r) {
        r->styles = st_free_ptr_array(r->styles, r->count, st_free_presentation_style_select);
    });
}

St_kind800* st_free_kind800(St_kind800* record)
{
    return st_release_with(record, [](St_kind800* r) {
        r->text = free_text(r->text);
        r->second_text = free_text(r->second_text);
    });
}

St_styled_item* st_free_kind811(St_styled_item* record)
{
    return st_release_with(record, [](St_styled_item* r) { free_style_list(r); });
}

// Kind 813 has the same layout as 811, so the release is shared.
St_styled_item* st_free_kind813(St_styled_item* record) { return st_free_kind811(record); }

// Both the nested kind 848 record and this record's own style list are owned and released; the
// word needs no release.
St_kind816* st_free_kind816(St_kind816* record)
{
    return st_release_with(record, [](St_kind816* r) {
        r->record = st_free_kind848(r->record);
        free_style_list(r);
    });
}

St_kind816* st_free_kind817(St_kind816* record) { return st_free_kind816(record); }

St_kind818* st_free_kind818(St_kind818* record)
{
    return st_release_with(record, [](St_kind818* r) {
        // Relies on kind still describing the element, so the two fields must be changed together.
        r->element = st_release_item(r->kind, r->element, {{816, 817}}, nullptr);
        r->record = st_free_kind848(r->record);
        free_style_list(r);
    });
}

St_kind846* st_free_kind846(St_kind846* record)
{
    return st_release_with(record, [](St_kind846* r) {
        r->location = st_release_coords(r->location);
        free_style_list(r);
    });
}

// Called by the copies and releases of kinds 816 and 818 for the record they hold, as well as for
// a kind 848 record by itself.
St_kind848* st_free_kind848(St_kind848* record)
{
    return st_release_with(record, [](St_kind848* r) {
        r->element = st_release_item(r->kind, r->element, kCalloutElement, nullptr);
        free_style_list(r);
    });
}

St_kind848* st_free_kind849(St_kind848* record) { return st_free_kind848(record); }

// Gives an empty kind list, where the other releases by kind name their ranges.
St_kind851* st_free_kind851(St_kind851* record)
{
    return st_release_with(
        record, [](St_kind851* r) { r->item = st_release_item(r->kind, r->item, {}, nullptr); });
}

// Kind 888 releases its list through this function too.
St_element_list* st_free_callout_element_list(St_element_list* record)
{
    return st_release_with(record, [](St_element_list* r) {
        r->elements = st_free_ptr_array(r->elements, r->count, st_free_draughting_callout_element);
        r->location = st_release_coords(r->location);
    });
}

// The plain list release already covers the location, so lists with a point need nothing more.
St_element_list* st_free_callout_element_list_point(St_element_list* record)
{
    return st_free_callout_element_list(record);
}

// Releases one entry of an element list. Unlike st_free_kind848, which uses the same kind list, it
// hands over a message text of its own.
St_select* st_free_draughting_callout_element(St_select* record)
{
    return st_release_with(record, [](St_select* r) {
        r->item =
            st_release_element(r->kind, r->item, kCalloutElement,
                               "ERREUR liberation non prevue   dans [draughting callout element]");
    });
}

// The two texts, the font holder and the placement are the owned parts; the integer fields need no
// release.
St_kind864* st_free_kind864(St_kind864* record)
{
    return st_release_with(record, [](St_kind864* r) {
        r->second_text = static_cast<char16_t*>(st_free(r->second_text));
        r->style = st_free_font_holder(r->style);
        r->position = st_free_axis2_placement_select(r->position);
        r->text = free_text(r->text);
    });
}

St_select* st_free_text_or_character(St_select* record)
{
    return st_release_with(record, [](St_select* r) {
        r->item = st_release_element(r->kind, r->item, kTextOrCharacter,
                                     "ERREUR liberation non prevue   dans [text ou character]");
    });
}

// The items go under the record's count, each through st_free_text_or_character, which for an item
// of kind 866 leads to a nested text.
St_kind866* st_free_kind866(St_kind866* record)
{
    return st_release_with(record, [](St_kind866* r) {
        r->items = st_free_ptr_array(r->items, r->count, st_free_text_or_character);
        r->curve = st_free_curve_entity(r->curve);
    });
}

St_drawing_replica* st_free_drawing_replica(St_drawing_replica* record)
{
    return st_release_with(record, [](St_drawing_replica* r) {
        r->transformation = st_free_transformation(r->transformation);
        r->item = st_release_element(r->kind, r->item, kReplica,
                                     "ERREUR liberation non prevue   dans [drawing replica]");
    });
}

// The members and the records must each be released with their own count, as the two arrays may
// differ in length.
St_kind870* st_free_kind870(St_kind870* record)
{
    return st_release_with(record, [](St_kind870* r) {
        r->text = st_free_kind866(r->text);
        r->members = st_free_ptr_array(r->members, r->member_count, st_free_geometric_set_select);
        r->records = st_free_ptr_array(r->records, r->record_count, st_free_kind816);
    });
}

// Releases both parts that st_new_kind888 allocates, the pair as a block of two through free_pair.
St_kind888* st_free_kind888(St_kind888* record)
{
    return st_release_with(record, [](St_kind888* r) {
        r->list = st_free_callout_element_list(r->list);
        r->pair = free_pair(r->pair);
    });
}
