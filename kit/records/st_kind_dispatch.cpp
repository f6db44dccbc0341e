/*
 * Creates, copies and releases records that are known only by a kind number and a void pointer, by
 * looking the number up in the kind table and calling the functions its row holds. The kind
 * functions go by which function pointers a row has, while the entity functions also ask for the
 * row's dispatch flag. The item functions serve a kind and pointer held side by side, and check
 * the kind against a list of accepted ranges first.
 */
#include <cstdio>

#include "kit/base/kit_object.h"
#include "kit/model/kit_trace.h"
#include "kit/records/st_drawing_records.h"
#include "kit/records/st_kind_table.h"
#include "kit/records/st_kinds.h"
#include "kit/records/st_topology_records.h"

bool st_kind_in(int32_t kind, St_KindList list)
{
    for (const St_KindRange& range : list)
        if (kind >= range.low && kind <= range.high) return true;
    return false;
}

namespace {

// Redirects kind 30 alone, whose item can have the layout of another kind: with DirectionLayout it
// is handled by the row of 37.
int32_t layout_kind(int32_t kind, St_Alias30 alias)
{
    if (kind != 30) return kind;
    switch (alias) {
        case St_Alias30::PointLayout:
            return 1;
        case St_Alias30::DirectionLayout:
            return 37;
        case St_Alias30::Coords:
            break;
    }
    return 30;
}

}  // namespace

void* st_construct_kind(int32_t kind)
{
    const St_KindEntry* entry = st_find_kind(kind);
    return entry && entry->construct ? entry->construct() : nullptr;
}

// True tells that the kind has a copy function, even when a null pointer kept it from being
// called.
bool st_copy_kind(int32_t kind, void* dst, const void* src)
{
    const St_KindEntry* entry = st_find_kind(kind);
    if (!entry || !entry->copy) return false;
    if (dst && src) entry->copy(dst, src);
    return true;
}

void* st_dup_kind(int32_t kind, const void* src)
{
    const St_KindEntry* entry = st_find_kind(kind);
    if (!src || !entry || !entry->construct || !entry->copy) return nullptr;
    void* record = entry->construct();
    if (record) entry->copy(record, src);
    return record;
}

// The record comes back unchanged when the kind has no release function, so a caller that stores
// the result keeps its pointer.
void* st_release_kind(int32_t kind, void* record, bool* known)
{
    const St_KindEntry* entry = st_find_kind(kind);
    if (known) *known = entry && entry->release;
    if (!record || !entry || !entry->release) return record;
    return entry->release(record);
}

St_header* st_header_of_kind(int32_t kind, void* record)
{
    if (!record) return nullptr;
    switch (kind) {
        case 30:
        case 900:
        case 901:
            return nullptr;
        case 14:
        case 237:
        case 264:
            return &static_cast<St_kind_select*>(record)->header;
        case 395:
            return &static_cast<St_kind395*>(record)->header;
        default:
            break;
    }
    // Every other record starts with its header.
    return static_cast<St_header*>(record);
}

void st_report_release(const char* line) { kit_error_log_line(line); }

void* st_release_item(int32_t kind, void* item, St_KindList expected, const char* line,
                      St_Alias30 alias)
{
    if (kind == 0) return item;
    if (!st_kind_in(kind, expected) && line) st_report_release(line);
    return st_release_kind(layout_kind(kind, alias), item);
}

// Unlike st_release_item, this also holds kind 0 to the expected list. The null line passed on
// keeps a mismatch from being reported twice.
void* st_release_element(int32_t kind, void* item, St_KindList expected, const char* line)
{
    if (!st_kind_in(kind, expected) && line) st_report_release(line);
    return st_release_item(kind, item, expected, nullptr);
}

void* st_copy_item(int32_t& dst_kind, int32_t src_kind, const void* item, St_KindList copyable,
                   St_Alias30 alias)
{
    // Cleared first so that a refused or failed copy leaves kind 0 beside the null pointer.
    dst_kind = 0;
    if (!item || !st_kind_in(src_kind, copyable)) return nullptr;
    void* copy = st_dup_kind(layout_kind(src_kind, alias), item);
    // The source kind is stored, not the layout kind: a 30 copied as a 37 stays 30 and needs the
    // same alias when it is released.
    if (copy) dst_kind = src_kind;
    return copy;
}

void* st_new_entity(int32_t kind)
{
    const St_KindEntry* entry = st_find_kind(kind);
    if (!entry || !(entry->dispatch & kStInNew) || !entry->construct) return nullptr;
    return entry->construct();
}

int st_copy_entity(int32_t kind, void* dst, const void* src)
{
    const St_KindEntry* entry = st_find_kind(kind);
    if (!entry || !(entry->dispatch & kStInCopy)) return kitTypeNotSupported;
    if (entry->copy && dst && src) entry->copy(dst, src);
    return 0;
}

void* st_free_entity(int32_t kind, void* record)
{
    switch (kind) {
        case 0:
            return nullptr;
        case 998:
        case 999:
            return st_free(record);
        case 1003:
            st_free_header_attachments(static_cast<St_header*>(record));
            return nullptr;
        case 1013:
            delete static_cast<Kit_Object*>(record);
            return nullptr;
        default:
            break;
    }
    // Kind 14 has a release function but no free flag, so it is reported below and then released.
    const St_KindEntry* entry = st_find_kind(kind);
    if (entry && (entry->dispatch & kStInFree)) return st_release_kind(kind, record);
    // The text takes at most 42 bytes: 29 before the number, 11 for the longest int, a space and
    // the terminator.
    char line[64];
    std::snprintf(line, sizeof line, "ERREUR liberation non prevue %d ", static_cast<int>(kind));
    st_report_release(line);
    // A kind whose layout is known is released all the same rather than leaked.
    return st_release_kind(kind, record);
}
