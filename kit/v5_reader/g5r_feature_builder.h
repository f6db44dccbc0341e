#pragma once
// The feature builder: turns a spec object of the feature tree into a
// Kit_feat with its type code and typed data record. Boolean operations and
// bodies are built recursively from their operands and members.

#include <cstdint>

#include "kit/base/kit_smartptr.h"

class Kit_feat;
struct g5r_SpecObject;

// Deepest nesting of operands and members the builder follows.
inline constexpr int g5r_kFeatureBuildMaxDepth = 256;

// Builds the feature of the spec object with that id into feature (left
// empty when the object cannot be built). An id the part's spec stream does
// not hold is looked up among the technological results, whose branches of
// the feature tree carry their own objects' ids. Every visited bit the
// pass set is put back afterwards, so a later request finds the operands
// and members of earlier ones still buildable. Always 0.
int g5r_feat_get_kit_feature(const std::int32_t* id, Kit_SmartPtr<Kit_feat>& feature);

// The type code a built feature of that kind gets, or -1 when only the
// build tells: a kindless container passes a member's feature on, and a
// technological result may turn out a hole, a thread or neither.
int g5r_feat_type_of_kind(int kind);

// The type code g5r_feat_get_kit_feature would give the object with that id,
// found without building the feature: kitFeatNone when it would build none,
// -1 when only the build tells (ids of the technological results too).
int g5r_feat_kit_feature_type(std::int32_t id);

// Builds one object into feature: 1 when handled; 0 for a null or visited
// object, a Boolean without a buildable operand, a body with an empty member
// list, or nesting beyond g5r_kFeatureBuildMaxDepth. Members join a body
// only while counter grows below limit. The visited bits set here stay set.
int g5r_feat_build_kit_feature(g5r_SpecObject* object, Kit_SmartPtr<Kit_feat>& feature,
                               int& counter, int limit, int value, int operandFlag);

// Makes the typed record of the object's kind and links its results; 1.
int g5r_feat_fill_feature_data(const g5r_SpecObject* object, Kit_feat& feature);

// Variant and catalogue kind of a sheet-metal feature from its catalogue
// and type number: 1 when the object has a catalogue, else 0 (outs
// untouched, except for a null object: variant 0, kind 5).
int g5r_ClassifyFeatureCatalogue(const g5r_SpecObject* object, int* variant, int* kind);

// Sets out to null; 1 when the object has a catalogue, else 0.
int g5r_ClassifyHybridShapeFeature(const g5r_SpecObject* object, void** out);

class Kit_Info;
class Kit_RGB;

// Stores the colour-table id of the colour as the information's colour id.
void g5r_info_set_color(Kit_Info& info, const Kit_RGB& colour);
