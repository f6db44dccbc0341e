// Lines, polylines, circles, ellipses, trimmed curves and polynomial curves
// from their records. Records come from files: every pointer and count is
// checked, and nesting of trimmed curves is bounded.

#include "kit/records/st_curve_to_kit.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "kit/base/kit_info.h"
#include "kit/base/kit_tab.h"
#include "kit/curves/kit_ellipse.h"
#include "kit/curves/kit_line.h"
#include "kit/curves/kit_nurbscurve.h"
#include "kit/curves/kit_point.h"
#include "kit/curves/kit_polyline.h"
#include "kit/records/st_curve_bspline.h"
#include "kit/records/st_curve_kit.h"
#include "kit/records/st_kind_table.h"
#include "kit/records/st_kinds.h"
#include "kit/surfaces/kit_parametric_curve.h"

namespace {

// A reference handed in from outside has depth 0 and each trimmed curve adds one for its basis, so
// depths 0 to 32 are converted and depth 33 gives null. This is what ends the recursion between
// FromReference and FromTrimmed when a trimmed curve names itself as its basis.
constexpr int kMaxTrimNesting = 32;
// Upper limit for the count of a polyline, 16777216 points, tested before the points array is
// walked; a count equal to it still passes.
constexpr std::int32_t kMaxPoints = 1 << 24;
constexpr std::int32_t kNurbsKind = 126;

// What a conversion is for. The plain one keeps lines as two-point
// polylines and takes the attributes of the reference; the one for
// translation keeps lines as lines, takes every other kind in its NURBS
// form and the attributes of the record itself, so that a record arrives
// where the kit curve of the same geometry would.
struct Conversion {
    bool forTranslation = false;
};

// Attaches a new info to an entity that has none, so the attribute setters have something to write
// to. Later copies on the same entity go to its existing info, where the last value written wins.
Kit_Info& InfoOf(Kit_Entity& entity)
{
    if (!entity.info()) entity.GetRecord()->info = Kit_Info::create();
    return *entity.info();
}

// Line type and thickness are left out on purpose of the shared part: the callers that want them
// set them afterwards.
void CopyBasicAttributes(Kit_Entity& entity, const St_header& header)
{
    Kit_Info& info = InfoOf(entity);
    info.SetColorId(header.color_id);
    info.SetId(header.source_id);
    info.SetLayer(header.layer);
    info.SetBlankedStatus(header.blanked);
}

// A line type of 1 is not written. For a trimmed curve in the translation conversion this means
// that a line type taken from the basis stays when the trimmed record itself has 1.
void CopyInnerAttributes(Kit_Entity& entity, const St_header& header)
{
    CopyBasicAttributes(entity, header);
    if (header.line_type != 1) InfoOf(entity).SetCurveLineType(header.line_type);
}

Kit_pnt ToPoint(const St_coords& c) { return Kit_pnt(c.x, c.y, c.z); }

// The position decides how the conic is placed: kind 13 brings centre, x direction and normal,
// kind 12 only centre and x direction. Other kinds and incomplete placements give null, which
// FromReference answers with the NURBS form when translating.
Kit_SmartPtr<Kit_Curve> FromConic(const St_conic& conic, bool circle)
{
    const St_kind_select* select = conic.position;
    if (select == nullptr || select->item == nullptr) return nullptr;
    Kit_pnt centre;
    // Only the normal's default is ever used: a kind 12 placement has no axis, so its conic lies
    // in a plane with normal +z.
    Kit_vec x(1, 0, 0), normal(0, 0, 1);
    if (select->kind == 13) {
        const auto* placement = static_cast<const St_axis2_placement_3d*>(select->item);
        if (placement->location == nullptr || placement->ref_direction == nullptr ||
            placement->axis == nullptr) {
            return nullptr;
        }
        centre = ToPoint(*placement->location);
        x = Kit_vec(placement->ref_direction->x, placement->ref_direction->y,
                    placement->ref_direction->z);
        normal = Kit_vec(placement->axis->x, placement->axis->y, placement->axis->z);
    } else if (select->kind == 12) {
        const auto* placement = static_cast<const St_axis2_placement_2d*>(select->item);
        if (placement->location == nullptr || placement->ref_direction == nullptr) return nullptr;
        centre = ToPoint(*placement->location);
        x = Kit_vec(placement->ref_direction->x, placement->ref_direction->y,
                    placement->ref_direction->z);
    } else {
        return nullptr;
    }
    if (circle)
        return Kit_SmartPtr<Kit_Curve>(Kit_Ellipse::createCircle(centre, normal, x, conic.first));
    return Kit_SmartPtr<Kit_Curve>(
        Kit_Ellipse::create(centre, normal, x, conic.first, conic.second));
}

// Works in two passes. The first checks every segment and finds the highest coefficient count,
// since the curve is created with one order for all; the second fills in values and breaks.
// Nothing is created from a record with a bad segment.
Kit_SmartPtr<Kit_Curve> FromPolynomial(const St_polynomial_curve& record)
{
    // The test for a count below 1 must come before the cast to unsigned, which would turn a
    // negative count into a huge one.
    if (record.count < 1 || record.count > std::int32_t(Kit_ParametricCurve::kMaxSegmentCount) ||
        record.segments == nullptr) {
        return nullptr;
    }
    const auto count = static_cast<std::uint32_t>(record.count);
    std::uint32_t order = 0;
    for (std::uint32_t i = 0; i < count; ++i) {
        const St_polynomial_segment* s = record.segments[i];
        if (s == nullptr || s->n < 1 || s->x == nullptr || s->y == nullptr || s->z == nullptr) {
            return nullptr;
        }
        // Segments with 2, 4 and 3 coefficients give order 4; the fill loop then writes only the
        // first 2, 4 and 3 values of each row.
        order = std::max(order, static_cast<std::uint32_t>(s->n));
    }
    Kit_SmartPtr<Kit_ParametricCurve> curve = Kit_ParametricCurve::create(order, count);
    if (!curve) return nullptr;
    Kit_tab<double> breaks;
    for (std::uint32_t i = 0; i < count; ++i) {
        const St_polynomial_segment& s = *record.segments[i];
        const double* rows[3] = {s.x, s.y, s.z};
        for (std::uint32_t c = 0; c < 3; ++c) {
            for (std::uint32_t k = 0; k < static_cast<std::uint32_t>(s.n); ++k) {
                curve->SetSegmentValue(i, c, k, rows[c][k]);
            }
        }
        // Each segment gives its start and the last one also its end, so there are count + 1
        // breaks: segments 0 to 1 and 1 to 2.5 give 0, 1, 2.5. The end of an inner segment is not
        // read.
        breaks.push_back(s.start);
    }
    breaks.push_back(record.segments[count - 1]->end);
    curve->SetBreakParameters(breaks.data(), breaks.size());
    // The record's start is placed in the first segment and its end in the last.
    curve->SetTrimBySegment(0, record.start, true, count - 1, record.end, true);
    return Kit_SmartPtr<Kit_Curve>(curve);
}

// Declared ahead because FromTrimmed converts its basis through FromReference, which in turn calls
// FromTrimmed.
Kit_SmartPtr<Kit_Curve> FromReference(const St_select* reference, int depth, Conversion how);

// The kinds whose kit curve runs over the record's own parameters, so that
// the trim parameters of a trimmed curve hold on it.
bool KeepsRecordParameters(std::int32_t kind)
{
    return kind == 100 || kind == 101 || kind == 111 || kind == 112 || kind == kNurbsKind ||
           kind == kStKindTrimmedCurve || kind == 151;
}

Kit_SmartPtr<Kit_Curve> FromTrimmed(const St_trimmed_curve& record, int depth, Conversion how)
{
    // Any other basis comes in a NURBS form of other parameters: the whole
    // trimmed curve then takes its own NURBS form.
    if (how.forTranslation &&
        (record.basis_curve == nullptr || !KeepsRecordParameters(record.basis_curve->kind))) {
        // Null makes FromReference call FromNurbsForm with the reference to the trimmed curve, not
        // to its basis.
        return nullptr;
    }
    Kit_SmartPtr<Kit_Curve> curve = FromReference(record.basis_curve, depth + 1, how);
    if (!curve) return curve;
    bool haveStart = false, haveEnd = false, pointsOnly = false;
    double start = 0.0, end = 0.0;
    const St_coords* startPoint = nullptr;
    const St_coords* endPoint = nullptr;
    // Each trim has two slots, and a parameter and a point may stand in either order. If both
    // slots are of the same sort, the second replaces the first.
    for (int which = 0; which < 2; ++which) {
        const St_trim_value* trim = which == 0 ? record.trim1 : record.trim2;
        for (int k = 0; k < 2; ++k) {
            if (trim[k].kind == kStTrimParameter) {
                double value = trim[k].parameter();
                // Doubles near 1e300 lie much further apart than 1e-8, so only that exact value
                // passes the test. It counts as a parameter that is present, with value 0.
                if (std::fabs(value - 1e300) < 1e-8) value = 0.0;
                (which == 0 ? start : end) = value;
                (which == 0 ? haveStart : haveEnd) = true;
            } else if (trim[k].kind == kStTrimPoint && trim[k].point() != nullptr) {
                (which == 0 ? startPoint : endPoint) = trim[k].point();
            }
        }
    }
    const bool reversed = record.sense == 0;
    // Parameters are used only when both trims have one. Otherwise two points become the trim, and
    // with fewer than two the basis stays untrimmed; the sense is applied in either case.
    if (!haveStart || !haveEnd) {
        pointsOnly = startPoint != nullptr && endPoint != nullptr;
        // Points whose parameters are not computed here stay as the trim.
        if (pointsOnly) curve->SetTrimPoints(ToPoint(*startPoint), ToPoint(*endPoint));
        if (reversed) curve->Reverse();
        return curve;
    }
    if (curve->GetType() == kitClassEllipse) {
        // A clear sense runs from the first trim against the basis's
        // direction to the second, as the record layer's conversions read
        // it: trims 0.5 and 1.5 give the long arc, ending reversed.
        const double turn = 2 * std::numbers::pi;
        // With sense 1, trims 5 and 1 become 5 and 7.28, the arc that passes through the parameter
        // 2 pi. Equal trims get no added turn.
        if (start > end && record.sense == 1) end += turn;
        if (start < end && record.sense != 1) start += turn;
    }
    // The trim is set with the smaller parameter first, so the direction rests on Reverse alone:
    // trims 3 and 1 on a line with sense 0 give the range 1 to 3, then reversed.
    curve->SetTrimParameters(std::min(start, end), std::max(start, end));
    if (reversed) curve->Reverse();
    return curve;
}

// The NURBS form of a record the kit has no class for.
Kit_SmartPtr<Kit_Curve> FromNurbsForm(const St_select* reference)
{
    if (reference->kind == kNurbsKind) {
        return Kit_SmartPtr<Kit_Curve>(
            st_nurbs_curve_to_kit(static_cast<const St_bspline_curve*>(reference->item)));
    }
    // Starts at a value other than 0, so a call that leaves it untouched does not lead to the
    // release below.
    std::int32_t status = -1;
    St_bspline_curve* nurbs = st_curve_to_bspline_entry(reference, &status);
    Kit_SmartPtr<Kit_Curve> curve(st_nurbs_curve_to_kit(nurbs));
    // Must follow the conversion, which reads this record. With any status other than 0 the record
    // is left alone.
    if (nurbs != nullptr && status == 0) st_free_entity(kNurbsKind, nurbs);
    return curve;
}

// Converts by kind, then finishes in one of two ways. A break with an empty curve still reaches
// the NURBS fallback when translating, while a return inside the switch ends the conversion for
// good.
Kit_SmartPtr<Kit_Curve> FromReference(const St_select* reference, int depth, Conversion how)
{
    if (reference == nullptr || reference->item == nullptr || depth > kMaxTrimNesting) {
        return nullptr;
    }
    const void* item = reference->item;
    Kit_SmartPtr<Kit_Curve> curve;
    switch (reference->kind) {
        case 100: {
            const auto* line = static_cast<const St_line*>(item);
            if (line->start == nullptr || line->end == nullptr) return nullptr;
            if (how.forTranslation) {
                curve = Kit_Line::create(ToPoint(*line->start), ToPoint(*line->end));
            } else {
                curve = Kit_Polyline::create(ToPoint(*line->start), ToPoint(*line->end));
            }
            if (curve) CopyInnerAttributes(*curve, line->header);
            break;
        }
        case 101: {
            const auto* polyline = static_cast<const St_polyline*>(item);
            // A polyline needs two points for one segment. One null point rejects the whole
            // polyline, in both conversions.
            if (polyline->count < 2 || polyline->count > kMaxPoints ||
                polyline->points == nullptr) {
                return nullptr;
            }
            Kit_tab<Kit_pnt> points;
            for (std::int32_t i = 0; i < polyline->count; ++i) {
                if (polyline->points[i] == nullptr) return nullptr;
                points.push_back(ToPoint(*polyline->points[i]));
            }
            curve = Kit_Polyline::create(points);
            if (curve) CopyInnerAttributes(*curve, polyline->header);
            break;
        }
        case 111:
        case 112: {
            const auto* conic = static_cast<const St_conic*>(item);
            curve = FromConic(*conic, reference->kind == 111);
            if (curve) CopyInnerAttributes(*curve, conic->header);
            break;
        }
        case 130:
            curve = FromTrimmed(*static_cast<const St_trimmed_curve*>(item), depth, how);
            break;
        case 151: {
            const auto* polynomial = static_cast<const St_polynomial_curve*>(item);
            curve = FromPolynomial(*polynomial);
            if (curve) CopyBasicAttributes(*curve, polynomial->header);
            break;
        }
        default:
            break;
    }
    if (how.forTranslation) {
        // Reached by the kinds the switch does not name, kind 126 among them, and by conics,
        // polynomial and trimmed curves that came back empty.
        if (!curve) curve = FromNurbsForm(reference);
        const St_header* own = st_header_of_kind(reference->kind, const_cast<void*>(item));
        // Written last, so for a trimmed curve the record's own colour, identifier, layer and
        // blanked status replace those of its basis.
        if (curve && own != nullptr) CopyInnerAttributes(*curve, *own);
        return curve;
    }
    if (!curve) return curve;
    // The reference's header overrides what the record gave, and the line type is written even
    // when it is 1. With nested trimmed curves the outermost reference is applied last and wins.
    const St_header& h = reference->header;
    CopyBasicAttributes(*curve, h);
    Kit_Info& info = InfoOf(*curve);
    info.SetCurveLineType(h.line_type);
    info.SetCurveThickNess(h.thickness);
    return curve;
}

}  // namespace

Kit_SmartPtr<Kit_Curve> Kit_CurveFromRecord(const St_select* reference)
{
    return FromReference(reference, 0, Conversion{});
}

Kit_SmartPtr<Kit_Curve> Kit_CurveFromRecordOfKind(std::int32_t kind, const void* record)
{
    if (record == nullptr) return nullptr;
    // A reference on the stack: it lends the record, never owns it.
    St_select reference;
    // Only kind and item are filled in; the attributes come from the record's header in this
    // conversion, so the reference's header is not needed for them.
    reference.kind = kind;
    reference.item = const_cast<void*>(record);
    Kit_SmartPtr<Kit_Curve> curve = FromReference(&reference, 0, Conversion{true});
    reference.item = nullptr;
    return curve;
}

void Kit_CopyRecordAttributes(Kit_Entity& entity, const St_header& header)
{
    CopyBasicAttributes(entity, header);
}

Kit_SmartPtr<Kit_Point> Kit_PointFromRecord(const St_cartesian_point* point)
{
    // Only the coordinates are passed on; no attributes are set on the point here.
    if (point == nullptr) return Kit_SmartPtr<Kit_Point>();
    return Kit_Point::create(point->x, point->y, point->z);
}
