// What the reader frame asks of the product tree by key name while it
// turns the tree into document components: the root's key, a component's
// children and instance name, and the root's paths and placement. A name
// cache, while it exists, keeps the nodes already found.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "kit/base/kit_smartptr.h"
#include "kit/base/kit_transfo.h"
#include "kit/product/g5r_v5_component.h"

// Key name of the product tree's root component, empty without a tree; the
// root is put in the name cache when the cache exists.
void g5r_asm_get_root_name(std::string& name);
// The same, from the cache when it holds the root.
std::string g5r_asm_get_root_name_cached();
// Number of children of the named component; 0 for an empty or unknown
// name or no tree.
int g5r_asm_get_component_child_count_by_name(const std::string& name);
// Key name of child index of the named component (empty when there is
// none); the child is put in the name cache.
void g5r_asm_get_component_name_by_index(std::string& out, const std::string& name, int index);
void g5r_asm_get_component_instance_name(std::string& out, const std::string& name);
// The named component (through the cache as above); null for an empty or
// unknown name or no tree.
const V5_Component* g5r_asm_get_component_by_name(const std::string& name);
// Creates the cache when absent, empties it, puts the root in it and gives
// its name.
void g5r_asm_reset_name_cache(std::string& rootName);
void g5r_asm_free_name_cache();
// Every component's node by key name, from the root down.
void g5r_asm_fill_node_map(std::map<std::string, g5r_ProductTree*>& map);

// The root component's link path or file path with "\\" separators; empty
// for an empty text or no tree.
std::string g5r_asm_get_root_link_path(std::string text);
std::string g5r_asm_get_root_file_path(std::string text);
// The root component's placement (set to the identity first when it has
// none); the identity for an empty text or no tree.
Kit_transfo g5r_asm_get_root_transfo(std::string text);
Kit_transfo g5r_asm_get_root_transfo_ref(const std::string& text);
// Writes the root component's link path and file path to the trace;
// nothing without a tree.
void g5r_asm_log_root_paths();
// Forgets the product tree and the current tree (not freed).
void g5r_product_tree_reset();
// At the end of a read: the root component's link path, else its file
// path, becomes the current file name; nothing without a root name. The
// reader has no need of it: its product walk never changes the current file
// name (the folder of each document goes into the root directory instead),
// and loading the top prototype's document makes its path current again.
void g5r_asm_restore_root_file_name();
