#pragma once
// Arranging the main and the dual value of a dimension: the texts are
// sorted into a tree (value groups, their main texts and their added texts
// left, right, top and bottom), each group is arranged, the dual value is
// put below or to the right of the main value, and the block shift that
// the placement applies after anchoring is returned.

#include "kit/annotations/kit_annotation_text_list.h"
#include "kit/annotations/kit_dimension.h"
#include "kit/base/kit_pnt.h"
#include "kit/base/kit_tree.h"
#include "kit/drawings/g5r_dim_text_tree.h"

using g5r_DimTextTree = Kit_tree<g5r_RM45_corrtext_treestruct>;

// Moves the texts to their arranged places and returns the block shift (x
// along the first text, y across it). position: 1 or 2 dual value below,
// 3 to the right, other values leave the groups over each other. A list
// with fewer than two texts or more than two value texts is left alone.
Kit_vec g5r_dim_dual_value_offset(Kit_AnnotationTextList& texts, double verticalOffset,
                                  int position);
// The shift d in world coordinates, along the main value's box axes.
Kit_vec g5r_dim_dual_offset_to_world(const Kit_Dimension& dimension, const Kit_pnt& k,
                                     const Kit_AnnotationTextList& texts, const Kit_vec& d);

// The index of the n-th text of the type within [first, last], last + 1
// when there are fewer.
int g5r_dim_find_nth_text_of_type(const Kit_AnnotationTextList& texts, int first, int last,
                                  int type, int n);
// The tree of texts first..last (inclusive) of the node kind; null when the
// range is empty or out of the list. The caller owns it.
g5r_DimTextTree* g5r_dim_build_text_tree(Kit_AnnotationTextList& texts, int first, int last,
                                         int kind);

// Tree operations (boxes have kind -1: origin the lower-left corner).
g5r_RM45_corrtext_treestruct g5r_dim_text_tree_box(const g5r_DimTextTree* node);
g5r_RM45_corrtext_treestruct g5r_dim_text_tree_keep_layout(g5r_DimTextTree* node);
g5r_RM45_corrtext_treestruct g5r_dim_text_tree_arrange_group(g5r_DimTextTree* group, double gap);
void g5r_dim_text_tree_arrange_dual(g5r_DimTextTree* root, double gap, double gap2, int position);
void g5r_dim_text_tree_dual_shift(g5r_DimTextTree* root, double verticalOffset, int position,
                                  double gap2);
