/*
 * Answers yes-or-no questions about a feature-tree node from its catalogue's name and type number.
 * g5r_tree_node_catalog_name turns the node's index into the name that the tests take; a bad index
 * gives an empty name, for which every test here answers false.
 */
#include "kit/spec/g5r_tree_node_catalog.h"

namespace {

const char* const kWireframe2D = "WF2D.feat";

}  // namespace

std::string g5r_tree_node_catalog_name(const std::vector<std::string>& table,
                                       std::int32_t catalogueIndex)
{
    // An index the table does not hold names no catalogue.
    if (catalogueIndex < 0 || static_cast<std::size_t>(catalogueIndex) >= table.size()) {
        return {};
    }
    return table[static_cast<std::size_t>(catalogueIndex)];
}

bool g5r_is_feat_2daxis_hdirection(const std::string& catalogue, std::int32_t type)
{
    return catalogue == kWireframe2D && type == 8;
}

bool g5r_is_feat_2daxis_vdirection(const std::string& catalogue, std::int32_t type)
{
    return catalogue == kWireframe2D && type == 9;
}

bool g5r_is_feat_sketch_support(const std::string& catalogue, std::int32_t type)
{
    return catalogue == kWireframe2D && type == 11;
}

bool g5r_is_feat_imported_3d_geometry(const std::string& catalogue, std::int32_t type)
{
    // Two type numbers count as imported geometry, while the other tests on this catalogue accept
    // one each.
    return catalogue == kWireframe2D && (type == 27 || type == 43);
}

bool g5r_is_feat_composites_feature(const std::string& catalogue)
{
    for (const char* name : {"CATCompositesFeaturesStartUps.feat", "CATCoFeaturesStartUps.feat",
                             "CATCoAnalysisFeat.feat", "CATCoFeaturesHF16SP4StartUps.feat"}) {
        // Compares the whole text, since the left side is a std::string; no prefix or path is
        // stripped.
        if (catalogue == name) {
            return true;
        }
    }
    return false;
}
