// Placing annotation texts (kind 866): text blocks keep their writing
// frame as angles, so a turn of the placement adds its angle to theirs and
// a scale multiplies their sizes; their positions and point lists move in
// the plane of the text.
#include <algorithm>
#include <cmath>

#include "kit/records/st_constructors.h"
#include "kit/records/st_draughting_records.h"
#include "kit/records/st_drawing_records.h"
#include "kit/records/st_transform.h"
#include "kit/records/st_transform_internal.h"

namespace {

constexpr double kTwoPi = 6.283185307179586;

// The angle from the direction d to the image of the x axis, reflected for
// each negative component of d x X; 0 when either has no length.
double turn_angle(const St_transformation* t, const double d[3], int32_t mode)
{
    double x[3] = {1.0, 0.0, 0.0};
    st_transform_vector3(t, x, mode);
    const double nd = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    const double nx = std::sqrt(x[0] * x[0] + x[1] * x[1] + x[2] * x[2]);
    if (nd < 1e-12 || nx < 1e-12) return 0.0;
    const double c = (d[0] * x[0] + d[1] * x[1] + d[2] * x[2]) / (nd * nx);
    double a = std::acos(std::clamp(c, -1.0, 1.0));
    const double cross[3] = {d[1] * x[2] - d[2] * x[1], d[2] * x[0] - d[0] * x[2],
                             d[0] * x[1] - d[1] * x[0]};
    for (const double component : cross)
        if (component < 0.0) a = kTwoPi - a;
    return a;
}

// (x, y, 0) moved as a point; z receives the image's.
void transform_planar(const St_transformation* t, double* x, double* y, double* z, int32_t mode)
{
    double zero = 0.0;
    st_transform_point(t, x, y, z ? z : &zero, mode);
}

void transform_text_block(const St_transformation* t, St_kind902* block, int32_t mode)
{
    st_transform_header_attribute(t, &block->header, mode);
    const double s = st_transform_length_scale(t);
    double a = 0.0;
    if (St_kind901* format = block->record) {
        a = turn_angle(t, format->direction, mode);
        for (const int k : {0, 1, 3, 4, 5}) format->values[k] *= s;
        format->values[2] += a;
    }
    st_transform_point(t, &block->position[0], &block->position[1], &block->position[2], mode);
    block->angle += a;
    if (block->entries)
        for (int32_t i = 0; i < block->entry_count; ++i)
            for (const int k : {1, 3, 4, 5}) block->entries[i].values[k] *= s;
    if (!block->items) return;
    for (int32_t i = 0; i < block->item_count; ++i) {
        St_kind902_item* list = block->items[i];
        if (!list) continue;
        for (int32_t p = 0; list->points && p < list->count; ++p) {
            double* xyz = list->points + 3 * static_cast<int64_t>(p);
            xyz[2] = 0.0;
            transform_planar(t, &xyz[0], &xyz[1], &xyz[2], mode);
        }
        transform_planar(t, &list->reference[0], &list->reference[1], nullptr, mode);
    }
}

// The placement of a text record: its location and reference direction.
St_coords* placement_of(const St_kind_select* select, const St_cartesian_point** direction)
{
    *direction = nullptr;
    if (!select || !select->item) return nullptr;
    if (select->kind == 12) {
        const auto* p = static_cast<const St_axis2_placement_2d*>(select->item);
        *direction = p->ref_direction;
        return p->location;
    }
    if (select->kind == 13) {
        const auto* p = static_cast<const St_axis2_placement_3d*>(select->item);
        *direction = p->ref_direction;
        return p->location;
    }
    return nullptr;
}

// The text style (kind 868) among a styled item's presentation styles.
St_kind868* text_style_of(const St_styled_item* text)
{
    if (!text->assignments) return nullptr;
    for (int32_t i = 0; i < text->style_count; ++i) {
        const St_style_assignment* assignment = text->assignments[i];
        if (!assignment || !assignment->styles) continue;
        for (int32_t k = 0; k < assignment->count; ++k) {
            const St_select* style = assignment->styles[k];
            if (style && style->kind == 868 && style->item)
                return static_cast<St_kind868*>(style->item);
        }
    }
    return nullptr;
}

// A text record (864) alone or inside a text literal (844): its placement
// gives the turn; the text style's anchor moves in the plane, its two
// angles turn and its two sizes scale.
void transform_text(const St_transformation* t, St_kind864* record, St_kind868* style, int32_t mode)
{
    double a = 0.0;
    if (record) {
        st_transform_header_attribute(t, &record->header, mode);
        const St_cartesian_point* direction = nullptr;
        St_coords* position = placement_of(record->position, &direction);
        if (direction) {
            const double d[3] = {direction->x, direction->y, direction->z};
            a = turn_angle(t, d, mode);
        }
        if (position) st_transform_coords(t, position, mode);
    }
    if (!style) return;
    st_transform_header_attribute(t, &style->header, mode);
    double* v = style->values;  // width, height, 0, angle, angle, angle, x, y
    transform_planar(t, &v[6], &v[7], nullptr, mode);
    v[3] += a;
    v[4] += a;
    const double s = st_transform_length_scale(t);
    v[0] *= s;
    v[1] *= s;
}

void transform_text_item(const St_transformation* t, St_select* item, int32_t mode)
{
    switch (item->kind) {
        case 902:
            transform_text_block(t, static_cast<St_kind902*>(item->item), mode);
            break;
        case 864:
            transform_text(t, static_cast<St_kind864*>(item->item), nullptr, mode);
            break;
        case 844: {
            auto* literal = static_cast<St_styled_item*>(item->item);
            st_transform_header_attribute(t, &literal->header, mode);
            St_kind_select* representation = literal->item;
            St_kind864* record = representation && representation->kind == 864
                                     ? static_cast<St_kind864*>(representation->item)
                                     : nullptr;
            if (representation) st_transform_header_attribute(t, &representation->header, mode);
            transform_text(t, record, text_style_of(literal), mode);
            break;
        }
        default:
            break;
    }
}

}  // namespace

void st_transform_kind866(const St_transformation* t, St_kind866* record, int32_t mode)
{
    if (!t || !record) return;
    st_transform_header_attribute(t, &record->header, mode);
    if (record->curve) st_transform_curve_entity(t, record->curve, mode);
    if (!record->items) return;
    for (int32_t i = 0; i < record->count; ++i) {
        St_select* item = record->items[i];
        if (!item || !item->item) continue;
        st_transform_header_attribute(t, &item->header, mode);
        transform_text_item(t, item, mode);
    }
}
