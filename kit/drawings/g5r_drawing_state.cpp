/*
 * Holds the one process-wide state of the drawing being read and adds up, per view, what its
 * readers meet. The counting functions write to the view last given to g5r_drw_set_current_view,
 * so that call must come first; with a negative id they drop what they get.
 */
#include "kit/drawings/g5r_drawing_state.h"

#include <algorithm>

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

void g5r_drw_set_view_angle(double radians)
{
    g5r_drawing_state().viewAngle = radians;
}

void g5r_drw_set_current_view(int viewObject)
{
    g5r_drawing_state().currentView = viewObject;
}

void g5r_drw_count(g5r_DrwElement kind, int n)
{
    g5r_DrawingState& state = g5r_drawing_state();
    // Count is the size of the counts array, so as an index it would fall one past the end.
    if (state.currentView < 0 || kind == g5r_DrwElement::Count) return;
    state.tallies[state.currentView].counts[static_cast<int>(kind)] += n;
}

void g5r_drw_count_genrep_point(double x, double y)
{
    g5r_DrawingState& state = g5r_drawing_state();
    if (state.currentView < 0) return;
    g5r_DrwViewTally& tally = state.tallies[state.currentView];
    // The first point sets both corners; widening from the zero defaults would pull the origin
    // into the box. Points (5, 5) and (7, 3) give (5, 3) to (7, 5).
    if (!tally.hasGenRepBox) {
        tally.hasGenRepBox = true;
        tally.genRepMin[0] = tally.genRepMax[0] = x;
        tally.genRepMin[1] = tally.genRepMax[1] = y;
        return;
    }
    tally.genRepMin[0] = std::min(tally.genRepMin[0], x);
    tally.genRepMin[1] = std::min(tally.genRepMin[1], y);
    tally.genRepMax[0] = std::max(tally.genRepMax[0], x);
    tally.genRepMax[1] = std::max(tally.genRepMax[1], y);
}

void g5r_drw_set_generation_box(const double box[4])
{
    g5r_DrawingState& state = g5r_drawing_state();
    if (state.currentView < 0) return;
    g5r_DrwViewTally& tally = state.tallies[state.currentView];
    tally.hasGenerationBox = true;
    std::copy(box, box + 4, tally.generationBox);
}

const g5r_DrwViewTally* g5r_drw_view_tally(int viewObject)
{
    const auto& tallies = g5r_drawing_state().tallies;
    const auto found = tallies.find(viewObject);
    return found != tallies.end() ? &found->second : nullptr;
}
