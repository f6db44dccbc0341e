/*
 * Hands out the one shared text state and sets, resets and reads its view scale, leaving the face
 * name alone.
 */
#include "kit/text/g5r_text_state.h"

g5r_TextState& g5r_text_state()
{
    static g5r_TextState state;
    return state;
}

int g5r_drw_set_view_scale(double factor)
{
    g5r_text_state().viewScale = factor;
    return 1;
}

int g5r_drw_reset_view_scale()
{
    g5r_text_state().viewScale = 1.0;
    return 1;
}

double g5r_drw_get_view_scale()
{
    return g5r_text_state().viewScale;
}
