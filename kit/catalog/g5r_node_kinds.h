// The kind classifiers of feature-tree nodes, on the pair (catalogue name,
// type number): does the feature produce a point, geometry, a curve, an axis
// line, a plane, a line or an axis system. Answers 1 yes, 0 no, -1 when the
// type alone does not tell (operations and transformations take the kind of
// their inputs). The node caches the answers (g5r_TreeNode).
#pragma once

#include "kit/base/kit_string.h"

enum class g5r_NodeKind { Point, Geometry, Curve, AxisLine, Plane, Line, AxisSystem };

// The answer of a GSMLoft to the geometry classifier depends on its
// attributes: 0 when its spec object has integer "SectionCoupling" and
// "BooleanOperation" values, else 1. The classifier answers this code and
// the caller, who holds the spec object, decides.
constexpr int g5r_kind_by_loft_attributes = 2;

// An unlisted catalogue gives 0; an unlisted type takes its catalogue's
// default (0, or -1 for the geometry kind of "CATBIWDesignCatalogueStartUps.feat").
int g5r_classify_node_kind(g5r_NodeKind kind, const Kit_string& catalogue, int type);
