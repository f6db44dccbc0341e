// Knowledgeware relations of a part for the product's bill of material:
// the property walk over the feature tree hands out, for every formula
// whose output is a parameter of another document, the formula written with
// its inputs by name and the output parameter's properties. And the display
// properties (type, backslash-joined name path, value) of a parameter.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "kit/base/kit_properties.h"
#include "kit/base/kit_smartptr.h"
#include "kit/base/kit_string.h"
#include "kit/base/kit_uuid.h"
#include "kit/features/g5r_feature_tree.h"

struct g5r_SpecReference;

// One knowledgeware relation.
struct g5r_ProductProps {
    Kit_string formula;
    std::vector<int> inputIds;
    std::int32_t outputId = 0;
    Kit_SmartPtr<Kit_Properties> output;
};

// Relations by output id; a later relation of the same output replaces the
// earlier one (which is destroyed).
using g5r_RelationMap = std::map<std::int32_t, std::unique_ptr<g5r_ProductProps>>;

// The document (spec stream id) a reference's link names, from the layer
// that knows the document's links; unset answers -1 (document unknown).
struct g5r_RelationServices {
    std::function<std::int32_t(const g5r_SpecReference&)> documentOf;

    void reset() { documentOf = nullptr; }
};
g5r_RelationServices& g5r_relation_services();

// The 16 bytes of a link's UUID as the document's link table stores them
// (its four words big-endian), to look the linked document up by them.
std::array<std::uint8_t, 16> g5r_link_uuid_bytes(const Kit_UUID& uuid);

// Walks the tree from the element (null walks nothing), setting the tree
// cursor on each element, and keeps every relation whose output is a
// reference. 0.
int g5r_tree_walk_properties(g5r_FeatureTree* element, g5r_RelationMap& map);

// Reads the relation of the node under the tree cursor into a new record:
// 0 (keep 1 when its output is a reference of another document), or -1001
// when a reference's document is unknown. Input properties are appended to
// the table when one is given.
int g5r_relation_read(std::unique_ptr<g5r_ProductProps>& record,
                      std::vector<Kit_SmartPtr<Kit_Properties>>* table, std::uint8_t& keep);

// The display properties of the object of an id: state -1 undecided, 0
// nothing found, 1 filled. With the tree flag the names come from the
// feature tree (the path stops at the part); without, from the spec
// objects' display names (the path stops at the top owner). 0, or -1001
// for an id outside the node index or, off the tree, without an object.
int g5r_parameter_build_properties(std::int32_t id, const Kit_string& attribute, int& state,
                                   Kit_SmartPtr<Kit_Properties>& properties, int treeFlag);

// Owner chains longer than this end the name path (cycle guard).
inline constexpr int g5r_kParameterPathMaxDepth = 256;
