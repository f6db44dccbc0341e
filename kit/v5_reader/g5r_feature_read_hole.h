#pragma once
// The readers of holes, threads and chamfers: they fill the typed record the
// feature builder made (Kit_feat_hole, Kit_feat_thread_feature,
// Kit_feat_chamfer) from the feature's attributes and parameters. A field
// whose attribute is missing keeps the record's initial value.

class Kit_feat;
struct g5r_SpecObject;

// A hole: its thread first (0, nothing else read, when the hole has no
// "ThreadType"), the positioning sketch and axis system, the body, the head
// and the anchor point. A hole without geometry of its own becomes inactive.
int g5r_feat_read_hole(const g5r_SpecObject* object, Kit_feat& feature);
// "Diameter", the profile axis, the start limit, bottom and depth, "Direction".
int g5r_feat_read_hole_body(const g5r_SpecObject* object, Kit_feat& feature);
// Head values of "TypeObject", "Type" with the anchor point, "AnchorType";
// 0 when the hole has no "Type".
int g5r_feat_read_hole_type(const g5r_SpecObject* object, Kit_feat& feature);
// "ThreadType" and, for a threaded hole, pitch, depth, diameter, sense,
// standard and description; 0 when the hole has no "ThreadType".
int g5r_feat_read_hole_thread(const g5r_SpecObject* object, Kit_feat& feature);
// A thread feature: "Depth", "Diameter", "Pitch", "SensThread",
// "SupportDiameter" and "ThreadDescription"; its faces from "LimitFace" and
// "SupportFace".
int g5r_feat_read_thread(const g5r_SpecObject* object, Kit_feat& feature);

// A chamfer: angle and lengths, propagation and mode of its first ribbon,
// and the elements of every ribbon of "RibbonList". 0 when "RibbonList" has
// no first value.
int g5r_feat_read_chamfer(const g5r_SpecObject* object, Kit_feat& feature);
