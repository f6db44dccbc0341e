#pragma once
// Checked reads of the spec values that axis lines and area fills use, and
// the geometric-set record that carries each of their curves into a view.

#include <cstdint>
#include <string_view>
#include <vector>

#include "kit/spec/g5r_spec_object.h"

struct St_kind_select;

namespace g5r_drw_fill_values {

// Attribute `name` of the object, or null.
const g5r_SpecAttribute* Find(const g5r_SpecObject* object, const char* name);
// Value `index` of the attribute when it has that kind, else null.
const g5r_SpecValue* Entry(const g5r_SpecAttribute* attribute, int index, int kind);
const g5r_SpecValue* Value(const g5r_SpecObject* object, const char* name, int index, int kind);
// A number at `index` (a real, a named real or an integer): true and the
// value, else false and value untouched.
bool Real(const g5r_SpecAttribute* attribute, int index, double& value);
// The leading numbers of the attribute, up to the first that is not one.
std::vector<double> Reals(const g5r_SpecAttribute* attribute);
std::vector<double> Reals(const g5r_SpecObject* object, const char* name);
// The object linked at `index`, or null.
const g5r_SpecObject* LinkAt(const g5r_SpecAttribute* attribute, int index);
std::string_view LateType(const g5r_SpecObject* object);
// Drawn: no display properties (layer 0), or not hidden and on a visible
// layer.
bool Shown(const g5r_SpecObject* object);
// A geometric-set record (264) holding the record (taken over) of that
// kind; the object's display attributes go into the record's header and
// the set's. Null (record released) when no set can be made.
St_kind_select* Wrap(const g5r_SpecObject* object, std::int32_t kind, void* record);

}  // namespace g5r_drw_fill_values
