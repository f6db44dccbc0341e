#pragma once
// Parameter nodes of a component: the parameters and parameter sets its
// document's root object lists, each parameter a metadata node whose data
// id is the parameter's spec object, each set a grouping node.

#include <cstdint>

#include "kit/base/kit_smartptr.h"
#include "kit/base/kit_status.h"

class Kit_Component;
class Kit_Node;
class Kit_Object;

// The node of the parameter or parameter set of spec object id of the
// current spec reader, under parent; a set's members come first, then the
// set is attached (a set without members gives no node). A set met again
// inside itself is left out and reported. 0; -1001 when the object's type
// does not read; 0 and nothing for an id that names no object.
int g5r_add_literal_nodes(const Kit_SmartPtr<Kit_Component>& component, std::int32_t id,
                          const Kit_SmartPtr<Kit_Node>& parent);

// Marks a metadata node as standing for the parameter its data id names
// ("V5Parameter"), for g5r_read_parameter_node.
void g5r_mark_parameter_node(Kit_Node& node);

// The parameter a metadata node stands for, read again from the main spec
// reader of the open document (a product's, or a part's), as a parameter
// metadata named after the node. 0; -1003 when the node is not one of
// g5r_add_literal_nodes ("V5Parameter") or its object is no parameter; -1000 for a document that is neither a product nor a part;
// -1001 without its main spec reader. The current spec reader stays.
Kit_ErrorStatus g5r_read_parameter_node(const Kit_Node& node, Kit_SmartPtr<Kit_Object>& out);
