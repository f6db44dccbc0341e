#pragma once
// The two small readers every kinematics reader calls: a product instance
// into the Kit_ConnectorPart that joints, fixed parts, sensors and
// connectors refer to (one part per instance, shared through the
// kinematics object), and a kinematic parameter into a Kit_KinParameter
// with its value and range.

#include <cstdint>

#include "kit/base/kit_smartptr.h"

struct g5r_SpecObject;
class Kit_ConnectorPart;
class Kit_Kinematic;
class Kit_KinNamedValue;
class Kit_KinParameter;

// Reads a product instance read under that document number. When the
// kinematics object holds a part of the same part key, that part is handed
// out and nothing more is read; otherwise the new part is registered there.
// Status 0; -1 and no part for a null object or kinematics object.
void g5r_asm_read_instance(int& status, const g5r_SpecObject* object,
                           const Kit_SmartPtr<Kit_Kinematic>& kinematic,
                           std::int32_t documentNumber, Kit_SmartPtr<Kit_ConnectorPart>& part);

// The part key of an instance object: its position in the product component
// id table (-1 when absent) plus the component index.
int g5r_asm_instance_part_key(const g5r_SpecObject* object);

// The value of a parameter object, from its last attribute: a dimensioned
// value (its magnitude name and number), a double, or a signed byte; as
// created for other kinds. Status 0; -1 and no value for a null object.
void g5r_kin_read_parameter_value(int& status, const g5r_SpecObject* parameter,
                                  Kit_SmartPtr<Kit_KinNamedValue>& value);

// A parameter object with its id (keyed in the mechanisms stream), name,
// value and range ("Range": up to four doubles). Status 0; -1 and no
// parameter for a null object.
void g5r_kin_read_parameter(int& status, const g5r_SpecObject* parameter,
                            Kit_SmartPtr<Kit_KinParameter>& out);
