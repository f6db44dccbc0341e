#include "plugin/import_v5/cat5_curve_translate.h"

#include <cmath>
#include <vector>

#include "kit/base/kit_info.h"
#include "kit/curves/kit_ellipse.h"
#include "kit/curves/kit_line.h"
#include "kit/curves/kit_nurbscurve.h"
#include "kit/curves/kit_point.h"
#include "platform/host/host_db.h"
#include "platform/host/host_state.h"
#include "platform/host/host_vectors.h"
#include "platform/host/host_views.h"
#include "plugin/import_v5/cat5_attributes.h"
#include "plugin/import_v5/cat5_import_state.h"
#include "plugin/import_v5/cat5_log.h"

namespace {

constexpr double kTwoPi = 6.283185307179586;

double Scale() { return cat5_import_state().unit_scale; }

uint16_t StatusOf(bool hidden) { return hidden ? STATUS_BLANKED : STATUS_VISIBLE; }

db_list_ent_type* Store(ent& e, unsigned char colour, int level, bool hidden)
{
    db_list_ent_type* out = nullptr;
    bool ok = false;
    store_ent(&e, &out, StatusOf(hidden), colour, level, &host_state().main_attrib, &ok);
    return ok ? out : nullptr;
}

}  // namespace

void cat5_CreateLine(Cat5CurveContext& context, const double a[3], const double b[3],
                     unsigned char colour, int level, uint16_t status)
{
    context.t0 = 0.0;
    context.t1 = 1.0;
    ent e;
    zero_ent(e);
    e.kind = ENT_LINE;
    double d2 = 0;
    for (int c = 0; c < 3; ++c) {
        e.ln.p1[c] = a[c] * Scale();
        e.ln.p2[c] = b[c] * Scale();
        d2 += (e.ln.p2[c] - e.ln.p1[c]) * (e.ln.p2[c] - e.ln.p1[c]);
    }
    if (std::sqrt(d2) < 0.0001) return;
    db_list_ent_type* out = nullptr;
    bool ok = false;
    store_ent(&e, &out, status, colour, level, &host_state().main_attrib, &ok);
    context.result = ok ? out : nullptr;
}

void cat5_TranslateCurveLine(Cat5CurveContext& context, const Kit_SmartPtr<Kit_Curve>& curve)
{
    unsigned char colour = 0;
    int level = 0;
    bool hidden = false;
    cat5_GetEntAttributesFromInfo(CAT5_ENT_CURVE, curve->info(), &colour, &level, &hidden);
    const Kit_pnt a = curve->GetStartPoint();
    const Kit_pnt b = curve->GetEndPoint();
    const double pa[3] = {a.x, a.y, a.z};
    const double pb[3] = {b.x, b.y, b.z};
    cat5_CreateLine(context, pa, pb, colour, level, StatusOf(hidden));
}

bool cat5_Circle2Arc(arc_type& arc, const Kit_Ellipse& circle, double start, double sweep,
                     double* deviation, int16_t& view, bool view_known)
{
    const Kit_vec z = circle.GetZDirection();
    const double axis[3] = {z.x, z.y, z.z};
    if (!view_known) {
        bool found = false;
        find_view_k(axis, &view, 1, &found);
        if (!found) {
            cat5_LogErrorf("cat5_Circle2Arc - find_view_k error");
            return false;
        }
    }
    double axis_v[3];
    world_to_view(axis, view, axis_v);
    const double c = axis_v[2];
    const double radius = circle.GetMajorRadius();
    if (deviation != nullptr) *deviation = std::sqrt(std::max(0.0, 1 - c * c)) * radius * Scale();
    if (c < 0) {
        start = -start;
        sweep = -sweep;
    }
    const Kit_vec x = circle.GetXDirection();
    const double ref[3] = {x.x, x.y, x.z};
    double ref_v[3];
    world_to_view(ref, view, ref_v);
    start += v_angle(ref_v);
    restrict_angle(0, kTwoPi, &start);
    const Kit_pnt centre = circle.GetCenter();
    const double cw[3] = {centre.x, centre.y, centre.z};
    double cv[3];
    world_to_view(cw, view, cv);
    arc.view = view;
    for (int k = 0; k < 3; ++k) arc.c[k] = cv[k] * Scale();
    arc.sa = start;
    arc.sweep = sweep;
    arc.r = radius * Scale();
    return true;
}

void cat5_TranslateCurveCircle(Cat5CurveContext& context, const Kit_SmartPtr<Kit_Curve>& curve)
{
    const Kit_Ellipse* circle = Kit_Ellipse::CheckedCast(curve.get());
    ent e;
    zero_ent(e);
    e.kind = ENT_ARC;
    const double start = curve->GetStartParameter();
    const double sweep = curve->GetEndParameter() - start;
    double deviation = 0;
    int16_t view = 1;
    const bool made =
        circle != nullptr && cat5_Circle2Arc(e.arc, *circle, start, sweep, &deviation, view, false);
    if (!made || deviation > host_state().tol) {
        // The arc would not keep the circle: its NURBS form does.
        cat5_TranslateCurveAsNURBS(context, curve);
        return;
    }
    context.t0 = 0.0;
    context.t1 = 1.0;
    unsigned char colour = 0;
    int level = 0;
    bool hidden = false;
    cat5_GetEntAttributesFromInfo(CAT5_ENT_CURVE, curve->info(), &colour, &level, &hidden);
    context.result = Store(e, colour, level, hidden);
    if (context.result == nullptr) cat5_LogErrorf("cat5_TranslateCurveCircle - store_ent error");
}

void cat5_TranslateCurveBSR(Cat5CurveContext& context, Kit_NurbsCurve& nurbs,
                            const Kit_SmartPtr<Kit_Info>& info, Kit_Curve* trim_source)
{
    const int distinct = nurbs.GetNumKnots();
    const int n_points = nurbs.GetNumPoints();
    if (distinct < 1 || n_points < 1) {
        cat5_LogErrorf("cat5_TranslateCurveBSR - empty NURBS curve");
        return;
    }
    context.t0 = nurbs.GetKnotValue(0);
    context.t1 = nurbs.GetKnotValue(distinct - 1);
    std::vector<double> data;
    for (int i = 0; i < distinct; ++i) {
        for (int m = 0; m < nurbs.GetMultiplicity(i); ++m) data.push_back(nurbs.GetKnotValue(i));
    }
    const int n_knots = static_cast<int>(data.size());
    const std::vector<Kit_pnt>& poles = nurbs.GetControlPoints();
    double polygon = 0;
    for (int i = 0; i < n_points; ++i) {
        const double w = nurbs.GetWeight(i);
        data.push_back(w);
        for (int c = 0; c < 3; ++c) data.push_back(w * poles[i][c] * Scale());
        if (i > 0) polygon += (poles[i] - poles[i - 1]).Norm();
    }
    unsigned char colour = 0;
    int level = 0;
    bool hidden = false;
    cat5_GetEntAttributesFromInfo(CAT5_ENT_CURVE, info, &colour, &level, &hidden);
    if (n_points < 2 || polygon < 0.001 || n_knots > INT16_MAX || n_points > INT16_MAX) {
        const double a[3] = {poles.front().x, poles.front().y, poles.front().z};
        const double b[3] = {poles.back().x, poles.back().y, poles.back().z};
        cat5_CreateLine(context, a, b, colour, level, StatusOf(hidden));
    } else {
        ent e;
        zero_ent(e);
        e.kind = ENT_NURBS;
        e.nb.n_knots = static_cast<int16_t>(n_knots);
        e.nb.n_poles = static_cast<int16_t>(n_points);
        e.nb.degree = static_cast<uint8_t>(nurbs.GetDegree());
        e.nb.dim = 4;
        e.nb.one = 1;
        Kit_Curve* trimmed = trim_source;
        double t0 = context.t0, t1 = context.t1;
        if (trimmed != nullptr && trimmed->IsTrimmed()) {
            t0 = trimmed->GetStartParameter();
            t1 = trimmed->GetEndParameter();
        }
        e.nb.t0 = std::min(t0, t1);
        e.nb.t1 = std::max(t0, t1);
        e.nb.data = data.data();
        context.result = Store(e, colour, level, hidden);
    }
    if (context.result == nullptr) cat5_LogErrorf("cat5_TranslateCurveBSR - store_ent error");
}

void cat5_TranslateCurveAsNURBS(Cat5CurveContext& context, const Kit_SmartPtr<Kit_Curve>& curve)
{
    Kit_SmartPtr<Kit_NurbsCurve> nurbs = curve->ToNurbs();
    if (!nurbs) {
        cat5_LogErrorf("cat5_TranslateCurve - failed curve to nurbs conversion");
        return;
    }
    cat5_TranslateCurveBSR(context, *nurbs, curve->info(), nullptr);
}

void cat5_TranslateCurve(Cat5CurveContext& context, const Kit_SmartPtr<Kit_Curve>& curve)
{
    if (!curve) {
        cat5_LogErrorf("cat5_TranslateCurve - null curve");
        return;
    }
    switch (curve->GetType()) {
        case Kit_Line::kClassId:
            cat5_TranslateCurveLine(context, curve);
            break;
        case Kit_Ellipse::kClassId: {
            const Kit_Ellipse* ellipse = Kit_Ellipse::CheckedCast(curve.get());
            if (ellipse != nullptr && ellipse->IsCircle()) {
                cat5_TranslateCurveCircle(context, curve);
            } else {
                cat5_TranslateCurveAsNURBS(context, curve);
            }
            break;
        }
        case Kit_NurbsCurve::kClassId: {
            Kit_NurbsCurve* nurbs = Kit_NurbsCurve::CheckedCast(curve.get());
            cat5_TranslateCurveBSR(context, *nurbs, curve->info(), curve.get());
            break;
        }
        default:
            cat5_TranslateCurveAsNURBS(context, curve);
            break;
    }
}

db_list_ent_type* cat5_StorePoint(const Kit_Point& point)
{
    Kit_pnt p;
    point.GetCoordinates(p);
    ent e;
    zero_ent(e);
    e.kind = ENT_POINT;
    for (int c = 0; c < 3; ++c) e.pt.x[c] = p[c] * Scale();
    unsigned char colour = 0;
    int level = 0;
    bool hidden = false;
    cat5_GetEntAttributesFromInfo(CAT5_ENT_POINT, point.info(), &colour, &level, &hidden);
    return Store(e, colour, level, hidden);
}
