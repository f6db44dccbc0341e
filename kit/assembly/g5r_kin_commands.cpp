#include "kit/assembly/g5r_kin_commands.h"

// TODO(kin-mech): bodies once the kinematics classes are in.
void g5r_kin_read_command(int& status, const g5r_SpecObject*, Kit_Kinematic&,
                          Kit_SmartPtr<Kit_KinCommand>&)
{
    status = -1;
}

void g5r_kin_read_fixed_part(int& status, const g5r_SpecObject*, Kit_Kinematic&,
                             Kit_SmartPtr<Kit_KinFixPart>&)
{
    status = -1;
}

void g5r_kin_read_registered_parameter(int& status, const g5r_SpecObject*, Kit_Kinematic&,
                                       Kit_SmartPtr<Kit_KinParameter>&, bool*)
{
    status = -1;
}
