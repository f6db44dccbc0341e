#include "kit/assembly/g5r_kin_laws.h"

// TODO(kin-mech): bodies once the kinematics classes are in.
void g5r_kin_read_formula(int& status, const g5r_SpecObject*, std::int32_t,
                          Kit_SmartPtr<Kit_KinFormula>&)
{
    status = -1;
}

void g5r_kin_read_law(int& status, const g5r_SpecObject*, std::int32_t, Kit_Kinematic&,
                      Kit_SmartPtr<Kit_KinLaw>&)
{
    status = -1;
}

void g5r_kin_read_mechanism_laws(int& status, const g5r_SpecObject*, std::int32_t, Kit_Kinematic&,
                                 Kit_KinMechanism&)
{
    status = -1;
}
