#pragma once
// The interpolating quintic of a curve without an exact NURBS form, laid out
// by its class's FitLayout over [t0, t1].

#include "kit/base/kit_tab.h"
#include "kit/curves/kit_nurbs_fit.h"
#include "kit/curves/kit_nurbscurve.h"

// Empty when the layout or the fit fails.
template <class Curve>
Kit_SmartPtr<Kit_NurbsCurve> Kit_FitProceduralCurve(Curve& curve, double t0, double t1)
{
    int n = -1;
    Kit_tab<double> parameters, knots;
    if (Curve::FitLayout(&curve, n, t0, t1, 1.0, parameters, knots) != kitNoError) {
        return Kit_SmartPtr<Kit_NurbsCurve>();
    }
    Kit_SmartPtr<Kit_NurbsCurve> nurbs = Kit_NurbsInterpolateCurve(curve, parameters, knots);
    if (!nurbs) return nurbs;
    nurbs->SetSourceCurveType(curve.GetType());
    nurbs->SetDimension(curve.GetDimension());
    return nurbs;
}
