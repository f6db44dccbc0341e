#pragma once
// Kit_GrDimText: one piece of a dimension's text. Leaves hold a string (a
// number, a unit symbol, a sign, a parenthesis, a prefix); groups hold the
// layout of their children. The pieces live in Kit_tree<Kit_GrDimText>
// nodes; the box (x, y, width, height) is in the local text frame, the
// oriented box is the piece placed in the dimension plane.

#include <cstdint>

#include "kit/annotations/kit_oriented_box.h"
#include "kit/base/kit_info.h"
#include "kit/base/kit_smartptr.h"
#include "kit/base/kit_string.h"
#include "kit/base/kit_tree.h"

// What a piece is; the sub-type bits of its annotation text follow from it
// (g5r_dim_text_subtype_bits).
enum Kit_GrDimTextKind : std::int32_t {
    kGrDimFractionWhole = 1,     // integer part of a fraction
    kGrDimValueLevel = 2,        // one level of a multi-level value
    kGrDimValue = 3,             // a number, value group, fake or limits group
    kGrDimUnitSymbol = 4,        // unit symbol after a number
    kGrDimChamferSeparator = 5,  // the "X" of a chamfer value
    kGrDimChamferSecond = 6,     // chamfer second value
    kGrDimFraction = 7,          // fraction without symbol
    kGrDimFractionSymbol = 8,    // fraction with symbol
    kGrDimNumerator = 9,
    kGrDimDenominator = 10,
    kGrDimValueWithTolerance = 11,
    kGrDimToleranceBlock = 12,
    kGrDimTolerancePrefix = 13,
    kGrDimTolerancePairGroup = 14,
    kGrDimTolerancePair = 16,
    kGrDimToleranceSign = 17,
    kGrDimParenthesis = 18,  // child 1 opening, child 2 closing
    kGrDimLimit = 19,        // limit value or limits dash
    kGrDimUpperTolerance = 20,
    kGrDimLowerTolerance = 21,
    kGrDimSymmetricTolerance = 22,
    kGrDimPrefixSuffixBlock = 23,
    kGrDimPrefix = 24,
    kGrDimSuffix = 25,
    kGrDimSurroundedBlock = 26,  // value block with its surrounding texts
    kGrDimLeftText = 27,
    kGrDimRightText = 28,
    kGrDimUpperText = 29,
    kGrDimLowerText = 30,
    kGrDimRoot = 31,  // root of a text; also a temporary group
};

class Kit_GrDimText {
public:
    // Defaults (Reset) and a new empty attribute map.
    Kit_GrDimText();
    // Reset, then the values; the height is the character height.
    Kit_GrDimText(int kind, const Kit_string& text, double height, double widthRatio,
                  const Kit_string& font, double scaleRatio);
    // Copies every field; the attribute map is shared, not duplicated.
    Kit_GrDimText(const Kit_GrDimText& other) = default;
    Kit_GrDimText& operator=(const Kit_GrDimText& other) = default;

    // Every field back to its default, with a new empty attribute map.
    void Reset();

    Kit_string text;
    Kit_string font;
    double widthRatio = 0.0;
    double scaleRatio = 1.0;
    double slant = 1.5707963267948966;
    std::uint8_t bold = 0;
    std::uint8_t italic = 0;
    std::int32_t kind = 0;
    // On the root: the dimension's shown flag.
    std::uint8_t shown = 1;
    // The piece shows a fake value.
    std::uint8_t fake = 0;
    // Lower-left corner and extent; a leaf's height is its character height.
    double x = 0.0;
    double y = 0.0;
    double width = 0.0;
    double height = 0.0;
    // The gap with which the piece was arranged beside its neighbour.
    double gap = 0.0;
    // A horizontal bar (stacked fraction) or a slanted bar between the two
    // children.
    std::uint8_t hBar = 0;
    std::uint8_t slashBar = 0;
    // Frame shape 1-8, 0 for none, and its margins along and across the text.
    std::int32_t frameCode = 0;
    double marginX = 0.0;
    double marginY = 0.0;
    // Placement in the dimension plane (g5r_dim_place_text_tree).
    Kit_OrientedBox box;
    Kit_SmartPtr<Kit_Info> info;
};

using Kit_GrDimTextTree = Kit_tree<Kit_GrDimText>;
