// One curve or point of a V5 document into one host entity: a line, an
// arc, a NURBS curve or a point, in host units, with its attributes. This
// is the one curve translation: curve records come here as the kit curves
// of their geometry.
#pragma once

#include <array>
#include <vector>

#include "kit/base/kit_smartptr.h"
#include "platform/host/host_records.h"

class Kit_Curve;
class Kit_Ellipse;
class Kit_Info;
class Kit_NurbsCurve;
class Kit_Point;

struct Cat5CurveContext {
    double t0 = -1.0;
    double t1 = -1.0;
    db_list_ent_type* result = nullptr;
};

// Colour, level and hidden flag of one host entity.
struct Cat5EntAttributes {
    unsigned char colour = 0;
    int level = 0;
    bool hidden = false;
};

// A NURBS curve in document units: knots with every multiplicity written
// out, poles as (w, x, y, z); the trim range when the curve is trimmed.
struct Cat5NurbsCurveData {
    int degree = 0;
    std::vector<double> knots;
    std::vector<std::array<double, 4>> poles;
    bool trimmed = false;
    double trim0 = 0;
    double trim1 = 0;
};

// A failure leaves the result null and the error flag set.
void cat5_TranslateCurve(Cat5CurveContext& context, const Kit_SmartPtr<Kit_Curve>& curve);
void cat5_TranslateCurveLine(Cat5CurveContext& context, const Kit_SmartPtr<Kit_Curve>& curve);
void cat5_TranslateCurveCircle(Cat5CurveContext& context, const Kit_SmartPtr<Kit_Curve>& curve);
void cat5_TranslateCurveBSR(Cat5CurveContext& context, Kit_NurbsCurve& nurbs,
                            const Kit_SmartPtr<Kit_Info>& info, Kit_Curve* trim_source);
void cat5_TranslateCurveAsNURBS(Cat5CurveContext& context, const Kit_SmartPtr<Kit_Curve>& curve);
// Null result (no message) when the scaled points are closer than 0.0001.
void cat5_CreateLine(Cat5CurveContext& context, const double a[3], const double b[3],
                     unsigned char colour, int level, uint16_t status);
// The host NURBS curve, or a line between the end poles when the control
// polygon is degenerate (the B-spline translation and the mesh import's
// polylines end here).
void cat5_StoreNurbsCurve(Cat5CurveContext& context, const Cat5NurbsCurveData& nurbs,
                          const Cat5EntAttributes& attributes);
// The arc of a circle given by its frame (axis, reference direction, centre).
bool cat5_Circle2ArcFrame(arc_type& arc, const double axis[3], const double ref[3],
                          const double centre[3], double radius, double start, double sweep,
                          double* deviation, int16_t& view, bool view_known);
bool cat5_Circle2Arc(arc_type& arc, const Kit_Ellipse& circle, double start, double sweep,
                     double* deviation, int16_t& view, bool view_known);
// A host point at p (document units); null when the host refuses.
db_list_ent_type* cat5_StorePointAt(const double p[3], const Cat5EntAttributes& attributes);
// A drill note: `text` at `position` (world coordinates, host units) in
// `view`, with a short leader; `colour` -1 takes the features' colour.
// 1 when the host stored it; 0 without a text, or when the host refused
// it (logged).
int cat5_CreateProDrillNote(const double position[3], const char* text, int16_t view,
                            bool visible, int colour);
// A host point with the point's attributes; null when the host refuses.
db_list_ent_type* cat5_StorePoint(const Kit_Point& point);
