// Builds the V4 header, index and data streams of a V5 document from a list
// of entities, with the offsets the V4 readers use.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace rivu_test {

struct V4TestEntity {
    std::int16_t kind = 46;
    std::vector<int> children;                          // positions in the entity list
    std::string className;                              // block 8321 when not empty
    std::optional<std::array<std::uint8_t, 16>> uuid;   // block 247
    std::optional<std::vector<std::uint8_t>> embedded;  // block 16380
};

// An entity with the further parts of its element.
struct V4TestElement {
    V4TestEntity entity;
    // The key at offset 12 of the element; its index key when not given.
    std::optional<std::int32_t> key;
    // Further blocks, after the entity's: type and data (padded to a word).
    std::vector<std::pair<std::int16_t, std::vector<std::uint8_t>>> blocks;
};

struct V4TestStreams {
    std::vector<std::uint8_t> header;
    std::vector<std::uint8_t> index;
    std::vector<std::uint8_t> data;
    std::vector<std::int32_t> keys;    // the key of each entity
    std::vector<std::size_t> records;  // index offset of each entity's record
};

V4TestStreams WriteV4Streams(const std::vector<V4TestEntity>& entities, bool littleEndian);
V4TestStreams WriteV4Streams(const std::vector<V4TestElement>& elements, bool littleEndian);

// Makes a directory holding the three streams (and nothing else) current.
void MakeV4StreamsCurrent(const V4TestStreams& streams);

// The data of the blocks of a V4 annotation element, in a byte order.
// Block 160: the drafting standard.
std::vector<std::uint8_t> V4StandardBlock(std::int16_t standard, bool littleEndian);
// Block 161: one double and one 32-bit value ahead of `shorts` 16-bit
// values (the sixth the default terminator) and `characters` characters
// (the sixteenth the style byte).
std::vector<std::uint8_t> V4AttributesBlock(std::int16_t defaultTerminator, std::uint8_t style,
                                            bool littleEndian, std::int16_t shorts = 6,
                                            std::int16_t characters = 16);
struct V4TestLeader {
    double x = 0.0;
    double y = 0.0;
    std::int8_t parts = 1;  // k: parts of 24 bytes after the 16-byte head
};
// One terminator entry: `length` bytes, the code byte at 3 and, when
// `valueAt` is not 0, a 16-bit value there.
struct V4TestTerminator {
    std::int8_t code = 0;
    std::size_t length = 8;
    std::size_t valueAt = 0;
    std::int16_t value = 0;
};
// Block 163: the leader count (the number of leaders unless given), the
// leader entries, 8 bytes, the terminator entries.
std::vector<std::uint8_t> V4LeaderBlock(const std::vector<V4TestLeader>& leaders,
                                        const std::vector<V4TestTerminator>& terminators,
                                        bool littleEndian,
                                        std::optional<std::int16_t> count = std::nullopt);

// Block 282: the style tables. Records are written whole at their sizes,
// with filler wherever the readers read nothing.
struct V4TestFont {
    std::string name = "FONT";
    std::string code = "SSS1";  // blank-padded to 8
    double valueA = 0.0;
    double widthFactor = 1.0;
    std::uint8_t flag1 = ' ';
    std::uint8_t flag2 = 'Y';
    std::uint8_t spacing = 1;  // 1 proportional, 2 fixed pitch
    double size = 2.5;
    std::uint8_t widthKind = 1;  // proportional
    double widthValue = 0.8;     // proportional, width kind 1
    double charWidth = 0.0;      // proportional, width kind 3
    double pitch = 0.0;          // fixed pitch
};
struct V4TestValueSection {
    double numbers[4] = {};  // numbers 1 to 4
    std::int32_t integer = 0;
    std::int8_t byte = 0;
    std::string text;
    std::optional<std::int16_t> textLength;  // the text's length unless given
};
struct V4TestValueFormat {
    std::string name = "VALUE";
    double factor = 1.0;
    std::int8_t codeA = 0;
    std::int8_t codeB = 0;
    std::int8_t sectionCount = 1;
    std::uint8_t extraFlag = 1;  // 1 no, 2 yes
    std::int16_t extraNumber = 0;
    V4TestValueSection sections[3];
    double tailNumber = 0.0;
    float tailFloats[2] = {};
    std::int8_t tailBytes[5] = {};
    std::int32_t tailInteger = 0;
    double lastNumber = 0.0;
};
struct V4TestCodedStyle {
    std::string name = "CODED";
    std::int8_t e = 1;
    std::uint8_t unit = 1;  // at 33 for e 1 to 3, at 40 for e 4 to 8
    std::uint8_t f = 1;
    double pair[2] = {};
    double extra = 0.0;   // e = 2
    double single = 0.0;  // e 4 to 8
    double kind7 = 0.0;   // e = 7
};
struct V4TestToleranceFormat {
    std::string name = "TOL";
    std::int8_t b = 1;
    std::int8_t c = 1;
    double values[4] = {};  // values 1 to 4
    double mainValue = 0.0;
    std::uint8_t optionByte = 0;
    std::int32_t integers[5] = {};  // integers 1 to 5
    double extraValue = 0.0;
    std::uint8_t signBytes[2] = {};
    std::uint8_t signMode = 0;
    std::uint8_t signModeB = 0;
    std::uint8_t c2Byte = 0;
};
struct V4TestStyleTables {
    std::vector<V4TestFont> fonts;
    std::vector<V4TestValueFormat> valueFormats;
    std::vector<V4TestCodedStyle> codedStyles;
    std::vector<V4TestToleranceFormat> toleranceFormats;
    // The four counts as written, when not the numbers of records.
    std::optional<std::array<std::int32_t, 4>> counts;
};
std::vector<std::uint8_t> V4FontRecord(const V4TestFont& font, bool littleEndian);
std::vector<std::uint8_t> V4ValueFormatRecord(const V4TestValueFormat& format, bool littleEndian);
std::vector<std::uint8_t> V4CodedStyleRecord(const V4TestCodedStyle& style, bool littleEndian);
// 184 bytes for b = 3 with c neither 1 nor 2, else 312.
std::vector<std::uint8_t> V4ToleranceFormatRecord(const V4TestToleranceFormat& format,
                                                  bool littleEndian);
std::vector<std::uint8_t> V4StyleBlock(const V4TestStyleTables& tables, bool littleEndian);
// An element the index marks as a style candidate, holding block 282.
V4TestElement V4StyleElement(const V4TestStyleTables& tables, bool littleEndian);

// The blocks of a V4 drawing (dimension) element.
struct V4TestOptions {
    std::int16_t variant = 1;
    std::uint8_t kind = 1;
    std::uint8_t qualifier = 0;
    std::uint8_t kind4 = 0;
    std::uint8_t option7 = 0;
    std::uint8_t option8 = 0;
    std::uint8_t option12 = 0;
    std::uint8_t option13 = 0;
    std::uint8_t dual = 0;
    std::uint8_t fake = 0;
    std::uint8_t option18 = 0;
    std::uint8_t option19 = 0;
    std::uint8_t trailingReals = 0;  // 1: three doubles follow
    std::uint8_t option22 = 0;
    std::uint8_t option23 = 0;
};
std::vector<std::uint8_t> V4OptionsBlock(const V4TestOptions& options, bool littleEndian);
struct V4TestArrays {
    std::vector<double> reals;
    std::int16_t realGap = 0;  // words of filler
    std::vector<float> words;
    std::int16_t wordGap = 0;  // 4-byte units of filler
    std::vector<std::int16_t> shorts;
    std::vector<std::int8_t> bytes;
};
std::vector<std::uint8_t> V4ArraysBlock(const V4TestArrays& arrays, bool littleEndian);
// Index-coded arrays: every element holds its own index, so a decoder's
// field shows the position it was taken from (bytes wrap past 127).
V4TestArrays V4IndexCodedArrays(std::size_t reals, std::size_t words, std::size_t shorts,
                                std::size_t bytes);
// Block 163: an extension-line record (40 bytes, then its extra point and
// sub-entries).
struct V4TestExtension {
    float blanking = 0.0F;
    float overrun = 0.0F;
    std::uint8_t end = 1;
    std::uint8_t visibility = 1;  // 1 drawn, 2 not
    double x = 0.0;
    double y = 0.0;
    std::uint8_t extraPoint = 1;  // 2: 16 bytes follow
    // The first byte of each sub-entry (2: 48 bytes, else 32); a is their
    // number plus one.
    std::vector<std::uint8_t> subEntries;
};
// Block 163: a symbol record (4-byte head, then the payload of its kind
// and form, written with the fields that form holds).
struct V4TestSymbol {
    std::uint8_t end = 1;
    std::uint8_t kind = 1;
    std::uint8_t form = 0;
    float size = 0.0F;
    float width = 0.0F;
    std::int16_t type = 0;
};
// Block 163: its codes, line points, reference point, extension lines and
// symbols. `extensionCount` records are written: those given, then
// default ones.
struct V4TestGeometry {
    std::uint8_t c2 = 1;
    std::uint8_t c4 = 1;
    std::uint8_t c5 = 1;
    std::uint8_t thirdOffset = 1;  // byte 2 of the sub-record when c4 is 2
    std::int16_t extensionCount = 2;
    std::uint8_t anchorEnd = 0;
    double line[4] = {};  // x1, y1, x2, y2
    double ref[2] = {};   // when c2 is 2 or 4
    double extensionReal = 0.0;
    std::vector<V4TestExtension> extensions{};
    std::int16_t q = 0;  // 20-byte records after the extension lines
    std::vector<V4TestSymbol> symbols{};
    std::uint8_t symbolMode = 0;
    std::optional<std::int16_t> symbolCount{};  // the number of symbols unless given
};
std::vector<std::uint8_t> V4GeometryBlock(const V4TestGeometry& geometry, bool littleEndian);
// Block 164: value records and value fields.
struct V4TestValue {
    double value = 0.0;
    double value2 = 0.0;
    float height = 0.0F;
    std::int16_t format = 1;  // 1-based
    std::int16_t font = 1;    // 1-based
    std::uint8_t plain = 1;
    std::uint8_t code1 = 0;
    std::uint8_t code2 = 0;
    std::uint8_t option = 0;  // 1: two singles follow
    float opt1 = 0.0F;
    float opt2 = 0.0F;
};
struct V4TestValueField {
    std::int16_t value = 1;  // 1-based
    std::uint8_t code = 1;
    double number = 0.0;  // codes 1, 2, 5 to 8, 11, 12
    std::string text;     // other codes 1 to 14: cut or NUL-padded to 8
};
std::vector<std::uint8_t> V4ValuesBlock(bool littleEndian,
                                        const std::vector<V4TestValue>& values = {},
                                        const std::vector<V4TestValueField>& fields = {});
// Block 165: text lines.
struct V4TestTextLine {
    float height = 0.0F;
    float ratio = 0.0F;
    std::int16_t font = 1;  // 1-based
    std::uint8_t justification = 1;
    std::uint8_t mode = 0;
    std::string text;
    float f1 = 0.0F;  // mode 3 or more
    float f2 = 0.0F;
};
// `lines` blank lines (font 1, justification code 1, no characters).
std::vector<std::uint8_t> V4TextLinesBlock(std::int16_t lines, bool littleEndian);
std::vector<std::uint8_t> V4TextLinesBlock(const std::vector<V4TestTextLine>& lines,
                                           bool littleEndian,
                                           std::optional<std::int16_t> count = std::nullopt);
struct V4TestSymbolEntry {
    std::int16_t e0 = 0;
    std::uint8_t code = 0;
    std::uint8_t g = 0;
    std::int16_t option = 0;     // when g is 1: 1 makes the entry 12 bytes
    std::int16_t markValue = 0;  // codes 128, 136 to 138, 140
};
// Blocks 3 and 2: the curve of a curvilinear dimension.
struct V4TestSegment {
    std::vector<double> x, y;
    std::vector<double> z;  // written (length 3n + 4) when not empty
};
struct V4TestCurve {
    std::int16_t first = 1;
    std::int16_t last = 1;
    double t0 = 0.0;
    double t1 = 1.0;
    std::vector<V4TestSegment> segments;
};
std::vector<std::uint8_t> V4CurveBlock(const V4TestCurve& curve, bool littleEndian);
std::vector<std::uint8_t> V4CurveSegmentsBlock(const V4TestCurve& curve, bool littleEndian);
std::vector<std::uint8_t> V4SymbolBlock(std::uint8_t arrayFlag, std::int16_t mask,
                                        const std::vector<V4TestSymbolEntry>& entries,
                                        bool littleEndian);
struct V4TestDimension {
    V4TestOptions options;
    V4TestArrays arrays;
    V4TestGeometry geometry;
    std::int16_t textLines = 1;
    std::uint8_t symbolArrayFlag = 0;
    std::int16_t mask = 0;
    std::vector<V4TestSymbolEntry> symbols;
    // Block types left out of the element.
    std::vector<std::int16_t> missing;
    // Block 161 as given, in place of the one written from `arrays`.
    std::optional<std::vector<std::uint8_t>> rawArrays;
    std::vector<V4TestValue> values;
    std::vector<V4TestValueField> valueFields;
    // Block 165 from these lines, in place of `textLines` blank ones.
    std::optional<std::vector<V4TestTextLine>> lines;
    // Blocks 3 and 2 after the others.
    std::optional<V4TestCurve> curve;
    // Blocks written as given in place of those made from the fields above.
    std::vector<std::pair<std::int16_t, std::vector<std::uint8_t>>> rawBlocks;
};
// A dimension element of that key with blocks 160, 161, 163, 164, 165, 166
// (and 3 and 2 with a curve).
V4TestElement V4DimensionElement(std::int32_t key, const V4TestDimension& dimension,
                                 bool littleEndian);

// A UUID whose four big-endian words are the given values.
std::array<std::uint8_t, 16> TestUuid(std::uint32_t a, std::uint32_t b, std::uint32_t c,
                                      std::uint32_t d);

}  // namespace rivu_test
