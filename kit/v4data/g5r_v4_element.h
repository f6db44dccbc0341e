// A V4 drawing (dimension) element as the drawing builders read it by its
// key: its options (block 160), its layout arrays (block 161) and the
// fields the layout decoders and the geometry, value, text and symbol
// blocks fill. The element's fields are listed once, in
// G5R_V4_ELEMENT_FIELDS: the class's members, their reset values and the
// field table the reset and the decoders share are all made from it.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>
#include <variant>
#include <vector>

#include "kit/base/kit_byte_cursor.h"
#include "kit/base/kit_pnt.h"
#include "kit/base/kit_smartptr.h"
#include "kit/base/kit_status.h"
#include "kit/base/kit_string.h"
#include "kit/curves/kit_curve.h"
#include "kit/v4data/g5r_v4_style_tables.h"

// A value of the value block.
struct g5r_V4DimValue {
    double value = 0.0;
    double value2 = 0.0;
    double height = 0.0;
    double optReal2 = 0.0;
    double optReal1 = 0.0;
    bool plainFlag = false;
    std::int32_t fontIndex = 0;
    std::int32_t formatIndex = 0;
    std::int32_t valueCode1 = 0;
    std::int32_t valueCode2 = 0;
};

// A numeric or 8-character field attached to a value.
struct g5r_V4ValueField {
    double number = 0.0;
    Kit_string text;
    std::int32_t valueIndex = 0;
    bool plain = false;
    std::int32_t valueType = 0;
    std::int32_t group = 0;
};

// A text line with its placement.
struct g5r_V4TextLine {
    Kit_string text;
    std::int32_t charCount = 0;
    std::int32_t fontIndex = 0;
    double height = 0.0;
    double width = 0.0;
    double fontValue2 = 0.0;
    double fontValue1 = 0.0;
    std::int32_t justification = 0;
    std::int32_t lineCode = 0;
    double x = 0.0;
    double y = 0.0;
    std::int32_t mode = 0;
};

// The kinds of the element's plain fields: a flag (one byte, 0 or 1), a
// 32-bit signed integer, a 64-bit real, a planar point.
enum class g5r_V4FieldKind : std::uint8_t { Flag, Int, Real, Point };

template <g5r_V4FieldKind K>
struct g5r_V4FieldTypeOf;
template <>
struct g5r_V4FieldTypeOf<g5r_V4FieldKind::Flag> {
    using type = bool;
};
template <>
struct g5r_V4FieldTypeOf<g5r_V4FieldKind::Int> {
    using type = std::int32_t;
};
template <>
struct g5r_V4FieldTypeOf<g5r_V4FieldKind::Real> {
    using type = double;
};
template <>
struct g5r_V4FieldTypeOf<g5r_V4FieldKind::Point> {
    using type = Kit_pnt;
};

// A field's value from its reset number (a point's is the origin).
template <g5r_V4FieldKind K>
typename g5r_V4FieldTypeOf<K>::type g5r_v4_field_value(double reset)
{
    if constexpr (K == g5r_V4FieldKind::Flag)
        return reset != 0.0;
    else if constexpr (K == g5r_V4FieldKind::Int)
        return static_cast<std::int32_t>(reset);
    else if constexpr (K == g5r_V4FieldKind::Real)
        return reset;
    else
        return Kit_pnt();
}

// Every plain field of the element: X(kind, name, reset value). The few
// fields that are not resets of a number (the style tables, the three
// arrays and the curve) are declared in the class itself.
// clang-format off
#define G5R_V4_ELEMENT_FIELDS(X)                                                   \
    X(Flag, presentable, 0)                                                        \
    X(Int, variant, 0) X(Int, kind, -1) X(Int, kindQualifier, 0)                   \
    X(Int, shapeCode, 0) X(Point, refPoint, 0) X(Int, subKind, 0)                  \
    X(Int, anchorEnd, 0) X(Point, anchorPoint, 0) X(Int, option8, 0)               \
    X(Flag, hasSecondOffset, 0) X(Int, offsetMode, 0)                              \
    X(Real, layoutReal1, 0) X(Real, layoutReal2, 0) X(Real, variantReal, 0)        \
    X(Real, secondOffset, 0) X(Int, secondDirMode, 0) X(Int, secondDirKind, 2)     \
    X(Real, secondDirAngle, 0)                                                     \
    X(Real, layoutReal3, 0) X(Real, layoutReal4, 0) X(Real, layoutReal5, 0)        \
    X(Real, layoutReal6, 0)                                                        \
    X(Int, layoutCode1, 0) X(Int, layoutCode2, 0) X(Int, layoutCode3, 0)           \
    X(Int, layoutCode4, 0)                                                         \
    X(Real, layoutReal7, 0) X(Real, layoutReal8, 0)                                \
    X(Flag, extVisible1, 0) X(Flag, extVisible2, 0)                                \
    X(Point, extPoint1, 0) X(Point, extPoint2, 0)                                  \
    X(Real, blanking1, 0) X(Real, blanking2, 0)                                    \
    X(Real, overrun1, 0) X(Real, overrun2, 0) X(Real, extensionReal, 0)            \
    X(Int, subKindCode, 0) X(Flag, option22, 0) X(Flag, option23, 0)               \
    X(Real, extraReal1, 0) X(Real, extraReal2, 0) X(Real, extraReal3, 0)           \
    X(Flag, arrayFlag, 0) X(Real, textVerticalOffset, 0)                           \
    X(Int, placementCode, 0) X(Int, decoderFamily, 0)                              \
    X(Int, mainDirMode, 0) X(Int, mainDirKind, 2) X(Real, mainDirAngle, 0)         \
    X(Real, offset, 0) X(Real, offset2, 0)                                         \
    X(Int, offsetCode, 0) X(Int, offsetCode2, 0) X(Int, layoutCode5, 0)            \
    X(Int, symbolSetCode, 0) X(Flag, option7, 0) X(Int, option18, 0)               \
    X(Real, layoutReal9, 0) X(Real, layoutReal10, 0) X(Real, layoutReal11, 0)      \
    X(Real, layoutReal12, 0) X(Real, markReal, 0) X(Real, frameReal, 0)            \
    X(Int, layoutShort1, 0) X(Int, layoutShort2, 0) X(Int, layoutShort3, 0)        \
    X(Int, layoutShort4, 0) X(Int, markShort, 0) X(Int, frameShort, 0)             \
    X(Int, layoutCode6, 0) X(Int, extensionCount, 0)                               \
    X(Int, symbolType1, 0) X(Int, symbolType2, 0) X(Int, symbolType3, 0)           \
    X(Real, symbolSize1, 0) X(Real, symbolSize2, 0) X(Real, symbolSize3, 0)        \
    X(Real, symbolWidth1, 0) X(Real, symbolWidth2, 0) X(Real, symbolWidth3, 0)     \
    X(Real, symbolReal, 0) X(Int, layoutCode7, 0) X(Int, symbolMode, 0)            \
    X(Real, layoutReal13, 0) X(Flag, hasHighMark, 0) X(Int, markValue, -1)         \
    X(Int, markCode1, 0) X(Int, markCode2, 0) X(Int, lineSplitCode, 0)             \
    X(Real, layoutReal14, 0) X(Int, maskBitCount, 0) X(Int, maskHighCount, 0)      \
    X(Int, frameKind, 0) X(Int, frameCode, 0) X(Int, frameDualCode, 0)             \
    X(Real, frameReal1, 0) X(Real, frameReal2, 0) X(Real, frameReal3, 0)           \
    X(Point, linePoint1, 0) X(Point, linePoint2, 0)                                \
    X(Flag, option13, 0) X(Flag, hasThirdOffset, 0)                                \
    X(Real, option13Real1, 0) X(Int, option13Code, 0) X(Real, option13Real2, 0)    \
    X(Real, thirdOffset, 0) X(Real, option13Real3, 0)                              \
    X(Int, thirdDirMode, 0) X(Int, thirdDirKind, 2) X(Real, thirdDirAngle, 0)      \
    X(Int, kind6Code, 0)                                                           \
    X(Flag, option19, 0) X(Int, o19Code1, 0) X(Int, o19Short, 0)                   \
    X(Real, o19Real1, 0) X(Real, o19Real2, 0)                                      \
    X(Flag, o19Flag1, 0) X(Flag, o19Flag2, 0) X(Int, o19Mode, 0)                   \
    X(Int, o19DirKind, 0) X(Real, o19Angle, 0)                                     \
    X(Int, o19aKind, 0) X(Real, o19aReal0, 0)                                      \
    X(Real, o19aReal1, 0) X(Real, o19aReal2, 0) X(Real, o19aReal3, 0)              \
    X(Real, o19aReal4, 0)                                                          \
    X(Int, o19aCode1, 0) X(Int, o19aCode2, 0) X(Int, o19aCode3, 0)                 \
    X(Int, o19aCode4, 0)                                                           \
    X(Int, o19bKind, 0) X(Real, o19bReal1, 0) X(Int, o19bKind2, 0)                 \
    X(Real, o19bReal2, 0) X(Real, o19bReal3, 0) X(Real, o19bReal4, 0)              \
    X(Real, o19bReal5, 0) X(Real, o19bReal6, 0)                                    \
    X(Int, o19bCode1, 0) X(Int, o19bCode2, 0) X(Int, o19bCode3, 0)                 \
    X(Flag, subFlag, 0)                                                            \
    X(Real, subReal1, 0) X(Real, subReal2, 0) X(Real, subReal3, 0)                 \
    X(Real, subReal4, 0) X(Real, subReal5, 0)                                      \
    X(Flag, kind4Option, 0)                                                        \
    X(Int, k4Code1, 0) X(Real, k4Real1, 0) X(Int, k4Code2, 0)                      \
    X(Real, k4Real2, 0) X(Real, k4Real3, 0)                                        \
    X(Flag, option12, 0) X(Int, option12End, 0)                                    \
    X(Int, o12Code1, 0) X(Real, o12Real1, 0) X(Int, o12Code2, 0)                   \
    X(Real, o12Real2, 0)                                                           \
    X(Flag, fakeValue, 0) X(Int, fakeCode, 0)                                      \
    X(Flag, dualValue, 0) X(Int, dualPlacement, 0)                                 \
    X(Real, dualReal1, 0) X(Real, dualReal2, 0) X(Real, dualReal3, 0)              \
    X(Int, dualCode1, 0) X(Int, dualCode2, 0)
// clang-format on

// The four arrays of block 161 as the layout decoders take them; they live
// only while the data block is decoded.
struct g5r_V4LayoutArrays {
    std::vector<double> reals;
    std::vector<float> words;
    std::vector<std::int16_t> shorts;
    std::vector<std::int8_t> bytes;
};

class g5r_V4Element {
public:
#define G5R_V4_DECLARE_FIELD(tag, name, reset)           \
    g5r_V4FieldTypeOf<g5r_V4FieldKind::tag>::type name = \
        g5r_v4_field_value<g5r_V4FieldKind::tag>(reset);
    G5R_V4_ELEMENT_FIELDS(G5R_V4_DECLARE_FIELD)
#undef G5R_V4_DECLARE_FIELD

    // The document's style tables; the font indexes of the values and text
    // lines refer to their font table.
    std::shared_ptr<const g5r_V4StyleTables> styleTables;
    std::vector<g5r_V4DimValue> values;  // 0 the main value, 1 the dual value
    std::vector<g5r_V4ValueField> valueFields;
    std::vector<g5r_V4TextLine> textLines;
    // The curve of a curvilinear dimension (subKind 3).
    Kit_SmartPtr<Kit_Curve> curve;

    // Sets every field to its reset value, drops the style tables and the
    // curve; the arrays keep their content until a read refills them.
    void Reset();

    // Reads the element of that key of the loaded element directory: 0, or
    // -1 for a key the directory lacks, a missing block, a variant other
    // than 1, 4 or 5, or a damaged block (reported to the reading
    // diagnostics). Unless noScale is set, the blankings, overruns and
    // offset are multiplied by the drawing view scale. `presentable` is set
    // by the layout decoders when block 161 has the lengths the options
    // imply, and cleared by any check that fails.
    Kit_StatusValue Read(std::int32_t key, bool noScale);

    // The steps of Read on the element at that offset of the data stream:
    // 0, or -1 when a block is missing or says no. A block that runs out of
    // its data throws Kit_ReadError.
    // Options of blocks 160, 161, 163, 165 and 166, and the shape code.
    Kit_StatusValue ScanOptions(const Kit_ByteCursor& data, std::uint32_t element);
    // The options of block 160 again, with the variant check.
    Kit_StatusValue ReadOptions(const Kit_ByteCursor& data, std::uint32_t element);
    // Block 161: its arrays, the offset candidates, the layout decoder of
    // the variant, then the consistency check.
    Kit_StatusValue DecodeDataBlock(const Kit_ByteCursor& data, std::uint32_t element);
    // Clears `presentable` for every field outside what the layout allows; 0.
    Kit_StatusValue CheckConsistency();

    // Block 161's arrays, with each count checked against the block.
    static g5r_V4LayoutArrays ReadLayoutArrays(const Kit_ByteCursor& block);

private:
    // The layout decoders of the two families (g5r_v4_layout_decoders.h),
    // then the readers of blocks 163 to 166 and of the curve
    // (g5r_v4_element_blocks.h).
    Kit_StatusValue DecodeLayoutFamilyA(const g5r_V4LayoutArrays& arrays);
    Kit_StatusValue DecodeLayoutFamilyB(const g5r_V4LayoutArrays& arrays);
    // Blocks 163 to 166 (g5r_v4_element_blocks): -1 when the block is missing.
    Kit_StatusValue ReadBlock(const Kit_ByteCursor& data, std::uint32_t element, std::int32_t type);
    // The curve of blocks 3 and 2; a damaged curve is reported and left null.
    void ReadCurve(const Kit_ByteCursor& data, std::uint32_t element, std::int32_t key);
};

// The table of the element's plain fields, made from the same list as the
// class: Reset goes through it, and so may decoders that fill fields by
// name or by table.
struct g5r_V4ElementField {
    std::string_view name;
    g5r_V4FieldKind kind;
    std::variant<bool g5r_V4Element::*, std::int32_t g5r_V4Element::*, double g5r_V4Element::*,
                 Kit_pnt g5r_V4Element::*>
        member;
    double reset;  // the origin for a point
};

#define G5R_V4_DESCRIBE_FIELD(tag, name, reset) \
    g5r_V4ElementField{#name, g5r_V4FieldKind::tag, &g5r_V4Element::name, reset},
inline constexpr g5r_V4ElementField g5r_kV4ElementFields[] = {
    G5R_V4_ELEMENT_FIELDS(G5R_V4_DESCRIBE_FIELD)};
#undef G5R_V4_DESCRIBE_FIELD

// The field of that name, or null.
const g5r_V4ElementField* g5r_v4_element_field(std::string_view name);
