// The record road for CGM surfaces: the plane, the elementary surfaces and
// the NURBS surface, each read with its type's layout, with the parameter
// box the caller wants. A record that cannot be read, or whose scales or
// radii would divide by zero, is reported on the reader and gives 1.
#pragma once

#include <cstdint>

#include "kit/records/st_constructors.h"
#include "kit/records/st_surface_records.h"

class g5r_CgmReader;
struct g5r_CgmSurfaceValues;

// The surface object's decoded values (g5r_cgm_decode_surface); false, the
// reason reported on the reader, when it is missing, does not read or its
// values make no surface.
bool g5r_cgm_read_surface_values(g5r_CgmReader& reader, std::int32_t key,
                                 g5r_CgmSurfaceValues& values);

// Reads the surface object into the surface reference (its header's source
// id takes the key). box: u min, u max, v min, v max (1e50 in magnitude:
// unbounded), rewritten as each type says; type receives the object's type;
// knotBases the NURBS knot bases (0, 0 otherwise); boxFlags bit 0 / bit 1
// take the u / v range from the stream, bit 3 keeps a ruled surface's (243)
// ruling range. 0, or 1 for a type not read here
// or a bad record. Surfaces are built in their analytic form.
int g5r_cgm_read_surface(g5r_CgmReader& reader, std::int32_t key, St_surface_entity* surface,
                         double box[4], std::int32_t& type, std::int32_t knotBases[2],
                         std::int32_t boxFlags);

// Owns a surface reference (and what it holds) for the span of a read.
struct g5r_CgmSurfaceHolder {
    St_surface_entity* reference = st_make<St_surface_entity>();
    g5r_CgmSurfaceHolder() = default;
    g5r_CgmSurfaceHolder(const g5r_CgmSurfaceHolder&) = delete;
    g5r_CgmSurfaceHolder& operator=(const g5r_CgmSurfaceHolder&) = delete;
    ~g5r_CgmSurfaceHolder() { st_free_surface_entity(reference); }
};
