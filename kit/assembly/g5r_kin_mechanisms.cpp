#include "kit/assembly/g5r_kin_mechanisms.h"

// TODO(kin-mech): bodies once the kinematics classes are in.
void g5r_kin_read_mechanism(int& status, const g5r_SpecObject*, Kit_Kinematic&,
                            Kit_SmartPtr<Kit_KinMechanism>&, int)
{
    status = -1;
}

void g5r_kin_read_sensors(int& status, const g5r_SpecObject*, Kit_Kinematic&) { status = -1; }

void g5r_kin_read_all_mechanisms(int& status, Kit_SmartPtr<Kit_Kinematic>&) { status = -1; }
