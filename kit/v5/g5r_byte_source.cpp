/*
 * Gives access by offset to the bytes of an open file or a memory block, and offers whole-file
 * views and joined extents on top. FromFile chooses the route: a small regular file is read whole
 * and shared through a process-wide list keyed by its stamp, a larger one is read by descriptor
 * through a sliding window, and other streams go through stdio seeks. ReadAt hides that choice
 * behind one bounds check. Its window changes even though the method is const, so one source must
 * not be read from two threads at once.
 */
#include "kit/v5/g5r_byte_source.h"

#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <utility>

#include "kit/model/kit_file_utils.h"
#include "kit/v5/g5r_container.h"

namespace {

// Size and times go in beside device and inode, so that a file changed in place is not taken for
// its earlier contents. Times become whole nanoseconds: 2 s and 5 ns give 2000000005.
g5r_FileStamp StampOf(const struct stat& status)
{
    const auto nanoseconds = [](const timespec& t) {
        return static_cast<std::int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec;
    };
    return {static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino),
            static_cast<std::int64_t>(status.st_size), nanoseconds(status.st_mtim),
            nanoseconds(status.st_ctim)};
}

// The descriptor and status of an open regular file, its buffered bytes
// written out first so that reads by offset see them; -1 for other streams.
int RegularFile(std::FILE* file, struct stat& status)
{
    const int descriptor = std::fflush(file) == 0 ? fileno(file) : -1;
    if (descriptor >= 0 && fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode) &&
        status.st_size >= 0) {
        return descriptor;
    }
    return -1;
}

using KeptBytes = std::shared_ptr<const std::vector<std::uint8_t>>;

// The files read whole that some source still reads from. Nothing is held
// past its last reader: bytes kept through a whole import would sit under
// its peak of memory, and fresh pages cost more than reading the file again
// from the system's cache.
class KeptImages {
public:
    // Expired entries are dropped only here, which keeps the list from growing with each file
    // opened. The last owner may let go between that sweep and lock(), so a matching entry can
    // still yield null, which ImageOf treats as not found.
    KeptBytes Find(const g5r_FileStamp& stamp)
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        std::erase_if(kept_, [](const auto& entry) { return entry.second.expired(); });
        for (const auto& [kept, bytes] : kept_) {
            if (kept == stamp) {
                return bytes.lock();
            }
        }
        return nullptr;
    }

    // Stores a weak reference, so the caller's pointer is what keeps the bytes alive. The mutex is
    // not held while a file is read, so two threads can both miss and both add the same stamp;
    // Find then returns the first match.
    void Keep(const g5r_FileStamp& stamp, const KeptBytes& image)
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        ++reads_;
        kept_.emplace_back(stamp, image);
    }

    std::uint64_t Reads()
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        return reads_;
    }

private:
    std::mutex mutex_;
    std::vector<std::pair<g5r_FileStamp, std::weak_ptr<const std::vector<std::uint8_t>>>> kept_;
    std::uint64_t reads_ = 0;
};

// A function-local static is built on first use, and the language makes that safe when several
// threads arrive together.
KeptImages& Kept()
{
    static KeptImages kept;
    return kept;
}

// Reads count bytes from offset into destination; the count read.
std::size_t PreadUpTo(int descriptor, std::uint64_t offset, std::uint8_t* destination,
                      std::size_t count)
{
    // The size came from the system as an off_t, so offsets inside it fit.
    std::size_t filled = 0;
    // pread may return fewer bytes than asked, so the loop goes on from where it stopped: 60 of
    // 100 bytes leads to a request for 40 at offset + 60. It does not move the file position, so
    // the owner of the stream is not disturbed.
    while (filled < count) {
        const ssize_t got = pread(descriptor, destination + filled, count - filled,
                                  static_cast<off_t>(offset + filled));
        // A signal that interrupts the call is no failure of the file, so the same range is asked
        // for again.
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

// The whole bytes of a small regular file, read now or kept from an earlier
// open; null when the file is cut while it is read.
KeptBytes ImageOf(int descriptor, const g5r_FileStamp& stamp)
{
    if (KeptBytes kept = Kept().Find(stamp)) {
        return kept;
    }
    auto bytes = std::make_shared<std::vector<std::uint8_t>>(static_cast<std::size_t>(stamp.size));
    // A short read is not put in the list, otherwise later opens with this stamp would get a
    // partly filled buffer.
    if (PreadUpTo(descriptor, 0, bytes->data(), bytes->size()) != bytes->size()) {
        return nullptr;
    }
    Kept().Keep(stamp, bytes);
    return bytes;
}

}  // namespace

std::uint64_t g5r_file_image_reads() { return Kept().Reads(); }

std::optional<g5r_FileStamp> g5r_file_stamp(std::FILE* file)
{
    struct stat status {};
    if (!file || RegularFile(file, status) < 0) {
        return std::nullopt;
    }
    return StampOf(status);
}

std::optional<g5r_ByteSource> g5r_ByteSource::FromFile(std::FILE* file)
{
    if (!file) {
        return std::nullopt;
    }
    struct stat status {};
    const int descriptor = RegularFile(file, status);
    if (descriptor >= 0) {
        return FromRegularFile(file, descriptor, StampOf(status));
    }
    g5r_ByteSource source;
    source.file_ = file;
    std::int64_t size = 0;
    // Streams that are not regular files have no usable stamp, so their bytes are not shared and
    // the size has to be asked for separately.
    if (kit_file_size(file, &size) != 0) {
        return std::nullopt;
    }
    source.size_ = static_cast<std::uint64_t>(size);
    return source;
}

// Takes the size from the stamp without flushing or measuring the file again, so file must be
// non-null and the stamp must describe it as it is now.
g5r_ByteSource g5r_ByteSource::FromFile(std::FILE* file, const g5r_FileStamp& stamp)
{
    return FromRegularFile(file, fileno(file), stamp);
}

g5r_ByteSource g5r_ByteSource::FromRegularFile(std::FILE* file, int descriptor,
                                               const g5r_FileStamp& stamp)
{
    g5r_ByteSource source;
    const auto size = static_cast<std::uint64_t>(stamp.size);
    if (size <= kImageMaxBytes) {
        // When no image can be had, the code falls through to reading by descriptor instead of
        // failing the open.
        if (KeptBytes image = ImageOf(descriptor, stamp)) {
            // memory_ points into the vector owned by the shared image. Moving the pointer into
            // image_ does not move the vector, so the span stays valid, but size() must be read
            // before the move.
            source.memory_ = *image;
            source.size_ = image->size();
            source.image_ = std::move(image);
            return source;
        }
    }
    // The stream is borrowed, not owned: it must stay open for as long as this source reads from
    // it.
    source.file_ = file;
    source.descriptor_ = descriptor;
    source.size_ = size;
    return source;
}

// Only a view is stored, so the caller must keep the bytes alive while the source is in use.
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
    // Returning early keeps memcpy from being called with a null pointer, which an empty vector or
    // span may supply.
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
    // A read at least as large as the window goes straight to the destination, since buffering it
    // would only add a copy.
    if (count >= kWindowSize) {
        return ReadDescriptor(offset, destination, count);
    }
    // The window serves a read only if it holds the whole range. One covering 1000 to 1099 cannot
    // serve 50 bytes at 1060, which end at 1110, so it is refilled starting at 1060.
    if (window_.empty() || offset < windowAt_ || offset + count > windowAt_ + window_.size()) {
        // Contains() holds, so the window covers at least count bytes.
        const auto length =
            static_cast<std::size_t>(std::min<std::uint64_t>(kWindowSize, size_ - offset));
        window_.resize(length);
        // A file cut since it was measured may still hold the bytes asked for.
        window_.resize(ReadUpTo(offset, window_.data(), length));
        // Set before the length test, so that after a failed read window_ and windowAt_ still
        // describe the same bytes.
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
    // off_t is signed, so a larger offset would turn negative in the cast. Unlike pread, the seek
    // and read below move the stream's own position.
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
    return PreadUpTo(descriptor_, offset, destination, count);
}

// Tries the cheapest source first: the shared image, then a mapping, then a copy read through
// ReadAt. The view owns or shares what it points at, so it outlives the local source.
std::optional<g5r_FileView> g5r_FileView::Of(std::FILE* file, std::uint64_t maxBytes)
{
    const auto source = g5r_ByteSource::FromFile(file);
    if (!source || source->Size() > maxBytes || source->Size() > SIZE_MAX) {
        return std::nullopt;
    }
    g5r_FileView view;
    const auto size = static_cast<std::size_t>(source->Size());
    // mmap refuses a length of 0, so an empty file gets an empty view here and counts as success.
    if (size == 0) {
        return view;
    }
    if (source->Image()) {
        view.image_ = source->Image();
        view.bytes_ = *view.image_;
        return view;
    }
    // A stream with no descriptor behind it makes this fail, and the copy below takes over. The
    // mapping remains valid after the file is closed.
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
      copy_(std::move(other.copy_)),
      image_(std::move(other.image_))
{
    // With neither a mapping nor an image the bytes lie in copy_, so the span is aimed at the
    // vector this object now owns.
    if (!mapping_ && !image_ && !bytes_.empty()) {
        bytes_ = copy_;
    }
    // Without this the destructors of both objects would unmap the same range.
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
    // Rounded down so that a page still partly needed stays: with pages of 4096, before = 10000
    // gives 8192. released_ remembers that point, so a later call starts there. The range stays
    // mapped, and touching it again reloads it from the file.
    const std::size_t end = std::min(before, bytes_.size()) / pageSize * pageSize;
    if (end > released_) {
        madvise(static_cast<std::uint8_t*>(mapping_) + released_, end - released_, MADV_DONTNEED);
        released_ = end;
    }
}

g5r_FileView::~g5r_FileView()
{
    if (mapping_) {
        // The length mapped is recorded only as the size of bytes_, so that span must not be
        // narrowed while mapping_ is set.
        munmap(mapping_, bytes_.size());
    }
}

bool g5r_read_whole_file(std::FILE* file, std::uint64_t maxBytes, std::vector<std::uint8_t>& bytes)
{
    const auto source = g5r_ByteSource::FromFile(file);
    if (!source || source->Size() > maxBytes) {
        return false;
    }
    // Up to here bytes is untouched; if the read then fails, it has already been resized and its
    // contents must not be used.
    bytes.resize(source->Size());
    return source->ReadAt(0, bytes.data(), bytes.size());
}

// Joins the extents in list order, whatever their order in the file. A first pass checks them
// against the file and against length, so a damaged table is refused before memory is allocated.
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
    // The extents must add up exactly: 300 and 200 need a length of 500. The cast is sound because
    // negative lengths were refused above.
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
