#pragma once
// Assembly constraints of a product as the joints and fixed parts of its
// mechanisms use them: a constraint object of the mechanisms container
// becomes one Kit_KinConstraint, keyed by the product's constraint feature it
// links to, with its values read from linked parameter objects and its
// connectors from that feature's connector families. Each constraint is
// registered once in the kinematics object and shared by every reader that
// reaches it again.

#include "kit/base/kit_smartptr.h"

struct g5r_SpecObject;
class Kit_Kinematic;
class Kit_KinConstraint;

// Reads the constraint object, or finds the constraint already registered
// under the id of its constraint feature, and hands it out. Absent or
// ill-typed attributes leave members unset; failed parameter or connector
// reads attach nothing. Status 0; -1 (and no constraint) for a null object.
void g5r_asm_read_constraint(int& status, const g5r_SpecObject* object, Kit_Kinematic& kinematic,
                             Kit_SmartPtr<Kit_KinConstraint>& out);
