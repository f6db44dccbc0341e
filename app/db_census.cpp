#include "app/db_census.h"

#include "platform/host/host_db.h"
#include "platform/host/host_state.h"

namespace {

// A selection bit no host function uses: it tells the entities that were
// there before an import from those it made.
constexpr uint16_t kMarker = 0x8000;

}  // namespace

DbCensus TakeCensus(bool only_unmarked)
{
    DbCensus census;
    db_list_ent_type* pos = host_state().db_start;
    db_list_ent_type* found = nullptr;
    ent e;
    while (get_ent(&pos, &e, &found, SEL_ALIVE, ALL_ENTITY_KINDS)) {
        if (only_unmarked && (e.sel & kMarker) != 0) continue;
        // Data entities carry the document's byte streams (the CATIA tree):
        // no geometry of the import.
        if (e.kind == ENT_DATA) continue;
        // A note's text drawn as curves belongs to the note, not to the
        // document's geometry.
        if (e.kind == ENT_SPLINE && (e.sp.flag & SPLINE_FLAG_NOTE_TEXT) != 0) {
            ++census.note_strokes;
            continue;
        }
        ++census.total;
        switch (e.kind) {
            case ENT_SURFACE:
                ++census.surfaces;
                break;
            case ENT_LINE:
            case ENT_ARC:
            case ENT_SPLINE:
            case ENT_NURBS:
                ++census.curves;
                break;
            case ENT_POINT:
                ++census.points;
                break;
            case ENT_SOLID:
                ++census.solids;
                break;
            case ENT_MESH:
                ++census.meshes;
                census.mesh_triangles += e.mesh.n_triangles;
                break;
            case ENT_NOTE:
                ++census.notes;
                break;
            default:
                ++census.other;
                break;
        }
        ++census.by_level[e.level];
        ++census.by_colour[e.color];
    }
    return census;
}

void MarkAllEntities(bool on)
{
    set_clr_sel_bits(on ? kMarker : 0, on ? 0 : kMarker, 0, 0, ALL_ENTITY_KINDS, SEL_ALIVE, 0);
}

std::string KindsText(const DbCensus& c)
{
    return std::to_string(c.surfaces) + " surfaces, " + std::to_string(c.curves) + " curves, " +
           std::to_string(c.points) + " points, " + std::to_string(c.solids) + " solids, " +
           std::to_string(c.meshes) + " meshes, " + std::to_string(c.notes) + " notes";
}
