#pragma once
// Checked reads of the dress-up objects of a drawing view: attributes by
// name, links by index, numbers stored plainly or in a linked parameter,
// and whether an object is shown. Every index is checked against the
// attribute's count and kind.

#include <cstdint>
#include <string>

#include "kit/base/kit_entity.h"
#include "kit/base/kit_info.h"
#include "kit/base/kit_smartptr.h"

struct g5r_SpecAttribute;
struct g5r_SpecObject;

namespace g5r_drw {

const g5r_SpecAttribute* Find(const g5r_SpecObject* object, const char* name);
// The object linked by value `index`, else null.
const g5r_SpecObject* LinkAt(const g5r_SpecAttribute* attribute, int index);
const g5r_SpecObject* LinkOf(const g5r_SpecObject* object, const char* name, int index = 0);
// The late type name, empty when there is none.
std::string LateType(const g5r_SpecObject* object);
// Value 0 of the attribute as an integer (integers and characters).
bool IntOf(const g5r_SpecObject* object, const char* name, std::int32_t& value);
std::int32_t IntOr(const g5r_SpecObject* object, const char* name, std::int32_t fallback);
// Value `index` as a real (reals, named reals and integers).
bool RealAt(const g5r_SpecAttribute* attribute, int index, double& value);
bool RealOf(const g5r_SpecObject* object, const char* name, double& value);
// A number kept in the parameter that value 0 links to (its last
// attribute), else stored in the attribute itself.
bool ParameterOf(const g5r_SpecObject* object, const char* name, double& value);
// Hidden by its display properties (show state 1).
bool Hidden(const g5r_SpecObject* object);
// On a visible layer: its display properties' layer, 0 without them.
bool LayerVisible(const g5r_SpecObject* object);
// The entity's attribute map, made when it has none.
Kit_SmartPtr<Kit_Info>& InfoOf(Kit_Entity& entity);

}  // namespace g5r_drw
