// The product node tree of the kinematics: once the document tree of a
// product is built, its components are mirrored as Kit_KinProduct nodes,
// every part the mechanisms move gets its part number, instance name, file
// name and absolute placement, and the tree hangs under the kinematics
// object as its root part.
#pragma once

#include <string>

#include "kit/base/kit_smartptr.h"
#include "kit/base/kit_transfo.h"

class Kit_Component;
class Kit_Kinematic;
class Kit_KinProduct;

// Attaches the product node tree under the current kinematics object, once
// per kinematics object. status 0 when attached or when there is nothing to
// do (no kinematics object, the tree already attached); -1 when the root
// component is not marked "V5IsRoot".
void g5r_asm_read_product_tree(int& status, const Kit_SmartPtr<Kit_Component>& root);

// One product node for the component and, below it, its sub-products; the
// parts are numbered from counter on in pre-order (the counter is left at
// the last number given). placement is the parent's absolute placement.
// Null when the component is null.
Kit_SmartPtr<Kit_KinProduct> g5r_asm_read_product_node(const Kit_SmartPtr<Kit_Component>& component,
                                                       Kit_Kinematic& kinematics, int& counter,
                                                       const Kit_transfo& placement);

// Removes from each mechanism the laws whose result belongs to another
// mechanism. Always 0.
int g5r_kin_prune_mechanism_laws(Kit_Kinematic& kinematics);

// Prepares the connectors of the parts read from a ".model" file. Always 0.
int g5r_kin_mark_model_connectors(const std::string& path);
