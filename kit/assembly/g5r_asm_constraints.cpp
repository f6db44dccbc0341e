#include "kit/assembly/g5r_asm_constraints.h"

// TODO(kin-model, kin-access): the body comes once the kinematics classes and
// the spec access are merged; until then every read fails.
void g5r_asm_read_constraint(int& status, const g5r_SpecObject*, Kit_Kinematic&,
                             Kit_SmartPtr<Kit_KinConstraint>&)
{
    status = -1;
}
