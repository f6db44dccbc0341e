#pragma once
// What the drawing reader makes known while it reads a drawing: whether a
// drawing is being read, the rotation of the view being read, and what each
// view was found to hold (for the listings and the import's line). Used on
// the reading thread without locks.

#include <array>
#include <map>

struct g5r_DimensionRecord;

// What a drawing view holds, by kind, as its readers met it.
enum class g5r_DrwElement : int {
    Line,
    Circle,
    Curve,
    Point,
    Text,
    DimensionListed,  // listed by the view (or one of its systems)
    DimensionBuilt,   // of those, built
    Callout,
    AxisLine,
    CentreLine,
    Thread,
    Fill,
    Arrow,
    Picture,
    GenRepPolyline,  // polylines of the view's stored tessellation
    Count
};

struct g5r_DrwViewTally {
    std::array<int, static_cast<int>(g5r_DrwElement::Count)> counts{};
    // The box of the stored tessellation's polylines, in the view's own
    // coordinates; set with the first polyline counted.
    bool hasGenRepBox = false;
    double genRepMin[2] = {0.0, 0.0};
    double genRepMax[2] = {0.0, 0.0};
    // The 2D box CATIA stored with the view's generated geometry (x and y
    // minimum, x and y maximum), when the view has one.
    bool hasGenerationBox = false;
    double generationBox[4] = {0.0, 0.0, 0.0, 0.0};

    int Count(g5r_DrwElement kind) const { return counts[static_cast<int>(kind)]; }
};

struct g5r_DrawingState {
    bool present = false;
    // Radians; the reader takes the view's "Angle" in degrees.
    double viewAngle = 0.0;
    // The dimension whose texts are being built; not owned.
    g5r_DimensionRecord* currentDimension = nullptr;
    // The spec object id of the view being read (-1 between views), and the
    // tally of every view read, by that id.
    int currentView = -1;
    std::map<int, g5r_DrwViewTally> tallies;

    void reset() { *this = g5r_DrawingState{}; }
};

g5r_DrawingState& g5r_drawing_state();

bool g5r_drw_present();
double g5r_drw_view_angle();
void g5r_drw_set_view_angle(double radians);

// The view whose elements are counted from now on (-1: none).
void g5r_drw_set_current_view(int viewObject);
// Adds n elements of a kind to the current view's tally; nothing between
// views.
void g5r_drw_count(g5r_DrwElement kind, int n = 1);
// Widens the current view's stored-tessellation box by a point.
void g5r_drw_count_genrep_point(double x, double y);
// Keeps the current view's stored 2D box of its generated geometry.
void g5r_drw_set_generation_box(const double box[4]);
// The tally of a view read, or null.
const g5r_DrwViewTally* g5r_drw_view_tally(int viewObject);
