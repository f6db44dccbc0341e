// The instances a product lists in "_Component", each handed to the
// component reader with its place among the product's children; and the
// instance names that no longer exist in the product a document expected,
// marked as removed documents so the structure walk never opens them.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "kit/product/g5r_v5_component.h"

struct g5r_SpecAttribute;

// Reads one instance object below the node of parentKey at childIndex;
// the merge flag is the caller's and may be changed by the reader.
using g5r_ComponentReader = std::function<int(std::int32_t objectId, const std::string& parentKey,
                                              int childIndex, int& mergeIntoNode)>;

struct g5r_InstanceRead {
    g5r_ProductTree* tree = nullptr;  // the node the component reader fills
    g5r_ProductTree* node = nullptr;  // of the product whose instances are read; may be null
    std::string keyText;
    int* mergeIntoNode = nullptr;  // while not 0, names are not collected
    std::vector<std::string> expectedNames;
    std::string expectedDocumentName;
    g5r_ComponentReader readComponent;
};

// The suffix a removed document's name takes.
inline constexpr const char* g5r_kRemovedFileSuffix = ".REMOVED_FILE";

int g5r_product_read_instances(const g5r_SpecAttribute* components, g5r_InstanceRead& read);
int g5r_product_reread_instances(const g5r_SpecAttribute* components, g5r_InstanceRead& read);
// Marks the names read that are none of the expected ones (and the document
// versions differ) with the removed suffix, and stores every name read in
// the removed-file list of the product's component.
void g5r_product_mark_removed_files(const std::vector<std::string>& expectedNames,
                                    std::vector<std::string>& namesRead, int mergeIntoNode,
                                    const std::string& keyText, g5r_ProductTree* tree,
                                    g5r_ProductTree* node, const std::string& expectedDocumentName);

// The structure walk's test for child `index` of a product: when its entry
// in the product's removed files is marked, the child's paths take the
// removed suffix in place of their extension, its names are completed, and
// true is answered (the document is not to be read).
bool g5r_asm_mark_removed_child(const V5_Component& product, int index, V5_Component& child);
