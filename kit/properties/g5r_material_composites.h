#pragma once
// The "Composites" and "Analysis" applicatives of a material: the
// composites parameters (thicknesses, deformation limits, fabric width,
// surface weight, cost, reinforcement kind), filled with defaults and then
// updated from the parameter objects, and the analysis model with its
// physical parameters.

#include <cstdint>

#include "kit/base/kit_string.h"
#include "kit/model/kit_material.h"

// An empty composites set gets its name and the eight defaults; a material
// applied as a link to a file gets none. 0.
int g5r_material_set_composite_defaults(Kit_material& material);
// A "Composites" applicative spec. 0.
int g5r_read_composite_material_list(std::int32_t id, const Kit_string& name,
                                     Kit_material& material);
// One composites parameter object, chosen by its late type name. 0.
int g5r_read_composite_material_params(std::int32_t id, Kit_material& material);
// An "Analysis" applicative spec: comment, model kind, sons. 0.
int g5r_read_analysis_material(std::int32_t id, const Kit_string& name, Kit_material& material);
// One son of an analysis object: its physical type and values. 0.
int g5r_read_analysis_son(std::int32_t id, Kit_material& material);
