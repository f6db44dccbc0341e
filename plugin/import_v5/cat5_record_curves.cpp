#include "plugin/import_v5/cat5_record_curves.h"

#include <cmath>

#include "kit/records/st_curve_bspline.h"
#include "kit/records/st_kind_table.h"
#include "kit/records/st_surface_records.h"
#include "kit/records/st_transform.h"
#include "kit/v5_reader/g5r_entity_translation.h"
#include "platform/host/host_db.h"
#include "platform/host/host_state.h"
#include "plugin/import_v5/cat5_import_state.h"
#include "plugin/import_v5/cat5_log.h"
#include "plugin/import_v5/cat5_record_surfaces.h"
#include "plugin/shell/settings.h"

namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr int32_t kAxisPlacement = 13;
// A knot vector longer than this is not a curve the host can hold anyway.
constexpr int32_t kMaxRecordKnots = 65536;

uint16_t StatusOf(bool hidden) { return hidden ? STATUS_BLANKED : STATUS_VISIBLE; }

// The header of the header-first curve records the translation reads.
const St_header* HeaderOf(int32_t kind, const void* record)
{
    if (record == nullptr) return nullptr;
    switch (kind) {
        case kCat5RecordLine:
            return &static_cast<const St_line*>(record)->header;
        case 101:
            return &static_cast<const St_polyline*>(record)->header;
        case kCat5RecordCircle:
        case 112:
        case 113:
            return &static_cast<const St_conic*>(record)->header;
        case 121:
        case 122:
        case 123:
        case 124:
        case 125:
        case kCat5RecordBSpline:
            return &static_cast<const St_bspline_curve*>(record)->header;
        case kStKindTrimmedCurve:
            return &static_cast<const St_trimmed_curve*>(record)->header;
        default:
            return nullptr;
    }
}

Cat5EntAttributes AttributesOf(int kind, const St_header* header)
{
    return cat5_RecordEntAttributes(kind, header);
}

// The source's header when given, else the record's.
const St_header* SourceHeader(const St_header* source, int32_t kind, const void* record)
{
    return source != nullptr ? source : HeaderOf(kind, record);
}

void TranslateLine(Cat5CurveContext& context, const St_line& line, const St_header* source)
{
    if (line.start == nullptr || line.end == nullptr) {
        cat5_LogErrorf("cat5_TranslateCurveLine - Missing line end point");
        return;
    }
    const double a[3] = {line.start->x, line.start->y, line.start->z};
    const double b[3] = {line.end->x, line.end->y, line.end->z};
    const Cat5EntAttributes at =
        AttributesOf(CAT5_ENT_CURVE, source != nullptr ? source : &line.header);
    cat5_CreateLine(context, a, b, at.colour, at.level, StatusOf(at.hidden));
}

void TranslateCircle(Cat5CurveContext& context, const St_conic& circle, double start, double sweep,
                     const St_header* source)
{
    ent e;
    zero_ent(e);
    e.kind = ENT_ARC;
    double deviation = 0;
    int16_t view = 1;
    const bool made = cat5_Circle2Arc(e.arc, circle, start, sweep, &deviation, view, false);
    if (!made || deviation > host_state().tol) {
        if (context.source != nullptr) {
            cat5_ClearErrorLogged();
            cat5_TranslateCurveAsNURBS(context, context.source_kind, context.source,
                                       HeaderOf(context.source_kind, context.source));
        }
        return;
    }
    context.t0 = 0.0;
    context.t1 = 1.0;
    const Cat5EntAttributes at =
        AttributesOf(CAT5_ENT_CURVE, source != nullptr ? source : &circle.header);
    db_list_ent_type* out = nullptr;
    bool ok = false;
    store_ent(&e, &out, StatusOf(at.hidden), at.colour, at.level, &host_state().main_attrib, &ok);
    context.result = ok ? out : nullptr;
    if (context.result == nullptr) cat5_LogErrorf("cat5_TranslateCurveCircle - store_ent error");
}

// A B-spline record's knots written out and its poles; false when the
// record does not hold a consistent curve.
bool NurbsData(const St_bspline_curve& b, Cat5NurbsCurveData& out)
{
    if (b.count < 1 || b.degree < 0 || b.points == nullptr || b.knot_count < 1 ||
        b.knots == nullptr || b.multiplicities == nullptr || b.knot_count > kMaxRecordKnots) {
        return false;
    }
    out.degree = b.degree;
    int64_t total = 0;
    for (int32_t i = 0; i < b.knot_count; ++i) {
        if (b.multiplicities[i] < 0) return false;
        total += b.multiplicities[i];
    }
    if (total != static_cast<int64_t>(b.count) + b.degree + 1) return false;
    for (int32_t i = 0; i < b.knot_count; ++i) {
        out.knots.insert(out.knots.end(), static_cast<size_t>(b.multiplicities[i]), b.knots[i]);
    }
    for (int32_t i = 0; i < b.count; ++i) {
        const St_coords* p = b.points[i];
        if (p == nullptr) return false;
        const double w = b.weights != nullptr ? b.weights[i] : 1.0;
        out.poles.push_back({w, p->x, p->y, p->z});
    }
    return true;
}

void TranslateBSpline(Cat5CurveContext& context, const St_bspline_curve& curve,
                      const St_header* source)
{
    Cat5NurbsCurveData data;
    if (!NurbsData(curve, data)) {
        cat5_LogErrorf("cat5_TranslateCurveBSR - empty NURBS curve");
        return;
    }
    cat5_StoreNurbsCurve(context, data,
                         AttributesOf(CAT5_ENT_CURVE, source != nullptr ? source : &curve.header));
}

// The parameter of one end: the second parameter selector wins.
bool TrimParameter(const St_trim_value trim[2], double* t)
{
    bool found = false;
    for (int k = 0; k < 2; ++k) {
        if (trim[k].kind == kStTrimParameter) {
            *t = trim[k].parameter();
            found = true;
        }
    }
    return found;
}

void TranslateTrimmed(Cat5CurveContext& context, const St_trimmed_curve& trimmed)
{
    const St_curve_entity* basis = trimmed.basis_curve;
    double t0 = 0, t1 = 0;
    if (basis != nullptr && basis->kind == kCat5RecordCircle && basis->item != nullptr &&
        TrimParameter(trimmed.trim1, &t0) && TrimParameter(trimmed.trim2, &t1)) {
        const double start = trimmed.sense != 0 ? t0 : t1;
        const double sweep = trimmed.sense != 0 ? t1 - t0 : t0 - t1;
        TranslateCircle(context, *static_cast<const St_conic*>(basis->item), start, sweep,
                        &trimmed.header);
        return;
    }
    cat5_TranslateCurveAsNURBS(context, kStKindTrimmedCurve, &trimmed, &trimmed.header);
}

}  // namespace

Cat5CatiaAttributes cat5_RecordAttributes(const St_header& header)
{
    Cat5CatiaAttributes out;
    out.color_index = header.color_id;
    out.layer = header.layer;
    out.blanked = header.blanked;
    return out;
}

Cat5EntAttributes cat5_RecordEntAttributes(int kind, const St_header* header)
{
    Cat5EntAttributes out;
    Cat5CatiaAttributes catia;
    if (header != nullptr) catia = cat5_RecordAttributes(*header);
    cat5_GetEntAttributes(kind, header != nullptr ? &catia : nullptr, &out.colour, &out.level,
                          &out.hidden);
    return out;
}

bool cat5_Circle2Arc(arc_type& arc, const St_conic& circle, double start, double sweep,
                     double* deviation, int16_t& view, bool view_known)
{
    const St_kind_select* position = circle.position;
    if (position == nullptr || position->kind != kAxisPlacement || position->item == nullptr) {
        cat5_LogErrorf("cat5_Circle2Arc - Wrong position type");
        return false;
    }
    const auto* placement = static_cast<const St_axis2_placement_3d*>(position->item);
    if (placement->axis == nullptr || placement->ref_direction == nullptr ||
        placement->location == nullptr) {
        cat5_LogErrorf("cat5_Circle2Arc - Missing information from placement");
        return false;
    }
    const double axis[3] = {placement->axis->x, placement->axis->y, placement->axis->z};
    const double ref[3] = {placement->ref_direction->x, placement->ref_direction->y,
                           placement->ref_direction->z};
    const double centre[3] = {placement->location->x, placement->location->y,
                              placement->location->z};
    return cat5_Circle2ArcFrame(arc, axis, ref, centre, circle.first, start, sweep, deviation, view,
                                view_known);
}

void cat5_TranslateCurveAsNURBS(Cat5CurveContext& context, int32_t kind, const void* record,
                                const St_header* attribute_source)
{
    // A reference on the stack: it lends the record, never owns it.
    St_curve_entity reference;
    reference.kind = kind;
    reference.item = const_cast<void*>(record);
    int32_t status = -1;
    St_bspline_curve* nurbs =
        record != nullptr ? st_curve_to_bspline_entry(&reference, &status) : nullptr;
    reference.item = nullptr;
    if (nurbs == nullptr) {
        cat5_LogErrorf("cat5_TranslateCurve - Unknown curve type: %d\n", kind);
        return;
    }
    TranslateBSpline(context, *nurbs, SourceHeader(attribute_source, kind, record));
    if (status == 0) st_free_entity(kCat5RecordBSpline, nurbs);
}

void cat5_TranslateCurve(Cat5CurveContext& context, int32_t kind, const void* record)
{
    if (record == nullptr) {
        cat5_LogErrorf("cat5_TranslateCurve - null curve");
        return;
    }
    if (kind == kCat5RecordCurve) {
        // A reference: its inner record is the curve (and the source).
        cat5_TranslateCurve(context, static_cast<const St_curve_entity*>(record));
        return;
    }
    if (context.source == nullptr) {
        context.source_kind = kind;
        context.source = record;
    }
    switch (kind) {
        case kCat5RecordLine:
            TranslateLine(context, *static_cast<const St_line*>(record), nullptr);
            break;
        case kCat5RecordCircle:
            TranslateCircle(context, *static_cast<const St_conic*>(record), 0.0, kTwoPi, nullptr);
            break;
        case kCat5RecordBSpline:
            TranslateBSpline(context, *static_cast<const St_bspline_curve*>(record), nullptr);
            break;
        case kStKindTrimmedCurve:
            TranslateTrimmed(context, *static_cast<const St_trimmed_curve*>(record));
            break;
        default:
            cat5_TranslateCurveAsNURBS(context, kind, record, nullptr);
            break;
    }
}

void cat5_TranslateCurve(Cat5CurveContext& context, const St_curve_entity* curve)
{
    if (curve == nullptr || curve->item == nullptr || curve->kind == kCat5RecordCurve) {
        cat5_LogErrorf("cat5_TranslateCurve - null curve");
        return;
    }
    cat5_TranslateCurve(context, curve->kind, curve->item);
}

db_list_ent_type* cat5_TranslatePoint(const St_coords& point)
{
    if (point.dimension != 3) {
        cat5_LogErrorf("cat5_TranslatePoint - Point not in 3d space");
        return nullptr;
    }
    const double p[3] = {point.x, point.y, point.z};
    Cat5EntAttributes at;
    at.colour = cat5_Settings().color_point;
    at.level = host_state().main_level;
    return cat5_StorePointAt(p, at);
}

db_list_ent_type* cat5_TranslatePoint(const St_direction& point)
{
    if (point.dimension != 3) {
        cat5_LogErrorf("cat5_TranslatePoint - Point not in 3d space");
        return nullptr;
    }
    const double p[3] = {point.x, point.y, point.z};
    return cat5_StorePointAt(p, AttributesOf(CAT5_ENT_POINT, &point.header));
}

db_list_ent_type* cat5_TranslateRecordEntity(std::int32_t kind, void* record, bool force_visible)
{
    if (record == nullptr) return nullptr;
    // The blanked words cleared for the translation, put back afterwards.
    St_header* shown[2] = {nullptr, nullptr};
    if (force_visible) {
        if (kind == kCat5RecordPoint) shown[0] = &static_cast<St_direction*>(record)->header;
        if (kind == kCat5RecordFace) {
            shown[0] = &static_cast<St_curve_bounded_surface*>(record)->header;
        }
        if (kind == kCat5RecordCurve) {
            auto* curve = static_cast<St_curve_entity*>(record);
            shown[0] = &curve->header;
            // The attributes of a curve are those of its inner record.
            shown[1] = const_cast<St_header*>(HeaderOf(curve->kind, curve->item));
        }
    }
    int saved[2] = {0, 0};
    for (int k = 0; k < 2; ++k) {
        if (shown[k] == nullptr) continue;
        saved[k] = shown[k]->blanked;
        shown[k]->blanked = 0;
    }
    db_list_ent_type* out = nullptr;
    switch (kind) {
        case kCat5RecordCoords:
            out = cat5_TranslatePoint(*static_cast<const St_coords*>(record));
            break;
        case kCat5RecordPoint:
            out = cat5_TranslatePoint(*static_cast<const St_direction*>(record));
            break;
        case kCat5RecordCurve: {
            Cat5CurveContext context;
            cat5_TranslateCurve(context, static_cast<const St_curve_entity*>(record));
            out = context.result;
            break;
        }
        case kCat5RecordFace:
            out = cat5_TranslateFace(static_cast<const St_curve_bounded_surface*>(record), nullptr);
            break;
        case kCat5RecordGeometricSet: {
            const auto* set = static_cast<const St_kind262*>(record);
            const St_kind_select* only =
                set->count == 1 && set->members != nullptr ? set->members[0] : nullptr;
            if (only != nullptr && only->kind == kCat5RecordPoint && only->item != nullptr) {
                out = cat5_TranslatePoint(*static_cast<const St_direction*>(only->item));
            }
            if (out == nullptr) cat5_LogWarning("cat5_TranslateEntity: unsupported geometric set");
            break;
        }
        default:
            break;
    }
    for (int k = 0; k < 2; ++k) {
        if (shown[k] != nullptr) shown[k]->blanked = saved[k];
    }
    return out;
}

db_list_ent_type* cat5_TranslateEntity(std::int32_t id, bool force_visible)
{
    std::int32_t kind = 0;
    void* record = nullptr;
    if (g5r_translate_entity(id, kind, record) != 0 || record == nullptr) return nullptr;
    const St_transformation* placement = cat5_import_state().transformation.get();
    if (placement != nullptr) st_transform_entity(placement, kind, record, kStTransformForward);
    db_list_ent_type* out = cat5_TranslateRecordEntity(kind, record, force_visible);
    st_free_entity(kind, record);
    return out;
}
