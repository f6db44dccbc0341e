// Which CGM objects are seen: the show stream of old documents, the marks
// features put on the objects they consume, and the cell lists under a body.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

class g5r_CgmReader;

// The key lists of a show stream, each `count | 32-bit keys`, little-endian
// whatever the CGM stream's order. Parts of R19 on write five, the first
// naming every object CATIA shows; parts of R11 to R18 name the shown
// objects in the second and third (the reference planes there), and leave
// the first empty or put a sketch's wire in it. Older streams may end after
// the third.
struct g5r_ShowLists {
    static constexpr std::size_t kMaxLists = 5;
    // The first modeller version whose first list is the shown one.
    static constexpr std::int32_t kFirstListFrom = 19;
    // In order; after a failed read the last may hold only the keys read
    // before the failure.
    std::vector<std::vector<std::uint32_t>> lists;
    std::size_t whole = 0;  // lists read whole
    // The keys of the objects shown in a geometry stream of this modeller
    // version; empty when the stream stopped before its lists.
    std::vector<std::uint32_t> Shown(std::int32_t modellerVersion) const
    {
        if (modellerVersion >= kFirstListFrom) {
            return lists.empty() ? std::vector<std::uint32_t>{} : lists[0];
        }
        std::vector<std::uint32_t> keys;
        for (std::size_t at = 1; at < 3 && at < lists.size(); ++at) {
            keys.insert(keys.end(), lists[at].begin(), lists[at].end());
        }
        return keys;
    }
};

// Reads the lists of a show stream whose keys are at most objectCount: 0,
// or 1 when a count or key is above it, when a list is cut short or when
// fewer than three lists are there; what was read before stays in out.
int g5r_cgm_parse_show_stream(std::span<const std::uint8_t> stream, std::uint32_t objectCount,
                              g5r_ShowLists& out);
// The same on the show stream (type 15) of the current container with the
// current reader's object count: 0, 1 unreadable, -1 when there is no
// stream or no current reader.
int g5r_cgm_read_show_lists(g5r_ShowLists& out);

// The bodies (type 500) holding at least one face, the form CATIA gives a
// solid or a surface; wireframe and empty bodies are not among them.
bool g5r_cgm_body_has_faces(const g5r_CgmReader& reader, std::int32_t key);

// For a part read without its feature tree: when the show stream reads and
// its first list names objects, every body it names is shown and every
// other body of the table hidden; the number of bodies shown. 0 (no state
// changed) when the stream is absent, does not read or its first list is
// empty.
int g5r_cgm_show_listed_bodies(g5r_CgmReader& reader);

// Shows every object of the table the first three key lists name (the
// reading of streams of modeller versions below 7, which list nothing
// else). 0, or 1 when a count or key is above the object count or the
// stream ends early; the states set before stay.
int g5r_cgm_read_show_stream(g5r_CgmReader& reader, std::span<const std::uint8_t> stream);
// The same on the show stream (type 15) of the current container; 1 when
// there is no current reader. A missing show stream shows nothing and is 0.
int g5r_cgm_read_show_stream();

// 1, or 0 for a key not in the table. Shown objects stay shown.
int g5r_cgm_mark_object_referenced(g5r_CgmReader& reader, std::int32_t key);
// Annotation-plane geometry: role 2 on a shell, or on a body and its shells.
int g5r_cgm_mark_object_tree(g5r_CgmReader& reader, std::int32_t key);

// {key, ordinal} pairs of the cells under the object at a table index.
using g5r_CellList = std::vector<std::pair<std::int32_t, std::int32_t>>;
g5r_CellList& g5r_cgm_copy_children(const g5r_CgmReader& reader, g5r_CellList& list,
                                    std::size_t index);
