#pragma once
// The formatter of a dimension's value text and the operations it builds
// the text's piece tree with: creating and measuring pieces, arranging two
// trees beside or under each other, moving, searching, comparing and
// re-boxing them. Trees are Kit_GrDimTextTree nodes; an operation that
// returns a new node gives it to the caller, and an operation that takes a
// tree into a group gives it to the group.

#include "kit/base/kit_info.h"
#include "kit/base/kit_pnt.h"
#include "kit/base/kit_smartptr.h"
#include "kit/base/kit_string.h"
#include "kit/text/kit_gr_dim_text.h"

struct g5r_V4Element;

// Where Arrange puts the second tree against the first.
enum g5r_DimArrangement : int {
    kDimArrangeRightAtMiddle = 1,  // bottom at the first's middle
    kDimArrangeRightRaised = 2,    // top half a leaf above the middle
    kDimArrangeAbove = 3,          // centred
    kDimArrangeBelow = 4,          // centred
    kDimArrangeLeft = 5,           // centred
    kDimArrangeRight = 6,          // centred
    kDimArrangeBelowLeftAligned = 7,
    kDimArrangeLeftOfValue = 8,       // centred on the first's value piece
    kDimArrangeRightOfValue = 9,      // centred on the first's value piece
    kDimArrangeLeftOfFraction = 10,   // centred on a fraction value, else its bottom
    kDimArrangeRightBottoms = 11,     // bottoms aligned
    kDimArrangeBelowUnderValue = 12,  // second's value centred under the first's
};

class g5r_DimValueFormatter {
public:
    g5r_DimValueFormatter() = default;
    g5r_DimValueFormatter(const g5r_DimValueFormatter&) = delete;
    g5r_DimValueFormatter& operator=(const g5r_DimValueFormatter&) = delete;
    // Deletes the text tree.
    ~g5r_DimValueFormatter();

    // A measured leaf with the default width ratio, font and scale ratio.
    Kit_GrDimTextTree* NewPiece(int kind, const Kit_string& text, double height) const;
    // A measured leaf with the default scale ratio.
    Kit_GrDimTextTree* NewStyledPiece(int kind, const Kit_string& text, double height,
                                      double widthRatio, const Kit_string& font) const;
    // The piece's width: the character box of its text in its style. Always 0.
    static int MeasurePiece(Kit_GrDimText& piece);

    // A new group of the kind holding first then second, the second moved
    // by the arrangement code (its gap recorded on it). Without a first tree
    // the group's entry 0 is empty and entry 1 the second. Without a second
    // tree the keep flag adds an empty entry. Null when both are missing.
    static Kit_GrDimTextTree* Arrange(Kit_GrDimTextTree* first, Kit_GrDimTextTree* second, int code,
                                      int kind, double gap, bool keepEmpty);
    // Moves the new tree beside the node by the code and adds it (or an
    // empty entry) as a further child of the node's parent, whose box grows
    // over it. 0; -1 with nothing done when the node has no parent.
    static int AppendBeside(Kit_GrDimTextTree* node, Kit_GrDimTextTree* tree, int code, double gap);
    // Adds the vector to the box corner of every piece. Always 0.
    static int Translate(const Kit_vec& vector, Kit_GrDimTextTree* tree);
    // The first node of the kind, pre-order; null when there is none.
    static Kit_GrDimTextTree* FindKind(int kind, Kit_GrDimTextTree* tree);
    // Follows the first children down; null for a null tree or an empty
    // first entry on the way.
    static Kit_GrDimTextTree* FirstLeaf(Kit_GrDimTextTree* tree);
    // 1 when both trees have the same texts in the same shape, else 0.
    static int SameTexts(const Kit_GrDimTextTree* a, const Kit_GrDimTextTree* b);
    // Each node down to the depth (-1 for all) takes the union of its
    // children's boxes, grown by its frame margins. Always 0.
    static int RecomputeBoxes(Kit_GrDimTextTree* tree, int depth);
    // The box holding both boxes; a second box of width 0 leaves the first.
    // Only the four box values of out change. Always 0.
    static int UnionBox(const Kit_GrDimText& b1, const Kit_GrDimText& b2, Kit_GrDimText& out);
    // Writes the map's keys into every piece's map; a piece without one
    // shares the map.
    static void SpreadAttributes(Kit_GrDimTextTree* tree, const Kit_SmartPtr<Kit_Info>& map);

    // The decoded V4 element being formatted, not owned.
    const g5r_V4Element* element = nullptr;
    // Character height of the first value formatted; negative until then.
    double defaultHeight = -1.0;
    double defaultWidthRatio = -1.0;
    double defaultScaleRatio = 1.0;
    Kit_string defaultFont;
    // View scale.
    double scale = 1.0;
    // The dimension's text tree, owned.
    Kit_GrDimTextTree* root = nullptr;
};
