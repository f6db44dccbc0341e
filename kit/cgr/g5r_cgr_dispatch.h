// The scene graph of a CGR stream: a depth-first sequence of node records,
// each led by its type byte; group records declare children, whose records
// follow, and may reuse subtrees read before (instancing by reference key).
#pragma once

#include <cstdint>
#include <vector>

#include "kit/cgr/g5r_cgr_reader.h"

// Reads the record at the cursor (and, for a group, its children) into the
// reader's tree under `parent` (null for the stream's first record) at slot
// `index`. 0 when a record was read, 1 when the type byte is not a node
// type, 2 when the end record (type 0) ended the scene graph, here or among
// the children of the record read.
int g5r_cgr_read_node(g5r_CgrReader& reader, g5r_CgrTree* parent, std::int32_t index,
                      std::int32_t& records);
// Puts a node read into the reader's tree: the stream's first record (or a
// node without parent) becomes the root's value and is not indexed; any
// other becomes child `index` of `parent`, entered in the offset index and,
// in index or colour mode, in the geometry index under its non-zero key,
// each time only when its offset or key is not there yet.
void g5r_cgr_attach_node(g5r_CgrReader& reader, const g5r_CgrNodePtr& node, g5r_CgrTree* parent,
                         std::int32_t records, std::int32_t index, g5r_CgrTree*& out);
// A group header and its body: the declared child count (-1 when the body
// declares none). With a null node the bytes are read and nothing is kept.
int g5r_cgr_read_group_header(g5r_CgrReader& reader, Pcgrr::Cgr_node* node,
                              std::int32_t& childCount);
// Registers a group's (or record tail's) reference keys at an offset: a key
// seen before is queued as a pending instance.
int g5r_cgr_register_reference_keys(g5r_CgrReader& reader, const std::vector<std::int32_t>& keys,
                                    std::int32_t offset);
// The next pending instance: 0 with its tree node, -1001 when its subtree
// cannot be found, -1003 when no key is pending.
int g5r_cgr_next_instance(g5r_CgrReader& reader, g5r_CgrTree*& found);
// Fills slot `index` of a group with a pending instance: 0 (filled, or left
// empty for an instance that cannot be found), -1003 when the child is to
// be read from the stream.
int g5r_cgr_try_instance_child(g5r_CgrReader& reader, g5r_CgrTree* group, std::int32_t index);

// Whether a node type carries a geometry record.
bool g5r_cgr_is_geometric_type(std::int32_t type);
bool g5r_cgr_is_group_type(std::int32_t type);

// Payload decoders of the node types without geometry of their own.
int g5r_cgr_read_skipped_97(g5r_CgrReader& reader, Pcgrr::Cgr_node* node);
int g5r_cgr_read_skipped_104(g5r_CgrReader& reader, Pcgrr::Cgr_node* node);
int g5r_cgr_read_skipped_116(g5r_CgrReader& reader, Pcgrr::Cgr_node* node);
// Type 115: a set of points.
int g5r_cgr_read_point_set(g5r_CgrReader& reader, Pcgrr::Cgr_node* node);
