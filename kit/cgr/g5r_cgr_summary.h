// What the tessellation of the loaded CGR data holds, for the probe, the
// import's checks and the comparison of an import with CATIA's own display:
// faces, triangles, polylines and the box of all its points, and the box
// CATIA stored beside it.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "kit/cgr/g5r_cgr_queries.h"

struct g5r_CgrTessellation {
    int nodes = 0;          // geometric nodes read into meshes
    int refusedNodes = 0;   // geometric nodes that gave no mesh (reported)
    int faces = 0;          // tessellated faces (each with its face record)
    std::int64_t triangles = 0;
    int polylines = 0;
    int pointSets = 0;
    std::int64_t badIndices = 0;  // indices naming no vertex
    bool hasPoints = false;
    std::array<double, 6> box{};  // min x, y, z, max x, y, z of every point
};

// Counts and box of the meshes of a document's tessellation.
g5r_CgrTessellation g5r_cgr_summarise(const g5r_CgrDocumentMeshes& meshes);

// The box CATIA stored with the tessellation (stream 57: six floats at
// offset 27, min then max), when the loaded data has one.
std::optional<std::array<double, 6>> g5r_cgr_stored_box();
