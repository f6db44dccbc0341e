// Opening a V5 container: header, table of contents, directory entries,
// extents and node child lists. Every number taken from the file is checked
// against the table of contents or the file before it is used; a container
// that fails a check is refused whole, with a status and a message, and the
// directory that was current stays current.
#include <algorithm>
#include <climits>
#include <cstring>
#include <ctime>
#include <map>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "kit/base/kit_status.h"
#include "kit/model/kit_reading_context_diagnostics.h"
#include "kit/v5/g5r_base_reader.h"
#include "kit/v5/g5r_byte_source.h"
#include "kit/v5/g5r_container.h"
#include "kit/v5/g5r_container_layout.h"
#include "kit/v5/g5r_doc_links.h"
#include "kit/v5/g5r_stream_types.h"
#include "kit/v5/g5r_v4_services.h"
#include "kit/v5/g5r_v5_state.h"

namespace {

using Pcatiav5r::Binary::BaseReader;
using Pcatiav5r::Binary::g5r_format;
using Pcatiav5r::Binary::g5r_ReadError;
using namespace g5r_layout;

// Nothing to open, or not a container; a damaged table of contents or
// directory; a position or extent outside the file.
constexpr int kNotAContainer = kitErrorNullPointer;
constexpr int kDamaged = kitErrorUnspecified;
constexpr int kOutOfRange = kitErrorOutOfRange;

// A container that cannot be opened: the status and what was wrong.
struct OpenFailure {
    int status;
    std::string message;
};

[[noreturn]] void Fail(int status, std::string message)
{
    throw OpenFailure{status, std::move(message)};
}

struct EntryFields {
    std::int32_t parentId = 0;
    std::int32_t length = 0;
    std::uint32_t nameByteCount = 0;
    std::int32_t id = 0;
    std::uint16_t kind = 0;
    std::int32_t extentCount = 0;
};

void ReadFields(BaseReader& reader, std::span<const FieldLayout> fields, int version,
                EntryFields& out)
{
    for (const FieldLayout& layout : fields) {
        const std::size_t width = layout.Width(version);
        switch (layout.field) {
            case EntryField::Unused:
                reader.Skip(static_cast<std::int64_t>(width));
                break;
            case EntryField::ParentId:
                out.parentId = static_cast<std::int32_t>(reader.ReadUInt32());
                break;
            case EntryField::Length:
                out.length = static_cast<std::int32_t>(reader.ReadUInt32());
                break;
            case EntryField::NameByteCount:
                out.nameByteCount = reader.ReadUInt32();
                break;
            case EntryField::Id:
                out.id = static_cast<std::int32_t>(reader.ReadUInt32());
                break;
            case EntryField::Kind:
                out.kind = reader.ReadUInt16();
                break;
            case EntryField::ExtentCount:
                out.extentCount = static_cast<std::int32_t>(reader.ReadUInt32());
                break;
        }
    }
}

// The container file while it is being opened.
class g5r_V5File {
public:
    explicit g5r_V5File(const g5r_ByteSource& source) : source_(source) {}

    std::unique_ptr<g5r_Container> Open();

private:
    void check_header();
    void read_toc();
    void read_directory();
    void read_entry(int index);
    void ReportEntriesOffPlace() const;
    void read_extents(g5r_ContainerStream& entry, std::int32_t count);
    void check_overlaps() const;
    void load_payloads();
    void read_sub_streams();
    void read_child_list(g5r_ContainerStream& entry);
    void TakeAsNode(g5r_ContainerStream& entry, const std::vector<std::int32_t>& children) const;
    bool ReadsAsChildList(const g5r_ContainerStream& entry);
    void AddUnlistedChildren(g5r_ContainerStream& node,
                             const std::vector<std::int32_t>& children) const;
    void check_sub_stream_cycles() const;

    const g5r_ByteSource& source_;
    int version_ = 0;
    std::uint32_t tocPosition_ = 0;
    std::uint32_t tocLength_ = 0;
    std::vector<std::uint8_t> toc_;
    BaseReader tocReader_;
    std::unique_ptr<g5r_Container> directory_;
};

std::unique_ptr<g5r_Container> g5r_V5File::Open()
{
    check_header();
    read_toc();
    try {
        read_directory();
    } catch (const g5r_ReadError& error) {
        Fail(kDamaged, g5r_format("V5 container: table of contents (%zu bytes) cut short: %s",
                                  toc_.size(), error.what()));
    }
    check_overlaps();
    load_payloads();
    read_sub_streams();
    check_sub_stream_cycles();
    // Typing may look at many siblings; no sound directory needs more steps
    // than this.
    std::int64_t budget = (std::int64_t{1} << 24) + 64 * static_cast<std::int64_t>(toc_.size());
    try {
        for (int i = 0; i < directory_->Count(); ++i) {
            g5r_container_read_stream_names(*directory_, *directory_->At(i), &budget);
        }
    } catch (const g5r_ReadError& error) {
        Fail(kDamaged, error.what());
    }
    // Said once the streams that remain have their types, so that what the
    // lost ones held can be named.
    ReportEntriesOffPlace();
    return std::move(directory_);
}

void g5r_V5File::check_header()
{
    std::uint8_t header[kHeaderSize];
    if (!source_.ReadAt(0, header, kHeaderSize)) {
        Fail(kNotAContainer,
             g5r_format("not a V5 container: %llu bytes, fewer than the %zu of a header",
                        static_cast<unsigned long long>(source_.Size()), kHeaderSize));
    }
    const std::string_view text(reinterpret_cast<const char*>(header), kHeaderSize);
    if (text.find(std::string_view(kMagic, kMagicSize)) == std::string_view::npos) {
        Fail(kNotAContainer, "not a V5 container: no \"V5_CFV\" in the header");
    }
    const std::uint8_t digit = header[kVersionOffset];
    if (digit < '2' || digit > '4') {
        Fail(kNotAContainer,
             g5r_format("not a V5 container: version byte 0x%02x at 0x6 is not 2, 3 or 4", digit));
    }
    version_ = digit - '0';
    const Kit_ByteCursor fields({header, kHeaderSize}, Kit_ByteOrder::Big, "V5 container header");
    tocPosition_ = fields.U32At(kTocPositionOffset, "table of contents position");
    tocLength_ = fields.U32At(kTocLengthOffset, "table of contents length");
}

void g5r_V5File::read_toc()
{
    struct Segment {
        std::uint32_t position;
        std::uint32_t length;
    };
    std::vector<Segment> segments;
    if (version_ == 3) {
        segments.push_back({kV3FirstSegmentPosition, kV3FirstSegmentLength});
    }
    segments.push_back({tocPosition_, tocLength_});
    std::uint64_t total = 0;
    for (const Segment& segment : segments) {
        if (!source_.Contains(segment.position, segment.length)) {
            Fail(kOutOfRange,
                 g5r_format("V5 container: table of contents segment at 0x%x, %u bytes, runs "
                            "past the end of the %llu-byte file",
                            segment.position, segment.length,
                            static_cast<unsigned long long>(source_.Size())));
        }
        total += segment.length;
    }
    if (total > UINT32_MAX) {
        Fail(kDamaged, "V5 container: table of contents larger than 4 GiB");
    }
    toc_.resize(total);
    std::size_t filled = 0;
    for (const Segment& segment : segments) {
        if (!source_.ReadAt(segment.position, toc_.data() + filled, segment.length)) {
            Fail(kDamaged, g5r_format("V5 container: short read of the table of contents at 0x%x",
                                      segment.position));
        }
        filled += segment.length;
    }
    tocReader_.Init(toc_);
    tocReader_.SetByteOrder(0);
}

void g5r_V5File::read_directory()
{
    tocReader_.Seek(kEntryCountOffset);
    const auto count = static_cast<std::int16_t>(tocReader_.ReadUInt16());
    if (count < 0) {
        Fail(kDamaged, g5r_format("V5 container: negative entry count %d at 0x%zx", count,
                                  kEntryCountOffset));
    }
    // Every real table lists its root and the streams under it: a count of
    // none is zeroed bytes, and a document read from it would hold nothing
    // and be taken for one of a release the reader does not know.
    if (count == 0) {
        Fail(kDamaged, g5r_format("V5 container: the table of contents lists no entries (its "
                                  "entry count at 0x%zx is 0)",
                                  kEntryCountOffset));
    }
    const std::int64_t room = tocReader_.Remaining();
    const std::int64_t needed =
        count == 0 ? 0
                   : static_cast<std::int64_t>(MinEntrySize(true, version_)) +
                         static_cast<std::int64_t>(count - 1) *
                             static_cast<std::int64_t>(MinEntrySize(false, version_));
    if (needed > room) {
        Fail(kDamaged, g5r_format("V5 container: directory claims %d entries at 0x%zx but the "
                                  "%lld bytes left hold fewer",
                                  count, kEntryCountOffset, static_cast<long long>(room)));
    }
    directory_ = g5r_container_new(count);
    for (int i = 0; i < count; ++i) {
        read_entry(i);
    }
}

// Every entry of a real table of contents carries its place as its id (184
// documents of every kind, R11 to R34). Zeroed or overwritten entries do
// not: the streams they stood for are not found, and what those streams
// held (the show stream, a spec container) is lost or read without them.
// The root, which holds no stream, is not asked.
void g5r_V5File::ReportEntriesOffPlace() const
{
    int off = 0;
    int first = -1;
    for (int i = 1; i < directory_->Count(); ++i) {
        if (directory_->At(i)->id == i + 1) continue;
        if (off++ == 0) first = i;
    }
    if (off == 0) return;
    // Every document keeps its links (its feature catalogues first) in its
    // document-property stream. Without them no feature has a kind, and the
    // feature tree hides none of the construction geometry (sketch axes and
    // the like), which then comes as geometry.
    const bool linksLost =
        g5r_container_find_stream(directory_.get(), BLOCK_CAT_DOCUMENT_PROPERTY) == nullptr;
    kit_reading_diagnostics().Report(
        Kit_Severity::Error, "V5 container", 0, first + 1,
        g5r_format("%d of the %d entries of the table of contents do not carry their place as "
                   "their id (the first: entry %d, id %d): the table is damaged, and the streams "
                   "those entries stood for are lost%s",
                   off, directory_->Count(), first + 1, directory_->At(first)->id,
                   linksLost ? g5r_kLinksLostConsequence : ""));
}

void g5r_V5File::read_entry(int index)
{
    auto entry = std::make_unique<g5r_ContainerStream>();
    EntryFields fields;
    const bool root = index == 0;
    if (root) {
        ReadFields(tocReader_, kRootHead, version_, fields);
    } else {
        ReadFields(tocReader_, kNamedHead, version_, fields);
        const std::uint32_t count = fields.nameByteCount;
        if (count > tocReader_.Remaining() || count % 2 != 0) {
            Fail(kDamaged,
                 g5r_format("V5 container: entry %d name byte count %u at 0x%llx is %s", index,
                            count, static_cast<unsigned long long>(tocReader_.Offset() - 4),
                            count % 2 != 0 ? "odd" : "beyond the table of contents"));
        }
        const auto bytes = tocReader_.ReadBytes(count);
        for (std::size_t i = 1; i < bytes.size(); i += 2) {
            if (bytes[i] == 0) {
                break;  // names end with a NUL
            }
            entry->name.push_back(static_cast<char>(bytes[i]));
        }
        entry->parentId = fields.parentId;
    }
    ReadFields(tocReader_, kCommonPart, version_, fields);
    entry->id = fields.id;
    if (fields.kind == kNodeKind) {
        entry->node = true;
        entry->streamType = BLOCK_NODE;
    }
    if (fields.extentCount < 0 ||
        static_cast<std::int64_t>(fields.extentCount) * static_cast<std::int64_t>(kExtentSize) >
            tocReader_.Remaining()) {
        Fail(kDamaged,
             g5r_format("V5 container: entry %d extent count %d at 0x%llx exceeds the %lld bytes "
                        "left",
                        index, fields.extentCount,
                        static_cast<unsigned long long>(tocReader_.Offset() - 4),
                        static_cast<long long>(tocReader_.Remaining())));
    }
    if (root) {
        // The root has no payload: its extents are passed over.
        tocReader_.Skip(static_cast<std::int64_t>(fields.extentCount) *
                        static_cast<std::int64_t>(kExtentSize));
        tocReader_.Skip(static_cast<std::int64_t>(LayoutSize(kRootTrailer, version_)));
    } else {
        read_extents(*entry, fields.extentCount);
    }
    directory_->SetEntry(index, std::move(entry));
}

void g5r_V5File::read_extents(g5r_ContainerStream& entry, std::int32_t count)
{
    // The caller checked that count is not negative.
    std::vector<g5r_StreamExtent> slots(static_cast<std::size_t>(count));
    std::vector<bool> taken(static_cast<std::size_t>(count), false);
    std::uint64_t total = 0;
    for (std::int32_t i = 0; i < count; ++i) {
        const std::int64_t at = tocReader_.Offset();
        const auto bytes = tocReader_.ReadBytes(kExtentSize);
        g5r_StreamExtent extent;
        const Kit_ByteCursor fields(bytes, Kit_ByteOrder::Big, "stream extent");
        extent.offset = fields.U32At(kExtentOffsetAt, "offset");
        extent.length = fields.U32At(kExtentLengthAt, "length");
        const std::uint32_t sequence = fields.U32At(kExtentSequenceAt, "sequence number");
        if (sequence > static_cast<std::uint32_t>(count)) {
            Fail(kDamaged,
                 g5r_format("V5 container: entry %d extent %d at 0x%llx has sequence "
                            "number %u outside 0 to %d",
                            entry.id, i, static_cast<unsigned long long>(at), sequence, count));
        }
        const std::int32_t slot = sequence == 0 ? i : static_cast<std::int32_t>(sequence) - 1;
        const auto slotIndex = static_cast<std::size_t>(slot);
        if (taken[slotIndex]) {
            Fail(kDamaged, g5r_format("V5 container: entry %d extent %d at 0x%llx claims slot %d "
                                      "a second time",
                                      entry.id, i, static_cast<unsigned long long>(at), slot + 1));
        }
        if (!source_.Contains(extent.offset, extent.length)) {
            Fail(kOutOfRange,
                 g5r_format("V5 container: entry %d (%s) extent at 0x%x, %u bytes, runs past the "
                            "end of the %llu-byte file",
                            entry.id, entry.name.c_str(), extent.offset, extent.length,
                            static_cast<unsigned long long>(source_.Size())));
        }
        taken[slotIndex] = true;
        slots[slotIndex] = extent;
        total += extent.length;
    }
    if (total > INT32_MAX) {
        Fail(kDamaged, g5r_format("V5 container: entry %d extents add up to %llu bytes", entry.id,
                                  static_cast<unsigned long long>(total)));
    }
    entry.length = static_cast<std::int32_t>(total);
    entry.extents = std::move(slots);
}

void g5r_V5File::check_overlaps() const
{
    struct Span {
        std::uint64_t offset;
        std::uint64_t length;
        std::int32_t id;
    };
    std::vector<Span> spans;
    for (int i = 0; i < directory_->Count(); ++i) {
        const g5r_ContainerStream* entry = directory_->At(i);
        for (const g5r_StreamExtent& extent : entry->extents) {
            if (extent.length > 0) {
                spans.push_back({extent.offset, extent.length, entry->id});
            }
        }
    }
    std::sort(spans.begin(), spans.end(),
              [](const Span& a, const Span& b) { return a.offset < b.offset; });
    for (std::size_t i = 1; i < spans.size(); ++i) {
        if (spans[i - 1].offset + spans[i - 1].length > spans[i].offset) {
            Fail(kOutOfRange,
                 g5r_format("V5 container: extents of entries %d and %d overlap at 0x%llx",
                            spans[i - 1].id, spans[i].id,
                            static_cast<unsigned long long>(spans[i].offset)));
        }
    }
}

void g5r_V5File::load_payloads()
{
    // Extents lie inside the file and do not overlap, so the payloads
    // together take no more memory than the file's size. They are read in
    // file order, so that small neighbouring extents come from one block.
    struct Piece {
        std::uint32_t offset;
        std::uint32_t length;
        g5r_ContainerStream* entry;
        std::size_t at;  // where the piece goes in the entry's payload
    };
    std::vector<Piece> pieces;
    for (int i = 0; i < directory_->Count(); ++i) {
        g5r_ContainerStream& entry = *directory_->At(i);
        entry.payload.assign(static_cast<std::size_t>(entry.length), 0);
        std::size_t filled = 0;
        for (const g5r_StreamExtent& extent : entry.extents) {
            pieces.push_back({extent.offset, extent.length, &entry, filled});
            filled += extent.length;
        }
    }
    std::sort(pieces.begin(), pieces.end(),
              [](const Piece& a, const Piece& b) { return a.offset < b.offset; });
    for (const Piece& piece : pieces) {
        if (!source_.ReadAt(piece.offset, piece.entry->payload.data() + piece.at, piece.length)) {
            Fail(kDamaged, g5r_format("V5 container: short read of entry %d at 0x%x",
                                      piece.entry->id, piece.offset));
        }
    }
    for (int i = 0; i < directory_->Count(); ++i) {
        directory_->At(i)->loaded = true;
    }
}

void g5r_V5File::read_sub_streams()
{
    std::map<std::int32_t, std::vector<std::int32_t>> childrenOf;
    for (int i = 0; i < directory_->Count(); ++i) {
        const g5r_ContainerStream* entry = directory_->At(i);
        childrenOf[entry->parentId].push_back(entry->id);
    }
    for (int i = 1; i < directory_->Count(); ++i) {
        g5r_ContainerStream& entry = *directory_->At(i);
        if (entry.node || entry.id == 0) continue;
        const auto found = childrenOf.find(entry.id);
        if (found == childrenOf.end()) continue;
        // Bytes that are no child list make the entry a stream: the damage
        // is then in the parent ids that name it, and the open goes on.
        if (entry.length > 0 && !ReadsAsChildList(entry)) continue;
        TakeAsNode(entry, found->second);
    }
    for (int i = 0; i < directory_->Count(); ++i) {
        g5r_ContainerStream& entry = *directory_->At(i);
        if (!entry.node) {
            continue;
        }
        if (entry.length <= 0) {
            const auto found = childrenOf.find(entry.id);
            if (found != childrenOf.end()) {
                std::unordered_set<std::int32_t> seen;
                for (std::int32_t childId : found->second) {
                    if (seen.insert(childId).second) {
                        entry.subStreams.push_back(childId);
                    }
                }
            }
        } else {
            read_child_list(entry);
            AddUnlistedChildren(entry, childrenOf[entry.id]);
        }
    }
}

bool g5r_V5File::ReadsAsChildList(const g5r_ContainerStream& entry)
{
    g5r_ContainerStream trial = entry;
    try {
        read_child_list(trial);
    } catch (const OpenFailure&) {
        return false;
    }
    return true;
}

namespace {

// Entry ids for a report: the first eight, then how many more.
std::string EntryIds(const std::vector<std::int32_t>& ids)
{
    std::string listed;
    for (std::size_t i = 0; i < ids.size() && i < 8; ++i)
        listed += (i == 0 ? "" : ", ") + std::to_string(ids[i]);
    if (ids.size() > 8) listed += " and " + std::to_string(ids.size() - 8) + " more";
    return listed;
}

}  // namespace

// In every real table of contents (227 documents of every kind, R11 to R34)
// an entry named as a parent is marked as a node. One that is not had its
// kind damaged: the streams below it (a spec container, the product
// stream) would be found by no search of the tree, and what they hold
// would be lost without a word. It is taken as the node it stands for.
void g5r_V5File::TakeAsNode(g5r_ContainerStream& entry,
                            const std::vector<std::int32_t>& children) const
{
    const std::string ids = EntryIds(children);
    kit_reading_diagnostics().Report(
        Kit_Severity::Error, "V5 container", 0, entry.id,
        g5r_format("entry %d (%s) is the parent of entries %s in the table of contents but is "
                   "not marked as a node: the table is damaged; taken as a node",
                   entry.id, entry.name.c_str(), ids.c_str()));
    entry.node = true;
    entry.streamType = BLOCK_NODE;
}

// The table of contents names each entry's parent, and a node's child list
// names the same entries again (so in every real file). A list damaged to
// fewer children (zeroed bytes read as none) would hide the streams below
// the node from every search of the tree: they are taken from the table
// of contents and the node's loss is reported.
void g5r_V5File::AddUnlistedChildren(g5r_ContainerStream& node,
                                     const std::vector<std::int32_t>& children) const
{
    std::vector<std::int32_t> added;
    for (const std::int32_t child : children) {
        if (!std::binary_search(node.subStreams.begin(), node.subStreams.end(), child))
            added.push_back(child);
    }
    if (added.empty()) return;
    const std::string ids = EntryIds(added);
    kit_reading_diagnostics().Report(
        Kit_Severity::Warning, "V5 container", 0, node.id,
        g5r_format("the child list of node %d (%s) leaves out entries %s, whose parent it is in "
                   "the table of contents: taken as its children",
                   node.id, node.name.c_str(), ids.c_str()));
    node.subStreams.insert(node.subStreams.end(), added.begin(), added.end());
    std::sort(node.subStreams.begin(), node.subStreams.end());
}

void g5r_V5File::read_child_list(g5r_ContainerStream& entry)
{
    BaseReader reader;
    reader.Init(entry.payload);
    reader.SetByteOrder(0);
    try {
        reader.Skip(kChildListHeaderSize);
        const auto count = static_cast<std::int32_t>(reader.ReadUInt32());
        if (count < 0 ||
            static_cast<std::int64_t>(count) * static_cast<std::int64_t>(kMinChildSize) >
                entry.length) {
            Fail(kDamaged, g5r_format("V5 container: node %d (%s) lists %d children, more than "
                                      "its %d bytes can hold",
                                      entry.id, entry.name.c_str(), count, entry.length));
        }
        std::vector<std::int32_t> ids;
        ids.reserve(static_cast<std::size_t>(count));
        for (std::int32_t i = 0; i < count; ++i) {
            reader.Skip(kChildLeadSize);
            ids.push_back(static_cast<std::int32_t>(reader.ReadUInt32()));
            reader.Skip(kChildGapSize);
            reader.Skip(reader.ReadUInt32());
        }
        std::sort(ids.begin(), ids.end());
        ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
        entry.subStreams = std::move(ids);
    } catch (const g5r_ReadError& error) {
        Fail(kDamaged, g5r_format("V5 container: child list of node %d (%s): %s", entry.id,
                                  entry.name.c_str(), error.what()));
    }
}

void g5r_V5File::check_sub_stream_cycles() const
{
    // Three colours over entry positions, walked without recursion.
    const int count = directory_->Count();
    std::unordered_map<const g5r_ContainerStream*, int> positions;
    for (int i = 0; i < count; ++i) {
        positions.emplace(directory_->At(i), i);
    }
    std::vector<std::uint8_t> colours(static_cast<std::size_t>(count), 0);
    // 0 new, 1 on the path, 2 done
    auto colour = [&colours](int index) -> std::uint8_t& {
        return colours[static_cast<std::size_t>(index)];
    };
    struct Frame {
        int index;
        std::size_t next;
    };
    for (int root = 0; root < count; ++root) {
        if (colour(root) != 0) {
            continue;
        }
        std::vector<Frame> path{{root, 0}};
        colour(root) = 1;
        while (!path.empty()) {
            Frame& frame = path.back();
            const g5r_ContainerStream* entry = directory_->At(frame.index);
            if (frame.next >= entry->subStreams.size()) {
                colour(frame.index) = 2;
                path.pop_back();
                continue;
            }
            const std::int32_t subId = entry->subStreams[frame.next++];
            const g5r_ContainerStream* sub = directory_->FindById(subId);
            if (!sub) {
                continue;
            }
            const int subIndex = positions.at(sub);
            if (colour(subIndex) == 1) {
                Fail(kDamaged, g5r_format("V5 container: entry %d holds itself through its "
                                          "sub-streams (cycle through entry %d)",
                                          sub->id, entry->id));
            }
            if (colour(subIndex) == 0) {
                colour(subIndex) = 1;
                path.push_back({subIndex, 0});
            }
        }
    }
}

// Directories parsed from regular files in this read session, as they were
// parsed. One read opens a part several times (its kind, its document data,
// its conversion), and a product all its parts once before converting each.
// Only files small enough to be read whole are kept: a copy of a larger one
// costs about what reading it again by offset does. The copies held are
// bounded; when full, the newest one makes room, so that the first parts of
// a large product stay and the part being converted still shares its parse.
class ParsedFiles {
public:
    static constexpr std::size_t kMaxKept = 64;
    static constexpr std::uint64_t kMaxFileBytes = g5r_ByteSource::kImageMaxBytes;
    static constexpr std::uint64_t kMaxKeptBytes = 16 * kMaxFileBytes;

    const g5r_Container* Find(const g5r_FileStamp& stamp) const
    {
        for (const Parsed& parsed : kept_) {
            if (parsed.stamp == stamp) {
                return parsed.directory.get();
            }
        }
        return nullptr;
    }

    void Keep(const g5r_FileStamp& stamp, const g5r_Container& directory)
    {
        const auto bytes = static_cast<std::uint64_t>(stamp.size);
        if (bytes > kMaxFileBytes || !Settled(stamp)) {
            return;
        }
        while (!kept_.empty() && (kept_.size() >= kMaxKept || keptBytes_ + bytes > kMaxKeptBytes)) {
            keptBytes_ -= static_cast<std::uint64_t>(kept_.back().stamp.size);
            kept_.pop_back();
        }
        kept_.push_back({stamp, directory.Clone()});
        keptBytes_ += bytes;
    }

    void Forget()
    {
        kept_.clear();
        keptBytes_ = 0;
    }

    std::uint64_t parses = 0;
    std::int64_t settleNanoseconds = 2'000'000'000;

private:
    // File times tick coarsely: a file rewritten within the tick of its
    // last change may keep its stamp. One changed well before its parse
    // gets a later time when it is written again.
    bool Settled(const g5r_FileStamp& stamp) const
    {
        timespec now{};
        if (clock_gettime(CLOCK_REALTIME, &now) != 0) {
            return false;
        }
        const std::int64_t nanoseconds =
            static_cast<std::int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
        return stamp.changed <= nanoseconds - settleNanoseconds;
    }

    struct Parsed {
        g5r_FileStamp stamp;
        std::unique_ptr<const g5r_Container> directory;
    };
    std::vector<Parsed> kept_;
    std::uint64_t keptBytes_ = 0;
};

ParsedFiles& Parsed()
{
    static ParsedFiles parsed;
    return parsed;
}

int Refuse(int status, std::string message)
{
    g5r_v5_state().lastError = std::move(message);
    return status;
}

// Makes a freshly read directory current and lets the index streams type
// its data containers; damaged index streams refuse the container.
int MakeCurrent(std::unique_ptr<g5r_Container> directory)
{
    g5r_DirectoryScope scope;
    g5r_container_set_current(std::move(directory));
    std::string failure;
    try {
        g5r_v4_services_part_get();
        scope.Keep();
        return 0;
    } catch (const Kit_ReadError& error) {
        failure = std::string("V4 index streams: ") + error.what();
    } catch (const Kit_Exception& error) {
        failure = std::string("V4 index streams: every entity has a parent (") +
                  error.GetMessage().c_str() + ")";
    }
    return Refuse(kDamaged, failure);
}

// The directory of a source as parsed, before the index streams type it.
std::unique_ptr<g5r_Container> Parse(const g5r_ByteSource& source)
{
    ++Parsed().parses;
    g5r_V5File file(source);
    return file.Open();
}

int OpenSource(const g5r_ByteSource& source)
{
    try {
        return MakeCurrent(Parse(source));
    } catch (const OpenFailure& failure) {
        return Refuse(failure.status, failure.message);
    }
}

// A regular file: a copy of its parse when this session parsed it as it is
// now; else it is parsed and, when it did not change meanwhile, kept.
// Failures are not kept: each open reports them again.
int OpenFile(std::FILE* file)
{
    const std::optional<g5r_FileStamp> stamp = g5r_file_stamp(file);
    if (stamp) {
        if (const g5r_Container* parsed = Parsed().Find(*stamp)) {
            return MakeCurrent(parsed->Clone());
        }
    }
    // The stamp just taken measured the file: it is not looked at again.
    const std::optional<g5r_ByteSource> source =
        stamp ? g5r_ByteSource::FromFile(file, *stamp) : g5r_ByteSource::FromFile(file);
    if (!source) {
        return Refuse(kNotAContainer, "V5 container: the file's size cannot be told");
    }
    std::unique_ptr<g5r_Container> directory;
    try {
        directory = Parse(*source);
    } catch (const OpenFailure& failure) {
        return Refuse(failure.status, failure.message);
    }
    if (stamp && g5r_file_stamp(file) == stamp) {
        Parsed().Keep(*stamp, *directory);
    }
    return MakeCurrent(std::move(directory));
}

int OpenWholeStream(std::vector<std::uint8_t>&& bytes)
{
    if (bytes.size() > INT32_MAX) {
        return Refuse(kDamaged, "V5 container: file too large for one stream");
    }
    auto directory = g5r_container_new(0);
    g5r_ContainerStream& entry = directory->AddStream({}, std::move(bytes));
    entry.streamType = BLOCK_CGM_CONT;
    g5r_container_set_current(std::move(directory));
    return 0;
}

}  // namespace

int g5r_container_open(std::FILE* file, int mode)
{
    auto& state = g5r_v5_state();
    state.lastError.clear();
    if (mode == g5r_kOpenWholeFile && file) {
        std::vector<std::uint8_t> bytes;
        if (!g5r_read_whole_file(file, INT32_MAX, bytes)) {
            return Refuse(kDamaged, "V5 container: the file cannot be read whole");
        }
        return OpenWholeStream(std::move(bytes));
    }
    if (file) {
        return OpenFile(file);
    }
    if (mode != g5r_kOpenFile) {
        g5r_ContainerStream* holder = g5r_container_find_stream(state.current, mode);
        const std::vector<std::uint8_t>* image = holder ? holder->load() : nullptr;
        if (image) {
            // The holder stays in its (still owned) directory while this one
            // is read, and every payload is copied out of it.
            return OpenSource(g5r_ByteSource::FromMemory(*image));
        }
    }
    return Refuse(kNotAContainer, g5r_format("V5 container: nothing to open (no file, and no "
                                             "stream of type %d in the current directory)",
                                             mode));
}

void g5r_container_forget_parses() { Parsed().Forget(); }

std::uint64_t g5r_container_parses() { return Parsed().parses; }

std::int64_t g5r_container_set_parse_settle_time(std::int64_t nanoseconds)
{
    return std::exchange(Parsed().settleNanoseconds, nanoseconds);
}

int g5r_container_open_memory(std::span<const std::uint8_t> bytes, int mode)
{
    g5r_v5_state().lastError.clear();
    if (mode == g5r_kOpenWholeFile) {
        return OpenWholeStream(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
    }
    return OpenSource(g5r_ByteSource::FromMemory(bytes));
}
