#include "kit/assembly/g5r_kin_joints.h"

// TODO(kin-model, kin-access): the body comes once the kinematics classes and
// the spec access are merged; until then every read fails.
void g5r_kin_read_joint(int& status, const g5r_SpecObject*, Kit_Kinematic&,
                        Kit_SmartPtr<Kit_KinJoint>&, bool, int, Kit_KinMechanism*)
{
    status = -1;
}
