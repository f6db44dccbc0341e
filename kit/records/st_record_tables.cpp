/*
 * Interns texts as negative ids and manages the lifetime of the model tables and of the
 * point-sample lists. An id is derived from a text's position in the name table, so the lookup,
 * the append and the id arithmetic in st_intern_string depend on entries keeping their order.
 * Model tables are reached through the current-document pointer, which st_current_model_tables can
 * fill on demand and st_free_current_model_tables clears. Most release functions return null, so a
 * caller can free and reset a pointer in one assignment.
 */
#include "kit/records/st_record_tables.h"

#include "kit/model/kit_entry_list.h"
#include "kit/model/kit_reading_session.h"
#include "kit/records/st_constructors.h"

namespace {

constexpr std::size_t kNameTableStep = 10;

St_model_subtable* new_subtable(int32_t first, int32_t second)
{
    auto* table = st_make<St_model_subtable>();
    table->values = st_make<St_model_subtable_values>();
    table->first = first;
    table->second = second;
    return table;
}

void free_list(St_block_list& list)
{
    list.blocks = st_free_ptr_array(list.blocks, list.count, st_free);
    list.count = 0;
}

void free_blocks(void* (&blocks)[3])
{
    for (void*& block : blocks) block = st_free(block);
}

}  // namespace

// The search is linear and compares whole texts, so a repeated text gets its first id back. With
// two entries present, a new text gets -(2 + 1) = -3. The id is preset to 1, a value no entry can
// have, so a failed call is recognisable from the id alone.
int st_intern_string(const char* text, int32_t* id)
{
    if (id) *id = 1;
    if (!text) return -1;
    Kit_NameTable* table = kit_entry_list();
    if (!table) {
        kit_set_entry_list(new Kit_NameTable);
        table = kit_entry_list();
    }
    for (const Kit_NameEntry& entry : table->entries) {
        if (entry.text == text) {
            if (id) *id = entry.id;
            return 0;
        }
    }
    if (table->entries.size() == table->entries.capacity())
        table->entries.reserve(table->entries.capacity() + kNameTableStep);
    Kit_NameEntry entry;
    entry.text = text;
    // Must be computed before the append, while size() still counts only the earlier entries.
    entry.id = -static_cast<int32_t>(table->entries.size() + 1);
    table->entries.push_back(entry);
    if (id) *id = entry.id;
    return 0;
}

int32_t st_intern_capacity()
{
    const Kit_NameTable* table = kit_entry_list();
    return table ? static_cast<int32_t>(table->entries.capacity()) : 0;
}

St_model_tables* st_new_model_tables()
{
    auto* tables = st_make<St_model_tables>();
    tables->table_a = new_subtable(12, 26);
    tables->table_b = new_subtable(0, 24);
    return tables;
}

St_model_subtable* st_free_model_subtable(St_model_subtable* record)
{
    if (!record) return nullptr;
    record->values = st_release_record(record->values);
    st_free_header_attachments(&record->header);
    st_free(record);
    return nullptr;
}

void st_free_model_tables(St_model_tables** record)
{
    if (!record || !*record) return;
    St_model_tables* tables = *record;
    free_list(tables->list1);
    free_blocks(tables->blocks1);
    free_list(tables->list2);
    free_list(tables->list3);
    free_blocks(tables->blocks2);
    free_list(tables->list4);
    tables->table_a = st_free_model_subtable(tables->table_a);
    tables->table_b = st_free_model_subtable(tables->table_b);
    st_free(tables);
    *record = nullptr;
}

St_model_tables* st_current_model_tables(bool make)
{
    // The cast is unchecked: whatever is set as the current document must be an St_model_tables.
    auto* tables = static_cast<St_model_tables*>(kit_current_document());
    if (tables == nullptr && make) {
        tables = st_new_model_tables();
        kit_set_current_document(tables);
    }
    return tables;
}

void st_free_current_model_tables()
{
    auto* tables = static_cast<St_model_tables*>(kit_current_document());
    // Detached before the release, so that the current-document pointer does not refer to tables
    // being freed.
    kit_set_current_document(nullptr);
    st_free_model_tables(&tables);
}

// A negative count is treated as 0, and both arrays get two slots beyond the count. A count of 5
// gives 7 slots, of which fill populates the first 5.
St_point_samples* st_new_point_samples(int32_t dimension, int32_t count, bool fill)
{
    auto* list = st_make<St_point_samples>();
    list->dimension = dimension;
    list->count = count < 0 ? 0 : count;
    list->points = st_new_ptr_array<St_coords>(list->count + 2);
    list->values = st_new_ptr_array<St_cartesian_point>(list->count + 2);
    if (fill) {
        for (int32_t i = 0; i < list->count; ++i) {
            list->points[i] = st_new_coords();
            list->points[i]->dimension = dimension;
            list->values[i] = st_make<St_cartesian_point>();
        }
    }
    return list;
}

St_point_samples* st_free_point_samples(St_point_samples* list)
{
    if (!list) return nullptr;
    // The two spare slots are released too when a caller filled them.
    list->points = st_free_ptr_array(list->points, list->count + 2, st_release_coords);
    list->values =
        st_free_ptr_array(list->values, list->count + 2, st_release_record<St_cartesian_point>);
    st_free(list);
    return nullptr;
}

St_list* st_free_list(St_list* list)
{
    if (!list) return nullptr;
    // Only the item array goes, not anything its elements may refer to.
    st_free(list->items);
    st_free(list);
    return nullptr;
}
