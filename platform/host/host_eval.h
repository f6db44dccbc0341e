// Evaluation of host curves and surfaces, their lengths and NURBS forms.
#pragma once

#include <cstdint>

#include "platform/host/host_records.h"

// Point of a curve entity at host parameter t (lines and arcs run over
// [0, 1], splines over their segments, NURBS curves over their knots);
// order 1 adds the first derivative (out: 3 or 6 doubles). 0 on success.
int eval_curve(const ent* e, double t, int order, double* out);

// Point of a surface at (u, v); order 1 adds the partial derivatives in u
// and in v (out: 3 or 9 doubles). 0 on success, a value with bit 15 set on
// failure.
int16_t eval_surf(const surf_type* s, int order, double u, double v, double* out, int a, int b);

// Parameter range of a curve entity.
void curve_t1t2(const ent* e, double* t1, double* t2);
// Length of a curve entity; 0 on success.
int length_ent(const ent* e, double* length);

// The NURBS form of a curve (into a NURBS curve record) or of a surface
// (into a kind 0 surface record); the arrays come from the host and are
// released with `release_ent_data`. 0 on success.
int convert_entity_to_nurbs(const ent* in, ent* out);
void release_ent_data(ent* e);
