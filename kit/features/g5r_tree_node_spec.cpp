// The questions a node answers from its spec object.
#include "kit/features/g5r_tree_node.h"

int g5r_TreeNode::LoftGeometryKind() const { return 1; }
