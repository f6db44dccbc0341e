// The object table of a CGM stream, built from its record heads. Record
// bodies are skipped by their declared lengths; a head that would skip
// outside the record area ends the loop and is reported.
#include <algorithm>

#include "kit/cgm/g5r_cgm_reader.h"
#include "kit/cgm/g5r_cgm_state.h"
#include "kit/model/kit_progress.h"
#include "kit/model/kit_reading_context_diagnostics.h"

using Pcatiav5r::Binary::g5r_format;
using Pcatiav5r::Binary::g5r_ReadError;

namespace {

// A child count must leave at least one byte per key in the record area.
void CheckChildCount(std::int64_t count, const CgmBaseReader& cursor, std::int64_t areaEnd,
                     std::int64_t recordStart)
{
    // With the cursor at 100 and the area ending at 120, 20 children pass and 21 throw. Refusing a
    // negative count here also keeps it from turning into a huge size when the caller reserves
    // room.
    if (count < 0 || count > areaEnd - cursor.Offset()) {
        Pcatiav5r::Binary::g5r_throw_read_error("record at offset %lld declares %lld children",
                                                static_cast<long long>(recordStart),
                                                static_cast<long long>(count));
    }
}

// Moves past the record body; the record may not end outside the area.
void SkipBody(CgmBaseReader& cursor, std::int64_t count, std::int64_t areaEnd,
              std::int64_t recordStart)
{
    // The count goes negative when the child list took more bytes than the record declares: a
    // length of 10 with 14 consumed gives -4, which would move the cursor back. A body ending
    // exactly at the area's end is accepted.
    if (count < 0 || cursor.Offset() + count > areaEnd) {
        Pcatiav5r::Binary::g5r_throw_read_error(
            "record at offset %lld skips %lld bytes outside the record area",
            static_cast<long long>(recordStart), static_cast<long long>(count));
    }
    cursor.Skip(count);
}

}  // namespace

std::int64_t g5r_CgmReader::ReadHeadStart(bool progress)
{
    if (progress && kit_get_progress_display() == -1) {
        kit_set_progress_display(1);
    }
    CgmBaseReader& cursor = Cursor();
    cursor.Seek(1);
    const auto area = static_cast<std::int64_t>(cursor.ReadUInt32());
    // The text is not kept; reading it moves the cursor on to what follows in the head.
    ReadText();
    // The record area cannot reach past the stream.
    return std::min<std::int64_t>(area, cursor.Length());
}

void g5r_CgmReader::ReadCountAndIdentifiers(std::int32_t& expected)
{
    CgmBaseReader& cursor = Cursor();
    std::int32_t consumed = 0;
    std::int32_t nullFlag = 0;
    // Written straight to the caller's variable, so the declared count is still known after the
    // catch if a later read throws.
    expected = cursor.ReadTaggedInt(consumed, nullFlag);
    report.declaredCount = expected;
    const std::int32_t count = cursor.ReadTaggedInt(consumed, nullFlag);
    if (nullFlag != 1 && count >= 0) {
        // The count is held against the bytes left before the loop, so a damaged one cannot make
        // the list grow without bound.
        if (count > cursor.Remaining()) {
            Pcatiav5r::Binary::g5r_throw_read_error("identifier list of %d entries", count);
        }
        for (std::int32_t i = 0; i < count; ++i) {
            report.identifiers.push_back(cursor.ReadTaggedInt(consumed, nullFlag));
        }
        // One more tagged integer follows the list and is dropped; it is read only when a list was
        // there.
        cursor.ReadTaggedInt(consumed, nullFlag);
    }
}

int g5r_CgmReader::FinishInventory(std::int32_t expected, std::size_t firstUnfilled)
{
    // Up to three missing records are tolerated: of 100 declared, 97 pass this test and 96 fail
    // it. The tolerated shortage is still reported as an error below, but the table stays usable.
    if (std::int64_t{static_cast<std::int64_t>(firstUnfilled)} + 3 < expected) {
        Problem(g5r_format("%d records read of %d declared", report.recordCount, expected));
        return 1;
    }
    if (expected > 0 && report.recordCount < expected) {
        // The table is kept, but what the missing records held is lost:
        // the part cannot come whole.
        std::string why = report.problems.empty() ? std::string("no record where one was due")
                                                  : report.problems.front();
        kit_reading_diagnostics().Report(
            Kit_Severity::Error, "CGM stream", 0, -1,
            g5r_format("the object table stops after %d of %d declared records: ",
                       report.recordCount, expected) +
                why);
    }
    // The stable sort leaves records that share a key in stream order.
    std::stable_sort(objects.begin(), objects.end(),
                     [](const std::unique_ptr<g5r_CgmObject>& a,
                        const std::unique_ptr<g5r_CgmObject>& b) { return a->key < b->key; });
    // The count is the highest key plus one, not the number of records: keys 3, 7 and 9 give 10. A
    // negative highest key gives 0.
    const std::int32_t last = objects.empty() ? -1 : objects.back()->key;
    objects.empty() ? objectCount = 0 : objectCount = static_cast<std::uint32_t>(last) + 1;
    if (last < 0) {
        objectCount = 0;
    }
    if (g5r_cgm_state().fileType == 11) {
        for (const std::int32_t key : report.identifiers) {
            if (key != 3 && key != 41 && key != 79) {
                SetObjectHidden(key, g5r_kCgmShown);
            }
        }
    }
    return 0;
}

std::int32_t g5r_CgmReader::ReadTaggedChildren(g5r_CgmObject& object, std::int64_t area,
                                               std::int64_t start)
{
    // The key must be set on the object before this call, because each child key is read relative
    // to the call's object.key argument. The bytes returned are part of the declared record
    // length, so both callers subtract them before skipping the body.
    CgmBaseReader& cursor = Cursor();
    std::int32_t consumed = 0;
    std::int32_t nullFlag = 0;
    const std::int32_t count = cursor.ReadTaggedInt(consumed, nullFlag);
    CheckChildCount(count, cursor, area, start);
    // The count is within the bytes left, so the room asked for is too.
    if (object.children.empty()) object.children.reserve(static_cast<std::size_t>(count));
    for (std::int32_t i = 0; i < count; ++i) {
        object.children.push_back(ReadObjectKey(object.key, consumed, nullFlag));
    }
    return consumed;
}

bool g5r_CgmReader::KeepRecord(std::unique_ptr<g5r_CgmObject> object, std::int32_t expected,
                               std::size_t& filled)
{
    // The end is taken from the cursor, so the body must have been skipped first. A true result
    // means the progress step asked to stop; the readers then return 1 at once, without sorting
    // the table or setting stopOffset.
    object->recordEnd = static_cast<std::int32_t>(Cursor().Offset());
    objects.push_back(std::move(object));
    ++filled;
    ++report.recordCount;
    return kit_progress_step(expected, static_cast<std::int32_t>(filled)) == 1;
}

int g5r_CgmReader::ReadInventory()
{
    // Versions 0 to 3 succeed with an empty table. Version 20 has no branch of its own here,
    // unlike in g5r_CgmReader3DS, and is read only when unknown versions are allowed.
    if (versionNumber >= 0 && versionNumber <= 3) {
        return 0;
    }
    if ((versionNumber >= 6 && versionNumber <= 19) || versionNumber == 207) {
        return ReadInventoryR6();
    }
    if (versionNumber == 4 || versionNumber == 5) {
        return ReadInventoryR4();
    }
    if (g5r_cgm_read_unknown_versions()) {
        return ReadInventoryR20();
    }
    Problem(g5r_format("unknown modeller version %d", versionNumber));
    return 1;
}

int g5r_CgmReader3DS::ReadInventory()
{
    if (versionNumber == 20 || g5r_cgm_read_unknown_versions()) {
        return ReadInventoryR20();
    }
    Problem(g5r_format("unknown modeller version %d", versionNumber));
    return 1;
}

int g5r_CgmReader3DS2010Spring::ReadInventory() { return ReadInventoryR20(); }

int g5r_CgmReader3DS2010Fall::ReadInventory() { return ReadInventory2010Fall(); }

int g5r_CgmReader::ReadInventoryR6()
{
    CgmBaseReader& cursor = Cursor();
    std::size_t filled = 0;
    std::int32_t expected = -1;
    try {
        const std::int64_t area = ReadHeadStart(true);
        if (versionKind == g5r_kCgmKindWeb || versionNumber == 207) {
            ReadText();
        }
        if (versionKind == g5r_kCgmKindFDN) {
            cursor.Skip(2);
        }
        ReadCountAndIdentifiers(expected);
        cursor.Skip(14);
        report.firstRecord = cursor.Offset();
        // A byte other than 229 ends the loop without an error; FinishInventory judges whether too
        // few records were read.
        while (cursor.Offset() < area && cursor.PeekByte() == 229) {
            const std::int64_t start = cursor.Offset();
            cursor.Skip(1);
            const std::uint8_t fixed = cursor.ReadByte();
            cursor.Skip(1);
            auto object = std::make_unique<g5r_CgmObject>();
            object->recordStart = static_cast<std::int32_t>(start);
            object->type = static_cast<std::int16_t>(cursor.ReadUInt16());
            object->recordLength = static_cast<std::int32_t>(cursor.ReadUInt32());
            object->key = static_cast<std::int32_t>(cursor.ReadUInt32());
            // The fields read so far take 13 bytes (1 + 1 + 1 + 2 + 4 + 4), so a smaller head size
            // would send the seek below back into them. A size of 15 skips two extra bytes.
            if (fixed < 13) {
                Pcatiav5r::Binary::g5r_throw_read_error(
                    "record at offset %lld has a head of %d bytes", static_cast<long long>(start),
                    fixed);
            }
            cursor.Seek(start + fixed);
            // This zero byte is not counted in consumed, so it does not shorten the body skip.
            if (cursor.PeekByte() == 0) {
                cursor.Skip(1);
            }
            const std::int32_t consumed = ReadTaggedChildren(*object, area, start);
            // Counts only what lies beyond the 13 fixed bytes: a head of 15 with 6 bytes of
            // children gives 8. ReadInventoryR20 measures from the record's start instead, so the
            // two values are not comparable.
            object->headerLength = fixed - 13 + consumed;
            SkipBody(cursor, std::int64_t{object->recordLength} - consumed, area, start);
            if (KeepRecord(std::move(object), expected, filled)) {
                return 1;
            }
        }
    } catch (const g5r_ReadError& error) {
        // Records kept before the error stay in the table, and the one being read is dropped. The
        // message recorded here can serve as the reason FinishInventory gives for a shortage.
        Problem(error.what());
    }
    report.stopOffset = cursor.Offset();
    return FinishInventory(expected, filled);
}

int g5r_CgmReader::ReadInventoryR20()
{
    CgmBaseReader& cursor = Cursor();
    std::size_t filled = 0;
    std::int32_t expected = -1;
    try {
        const std::int64_t area = ReadHeadStart(true);
        if (versionKind == g5r_kCgmKindWeb || versionKind == g5r_kCgmKind2010Spring ||
            versionNumber == 207) {
            ReadText();
        }
        streamFlags = static_cast<std::int16_t>(cursor.ReadUInt16());
        // The flags go to the cursor before the first tagged integer, so the counts, identifiers
        // and child lists are all read with them set.
        cursor.SetFlags(streamFlags);
        ReadCountAndIdentifiers(expected);
        cursor.Skip(12);
        report.firstRecord = cursor.Offset();
        while (cursor.Offset() < area) {
            const std::uint8_t tag = cursor.PeekByte();
            if (tag != 168 && tag != 181 && tag != 183) {
                break;
            }
            const std::int64_t start = cursor.Offset();
            cursor.Skip(2);
            const std::uint8_t raw = cursor.ReadByte();
            auto object = std::make_unique<g5r_CgmObject>();
            object->recordStart = static_cast<std::int32_t>(start);
            object->type = g5r_cgm_map_stream_type(raw);
            // A record of unmapped type is kept with type -1, so its key and children stay in the
            // table and it counts towards the declared total.
            if (object->type == -1) {
                report.unknownRawTypes.push_back(raw);
            }
            // Tag 168 carries a four-byte length, the other two a single byte. Up to the key the
            // head thus takes 11 or 8 bytes, and tag 183 adds two more.
            object->recordLength =
                tag == 168 ? static_cast<std::int32_t>(cursor.ReadUInt32()) : cursor.ReadByte();
            object->key = static_cast<std::int32_t>(cursor.ReadUInt32());
            if (tag == 183) {
                cursor.Skip(2);
            }
            if (cursor.PeekByte() == 0) {
                cursor.Skip(1);
            }
            const std::int32_t consumed = ReadTaggedChildren(*object, area, start);
            // Covers everything from the tag to the last child key, the optional zero byte
            // included: tag 168 with that byte and 5 bytes of children gives 11 + 1 + 5 = 17.
            object->headerLength = static_cast<std::int32_t>(cursor.Offset() - start);
            // Only the child list counts against the length: 40 declared with 12 consumed leaves
            // 28 to skip.
            SkipBody(cursor, std::int64_t{object->recordLength} - consumed, area, start);
            if (KeepRecord(std::move(object), expected, filled)) {
                return 1;
            }
        }
    } catch (const g5r_ReadError& error) {
        Problem(error.what());
    }
    // Set after the catch, so it marks where reading stopped whether the loop ended normally or on
    // an error.
    report.stopOffset = cursor.Offset();
    return FinishInventory(expected, filled);
}
