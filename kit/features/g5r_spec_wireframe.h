// Wireframe elements that exist only as spec objects (sketch and drawing
// points, lines, circles, conics, splines, polylines with their numbers in
// a "DataBloc" attribute) turned into neutral records: a point record or a
// curve entity holding a line, circle, trimmed curve, polyline or NURBS
// curve. Every count and index comes from the file and is checked; a
// failed build releases what it made and gives null.
#pragma once

#include <cstdint>
#include <functional>

struct g5r_SpecObject;
struct St_coords;
struct St_axis2_placement_3d;
struct St_select;

// 3 circle, 4 parabola, 6 ellipse, 1 point, 2 line, 7 spline or NURBS,
// 8 connect, 5 hyperbola, 9 polyline; 0 any other late type name or none.
int g5r_wire_kind(const g5r_SpecObject* object);
// A "MngFlgs" byte of 2, or without one, a point.
bool g5r_wire_is_managed(const g5r_SpecObject* object);
// 1 and the point of a point object, else 0 (point untouched).
int g5r_wire_read_point(const g5r_SpecObject* object, St_coords& point);
// Placements from a "DataBloc" of at least 9 reals: 1, else 0. The record's
// coordinates and directions are made when missing.
int g5r_wire_read_databloc_points(const g5r_SpecObject* object, St_axis2_placement_3d& placement);
int g5r_wire_read_support_placement(const g5r_SpecObject* support,
                                    St_axis2_placement_3d& placement);
// Trims the curve entity between the points of "StartPoint" and
// "EndPoint", unless it has neither or is a trimmed curve already. 1.
int g5r_wire_trim_by_points(const g5r_SpecObject* object, St_select* curve);

// The object's geometry: a point record (kind 30) or a curve entity (kind
// 120), or what the geometry stream gives for a spline kept there (its own
// kind); null with kind 0 when nothing is built. The caller releases it
// with st_free_entity(kind, record).
void* g5r_build_wireframe_from_spec(std::int32_t objectId, std::int32_t supportId,
                                    std::int32_t& kind, int trimFlag);

// The geometry stream's translation of an object key, from the layer that
// translates entities (the reader session registers it): a new record and
// its kind, or null. Unset: splines kept in the geometry stream are built
// from their spec data and points without a "DataBloc" give nothing.
struct g5r_WireframeServices {
    std::function<void*(std::int32_t key, std::int32_t& kind)> translateEntity;

    void reset() { translateEntity = nullptr; }
};
g5r_WireframeServices& g5r_wireframe_services();

// Coordinates beyond this (points) and lines at least g5r_kWireMaxLength
// long are refused unless the read options keep large wireframe.
inline constexpr double g5r_kWireMaxCoordinate = 200000.0;
inline constexpr double g5r_kWireMaxLength = 1e6;
