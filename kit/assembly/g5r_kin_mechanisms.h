#pragma once
// Readers of a product's mechanisms and speed/acceleration sensors into the
// process-wide kinematics object. A mechanism gathers its joints, commands,
// fixed part, time parameter and the root product's laws; a sensor measures
// a point of a part and is held by the mechanism it names.
//
// Readers set status 0 once they have done their work (missing attributes
// and failed sub-reads leave members unset); -1 only without an object to
// read (or, to complete, a mechanism).

#include "kit/base/kit_smartptr.h"

struct g5r_SpecObject;
class Kit_Kinematic;
class Kit_KinMechanism;

// Modes of g5r_kin_read_mechanism.
// Create: makes and fills a mechanism, or hands out the registered one of
// the same id.
inline constexpr int g5r_kKinMechanismCreate = 0;
// Complete: the given, registered mechanism takes what a sub-product's
// document adds to its joints and fixed part.
inline constexpr int g5r_kKinMechanismComplete = 1;

// The marker in "_version" after which the text names a reference
// mechanism.
inline constexpr const char* g5r_kKinRefMechMarker = "@RefMechUUID";

// One mechanism object. In Create mode `mechanism` is handed out (not
// registered: g5r_kin_read_all_mechanisms registers it); in Complete mode it
// must be given.
void g5r_kin_read_mechanism(int& status, const g5r_SpecObject* object, Kit_Kinematic& kinematic,
                            Kit_SmartPtr<Kit_KinMechanism>& mechanism, int mode);

// One sensor object, attached to the mechanism its "_Mechanism" names; a
// sensor naming none is read and dropped.
void g5r_kin_read_sensors(int& status, const g5r_SpecObject* object, Kit_Kinematic& kinematic);

// Every mechanism and sensor of the current document's mechanisms
// container into the kinematics object, which is created (with a new
// entity key table) when null. Status 0.
void g5r_kin_read_all_mechanisms(int& status, Kit_SmartPtr<Kit_Kinematic>& kinematic);
