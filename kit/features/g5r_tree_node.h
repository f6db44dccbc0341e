// A node of a part's feature tree: one spec object that the tree shows (a
// body, a geometrical set, a feature, a sketch, a parameter...) or a
// grouping node. The feature-tree builder fills the identity members, later
// passes refine the rest, the V5 reader turns the nodes into document nodes.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "kit/base/kit_rgb.h"
#include "kit/base/kit_string.h"
#include "kit/catalog/g5r_node_kinds.h"

// The catalogue names of the nodes of the document being read; a node holds
// the index of its name. Cleared by reset() at the start and end of a read.
struct g5r_FeatureTreeState {
    std::vector<Kit_string> catalogNames;

    void reset();
};

g5r_FeatureTreeState& g5r_feature_tree_state();

class g5r_TreeNode {
public:
    g5r_TreeNode() = default;
    virtual ~g5r_TreeNode() = default;
    g5r_TreeNode(const g5r_TreeNode&) = default;
    g5r_TreeNode& operator=(const g5r_TreeNode&) = default;

    void SetName(Kit_string text) { name = std::move(text); }
    Kit_string GetName() const { return name; }
    void SetColor(Kit_RGB value) { color = value; }

    // Stores the index of the name in the table of catalogue names, adding
    // the name when the table lacks it (exact comparison, case kept).
    void SetCatalogName(Kit_string catalogue);
    // The table's entry at the catalogue index; an empty text when unset.
    Kit_string GetCatalogName() const;

    // 1 when the feature is built in an assembly's context: its "Context"
    // integer (or its type object's) is 1, or its "OffsetContext",
    // "DraftContext" or "CloseContext" integer is 4. Cached; 0 when the spec
    // object is missing.
    int IsInContext();

    // Type tests: the node's catalogue name and type number against one
    // catalogue and type (or any type of the catalogue).
#define G5R_NODE_CATALOG_TEST(name, catalogue) bool IsFeatOf_##name() const;
#define G5R_NODE_TYPE_TEST(name, catalogue, type) bool IsFeat_##name() const;
#include "kit/catalog/g5r_node_type_tests.def"
#undef G5R_NODE_CATALOG_TEST
#undef G5R_NODE_TYPE_TEST
    // "MechMod.feat" 77 (GSMTool) with the ordered-set flag 0, or 1.
    bool IsFeat_GSMTool_Type0() const;
    bool IsFeat_GSMTool_Type1() const;
    // "WF2D.feat" 23, 36 or 39.
    bool IsFeat_ProjectedGeometrySet() const;
    // "WF2D.feat" 37 or 40.
    bool IsFeat_IntersectedGeometrySet() const;
    // Any type of "Literals.feat", or IsFeat_CompMaterialType().
    bool IsFeatOf_Literals_or_CATCompMaterialType() const;
    // A node that groups a part, body or geometrical set.
    bool IsContainerNode() const;
    // "WF2D.feat" 11.
    bool IsFeat_SketchSupport() const;
    // "WF2D.feat" 8 and 9: the horizontal and vertical axis directions of a
    // sketch.
    bool IsFeat_2DAxis_HDirection() const;
    bool IsFeat_2DAxis_VDirection() const;
    // "WF2D.feat" 27 or 43: 3D geometry imported into a sketch.
    bool IsFeat_Imported3DGeometry() const;
    // Any type of the four composites catalogues.
    bool IsFeat_CompositesFeature() const;

    // Kind classifiers: 1 yes, 0 no, -1 undetermined. Each answer is kept in
    // its cache member and worked out only while that holds -1.
    int IsPointKind();
    int IsGeometryKind();
    int IsCurveKind();
    int IsAxisLineKind();
    int IsPlaneKind();
    int IsLineKind();
    int IsAxisSystemKind();
    // Not cached: -1 when geometry, point or curve is -1; 1 for geometry that
    // is neither point nor curve; else 0.
    int IsSurfaceKind();
    // 3 HybridBody, 4 MechanicalTool, 2 ordered and 1 plain geometrical set,
    // 5 MechanicalPart, else 0.
    void GetBodyKind(int* kind) const;

    // Members in the order the builder and the passes know them; see the
    // feature-tree passes for their writers.
    Kit_string name;
    int geometryTag = -1;
    int resultTag = -1;
    int importedTag = -1;
    int resultObject = -1;
    int specObject = -1;
    int activity = -1;
    int secondActivity = -1;
    int newActivity = -1;
    int visibilityClass = -1;
    Kit_RGB color;
    int catalogIndex = -1;
    int typeNumber = -1;
    int resultFlag = -1;
    int showState = -10;
    int relatedFeature = -1;
    int inWorkState = -1;
    std::uint8_t orderedSet = 0;
    int geometryKind = -1;
    int curveKind = -1;
    int pointKind = -1;
    int inContext = -1;
    int layer = -1;
    int axisLineKind = -1;
    int planeKind = -1;
    int lineKind = -1;
    int axisSystemKind = -1;
    std::uint8_t visualGroup = 0;
    int graphicValue1 = 0;
    int graphicValue2 = 0;
    int graphicValue3 = -1;
    int referencedContainer = 0;
    // Set to 1 on the nodes of annotation planes by the visibility step.
    int annotationPlane = -1;

private:
    bool Is(const char16_t* catalogue, int type) const;
    bool IsOf(const char16_t* catalogue) const;
    int Classify(int& cache, g5r_NodeKind kind);
    // The GSMLoft answer of the geometry classifier, from its spec object.
    int LoftGeometryKind() const;
};
