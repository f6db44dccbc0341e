// The polylines of a face's edges while the face's surface is a bent one
// (245): a list that lives for the face's read, one polyline (kind 101) of
// the edge's vertex points per coedge (the ends of its curve when its
// vertices' points have no geometry).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "kit/records/st_curve_records.h"

class g5r_CgmReader;
class g5r_CgmCoedgeItem;

struct g5r_CgmObjectList {
    std::int32_t owner = 0;  // the surface object the polylines run on
    std::vector<St_curve_entity*> curves;
    g5r_CgmObjectList() { curves.reserve(1); }
    g5r_CgmObjectList(const g5r_CgmObjectList&) = delete;
    g5r_CgmObjectList& operator=(const g5r_CgmObjectList&) = delete;
    ~g5r_CgmObjectList();
};

// A new, empty list.
std::unique_ptr<g5r_CgmObjectList> g5r_cgm_new_object_list();

// Appends the polyline of the vertex points of the edge of the p-curve's
// item (g5r_find_item_index from hint) to the list, the list's owner
// becoming surface. Nothing is built while the document is not shown, for a
// p-curve without an item, or an edge without points. Returns the number
// of points (0 when nothing was added).
int g5r_cgm_build_face_loop(g5r_CgmReader& reader, std::int32_t pcurve, std::int32_t surface,
                            std::int32_t hint, const std::vector<g5r_CgmCoedgeItem>& items,
                            g5r_CgmObjectList* list);
