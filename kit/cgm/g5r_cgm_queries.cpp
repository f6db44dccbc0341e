/*
 * Answers lookups on the current reader's objects and builds the per-part lists that some of them
 * depend on. g5r_cgm_scan_part_lists walks the object table once and fills the reader's bodies,
 * wires, shells, free vertices and owners. The body selection and the listed-body tests read that
 * body list, so before the scan they find nothing. The free functions without a reader parameter
 * go through g5r_current_cgm_reader and give an empty or negative answer when there is none.
 */
#include "kit/cgm/g5r_cgm_queries.h"

#include <algorithm>
#include <string>
#include <vector>

#include "kit/cgm/g5r_cgm_object_table.h"
#include "kit/cgm/g5r_cgm_show.h"
#include "kit/cgm/g5r_cgm_state.h"
#include "kit/cgm/g5r_cgm_types.h"
#include "kit/model/kit_read_options.h"
#include "kit/records/st_base_records.h"
#include "kit/records/st_curve_records.h"
#include "kit/records/st_surface_records.h"
#include "kit/v5/g5r_doc_context.h"

// Returns 1 with out set, or 0 with out null when the object is null, the index is out of range or
// the child key has no filled record.
int g5r_CgmReader::GetChildObject(const g5r_CgmObject* object, std::int32_t index,
                                  g5r_CgmObject*& out) const
{
    out = nullptr;
    if (object == nullptr || index < 0 || static_cast<std::size_t>(index) >= object->children.size())
        return 0;
    out = FindObject(object->children[static_cast<std::size_t>(index)]);
    return out != nullptr ? 1 : 0;
}

g5r_CgmGraphicValues* g5r_CgmReader::GetObjectProps(std::size_t index) const
{
    // Callers take the index from the table; a wrong one answers none.
    return index < objects.size() ? objects[index]->graphics.get() : nullptr;
}

g5r_CgmObject* g5r_cgm_find_object(std::int32_t key)
{
    const g5r_CgmReader* reader = g5r_current_cgm_reader();
    return reader != nullptr ? reader->FindObject(key) : nullptr;
}

std::int32_t g5r_cgm_get_object_key(std::int32_t index)
{
    const g5r_CgmReader* reader = g5r_current_cgm_reader();
    if (reader == nullptr || index < 0 || static_cast<std::size_t>(index) >= reader->objects.size())
        return -1;
    return reader->objects[static_cast<std::size_t>(index)]->key;
}

Kit_string g5r_cgm_object_name(std::int32_t key)
{
    const g5r_CgmObject* object = g5r_cgm_find_object(key);
    return object != nullptr ? Kit_string(object->name.c_str()) : Kit_string();
}

namespace {

// Roles come from the feature-tree data: before it is read they mean nothing.
bool HasRole(std::int32_t key, std::int32_t role)
{
    if (!g5r_doc_get_spec_available()) return false;
    const g5r_CgmObject* object = g5r_cgm_find_object(key);
    return object != nullptr && object->specRole == role;
}

bool Listed(std::int32_t key)
{
    const g5r_CgmReader* reader = g5r_current_cgm_reader();
    return reader != nullptr &&
           std::any_of(reader->bodies.begin(), reader->bodies.end(),
                       [key](const g5r_CgmLink& body) { return body.key == key; });
}

}  // namespace

bool g5r_cgm_is_axis_system_object(std::int32_t key) { return HasRole(key, 1); }

bool g5r_cgm_object_spec_role_is_2(std::int32_t key) { return HasRole(key, 2); }

// n counts only the bodies that are read, not positions in the list. With shown, hidden, shown and
// hidden bodies left out, n = 1 gives the third entry and n = 2 gives -1005. On failure out and
// the current object are left as they were.
int g5r_cgm_select_listed_body(std::int32_t n, g5r_CgmLink& out)
{
    constexpr int kOutOfRange = -1005;
    const g5r_CgmReader* reader = g5r_current_cgm_reader();
    if (reader == nullptr || n < 0 || static_cast<std::size_t>(n) >= reader->bodies.size())
        return kOutOfRange;
    const bool hiddenToo = Kit_ReadOptions::GetHiddenEntitiesMode() >= 0;
    std::int32_t eligible = 0;
    for (const g5r_CgmLink& body : reader->bodies) {
        const bool read =
            body.state == g5r_kCgmShown || (hiddenToo && body.state == g5r_kCgmHidden);
        // The short circuit matters: a body that is not read must not advance eligible.
        if (!read || eligible++ != n) continue;
        out = body;
        g5r_cgm_set_current_object(body.key);
        return 0;
    }
    return kOutOfRange;
}

bool g5r_cgm_listed_body_is_axis_system(const g5r_CgmLink& body)
{
    return Listed(body.key) && HasRole(body.key, 1);
}

bool g5r_cgm_listed_object_spec_role_is_2(std::int32_t key) { return Listed(key) && HasRole(key, 2); }

bool g5r_cgm_listed_object_spec_role_is_3(std::int32_t key) { return Listed(key) && HasRole(key, 3); }

namespace {

void AxisSystemName(g5r_CgmReader& reader, const g5r_CgmObject& shell)
{
    if (!shell.name.empty()) {
        reader.axisSystemNames.push_back(shell.name);
        return;
    }
    std::u16string name = u"Axis_n\u00b0 ";
    // The digits are ASCII, so widening them one by one is enough: an unnamed shell with key 42
    // becomes "Axis_n° 42".
    for (const char digit : std::to_string(shell.key)) name += static_cast<char16_t>(digit);
    reader.axisSystemNames.push_back(name);
}

}  // namespace

void g5r_cgm_scan_part_lists(g5r_CgmReader& reader, int translateAgain, int hiddenMode)
{
    // Only the counter starts afresh; the lists and axisSystemNames are appended to, so a second
    // run would duplicate their entries.
    reader.axisSystemCounter = 0;
    for (std::size_t index = 0; index < reader.objects.size(); ++index) {
        const g5r_CgmObject& object = *reader.objects[index];
        const bool body = object.type == g5r_CgmType::Body;
        bool scanned = false;
        if (body) {
            // Each body is listed with its state, even one whose children are not scanned below.
            reader.bodies.push_back({object.key, object.visibility});
            scanned = object.visibility == g5r_kCgmShown || object.visibility == g5r_kCgmHidden ||
                      translateAgain != 1;
        }
        // An axis system is scanned whatever its type and state.
        if (object.specRole == 1) scanned = true;
        if (!scanned) continue;
        // Read when the object's turn comes, so an axis-system object that an earlier parent
        // already listed passes on the state it took from that parent, not its original one.
        const std::uint8_t state = object.visibility;
        g5r_CellList children;
        g5r_cgm_copy_children(reader, children, index);
        for (const auto& [key, position] : children) {
            if (key == -1) continue;
            g5r_CgmObject* child = reader.FindObject(key);
            if (child == nullptr) continue;
            // The child's type picks the list; children of other types keep their own state and
            // get no owner.
            std::vector<g5r_CgmLink>* list = nullptr;
            if (child->type == g5r_CgmType::Wire) list = &reader.wires;
            if (child->type == g5r_CgmType::Shell) list = &reader.shells;
            if (child->type == g5r_CgmType::VertexInVolume) list = &reader.freeVertices;
            if (list == nullptr) continue;
            list->push_back({key, state});
            if (hiddenMode == 1) g5r_cgm_spec_table().ShowGraphicProps(key);
            if (child->type == g5r_CgmType::Shell && child->specRole == 1) {
                AxisSystemName(reader, *child);
                ++reader.axisSystemCounter;
            }
            child->visibility = state;
            // The owner is whatever object was scanned, which for an axis system need not be a
            // body. A child reached from two scanned parents is listed twice, and the later parent
            // sets its final owner and state.
            reader.bodyOfObject[key] = object.key;
        }
    }
}

int g5r_cgm_mark_owner_records(std::int32_t owner, std::int32_t kind, void* record,
                               int translateAgain)
{
    constexpr int kUnspecified = -1001;
    constexpr std::int32_t kConsumedLayer = 999;
    if (owner <= 0) return kUnspecified;
    const g5r_CgmObject* object = g5r_cgm_find_object(owner);
    if (object == nullptr) return kUnspecified;
    // The owner is checked before this point, so a null record still gives -1001 for an unknown
    // owner and 0 for a known one.
    if (record == nullptr || translateAgain == 1 || object->visibility != g5r_kCgmReferenced)
        return 0;
    // kind alone decides the cast, so it must match the real type of record; a mismatch would
    // write the layer through the wrong structure.
    if (kind == 37) static_cast<St_direction*>(record)->header.layer = kConsumedLayer;
    if (kind == 120) static_cast<St_curve_entity*>(record)->header.layer = kConsumedLayer;
    if (kind == 222) static_cast<St_curve_bounded_surface*>(record)->header.layer = kConsumedLayer;
    return 0;
}
