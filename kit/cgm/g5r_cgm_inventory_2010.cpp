// The 2010Fall record loop and the heads before it: the 2010Fall head as
// written up to 2011Spring, and the longer heads of later streams, whose
// first record is found from the bytes.
#include <algorithm>

#include "kit/cgm/g5r_cgm_reader.h"
#include "kit/cgm/g5r_cgm_types.h"
#include "kit/model/kit_progress.h"

using Pcatiav5r::Binary::g5r_format;
using Pcatiav5r::Binary::g5r_ReadError;

namespace {

// The longest newer head searched for the first record.
constexpr std::int64_t kMaxNewerHead = 320;
// The bytes between a head's identifier list and its first record.
constexpr std::int64_t kMaxHeadTail = 32;
// A record's second byte with this bit holds two more bytes after its key
// (their meaning is not known).
constexpr std::uint8_t kTwoBytesAfterKey = 0x08;

void PutEdgeCurvesFirst(g5r_CgmReader& reader)
{
    for (const std::unique_ptr<g5r_CgmObject>& edge : reader.objects) {
        if (edge->type != g5r_CgmType::Edge || edge->children.size() != 4) continue;
        // The edge's curve is the first child of its ends' point-on-curves
        // objects (both name the same one).
        std::int32_t curve = -1;
        for (std::size_t i = 2; i < 4 && curve < 0; ++i) {
            const g5r_CgmObject* end = reader.FindObject(edge->children[i]);
            if (end == nullptr || end->type != g5r_CgmType::PointOnCurves || end->children.empty())
                continue;
            const std::int32_t type = reader.GetObjectType(end->children[0]);
            if (g5r_cgm_is_edge_curve(type)) {
                curve = end->children[0];
            }
        }
        if (curve >= 0) edge->children.insert(edge->children.begin(), curve);
    }
}

}  // namespace

bool g5r_cgm_spring_edges_lack_curve(const g5r_CgmReader& reader)
{
    return reader.season == g5r_kSeason2011Spring &&
           (reader.streamFlags & g5r_kCgmSpringFourKeyEdgesFlag) != 0;
}

bool g5r_cgm_is_2010_record_tag(std::uint8_t tag)
{
    return (tag >= 165 && tag <= 168) || (tag >= 178 && tag <= 183);
}

std::int32_t g5r_cgm_2010_fixed_child_count(std::int32_t type)
{
    switch (type) {
#define G5R_CGM_TYPE(code, raw, name, family, children, reader, releases, compressed) \
    case code:                                                                        \
        return children;
#include "kit/cgm/g5r_cgm_types.def"
#undef G5R_CGM_TYPE
        default:
            return 0;
    }
}

namespace {

// Extra bytes after a record, by its tag.
std::int32_t TailOf(std::uint8_t tag)
{
    switch (tag) {
        case 166:
        case 179:
            return 1;
        case 167:
        case 180:
            return 2;
        case 168:
        case 181:
            return 3;
        case 182:
            return 4;
        default:
            return 0;
    }
}

}  // namespace

// Reads records from the cursor's position while their tags say so; each
// goes to out. Throws on a record that leaves the area.
std::int32_t g5r_CgmReader::ReadRecords2010(std::int64_t area,
                                            std::vector<std::unique_ptr<g5r_CgmObject>>& out,
                                            std::vector<std::int32_t>& unknownRaw,
                                            std::int32_t expected, bool progress)
{
    CgmBaseReader& cursor = Cursor();
    std::int32_t previous = 0;
    std::int32_t read = 0;
    while (cursor.Offset() < area && g5r_cgm_is_2010_record_tag(cursor.PeekByte())) {
        const std::int64_t start = cursor.Offset();
        const std::uint8_t tag = cursor.ReadByte();
        const std::uint8_t flags = cursor.ReadByte();
        const auto raw = static_cast<std::int8_t>(cursor.ReadByte());
        auto object = std::make_unique<g5r_CgmObject>();
        object->recordStart = static_cast<std::int32_t>(start);
        object->type = g5r_cgm_map_stream_type(raw);
        if (object->type == -1) {
            unknownRaw.push_back(raw);
        }
        object->recordLength =
            tag <= 168 ? static_cast<std::int32_t>(cursor.ReadUInt32()) : cursor.ReadByte();
        std::int32_t consumed = 0;
        std::int32_t nullFlag = 0;
        const std::int32_t relative = ReadObjectKey(previous, consumed, nullFlag);
        object->key = static_cast<std::int32_t>(2 * static_cast<std::uint32_t>(previous) -
                                                static_cast<std::uint32_t>(relative));
        previous = object->key;
        if (tag == 183) {
            cursor.Skip(2);
        }
        if ((flags & kTwoBytesAfterKey) != 0) {
            // Within the record's length, like the key.
            cursor.Skip(2);
            consumed += 2;
        }
        std::int64_t count = g5r_cgm_2010_fixed_child_count(object->type);
        if (object->type == g5r_CgmType::Edge && g5r_cgm_spring_edges_lack_curve(*this)) {
            // These edges store only their vertices and ends; the curve is
            // put in front once the table is read.
            count = 4;
        }
        if (count < 0) {
            count = cursor.ReadTaggedInt(consumed, nullFlag);
        }
        if (count < 0 || count > area - cursor.Offset()) {
            Pcatiav5r::Binary::g5r_throw_read_error("record at offset %lld declares %lld children",
                                                    static_cast<long long>(start),
                                                    static_cast<long long>(count));
        }
        object->children.reserve(static_cast<std::size_t>(count));
        for (std::int64_t i = 0; i < count; ++i) {
            object->children.push_back(ReadObjectKey(object->key, consumed, nullFlag));
        }
        object->headerLength = static_cast<std::int32_t>(cursor.Offset() - start);
        const std::int64_t skip = std::int64_t{object->recordLength} + 1 - consumed + TailOf(tag);
        if (skip < 0 || cursor.Offset() + skip > area) {
            Pcatiav5r::Binary::g5r_throw_read_error(
                "record at offset %lld skips %lld bytes outside the record area",
                static_cast<long long>(start), static_cast<long long>(skip));
        }
        cursor.Skip(skip);
        object->recordEnd = static_cast<std::int32_t>(cursor.Offset());
        out.push_back(std::move(object));
        ++read;
        if (progress && kit_progress_step(expected, read) == 1) {
            return -1;
        }
    }
    return read;
}

int g5r_CgmReader::ReadInventory2010Fall()
{
    CgmBaseReader& cursor = Cursor();
    std::int32_t expected = -1;
    // Entry 0 stays empty.
    objects.push_back(std::make_unique<g5r_CgmObject>());
    try {
        const std::int64_t area = ReadHeadStart(false);
        ReadText();
        const std::int64_t headStart = cursor.Offset();
        bool found = false;
        if (season > g5r_kSeason2011Spring) {
            found = FindNewerHeadRecords(area, headStart, expected);
        }
        if (!found) {
            cursor.Seek(headStart);
            streamFlags = static_cast<std::int16_t>(cursor.ReadUInt16());
            cursor.SetFlags(streamFlags);
            ReadCountAndIdentifiers(expected);
            cursor.Skip(12);
        }
        report.firstRecord = cursor.Offset();
        const std::int32_t read =
            ReadRecords2010(area, objects, report.unknownRawTypes, expected, true);
        if (read < 0) {
            return 1;
        }
        report.recordCount = read;
    } catch (const g5r_ReadError& error) {
        report.recordCount = static_cast<std::int32_t>(objects.size()) - 1;
        Problem(error.what());
    }
    report.stopOffset = cursor.Offset();
    const int status = FinishInventory(expected, objects.size());
    if (status == 0 && g5r_cgm_spring_edges_lack_curve(*this)) {
        PutEdgeCurvesFirst(*this);
    }
    return status;
}

bool g5r_CgmReader::DeclaredCountBefore(std::int64_t from, std::int64_t start, std::int32_t read,
                                        std::int32_t& expected)
{
    CgmBaseReader& cursor = Cursor();
    for (std::int64_t at = from; at < start; ++at) {
        cursor.Seek(at);
        std::int32_t consumed = 0;
        std::int32_t nullFlag = 0;
        if (cursor.ReadTaggedInt(consumed, nullFlag) != read || nullFlag == 1) {
            continue;
        }
        expected = read;
        report.declaredCount = read;
        // The identifier list follows, after a zero byte in the later heads.
        if (cursor.Offset() < start && cursor.PeekByte() == 0) {
            cursor.Skip(1);
        }
        const std::int32_t count = cursor.ReadTaggedInt(consumed, nullFlag);
        for (std::int32_t i = 0; nullFlag == 0 && i < count && cursor.Offset() < start; ++i) {
            report.identifiers.push_back(cursor.ReadTaggedInt(consumed, nullFlag));
        }
        return true;
    }
    return false;
}

bool g5r_CgmReader::FindNewerHeadRecords(std::int64_t area, std::int64_t headStart,
                                         std::int32_t& expected)
{
    CgmBaseReader& cursor = Cursor();
    cursor.Seek(headStart);
    streamFlags = static_cast<std::int16_t>(cursor.ReadUInt16());
    if (season >= g5r_kSeason2012Spring) {
        // Whatever bit 1 of the word says, these streams write compact integers.
        streamFlags |= g5r_kCgmCompactFlag;
    }
    cursor.SetFlags(streamFlags);
    const std::int64_t last = std::min(area, headStart + kMaxNewerHead);
    for (std::int64_t start = headStart + 2; start < last; ++start) {
        const std::int32_t read = TrialRecords2010(area, start);
        if (read > 0 && DeclaredCountBefore(headStart + 2, start, read, expected)) {
            cursor.Seek(start);
            return true;
        }
    }
    return FindRecordsAfterLongIdentifierList(area, headStart + 2, last, expected);
}

std::int32_t g5r_CgmReader::TrialRecords2010(std::int64_t area, std::int64_t start)
{
    CgmBaseReader& cursor = Cursor();
    cursor.Seek(start);
    if (!g5r_cgm_is_2010_record_tag(cursor.PeekByte())) return 0;
    std::vector<std::unique_ptr<g5r_CgmObject>> trial;
    std::vector<std::int32_t> unknown;
    std::int32_t read = 0;
    try {
        read = ReadRecords2010(area, trial, unknown, -1, false);
    } catch (const g5r_ReadError&) {
        return 0;
    }
    const bool clean = cursor.Offset() == area || cursor.PeekByte() == 0x80;
    return clean ? read : 0;
}

bool g5r_CgmReader::FindRecordsAfterLongIdentifierList(std::int64_t area, std::int64_t from,
                                                       std::int64_t last, std::int32_t& expected)
{
    // A document with many identifiers (one per linked object) writes a list
    // that runs past the searched window: each place a declared count may
    // stand is read as count, identifier list, and the first record is
    // looked for just after the list.
    CgmBaseReader& cursor = Cursor();
    for (std::int64_t at = from; at < last; ++at) {
        std::int32_t declared = 0;
        std::vector<std::int32_t> identifiers;
        try {
            cursor.Seek(at);
            std::int32_t consumed = 0;
            std::int32_t nullFlag = 0;
            declared = cursor.ReadTaggedInt(consumed, nullFlag);
            if (nullFlag == 1 || declared < 1) continue;
            if (cursor.PeekByte() == 0) cursor.Skip(1);
            const std::int32_t count = cursor.ReadTaggedInt(consumed, nullFlag);
            // An identifier takes a byte at least.
            if (nullFlag == 1 || count < 1 || count > cursor.Remaining()) continue;
            for (std::int32_t i = 0; i < count && nullFlag == 0; ++i) {
                identifiers.push_back(cursor.ReadTaggedInt(consumed, nullFlag));
            }
            if (nullFlag == 1) continue;
        } catch (const g5r_ReadError&) {
            continue;
        }
        // A list that ends inside the window was seen by the search before.
        const std::int64_t listEnd = cursor.Offset();
        if (listEnd < last) continue;
        for (std::int64_t start = listEnd; start < std::min(area, listEnd + kMaxHeadTail);
             ++start) {
            if (TrialRecords2010(area, start) != declared) continue;
            expected = declared;
            report.declaredCount = declared;
            report.identifiers = std::move(identifiers);
            cursor.Seek(start);
            return true;
        }
    }
    return false;
}
