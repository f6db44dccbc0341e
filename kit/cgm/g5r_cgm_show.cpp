#include "kit/cgm/g5r_cgm_show.h"

#include "kit/cgm/g5r_cgm_reader.h"
#include "kit/cgm/g5r_cgm_state.h"
#include "kit/cgm/g5r_cgm_types.h"
#include "kit/v5/g5r_container.h"

using Pcatiav5r::Binary::BaseReader;

namespace {

constexpr std::int32_t kShowStreamType = 15;

}  // namespace

int g5r_cgm_read_show_stream(g5r_CgmReader& reader, std::span<const std::uint8_t> stream)
{
    // A cursor of its own: the record decoders' cursor and its byte order
    // are left untouched.
    BaseReader cursor;
    cursor.Init(stream);
    cursor.SetByteOrder(1);
    auto& shown = g5r_cgm_state().shownKeys;
    for (int list = 0; list < 3; ++list) {
        if (cursor.Remaining() < 4) {
            return 1;
        }
        const std::uint32_t count = cursor.ReadUInt32();
        if (count > reader.objectCount || count > cursor.Remaining() / 4) {
            return 1;
        }
        for (std::uint32_t i = 0; i < count; ++i) {
            const std::uint32_t key = cursor.ReadUInt32();
            if (key > reader.objectCount) {
                return 1;
            }
            const auto signedKey = static_cast<std::int32_t>(key);
            if (reader.FindObject(signedKey)) {
                reader.SetObjectHidden(signedKey, g5r_kCgmShown);
                shown.push_back(signedKey);
            }
        }
    }
    return 0;
}

int g5r_cgm_read_show_stream()
{
    g5r_CgmReader* reader = g5r_current_cgm_reader();
    if (!reader) {
        return 1;
    }
    g5r_ContainerStream* stream =
        g5r_container_find_stream(g5r_container_get_current(), kShowStreamType);
    const std::vector<std::uint8_t>* payload = stream ? stream->load() : nullptr;
    if (!payload) {
        return 0;
    }
    return g5r_cgm_read_show_stream(*reader, *payload);
}

int g5r_cgm_mark_object_referenced(g5r_CgmReader& reader, std::int32_t key)
{
    if (g5r_cgm_state().referenceMarkingOff == 1) {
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

void MarkTree(g5r_CgmReader& reader, g5r_CgmObject& object, int depth)
{
    if (object.type == g5r_CgmType::Shell) {
        object.specRole = 2;
    } else if (object.type == g5r_CgmType::Body && depth < kMaxBodyDepth) {
        object.specRole = 2;
        for (const std::int32_t child : object.children) {
            if (g5r_CgmObject* below = reader.FindObject(child)) {
                MarkTree(reader, *below, depth + 1);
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
    MarkTree(reader, *object, 0);
    return 1;
}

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
