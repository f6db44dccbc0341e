#pragma once
// The "Rendering" applicative of a material: how it looks (colours,
// shininess, transparency, texture mapping, procedural textures), read into
// the material's rendering parameters, numbers and flags.

#include <cstdint>

#include "kit/base/kit_smartptr.h"
#include "kit/base/kit_string.h"
#include "kit/model/kit_material.h"

// An empty rendering set gets its name and the three grey colours, and the
// material refraction, contrast and luminosity 1; a set holding parameters
// is left alone. 0.
int g5r_material_set_rendering_defaults(Kit_material& material);
// A rendering spec object into the material. 0.
int g5r_read_rendering_material(std::int32_t id, const Kit_string& name, Kit_material& material);
// The "type" of a rendering positioned material. 0.
int g5r_read_rendering_positioned_material(std::int32_t id, const Kit_string& name,
                                           Kit_material& material);
