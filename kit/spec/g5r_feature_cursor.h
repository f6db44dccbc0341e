// The cursor through which the reader walks the feature tree: moves to the
// parent, the first child and the next sibling. Each answers 0 when it
// moved and -1 when it did not, leaving the cursor where it was.
#pragma once

int g5r_cur_node_to_parent();
int g5r_cur_node_to_first_child();
int g5r_cur_node_to_next_sibling();
