// The drawing styles of a document's V4 data (block 282 of one element):
// text fonts, dimension value formats, coded styles and tolerance formats.
// Loaded with the element directory; drawing elements take their text
// sizes from the fonts, and dimension texts are composed with the value and
// tolerance formats.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "kit/base/kit_byte_cursor.h"

// Each record's Read takes one record at the cursor's position and leaves
// the cursor after it: 0, or 1000 when the record's codes say it is not one
// (the fields read before stay). A record that runs out of the cursor
// throws Kit_ReadError.
inline constexpr int g5r_kV4RecordFailed = 1000;
inline constexpr int g5r_kV4NoStyleBlock = 1003;

struct g5r_V4TextFont {
    std::string name;
    std::string code;
    double valueA = 0.0;
    double width = 0.0;  // width factor x size
    double size = 0.0;
    double charWidth = 0.0;
    bool proportional = false;
    std::int32_t widthKind = 0;
    double pitch = 0.0;
    bool flag1 = false;
    bool flag2 = false;

    int Read(Kit_ByteCursor& cursor);
};

struct g5r_V4ValueSection {
    double number1 = 0.0;
    double number2 = 0.0;
    double number3 = 0.0;
    double number4 = 0.0;
    std::int32_t integer = 0;
    std::int32_t byte = 0;  // none for the third section
    std::string text;       // at most 11 characters
};

struct g5r_V4ValueFormat {
    std::string name;
    std::int32_t codeA = 0;
    std::int32_t codeB = 0;
    double factor = 0.0;
    bool hasExtraNumber = false;
    std::int32_t extraNumber = 0;
    std::int32_t sectionCount = 0;
    g5r_V4ValueSection sections[3];
    double tailNumber = 0.0;
    double tailFloat1 = 0.0;
    double tailFloat2 = 0.0;
    std::int32_t tailBytes[5] = {};
    std::int32_t tailInteger = 0;
    double lastNumber = 0.0;

    int Read(Kit_ByteCursor& cursor);
};

struct g5r_V4CodedStyle {
    std::string name;
    std::int32_t styleCode = 0;
    std::int32_t unitSelector = 0;
    double firstPair[2] = {};
    double secondPair[2] = {};
    double extraValue = 0.0;
    double firstSingle = 0.0;
    double secondSingle = 0.0;
    double kind7Value = 0.0;

    int Read(Kit_ByteCursor& cursor);
};

struct g5r_V4ToleranceFormat {
    std::string name;
    std::int32_t kind = 1;
    double extraValue = 0.0;
    std::int32_t integer4 = 0;
    std::int32_t integer5 = 0;
    std::int32_t integer1 = 0;
    double mainValue = 0.0;
    std::int32_t signByte1 = 0;
    std::int32_t signByte2 = 0;
    std::int32_t c2Byte = 0;
    std::int32_t signMode = 0;
    double values[4] = {};  // values 1 to 4
    std::int32_t optionByte = 0;
    std::int32_t integer2 = 0;
    std::int32_t integer3 = 0;

    int Read(Kit_ByteCursor& cursor);
};

// The style code of a coded style's kind e and sub-kind f; 0 when the pair
// names none.
std::int32_t g5r_v4_coded_style_code(std::int32_t e, std::int32_t f);
// The tolerance kind of a record's b and c: -1 when the pair names none.
std::int32_t g5r_v4_tolerance_kind(std::int32_t b, std::int32_t c);

class g5r_V4StyleTables {
public:
    std::vector<g5r_V4TextFont> fonts;
    std::vector<g5r_V4ValueFormat> valueFormats;
    std::vector<g5r_V4CodedStyle> codedStyles;
    std::vector<g5r_V4ToleranceFormat> toleranceFormats;

    // Reads block 282 of the element at that offset of the data stream: 0
    // when all four tables were read; 1003 when the element has no block
    // 282; 1000 when a record fails, the block is damaged or its counts
    // cannot fit in it (reported to the reading diagnostics). A failing
    // record ends the read: the records before it keep their values, the
    // rest stay cleared.
    int Read(const Kit_ByteCursor& data, std::uint32_t elementOffset);
};

// The width of a character of a V4 font code as a fraction of the text
// size; the whole code is compared, case-sensitive.
double g5r_v4_font_width_ratio(std::string_view code);
