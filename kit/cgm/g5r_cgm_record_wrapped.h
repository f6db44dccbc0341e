// Surfaces that wrap another surface object (their first child) on the
// record road: references and copies (212, 214, 242, 244, 247), the
// surface kept with its fillet support (241), composites of surfaces and
// curves (251), offset surfaces (215), placed surfaces (246) and bent
// surfaces (245).
#pragma once

#include <cstdint>

#include "kit/records/st_surface_records.h"

class g5r_CgmReader;

// Whether the surface reader hands this type to g5r_cgm_read_wrapped_surface.
bool g5r_cgm_is_wrapped_surface(std::int32_t type);

// Reads the wrapper object and the surface it wraps into the reference, with
// the arguments of g5r_cgm_read_surface. type receives the code the wrapped
// surface's reader left (215 and 251 as they say); 0, or 1 when the wrapper
// lacks the child it needs, the wrapped surface does not read, wrappers nest
// too deep, or an offset's basis has no NURBS form.
int g5r_cgm_read_wrapped_surface(g5r_CgmReader& reader, std::int32_t key,
                                 St_surface_entity* surface, double box[4], std::int32_t& type,
                                 std::int32_t knotBases[2], std::int32_t boxFlags);

// The NURBS form of a wrapper's surface, for the wrappers that move or bend
// its control points. Frees a form not handed on.
struct g5r_CgmWrappedNurbs {
    St_bspline_surface* nurbs = nullptr;
    bool trimmed = false;  // the surface is bounded by bounds (u0, u1, v0, v1)
    double bounds[4] = {};
    g5r_CgmWrappedNurbs() = default;
    g5r_CgmWrappedNurbs(const g5r_CgmWrappedNurbs&) = delete;
    g5r_CgmWrappedNurbs& operator=(const g5r_CgmWrappedNurbs&) = delete;
    ~g5r_CgmWrappedNurbs() { st_free_bspline_surface(nurbs); }
};

// Reads the surface object child alone (arguments of g5r_cgm_read_surface)
// into out: a plane becomes its parameter plane over sheet (type 231), a
// trimmed surface its basis's form with its bounds, anything else its
// NURBS form. 0; 1 when the child does not read; 2 when it has no form.
int g5r_cgm_wrapped_child_nurbs(g5r_CgmReader& reader, std::int32_t child, double box[4],
                                const double sheet[4], std::int32_t& type,
                                std::int32_t knotBases[2], std::int32_t boxFlags,
                                g5r_CgmWrappedNurbs& out);
// The form into the reference (a NURBS, or a trimmed surface over it), with
// the wrapper's key; out gives its form up.
void g5r_cgm_put_wrapped_nurbs(St_surface_entity* surface, std::int32_t key,
                               g5r_CgmWrappedNurbs& form);
