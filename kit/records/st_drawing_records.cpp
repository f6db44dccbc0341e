/*
 * Creates and releases drawing-level records. Those with the common header go through
 * st_release_with or st_release_record, while plain ones give up their parts here and end in
 * free_plain. Each array is released with the count that gives its length, so the counts must
 * still be right at that moment. Views and text blocks nest further records, which are released by
 * calls between these functions.
 */
#include "kit/records/st_drawing_records.h"

namespace {

char* free_text(char* text) { return static_cast<char*>(st_free(text)); }

// Plain records have no holder count: their release always frees.
template <class T>
T* free_plain(T* record)
{
    if (!record) return nullptr;
    // The destructor is called by hand because st_free gets only raw memory. It does not release
    // what the record's raw pointers lead to, so callers give up those parts first.
    record->~T();
    st_free(record);
    return nullptr;
}

// The array reference fixes the size at six and lets the loop write into the caller's own slots.
void free_planes(St_plane* (&planes)[6])
{
    for (St_plane*& plane : planes) plane = st_free_plane(plane);
}

St_kind_select** free_members(St_kind_select** members, int32_t count)
{
    return st_free_ptr_array(members, count, st_free_geometric_set_select);
}

}  // namespace

// Passed as the entry release for the untyped blocks of kind 900, which are freed without a
// destructor.
void* st_free_block(void* block) { return st_free(block); }

St_kind900* st_new_kind900() { return st_make<St_kind900>(); }

St_kind901* st_new_kind901() { return st_make<St_kind901>(); }

St_kind902* st_new_kind902() { return st_make<St_kind902>(); }

St_kind902_entry* st_new_kind902_entry() { return st_make<St_kind902_entry>(); }

St_kind900* st_free_kind900(St_kind900* record)
{
    if (!record) return nullptr;
    record->items = free_members(record->items, record->count);
    record->transformation = st_free_transformation(record->transformation);
    record->text2 = free_text(record->text2);
    record->text1 = free_text(record->text1);
    record->text3 = free_text(record->text3);
    record->entry_set = st_free_kind900_entry_set(record->entry_set);
    record->blocks = st_free_ptr_array(record->blocks, record->block_count, st_free_block);
    return free_plain(record);
}

St_kind900_entry_set* st_free_kind900_entry_set(St_kind900_entry_set* set)
{
    if (!set) return nullptr;
    // All three slots are visited; an empty one is caught by the null test in
    // st_free_kind900_entry.
    for (St_kind900_entry*& entry : set->entries) entry = st_free_kind900_entry(entry);
    return free_plain(set);
}

St_kind900_entry* st_free_kind900_entry(St_kind900_entry* entry)
{
    if (!entry) return nullptr;
    entry->text3 = free_text(entry->text3);
    entry->text1 = free_text(entry->text1);
    entry->text2 = free_text(entry->text2);
    return free_plain(entry);
}

St_kind901* st_free_kind901(St_kind901* record)
{
    if (!record) return nullptr;
    record->text3 = free_text(record->text3);
    record->text1 = free_text(record->text1);
    record->text4 = free_text(record->text4);
    record->text2 = free_text(record->text2);
    return free_plain(record);
}

// Entries lie inline in their array, so only the texts are freed; the entry's own memory goes with
// the array in st_free_kind902.
void st_clear_kind902_entry(St_kind902_entry* entry)
{
    if (!entry) return;
    entry->text1 = free_text(entry->text1);
    entry->text2 = free_text(entry->text2);
}

St_kind902_item* st_free_kind902_item(St_kind902_item* item)
{
    if (!item) return nullptr;
    item->points = static_cast<double*>(st_free(item->points));
    item->text = free_text(item->text);
    return free_plain(item);
}

St_kind902* st_free_kind902(St_kind902* record)
{
    return st_release_with(record, [](St_kind902* r) {
        if (r->entries) {
            // The texts go first, since their pointers cannot be read once the array is freed.
            for (int32_t i = 0; i < r->entry_count; ++i) st_clear_kind902_entry(&r->entries[i]);
            r->entries = static_cast<St_kind902_entry*>(st_free(r->entries));
        }
        if (r->item_count > 0) {
            r->items = st_free_ptr_array(r->items, r->item_count, st_free_kind902_item);
            r->item_count = 0;
        }
        r->record = st_free_kind901(r->record);
    });
}

// Holds only numbers and a flag besides its header, so there are no parts to give up.
St_kind910* st_free_kind910(St_kind910* record) { return st_release_record(record); }

St_view_detail* st_free_view_detail(St_view_detail* record)
{
    return st_release_with(record, [](St_view_detail* r) {
        r->first = st_release_coords(r->first);
        r->second = st_release_coords(r->second);
        r->third = st_release_coords(r->third);
        r->point1 = st_release_record(r->point1);
        r->point2 = st_release_record(r->point2);
        free_planes(r->planes);
    });
}

St_view_record* st_free_view_record(St_view_record* record)
{
    return st_release_with(record, [](St_view_record* r) {
        free_planes(r->planes);
        r->transformation1 = st_free_transformation(r->transformation1);
        r->transformation2 = st_free_transformation(r->transformation2);
        r->members = free_members(r->members, r->count);
        r->detail = st_free_view_detail(r->detail);
    });
}

St_kind911* st_free_kind911(St_kind911* record)
{
    return st_release_with(record, [](St_kind911* r) {
        // Views and coords run in parallel and share count, while members has member_count.
        r->views = st_free_ptr_array(r->views, r->count, st_free_view_record);
        r->coords = st_free_ptr_array(r->coords, r->count, st_release_coords);
        r->members = free_members(r->members, r->member_count);
    });
}
