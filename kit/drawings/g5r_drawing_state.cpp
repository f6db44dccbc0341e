#include "kit/drawings/g5r_drawing_state.h"

g5r_DrawingState& g5r_drawing_state()
{
    static g5r_DrawingState state;
    return state;
}

bool g5r_drw_present()
{
    return g5r_drawing_state().present;
}

double g5r_drw_view_angle()
{
    return g5r_drawing_state().viewAngle;
}
