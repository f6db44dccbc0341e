#pragma once
// The readers of features built on surfaces: the thick surface (its
// surface, top and bottom offsets and offset sense).

struct g5r_SpecObject;
struct Kit_feat_thick_surface;

// 1, or 0 when the feature has no "Surface".
int g5r_feat_read_thick_surface(const g5r_SpecObject* object, Kit_feat_thick_surface& thick);
