#pragma once
// The readers of features that sweep or blend profiles: ribs and slots
// (Kit_feat_rib_slot: profiles swept along a centre curve, kept at an angle
// by a support surface or a pulling direction) and lofts (Kit_feat_loft:
// sections blended along guides, with a spine, coupling and smoothing).

class Kit_feat;
struct g5r_SpecObject;

// Thin data, centre curve, profiles, profile control and the start limit
// of type 2. Always 1 on a rib or slot record, 0 on another.
int g5r_feat_read_rib_slot(const g5r_SpecObject* object, Kit_feat& feature);
// Boolean operation, sections, guides, spine, relimitation, coupling and
// smoothing. Always 1 on a loft record, 0 on another.
int g5r_feat_read_loft(const g5r_SpecObject* object, Kit_feat& feature);
