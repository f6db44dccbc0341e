#pragma once
// The geometric-set record that carries each curve of an axis line or an
// area fill into a view.

#include <cstdint>

struct St_kind_select;
struct g5r_SpecObject;

namespace g5r_drw_fill_values {

// A geometric-set record (264) holding the record (taken over) of that
// kind; the object's display attributes go into the record's header and
// the set's. Null (record released) when no set can be made.
St_kind_select* Wrap(const g5r_SpecObject* object, std::int32_t kind, void* record);

}  // namespace g5r_drw_fill_values
