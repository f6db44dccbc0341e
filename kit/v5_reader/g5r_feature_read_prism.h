#pragma once
// The readers of features that push or turn a sketched profile: pads,
// pockets and extrudes (Kit_feat_prism), multi-pads and multi-pockets
// (Kit_feat_multi_prism), shafts, grooves and revolves
// (Kit_feat_revolution): the profile list, the direction or axis (explicit,
// from geometry, from the sketch, or the sketch's centre line), limits or
// angles and the thin data.

#include <cstdint>

class Kit_feat;
struct g5r_SpecAttribute;
struct g5r_SpecObject;
struct Kit_feat_axis;
struct Kit_feat_domain;
struct Kit_feat_list;

// One group per profile element the attribute links with geometry (every
// linked element when withoutGeometry: an element without geometry then
// gives an empty group). The list is restarted.
void g5r_feature_read_profile_list(const g5r_SpecAttribute* attribute, Kit_feat_list& list,
                                   bool withoutGeometry);

int g5r_feat_read_pad_pocket(const g5r_SpecObject* object, Kit_feat& feature);
int g5r_feat_read_extrude(const g5r_SpecObject* object, Kit_feat& feature);
int g5r_feat_read_shaft_groove(const g5r_SpecObject* object, Kit_feat& feature);
int g5r_feat_read_revolve(const g5r_SpecObject* object, Kit_feat& feature);
// A multi-pad or multi-pocket: its profile, direction and one domain (a
// profile with its two limits) per link of "DomainList". 1 on a
// multi-prism record, 0 on another.
int g5r_feat_read_multi_pad_pocket(const g5r_SpecObject* object, Kit_feat& feature);
// One domain of a multi-pad: its profile list and its end and start limits.
// Always 1.
int g5r_feat_read_profile_limits(const g5r_SpecObject* object, Kit_feat_domain& domain);
// A stiffener: mode, profile, thicknesses and directions. 0 for a
// "StiffenerMode" other than 0 or 1 (mode 2 then) or without
// "ExtendedProfile"; what was read before stays.
int g5r_feat_read_stiffener(const g5r_SpecObject* object, Kit_feat& feature);
