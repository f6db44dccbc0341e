#pragma once
// The reader of edge fillets (Kit_feat_edge_fillet): the limiting
// elements, the set-backs of the blend vertices, the trim mode and the
// ribbons, of constant radius or with their radius points.

class Kit_feat;
struct g5r_SpecObject;
struct Kit_feat_vertex_radius;

// How a point on an edge is placed, by the first rule its vertex object
// meets (ratio on an edge, vertex, intersection, projection, its own
// geometry); false for its own geometry (mode 5) when the object has none.
// Shared by variable fillets and variable drafts.
bool g5r_feature_read_vertex_point(const g5r_SpecObject* vertex, Kit_feat_vertex_radius& point);

// 0 without "TrimRibbonMode" (no ribbons read), when the first ribbon's
// "FilletType" is neither 0 nor 1, or when a ribbon's elements or a radius
// point's geometry are missing; else 1.
int g5r_feat_read_edge_fillet(const g5r_SpecObject* object, Kit_feat& feature);
// Constant ribbons: each its own "Radius" (the first ribbon's when it has
// none), propagation, edges and kept edges.
int g5r_feat_read_fillet_ribbons(const g5r_SpecObject* object, Kit_feat& feature);
// Variable ribbons: edges, propagation, spine, variation and radius points.
int g5r_feat_read_variable_fillet_ribbons(const g5r_SpecObject* object, Kit_feat& feature);
// A face-face fillet: radius, the two faces, limiting element, hold curve
// and spine. 0 when "Face1" or "Face2" names no face (what was read stays).
int g5r_feat_read_face_fillet(const g5r_SpecObject* object, Kit_feat& feature);
// A tritangent fillet: the two faces, the removed face and the limiting
// element. 0 at the first face that names nothing.
int g5r_feat_read_tritangent_fillet(const g5r_SpecObject* object, Kit_feat& feature);
