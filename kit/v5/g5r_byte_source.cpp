#include "kit/v5/g5r_byte_source.h"

#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>

#include "kit/model/kit_file_utils.h"
#include "kit/v5/g5r_container.h"

std::optional<g5r_ByteSource> g5r_ByteSource::FromFile(std::FILE* file)
{
    if (!file) {
        return std::nullopt;
    }
    g5r_ByteSource source;
    source.file_ = file;
    // Bytes still in the stream's buffer reach the file before it is read
    // by offset.
    const int descriptor = std::fflush(file) == 0 ? fileno(file) : -1;
    struct stat status {};
    if (descriptor >= 0 && fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode) &&
        status.st_size >= 0) {
        source.descriptor_ = descriptor;
        source.size_ = static_cast<std::uint64_t>(status.st_size);
        return source;
    }
    std::int64_t size = 0;
    if (kit_file_size(file, &size) != 0) {
        return std::nullopt;
    }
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
    if (descriptor_ < 0) {
        return ReadFile(offset, destination, count);
    }
    if (count >= kWindowSize) {
        return ReadDescriptor(offset, destination, count);
    }
    if (window_.empty() || offset < windowAt_ || offset + count > windowAt_ + window_.size()) {
        // Contains() holds, so the window covers at least count bytes.
        const auto length =
            static_cast<std::size_t>(std::min<std::uint64_t>(kWindowSize, size_ - offset));
        window_.resize(length);
        // A file cut since it was measured may still hold the bytes asked for.
        window_.resize(ReadUpTo(offset, window_.data(), length));
        windowAt_ = offset;
        if (window_.size() < count) {
            return false;
        }
    }
    std::memcpy(destination, window_.data() + (offset - windowAt_), count);
    return true;
}

bool g5r_ByteSource::ReadFile(std::uint64_t offset, std::uint8_t* destination,
                              std::size_t count) const
{
    if (offset > static_cast<std::uint64_t>(INT64_MAX) ||
        fseeko(file_, static_cast<off_t>(offset), SEEK_SET) != 0) {
        return false;
    }
    return std::fread(destination, 1, count, file_) == count;
}

bool g5r_ByteSource::ReadDescriptor(std::uint64_t offset, std::uint8_t* destination,
                                    std::size_t count) const
{
    return ReadUpTo(offset, destination, count) == count;
}

std::size_t g5r_ByteSource::ReadUpTo(std::uint64_t offset, std::uint8_t* destination,
                                     std::size_t count) const
{
    // The size came from the system as an off_t, so offsets inside it fit.
    std::size_t filled = 0;
    while (filled < count) {
        const ssize_t got = pread(descriptor_, destination + filled, count - filled,
                                  static_cast<off_t>(offset + filled));
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            break;  // an error, or the file is shorter than it was
        }
        filled += static_cast<std::size_t>(got);
    }
    return filled;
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
