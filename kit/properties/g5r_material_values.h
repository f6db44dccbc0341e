#pragma once
// Reading the attributes of material spec objects: an attribute by name and
// value kind, its first integer, real or text, its values of one kind, and a
// material parameter made of one value. Shared by the material readers.

#include <cstdint>
#include <vector>

#include "kit/base/kit_string.h"
#include "kit/base/kit_val.h"
#include "kit/model/kit_material.h"
#include "kit/spec/g5r_spec_object.h"

namespace g5r_material_values {

// The spec object of an id, null when the current reader has none.
const g5r_SpecObject* Object(std::int32_t id);
// The object's late type name, empty when it has none.
Kit_string LateTypeName(const g5r_SpecObject* object);
const g5r_SpecAttribute* Attribute(const g5r_SpecObject* object, const char* name);
// The attribute when its first value is of the kind.
const g5r_SpecAttribute* AttributeOf(const g5r_SpecObject* object, const char* name, int kind);
bool Integer(const g5r_SpecObject* object, const char* name, std::int32_t& out);
bool Real(const g5r_SpecObject* object, const char* name, double& out);
// The text of the first value when it is a text.
bool Text(const g5r_SpecObject* object, const char* name, Kit_string& out);
Kit_string TextOf(const g5r_SpecValue& value);
// Every value of a list attribute of the kind, in order (a value of another
// kind ends the list).
std::vector<const g5r_SpecValue*> ListOf(const g5r_SpecObject* object, const char* name, int kind);
// The object a link value leads to, null for a link to nothing.
const g5r_SpecObject* Target(const g5r_SpecValue& link);
g5r_MaterialParam Param(const char* name, Kit_Val value);

}  // namespace g5r_material_values
