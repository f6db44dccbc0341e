#pragma once
// NURBS curve records (kind 126) to and from kit NURBS curves.

#include "kit/base/kit_smartptr.h"
#include "kit/records/st_curve_records.h"

class Kit_NurbsCurve;

// Empty for an incomplete record or one the kit refuses (degree below 1 or
// above 254, multiplicities outside 1..255, counts that do not match).
Kit_SmartPtr<Kit_NurbsCurve> st_nurbs_curve_to_kit(const St_bspline_curve* record);
// A new record (weights 1 for a polynomial curve); null for a curve
// without points.
St_bspline_curve* st_nurbs_curve_from_kit(const Kit_NurbsCurve& curve);
// The record's curve data replaced by the curve's; its header is kept.
// False (record untouched) for a curve without points.
bool st_fill_nurbs_curve(St_bspline_curve* record, const Kit_NurbsCurve& curve);
