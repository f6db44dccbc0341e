#pragma once
// Readers of a product's mechanisms and speed/acceleration sensors into the
// process-wide kinematics object. A mechanism gathers its joints, commands,
// fixed part, time parameter and the root product's laws; a sensor measures
// a point of a part and is held by the mechanism it names.
//
// Readers return 0 once they have done their work (missing attributes and
// failed sub-reads leave members unset); -1 only without an object or a
// kinematics object to read into.

#include "kit/base/kit_smartptr.h"
#include "kit/base/kit_status.h"

struct g5r_SpecObject;
class Kit_Kinematic;
class Kit_KinMechanism;

// Modes of g5r_kin_read_mechanism.
enum g5r_KinMechanismMode : int {
    // Creates and fills a mechanism (or hands out the registered one of the
    // same id).
    g5r_kKinMechanismCreate = 0,
    // Completes the given, registered mechanism with what a sub-product's
    // document adds to its joints and fixed part.
    g5r_kKinMechanismComplete = 1,
};

// The marker in "_version" after which the text names a reference
// mechanism.
inline constexpr const char* g5r_kKinRefMechMarker = "@RefMechUUID";

// One mechanism object. In create mode `mechanism` is handed out; in
// complete mode it must be given (-1 when null).
Kit_StatusValue g5r_kin_read_mechanism(const g5r_SpecObject* object,
                                       const Kit_SmartPtr<Kit_Kinematic>& kinematic,
                                       Kit_SmartPtr<Kit_KinMechanism>& mechanism, int mode);

// One sensor object, attached to the mechanism its "_Mechanism" names; a
// sensor naming none is read and dropped.
Kit_StatusValue g5r_kin_read_sensors(const g5r_SpecObject* object,
                                     const Kit_SmartPtr<Kit_Kinematic>& kinematic);

// Every mechanism and sensor of the current document's mechanisms
// container into the kinematics object, which is created (with a new
// entity key table) when null. 0.
Kit_StatusValue g5r_kin_read_all_mechanisms(Kit_SmartPtr<Kit_Kinematic>& kinematic);
