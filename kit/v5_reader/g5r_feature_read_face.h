#pragma once
// The readers of features that split, sew, close or offset faces: split,
// sew surface, close surface, align, remove face, shell and thickness. Each
// fills the typed record of its feature; what it does not find keeps the
// record's initial value.

struct g5r_SpecObject;
class Kit_feat;
struct Kit_feat_element;
struct Kit_feat_sew_surface;
struct Kit_feat_split;

// 1, or 0 when the feature has no "SplitPlane".
int g5r_feat_read_split(const g5r_SpecObject* object, Kit_feat_split& split);
// 1, or 0 when its split part has no "SplitPlane".
int g5r_feat_read_sew_surface(const g5r_SpecObject* object, Kit_feat_sew_surface& sew);
// The closed element and its tolerance; 1.
int g5r_feat_read_close_surface(const g5r_SpecObject* object, Kit_feat_element& close);
// The split plane and the removed faces; 1.
int g5r_feat_read_align(const g5r_SpecObject* object, Kit_feat& feature);
// One list per removed and per kept face that names geometry; 1.
int g5r_feat_read_remove_face(const g5r_SpecObject* object, Kit_feat& feature);
// The offsets, removed faces and skins; 0 when "IntOffset" or "ExtOffset"
// does not read, or there is no "ShellSkin" (what was read before stays).
int g5r_feat_read_shell(const g5r_SpecObject* object, Kit_feat& feature);
// The thickness, its faces and its skin faces with their offsets; 1.
int g5r_feat_read_thickness(const g5r_SpecObject* object, Kit_feat& feature);
