#pragma once
// The formatter of a dimension's value text and the operations it builds
// the text's piece tree with: creating and measuring pieces, arranging two
// trees beside or under each other, moving, searching, comparing and
// re-boxing them. Trees are Kit_GrDimTextTree nodes; an operation that
// returns a new node gives it to the caller, and an operation that takes a
// tree into a group gives it to the group.

#include <cstdint>
#include <string>

#include "kit/base/kit_info.h"
#include "kit/base/kit_pnt.h"
#include "kit/base/kit_smartptr.h"
#include "kit/base/kit_string.h"
#include "kit/base/kit_tab.h"
#include "kit/base/kit_val.h"
#include "kit/text/kit_gr_dim_text.h"

class g5r_V4Element;
class Kit_AnnotationTextList;
class Kit_OrientedBox;
struct g5r_DimV4Fields;
struct g5r_DimValueRecord;
struct g5r_DimFrameSettings;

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

    // ---- Composition of the texts from a dimension's value data. These
    // members read the element's data, so they are defined with the
    // dimension builder (kit/dim_builder/g5r_dim_formatter_*.cpp).
    void set_scale(double s) { scale = s; }
    // Builds and stores the root of the text tree. Always 0.
    int BuildTexts(const g5r_DimV4Fields& element);
    // The block of one value (0 main, 1 dual) before its tolerance.
    Kit_GrDimTextTree* ValueText(int valueIndex);
    // One value with its levels and attributes; toleranceDisplay is the
    // index of a tolerance display whose final-zero choice applies, or -1.
    Kit_GrDimTextTree* FormatValue(const g5r_DimValueRecord& record, int toleranceDisplay);
    Kit_GrDimTextTree* DecimalText(double value, double precision, double height,
                                   double widthRatio, const Kit_string& font, char separator,
                                   bool leadingZeros, bool finalZeros, bool wholeNumber,
                                   const Kit_string& symbol, double symbolPlacement,
                                   int* nonZero = nullptr);
    Kit_GrDimTextTree* FractionText(double value, double denominator, double height,
                                    double widthRatio, const Kit_string& font,
                                    const Kit_string& symbol, double symbolPlacement, bool slanted,
                                    int* nonZero = nullptr);
    Kit_GrDimTextTree* AttachSymbol(Kit_GrDimTextTree* tree, const Kit_string& symbol,
                                    double placement);
    static void TrimNumber(std::string& text, char separator, bool leadingZeros, bool finalZeros,
                           bool wholeNumber);
    // Decimals of a rounding step, 0 to 6.
    static int DecimalsOf(double precision);
    static long long Gcd(long long a, long long b);
    // Removes the zero levels the rules hide and rotates the slots until
    // slot 0 holds a shown level. Always 0.
    static int HideZeroLevels(bool showLeading, Kit_GrDimTextTree* slots[3], int flags[3],
                              int count);
    static const char* UnitName(double factor, int unitKind);
    int DualValueRecord(int valueIndex) const;
    // 1 with the value record index, 2 with the index of a fake text.
    int FindFakeValue(int valueIndex, int& index) const;
    static Kit_string DecodeText(const Kit_string& text, const Kit_string& font);
    // 0, or -1 (out untouched) when a sequence runs past the end.
    static int DecodeUtf8(const Kit_string& text, Kit_string& out);

    // Tolerances: the value with its tolerance block (kind 11), or the limits.
    Kit_GrDimTextTree* AddTolerance(Kit_GrDimTextTree* value, int valueIndex);
    // The value's first tolerance entry, or 999999.
    int FindTolerance(int valueIndex) const;
    int ToleranceText(Kit_GrDimTextTree*& tree, int& sign, int entry, int valueIndex,
                      double heightRatio, Kit_Val& value);
    // 1 when the pair became one plus-minus value, else 2.
    int ToleranceSigns(Kit_GrDimTextTree*& upper, Kit_GrDimTextTree*& lower, bool symmetric,
                       bool zeroSigns, int signs[2]);
    // 0, or -1 without a tolerance pair.
    int HideZeroTolerances(Kit_GrDimTextTree* tree, const int signs[2]);
    int AddParentheses(Kit_GrDimTextTree* tree, double extraHeight);
    Kit_GrDimTextTree* LimitsText(Kit_GrDimTextTree* value, int entry, int valueIndex, int mode,
                                  double gap);
    static void CopyAttribute(const Kit_SmartPtr<Kit_Info>& source, Kit_Info& target,
                              const Kit_string& key);

    // Added texts, chamfer value and frames.
    Kit_GrDimTextTree* AddSideTexts(Kit_GrDimTextTree* tree, int valueIndex);
    Kit_GrDimTextTree* AddAroundTexts(Kit_GrDimTextTree* tree, int valueIndex);
    int AddChamferValue(Kit_GrDimTextTree* block, int valueIndex);
    int ApplyFrames(const g5r_DimFrameSettings& frame, Kit_GrDimTextTree* tree);
    int ApplyFrameTo(const g5r_DimFrameSettings& frame, Kit_GrDimTextTree* block);
    static int SetFrame(const g5r_DimFrameSettings& frame, Kit_GrDimTextTree* piece);

    // Text graphics of a placed tree.
    static Kit_OrientedBox& InnerBox(Kit_OrientedBox& out, const Kit_GrDimText& piece,
                                     bool shrink);
    static void BarPoints(const Kit_AnnotationTextList& texts, const Kit_GrDimTextTree* group,
                          Kit_tab<Kit_pnt>& points);
    static void SlashPoints(const Kit_AnnotationTextList& texts, const Kit_GrDimTextTree* group,
                            Kit_tab<Kit_pnt>& points);
    static int FramePolyline(int code, const Kit_pnt& origin, const Kit_vec& width,
                             const Kit_vec& height, Kit_tab<Kit_pnt>& points, int& kind);
    static int TextTypeOf(const Kit_GrDimTextTree* leaf);

    // One annotation text per leaf, appended to the list; bars, slashes and
    // frames appended to the polylines. Always 0.
    int TreeToTexts(Kit_AnnotationTextList& texts, Kit_GrDimTextTree* node,
                    Kit_tab<Kit_tab<Kit_pnt>>& polylines, std::uint8_t shown,
                    std::uint32_t subTypeBits);
    // The frame outline of the node into points, attached to the texts from
    // firstText on. Always 0.
    int FrameTexts(Kit_AnnotationTextList& texts, Kit_GrDimTextTree* node,
                   Kit_tab<Kit_pnt>& points, int firstText, int frameCode);

    // The decoded V4 element being formatted, not owned.
    const g5r_V4Element* element = nullptr;
    // The dimension's value data being formatted, not owned.
    const g5r_DimV4Fields* fields = nullptr;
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
