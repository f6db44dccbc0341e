// The type tests of a feature-tree node.
#include "kit/catalog/g5r_catalog_name.h"
#include "kit/features/g5r_tree_node.h"

namespace {

// Gives a pointer into the shared table to spare a copy of the text. It holds only until the table
// grows or is cleared, so callers use it at once and don't keep it.
const Kit_string* CatalogNameOf(int index)
{
    const std::vector<Kit_string>& names = g5r_feature_tree_state().catalogNames;
    if (index < 0 || static_cast<std::size_t>(index) >= names.size()) return nullptr;
    return &names[static_cast<std::size_t>(index)];
}

}  // namespace

// A node without a valid catalogue index belongs to no catalogue, so every test built on this one
// answers false for it.
bool g5r_TreeNode::IsOf(const char16_t* catalogue) const
{
    const Kit_string* own = CatalogNameOf(catalogIndex);
    return own != nullptr && g5r_catalog_name_is(*own, catalogue);
}

bool g5r_TreeNode::Is(const char16_t* catalogue, int type) const
{
    // The number is compared first, which spares the name comparison for most nodes that don't
    // match.
    return typeNumber == type && IsOf(catalogue);
}

// The list included below is the one the class declaration expands, so a row added there gets both
// its declaration and its body.
#define G5R_NODE_CATALOG_TEST(name, catalogue) \
    bool g5r_TreeNode::IsFeatOf_##name() const { return IsOf(catalogue); }
#define G5R_NODE_TYPE_TEST(name, catalogue, type) \
    bool g5r_TreeNode::IsFeat_##name() const { return Is(catalogue, type); }
#include "kit/catalog/g5r_node_type_tests.def"
#undef G5R_NODE_CATALOG_TEST
#undef G5R_NODE_TYPE_TEST

// An orderedSet other than 0 or 1 satisfies neither this test nor the next.
bool g5r_TreeNode::IsFeat_GSMTool_Type0() const { return IsFeat_GSMTool() && orderedSet == 0; }

bool g5r_TreeNode::IsFeat_GSMTool_Type1() const { return IsFeat_GSMTool() && orderedSet == 1; }

bool g5r_TreeNode::IsFeat_ProjectedGeometrySet() const
{
    return Is(u"WF2D.feat", 23) || Is(u"WF2D.feat", 36) || Is(u"WF2D.feat", 39);
}

bool g5r_TreeNode::IsFeat_IntersectedGeometrySet() const
{
    return Is(u"WF2D.feat", 37) || Is(u"WF2D.feat", 40);
}

bool g5r_TreeNode::IsFeatOf_Literals_or_CATCompMaterialType() const
{
    return IsOf(u"Literals.feat") || IsFeat_CompMaterialType();
}

void g5r_TreeNode::GetBodyKind(int* kind) const
{
    // The first match decides, and each branch writes *kind, so the pointer must not be null.
    if (IsFeat_HybridBody()) {
        *kind = 3;
    } else if (IsFeat_MechanicalTool()) {
        *kind = 4;
    } else if (IsFeat_GSMTool_Type1()) {
        *kind = 2;
    } else if (IsFeat_GSMTool_Type0()) {
        *kind = 1;
    } else if (IsFeat_MechanicalPart()) {
        *kind = 5;
    } else {
        *kind = 0;
    }
}
