#pragma once
// Connectors, the kinematic or assembly links to one element of one part:
// a connector object into a Kit_Connector held by the part of its owning
// instance, with the text naming the pointed element, its shape id and its
// synchronisation value. Connectors that point at nothing of their own get
// a publication path ("<instance name>!<publication name>"); constraints
// that name a publication before its connector is read hold a placeholder
// until the real connector replaces it.

#include <cstdint>

#include "kit/base/kit_smartptr.h"
#include "kit/base/kit_string.h"

struct g5r_SpecObject;
class Kit_Connector;
class Kit_Kinematic;

// Connector kind given to a connector that designates its first link's
// object.
inline constexpr int g5r_kConnectorFirstLink = 13;

// Reads a connector object reached under that document number. 0 with the
// connector attached to its part (the one the part holds already when it
// was read before); when the owning instance cannot be reached, the
// unattached connector and -1. The spec reader of the document is current
// afterwards.
void g5r_asm_read_connector(int& status, const g5r_SpecObject* object,
                            const Kit_SmartPtr<Kit_Kinematic>& kinematic,
                            std::int32_t documentNumber, Kit_SmartPtr<Kit_Connector>& connector);

// Publications, two uses.
// With a connector object (connector in hand): sets the connector's
// publication path from its instance's "_PubConnectors", puts the connector
// in the constraint slots whose placeholder waits for that path, and types
// it 13 after its first link when it has one. Status 0.
// Without one (object null): the connector a path names. The first
// connector of the part of that instance name with the whole path (0), or
// none (-1) when the part has none; without such a part a placeholder with
// id familyPosition and the path, and no part (0).
void g5r_asm_read_publications(int& status, const g5r_SpecObject* object,
                               const Kit_SmartPtr<Kit_Kinematic>& kinematic, int familyPosition,
                               Kit_SmartPtr<Kit_Connector>& connector,
                               const Kit_string& publicationPath);
