// The component reader: one product object of the open document's spec
// stream becomes a V5_Component of the product tree, with its key name,
// identifiers, position, representations, document link and properties,
// placed in the tree; then what lies below it is read (its instances, or
// the reference product it takes its components from).
#pragma once

#include <cstdint>
#include <string>

#include "kit/product/g5r_v5_component.h"

struct g5r_SpecObject;

// Reads product object objectId below (or, for the root product with an
// empty parentKey, into) tree. componentCounter is the document read's
// counter (-1 before its root product); mergeIntoNode is the caller's flag,
// 1 while a reference product is read into its instance's node; text is
// passed on to the instance readers. 1 when the component was read before
// or the object does not exist, 0 otherwise (also when parentKey names no
// node: nothing is added then).
int g5r_product_read_components(g5r_ProductTree* tree, const std::string& documentPath,
                                const std::string& foundPath, std::int32_t objectId,
                                std::string parentKey, int childIndex,
                                std::int32_t& componentCounter, int& mergeIntoNode,
                                std::string& text);

// 1 and the reference product's id when the product takes its components
// from a reference product kept in the document; 0 otherwise.
int g5r_product_read_assembly(const g5r_SpecObject* product, std::int32_t& referenceId);

// Resolves the shapes of the component's representations and its own
// document link; savedPath and savedFilePath are those of the document
// being read.
int g5r_asm_resolve_product_links(g5r_ProductTree* node, V5_Component& component,
                                  const g5r_SpecObject* object, const std::string& savedPath,
                                  const std::string& savedFilePath, int keepLinkPath);

// The link path and file path of the component's stored document reference
// (referenceId), looked for on disk from the folders of the read. 1.
int g5r_asm_resolve_component_link(const std::string& savedPath, const std::string& savedFilePath,
                                   V5_Component& component, const g5r_SpecObject* object);

// Places a product that lists no instances at target (a node that may hold
// a record already); one that links to another product document and takes
// an empty node is split into the product and, below it, its link.
int g5r_asm_attach_leaf_component(g5r_ProductTree* target, V5_Component* component,
                                  const std::string& documentPath, const std::string& foundPath);

// Carries the node's record's read flag and a copy of its position over to
// the component that replaces it. 0.
int g5r_asm_take_over_node(g5r_ProductTree* node, V5_Component& component);

// The properties of a component read from its spec object: visibility,
// colour, activation, bill-of-material texts, user properties (through the
// read's parameter texts), connection trees, update mark, instance and
// reference product names, some taken from the parent node.
void g5r_product_read_properties(g5r_ProductTree* ownNode, V5_Component& component,
                                 const g5r_SpecObject* object, g5r_ProductTree* parentNode,
                                 const std::string& documentPath, const int& mergeIntoNode);
