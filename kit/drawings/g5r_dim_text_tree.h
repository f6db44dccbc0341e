#pragma once
// The node of the tree into which the text placement sorts the value texts
// of a dimension (main and dual value groups, their main and added texts),
// and which it arranges before it moves each text to its place.

#include "kit/base/kit_pnt.h"

class Kit_AnnotationText;

struct g5r_RM45_corrtext_treestruct {
    // Bottom-left corner of the text's outer box; zero in group nodes.
    Kit_pnt origin;
    // How far the arrangement moves this node (and so everything below it).
    Kit_pnt displacement;
    // 0 root, 1 value group, 2 main texts of a group, 3 added text, 4 main
    // text; -1 for a computed box.
    int kind = 0;
    double width = 0.0;
    double height = 0.0;
    // The text of a leaf, not owned; null in group nodes.
    Kit_AnnotationText* text = nullptr;
};
