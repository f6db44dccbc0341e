#pragma once
// The process-wide state of annotation text: the drawing view scale factor
// and the font name the current TrueType face was loaded for. Used on the
// thread that reads the document, without locks.

#include "kit/base/kit_string.h"

struct g5r_TextState {
    // Paper-space lengths read from a drawing are multiplied by it.
    double viewScale = 1.0;
    // The font name of the current face; "- NONE -" before the first load.
    Kit_string faceName{"- NONE -"};

    void reset() { *this = g5r_TextState{}; }
};

g5r_TextState& g5r_text_state();

int g5r_drw_set_view_scale(double factor);
int g5r_drw_reset_view_scale();
double g5r_drw_get_view_scale();
