#include "kit/v5/g5r_byte_source.h"

#include <cstring>

#include "kit/model/kit_file_utils.h"
#include "kit/v5/g5r_container.h"

std::optional<g5r_ByteSource> g5r_ByteSource::FromFile(std::FILE* file)
{
    std::int64_t size = 0;
    if (kit_file_size(file, &size) != 0) {
        return std::nullopt;
    }
    g5r_ByteSource source;
    source.file_ = file;
    source.size_ = static_cast<std::uint64_t>(size);
    return source;
}

g5r_ByteSource g5r_ByteSource::FromMemory(std::span<const std::uint8_t> bytes)
{
    g5r_ByteSource source;
    source.memory_ = bytes;
    source.size_ = bytes.size();
    return source;
}

bool g5r_ByteSource::ReadAt(std::uint64_t offset, std::uint8_t* destination,
                            std::size_t count) const
{
    if (!Contains(offset, count)) {
        return false;
    }
    if (count == 0) {
        return true;
    }
    if (!file_) {
        std::memcpy(destination, memory_.data() + offset, count);
        return true;
    }
    if (offset > static_cast<std::uint64_t>(INT64_MAX) ||
        fseeko(file_, static_cast<off_t>(offset), SEEK_SET) != 0) {
        return false;
    }
    return std::fread(destination, 1, count, file_) == count;
}

bool g5r_read_whole_file(std::FILE* file, std::uint64_t maxBytes, std::vector<std::uint8_t>& bytes)
{
    const auto source = g5r_ByteSource::FromFile(file);
    if (!source || source->Size() > maxBytes) {
        return false;
    }
    bytes.resize(source->Size());
    return source->ReadAt(0, bytes.data(), bytes.size());
}

bool g5r_read_extents(std::FILE* file, const std::vector<g5r_StreamExtent>& extents,
                      std::int32_t length, std::vector<std::uint8_t>& bytes)
{
    const auto source = g5r_ByteSource::FromFile(file);
    if (!source || length < 0) {
        return false;
    }
    std::uint64_t total = 0;
    for (const g5r_StreamExtent& extent : extents) {
        if (!source->Contains(extent.offset, extent.length)) {
            return false;
        }
        total += extent.length;
    }
    if (total != static_cast<std::uint64_t>(length)) {
        return false;
    }
    bytes.resize(total);
    std::size_t filled = 0;
    for (const g5r_StreamExtent& extent : extents) {
        if (!source->ReadAt(extent.offset, bytes.data() + filled, extent.length)) {
            return false;
        }
        filled += extent.length;
    }
    return true;
}
