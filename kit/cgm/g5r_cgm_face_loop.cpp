/*
 * Collects the points of a coedge's edge and appends them as a polyline to a list that owns its
 * curves. The p-curve leads to its item, the item to the edge, and the edge to its vertex points
 * or, failing those, to the ends of its curve. The early exits come before the polyline is
 * allocated, so a build that adds nothing leaves the list and its owner as they were.
 */
#include "kit/cgm/g5r_cgm_face_loop.h"

#include "kit/cgm/g5r_cgm_edge_list.h"
#include "kit/cgm/g5r_cgm_reader.h"
#include "kit/cgm/g5r_cgm_record_coedge.h"
#include "kit/cgm/g5r_cgm_record_edges.h"
#include "kit/cgm/g5r_cgm_record_points.h"
#include "kit/cgm/g5r_cgm_types.h"
#include "kit/records/st_curve_eval.h"
#include "kit/records/st_header.h"
#include "kit/v5/g5r_doc_context.h"

namespace {

// The points of the edge's vertices (510) in order, each from its point
// object; when fewer than two read, the ends of the edge's curve.
std::vector<St_coords> EdgePoints(g5r_CgmReader& reader, std::int32_t edge)
{
    std::vector<St_coords> points;
    const g5r_CgmObject* object = reader.FindObject(edge);
    if (!object) return points;
    // A copy, so the loop does not depend on object staying valid across the reads made through
    // reader.
    const std::vector<std::int32_t> children = object->children;
    for (const std::int32_t child : children) {
        if (reader.GetObjectType(child) != g5r_CgmType::Vertex || reader.GetChildCount(child) == 0)
            continue;
        St_coords p;
        if (g5r_cgm_read_point_geometry(reader, reader.GetChild(child, 0), &p) == 0) {
            points.push_back(p);
        }
    }
    if (points.size() >= 2) return points;
    // A single vertex point is dropped rather than joined to the curve's ends, so the result holds
    // either no points or at least two.
    points.clear();
    St_curve_entity* curve = st_new_curve_entity();
    if (g5r_cgm_read_edge(reader, edge, curve) == 0 && curve->item) {
        St_coords start, end;
        st_curve_start_point(curve, &start);
        st_curve_end_point(curve, &end);
        points = {start, end};
    }
    // Reached whether or not the edge was read; the end points were copied out by then.
    st_free_curve_entity(curve);
    return points;
}

}  // namespace

g5r_CgmObjectList::~g5r_CgmObjectList()
{
    // The list owns the curves pushed to it, which is why it cannot be copied: two lists would
    // free the same ones.
    for (St_curve_entity* curve : curves) st_free_curve_entity(curve);
}

std::unique_ptr<g5r_CgmObjectList> g5r_cgm_new_object_list()
{
    return std::make_unique<g5r_CgmObjectList>();
}

int g5r_cgm_build_face_loop(g5r_CgmReader& reader, std::int32_t pcurve, std::int32_t surface,
                            std::int32_t hint, const std::vector<g5r_CgmCoedgeItem>& items,
                            g5r_CgmObjectList* list)
{
    if (!list || !g5r_doc_get_show_state()) return 0;
    const int item = g5r_find_item_index(pcurve, hint, items);
    if (item < 0) return 0;
    const std::vector<St_coords> points =
        EdgePoints(reader, items[static_cast<std::size_t>(item)].edge);
    if (points.empty()) return 0;
    const auto n = static_cast<std::int32_t>(points.size());
    St_polyline* polyline = st_make<St_polyline>();
    polyline->count = n;
    polyline->points = st_new_ptr_array<St_coords>(n);
    for (std::int32_t i = 0; i < n; ++i) {
        const St_coords& p = points[static_cast<std::size_t>(i)];
        polyline->points[i] = st_new_coords_xyz(p.x, p.y, p.z);
    }
    St_curve_entity* curve = st_new_curve_entity();
    curve->kind = 101;
    curve->item = polyline;
    // One owner serves the whole list, so each append replaces it and the last surface given
    // stands.
    list->owner = surface;
    list->curves.push_back(curve);
    return n;
}
