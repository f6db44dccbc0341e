#pragma once
// Features of technological results: holes and threads a part describes as
// objects of their own ("PartDesignTR.feat" CATTRHole and CATTRThread), with
// their placement, values and the keys of their faces
// ("TechnoResultFaces"). The plug-in treats them as any hole or thread.
// The feature tree shows them in branches of their own, one per result
// body, each hung under the body it belongs to.

#include <vector>

#include "kit/base/kit_smartptr.h"
#include "kit/features/g5r_feature_tree.h"

class Kit_feat;
class g5r_TreeNode;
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

// One branch ("Technological Results") per result body of the part's
// technological-results stream, appended to trees; the caller owns them.
// status 0 (also without any body), or -1 when the part has no such stream
// or its reader cannot be made current. The spec reader current before is
// current again afterwards.
void g5r_techno_results_build_tree(int& status, std::vector<g5r_FeatureTree*>& trees);
// The branch of one result body: the root takes the body's
// "TechnoResultBodyId", every thread and hole of "TechnoResultListTR" a
// child. status 0.
void g5r_techno_result_read_body(const g5r_SpecObject* body, int& status, g5r_FeatureTree& tree);
// The feature of the result object with that id in the part's
// technological-results stream (the branches' nodes carry those ids): 0 and
// a hole or thread feature, or -1 and feature untouched when there is no
// such stream or object or the object is neither. The spec reader current
// before is current again afterwards.
int g5r_techno_result_feature_of_id(std::int32_t id, Kit_SmartPtr<Kit_feat>& feature);
// Hands the branches to the visibility step of the feature tree.
void g5r_techno_results_register_hooks();
// Whether a feature-tree node is a thread or hole of a technological-results
// branch: its id names an object of the results stream, not of the part's.
bool g5r_techno_result_is_node(const g5r_TreeNode& node);
