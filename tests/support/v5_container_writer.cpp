/*
 * Builds a container image in memory, with its numbers in big-endian order, and reports the file
 * offsets of fields so that a test can find them again. WriteV5Container stores the extent data
 * first, because the table of contents records where each extent landed, then builds the table in
 * a buffer of its own. The header comes last, once the table's position and length are known.
 * Field positions are gathered as table offsets and turned into file offsets at the end, since
 * version 3 splits the table over two places.
 */
#include "tests/support/v5_container_writer.h"

#include <fstream>
#include <stdexcept>

#include "kit/v5/g5r_container_layout.h"
#include "tests/support/v5_byte_writer.h"

namespace rivu_test {

namespace {

using namespace g5r_layout;

// An extent after its bytes went into the file: the offset counts from the start of the file, not
// of the payload.
struct PlacedExtent {
    std::uint32_t offset;
    std::uint32_t length;
    std::uint32_t sequence;
};

// Writes fields from a layout table; positions are offsets in the table of
// contents, turned into file offsets later.
void WriteFields(ByteWriter& toc, std::span<const FieldLayout> fields, int version,
                 const V5TestEntry& entry, std::size_t extentCount, V5EntryPositions& at)
{
    for (const FieldLayout& layout : fields) {
        const std::size_t width = layout.Width(version);
        const std::size_t here = toc.Size();
        switch (layout.field) {
            case EntryField::Unused:
                toc.Filler(width);
                break;
            case EntryField::ParentId:
                at.parentId = here;
                // The cast to 32 bits keeps a negative id from being sign-extended in a wider
                // field: -1 in 8 bytes becomes 00000000FFFFFFFF.
                toc.Uint(static_cast<std::uint32_t>(entry.parentId), width);
                break;
            case EntryField::Length:
                toc.Uint(entry.payload.size(), width);
                break;
            case EntryField::NameByteCount:
                at.nameByteCount = here;
                // The count is in bytes and includes a 16-bit zero terminator: "AB" gives 6,
                // followed by 00 41 00 42 00 00.
                toc.Uint((entry.name.size() + 1) * 2, width);
                for (char c : entry.name) {
                    toc.U8(0).U8(static_cast<std::uint8_t>(c));
                }
                toc.U8(0).U8(0);
                break;
            case EntryField::Id:
                at.id = here;
                toc.Uint(static_cast<std::uint32_t>(entry.id), width);
                break;
            case EntryField::Kind:
                at.kind = here;
                toc.Uint(entry.node ? kNodeKind : 2, width);
                break;
            case EntryField::ExtentCount:
                at.extentCount = here;
                toc.Uint(extentCount, width);
                break;
        }
    }
}

// Extents given by the entry are taken as they are; otherwise a payload becomes one extent with
// sequence 0, and an empty payload has none.
std::vector<V5ExtentPlan> PlansOf(const V5TestEntry& entry)
{
    if (!entry.extents.empty()) {
        return entry.extents;
    }
    if (entry.payload.empty()) {
        return {};
    }
    return {{0, entry.payload.size(), 0}};
}

}  // namespace

V5Image WriteV5Container(int version, const std::vector<V5TestEntry>& entries)
{
    if (version < 2 || version > 4 || entries.empty()) {
        throw std::invalid_argument("WriteV5Container: version 2 to 4 and a root entry");
    }
    ByteWriter file;
    // Reserves zeroed room for the 16-byte header and, in version 3, for the first table segment;
    // both are copied over it later.
    file.Filler(version == 3 ? kV3FirstSegmentPosition + kV3FirstSegmentLength : 64, 0);

    // Extent data first, in the order the extent records are written.
    std::vector<std::vector<PlacedExtent>> placed(entries.size());
    // Entry 0 is the root: its payload is not stored, so its extent list stays empty and its
    // extent count is 0.
    for (std::size_t i = 1; i < entries.size(); ++i) {
        for (const V5ExtentPlan& plan : PlansOf(entries[i])) {
            placed[i].push_back({static_cast<std::uint32_t>(file.Size()),
                                 static_cast<std::uint32_t>(plan.size), plan.sequence});
            // A plan must lie within the payload, since subspan does not check its bounds.
            file.Bytes(std::span(entries[i].payload).subspan(plan.begin, plan.size));
        }
    }

    ByteWriter toc;
    toc.Filler(kEntryCountOffset);
    const std::size_t countAt = toc.Size();
    toc.U16(static_cast<std::uint16_t>(entries.size()));
    std::vector<V5EntryPositions> positions(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const bool root = i == 0;
        V5EntryPositions& at = positions[i];
        WriteFields(toc, root ? std::span<const FieldLayout>(kRootHead) : kNamedHead, version,
                    entries[i], placed[i].size(), at);
        WriteFields(toc, kCommonPart, version, entries[i], placed[i].size(), at);
        for (const PlacedExtent& extent : placed[i]) {
            at.extents.push_back(toc.Size());
            ByteWriter record;
            record.U32(extent.offset).U32(extent.length).Filler(8).U32(extent.sequence);
            toc.Bytes(record.Data());
        }
        if (root) {
            WriteFields(toc, kRootTrailer, version, entries[i], 0, at);
        }
    }
    toc.Filler(12);

    std::vector<std::uint8_t> tocBytes = toc.Take();
    std::size_t firstSegment = 0;
    if (version == 3) {
        // The first kV3FirstSegmentLength bytes live at a fixed place.
        if (tocBytes.size() < kV3FirstSegmentLength) {
            // A short table is padded so that the copy below can take a full segment; nothing then
            // remains to append.
            tocBytes.resize(kV3FirstSegmentLength, 0xA5);
        }
        firstSegment = kV3FirstSegmentLength;
    }
    const std::size_t tocPosition = file.Size();
    std::vector<std::uint8_t> bytes = file.Take();
    std::copy(tocBytes.begin(), tocBytes.begin() + static_cast<std::ptrdiff_t>(firstSegment),
              bytes.begin() + kV3FirstSegmentPosition);
    bytes.insert(bytes.end(), tocBytes.begin() + static_cast<std::ptrdiff_t>(firstSegment),
                 tocBytes.end());

    ByteWriter header;
    header.Text("V5_CFV").U8(static_cast<std::uint8_t>('0' + version)).U8(0);
    header.U32(static_cast<std::uint32_t>(tocPosition));
    // Counts only the part stored at tocPosition, without the version 3 first segment.
    header.U32(static_cast<std::uint32_t>(tocBytes.size() - firstSegment));
    std::copy(header.Data().begin(), header.Data().end(), bytes.begin());

    // In versions 2 and 4 firstSegment is 0, so an offset just moves up by tocPosition. In version
    // 3 an offset equal to kV3FirstSegmentLength maps to tocPosition itself, the first byte after
    // the split.
    auto fileOffset = [&](std::size_t tocOffset) {
        return tocOffset < firstSegment ? kV3FirstSegmentPosition + tocOffset
                                        : tocPosition + tocOffset - firstSegment;
    };
    V5Image image;
    image.tocPosition = tocPosition;
    image.entryCount = fileOffset(countAt);
    for (V5EntryPositions& at : positions) {
        at.parentId = fileOffset(at.parentId);
        at.nameByteCount = fileOffset(at.nameByteCount);
        at.id = fileOffset(at.id);
        at.kind = fileOffset(at.kind);
        at.extentCount = fileOffset(at.extentCount);
        for (std::size_t& extent : at.extents) {
            extent = fileOffset(extent);
        }
    }
    image.entries = std::move(positions);
    image.bytes = std::move(bytes);
    return image;
}

// Writes the child count after a filler header, then the children in the given order. A name's
// length is its byte count and no terminator follows, unlike the entry names in the table of
// contents.
std::vector<std::uint8_t> NodeChildList(
    const std::vector<std::pair<std::int32_t, std::string>>& children)
{
    ByteWriter list;
    list.Filler(kChildListHeaderSize).U32(static_cast<std::uint32_t>(children.size()));
    for (const auto& [id, name] : children) {
        list.Filler(kChildLeadSize).U32(static_cast<std::uint32_t>(id)).Filler(kChildGapSize);
        list.U32(static_cast<std::uint32_t>(name.size())).Text(name);
    }
    return list.Take();
}

// Cuts a payload into consecutive pieces numbered from 1 and returns them last piece first: sizes
// 3 and 5 give {3, 5, 2}, then {0, 3, 1}. Stored order and payload order then differ, and only the
// sequence numbers tell the payload order.
std::vector<V5ExtentPlan> ReversedExtents(const std::vector<std::size_t>& sizes)
{
    std::vector<V5ExtentPlan> plans;
    std::size_t begin = 0;
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        plans.push_back({begin, sizes[i], static_cast<std::uint32_t>(i + 1)});
        begin += sizes[i];
    }
    return {plans.rbegin(), plans.rend()};
}

void WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes)
{
    // Binary mode keeps 0x0A bytes from being expanded to line endings on Windows.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

}  // namespace rivu_test
