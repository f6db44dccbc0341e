#pragma once
// What the builders of this folder share: typed attribute reads, the
// colour default of a styled object, leader walks and the entity's
// information record.

#include <functional>

#include "kit/base/kit_info.h"
#include "kit/base/kit_smartptr.h"
#include "kit/base/kit_string.h"
#include "kit/spec/g5r_spec_object.h"

class Kit_Entity;
struct g5r_TextStyleRecord;
struct g5r_V4Annotation;

namespace g5r_fdt_support {

// The attribute when the object has it, else null.
const g5r_SpecAttribute* Find(const g5r_SpecObject* object, const char* name);
// Value `index` of the attribute when it has that kind, else null.
const g5r_SpecValue* Value(const g5r_SpecAttribute* attribute, int index, int kind);
const g5r_SpecValue* First(const g5r_SpecObject* object, const char* name, int kind);
// The linked object of value `index` when it is a link, else null.
const g5r_SpecObject* Link(const g5r_SpecAttribute* attribute, int index);

// Gives the object's display record the style's colour: always with
// `force`, else only when its colour is unset. The record is made when the
// object has none.
void ApplyStyleColour(const g5r_SpecObject* object, const g5r_TextStyleRecord& style, bool force);

// Calls `attach` for every value of "LeaderList" that links an object.
void ForEachLeader(const g5r_SpecObject* object,
                   const std::function<void(const g5r_SpecObject*)>& attach);

// The entity's information record, made on first use.
Kit_SmartPtr<Kit_Info>& InfoOf(Kit_Entity& entity);

// Reads the V4 annotation element a V4 element value names (its object
// number is the element's key) into the record: 0, or -1 when it cannot
// (no such element, or no V4 data reader). An unknown terminator code
// throws Kit_Exception "General Exception": the annotation is lost, and
// whoever builds a set of them catches it.
int ReadV4Annotation(const g5r_SpecValue& element, g5r_V4Annotation& annotation);

// A string of one code unit.
Kit_string OneChar(char16_t c);

// Whether the object's class name is exactly `name`.
bool ClassIs(const g5r_SpecObject* object, const char* name);

}  // namespace g5r_fdt_support
