#pragma once
// Kit curves and points from neutral records: a curve reference names the
// kind of the record it holds; the result carries the records' display
// attributes. The records are only read.

#include "kit/base/kit_smartptr.h"
#include "kit/records/st_curve_records.h"

class Kit_Curve;
class Kit_Entity;
class Kit_Point;

// Empty for a kind without a conversion or a record that is incomplete.
Kit_SmartPtr<Kit_Curve> Kit_CurveFromRecord(const St_select* reference);
Kit_SmartPtr<Kit_Point> Kit_PointFromRecord(const St_cartesian_point* point);
// A curve record of the kind as the kit curve its geometry would be read
// as: lines stay lines, kinds without a kit class of their own (and those
// the kit class refuses) come in their exact NURBS form; the attributes are
// the record's own. Empty when the record holds no curve.
Kit_SmartPtr<Kit_Curve> Kit_CurveFromRecordOfKind(std::int32_t kind, const void* record);
// Colour, identifier, layer and blanked status of a record header.
void Kit_CopyRecordAttributes(Kit_Entity& entity, const St_header& header);
