// Queries on the current CGM reader's object table for the readers above
// the stream decoder: an object by key or by table index, its name, its
// spec role, and the bodies of the part's body list. The lists themselves
// (bodies, wires, shells, free vertices, the owner of each) are filled by
// g5r_cgm_scan_part_lists after the stream's inventory.
#pragma once

#include <cstdint>

#include "kit/base/kit_string.h"
#include "kit/cgm/g5r_cgm_reader.h"

// The record of the key in the current reader, null without a reader or for
// an absent key.
g5r_CgmObject* g5r_cgm_find_object(std::int32_t key);
// The key of the record at a table index; -1 without a reader or for an
// index outside the table.
std::int32_t g5r_cgm_get_object_key(std::int32_t index);
// The object's name, empty for an absent key or an unnamed object.
Kit_string g5r_cgm_object_name(std::int32_t key);

// Spec roles of bodies, answered only once the document's feature-tree data
// is available (false before): 1 an axis system, 2 and 3 two further roles.
bool g5r_cgm_is_axis_system_object(std::int32_t key);
bool g5r_cgm_object_spec_role_is_2(std::int32_t key);

// The n-th body of the body list that is read (a shown one, or a hidden one
// too when the hidden-entities read option is 0 or more): 0, with out
// filled and the body made the current object; -1005 when there is none.
int g5r_cgm_select_listed_body(std::int32_t n, g5r_CgmLink& out);
// Whether a body selected from the list is an axis system.
bool g5r_cgm_listed_body_is_axis_system(const g5r_CgmLink& body);
// Whether the key is in the body list with that spec role.
bool g5r_cgm_listed_object_spec_role_is_2(std::int32_t key);
bool g5r_cgm_listed_object_spec_role_is_3(std::int32_t key);

// What the part's scan lists of the reader's objects: every body with its
// state; the wires (502), shells (520) and free vertices (524) under the
// bodies that are scanned (shown or hidden ones, all of them when
// translateAgain is not 1) and under every axis-system object, each with the
// state of what it was found under, which it takes; and the owner of each.
// A shell with the axis-system role is named (its own name, or "Axis_n° "
// and its key) and counted. hiddenMode 1 shows what the scan lists. The
// lists grow: the scan runs once per reader.
void g5r_cgm_scan_part_lists(g5r_CgmReader& reader, int translateAgain, int hiddenMode);

// Records that come from an object consumed by a feature (owner state 2) go
// to layer 999 when objects are translated once only (translateAgain not
// 1): kinds 37, 120 and 222 (others are left). 0; -1001 for an owner key of
// 0 or less or not in the current reader.
int g5r_cgm_mark_owner_records(std::int32_t owner, std::int32_t kind, void* record,
                               int translateAgain);
