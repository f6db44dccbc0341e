// The object table of release-4 and release-5 streams: fixed record heads of
// 32-bit fields, each marked by the value 179, and bodies that begin with a
// 32-bit child count and the child keys.
#include <algorithm>

#include "kit/cgm/g5r_cgm_reader.h"

using Pcatiav5r::Binary::g5r_ReadError;

namespace {

constexpr std::uint16_t kHeadMarker = 179;
// Key, type, marker, 4 bytes, length, 5 bytes; the body follows.
constexpr std::int64_t kHeadBytes = 21;

}  // namespace

int g5r_cgm_prescan_objects(g5r_CgmReader& reader)
{
    CgmBaseReader& cursor = reader.Cursor();
    const bool little = cursor.IsLittleEndian();
    std::int32_t last = 1;
    try {
        cursor.Seek(1);
        const std::int64_t area = std::min<std::int64_t>(
            static_cast<std::uint32_t>(cursor.PeekInt32(little)), cursor.Length());
        cursor.Skip(4);
        const std::int64_t text = static_cast<std::uint32_t>(cursor.PeekInt32(little));
        cursor.Skip(4);
        cursor.Skip(text + 25);
        // Every entry moves on by at least its head: the loop ends.
        while (cursor.Offset() + kHeadBytes <= area) {
            const std::int32_t key = cursor.PeekInt32(little);
            cursor.Skip(4);
            const std::uint16_t type = cursor.ReadUInt16();
            if (cursor.ReadUInt16() != kHeadMarker) break;
            if (key != 0) last = key;
            cursor.Skip(4);
            const std::int64_t size = static_cast<std::uint32_t>(cursor.PeekInt32(little));
            cursor.Skip(4);
            cursor.Skip(type == 1 ? 5 : size + 5);
        }
    } catch (const g5r_ReadError& error) {
        // The entries seen so far give the count; the damage is said.
        reader.Problem(Pcatiav5r::Binary::g5r_format(
                           "object pre-scan stops at 0x%llx, the last key found (%d) "
                           "gives the object count: ",
                           static_cast<unsigned long long>(cursor.Offset()), last) +
                       error.what());
    }
    reader.objectCount = last >= 0 ? static_cast<std::uint32_t>(last) + 1 : 0;
    return 0;
}

int g5r_CgmReader::ReadInventoryR4()
{
    if (objectCount == 0) g5r_cgm_prescan_objects(*this);
    CgmBaseReader& cursor = Cursor();
    const std::int32_t order = cursor.ByteOrder();
    std::size_t filled = 0;
    try {
        const std::int64_t area = ReadHeadStart(false);
        if (versionKind == g5r_kCgmKindWeb || versionNumber == 207) ReadText();
        cursor.Skip(25);
        std::int64_t first = cursor.Offset();
        // Some streams put their records one byte further on.
        const auto window = cursor.Window();
        const bool shifted = first + 7 < static_cast<std::int64_t>(window.size()) &&
                             window[static_cast<std::size_t>(first + 7)] == kHeadMarker;
        if (shifted) ++first;
        cursor.Seek(first);
        report.firstRecord = first;
        while (cursor.Offset() < area) {
            const std::int64_t start = cursor.Offset();
            const auto key = static_cast<std::uint32_t>(cursor.PeekInt32(cursor.IsLittleEndian()));
            if (key > objectCount) break;
            cursor.Skip(4);
            // The key-0 record of a shifted stream holds its type and marker
            // little-endian.
            const bool keyZeroShifted = shifted && key == 0;
            if (keyZeroShifted) cursor.SetByteOrder(1);
            const auto type = static_cast<std::int16_t>(cursor.ReadUInt16());
            const std::uint16_t marker = cursor.ReadUInt16();
            cursor.SetByteOrder(order);
            if (marker != kHeadMarker) break;
            cursor.Skip(keyZeroShifted ? 3 : 4);
            auto object = std::make_unique<g5r_CgmObject>();
            object->recordStart = static_cast<std::int32_t>(start);
            object->key = static_cast<std::int32_t>(key);
            object->type = type;
            object->recordLength = static_cast<std::int32_t>(cursor.ReadUInt32());
            cursor.Skip(5);
            if (type != 1) {
                const std::int64_t body = cursor.Offset();
                if (object->recordLength < 4 || body + object->recordLength > area) {
                    Pcatiav5r::Binary::g5r_throw_read_error(
                        "record at offset %lld has a body of %d bytes outside the record area",
                        static_cast<long long>(start), object->recordLength);
                }
                const auto count = static_cast<std::int32_t>(cursor.ReadUInt32());
                if (count < 0 || std::int64_t{count} > (object->recordLength - 4) / 4) {
                    Pcatiav5r::Binary::g5r_throw_read_error(
                        "record at offset %lld declares %d children", static_cast<long long>(start),
                        count);
                }
                for (std::int32_t i = 0; i < count; ++i) {
                    const auto child = static_cast<std::int32_t>(cursor.ReadUInt32());
                    if (child < 0) break;
                    object->children.push_back(child);
                }
                // The data follows the declared keys, wherever the list ended.
                object->headerLength =
                    static_cast<std::int32_t>(body + 4 + 4 * std::int64_t{count} - start - 25);
                cursor.Seek(body + object->recordLength);
            }
            if (KeepRecord(std::move(object), static_cast<std::int32_t>(objectCount), filled)) {
                return 1;
            }
        }
    } catch (const g5r_ReadError& error) {
        Problem(error.what());
    }
    cursor.SetByteOrder(order);
    report.stopOffset = cursor.Offset();
    // Lookups search by key: the table is sorted as the other layouts' are.
    std::stable_sort(objects.begin(), objects.end(),
                     [](const std::unique_ptr<g5r_CgmObject>& a,
                        const std::unique_ptr<g5r_CgmObject>& b) { return a->key < b->key; });
    return 0;
}
