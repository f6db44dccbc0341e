#pragma once
// Kinematic joints of a mechanism: a joint object of the mechanisms container
// becomes one Kit_KinJoint with its type, frames, values, limits, ratio, the
// parts it joins, the connectors and constraints it is built on and the two
// joints it couples. Joints are registered once in the kinematics object.
//
// Coupled joints are read through this same reader; a coupling that leads
// back to a joint still being read, or that would close a loop of couplings,
// is refused (left unset and reported), and the depth of couplings is
// bounded.

#include "kit/base/kit_smartptr.h"

struct g5r_SpecObject;
class Kit_Kinematic;
class Kit_KinJoint;
class Kit_KinMechanism;

// Reading modes of g5r_kin_read_joint.
// Read: a joint of a mechanism of the document being read; created,
// filled and registered (or the registered one found by id).
inline constexpr int g5r_kKinJointRead = 0;
// Complete: a joint that the reading of a parent product created earlier,
// found by name among the joints of the given mechanism, gets its parts,
// connectors, constraints and coupled joints once the sub-product that owns
// its parts is read.
inline constexpr int g5r_kKinJointComplete = 1;

// The deepest chain of coupled joints followed from one joint.
inline constexpr int g5r_kKinCoupledJointDepth = 32;

// Reads one joint object and hands out its joint. With the reference flag
// set (the mechanism refers to a reference mechanism) parts, connectors,
// constraints and the fix-together link are not read. The mechanism is
// needed in Complete mode only (a null one completes nothing); there the out
// joint is the completed one, null when the mechanism has no joint of the
// object's name. Status 0; -1 (and no joint) for a null object or an
// unknown mode.
void g5r_kin_read_joint(int& status, const g5r_SpecObject* object, Kit_Kinematic& kinematic,
                        Kit_SmartPtr<Kit_KinJoint>& out, bool referenceFlag, int mode,
                        Kit_KinMechanism* mechanism);
