// Connection trees: the weld and fastener objects a product component's
// "_RepresentedBy" reaches, each a tree of nodes with the names of what it
// joins and the paths of the components it names. Nodes are shared between
// trees by holds: releasing a node with holds left only drops one.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "kit/base/kit_uuid.h"
#include "kit/product/g5r_v5_component.h"

struct g5r_ConnectionNode {
    g5r_ConnectionNode();

    std::uint8_t hasExtraNames = 0;
    std::int32_t objectId = -1;
    std::int32_t key = -1;  // 0 for the root, then in reading order
    std::int32_t childCount = 0;
    std::int32_t objectNumber = -1;
    std::string name;
    std::string alias;
    std::string targetLinkPath;
    std::string targetFilePath;
    std::vector<std::string> linkNames;
    std::vector<std::string> componentPaths;
    Kit_UUID uuid;
    std::unique_ptr<g5r_ComponentGraphics> graphics;
    std::int32_t useCount = 0;
};

// Reads the tree rooted at the object and appends it to the component
// (without a component the tree is dropped). 0.
int g5r_conn_read_tree(V5_Component* component, std::int32_t objectId);
// The root ("_hasConnections", entries named CONNECTION... skipped) and an
// inner node ("_Connections", "_Links", "_UserAlias"). 0, also for a
// missing object.
int g5r_conn_read_root(g5r_ConnectionTree& tree, std::int32_t objectId, std::int32_t parentKey,
                       int childIndex, std::int32_t& keyCounter);
int g5r_conn_read_node(g5r_ConnectionTree& tree, std::int32_t objectId, std::int32_t parentKey,
                       int childIndex, std::int32_t& keyCounter);
// The component a linked object's "_TechnoPath" names: the text after
// "Components" and its first ":", before the first "!"; empty when none.
std::string g5r_conn_component_path(const std::string& technoPath);
// The node of the tree with that key; null when none.
g5r_ConnectionNode* g5r_conn_find_node(g5r_ConnectionTree& tree, std::int32_t key);
void g5r_conn_node_release(g5r_ConnectionNode** slot);
void g5r_conn_tree_free(g5r_ConnectionTree*& tree);
