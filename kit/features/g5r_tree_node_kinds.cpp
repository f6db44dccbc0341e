// The kind classifiers of a feature-tree node, cached in the node.
#include "kit/features/g5r_tree_node.h"

// The answer is kept per node, so a later change of catalogIndex or typeNumber does not refresh
// it. An answer of -1 leaves the cache unset, and the next call asks again.
int g5r_TreeNode::Classify(int& cache, g5r_NodeKind kind)
{
    if (cache != -1) return cache;
    cache = g5r_classify_node_kind(kind, GetCatalogName(), typeNumber);
    return cache;
}

int g5r_TreeNode::IsPointKind() { return Classify(pointKind, g5r_NodeKind::Point); }
int g5r_TreeNode::IsCurveKind() { return Classify(curveKind, g5r_NodeKind::Curve); }
int g5r_TreeNode::IsAxisLineKind() { return Classify(axisLineKind, g5r_NodeKind::AxisLine); }
int g5r_TreeNode::IsPlaneKind() { return Classify(planeKind, g5r_NodeKind::Plane); }
int g5r_TreeNode::IsLineKind() { return Classify(lineKind, g5r_NodeKind::Line); }
int g5r_TreeNode::IsAxisSystemKind() { return Classify(axisSystemKind, g5r_NodeKind::AxisSystem); }

int g5r_TreeNode::IsGeometryKind()
{
    if (geometryKind != -1) return geometryKind;
    int answer = g5r_classify_node_kind(g5r_NodeKind::Geometry, GetCatalogName(), typeNumber);
    // This value is a request to look at the spec object, not an answer; stored as it is, it would
    // be returned as the kind from then on.
    if (answer == g5r_kind_by_loft_attributes) answer = LoftGeometryKind();
    geometryKind = answer;
    return answer;
}

int g5r_TreeNode::IsSurfaceKind()
{
    const int geometry = IsGeometryKind();
    const int point = IsPointKind();
    const int curve = IsCurveKind();
    // Undetermined wins over a plain no: geometry 0 with curve -1 gives -1, not 0.
    if (geometry == -1 || point == -1 || curve == -1) return -1;
    return geometry == 1 && point == 0 && curve == 0 ? 1 : 0;
}
