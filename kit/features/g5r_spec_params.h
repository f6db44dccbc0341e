// Knowledgeware parameters among spec objects: which objects are listed
// parameters, and a parameter's name, value and type as text.
#pragma once

#include "kit/base/kit_string.h"
#include "kit/spec/g5r_spec_object.h"

// A "Literals.feat" object of object kind 2 whose last attribute's type code
// is 3, 4, 41, 43 or 44, or 1 unless excludeFirst is set. The _alt form tests
// the same codes plus 80. False for a null object or one without late type.
bool g5r_spec_is_literal_parameter(const g5r_SpecObject* object, bool excludeFirst);
bool g5r_spec_is_literal_parameter_alt(const g5r_SpecObject* object, bool excludeFirst);

// A parameter listed under a part or a tool: a composites material type
// ("CATCompositesFeaturesStartUps.feat" 43), or a "Literals.feat" parameter
// whose type code has bit 4 set and its two lowest bits clear, or whose
// type code is 3 and whose owner is a parameter set, or a geometrical set
// or body whose "_FtrList" links this object.
bool g5r_spec_is_user_parameter(const g5r_SpecObject* object);

// Name ("name" string attribute, else the object's name), value text and
// type text of a parameter (object kind 2) from value 0 of its last
// attribute: integers, characters and booleans as "%d", reals as "%f",
// magnitudes as "%f" followed by the unit symbol ("10.000000mm"), strings
// as they are. The type text is "INTEGER", "REAL", "CHAR", "BOOLEAN",
// "STRING", the magnitude name, or "NULL" for other kinds or no value.
// Status 0, or -1 with name and value empty and type "NULL".
void g5r_spec_parameter_to_text(int& status, const g5r_SpecObject* object, Kit_string& name,
                                Kit_string& value, Kit_string& type);
// The same name and value as new narrow texts from st_alloc_array that the
// caller frees with st_free: 0, or -1 with both outputs untouched.
int g5r_spec_parameter_name_value(const g5r_SpecObject* object, char*& name, char*& value);
