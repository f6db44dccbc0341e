// Named byte streams kept inside the host document: a stream is cut into
// chunks of at most 0x40000 bytes, each stored as one data entity (kind
// 2048) whose block holds a header (magic bytes, stream name, chunk index,
// length, CRC-32) and the chunk's bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/host/host_app.h"
#include "platform/host/host_records.h"

inline constexpr uint32_t kStreamChunkSize = 0x40000;

class CMCDBFile {
public:
    virtual int Read(std::vector<uint8_t>& out) = 0;
    virtual void Write(const uint8_t* bytes, unsigned count) = 0;
    virtual void Write(const std::vector<uint8_t>& bytes) = 0;
    virtual ~CMCDBFile() = default;
};

class CFileImpl : public CMCDBFile {
public:
    CFileImpl(std::string name, int mode) : name_(std::move(name)), mode_(mode) {}
    // Appends the stream's bytes up to its first missing, damaged or
    // oversized chunk; returns how many were appended (0 in write mode).
    int Read(std::vector<uint8_t>& out) override;
    void Write(const uint8_t* bytes, unsigned count) override;
    void Write(const std::vector<uint8_t>& bytes) override;

private:
    std::string name_;
    int mode_;  // 0 read, 1 write
    uint16_t chunk_ = 0;
};

// Opens a stream: mode 0 reads (null when absent), mode 1 replaces it.
CMCDBFile* mc_OpenDBFile(const char* name, int mode);

// The host's main window, taken once and kept.
HostWindow* mc_GetMainWndHandle();

// CRC-32 of ISO-HDLC / zlib.
uint32_t mc_Crc32(const uint8_t* bytes, size_t n);

// The header of a chunk block, read with every length checked against the
// block; false when the block is no chunk or its header does not fit.
struct ChunkHeader {
    uint8_t format = 0;
    uint16_t header_size = 0;
    uint32_t length = 0;
    uint16_t index = 0;
    std::string name;
    uint32_t crc = 0;
};
bool ParseChunkHeader(const uint8_t* block, size_t size, ChunkHeader* out);
