#pragma once
// Writes Compound File Binary documents (structured storage) for tests: a
// header, the FAT sectors and DIFAT sector the directory needs, and the
// directory entries. Streams have no contents. Offsets of the header fields,
// sectors and FAT entries are exposed so that tests can break one field.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "kit/model/kit_compound_layout.h"

struct CfbEntry {
    std::u16string name;
    uint8_t type = 0;  // 1 storage, 2 stream, 5 root
    int32_t left = -1;
    int32_t right = -1;
    int32_t child = -1;
};

constexpr uint8_t kCfbStorage = Pkit_OleLayout::kTypeStorage;
constexpr uint8_t kCfbStream = Pkit_OleLayout::kTypeStream;
constexpr uint8_t kCfbRoot = Pkit_OleLayout::kTypeRoot;

constexpr uint32_t kCfbEndOfChain = Pkit_OleLayout::kEndOfChain;
constexpr uint32_t kCfbFree = Pkit_OleLayout::kFreeSector;

// Header field offsets.
constexpr std::size_t kCfbClsidOffset = Pkit_OleLayout::kClsidFirstByte;
constexpr std::size_t kCfbSectorShiftOffset = Pkit_OleLayout::kSectorShift;
constexpr std::size_t kCfbFirstDirectoryOffset = Pkit_OleLayout::kFirstDirectorySector;
constexpr std::size_t kCfbFirstDifatOffset = Pkit_OleLayout::kFirstDifatSector;
constexpr std::size_t kCfbDifatCountOffset = Pkit_OleLayout::kDifatSectorCount;

class CfbWriter {
public:
    explicit CfbWriter(uint32_t sectorSize = 512);

    // Appends an entry and returns its number.
    int32_t AddEntry(const CfbEntry& entry);
    CfbEntry& Entry(int32_t number) { return m_entries.at(number); }

    // The directory chain's first sector; its sectors follow one another.
    // A start beyond the first FAT sector's reach gets a FAT sector of its
    // own, listed in a DIFAT sector when the header's 109 entries do not
    // reach it.
    void SetDirectoryStart(uint32_t firstSector) { m_directoryStart = firstSector; }

    uint32_t sectorSize() const { return m_sectorSize; }
    uint32_t DirectorySectorCount() const;
    uint32_t DirectorySector(uint32_t index) const { return m_directoryStart + index; }
    std::size_t SectorOffset(uint32_t sector) const;
    std::size_t FatEntryOffset(uint32_t sector) const;

    std::vector<uint8_t> Build() const;

private:
    uint32_t m_sectorSize;
    uint32_t m_directoryStart = 1;
    std::vector<CfbEntry> m_entries;
};

void cfb_put32(std::vector<uint8_t>& bytes, std::size_t offset, uint32_t value);
void cfb_put16(std::vector<uint8_t>& bytes, std::size_t offset, uint16_t value);
