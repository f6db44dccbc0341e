// What the reader frame asks of the feature tree node under the spec
// driver's cursor (g5r_spec_link_state().currentFeatureNode) while it turns
// the tree into document nodes: identity, layer, show state, kinds,
// parameter properties, the axis line's element and the material name; the
// deletion of tree nodes; and the feature names of CGM objects.
#pragma once

#include <cstdint>
#include <map>
#include <memory>

#include "kit/base/kit_properties.h"
#include "kit/base/kit_smartptr.h"
#include "kit/base/kit_string.h"
#include "kit/features/g5r_feature_tree.h"

// Queries on the current node. Without a current node with node data they
// answer -1 (index, layer, show state, key), an empty name, or 0 (kinds).
int g5r_cur_node_get_index();
int g5r_cur_node_get_layer();
Kit_string g5r_cur_node_get_name();
// A container's show value, any other node's visibility state.
int g5r_cur_node_get_show_state();
int g5r_cur_node_is_axis_line();
int g5r_cur_node_is_axis_system();
int g5r_cur_node_is_plane();
int g5r_cur_node_is_line();
// The result key when set, else the node's own key (may be -1).
int g5r_cur_node_get_geometry_key();
int g5r_cur_node_key();

// 0 and the geometry id of the element an axis line is built on (-1 when
// it has none); -1001, id untouched, without a current node or when the
// node is no axis line.
int g5r_cur_node_get_axis_line_element(std::int32_t& id);

// 0 and the parameter's properties under the node's name (null when the
// object is no parameter); -1 without a main spec reader or current node,
// or for a node that is neither a Literals parameter nor a composites
// material type.
int g5r_cur_node_get_parameter_properties(Kit_SmartPtr<Kit_Properties>& properties);

// The name the current node shows for its material, whose shared record is
// named shared: for a String parameter whose value differs from the shared
// name ignoring case, that value; else the shared name. The shared record
// is never renamed: the caller gives the node a copy under this name.
// 1 and the name; 0 (name empty) without a node or without a shared name.
int g5r_cur_node_material_name(const Kit_string& shared, Kit_string& name);

// Destroys the node and nulls the holder; clears the node index entry of
// its spec object unless the id is 0 or less or the node is a
// technological result (which shares its feature's id).
void g5r_tree_node_delete(g5r_TreeNode*& holder);

// Feature names of CGM objects by key, built once per document from the
// tree at the first query; null until then.
std::unique_ptr<std::map<std::uint32_t, Kit_string>>& g5r_feature_name_map();

// Enters the names of the element's subtree: a node's own name, or the
// body or geometrical set name it inherits when it is no wireframe or
// surface geometry of its own. -1001 (the value carries no information).
int g5r_feature_names_collect(g5r_FeatureTree* element, const Kit_string& inherited);
// 0 and the name of the feature that made the object; -1001 with an empty
// name when the object has none, or (name untouched) without a tree.
int g5r_cgm_object_feature_name(std::uint32_t key, Kit_string& name);
