// Walks over the naming data of the current part's Corresp stream, for the
// resolution of B-rep locations: feature records (a spec object's naming
// keys and geometry) and naming records (parent keys, child keys, owning
// feature record, name, cells). Without a current Corresp reader every
// walk gives nothing; a key without a naming record counts as one with
// empty tables.
#pragma once

#include <cstdint>
#include <string>

#include "kit/product/g5r_brep_name_tree.h"

// The naming keys of the spec object's feature record; empty when none.
g5r_IdList g5r_corresp_feature_keys(std::int32_t specId);

// Whether the naming record of the key exists and is named exactly text.
bool g5r_corresp_block_has_name(std::int32_t key, const std::u16string& text);

// Naming keys a node of a location names (recursive over the node's
// children). Every key and combination pick it makes is taken from the
// budget; once it is spent, nodes name nothing more and widening stops, so
// hostile naming data cannot make one location cost without bound.
g5r_IdList g5r_brep_node_candidates(const g5r_BrepNameNode& node, std::int64_t& budget);
inline constexpr std::int64_t g5r_kBrepResolveBudget = 5'000'000;

// For each feature key f of the spec object in order, f goes to the bucket
// of the first combination equal (as a set) to f's parent keys; the
// buckets concatenated in combination order.
g5r_IdList g5r_corresp_keys_matching_combos(std::int32_t specId, const g5r_IdLists& combos);
// For each non-empty combination, the child keys of its first key whose
// parent keys are exactly the combination.
g5r_IdList g5r_corresp_children_with_parents(const g5r_IdLists& combos);
// Each key that is a feature key of the spec object, else the feature
// keys whose only parent is the key.
g5r_IdList g5r_corresp_map_to_feature_keys(std::int32_t specId, const g5r_IdList& keys);
// Breadth first down single-parent children from the keys: the feature
// keys of the spec object met.
g5r_IdList g5r_corresp_descend_to_feature_keys(std::int32_t specId, const g5r_IdList& keys);
// The child keys of key that have exactly one parent.
g5r_IdList g5r_corresp_single_parent_children(std::int32_t key);
// The keys below key, through single-parent children, that have no such
// child themselves.
g5r_IdList g5r_corresp_leaf_keys(std::int32_t key);
// The first cell of every key whose naming record has cells.
g5r_IdList g5r_corresp_keys_to_cells(const g5r_IdList& keys);
// The first geometry object of the spec object's feature record, or none.
g5r_IdList g5r_corresp_feature_first_geometry(std::int32_t specId);

// Naming walks: the parents of a key, its children, and the spec id of the
// feature record that owns its naming record (-1 when none).
//
// A parent is an element the key's element was made from; a child one made
// from it. A naming record stores its parents: the list the Corresp reader
// keeps as the record's children (a pad face lists the sketch curve it was
// swept from, a solid's face the pad face it took over), and the reader's
// computed parents table holds the records made from it (the spec layer's
// g5r_corresp_block_matches_ids tests parents against that stored list
// too). Read the other way round, a face of a pad named after its sketch
// curve ("(E,pad,0(E,sketch,3))") matches no record in real parts.
g5r_IdList g5r_corresp_parent_keys(std::int32_t key);
g5r_IdList g5r_corresp_child_keys(std::int32_t key);
std::int32_t g5r_corresp_key_feature_spec_id(std::int32_t key);

// Candidate lists are widened at most this many rounds while no feature
// key matches their combinations.
inline constexpr int g5r_kBrepMaxWidening = 64;
