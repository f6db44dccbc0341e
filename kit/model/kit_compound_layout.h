#pragma once
// The byte layout of a Compound File Binary document as far as the probe
// reads it; the test writer builds its documents from the same numbers.

#include <cstddef>
#include <cstdint>

namespace Pkit_OleLayout {

constexpr uint8_t kSignature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
constexpr uint32_t kSmallSector = 512;
constexpr uint32_t kLargeSector = 4096;
constexpr uint16_t kLargeSectorShift = 12;

// Header fields (offsets in the first sector).
constexpr std::size_t kClsidFirstByte = 8;
constexpr std::size_t kSectorShift = 30;
constexpr std::size_t kFirstDirectorySector = 48;
constexpr std::size_t kFirstDifatSector = 68;
constexpr std::size_t kDifatSectorCount = 72;
constexpr std::size_t kHeaderDifat = 76;
constexpr std::size_t kHeaderDifatEntries = 109;

// Special sector numbers.
constexpr uint32_t kDifatSectorMark = 0xFFFFFFFCu;  // -4
constexpr uint32_t kFatSectorMark = 0xFFFFFFFDu;    // -3
constexpr uint32_t kEndOfChain = 0xFFFFFFFEu;       // -2
constexpr uint32_t kFreeSector = 0xFFFFFFFFu;       // -1

// Directory entries.
constexpr std::size_t kEntrySize = 128;
constexpr std::size_t kEntryNameBytes = 64;
constexpr std::size_t kEntryNameLength = 64;
constexpr std::size_t kEntryType = 66;
constexpr std::size_t kEntryLeft = 68;
constexpr std::size_t kEntryRight = 72;
constexpr std::size_t kEntryChild = 76;
constexpr int32_t kNoEntry = -1;
constexpr uint8_t kTypeStorage = 1;
constexpr uint8_t kTypeStream = 2;
constexpr uint8_t kTypeRoot = 5;

}  // namespace Pkit_OleLayout
