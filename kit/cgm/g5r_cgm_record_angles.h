// Angles on the record road's surfaces of revolution: the box of a torus or
// sphere in angles rather than the stream's lengths, the arc parameters of a
// NURBS form built of circular arcs, and a surface point evaluated as the
// stream means it (a trimmed surface through its NURBS form over its trims).
#pragma once

#include "kit/records/st_curve_records.h"
#include "kit/records/st_surface_records.h"

// Directions of a NURBS surface whose spans are circular arcs: degree 2,
// knots in angles, each span's middle weight the cosine of half its angle.
// Such a span is not run at an even angle: the parameter of an angle in it
// goes through the half-angle tangent.
struct g5r_CgmArcDirections {
    const St_bspline_surface* surface = nullptr;
    bool u = false, v = false;
};

g5r_CgmArcDirections g5r_cgm_arc_directions(const St_surface_entity* surface);

// Angles (u, v) to the parameters of the arcs that reach them; context is
// a g5r_CgmArcDirections.
void g5r_cgm_map_arc_angles(const void* context, double& u, double& v);

// The box of a trimmed torus or sphere read in the stream's lengths (angle
// times the profile or angular scale) turned into the angles its NURBS form
// runs over: a torus takes its trims, a sphere divides by its scale (the
// around range of its box is a turn times that scale). Other surfaces and
// boxes that say nothing are left alone.
void g5r_cgm_profile_angle_box(const St_surface_entity* surface, double box[4]);

// The point of a record-road surface at (u, v), as the stream places it: a
// trimmed surface (221) through g5r_cgm_trimmed_surface_to_nurbs, its arcs
// run at even angles; other surfaces as the record layer evaluates them.
// Not for the basis of a trimmed face on a torus: the face trim has turned
// its profile over for the record layer (g5r_cgm_mirror_torus_profile).
// False when nothing evaluates.
bool g5r_cgm_record_surface_point(const St_surface_entity* surface, double u, double v,
                                  St_coords* out);

// The stream's torus turns its profile from the reference direction towards
// the axis, the record layer's torus away from it: a face on a trimmed
// torus takes its profile angles negated (whole turns on until they start
// at 0 or after). The target box's u range is turned over so that the box
// mapping negates them (its u start then lies above its end), and the
// torus' u trims become the range they now span. False (nothing changed)
// for other surfaces and for a left-handed torus (u_sense 0), placed about
// its reversed axis, whose profile then runs as the record layer's.
bool g5r_cgm_mirror_torus_profile(St_surface_entity* surface, double targetBox[4]);

// A face on a trimmed torus whose turn about the axis starts off 0 (the
// stream's range runs, say, from 0.5 to 2 pi + 0.5): the record layer's
// torus runs its turn from 0 to 2 pi, so the torus' reference direction is
// turned by that start about its axis, the target box's v range and the
// torus' v trims moved down by it. False (nothing changed) for other
// surfaces, a torus starting at 0 or one spanning more than a turn.
bool g5r_cgm_rebase_torus_turn(St_surface_entity* surface, double targetBox[4]);
