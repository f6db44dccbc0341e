#pragma once
// What the drawing reader makes known while it reads a drawing: whether a
// drawing is being read, and the rotation of the view being read. Used on
// the reading thread without locks.

struct g5r_DimensionRecord;

struct g5r_DrawingState {
    bool present = false;
    // Radians; the reader takes the view's "Angle" in degrees.
    double viewAngle = 0.0;
    // The dimension whose texts are being built; not owned.
    g5r_DimensionRecord* currentDimension = nullptr;

    void reset() { *this = g5r_DrawingState{}; }
};

g5r_DrawingState& g5r_drawing_state();

bool g5r_drw_present();
double g5r_drw_view_angle();
