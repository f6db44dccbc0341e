#pragma once
// Readers of a mechanism's commands and fixed part: one spec object of the
// mechanisms container into a Kit_KinCommand (the value that drives one
// joint) or a Kit_KinFixPart (the part that stays still and the constraint
// that fixes it). Ids come from the entity key table, keyed with the
// mechanisms container's stream; parameters are shared through the
// kinematics object.
//
// Every reader sets status 0 once it has handed out an entity, whatever of
// the object's attributes were missing or unreadable (those leave members
// unset); -1, with a null out value, only when there is no object.

#include "kit/base/kit_smartptr.h"

struct g5r_SpecObject;
class Kit_Kinematic;
class Kit_KinCommand;
class Kit_KinFixPart;
class Kit_KinParameter;
class Kit_Connector;
class Kit_ConnectorPart;

// A command object: "_type", "_value", "_parameter" (a registered parameter
// of parent kind 2) and "_joint" (the driven joint). A command is made anew
// at each reading; the holders ignore one that drives a joint they already
// have driven.
void g5r_kin_read_command(int& status, const g5r_SpecObject* object, Kit_Kinematic& kinematic,
                          Kit_SmartPtr<Kit_KinCommand>& out);

// A fixed-part object: "_fixcst" (the first linked constraint) and
// "_fixpart" (the instance its references designate, else the first linked
// product instance). Out is null when the object gave neither.
void g5r_kin_read_fixed_part(int& status, const g5r_SpecObject* object, Kit_Kinematic& kinematic,
                             Kit_SmartPtr<Kit_KinFixPart>& out);

// The parameter that a parameter object stands for in this kinematics
// object: read, then replaced by the registered one of the same id when
// there is one (`registered` then says true). Status 0 and the parameter;
// -1 and null when it cannot be read. Registers nothing.
void g5r_kin_read_registered_parameter(int& status, const g5r_SpecObject* object,
                                       Kit_Kinematic& kinematic,
                                       Kit_SmartPtr<Kit_KinParameter>& out,
                                       bool* registered = nullptr);

// What a holder's attribute designates, as the fixed-part and sensor
// readers take it: each reference value of the attribute, resolved and read
// under the document number its container gives (a later one replaces an
// earlier one); when none gives a result, the first link of the object to
// a product instance (product kind 8) or connector (kind 4), read under its
// link's document number. Null when the attribute is absent or nothing is
// readable.
Kit_SmartPtr<Kit_ConnectorPart> g5r_kin_read_designated_part(const g5r_SpecObject* object,
                                                             const char* attribute,
                                                             Kit_Kinematic& kinematic);
Kit_SmartPtr<Kit_Connector> g5r_kin_read_designated_connector(const g5r_SpecObject* object,
                                                              const char* attribute,
                                                              Kit_Kinematic& kinematic);
