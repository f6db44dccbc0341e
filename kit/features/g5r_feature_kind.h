// The feature kind of a spec object: which kit feature the V5 reader builds
// from it, by its late type (catalogue name, type number). 0: none.
#pragma once

#include "kit/base/kit_string.h"

using g5r_FeatureKind = int;

// Sets *kind to 0, then to the kind of the pair; always 1.
int g5r_feature_kind_from_type(Kit_string catalogue, int type, int* kind);

struct g5r_SpecObject;

// The kind of a spec object's late type: 0 and kind 0 for a null object; 0
// and the kind untouched for an object without late type; else 1 and the
// kind of its pair.
int g5r_spec_object_feature_kind(const g5r_SpecObject* object, int* kind);
