#pragma once
// The readers of features built on surfaces or faces: the thick surface
// (its surface, top and bottom offsets and offset sense) and the draft.

struct g5r_SpecObject;
struct Kit_feat_thick_surface;

// 1, or 0 when the feature has no "Surface".
int g5r_feat_read_thick_surface(const g5r_SpecObject* object, Kit_feat_thick_surface& thick);

class Kit_feat;
struct Kit_feat_draft;

// A draft: angle, pull direction, limiting elements, parting element (and
// whether it is the neutral), the mode (0 basic, 1 variable, 2 faces only,
// 3 with parameters) with its neutral element, the faces drafted and, with
// parameters, how they are given, the driving side and the fitted
// parameter. The result of the mode's reading:
// 0 when a variable draft's sub-domain gives no faces, or a draft of faces
// only has none.
int g5r_feat_read_draft(const g5r_SpecObject* object, Kit_feat& feature);

// The draft's mode readers, run by the draft reader once the shared values
// are read and the mode chosen; each fills the draft's mode record.
// Mode 0: multi-selection, neutral mode and the neutral (with its "Face1"
// step); 1.
int g5r_feat_read_draft_basic(const g5r_SpecObject* object, Kit_feat_draft& draft);
// Mode 1: the sub-domain's faces and points, then the neutral; 0 when the
// faces are not given or a point of its own geometry has none.
int g5r_feat_read_variable_draft(const g5r_SpecObject* object, Kit_feat_draft& draft);
// Mode 2: the faces to draft; 0 when there are none.
int g5r_feat_read_draft_faces(const g5r_SpecObject* object, Kit_feat_draft& draft);
// Mode 3: parameter and driving modes, the neutral, the fitted parameter
// and the second side; 1.
int g5r_feat_read_draft_two_sided(const g5r_SpecObject* object, Kit_feat_draft& draft);
