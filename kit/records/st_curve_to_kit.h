#pragma once
// Kit curves and points from neutral records: a curve reference names the
// kind of the record it holds; the result carries the records' display
// attributes. The records are only read.

#include "kit/base/kit_smartptr.h"
#include "kit/records/st_curve_records.h"

class Kit_Curve;
class Kit_Point;

// Empty for a kind without a conversion or a record that is incomplete.
Kit_SmartPtr<Kit_Curve> Kit_CurveFromRecord(const St_select* reference);
Kit_SmartPtr<Kit_Point> Kit_PointFromRecord(const St_cartesian_point* point);
