/*
 * Works out which CGM objects are shown, referenced or marked with role 2, and lists the cells
 * under an object. A single parser turns the show stream into key lists; its callers either set
 * every body to shown or hidden, or raise just the named objects and add their keys to the shared
 * CGM state. The marking functions change the reader's objects and link tables in place. Functions
 * that take no reader or stream use the current reader and the current container, so these have to
 * be set first.
 */
#include "kit/cgm/g5r_cgm_show.h"

#include <set>
#include <unordered_map>

#include "kit/cgm/g5r_cgm_reader.h"
#include "kit/cgm/g5r_cgm_state.h"
#include "kit/cgm/g5r_cgm_types.h"
#include "kit/v5/g5r_container.h"

using Pcatiav5r::Binary::BaseReader;

namespace {

constexpr std::int32_t kShowStreamType = 15;
// Every show stream holds these first lists; the later ones may be absent.
constexpr std::size_t kListsAlwaysThere = 3;

// A missing stream and a load that gives nothing both come back as null, and the callers do not
// tell them apart.
const std::vector<std::uint8_t>* ShowStreamBytes()
{
    g5r_ContainerStream* stream =
        g5r_container_find_stream(g5r_container_get_current(), kShowStreamType);
    return stream ? stream->load() : nullptr;
}

}  // namespace

int g5r_cgm_parse_show_stream(std::span<const std::uint8_t> stream, std::uint32_t objectCount,
                              g5r_ShowLists& out)
{
    out.lists.clear();
    out.whole = 0;
    // A cursor of its own: the record decoders' cursor and its byte order
    // are left untouched.
    BaseReader cursor;
    cursor.Init(stream);
    cursor.SetByteOrder(1);
    for (std::size_t list = 0; list < g5r_ShowLists::kMaxLists; ++list) {
        // From the fourth list on, running out of bytes exactly between lists is a normal end.
        // Earlier it falls through to the next test and fails, as do one to three stray bytes
        // after any list before the fifth. Bytes after the fifth list are not looked at.
        if (list >= kListsAlwaysThere && cursor.Remaining() == 0) break;
        if (cursor.Remaining() < 4) return 1;
        const std::uint32_t count = cursor.ReadUInt32();
        // Keeps a damaged count from reserving huge memory or reading past the end. With 10 bytes
        // left, 10 / 4 = 2, so a count of 3 is refused. Dividing the remainder avoids the overflow
        // that count * 4 could have, and the key loop needs no length test of its own.
        if (count > objectCount || count > cursor.Remaining() / 4) return 1;
        std::vector<std::uint32_t>& keys = out.lists.emplace_back();
        keys.reserve(count);
        for (std::uint32_t i = 0; i < count; ++i) {
            const std::uint32_t key = cursor.ReadUInt32();
            if (key > objectCount) return 1;
            keys.push_back(key);
        }
        // Counted only once all keys are in. A bad key in the second list leaves two entries in
        // lists but whole at 1.
        ++out.whole;
    }
    return 0;
}

int g5r_cgm_read_show_lists(g5r_ShowLists& out)
{
    out.lists.clear();
    const g5r_CgmReader* reader = g5r_current_cgm_reader();
    const std::vector<std::uint8_t>* payload = ShowStreamBytes();
    if (reader == nullptr || payload == nullptr) return -1;
    return g5r_cgm_parse_show_stream(*payload, reader->objectCount, out);
}

bool g5r_cgm_body_has_faces(const g5r_CgmReader& reader, std::int32_t key)
{
    const g5r_CgmObject* body = reader.FindObject(key);
    if (body == nullptr || body->type != g5r_CgmType::Body) return false;
    // Faces sit under lumps, volumes and shells; the walk visits each
    // object once, so a damaged table cannot make it loop.
    std::vector<std::int32_t> open(body->children.begin(), body->children.end());
    std::set<std::int32_t> seen(open.begin(), open.end());
    while (!open.empty()) {
        const g5r_CgmObject* object = reader.FindObject(open.back());
        open.pop_back();
        if (object == nullptr) continue;
        if (object->type == g5r_CgmType::Face) return true;
        // Only these three types are opened. A face inside a body nested in this one is therefore
        // not found, since the inner body is skipped.
        if (object->type != g5r_CgmType::Lump && object->type != g5r_CgmType::Volume &&
            object->type != g5r_CgmType::Shell)
            continue;
        for (const std::int32_t child : object->children) {
            if (seen.insert(child).second) open.push_back(child);
        }
    }
    return false;
}

int g5r_cgm_show_listed_bodies(g5r_CgmReader& reader)
{
    g5r_ShowLists read;
    const std::vector<std::uint8_t>* payload = ShowStreamBytes();
    // Damage in any list, even one that is not used below, gives up here before any visibility has
    // changed.
    if (payload == nullptr || g5r_cgm_parse_show_stream(*payload, reader.objectCount, read) != 0) {
        return 0;
    }
    const std::vector<std::uint32_t> shownKeys = read.Shown(reader.versionNumber);
    // Without this return an empty list would hide every body in the table.
    if (shownKeys.empty()) return 0;
    const std::set<std::uint32_t> listed(shownKeys.begin(), shownKeys.end());
    int shown = 0;
    for (const auto& object : reader.objects) {
        if (object->type != g5r_CgmType::Body) continue;
        // The sign test comes before the cast, which would turn -1 into 4294967295. With listed
        // keys 3, 7 and 7 and bodies 3 and 5 in the table, body 3 is shown, body 5 hidden and the
        // result is 1; keys that name no body add nothing.
        const bool named =
            object->key >= 0 && listed.count(static_cast<std::uint32_t>(object->key));
        object->visibility = named ? g5r_kCgmShown : g5r_kCgmHidden;
        shown += named ? 1 : 0;
    }
    return shown;
}

int g5r_cgm_read_show_stream(g5r_CgmReader& reader, std::span<const std::uint8_t> stream)
{
    g5r_ShowLists read;
    // The status is held back until the end, so keys read ahead of the damage still take effect.
    const int status = g5r_cgm_parse_show_stream(stream, reader.objectCount, read);
    auto& shown = g5r_cgm_state().shownKeys;
    // Takes the first three lists whatever the modeller version, unlike g5r_ShowLists::Shown. Keys
    // missing from the table are passed over, and shownKeys is added to without being cleared, so
    // a key named twice is entered twice.
    for (std::size_t list = 0; list < read.lists.size() && list < kListsAlwaysThere; ++list) {
        for (const std::uint32_t key : read.lists[list]) {
            const auto signedKey = static_cast<std::int32_t>(key);
            if (reader.FindObject(signedKey)) {
                reader.SetObjectHidden(signedKey, g5r_kCgmShown);
                shown.push_back(signedKey);
            }
        }
    }
    // Damage after the third list does not touch what this reading takes.
    return status != 0 && read.whole < kListsAlwaysThere ? 1 : 0;
}

int g5r_cgm_read_show_stream()
{
    g5r_CgmReader* reader = g5r_current_cgm_reader();
    if (!reader) {
        return 1;
    }
    const std::vector<std::uint8_t>* payload = ShowStreamBytes();
    if (!payload) {
        return 0;
    }
    return g5r_cgm_read_show_stream(*reader, *payload);
}

int g5r_cgm_mark_object_referenced(g5r_CgmReader& reader, std::int32_t key)
{
    // With this option on, nothing is looked up or marked, so even a key missing from the table
    // answers 1.
    if (g5r_cgm_all_objects_referenced()) {
        return 1;
    }
    g5r_CgmObject* object = reader.FindObject(key);
    if (!object) {
        return 0;
    }
    if (object->visibility == g5r_kCgmShown) {
        return 1;
    }
    object->visibility = g5r_kCgmReferenced;
    // Shells, wires and free vertices carry a state of their own in these link tables, which has
    // to follow the object's visibility. The loops do not stop at the first match, so repeated
    // links to the key are all updated.
    for (auto* table : {&reader.shells, &reader.wires, &reader.freeVertices}) {
        for (g5r_CgmLink& link : *table) {
            if (link.key == key) {
                link.state = g5r_kCgmReferenced;
            }
        }
    }
    return 1;
}

namespace {

// Bodies inside bodies are walked at most this deep; a damaged table could
// make a body its own descendant.
constexpr int kMaxBodyDepth = 32;

// walked: the least depth each body was walked from; a body reached again
// no higher up has nothing more to mark (a damaged table can share bodies
// between many parents).
void MarkTree(g5r_CgmReader& reader, g5r_CgmObject& object, int depth,
              std::unordered_map<const g5r_CgmObject*, int>& walked)
{
    // A shell is marked and ends the branch. A body is marked and opened down to depth 31; at 32
    // it is left alone, though a shell at that depth is still marked. Other types are neither
    // marked nor opened, so a shell below a lump is not reached from here.
    if (object.type == g5r_CgmType::Shell) {
        object.specRole = 2;
    } else if (object.type == g5r_CgmType::Body && depth < kMaxBodyDepth) {
        object.specRole = 2;
        const auto [at, first] = walked.try_emplace(&object, depth);
        if (!first) {
            // A body first met at depth 5 and again at depth 2 is walked again, because the depth
            // limit now lets the walk go three levels further below it. Met again at 5 or deeper,
            // it is skipped.
            if (at->second <= depth) return;
            at->second = depth;
        }
        for (const std::int32_t child : object.children) {
            if (g5r_CgmObject* below = reader.FindObject(child)) {
                MarkTree(reader, *below, depth + 1, walked);
            }
        }
    }
}

}  // namespace

int g5r_cgm_mark_object_tree(g5r_CgmReader& reader, std::int32_t key)
{
    g5r_CgmObject* object = reader.FindObject(key);
    if (!object) {
        return 0;
    }
    std::unordered_map<const g5r_CgmObject*, int> walked;
    MarkTree(reader, *object, 0, walked);
    return 1;
}

// The index is a position in the table, not a key, and pairs are added after whatever the list
// already holds. A child whose first child is a volume is replaced by that volume's children,
// numbered from 0; any other child with children stands for itself with ordinal 0. If child 40
// starts with a volume holding 50 and 51, and child 60 starts with a shell, the pairs added are
// {50, 0}, {51, 1} and {60, 0}. Unknown or childless children are left out.
g5r_CellList& g5r_cgm_copy_children(const g5r_CgmReader& reader, g5r_CellList& list,
                                    std::size_t index)
{
    if (index >= reader.objects.size()) {
        return list;
    }
    for (const std::int32_t childKey : reader.objects[index]->children) {
        const g5r_CgmObject* child = reader.FindObject(childKey);
        if (!child || child->children.empty()) {
            continue;
        }
        const g5r_CgmObject* first = reader.FindObject(child->children.front());
        if (!first || first->type != g5r_CgmType::Volume) {
            list.emplace_back(childKey, 0);
            continue;
        }
        for (std::size_t j = 0; j < first->children.size(); ++j) {
            list.emplace_back(first->children[j], static_cast<std::int32_t>(j));
        }
    }
    return list;
}
