#pragma once
// Features of technological results: holes and threads a part describes as
// objects of their own ("PartDesignTR.feat" CATTRHole and CATTRThread), with
// their placement, values and the keys of their faces
// ("TechnoResultFaces"). The plug-in treats them as any hole or thread.

#include "kit/base/kit_smartptr.h"

class Kit_feat;
struct g5r_SpecObject;
struct Kit_feat_hole;
struct Kit_feat_thread_feature;

// A new feature named by the object's alias: type 3 with a hole record for
// a CATTRHole, type 5 with a thread record for a CATTRThread, each with its
// faces as one result group. status 0, or -1 (the feature made but left
// without type data) for any other object.
void g5r_techno_result_build_feature(Kit_SmartPtr<Kit_feat>& feature, const g5r_SpecObject* object,
                                     int& status);
// The type (3 or 5), record and faces of a result object into the feature:
// 0, or -1 and the feature unchanged for any other object.
int g5r_techno_result_fill_feature(const g5r_SpecObject* object, Kit_feat& feature);
// The values of a result object into a hole record: diameter, head values,
// placement, bottom, hole type and anchor point.
void g5r_techno_result_read_hole(const g5r_SpecObject* object, Kit_feat_hole& hole);
// Depth, diameter, pitch, sense, support diameter and description.
void g5r_techno_result_read_thread(const g5r_SpecObject* object, Kit_feat_thread_feature& thread);
