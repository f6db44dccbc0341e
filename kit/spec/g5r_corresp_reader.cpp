/*
 * Parses a Corresp byte stream into the reader's maps of Part 1, 2 and 3 records. ReadFromStream
 * hands the payload to ReadFromBytes, which fixes the release and starts ReadStream; that walks
 * the header, Part 1, Part 2, the optional Part 2 Bis and Part 3 in order, and comes back to
 * itself for streams nested in Part 2 Bis items. Nested runs share the reader's stats, depth_ and
 * maps with the outer one. Errors inside a length-framed record or in Part 3 are noted as
 * problems; others throw and end the read. LinkParents needs Part 2 complete.
 */
#include "kit/spec/g5r_corresp_reader.h"

#include <cinttypes>
#include <cstdio>

#include "kit/base/kit_exception.h"
#include "kit/model/kit_trace.h"
#include "kit/spec/g5r_spec_link_state.h"
#include "kit/spec/g5r_spec_registry.h"
#include "kit/v5/g5r_container.h"

using Pcatiav5r::Binary::g5r_format;
using Pcatiav5r::Binary::g5r_ReadError;
using Pcatiav5r::Binary::g5r_throw_read_error;

std::uint8_t& Mfbrp_BlockPart2::Flag(int index)
{
    if (index < 0 || index >= 4) {
        Kit_ThrowOutOfRange("SOURCES/g5r/g5r_corresp");
    }
    return flags[index];
}

std::int32_t& Mfbrp_BlockPart3::Value(int index)
{
    if (index < 0 || index >= 2) {
        Kit_ThrowOutOfRange("SOURCES/g5r/g5r_corresp");
    }
    return values[index];
}

std::uint16_t& Mfbrp_BlockPart3::Short(int index)
{
    if (index < 0 || index >= 2) {
        Kit_ThrowOutOfRange("SOURCES/g5r/g5r_corresp");
    }
    return shorts[index];
}

namespace {

std::uint32_t ReadLe32(BaseReader& in) { return g5r_load_u32(in.ReadBytes(4), true); }

long long At(const BaseReader& in) { return static_cast<long long>(in.Offset()); }

// A count read from the stream must fit in the bytes left at elementSize
// bytes per element.
void CheckCount(const BaseReader& in, std::int64_t count, std::int64_t elementSize,
                const char* what)
{
    const std::int64_t left = in.Remaining();
    // The product is made in 64 bits: a 32-bit count times at most 27 bytes cannot overflow.
    // Checking before any reserve keeps a wild count from asking for huge memory.
    if (count < 0 || count * elementSize > left) {
        g5r_throw_read_error("Corresp stream: %s %lld at 0x%llx exceeds the %lld bytes left", what,
                             static_cast<long long>(count), At(in), static_cast<long long>(left));
    }
}

void ReadIds(BaseReader& in, std::int64_t count, std::vector<std::int32_t>& out, const char* what)
{
    CheckCount(in, count, 4, what);
    out.reserve(static_cast<std::size_t>(count));
    for (std::int64_t i = 0; i < count; ++i) {
        out.push_back(static_cast<std::int32_t>(in.ReadUInt32()));
    }
}

// The geometry-id list: a 16-bit count, then per entry a presence word and,
// when it is not 0, a little-endian id.
void ReadGeometryIds(BaseReader& in, std::vector<std::int32_t>& out)
{
    const std::uint16_t count = in.ReadUInt16();
    // 2 bytes is the least an entry takes, as an absent one is only its presence word. It still
    // keeps its place in the list, as 0: one id 300 and one absent entry give 300, 0.
    CheckCount(in, count, 2, "geometry-id count");
    out.reserve(count);
    for (int i = 0; i < count; ++i) {
        const std::uint16_t present = in.ReadUInt16();
        out.push_back(present != 0 ? static_cast<std::int32_t>(ReadLe32(in)) : 0);
    }
}

void SkipChecked(BaseReader& in, std::int64_t count)
{
    in.Require(count);
    in.Skip(count);
}

// Text bytes become 16-bit characters by sign extension.
void AppendBytes(std::u16string& target, std::span<const std::uint8_t> bytes)
{
    for (const std::uint8_t b : bytes) {
        // Byte 0xE9 becomes 0xFFE9; code that wants the raw byte must mask with 0xFF, as
        // CollectColours does.
        target.push_back(
            static_cast<char16_t>(static_cast<std::int16_t>(static_cast<std::int8_t>(b))));
    }
}

void AppendAscii(std::u16string& target, const char* text)
{
    for (; *text != '\0'; ++text) {
        target.push_back(static_cast<char16_t>(*text));
    }
}

// A cursor over the same bytes that stops at end (an offset of in's window),
// for a record whose length the stream gives.
BaseReader Framed(const BaseReader& in, std::int64_t end)
{
    BaseReader framed(in);
    // Narrow the window first, then move to in's place. Callers have checked that end is within
    // in's length.
    framed.Init(in.Begin(), static_cast<std::uint32_t>(end));
    framed.Seek(in.Offset());
    return framed;
}

}  // namespace

// Reads a text behind its 16-bit byte length. The plain form copies the bytes; the constraint form
// is told apart by size: 4 bytes are one id, 0x1A giving *1A; a longer one starts with a count n,
// which stands for n text bytes or n ids. With length 12, 8 bytes are left after the count: n 8
// means text, n 2 means two ids, each written with a trailing space.
void g5r_corresp_read_constraint_text(BaseReader& in, std::u16string& target, bool constraint)
{
    target.clear();
    const std::uint16_t length = in.ReadUInt16();
    if (!constraint) {
        AppendBytes(target, in.ReadBytes(length));
        return;
    }
    if (length < 4) {
        return;
    }
    char buffer[16];
    if (length == 4) {
        std::snprintf(buffer, sizeof buffer, "*%X", ReadLe32(in));
        AppendAscii(target, buffer);
        return;
    }
    const std::uint32_t n = in.ReadUInt32();
    const std::uint32_t rest = length - 4u;
    if (n == rest) {
        AppendBytes(target, in.ReadBytes(n));
    } else if (static_cast<std::uint64_t>(n) * 4 == rest) {
        for (std::uint32_t i = 0; i < n; ++i) {
            std::snprintf(buffer, sizeof buffer, "*%X ", ReadLe32(in));
            AppendAscii(target, buffer);
        }
    } else {
        // Neither form fits, so the bytes are passed over to keep the cursor at the next field,
        // and a fixed text stands in.
        SkipChecked(in, rest);
        AppendAscii(target, "Chaine de contrainte ?");
    }
}

g5r_CorrespReader::g5r_CorrespReader() { Clear(); }

g5r_CorrespReader::~g5r_CorrespReader() = default;

// release must go back to -1 and parentsLinked_ to false, or the next read would keep the old
// release and link no parents.
void g5r_CorrespReader::Clear()
{
    part1Blocks.clear();
    part2Blocks.clear();
    part3Blocks.clear();
    edgeGroups.clear();
    edgeNumbers.clear();
    faceGroups.clear();
    cellNumbers.clear();
    stats = {};
    release = -1;
    depth_ = 0;
    parentsLinked_ = false;
}

void g5r_CorrespReader::Problem(const BaseReader& in, const std::string& text)
{
    // Keep the report bounded whatever the stream holds.
    if (stats.problems.size() < 256) {
        stats.problems.push_back(text + g5r_format(" (near 0x%llx)", At(in)));
    }
}

void g5r_CorrespReader::ReadFromStream(g5r_ContainerStream& stream, int keep)
{
    const std::vector<std::uint8_t>* payload = stream.load();
    if (payload == nullptr) {
        g5r_throw_read_error("Corresp stream: the payload of stream %d cannot be read",
                             static_cast<int>(stream.id));
    }
    ReadFromBytes(*payload, keep);
}

// release comes from the first byte and stays for the whole read, nested streams included, as they
// enter at ReadStream; r there is each stream's own header value.
void g5r_CorrespReader::ReadFromBytes(std::span<const std::uint8_t> bytes, int keep)
{
    BaseReader in;
    in.Init(bytes);
    in.SetByteOrder(1);
    if (release < 0 && !bytes.empty()) {
        release = bytes[0];
    }
    ReadStream(in, keep);
}

// Runs for the outer stream and for each nested one; depth_ 0 marks the outer, the only one whose
// Part 1 counts and trailer go into stats. Part 1 records have no frame to resume from, so a read
// error there ends this stream's read.
void g5r_CorrespReader::ReadStream(BaseReader& in, int keep)
{
    // Header: release, unused, byte order, unused 32-bit value; release 16
    // streams put a second one (0 in every file seen) before the count.
    const int r = in.ReadByte();
    in.ReadByte();
    in.SetByteOrder(in.ReadByte() != 0 ? 1 : 0);
    in.ReadUInt32();
    if (r >= 16) {
        in.ReadUInt32();
    }

    const std::uint32_t count1 = in.ReadUInt32();
    // 27 bytes is a lower bound for a record: 2 type, 4 id, 4 size, 1 flag, 10 skipped, 4 spec id
    // and a 16-bit child count.
    CheckCount(in, count1, 27, "Part 1 count");
    if (depth_ == 0) {
        stats.part1Count = count1;
    }
    std::uint32_t zeroed = 0;
    for (std::uint32_t i = 0; i < count1; ++i) {
        zeroed += ReadPart1Record(in, r, keep) ? 0 : 1;
    }
    if (depth_ == 0) {
        stats.zeroedPart1 = zeroed;
    }
    const std::uint32_t count2 = in.ReadUInt32();
    CheckCount(in, count2, 10, "Part 2 count");
    for (std::uint32_t i = 0; i < count2; ++i) {
        ReadPart2Record(in, r, keep);
    }
    if (in.ReadUInt32() != 0) {
        const auto items = static_cast<std::int16_t>(in.ReadUInt16());
        if (items < 0) {
            Problem(in, g5r_format("Corresp stream: Part 2 Bis count %d is negative", items));
        }
        for (int i = 0; i < items; ++i) {
            ReadPart2BisItem(in);
        }
    }
    // Four bytes or fewer left count as no Part 3, as a count alone has no record behind it.
    const bool hasPart3 = in.Offset() + 4 < static_cast<std::int64_t>(in.Length());
    if (hasPart3) {
        const std::uint32_t count3 = in.ReadUInt32();
        for (std::uint32_t i = 0; i < count3; ++i) {
            if (!ReadPart3Record(in)) {
                break;
            }
        }
        LinkParents();
    }
    if (depth_ == 0) {
        // What follows Part 3 in newer files: a 16-bit count, that many
        // 32-bit ids, and zero bytes.
        stats.part3End = hasPart3 ? in.Offset() : -1;
        stats.trailerLength = in.Remaining();
        stats.trailerWellFormed = stats.trailerLength == 0;
        if (stats.trailerLength >= 2) {
            // Works on a copy, so in stays at the end of Part 3. A trailer of 12 bytes with count
            // 2 is well formed when its last 2 bytes, after 2 + 8, are zero.
            BaseReader peek(in);
            const std::int64_t ids = 4 * static_cast<std::int64_t>(peek.ReadUInt16());
            stats.trailerWellFormed = 2 + ids <= stats.trailerLength;
            if (stats.trailerWellFormed) {
                peek.Skip(ids);
                for (const std::uint8_t b :
                     peek.ReadBytes(static_cast<std::uint32_t>(peek.Remaining()))) {
                    stats.trailerWellFormed = stats.trailerWellFormed && b == 0;
                }
            }
        }
    }
}

// Returns false for a record whose type and id are both 0. The fields are read even when the block
// is then dropped, as size is not used and the cursor must end at the next record.
bool g5r_CorrespReader::ReadPart1Record(BaseReader& in, int r, int keep)
{
    Mfbrp_BlockPart1 block;
    const std::uint16_t type = in.ReadUInt16();
    block.id = static_cast<std::int32_t>(in.ReadUInt32());
    const bool zeroed = type == 0 && block.id == 0;
    in.ReadUInt32();  // size, not used
    const std::uint8_t doNotReadLink = in.ReadByte();
    SkipChecked(in, 10);
    block.specId = static_cast<std::int32_t>(ReadLe32(in));
    if (r >= 10) {
        SkipChecked(in, 1);
    }
    const std::uint32_t children = r < 11 ? in.ReadUInt16() : in.ReadUInt32();
    ReadIds(in, children, block.children, "Part 1 child count");
    if (r >= 10) {
        const auto second = static_cast<std::int16_t>(in.ReadUInt16());
        ReadIds(in, second, block.secondChildren, "Part 1 second count");
    }
    ReadGeometryIds(in, block.geometryIds);
    // This tests the release of the outer stream, not r: in a nested stream the fields above
    // follow its own header, these two the outer one.
    if (release >= 12) {
        const std::uint16_t reserved = in.ReadUInt16();
        CheckCount(in, reserved, 4, "Part 1 reserved count");
        in.Skip(4 * static_cast<std::int64_t>(reserved));
    }
    if (release >= 13) {
        SkipChecked(in, 4);
    }
    block.read = 1;
    if (doNotReadLink != 0 || keep != 1) {
        return !zeroed;
    }
    g5r_SpecObject* object = nullptr;
    // Id 0 means an absent entry and must not replace the object's geometryId.
    if (!block.geometryIds.empty() && block.geometryIds[0] != 0 &&
        g5r_spec_get_object(object, block.specId) == 1) {
        object->geometryId = block.geometryIds[0];
    }
    part1Blocks[block.id] = std::move(block);
    return !zeroed;
}

// The size gives the record's end, so a failure in the body costs only that record's remaining
// fields: the problem is noted, what was read is kept, and reading goes on at the end. A size that
// runs past the stream throws instead.
void g5r_CorrespReader::ReadPart2Record(BaseReader& in, int r, int keep)
{
    Mfbrp_BlockPart2 block;
    in.ReadUInt16();  // type
    block.id = static_cast<std::int32_t>(in.ReadUInt32());
    const std::uint32_t size = in.ReadUInt32();
    const std::int64_t end = in.Offset() + size;
    if (end > static_cast<std::int64_t>(in.Length())) {
        g5r_throw_read_error(
            "Corresp stream: Part 2 record %u size %u at 0x%llx runs past the stream end",
            static_cast<unsigned>(block.id), size, At(in));
    }
    BaseReader body = Framed(in, end);
    try {
        block.parent = static_cast<std::int32_t>(body.ReadUInt32());
        const auto children = static_cast<std::int16_t>(body.ReadUInt16());
        if (children > 0) {
            ReadIds(body, children, block.children, "Part 2 child count");
        }
        // Both bodies read their texts in the constraint form.
        if (r >= 7 && r <= 9) {
            block.flags[3] = body.ReadByte();
            g5r_corresp_read_constraint_text(body, block.text1, true);
            g5r_corresp_read_constraint_text(body, block.text2, true);
            ReadGeometryIds(body, block.geometryIds);
        } else if (r >= 10 && r <= 18) {
            block.flags[0] = body.ReadByte();
            g5r_corresp_read_constraint_text(body, block.text1, true);
            g5r_corresp_read_constraint_text(body, block.text2, true);
            block.flags[3] = body.ReadByte();
            if (r >= 15) {
                body.ReadByte();  // measured: one more byte from stream release 15 on
            }
            const auto attributes = static_cast<std::int16_t>(body.ReadUInt16());
            if (attributes > 0) {
                ReadIds(body, attributes, block.attributeIds, "Part 2 attribute count");
            }
            ReadGeometryIds(body, block.geometryIds);
        }
    } catch (const g5r_ReadError& error) {
        Problem(body, g5r_format("Corresp stream: Part 2 record %u skipped: ",
                                 static_cast<unsigned>(block.id)) +
                          error.what());
    }
    // Also passes over bytes that the body did not read, such as the fields of releases outside 7
    // to 18.
    in.Seek(end);
    if (keep == 1) {
        part2Blocks[block.id] = std::move(block);
    }
}

// No field of an item is stored; it is walked to check its counts and to reach the nested stream,
// which is looked for only when the second id is above 0.
void g5r_CorrespReader::ReadPart2BisItem(BaseReader& in)
{
    const std::uint32_t size = in.ReadUInt32();
    const std::int64_t end = in.Offset() + size;
    if (end > static_cast<std::int64_t>(in.Length())) {
        g5r_throw_read_error(
            "Corresp stream: Part 2 Bis item size %u at 0x%llx runs past the stream end (%u bytes)",
            size, At(in), static_cast<unsigned>(in.Length()));
    }
    BaseReader item = Framed(in, end);
    try {
        item.ReadUInt32();  // id 1
        item.ReadUInt32();  // child count
        const auto id2 = static_cast<std::int32_t>(item.ReadUInt32());
        if (id2 > 0) {
            const std::uint32_t length = item.ReadUInt32();
            if (length > 0) {
                item.Require(length);
                ReadNestedStream(item, length);
            }
            const std::uint32_t blocks = item.ReadUInt32();
            item.ReadUInt32();  // size
            CheckCount(item, blocks, 10, "Part 2 Bis block count");
            for (std::uint32_t i = 0; i < blocks; ++i) {
                item.ReadUInt32();
                const auto c = static_cast<std::int16_t>(item.ReadUInt16());
                CheckCount(item, c, 4, "Part 2 Bis id count");
                item.Skip(4 * static_cast<std::int64_t>(c));
                item.ReadUInt32();
            }
        } else {
            for (const char* what : {"SubPart1 count", "SubPart2 count"}) {
                const std::uint32_t pairs = item.ReadUInt32();
                CheckCount(item, pairs, 8, what);
                item.Skip(8 * static_cast<std::int64_t>(pairs));
            }
            const std::uint32_t texts = item.ReadUInt32();
            CheckCount(item, texts, 4, "SubPart3 count");
            for (std::uint32_t i = 0; i < texts; ++i) {
                SkipChecked(item, item.ReadUInt32());
            }
        }
    } catch (const g5r_ReadError& error) {
        Problem(item, std::string("Corresp stream: Part 2 Bis item skipped: ") + error.what());
    }
    in.Seek(end);
}

// Expects the caller to have checked that length bytes are there. keep 0 drops the nested Part 1
// and Part 2 blocks, while Part 3 records have no such switch and go into part3Blocks.
void g5r_CorrespReader::ReadNestedStream(BaseReader& in, std::uint32_t length)
{
    ++stats.nestedStreams;
    // Bounds the recursion, whose depth the stream's content sets; the skipped stream is still
    // counted.
    if (depth_ >= kMaxNesting) {
        Problem(in, g5r_format("Corresp stream: a stream nested %d deep is skipped", depth_ + 1));
        in.Skip(length);
        return;
    }
    // Its own cursor: the nested header's byte order stays with it.
    BaseReader nested;
    nested.Init(in.ReadBytes(length));
    nested.SetByteOrder(in.ByteOrder());
    ++depth_;
    try {
        ReadStream(nested, 0);
    } catch (...) {
        // ReadPart2BisItem catches a read error and goes on with the next item, so depth_ must be
        // restored, or the outer stream would no longer count as depth 0.
        --depth_;
        throw;
    }
    --depth_;
}

// Returns false to end Part 3: size is only range-checked, not used as a frame, so after a bad
// record the next one's start is unknown. A record that fails partway is not stored.
bool g5r_CorrespReader::ReadPart3Record(BaseReader& in)
{
    Mfbrp_BlockPart3 block;
    try {
        const auto type = static_cast<std::int16_t>(in.ReadUInt16());
        if (type != 5) {
            Problem(in, g5r_format("Corresp stream: Part 3 ends at a record of type %d", type));
            return false;
        }
        block.id = static_cast<std::int32_t>(in.ReadUInt32());
        const auto size = static_cast<std::int32_t>(in.ReadUInt32());
        if (size < 0 || size > 60000) {
            Problem(in, g5r_format("Corresp stream: Part 3 ends at record %d of size %d",
                                   static_cast<int>(block.id), static_cast<int>(size)));
            return false;
        }
        block.shorts[0] = in.ReadUInt16();
        block.shorts[1] = in.ReadUInt16();
        // Form 0 has a single value and puts it in values[1], the slot that CollectColours tests
        // in both forms.
        if (block.shorts[1] == 0) {
            block.values[1] = static_cast<std::int32_t>(in.ReadUInt32());
            g5r_corresp_read_constraint_text(in, block.text, false);
        } else if (block.shorts[1] == 4) {
            block.values[0] = static_cast<std::int32_t>(in.ReadUInt32());
            block.values[1] = static_cast<std::int32_t>(in.ReadUInt32());
            g5r_corresp_read_constraint_text(in, block.text, false);
        }
    } catch (const g5r_ReadError& error) {
        Problem(in, std::string("Corresp stream: Part 3 stops: ") + error.what());
        return false;
    }
    part3Blocks[block.id] = std::move(block);
    return true;
}

// Refuses a parent only when its spec object is found and its kind is 2 or 3; without a Part 1
// block, a kind function or an object the parent is accepted.
bool g5r_CorrespReader::AcceptsParent(std::int32_t parent) const
{
    const auto found = part1Blocks.find(parent);
    const auto& kind = g5r_spec_link_state().featureKind;
    if (found == part1Blocks.end() || !kind) {
        return true;
    }
    g5r_SpecObject* object = nullptr;
    if (g5r_spec_get_object(object, found->second.specId) != 1) {
        return true;
    }
    const int k = kind(object);
    return k != 2 && k != 3;
}

void g5r_CorrespReader::LinkParents()
{
    // Nested streams add no Part-2 blocks, so one pass gives every link; a
    // pass per nested stream would only repeat entries without bound.
    if (parentsLinked_) {
        return;
    }
    parentsLinked_ = true;
    for (const auto& [id, block] : part2Blocks) {
        if (!AcceptsParent(block.parent)) {
            continue;
        }
        // Turns the child lists round: block 9 with children 4 and 7 is added to the parents of
        // both. Only the parents lists change, not the map, so the outer loop can go on.
        for (const std::int32_t child : block.children) {
            const auto found = part2Blocks.find(child);
            if (found != part2Blocks.end()) {
                found->second.parents.push_back(id);
            }
        }
    }
}
