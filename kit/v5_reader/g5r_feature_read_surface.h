#pragma once
// The readers of features built on surfaces or faces: the thick surface
// (its surface, top and bottom offsets and offset sense) and the draft.

struct g5r_SpecObject;
struct Kit_feat_thick_surface;

// 1, or 0 when the feature has no "Surface".
int g5r_feat_read_thick_surface(const g5r_SpecObject* object, Kit_feat_thick_surface& thick);

class Kit_feat;

// A draft: angle, pull direction, limiting elements, parting element (and
// whether it is the neutral), the mode (0 basic, 1 variable, 2 faces only,
// 3 with parameters) with its neutral element, the faces drafted and, with
// parameters, how they are given, the driving side and the fitted
// parameter. The result of the mode's reading:
// 0 when a variable draft's sub-domain gives no faces, or a draft of faces
// only has none.
int g5r_feat_read_draft(const g5r_SpecObject* object, Kit_feat& feature);
