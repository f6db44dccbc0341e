/*
 * Decodes the fixed-layout style records of one element's block into four arrays. The table reader
 * finds the block, checks its four counts against the bytes present, sizes the arrays and then
 * lets each record read itself from one shared cursor, so a record starts where the one before it
 * ended. A record first takes its whole extent off that cursor and then picks its fields by offset
 * within it. Unknown codes come back as a return value and missing bytes as Kit_ReadError; the
 * table reader turns both into a report and a return code.
 */
#include "kit/v4data/g5r_v4_style_tables.h"

#include <algorithm>
#include <bit>
#include <string>

#include "kit/model/kit_reading_context_diagnostics.h"
#include "kit/v4data/g5r_v4_directory.h"
#include "kit/v4data/g5r_v4_layout.h"

namespace {

using namespace g5r_v4_layout;

// Values at an offset of a record slice.
double F64At(const Kit_ByteCursor& record, std::size_t at, const char* field)
{
    // The value gets a cursor of its own over just its eight bytes, because F64 reads at a
    // cursor's position and the record itself is const.
    Kit_ByteCursor c = record.Slice(at, 8, field);
    return c.F64(field);
}
double F32At(const Kit_ByteCursor& record, std::size_t at, const char* field)
{
    // The four bytes are the bit pattern of a float, not an integer to convert: 0x3F800000 gives
    // 1.0. Widening to double loses nothing.
    return static_cast<double>(std::bit_cast<float>(record.U32At(at, field)));
}
std::int32_t I8At(const Kit_ByteCursor& record, std::size_t at, const char* field)
{
    // The narrow cast gives the byte its sign before it is widened: 0xFF becomes -1, not 255, so a
    // range check such as "below 1" catches it.
    return static_cast<std::int8_t>(record.U8At(at, field));
}
std::int32_t I16At(const Kit_ByteCursor& record, std::size_t at, const char* field)
{
    // Signed like the one-byte values: 0xFFFE becomes -2. A section's text length relies on this,
    // as a negative one is then clamped to 0.
    return static_cast<std::int16_t>(record.U16At(at, field));
}
std::int32_t I32At(const Kit_ByteCursor& record, std::size_t at, const char* field)
{
    return static_cast<std::int32_t>(record.U32At(at, field));
}

// A blank-padded text: when its last character is a blank, it ends after
// its last non-blank one.
std::string PaddedText(const Kit_ByteCursor& record, std::size_t at, std::size_t size,
                       const char* field)
{
    Kit_ByteCursor c = record.Slice(at, size, field);
    const std::span<const std::uint8_t> bytes = c.Bytes(size, field);
    std::string text(bytes.begin(), bytes.end());
    // Only blanks count as padding. "AB" and two blanks give "AB", and a field of nothing but
    // blanks gives an empty text, while a field that ends in a zero byte is kept at its full size.
    if (!text.empty() && text.back() == ' ') {
        const std::size_t last = text.find_last_not_of(' ');
        text.erase(last == std::string::npos ? 0 : last + 1);
    }
    return text;
}

// A font flag: 1 or a blank no, 'Y' yes; false when the byte is neither.
bool FontFlag(std::uint8_t byte, bool& value)
{
    // The output is written only when the byte is accepted; on false it keeps its earlier value.
    if (byte == 1 || byte == ' ') {
        value = false;
        return true;
    }
    if (byte == 'Y') {
        value = true;
        return true;
    }
    return false;
}

// Reads one section whose fields lie at fixed distances from its start. Without withByte the
// section's byte keeps the value it had, which is 0 in a fresh record.
void ReadSection(const Kit_ByteCursor& record, std::size_t at, bool withByte,
                 g5r_V4ValueSection& section)
{
    section.number1 = F64At(record, at + kSectionNumber1At, "section number 1");
    section.number2 = F64At(record, at + kSectionNumber2At, "section number 2");
    section.number4 = F64At(record, at + kSectionNumber4At, "section number 4");
    section.number3 = F64At(record, at + kSectionNumber3At, "section number 3");
    section.integer = I32At(record, at + kSectionIntegerAt, "section integer");
    if (withByte) section.byte = I8At(record, at + kSectionByteAt, "section byte");
    const std::int32_t length = I16At(record, at + kSectionTextLengthAt, "section text length");
    // The text field holds eleven characters; a length beyond the 24 bytes
    // of the section's text is not believed past them.
    const auto kept = static_cast<std::size_t>(std::clamp(length, 0, 11));
    // The slice covers the whole text field, and only the kept characters are taken from it: a
    // length of -1 keeps 0, 5 keeps 5 and 20 keeps 11. Trailing blanks stay, unlike in the record
    // names.
    Kit_ByteCursor text = record.Slice(at + kSectionTextAt, kSectionTextSize, "section text");
    const std::span<const std::uint8_t> bytes = text.Bytes(kept, "section text");
    section.text.assign(bytes.begin(), bytes.end());
}

// The offset is meant to be one in the data stream, so a position counted within the block needs
// the block's base added first.
void Report(const Kit_ByteCursor& data, std::uint64_t offset, std::string message)
{
    kit_reading_diagnostics().Report(Kit_Severity::Error, data.What(), offset, -1,
                                     std::move(message));
}

}  // namespace

double g5r_v4_font_width_ratio(std::string_view code)
{
    struct Ratio {
        std::string_view code;
        double ratio;
    };
    static constexpr Ratio kRatios[] = {
        {"DSUS", 11.0 / 15.0},
        {"DSDC", 11.0 / 15.0},
        {"DSDT", 11.0 / 15.0},
        {"DSFC", 11.0 / 15.0},
        {"DSFT", 11.0 / 15.0},
        {"DSHB", 11.0 / 15.0},
        {"DSIT", 11.0 / 15.0},
        {"DSJP", 11.0 / 15.0},
        {"DSSD", 11.0 / 15.0},
        {"DSUK", 11.0 / 15.0},
        {"S932", 11.0 / 15.0},
        {"SET9", 11.0 / 15.0},
        {"SF01", 11.0 / 15.0},
        {"SF02", 11.0 / 15.0},
        {"SF03", 11.0 / 15.0},
        {"ROM1", 20.0 / 21.0},
        {"ROM2", 20.0 / 21.0},
        {"ROM3", 20.0 / 21.0},
        {"GOTH", 20.0 / 21.0},
        {"DGT7", 0.5},
        {"I850", 0.88},
        {"ISO1", 0.88},
        {"ISO2", 0.88},
        {"ISO5", 0.88},
        {"ISOW", 0.9677428571428571},
        {"STDD", 4.0 / 7.0},
    };
    for (const Ratio& ratio : kRatios)
        if (ratio.code == code) return ratio.ratio;
    // A code that is not listed gets characters as wide as the text size. At size 2.1, ROM1 gives
    // a width of 2.0 and an unlisted code 2.1.
    return 1.0;
}

// The results do not collide: kind 1 gives 1 whatever f is, kinds 2 and 3 give 2, 3 and 9 to 12 by
// sub-kind, and kinds 4 to 8 give themselves. That leaves 0 free to mean "none". For example, e =
// 3 with f = 2 picks kCodes[1][1], which is 11.
std::int32_t g5r_v4_coded_style_code(std::int32_t e, std::int32_t f)
{
    if (e == 1) return 1;
    if (e == 2 || e == 3) {
        // f 1, 2, 3 of kind 2 give 10, 9, 2; of kind 3, 12, 11, 3.
        static constexpr std::int32_t kCodes[2][3] = {{10, 9, 2}, {12, 11, 3}};
        // Must come before the lookup, since f - 1 indexes a row of three.
        if (f < 1 || f > 3) return 0;
        return kCodes[e - 2][f - 1];
    }
    if (e >= 4 && e <= 8) return e;
    return 0;
}

// Both b = 0 and the pair b = 2, c = 0 lead to kind 0, which has a field layout of its own. With b
// = 2, c = 2 gives kind 4; with b = 4, c = 0 gives -1. For b = 3 and for an unknown b, c plays no
// part in the result.
std::int32_t g5r_v4_tolerance_kind(std::int32_t b, std::int32_t c)
{
    switch (b) {
        case 0:
            return 0;
        case 1:
            return c == 1 ? 1 : c == 2 ? 2 : -1;
        case 2:
            return c == 0 ? 0 : c == 1 ? 3 : c == 2 ? 4 : -1;
        case 3:
            return 5;
        case 4:
            return c == 1 ? 6 : c == 2 ? 7 : -1;
        default:
            // Not one of the known layouts: read as kind 1.
            return 1;
    }
}

int g5r_V4TextFont::Read(Kit_ByteCursor& cursor)
{
    // Taking the whole record up front leaves the cursor at the next record even when a code below
    // is refused.
    const Kit_ByteCursor record = cursor.Take(kFontRecordSize, "font record");
    name = PaddedText(record, 0, kStyleNameSize, "font name");
    code = PaddedText(record, kFontCodeAt, kFontCodeSize, "font code");
    valueA = F64At(record, kFontValueAAt, "font value a");
    // Held back until the size is known; the stored width is the product of the two.
    const double widthFactor = F64At(record, kFontWidthFactorAt, "font width factor");
    if (!FontFlag(record.U8At(kFontFlag1At, "font flag 1"), flag1)) return g5r_kV4RecordFailed;
    if (!FontFlag(record.U8At(kFontFlag2At, "font flag 2"), flag2)) return g5r_kV4RecordFailed;
    const std::uint8_t spacing = record.U8At(kFontSpacingAt, "font spacing");
    // Exactly two spacing bytes are accepted; any other refuses the record, with the fields read
    // so far left set.
    if (spacing != kFontProportional && spacing != kFontFixedPitch) return g5r_kV4RecordFailed;
    proportional = spacing == kFontProportional;
    size = F64At(record, kFontSizeAt, "font size");
    width = widthFactor * size;
    // A fixed-pitch font takes its character width from the pitch: pitch 0.6 at size 5 gives 3.0.
    // Its widthKind is not read and stays 0 in a fresh record, just as pitch stays 0 for a
    // proportional font.
    if (!proportional) {
        pitch = F64At(record, kFontPitchAt, "font pitch");
        charWidth = pitch * size;
        return 0;
    }
    widthKind = record.U8At(kFontWidthKindAt, "font width kind");
    // Kinds 1 and 2 are fractions of the size, while kind 3 is already a width and is not scaled.
    // At size 3, kind 1 with value 0.8 gives 2.4, and kind 2 with code DGT7 gives 1.5.
    switch (widthKind) {
        case 1:
            charWidth = F64At(record, kFontWidthValueAt, "font width value") * size;
            return 0;
        case 2:
            charWidth = g5r_v4_font_width_ratio(code) * size;
            return 0;
        case 3:
            charWidth = F64At(record, kFontCharWidthAt, "font character width");
            return 0;
        default:
            return g5r_kV4RecordFailed;
    }
}

int g5r_V4ValueFormat::Read(Kit_ByteCursor& cursor)
{
    const Kit_ByteCursor record = cursor.Take(kValueFormatRecordSize, "value-format record");
    name = PaddedText(record, 0, kStyleNameSize, "value-format name");
    factor = F64At(record, kValueFactorAt, "factor");
    codeA = I8At(record, kValueCodeAAt, "code a");
    codeB = I8At(record, kValueCodeBAt, "code b");
    sectionCount = I8At(record, kValueSectionCountAt, "section count");
    // The flag is 1 for no and 2 for yes. Any other byte, 0 included, refuses the record before
    // its sections are read.
    switch (record.U8At(kValueExtraFlagAt, "extra-number flag")) {
        case 1:
            hasExtraNumber = false;
            break;
        case 2:
            hasExtraNumber = true;
            extraNumber = I16At(record, kValueExtraNumberAt, "extra number");
            break;
        default:
            return g5r_kV4RecordFailed;
    }
    // The first section is read whatever the count says, and a count outside 1 to 3 does not
    // refuse the record. sectionCount keeps the byte as read, so a loop over the sections must
    // also respect the array's size of three.
    ReadSection(record, kValueSectionsAt, true, sections[0]);
    if (sectionCount == 2 || sectionCount == 3)
        ReadSection(record, kValueSectionsAt + kValueSectionSize, true, sections[1]);
    else
        // The second section's byte is read whatever the count.
        sections[1].byte =
            I8At(record, kValueSectionsAt + kValueSectionSize + kSectionByteAt, "section byte");
    if (sectionCount == 3)
        ReadSection(record, kValueSectionsAt + 2 * kValueSectionSize, false, sections[2]);
    // The tail lies at fixed offsets from the record's start, so it is found at the same place
    // however many sections were filled.
    tailNumber = F64At(record, kValueTailNumberAt, "tail number");
    tailFloat1 = F32At(record, kValueTailFloat1At, "tail float 1");
    tailFloat2 = F32At(record, kValueTailFloat2At, "tail float 2");
    for (std::size_t i = 0; i < 5; ++i)
        tailBytes[i] = I8At(record, kValueTailBytesAt + i, "tail byte");
    tailInteger = I32At(record, kValueTailIntegerAt, "tail integer");
    lastNumber = F64At(record, kValueLastNumberAt, "last number");
    return 0;
}

int g5r_V4CodedStyle::Read(Kit_ByteCursor& cursor)
{
    const Kit_ByteCursor record = cursor.Take(kCodedStyleRecordSize, "coded-style record");
    name = PaddedText(record, 0, kStyleNameSize, "coded-style name");
    const std::int32_t e = I8At(record, kCodedKindAt, "style kind");
    if (e < 1 || e > 8) return g5r_kV4RecordFailed;
    // Kinds 1 to 3 hold a sub-kind and a pair of numbers; kinds 4 to 8 hold a single value, with
    // their unit selector at an offset of its own.
    if (e <= 3) {
        unitSelector = record.U8At(kCodedUnitAt, "unit selector");
        if (unitSelector < 1 || unitSelector > 3) return g5r_kV4RecordFailed;
        const std::int32_t f = record.U8At(kCodedSubKindAt, "sub-kind");
        styleCode = g5r_v4_coded_style_code(e, f);
        // Kind 1 passes with any sub-kind; kinds 2 and 3 are refused here unless it is 1, 2 or 3.
        if (styleCode == 0) return g5r_kV4RecordFailed;
        // Selectors 2 and 3 share the second pair, so unitSelector is needed to tell them apart.
        // The pair not chosen stays as it was.
        double* pair = unitSelector == 1 ? firstPair : secondPair;
        pair[0] = F64At(record, kCodedPairAt, "pair");
        pair[1] = F64At(record, kCodedPairAt + 8, "pair");
        if (e == 2) extraValue = F64At(record, kCodedExtraAt, "extra value");
        return 0;
    }
    // The same result g5r_v4_coded_style_code gives for kinds 4 to 8, which need no sub-kind.
    styleCode = e;
    unitSelector = record.U8At(kCodedSingleUnitAt, "unit selector");
    if (unitSelector < 1 || unitSelector > 3) return g5r_kV4RecordFailed;
    (unitSelector == 1 ? firstSingle : secondSingle) = F64At(record, kCodedSingleAt, "value");
    if (e == 7) kind7Value = F64At(record, kCodedKind7ValueAt, "kind-7 value");
    return 0;
}

int g5r_V4ToleranceFormat::Read(Kit_ByteCursor& cursor)
{
    // b and c decide how long the record is, so they are looked up from the cursor's present
    // position before anything is taken.
    const std::uint64_t at = cursor.Offset();
    const std::int32_t b = static_cast<std::int8_t>(cursor.U8At(at + kToleranceBAt, "b"));
    const std::int32_t c = static_cast<std::int8_t>(cursor.U8At(at + kToleranceCAt, "c"));
    // A record of b = 3 without c 1 or 2 holds nothing past its short end.
    const bool shortRecord = b == 3 && c != 1 && c != 2;
    // With b = 3, c = 0 takes the short size and c = 1 the full one. A wrong choice here would
    // shift the start of every record after this one.
    const Kit_ByteCursor record = cursor.Take(
        shortRecord ? kToleranceShortRecordSize : kToleranceRecordSize, "tolerance-format record");
    name = PaddedText(record, 0, kStyleNameSize, "tolerance-format name");
    const std::int32_t found = g5r_v4_tolerance_kind(b, c);
    if (found < 0) return g5r_kV4RecordFailed;
    kind = found;
    // Kind 0 places its fields differently and returns early, so the sign bytes below are not read
    // for it, even when it came from b = 2.
    if (kind == 0) {
        values[0] = F64At(record, kTolerance0Value1At, "value 1");
        values[1] = F64At(record, kTolerance0Value2At, "value 2");
        mainValue = F64At(record, kTolerance0MainAt, "main value");
        optionByte = record.U8At(kTolerance0OptionAt, "option byte");
        integer2 = I32At(record, kTolerance0Integer2At, "integer 2");
        integer1 = I32At(record, kTolerance0Integer1At, "integer 1");
        integer3 = I32At(record, kTolerance0Integer3At, "integer 3");
        return 0;
    }
    // Values 4, 3, 2, 1 in this order.
    for (std::size_t i = 0; i < 4; ++i)
        values[3 - i] = F64At(record, kToleranceValue4At + 8 * i, "value");
    mainValue = F64At(record, kToleranceMainAt, "main value");
    // Both kinds come from c = 2, with b = 1 or b = 4.
    if (kind == 2 || kind == 7) optionByte = record.U8At(kToleranceOptionAt, "option byte");
    integer4 = I32At(record, kToleranceInteger4At, "integer 4");
    integer5 = I32At(record, kToleranceInteger5At, "integer 5");
    extraValue = F64At(record, kToleranceExtraAt, "extra value");
    // Tests b rather than kind: a record with an unknown b is read as kind 1 but gets no sign
    // bytes.
    if (b == 1 || b == 2) {
        signByte1 = record.U8At(kToleranceSign1At, "sign byte 1");
        signByte2 = record.U8At(kToleranceSign2At, "sign byte 2");
        signMode = record.U8At(kToleranceSignModeAt, "sign mode");
        // Two bytes make up the mode: 2 followed by 2 becomes 3, while 2 followed by anything else
        // stays 2.
        if (signMode == 2 && record.U8At(kToleranceSignModeBAt, "sign mode") == 2) signMode = 3;
    }
    // A short record has c neither 1 nor 2, so neither of these reads is tried on it.
    if (c == 1) integer1 = I32At(record, kToleranceInteger1At, "integer 1");
    if (c == 2) c2Byte = record.U8At(kToleranceC2ByteAt, "c-2 byte");
    return 0;
}

int g5r_V4StyleTables::Read(const Kit_ByteCursor& data, std::uint32_t elementOffset)
{
    Kit_ByteCursor block;
    std::int32_t words = 0;
    try {
        // A plain absence returns without a report, while an error during the search is reported.
        // Both give the same code and leave the four arrays untouched.
        if (g5r_v4_seek_block(data, elementOffset, kStyleBlock, words, block) != 0)
            return g5r_kV4NoStyleBlock;
    } catch (const Kit_ReadError& error) {
        Report(data, elementOffset, std::string(error.what()) + "; no style tables");
        return g5r_kV4NoStyleBlock;
    }
    // Names the table being read, so that the handler at the end can say where the bytes ran out;
    // readAll changes it as it goes on.
    const char* table = "style counts";
    try {
        const auto count = [&](std::size_t at, const char* field) {
            const auto n = static_cast<std::int32_t>(block.U32At(at, field));
            // The count is judged as a signed number, so 0xFFFFFFFF is refused as -1 instead of
            // asking for billions of records.
            if (n < 0) block.Fail(field, "is " + std::to_string(n));
            return static_cast<std::uint64_t>(n);
        };
        const std::uint64_t fontCount = count(kFontCountAt, "font count");
        const std::uint64_t valueCount = count(kValueFormatCountAt, "value-format count");
        const std::uint64_t codedCount = count(kCodedStyleCountAt, "coded-style count");
        const std::uint64_t toleranceCount =
            count(kToleranceFormatCountAt, "tolerance-format count");
        block.Seek(kStyleRecordsAt, "style records");
        // Every record must fit in what the block holds before the arrays
        // are sized; each count is at most 2^31, so the sum cannot overflow.
        const std::uint64_t least =
            fontCount * kFontRecordSize + valueCount * kValueFormatRecordSize +
            codedCount * kCodedStyleRecordSize + toleranceCount * kToleranceShortRecordSize;
        // Tolerance records are counted at their short size, so this is a lower bound. Passing it
        // does not promise that full-size ones fit; a record that then runs out throws while it is
        // read.
        if (least > block.Remaining())
            block.Fail("style counts",
                       std::to_string(fontCount) + ", " + std::to_string(valueCount) + ", " +
                           std::to_string(codedCount) + " and " + std::to_string(toleranceCount) +
                           " need " + std::to_string(least) + " bytes, " +
                           std::to_string(block.Remaining()) + " left");
        // All four arrays get their full size before the first record is read, and earlier
        // contents are dropped. After a failure their sizes therefore still show the stored
        // counts, not how many records were read.
        fonts.assign(static_cast<std::size_t>(fontCount), {});
        valueFormats.assign(static_cast<std::size_t>(valueCount), {});
        codedStyles.assign(static_cast<std::size_t>(codedCount), {});
        toleranceFormats.assign(static_cast<std::size_t>(toleranceCount), {});
        const auto readAll = [&](auto& records, const char* what) {
            table = what;
            for (std::size_t i = 0; i < records.size(); ++i) {
                // Noted before the read, because a refused record has already moved the cursor
                // past itself.
                const std::uint64_t at = block.Offset();
                if (records[i].Read(block) != 0) {
                    // Nothing of a record that says it is not one is kept.
                    records[i] = {};
                    Report(data, block.Base() + at,
                           std::string(what) + " " + std::to_string(i) +
                               " has codes no record of its kind has; the style tables stop there");
                    return false;
                }
            }
            return true;
        };
        // The order is that of the records in the block, and the || chain stops at the first table
        // that fails, so later tables keep cleared records.
        if (!readAll(fonts, "font record") || !readAll(valueFormats, "value-format record") ||
            !readAll(codedStyles, "coded-style record") ||
            !readAll(toleranceFormats, "tolerance-format record"))
            return g5r_kV4RecordFailed;
    } catch (const Kit_ReadError& error) {
        // A record that runs out throws before any of its fields is set, so it stays cleared. The
        // position given here is the element's, not the record's.
        Report(data, elementOffset,
               std::string(table) + ": " + error.what() + "; the style tables stop there");
        return g5r_kV4RecordFailed;
    }
    return 0;
}
