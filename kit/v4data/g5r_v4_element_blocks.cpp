/*
 * Decodes the binary blocks of a drawing element, turning bytes at fixed or computed offsets into
 * fields of a g5r_V4Element, or into a curve. The block readers take a const cursor and leave the
 * caller's position alone; inside, records of varying length must be consumed in stored order, as
 * each one's end is the next one's start. A code that is not understood clears the element's
 * presentable flag and reading goes on; nothing here sets that flag to true. The element's
 * styleTables and option12 are inputs, so they must be filled in before the readers that use them
 * run. The curve reader instead finds its own two blocks by element offset and builds a polynomial
 * record that is converted to a NURBS curve.
 */
#include "kit/v4data/g5r_v4_element_blocks.h"

#include <bit>
#include <string>
#include <vector>

#include "kit/curves/kit_nurbscurve.h"
#include "kit/model/kit_reading_context_diagnostics.h"
#include "kit/records/st_constructors.h"
#include "kit/records/st_curve_records.h"
#include "kit/records/st_polynomial.h"
#include "kit/records/st_polynomial_patch.h"
#include "kit/v4data/g5r_v4_directory.h"
#include "kit/v4data/g5r_v4_layout.h"

namespace {

using namespace g5r_v4_layout;

// More segments than any drawing curve needs: a bound on what a damaged
// segment number can make the reader build.
constexpr std::int32_t kMaxCurveSegments = 4096;

// The byte is fetched unsigned and reinterpreted as signed, so 0xFF gives -1 and not 255. I16At
// does the same for 16 bits.
std::int32_t I8At(const Kit_ByteCursor& block, std::uint64_t at, const char* field)
{
    return static_cast<std::int8_t>(block.U8At(at, field));
}
std::int32_t I16At(const Kit_ByteCursor& block, std::uint64_t at, const char* field)
{
    return static_cast<std::int16_t>(block.U16At(at, field));
}
// The four bytes are the bit pattern of a float, so they are reinterpreted and not converted as a
// number; widening to double is exact.
double F32(Kit_ByteCursor& cursor, const char* field)
{
    return static_cast<double>(std::bit_cast<float>(cursor.U32(field)));
}
// A count of the file: never negative.
std::uint64_t Count(Kit_ByteCursor& cursor, const char* field)
{
    const std::int32_t count = cursor.I16(field);
    // A negative value must not get past this line: the cast below would turn -1 into 2^64 - 1.
    if (count < 0) cursor.Fail(field, "is " + std::to_string(count));
    return static_cast<std::uint64_t>(count);
}

// Whether the bytes are well-formed UTF-8.
bool IsUtf8(std::span<const std::uint8_t> bytes)
{
    // The lead byte says how many continuation bytes follow, and each of those must have 10 as its
    // top two bits. E2 8C 80 passes as one character and i moves by 3. The Latin-1 bytes D8 31
    // fail, because D8 announces one continuation byte and 31 is not one.
    for (std::size_t i = 0; i < bytes.size();) {
        const std::uint8_t lead = bytes[i];
        std::size_t follow = 0;
        if (lead < 0x80)
            follow = 0;
        else if (lead >= 0xC2 && lead <= 0xDF)
            follow = 1;
        else if (lead >= 0xE0 && lead <= 0xEF)
            follow = 2;
        else if (lead >= 0xF0 && lead <= 0xF4)
            follow = 3;
        else
            return false;
        // A sequence cut off by the end of the bytes is rejected before the loop below could read
        // past them.
        if (i + follow >= bytes.size() && follow > 0) return false;
        for (std::size_t k = 1; k <= follow; ++k)
            if ((bytes[i + k] & 0xC0) != 0x80) return false;
        i += follow + 1;
    }
    return true;
}

// Gives one warning for a whole block with the number of items affected, not one per item. The
// tables may be null, which counts as 0 fonts. Clearing the presentable flag is left to the
// callers.
void ReportMissingFonts(const Kit_ByteCursor& block, int missing, const char* what,
                        const g5r_V4StyleTables* tables)
{
    if (missing == 0) return;
    kit_reading_diagnostics().Report(
        Kit_Severity::Warning, block.What(), block.Base(), -1,
        std::to_string(missing) + " " + what + " name a font the style tables lack (" +
            std::to_string(tables ? tables->fonts.size() : 0) +
            " fonts): their sizes are the stored ones and the dimension is not presented");
}

// Skips the payload bytes of a symbol record that are not read. Files give
// block 163 the length of its records rounded down to whole 8-byte words, so
// the last record may lose up to 4 of these bytes to the block's end (79 of
// 79 blocks of the drawings at hand end at that word: 10 of them inside a
// record, "needs 8 bytes where 4 are left" for a lone form-0 record). A cut
// of a whole word or more is a damaged block.
void SkipUnread(Kit_ByteCursor& cursor, std::uint64_t count)
{
    constexpr std::uint64_t kWord = 8;
    const std::uint64_t left = cursor.Remaining();
    // Testing count > left first keeps the unsigned subtraction from wrapping. With 8 bytes wanted
    // and 4 left, 4 are missing, less than a word, so just the 4 are skipped. With 20 wanted and 8
    // left, 12 are missing and the full skip is asked of the cursor, which has too few bytes for
    // it.
    cursor.Skip(count > left && count - left < kWord ? left : count, "symbol payload");
}

bool ValidSymbolForm(std::int32_t form)
{
    return form == 0 || form == 1 || form == 3 || form == 4 || form == 5 ||
           (form >= 8 && form <= 15);
}

// Reads one symbol record at the cursor into the element's slot of its end
// number; the number read.
std::int32_t ReadSymbol(g5r_V4Element& element, Kit_ByteCursor& cursor)
{
    // Each record starts with a 4-byte head: one byte passed over, then end, kind and form. Kind
    // and form together fix the payload length, so a branch that consumes the wrong number of
    // bytes misplaces every record after it.
    cursor.Skip(1, "symbol record");
    const std::int32_t end = static_cast<std::int8_t>(cursor.U8("symbol end"));
    const std::int32_t kind = static_cast<std::int8_t>(cursor.U8("symbol kind"));
    const std::int32_t form = static_cast<std::int8_t>(cursor.U8("symbol form"));
    // An unknown kind still lets reading continue, but no payload is consumed for it beyond the
    // head.
    if (kind != 0 && kind != 1 && kind != 7) element.presentable = false;
    if (!ValidSymbolForm(form)) element.presentable = false;
    std::int32_t* types[] = {&element.symbolType1, &element.symbolType2, &element.symbolType3};
    double* sizes[] = {&element.symbolSize1, &element.symbolSize2, &element.symbolSize3};
    double* widths[] = {&element.symbolWidth1, &element.symbolWidth2, &element.symbolWidth3};
    const bool slot = end >= 1 && end <= 3;
    // Without a valid end number the index falls back to 0 merely to stay in range; the writes
    // below are guarded by slot, so such a record is consumed without changing a size, width or
    // type.
    const auto at = static_cast<std::size_t>(slot ? end - 1 : 0);
    if (kind == 0) {
        if (form == 0) SkipUnread(cursor, 4);
    } else if (kind == 7) {
        std::uint64_t skip = 0;
        if (form == 5) skip = 20;
        if (form == 12) skip = 24;
        if (form == 13) skip = 28;
        // For this kind the stored type becomes 0 just for the three forms with a known payload;
        // other forms leave the slot as it was.
        if (skip != 0) {
            SkipUnread(cursor, skip);
            if (slot) *types[at] = 0;
        }
    } else if (kind == 1) {
        if (form == 0) SkipUnread(cursor, 8);
        if (form == 4) SkipUnread(cursor, 12);
        if (form == 5) element.presentable = false;
        if (form == 1 || form == 3) {
            const double size = F32(cursor, "symbol size");
            double width = 0.0;
            if (form == 3) width = F32(cursor, "symbol width");
            // Both forms take 12 payload bytes: form 1 is a 4-byte size and 8 unread, form 3 is a
            // size, a width and 4 unread.
            SkipUnread(cursor, form == 3 ? 4 : 8);
            if (slot) {
                *sizes[at] = size;
                if (form == 3) *widths[at] = width;
            }
        }
        if (form >= 8 && form <= 15) {
            // Forms 8 to 15: bit 0 a size, bit 1 a width, bit 2 a 4-byte
            // gap, then the type and 10 bytes.
            const std::int32_t bits = form - 8;
            double size = 0.0;
            double width = 0.0;
            // Form 11 gives bits 3: a size and a width, no gap, then the type and 10 bytes, 20 in
            // all. Form 8 gives bits 0 and just the last 12.
            if (bits & 1) size = F32(cursor, "symbol size");
            if (bits & 2) width = F32(cursor, "symbol width");
            // The gap uses a plain skip because the type still has to be read after it; only the
            // unread end of a record may be cut short.
            if (bits & 4) cursor.Skip(4, "symbol payload");
            const std::int32_t type = cursor.I16("symbol type");
            SkipUnread(cursor, 10);
            if (slot) {
                // A size or width that the form does not carry leaves the element's earlier value
                // in place, and is not overwritten with 0.
                if (bits & 1) *sizes[at] = size;
                if (bits & 2) *widths[at] = width;
                *types[at] = type;
            }
        }
    }
    return end;
}

// The size of the extension-line record at the cursor; fills its slot.
struct ExtensionSlot {
    double blanking = 0.0;
    double overrun = 0.0;
    bool visible = false;
    Kit_pnt origin;
};

// The fixed 40 bytes are split off into a cursor of their own, while the optional tail is taken
// from the outer cursor, which must end up at the start of the next record.
void ReadExtension(Kit_ByteCursor& cursor, ExtensionSlot (&slots)[3])
{
    Kit_ByteCursor record = cursor.Take(40, "extension line");
    const double blanking = F32(record, "blanking");
    const double overrun = F32(record, "overrun");
    const std::uint8_t subEntries = record.U8At(8, "extension sub-entries");
    const std::int32_t end = I8At(record, 14, "extension end");
    const std::uint8_t extra = record.U8At(16, "extension extra point");
    const std::uint8_t visibility = record.U8At(17, "extension visibility");
    // The reads by offset above do not move the cursor, so the position has to be set before the
    // two coordinates are read in sequence.
    record.Seek(24, "extension origin");
    const double x = record.F64("extension origin");
    const double y = record.F64("extension origin");
    // End 1 goes to the first slot, 2 to the second and any other number to the third, which the
    // geometry reader does not copy to the element. If two records name the same end, the later
    // one wins.
    ExtensionSlot& slot = slots[end == 1 ? 0 : end == 2 ? 1 : 2];
    slot.blanking = blanking;
    slot.overrun = overrun;
    // Other visibility codes leave the flag alone: false by default, or what an earlier record for
    // the same slot set.
    if (visibility == 1) slot.visible = true;
    if (visibility == 2) slot.visible = false;
    slot.origin = Kit_pnt(x, y, 0.0);
    // The tail holds nothing that is kept, but its length matters. With an extra point and a
    // sub-entry byte of 3, two sub-entries follow; if one is long and one short, the record takes
    // 40 + 16 + 48 + 32 = 136 bytes.
    if (extra == 2) cursor.Skip(16, "extension extra point");
    // a - 1 sub-entries, 48 bytes when their first byte is 2, else 32.
    for (int i = 1; i < subEntries; ++i)
        cursor.Skip(cursor.U8At(cursor.Offset(), "extension sub-entry") == 2 ? 48 : 32,
                    "extension sub-entry");
}

}  // namespace

// Bytes of the file as a text, ending at a NUL. Later releases write UTF-8
// (the diameter sign as its three bytes); earlier ones one byte a
// character, taken as Latin-1.
Kit_string g5r_v4_text(std::span<const std::uint8_t> bytes)
{
    std::size_t length = 0;
    while (length < bytes.size() && bytes[length] != 0) ++length;
    const std::span<const std::uint8_t> text = bytes.first(length);
    // The UTF-8 test comes first because any bytes could be read as Latin-1, so that reading can
    // only be the fallback. Plain ASCII and empty text pass the test, and mean the same either
    // way.
    if (IsUtf8(text)) return Kit_string(std::string(text.begin(), text.end()).c_str());
    std::u16string wide;
    // Latin-1 byte values equal the first 256 Unicode code points, so widening each byte is the
    // whole conversion.
    for (const std::uint8_t byte : text) wide.push_back(static_cast<char16_t>(byte));
    return Kit_string(wide.c_str());
}

// The index is zero-based, while the callers here subtract 1 from the file's number; a stored 0
// therefore arrives as -1 and finds no font. The pointer refers into the tables' own vector and is
// valid only while that vector lives unchanged.
const g5r_V4TextFont* g5r_v4_font(const g5r_V4StyleTables* tables, std::int32_t index)
{
    if (!tables || index < 0 || static_cast<std::size_t>(index) >= tables->fonts.size())
        return nullptr;
    return &tables->fonts[static_cast<std::size_t>(index)];
}

// Returns -1 for a code without a row, such as 7. Callers must test for a negative result, since 0
// is a real answer: code 10 maps to it.
std::int32_t g5r_v4_text_justification(std::int32_t code)
{
    static constexpr std::int32_t kTable[][2] = {{1, 12}, {2, 5},  {3, 2},   {4, 3},   {5, 6},
                                                 {6, 4},  {10, 0}, {11, 1},  {12, 13}, {13, 10},
                                                 {14, 7}, {15, 8}, {16, 11}, {17, 9}};
    for (const auto& [from, to] : kTable)
        if (from == code) return to;
    return -1;
}

void g5r_v4_read_geometry_block(g5r_V4Element& e, const Kit_ByteCursor& source)
{
    // Reading moves this copy, not the caller's cursor.
    Kit_ByteCursor block = source;
    e.anchorEnd = I8At(block, 1, "anchor end");
    const std::uint8_t c2 = block.U8At(kGeomCode2At, "geometry code 2");
    const std::uint8_t c4 = block.U8At(kGeomCode4At, "geometry code 4");
    const std::uint8_t c5 = block.U8At(kGeomCode5At, "geometry code 5");
    block.Seek(kGeomPointsAt, "line points");
    const double x1 = block.F64("line point 1");
    const double y1 = block.F64("line point 1");
    const double x2 = block.F64("line point 2");
    const double y2 = block.F64("line point 2");
    e.linePoint1 = Kit_pnt(x1, y1, 0.0);
    e.linePoint2 = Kit_pnt(x2, y2, 0.0);
    // With code 2 the anchor is one of the two line ends, and an anchorEnd other than 1 or 2
    // leaves anchorPoint unchanged. Otherwise it is the midpoint: (0, 0) and (10, 4) give (5, 2).
    if (c5 == 2) {
        if (e.anchorEnd == 1) e.anchorPoint = e.linePoint1;
        if (e.anchorEnd == 2) e.anchorPoint = e.linePoint2;
    } else {
        e.anchorPoint = Kit_pnt(0.5 * (x1 + x2), 0.5 * (y1 + y2), 0.0);
    }
    // The reference point and the sub-record below take up space only when their codes say so;
    // misjudging either would shift the extension real and every count after it.
    if (c2 == 2 || c2 == 4) {
        const double x = block.F64("reference point");
        const double y = block.F64("reference point");
        e.refPoint = Kit_pnt(x, y, 0.0);
    }
    if (c4 == 2) block.Skip(kGeomSubRecordSize, "geometry sub-record");
    e.extensionReal = block.F64("extension real");
    const std::uint64_t extensions = Count(block, "extension count");
    e.extensionCount = static_cast<std::int32_t>(extensions);
    const std::uint64_t q = Count(block, "geometry record count");
    block.Skip(4, "geometry head");

    // Each record takes at least its fixed 40 bytes, so the count is checked against that minimum
    // before the loop trusts it.
    block.RequireCount(extensions, 40, "extension count");
    ExtensionSlot slots[3];
    // Records may come in any order, as each names its own end. A slot that no record names keeps
    // zeros and an invisible flag, and these are copied to the element as well.
    for (std::uint64_t i = 0; i < extensions; ++i) ReadExtension(block, slots);
    e.blanking1 = slots[0].blanking;
    e.overrun1 = slots[0].overrun;
    e.extVisible1 = slots[0].visible;
    e.extPoint1 = slots[0].origin;
    e.blanking2 = slots[1].blanking;
    e.overrun2 = slots[1].overrun;
    e.extVisible2 = slots[1].visible;
    e.extPoint2 = slots[1].origin;

    block.RequireCount(q, 20, "geometry record count");
    block.Skip(20 * q, "geometry records");
    const std::uint64_t symbols = Count(block, "symbol count");
    // Surplus symbols make the element not presentable, but their records are still read.
    if (symbols > 3) e.presentable = false;
    e.symbolMode = static_cast<std::int8_t>(block.U8("symbol mode"));
    block.Skip(5, "symbol head");
    // A symbol record holds at least its 4-byte head.
    block.RequireCount(symbols, 4, "symbol count");
    int crossed = 0;
    for (std::uint64_t i = 0; i < symbols; ++i) {
        const std::int32_t end = ReadSymbol(e, block);
        // Counts how far the records come in reverse order: first record for end 2, second for end
        // 1. The count is 2 only when both hold.
        if ((i == 0 && end == 2) || (i == 1 && end == 1)) ++crossed;
        if (i == 0 && e.option12) e.option12End = end;
    }
    // For fully reversed records modes 4 and 5 trade places. Ends 2 then 1 turn mode 4 into 5;
    // ends 2 then 2 count as 1 and change nothing.
    if (crossed == 2) {
        if (e.symbolMode == 4)
            e.symbolMode = 5;
        else if (e.symbolMode == 5)
            e.symbolMode = 4;
    }
}

g5r_V4DimValue g5r_v4_read_value_record(Kit_ByteCursor& cursor, const g5r_V4StyleTables* tables,
                                        bool& fontFound)
{
    Kit_ByteCursor record = cursor.Take(32, "value record");
    g5r_V4DimValue value;
    value.value = record.F64("value");
    value.value2 = record.F64("value 2");
    const double height = F32(record, "value height");
    // Format and font numbers are stored from 1, so a stored 0 becomes -1.
    value.formatIndex = record.I16("value format") - 1;
    value.fontIndex = record.I16("value font") - 1;
    const std::uint8_t plain = record.U8("value plain flag");
    value.plainFlag = plain != 6 && plain != 8 && plain != 11;
    value.valueCode1 = static_cast<std::int8_t>(record.U8("value code 1"));
    value.valueCode2 = static_cast<std::int8_t>(record.U8("value code 2"));
    // The two option reals lie after the 32 bytes, so they come from the outer cursor and lengthen
    // this value to 40 bytes. Leaving them unread would misplace the next value.
    if (record.U8("value option") == 1) {
        value.optReal1 = F32(cursor, "value option real 1");
        value.optReal2 = F32(cursor, "value option real 2");
    }
    const g5r_V4TextFont* font = g5r_v4_font(tables, value.fontIndex);
    fontFound = font != nullptr;
    // With a font the stored height is a factor on the font's size: 0.5 with size 7 gives 3.5.
    // Without one the stored number is kept as it is, and fontFound tells the caller so.
    value.height = font ? height * font->size : height;
    return value;
}

g5r_V4ValueField g5r_v4_read_value_field(Kit_ByteCursor& cursor)
{
    Kit_ByteCursor head = cursor.Take(8, "value field");
    g5r_V4ValueField field;
    field.valueIndex = head.I16("value field index") - 1;
    const std::int32_t c = static_cast<std::int8_t>(head.U8At(4, "value field code"));
    // The code alone settles all the properties. Code 12 is a number, not plain, in group 2; code
    // 13 is a text, plain, in group 1.
    const bool number =
        c == 1 || c == 2 || c == 5 || c == 6 || c == 7 || c == 8 || c == 11 || c == 12;
    field.plain = !(c == 5 || c == 6 || c == 11 || c == 12);
    field.valueType = number ? 1 : 2;
    field.group = (c >= 1 && c <= 6) || c == 13 ? 1 : 2;
    // A code from 1 to 14 is followed by 8 bytes, either a double or up to 8 characters of text.
    // Any other code has no payload, so the field ends with its head.
    if (c >= 1 && c <= 14) {
        if (number)
            field.number = cursor.F64("value field number");
        else
            field.text = g5r_v4_text(cursor.Bytes(8, "value field text"));
    }
    return field;
}

void g5r_v4_read_values_block(g5r_V4Element& e, const Kit_ByteCursor& source)
{
    Kit_ByteCursor block = source;
    block.Seek(2, "value counts");
    const std::uint64_t values = Count(block, "value count");
    const std::uint64_t fields = Count(block, "value field count");
    block.Seek(8, "value records");
    const g5r_V4StyleTables* tables = e.styleTables.get();
    // Checking the count against the bytes left comes before the allocation, so a damaged count
    // cannot size the vector.
    block.RequireCount(values, 32, "value count");
    e.values.assign(static_cast<std::size_t>(values), g5r_V4DimValue{});
    int missing = 0;
    for (g5r_V4DimValue& value : e.values) {
        bool found = false;
        value = g5r_v4_read_value_record(block, tables, found);
        if (!found) ++missing;
    }
    block.RequireCount(fields, 8, "value field count");
    e.valueFields.assign(static_cast<std::size_t>(fields), g5r_V4ValueField{});
    // The fields start where the last value ended, which depends on the options of each value, so
    // the values have to be read first.
    for (g5r_V4ValueField& field : e.valueFields) field = g5r_v4_read_value_field(block);
    if (missing > 0) e.presentable = false;
    ReportMissingFonts(block, missing, "values", tables);
}

void g5r_v4_read_text_lines_block(g5r_V4Element& e, const Kit_ByteCursor& source)
{
    Kit_ByteCursor block = source;
    block.Seek(kTextLineCountAt, "text line count");
    const std::uint64_t lines = Count(block, "text line count");
    block.Seek(16, "text lines");
    // A line holds at least its 28-byte head.
    block.RequireCount(lines, 28, "text line count");
    e.textLines.resize(static_cast<std::size_t>(lines));
    const g5r_V4StyleTables* tables = e.styleTables.get();
    int missing = 0;
    for (g5r_V4TextLine& line : e.textLines) {
        Kit_ByteCursor head = block.Take(28, "text line");
        const double h = F32(head, "text height");
        const double r = F32(head, "text width ratio");
        line.fontIndex = I16At(head, 10, "text font") - 1;
        const std::int32_t justification =
            g5r_v4_text_justification(I8At(head, 12, "justification"));
        // An unknown code keeps the line's present justification and makes the element not
        // presentable.
        if (justification < 0)
            e.presentable = false;
        else
            line.justification = justification;
        line.mode = I8At(head, 15, "text mode");
        head.Seek(26, "character count");
        const std::uint64_t k = Count(head, "character count");
        line.charCount = static_cast<std::int32_t>(k);
        line.text = g5r_v4_text(block.Bytes(k, "text characters"));
        // Pads the line to a multiple of 4 bytes, counted from the start of its head. With 5
        // characters, 33 bytes are used and 3 skipped; with 4 characters, 32 are used and none
        // skipped.
        block.Skip((4 - (28 + k) % 4) % 4, "text padding");
        double f1 = 0.0;
        double f2 = 0.0;
        // From mode 3 on, the line carries its own two font values after the padding. They are
        // read before the font lookup because their bytes must be consumed even when the font is
        // missing.
        if (line.mode >= 3) {
            f1 = F32(block, "text font value 1");
            f2 = F32(block, "text font value 2");
        }
        const g5r_V4TextFont* font = g5r_v4_font(tables, line.fontIndex);
        if (!font) {
            ++missing;
            line.height = h;
            line.width = h;
            line.fontValue1 = line.mode >= 3 ? f1 : 0.0;
            // The same product as in the case with a font below, with the plain h standing in for
            // the scaled line height.
            line.fontValue2 = line.mode >= 3 ? h * f2 * h : 0.0;
            continue;
        }
        line.height = h * font->size;
        // Only a proportional font of width kind 3 uses the stored ratio. With character width 2,
        // ratio 0.8 and h 3 the result is 1.6; any other font gives 2 * 3 = 6.
        line.width =
            font->proportional && font->widthKind == 3 ? font->charWidth * r : font->charWidth * h;
        if (line.mode < 3) {
            line.fontValue1 = font->valueA;
            line.fontValue2 = h * font->width;
        } else {
            line.fontValue1 = f1;
            // Uses line.height, so it must come after the height has been scaled by the font size.
            line.fontValue2 = h * f2 * line.height;
        }
    }
    if (missing > 0) e.presentable = false;
    ReportMissingFonts(block, missing, "text lines", tables);
}

// Both the entry size and the reading of the mark value depend on this list: a code added here
// makes its entry 4 bytes longer and has those bytes read as its value.
bool g5r_v4_is_mark_code(std::uint8_t code)
{
    return code == 128 || code == 136 || code == 137 || code == 138 || code == 140;
}

// Works out where the entry ends without checking that end against the block; the caller does
// that. The result lies at least 8 bytes past the start, so a walk over entries always advances.
g5r_V4SymbolEntry g5r_v4_symbol_entry(const Kit_ByteCursor& block, std::uint64_t at)
{
    g5r_V4SymbolEntry entry;
    const std::int32_t e0 = I16At(block, at, "symbol entry");
    entry.code = block.U8At(at + kSymbolEntryCodeAt, "symbol code");
    const std::uint8_t g = block.U8At(at + kSymbolEntryCountByteAt, "symbol count");
    // A count byte of 1 is a special case: the entry is 8 bytes long, or 12 when the 16-bit option
    // at offset 6 is 1. Otherwise 2 bytes per count follow a 6-byte head.
    if (g == 1)
        entry.next = at + (I16At(block, at + 6, "symbol option") == 1 ? 12 : 8);
    else
        entry.next = at + 6 + 2 * static_cast<std::uint64_t>(g);
    // Rounds the entry to a multiple of 4: a count of 2 gives 6 + 4 + 2 = 12, and a count of 3
    // gives 12 without padding.
    if (g % 2 == 0) entry.next += 2;
    if (e0 > 0) entry.next += 8;
    if (entry.code == 49 || entry.code == 50 || entry.code == 52) entry.next += 8;
    // These 4 bytes are added last, which is why the mark value can be found at next - 4. A mark
    // entry of base size 8 with no other additions ends at 12 and has its value at offset 8.
    if (g5r_v4_is_mark_code(entry.code)) entry.next += 4;
    return entry;
}

void g5r_v4_read_marks_block(g5r_V4Element& e, const Kit_ByteCursor& source)
{
    const Kit_ByteCursor& block = source;
    e.symbolSetCode = I8At(block, kSymbolArrayFlagAt, "symbol set code");
    if (e.symbolSetCode != 1 && e.symbolSetCode != 2) e.presentable = false;
    const std::int32_t entries = I16At(block, kSymbolEntryCountAt, "symbol entry count");
    std::uint64_t at = kSymbolEntriesAt;
    // A negative count is treated as no entries, since the loop below does not run either; the
    // test keeps it from being cast to a huge unsigned number.
    if (entries > 0) {
        Kit_ByteCursor check = block;
        check.Seek(at, "symbol entries");
        check.RequireCount(static_cast<std::uint64_t>(entries), kSymbolEntryMinSize,
                           "symbol entry count");
    }
    for (std::int32_t i = 0; i < entries; ++i) {
        const g5r_V4SymbolEntry entry = g5r_v4_symbol_entry(block, at);
        switch (entry.code) {
            case 0:
            case 1:
            case 2:
            case 4:
            case 8:
            case 9:
            case 10:
            case 12:
            case 49:
            case 50:
            case 52:
                break;
            default:
                // If several entries are marks, the last one's value stays in the element.
                if (g5r_v4_is_mark_code(entry.code))
                    e.markValue = I16At(block, entry.next - 4, "mark value");
                else
                    e.presentable = false;
                break;
        }
        at = entry.next;
    }
    // The last entry must lie in the block too.
    if (entries > 0 && at > block.Size())
        block.Fail("symbol entries", "end at " + std::to_string(at) + ", past the block");
}

// Returns -1 when a block cannot be found or the segment range does not fit, and 0 otherwise. A
// result of 0 may still come with a null curve, when the assembled record is not valid, so callers
// have to check both.
int g5r_v4_read_curve(const Kit_ByteCursor& data, std::uint32_t elementOffset,
                      Kit_SmartPtr<Kit_Curve>& curve)
{
    curve = nullptr;
    std::int32_t words = 0;
    Kit_ByteCursor block;
    if (g5r_v4_seek_block(data, elementOffset, kCurveBlock, words, block) != 0) return -1;
    const std::int32_t f = block.I16("first segment");
    const std::int32_t g = block.I16("last segment");
    block.Skip(4, "curve head");
    const double t0 = block.F64("start parameter");
    const double t1 = block.F64("end parameter");
    if (f == 0) return -1;
    if (g5r_v4_seek_block(data, elementOffset, kCurvePointsBlock, words, block) != 0) return -1;
    const std::uint64_t m = Count(block, "segment count");
    block.Skip(6, "segment head");
    // A segment record holds at least its 8-byte head and 24 bytes after.
    block.RequireCount(m, 32, "segment count");
    struct Stored {
        std::vector<double> x, y, z;
    };
    std::vector<Stored> stored(static_cast<std::size_t>(m));
    for (Stored& s : stored) {
        const std::int32_t d = block.I16("segment length");
        const std::uint64_t n = Count(block, "coefficient count");
        block.Skip(4, "segment head");
        // The length counts 8-byte words, head included. For 4 coefficients, 16 means three rows
        // and a 24-byte tail (1 + 12 + 3), while 11 means two rows and a 16-byte tail (1 + 8 + 2).
        const bool third = static_cast<std::int64_t>(d) == 3 * static_cast<std::int64_t>(n) + 4;
        block.RequireCount(n, third ? 24 : 16, "coefficient count");
        for (std::vector<double>* row : {&s.x, &s.y}) {
            row->resize(static_cast<std::size_t>(n));
            for (double& value : *row) value = block.F64("coefficient");
        }
        // Segments without a third row are flat and get z coefficients of 0, so the copying below
        // can treat all segments alike.
        s.z.assign(static_cast<std::size_t>(n), 0.0);
        if (third)
            for (double& value : s.z) value = block.F64("coefficient");
        block.Skip(static_cast<std::int64_t>(d) == 2 * static_cast<std::int64_t>(n) + 3 ? 16 : 24,
                   "segment tail");
    }
    // The curve runs over segments f to g; past the stored ones it goes on
    // with the stored list from its start. A first segment past the stored
    // ones and one past them has no place in that list.
    if (f < 1 || g < f || static_cast<std::uint64_t>(f) > m + 1 || m == 0) return -1;
    const std::int32_t count = g - f + 1;
    // The range comes from the file and may repeat stored segments, so the number stored does not
    // limit it. This is the last early return, placed before the record is allocated so that none
    // can leak it.
    if (count > kMaxCurveSegments) return -1;
    St_polynomial_curve* record = st_new_polynomial_curve();
    record->dimension = 3;
    record->count = count;
    record->segments = st_new_ptr_array<St_polynomial_segment>(count);
    for (std::int32_t i = 0; i < count; ++i) {
        // Stored segment (1-based) of place i.
        const std::uint64_t number = static_cast<std::uint64_t>(f + i);
        // With 5 stored segments and a range of 4 to 7, the indices are 3, 4, 0, 1: past the
        // fifth, the list starts again.
        const std::size_t index =
            static_cast<std::size_t>(number <= m ? number - 1 : (number - m - 1) % m);
        const Stored& s = stored[index];
        // Each segment spans one unit of parameter, and t0 and t1 trim only the first and last.
        // Three segments with t0 = 0.25 and t1 = 0.5 cover 0.25 to 1, 1 to 2 and 2 to 2.5.
        const double start = i == 0 ? t0 : static_cast<double>(i);
        const double end = i == count - 1 ? t1 + i : static_cast<double>(i + 1);
        const auto n = static_cast<std::int32_t>(s.x.size());
        St_polynomial_segment* segment = st_new_polynomial_segment(n, start, end);
        for (std::int32_t k = 0; k < n; ++k) {
            const auto at = static_cast<std::size_t>(k);
            segment->x[k] = s.x[at];
            segment->y[k] = s.y[at];
            segment->z[k] = s.z[at];
        }
        record->segments[i] = segment;
    }
    record->start = t0;
    // Must equal the end of the last segment, t1 + i with i = g - f; in the three-segment example
    // that is 2.5.
    record->end = t1 + (g - f);
    Kit_SmartPtr<Kit_NurbsCurve> nurbs;
    if (st_polynomial_curve_is_valid(record)) st_polynomial_curve_convert(record, nurbs, 0);
    // The record is only a step towards the NURBS curve and belongs to this function, so it is
    // freed whether or not the conversion took place.
    st_free_polynomial_curve(record);
    curve = nurbs;
    return 0;
}
