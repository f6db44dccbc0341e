// Walks over the child-id lists of the current spec reader's objects: the
// layer handed down to the children of a feature, and children adopted from
// a linked object.
#pragma once

#include "kit/spec/g5r_spec_object.h"

// Gives every child (and their children), except those without a late type
// name or whose late type name starts with "Feature", graphic properties and,
// when it has none, the object's layer. Nothing for an "AxisSystem". Each
// object is visited once, so a cycle of child ids ends.
void g5r_spec_propagate_layer(g5r_SpecObject* object);

// The objects that the values of `name` of the object linked by value 0 of
// `link` designate become children of the object and stop being children of
// its owner (the last entry of its owner ids). 0 for a null object or link
// attribute, else 1.
int g5r_spec_adopt_linked_children(g5r_SpecObject* object, const g5r_SpecAttribute* link,
                                   const char* name);
