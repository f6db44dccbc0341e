// The three parts of a spec stream body and the four block kinds of Part 1.
#include <cstring>

#include "kit/spec/g5r_spec_reader.h"

using Pcatiav5r::Binary::g5r_ReadError;

namespace {

// The kind byte that opens a block. Any other byte at that place ends the block loop of Part 1.
bool IsBlockKind(int b) { return b == 0 || b == 2 || b == 3 || b == 7 || b == 8; }

// Bytes a stream without a string table may hold after the 254 that closes
// its Part 3 (fewer than this).
constexpr std::int64_t kMostClosingPad = 8;

}  // namespace

// Steps over the marker that opens a part. Its length is dropped, since only blocks and records
// are bounded by theirs.
void G5r_SpecReader::MarkSection(int number)
{
    std::int32_t length = 0;
    CheckSectionMarker(number, length);
}

// Whether an identity follows the object, literal and compact blocks. Data blocks do not ask this:
// theirs depends on the raw version and stands before the attributes.
bool G5r_SpecReader::HasBlockTrailer() const
{
    return streamKind_ == Pcatiav5r::Binary::Spec::g5r_kSpecOSMX && version_ >= 24;
}

// The identity has two forms: 18 bytes in all when the first is 254, otherwise an integer and one
// more byte.
void G5r_SpecReader::SkipIdentity()
{
    BaseReader& r = *base_;
    if (g5r_spec_peek(r) == 254) {
        r.Skip(18);
    } else {
        g5r_spec_read_int(r);
        r.Skip(1);
    }
}

// Gives the offset where a block or record ends, or -1 when it is unknown. It must be called right
// after the marker check, while the cursor still stands behind the marker: at 106 with length 40
// the end is 146. A length that leaves the stream is reported and the block is then read as if it
// had no frame.
std::int64_t G5r_SpecReader::FramedEnd(std::int64_t markerAt, int status, std::int32_t length)
{
    BaseReader& r = *base_;
    if (r.Offset() == markerAt) {
        return -1;  // no marker: no framing
    }
    (void)status;
    const std::int64_t end = r.Offset() + length;
    if (length < 0 || end > r.Length()) {
        diagnostics_.Report(g5r_SpecDiagKind::BadSectionLength, markerAt,
                            Pcatiav5r::Binary::g5r_format(
                                "spec stream: section length %d at 0x%llx leaves the stream",
                                length + 6, static_cast<unsigned long long>(markerAt)));
        return -1;
    }
    return end;
}

// A cursor that did not move past the marker check found no marker. Only in streams of kind 4 does
// that count as damage; others may go without.
bool G5r_SpecReader::MissingMarker(std::int64_t markerAt) const
{
    return streamKind_ == 4 && base_->Offset() == markerAt;
}

// The answer is always false, so that a caller can assign it as the outcome of the read.
bool G5r_SpecReader::ReportUnframed(std::int64_t at, bool part1, std::int32_t id)
{
    diagnostics_.Report(
        part1 ? g5r_SpecDiagKind::BlockReadError : g5r_SpecDiagKind::RecordReadError, at,
        Pcatiav5r::Binary::g5r_format(
            "spec stream: the %s of object %d at 0x%llx has no section marker: the bytes "
            "there are not its own",
            part1 ? "block" : "record", id, static_cast<unsigned long long>(at)));
    return false;
}

// Runs one block or record reader within its section and brings the cursor to the section's end
// whatever the reader did, so that damage stays inside one object. Without a frame (end below 0)
// there is no place to resume, so a read error goes on to the caller and nothing is counted. A
// short or overlong read is reported but still answers true; false means that the reader threw.
bool G5r_SpecReader::ReadFramed(std::int64_t start, std::int64_t end, bool part1,
                                const std::function<void()>& read)
{
    BaseReader& r = *base_;
    const std::int64_t saved = recordEnd_;
    recordEnd_ = end;
    // Comparing this total afterwards shows whether the reader reported something itself, which
    // catches problems that did not throw.
    const int reportedBefore = diagnostics_.Total();
    bool ok = true;
    try {
        read();
    } catch (const g5r_ReadError& error) {
        recordEnd_ = saved;
        if (end < 0) {
            throw;
        }
        diagnostics_.Report(
            part1 ? g5r_SpecDiagKind::BlockReadError : g5r_SpecDiagKind::RecordReadError, start,
            error.what());
        ok = false;
    }
    recordEnd_ = saved;
    if (end < 0) {
        return ok;
    }
    ++(part1 ? stats_.blocks : stats_.records);
    // A record that reported its own problem is neither exact nor reported again.
    if (ok && diagnostics_.Total() == reportedBefore) {
        const std::int64_t at = r.Offset();
        // With a section from 100 to 146, stopping at 146 is exact, at 140 short and at 150 an
        // overrun.
        if (at == end) {
            ++(part1 ? stats_.blocksExact : stats_.recordsExact);
        } else {
            const bool shortRead = at < end;
            const g5r_SpecDiagKind kind =
                part1
                    ? (shortRead ? g5r_SpecDiagKind::BlockShort : g5r_SpecDiagKind::BlockOverrun)
                    : (shortRead ? g5r_SpecDiagKind::RecordShort : g5r_SpecDiagKind::RecordOverrun);
            diagnostics_.Report(
                kind, start,
                Pcatiav5r::Binary::g5r_format(
                    "spec stream: record at 0x%llx stops at 0x%llx, its section ends at 0x%llx",
                    static_cast<unsigned long long>(start), static_cast<unsigned long long>(at),
                    static_cast<unsigned long long>(end)));
        }
    }
    // The next marker is looked for here, so a wrong stop does not carry over into the next block.
    r.Seek(end);
    return ok;
}

// ------------------------------------------------------------------ Part 1

int G5r_SpecReader::ReadPart1()
{
    BaseReader& r = *base_;
    if (version_ < 7) {
        return -1001;
    }
    r.Seek(bodyStart_);
    MarkSection(4);
    std::int32_t lastId = 0;
    for (;;) {
        const std::int64_t markerAt = r.Offset();
        std::int32_t length = 0;
        const int status = CheckSectionMarker(5, length);
        const bool unframed = MissingMarker(markerAt);
        const std::int64_t end = FramedEnd(markerAt, status, length);
        const int kind = g5r_spec_peek(r);
        if (!IsBlockKind(kind)) {
            break;
        }
        auto object = std::make_unique<g5r_SpecObject>();
        bool read = ReadFramed(markerAt, end, true, [&] {
            switch (kind) {
                case 0:
                case 7:
                    ReadObjectBlock(*object);
                    break;
                case 2:
                    ReadLiteralBlock(*object);
                    break;
                case 3:
                    ReadDataBlock(*object);
                    break;
                default:
                    ReadCompactBlock(*object);
                    break;
            }
        });
        // A block that failed after its header still takes its id: left
        // out, every later Part 2 and Part 3 record would go to the object
        // after its own.
        if (unframed) read = ReportUnframed(markerAt, true, object->objectId);
        if (!read) object->unread |= g5r_kSpecUnreadBlock;
        // Remembers the id before the first damaged block; later damage does not change it. This
        // must come before the last id is updated: if the block of object 4 fails after object 3,
        // the value is 3. Part 2 uses it to tell which objects may have got the wrong records.
        if (!read && damagedAfter_ < 0) damagedAfter_ = lastId;
        if (object->objectId > 0) lastId = object->objectId;
        SetObject(std::move(object));
    }
    part1End_ = r.Offset();
    // The stored end points at this byte, not behind it; Part 2 steps over it.
    if (g5r_spec_peek(r) != 222) {
        g5r_spec_fail(r, "Part 1 does not end with the byte 222");
    }
    return 0;
}

// Reads what object and literal blocks have in common: kind, header and the attributes up to the
// closing 254. The byte is tested before each attribute, so a block may have none.
void G5r_SpecReader::ReadBlockStart(g5r_SpecObject& object)
{
    BaseReader& r = *base_;
    object.kind = r.ReadByte();
    ReadBlockHeader(object);
    while (r.PeekByte() != 254) {
        g5r_spec_object_add_attribute(object, lire_attribut());
    }
    r.Skip(1);
}

void G5r_SpecReader::ReadObjectBlock(g5r_SpecObject& object)
{
    ReadBlockStart(object);
    if (HasBlockTrailer()) {
        SkipIdentity();
    }
}

// The literal's own value becomes one more attribute without a name, added after the ordinary
// ones. Its type number selects the layout and is kept in the second header byte.
void G5r_SpecReader::ReadLiteralBlock(g5r_SpecObject& object)
{
    BaseReader& r = *base_;
    ReadBlockStart(object);
    auto attribute = std::make_unique<g5r_SpecAttribute>();
    attribute->header[0] = static_cast<std::uint8_t>(g5r_spec_read_int(r) & 0xFF);
    const std::int32_t type = g5r_spec_read_int(r);
    attribute->header[1] = static_cast<std::uint8_t>(type & 0xFF);
    attribute->kind = 2;
    int status = 0;
    // The type name is optional; when it is absent, neither the vector nor the count changes.
    const auto typeName = [&] {
        g5r_SpecStringPtr name = ReadNonEmptyStringRef(status);
        if (name) {
            attribute->typeNames.push_back(std::move(name));
            ++attribute->typeNameCount;
        }
    };
    switch (type) {
        case 7:
            attribute->header[2] = r.ReadByte();
            typeName();
            attribute->values.push_back(g5r_SpecValue::Real(g5r_spec_read_real(r)));
            break;
        case 11:
            attribute->header[2] = r.ReadByte();
            attribute->values.push_back(g5r_SpecValue::Character(r.ReadByte()));
            break;
        case 17:
            attribute->header[2] = r.ReadByte();
            typeName();
            attribute->values.push_back(
                g5r_SpecValue::Boolean(static_cast<std::int8_t>(g5r_spec_read_int(r) & 0xFF)));
            break;
        case 18: {
            attribute->header[2] = r.ReadByte();
            typeName();
            g5r_SpecStringPtr text = ReadNonEmptyStringRef(status);
            // An absent text leaves the attribute without a value instead of adding an empty one.
            if (text) {
                attribute->values.push_back(g5r_SpecValue::String(std::move(text)));
            }
            break;
        }
        case 21: {
            attribute->header[2] = r.ReadByte();
            // The name may be null, but the real is read regardless, as its bytes are there either
            // way.
            g5r_SpecStringPtr name = ReadNonEmptyStringRef(status);
            const double value = g5r_spec_read_real(r);
            attribute->values.push_back(g5r_SpecValue::NamedReal(std::move(name), value));
            break;
        }
        case 28:
            attribute->header[2] = r.ReadByte();
            typeName();
            attribute->values.push_back(g5r_SpecValue::Integer(g5r_spec_read_int(r)));
            break;
        default:
            // The layout of another type is not known, so nothing more of it is read. In a framed
            // block the seek to the section's end steps over the rest.
            attribute->kind = 0;
            break;
    }
    g5r_spec_object_add_attribute(object, std::move(attribute));
    if (HasBlockTrailer()) {
        SkipIdentity();
    }
}

void G5r_SpecReader::ReadDataBlock(g5r_SpecObject& object)
{
    BaseReader& r = *base_;
    object.kind = r.ReadByte();
    int status = 0;
    object.lateTypeName = ReadNonEmptyStringRef(status);
    object.earlyTypeName = ReadNonEmptyStringRef(status);
    object.objectId = ScanBlockId(false);
    g5r_spec_read_int(r);
    g5r_spec_read_int(r);
    if (headerFlags_ & g5r_kFlagStrongEarly) {
        r.Skip(1);
    }
    const std::int32_t count = g5r_spec_read_int(r);
    // The identity stands between the count and the attributes it counts, so the count has to be
    // read first.
    if (rawVersion_ > 32) {
        SkipIdentity();
    }
    if (count > 0) {
        CheckListCount(count, "data attribute count");
        const std::int64_t start = r.Offset();
        try {
            ReadDataAttributes(object, count);
        } catch (const g5r_SpecClassError& error) {
            // The rest of the block has no known layout: go on after it.
            diagnostics_.Report(g5r_SpecDiagKind::DataClassUnknown, start, error.what());
            // In a framed block ReadFramed does the seek. Without a frame the byte search below
            // has to find the next block.
            if (recordEnd_ >= 0) {
                return;  // the section end is where the next block starts
            }
        }
    }
    // Steps over what is left of the block until a byte that can start the next one or close the
    // part. A 222 counts only with 124 or 4 behind it: in 5, 222, 9, 222, 4 the search passes the
    // first 222 and stops at the second.
    const std::int64_t limit = Limit();
    while (r.Offset() < limit) {
        const std::uint8_t b = r.PeekByte();
        if (b == 0 || b == 2 || b == 3 || b == 7 || b == 124) {
            break;
        }
        if (b == 222 && r.Offset() + 1 < limit) {
            const std::uint8_t next = r.Begin()[r.Offset() + 1];
            if (next == 124 || next == 4) {
                break;
            }
        }
        r.Skip(1);
    }
}

void G5r_SpecReader::ReadCompactBlock(g5r_SpecObject& object)
{
    BaseReader& r = *base_;
    object.kind = r.ReadByte();
    int status = 0;
    object.lateTypeName = ReadNonEmptyStringRef(status);
    object.earlyTypeName = ReadNonEmptyStringRef(status);
    g5r_spec_read_int(r);
    object.headerNumber = g5r_spec_read_int(r);
    object.objectId = ScanBlockId(true);
    if (r.PeekByte() == 254) {
        r.Skip(1);
    } else {
        const std::int32_t k = g5r_spec_read_int(r);
        // A negative number gives the size of data to step over, so -12 skips 12 bytes; otherwise
        // a late type reference follows.
        if (k < 0) {
            r.Skip(-static_cast<std::int64_t>(k));
        } else {
            g5r_LateTypePtr lateType;
            ReadLateTypeRef(lateType, false, 8);
            object.lateType = lateType;
        }
    }
    // The first attribute is read without a test for 254, so a compact block has at least one
    // attribute record, even if it yields no values.
    do {
        const std::int64_t before = r.Offset();
        std::unique_ptr<g5r_SpecAttribute> attribute;
        // Any other answer means that the record was empty, which is no error: it is left out and
        // the loop goes on.
        if (ReadCompactAttribute(attribute) == 0) {
            g5r_spec_object_add_attribute(object, std::move(attribute));
        }
        if (r.Offset() == before) {
            // Reading it again would read nothing again.
            g5r_spec_fail(r, "compact attribute consumed nothing");
        }
    } while (r.PeekByte() != 254);
    r.Skip(1);
    if (HasBlockTrailer()) {
        SkipIdentity();
    }
}

// ------------------------------------------------------------------ Part 2

int G5r_SpecReader::ReadPart2()
{
    BaseReader& r = *base_;
    r.Seek(part1End_);
    if (version_ < 7) {
        return -1001;
    }
    r.Skip(1);
    MarkSection(8);
    std::int32_t id = 0;
    while (NextObjectId(id, id) == 0) {
        const std::int64_t markerAt = r.Offset();
        std::int32_t length = 0;
        const int status = CheckSectionMarker(9, length);
        const bool unframed = MissingMarker(markerAt);
        const std::int64_t end = FramedEnd(markerAt, status, length);
        const std::int32_t current = id;
        bool read = ReadFramed(markerAt, end, false, [&] {
            const g5r_SpecObject* object = GetObject(current);
            // The block kind from Part 1 decides the record's layout: lines, data attributes, or a
            // single byte for compact objects. For another kind nothing is read, and the frame, if
            // there is one, moves the cursor on.
            switch (object->kind) {
                case 0:
                case 2:
                case 7:
                case 254:
                    ReadObjectLines(current);
                    break;
                case 3:
                    ReadObjectAttributes(current);
                    break;
                case 8:
                    r.Skip(1);
                    break;
                default:
                    break;
            }
        });
        if (unframed) read = ReportUnframed(markerAt, false, current);
        if (!read) GetObject(current)->unread |= g5r_kSpecUnreadRecord;
    }
    SkipRecordsBeyondObjects();
    part2End_ = r.Offset();
    return 0;
}

// Steps over framed records that remain once each object has had its own, so that Part 3 is looked
// for behind them. Their presence shows that blocks were lost.
void G5r_SpecReader::SkipRecordsBeyondObjects()
{
    BaseReader& r = *base_;
    if (streamKind_ != 4) return;
    int extra = 0;
    for (;;) {
        const std::int64_t at = r.Offset();
        std::int32_t length = 0;
        // This start value stays in place when the marker check throws, so a failed check ends the
        // loop like a missing marker.
        int status = -1001;
        try {
            status = CheckSectionMarker(9, length);
        } catch (const g5r_ReadError&) {
        }
        if (status != 0 || length < 0 || r.Offset() + length > r.Length()) {
            // The failed check may have moved the cursor; going back leaves the bytes of Part 3
            // unread.
            r.Seek(at);
            break;
        }
        r.Seek(r.Offset() + length);
        ++extra;
    }
    if (extra == 0) return;
    // Each object has one record, in id order, so the records of the lost
    // blocks went to the objects after them: from the first damaged block
    // on, no object's links are known to be its own.
    const std::int32_t from = damagedAfter_ < 0 ? 0 : damagedAfter_;
    for (std::int32_t id = from; NextObjectId(id, id) == 0;) {
        GetObject(id)->unread |= g5r_kSpecUnreadRecord;
    }
    diagnostics_.Report(
        g5r_SpecDiagKind::RecordReadError, part1End_,
        Pcatiav5r::Binary::g5r_format(
            "spec stream: Part 2 holds %d record%s more than Part 1 gave objects: blocks "
            "were lost, and the records of the objects after object %d are not known to "
            "be theirs",
            extra, extra == 1 ? "" : "s", from));
}

// ------------------------------------------------------------------ Part 3

int G5r_SpecReader::ReadPart3()
{
    BaseReader& r = *base_;
    r.Seek(part2End_);
    if (version_ < 7) {
        return -1001;
    }
    MarkSection(11);
    std::int32_t id = 0;
    bool stopped = false;
    try {
        while (NextObjectId(id, id) == 0) {
            ReadPart3Object(id);
        }
    } catch (const g5r_ReadError& error) {
        // Part 3 carries display data only: keep what was read.
        diagnostics_.Report(g5r_SpecDiagKind::Part3ReadError, r.Offset(), error.what());
        stopped = true;
    }
    part3End_ = r.Offset();
    // The start offset is used up here; reading Part 3 again needs another ReadPart2.
    part2End_ = 0;
    // Every real stream's Part 3 ends where the string table begins, after
    // the 254 bytes that close it. A stream without a string table (R11,
    // R14) closes it with 254 (R11: 129 254), and may hold a few bytes after
    // that which nothing reads (1 or 7 bytes: 00, 20, 5e, each bringing the
    // stream to a multiple of 8 bytes; 4 of 69 streams). Bytes left in
    // any other way are records that Part 3 did not take as its own: the
    // display data after them, and what the object records before them
    // misread, is lost.
    if (!stopped) {
        // The closing bytes are examined with a second reader, so the main cursor stays at the end
        // of Part 3.
        BaseReader closing(r);
        const bool table = stringTableOffset_ >= 0;
        bool closed = false;
        while (g5r_spec_peek(closing) == 254 || (!table && g5r_spec_peek(closing) == 129)) {
            // Holds whether the last byte passed was 254: a run that ends in 129 does not count as
            // closed, and no padding is accepted after it.
            closed = g5r_spec_peek(closing) == 254;
            closing.Skip(1);
        }
        const std::int64_t end = table ? stringTableOffset_ : closing.Length();
        // Example without a table: 129, 254 and one more byte from offset 1000 in a stream of
        // length 1003. The search stops at 1002, and the one byte left is accepted as padding.
        // Seven would be as well, eight are reported.
        const bool padded = !table && closed && end - closing.Offset() < kMostClosingPad;
        if (closing.Offset() != end && !padded) {
            diagnostics_.Report(
                g5r_SpecDiagKind::Part3ReadError, part3End_,
                Pcatiav5r::Binary::g5r_format("Part 3 stops at 0x%llx, not at the %s at 0x%llx",
                                              static_cast<unsigned long long>(closing.Offset()),
                                              table ? "string table" : "stream's end",
                                              static_cast<unsigned long long>(end)));
        }
    }
    return 0;
}
