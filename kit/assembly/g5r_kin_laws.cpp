#include "kit/assembly/g5r_kin_laws.h"

// TODO(kin-mech): bodies once the kinematics classes are in.
Kit_StatusValue g5r_kin_read_formula(const g5r_SpecObject*, std::int32_t,
                                     Kit_SmartPtr<Kit_KinFormula>&)
{
    return -1;
}

Kit_StatusValue g5r_kin_read_law(const g5r_SpecObject*, std::int32_t,
                                 const Kit_SmartPtr<Kit_Kinematic>&, Kit_SmartPtr<Kit_KinLaw>&)
{
    return -1;
}

Kit_StatusValue g5r_kin_read_mechanism_laws(const g5r_SpecObject*, std::int32_t,
                                            const Kit_SmartPtr<Kit_Kinematic>&,
                                            const Kit_SmartPtr<Kit_KinMechanism>&)
{
    return -1;
}
