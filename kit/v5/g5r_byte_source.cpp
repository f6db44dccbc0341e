#include "kit/v5/g5r_byte_source.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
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

std::optional<g5r_FileView> g5r_FileView::Of(std::FILE* file, std::uint64_t maxBytes)
{
    const auto source = g5r_ByteSource::FromFile(file);
    if (!source || source->Size() > maxBytes || source->Size() > SIZE_MAX) {
        return std::nullopt;
    }
    g5r_FileView view;
    const auto size = static_cast<std::size_t>(source->Size());
    if (size == 0) {
        return view;
    }
    void* mapped = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fileno(file), 0);
    if (mapped != MAP_FAILED) {
        view.mapping_ = mapped;
        view.bytes_ = {static_cast<const std::uint8_t*>(mapped), size};
        return view;
    }
    view.copy_.resize(size);
    if (!source->ReadAt(0, view.copy_.data(), size)) {
        return std::nullopt;
    }
    view.bytes_ = view.copy_;
    return view;
}

g5r_FileView::g5r_FileView(g5r_FileView&& other) noexcept
    : bytes_(other.bytes_),
      mapping_(other.mapping_),
      released_(other.released_),
      copy_(std::move(other.copy_))
{
    if (!mapping_ && !bytes_.empty()) {
        bytes_ = copy_;
    }
    other.mapping_ = nullptr;
    other.bytes_ = {};
}

void g5r_FileView::Release(std::size_t before)
{
    const long page = sysconf(_SC_PAGESIZE);
    if (!mapping_ || page <= 0) {
        return;
    }
    const auto pageSize = static_cast<std::size_t>(page);
    const std::size_t end = std::min(before, bytes_.size()) / pageSize * pageSize;
    if (end > released_) {
        madvise(static_cast<std::uint8_t*>(mapping_) + released_, end - released_, MADV_DONTNEED);
        released_ = end;
    }
}

g5r_FileView::~g5r_FileView()
{
    if (mapping_) {
        munmap(mapping_, bytes_.size());
    }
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
