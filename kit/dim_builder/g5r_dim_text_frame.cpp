#include "kit/dim_builder/g5r_dim_text_frame.h"

#include <cmath>
#include <vector>

#include "kit/annotations/kit_annotation_text_list.h"
#include "kit/annotations/kit_oriented_box.h"
#include "kit/base/st_memory.h"
#include "kit/records/st_base_records.h"
#include "kit/records/st_constructors.h"
#include "kit/records/st_curve_records.h"
#include "kit/records/st_surface_records.h"

namespace {

constexpr double kTolerance = 1e-8;
// The text of a cumulated dimension stands this far past its value offset.
constexpr double kCumulatedTextGap = 10.0;

// Geometric-set item codes.
constexpr std::int32_t kLineItem = 100;
constexpr std::int32_t kCircleItem = 111;

St_kind_select* Item(std::int32_t kind, void* record)
{
    auto* select = st_make<St_kind_select>();
    select->kind = kind;
    select->item = record;
    return select;
}

St_kind_select* LineItem(const Kit_pnt& from, const Kit_pnt& to)
{
    const double a[3] = {from.x, from.y, from.z};
    const double b[3] = {to.x, to.y, to.z};
    return Item(kLineItem, st_new_line_from_points(a, b));
}

St_kind262* SetOf(const std::vector<St_kind_select*>& items)
{
    St_kind262* set = st_new_kind262();
    set->count = static_cast<std::int32_t>(items.size());
    set->members = st_new_ptr_array<St_kind_select>(set->count);
    for (std::int32_t i = 0; i < set->count; ++i)
        set->members[i] = items[static_cast<std::size_t>(i)];
    return set;
}

Kit_pnt Unit(Kit_pnt v)
{
    v.Normalize();
    return v;
}

}  // namespace

g5r_DimFrameRequest::~g5r_DimFrameRequest() { st_free_kind262(geometricSet); }

St_kind262* g5r_DimFrameRequest::Release()
{
    St_kind262* set = geometricSet;
    geometricSet = nullptr;
    return set;
}

int g5r_dim_text_position(g5r_AnnotTextRecord record, Kit_pnt& result, int type, double limit)
{
    result = record.annotationPosition;
    if (record.lineStyleCode != 0) return 1;

    const bool toggled = record.textSideToggle != 0;
    Kit_pnt l;
    switch (type) {
        case 100:
        case 102:
            l = record.point4 - record.point3;
            break;
        case 105:
            l = record.point4 - record.point3;
            if (toggled) l = -l;
            break;
        case 109:
        case 114:
            l = record.point3 - record.textPoint;
            if (toggled) l = -l;
            break;
        case 200:
            l = record.point3 - record.point0;
            break;
        default:
            break;
    }
    l.Normalize();

    const Kit_pnt middle = (record.point3 + record.point4) * 0.5;
    const double offset = record.valueOffset;
    const double lineLength = (record.point4 - record.point3).Norm();
    switch (type) {
        case 100:
        case 102: {
            // The middle of the line when the annotation position projects
            // between its ends.
            const Kit_pnt along = record.point4 - record.point3;
            const double projection = along.Dot(record.annotationPosition - record.point3);
            if (projection > kTolerance && projection - along.SquareNorm() < kTolerance)
                result = middle;
            break;
        }
        case 104:
            if (record.dimStyleCode == 1) result = record.textPoint;
            break;
        case 105:
            if (std::fabs(offset) > kTolerance)
                result = record.textPoint + l * offset;
            else if (limit > lineLength)
                result = record.textPoint + l * limit;
            else
                result = middle;
            if (record.styleFlag4 != 0) result = record.annotationPosition;
            break;
        case 109:
        case 114:
            if (std::fabs(offset) > kTolerance)
                result = middle + l * offset;
            else if (limit > lineLength)
                result = middle + l * limit;
            else
                result = middle;
            break;
        case 200:
            result = record.textPoint + l * (offset + kCumulatedTextGap + limit / 2.0);
            break;
        default:
            break;
    }
    return 1;
}

Kit_pnt& g5r_dim_line_direction(Kit_pnt& result, const g5r_AnnotTextRecord& record, int type)
{
    switch (type) {
        case 200:
            result = record.point0 - record.point3;
            break;
        case 105:
            result = record.textPoint - record.point3;
            break;
        default:
            result = record.point3 - record.point4;
            break;
    }
    return result;
}

Kit_StatusValue g5r_dim_reset_frame_request(const g5r_SpecObject*, g5r_DimFrameRequest& request)
{
    request.option = 0;
    return 0;
}

Kit_StatusValue g5r_dim_build_text_frame(const Kit_AnnotationTextList& texts,
                                         g5r_DimFrameRequest& request)
{
    Kit_pnt corners[Kit_OrientedBox::kAnchorCount];
    texts.GetInnerBoxCorners(corners);
    St_kind262* set = g5r_dim_frame_rectangle(corners[6], corners[8], corners[0], request.kind);
    st_free_kind262(request.geometricSet);
    request.geometricSet = set;
    return 0;
}

St_kind262* g5r_dim_frame_rectangle(const Kit_pnt& bottomLeft, const Kit_pnt& bottomRight,
                                    const Kit_pnt& topLeft, int kind)
{
    if (kind != 1) return nullptr;
    const Kit_pnt topRight = bottomRight + (topLeft - bottomLeft);
    return SetOf({LineItem(bottomLeft, bottomRight), LineItem(bottomLeft, topLeft),
                  LineItem(topLeft, topRight), LineItem(bottomRight, topRight)});
}

int g5r_dim_frame_kind_code(int valueStyleCode)
{
    switch (valueStyleCode) {
        case 1:
            return 2;
        case 5:
            return 1;
        case 6:
            return 4;
        case 7:
            return 3;
        default:
            return 0;
    }
}

int g5r_dim_value_position_code(int showDual)
{
    return showDual >= 1 && showDual <= 3 ? showDual : 0;
}

St_kind262* g5r_dim_cumulate_origin_symbol(const Kit_pnt& centre, double size,
                                           const Kit_pnt& direction)
{
    const Kit_pnt z(0.0, 0.0, 1.0);
    const Kit_pnt u = z.Cross(direction);
    const double c[3] = {centre.x, centre.y, centre.z};
    const double d[3] = {direction.x, direction.y, direction.z};
    const double normal[3] = {0.0, 0.0, 1.0};
    St_conic* circle = st_new_circle_from_frame(c, d, normal, size);
    return SetOf(
        {Item(kCircleItem, circle),
         LineItem(centre + Unit(direction + u) * size, centre + Unit(-direction - u) * size),
         LineItem(centre + Unit(u - direction) * size, centre + Unit(direction - u) * size)});
}
