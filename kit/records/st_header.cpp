/*
 * Fills, copies and releases the shared record header and its two attachments, makes text copies,
 * and manages coordinate records that count their holders. A header copy assigns the plain fields,
 * releases the destination's old attachments and builds new ones from the source. Release
 * functions return null once the block is gone, so callers store the result back into the pointer
 * they passed. Holder counts stay with their own block and are not copied.
 */
#include "kit/records/st_header.h"

#include <cstdio>
#include <cstring>

// Writes the defaults over everything, attachment pointers and holder count included, and releases
// nothing; a header that owns attachments needs st_free_header_attachments first.
void st_init_header(St_header* header)
{
    if (header) *header = St_header();
}

void st_set_bounded_text(char* dst, std::size_t capacity, const char* src)
{
    if (!dst || capacity == 0) return;
    if (!src) {
        dst[0] = '\0';
        return;
    }
    // One byte is held back for the terminator, so an 80-byte name takes at most 79 bytes of text.
    const std::size_t length = strnlen(src, capacity - 1);
    std::memcpy(dst, src, length);
    dst[length] = '\0';
}

void st_set_header_name(St_header* header, const char* text)
{
    if (header) st_set_bounded_text(header->name, sizeof header->name, text);
}

namespace {

// Leaves out ref_count, which counts the holders of dst itself, and the two attachment pointers,
// which would otherwise be owned by both headers.
void copy_carried_fields(St_header* dst, const St_header* src)
{
    dst->reserved1 = src->reserved1;
    dst->reserved2 = src->reserved2;
    dst->flip = src->flip;
    dst->line_type = src->line_type;
    dst->color_id = src->color_id;
    dst->layer = src->layer;
    dst->thickness = src->thickness;
    dst->blanked = src->blanked;
    dst->reserved9 = src->reserved9;
    dst->sense = src->sense;
    dst->reserved11 = src->reserved11;
    st_set_bounded_text(dst->name, sizeof dst->name, src->name);
    dst->source_id = src->source_id;
    dst->second_id = src->second_id;
}

St_header_attribute* dup_attribute(const St_header_attribute* src)
{
    if (!src) return nullptr;
    St_header_attribute* copy = st_new_header_attribute();
    // If the allocation failed, copy is null and this call returns at once, so the caller gets
    // null.
    st_copy_header_attribute(copy, src);
    return copy;
}

}  // namespace

void st_copy_header(St_header* dst, const St_header* src)
{
    // Copying a header onto itself has to stop here: its attachments would be released before they
    // were read.
    if (!dst || !src || dst == src) return;
    copy_carried_fields(dst, src);
    dst->attribute = st_free_header_attribute(dst->attribute);
    dst->attribute = dup_attribute(src->attribute);
    dst->values = st_free_header_values(dst->values);
    if (src->values) {
        dst->values = st_new_header_values();
        st_copy_header_values(dst->values, src->values);
    }
}

void st_copy_select_header(St_header* dst, const St_header* src)
{
    if (!dst || !src || dst == src) return;
    copy_carried_fields(dst, src);
    dst->attribute = st_free_header_attribute(dst->attribute);
    dst->attribute = dup_attribute(src->attribute);
}

St_header_attribute* st_new_header_attribute() { return st_make<St_header_attribute>(); }

St_header_values* st_new_header_values() { return st_make<St_header_values>(); }

St_header_attribute* st_free_header_attribute(St_header_attribute* attribute)
{
    if (!attribute) return nullptr;
    // The struct's destructor does not free raw pointers, so the text goes first. The destructor
    // is called by hand because st_make built the object with placement new.
    attribute->text = static_cast<char*>(st_free(attribute->text));
    attribute->~St_header_attribute();
    st_free(attribute);
    return nullptr;
}

St_header_values* st_free_header_values(St_header_values* values)
{
    if (!values) return nullptr;
    values->doubles = static_cast<double*>(st_free(values->doubles));
    values->ints = static_cast<int32_t*>(st_free(values->ints));
    values->~St_header_values();
    st_free(values);
    return nullptr;
}

void st_free_header_attachments(St_header* header)
{
    if (!header) return;
    header->attribute = st_free_header_attribute(header->attribute);
    header->values = st_free_header_values(header->values);
}

void st_copy_header_attribute(St_header_attribute* dst, const St_header_attribute* src)
{
    if (!dst || !src || dst == src) return;
    dst->text = static_cast<char*>(st_free(dst->text));
    dst->text = st_copy_text2(src->text);
    std::memcpy(dst->point, src->point, sizeof dst->point);
    std::memcpy(dst->values, src->values, sizeof dst->values);
    std::memcpy(dst->ints, src->ints, sizeof dst->ints);
    std::memcpy(dst->extra, src->extra, sizeof dst->extra);
}

void st_copy_header_values(St_header_values* dst, const St_header_values* src)
{
    if (!dst || !src || dst == src) return;
    dst->doubles = static_cast<double*>(st_free(dst->doubles));
    dst->ints = static_cast<int32_t*>(st_free(dst->ints));
    dst->value_kind = src->value_kind;
    if (src->value_kind == kStValuesDoubles) {
        dst->count = src->count;
        dst->doubles = st_dup_values(src->doubles, src->count);
    } else if (src->value_kind == kStValuesInts) {
        dst->count = src->count;
        dst->ints = st_dup_values(src->ints, src->count);
    } else {
        dst->count = 0;
    }
}

namespace {

// Copies the characters without their terminator and relies on the zero-filled block for it. "abc"
// with spare 2 takes 5 bytes: three letters and two zeros.
char* copy_text_with_room(const char* text, std::size_t spare)
{
    if (!text) return nullptr;
    const std::size_t length = std::strlen(text);
    auto* copy = static_cast<char*>(st_alloc(length + spare));
    if (copy) std::memcpy(copy, text, length);
    return copy;
}

}  // namespace

char* st_copy_text(const char* text) { return copy_text_with_room(text, 1); }

char* st_copy_text2(const char* text) { return copy_text_with_room(text, 2); }

char16_t* st_copy_wide_text(const char16_t* text)
{
    if (!text) return nullptr;
    std::size_t length = 0;
    while (text[length] != u'\0') ++length;
    // Sized in 16-bit units: two spare units keep the terminator.
    auto* copy = static_cast<char16_t*>(st_alloc_array(length + 2, sizeof(char16_t)));
    if (copy) std::memcpy(copy, text, length * sizeof(char16_t));
    return copy;
}

char* st_number_text(int32_t value, std::size_t size)
{
    if (size == 0) return nullptr;
    auto* text = static_cast<char*>(st_alloc(size));
    // At most size - 1 characters are written before the terminator: 12345 with size 4 becomes
    // "123". A size of 12 holds every int32_t, sign included.
    if (text) std::snprintf(text, size, "%d", static_cast<int>(value));
    return text;
}

St_coords* st_new_coords() { return st_make<St_coords>(); }

St_coords* st_new_coords_xyz(double x, double y, double z)
{
    St_coords* coords = st_new_coords();
    if (coords) {
        coords->x = x;
        coords->y = y;
        coords->z = z;
    }
    return coords;
}

St_coords* st_new_coords_from_array(const double xyz[3])
{
    return xyz ? st_new_coords_xyz(xyz[0], xyz[1], xyz[2]) : st_new_coords();
}

St_coords* st_retain_coords(St_coords* coords)
{
    if (coords) ++coords->ref_count;
    return coords;
}

// After one retain ref_count is 1, so the first release lowers it to 0 and returns the record, and
// the second frees it and returns null. A non-null result means that someone else still holds the
// record.
St_coords* st_release_coords(St_coords* coords)
{
    if (!coords) return nullptr;
    if (coords->ref_count > 0) {
        --coords->ref_count;
        return coords;
    }
    st_free(coords);
    return nullptr;
}

// ref_count and mark stay those of dst, so a record with several holders can be overwritten in
// place.
void st_copy_coords(St_coords* dst, const St_coords* src)
{
    if (!dst || !src) return;
    dst->dimension = src->dimension;
    dst->x = src->x;
    dst->y = src->y;
    dst->z = src->z;
}

St_coords* st_dup_coords(const St_coords* src)
{
    if (!src) return nullptr;
    St_coords* copy = st_new_coords();
    st_copy_coords(copy, src);
    return copy;
}
