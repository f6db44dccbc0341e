// The catalogue tests of a feature-tree node that decide how the node is
// shown: its start-up catalogue's name and type number against the 2D axis
// directions, sketch supports, imported 3D geometry and composites
// features. The feature-tree node keeps a catalogue index into the
// catalogue-name table and its type number; it answers these through the
// functions below. Names compare exactly (case and length).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The catalogue name of an index: empty for -1 (or an index outside the
// table), else a copy of the entry.
std::string g5r_tree_node_catalog_name(const std::vector<std::string>& table,
                                       std::int32_t catalogueIndex);

bool g5r_is_feat_2daxis_hdirection(const std::string& catalogue, std::int32_t type);
bool g5r_is_feat_2daxis_vdirection(const std::string& catalogue, std::int32_t type);
bool g5r_is_feat_sketch_support(const std::string& catalogue, std::int32_t type);
bool g5r_is_feat_imported_3d_geometry(const std::string& catalogue, std::int32_t type);
// Any type number of the four composites catalogues.
bool g5r_is_feat_composites_feature(const std::string& catalogue);
