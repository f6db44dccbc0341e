#pragma once
// Placing annotation texts: anchors, positions and angles read from spec
// objects, texts that read backwards turned round, drawing texts turned with
// their view, and the texts of an annotation measured and chained again.

#include "kit/base/kit_status.h"
#include "kit/text/g5r_text_placement.h"

struct St_kind816;
struct g5r_SpecObject;
class Kit_pnt;
struct g5r_TextPlacement;
class Kit_AnnotationTextList;

// Spec anchors run column by column (0 top left, 1 middle left, 2 bottom
// left, 3 top centre ...); box anchors row by row. Outside 0..8: 0.
int g5r_anchor_to_kit(int specCode);
// The spec code of the object's anchor. Always 1.
int g5r_ann_read_anchor_code(const g5r_SpecObject* object, int* code);
// The box anchor code of the object's anchor. Always 0.
Kit_StatusValue g5r_ann_read_anchor(const g5r_SpecObject* object, int* code);
// Clears and fills the placement. 0 for a null record, else 1.
int g5r_ann_read_position(const g5r_SpecObject* object, g5r_TextPlacement* placement);
// Fills the block placement over the caller's values; the kind is 3 for
// datum features, 5 for geometrical tolerances. Always 0.
Kit_StatusValue g5r_ann_build_text_block(const g5r_SpecObject* object,
                                         g5r_TextBlockPlacement* placement, int kind);
// Turns a drawing text that would read backwards. -1 inside a drawing when
// the direction is degenerate, else 0.
Kit_StatusValue g5r_ann_apply_auto_flip(g5r_TextBlockPlacement* placement);
// The same on a sub-text placement, in and out of drawings: 0 for a null
// record or a degenerate direction, else 1.
int g5r_placement_auto_flip(g5r_TextPlacement* placement);
// Turns the texts by minus the rotation of the drawing view being read,
// each about its own box origin when positions are kept. -1 outside a drawing.
Kit_StatusValue g5r_drw_view_rotation_transform(Kit_AnnotationTextList& texts,
                                                bool keepPositions);
// The polyline record of a drawing leader from the object's "XList" and
// "YList": the start point, the other points in reverse order, and last the
// candidate nearest to the start. *record receives a new record (the
// caller's, also on failure). 1 when filled; 0 for a missing list or value,
// an empty list or no candidate.
int g5r_ann_read_xy_lists(const g5r_SpecObject* object, St_kind816** record,
                          const Kit_pnt* candidates, int count);
// Measures the texts again in their own styles and chains them from left to
// right from the left end of their joint box.
void g5r_ann_update_text_boxes(Kit_AnnotationTextList& texts);
