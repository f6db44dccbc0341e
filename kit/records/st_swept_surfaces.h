#pragma once
// Swept surfaces built by sampling: a linear extrusion within a range of
// its curve, the circles of revolution through a profile's points, and a
// revolution approximated by a non-rational B-spline surface (u along the
// profile, v the angle, degree 5).

#include <cstdint>
#include <vector>

#include "kit/records/st_surface_records.h"

// The curve converted (resampled where it must be) and cut to the range
// (t0, t1) when one is given, then swept by the unit direction times the
// magnitude. 1, or 0 when an argument is missing or the curve does not
// convert (out untouched).
int st_linear_extrusion_to_nurbs_surface(const double* range,
                                         const St_linear_extrusion_surface* extrusion,
                                         St_bspline_surface* out);

// One new circle (kind 111, kind-13 placement) per parameter: centre the
// foot of the profile point on the axis, reference direction towards the
// point, radius their distance. A point on the axis gets radius 0 and some
// normal direction. The revolution record is not changed. 1, or 0 when the
// axis or the profile cannot be used.
int st_revolution_circles(const St_bspline_curve* profile, std::vector<St_conic*>* circles,
                          const St_revolution_surface* revolution,
                          const std::vector<double>& parameters);

// The revolution over the angles (a, b) (the box's second range when a box
// is given). 1, or 0 (out left empty) when the profile or axis cannot be
// used or an interpolation fails.
int st_swept_surface_to_bspline_range(const St_revolution_surface* revolution,
                                      St_bspline_surface* out, double a, double b,
                                      const double* box);

// A sphere as a revolution about its axis: the profile is the half
// meridian (a trimmed circle of the sphere's radius in the plane of X and Z)
// from the south pole (-pi/2) to the north pole (+pi/2); the axis shares the
// sphere's location and axis records, the meridian its location. A torus as the revolution of its
// minor circle centred at O + R X. Both fill an empty revolution record;
// false (nothing changed) when the quadric's placement is incomplete or the
// record is not empty.
bool st_sphere_as_revolution(const St_elementary_surface* sphere, St_revolution_surface* out);
bool st_torus_as_revolution(const St_elementary_surface* torus, St_revolution_surface* out);
