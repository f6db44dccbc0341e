/*
 * Turns the binary value section of a drafting-standard stream into tree nodes, in one forward
 * pass over a bounds-checked cursor. The offset from g5r_std_seek_values goes to
 * g5r_std_read_records, which builds one record at a time and hands each finished node to
 * g5r_std_tree_insert. Records and table entries share ReadValues, which picks a reader by the
 * value type and the place it stands in. Since nothing in the format gives a record's size, every
 * field must be consumed exactly and in order, or all later ones shift. Read errors surface as
 * Kit_ReadError and become text in the result, beside the records already inserted.
 */
#include "kit/properties/g5r_std_stream.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "kit/base/kit_byte_cursor.h"

namespace {

// Smallest sizes, for counts checked before anything is allocated.
constexpr std::uint64_t kMinText = 4;
constexpr std::uint64_t kMinTable = 4 + 4;               // name, entry count
// Both texts count as their bare length word, so 15 bytes is the least an entry can take; a larger
// figure here would reject valid tables.
constexpr std::uint64_t kMinEntry = 1 + 4 + 4 + 2 + 4;   // skipped, name, skipped, type, count
constexpr std::uint64_t kMinPair = kMinText + 4;

// Value types of records and table entries; 64 set marks the same values
// in a second form that reads alike.
enum : std::uint16_t {
    kTypeNone = 0,
    kTypeInt = 3,
    kTypeDouble = 7,
    kTypeTable = 14,
    kTypePair = 17,
    kTypeText = 18,
    kTypeIntB = 67,
    kTypeDoubleB = 71,
    kTypeTableB = 78,
    kTypeTextB = 82,
    kTypeSkip13 = 131,  // 13 bytes a value
    kTypeSkip4 = 195,   // 4 bytes a value and 9 after them
};

// A 4-byte length and that many UTF-8 bytes; the text ends at the first
// zero byte. A length of 0 or less reads nothing.
Kit_string ReadText(Kit_ByteCursor& cursor, const char* field)
{
    const std::int32_t length = cursor.I32(field);
    if (length <= 0) return Kit_string("");
    const std::span<const std::uint8_t> bytes =
        cursor.Bytes(static_cast<std::uint64_t>(length), field);
    // The cursor has already passed the full length, so a zero byte shortens the text but not the
    // read: length 5 over "AB", zero, "CD" gives "AB" and still consumes all five bytes.
    const void* zero = std::memchr(bytes.data(), 0, bytes.size());
    const std::size_t size =
        zero == nullptr ? bytes.size() : static_cast<std::size_t>(
                                             static_cast<const std::uint8_t*>(zero) - bytes.data());
    const std::span<const std::uint8_t> used = bytes.first(size);
    std::uint8_t seen = 0;
    // The OR of all bytes keeps any high bit, so a single test afterwards tells whether every byte
    // is ASCII.
    for (const std::uint8_t byte : used) seen |= byte;
    const char* narrow = reinterpret_cast<const char*>(used.data());
    Kit_string text;
    if (seen < 0x80) {
        // Plain ASCII, the usual case: one unit a byte, as UTF-8 would give,
        // without the decoder's work or a narrow copy.
        text.assign(narrow, static_cast<int>(size));
    } else {
        // The bytes in the stream need not be followed by a zero, so a terminated copy is made for
        // the constructor that takes a C string.
        text = Kit_string(std::string(narrow, size).c_str());
    }
    return text;
}

void ReadInts(Kit_ByteCursor& cursor, std::uint32_t n, g5r_StdValues& values)
{
    // Must come before the reserve: a damaged count near 2^31 would otherwise ask for about 8 GB.
    // The readers below keep the same order.
    cursor.RequireCount(n, 4, "integer values");
    values.kind = g5r_StdKind::Int;
    values.ints.reserve(n);
    for (std::uint32_t i = 0; i < n; ++i) values.ints.push_back(cursor.I32("integer value"));
}

void ReadDoubles(Kit_ByteCursor& cursor, std::uint32_t n, g5r_StdValues& values)
{
    cursor.RequireCount(n, 8, "double values");
    values.kind = g5r_StdKind::Double;
    values.doubles.reserve(n);
    for (std::uint32_t i = 0; i < n; ++i) values.doubles.push_back(cursor.F64("double value"));
}

void ReadTexts(Kit_ByteCursor& cursor, std::uint32_t n, g5r_StdValues& values)
{
    cursor.RequireCount(n, kMinText, "text values");
    values.kind = g5r_StdKind::Text;
    values.texts.reserve(n);
    for (std::uint32_t i = 0; i < n; ++i) values.texts.push_back(ReadText(cursor, "text value"));
}

void ReadPairs(Kit_ByteCursor& cursor, std::uint32_t n, g5r_StdValues& values)
{
    cursor.RequireCount(n, kMinPair, "text and integer values");
    values.kind = g5r_StdKind::TextInt;
    values.pairs.reserve(n);
    for (std::uint32_t i = 0; i < n; ++i) {
        // Text and number are read in separate statements because the order in which call
        // arguments are evaluated is not fixed, and the text comes first in the stream.
        Kit_string text = ReadText(cursor, "text of a text and integer value");
        const std::int32_t number = cursor.I32("integer of a text and integer value");
        values.pairs.emplace_back(std::move(text), number);
    }
}

// Steps over values without keeping them. The tail comes once per list, not per value: three
// values of size 4 with a tail of 9 take 21 bytes. The 64-bit size keeps the product from wrapping
// in 32 bits.
void SkipValues(Kit_ByteCursor& cursor, std::uint32_t n, std::uint64_t size, std::uint64_t tail,
                g5r_StdValues& values)
{
    cursor.RequireCount(n, size, "skipped values");
    cursor.Skip(n * size, "skipped values");
    cursor.Skip(tail, "bytes after the skipped values");
    values.kind = g5r_StdKind::Skipped;
}

// Declared ahead because ReadValues and ReadTable call each other. The recursion stops after one
// table, since ReadTable passes Place::TableEntry, for which ReadValues refuses tables.
std::unique_ptr<g5r_StdTable> ReadTable(Kit_ByteCursor& cursor);

// Where a value list stands: a record takes every type, a table entry only
// the plain forms, and no tables (tables do not nest).
enum class Place { Record, TableEntry };

void ReadValues(Kit_ByteCursor& cursor, std::uint16_t type, std::uint32_t n, Place place,
                g5r_StdValues& values)
{
    const bool record = place == Place::Record;
    switch (type) {
        case kTypeInt:
            return ReadInts(cursor, n, values);
        case kTypeIntB:
            if (record) return ReadInts(cursor, n, values);
            break;
        case kTypeDouble:
            return ReadDoubles(cursor, n, values);
        case kTypeDoubleB:
            if (record) return ReadDoubles(cursor, n, values);
            break;
        case kTypeTable:
        case kTypeTableB:
            if (!record) break;
            cursor.RequireCount(n, kMinTable, "table values");
            values.kind = g5r_StdKind::Table;
            values.tables.reserve(n);
            for (std::uint32_t i = 0; i < n; ++i) values.tables.push_back(ReadTable(cursor));
            return;
        case kTypePair:
            return ReadPairs(cursor, n, values);
        case kTypeText:
            return ReadTexts(cursor, n, values);
        case kTypeTextB:
            if (record) return ReadTexts(cursor, n, values);
            break;
        case kTypeSkip13:
            return SkipValues(cursor, n, 13, 0, values);
        case kTypeSkip4:
            if (record) return SkipValues(cursor, n, 4, 9, values);
            break;
        default:
            break;
    }
    // Unknown here: nothing read and nothing skipped, so what follows is
    // read right after the value count.
    values.kind = g5r_StdKind::None;
}

std::unique_ptr<g5r_StdTable> ReadTable(Kit_ByteCursor& cursor)
{
    auto table = std::make_unique<g5r_StdTable>();
    table->name = ReadText(cursor, "table name");
    const std::int32_t count = cursor.I32("table entry count");
    if (count <= 0) return table;
    cursor.RequireCount(static_cast<std::uint32_t>(count), kMinEntry, "table entry count");
    table->entries.reserve(static_cast<std::size_t>(count));
    for (std::int32_t i = 0; i < count; ++i) {
        g5r_StdEntry entry;
        cursor.Skip(1, "table entry lead byte");
        entry.name = ReadText(cursor, "table entry name");
        cursor.Skip(4, "table entry skipped word");
        // The type is stored high byte first, unlike the little-endian fields around it, so it is
        // loaded with its own byte order: bytes 00 12 give 18, a text.
        const std::uint16_t type = static_cast<std::uint16_t>(
            Kit_ByteCursor::Load(cursor.Bytes(2, "table entry value type"), 2, Kit_ByteOrder::Big));
        const std::int32_t n = cursor.I32("table entry value count");
        // A count of 0 or less leaves the kind None whatever the type says; the entry is still
        // added under its name.
        if (n > 0)
            ReadValues(cursor, type, static_cast<std::uint32_t>(n), Place::TableEntry, entry.values);
        table->entries.push_back(std::move(entry));
    }
    return table;
}

// Builds one detached node that still carries its full dotted name; g5r_std_tree_insert later
// splits it. A record "A.B" without type text and with one integer takes 7 + 1 + 4 + 2 + 4 + 4 =
// 22 bytes. A read error midway frees the partial node.
std::unique_ptr<g5r_StdNode> ReadRecord(Kit_ByteCursor& cursor)
{
    auto node = std::make_unique<g5r_StdNode>();
    node->name = ReadText(cursor, "record name");
    // The flag is kept in the node so that an empty type text stays distinct from an absent one.
    if (cursor.U8("record has-type flag") != 0) {
        node->hasTypeText = true;
        node->typeText = ReadText(cursor, "record type text");
    }
    cursor.Skip(4, "record skipped word");
    const std::uint16_t type = static_cast<std::uint16_t>(
        Kit_ByteCursor::Load(cursor.Bytes(2, "record value type"), 2, Kit_ByteOrder::Big));
    const std::int32_t n = cursor.I32("record value count");
    if (n > 0) ReadValues(cursor, type, static_cast<std::uint32_t>(n), Place::Record, node->values);
    return node;
}

// Upper bound on the levels a name can add: "A.B.C" gives 3, while ".Odd" gives 2 though the
// insert keeps it as one node.
int Depth(const Kit_string& name)
{
    int dots = 0;
    for (int i = 0; i < name.len(); ++i)
        if (name.at(i) == u'.') ++dots;
    return dots + 1;
}

std::string MisplacedEndText(std::size_t at, std::size_t size)
{
    char text[160];
    // The size test keeps the unsigned subtraction from wrapping on a stream shorter than the tag;
    // a 100-byte stream reports 0x60.
    std::snprintf(text, sizeof text,
                  "the records end at 0x%zx, not where the stream's closing \"_END\" stands "
                  "(0x%zx of its %zu bytes)",
                  at, size >= 4 ? size - 4 : 0, size);
    return text;
}

}  // namespace

std::size_t g5r_std_seek_values(std::span<const std::uint8_t> stream)
{
    static constexpr std::string_view kTag = "_VAL";
    const auto found =
        std::search(stream.begin(), stream.end(), kTag.begin(), kTag.end(),
                    [](std::uint8_t a, char b) { return a == static_cast<std::uint8_t>(b); });
    return found == stream.end() ? 0 : static_cast<std::size_t>(found - stream.begin());
}

g5r_StdReadResult g5r_std_read_records(std::span<const std::uint8_t> stream, std::size_t start,
                                       g5r_StdNode& root)
{
    g5r_StdReadResult result;
    Kit_ByteCursor cursor(stream, Kit_ByteOrder::Little, "drafting standard stream");
    // Declared outside the try so the handler can name the failing record, counted from 0; -1
    // means the failure came before the first one.
    std::int32_t index = -1;
    try {
        cursor.Seek(start, "value section");
        cursor.Skip(4, "value section tag");
        result.declared = cursor.I32("record count");
        // Returns before the end check, so a section declaring no records never reports a
        // misplaced end.
        if (result.declared <= 0) return result;
        // Nothing is allocated by the count, and each record takes at least
        // 15 bytes or fails: the records before a cut are kept.
        for (index = 0; index < result.declared; ++index) {
            std::unique_ptr<g5r_StdNode> node = ReadRecord(cursor);
            // Checked before the insert, which cuts the name down to its last component. The
            // record is already consumed, so skipping it leaves the cursor at the next one.
            if (Depth(node->name) > g5r_kStdMaxDepth) {
                ++result.refused;
                continue;
            }
            g5r_std_tree_insert(root, std::move(node));
            // Counts records, not nodes: a second record of the same path replaces the first and
            // is counted again. When the loop completes, read plus refused equals declared.
            ++result.read;
        }
        static constexpr std::string_view kEnd = "_END";
        const std::span<const std::uint8_t> rest = stream.subspan(cursor.Offset());
        // Comparing both ranges in full also checks the length, so extra bytes after "_END" are
        // reported too. The inserted records stay in the tree either way.
        if (!std::equal(rest.begin(), rest.end(), kEnd.begin(), kEnd.end(),
                        [](std::uint8_t a, char b) { return a == static_cast<std::uint8_t>(b); })) {
            result.misplacedEnd = MisplacedEndText(cursor.Offset(), stream.size());
        }
    } catch (const Kit_ReadError& error) {
        result.failure = index < 0 ? std::string(error.what())
                                   : "record " + std::to_string(index) + ": " + error.what();
    }
    return result;
}
