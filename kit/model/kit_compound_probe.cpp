#include "kit/model/kit_compound_probe.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <span>
#include <unordered_set>

#include "kit/base/kit_byte_cursor.h"
#include "kit/base/kit_char16.h"
#include "kit/base/kit_string.h"
#include "kit/model/kit_compound_layout.h"
#include "kit/model/kit_file_utils.h"
#include "kit/model/kit_model_state.h"

namespace {

using namespace Pkit_OleLayout;

// Compound documents are little-endian throughout. Every field is read from
// a byte view through the cursor's checked loads.
uint32_t le32(std::span<const uint8_t> bytes, std::size_t at)
{
    return Kit_ByteCursor(bytes, Kit_ByteOrder::Little, "compound document").U32At(at, "field");
}

uint16_t le16(std::span<const uint8_t> bytes, std::size_t at)
{
    return Kit_ByteCursor(bytes, Kit_ByteOrder::Little, "compound document").U16At(at, "field");
}

std::unique_ptr<Pkit_OleReader>& current_reader() { return kit_model_state().oleReader; }

// A sector the file holds only in part reads as zeros past its end.
bool read_at(FILE* file, uint64_t fileSize, uint64_t offset, std::span<uint8_t> buffer)
{
    return kit_read_file_block(file, fileSize, offset, buffer, Kit_TailPolicy::ZeroFill);
}

// The FAT entry of a sector, reading the FAT sector that holds it when it is
// not the one in memory. False when the DIFAT or the file has no such entry.
bool fat_entry(uint64_t fileSize, Pkit_OleReader& reader, uint32_t sector, uint32_t& value)
{
    const uint32_t perSector = reader.sectorSize / 4;
    const std::size_t difatIndex = sector / perSector;
    if (difatIndex >= reader.difat.size() / 4) return false;
    const uint32_t fatSector = le32(reader.difat, difatIndex * 4);
    if (reader.cachedFatSector != int64_t(fatSector)) {
        reader.fatSector.assign(reader.sectorSize, 0);
        if (!Pkit_OleReadSector(fileSize, reader.file, fatSector, reader.sectorSize,
                                reader.fatSector.data()))
            return false;
        reader.cachedFatSector = fatSector;
    }
    value = le32(reader.fatSector, (sector % perSector) * 4);
    return true;
}

void read_difat(uint64_t fileSize, Pkit_OleReader& reader, std::span<const uint8_t> header,
                uint32_t difatSectors)
{
    reader.difat.assign((std::size_t(difatSectors) + 1) * reader.sectorSize, 0);
    const auto entries = header.subspan(kHeaderDifat, kHeaderDifatEntries * 4);
    std::copy(entries.begin(), entries.end(), reader.difat.begin());
    // Each DIFAT sector is laid over the previous one's last entry, the link.
    std::size_t at = kHeaderDifatEntries * 4;
    uint32_t next = le32(header, kFirstDifatSector);
    for (uint32_t i = 0; i < difatSectors; ++i) {
        const std::span<uint8_t> into = std::span(reader.difat).subspan(at, reader.sectorSize);
        read_at(reader.file, fileSize, (uint64_t(next) + 1) * reader.sectorSize, into);
        next = le32(into, reader.sectorSize - 4);
        at += reader.sectorSize - 4;
    }
}

// Sectors of the directory chain after the first one, in chain order.
bool directory_chain(uint64_t fileSize, Pkit_OleReader& reader, uint32_t first,
                     std::vector<uint32_t>& chain)
{
    const uint64_t fileSectors = fileSize / reader.sectorSize;
    const uint32_t perSector = reader.sectorSize / 4;
    std::unordered_set<uint32_t> visited{first};
    uint32_t current = first;
    for (;;) {
        uint32_t next = 0;
        if (!fat_entry(fileSize, reader, current, next)) return false;
        if (next == kEndOfChain || next == kFatSectorMark) return true;
        if (next / perSector >= reader.difat.size() / 4) {
            if (!chain.empty()) chain.pop_back();
            return true;
        }
        // A link back into the chain would never end; a chain longer than the
        // file has sectors cannot be real.
        if (!visited.insert(next).second || visited.size() > fileSectors) return false;
        chain.push_back(next);
        current = next;
    }
}

void read_entries(std::span<const uint8_t> sector, std::vector<Pkit_OleEntry>& out)
{
    for (std::size_t offset = 0; offset + kEntrySize <= sector.size(); offset += kEntrySize) {
        const auto raw = sector.subspan(offset, kEntrySize);
        Pkit_OleEntry entry;
        // The name field's last byte is taken as 0, so a name always ends.
        for (std::size_t i = 0; i + 1 < kEntryNameBytes; i += 2) {
            char16_t unit = char16_t(le16(raw, i));
            if (i + 2 == kEntryNameBytes) unit = char16_t(unit & 0xFF);
            if (unit == 0) break;
            entry.name.push_back(unit);
        }
        entry.type = raw[kEntryType];
        entry.left = int32_t(le32(raw, kEntryLeft));
        entry.right = int32_t(le32(raw, kEntryRight));
        entry.child = int32_t(le32(raw, kEntryChild));
        out.push_back(std::move(entry));
    }
}

bool equal_no_case(const std::u16string& a, const char16_t* b, std::size_t bLength)
{
    if (a.size() != bLength) return false;
    for (std::size_t i = 0; i < bLength; ++i)
        if (Kit_WideToUpper(a[i]) != Kit_WideToUpper(b[i])) return false;
    return true;
}

bool is_drawings(const Pkit_OleEntry& entry)
{
    static constexpr char16_t kDrawings[] = u"drawings";
    return equal_no_case(entry.name, kDrawings, 8);
}

}  // namespace

Pkit_OleReader::~Pkit_OleReader()
{
    if (file) std::fclose(file);
}

bool Pkit_OleReadSector(uint64_t fileSize, FILE* file, uint32_t sector, uint32_t sectorSize,
                        uint8_t* buffer)
{
    if (!file || !buffer) return false;
    return read_at(file, fileSize, (uint64_t(sector) + 1) * sectorSize,
                   std::span<uint8_t>(buffer, sectorSize));
}

namespace {

bool read_directory(uint64_t fileSize, Pkit_OleReader& reader)
{
    std::vector<uint8_t> header(kSmallSector);
    read_at(reader.file, fileSize, 0, header);
    reader.sectorSize = kSmallSector;
    if (le16(header, kSectorShift) == kLargeSectorShift) {
        reader.sectorSize = kLargeSector;
        header.resize(kLargeSector);
        read_at(reader.file, fileSize, 0, header);
    }
    if (std::memcmp(header.data(), kSignature, sizeof kSignature) != 0 ||
        header[kClsidFirstByte] != 0) {
        std::fclose(reader.file);
        reader.file = nullptr;
        return false;
    }
    // The DIFAT table is sized by a header count: no more sectors than the file has.
    const uint32_t difatSectors = le32(header, kDifatSectorCount);
    if (difatSectors > fileSize / reader.sectorSize) return false;
    read_difat(fileSize, reader, header, difatSectors);

    const uint32_t firstDirectory = le32(header, kFirstDirectorySector);
    if (int32_t(firstDirectory) < 0) return false;
    std::vector<uint32_t> chain;
    if (!directory_chain(fileSize, reader, firstDirectory, chain)) return false;
    chain.insert(chain.begin(), firstDirectory);

    std::vector<uint8_t> sector(reader.sectorSize);
    reader.entries.clear();
    for (uint32_t number : chain) {
        if (!Pkit_OleReadSector(fileSize, reader.file, number, reader.sectorSize, sector.data()))
            return false;
        read_entries(sector, reader.entries);
    }
    Pkit_OleEntry& root = reader.entries.front();
    if (root.name.empty()) {
        if (root.type != kTypeRoot) return false;
        root.name = u"Root Entry";
    }
    return true;
}

}  // namespace

// A field the sectors do not hold makes the directory unreadable.
bool Pkit_OleReadDirectory(uint64_t fileSize, Pkit_OleReader& reader)
{
    if (!reader.file) return false;
    try {
        return read_directory(fileSize, reader);
    } catch (const Kit_ReadError&) {
        return false;
    }
}

int Pkit_OleOpenFile(FILE* file)
{
    auto& reader = current_reader();
    reader = std::make_unique<Pkit_OleReader>();
    if (!file) return 0;
    reader->file = file;
    int64_t size = 0;
    kit_file_size(file, &size);
    return Pkit_OleReadDirectory(uint64_t(size), *reader) ? 1 : 0;
}

int Pkit_OleOpen(const Kit_string& path) { return Pkit_OleOpenFile(path.OpenFile("rb")); }

int32_t Pkit_OleFindEntry(const Kit_string& name)
{
    const Pkit_OleReader* reader = Pkit_OleCurrent();
    if (!reader || reader->entries.empty()) return 0;
    const std::vector<Pkit_OleEntry>& entries = reader->entries;
    const char16_t* wanted = name.w_str();
    const std::size_t wantedLength = static_cast<std::size_t>(name.len());
    if (!wanted) return 0;

    // Depth first from entry 0: the entry, its child's subtree, then the right
    // and the left sibling's. Explicit stack and a visited mark, so that deep
    // or cyclic links in a hostile directory end.
    struct Frame {
        int32_t entry;
        int stage;
    };
    std::vector<Frame> stack{{0, 0}};
    std::vector<bool> visited(entries.size(), false);
    bool insideDrawings = false;
    while (!stack.empty()) {
        const int32_t index = stack.back().entry;
        const int stage = stack.back().stage++;
        const bool valid = index >= 0 && std::size_t(index) < entries.size();
        const auto at = static_cast<std::size_t>(index);  // used only when valid
        if (stage == 0 && (!valid || visited[at] || entries[at].name.empty())) {
            stack.pop_back();
            continue;
        }
        const Pkit_OleEntry& entry = entries[at];
        switch (stage) {
            case 0:
                visited[at] = true;
                if (is_drawings(entry)) insideDrawings = true;
                if (entry.type == kTypeStream && !insideDrawings &&
                    equal_no_case(entry.name, wanted, wantedLength))
                    return index;
                if (entry.child != kNoEntry) stack.push_back({entry.child, 0});
                break;
            case 1:
                if (entry.child != kNoEntry && is_drawings(entry)) insideDrawings = false;
                if (entry.right != kNoEntry) stack.push_back({entry.right, 0});
                break;
            case 2:
                if (entry.left != kNoEntry) stack.push_back({entry.left, 0});
                break;
            default:
                stack.pop_back();
                break;
        }
    }
    return 0;
}

void Pkit_OleClose() { current_reader().reset(); }

Pkit_OleReader* Pkit_OleCurrent() { return current_reader().get(); }

int Pkit_IsUgPartFile(const Kit_string& path)
{
    int found = 0;
    if (Pkit_OleOpen(path) == 1) found = Pkit_OleFindEntry(Kit_string("UG_PART")) != 0 ? 1 : 0;
    Pkit_OleClose();
    return found;
}
