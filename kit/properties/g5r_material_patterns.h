#pragma once
// The "Drafting" applicative of a material: how a section through it is
// drawn (dotting, a flat colour, hatching, a picture motif), read into the
// material's pattern set in reading order.

#include <cstdint>

#include "kit/base/kit_string.h"
#include "kit/model/kit_material.h"

// A drafting spec: its comment and the pattern its first link names. 0.
int g5r_read_drafting_material(std::int32_t id, const Kit_string& name, Kit_material& material);
// One pattern object, chosen by the start of its late type name. 0.
int g5r_read_material_pattern(std::int32_t id, Kit_material& material);
int g5r_read_dotting_pattern(std::int32_t id, const Kit_string& name, Kit_material& material);
int g5r_read_coloring_pattern(std::int32_t id, const Kit_string& name, Kit_material& material);
int g5r_read_hatching_pattern(std::int32_t id, const Kit_string& name, Kit_material& material);
int g5r_read_motif_pattern(std::int32_t id, const Kit_string& name, Kit_material& material);
