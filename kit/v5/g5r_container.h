// The stream directory of a V5 document: numbered entries that are either
// storage nodes holding other entries or streams whose bytes come from a
// list of extents. Exactly one directory is current; every stream decoder
// of the document finds its streams in it by type, by id or by name.
#pragma once

#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class g5r_Container;

// Where part of a stream's payload lies in the file.
struct g5r_StreamExtent {
    std::uint32_t offset = 0;
    std::uint32_t length = 0;
};

class g5r_ContainerStream {
public:
    std::vector<std::uint8_t> payload;
    bool node = false;                     // holds sub-streams
    std::vector<std::int32_t> subStreams;  // ids of the entries this node holds
    std::int32_t id = 0;                   // changed only through InitForType
    std::int32_t parentId = 0;
    std::int32_t length = 0;       // payload bytes
    std::string name;              // the text before the first NUL
    std::int32_t streamType = -1;  // a BLOCK_* number
    std::vector<g5r_StreamExtent> extents;
    bool loaded = false;

    // The payload, read from the document file on first use; null when the
    // bytes cannot be read.
    const std::vector<std::uint8_t>* load();
    // Adopts a buffer as the payload.
    void TakePayload(std::vector<std::uint8_t>&& buffer);
    // Adopts a copy of the bytes as the payload.
    void SetPayload(std::span<const std::uint8_t> bytes);
    std::string GetName() const { return name; }

    int SubStreamCount() const { return static_cast<int>(subStreams.size()); }
    // The entry whose id is at position i of the sub-stream table.
    g5r_ContainerStream* GetSubStream(int i, const g5r_Container* directory) const;
    // The first sub-stream whose name equals the given one ignoring case.
    g5r_ContainerStream* FindSubStream(std::string_view name, const g5r_Container* directory) const;
    // Appends the id when the table lacks it and marks the entry as a node.
    void AddSubStream(std::int32_t subId);
    // Makes the entry a fresh stream of a type, numbered after the
    // directory's entries.
    void InitForType(std::int32_t type, std::int32_t parent, g5r_Container& directory);
};

class g5r_Container {
public:
    g5r_Container() = default;
    explicit g5r_Container(int slots) : entries_(slots > 0 ? static_cast<std::size_t>(slots) : 0) {}
    g5r_Container(const g5r_Container&) = delete;
    g5r_Container& operator=(const g5r_Container&) = delete;

    // A copy of every entry, payloads and id index included, that changes
    // apart from this one.
    std::unique_ptr<g5r_Container> Clone() const;

    int Count() const { return static_cast<int>(entries_.size()); }
    g5r_ContainerStream* At(int index) const;
    void SetEntry(int index, std::unique_ptr<g5r_ContainerStream> entry);
    g5r_ContainerStream& Append(std::unique_ptr<g5r_ContainerStream> entry);
    // Appends a stream of that name holding the buffer (loaded).
    g5r_ContainerStream& AddStream(std::string name, std::vector<std::uint8_t>&& payload);

    // The first entry, in directory order, with that id.
    g5r_ContainerStream* FindById(std::int32_t id) const;
    // The position of that entry, -1 when no entry has the id.
    int IndexOfId(std::int32_t id) const;
    // The position of an entry in the directory, -1 when it is not there.
    int IndexOf(const g5r_ContainerStream* entry) const;
    // An id that no entry has yet: the entry count when free, else one above
    // the highest id.
    std::int32_t FreshId() const;
    // Tells the id index that an entry's id changed.
    void NoteIdChange(const g5r_ContainerStream& entry, std::int32_t oldId);

    // The streams that the index streams took out of the data stream, by
    // entity key, so that reading the index again adds none twice.
    std::map<std::int32_t, std::int32_t> indexStreamIds;

private:
    void BuildIndex() const;

    std::vector<std::unique_ptr<g5r_ContainerStream>> entries_;
    mutable std::unordered_map<std::int32_t, int> byId_;
    mutable std::int32_t highestId_ = 0;
    mutable bool indexValid_ = false;
};

// Opening modes of g5r_container_open besides a stream type.
inline constexpr int g5r_kOpenFile = 1;
inline constexpr int g5r_kOpenWholeFile = 7;

// Opens a container and makes its directory current: mode 1 reads the file,
// mode 7 presents the whole file as one stream, any other mode opens the
// container held by the first stream of that type in the current directory.
// 0, or -1003 (nothing to open, not a V5 container), -1001 (damaged table of
// contents or directory), -1005 (extents outside the file or overlapping);
// g5r_container_last_error() then says what was wrong.
int g5r_container_open(std::FILE* file, int mode);
// The same over bytes in memory (mode 1 or 7).
int g5r_container_open_memory(std::span<const std::uint8_t> bytes, int mode);
const std::string& g5r_container_last_error();

// The opens of one small regular file (same device, inode, size and times)
// share its parse until this is called at the end of a read session: each
// open gets its own copy of the directory as it was parsed, and a failed
// parse is not kept. Opens of memory, of other streams and of a whole file
// as one stream are not shared.
void g5r_container_forget_parses();
// How many containers were parsed from bytes since the process started:
// tests see through it whether an open reused a parse.
std::uint64_t g5r_container_parses();
// A file changed less than this before its parse (2 s) may be rewritten
// without its stamp changing, so its parse is not shared; tests that write
// their files set 0. The time set before.
std::int64_t g5r_container_set_parse_settle_time(std::int64_t nanoseconds);

// Frees the current directory and leaves none current; 0. Every reader
// aimed into the freed payloads (the shared g5r_reader among them) is reset.
int g5r_container_free_all();
g5r_Container* g5r_container_get_current();
// Makes a directory opened earlier current again: 0, or 1 for null.
int g5r_container_set_current(g5r_Container* directory);
// Adopts a directory and makes it current: 0, or 1 for null.
int g5r_container_set_current(std::unique_ptr<g5r_Container> directory);
int g5r_container_stream_count();
std::unique_ptr<g5r_Container> g5r_container_new(int count);

// A nested open: remembers the current directory; when the scope ends, a
// directory made current inside it is freed and the remembered one is
// current again, unless Keep() was called.
class g5r_DirectoryScope {
public:
    g5r_DirectoryScope();
    ~g5r_DirectoryScope();
    g5r_DirectoryScope(const g5r_DirectoryScope&) = delete;
    g5r_DirectoryScope& operator=(const g5r_DirectoryScope&) = delete;

    // Leaves the directory current now as it is when the scope ends.
    void Keep() { kept_ = true; }
    g5r_Container* Previous() const { return previous_; }

private:
    g5r_Container* previous_;
    bool kept_ = false;
};

g5r_ContainerStream* g5r_container_find_stream(const g5r_Container* directory, std::int32_t type);
g5r_ContainerStream* g5r_container_find_stream_in_tree(const g5r_Container* directory,
                                                       std::int32_t type,
                                                       g5r_ContainerStream* start);
g5r_ContainerStream* g5r_container_find_stream_by_id(const g5r_Container* directory,
                                                     std::int32_t id);
g5r_ContainerStream* g5r_container_find_parent_stream(const g5r_Container* directory,
                                                      const g5r_ContainerStream* entry);
void g5r_container_collect_streams_of_type(const g5r_Container* directory, std::int32_t type,
                                           std::vector<g5r_ContainerStream*>& table);
