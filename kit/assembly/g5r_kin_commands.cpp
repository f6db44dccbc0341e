#include "kit/assembly/g5r_kin_commands.h"

// TODO(kin-mech): bodies once the kinematics classes are in.
Kit_StatusValue g5r_kin_read_command(const g5r_SpecObject*, const Kit_SmartPtr<Kit_Kinematic>&,
                                     Kit_SmartPtr<Kit_KinCommand>&)
{
    return -1;
}

Kit_StatusValue g5r_kin_read_fixed_part(const g5r_SpecObject*, const Kit_SmartPtr<Kit_Kinematic>&,
                                        Kit_SmartPtr<Kit_KinFixPart>&)
{
    return -1;
}

Kit_StatusValue g5r_kin_read_registered_parameter(const g5r_SpecObject*,
                                                  const Kit_SmartPtr<Kit_Kinematic>&,
                                                  Kit_SmartPtr<Kit_KinParameter>&, bool*)
{
    return -1;
}
