/*
 * Builds kit curves from decoded NURBS data; a Hermite spline is first turned into the same form,
 * so both take one path to the kit.
 */
#include "kit/cgm/g5r_cgm_geom_nurbs.h"

#include <cmath>

#include "kit/cgm/g5r_cgm_decoded.h"
#include "kit/curves/kit_nurbscurve.h"

Kit_SmartPtr<Kit_Curve> g5r_cgm_kit_nurbs_curve(const g5r_CgmNurbsForm& form, std::string& why)
{
    Kit_tab<double> knots;
    for (double k : form.knots) knots.push_back(k);
    Kit_tab<Kit_pnt> points;
    for (const g5r_CgmXyz& p : form.points) points.push_back(Kit_pnt(p.x, p.y, p.z));
    // A form without weights passes an empty table on to the kit.
    Kit_tab<double> weights;
    for (double w : form.weights) weights.push_back(w);
    Kit_SmartPtr<Kit_NurbsCurve> curve =
        Kit_NurbsCurve::createFromData(form.degree, knots, points, weights);
    if (!curve) why = "NURBS curve refused by the kit";
    return curve;
}

Kit_SmartPtr<Kit_Curve> g5r_cgm_hermite_curve(const g5r_CgmHermite& in, std::string& why)
{
    g5r_CgmNurbsForm form;
    if (!g5r_cgm_hermite_nurbs(in, form, why)) return {};
    Kit_SmartPtr<Kit_Curve> curve = g5r_cgm_kit_nurbs_curve(form, why);
    // Overwrites the reason just set by the call above, so the caller reads of a spline.
    if (!curve) why = "spline refused by the kit";
    return curve;
}
