/*
 * Turns area fills of a drawing into nested fill records. Contours come from two sources: a
 * dress-up's listed fills, through linked curves or a polygon of points, and generated section
 * shapes, through flat lists of counts and coordinates. Either way the boundary is made first,
 * then display properties are applied, then the pattern's style and colour are written, and last
 * the outer record copies the resulting colour. CurveOf, SetEntry and Outer take over what they
 * are given and free it when they fail. A symbol variant builds the same record, copies its curves
 * and colour, and frees it.
 */
#include "kit/drawing_reader/g5r_drw_area_fills.h"

#include <cstdint>
#include <string>
#include <vector>

#include "kit/cgm/g5r_cgm_graphics.h"
#include "kit/drawing_reader/g5r_drw_axis_fill_support.h"
#include "kit/drawings/g5r_drawing_state.h"
#include "kit/drawings/g5r_drw_spec_values.h"
#include "kit/fdt/g5r_fdt_engine.h"
#include "kit/features/g5r_spec_wireframe.h"
#include "kit/records/st_composite.h"
#include "kit/records/st_constructors.h"
#include "kit/records/st_curve_points.h"
#include "kit/records/st_curve_resample.h"
#include "kit/records/st_draughting_records.h"
#include "kit/records/st_kind_table.h"
#include "kit/records/st_kinds.h"
#include "kit/spec/g5r_spec_follow.h"
#include "kit/spec/g5r_spec_registry.h"

using namespace g5r_drw;
using namespace g5r_drw_fill_values;

namespace {

// 45 degrees in radians, worked out with the rounded kPi below: 45 * 3.14159 / 180 = 0.7853975.
// Change the two together, or a stored angle of 45 and a missing angle give different hatch
// directions.
constexpr double kDefaultHatchAngle = 0.7853975;
constexpr double kPi = 3.14159;
// Compared only after the catalogue name has matched kDraftCatalogue; the number alone does not
// select hatching.
constexpr std::int32_t kHatchingPatternType = 73;
constexpr const char* kDraftCatalogue = "DraftCatalog.feat";
// Pattern codes, kept as the one-character name of an entry's curve style.
constexpr const char* kHatching = "0";
constexpr const char* kDotting = "2";
constexpr const char* kColouring = "3";

// Looks only at the first style of the first assignment, which is where g5r_drw_build_fill_style
// puts its single style. The kind tag is tested before the cast because a select's item is
// untyped. The result still belongs to the fill.
St_kind832* StyleOf(const St_kind846* fill)
{
    if (fill == nullptr || fill->style_count < 1 || fill->assignments == nullptr) return nullptr;
    const St_style_assignment* assignment = fill->assignments[0];
    if (assignment == nullptr || assignment->count < 1 || assignment->styles == nullptr)
        return nullptr;
    const St_select* style = assignment->styles[0];
    if (style == nullptr || style->kind != 832) return nullptr;
    return static_cast<St_kind832*>(style->item);
}

// Null when the fill has no select or the select holds another kind, so callers can test the
// result instead of walking the links themselves.
St_kind847* BoundaryOf(const St_kind846* fill)
{
    if (fill == nullptr || fill->item == nullptr || fill->item->kind != 847) return nullptr;
    return static_cast<St_kind847*>(fill->item->item);
}

// A fill record with an empty boundary of `contours` slots.
St_kind846* NewFill(int contours)
{
    auto* fill = st_make<St_kind846>();
    auto* boundary = st_make<St_kind847>();
    auto* select = st_make<St_kind_select>();
    // Nothing is linked yet at this point, so each part is released on its own. Once select and
    // boundary hang from the fill, freeing the fill is the one release callers make.
    if (fill == nullptr || boundary == nullptr || select == nullptr) {
        st_free_kind846(fill);
        st_free_kind847(boundary);
        st_free(select);
        return nullptr;
    }
    if (contours > 0) {
        boundary->curves = st_new_ptr_array<St_curve_entity>(contours);
        // The count is raised only when the array exists. After a failed allocation the record
        // still comes back, with a count of 0, so callers that need the slots have to check the
        // count or the array.
        if (boundary->curves != nullptr) boundary->count = contours;
    }
    st_init_header(&select->header);
    select->kind = 847;
    select->item = boundary;
    fill->item = select;
    return fill;
}

// Gives the record, its select and its boundary the same display, since each has its own header.
// Run it before the fill style is built: g5r_drw_set_fill_colour then writes the pattern's colour
// over whatever these calls left in color_id.
void ApplyDisplay(const g5r_SpecObject* object, St_kind846* fill)
{
    g5r_spec_get_status_display(object, fill->header);
    if (fill->item != nullptr) g5r_spec_get_status_display(object, fill->item->header);
    if (St_kind847* boundary = BoundaryOf(fill))
        g5r_spec_get_status_display(object, boundary->header);
}

// The view's record around the fill, with the fill's display and colour.
St_kind_select* Outer(const g5r_SpecObject* object, St_kind846* fill)
{
    // The fill is taken over: it is freed here on failure, so a caller that gets null must not
    // touch it again.
    auto* set = static_cast<St_kind_select*>(st_new_entity(264));
    if (set == nullptr) {
        st_free_kind846(fill);
        return nullptr;
    }
    set->kind = 846;
    set->item = fill;
    g5r_spec_get_status_display(object, set->header);
    // Copied after the display call, so the outer record ends with the colour the fill style gave
    // the fill, not with one set by the display.
    set->header.color_id = fill->header.color_id;
    return set;
}

// Only a failed allocation of the entry itself gives null. The curve style, spacing or origin may
// be missing from an entry that is returned, which is why the setters below test each link. A null
// code leaves the name unset, for a pattern that sets its own code later.
St_kind835* NewEntry(const char* code)
{
    auto* entry = st_make<St_kind835>();
    if (entry == nullptr) return nullptr;
    entry->curve_style = st_make<St_kind834>();
    if (entry->curve_style != nullptr && code != nullptr)
        entry->curve_style->name = st_copy_text(code);
    entry->spacing = st_make<St_vector_holder>();
    if (entry->spacing != nullptr) {
        entry->spacing->vector = st_make<St_vector>();
        if (entry->spacing->vector != nullptr)
            entry->spacing->vector->orientation = st_new_cartesian_point_xyz(1.0, 0.0, 0.0);
    }
    entry->first = st_new_coords_xyz(0.0, 0.0, 0.0);
    return entry;
}

// Puts the entry (taken over) at `index`, releasing what was there; false
// (entry released) when the style has no such slot.
bool SetEntry(St_kind846* fill, int index, St_kind835* entry)
{
    St_kind832* style = StyleOf(fill);
    if (entry == nullptr) return false;
    if (style == nullptr || style->fills == nullptr || index < 0 || index >= style->count) {
        st_free_kind835(entry);
        return false;
    }
    auto* select = st_make<St_select>();
    if (select == nullptr) {
        st_free_kind835(entry);
        return false;
    }
    select->kind = 835;
    select->item = entry;
    // The old select is freed before its slot is reused. Pointers obtained earlier from
    // g5r_drw_fill_entry for this index are dead from here on, so fetch the entry again after a
    // replacement.
    style->fills[index] = st_free_fill_style_select(style->fills[index]);
    style->fills[index] = select;
    return true;
}

void SetCode(St_kind835* entry, const char* code)
{
    if (entry == nullptr || entry->curve_style == nullptr) return;
    // The entry owns its name, so the old text is released before a fresh copy takes its place.
    st_free(entry->curve_style->name);
    entry->curve_style->name = st_copy_text(code);
}

void SetTexture(St_kind835* entry, double texture)
{
    if (entry != nullptr && entry->curve_style != nullptr) entry->curve_style->width = texture;
}

// A missing link reads as a pitch of 0, the same value g5r_drw_set_fill_pitch stores when the
// object has none.
double Pitch(St_kind835* entry)
{
    return entry != nullptr && entry->spacing != nullptr && entry->spacing->vector != nullptr
               ? entry->spacing->vector->magnitude
               : 0.0;
}

// Takes x and y alternating in one flat list and gives null for fewer than two values; an odd last
// value is dropped by the halving. Closing adds one point equal to the first.
St_polyline* NewPolyline(const std::vector<double>& xy, bool close)
{
    const std::size_t points = xy.size() / 2;
    if (points == 0) return nullptr;
    const std::size_t count = points + (close ? 1 : 0);
    auto* polyline = st_make<St_polyline>();
    if (polyline == nullptr) return nullptr;
    polyline->points = st_new_ptr_array<St_coords>(static_cast<std::int32_t>(count));
    if (polyline->points == nullptr) return st_free_polyline(polyline);
    polyline->count = static_cast<std::int32_t>(count);
    for (std::size_t i = 0; i < count; ++i) {
        // The remainder wraps the extra closing point round to the start: with 4 points closed,
        // count is 5 and i = 4 gives p = 0. Without closing, p is simply i.
        const std::size_t p = i % points;
        polyline->points[i] = st_new_coords_xyz(xy[2 * p], xy[2 * p + 1], 0.0);
    }
    return polyline;
}

// Takes over the item and frees it by its kind when no curve can be made. Callers therefore must
// not free the item themselves after a null result.
St_curve_entity* CurveOf(std::int32_t kind, void* item)
{
    St_curve_entity* curve = st_new_curve_entity();
    if (curve == nullptr) {
        st_free_entity(kind, item);
        return nullptr;
    }
    curve->kind = kind;
    curve->item = item;
    return curve;
}

// A boundary curve as a polyline: a trimmed line by its basis line's ends,
// anything else sampled.
St_polyline* PolylineOf(const St_curve_entity* curve)
{
    if (curve == nullptr || curve->item == nullptr) return nullptr;
    if (curve->kind == 130) {
        const auto* trimmed = static_cast<const St_trimmed_curve*>(curve->item);
        const St_curve_entity* basis = trimmed->basis_curve;
        // Only a trimmed curve over a plain line takes this short way, where two end points
        // describe the shape. Trimmed curves over any other basis fall through to the sampling
        // below.
        if (basis != nullptr && basis->kind == 100 && basis->item != nullptr) {
            const auto* line = static_cast<const St_line*>(basis->item);
            if (line->start == nullptr || line->end == nullptr) return nullptr;
            return NewPolyline({line->start->x, line->start->y, line->end->x, line->end->y}, false);
        }
    }
    auto* polyline = st_make<St_polyline>();
    // The sampling works with a tolerance of 0.1, while straight lines above keep their exact end
    // points.
    if (polyline != nullptr) st_curve_points_tol(curve, polyline, 0.1, 0);
    return polyline;
}

// Owns the polylines read for one fill, so that every early return in
// g5r_drw_build_area_fill_record releases them. BuildContours stores duplicates for this reason;
// putting a listed polyline into a record would free it twice.
class Polylines {
public:
    ~Polylines()
    {
        for (St_polyline* polyline : m_list) st_free_polyline(polyline);
    }
    std::vector<St_polyline*>& list() { return m_list; }

private:
    std::vector<St_polyline*> m_list;
};

// Contour i of the boundary: a composite of copies of the next counts[i]
// polylines, chained and closed within 0.01. False when a contour asks
// for more polylines than there are, or does not close.
bool BuildContours(St_kind847* boundary, const std::vector<int>& counts,
                   const std::vector<St_polyline*>& polylines)
{
    std::size_t next = 0;
    for (std::size_t i = 0; i < counts.size(); ++i) {
        const int n = counts[i];
        // The polylines are used up in order, and next never exceeds their number, so the
        // subtraction cannot wrap. With 5 polylines and counts {4, 1}, the contours take 0 to 3
        // and then 4. With {4, 2}, the second asks for 2 while 5 - 4 = 1 is left, and the build
        // fails.
        if (n < 1 || static_cast<std::size_t>(n) > polylines.size() - next) return false;
        auto* composite = st_make<St_composite_curve>();
        if (composite == nullptr) return false;
        composite->list_form = kStSegmentRecords;
        composite->segments =
            reinterpret_cast<void**>(st_new_ptr_array<St_composite_curve_segment>(n));
        St_curve_entity* curve = CurveOf(160, composite);
        if (curve == nullptr) return false;
        // The composite is hung on the boundary before its segments are filled. On any later
        // failure the caller frees the whole fill, and the half-built contour goes with it.
        boundary->curves[i] = curve;
        if (composite->segments == nullptr) return false;
        for (int j = 0; j < n; ++j) {
            auto* copy = static_cast<St_polyline*>(st_dup_kind(101, polylines[next++]));
            St_curve_entity* parent = copy != nullptr ? CurveOf(101, copy) : nullptr;
            St_composite_curve_segment* segment = st_new_composite_curve_segment();
            if (parent == nullptr || segment == nullptr) {
                // Parent and segment are not joined yet, so both are released separately; segments
                // already stored are left to the caller's release of the fill.
                st_free_curve_entity(parent);
                st_free_composite_curve_segment(segment);
                return false;
            }
            segment->parent = parent;
            // The count grows with each stored segment, so it covers only filled slots if the loop
            // stops early.
            composite->segments[composite->count++] = segment;
        }
        // The segments are brought into a chain first, because the gap check after it judges the
        // composite in its stored order.
        st_curve_resample(composite, 0.001);
        if (st_curve_list_check_gaps(composite, 0.01) != 1) return false;
    }
    return true;
}

// The polygon through the break elements' "VecteurX", "VecteurY" points,
// closed.
bool BuildPolygon(St_kind846* fill, const g5r_SpecAttribute* breaks)
{
    std::vector<double> xy;
    for (int i = 0; i < breaks->ValueCount(); ++i) {
        const g5r_SpecObject* element = LinkAt(breaks, i);
        double x = 0.0;
        double y = 0.0;
        if (element == nullptr || !RealOf(element, "VecteurX", x) ||
            !RealOf(element, "VecteurY", y))
            continue;
        xy.push_back(x);
        xy.push_back(y);
    }
    St_polyline* polygon = NewPolyline(xy, true);
    if (polygon == nullptr) return false;
    St_kind847* boundary = BoundaryOf(fill);
    // The old curves are freed with the old count, so the count must not be reset before this
    // call. It stays 0 until the new curve is in hand, which keeps the boundary consistent if an
    // allocation fails.
    boundary->curves = st_free_ptr_array(boundary->curves, boundary->count, st_free_curve_entity);
    boundary->count = 0;
    boundary->curves = st_new_ptr_array<St_curve_entity>(1);
    St_curve_entity* curve = CurveOf(101, polygon);
    if (boundary->curves == nullptr || curve == nullptr) {
        st_free_curve_entity(curve);
        return false;
    }
    boundary->count = 1;
    boundary->curves[0] = curve;
    return true;
}

std::vector<int> Integers(const g5r_SpecAttribute* attribute)
{
    std::vector<int> values;
    for (int i = 0; attribute != nullptr && i < attribute->ValueCount(); ++i) {
        const g5r_SpecValue* value = Entry(attribute, i, g5r_kValueInteger);
        // Stops at the first value that is not an integer instead of skipping it. Skipping would
        // shift later counts onto the wrong contours.
        if (value == nullptr) break;
        values.push_back(value->integer);
    }
    return values;
}

// The pattern object of a fill, when it can be read: it exists, has
// attributes and is not a motif.
const g5r_SpecObject* ReadablePattern(const g5r_SpecObject* pattern)
{
    if (pattern == nullptr || pattern->attributes.empty() || LateType(pattern) == "MotifPattern")
        return nullptr;
    return pattern;
}

// The objects attribute `name` links to, in order (null ones left out).
std::vector<const g5r_SpecObject*> Linked(const g5r_SpecObject* object, const char* name)
{
    std::vector<const g5r_SpecObject*> objects;
    const g5r_SpecAttribute* attribute = Find(object, name);
    for (int i = 0; attribute != nullptr && i < attribute->ValueCount(); ++i)
        if (const g5r_SpecObject* linked = LinkAt(attribute, i)) objects.push_back(linked);
    return objects;
}

}  // namespace

// Gives the number of slots, not of filled ones: a slot may still be empty, and g5r_drw_fill_entry
// then returns null for it.
int g5r_drw_fill_entry_count(const St_kind846* fill)
{
    const St_kind832* style = StyleOf(fill);
    return style != nullptr && style->fills != nullptr ? style->count : 0;
}

// The entry stays the property of the fill and must not be freed by the caller. It is valid until
// the slot is set again or the style is rebuilt.
St_kind835* g5r_drw_fill_entry(const St_kind846* fill, int index)
{
    const St_kind832* style = StyleOf(fill);
    if (style == nullptr || style->fills == nullptr || index < 0 || index >= style->count)
        return nullptr;
    const St_select* select = style->fills[index];
    return select != nullptr && select->kind == 835 ? static_cast<St_kind835*>(select->item)
                                                    : nullptr;
}

int g5r_drw_count_hatchings(const g5r_SpecObject* pattern, int& count)
{
    const g5r_SpecAttribute* hatchings = Find(pattern, "Hatching");
    // The extra one is the pattern itself, which becomes entry 0. Two linked hatchings give 3
    // entries: the pattern at 0 and the links at 1 and 2.
    count = hatchings != nullptr ? hatchings->ValueCount() + 1 : 0;
    return 0;
}

int g5r_drw_set_fill_colour(const g5r_SpecObject* object, St_kind846* fill, int index)
{
    St_kind835* entry = g5r_drw_fill_entry(fill, index);
    const g5r_SpecValue* colour = Value(object, "Color", 0, g5r_kValueInteger);
    if (entry == nullptr || colour == nullptr) return 0;
    // Made unsigned before shifting, so that a red of 128 or more, which makes the stored integer
    // negative, is not spread over the upper bits. A stored -8388608 is 0xFF800000 and gives red
    // 255, green 128, blue 0. The lowest byte is not used; 255 is passed as the fourth component.
    const auto packed = static_cast<std::uint32_t>(colour->integer);
    const int id = g5r_color_id_from_rgba(static_cast<int>(packed >> 24),
                                          static_cast<int>((packed >> 16) & 0xFFu),
                                          static_cast<int>((packed >> 8) & 0xFFu), 255);
    // The fill, its select and its boundary share one colour, so with several hatchings the last
    // one with a readable colour decides it. Each entry's curve style keeps its own.
    fill->header.color_id = id;
    if (fill->item != nullptr) fill->item->header.color_id = id;
    if (St_kind847* boundary = BoundaryOf(fill)) boundary->header.color_id = id;
    if (entry->curve_style != nullptr) entry->curve_style->header.color_id = id;
    return 1;
}

int g5r_drw_set_fill_pitch(const g5r_SpecObject* object, St_kind846* fill, int index)
{
    St_kind835* entry = g5r_drw_fill_entry(fill, index);
    if (entry == nullptr || entry->spacing == nullptr || entry->spacing->vector == nullptr)
        return 0;
    double pitch = 0.0;
    RealOf(object, "Pitch", pitch);
    // Written even when the object has no pitch, so a value left from an earlier call does not
    // survive.
    entry->spacing->vector->magnitude = pitch;
    return 1;
}

int g5r_drw_build_hatch_entry(const g5r_SpecObject* hatching, St_kind846* fill, int index)
{
    double offset = 1.0;
    RealOf(hatching, "Offset", offset);
    // The new entry belongs to the fill from here on, or is already freed if the index has no
    // slot; either way it is not released in this function.
    if (!SetEntry(fill, index, NewEntry(kHatching))) return 0;
    St_kind835* entry = g5r_drw_fill_entry(fill, index);
    g5r_drw_set_fill_colour(hatching, fill, index);
    g5r_drw_set_fill_pitch(hatching, fill, index);
    // Read back after g5r_drw_set_fill_pitch, because the origin depends on it. With a pitch of 3
    // and no offset, the default offset 1 puts the origin at (4, 4, 0).
    const double pitch = Pitch(entry);
    if (entry->first != nullptr) {
        entry->first->x = pitch + offset;
        entry->first->y = pitch + offset;
        entry->first->z = 0.0;
    }
    double angle = 0.0;
    // Stored angles are in degrees: 30 becomes 30 * 3.14159 / 180, about 0.5236.
    entry->angle = RealOf(hatching, "Angle", angle) ? angle * kPi / 180.0 : kDefaultHatchAngle;
    if (double texture = 1.0; RealOf(hatching, "Texture", texture)) SetTexture(entry, texture);
    return 1;
}

int g5r_drw_build_dotting(const g5r_SpecObject* pattern, St_kind846* fill)
{
    // Changes the existing entry 0 instead of making one, so g5r_drw_build_fill_style has to place
    // its default entry first.
    St_kind835* entry = g5r_drw_fill_entry(fill, 0);
    if (entry == nullptr) return 0;
    g5r_drw_set_fill_colour(pattern, fill, 0);
    g5r_drw_set_fill_pitch(pattern, fill, 0);
    SetTexture(entry, 0.0);
    SetCode(entry, kDotting);
    return 1;
}

int g5r_drw_build_colouring(const g5r_SpecObject* pattern, St_kind846* fill)
{
    // Like dotting, this needs entry 0 to exist already. Pitch and texture are left as they are.
    St_kind835* entry = g5r_drw_fill_entry(fill, 0);
    if (entry == nullptr) return 0;
    g5r_drw_set_fill_colour(pattern, fill, 0);
    SetCode(entry, kColouring);
    return 1;
}

int g5r_drw_build_fill_style(const g5r_SpecObject* pattern, St_kind846* fill)
{
    if (fill == nullptr) return 1;
    // The old style is dropped before the new one is attempted. If an allocation fails below, the
    // fill ends without a style although the result is still 1; the entry count then reads 0.
    fill->assignments =
        st_free_ptr_array(fill->assignments, fill->style_count, st_free_style_assignment);
    fill->style_count = 0;

    std::string catalogue;
    std::int32_t type = -1;
    g5r_spec_object_get_type(pattern, catalogue, type);
    int count = 0;
    bool defaultEntry = true;
    // Catalogue and type decide only how many slots the style gets; the late type further down
    // decides how they are filled. If a hatching pattern comes from another catalogue, it has one
    // slot, and SetEntry refuses its linked hatchings.
    if (catalogue == kDraftCatalogue) {
        if (type == kHatchingPatternType) {
            g5r_drw_count_hatchings(pattern, count);
            defaultEntry = false;
        } else {
            count = 1;
        }
    }
    // Entry 0 is written whatever the count: the style always has room for
    // it, and its count covers every entry it holds.
    const int slots = count > 0 ? count : 1;

    auto* style = st_make<St_kind832>();
    auto* select = st_make<St_select>();
    auto* assignment = st_make<St_style_assignment>();
    St_style_assignment** assignments = st_new_ptr_array<St_style_assignment>(1);
    St_select** styles = st_new_ptr_array<St_select>(1);
    St_select** fills = st_new_ptr_array<St_select>(slots);
    // Nothing is linked until all six allocations have succeeded, so this path can free each one
    // separately without releasing anything twice.
    if (style == nullptr || select == nullptr || assignment == nullptr || assignments == nullptr ||
        styles == nullptr || fills == nullptr) {
        st_free_kind832(style);
        st_free(select);
        st_free_style_assignment(assignment);
        st_free(assignments);
        st_free(styles);
        st_free(fills);
        return 1;
    }
    style->count = slots;
    style->fills = fills;
    select->kind = 832;
    select->item = style;
    styles[0] = select;
    assignment->count = 1;
    assignment->styles = styles;
    assignments[0] = assignment;
    fill->assignments = assignments;
    fill->style_count = 1;
    // Dotting and colouring need this entry to work on. Hatching patterns with their own count
    // skip it, because g5r_drw_build_hatch_entry creates each entry itself.
    if (defaultEntry) SetEntry(fill, 0, NewEntry(nullptr));

    const std::string_view late = LateType(pattern);
    if (late == "HatchingPattern") {
        g5r_drw_build_hatch_entry(pattern, fill, 0);
        const g5r_SpecAttribute* hatchings = Find(pattern, "Hatching");
        for (int i = 0; hatchings != nullptr && i < hatchings->ValueCount(); ++i)
            if (const g5r_SpecObject* hatching = LinkAt(hatchings, i))
                g5r_drw_build_hatch_entry(hatching, fill, i + 1);
    } else if (late == "DottingPattern") {
        g5r_drw_build_dotting(pattern, fill);
    } else if (late == "ColoringPattern") {
        g5r_drw_build_colouring(pattern, fill);
    } else {
        g5r_drw_build_hatch_entry(pattern, fill, 0);
    }
    return 1;
}

int g5r_drw_build_area_fill_record(const g5r_SpecObject* fill, St_kind_select*& record,
                                   int axisObject)
{
    record = nullptr;
    const g5r_SpecObject* pattern = ReadablePattern(LinkAt(Find(fill, "AreaFillPattern"), 0));
    if (pattern == nullptr) return 0;
    const std::vector<int> contours = Integers(Find(fill, "ListNbContour"));
    const g5r_SpecAttribute* breaks = Find(fill, "BreakElemList");

    Polylines polylines;
    // Chooses between two ways to build the boundary: linked curves if each break element has one,
    // otherwise the polygon through the elements' points. A single element without a curve
    // switches the whole fill to the polygon, and curves already read are dropped.
    bool everyCurve = breaks != nullptr;
    for (int i = 0; breaks != nullptr && i < breaks->ValueCount(); ++i) {
        const g5r_SpecObject* element = LinkAt(breaks, i);
        const g5r_SpecObject* curveObject = LinkAt(Find(element, "Curve"), 0);
        if (curveObject == nullptr) {
            everyCurve = false;
            break;
        }
        std::int32_t kind = 0;
        void* wire = g5r_build_wireframe_from_spec(curveObject->objectId, axisObject, kind, 1);
        if (wire == nullptr) return 0;
        if (kind == 120) {
            St_polyline* polyline = PolylineOf(static_cast<const St_curve_entity*>(wire));
            if (polyline != nullptr) polylines.list().push_back(polyline);
        }
        // The wire can go now because PolylineOf has made its own points; nothing in the list
        // refers to it.
        st_free_entity(kind, wire);
    }

    St_kind846* record846 = NewFill(everyCurve ? static_cast<int>(contours.size()) : 0);
    if (record846 == nullptr) return 0;
    bool built = true;
    if (!everyCurve) {
        // NewFill was given 0 slots in this case, and BuildPolygon makes the single one it needs.
        // Without a break list there are no points either, so the build fails.
        built = breaks != nullptr && BuildPolygon(record846, breaks);
    } else if (!polylines.list().empty()) {
        // The slots of the boundary match the contour counts one to one, which is what lets
        // BuildContours write curves[i] without a bounds check. This step is left out when no
        // polyline was read.
        St_kind847* boundary = BoundaryOf(record846);
        built = (contours.empty() || boundary->curves != nullptr) &&
                BuildContours(boundary, contours, polylines.list());
    }
    if (!built) {
        st_free_kind846(record846);
        return 0;
    }
    ApplyDisplay(fill, record846);
    g5r_drw_build_fill_style(pattern, record846);
    record = Outer(fill, record846);
    return record != nullptr ? 1 : 0;
}

Kit_StatusValue g5r_drw_read_area_fills(const g5r_SpecObject* dressUp,
                                        const Kit_SmartPtr<Kit_View>& view, int axisObject)
{
    const g5r_SpecAttribute* list = Find(dressUp, "AreaFillList");
    if (list == nullptr || !view) return 0;
    for (int i = 0; i < list->ValueCount(); ++i) {
        const g5r_SpecObject* fill = LinkAt(list, i);
        // A fill without display properties is not one the user drew.
        if (fill == nullptr || fill->graphicProps == nullptr || !Shown(fill)) continue;
        St_kind_select* record = nullptr;
        // A fill that cannot be built is passed over and the rest of the list still goes on. The
        // view receives the record itself, and nothing here frees it afterwards.
        if (g5r_drw_build_area_fill_record(fill, record, axisObject) == 1 && record != nullptr) {
            view->AddAnnotation(record);
            g5r_drw_count(g5r_DrwElement::Fill);
        }
    }
    return 0;
}

int g5r_drw_read_generated_view_attrs(const g5r_SpecObject* viewObject,
                                      const Kit_SmartPtr<Kit_View>& view)
{
    if (!view) return 1;
    for (const g5r_SpecObject* attrs : Linked(viewObject, "HlrViewattr")) {
        for (const g5r_SpecObject* shape : Linked(attrs, "GeneratedGeometry")) {
            const char* early = nullptr;
            if (g5r_spec_object_get_early_type_name(shape, early) != 1 || early == nullptr ||
                std::string_view(early) != "CATEarlyGenShape")
                continue;
            g5r_SpecObject* table = nullptr;
            if (g5r_spec_find_child_by_name(shape, "PatternMappingTable", table) != 1) continue;
            const g5r_SpecObject* pattern = ReadablePattern(LinkAt(Find(table, "Pattern"), 0));
            if (pattern == nullptr) continue;

            const g5r_SpecValue* countsValue = Value(shape, "EarlyGenShape", 0, g5r_kValueNested);
            const g5r_SpecValue* coordsValue = Value(shape, "EarlyGenShape", 1, g5r_kValueNested);
            if (countsValue == nullptr || coordsValue == nullptr) continue;
            const std::vector<int> counts = Integers(countsValue->nested.get());
            const std::vector<double> xy = Reals(coordsValue->nested.get());
            // The list starts with the number of contours, followed by the number of points of
            // each. The empty test has to come first, since it protects both counts[0] and the
            // size minus one.
            if (counts.empty() || counts[0] < 1 ||
                static_cast<std::size_t>(counts[0]) > counts.size() - 1)
                continue;
            const int n = counts[0];
            // Every contour must fit in the coordinates given.
            std::size_t needed = 0;
            bool fits = true;
            for (int j = 1; j <= n && fits; ++j) {
                fits = counts[static_cast<std::size_t>(j)] >= 1;
                // Two coordinates per point: counts {2, 4, 3} need 8 + 6 = 14 values. The loop
                // stops as soon as the sum passes what is there, so the slices cut below stay
                // inside xy.
                needed +=
                    2 * static_cast<std::size_t>(fits ? counts[static_cast<std::size_t>(j)] : 0);
                fits = fits && needed <= xy.size();
            }
            if (!fits) continue;

            St_kind846* fill = NewFill(n);
            St_kind847* boundary = BoundaryOf(fill);
            // NewFill may return a record without its slots, so the count is compared before
            // curves[j] is written.
            if (fill == nullptr || boundary == nullptr || boundary->count != n) {
                st_free_kind846(fill);
                continue;
            }
            std::size_t at = 0;
            for (int j = 0; j < n; ++j) {
                const std::size_t points =
                    static_cast<std::size_t>(counts[static_cast<std::size_t>(j) + 1]);
                const std::vector<double> contour(
                    xy.begin() + static_cast<std::ptrdiff_t>(at),
                    xy.begin() + static_cast<std::ptrdiff_t>(at + 2 * points));
                // Moves on even when no polyline could be made, so each later contour still starts
                // at its own coordinates. In the example above, contour 0 uses values 0 to 7 and
                // contour 1 uses 8 to 13.
                at += 2 * points;
                if (St_polyline* polyline = NewPolyline(contour, true))
                    boundary->curves[j] = CurveOf(101, polyline);
            }
            ApplyDisplay(shape, fill);
            g5r_drw_build_fill_style(pattern, fill);
            if (St_kind_select* record = Outer(shape, fill)) {
                view->AddAnnotation(record);
                g5r_drw_count(g5r_DrwElement::Fill);
            }
        }
    }
    return 1;
}

Kit_StatusValue g5r_drw_build_area_fill(const g5r_SpecObject* fill, Kit_SmartPtr<Kit_Symbol>& out,
                                        int axisObject)
{
    out.Clear();
    St_kind_select* record = nullptr;
    if (g5r_drw_build_area_fill_record(fill, record, axisObject) != 1 || record == nullptr)
        return -1;
    auto* inner = static_cast<St_kind846*>(record->item);
    // A symbol's geometry holds curves: it takes the fill's contours and its
    // colour; the fill record itself (with its hatching) is not a curve.
    Kit_SmartPtr<Kit_Symbol> symbol = Kit_Symbol::Create();
    if (St_kind847* boundary = BoundaryOf(inner)) {
        for (int i = 0; boundary->curves != nullptr && i < boundary->count; ++i) {
            if (boundary->curves[i] == nullptr) continue;
            // The symbol gets duplicates because the record and all its curves are freed just
            // below. Empty slots are skipped.
            auto* copy = static_cast<St_curve_entity*>(st_dup_kind(120, boundary->curves[i]));
            if (copy != nullptr) symbol->AddGeometry(copy);
        }
    }
    // Has to be read before the record is freed, as inner lies inside it.
    g5r_fdt_info_of(*symbol).SetColorId(inner->header.color_id);
    st_free_entity(264, record);
    out = symbol;
    return 0;
}
