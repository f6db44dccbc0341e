// Coedge items of CGM faces: for each (p-curve, edge) pair of a face loop,
// the p-curve's parameter range between the edge's two vertices.
#pragma once

#include <cstdint>
#include <vector>

#include "kit/cgm/g5r_cgm_record_params.h"
#include "kit/records/st_curve_records.h"

class g5r_CgmReader;

class g5r_CgmCoedgeItem {
public:
    g5r_CgmCoedgeItem() = default;
    g5r_CgmCoedgeItem(const g5r_CgmCoedgeItem&) = delete;
    g5r_CgmCoedgeItem& operator=(const g5r_CgmCoedgeItem&) = delete;
    g5r_CgmCoedgeItem(g5r_CgmCoedgeItem&& other) noexcept;
    g5r_CgmCoedgeItem& operator=(g5r_CgmCoedgeItem&& other) noexcept;
    ~g5r_CgmCoedgeItem() { Release(); }

    // Frees the points and the 3D curve record.
    void Release();

    std::int32_t pcurve = -1;
    std::int32_t edge = -1;
    St_curve_entity* curve = nullptr;  // owned; set by the face reader
    std::vector<St_coords*> points;    // owned
    double start = g5r_kCgmUnlimited;
    double end = g5r_kCgmUnlimited;
    std::int32_t startSpan = 1;
    std::int32_t endSpan = 1;
    // 1 when the parameter came from the vertex for the p-curve itself.
    std::uint8_t startFound = 0;
    std::uint8_t endFound = 0;
    // 1 when the end counts from the start of its span (as a vertex lists
    // it), 0 when it is already a value on the curve's knots.
    std::uint8_t startRelative = 1;
    std::uint8_t endRelative = 1;
};

// The sense of an edge: 0 when it runs against its p-curve, 1 otherwise (1
// too for a record too short to say, reported on the reader).
std::uint8_t g5r_cgm_read_edge_sense(g5r_CgmReader& reader, std::int32_t edge);

// The knots of a spline curve object (120, 130, 160, 170) with the offset
// its parameters count spans from; false for other types or a bad record.
bool g5r_cgm_read_curve_knots(g5r_CgmReader& reader, std::int32_t key, std::vector<double>& knots,
                              std::int32_t& offset);

// The parameter of p-curve pcurve at a vertex of the loop's coedge index,
// found through the neighbouring coedge sharing the vertex. False when
// nothing is found (vertex -1, no neighbour shares it, or the neighbour is
// another curve).
bool g5r_cgm_find_vertex_parameter(g5r_CgmReader& reader, std::int32_t loop,
                                   std::int32_t coedgeIndex, std::int32_t pcurve,
                                   std::int32_t vertex, double& parameter, std::int32_t& span,
                                   std::uint8_t& foundFlag);

// Appends the item of (edge, pcurve) at the loop's coedge index and counts
// it. 0.
int g5r_cgm_add_coedge_item(g5r_CgmReader& reader, std::int32_t loop, std::int32_t coedgeIndex,
                            std::int32_t edge, std::int32_t& counter, std::int32_t pcurve,
                            std::vector<g5r_CgmCoedgeItem>& items);
