#pragma once
// The one table of record kinds: for every kind the layer knows, its layout,
// constructor, copy and release, and which by-kind dispatchers list it.
// st_new_entity, st_copy_entity and st_free_entity are generated from it.

#include <cstdint>
#include <span>

#include "kit/base/kit_status.h"

enum St_Dispatch : uint8_t {
    kStInNew = 1,   // st_new_entity builds it
    kStInCopy = 2,  // st_copy_entity copies it
    kStInFree = 4,  // st_free_entity releases it
};

struct St_KindEntry {
    int32_t kind;
    const char* name;
    const char* layout;  // the constructor that makes the layout
    void* (*construct)();
    void (*copy)(void* dst, const void* src);
    void* (*release)(void* record);
    uint8_t dispatch;
};

std::span<const St_KindEntry> st_kind_table();
const St_KindEntry* st_find_kind(int32_t kind);

// A new record of the kind, null for a kind without an entry (and for 0,
// 390-395 whose records are made by their own constructors).
void* st_new_entity(int32_t kind);
// 0, or -1000 for a kind without a copy (the destination is untouched).
int st_copy_entity(int32_t kind, void* dst, const void* src);
// Releases by kind; returns null once freed, the record while still held.
// 998 and 999 free a plain block, 1003 only the attachments of a header
// inside a larger block, 1013 deletes a kit object.
void* st_free_entity(int32_t kind, void* record);
