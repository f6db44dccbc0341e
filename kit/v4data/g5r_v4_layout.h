// Byte layout of the V4 model data a V5 document may carry in three
// container streams: the header stream (type 30), the index stream (type 29)
// and the data stream (type 28). The V4 readers and the test writer that
// builds these streams both take their offsets from here.
#pragma once

#include <cstddef>
#include <cstdint>

namespace g5r_v4_layout {

// The streams count in 8-byte words; word addresses start at 1.
inline constexpr std::size_t kWordSize = 8;

// Header stream: its counts are little-endian when byte 0 is a blank.
inline constexpr std::size_t kHeaderOrderMarkAt = 0;
inline constexpr std::uint8_t kHeaderLittleEndianMark = 0x20;
inline constexpr std::size_t kHeaderFirstCountAt = 12;  // 32-bit, not used
inline constexpr std::size_t kHeaderIndexCountAt = 16;  // 32-bit N: (N - 1) words of index
inline constexpr std::size_t kHeaderSize = 20;

// Index stream: byte 0 non-zero means the index and data streams are
// little-endian. Consecutive records; a record's key is its word address.
inline constexpr std::size_t kRecordLengthAt = 0;       // signed 16-bit, in words
inline constexpr std::size_t kRecordKindAt = 4;         // 16-bit
inline constexpr std::size_t kRecordAddressAt = 20;     // 32-bit word address W in the data stream
inline constexpr std::size_t kRecordChildCountAt = 32;  // signed 16-bit n
inline constexpr std::size_t kRecordChildrenAt = 40;    // n 32-bit references, padded to a word
inline constexpr std::size_t kChildReferenceSize = 4;
inline constexpr std::uint32_t kChildKeyMask = 0xFFFFFF;
inline constexpr std::int32_t kContainerEntityKind = 46;
inline constexpr std::uint16_t kStyleCandidateKind = 0x8f00;

// The size of an index record with n child references.
constexpr std::size_t RecordSize(std::size_t childCount)
{
    return kRecordChildrenAt + childCount * kChildReferenceSize + (childCount % 2 ? 4 : 0);
}

// Data stream: elements at word boundaries, each a chain of blocks.
inline constexpr std::size_t kElementLengthAt = 4;       // 32-bit, in words
inline constexpr std::size_t kElementBlockCountAt = 10;  // 16-bit
inline constexpr std::size_t kElementKeyAt = 12;         // 32-bit
inline constexpr std::size_t kElementFirstBlockAt = 16;

// Block: an 8-byte header, then (length - 1) words of data.
inline constexpr std::size_t kBlockTypeAt = 2;    // 16-bit
inline constexpr std::size_t kBlockLengthAt = 4;  // 32-bit, in words, the header included
inline constexpr std::size_t kBlockHeaderSize = 8;

inline constexpr std::int32_t kUuidBlock = 247;           // 16 UUID bytes
inline constexpr std::int32_t kClassNameBlock = 8321;     // container class name, NUL-ended
inline constexpr std::int32_t kStreamBytesBlock = 16380;  // an embedded container stream

}  // namespace g5r_v4_layout

// The blocks of a V4 annotation element. Offsets count from the block data.
namespace g5r_v4_layout {

inline constexpr std::int32_t kStandardBlock = 160;    // 16-bit drafting standard at 0
inline constexpr std::int32_t kTypedArrayBlock = 161;  // counts, then the typed arrays
inline constexpr std::int32_t kLeaderBlock = 163;      // leader entries, then terminators

// Block 161: six 16-bit counts (doubles of two groups, 32-bit values of two
// groups, 16-bit values, characters), 4 bytes not read, then the arrays in
// that order.
inline constexpr std::size_t kTypedCountsAt = 0;
inline constexpr std::size_t kTypedArraysAt = 16;
// The sixth 16-bit value is the default terminator; the sixteenth
// character the style flag (1 plain, 2 dashed).
inline constexpr std::size_t kDefaultTerminatorIndex = 5;
inline constexpr std::size_t kStyleCharacterIndex = 15;
inline constexpr std::uint8_t kStylePlain = 1;
inline constexpr std::uint8_t kStyleDashed = 2;

// Block 163: the signed 16-bit number of leader entries at 48, the entries
// from 56, 8 bytes not read, then one terminator entry per leader.
inline constexpr std::size_t kLeaderCountAt = 48;
inline constexpr std::size_t kLeaderEntriesAt = 56;
inline constexpr std::size_t kLeaderEntryHeadSize = 16;
inline constexpr std::size_t kLeaderPartCountAt = 8;  // signed byte k
inline constexpr std::size_t kLeaderPartSize = 24;
inline constexpr std::size_t kLeaderPartXAt = 8;   // double
inline constexpr std::size_t kLeaderPartYAt = 16;  // double
inline constexpr std::size_t kTerminatorGap = 8;
inline constexpr std::size_t kTerminatorCodeAt = 3;  // signed byte

// A leader entry spans at least one part whatever its part count says.
constexpr std::size_t LeaderEntrySize(std::int8_t parts)
{
    return kLeaderEntryHeadSize + kLeaderPartSize * static_cast<std::size_t>(parts > 1 ? parts : 1);
}

}  // namespace g5r_v4_layout

namespace g5r_v4_layout {

// A terminator entry of block 163 by its code byte: its length and where
// its terminator code comes from.
enum class TerminatorSource : std::uint8_t {
    Default,  // the default terminator of block 161
    None,     // 0
    Value     // the 16-bit value at valueAt
};
struct TerminatorForm {
    std::int8_t code;
    std::size_t length;
    TerminatorSource source;
    std::size_t valueAt;
};
inline constexpr TerminatorForm kTerminatorForms[] = {
    {0, 8, TerminatorSource::Default, 0},  {1, 16, TerminatorSource::Default, 0},
    {7, 32, TerminatorSource::None, 0},    {13, 32, TerminatorSource::None, 0},
    {8, 12, TerminatorSource::Value, 4},   {9, 16, TerminatorSource::Value, 8},
    {11, 16, TerminatorSource::Value, 12}, {12, 24, TerminatorSource::Value, 8},
};

}  // namespace g5r_v4_layout

// Block 282: the style tables of the document (fonts, value formats, coded
// styles, tolerance formats), in the element the index marks as a style
// candidate. Offsets count from the block data.
namespace g5r_v4_layout {

inline constexpr std::int32_t kStyleBlock = 282;
inline constexpr std::size_t kFontCountAt = 12;
inline constexpr std::size_t kValueFormatCountAt = 20;
inline constexpr std::size_t kCodedStyleCountAt = 28;
inline constexpr std::size_t kToleranceFormatCountAt = 36;
inline constexpr std::size_t kStyleRecordsAt = 56;

// Every record starts with a blank-padded name.
inline constexpr std::size_t kStyleNameSize = 16;

// Font record.
inline constexpr std::size_t kFontRecordSize = 80;
inline constexpr std::size_t kFontCodeAt = 16;
inline constexpr std::size_t kFontCodeSize = 8;
inline constexpr std::size_t kFontValueAAt = 24;       // double
inline constexpr std::size_t kFontWidthFactorAt = 32;  // double
inline constexpr std::size_t kFontFlag1At = 40;        // 1 or blank: no; 'Y': yes
inline constexpr std::size_t kFontFlag2At = 41;
inline constexpr std::size_t kFontSpacingAt = 47;     // 1 proportional, 2 fixed pitch
inline constexpr std::size_t kFontSizeAt = 48;        // double
inline constexpr std::size_t kFontWidthKindAt = 56;   // proportional: 1, 2 or 3
inline constexpr std::size_t kFontWidthValueAt = 64;  // proportional: double
inline constexpr std::size_t kFontCharWidthAt = 72;   // proportional: double
inline constexpr std::size_t kFontPitchAt = 56;       // fixed pitch: double
inline constexpr std::uint8_t kFontProportional = 1;
inline constexpr std::uint8_t kFontFixedPitch = 2;

// Value-format record: a head, three alike value sections, a tail.
inline constexpr std::size_t kValueFormatRecordSize = 328;
inline constexpr std::size_t kValueFactorAt = 16;        // double
inline constexpr std::size_t kValueCodeAAt = 25;         // signed byte
inline constexpr std::size_t kValueCodeBAt = 26;         // signed byte
inline constexpr std::size_t kValueSectionCountAt = 28;  // signed byte
inline constexpr std::size_t kValueExtraFlagAt = 29;     // 1 no, 2 yes
inline constexpr std::size_t kValueExtraNumberAt = 34;   // 16-bit, when the flag says yes
inline constexpr std::size_t kValueSectionsAt = 40;
inline constexpr std::size_t kValueSectionSize = 80;
inline constexpr std::size_t kSectionNumber1At = 0;  // doubles
inline constexpr std::size_t kSectionNumber2At = 8;
inline constexpr std::size_t kSectionNumber4At = 16;
inline constexpr std::size_t kSectionNumber3At = 32;
inline constexpr std::size_t kSectionIntegerAt = 44;     // 32-bit
inline constexpr std::size_t kSectionByteAt = 48;        // signed byte
inline constexpr std::size_t kSectionTextLengthAt = 54;  // signed 16-bit
inline constexpr std::size_t kSectionTextAt = 56;
inline constexpr std::size_t kSectionTextSize = 24;
inline constexpr std::size_t kValueTailNumberAt = 280;   // double
inline constexpr std::size_t kValueTailFloat1At = 288;   // float
inline constexpr std::size_t kValueTailFloat2At = 292;   // float
inline constexpr std::size_t kValueTailBytesAt = 300;    // five signed bytes
inline constexpr std::size_t kValueTailIntegerAt = 308;  // 32-bit
inline constexpr std::size_t kValueLastNumberAt = 320;   // double

// Coded-style record.
inline constexpr std::size_t kCodedStyleRecordSize = 64;
inline constexpr std::size_t kCodedKindAt = 22;        // signed byte e, 1 to 8
inline constexpr std::size_t kCodedKind7ValueAt = 24;  // double, e = 7
inline constexpr std::size_t kCodedUnitAt = 33;        // e = 1 to 3
inline constexpr std::size_t kCodedSubKindAt = 34;     // e = 1 to 3: f
inline constexpr std::size_t kCodedPairAt = 40;        // e = 1 to 3: two doubles
inline constexpr std::size_t kCodedExtraAt = 56;       // e = 2: double
inline constexpr std::size_t kCodedSingleUnitAt = 40;  // e = 4 to 8
inline constexpr std::size_t kCodedSingleAt = 56;      // e = 4 to 8: double

// Tolerance-format record: b and c give its kind and what it holds.
inline constexpr std::size_t kToleranceRecordSize = 312;
// A record of b = 3 whose c is neither 1 nor 2 ends here.
inline constexpr std::size_t kToleranceShortRecordSize = 184;
inline constexpr std::size_t kToleranceBAt = 22;  // signed byte
inline constexpr std::size_t kToleranceCAt = 23;  // signed byte
// Kind 0.
inline constexpr std::size_t kTolerance0Value1At = 216;  // doubles
inline constexpr std::size_t kTolerance0Value2At = 224;
inline constexpr std::size_t kTolerance0MainAt = 232;
inline constexpr std::size_t kTolerance0OptionAt = 241;    // byte
inline constexpr std::size_t kTolerance0Integer2At = 244;  // 32-bit
inline constexpr std::size_t kTolerance0Integer1At = 248;
inline constexpr std::size_t kTolerance0Integer3At = 292;
// Kinds 1 to 7.
inline constexpr std::size_t kToleranceValue4At = 24;     // doubles: values 4, 3, 2, 1
inline constexpr std::size_t kToleranceMainAt = 56;       // double
inline constexpr std::size_t kToleranceOptionAt = 70;     // byte, kinds 2 and 7
inline constexpr std::size_t kToleranceInteger4At = 84;   // 32-bit
inline constexpr std::size_t kToleranceInteger5At = 120;  // 32-bit
inline constexpr std::size_t kToleranceExtraAt = 152;     // double
inline constexpr std::size_t kToleranceSign1At = 176;     // b = 1 or 2: bytes
inline constexpr std::size_t kToleranceSign2At = 177;
inline constexpr std::size_t kToleranceSignModeAt = 180;
inline constexpr std::size_t kToleranceSignModeBAt = 181;
inline constexpr std::size_t kToleranceInteger1At = 240;  // c = 1: 32-bit
inline constexpr std::size_t kToleranceC2ByteAt = 184;    // c = 2: byte

}  // namespace g5r_v4_layout

// The blocks of a V4 drawing (dimension) element read for its options and
// layout arrays. Offsets count from the block data.
namespace g5r_v4_layout {

// Block 160 (kStandardBlock): the options, one byte each unless said.
inline constexpr std::size_t kOptVariantAt = 0;  // signed 16-bit: 1, 4 or 5
inline constexpr std::size_t kOptKindAt = 4;
inline constexpr std::size_t kOptKindQualifierAt = 5;
inline constexpr std::size_t kOptKind4At = 6;
inline constexpr std::size_t kOpt7At = 7;
inline constexpr std::size_t kOpt8At = 8;
inline constexpr std::size_t kOpt12At = 12;
inline constexpr std::size_t kOpt13At = 13;
inline constexpr std::size_t kOptDualValueAt = 15;
inline constexpr std::size_t kOptFakeValueAt = 16;
inline constexpr std::size_t kOpt18At = 18;
inline constexpr std::size_t kOpt19At = 19;
inline constexpr std::size_t kOptTrailingRealsAt = 21;  // 1: three doubles follow the options
inline constexpr std::size_t kOpt22At = 22;
inline constexpr std::size_t kOpt23At = 23;
inline constexpr std::size_t kOptionsSize = 24;
inline constexpr std::size_t kOptTrailingRealCount = 3;
// Option bytes: 1 no, 2 yes.
inline constexpr std::uint8_t kOptNo = 1;
inline constexpr std::uint8_t kOptYes = 2;

// Block 161 (kTypedArrayBlock): six signed 16-bit counts, then from
// kTypedArraysAt the doubles, a gap of words, the 32-bit reals, a gap of
// 4-byte units, the 16-bit values and the signed bytes.
inline constexpr std::size_t kArrayRealCountAt = 0;
inline constexpr std::size_t kArrayRealGapAt = 2;  // in 8-byte units
inline constexpr std::size_t kArrayWordCountAt = 4;
inline constexpr std::size_t kArrayWordGapAt = 6;  // in 4-byte units
inline constexpr std::size_t kArrayShortCountAt = 8;
inline constexpr std::size_t kArrayByteCountAt = 10;

// Block 163 (kLeaderBlock) as the option scan reads it.
inline constexpr std::size_t kGeomCode2At = 2;
inline constexpr std::size_t kGeomCode4At = 4;
inline constexpr std::size_t kGeomCode5At = 5;
inline constexpr std::size_t kGeomPointsAt = 8;
inline constexpr std::size_t kGeomShortPoints = 32;    // c2 other than 2 or 4
inline constexpr std::size_t kGeomLongPoints = 48;     // c2 2 or 4
inline constexpr std::size_t kGeomSubRecordSize = 24;  // when c4 is 2
inline constexpr std::size_t kGeomSubRecordCodeAt = 2;

// Block 164: values; block 165: text lines, their count at 2.
inline constexpr std::int32_t kValueBlock = 164;
inline constexpr std::int32_t kTextBlock = 165;
inline constexpr std::size_t kTextLineCountAt = 2;

// Block 166: symbols and marks.
inline constexpr std::int32_t kSymbolBlock = 166;
inline constexpr std::size_t kSymbolArrayFlagAt = 1;  // 1 clears the array flag
inline constexpr std::size_t kSymbolEntryCountAt = 2;
inline constexpr std::size_t kSymbolLineMaskAt = 6;
inline constexpr std::size_t kSymbolEntriesAt = 8;
inline constexpr std::size_t kSymbolEntryCodeAt = 3;       // unsigned byte
inline constexpr std::size_t kSymbolEntryCountByteAt = 5;  // g
inline constexpr std::size_t kSymbolEntryMinSize = 6;

// Blocks of a curvilinear dimension's curve.
inline constexpr std::int32_t kCurveBlock = 3;
inline constexpr std::int32_t kCurvePointsBlock = 2;

}  // namespace g5r_v4_layout
