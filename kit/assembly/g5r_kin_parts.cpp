#include "kit/assembly/g5r_kin_parts.h"

#include "kit/model/kit_connector.h"

void g5r_asm_read_instance(int& status, const g5r_SpecObject*, const Kit_SmartPtr<Kit_Kinematic>&,
                           std::int32_t, Kit_SmartPtr<Kit_ConnectorPart>& part)
{
    // TODO(kin-access): body once the kinematics classes are in.
    part = Kit_SmartPtr<Kit_ConnectorPart>();
    status = -1;
}

int g5r_asm_instance_part_key(const g5r_SpecObject*) { return -1; }

void g5r_kin_read_parameter_value(int& status, const g5r_SpecObject*,
                                  Kit_SmartPtr<Kit_KinNamedValue>&)
{
    status = -1;
}

void g5r_kin_read_parameter(int& status, const g5r_SpecObject*, Kit_SmartPtr<Kit_KinParameter>&)
{
    status = -1;
}
