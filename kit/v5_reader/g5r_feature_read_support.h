#pragma once
// Small accessors the feature readers share: attributes by name, the objects
// their values link, parameters (the value of the parameter object a value
// links) and the geometry of a linked object as a result list.

#include <cstdint>
#include <memory>

struct g5r_SpecAttribute;
struct g5r_SpecObject;
struct g5r_SpecValue;
struct Kit_feat_list;
struct Kit_feat_tolerance;

// The attribute of that name, null when the object or the attribute is none.
const g5r_SpecAttribute* g5r_feat_find(const g5r_SpecObject* object, const char* name);
// The number of values of the named attribute; 0 when it is missing.
int g5r_feat_value_count(const g5r_SpecObject* object, const char* name);
// The object a value links, null for any other value.
const g5r_SpecObject* g5r_feat_linked(const g5r_SpecValue* value);
// Value 0 of the named attribute, null when there is none.
const g5r_SpecValue* g5r_feat_first_value(const g5r_SpecObject* object, const char* name);
// The object value 0 of the named attribute links.
const g5r_SpecObject* g5r_feat_first_link(const g5r_SpecObject* object, const char* name);
// The object value 0 of the attribute links when it has geometry, else null.
const g5r_SpecObject* g5r_feat_first_element(const g5r_SpecObject* object, const char* name);
// That element's result entities into list (room 1): false when there is
// no such element.
bool g5r_feat_collect_first(const g5r_SpecObject* object, const char* name, Kit_feat_list& list);
// A value of any numeric kind (integer, character, boolean, real, real with
// a magnitude).
bool g5r_feat_number(const g5r_SpecValue* value, double& out);
// The parameter's value: the first value of the last attribute of the object
// that value 0 of the attribute links.
bool g5r_feat_param(const g5r_SpecObject* object, const char* name, double& out);
// Value 0 of the attribute as a number; a link is followed to its parameter.
bool g5r_feat_first_number(const g5r_SpecObject* object, const char* name, double& out);
bool g5r_feat_first_int(const g5r_SpecObject* object, const char* name, std::int32_t& out);
// Value 0 as an integer (g5r_feat_first_int); 0 when it does not read.
std::int32_t g5r_feat_int_or_zero(const g5r_SpecObject* object, const char* name);
// The low byte of value 0 as an integer; 0 when it does not read.
std::uint8_t g5r_feat_first_byte(const g5r_SpecObject* object, const char* name);
// A parameter into value and its "Tolerance" into tolerance: the value is
// stored only when it reads.
void g5r_feat_param_tolerated(const g5r_SpecObject* object, const char* name, double& value,
                              std::unique_ptr<Kit_feat_tolerance>& tolerance);
// The result entities of the geometry of key into list; nothing for -1.
// True when the geometry was collected.
bool g5r_feat_collect(std::int32_t key, Kit_feat_list& list, int room);
