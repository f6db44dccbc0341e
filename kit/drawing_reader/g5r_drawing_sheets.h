#pragma once
// The sheets of the open drawing document, as the component reader asks for
// them. Drawings are not read yet: no drawing object is ever made, so there
// is no sheet to give.

// Reads the drawing of the open document: kitErrorNotYetImplemented (-1006),
// nothing read.
int g5r_drw_read_drawing();
// The number of sheets of the drawing read: 0, no drawing is read.
int g5r_drw_view_count();
