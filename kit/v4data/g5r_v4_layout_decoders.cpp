/*
 * Fills the fields of a V4 dimension element from four flat arrays: reals, words, shorts and
 * bytes. The place of a field in its array shifts with the element's options, so tables of rows
 * give for each field a condition, an array and a position written as a linear sum. Choose picks
 * the table by family and kind and works out the numbers in those sums, with CursorsA or CursorsB
 * adding running cursors for kinds 1 to 3. Run compares the array lengths with those the options
 * imply, applies the rows in table order and places the text lines last. Row order matters,
 * because some conditions read fields that earlier rows have stored. The public length query goes
 * through the same Choose, so the lengths it reports are the ones Run tests against.
 */
#include "kit/v4data/g5r_v4_layout_decoders.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <type_traits>
#include <variant>

namespace {

// A number of the arrays taken as a code or a count: its integer part, or,
// when it is not a finite number within 32 bits (a damaged word), a code
// that no rule knows.
std::int32_t CodeOf(double value)
{
    // Both limits are exact as doubles, so the comparison loses nothing; 2147483647.5 is already
    // above the upper limit and is turned away. Converting a number outside the range of the
    // integer type is undefined in C++, so this test has to come before the cast.
    if (!std::isfinite(value) || value < std::numeric_limits<std::int32_t>::min() ||
        value > std::numeric_limits<std::int32_t>::max())
        return std::numeric_limits<std::int32_t>::min();
    // The cast drops the fraction towards zero: 2.9 gives 2 and -0.5 gives 0.
    return static_cast<std::int32_t>(value);
}

using El = g5r_V4Element;

// The numbers a position is made of: the options as 0 or 1, the line
// counts and the running cursors of the decoders that keep them.
enum Var : std::uint8_t {
    // This slot holds the number 1 in Values, so the constant part of a position is just one more
    // coefficient and Eval needs no separate term for it.
    kOne,
    kC,
    kE,
    kT,
    kO13,
    kHm,
    kFv,
    kDv,
    kFr,
    kO12,
    kK4,
    kX,
    kZ,
    // The W, B and S slots must stay consecutive and in order up to kS6: CursorsA and CursorsB
    // fill them by adding an index to kW1, kB1 and kS1.
    kW1,
    kW2,
    kW3,
    kW4,
    kW5,
    kW6,
    kW7,
    kW8,
    kW9,
    kW10,
    kW11,
    kW12,
    kW13,
    kW14,
    kW15,
    kW16,
    kW17,
    kW18,
    kB1,
    kB2,
    kB3,
    kB4,
    kB5,
    kB6,
    kB7,
    kB8,
    kB9,
    kB10,
    kB11,
    kB12,
    kB13,
    kB14,
    kB15,
    kS1,
    kS2,
    kS3,
    kS4,
    kS5,
    kS6,
    kR1,
    kE4,
    kRx,
    // Counts the slots and sizes both Lin and Values, so it has to remain the last enumerator.
    kVarCount
};

// A position: a sum of those numbers with small coefficients.
struct Lin {
    // One signed byte for each slot, zero unless set. A coefficient or constant in a table must
    // lie within -128 to 127; the casts in the operators below wrap a larger one without an error,
    // and the row would then read from a wrong place.
    std::array<std::int8_t, kVarCount> k{};
};
// Gives the position that equals one number alone: coefficient 1 in its slot and 0 elsewhere. The
// operators below combine such terms at compile time, so a table entry such as P + 6 * K4 costs
// nothing to build at run time.
constexpr Lin V(Var var)
{
    Lin l;
    l.k[var] = 1;
    return l;
}
// Adds slot by slot, so shared terms merge: with P = C + HM + 6 * DV + 6 * FR, the sum P + 6 * DV
// holds 12 in the slot of DV.
constexpr Lin operator+(Lin a, const Lin& b)
{
    for (std::size_t i = 0; i < kVarCount; ++i) a.k[i] = static_cast<std::int8_t>(a.k[i] + b.k[i]);
    return a;
}
// Scales the constant along with the rest: 4 * (Z - 1) and 4 * Z - 4 are the same position.
constexpr Lin operator*(int c, Lin a)
{
    for (std::int8_t& x : a.k) x = static_cast<std::int8_t>(c * x);
    return a;
}
// A plain number goes to the slot of kOne. Without this overload a table could not write W4 + 32.
constexpr Lin operator+(Lin a, int c)
{
    a.k[kOne] = static_cast<std::int8_t>(a.k[kOne] + c);
    return a;
}
constexpr Lin operator-(const Lin& a, int c) { return a + (-c); }
// A position that does not depend on the options: L(3) evaluates to 3 for whatever element is
// decoded.
constexpr Lin L(int c) { return Lin{} + c; }

using Values = std::array<std::int64_t, kVarCount>;
// Multiplies each coefficient by the number in its slot and adds up in 64 bits. For C + HM + 6 *
// DV + 22 with two text lines (C = 5), a high mark and a dual value the result is 5 + 1 + 6 + 22 =
// 34. The result may be negative or too large; Reader::At does the range check.
std::int64_t Eval(const Lin& l, const Values& v)
{
    std::int64_t sum = 0;
    for (std::size_t i = 0; i < kVarCount; ++i) sum += l.k[i] * v[i];
    return sum;
}

// clang-format off
constexpr Lin C = V(kC), E = V(kE), T = V(kT), O13 = V(kO13), HM = V(kHm), FV = V(kFv),
              DV = V(kDv), FR = V(kFr), O12 = V(kO12), K4 = V(kK4), X = V(kX), Z = V(kZ);
// These terms have numbers only for kinds 1 to 3, where CursorsA or CursorsB fills the slots. For
// kinds 4 to 6 the slots stay 0, so a table of those kinds has to spell out its sums from the
// option terms instead.
constexpr Lin W1 = V(kW1), W2 = V(kW2), W3 = V(kW3), W4 = V(kW4), W5 = V(kW5), W6 = V(kW6),
              W7 = V(kW7), W8 = V(kW8), W9 = V(kW9), W10 = V(kW10), W11 = V(kW11),
              W12 = V(kW12), W13 = V(kW13), W14 = V(kW14), W15 = V(kW15), W16 = V(kW16),
              W17 = V(kW17), W18 = V(kW18);
constexpr Lin B1 = V(kB1), B2 = V(kB2), B3 = V(kB3), B4 = V(kB4), B5 = V(kB5), B6 = V(kB6),
              B7 = V(kB7), B8 = V(kB8), B9 = V(kB9), B10 = V(kB10), B11 = V(kB11),
              B12 = V(kB12), B13 = V(kB13), B14 = V(kB14), B15 = V(kB15);
constexpr Lin S1 = V(kS1), S2 = V(kS2), S3 = V(kS3), S4 = V(kS4), S5 = V(kS5), S6 = V(kS6);
// R1 moves the angle of option 19 behind the two reals that option 13 adds, RX is the number of
// reals beyond the first six, and E4 is the one byte more that variant 4 has in family A when
// option 19 is on.
constexpr Lin R1 = V(kR1), E4 = V(kE4), RX = V(kRx);
// Four bytes fewer (one word fewer) precede a group when option 8 is 18.
constexpr Lin ZB = 4 * Z - 4, ZW = Z - 1;
// clang-format on

enum class When : std::uint8_t {
    Always,
    Second,
    Third,
    SecondOrThird,
    // The exact opposite of SecondOrThird. The tables use the two as a pair for offsetMode, whose
    // byte sits one place earlier when neither offset is present, so one of the two rows applies
    // and not both.
    NoOffsets,
    HighMark,
    Frame,
    FrameDual,
    Option13,
    // Depends on option13Code, which is itself read from the bytes. The row that stores that code
    // therefore stands before the rows with this condition in each table that has them.
    O13Code1,
    Option12,
    Fake,
    Dual,
    Kind4Option,
    Extra,
    SubKind2,
    K2Sub2,
    K2Sub3,
    K2Sub14,
    Option19,
    // This condition and the ones below for option 19 form a chain: o19Mode is read first, then
    // the kind it leads to, then the values of that kind. Moving a value row above its kind row
    // would test whatever the field held before decoding.
    O19Mode1,
    O19Mode2,
    O19aKind3,
    O19aKind4,
    O19aKind24,
    O19bKind4,
    O19bKind2Is3,
    O19bKind2Is4,
    Opt8Is18,
    Opt8Not18,
    // From here to the end a condition pairs a shape with an offset mode, since the two together
    // decide which words and bytes hold the offset and its codes. The offsetMode row must
    // therefore precede the offset rows in a table.
    Shape0,
    Shape0M1,
    Shape0M2,
    S15M1,
    S15M2,
    S26M1,
    S26M2,
    S3M1,
    S3M2,
    S4M1,
    S4M2
};

// Tests a row's condition against the element as it is at that moment, including fields that
// earlier rows have just filled. When the code a condition rests on could not be read, the
// condition sees the value the field had before.
bool Holds(When when, const El& e)
{
    // A mode other than 1, even an unset or unknown one, counts as mode 2, so some offset row
    // still applies for each shape from 0 to 6.
    const int m = e.offsetMode == 1 ? 1 : 2;
    const int s = e.shapeCode;
    // Shapes 1 and 5 read their offset from the same places, as do 2 and 6; a shape outside 0 to 6
    // matches no offset row and leaves the offset fields as they were.
    const bool s15 = s == 1 || s == 5, s26 = s == 2 || s == 6;
    switch (when) {
        case When::Always:
            return true;
        case When::Second:
            return e.hasSecondOffset;
        case When::Third:
            return e.hasThirdOffset;
        case When::SecondOrThird:
            return e.hasSecondOffset || e.hasThirdOffset;
        case When::NoOffsets:
            return !e.hasSecondOffset && !e.hasThirdOffset;
        case When::HighMark:
            return e.hasHighMark;
        case When::Frame:
            return e.frameKind >= 1;
        case When::FrameDual:
            return e.frameKind >= 1 && e.dualValue;
        case When::Option13:
            return e.option13;
        case When::O13Code1:
            return e.option13 && e.option13Code == 1;
        case When::Option12:
            return e.option12;
        case When::Fake:
            return e.fakeValue;
        case When::Dual:
            return e.dualValue;
        case When::Kind4Option:
            return e.kind4Option;
        case When::Extra:
            // Either option brings in the same three words, and having both does not double them:
            // kX is the same "or", so the word count grows by 3 in each case.
            return e.option22 || e.option23;
        case When::SubKind2:
            // Means two or more, unlike the K2Sub conditions below, which ask for one exact
            // sub-kind and for kind 2 as well.
            return e.subKind >= 2;
        case When::K2Sub2:
            return e.kind == 2 && e.subKind == 2;
        case When::K2Sub3:
            return e.kind == 2 && e.subKind == 3;
        case When::K2Sub14:
            return e.kind == 2 && (e.subKind == 1 || e.subKind == 4);
        case When::Option19:
            return e.option19;
        case When::O19Mode1:
            return e.option19 && e.o19Mode == 1;
        case When::O19Mode2:
            return e.option19 && e.o19Mode == 2;
        case When::O19aKind3:
            return e.option19 && e.o19Mode == 1 && e.o19aKind == 3;
        case When::O19aKind4:
            return e.option19 && e.o19Mode == 1 && e.o19aKind == 4;
        case When::O19aKind24:
            // Overlaps with O19aKind4: kind 4 takes the rows of both conditions, while kind 2
            // takes these rows alone.
            return e.option19 && e.o19Mode == 1 && (e.o19aKind == 2 || e.o19aKind == 4);
        case When::O19bKind4:
            return e.option19 && e.o19Mode == 2 && e.o19bKind == 4;
        case When::O19bKind2Is3:
            return e.option19 && e.o19Mode == 2 && e.o19bKind2 == 3;
        case When::O19bKind2Is4:
            return e.option19 && e.o19Mode == 2 && e.o19bKind2 == 4;
        case When::Opt8Is18:
            return e.option8 == 18;
        case When::Opt8Not18:
            return e.option8 != 18;
        case When::Shape0:
            return s == 0;
        case When::Shape0M1:
            return s == 0 && m == 1;
        case When::Shape0M2:
            return s == 0 && m == 2;
        case When::S15M1:
            return s15 && m == 1;
        case When::S15M2:
            return s15 && m == 2;
        case When::S26M1:
            return s26 && m == 1;
        case When::S26M2:
            return s26 && m == 2;
        case When::S3M1:
            return s == 3 && m == 1;
        case When::S3M2:
            return s == 3 && m == 2;
        case When::S4M1:
            return s == 4 && m == 1;
        case When::S4M2:
            return s == 4 && m == 2;
    }
    // Reached only for a value outside the enumeration; the switch has a return for each
    // enumerator.
    return false;
}

// Names the array a position counts in. The same number means different places in different
// arrays, and the word shift of kind 3 applies to Wo alone.
enum class Arr : std::uint8_t { Re, Wo, Sh, By };
enum class Op : std::uint8_t {
    Value,          // the element as it is
    DirMode,        // 1 gives 0, 3 gives 2, 4 gives 1; others leave the field
    DirKind,        // 1 to 5 give 0 to 4, 5 with its angle; others leave the field
    FlagCode,       // 1 false, 2 true; others leave the field
    O19Flag,        // 1 false, 2 true; others clear presentable
    O19Dir,         // 1 gives 0, 2 gives 1, 3 gives 4 with its angle; others clear presentable
    DualPlacement,  // from two bytes: (1,1) 1, (1,2) 2, (2,-) 3
    Set             // a constant, no array read
};

using Member = decltype(g5r_V4ElementField::member);

// One rule of a table: if `when` holds, take the number at `at` in `arr`, treat it as `op` says
// and store it in `field`. Set uses `at` as the constant itself. The last two members stay empty
// except for the operations that may also read an angle.
struct Row {
    When when;
    Op op;
    Arr arr;
    Member field;
    Lin at;
    Member angle{};  // the angle's field (DirKind, O19Dir)
    Lin angleAt{};   // its position in the reals
};

using RealField = double El::*;
using IntField = std::int32_t El::*;
using FlagField = bool El::*;

// These short makers tie the array to the type of the field: reals and words go to double fields,
// bytes and shorts to integer ones. A row that mixes them up does not compile.
constexpr Row Wo(When w, RealField f, Lin at) { return {w, Op::Value, Arr::Wo, f, at}; }
constexpr Row Re(When w, RealField f, Lin at) { return {w, Op::Value, Arr::Re, f, at}; }
constexpr Row By(When w, IntField f, Lin at) { return {w, Op::Value, Arr::By, f, at}; }
constexpr Row Sh(When w, IntField f, Lin at) { return {w, Op::Value, Arr::Sh, f, at}; }
constexpr Row Mode(When w, IntField f, Lin at) { return {w, Op::DirMode, Arr::By, f, at}; }
// The angle is given as a plain index because it lies at a fixed place in the reals, whatever the
// options are; the position of the code byte does vary.
constexpr Row Kind(When w, IntField f, Lin at, RealField angle, int angleAt)
{
    return {w, Op::DirKind, Arr::By, f, at, angle, L(angleAt)};
}
// Differs from O19Flag below only in what an unknown code does: here the field keeps its value and
// the element stays presentable.
constexpr Row FlagCode(When w, FlagField f, Lin at) { return {w, Op::FlagCode, Arr::By, f, at}; }
constexpr Row O19Flag(When w, FlagField f, Lin at) { return {w, Op::O19Flag, Arr::By, f, at}; }
// The angle sits right after the six basic reals, and after the two of option 13 when that is on:
// R1 + 6 is index 6 of 7 reals without option 13 and index 8 of 9 with it.
constexpr Row O19Dir(Lin at)
{
    return {When::Option19, Op::O19Dir, Arr::By, &El::o19DirKind, at, &El::o19Angle, R1 + 6};
}
// `at` is the first of two bytes. Apply fetches the second one itself, at the next position, and
// only when the first byte is 1.
constexpr Row Dual(Lin at)
{
    return {When::Dual, Op::DualPlacement, Arr::By, &El::dualPlacement, at};
}
// The constant travels in the position, so Eval hands it back unchanged. Arr::By is there to keep
// the word shift of kind 3 from being added to it.
constexpr Row Set(When w, IntField f, int value) { return {w, Op::Set, Arr::By, f, L(value)}; }

// The text lines: with a dual value and high lines, the high lines take
// x = WO[l + high + 2k], y the next word, lineCode = BY[t + highCode + 2k];
// l and t then grow by 2h and the low lines take x = WO[l + high + 1 + 2k].
// Otherwise x = WO[l + single + 2k], lineCode = BY[t + singleCode + 2k].
struct Lines {
    // `l` counts words and `t` counts bytes; the four integers are added to them. Whether the high
    // or the single pair applies is decided in PlaceLines from the dual value and the number of
    // high lines.
    Lin l, t;
    int high, highCode, single, singleCode;
};

// A table together with the array lengths that belong to it. The rows and the lengths describe the
// same layout, so a change to the size of a group has to be made in both, or Run marks good data
// as not presentable.
struct Decoder {
    std::span<const Row> rows;
    Lin r, w, s, b;  // the lengths the options imply
    Lines lines;
};

// Every row of a group of three fields read from one position.
#define G5R_SYMBOL_ROWS(sizeAt, widthAt)                                                          \
    Wo(When::Always, &El::symbolSize1, sizeAt), Wo(When::Always, &El::symbolSize2, sizeAt),       \
        Wo(When::Always, &El::symbolSize3, sizeAt), Wo(When::Always, &El::symbolWidth1, widthAt), \
        Wo(When::Always, &El::symbolWidth2, widthAt), Wo(When::Always, &El::symbolWidth3, widthAt)
// The three reals of the frame come from words 0, 2 and 3, at the very start of the array, so they
// need no cursor. The dual code is read only when there is also a dual value.
#define G5R_FRAME_ROWS(codeAt, dualAt)                                                        \
    By(When::Frame, &El::frameCode, codeAt), By(When::FrameDual, &El::frameDualCode, dualAt), \
        Wo(When::Frame, &El::frameReal1, L(0)), Wo(When::Frame, &El::frameReal2, L(2)),       \
        Wo(When::Frame, &El::frameReal3, L(3))
// Takes the words downwards: extraReal1 from the given position, extraReal2 from one before and
// extraReal3 from two before. With a position of 32 these are words 32, 31 and 30.
#define G5R_EXTRA_ROWS(at)                                                            \
    Wo(When::Extra, &El::extraReal1, (at)), Wo(When::Extra, &El::extraReal2, (at)-1), \
        Wo(When::Extra, &El::extraReal3, (at)-2)
// The offset and its code come from different arrays, so their positions move independently.
// Several such groups name the same two fields, and their shape and mode conditions keep more than
// one from applying.
#define G5R_OFFSET(when, wordAt, codeAt) \
    Wo(when, &El::offset, wordAt), By(when, &El::offsetCode, codeAt)
// Adds a second code byte, as the mode 1 rows need. For shape 0 the tables pass the same byte
// position twice, so both codes get the same value.
#define G5R_OFFSET2(when, wordAt, codeAt, code2At) \
    G5R_OFFSET(when, wordAt, codeAt), By(when, &El::offsetCode2, code2At)
// The angles have fixed places in the reals: 3 for the second direction, 5 for the main one and 7
// for the third. The condition of the second direction is a parameter because the tables differ
// there: some ask for the second offset, others accept either offset.
#define G5R_DIRECTIONS(second, secondMode, secondKind, thirdMode, thirdKind, mainMode, mainKind) \
    Mode(second, &El::secondDirMode, secondMode),                                                \
        Kind(second, &El::secondDirKind, secondKind, &El::secondDirAngle, 3),                    \
        Mode(When::Third, &El::thirdDirMode, thirdMode),                                         \
        Kind(When::Third, &El::thirdDirKind, thirdKind, &El::thirdDirAngle, 7),                  \
        Mode(When::Always, &El::mainDirMode, mainMode),                                          \
        Kind(When::Always, &El::mainDirKind, mainKind, &El::mainDirAngle, 5)
// The words follow each other as layoutReal3, 6, 4 and 5, not in the order of the names. Real 6
// belongs to option 13 here, which is why the angle of option 19 moves on by two when both options
// are on.
#define G5R_LAYOUT_REALS(base)                          \
    Wo(When::Always, &El::layoutReal3, (base) + 0),     \
        Wo(When::Always, &El::layoutReal4, (base) + 2), \
        Wo(When::Always, &El::layoutReal6, (base) + 1), \
        Wo(When::Always, &El::layoutReal5, (base) + 3), \
        Re(When::Option13, &El::option13Real3, L(6))
// Takes three cursors because in kinds 1 and 2 the group of option 19 puts two shorts in front of
// some of these values but not of the others. The tables of kinds 4 to 6 pass one cursor three
// times.
#define G5R_SHORTS(s15, s2, s34)                                                                   \
    Sh(When::Always, &El::layoutShort1, (s15) + 5), Sh(When::Always, &El::layoutShort2, (s2) + 1), \
        Sh(When::Always, &El::layoutShort3, (s34) + 4),                                            \
        Sh(When::Always, &El::layoutShort4, (s2) + 2)
// The word of the high mark lies behind the first four words of the frame, and the frame's own
// last value behind the mark: with both present they are words 4 and 5, with the mark alone it is
// word 0. In the shorts the order is simpler: the two of the mark come first, then that of the
// frame.
#define G5R_MARKS(codeAt)                                                                    \
    By(When::HighMark, &El::markCode1, (codeAt)),                                            \
        By(When::HighMark, &El::markCode2, (codeAt) + 1),                                    \
        Wo(When::HighMark, &El::markReal, 4 * FR), Sh(When::HighMark, &El::markShort, L(0)), \
        Wo(When::Frame, &El::frameReal, HM + 4), Sh(When::Frame, &El::frameShort, 2 * HM)

// ---------------------------------------------------------------------------
// Family A, kinds 1 and 2 (kind 3 is derived from it): running cursors.
constexpr Row kA12[] = {
    G5R_EXTRA_ROWS(W4 + 32),
    Wo(When::Second, &El::secondOffset, W5 + 11),
    Wo(When::Third, &El::thirdOffset, W12 + 31),
    Wo(When::Always, &El::layoutReal1, W3 + 17),
    Wo(When::Always, &El::layoutReal2, W3 + 18),
    Wo(When::Always, &El::textVerticalOffset, W3 + 16),
    By(When::Always, &El::placementCode, B13 + 23),
    By(When::SecondOrThird, &El::offsetMode, B13 + 25),
    By(When::NoOffsets, &El::offsetMode, B13 + 24),
    G5R_OFFSET2(When::Shape0, W10 + 25, B3 + 32, B3 + 32),
    Wo(When::Shape0M2, &El::offset2, W10 + 21),
    Wo(When::Shape0M1, &El::offset2, W10 + 23),
    G5R_OFFSET(When::S15M2, W10 + 21, B3 + 28),
    G5R_OFFSET2(When::S15M1, W10 + 23, B3 + 30, B3 + 33),
    G5R_OFFSET(When::S26M2, W10 + 22, B3 + 29),
    G5R_OFFSET2(When::S26M1, W10 + 24, B3 + 31, B3 + 34),
    G5R_OFFSET(When::S3M2, W10 + 22, B3 + 36),
    G5R_OFFSET2(When::S3M1, W10 + 23, B3 + 37, B3 + 39),
    G5R_OFFSET(When::S4M2, W10 + 24, B3 + 40),
    G5R_OFFSET2(When::S4M1, W10 + 25, B3 + 35, B3 + 43),
    G5R_DIRECTIONS(When::Second, B4 + 16, B13 + 12, B13 + 31, B13 + 29, B4 + 18, B13 + 14),
    G5R_LAYOUT_REALS(W8 + 4),
    By(When::Always, &El::layoutCode1, B7 + 6),
    By(When::Always, &El::layoutCode2, B7 + 7),
    By(When::Always, &El::layoutCode7, E4 + B15 + 2 * O12 + 40),
    Wo(When::Always, &El::layoutReal13, W7 + 4 * O12 + 32),
    By(When::Always, &El::layoutCode5, E4 + B15 + 2 * O12 + 39),
    Sh(When::Always, &El::symbolType1, S2 + 3),
    Sh(When::Always, &El::symbolType2, S2 + 3),
    Sh(When::Option13, &El::symbolType3, S1 + 1),
    G5R_SYMBOL_ROWS(W18 + 26, W18 + 27),
    Wo(When::Always, &El::symbolReal, W11 + 15),
    Dual(B7 + 11),
    Wo(When::Dual, &El::dualReal2, W5 + 13),
    Wo(When::Dual, &El::dualReal3, W5 + 14),
    Wo(When::Dual, &El::dualReal1, W5 + 15),
    By(When::Dual, &El::dualCode1, B7 + 10),
    By(When::Dual, &El::dualCode2, B7 + 13),
    By(When::Option19, &El::o19Code1, B10 + 42),
    Sh(When::Option19, &El::o19Short, S5 + 4),
    Wo(When::Option19, &El::o19Real1, W15 + 17),
    Wo(When::Option19, &El::o19Real2, W15 + 16),
    O19Flag(When::Option19, &El::o19Flag1, B10 + 43),
    O19Flag(When::Option19, &El::o19Flag2, B10 + 44),
    By(When::Option19, &El::o19Mode, B10 + 45),
    O19Dir(B10 + 46),
    By(When::O19Mode1, &El::o19aKind, B10 + 48),
    Wo(When::O19aKind4, &El::o19aReal1, W14 + 32),
    Wo(When::O19aKind24, &El::o19aReal3, W13 + 26),
    By(When::O19aKind24, &El::o19aCode2, B11 + 30),
    By(When::O19aKind24, &El::o19aCode3, B12 + 40),
    Wo(When::O19aKind3, &El::o19aReal2, W13 + 25),
    By(When::O19aKind3, &El::o19aCode1, B11 + 29),
    Wo(When::O19aKind3, &El::o19aReal1, W14 + 32),
    Wo(When::O19Mode1, &El::o19aReal4, W1 + 40),
    By(When::O19Mode1, &El::o19aCode4, E4 + B10 + 52),
    By(When::O19Mode2, &El::o19bKind, B10 + 50),
    Wo(When::O19bKind4, &El::o19bReal1, W1 + 35),
    By(When::O19Mode2, &El::o19bKind2, B10 + 49),
    Wo(When::O19bKind2Is3, &El::o19bReal2, W1 + 38),
    Wo(When::O19bKind2Is3, &El::o19bReal4, W13 + 27),
    By(When::O19bKind2Is3, &El::o19bCode1, B11 + 31),
    Wo(When::O19bKind2Is4, &El::o19bReal3, W14 + 33),
    Wo(When::O19bKind2Is4, &El::o19bReal5, W13 + 28),
    By(When::O19bKind2Is4, &El::o19bCode2, B11 + 32),
    By(When::O19bKind2Is4, &El::o19bCode3, B12 + 41),
    Wo(When::O19Mode2, &El::o19bReal6, W1 + 37),
    By(When::Option12, &El::o12Code1, B2 + 38),
    Wo(When::Option12, &El::o12Real1, W2 + 31),
    By(When::Option12, &El::o12Code2, B2 + 39),
    Wo(When::Option12, &El::o12Real2, W2 + 30),
    FlagCode(When::SubKind2, &El::subFlag, B8 + 5),
    Wo(When::SubKind2, &El::subReal1, W9 + 12),
    Wo(When::SubKind2, &El::subReal2, W9 + 14),
    Wo(When::SubKind2, &El::subReal4, W9 + 8),
    Wo(When::SubKind2, &El::subReal5, W9 + 10),
    By(When::K2Sub2, &El::subKindCode, B1 + 12),
    By(When::K2Sub3, &El::subKindCode, B8 + 6),
    By(When::K2Sub14, &El::subKindCode, B1 + 10),
    By(When::HighMark, &El::markCode1, FR + 5),
    By(When::HighMark, &El::markCode2, FR + 6),
    Wo(When::Always, &El::layoutReal9, W17 + 29),
    Wo(When::Always, &El::layoutReal10, W11 + 13),
    Wo(When::Always, &El::layoutReal11, W18 + 28),
    Wo(When::Always, &El::layoutReal12, W11 + 14),
    Wo(When::HighMark, &El::markReal, 4 * FR),
    Wo(When::Frame, &El::frameReal, HM + 4),
    G5R_SHORTS(S6, S2, S6),
    Sh(When::HighMark, &El::markShort, L(0)),
    Sh(When::Frame, &El::frameShort, S4),
    By(When::Always, &El::layoutCode6, L(0)),
    Wo(When::Always, &El::layoutReal14, W5 + 9),
    By(When::Fake, &El::fakeCode, B5 + 38),
    By(When::Always, &El::lineSplitCode, B7 + 5),
    G5R_FRAME_ROWS(L(3), B9 + 11),
    Wo(When::Option13, &El::option13Real1, W6 + 13),
    By(When::Option13, &El::option13Code, B14 + 44),
    Wo(When::O13Code1, &El::option13Real2, W16 + 29),
};
// With no options and no text lines the cursors are 0 and the lengths are 6 reals, 33 words, 6
// shorts and 41 bytes. Two text lines add 5 words, 1 short and 4 bytes, giving 38, 7 and 45.
// Option 12 shows in the byte length here, but its 4 words are already in W4.
constexpr Decoder kDecoderA12{
    kA12, RX + 6, W4 + 3 * X + 33, S3 + 6, B6 + 2 * O12 + 41, {W5, B7, 19, 17, 14, 11}};

// Kind 3 of family A: every word one earlier, but for these fields.
constexpr Row kA3Overrides[] = {
    Wo(When::Always, &El::layoutReal14, HM + 9),
    Wo(When::O13Code1, &El::option13Real2, W16 + 26),
};

// ---------------------------------------------------------------------------
// Family A, kind 4: closed form.
namespace a4 {
// Sums of the words that come before a group: 1 for a high mark, 6 each for a dual value and a
// frame, 3 for option 13 and 8 for a fake value. Names ending in 4 also add the 6 words of the
// kind 4 option, so a field must use the name with or without the 4 as its row does now.
constexpr Lin P = C + HM + 6 * DV + 6 * FR, Q = P + O13, U = C + 3 * O13 + HM + 6 * DV + 6 * FR,
              V_ = U + 8 * FV, Xb = HM + 6 * FR, P4 = P + 6 * K4, Q4 = Q + 6 * K4, U4 = U + 6 * K4,
              X4 = Xb + 6 * K4;
// The same idea for bytes, with other sizes: 3 for the high mark, 6 for the dual value, 1 for the
// frame, 8 for option 13, 2 for the fake value and 2 for the kind 4 option. H4 includes the 2
// bytes of option 12 as well.
constexpr Lin F = E + 3 * HM + 6 * DV + FR, G = E + 8 * O13 + 3 * HM + 6 * DV + FR, H = G + 2 * FV,
              Y = 3 * HM + FR, F4 = F + 2 * K4, H4 = H + 2 * K4 + 2 * O12, Y4 = Y + 2 * K4;
// Shorts before a group: 2 for the high mark, 2 for the dual value and 1 for the frame, then 1 for
// option 13 and 7 for the fake value.
constexpr Lin S1b = T + 2 * HM + 2 * DV + FR, S2b = S1b + O13, S3b = S2b + 7 * FV;
// symbolType3 has two rows, one for option 13 and a later one for the kind 4 option; when both
// options are on, the later row has the last word. There are no rows for option 19 or for a
// sub-kind, so those fields keep what they held before.
constexpr Row kRows[] = {
    G5R_EXTRA_ROWS(V_ + 6 * K4 + 4 * O12 + 36),
    Wo(When::Always, &El::secondOffset, Xb + 16),
    Wo(When::Third, &El::thirdOffset, P4 + 35),
    Wo(When::Always, &El::layoutReal1, Q4 + 21),
    Wo(When::Always, &El::layoutReal2, Q4 + 22),
    Wo(When::Always, &El::textVerticalOffset, Q4 + 20),
    By(When::Always, &El::placementCode, F4 + 21),
    By(When::SecondOrThird, &El::offsetMode, F4 + 23),
    By(When::NoOffsets, &El::offsetMode, F4 + 22),
    G5R_OFFSET2(When::Shape0, P4 + 29, F4 + 30, F4 + 30),
    G5R_OFFSET(When::S26M2, P4 + 26, F4 + 27),
    G5R_OFFSET2(When::S26M1, P4 + 28, F4 + 29, F4 + 32),
    G5R_OFFSET(When::S3M2, P4 + 26, F4 + 34),
    G5R_OFFSET2(When::S3M1, P4 + 27, F4 + 35, F4 + 37),
    G5R_OFFSET(When::S4M2, P4 + 28, F4 + 38),
    G5R_OFFSET2(When::S4M1, P4 + 29, F4 + 33, F4 + 41),
    G5R_OFFSET(When::S15M2, P4 + 25, F4 + 26),
    G5R_OFFSET2(When::S15M1, P4 + 27, F4 + 28, F4 + 31),
    G5R_DIRECTIONS(When::SecondOrThird, F4 + 14, F4 + 10, F4 + 29, F4 + 27, F4 + 16, F4 + 12),
    G5R_LAYOUT_REALS(Xb + 4),
    By(When::Always, &El::layoutCode3, 3 * HM + 6),
    By(When::Always, &El::layoutCode4, 3 * HM + 7),
    Wo(When::Always, &El::layoutReal8, HM + 10),
    By(When::Always, &El::layoutCode7, H4 + 38),
    By(When::Always, &El::layoutCode5, H4 + 37),
    Wo(When::Always, &El::layoutReal13, U4 + 4 * O12 + 36),
    Sh(When::Always, &El::symbolType1, S2b + 2 * K4 + 3),
    Sh(When::Always, &El::symbolType2, S2b + 2 * K4 + 3),
    Sh(When::Option13, &El::symbolType3, S1b + 1),
    G5R_SYMBOL_ROWS(P4 + 30, P4 + 31),
    Wo(When::Always, &El::symbolReal, Q + 19),
    Dual(Y4 + 9),
    Wo(When::Dual, &El::dualReal2, X4 + 17),
    Wo(When::Dual, &El::dualReal3, X4 + 18),
    Wo(When::Dual, &El::dualReal1, X4 + 19),
    By(When::Dual, &El::dualCode1, Y4 + 8),
    By(When::Dual, &El::dualCode2, Y4 + 11),
    By(When::Kind4Option, &El::k4Code2, Y + 9),
    By(When::Kind4Option, &El::k4Code1, Y + 8),
    Wo(When::Kind4Option, &El::k4Real1, Xb + 18),
    Wo(When::Kind4Option, &El::k4Real2, Xb + 19),
    Wo(When::Kind4Option, &El::k4Real3, Xb + 17),
    Sh(When::Kind4Option, &El::symbolType3, 2 * HM + FR + 1),
    By(When::Option12, &El::o12Code1, H + 36),
    Wo(When::Option12, &El::o12Real1, V_ + 35),
    By(When::Option12, &El::o12Code2, H + 37),
    Wo(When::Option12, &El::o12Real2, V_ + 34),
    G5R_MARKS(FR + 5),
    Wo(When::Always, &El::layoutReal9, Q + 33),
    Wo(When::Always, &El::layoutReal10, Q + 17),
    Wo(When::Always, &El::layoutReal11, P + 32),
    Wo(When::Always, &El::layoutReal12, Q + 18),
    G5R_SHORTS(S2b, S2b, S2b),
    By(When::Always, &El::layoutCode6, L(0)),
    Wo(When::Always, &El::layoutReal14, HM + 13),
    By(When::Fake, &El::fakeCode, G + 2 * K4 + 36),
    By(When::Always, &El::lineSplitCode, Y + 5),
    G5R_FRAME_ROWS(L(3), 3 * HM + 2 * K4 + 9),
    Wo(When::Option13, &El::option13Real1, P + 17),
    By(When::Option13, &El::option13Code, F + 42),
    Wo(When::O13Code1, &El::option13Real2, P + 33),
};
// The bare lengths are 6 reals, 37 words, 6 shorts and 39 bytes. One text line and option 12
// together give 3 + 4 + 37 = 44 words, 1 + 6 = 7 shorts and 2 + 2 + 39 = 43 bytes.
constexpr Decoder kDecoder{kRows,
                           2 * O13 + 6,
                           V_ + 6 * K4 + 4 * O12 + 3 * X + 37,
                           S3b + 2 * K4 + 6,
                           H4 + 39,
                           {X4, Y4, 23, 15, 18, 9}};
}  // namespace a4

// Family A, kind 5.
namespace a5 {
// A, Cw and A0 differ only in which groups they count: A has both the 8 words of the fake value
// and the 4 of option 12, Cw leaves out the fake value and A0 leaves out option 12. Swapping them
// goes unnoticed until one of those options is on.
constexpr Lin I = C + HM + 6 * DV + 6 * FR, J = I + O13, U = C + 3 * O13 + HM,
              A = U + 6 * DV + 8 * FV + 6 * FR + 4 * O12, Cw = U + 6 * DV + 6 * FR + 4 * O12,
              A0 = U + 6 * DV + 8 * FV + 6 * FR, Gw = HM + 6 * FR;
// Fb leaves out the 8 bytes of option 13, O and the two sums built on it include them. Bb is Bo
// plus the 2 bytes of option 12.
constexpr Lin Fb = E + 3 * HM + 6 * DV + FR, O = E + 8 * O13 + 3 * HM,
              Bb = O + 6 * DV + FR + 2 * FV + 2 * O12, Bo = O + 6 * DV + FR + 2 * FV,
              Ib = 3 * HM + FR;
// S2b stops before the shorts of the dual value and the frame, N includes them. The length below
// starts from S2b and adds those terms itself.
constexpr Lin S2b = T + O13 + 2 * HM, N = S2b + 2 * DV + FR;
// This table reads layoutCode1 to layoutCode4 in full, where kind 4 has only the last two and
// kinds 1, 2 and 6 only the first two.
constexpr Row kRows[] = {
    G5R_EXTRA_ROWS(A + 37),
    Wo(When::Second, &El::secondOffset, Gw + 17),
    Wo(When::Third, &El::thirdOffset, I + 36),
    Wo(When::Always, &El::layoutReal1, J + 22),
    Wo(When::Always, &El::layoutReal2, J + 23),
    Wo(When::Always, &El::textVerticalOffset, J + 21),
    By(When::Always, &El::placementCode, Fb + 25),
    By(When::SecondOrThird, &El::offsetMode, Fb + 27),
    By(When::NoOffsets, &El::offsetMode, Fb + 26),
    G5R_OFFSET2(When::Shape0, I + 30, Fb + 34, Fb + 34),
    Wo(When::Shape0M2, &El::offset2, I + 26),
    Wo(When::Shape0M1, &El::offset2, I + 28),
    G5R_OFFSET(When::S26M2, I + 27, Fb + 31),
    G5R_OFFSET2(When::S26M1, I + 29, Fb + 33, Fb + 36),
    G5R_OFFSET(When::S3M2, I + 27, Fb + 38),
    G5R_OFFSET2(When::S3M1, I + 28, Fb + 39, Fb + 41),
    G5R_OFFSET(When::S4M2, I + 29, Fb + 42),
    G5R_OFFSET2(When::S4M1, I + 30, Fb + 37, Fb + 45),
    G5R_OFFSET(When::S15M2, I + 26, Fb + 30),
    G5R_OFFSET2(When::S15M1, I + 28, Fb + 32, Fb + 35),
    G5R_DIRECTIONS(When::SecondOrThird, Fb + 18, Fb + 14, Fb + 33, Fb + 31, Fb + 20, Fb + 16),
    G5R_LAYOUT_REALS(Gw + 4),
    By(When::Always, &El::layoutCode1, Ib + 6),
    By(When::Always, &El::layoutCode2, Ib + 7),
    By(When::Always, &El::layoutCode3, 3 * HM + 10),
    By(When::Always, &El::layoutCode4, 3 * HM + 11),
    Wo(When::Always, &El::layoutReal8, HM + 10),
    By(When::Always, &El::layoutCode7, Bb + 42),
    By(When::Always, &El::layoutCode5, Bb + 41),
    Wo(When::Always, &El::layoutReal13, Cw + 37),
    Sh(When::Always, &El::symbolType1, N + 3),
    Sh(When::Always, &El::symbolType2, N + 3),
    Sh(When::Option13, &El::symbolType3, T + 2 * HM + 2 * DV + FR + 1),
    G5R_SYMBOL_ROWS(I + 31, I + 32),
    Wo(When::Always, &El::symbolReal, J + 20),
    Dual(Ib + 13),
    Wo(When::Dual, &El::dualReal2, Gw + 18),
    Wo(When::Dual, &El::dualReal3, Gw + 19),
    Wo(When::Dual, &El::dualReal1, Gw + 20),
    By(When::Dual, &El::dualCode1, Ib + 12),
    By(When::Dual, &El::dualCode2, Ib + 15),
    By(When::Option12, &El::o12Code1, Bo + 40),
    Wo(When::Option12, &El::o12Real1, A0 + 36),
    By(When::Option12, &El::o12Code2, Bo + 41),
    Wo(When::Option12, &El::o12Real2, A0 + 35),
    G5R_MARKS(FR + 5),
    Wo(When::Always, &El::layoutReal9, J + 34),
    Wo(When::Always, &El::layoutReal10, J + 18),
    Wo(When::Always, &El::layoutReal11, I + 33),
    Wo(When::Always, &El::layoutReal12, J + 19),
    G5R_SHORTS(N, N, N),
    By(When::Always, &El::layoutCode6, L(0)),
    Wo(When::Always, &El::layoutReal14, HM + 13),
    By(When::Fake, &El::fakeCode, O + 6 * DV + FR + 40),
    By(When::Always, &El::lineSplitCode, Ib + 5),
    G5R_FRAME_ROWS(L(3), 3 * HM + 13),
    Wo(When::Option13, &El::option13Real1, I + 18),
    By(When::Option13, &El::option13Code, Fb + 46),
    Wo(When::O13Code1, &El::option13Real2, I + 34),
};
// The bare lengths are 6 reals, 38 words, 6 shorts and 43 bytes. A fake value raises them to 46
// words, 13 shorts and 45 bytes.
constexpr Decoder kDecoder{kRows,          2 * O13 + 6,
                           A + 3 * X + 38, S2b + 7 * FV + 2 * DV + FR + 6,
                           Bb + 43,        {Gw, Ib, 24, 19, 19, 13}};
}  // namespace a5

// Family A, kind 6.
namespace a6 {
// In this kind a dual value takes 8 words, not 6. K and D count all 8, K2 and Dx only 6 of them,
// so the pairs agree as long as there is no dual value and lie 2 apart when there is one.
constexpr Lin Bw = C + 3 * O13 + HM + 8 * FV + 8 * DV + 6 * FR,
              Gw = C + 3 * O13 + HM + 8 * DV + 6 * FR, K = C + HM + 8 * DV + 6 * FR, D = O13 + K,
              Dx = O13 + C + HM + 6 * DV + 6 * FR, K2 = C + HM + 6 * DV + 6 * FR, F = HM + 6 * FR;
// The dual value also takes 8 bytes here; Mb, which serves the fake code alone, counts 6 of them.
constexpr Lin Ob = E + 8 * O13 + 3 * HM + 2 * FV + 8 * DV + FR, Cb = E + 3 * HM + 8 * DV + FR,
              Mb = E + 8 * O13 + 3 * HM + 6 * DV + FR, Ib = 3 * HM + FR;
constexpr Lin Us = O13 + T + 2 * HM + 2 * DV + FR, Vs = O13 + T + 2 * HM + 7 * FV;
// Besides the shared groups this table reads kind6Code, a byte no table of the other kinds has. It
// has no rows for option 12 and its lengths have no term for it either, so the two agree.
constexpr Row kRows[] = {
    G5R_EXTRA_ROWS(Bw + 34),
    Wo(When::Second, &El::secondOffset, F + 12),
    Wo(When::Third, &El::thirdOffset, K + 33),
    Wo(When::Always, &El::layoutReal1, D + 19),
    Wo(When::Always, &El::layoutReal2, D + 20),
    Wo(When::Always, &El::textVerticalOffset, D + 18),
    By(When::Always, &El::placementCode, Cb + 29),
    By(When::SecondOrThird, &El::offsetMode, Cb + 31),
    By(When::NoOffsets, &El::offsetMode, Cb + 30),
    G5R_OFFSET2(When::Shape0, K + 27, Cb + 38, Cb + 38),
    G5R_OFFSET(When::S26M2, K + 24, Cb + 35),
    G5R_OFFSET2(When::S26M1, K + 26, Cb + 37, Cb + 40),
    G5R_OFFSET(When::S3M2, K + 24, Cb + 42),
    G5R_OFFSET2(When::S3M1, K + 25, Cb + 43, Cb + 45),
    G5R_OFFSET(When::S4M2, K + 26, Cb + 46),
    G5R_OFFSET2(When::S4M1, K + 27, Cb + 41, Cb + 49),
    G5R_OFFSET(When::S15M2, K + 23, Cb + 34),
    G5R_OFFSET2(When::S15M1, K + 25, Cb + 36, Cb + 39),
    G5R_DIRECTIONS(When::Second, Cb + 22, Cb + 18, Cb + 37, Cb + 35, Cb + 24, Cb + 20),
    G5R_LAYOUT_REALS(F + 4),
    By(When::Always, &El::layoutCode1, Ib + 6),
    By(When::Always, &El::layoutCode2, Ib + 7),
    By(When::Always, &El::layoutCode7, Ob + 46),
    By(When::Always, &El::layoutCode5, Ob + 45),
    Wo(When::Always, &El::layoutReal13, Gw + 34),
    Sh(When::Always, &El::symbolType1, Us + 3),
    Sh(When::Always, &El::symbolType2, Us + 3),
    Sh(When::Option13, &El::symbolType3, T + 2 * HM + 2 * DV + FR + 1),
    G5R_SYMBOL_ROWS(K + 28, K + 29),
    Wo(When::Always, &El::symbolReal, Dx + 17),
    Dual(Ib + 17),
    Wo(When::Dual, &El::dualReal2, F + 15),
    Wo(When::Dual, &El::dualReal3, F + 16),
    Wo(When::Dual, &El::dualReal1, F + 17),
    By(When::Dual, &El::dualCode1, Ib + 16),
    By(When::Dual, &El::dualCode2, Ib + 19),
    By(When::Always, &El::kind6Code, Ib + 10),
    G5R_MARKS(FR + 5),
    Wo(When::Always, &El::layoutReal9, Dx + 31),
    Wo(When::Always, &El::layoutReal10, Dx + 15),
    Wo(When::Always, &El::layoutReal11, K2 + 30),
    Wo(When::Always, &El::layoutReal12, Dx + 16),
    G5R_SHORTS(Us, Us, Us),
    By(When::Always, &El::layoutCode6, L(0)),
    Wo(When::Always, &El::layoutReal14, HM + 9),
    By(When::Fake, &El::fakeCode, Mb + 44),
    By(When::Always, &El::lineSplitCode, Ib + 5),
    G5R_FRAME_ROWS(L(3), 3 * HM + 17),
};
// The bare lengths are 6 reals, 35 words, 6 shorts and 47 bytes. A dual value makes them 43 words,
// 8 shorts and 55 bytes.
constexpr Decoder kDecoder{
    kRows, 2 * O13 + 6, Bw + 3 * X + 35, Vs + 2 * DV + FR + 6, Ob + 47, {F, Ib, 21, 25, 16, 17}};
}  // namespace a6

// ---------------------------------------------------------------------------
// Family B, kinds 1 and 2 (kind 3 is derived from it): running cursors;
// z (kZ) is 0 when option 8 is 18, and several groups then start a word or
// four bytes earlier.
namespace b12 {
// ZW is -1 and ZB is -4 when option 8 is 18, and both are 0 otherwise. bq and wq add the fake and
// dual groups by hand because CursorsB, unlike CursorsA, does not move W2 and B2 for those two
// options.
constexpr Lin wc = W10 + ZW, bu = B3 + ZB, bo = B13 + ZB, bb = B10 + ZB, be = B11 + ZB,
              bj = B12 + ZB, wa = W1 + ZW, wi = W14 + ZW, wj = W13 + ZW, bz = B6 + 2 * O12 + ZB,
              bp = B7 + ZB, bq = B2 + 2 * FV + 5 * DV, wq = W2 + 8 * FV + 6 * DV, bw = B1 + ZB;
// With option 8 at 18 the bytes of layoutCode1 and layoutCode2 are not read: the Set rows give the
// constants 2 and 1 instead. placementCode, dualCode1 and o19aCode4 have no rows in family B,
// since its entry function sets them before decoding.
constexpr Row kRows[] = {
    G5R_EXTRA_ROWS(W4 + 4 * O12 + ZW + 33),
    Wo(When::Second, &El::secondOffset, W5 + 12),
    Wo(When::Third, &El::thirdOffset, W12 + Z + 31),
    Wo(When::Always, &El::layoutReal1, W3 + Z + 17),
    Wo(When::Always, &El::layoutReal2, W3 + Z + 18),
    Wo(When::Always, &El::textVerticalOffset, W3 + 17),
    By(When::SecondOrThird, &El::offsetMode, bo + 22),
    By(When::NoOffsets, &El::offsetMode, bo + 21),
    G5R_OFFSET2(When::Shape0, wc + 26, bu + 29, bu + 29),
    Wo(When::Shape0M2, &El::offset2, wc + 22),
    Wo(When::Shape0M1, &El::offset2, wc + 24),
    G5R_OFFSET(When::S15M2, wc + 22, bu + 25),
    G5R_OFFSET2(When::S15M1, wc + 24, bu + 27, bu + 30),
    G5R_OFFSET(When::S26M2, wc + 23, bu + 26),
    G5R_OFFSET2(When::S26M1, wc + 25, bu + 28, bu + 31),
    G5R_OFFSET(When::S3M2, wc + 23, bu + 33),
    G5R_OFFSET2(When::S3M1, wc + 24, bu + 34, bu + 36),
    G5R_OFFSET(When::S4M2, wc + 25, bu + 37),
    G5R_OFFSET2(When::S4M1, wc + 26, bu + 32, bu + 40),
    G5R_DIRECTIONS(When::SecondOrThird, bo + 14, bo + 10, bo + 28, bo + 26, bo + 16, bo + 12),
    G5R_LAYOUT_REALS(W9 + 5),
    Set(When::Opt8Is18, &El::layoutCode1, 2),
    Set(When::Opt8Is18, &El::layoutCode2, 1),
    By(When::Opt8Not18, &El::layoutCode1, B7 + 4),
    By(When::Opt8Not18, &El::layoutCode2, B7 + 5),
    By(When::Always, &El::layoutCode7, bz + 37),
    Wo(When::Always, &El::layoutReal13, W7 + Z + 4 * O12 + 32),
    By(When::Always, &El::layoutCode5, bz + 36),
    Sh(When::Always, &El::symbolType1, S2 + 3),
    Sh(When::Always, &El::symbolType2, S2 + 3),
    Sh(When::Option13, &El::symbolType3, S1 + 1),
    G5R_SYMBOL_ROWS(W18 + Z + 26, W18 + Z + 27),
    Wo(When::Always, &El::symbolReal, W11 + 16),
    Dual(bp + 8),
    Wo(When::Dual, &El::dualReal2, W5 + 14),
    Wo(When::Dual, &El::dualReal3, W5 + 15),
    Wo(When::Dual, &El::dualReal1, W5 + 16),
    By(When::Dual, &El::dualCode2, bp + 10),
    By(When::Option19, &El::o19Code1, bb + 39),
    Sh(When::Option19, &El::o19Short, S5 + 4),
    Wo(When::Option19, &El::o19Real1, W15 + 18),
    Wo(When::Option19, &El::o19Real2, W15 + 17),
    O19Flag(When::Option19, &El::o19Flag1, bb + 40),
    O19Flag(When::Option19, &El::o19Flag2, bb + 41),
    By(When::Option19, &El::o19Mode, bb + 42),
    O19Dir(bb + 43),
    By(When::O19Mode1, &El::o19aKind, bb + 45),
    Wo(When::O19aKind4, &El::o19aReal1, wi + 33),
    Wo(When::O19aKind24, &El::o19aReal3, wj + 27),
    By(When::O19aKind24, &El::o19aCode2, be + 27),
    By(When::O19aKind24, &El::o19aCode3, bj + 37),
    Wo(When::O19aKind3, &El::o19aReal0, W9 + 2),
    Wo(When::O19aKind3, &El::o19aReal2, wj + 26),
    By(When::O19aKind3, &El::o19aCode1, be + 26),
    Wo(When::O19aKind3, &El::o19aReal1, wi + 33),
    Wo(When::O19Mode1, &El::o19aReal4, wa + 40),
    By(When::O19Mode2, &El::o19bKind, bb + 47),
    Wo(When::O19bKind4, &El::o19bReal1, wa + 36),
    By(When::O19Mode2, &El::o19bKind2, bb + 46),
    Wo(When::O19bKind2Is3, &El::o19bReal2, wa + 39),
    Wo(When::O19bKind2Is3, &El::o19bReal4, wj + 28),
    By(When::O19bKind2Is3, &El::o19bCode1, be + 28),
    Wo(When::O19bKind2Is4, &El::o19bReal3, wi + 34),
    Wo(When::O19bKind2Is4, &El::o19bReal5, wj + 29),
    By(When::O19bKind2Is4, &El::o19bCode2, be + 29),
    By(When::O19bKind2Is4, &El::o19bCode3, bj + 38),
    Wo(When::O19Mode2, &El::o19bReal6, wa + 38),
    By(When::Option12, &El::o12Code1, bq + 35),
    Wo(When::Option12, &El::o12Real1, wq + 32),
    By(When::Option12, &El::o12Code2, bq + 36),
    Wo(When::Option12, &El::o12Real2, wq + 31),
    FlagCode(When::SubKind2, &El::subFlag, B8 + 3),
    Wo(When::SubKind2, &El::subReal1, W9 + 14),
    Wo(When::SubKind2, &El::subReal2, W9 + 16),
    Wo(When::SubKind2, &El::subReal3, W9 + 9),
    Wo(When::SubKind2, &El::subReal4, W9 + 10),
    Wo(When::SubKind2, &El::subReal5, W9 + 12),
    Wo(When::Always, &El::variantReal, W9 + 2),
    By(When::K2Sub2, &El::subKindCode, bw + 11),
    By(When::K2Sub3, &El::subKindCode, B8 + ZB + 4),
    By(When::K2Sub14, &El::subKindCode, bw + 8),
    By(When::HighMark, &El::markCode1, FR + 3),
    By(When::HighMark, &El::markCode2, FR + 4),
    Wo(When::Always, &El::layoutReal9, W17 + Z + 29),
    Wo(When::Always, &El::layoutReal10, W11 + 14),
    Wo(When::Always, &El::layoutReal11, W18 + Z + 28),
    Wo(When::Always, &El::layoutReal12, W11 + 15),
    Wo(When::HighMark, &El::markReal, 4 * FR),
    Wo(When::Frame, &El::frameReal, HM + 4),
    G5R_SHORTS(S6, S2, S6),
    Sh(When::HighMark, &El::markShort, L(0)),
    Sh(When::Frame, &El::frameShort, S4),
    By(When::Always, &El::layoutCode6, L(0)),
    Wo(When::Always, &El::layoutReal14, W5 + 10),
    By(When::Fake, &El::fakeCode, B5 + 35),
    By(When::Always, &El::lineSplitCode, B7 + 3),
    G5R_FRAME_ROWS(L(1), B9 + 9),
    Wo(When::Option13, &El::option13Real1, W6 + 14),
    By(When::Option13, &El::option13Code, B14 + ZB + 41),
    Wo(When::O13Code1, &El::option13Real2, W16 + Z + 29),
};
// The bare lengths are 6 reals, 34 words, 6 shorts and 38 bytes, or 33 words and 34 bytes when
// option 8 is 18. The 4 words of option 12 are written out here because CursorsB does not add them
// to W4.
constexpr Decoder kDecoder{kRows,  RX + 6,  W4 + 4 * O12 + ZW + 3 * X + 34,
                           S3 + 6, bz + 38, {W5, B7, 20, 14, 15, 9}};
// Kind 3 of family B: every word one earlier, but for these fields.
constexpr Row kB3Overrides[] = {
    Wo(When::O19aKind3, &El::o19aReal0, L(2)),
};
}  // namespace b12

// Family B, kind 4.
namespace b4 {
// Only words depend on option 8 in this kind: ZW appears in Pz and in the total Vt, but no byte
// sum has ZB. P and Q stay free of the option, and rows that need it add Z themselves.
constexpr Lin P = C + HM + 6 * DV + 6 * FR, Q = P + O13, U = C + 3 * O13 + HM + 6 * DV + 6 * FR,
              V_ = U + 8 * FV, Xb = HM + 6 * FR, Pz = P + ZW + 6 * K4;
// A dual value takes 5 bytes in family B against 6 in family A, and family B has no row that reads
// dualCode1.
constexpr Lin Fb = E + 3 * HM + 5 * DV + FR, Ob = E + 8 * O13 + 3 * HM + 5 * DV,
              Ab = Ob + 2 * FV + FR, Y = 3 * HM + FR, Fk = Fb + 2 * K4, Yk = Y + 2 * K4;
constexpr Lin S2b = T + O13 + 2 * HM + 2 * DV + FR, S1b = T + 2 * HM + 2 * DV + FR;
constexpr Lin Vt = V_ + ZW + 6 * K4 + 4 * O12;
// As in family A, symbolType3 may be stored twice, first for option 13 and then for the kind 4
// option, so the order of these two rows decides the result when both are on.
constexpr Row kRows[] = {
    G5R_EXTRA_ROWS(Vt + 37),
    Wo(When::Second, &El::secondOffset, Xb + 17),
    Wo(When::Third, &El::thirdOffset, Pz + 36),
    Wo(When::Always, &El::layoutReal1, Q + Z + 6 * K4 + 21),
    Wo(When::Always, &El::layoutReal2, Q + Z + 6 * K4 + 22),
    Wo(When::Always, &El::textVerticalOffset, Q + 6 * K4 + 21),
    By(When::SecondOrThird, &El::offsetMode, Fk + 20),
    By(When::NoOffsets, &El::offsetMode, Fk + 19),
    G5R_OFFSET2(When::Shape0, Pz + 30, Fk + 27, Fk + 27),
    G5R_OFFSET(When::S26M2, Pz + 27, Fk + 24),
    G5R_OFFSET2(When::S26M1, Pz + 29, Fk + 26, Fk + 29),
    G5R_OFFSET(When::S3M2, Pz + 27, Fk + 31),
    G5R_OFFSET2(When::S3M1, Pz + 28, Fk + 32, Fk + 34),
    G5R_OFFSET(When::S4M2, Pz + 29, Fk + 35),
    G5R_OFFSET2(When::S4M1, Pz + 30, Fk + 30, Fk + 38),
    G5R_OFFSET(When::S15M2, Pz + 26, Fk + 23),
    G5R_OFFSET2(When::S15M1, Pz + 28, Fk + 25, Fk + 28),
    G5R_DIRECTIONS(When::SecondOrThird, Fk + 12, Fk + 8, Fk + 26, Fk + 24, Fk + 14, Fk + 10),
    G5R_LAYOUT_REALS(Xb + 5),
    By(When::Always, &El::layoutCode3, 3 * HM + 4),
    By(When::Always, &El::layoutCode4, 3 * HM + 5),
    Wo(When::Always, &El::layoutReal7, HM + 10),
    Wo(When::Always, &El::layoutReal8, HM + 11),
    By(When::Always, &El::layoutCode7, Ab + 2 * K4 + 2 * O12 + 35),
    By(When::Always, &El::layoutCode5, Ab + 2 * K4 + 2 * O12 + 34),
    Wo(When::Always, &El::layoutReal13, U + Z + 6 * K4 + 4 * O12 + 36),
    Sh(When::Always, &El::symbolType1, S2b + 2 * K4 + 3),
    Sh(When::Always, &El::symbolType2, S2b + 2 * K4 + 3),
    Sh(When::Option13, &El::symbolType3, S1b + 1),
    G5R_SYMBOL_ROWS(Pz + 31, Pz + 32),
    Wo(When::Always, &El::symbolReal, Q + 20),
    Dual(Yk + 6),
    Wo(When::Dual, &El::dualReal2, Xb + 6 * K4 + 18),
    Wo(When::Dual, &El::dualReal3, Xb + 6 * K4 + 19),
    Wo(When::Dual, &El::dualReal1, Xb + 6 * K4 + 20),
    By(When::Dual, &El::dualCode2, Yk + 8),
    By(When::Kind4Option, &El::k4Code2, Y + 7),
    By(When::Kind4Option, &El::k4Code1, Y + 6),
    Wo(When::Kind4Option, &El::k4Real1, Xb + 19),
    Wo(When::Kind4Option, &El::k4Real2, Xb + 20),
    Wo(When::Kind4Option, &El::k4Real3, Xb + 18),
    Sh(When::Kind4Option, &El::symbolType3, 2 * HM + FR + 1),
    By(When::Option12, &El::o12Code1, Ab + 33),
    Wo(When::Option12, &El::o12Real1, V_ + 36),
    By(When::Option12, &El::o12Code2, Ab + 34),
    Wo(When::Option12, &El::o12Real2, V_ + 35),
    Wo(When::Always, &El::variantReal, Xb + 2),
    G5R_MARKS(FR + 3),
    Wo(When::Always, &El::layoutReal9, Q + Z + 33),
    Wo(When::Always, &El::layoutReal10, Q + 18),
    Wo(When::Always, &El::layoutReal11, P + Z + 32),
    Wo(When::Always, &El::layoutReal12, Q + 19),
    G5R_SHORTS(S2b, S2b, S2b),
    By(When::Always, &El::layoutCode6, L(0)),
    Wo(When::Always, &El::layoutReal14, Xb + 14),
    By(When::Fake, &El::fakeCode, Ob + 33),
    By(When::Always, &El::lineSplitCode, Y + 3),
    G5R_FRAME_ROWS(L(1), 3 * HM + 2 * K4 + 7),
    Wo(When::Option13, &El::option13Real1, P + 18),
    By(When::Option13, &El::option13Code, Fb + 39),
    Wo(When::O13Code1, &El::option13Real2, P + Z + 33),
};
// The bare lengths are 6 reals, 38 words, 6 shorts and 36 bytes. The kind 4 option adds 6 words, 2
// shorts and 2 bytes, giving 44, 8 and 38; option 8 at 18 takes one word off.
constexpr Decoder kDecoder{kRows,
                           2 * O13 + 6,
                           Vt + 3 * X + 38,
                           S2b + 7 * FV + 2 * K4 + 6,
                           Ab + 2 * K4 + 2 * O12 + 36,
                           {Xb + 6 * K4, Yk, 24, 12, 19, 7}};
}  // namespace b4

// Family B, kind 5.
namespace b5 {
// Q6 and Qz are the same sum without and with the option 8 word. textVerticalOffset uses Q6 and so
// stays put, while layoutReal1 and layoutReal2 use Qz and move one word earlier when option 8 is
// 18.
constexpr Lin U = C + 3 * O13 + HM, Q = C + O13 + HM, Iw = C + HM + 6 * DV + 6 * FR + ZW,
              Q6 = Q + 6 * DV + 6 * FR, Qz = Q6 + ZW, A2 = U + 8 * FV + 6 * DV + 6 * FR,
              Cw = A2 + 4 * O12 + ZW, Jw = U + 6 * DV + 6 * FR + 4 * O12 + ZW, Lw = HM + 6 * FR;
// ZB is built into Gb, Pb, Hb and Db, but not into O, Fb or Ib: the codes of option 12 and the
// fake code do not move with option 8.
constexpr Lin O = E + 8 * O13 + 3 * HM, Fb = O + 5 * DV + 2 * FV + FR, Gb = Fb + ZB + 2 * O12,
              Pb = E + 3 * HM + 5 * DV + FR + ZB, Hb = 3 * HM + ZB, Ib = 3 * HM + FR, Db = Hb + FR;
constexpr Lin M = T + O13 + 2 * HM, Rs = M + 2 * DV + FR;
constexpr Row kRows[] = {
    G5R_EXTRA_ROWS(Cw + 38),
    Wo(When::Second, &El::secondOffset, Lw + 17),
    Wo(When::Third, &El::thirdOffset, Iw + 37),
    Wo(When::Always, &El::layoutReal1, Qz + 23),
    Wo(When::Always, &El::layoutReal2, Qz + 24),
    Wo(When::Always, &El::textVerticalOffset, Q6 + 22),
    By(When::SecondOrThird, &El::offsetMode, Pb + 24),
    By(When::NoOffsets, &El::offsetMode, Pb + 23),
    G5R_OFFSET2(When::Shape0, Iw + 31, Pb + 31, Pb + 31),
    Wo(When::Shape0M2, &El::offset2, Iw + 27),
    Wo(When::Shape0M1, &El::offset2, Iw + 29),
    G5R_OFFSET(When::S26M2, Iw + 28, Pb + 28),
    G5R_OFFSET2(When::S26M1, Iw + 30, Pb + 30, Pb + 33),
    G5R_OFFSET(When::S3M2, Iw + 28, Pb + 35),
    G5R_OFFSET2(When::S3M1, Iw + 29, Pb + 36, Pb + 38),
    G5R_OFFSET(When::S4M2, Iw + 30, Pb + 39),
    G5R_OFFSET2(When::S4M1, Iw + 31, Pb + 34, Pb + 42),
    G5R_OFFSET(When::S15M2, Iw + 27, Pb + 27),
    G5R_OFFSET2(When::S15M1, Iw + 29, Pb + 29, Pb + 32),
    G5R_DIRECTIONS(When::SecondOrThird, Pb + 16, Pb + 12, Pb + 30, Pb + 28, Pb + 18, Pb + 14),
    G5R_LAYOUT_REALS(Lw + 5),
    Set(When::Opt8Is18, &El::layoutCode1, 2),
    Set(When::Opt8Is18, &El::layoutCode2, 1),
    By(When::Opt8Not18, &El::layoutCode1, Ib + 4),
    By(When::Opt8Not18, &El::layoutCode2, Ib + 5),
    By(When::Always, &El::layoutCode3, Hb + 8),
    By(When::Always, &El::layoutCode4, Hb + 9),
    Wo(When::Always, &El::layoutReal7, HM + 10),
    Wo(When::Always, &El::layoutReal8, HM + 11),
    By(When::Always, &El::layoutCode7, Gb + 39),
    By(When::Always, &El::layoutCode5, Gb + 38),
    Wo(When::Always, &El::layoutReal13, Jw + 38),
    Sh(When::Always, &El::symbolType1, Rs + 3),
    Sh(When::Always, &El::symbolType2, Rs + 3),
    Sh(When::Option13, &El::symbolType3, T + 2 * HM + 2 * DV + FR + 1),
    G5R_SYMBOL_ROWS(Iw + 32, Iw + 33),
    Wo(When::Always, &El::symbolReal, Q6 + 21),
    Dual(Db + 10),
    Wo(When::Dual, &El::dualReal2, Lw + 19),
    Wo(When::Dual, &El::dualReal3, Lw + 20),
    Wo(When::Dual, &El::dualReal1, Lw + 21),
    By(When::Dual, &El::dualCode2, Db + 12),
    By(When::Option12, &El::o12Code1, Fb + 37),
    Wo(When::Option12, &El::o12Real1, A2 + 37),
    By(When::Option12, &El::o12Code2, Fb + 38),
    Wo(When::Option12, &El::o12Real2, A2 + 36),
    Wo(When::Always, &El::variantReal, Lw + 2),
    G5R_MARKS(FR + 3),
    Wo(When::Always, &El::layoutReal9, Qz + 35),
    Wo(When::Always, &El::layoutReal10, Q6 + 19),
    Wo(When::Always, &El::layoutReal11, Iw + 34),
    Wo(When::Always, &El::layoutReal12, Q6 + 20),
    G5R_SHORTS(Rs, Rs, Rs),
    By(When::Always, &El::layoutCode6, L(0)),
    Wo(When::Always, &El::layoutReal14, Lw + 14),
    By(When::Fake, &El::fakeCode, O + 5 * DV + 37),
    By(When::Always, &El::lineSplitCode, Ib + 3),
    G5R_FRAME_ROWS(L(1), 3 * HM + 11),
    Wo(When::Option13, &El::option13Real1, C + HM + 6 * DV + 6 * FR + 19),
    By(When::Option13, &El::option13Code, Pb + 43),
    Wo(When::O13Code1, &El::option13Real2, Iw + 35),
};
// With one text line the lengths are 6 reals, 3 + 39 = 42 words, 7 shorts and 2 + 40 = 42 bytes.
// If option 8 is 18 as well, the words drop to 41 and the bytes to 38.
constexpr Decoder kDecoder{kRows,           2 * O13 + 6,
                           Cw + 3 * X + 39, M + 7 * FV + 2 * DV + FR + 6,
                           Gb + 40,         {Lw, Ib, 25, 16, 20, 11}};
}  // namespace b5

// Family B, kind 6.
namespace b6 {
// Dual values count 8 words here, as in kind 6 of family A, but several rows add 6 * DV to Tw or
// Fw themselves. That is why these two sums leave the dual value out.
constexpr Lin H = HM + 6 * FR, Xw = C + 3 * O13 + HM + 6 * FR, Aw = Xw + 8 * FV + 8 * DV,
              Tw = C + O13 + HM + 6 * FR, Fw = C + HM + 6 * FR, K = Fw + 8 * DV;
constexpr Lin Mb = E + 8 * O13 + 3 * HM + FR + 2 * FV + 7 * DV, Pb = E + 3 * HM + FR + 7 * DV,
              Ib = 3 * HM + FR;
constexpr Lin Os = T + O13 + 2 * HM + FR + 2 * DV;
// No position in this table depends on option 8; it only decides whether layoutCode1 and
// layoutCode2 come from the bytes or are the constants 2 and 1.
constexpr Row kRows[] = {
    G5R_EXTRA_ROWS(Aw + 34),
    Wo(When::Second, &El::secondOffset, H + 13),
    Wo(When::Third, &El::thirdOffset, Fw + 8 * DV + 34),
    Wo(When::Always, &El::layoutReal1, Tw + 8 * DV + 20),
    Wo(When::Always, &El::layoutReal2, Tw + 8 * DV + 21),
    Wo(When::Always, &El::textVerticalOffset, Tw + 8 * DV + 19),
    By(When::SecondOrThird, &El::offsetMode, Pb + 28),
    By(When::NoOffsets, &El::offsetMode, Pb + 27),
    G5R_OFFSET2(When::Shape0, K + 28, Pb + 35, Pb + 35),
    G5R_OFFSET(When::S26M2, K + 25, Pb + 32),
    G5R_OFFSET2(When::S26M1, K + 27, Pb + 34, Pb + 37),
    G5R_OFFSET(When::S3M2, K + 25, Pb + 39),
    G5R_OFFSET2(When::S3M1, K + 26, Pb + 40, Pb + 42),
    G5R_OFFSET(When::S4M2, K + 27, Pb + 43),
    G5R_OFFSET2(When::S4M1, K + 28, Pb + 38, Pb + 46),
    G5R_OFFSET(When::S15M2, K + 24, Pb + 31),
    G5R_OFFSET2(When::S15M1, K + 26, Pb + 33, Pb + 36),
    G5R_DIRECTIONS(When::SecondOrThird, Pb + 20, Pb + 16, Pb + 34, Pb + 32, Pb + 22, Pb + 18),
    G5R_LAYOUT_REALS(H + 5),
    Set(When::Opt8Is18, &El::layoutCode1, 2),
    Set(When::Opt8Is18, &El::layoutCode2, 1),
    By(When::Opt8Not18, &El::layoutCode1, Ib + 4),
    By(When::Opt8Not18, &El::layoutCode2, Ib + 5),
    By(When::Always, &El::kind6Code, Ib + 8),
    By(When::Always, &El::layoutCode7, Mb + 43),
    By(When::Always, &El::layoutCode5, Mb + 42),
    Wo(When::Always, &El::layoutReal13, Xw + 8 * DV + 35),
    Sh(When::Always, &El::symbolType1, Os + 3),
    Sh(When::Always, &El::symbolType2, Os + 3),
    Sh(When::Option13, &El::symbolType3, T + 2 * HM + FR + 2 * DV + 1),
    G5R_SYMBOL_ROWS(K + 29, K + 30),
    Wo(When::Always, &El::symbolReal, Tw + 6 * DV + 18),
    Dual(Ib + 14),
    Wo(When::Dual, &El::dualReal2, H + 16),
    Wo(When::Dual, &El::dualReal3, H + 17),
    Wo(When::Dual, &El::dualReal1, H + 18),
    By(When::Dual, &El::dualCode2, Ib + 16),
    Wo(When::Always, &El::variantReal, H + 2),
    G5R_MARKS(FR + 3),
    Wo(When::Always, &El::layoutReal9, Tw + 6 * DV + 32),
    Wo(When::Always, &El::layoutReal10, Tw + 6 * DV + 16),
    Wo(When::Always, &El::layoutReal11, Fw + 6 * DV + 31),
    Wo(When::Always, &El::layoutReal12, Tw + 6 * DV + 17),
    G5R_SHORTS(Os, Os, Os),
    By(When::Always, &El::layoutCode6, L(0)),
    Wo(When::Always, &El::layoutReal14, H + 10),
    By(When::Fake, &El::fakeCode, E + 8 * O13 + 3 * HM + 5 * DV + 41),
    By(When::Always, &El::lineSplitCode, Ib + 3),
    G5R_FRAME_ROWS(L(1), 3 * HM + 15),
};
// The bare lengths are 6 reals, 36 words, 6 shorts and 44 bytes. A dual value adds 8 words, 2
// shorts and 7 bytes, which gives 44, 8 and 51.
constexpr Decoder kDecoder{kRows,           2 * O13 + 6,
                           Aw + 3 * X + 36, T + O13 + 2 * HM + FR + 7 * FV + 2 * DV + 6,
                           Mb + 44,         {H, Ib, 22, 22, 17, 15}};
}  // namespace b6

// ---------------------------------------------------------------------------
// The numbers of the options, then the running cursors of decoders A-1/2
// and A-3 (kind3: the sub-kind is not looked at and variant 4 moves
// nothing) and of B-1/2 and B-3.
Values OptionValues(const El& e, bool forceZ)
{
    // The value initialiser clears the cursor slots too. Kinds 4 to 6 do not fill them, and Eval
    // multiplies by each slot, so they must not be left undefined.
    Values v{};
    const std::int64_t n = e.maskBitCount;
    v[kOne] = 1;
    // Text lines take two words each and one more for the whole set, two bytes each, and a single
    // short however many there are: three lines give 7, 6 and 1. With no lines the extra word and
    // the short vanish as well.
    v[kC] = n >= 1 ? 2 * n + 1 : 0;
    v[kE] = n >= 1 ? 2 * n : 0;
    v[kT] = n >= 1 ? 1 : 0;
    v[kO13] = e.option13;
    v[kHm] = e.hasHighMark;
    v[kFv] = e.fakeValue;
    v[kDv] = e.dualValue;
    v[kFr] = e.frameKind >= 1;
    v[kO12] = e.option12;
    v[kK4] = e.kind4Option;
    v[kX] = e.option22 || e.option23;
    // Normally 1, and 0 only when option 8 is 18 and the caller does not force it. At 1 both ZB
    // and ZW are zero, so forcing it turns the option 8 shift off.
    v[kZ] = forceZ || e.option8 != 18 ? 1 : 0;
    return v;
}

// Works out how many words, bytes and shorts lie before each group by going through the options
// and moving just the cursors behind the group an option adds. The steps build on one another: a
// cursor copied from another takes over the moves made so far and none made later, so they cannot
// be reordered freely.
void CursorsA(const El& e, bool kind3, Values& v)
{
    // Slot 0 of each array is unused, so that w[4] here is W4 in the tables.
    std::int64_t w[19] = {}, b[16] = {}, s[7] = {};
    const std::int64_t n = e.maskBitCount, o13 = e.option13;
    w[1] = n < 1 ? 0 : 2 * n + 1;
    b[1] = n < 1 ? 0 : 2 * n;
    w[2] = w[1] + 3 * o13;
    b[2] = b[1] + 8 * o13;
    s[1] = n >= 1 ? 1 : 0;
    s[2] = o13 + s[1];
    std::int64_t hm = 0;
    if (e.hasHighMark) {
        // A high mark adds 1 word, 3 bytes and 2 shorts. It comes before the other groups, so it
        // is added before the cursors below are copied from these.
        s[1] += 2, w[1] += 1, w[2] += 1, b[2] += 3, b[1] += 3, s[2] += 2, s[4] = 2, b[8] = 3;
        hm = 1;
    }
    w[3] = o13 + w[1];
    // Kept aside now because w[2] and b[2] themselves must stay unmoved while the branches below
    // copy from them; a fake value moves them only afterwards.
    const std::int64_t w2Fake = w[2] + 8, b2Fake = b[2] + 2;
    // Kind 3 takes this branch whatever its sub-kind says, which matches Run leaving out the
    // sub-kind rows for that kind. A sub-kind of 2 or more puts a group of 8 words and 2 bytes in
    // front of most later cursors.
    if (kind3 || e.subKind < 2) {
        w[4] = w[2], b[5] = b[2], w[5] = hm, w[6] = w[1], b[3] = b[1], w[7] = w[2], b[4] = b[1];
        b[9] = b[8];
    } else {
        w[4] = w[2] + 8, w[3] += 8, b[5] = b[2] + 2, w[5] = hm + 8, w[6] = w[1] + 8;
        b[3] = b[1] + 2, w[7] = 8, b[4] = b[1] + 1, b[9] = b[8] + 2;
    }
    // The group of the fake value is 8 words, 2 bytes and 7 shorts. b[5] is not moved, because the
    // fake code is read from it and lies before the end of that group.
    if (e.fakeValue) {
        w[4] += 8, b[6] = b[5] + 2, s[3] = s[2] + 7, b[2] = b2Fake, w[2] = w2Fake;
    } else {
        b[6] = b[5], s[3] = s[2];
    }
    if (e.dualValue) {
        // The dual group is 6 words, 6 bytes and 2 shorts. w[5] is missing from the list on
        // purpose of position: the dual reals are themselves read from W5 and start before the
        // group ends.
        for (const int i : {4, 3, 6, 7, 1, 2}) w[i] += 6;
        for (const int i : {6, 3, 5, 1, 4, 2}) b[i] += 6;
        for (const int i : {1, 3, 2}) s[i] += 2;
    }
    // The frame adds 6 words, 1 byte and 1 short. It does move w[5], since the frame stands in
    // front of the dual group. b[7] is taken from b[9], which leaves the frame byte out, and so
    // adds it here.
    if (e.frameKind >= 1) {
        w[8] = w[9] = hm + 6;
        for (const int i : {4, 3, 5, 6, 7, 1, 2}) w[i] += 6;
        for (const int i : {6, 3, 5, 1, 4, 2, 8}) b[i] += 1;
        for (const int i : {1, 3, 2}) s[i] += 1;
        b[7] = b[9] + 1;
    } else {
        w[8] = w[9] = hm;
        b[7] = b[9];
    }
    // These cursors serve positions that shift only when options 13 and 19 meet. They start as
    // plain copies so that they hold usable numbers in the other cases.
    w[10] = w[6], w[11] = w[3], w[12] = w[6], b[11] = b[1], w[13] = w[1], w[14] = w[1];
    b[12] = b[1], b[10] = b[1], s[5] = s[1], w[15] = w[1];
    std::int64_t r1 = 0, rx = 0, e4 = 0;
    if (e.option19) {
        w[16] = w[6] + 8;
        // Option 19 takes 11 words and 15 bytes alone, and 16 words and 18 bytes together with
        // option 13, on top of the 3 words and 8 bytes option 13 has by itself. Without text lines
        // or other options that makes 44 words and 56 bytes in one case and 52 words and 67 bytes
        // in the other.
        if (!o13) {
            w[4] += 11, b[6] += 15, b[5] += 15, w[7] += 11, w[17] = w[3] + 5, w[18] = w[6] + 3;
        } else {
            w[4] += 16, b[6] += 18, b[5] += 18, w[7] += 16, w[10] = w[6] + 4, w[17] = w[3] + 11;
            w[18] = w[16], w[11] = w[3] + 1, w[12] = w[6] + 10, b[11] = b[1] + 8;
            // w[13], w[14] and w[15] are taken from w[1] before the next line raises it by 8; the
            // comma operators run left to right, so the order inside these statements counts.
            w[13] = w[1] + 5, w[14] = w[1] + 6, b[12] = b[1] + 9, b[10] = b[1] + 11;
            s[5] = s[1] + 1, w[15] = w[1] + 1, w[1] += 8, r1 = 2;
        }
        // w[3] grows only after w[17] and w[11] have been derived from it above. b[14] and b[13]
        // are positions behind b[3], which itself does not move.
        w[3] += 4, s[3] += 2, b[13] = b[3] + 1, s[6] = s[2] + 2, b[4] += 1, b[14] = b[3] + 7;
        rx = o13 ? 3 : 1;
        // Takes the byte count before variant 4 adds its one byte. The rows that use B15 add E4 to
        // it, so they land one byte later for variant 4, while B6 carries that byte into the total
        // length.
        b[15] = b[6];
        if (!kind3 && e.variant == 4) b[6] += 1, b[5] += 1, e4 = 1;
    } else {
        // Without option 19 the remaining cursors fall back to the ones they branch from, and
        // option 13 alone accounts for two more reals.
        b[15] = b[6], w[17] = w[3], w[18] = w[6], b[13] = b[3], s[6] = s[2], w[16] = w[6];
        b[14] = b[3], rx = 2 * o13;
    }
    if (e.option12) w[4] += 4;  // the trailers are read at w4 before it grows by 3
    // Copies the cursors to their slots; index 1 goes to kW1, kB1 and kS1, which is why the
    // enumerators must run on without gaps.
    for (std::size_t i = 1; i <= 18; ++i) v[kW1 + i - 1] = w[i];
    for (std::size_t i = 1; i <= 15; ++i) v[kB1 + i - 1] = b[i];
    for (std::size_t i = 1; i <= 6; ++i) v[kS1 + i - 1] = s[i];
    v[kR1] = r1, v[kE4] = e4, v[kRx] = rx;
}

// The counterpart of CursorsA for family B. The sub-kind group is 9 words and 3 bytes, a dual
// value has 5 bytes, and variant and option 12 play no part. W8, B4 and B15 stay 0, and the family
// B tables do not use them.
void CursorsB(const El& e, bool kind3, Values& v)
{
    std::int64_t w[19] = {}, b[16] = {}, s[7] = {};
    const std::int64_t n = e.maskBitCount, o13 = e.option13;
    w[1] = n < 1 ? 0 : 2 * n + 1;
    b[1] = n < 1 ? 0 : 2 * n;
    w[2] = w[1] + 3 * o13;
    b[2] = b[1] + 8 * o13;
    s[1] = n >= 1 ? 1 : 0;
    s[2] = o13 + s[1];
    std::int64_t hm = 0;
    if (e.hasHighMark) {
        s[1] += 2, w[1] += 1, w[2] += 1, b[2] += 3, b[1] += 3, s[2] += 2, s[4] = 2, b[8] = 3;
        hm = 1;
    }
    w[3] = o13 + w[1];
    if (kind3 || e.subKind < 2) {
        w[4] = w[2], w[6] = w[1], b[5] = b[2], w[5] = hm, b[3] = b[1], w[7] = w[2], b[9] = b[8];
    } else {
        w[4] = w[2] + 9, w[6] = w[1] + 9, w[3] += 9, b[5] = b[2] + 3, w[5] = hm + 9;
        b[3] = b[1] + 3, w[7] = 9, b[9] = b[8] + 3;
    }
    // Handled before the fake and dual values here, since this step is what gives b[6] its first
    // number; the two steps below only add to it.
    if (e.frameKind >= 1) {
        w[9] = hm + 6;
        for (const int i : {4, 6, 3, 5, 7, 1, 2}) w[i] += 6;
        b[6] = b[5] + 1;
        for (const int i : {3, 1, 2, 8}) b[i] += 1;
        for (const int i : {1, 2}) s[i] += 1;
        b[7] = b[9] + 1;
    } else {
        w[9] = hm, b[6] = b[5], b[7] = b[9];
    }
    // Only the running totals move for a fake value. W2 and B2 keep their numbers, and the table
    // adds the 8 words and 2 bytes where it needs them.
    if (e.fakeValue) w[4] += 8, b[6] += 2;
    s[3] = s[2] + (e.fakeValue ? 7 : 0);
    if (e.dualValue) {
        for (const int i : {4, 6, 3, 7, 1}) w[i] += 6;
        for (const int i : {6, 3, 1, 5}) b[i] += 5;
        for (const int i : {3, 2, 1}) s[i] += 2;
    }
    w[10] = w[6], b[11] = b[1], w[13] = w[1], w[14] = w[1], w[11] = w[3], w[12] = w[6];
    b[12] = b[1], b[10] = b[1], w[15] = w[1], s[5] = s[1];
    std::int64_t r1 = 0, rx = 0;
    // Option 19 takes 10 words and 13 bytes alone, 15 and 16 with option 13: one word less in each
    // case than in family A, and two bytes less. With no text lines or other options the array has
    // 34 + 10 = 44 words and 38 + 13 = 51 bytes.
    if (e.option19) {
        w[16] = w[6] + 8, b[13] = b[3] + 1, b[14] = b[3] + 7, s[3] += 2, s[6] = s[2] + 2;
        rx = o13 ? 3 : 1;
        if (!o13) {
            w[4] += 10, b[6] += 13, w[7] += 10, b[5] += 13, w[17] = w[3] + 5, w[18] = w[6] + 3;
        } else {
            w[4] += 15, b[6] += 16, w[7] += 15, b[5] += 16, w[10] = w[6] + 4, w[17] = w[3] + 11;
            w[18] = w[16], w[11] = w[3] + 1, w[12] = w[6] + 10, b[11] = b[1] + 8;
            b[12] = b[1] + 9, b[10] = b[1] + 11, w[13] = w[1] + 5, w[14] = w[1] + 6;
            w[15] = w[1] + 1, w[1] += 8, s[5] = s[1] + 1, r1 = 2;
        }
        w[3] += 4;
    } else {
        w[17] = w[3], w[18] = w[6], b[13] = b[3], b[14] = b[3], w[16] = w[6], s[6] = s[2];
        rx = 2 * o13;
    }
    for (std::size_t i = 1; i <= 18; ++i) v[kW1 + i - 1] = w[i];
    for (std::size_t i = 1; i <= 15; ++i) v[kB1 + i - 1] = b[i];
    for (std::size_t i = 1; i <= 6; ++i) v[kS1 + i - 1] = s[i];
    v[kR1] = r1, v[kE4] = 0, v[kRx] = rx;
}

// ---------------------------------------------------------------------------
// Reading through the table.
class Reader {
public:
    // Keeps references, not copies, so the element, the arrays and the numbers must outlive the
    // reader. Run creates it as a local and lets it go with the call.
    Reader(El& e, const g5r_V4LayoutArrays& a, const Values& v) : e_(e), a_(a), v_(v) {}

    // The element at that position, or nothing (and `presentable` cleared)
    // when the position is outside its array.
    std::optional<double> At(Arr arr, std::int64_t at)
    {
        // The sign is tested before the conversion to unsigned, since a negative position would
        // otherwise turn into a huge one. The index below is computed in any case but used only
        // after this test has passed.
        const auto inside = [&](std::size_t size) {
            return at >= 0 && static_cast<std::uint64_t>(at) < size;
        };
        const auto i = static_cast<std::size_t>(at);
        switch (arr) {
            case Arr::Re:
                if (inside(a_.reals.size())) return a_.reals[i];
                break;
            case Arr::Wo:
                if (inside(a_.words.size())) return a_.words[i];
                break;
            case Arr::Sh:
                if (inside(a_.shorts.size())) return a_.shorts[i];
                break;
            case Arr::By:
                if (inside(a_.bytes.size())) return a_.bytes[i];
                break;
        }
        // The caller leaves its field as it was, and decoding goes on with the next row. A short
        // array thus still fills the fields it can.
        e_.presentable = false;
        return std::nullopt;
    }

    // Visits the member pointer to learn the type of the field and converts to it: a double as it
    // is, an integer through CodeOf, a flag as non-zero.
    void Store(const Member& field, double value)
    {
        std::visit(
            [&](auto member) {
                using Type = std::remove_reference_t<decltype(e_.*member)>;
                // The chain ends without an else, so a field of another type would compile and be
                // skipped silently. Adding such a type to the Member variant calls for a branch
                // here.
                if constexpr (std::is_same_v<Type, double>)
                    e_.*member = value;
                else if constexpr (std::is_same_v<Type, std::int32_t>)
                    e_.*member = CodeOf(value);
                else if constexpr (std::is_same_v<Type, bool>)
                    e_.*member = value != 0.0;
            },
            field);
    }

    // A row whose position is shifted by `wordShift` when it reads a word.
    void Apply(const Row& row, int wordShift)
    {
        // Tested first, so that a row that does not apply neither reads nor clears `presentable`:
        // its position may well lie outside the array when its option is off.
        if (!Holds(row.when, e_)) return;
        const std::int64_t at = Eval(row.at, v_) + (row.arr == Arr::Wo ? wordShift : 0);
        // Comes before the read, because the constant is no position; looking it up in the bytes
        // could fail and clear `presentable`.
        if (row.op == Op::Set) {
            Store(row.field, static_cast<double>(at));
            return;
        }
        const std::optional<double> value = At(row.arr, at);
        if (!value) return;
        // The comparisons below use the whole number. For an unusable value CodeOf gives the
        // lowest integer, which matches no case and so counts as an unknown code.
        const std::int32_t code = CodeOf(*value);
        switch (row.op) {
            case Op::Value:
                Store(row.field, *value);
                break;
            case Op::DirMode:
                // The stored numbers do not follow the codes in order: 3 becomes 2 and 4 becomes
                // 1. Code 2 leaves the field alone.
                if (code == 1) Store(row.field, 0);
                if (code == 3) Store(row.field, 2);
                if (code == 4) Store(row.field, 1);
                break;
            case Op::DirKind:
                // Code 5 stores 4 and then fetches the angle as well. If the angle lies outside
                // the reals, the kind stays 4 with the old angle and the element is no longer
                // presentable.
                if (code >= 1 && code <= 5) Store(row.field, code - 1);
                if (code == 5)
                    if (const auto angle = At(Arr::Re, Eval(row.angleAt, v_)))
                        Store(row.angle, *angle);
                break;
            case Op::FlagCode:
                if (code == 1 || code == 2) Store(row.field, code == 2);
                break;
            case Op::O19Flag:
                if (code == 1 || code == 2)
                    Store(row.field, code == 2);
                else
                    e_.presentable = false;
                break;
            case Op::O19Dir:
                if (code == 1)
                    Store(row.field, 0);
                else if (code == 2)
                    Store(row.field, 1);
                else if (code == 3) {
                    // 4 is also the number DirKind stores for the direction that carries an angle,
                    // so both operations mark that case alike.
                    Store(row.field, 4);
                    if (const auto angle = At(Arr::Re, Eval(row.angleAt, v_)))
                        Store(row.angle, *angle);
                } else {
                    e_.presentable = false;
                }
                break;
            case Op::DualPlacement: {
                // The bytes (1,1) give 1, (1,2) give 2, and a first byte of 2 gives 3 without
                // looking at the second. Other pairs leave the field unchanged and do not clear
                // `presentable`.
                if (code == 2) {
                    Store(row.field, 3);
                } else if (code == 1) {
                    if (const auto next = At(Arr::By, at + 1); next && (*next == 1 || *next == 2))
                        Store(row.field, *next);
                }
                break;
            }
            // Handled before the read above; listed so that the switch names each operation.
            case Op::Set:
                break;
        }
    }

    // Fills the position and code of the text lines. The file may store high lines first, but
    // textLines holds the low lines first and the high ones after them, so the two groups are
    // written to different ranges of indices.
    void PlaceLines(const Lines& lines, int wordShift)
    {
        const std::int64_t n = e_.maskBitCount, h = e_.maskHighCount;
        if (n <= 0) return;
        // A split code of 2 or 3 moves the lines up by one, leaving entry 0 untouched. The code
        // comes from a row, so this must run after the rows.
        const std::int64_t z = e_.lineSplitCode == 2 || e_.lineSplitCode == 3 ? 1 : 0;
        std::int64_t l = Eval(lines.l, v_) + wordShift, t = Eval(lines.t, v_);
        const auto place = [&](std::int64_t index, std::int64_t x, std::int64_t code) {
            // An index outside textLines is passed over without clearing `presentable`, unlike a
            // position outside the arrays. This also covers more high lines than lines, where the
            // first indices would be negative.
            if (index < 0 || static_cast<std::uint64_t>(index) >= e_.textLines.size()) return;
            g5r_V4TextLine& line = e_.textLines[static_cast<std::size_t>(index)];
            if (const auto v = At(Arr::Wo, x)) line.x = *v;
            if (const auto v = At(Arr::Wo, x + 1)) line.y = *v;
            if (const auto v = At(Arr::By, code)) line.lineCode = static_cast<std::int32_t>(*v);
        };
        // For three lines with one high, z = 0 and offsets 19 and 17, the high line is entry 2
        // with x at l + 19, y at l + 20 and its code at t + 17. The low lines become entries 0 and
        // 1 with x at l + 22 and l + 24 and codes at t + 19 and t + 21.
        if (e_.dualValue && h > 0) {
            for (std::int64_t k = 0; k < h; ++k)
                place(n - h + z + k, l + lines.high + 2 * k, t + lines.highCode + 2 * k);
            // Steps over the two words and two bytes of each high line. The word left between the
            // groups is the one extra word of the set, hence the + 1 in the low lines' x below.
            l += 2 * h;
            t += 2 * h;
            for (std::int64_t k = 0; k < n - h; ++k)
                place(z + k, l + lines.high + 1 + 2 * k, t + lines.highCode + 2 * k);
        } else {
            for (std::int64_t k = 0; k < n; ++k)
                place(z + k, l + lines.single + 2 * k, t + lines.singleCode + 2 * k);
        }
    }

private:
    El& e_;
    const g5r_V4LayoutArrays& a_;
    const Values& v_;
};

// The fields that keep their words in kind 3 when every other word moves
// one earlier.
bool KeepsItsWord(const Member& field, bool familyB)
{
    // These are all word fields; the tables read them near the start of the words, from the mark,
    // the frame and the first layout group.
    static constexpr RealField kKept[] = {
        &El::secondOffset, &El::layoutReal3, &El::layoutReal4, &El::layoutReal5, &El::layoutReal6,
        &El::markReal,     &El::frameReal,   &El::frameReal1,  &El::frameReal2,  &El::frameReal3};
    const RealField* real = std::get_if<RealField>(&field);
    // A field that is not a double is not in the words, so its row has no shift to be spared and
    // the answer makes no difference.
    if (!real) return false;
    if (std::find(std::begin(kKept), std::end(kKept), *real) != std::end(kKept)) return true;
    // Family B reads these two at the positions of kinds 1 and 2. Family A has no row for
    // variantReal and gives layoutReal14 an override instead.
    return familyB && (*real == &El::variantReal || *real == &El::layoutReal14);
}

// Picks out the rows that kind 3 skips. Those tied to kind 2 would not hold anyway; it is the
// SubKind2 rows that would otherwise be read when a kind 3 element carries a sub-kind of 2 or
// more.
bool SubKindRow(const Row& row)
{
    return row.when == When::SubKind2 || row.when == When::K2Sub2 || row.when == When::K2Sub3 ||
           row.when == When::K2Sub14;
}

// Runs one table over the arrays. Kind 3 borrows the table of kinds 1 and 2: it leaves out the
// sub-kind rows, reads most words one place earlier and takes a few fields from `overrides`.
void Run(El& e, const g5r_V4LayoutArrays& a, const Decoder& d, const Values& v, bool kind3,
         std::span<const Row> overrides, bool familyB)
{
    const int shift = kind3 ? -1 : 0;
    // This assigns the flag afresh, so a false set before decoding is lost; the steps that follow
    // only clear it. A wrong length does not stop the work: the rows still run and fill what lies
    // inside the arrays.
    e.presentable = Eval(d.r, v) == static_cast<std::int64_t>(a.reals.size()) &&
                    Eval(d.w, v) + shift == static_cast<std::int64_t>(a.words.size()) &&
                    Eval(d.s, v) == static_cast<std::int64_t>(a.shorts.size()) &&
                    Eval(d.b, v) == static_cast<std::int64_t>(a.bytes.size());
    Reader reader(e, a, v);
    for (const Row& row : d.rows) {
        if (kind3 && SubKindRow(row)) continue;
        // The match is by field alone, so an override stands in for each row of that field and
        // brings its own condition. Its position is already the one for kind 3, which is why it is
        // applied with no shift.
        const auto replaced = std::find_if(overrides.begin(), overrides.end(),
                                           [&](const Row& o) { return o.field == row.field; });
        if (replaced != overrides.end())
            reader.Apply(*replaced, 0);
        else
            reader.Apply(row, kind3 && !KeepsItsWord(row.field, familyB) ? shift : 0);
    }
    // Comes last because it reads lineSplitCode, which one of the rows above has just stored.
    reader.PlaceLines(d.lines, shift);
}

// The decoder of the element's variant and kind with the numbers its
// positions are made of; null for a kind no decoder serves.
struct Choice {
    // Points to a table with static lifetime, as `overrides` does, so a Choice can be returned by
    // value.
    const Decoder* decoder = nullptr;
    Values values{};
    bool kind3 = false;
    std::span<const Row> overrides;
    bool familyB = false;
};

// Brings together the table and the numbers for an element without changing it. The family is the
// caller's decision and is not checked against the variant.
Choice Choose(const El& e, bool familyB)
{
    Choice c;
    c.familyB = familyB;
    // Kind 3 of family B takes its positions as if option 8 were not 18.
    c.values = OptionValues(e, !c.familyB || e.kind == 3);
    c.kind3 = e.kind == 3;
    switch (e.kind) {
        // The cursors are added to the same Values that hold the option numbers, so this has to
        // follow OptionValues, which starts from a cleared array.
        case 1:
        case 2:
        case 3:
            if (c.familyB) {
                CursorsB(e, c.kind3, c.values);
                c.decoder = &b12::kDecoder;
                if (c.kind3) c.overrides = b12::kB3Overrides;
            } else {
                CursorsA(e, c.kind3, c.values);
                c.decoder = &kDecoderA12;
                if (c.kind3) c.overrides = kA3Overrides;
            }
            break;
        case 4:
            c.decoder = c.familyB ? &b4::kDecoder : &a4::kDecoder;
            break;
        case 5:
            c.decoder = c.familyB ? &b5::kDecoder : &a5::kDecoder;
            break;
        case 6:
            c.decoder = c.familyB ? &b6::kDecoder : &a6::kDecoder;
            break;
        // Another kind leaves the decoder null. Callers must test for that before using the
        // lengths or the rows.
        default:
            break;
    }
    return c;
}

void Decode(El& e, const g5r_V4LayoutArrays& a, bool familyB)
{
    const Choice c = Choose(e, familyB);
    // An unknown kind is not an error for the caller: the element is marked as not presentable and
    // its other fields are left as they are.
    if (!c.decoder) {
        e.presentable = false;
        return;
    }
    Run(e, a, *c.decoder, c.values, c.kind3, c.overrides, c.familyB);
}

}  // namespace

// Tells how long the four arrays must be for the options of this element, in the order reals,
// words, shorts, bytes, without reading any array. The result is empty when the variant or the
// kind has no decoder.
std::optional<g5r_V4LayoutLengths> g5r_v4_layout_lengths(const g5r_V4Element& e)
{
    if (e.variant != 1 && e.variant != 4 && e.variant != 5) return std::nullopt;
    // Variant 5 is laid out as family B; variants 1 and 4 as family A.
    const Choice c = Choose(e, e.variant == 5);
    if (!c.decoder) return std::nullopt;
    // Kind 3 has one word less than the table says, the same correction Run makes, so a bare
    // family A element of that kind needs 32 words and not 33.
    return g5r_V4LayoutLengths{Eval(c.decoder->r, c.values),
                               Eval(c.decoder->w, c.values) - (c.kind3 ? 1 : 0),
                               Eval(c.decoder->s, c.values), Eval(c.decoder->b, c.values)};
}

Kit_StatusValue g5r_v4_decode_family_a(g5r_V4Element& e, const g5r_V4LayoutArrays& a)
{
    // No row of family A stores this field or the next, so they are reset here; otherwise they
    // would keep whatever the element held before.
    e.variantReal = 0.0;
    e.o19aReal0 = 0.0;
    e.decoderFamily = 1;
    Decode(e, a, false);
    // The status is 0 whatever the arrays contained. Whether the result can be shown is told by
    // `presentable` alone.
    return 0;
}

Kit_StatusValue g5r_v4_decode_family_b(g5r_V4Element& e, const g5r_V4LayoutArrays& a)
{
    // Family B stores no byte for this code, nor for o19aCode4 and dualCode1 below, so they get
    // the fixed value 2 before the rows run.
    e.placementCode = 2;
    e.decoderFamily = 2;
    e.o19aCode4 = 2;
    // Set only with a dual value, in the same way as the Dual rows of family A read it only then;
    // without one the field is left alone.
    if (e.dualValue) e.dualCode1 = 2;
    Decode(e, a, true);
    return 0;
}
