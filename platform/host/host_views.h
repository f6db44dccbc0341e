// Host views (numbered orientations) and named views.
#pragma once

#include <cstdint>

#include "platform/host/host_records.h"

// The first view whose depth axis is parallel to `normal` (either way);
// with mode 1 a new view is made when there is none. `found` tells whether
// `view` holds a view.
void find_view_k(const double normal[3], int16_t* view, int mode, bool* found);
// The view whose orientation (rows X, Y, Z) is `m`; with mode 1 it is made
// when missing. The rows are made orthonormal first.
void find_view_m(const double m[9], int16_t* view, int mode, bool* found);
// Point or vector conversions between world and view coordinates; false for
// an unknown view number (out then copies the input).
bool world_to_view(const double p[3], int16_t view, double out[3]);
bool view_to_world(const double p[3], int16_t view, double out[3]);
// The orientation of a view (rows X, Y, Z); false for an unknown number.
bool get_view_matrix(int16_t view, double m[9]);
int host_view_count();

// Named views: operation 1 adds a copy of `rec` (kept in `NamedViews`),
// operation 2 removes the views named like `rec`. `flag` tells success.
void named_view_manager(const view_ent* rec, int op, const char* text, bool* flag);
