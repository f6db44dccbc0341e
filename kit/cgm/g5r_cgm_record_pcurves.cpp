/*
 * Decodes the object's values, builds a kit curve from them and stores its NURBS form as a
 * B-spline record in the caller's reference. Failures throw before the reference or the range is
 * written.
 */
#include "kit/cgm/g5r_cgm_record_pcurves.h"

#include <algorithm>
#include <string>

#include "kit/cgm/g5r_cgm_geom_pcurves.h"
#include "kit/cgm/g5r_cgm_layouts.h"
#include "kit/cgm/g5r_cgm_reader.h"
#include "kit/cgm/g5r_cgm_types.h"
#include "kit/cgm/g5r_cgm_record_geometry.h"
#include "kit/curves/kit_nurbscurve.h"
#include "kit/records/st_curve_kit.h"

using Pcatiav5r::Binary::g5r_throw_read_error;

void g5r_cgm_record_fitted_pcurve(g5r_CgmRecordCursor& in, std::int32_t type,
                                  St_curve_entity* curve, double range[2])
{
    g5r_CgmCurveValues equation;
    std::string why;
    if (!g5r_cgm_decode_curve(in, type, equation, why)) g5r_throw_read_error("%s", why.c_str());
    Kit_SmartPtr<Kit_Curve> fitted;
    if (type == g5r_CgmType::EquationPCurve) {
        fitted = g5r_cgm_equation_pcurve(equation, nullptr, why);
    } else if (Kit_SmartPtr<Kit_Curve> conic = g5r_cgm_plane_conic_pcurve(equation, nullptr, why)) {
        // The conic is fitted over its own start and end parameters; without a conic, fitted stays
        // null and the check below throws.
        fitted = g5r_cgm_fit_pcurve(*conic, conic->GetStartParameter(), conic->GetEndParameter(),
                                    why);
    }
    const Kit_SmartPtr<Kit_NurbsCurve> nurbs = Kit_SmartPtr<Kit_NurbsCurve>::CheckedCast(fitted);
    St_bspline_curve* record = nurbs ? st_nurbs_curve_from_kit(*nurbs) : nullptr;
    if (!record) {
        if (why.empty()) why = "p-curve without a NURBS form";
        g5r_throw_read_error("%s", why.c_str());
    }
    // Dropped only now that the new record exists, so a throw above leaves the caller's curve as
    // it was.
    g5r_cgm_geometry::Drop(curve);
    curve->kind = 126;
    curve->item = record;
    // A range stored as 5, 2 comes back as 2, 5.
    range[0] = std::min(equation.range[0], equation.range[1]);
    range[1] = std::max(equation.range[0], equation.range[1]);
}
