#pragma once
// The header every neutral record shares, its two optional attachments, and
// the helpers that build, copy, retain and release records through the
// counted allocator.

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <new>

#include "kit/base/st_memory.h"

// A text attached to a record, with a point that placements move along.
struct St_header_attribute {
    char* text = nullptr;
    double point[3] = {1e50, 1e50, 1e50};  // 1e50: unset
    double values[3] = {};                 // values[0]: text height of annotations
    int32_t ints[3] = {};
    double extra[6] = {};
};

constexpr int32_t kStValuesNone = 0;
constexpr int32_t kStValuesInts = 1;
constexpr int32_t kStValuesDoubles = 2;

struct St_header_values {
    char name[520] = {};
    int32_t value_kind = kStValuesNone;
    int32_t count = 0;
    double* doubles = nullptr;  // value_kind 2
    int32_t* ints = nullptr;    // value_kind 1
    char text[520] = {};
};

constexpr std::size_t kStNameSize = 80;

struct St_header {
    int32_t reserved1 = 0;
    int32_t reserved2 = 0;
    int32_t flip = 0;
    int32_t line_type = 1;
    int32_t color_id = 0;
    int32_t layer = 0;
    int32_t thickness = 0;
    int32_t blanked = 0;
    int32_t reserved9 = 0;
    int32_t sense = 0;
    int32_t reserved11 = 0;
    char name[kStNameSize] = {};
    int32_t ref_count = 0;  // holders beyond the first
    int32_t source_id = -1;
    int32_t second_id = -1;
    St_header_attribute* attribute = nullptr;
    St_header_values* values = nullptr;
};

// The coordinates record (kind 30): no header, its own holder count.
struct St_coords {
    int32_t dimension = 3;
    int32_t ref_count = 0;
    int32_t mark = 0;  // transformation mark
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
};

void st_init_header(St_header* header);
// Copies the carried fields and gives dst deep copies of the attachments.
// What dst held before is released first: a header is never left owning two
// copies or leaking the one it had.
void st_copy_header(St_header* dst, const St_header* src);
// As st_copy_header but the destination's value list stays as it was.
void st_copy_select_header(St_header* dst, const St_header* src);

St_header_attribute* st_new_header_attribute();
St_header_values* st_new_header_values();
St_header_attribute* st_free_header_attribute(St_header_attribute* attribute);
St_header_values* st_free_header_values(St_header_values* values);
void st_free_header_attachments(St_header* header);
void st_copy_header_attribute(St_header_attribute* dst, const St_header_attribute* src);
void st_copy_header_values(St_header_values* dst, const St_header_values* src);

// Bounded setters for the fixed texts filled from names read in files: the
// text is cut to fit and always terminated.
void st_set_header_name(St_header* header, const char* text);
void st_set_bounded_text(char* dst, std::size_t capacity, const char* src);

// Text copies of the layer (null for null): length + 1 bytes, length + 2
// bytes, and a 16-bit wide text of length + 2 units.
char* st_copy_text(const char* text);
char* st_copy_text2(const char* text);
char16_t* st_copy_wide_text(const char16_t* text);
// A text of `size` bytes holding the decimal form of value, cut to fit.
char* st_number_text(int32_t value, std::size_t size);

St_coords* st_new_coords();
St_coords* st_new_coords_xyz(double x, double y, double z);
St_coords* st_new_coords_from_array(const double xyz[3]);
St_coords* st_retain_coords(St_coords* coords);
St_coords* st_release_coords(St_coords* coords);
void st_copy_coords(St_coords* dst, const St_coords* src);
St_coords* st_dup_coords(const St_coords* src);

// Records with a header as their first member, and kind-first selects.
template <class T>
concept St_HeaderRecord = requires(T r)
{
    {
        r.header
        } -> std::same_as<St_header&>;
};

template <St_HeaderRecord T>
St_header* st_header_of(T* record)
{
    return record ? &record->header : nullptr;
}

// A new record of layout T: zero-filled block, the layout's defaults, an
// initialised header.
template <class T>
T* st_make()
{
    void* block = st_alloc(sizeof(T));
    if (!block) return nullptr;
    T* record = new (block) T();
    if constexpr (St_HeaderRecord<T>) st_init_header(&record->header);
    return record;
}

template <St_HeaderRecord T>
T* st_retain(T* record)
{
    if (record) ++record->header.ref_count;
    return record;
}

// The release rule: a held record loses one holder and is returned; the last
// holder releases the owned parts, the attachments and the block.
template <St_HeaderRecord T, class Parts>
T* st_release_with(T* record, Parts&& parts)
{
    if (!record) return nullptr;
    if (record->header.ref_count > 0) {
        --record->header.ref_count;
        return record;
    }
    parts(record);
    st_free_header_attachments(&record->header);
    record->~T();
    st_free(record);
    return nullptr;
}

// Release of records that hold nothing but the header and plain values.
template <St_HeaderRecord T>
T* st_release_record(T* record)
{
    return st_release_with(record, [](T*) {});
}

// A plain block of `count` owned pointers.
template <class T>
T** st_new_ptr_array(int32_t count)
{
    if (count <= 0) return nullptr;
    return static_cast<T**>(st_alloc_array(static_cast<std::size_t>(count), sizeof(T*)));
}

template <class T>
T* st_new_value_array(int32_t count)
{
    if (count <= 0) return nullptr;
    return static_cast<T*>(st_alloc_array(static_cast<std::size_t>(count), sizeof(T)));
}

// Releases every element with `release` (storing the result back), then the
// array block; returns null.
template <class T, class Release>
T** st_free_ptr_array(T** array, int32_t count, Release&& release)
{
    if (!array) return nullptr;
    for (int32_t i = 0; i < count; ++i) array[i] = release(array[i]);
    st_free(array);
    return nullptr;
}

// A new array of `count` copies of src's elements made by `dup`.
template <class T, class Dup>
T** st_dup_ptr_array(T* const* src, int32_t count, Dup&& dup)
{
    if (!src || count <= 0) return nullptr;
    T** array = st_new_ptr_array<T>(count);
    if (!array) return nullptr;
    for (int32_t i = 0; i < count; ++i) array[i] = src[i] ? dup(src[i]) : nullptr;
    return array;
}

template <class T>
T* st_dup_values(const T* src, int32_t count)
{
    if (!src || count <= 0) return nullptr;
    T* array = st_new_value_array<T>(count);
    if (array)
        for (int32_t i = 0; i < count; ++i) array[i] = src[i];
    return array;
}
