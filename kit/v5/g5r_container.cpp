/*
 * Implements a document's stream directory: entries are addressed by position, by id or by walking
 * the sub-stream tree, and their payloads are read from the document file when first asked for.
 * Sub-streams and parents are stored as ids, so following them goes through an id index that is
 * built lazily and checked on a hit. The shared V5 state owns the adopted directories and points
 * at the current one. Freeing the current directory first drops the reader, services and stream
 * sets that depend on it, and a scope object uses this to undo a nested open.
 */
#include "kit/v5/g5r_container.h"

#include <algorithm>
#include <climits>

#include "kit/v5/g5r_base_reader.h"
#include "kit/v5/g5r_byte_source.h"
#include "kit/v5/g5r_text.h"
#include "kit/v5/g5r_v4_services.h"
#include "kit/v5/g5r_v5_state.h"

namespace {

// Stream lengths are signed 32-bit, so a size above INT32_MAX throws instead of wrapping to a
// negative length.
std::int32_t LengthOf(std::size_t size)
{
    if (size > INT32_MAX) {
        Pcatiav5r::Binary::g5r_throw_read_error("V5 container: a stream of %zu bytes is too large",
                                                size);
    }
    return static_cast<std::int32_t>(size);
}

}  // namespace

// The extents refer to the document file held in the V5 state, so that file must be the one they
// were read from. An entry of length 0 gives an empty payload, not null. A failed read leaves
// loaded false, so the next call tries again.
const std::vector<std::uint8_t>* g5r_ContainerStream::load()
{
    if (loaded) {
        return &payload;
    }
    if (length != 0) {
        std::vector<std::uint8_t> bytes;
        if (!g5r_read_extents(g5r_v5_state().docFile, extents, length, bytes)) {
            return nullptr;
        }
        payload = std::move(bytes);
    }
    loaded = true;
    return &payload;
}

void g5r_ContainerStream::TakePayload(std::vector<std::uint8_t>&& buffer)
{
    // Measured before the move: if the size is refused, the entry keeps its old payload and
    // length.
    length = LengthOf(buffer.size());
    payload = std::move(buffer);
    // Stops load() from replacing the adopted bytes with those of the extents, which stay as they
    // were.
    loaded = true;
}

void g5r_ContainerStream::SetPayload(std::span<const std::uint8_t> bytes)
{
    TakePayload(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
}

g5r_ContainerStream* g5r_ContainerStream::GetSubStream(int i, const g5r_Container* directory) const
{
    if (!directory || i < 0 || i >= SubStreamCount()) {
        return nullptr;
    }
    // The table holds ids, not positions, so the result is also null when no entry carries the id.
    return directory->FindById(subStreams[i]);
}

g5r_ContainerStream* g5r_ContainerStream::FindSubStream(std::string_view wanted,
                                                        const g5r_Container* directory) const
{
    if (wanted.empty() || !directory) {
        return nullptr;
    }
    for (std::int32_t subId : subStreams) {
        g5r_ContainerStream* sub = directory->FindById(subId);
        // An id that leads to no entry is skipped, and the search goes on with the next one.
        if (sub && g5r_equal_nocase(sub->name, wanted)) {
            return sub;
        }
    }
    return nullptr;
}

void g5r_ContainerStream::AddSubStream(std::int32_t subId)
{
    if (std::find(subStreams.begin(), subStreams.end(), subId) == subStreams.end()) {
        subStreams.push_back(subId);
    }
    // Set even when the id was already listed.
    node = true;
}

// Keeps the payload, name and length; only identity, type and relations start afresh. For an entry
// just appended with id 0 after entries 1 to 5, the count is 6 and id 6 is free, so it becomes 6.
void g5r_ContainerStream::InitForType(std::int32_t type, std::int32_t parent,
                                      g5r_Container& directory)
{
    parentId = parent;
    subStreams.clear();
    node = false;
    const std::int32_t oldId = id;
    id = directory.FreshId();
    streamType = type;
    // Must follow the assignment of the new id, because the index reads it from the entry.
    directory.NoteIdChange(*this, oldId);
}

std::unique_ptr<g5r_Container> g5r_Container::Clone() const
{
    auto copy = std::make_unique<g5r_Container>();
    copy->entries_.reserve(entries_.size());
    for (const auto& entry : entries_) {
        // Empty slots are copied as empty slots, which keeps every position equal to the
        // original's.
        copy->entries_.push_back(entry ? std::make_unique<g5r_ContainerStream>(*entry) : nullptr);
    }
    copy->indexStreamIds = indexStreamIds;
    // Positions are the same, so the index is valid for the copy as it is.
    copy->byId_ = byId_;
    copy->highestId_ = highestId_;
    copy->indexValid_ = indexValid_;
    return copy;
}

g5r_ContainerStream* g5r_Container::At(int index) const
{
    if (index < 0 || index >= Count()) {
        return nullptr;
    }
    return entries_[index].get();
}

// An index out of range changes nothing, and the entry passed in is destroyed. Replacing a slot
// destroys its former entry, so pointers to that one end here.
void g5r_Container::SetEntry(int index, std::unique_ptr<g5r_ContainerStream> entry)
{
    if (index >= 0 && index < Count()) {
        entries_[index] = std::move(entry);
        indexValid_ = false;
    }
}

// The entry must not be null. Streams are held by pointer, so growing the table moves none of them
// and earlier references stay valid.
g5r_ContainerStream& g5r_Container::Append(std::unique_ptr<g5r_ContainerStream> entry)
{
    entries_.push_back(std::move(entry));
    g5r_ContainerStream& added = *entries_.back();
    if (indexValid_) {
        // Does nothing when the id is already indexed, so the earlier entry remains the one found.
        byId_.emplace(added.id, Count() - 1);
        highestId_ = std::max(highestId_, added.id);
    }
    return added;
}

void g5r_Container::NoteIdChange(const g5r_ContainerStream& entry, std::int32_t oldId)
{
    if (!indexValid_) {
        return;
    }
    const int last = Count() - 1;
    // An entry being renumbered is often the last one, just appended; testing it first saves the
    // linear search.
    const int index = last >= 0 && entries_[last].get() == &entry ? last : IndexOf(&entry);
    const auto old = byId_.find(oldId);
    if (index < 0 || (old != byId_.end() && old->second == index)) {
        // Another entry may share the old id: rebuild on the next look-up.
        indexValid_ = false;
        return;
    }
    byId_.emplace(entry.id, index);
    highestId_ = std::max(highestId_, entry.id);
}

// The new entry has id 0 and type -1 until the caller sets them.
g5r_ContainerStream& g5r_Container::AddStream(std::string name, std::vector<std::uint8_t>&& payload)
{
    auto entry = std::make_unique<g5r_ContainerStream>();
    entry->name = std::move(name);
    entry->TakePayload(std::move(payload));
    return Append(std::move(entry));
}

// Const because look-ups call it; the index members are mutable. The highest id starts from 0, so
// negative ids never lower it.
void g5r_Container::BuildIndex() const
{
    byId_.clear();
    highestId_ = 0;
    for (int i = 0; i < Count(); ++i) {
        if (entries_[i]) {
            byId_.emplace(entries_[i]->id, i);  // keeps the first entry of an id
            highestId_ = std::max(highestId_, entries_[i]->id);
        }
    }
    indexValid_ = true;
}

// A hit is checked against the entry itself, but a miss is taken as final. This is why an id has
// to be changed through InitForType, which reports the change.
int g5r_Container::IndexOfId(std::int32_t id) const
{
    if (!indexValid_) {
        BuildIndex();
    }
    const auto found = byId_.find(id);
    if (found == byId_.end()) {
        return -1;
    }
    const g5r_ContainerStream* entry = entries_[found->second].get();
    if (!entry || entry->id != id) {
        // An id changed behind the index's back: look again from scratch.
        BuildIndex();
        const auto again = byId_.find(id);
        return again == byId_.end() ? -1 : again->second;
    }
    return found->second;
}

g5r_ContainerStream* g5r_Container::FindById(std::int32_t id) const
{
    const int index = IndexOfId(id);
    return index < 0 ? nullptr : entries_[static_cast<std::size_t>(index)].get();
}

int g5r_Container::IndexOf(const g5r_ContainerStream* entry) const
{
    for (int i = 0; i < Count(); ++i) {
        if (entries_[i].get() == entry) {
            return i;
        }
    }
    return -1;
}

std::int32_t g5r_Container::FreshId() const
{
    const std::int32_t count = Count();
    // This look-up also builds the index if needed, which makes highestId_ current for the
    // fallback below. With ids 1 to 5 and five entries, 5 is taken and the result is 6.
    if (!FindById(count)) {
        return count;
    }
    // Adding one to INT32_MAX would overflow a signed integer.
    return highestId_ == INT32_MAX ? INT32_MIN : highestId_ + 1;
}

// Refers to the shared state's own string, so the text changes with the next open; copy it to keep
// it.
const std::string& g5r_container_last_error() { return g5r_v5_state().lastError; }

namespace {

// Whether a reader's window lies in one of the directory's payloads.
bool AimedInto(const Pcatiav5r::Binary::BaseReader& reader, const g5r_Container& directory)
{
    const std::uint8_t* begin = reader.Begin();
    if (!begin) {
        return false;
    }
    // Compared as integers, since ordering pointers into different buffers has no specified
    // result.
    const auto address = reinterpret_cast<std::uintptr_t>(begin);
    for (int i = 0; i < directory.Count(); ++i) {
        const g5r_ContainerStream* entry = directory.At(i);
        if (!entry || entry->payload.empty()) {
            continue;
        }
        const auto first = reinterpret_cast<std::uintptr_t>(entry->payload.data());
        // The end counts as inside: for a 10-byte payload at address 1000, 1000 to 1010 match.
        // Testing address >= first beforehand keeps the subtraction from wrapping.
        if (address >= first && address - first <= entry->payload.size()) {
            return true;
        }
    }
    return false;
}

}  // namespace

// The order matters: whatever refers to the directory is let go while it still exists, and only
// then is it destroyed. Services and stream sets are dropped only when they belong to this
// directory, so those of an outer one survive a nested open. With no current directory it still
// returns 0.
int g5r_container_free_all()
{
    auto& state = g5r_v5_state();
    g5r_Container* directory = state.current;
    if (directory && AimedInto(state.reader, *directory)) {
        state.reader.Reset();
    }
    if (directory && g5r_v4_services_part_directory() == directory) {
        g5r_v4_services_free();
    }
    if (directory && state.streamSetsDirectory == directory) {
        state.streamSets.reset();
        state.streamSetsDirectory = nullptr;
    }
    // Destroys the directory only if the state owns it.
    std::erase_if(state.directories, [directory](const std::unique_ptr<g5r_Container>& owned) {
        return owned.get() == directory;
    });
    state.current = nullptr;
    return 0;
}

g5r_Container* g5r_container_get_current() { return g5r_v5_state().current; }

g5r_DirectoryScope::g5r_DirectoryScope() : previous_(g5r_container_get_current()) {}

// If the current directory is still the remembered one, nothing is freed. The remembered directory
// must outlive the scope, as only its pointer is held.
g5r_DirectoryScope::~g5r_DirectoryScope()
{
    if (kept_) {
        return;
    }
    if (g5r_container_get_current() != previous_) {
        g5r_container_free_all();
    }
    if (previous_) {
        g5r_container_set_current(previous_);
    }
}

// Takes no ownership and frees nothing; the directory must stay alive while it is current.
int g5r_container_set_current(g5r_Container* directory)
{
    if (!directory) {
        return 1;
    }
    g5r_v5_state().current = directory;
    return 0;
}

int g5r_container_set_current(std::unique_ptr<g5r_Container> directory)
{
    if (!directory) {
        return 1;
    }
    auto& state = g5r_v5_state();
    // The pointer is taken before the move empties the unique_ptr. The former current directory
    // stays in the owned list, so a nested open can return to it.
    state.current = directory.get();
    state.directories.push_back(std::move(directory));
    return 0;
}

int g5r_container_stream_count()
{
    const g5r_Container* directory = g5r_container_get_current();
    // Empty slots are counted too.
    return directory ? directory->Count() : 0;
}

// The slots are null until SetEntry fills them; a count of zero or less gives an empty directory.
std::unique_ptr<g5r_Container> g5r_container_new(int count)
{
    return std::make_unique<g5r_Container>(count);
}

namespace {

// Depth first from the entry at start (a position in the directory, or -1
// for an entry outside it), a node before its sub-streams; each entry is
// searched once, so a sub-stream relation that is not a tree cannot loop.
g5r_ContainerStream* FindInTree(const g5r_Container& directory, std::int32_t type,
                                g5r_ContainerStream* start, int startIndex)
{
    // The start itself may be the match, even when it lies outside the directory.
    if (start->streamType == type) {
        return start;
    }
    std::vector<bool> seen(static_cast<std::size_t>(directory.Count()), false);
    if (startIndex >= 0) {
        seen[static_cast<std::size_t>(startIndex)] = true;
    }
    std::vector<int> pending;
    const auto push_subs = [&](const g5r_ContainerStream& entry) {
        // Pushed in reverse because the stack gives back the last one first: for sub-streams 4 and
        // 7, 4 and everything below it are searched before 7.
        for (auto it = entry.subStreams.rbegin(); it != entry.subStreams.rend(); ++it) {
            const int index = directory.IndexOfId(*it);
            if (index >= 0) {
                pending.push_back(index);
            }
        }
    };
    push_subs(*start);
    while (!pending.empty()) {
        const auto index = static_cast<std::size_t>(pending.back());
        pending.pop_back();
        // Marked when taken off the stack, not when pushed, so an entry listed by several nodes
        // may wait there more than once.
        if (seen[index]) {
            continue;
        }
        seen[index] = true;
        g5r_ContainerStream* entry = directory.At(static_cast<int>(index));
        if (entry->streamType == type) {
            return entry;
        }
        push_subs(*entry);
    }
    return nullptr;
}

}  // namespace

// A start that is not in the directory is accepted: its position is -1, and its sub-stream ids are
// still looked up in this directory.
g5r_ContainerStream* g5r_container_find_stream_in_tree(const g5r_Container* directory,
                                                       std::int32_t type,
                                                       g5r_ContainerStream* start)
{
    if (!directory || !start) {
        return nullptr;
    }
    return FindInTree(*directory, type, start, directory->IndexOf(start));
}

// Searches only the tree below the first entry that has a type. A stream which that tree does not
// reach is not found, even if its type matches; g5r_container_collect_streams_of_type scans all
// entries instead.
g5r_ContainerStream* g5r_container_find_stream(const g5r_Container* directory, std::int32_t type)
{
    if (!directory) {
        return nullptr;
    }
    for (int i = 0; i < directory->Count(); ++i) {
        g5r_ContainerStream* entry = directory->At(i);
        if (entry && entry->streamType != -1) {
            return FindInTree(*directory, type, entry, i);
        }
    }
    return nullptr;
}

g5r_ContainerStream* g5r_container_find_stream_by_id(const g5r_Container* directory,
                                                     std::int32_t id)
{
    return directory ? directory->FindById(id) : nullptr;
}

g5r_ContainerStream* g5r_container_find_parent_stream(const g5r_Container* directory,
                                                      const g5r_ContainerStream* entry)
{
    if (!directory || !entry) {
        return nullptr;
    }
    // Null when no entry carries the parent id.
    return directory->FindById(entry->parentId);
}

// Goes by directory order and ignores the tree. The table is emptied first, so a null directory
// leaves it empty. The pointers belong to the directory and end with it.
void g5r_container_collect_streams_of_type(const g5r_Container* directory, std::int32_t type,
                                           std::vector<g5r_ContainerStream*>& table)
{
    table.clear();
    if (!directory) {
        return;
    }
    for (int i = 0; i < directory->Count(); ++i) {
        g5r_ContainerStream* entry = directory->At(i);
        if (entry && entry->streamType == type) {
            table.push_back(entry);
        }
    }
}
