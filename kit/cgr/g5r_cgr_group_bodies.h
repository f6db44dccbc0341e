// The bodies that end a group record: the placement body (selector 0), with
// the group's placement matrix and child count, and the appearance body
// (selector 1), which adds a rendering appearance: a Kit_material with its
// numbers and an optional texture picture.
#pragma once

#include <cstdint>
#include <vector>

#include "kit/cgr/g5r_cgr_reader.h"

// Both answer 1 when the record marker reports the end of the data, else 0.
// A null node reads the same bytes and keeps nothing.
int g5r_cgr_read_group_placement_body(g5r_CgrReader& reader, Pcgrr::Cgr_node* node, int skip,
                                      std::int32_t word, std::int32_t& childCount,
                                      std::int32_t type, std::vector<std::int32_t>& keys);
int g5r_cgr_read_group_appearance_body(g5r_CgrReader& reader, Pcgrr::Cgr_node* node, int skip,
                                       std::int32_t word, std::int32_t& childCount,
                                       std::int32_t type, std::vector<std::int32_t>& keys);

// The signature record that group bodies of type 112 and drawing records end
// with, checked against the reader's signature table.
int g5r_cgr_read_signature_record(g5r_CgrReader& reader, bool withStream);
void g5r_cgr_remember_signature(g5r_CgrReader& reader, std::int32_t type);
void g5r_cgr_forget_signature(g5r_CgrReader& reader, std::int32_t type);
