// The host's checked reader of stored bytes: blobs of saved documents, STL
// files and the trim buffers of trimmed-surface records. Values are
// little-endian. Every read is checked against the bytes left and fails with
// a message naming the field, its offset and the size; nothing reads past
// the end and no count is trusted before it is checked.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <span>
#include <stdexcept>
#include <string>

namespace rivu::host {

class ByteError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class HostBytes {
public:
    explicit HostBytes(std::span<const uint8_t> bytes, std::string what = "data")
        : bytes_(bytes), what_(std::move(what))
    {
    }

    size_t Offset() const { return pos_; }
    size_t Left() const { return bytes_.size() - pos_; }
    bool AtEnd() const { return pos_ == bytes_.size(); }

    void Seek(size_t offset, const char* field)
    {
        if (offset > bytes_.size()) Fail(field, offset, 0);
        pos_ = offset;
    }

    // Fails unless count items of itemSize bytes fit in what is left.
    void RequireCount(uint64_t count, size_t itemSize, const char* field) const
    {
        if (itemSize != 0 && count > Left() / itemSize) Fail(field, pos_, count * itemSize);
    }

    uint16_t U16(const char* field) { return static_cast<uint16_t>(Unsigned(2, field)); }
    uint32_t U32(const char* field) { return static_cast<uint32_t>(Unsigned(4, field)); }
    float F32(const char* field)
    {
        const uint32_t bits = U32(field);
        float value;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }
    double F64(const char* field)
    {
        const uint64_t bits = Unsigned(8, field);
        double value;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }

private:
    uint64_t Unsigned(size_t size, const char* field)
    {
        if (Left() < size) Fail(field, pos_, size);
        uint64_t value = 0;
        for (size_t b = 0; b < size; ++b)
            value |= static_cast<uint64_t>(bytes_[pos_ + b]) << (8 * b);
        pos_ += size;
        return value;
    }

    [[noreturn]] void Fail(const char* field, size_t offset, uint64_t size) const
    {
        char text[160];
        std::snprintf(text, sizeof text, ": %s at 0x%zx needs %llu bytes, %zu held", field, offset,
                      static_cast<unsigned long long>(size), bytes_.size());
        throw ByteError(what_ + text);
    }

    std::span<const uint8_t> bytes_;
    std::string what_;
    size_t pos_ = 0;
};

inline void PutU16(uint8_t* out, uint16_t value)
{
    out[0] = static_cast<uint8_t>(value);
    out[1] = static_cast<uint8_t>(value >> 8);
}

inline void PutF64(uint8_t* out, double value)
{
    uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    for (int b = 0; b < 8; ++b) out[b] = static_cast<uint8_t>(bits >> (8 * b));
}

}  // namespace rivu::host
