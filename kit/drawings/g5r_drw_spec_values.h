#pragma once
// Checked reads of the spec objects of a drawing, shared by the drawing
// reader and the detail views: objects by id, attributes by name, values by
// index and kind, links, late types, integers and numbers, and whether an
// object is shown. Every index is checked against the attribute's count and
// kind; a missing object or attribute reads as absent.
//
// Where readers want different things from the same value the functions
// differ by name: integers alone (IntOf) or characters too (IntOrCharOf);
// any real (Real*, ParameterOf) or finite numbers only (Number*,
// ParameterNumberOf); an object without display properties on layer 0
// (Shown) or always shown (ShownOrUnstyled).

#include <cstdint>
#include <string_view>
#include <vector>

#include "kit/base/kit_entity.h"
#include "kit/base/kit_info.h"
#include "kit/base/kit_smartptr.h"

struct g5r_SpecAttribute;
struct g5r_SpecObject;
struct g5r_SpecValue;

namespace g5r_drw {

// The object of the current spec reader with that id, else null.
const g5r_SpecObject* ObjectOf(std::int32_t id);
// Attribute `name` of the object, else null.
const g5r_SpecAttribute* Find(const g5r_SpecObject* object, const char* name);
// Value `index` of the attribute when it has that kind (and, for strings,
// nested lists, links and references, its content), else null.
const g5r_SpecValue* Entry(const g5r_SpecAttribute* attribute, int index, int kind);
const g5r_SpecValue* Value(const g5r_SpecObject* object, const char* name, int index, int kind);
// The object linked by value `index`, else null.
const g5r_SpecObject* LinkAt(const g5r_SpecAttribute* attribute, int index);
const g5r_SpecObject* LinkOf(const g5r_SpecObject* object, const char* name, int index = 0);
// The late type name, empty when there is none. It lives as long as the
// object.
std::string_view LateType(const g5r_SpecObject* object);
bool LateTypeIs(const g5r_SpecObject* object, std::string_view name);

// Value 0 as an integer, integers only: true and the value, else false and
// value untouched.
bool IntOf(const g5r_SpecObject* object, const char* name, std::int32_t& value);
std::int32_t IntOr(const g5r_SpecObject* object, const char* name, std::int32_t fallback);
// Value 0 as an integer, from an integer or a character (its byte).
bool IntOrCharOf(const g5r_SpecObject* object, const char* name, std::int32_t& value);
std::int32_t IntOrCharOr(const g5r_SpecObject* object, const char* name, std::int32_t fallback);

// Any real, named real or integer (infinities and NaN too): true and the
// value, else false and value untouched.
bool RealValue(const g5r_SpecValue* entry, double& value);
bool RealAt(const g5r_SpecAttribute* attribute, int index, double& value);
bool RealOf(const g5r_SpecObject* object, const char* name, double& value);
// The leading reals of the attribute, up to the first value that is none.
std::vector<double> Reals(const g5r_SpecAttribute* attribute);
std::vector<double> Reals(const g5r_SpecObject* object, const char* name);
// A real kept in the parameter that value 0 links to (its last attribute),
// else stored in the attribute itself.
bool ParameterOf(const g5r_SpecObject* object, const char* name, double& value);

// A finite real, named real or any integer. Anything else gives false and
// leaves `value` as it was, so a damaged number never reaches a placement.
bool NumberValue(const g5r_SpecValue* entry, double& value);
bool NumberAt(const g5r_SpecAttribute* attribute, int index, double& value);
bool NumberOf(const g5r_SpecObject* object, const char* name, double& value);
// Value 0 as a finite number: a value of its own, or (as drawings keep
// positions, scales, angles and format sizes) a link to a parameter whose
// last attribute holds it.
bool ParameterNumberOf(const g5r_SpecObject* object, const char* name, double& value);
double ParameterNumberOr(const g5r_SpecObject* object, const char* name, double fallback);
// The leading finite numbers of a list attribute: of the values
// themselves, or of the first nested list when value 0 is one
// ("DrwBox2DData" holds one).
std::vector<double> NumbersOf(const g5r_SpecAttribute* attribute);

// Drawn: not hidden by its display properties and on a visible layer; an
// object without display properties counts as on layer 0. Null is not
// shown.
bool Shown(const g5r_SpecObject* object);
// Drawn, where an object without display properties always is.
bool ShownOrUnstyled(const g5r_SpecObject* object);

// The entity's attribute map, made when it has none.
Kit_SmartPtr<Kit_Info>& InfoOf(Kit_Entity& entity);

}  // namespace g5r_drw
