#pragma once
// A small reader of Compound File Binary documents (structured storage) that
// answers one question: does the directory hold a stream of a given name?
// It reads the header, the DIFAT, the FAT sectors the directory chain needs
// and the directory entries; it never reads a stream's contents.

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

class Kit_string;

struct Pkit_OleEntry {
    std::u16string name;
    uint8_t type = 0;  // 1 storage, 2 stream, 5 root
    int32_t left = -1;
    int32_t right = -1;
    int32_t child = -1;
};

struct Pkit_OleReader {
    FILE* file = nullptr;
    uint32_t sectorSize = 512;
    std::vector<uint8_t> difat;  // (DIFAT sectors + 1) x sector size bytes
    std::vector<Pkit_OleEntry> entries;

    // The one FAT sector kept in memory.
    int64_t cachedFatSector = -1;
    std::vector<uint8_t> fatSector;

    ~Pkit_OleReader();
};

// 1 when the path names a compound document whose directory holds a stream
// named "UG_PART" (outside any "drawings" storage), else 0.
int Pkit_IsUgPartFile(const Kit_string& path);

// Opens the document (replacing a reader still open); 1 when the header and
// the directory were read. The reader stays set until Pkit_OleClose.
int Pkit_OleOpen(const Kit_string& path);
// The same on an open file, which the reader then owns.
int Pkit_OleOpenFile(FILE* file);
bool Pkit_OleReadDirectory(uint64_t fileSize, Pkit_OleReader& reader);
// Reads one sector; a sector the file holds only in part is zero-filled.
bool Pkit_OleReadSector(uint64_t fileSize, FILE* file, uint32_t sector, uint32_t sectorSize,
                        uint8_t* buffer);
// The number of the stream entry of that name (ignoring case), 0 when none.
int32_t Pkit_OleFindEntry(const Kit_string& name);
void Pkit_OleClose();

// The reader currently open, or null.
Pkit_OleReader* Pkit_OleCurrent();
