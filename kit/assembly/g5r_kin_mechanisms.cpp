#include "kit/assembly/g5r_kin_mechanisms.h"

// TODO(kin-mech): bodies once the kinematics classes are in.
Kit_StatusValue g5r_kin_read_mechanism(const g5r_SpecObject*, const Kit_SmartPtr<Kit_Kinematic>&,
                                       Kit_SmartPtr<Kit_KinMechanism>&, int)
{
    return -1;
}

Kit_StatusValue g5r_kin_read_sensors(const g5r_SpecObject*, const Kit_SmartPtr<Kit_Kinematic>&)
{
    return -1;
}

Kit_StatusValue g5r_kin_read_all_mechanisms(Kit_SmartPtr<Kit_Kinematic>&) { return -1; }
