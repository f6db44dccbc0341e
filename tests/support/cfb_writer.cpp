/*
 * Lays out a compound file image in memory from a list of directory entries. Build finds the FAT
 * sector that covers the directory chain, rejects placements it cannot express, and fills a zeroed
 * buffer with header, DIFAT, FAT and directory in turn. Positions come from SectorOffset and
 * FatEntryOffset, and values go in little-endian through bounds-checked writes.
 */
#include "tests/support/cfb_writer.h"

#include <algorithm>
#include <stdexcept>

namespace {

using namespace Pkit_OleLayout;

// Sectors of the layout below the directory.
constexpr uint32_t kLowFatSector = 0;
// Present when the directory starts past the first FAT sector's reach; it then covers the block of
// sectors that holds the directory.
constexpr uint32_t kHighFatSector = 1;
constexpr uint32_t kDifatSector = 2;

// Keeps 31 units at most, which leaves room for the terminator in the 64-byte name field. The
// length is in bytes and counts the terminator: 10 units give 22, an empty name 0.
void write_entry(std::vector<uint8_t>& bytes, std::size_t at, const CfbEntry& entry)
{
    const std::size_t units = std::min<std::size_t>(entry.name.size(), 31);
    for (std::size_t i = 0; i < units; ++i) cfb_put16(bytes, at + 2 * i, entry.name[i]);
    cfb_put16(bytes, at + kEntryNameLength, entry.name.empty() ? 0 : uint16_t((units + 1) * 2));
    bytes[at + kEntryType] = entry.type;
    cfb_put32(bytes, at + kEntryLeft, uint32_t(entry.left));
    cfb_put32(bytes, at + kEntryRight, uint32_t(entry.right));
    cfb_put32(bytes, at + kEntryChild, uint32_t(entry.child));
}

}  // namespace

void cfb_put32(std::vector<uint8_t>& bytes, std::size_t offset, uint32_t value)
{
    for (int i = 0; i < 4; ++i) bytes.at(offset + i) = uint8_t(value >> (8 * i));
}

void cfb_put16(std::vector<uint8_t>& bytes, std::size_t offset, uint16_t value)
{
    bytes.at(offset) = uint8_t(value);
    bytes.at(offset + 1) = uint8_t(value >> 8);
}

CfbWriter::CfbWriter(uint32_t sectorSize) : m_sectorSize(sectorSize) {}

int32_t CfbWriter::AddEntry(const CfbEntry& entry)
{
    m_entries.push_back(entry);
    return int32_t(m_entries.size() - 1);
}

// Rounds up, with a minimum of one sector: at 128 bytes an entry, a 512-byte sector holds 4, so 5
// entries need 2 sectors.
uint32_t CfbWriter::DirectorySectorCount() const
{
    const std::size_t perSector = m_sectorSize / kEntrySize;
    return uint32_t(std::max<std::size_t>(1, (m_entries.size() + perSector - 1) / perSector));
}

// The header takes the first sector's space, hence the added 1: sector 0 starts at byte 512 with
// 512-byte sectors.
std::size_t CfbWriter::SectorOffset(uint32_t sector) const
{
    return (std::size_t(sector) + 1) * m_sectorSize;
}

// Any block but the first maps to the high FAT sector, so beyond the first block the result is
// meaningful for the directory's block. With 512-byte sectors, sector 130 is slot 2 of that FAT
// sector.
std::size_t CfbWriter::FatEntryOffset(uint32_t sector) const
{
    const uint32_t perSector = m_sectorSize / 4;
    const uint32_t fatSector = sector / perSector == 0 ? kLowFatSector : kHighFatSector;
    return SectorOffset(fatSector) + (sector % perSector) * 4;
}

std::vector<uint8_t> CfbWriter::Build() const
{
    const uint32_t perSector = m_sectorSize / 4;
    const uint32_t count = DirectorySectorCount();
    const uint32_t last = m_directoryStart + count - 1;
    const uint32_t fatIndex = m_directoryStart / perSector;
    // One FAT sector must hold the whole chain: with 128 slots, a two-sector directory starting at
    // 127 is refused.
    if (fatIndex != last / perSector) throw std::logic_error("directory crosses a FAT sector");
    const bool highFat = fatIndex != 0;
    const bool difatSector = fatIndex >= kHeaderDifatEntries;
    if (m_directoryStart <= (difatSector ? kDifatSector : highFat ? kHighFatSector : kLowFatSector))
        throw std::logic_error("directory overlaps the FAT");

    // A distant start leaves a zero-filled gap in the image, so its size grows with the start
    // sector.
    std::vector<uint8_t> bytes(SectorOffset(last + 1), 0);
    std::copy(std::begin(kSignature), std::end(kSignature), bytes.begin());
    cfb_put16(bytes, 24, 0x003E);
    cfb_put16(bytes, 26, m_sectorSize == kLargeSector ? 4 : 3);
    cfb_put16(bytes, 28, 0xFFFE);
    cfb_put16(bytes, kSectorShift, m_sectorSize == kLargeSector ? kLargeSectorShift : 9);
    cfb_put16(bytes, 32, 6);
    cfb_put32(bytes, 44, highFat ? 2 : 1);
    cfb_put32(bytes, kFirstDirectorySector, m_directoryStart);
    cfb_put32(bytes, 56, 4096);
    cfb_put32(bytes, 60, kCfbEndOfChain);
    cfb_put32(bytes, kFirstDifatSector, difatSector ? kDifatSector : kCfbEndOfChain);
    cfb_put32(bytes, kDifatSectorCount, difatSector ? 1 : 0);
    for (std::size_t i = 0; i < kHeaderDifatEntries; ++i)
        cfb_put32(bytes, kHeaderDifat + 4 * i, kCfbFree);
    cfb_put32(bytes, kHeaderDifat, kLowFatSector);
    // The slot number tells which block a FAT sector covers. For block 5, slot 5 is set and slots
    // 1 to 4 stay free.
    if (highFat && !difatSector) cfb_put32(bytes, kHeaderDifat + 4 * fatIndex, kHighFatSector);
    if (difatSector) {
        const std::size_t at = SectorOffset(kDifatSector);
        for (uint32_t i = 0; i < perSector; ++i) cfb_put32(bytes, at + 4 * i, kCfbFree);
        // This list continues the header's, so FAT index 109 lands in slot 0; the sector's last
        // four bytes are the link to a next one.
        cfb_put32(bytes, at + 4 * (fatIndex - kHeaderDifatEntries), kHighFatSector);
        cfb_put32(bytes, at + m_sectorSize - 4, kCfbEndOfChain);
    }

    for (uint32_t i = 0; i < perSector; ++i) {
        cfb_put32(bytes, SectorOffset(kLowFatSector) + 4 * i, kCfbFree);
        if (highFat) cfb_put32(bytes, SectorOffset(kHighFatSector) + 4 * i, kCfbFree);
    }
    cfb_put32(bytes, FatEntryOffset(kLowFatSector), kFatSectorMark);
    if (highFat) cfb_put32(bytes, FatEntryOffset(kHighFatSector), kFatSectorMark);
    if (difatSector) cfb_put32(bytes, FatEntryOffset(kDifatSector), kDifatSectorMark);
    for (uint32_t s = m_directoryStart; s <= last; ++s)
        cfb_put32(bytes, FatEntryOffset(s), s == last ? kCfbEndOfChain : s + 1);

    const std::size_t perDirectorySector = m_sectorSize / kEntrySize;
    // Spare slots get blank entries, because zeroed links would point at entry 0 instead of saying
    // none.
    for (uint32_t i = 0; i < count * perDirectorySector; ++i) {
        const std::size_t at = SectorOffset(m_directoryStart + uint32_t(i / perDirectorySector)) +
                               (i % perDirectorySector) * kEntrySize;
        write_entry(bytes, at, i < m_entries.size() ? m_entries[i] : CfbEntry{});
    }
    return bytes;
}
