/*
 * Walks a body object downwards and fills one record per level: a set is named after its object's
 * key, given room for its children, and filled by the readers of the level below. ReadSet does
 * this for bodies, lumps and volumes, whose visitors pick the child types to add; shells and wires
 * loop over their children themselves and drop those that do not read. A members array is sized
 * once from the child count, with count as the fill position, so allocation must come before the
 * first addition. Points end the walk, their coordinates copied into a record only after a
 * successful read.
 */
#include "kit/cgm/g5r_cgm_record_topology.h"

#include <cstdio>

#include "kit/cgm/g5r_cgm_reader.h"
#include "kit/cgm/g5r_cgm_record_edges.h"
#include "kit/cgm/g5r_cgm_record_face.h"
#include "kit/cgm/g5r_cgm_record_face_parts.h"
#include "kit/cgm/g5r_cgm_record_points.h"
#include "kit/cgm/g5r_cgm_state.h"
#include "kit/cgm/g5r_cgm_types.h"
#include "kit/model/kit_read_options.h"
#include "kit/records/st_composite.h"
#include "kit/records/st_constructors.h"
#include "kit/records/st_header.h"
#include "kit/records/st_kind_table.h"
#include "kit/records/st_surface_bspline.h"
#include "kit/spec/g5r_corresp_reader.h"

namespace {

void Name(St_kind262* set, const char* format, std::int32_t key)
{
    std::snprintf(set->text, sizeof set->text, format, key);
    set->flag1 = 1;
}

// Room for every child; filled in child order by the accepted types.
void Allocate(St_kind262* set, std::int32_t children)
{
    // The array has one slot per child while count restarts at 0, so slots of skipped children
    // stay unused at the end and count, not the child total, says how many members are valid.
    set->count = 0;
    set->members = children > 0 ? st_new_ptr_array<St_kind_select>(children) : nullptr;
}

// Does not check for room: a visitor may add at most one member per child, after Allocate. The
// kind must match the record behind item, since item is untyped and kind is all that tells a later
// reader or free what it points to.
void Add(St_kind262* set, std::int32_t kind, void* item)
{
    St_kind_select* member = st_new_surface_entity();
    member->kind = kind;
    member->item = item;
    set->members[set->count++] = member;
}

St_kind262* NewSet() { return st_new_kind262(); }

// The set's children of the accepted types, each read by its reader.
template <class Visit>
int ReadSet(g5r_CgmReader& reader, std::int32_t key, St_kind262* set, const char* format,
            std::int32_t type, Visit visit)
{
    // The name is set before the type is tested, so an object of another type still gives 0 with a
    // named set, its count and members untouched.
    if (!set || !reader.FindObject(key)) return 1;
    Name(set, format, key);
    if (reader.GetObjectType(key) != type) return 0;
    // A copy of the child list, so the loop does not depend on the table's object staying put
    // while the visitors read further objects.
    const std::vector<std::int32_t> children = reader.FindObject(key)->children;
    Allocate(set, static_cast<std::int32_t>(children.size()));
    for (const std::int32_t child : children) visit(child, reader.GetObjectType(child));
    return 0;
}

// The shell reader's result is not used: a shell whose faces all fail is still added, as an empty
// set.
void AddShell(g5r_CgmReader& reader, St_kind262* set, std::int32_t child)
{
    St_kind262* shell = NewSet();
    g5r_cgm_read_shell(reader, child, shell);
    Add(set, 262, shell);
}

// Callers must have checked the child's type, because the vertex reader also returns 0, with the
// point untouched, for an object of another type, and that point would then be added.
void AddVertex(g5r_CgmReader& reader, St_kind262* set, std::int32_t child)
{
    // A vertex whose point does not read is left out, as unreadable faces
    // are: a point at the origin would be wrong geometry.
    St_direction* point = st_new_direction();
    if (g5r_cgm_read_vertex(reader, child, point) != 0) {
        st_free_entity(37, point);
        return;
    }
    Add(set, 37, point);
}

}  // namespace

int g5r_cgm_read_body(g5r_CgmReader& reader, std::int32_t key, St_kind262* set)
{
    return ReadSet(reader, key, set, "Body%d", 500, [&](std::int32_t child, std::int32_t type) {
        switch (g5r_CgmType{type}) {
            case g5r_CgmType::Wire: {
                St_composite_curve* wire = st_new_composite_curve();
                // The result is only that of the last edge, so it does not decide anything here;
                // the wire goes in with the edges that did read.
                g5r_cgm_read_wire(reader, child, wire);
                Add(set, 160, wire);
                break;
            }
            case g5r_CgmType::Shell:
                AddShell(reader, set, child);
                break;
            case g5r_CgmType::VertexInVolume:
                AddVertex(reader, set, child);
                break;
            case g5r_CgmType::Lump: {
                St_kind262* lump = NewSet();
                g5r_cgm_read_lump(reader, child, lump);
                Add(set, 262, lump);
                break;
            }
            default:
                break;
        }
    });
}

int g5r_cgm_read_lump(g5r_CgmReader& reader, std::int32_t key, St_kind262* set)
{
    return ReadSet(reader, key, set, "Lump%d", 525, [&](std::int32_t child, std::int32_t type) {
        if (type != g5r_CgmType::Volume) return;
        St_kind262* volume = NewSet();
        g5r_cgm_read_volume(reader, child, volume);
        Add(set, 262, volume);
    });
}

int g5r_cgm_read_volume(g5r_CgmReader& reader, std::int32_t key, St_kind262* set)
{
    return ReadSet(reader, key, set, "Volume%d", 513, [&](std::int32_t child, std::int32_t type) {
        // The two tests exclude each other, so a child fills one slot at most.
        if (type == g5r_CgmType::Shell) AddShell(reader, set, child);
        if (type == g5r_CgmType::VertexInVolume) AddVertex(reader, set, child);
    });
}

int g5r_cgm_read_shell(g5r_CgmReader& reader, std::int32_t key, St_kind262* set)
{
    // Unlike the set readers above, the shell's own type is not tested: any object found under the
    // key has its children tried as faces.
    if (!set || !reader.FindObject(key)) return 1;
    Name(set, "Shell%d", key);
    const std::vector<std::int32_t> children = reader.FindObject(key)->children;
    Allocate(set, static_cast<std::int32_t>(children.size()));
    for (std::size_t j = 0; j < children.size(); ++j) {
        St_curve_bounded_surface* face = st_new_curve_bounded_surface();
        // The face gets its position among all children, failed ones included. With three children
        // of which the second fails, the faces kept were read with 0 and 2 while count ends at 2.
        if (g5r_cgm_read_face(reader, children[j], static_cast<std::int32_t>(j), key, face) != 0) {
            st_free_curve_bounded_surface(face);
            continue;
        }
        g5r_cgm_post_treat_face(face);
        Add(set, 222, face);
    }
    return 0;
}

void g5r_cgm_post_treat_face(St_curve_bounded_surface* face)
{
    if (face == nullptr) return;
    // With no option set the mode is 0 and the face stays as read.
    const std::uint8_t mode =
        Kit_ReadOptions::Get(&Kit_ReadOptions::surfacePostTreatment, std::uint8_t{0});
    if (mode == 1) st_bounded_surface_to_nurbs(face);
    if (mode == 2) {
        // The count of failures is taken because the call needs it; nothing here acts on it, and
        // the face is kept either way.
        int failed = 0;
        st_bounded_surface_rebuild_boundaries(face, &failed);
    }
}

std::uint8_t g5r_cgm_read_wire_sense(g5r_CgmReader& reader, std::int32_t key)
{
    const g5r_CgmObject* object = reader.LoadObject(key);
    if (!object) return 1;
    const auto data = reader.ObjectData(*object);
    if (data.size() < 5) return 1;
    // Must come before the low-bit test: 255 has its low bit set and would give 1. So bytes 255,
    // 255 give 0, 255, 0 give 1, and 254 with any byte 4 gives 0.
    if (data[3] == 255 && data[4] == 255) return 0;
    return data[3] & 1;
}

int g5r_cgm_read_wire(g5r_CgmReader& reader, std::int32_t key, St_composite_curve* curve)
{
    if (!curve || !reader.FindObject(key)) return 1;
    if (reader.GetObjectType(key) != g5r_CgmType::Wire) return 0;
    // Read before the loop but applied after it, since the reversal needs the complete segment
    // list.
    const std::uint8_t sense = g5r_cgm_read_wire_sense(reader, key);
    const std::vector<std::int32_t> children = reader.FindObject(key)->children;
    curve->list_form = kStSegmentRecords;
    curve->count = 0;
    curve->segments = children.empty()
                          ? nullptr
                          : reinterpret_cast<void**>(st_new_ptr_array<St_composite_curve_segment>(
                                static_cast<std::int32_t>(children.size())));
    int result = 0;
    for (const std::int32_t child : children) {
        St_curve_entity* edge = st_new_curve_entity();
        // Each edge overwrites the result: edges giving 1 then 0 return 0, edges giving 0 then 1
        // return 1, and in both cases one segment is kept.
        result = g5r_cgm_read_edge(reader, child, edge);
        if (result != 0) {
            st_free_curve_entity(edge);
            continue;
        }
        St_composite_curve_segment* segment = st_new_composite_curve_segment();
        segment->flag = 0;
        // The segment takes over the edge record, so only edges that fail are freed in this loop.
        segment->parent = edge;
        curve->segments[curve->count++] = segment;
    }
    if (sense == 0 && curve->count > 0) {
        // The order of the segments and the sense of each.
        const std::uint8_t each = 1;
        st_reverse_curve_list(curve, &each);
    }
    return result;
}

int g5r_cgm_read_single_child_point(g5r_CgmReader& reader, std::int32_t key, St_coords* coords)
{
    // The count is tested first so that child 0 is asked for only when there is one.
    if (!coords || reader.GetChildCount(key) < 1) return 1;
    return g5r_cgm_read_point_geometry(reader, reader.GetChild(key, 0), coords);
}

int g5r_cgm_read_vertex(g5r_CgmReader& reader, std::int32_t key, St_direction* point)
{
    if (!point || !reader.FindObject(key)) return 1;
    if (reader.GetObjectType(key) != g5r_CgmType::VertexInVolume) return 0;
    if (reader.GetChildCount(key) == 0) return 1;
    // key is the free vertex; the vertex proper is its first child, and that child's key becomes
    // the source id and the source of the graphic properties.
    const std::int32_t vertex = reader.GetChild(key, 0);
    St_coords coords;
    const int result = g5r_cgm_read_single_child_point(reader, vertex, &coords);
    // Leaving before the first write to point is what keeps it unchanged on failure.
    if (result != 0) return result;
    point->dimension = 3;
    point->x = coords.x;
    point->y = coords.y;
    point->z = coords.z;
    point->header.source_id = vertex;
    g5r_cgm_read_graphic_props(reader, vertex, point->header);
    return result;
}

int g5r_cgm_read_point_object(g5r_CgmReader& reader, std::int32_t key, St_direction* point)
{
    if (!point || !reader.FindObject(key)) return 1;
    // The id and properties are written before the geometry is read, so they stay set even when
    // the point then fails. The key is the default id; the correspondence id replaces it only when
    // that option is on and the query finds one.
    point->header.source_id = key;
    std::int32_t id = 0;
    if (g5r_cgm_state().correspNames != 0 && g5r_corresp_query_id(key, id))
        point->header.source_id = id;
    if (reader.GetObjectType(key) == g5r_CgmType::MacroPoint)
        g5r_cgm_read_graphic_props(reader, key, point->header);
    St_coords coords;
    const int result = g5r_cgm_read_point_geometry(reader, key, &coords);
    if (result == 0) {
        point->dimension = 3;
        point->x = coords.x;
        point->y = coords.y;
        point->z = coords.z;
    }
    return result;
}
