#pragma once
// The readers of features that move or copy elements: symmetry, scaling,
// translation and rotation. Each fills the typed record of its feature and
// gives 1; what it does not find keeps the record's initial value.

struct g5r_SpecObject;
class Kit_feat;

// The reference element.
int g5r_feat_read_symmetry(const g5r_SpecObject* object, Kit_feat& feature);
// The ratio and the reference element.
int g5r_feat_read_scaling(const g5r_SpecObject* object, Kit_feat& feature);
// The transformed element, then by "Type": 0 (or none) direction and
// distance, 1 two points, 2 coordinates with their reference axis; any other
// type keeps kind 3 and no kind record.
int g5r_feat_read_translate(const g5r_SpecObject* object, Kit_feat& feature);
// The transformed element, then by "RotationType": 0 (or none) axis and
// angle, 1 axis and two elements, 2 three points.
int g5r_feat_read_rotate(const g5r_SpecObject* object, Kit_feat& feature);
