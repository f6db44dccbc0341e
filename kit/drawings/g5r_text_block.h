#pragma once
// What the drawing reader offers the text and leader readers: the attach
// points and frames of text blocks (g5r_TextBlock's builders), the drafting
// standard's name and the extension line of a leader towards the element it
// points at.

#include "kit/annotations/kit_leader.h"
#include "kit/annotations/kit_oriented_box.h"
#include "kit/base/kit_smartptr.h"
#include "kit/base/kit_string.h"
#include "kit/fdt/g5r_annotation_records.h"
#include "kit/spec/g5r_drafting_standard.h"

struct g5r_SpecObject;

// The drawing view scale belongs to the text folder above; it registers it
// here. Without it the scale is 1.
struct g5r_TextBlockServices {
    double (*viewScale)() = nullptr;
};
g5r_TextBlockServices& g5r_text_block_services();

// (a + b) / 2 into out, coordinate by coordinate.
void g5r_pnt_middle(const Kit_pnt& a, const Kit_pnt& b, Kit_pnt& out);
// Copies the three coordinates of source into destination; returns it.
Kit_pnt& g5r_pnt_copy(const Kit_pnt& source, Kit_pnt& destination);

// Gives the leader (made without points when empty) the extension line
// from the nearer end of the element's first side, as "Point" gives it, to
// the foot of the leader's anchor on that side. 0; -1001 without 8 values
// in "Point"; nothing for "ProjectingMode" 8.
int g5r_ann_read_frame_points(const g5r_SpecObject* object, Kit_SmartPtr<Kit_Leader>& leader);
