/*
 * Builds the table that leads from element keys to byte offsets in the V4 data stream of the
 * current document, and opens typed blocks inside an element. Loading takes a length from the
 * header stream, walks the index records within it, sorts the element offsets they name and reads
 * each element's key from the data stream. The result sits in the shared V4 state, tied to the
 * container it came from, so cursor and style table requests refuse it once another document is
 * current. Loading has to come first, since no lookup here triggers it. The block functions keep
 * no state and work on the cursor they are given.
 */
#include "kit/v4data/g5r_v4_directory.h"

#include <algorithm>
#include <limits>
#include <string>

#include "kit/model/kit_reading_context_diagnostics.h"
#include "kit/v4data/g5r_v4_layout.h"
#include "kit/v4data/g5r_v4_part.h"
#include "kit/v5/g5r_base_reader.h"
#include "kit/v5/g5r_container.h"
#include "kit/v5/g5r_stream_types.h"

namespace {

using namespace g5r_v4_layout;

// An absent stream and one whose load gives no payload both come back as an empty span, so callers
// test for emptiness alone. The span points into the vector load() returns and must not outlive
// it.
std::span<const std::uint8_t> PayloadOf(const g5r_Container* directory, std::int32_t type)
{
    g5r_ContainerStream* stream = g5r_container_find_stream(directory, type);
    const std::vector<std::uint8_t>* payload = stream ? stream->load() : nullptr;
    if (!payload) return {};
    return {payload->data(), payload->size()};
}

// Tests presence without loading, so a stream that exists but has no payload still counts.
bool HasStream(const g5r_Container* directory, std::int32_t type)
{
    return g5r_container_find_stream(directory, type) != nullptr;
}

void Report(const char* stream, std::uint64_t offset, std::int64_t record, std::string message)
{
    kit_reading_diagnostics().Report(Kit_Severity::Error, stream, offset, record,
                                     std::move(message));
}

// The bytes of the index records: (N - 1) words by the header, within the
// index stream. A missing or unreadable header gives none.
std::uint64_t IndexLength(const g5r_Container* directory, std::uint64_t indexSize)
{
    const std::span<const std::uint8_t> header = PayloadOf(directory, BLOCK_GES_TOLER);
    if (header.empty()) return 0;
    // The header's byte order comes from its own mark byte and may differ from that of the index
    // and data streams, which g5r_v4_load_directory works out separately.
    const Kit_ByteOrder order = header[kHeaderOrderMarkAt] == kHeaderLittleEndianMark
                                    ? Kit_ByteOrder::Little
                                    : Kit_ByteOrder::Big;
    const Kit_ByteCursor cursor(header, order, "V4 header stream");
    std::int32_t count = 0;
    try {
        // Taken as signed so that a count with its top bit set is rejected below instead of
        // becoming a huge length.
        count = static_cast<std::int32_t>(cursor.U32At(kHeaderIndexCountAt, "index count"));
    } catch (const Kit_ReadError& error) {
        Report("V4 header stream", kHeaderIndexCountAt, -1, error.what());
        return 0;
    }
    if (count <= 0) return 0;
    // A count of 11 gives 10 words and a count of 1 gives none. The cap at the stream size is what
    // makes the first() call in ScanIndex valid.
    return std::min<std::uint64_t>((static_cast<std::uint64_t>(count) - 1) * kWordSize, indexSize);
}

// The element offsets the index records name, in index order, and those
// of the records marked as style candidates.
std::vector<std::uint64_t> ScanIndex(std::span<const std::uint8_t> index, std::uint64_t length,
                                     Kit_ByteOrder order, std::vector<std::uint64_t>& candidates)
{
    std::vector<std::uint64_t> offsets;
    const Kit_ByteCursor records(index.first(static_cast<std::size_t>(length)), order,
                                 "V4 index stream");
    std::uint64_t offset = 0;
    // The key is the record's position in words, counted from 1: a record of 3 words at key 1 puts
    // the next one at key 4. Here it serves the reports alone.
    std::int64_t key = 1;
    try {
        while (offset < length) {
            const auto words =
                static_cast<std::int16_t>(records.U16At(offset + kRecordLengthAt, "record length"));
            // A zero length would keep the loop at the same record forever, and a negative one
            // would wrap in the unsigned step below. Offsets gathered so far are kept.
            if (words <= 0) {
                // A record that cannot lead to the next ends the index.
                Report("V4 index stream", offset, key,
                       "record length of " + std::to_string(words) +
                           " words; the rest of the index is not read");
                break;
            }
            // Records of one or two words name no element.
            if (words >= 3) {
                const auto address = static_cast<std::int32_t>(
                    records.U32At(offset + kRecordAddressAt, "element address"));
                const std::uint16_t kind = records.U16At(offset + kRecordKindAt, "record kind");
                if (address >= 1) {
                    // Addresses are word numbers counted from 1, so address 1 is offset 0. The
                    // product is formed in 64 bits and can exceed 32, so users of these offsets
                    // check the range before narrowing.
                    offsets.push_back((static_cast<std::uint64_t>(address) - 1) * kWordSize);
                    // Candidates stay in index order while the offsets are sorted later; that
                    // order settles ties in LoadStyleTables.
                    if (kind == kStyleCandidateKind) candidates.push_back(offsets.back());
                } else
                    Report("V4 index stream", offset, key,
                           "element address " + std::to_string(address) + " names no element");
            }
            offset += static_cast<std::uint64_t>(words) * kWordSize;
            key += words;
        }
    } catch (const Kit_ReadError& error) {
        // Offset and key still name the failing record, as they advance only once it is read. The
        // offsets found before it are returned, giving a partial directory.
        Report("V4 index stream", offset, key,
               std::string(error.what()) + "; the rest of the index is not read");
    }
    return offsets;
}

// The style tables from the candidate with the longest block 282 (the
// first of equally long ones): 1, 1003 when a candidate has no block 282,
// -1 when the tables fail to read.
int LoadStyleTables(g5r_V4Directory& directory, const Kit_ByteCursor& data,
                    const std::vector<std::uint64_t>& candidates)
{
    std::int32_t bestWords = 0;
    std::uint64_t best = 0;
    bool found = false;
    for (const std::uint64_t candidate : candidates) {
        std::int32_t words = 0;
        Kit_ByteCursor block;
        try {
            // The range test has to come first: the seek takes a 32-bit offset, and a larger value
            // would be cut down to the position of something else.
            if (candidate > std::numeric_limits<std::uint32_t>::max() ||
                g5r_v4_seek_block(data, static_cast<std::uint32_t>(candidate), kStyleBlock, words,
                                  block) != 0) {
                Report("V4 data stream", candidate, -1,
                       "style candidate without a block 282; no style tables");
                // One candidate without the block ends the search, even if an earlier one had
                // data, because nothing is read until all have been compared.
                return g5r_kV4NoStyleBlock;
            }
        } catch (const Kit_ReadError& error) {
            Report("V4 data stream", candidate, -1,
                   std::string(error.what()) + "; no style tables");
            return g5r_kV4NoStyleBlock;
        }
        // The strict comparison from 0 passes over empty blocks and keeps the first of equals:
        // lengths 0, 12, 12 and 9 choose the second candidate.
        if (words > bestWords) {
            bestWords = words;
            best = candidate;
            found = true;
        }
    }
    // No candidate, or none whose block holds data: no style tables.
    if (!found) return 1;
    // Stored before reading, so after a failed Read the object stays in the directory and
    // g5r_v4_style_tables still hands it out.
    directory.styleTables = std::make_shared<g5r_V4StyleTables>();
    if (directory.styleTables->Read(data, static_cast<std::uint32_t>(best)) != 0) return -1;
    return 1;
}

}  // namespace

int g5r_v4_load_directory()
{
    g5r_V4Directory& directory = g5r_v4_state().directory;
    const g5r_Container* current = g5r_container_get_current();
    if (directory.loaded && directory.container == current) return 1;
    // Dropped even when no document is current, because g5r_v4_directory_find searches the entries
    // without comparing containers.
    directory.reset();
    if (!current) return 0;

    const std::span<const std::uint8_t> index = PayloadOf(current, BLOCK_INDEXE);
    if (index.empty()) return 0;
    // The first index byte settles the order for both index and data. A small 16-bit number shows
    // the difference: 3 is stored as 03 00 in little-endian and as 00 03 in big-endian.
    const Kit_ByteOrder order = index[0] != 0 ? Kit_ByteOrder::Little : Kit_ByteOrder::Big;
    std::vector<std::uint64_t> candidates;
    std::vector<std::uint64_t> offsets =
        ScanIndex(index, IndexLength(current, index.size()), order, candidates);
    if (offsets.empty()) return 0;
    // Ascending order makes a key search return the lowest offset when elements share a key. An
    // offset named by two records stays as two entries.
    std::stable_sort(offsets.begin(), offsets.end());

    // Set before the data stream is looked for, so an index without a data stream is not scanned
    // again on the next call.
    directory.loaded = true;
    directory.container = current;
    directory.order = order;
    if (!HasStream(current, BLOCK_DATA)) return 0;
    const Kit_ByteCursor data(PayloadOf(current, BLOCK_DATA), order, "V4 data stream");
    directory.entries.reserve(offsets.size());
    for (const std::uint64_t offset : offsets) {
        // Asks for room up to the start of the first block, so an element whose head is cut off by
        // the end of the stream is skipped while the others still load.
        if (!kit_bytes_fit(data.Size(), static_cast<std::int64_t>(offset),
                           static_cast<std::int64_t>(kElementFirstBlockAt))) {
            Report("V4 data stream", offset, -1,
                   "element outside the " + std::to_string(data.Size()) +
                       "-byte data stream; left out of the directory");
            continue;
        }
        g5r_V4DirectoryEntry entry;
        entry.offset = static_cast<std::uint32_t>(offset);
        const auto words =
            static_cast<std::int32_t>(data.U32At(offset + kElementLengthAt, "length"));
        // An element of one word or less has no key to read; its entry keeps key 0.
        if (words > 1)
            entry.key = static_cast<std::int32_t>(data.U32At(offset + kElementKeyAt, "key"));
        directory.entries.push_back(entry);
    }
    return LoadStyleTables(directory, data, candidates);
}

std::shared_ptr<const g5r_V4StyleTables> g5r_v4_style_tables()
{
    const g5r_V4Directory& directory = g5r_v4_state().directory;
    // Without the container test, an element of a newly opened document could get the previous
    // document's tables until the next load.
    if (!directory.loaded || directory.container != g5r_container_get_current()) return nullptr;
    return directory.styleTables;
}

// A linear search that leaves the offset untouched when it fails. It does not check which document
// the entries belong to; g5r_v4_data_cursor does, so call that first.
int g5r_v4_directory_find(std::int32_t key, std::uint32_t& offset)
{
    for (const g5r_V4DirectoryEntry& entry : g5r_v4_state().directory.entries) {
        if (entry.key == key) {
            offset = entry.offset;
            return 0;
        }
    }
    return -1001;
}

bool g5r_v4_data_cursor(Kit_ByteCursor& data)
{
    const g5r_V4Directory& directory = g5r_v4_state().directory;
    const g5r_Container* current = g5r_container_get_current();
    if (!directory.loaded || !current || directory.container != current) return false;
    if (!HasStream(current, BLOCK_DATA)) return false;
    data = Kit_ByteCursor(PayloadOf(current, BLOCK_DATA), directory.order, "V4 data stream");
    return true;
}

// Walks the blocks from the first one by their own lengths, which include the header: after blocks
// of 5 and 3 words, the third starts 8 words behind the first. A negative block count makes no
// pass and gives 0.
int g5r_v4_locate_block(const Kit_ByteCursor& data, std::uint32_t elementOffset, std::int32_t type,
                        std::uint64_t& blockOffset)
{
    const auto count =
        static_cast<std::int16_t>(data.U16At(elementOffset + kElementBlockCountAt, "block count"));
    std::uint64_t block = elementOffset + kElementFirstBlockAt;
    for (std::int16_t i = 0; i < count; ++i) {
        const auto found =
            static_cast<std::int16_t>(data.U16At(block + kBlockTypeAt, "block type"));
        // The type is compared before the length is looked at, so a match with a bad length is
        // still returned; g5r_v4_seek_block checks that length itself.
        if (found == type) {
            blockOffset = block;
            return 1;
        }
        const auto words =
            static_cast<std::int32_t>(data.U32At(block + kBlockLengthAt, "block length"));
        // A block shorter than its header cannot lead to the next one.
        if (words < 1) return 0;
        // An oversized length takes the next header read past the data, which ends the walk with
        // Kit_ReadError.
        block += static_cast<std::uint64_t>(words) * kWordSize;
    }
    return 0;
}

Kit_StatusValue g5r_v4_seek_block(const Kit_ByteCursor& data, std::uint32_t elementOffset,
                                  std::int32_t type, std::int32_t& dataWords, Kit_ByteCursor& block)
{
    std::uint64_t at = 0;
    if (g5r_v4_locate_block(data, elementOffset, type, at) != 1 || at == 0) return -1;
    const auto words = static_cast<std::int32_t>(data.U32At(at + kBlockLengthAt, "block length"));
    if (words < 1) data.Fail("block length", "of " + std::to_string(words) + " words");
    // The stored length includes one word of header: 9 words mean 8 of data, and 1 means an empty
    // block, which still counts as found.
    dataWords = words - 1;
    block = data.Slice(at + kBlockHeaderSize, static_cast<std::uint64_t>(dataWords) * kWordSize,
                       "block data");
    return 0;
}
