/*
 * Reads a stream of numbered document references into a map. The constructor fixes the byte order,
 * the record count and the offset of the first record; both read_all forms then run ReadRecords
 * from that offset. Records are found only by reading the one before to its end, so every branch
 * of ReadRecordAt must consume exactly its record's bytes, including those of fields it drops.
 */
#include "kit/v5/g5r_plm_complementary_data.h"

#include "kit/model/kit_reading_context_diagnostics.h"
#include "kit/v5/g5r_container.h"

namespace Pcatiav5r::Binary::PLMComplementaryData {

namespace {

using namespace g5r_plm_layout;

// Groups nest records; no sound stream nests them deeper than this.
constexpr int kMaxNesting = 8;

}  // namespace

Reader::Reader(g5r_ContainerStream& stream)
{
    InitFromStream(stream);
    // The flag byte is also the first byte of the 16-bit count: 01 00 is a little-endian 1, and 00
    // 01 has a zero first byte and is a big-endian 1.
    const bool little = Length() > kByteOrderAt && Begin()[kByteOrderAt] != 0;
    SetByteOrder(little ? 1 : 0);
    Seek(kHeaderCountAt);
    const std::uint16_t count = ReadUInt16();
    // Each word overwrites the one before, so the last one stays as the record count. With one
    // word the records start at offset 7 + 4 = 11.
    for (std::uint16_t i = 0; i < count; ++i) {
        recordCount_ = static_cast<std::int32_t>(ReadUInt32());
    }
    // Without header words both fields stay 0 and ReadRecords loops over nothing.
    if (count > 0) {
        firstRecord_ = static_cast<std::int32_t>(Offset());
    }
}

Reader::~Reader() = default;

void Reader::ReadRecords(std::map<std::int32_t, g5r_DocumentRef>& references, RecordPlace& place)
{
    Seek(firstRecord_);
    for (place.read = 0; place.read < recordCount_; ++place.read) {
        place.at = Offset();
        // Reset before the first read, so a failure ahead of the number is reported with -1 and
        // not with the previous record's number.
        place.number = -1;
        Skip(kRecordLeadSize);
        place.number = static_cast<std::int32_t>(ReadUInt32());
        Skip(kRecordGapSize);
        g5r_DocumentRef reference;
        int tag = 0;
        ReadRecord(reference, tag);
        reference.set(reference.name, reference.uuid);
        Skip(kTrailerLeadSize);
        Skip(ReadUInt16());
        Skip(ReadUInt16());
        // Stored only after the trailer was read, so a record cut short leaves no entry, and
        // place.read counts whole records only.
        references[place.number] = reference;
    }
}

int Reader::read_all(std::map<std::int32_t, g5r_DocumentRef>& references, int)
{
    RecordPlace place;
    ReadRecords(references, place);
    return 0;
}

int Reader::read_all(std::map<std::int32_t, g5r_DocumentRef>& references,
                     Kit_Diagnostics& diagnostics)
{
    // Records carry no length: after a damaged one the next cannot be found,
    // so reading stops there and the references read before it stay.
    RecordPlace place;
    // Gives the report a position even if ReadRecords fails before it reaches its first record.
    place.at = firstRecord_;
    try {
        ReadRecords(references, place);
    } catch (const Kit_Exception& error) {
        // Damage arrives as Kit_ReadError; the plain Kit_Exception thrown for an unknown tag is
        // told apart by its type.
        const bool unknownTag = dynamic_cast<const Kit_ReadError*>(&error) == nullptr;
        const std::string what =
            unknownTag ? "unknown record tag (" + std::string(error.what()) + ")" : error.what();
        diagnostics.Report(Kit_Severity::Error, "PLM data stream",
                           static_cast<std::uint64_t>(place.at < 0 ? 0 : place.at), place.number,
                           g5r_format("record %d of %d: ", place.read + 1, recordCount_) + what +
                               "; the records after it are not read");
    }
    return place.read;
}

int Reader::ReadRecord(g5r_DocumentRef& reference, int& tag)
{
    return ReadRecordAt(reference, tag, 0);
}

int Reader::ReadRecordAt(g5r_DocumentRef& reference, int& tag, int depth)
{
    // The outermost record has depth 0, so eight nested levels pass and the ninth throws; this
    // bounds the recursion on damaged input.
    if (depth > kMaxNesting) {
        g5r_throw_read_error("PLM data stream: records nested more than %d deep at 0x%llx",
                             kMaxNesting, static_cast<long long>(Offset()));
    }
    tag = ReadByte();
    const std::uint16_t subtype = ReadUInt16();
    Skip(kSubtypeGapSize);
    std::string ignored;
    switch (tag) {
        case kTagName:
            // Subtype 1 is a block then the texts, subtype 3 the texts then a block, and other
            // subtypes have a block on both sides.
            if (subtype != 3) {
                SkipBlock();
            }
            ReadTexts(reference.name, ignored);
            if (subtype != 1) {
                SkipBlock();
            }
            break;
        case kTagNone:
            SkipBlock();
            // Two blocks for subtype 3, four otherwise; the reference is left as it came in.
            if (subtype != 3) {
                SkipBlock();
                SkipBlock();
            }
            SkipBlock();
            break;
        case kTagNamed:
            ReadIdentifierBlock(&reference.uuid);
            SkipBlock();
            SkipBlock();
            ReadTexts(reference.name, ignored);
            SkipBlock();
            SkipBlock();
            if (subtype == 2) {
                SkipBlock();
            }
            break;
        case kTagGroup: {
            // The group's own identifier is read past and dropped, because the reference comes
            // from its first nested record.
            ReadIdentifierBlock(nullptr);
            SkipBlock();
            SkipBlock();
            const std::uint16_t count = ReadUInt16();
            // Each nested record takes at least its lead, tag and subtype.
            RequireCount(count, kNestedLeadSize + 1 + 2 + kSubtypeGapSize, "group count");
            for (std::uint16_t i = 0; i < count; ++i) {
                Skip(kNestedLeadSize);
                g5r_DocumentRef nested;
                int nestedTag = 0;
                ReadRecordAt(nested, nestedTag, depth + 1);
                // The later nested records are still parsed, since that is the only way to reach
                // the end of the group. An empty group leaves the reference blank.
                if (i == 0) {
                    reference = nested;
                }
            }
            break;
        }
        default:
            // The module name and lines are fixed texts that callers and logs
            // key an unknown tag by; they name no file of this project.
            throw Kit_Exception(Kit_string("SOURCES/g5r/Binary/g5r_PLMComplementaryData"),
                                tag == 99 || tag == 100 ? 427 : 441, Kit_string("NULL Pointer"));
    }
    return 0;
}

// The length does not count its own four bytes.
void Reader::SkipBlock() { Skip(ReadUInt32()); }

void Reader::ReadIdentifierBlock(Kit_UUID* uuid)
{
    const std::uint32_t length = ReadUInt32();
    // A block of another length is stepped over whole and leaves the caller's identifier
    // unchanged.
    if (length != kUuidBlockLength) {
        Skip(length);
        return;
    }
    Skip(1);
    Kit_UUID read;
    ReadUuid(read);
    if (uuid) {
        *uuid = read;
    }
}

void Reader::ReadUuid(Kit_UUID& uuid) { g5r_uuid_from_bytes_to(ReadBytes(16), uuid); }

int Reader::ReadTexts(std::string& name, std::string& second)
{
    const std::uint32_t total = ReadUInt32();
    // Fewer than two bytes cannot hold the marker and a length field.
    if (total < 2) {
        Skip(total);
        return -1003;
    }
    if (PeekByte() != kTextMarker) {
        return -1001;
    }
    if (total - 1 > static_cast<std::uint64_t>(Remaining()) - 1) {
        g5r_throw_read_error("PLM data stream: text block of %u bytes at 0x%llx passes the end",
                             total, static_cast<long long>(Offset() - 4));
    }
    Skip(1);
    // Counts the block's bytes after the marker, so that no text can run into the next block.
    std::int64_t remaining = total - 1;
    // Each text: a length field of `width` bytes and that many bytes.
    auto readText = [&](int width, std::string* out) {
        if (remaining < width) {
            return false;
        }
        const std::uint32_t size = width == 1 ? ReadByte() : ReadUInt16();
        remaining -= width;
        // The length field is already deducted here, so the final Skip still lands on the block's
        // end.
        if (size > remaining) {
            return false;
        }
        const auto bytes = ReadBytes(size);
        remaining -= size;
        if (out) {
            out->assign(bytes.begin(), bytes.end());
        }
        return true;
    };
    // The first text is dropped, and reading stops at the first one that does not fit, so name may
    // be filled although -1003 is returned. A total of 12 holds the marker, an empty text (1),
    // "abc" (1 + 3) and a four-byte text (2 + 4).
    const bool complete = readText(1, nullptr) && readText(1, &name) && readText(2, &second);
    Skip(remaining);
    return complete ? 0 : -1003;
}

}  // namespace Pcatiav5r::Binary::PLMComplementaryData
