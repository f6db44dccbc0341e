// What the CGR fuzz targets ask of the data read: every geometric node
// built into a mesh, and the colour and edge-point queries on each.
#pragma once

#include <cstdint>
#include <vector>

#include "kit/cgm/g5r_cgm_state.h"
#include "kit/cgr/g5r_cgr_queries.h"
#include "kit/cgr/g5r_cgr_summary.h"
#include "kit/records/st_header.h"

inline void FuzzCgrQueries()
{
    if (!g5r_cgr_current()) return;
    g5r_cgr_summarise(g5r_cgr_document_meshes());
    g5r_cgr_stored_box();
    // The queries of a few nodes: each re-reads its node at least once.
    int budget = 16;
    for (const Pcgrr::Cgr_node* node : g5r_cgr_geometric_nodes()) {
        if (budget-- <= 0 || !node->geometry) break;
        const std::uint32_t key = node->geometry->Key();
        g5r_cgm_set_current_object(static_cast<std::int32_t>(key));
        Kit_RGB colour;
        const std::uint32_t ids[] = {key, key + 1, 0};
        for (const std::uint32_t id : ids) {
            g5r_cgr_get_node_items1(&id, colour);
            g5r_cgr_get_node_items2(&id, colour);
            g5r_cgr_get_node_items3(&id, colour);
            std::int32_t curveType = -1;
            for (St_coords* point : g5r_cgr_get_edge_points(id, curveType)) st_release_coords(point);
        }
    }
}
