/*
 * Converts kit curves and points into host records and stores them with colour, level and
 * visibility taken from their attributes. A dispatcher picks the form by curve type: lines stay
 * lines, circles become arcs if they lie flat enough in a view, and the rest goes through a NURBS
 * form. Each route leaves the stored entity and its parameter range in the context the caller
 * passes in. Coordinates are multiplied by the unit scale of the import state just before they
 * enter a record, except for drill notes, whose position is already in host units.
 */
#include "plugin/import_v5/cat5_curve_translate.h"

#include <array>
#include <cmath>
#include <cstring>
#include <vector>

#include "kit/base/kit_info.h"
#include "kit/curves/kit_ellipse.h"
#include "kit/curves/kit_line.h"
#include "kit/curves/kit_nurbscurve.h"
#include "kit/curves/kit_point.h"
#include "platform/host/host_app.h"
#include "platform/host/host_db.h"
#include "platform/host/host_notes.h"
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

// Both conditions for success meet here: callers get a null pointer unless the host reported ok,
// whatever it wrote to out.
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
    // A line always runs from 0 to 1. The range is set before the length test, so it also holds
    // when the points are too close and nothing is stored.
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

// Describes the circle as an arc in the plane of a view. With view_known the caller's view is
// used; otherwise one is searched for from the axis and handed back through view. The axis must
// have unit length, since its z component in the view is taken as a cosine.
bool cat5_Circle2ArcFrame(arc_type& arc, const double axis[3], const double ref[3],
                          const double centre[3], double radius, double start, double sweep,
                          double* deviation, int16_t& view, bool view_known)
{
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
    // The sine of the tilt between the circle and the view plane, times the scaled radius: how far
    // the circle rises out of the plane in which the arc will lie. Radius 10 with c = 0.8 at scale
    // 1 gives 6. The max keeps rounding from putting a negative number under the root.
    if (deviation != nullptr) *deviation = std::sqrt(std::max(0.0, 1 - c * c)) * radius * Scale();
    // Here the axis points against the view's z, so the same motion turns the other way when seen
    // in the view. Both angles change sign before the reference direction is added, because that
    // angle is already measured in the view.
    if (c < 0) {
        start = -start;
        sweep = -sweep;
    }
    double ref_v[3];
    world_to_view(ref, view, ref_v);
    // The kit measures from the reference direction and the arc from the view's x axis. With start
    // 0.5, sweep 1, an opposed axis and a reference angle of 0.2, the start becomes -0.3 and then
    // about 5.983, while the sweep stays -1.
    start += v_angle(ref_v);
    restrict_angle(0, kTwoPi, &start);
    double cv[3];
    world_to_view(centre, view, cv);
    arc.view = view;
    for (int k = 0; k < 3; ++k) arc.c[k] = cv[k] * Scale();
    arc.sa = start;
    arc.sweep = sweep;
    arc.r = radius * Scale();
    return true;
}

// Takes the frame from the kit object and passes it on. The major radius serves as the only
// radius, so the ellipse must be a circle.
bool cat5_Circle2Arc(arc_type& arc, const Kit_Ellipse& circle, double start, double sweep,
                     double* deviation, int16_t& view, bool view_known)
{
    const Kit_vec z = circle.GetZDirection();
    const Kit_vec x = circle.GetXDirection();
    const Kit_pnt o = circle.GetCenter();
    const double axis[3] = {z.x, z.y, z.z};
    const double ref[3] = {x.x, x.y, x.z};
    const double centre[3] = {o.x, o.y, o.z};
    return cat5_Circle2ArcFrame(arc, axis, ref, centre, circle.GetMajorRadius(), start, sweep,
                                deviation, view, view_known);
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
    // Remembered before the attempt, so that only an error raised by the arc itself is cleared
    // below and one from an earlier entity survives.
    const bool earlier_error = cat5_ErrorLogged();
    const bool made =
        circle != nullptr && cat5_Circle2Arc(e.arc, *circle, start, sweep, &deviation, view, false);
    // A tilt beyond the host tolerance would flatten the circle visibly out of place, so the arc
    // is given up even though it could be built.
    if (!made || deviation > host_state().tol) {
        // The arc would not keep the circle: its NURBS form does, and a
        // failed arc then is no failure of the curve.
        if (!made && !earlier_error) cat5_ClearErrorLogged();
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

// Packs knots and poles into one array for the host record and stores it. Curves the record cannot
// hold, or whose control polygon has almost no length, become a line instead. The parameter range
// in the context is that of the knots, even for a trimmed curve, unless the line route replaces it
// with 0 to 1.
void cat5_StoreNurbsCurve(Cat5CurveContext& context, const Cat5NurbsCurveData& nurbs,
                          const Cat5EntAttributes& attributes)
{
    const std::vector<double>& knots = nurbs.knots;
    const std::vector<std::array<double, 4>>& poles = nurbs.poles;
    if (knots.empty() || poles.empty()) {
        cat5_LogErrorf("cat5_TranslateCurveBSR - empty NURBS curve");
        return;
    }
    context.t0 = knots.front();
    context.t1 = knots.back();
    const int n_knots = static_cast<int>(knots.size());
    const int n_points = static_cast<int>(poles.size());
    // The layout is all knots first, then four numbers for each pole.
    std::vector<double> data(knots);
    double polygon = 0;
    for (int i = 0; i < n_points; ++i) {
        const double w = poles[i][0];
        data.push_back(w);
        // Coordinates are stored multiplied by their weight, and only they take the unit scale. A
        // pole (2, 1, 0, 3) at scale 10 becomes 2, 20, 0, 60.
        for (int c = 0; c < 3; ++c) data.push_back(w * poles[i][1 + c] * Scale());
        // The polygon length uses the plain coordinates in document units, without weight or
        // scale.
        if (i > 0) {
            double d2 = 0;
            for (int c = 1; c < 4; ++c)
                d2 += (poles[i][c] - poles[i - 1][c]) * (poles[i][c] - poles[i - 1][c]);
            polygon += std::sqrt(d2);
        }
    }
    const uint16_t status = StatusOf(attributes.hidden);
    // The record has 16-bit counts and an 8-bit degree; larger values would be cut off by the
    // casts below.
    if (n_points < 2 || polygon < 0.001 || n_knots > INT16_MAX || n_points > INT16_MAX ||
        nurbs.degree < 0 || nurbs.degree > UINT8_MAX) {
        // If the end poles also coincide, no line is stored and the test at the end of the
        // function logs the error.
        const double a[3] = {poles.front()[1], poles.front()[2], poles.front()[3]};
        const double b[3] = {poles.back()[1], poles.back()[2], poles.back()[3]};
        cat5_CreateLine(context, a, b, attributes.colour, attributes.level, status);
    } else {
        ent e;
        zero_ent(e);
        e.kind = ENT_NURBS;
        e.nb.n_knots = static_cast<int16_t>(n_knots);
        e.nb.n_poles = static_cast<int16_t>(n_points);
        e.nb.degree = static_cast<uint8_t>(nurbs.degree);
        e.nb.dim = 4;
        e.nb.one = 1;
        double t0 = context.t0, t1 = context.t1;
        if (nurbs.trimmed) {
            t0 = nurbs.trim0;
            t1 = nurbs.trim1;
        }
        // The trim values may come in descending order, but the record takes the smaller one
        // first.
        e.nb.t0 = std::min(t0, t1);
        e.nb.t1 = std::max(t0, t1);
        // The array belongs to this function and must stay alive until the host call has returned.
        e.nb.data = data.data();
        context.result = Store(e, attributes.colour, attributes.level, attributes.hidden);
    }
    if (context.result == nullptr) cat5_LogErrorf("cat5_TranslateCurveBSR - store_ent error");
}

void cat5_TranslateCurveBSR(Cat5CurveContext& context, Kit_NurbsCurve& nurbs,
                            const Kit_SmartPtr<Kit_Info>& info, Kit_Curve* trim_source)
{
    Cat5NurbsCurveData data;
    data.degree = nurbs.GetDegree();
    for (int i = 0; i < nurbs.GetNumKnots(); ++i) {
        // The kit lists each distinct knot once with a multiplicity. Values 0 and 1 with
        // multiplicity 4 are written out as 0, 0, 0, 0, 1, 1, 1, 1.
        for (int m = 0; m < nurbs.GetMultiplicity(i); ++m)
            data.knots.push_back(nurbs.GetKnotValue(i));
    }
    const std::vector<Kit_pnt>& poles = nurbs.GetControlPoints();
    for (int i = 0; i < nurbs.GetNumPoints(); ++i) {
        data.poles.push_back({nurbs.GetWeight(i), poles[i].x, poles[i].y, poles[i].z});
    }
    // The trim comes from the curve as the document gave it. Without a trim source, as after a
    // conversion, the full knot range is stored.
    if (trim_source != nullptr && trim_source->IsTrimmed()) {
        data.trimmed = true;
        data.trim0 = trim_source->GetStartParameter();
        data.trim1 = trim_source->GetEndParameter();
    }
    Cat5EntAttributes attributes;
    cat5_GetEntAttributesFromInfo(CAT5_ENT_CURVE, info, &attributes.colour, &attributes.level,
                                  &attributes.hidden);
    cat5_StoreNurbsCurve(context, data, attributes);
}

void cat5_TranslateCurveAsNURBS(Cat5CurveContext& context, const Kit_SmartPtr<Kit_Curve>& curve)
{
    Kit_SmartPtr<Kit_NurbsCurve> nurbs = curve->ToNurbs();
    if (!nurbs) {
        cat5_LogErrorf("cat5_TranslateCurve - failed curve to nurbs conversion");
        return;
    }
    // The attributes are read from the original curve, not from its converted form.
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
            // The kit uses one class for circles and ellipses, and only a circle has a single
            // radius to give to an arc.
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

db_list_ent_type* cat5_StorePointAt(const double p[3], const Cat5EntAttributes& attributes)
{
    ent e;
    zero_ent(e);
    e.kind = ENT_POINT;
    for (int c = 0; c < 3; ++c) e.pt.x[c] = p[c] * Scale();
    return Store(e, attributes.colour, attributes.level, attributes.hidden);
}

db_list_ent_type* cat5_StorePoint(const Kit_Point& point)
{
    Kit_pnt p;
    point.GetCoordinates(p);
    const double xyz[3] = {p.x, p.y, p.z};
    Cat5EntAttributes attributes;
    cat5_GetEntAttributesFromInfo(CAT5_ENT_POINT, point.info(), &attributes.colour,
                                  &attributes.level, &attributes.hidden);
    return cat5_StorePointAt(xyz, attributes);
}

// Builds a note whose text height also sets the size of its leader. The text is copied into host
// memory before the record is filled.
int cat5_CreateProDrillNote(const double position[3], const char* text, int16_t view,
                            bool visible, int colour)
{
    if (text == nullptr) return 0;
    const double height = IsMetric() ? 2.5 : 0.1;
    double at[3];
    world_to_view(position, view, at);
    const size_t size = std::strlen(text) + 1;
    void* handle = nullptr;
    char* copy = static_cast<char*>(mTableAlloc(size, &handle));
    if (copy == nullptr) {
        cat5_LogErrorf("cat5_CreateProDrillNote - store_ent error");
        return 0;
    }
    std::memcpy(copy, text, size);
    ent e;
    zero_ent(e);
    e.kind = ENT_NOTE;
    e.note.text = copy;
    InitNoteFA(&e.note.fa);
    calc_note(&e.note, view, at);
    e.note.fa.height = height;
    e.note.wl.count = 1;
    for (int c = 0; c < 3; ++c) {
        e.note.wl.leader[0].from[c] = at[c];
        // The leader goes diagonally by one text height in the view plane. At height 2.5 it runs
        // from (10, 20, 0) to (12.5, 22.5, 0), with a terminator of 0.625.
        e.note.wl.leader[0].to[c] = at[c] + (c < 2 ? height : 0.0);
    }
    e.note.wl.leader[0].terminator = height / 4;
    unsigned char attribute_colour = 0;
    int level = 0;
    bool hidden = false;
    cat5_GetEntAttributes(9, nullptr, &attribute_colour, &level, &hidden);
    if (colour != -1) attribute_colour = static_cast<unsigned char>(colour);
    db_list_ent_type* out = nullptr;
    bool ok = false;
    // The hidden attribute wins over the caller's wish to show the note.
    const uint16_t status = visible && !hidden ? STATUS_VISIBLE : STATUS_BLANKED;
    store_ent(&e, &out, status, attribute_colour, level, &host_state().main_attrib, &ok);
    if (!ok || out == nullptr) {
        // After a refused store the text copy is still owned here and has to be released; after
        // success it is left in place for the stored note.
        mTableFree(copy);
        cat5_LogErrorf("cat5_CreateProDrillNote - store_ent error");
        return 0;
    }
    return 1;
}
