// The CST infos: the naming passes that give the geometry objects holding a
// feature's results a name built from the features' aliases and a reference
// kind, the feature-info queries on the part's spec objects, and the end of
// the spec layer of a document. They run on the current object table
// (g5r_cgm_table) after the Corresp stream has given every feature its
// geometry id.
#pragma once

#include <cstdint>
#include <string>

struct g5r_SpecObject;

// Wide-character room of a tree-naming path; longer paths are cut.
inline constexpr std::size_t g5r_kCstPathLength = 1255;

// "MMAlias", else "CkeAliasName", else the late type name followed by a dot
// and the instance number when that is above 0.
std::u16string g5r_spec_get_alias_text(const g5r_SpecObject* object);
// "MMAlias", else the late type name followed by a dot and the instance
// number when that is above 0; empty without either.
std::u16string g5r_spec_get_alias_wide(const g5r_SpecObject* object);

// 1 after naming, 0 when the part's spec reader cannot be selected.
int g5r_read_cst_infos();
// The tree naming from the root; 1, 0 without a spec reader.
int g5r_cst_name_tree();
// Names the geometry under a feature and, below it, under every feature of
// its child-id lists, with the path of display names joined by "|". Level
// -1 starts at the root (the reader's second object). Each feature is named
// once, so a cycle of child ids ends.
int g5r_cst_name_subtree(std::int32_t id, int level, const std::u16string& path);
// 1 and the id at index of the object's child-id list; 0 and -1 otherwise.
int g5r_cst_get_feature_infos(std::int32_t id, int index, std::int32_t& child);
// 1 and 2; 0 and -1 without a spec reader or object 2.
int g5r_cst_get_root_feature_infos(std::int32_t& root);
// Ends the spec layer of a document: every spec reader, the document
// references, the current reader, the V4 part; 1.
int g5r_cst_free_infos();
