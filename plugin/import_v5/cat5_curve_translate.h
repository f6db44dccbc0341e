// One curve or point of a V5 document into one host entity: a line, an
// arc, a NURBS curve or a point, in host units, with its attributes.
#pragma once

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
bool cat5_Circle2Arc(arc_type& arc, const Kit_Ellipse& circle, double start, double sweep,
                     double* deviation, int16_t& view, bool view_known);
// A host point with the point's attributes; null when the host refuses.
db_list_ent_type* cat5_StorePoint(const Kit_Point& point);
