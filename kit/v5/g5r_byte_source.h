// Checked reads of a document's bytes, from an open file or from memory:
// every read names an offset and a count that must lie inside the source,
// and a short read is an error, never zero-filled bytes. A file with a
// descriptor is read by offset, small reads through one block-sized window,
// so opening a container costs a few system calls, not a seek per record;
// other streams go through the C library.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <span>
#include <vector>

struct g5r_StreamExtent;

// A regular file as it was when it was looked at: a file written since has
// another size or time, or is another file under the name.
struct g5r_FileStamp {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t size = 0;
    std::int64_t modified = 0;  // ns
    std::int64_t changed = 0;   // ns

    bool operator==(const g5r_FileStamp&) const = default;
};

// The stamp of an open regular file, its buffered bytes written out first;
// empty for a pipe, a device or a file the system cannot describe.
std::optional<g5r_FileStamp> g5r_file_stamp(std::FILE* file);

class g5r_ByteSource {
public:
    // A source over an open file; empty when its size cannot be told.
    static std::optional<g5r_ByteSource> FromFile(std::FILE* file);
    // The same over an open regular file whose stamp was just taken
    // (g5r_file_stamp), without looking at the file again.
    static g5r_ByteSource FromFile(std::FILE* file, const g5r_FileStamp& stamp);
    static g5r_ByteSource FromMemory(std::span<const std::uint8_t> bytes);

    std::uint64_t Size() const { return size_; }
    bool Contains(std::uint64_t offset, std::uint64_t count) const
    {
        return offset <= size_ && count <= size_ - offset;
    }
    // Copies count bytes from offset; false when they are not all there.
    bool ReadAt(std::uint64_t offset, std::uint8_t* destination, std::size_t count) const;

    // Reads smaller than this are served from a window of this size.
    static constexpr std::size_t kWindowSize = 64 * 1024;
    // A file up to this size is read whole, in one call, and its bytes
    // shared by every source opened on it while one still reads them and
    // the file stays as it was (same device, inode, size and times).
    static constexpr std::uint64_t kImageMaxBytes = 1 << 20;
    // The kept bytes this source reads from; null for other sources.
    const std::shared_ptr<const std::vector<std::uint8_t>>& Image() const { return image_; }

private:
    static g5r_ByteSource FromRegularFile(std::FILE* file, int descriptor,
                                          const g5r_FileStamp& stamp);
    bool ReadFile(std::uint64_t offset, std::uint8_t* destination, std::size_t count) const;
    bool ReadDescriptor(std::uint64_t offset, std::uint8_t* destination, std::size_t count) const;
    std::size_t ReadUpTo(std::uint64_t offset, std::uint8_t* destination, std::size_t count) const;

    std::FILE* file_ = nullptr;
    int descriptor_ = -1;
    std::span<const std::uint8_t> memory_;
    std::shared_ptr<const std::vector<std::uint8_t>> image_;
    std::uint64_t size_ = 0;
    // The last block read for small reads: its bytes and where it starts.
    mutable std::vector<std::uint8_t> window_;
    mutable std::uint64_t windowAt_ = 0;
};

// The bytes of a whole open file, mapped read-only where the system can map
// it (the memory then stays the system's file cache, reclaimable, not the
// process's own) and read into memory otherwise.
class g5r_FileView {
public:
    // Empty when the file is larger than maxBytes or cannot be read.
    static std::optional<g5r_FileView> Of(std::FILE* file, std::uint64_t maxBytes);

    g5r_FileView(g5r_FileView&& other) noexcept;
    g5r_FileView& operator=(g5r_FileView&&) = delete;
    g5r_FileView(const g5r_FileView&) = delete;
    g5r_FileView& operator=(const g5r_FileView&) = delete;
    ~g5r_FileView();

    std::span<const std::uint8_t> Bytes() const { return bytes_; }
    // Gives the memory of the bytes before an offset back to the system; a
    // mapped file reads them again if they are looked at later.
    void Release(std::size_t before);

private:
    g5r_FileView() = default;

    std::span<const std::uint8_t> bytes_;
    void* mapping_ = nullptr;
    std::size_t released_ = 0;
    std::vector<std::uint8_t> copy_;
    std::shared_ptr<const std::vector<std::uint8_t>> image_;
};

// How many times a file was read whole into shared bytes since the process
// started: tests see through it how often its bytes are read.
std::uint64_t g5r_file_image_reads();

// Reads a whole open file, at most maxBytes; false when it is larger or a
// read comes up short.
bool g5r_read_whole_file(std::FILE* file, std::uint64_t maxBytes, std::vector<std::uint8_t>& bytes);

// Assembles length bytes from extents of a file, in table order; false when
// an extent lies outside the file, the lengths disagree or a read is short.
bool g5r_read_extents(std::FILE* file, const std::vector<g5r_StreamExtent>& extents,
                      std::int32_t length, std::vector<std::uint8_t>& bytes);
