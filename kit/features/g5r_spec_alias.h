// The user-visible name of a spec object (its alias) and the reference
// element (axis system, plane, axis line) an object stands for.
#pragma once

#include "kit/base/kit_iterator.h"
#include "kit/base/kit_string.h"
#include "kit/spec/g5r_spec_object.h"

// The alias: the text of "MMAlias" (value 0, a string), then of
// "CkeAliasName", else the object's name followed by "." and its number when
// that is above 0. Status 0, or -1 with an empty text for a null object or
// one with neither alias nor name.
void g5r_spec_get_alias_text(int& status, const g5r_SpecObject* object, Kit_string& text);
// The same without "CkeAliasName", as a new zero-terminated text from
// st_alloc that the caller frees with st_free: 1, or 0 and null.
int g5r_spec_get_alias_wide(const g5r_SpecObject* object, char16_t*& text);
int g5r_spec_get_alias(const g5r_SpecObject* object, char*& text);

// The reference element an object stands for: kind 1 axis system, 2 plane,
// 3 axis line, -1 none. Inverses, transformations ("InverseElem",
// "ToTransfor") and user features ("UdfOutputs") are followed to the
// element they take; a chain that comes back on itself ends with -1.
// Returns 1.
int g5r_spec_get_reference_kind(const g5r_SpecObject* object, int& kind);

// Makes the target hold a clone of the source's iterator (nothing when
// they are the same holder; an empty source empties the target).
template <class K, class V, class Cmp>
Kit_iterator_handle<K, V, Cmp>& g5r_owned_ptr_assign_clone(
    Kit_iterator_handle<K, V, Cmp>& target, const Kit_iterator_handle<K, V, Cmp>& source)
{
    if (&target != &source) {
        target =
            Kit_iterator_handle<K, V, Cmp>(source.get() != nullptr ? source->clone() : nullptr);
    }
    return target;
}
