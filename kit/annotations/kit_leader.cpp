/*
 * Keeps one leader as a private record and turns it into curve records on request. The factories
 * store an anchor, a terminator size and type, and a polyline or an arc that the leader owns.
 * BuildGeometry puts out a copy of that line, derives its direction at the anchor, lets
 * BuildTerminator draw the symbol, and ends with the further points. Both builders accept a null
 * array just to count, so a caller runs them once for the size and once to fill. Transform changes
 * the stored data in place for later builds.
 */
#include "kit/annotations/kit_leader.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "kit/annotations/kit_annotation_records.h"
#include "kit/base/kit_transfo.h"
#include "kit/records/st_base_records.h"
#include "kit/records/st_conic_eval.h"
#include "kit/records/st_draughting_records.h"
#include "kit/records/st_draughting_styles.h"
#include "kit/records/st_transform.h"
#include "kit/records/st_vector.h"

// The kind decides which line pointer BuildGeometry reads: polyline for kitLeaderPolyline, arc for
// kitLeaderArc, neither for kitLeaderPoints. A fresh record has terminator type 1 but draws no
// terminator, because its kind skips that step.
struct Kit_Leader::Record {
    Kit_SmartPtr<Kit_Info> info = Kit_Info::create();
    double terminatorWidth = 0.0;
    double terminatorHeight = 0.0;
    double length = 0.0;
    Kit_pnt anchor;
    int terminatorType = 1;
    int kind = kitLeaderPoints;
    St_polyline* polyline = nullptr;
    St_trimmed_curve* arc = nullptr;
    std::uint8_t flag = 0;
    Kit_tab<Kit_pnt> points;
    Kit_tab<Kit_pnt> secondPoints;

    // The record owns both line records. Leaders cannot be copied, so two of them do not end up
    // freeing the same pointer.
    ~Record()
    {
        st_free_polyline(polyline);
        st_free_trimmed_curve(arc);
    }
};

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

Kit_vec unit(const Kit_vec& v)
{
    Kit_vec u = v;
    u.Normalize();
    return u;
}

// The records of one terminator, appended through a cursor into the
// caller's array.
class TerminatorWriter {
public:
    explicit TerminatorWriter(St_curve_entity** out) : m_out(out) {}

    void Line(const Kit_pnt& a, const Kit_pnt& b) { Put(kit_ann_line_select(a, b)); }
    void Circle(const Kit_pnt& centre, double radius)
    {
        Put(kit_ann_circle_xy_select(centre.x, centre.y, radius));
    }
    // The hatch of a triangle with its tip T: the last line lies on the base.
    void HatchTriangle(const Kit_pnt& tip, const Kit_pnt& e1, const Kit_pnt& e2)
    {
        // t runs from 1/30 to 1, which leaves out the zero-length line at the tip. With the base
        // 30 away from the tip, the lines lie at distances 1, 2 and so on up to 30.
        for (int j = 1; j <= Kit_Leader::kHatchLines; ++j) {
            const double t = static_cast<double>(j) / Kit_Leader::kHatchLines;
            Line(tip * (1.0 - t) + e1 * t, tip * (1.0 - t) + e2 * t);
        }
    }
    // Two arms from the ends back to the tip, and their hatch when filled.
    void Arrow(const Kit_pnt& tip, const Kit_pnt& e1, const Kit_pnt& e2, bool filled)
    {
        Line(e1, tip);
        Line(e2, tip);
        if (filled) HatchTriangle(tip, e1, e2);
    }
    int Count() const { return m_count; }

private:
    void Put(St_curve_entity* record) { m_out[m_count++] = record; }

    St_curve_entity** m_out;
    int m_count = 0;
};

// The offset of the j-th of 30 hatch lines across a span of the length.
double hatch_offset(double span, int j)
{
    // Divides the span into 31 equal gaps, so the lines miss both borders, where the chord of a
    // circle would shrink to nothing. A span of 31 gives j - 15.5: -14.5 for j = 1 and 14.5 for j
    // = 30.
    return span / 2.0 * (2.0 * j / (Kit_Leader::kHatchLines + 1) - 1.0);
}

// Builds a circle and trims it by point and by parameter at both ends. The parameters are computed
// from the points, so anchor and end are expected to lie on the circle; the radius is not compared
// with them.
St_trimmed_curve* new_arc(const Kit_pnt& anchor, const Kit_pnt& end, const Kit_pnt& centre,
                          double radius, int sense)
{
    const double c[3] = {centre.x, centre.y, centre.z};
    const double xAxis[3] = {1.0, 0.0, 0.0};
    const double zAxis[3] = {0.0, 0.0, 1.0};
    St_conic* circle = st_new_circle_from_frame(c, xAxis, zAxis, radius);
    auto* arc = st_make<St_trimmed_curve>();
    arc->basis_curve = kit_ann_curve_select(111, circle);
    arc->sense = sense;
    St_coords* start = st_new_coords_xyz(anchor.x, anchor.y, anchor.z);
    St_coords* stop = st_new_coords_xyz(end.x, end.y, end.z);
    double t0 = st_circle_point_parameter(circle, start);
    double t1 = st_circle_point_parameter(circle, stop);
    // An end without a parameter falls back to the limit of a full turn in the direction of sense:
    // 0 to 2 pi when sense is set, 2 pi to 0 when it is not. The ends fall back independently, so
    // a parameter that was found is kept.
    if (t0 == kStAbsent) t0 = sense ? 0.0 : kTwoPi;
    if (t1 == kStAbsent) t1 = sense ? kTwoPi : 0.0;
    arc->trim1[0].set_point(start);
    arc->trim1[1].set_parameter(t0);
    arc->trim2[0].set_point(stop);
    arc->trim2[1].set_parameter(t1);
    return arc;
}

// The anchor becomes vertex 0. BuildGeometry relies on this, as it takes the leader direction from
// vertex 0 to vertex 1. An empty table leaves the anchor as the only vertex, and then there is no
// direction to take.
St_polyline* new_leader_polyline(const Kit_pnt& anchor, const Kit_tab<Kit_pnt>& points)
{
    Kit_tab<Kit_pnt> all;
    all.push_back(anchor);
    for (const Kit_pnt& p : points) all.push_back(p);
    return kit_ann_new_polyline(all.data(), static_cast<int32_t>(all.size()));
}

// The centre of an arc's circle; false when the arc has no circle frame.
bool arc_centre(const St_trimmed_curve* arc, Kit_pnt& centre)
{
    if (!arc || !arc->basis_curve || arc->basis_curve->kind != 111) return false;
    const auto* circle = static_cast<const St_conic*>(arc->basis_curve->item);
    St_frame frame;
    if (!circle || !st_placement_frame(circle->position, &frame)) return false;
    centre.set(frame.origin[0], frame.origin[1], frame.origin[2]);
    return true;
}

}  // namespace

Kit_Leader::Kit_Leader() : m_record(std::make_unique<Record>()) {}

// Defined here because unique_ptr needs the complete Record to delete it, and the header only
// declares that type.
Kit_Leader::~Kit_Leader() = default;

Kit_Leader* Kit_Leader::CheckedCast(Kit_Object* object)
{
    return Kit_CheckedCastTo<Kit_Leader>(object);
}

bool Kit_Leader::IsKindOf(const int& classId) const
{
    return classId == kClassId || classId == Kit_Object::kClassId;
}

Kit_SmartPtr<Kit_Leader> Kit_Leader::CreateSimple() { return Kit_SmartPtr<Kit_Leader>(new Kit_Leader); }

// The points go into the polyline record, while the leader's own points table stays empty;
// otherwise BuildGeometry would draw them a second time.
Kit_SmartPtr<Kit_Leader> Kit_Leader::CreateFromPoints(double width, double height,
                                                      const Kit_pnt& anchor, int terminatorType,
                                                      const Kit_tab<Kit_pnt>& points)
{
    Kit_SmartPtr<Kit_Leader> leader = CreateSimple();
    Record& r = *leader->m_record;
    r.terminatorWidth = width;
    r.terminatorHeight = height;
    r.anchor = anchor;
    r.terminatorType = terminatorType;
    r.kind = kitLeaderPolyline;
    r.polyline = new_leader_polyline(anchor, points);
    return leader;
}

Kit_SmartPtr<Kit_Leader> Kit_Leader::Create(double width, double height, const Kit_pnt& anchor,
                                            int terminatorCode, const Kit_tab<Kit_pnt>& points)
{
    return CreateFromPoints(width, height, anchor, TerminatorTypeFromCode(terminatorCode), points);
}

Kit_SmartPtr<Kit_Leader> Kit_Leader::CreateWithTerminator(double width, double height,
                                                          const Kit_pnt& anchor, double radius,
                                                          int terminatorType, const Kit_pnt& end,
                                                          const Kit_pnt& centre, int sense)
{
    Kit_SmartPtr<Kit_Leader> leader = CreateSimple();
    Record& r = *leader->m_record;
    r.terminatorWidth = width;
    r.terminatorHeight = height;
    r.anchor = anchor;
    r.terminatorType = terminatorType;
    r.kind = kitLeaderArc;
    r.arc = new_arc(anchor, end, centre, radius, sense);
    return leader;
}

Kit_SmartPtr<Kit_Leader> Kit_Leader::CreateWithArrow(double width, double height,
                                                     const Kit_pnt& anchor, double radius,
                                                     int terminatorCode, const Kit_pnt& end,
                                                     const Kit_pnt& centre, int sense)
{
    return CreateWithTerminator(width, height, anchor, radius,
                                TerminatorTypeFromCode(terminatorCode), end, centre, sense);
}

// Walks down the nested record and tests the kind before a cast, since the kind tells what the
// item points to. The curve comes first because it decides the kind of the leader; a null record
// gives the same result as CreateSimple.
Kit_SmartPtr<Kit_Leader> Kit_Leader::CreateCopy(const St_kind816* record)
{
    Kit_SmartPtr<Kit_Leader> leader = CreateSimple();
    if (!record) return leader;
    Record& r = *leader->m_record;
    r.info->SetColorId(record->header.color_id);
    r.info->SetLayer(record->header.layer);

    const auto* styled = record->record && record->record->kind == 811
                             ? static_cast<const St_styled_item*>(record->record->element)
                             : nullptr;
    const St_kind_select* curve = styled ? styled->item : nullptr;
    if (curve && curve->kind == 101 && curve->item) {
        r.kind = kitLeaderPolyline;
        r.polyline = st_make<St_polyline>();
        st_copy_polyline(r.polyline, static_cast<const St_polyline*>(curve->item));
    } else if (curve && curve->kind == kStKindTrimmedCurve && curve->item) {
        r.kind = kitLeaderArc;
        r.arc = st_make<St_trimmed_curve>();
        st_copy_trimmed_curve(r.arc, static_cast<const St_trimmed_curve*>(curve->item));
    } else {
        // The kind is still kitLeaderPoints, which draws no terminator, so the symbol need not be
        // read. Colour and layer have already been taken over.
        return leader;
    }

    const auto* symbol = record->item && record->item->kind == 821
                             ? static_cast<const St_kind821*>(record->item->item)
                             : nullptr;
    const St_symbol_target* target = symbol ? symbol->target : nullptr;
    if (target) {
        r.terminatorWidth = target->x_scale;
        r.terminatorHeight = target->y_scale;
        const St_kind_select* placement = target->placement;
        if (placement && placement->kind == 12 && placement->item) {
            const auto* p = static_cast<const St_axis2_placement_2d*>(placement->item);
            if (p->location) r.anchor.set(p->location->x, p->location->y, p->location->z);
        }
    }
    const auto* defined = symbol && symbol->symbol && symbol->symbol->kind == 801
                              ? static_cast<const St_rec_int_text*>(symbol->symbol->item)
                              : nullptr;
    // Without a symbol of kind 801 the code is 0, which maps to type 0. The line is then drawn
    // bare, where the default type 1 would have added an open arrow.
    r.terminatorType = TerminatorTypeFromCode(defined ? defined->number : 0);
    return leader;
}

int Kit_Leader::TerminatorTypeFromCode(int code)
{
    if (code == 19) return 2;
    if ((code >= 1 && code <= 18) || code == 20 || code == 21) return code;
    return 0;
}

// Has to agree with the cases of BuildTerminator, because callers size their arrays by it. Type 8
// has 4 sides and 30 hatch lines, 34 in all. Type 13 has 2 arms and 30 hatch lines, 32 in all, as
// the last hatch line already closes the base.
int Kit_Leader::GetTerminatorRecordCount(int terminatorType)
{
    switch (terminatorType) {
    case 1: return 2;
    case 2: case 4: return 3;
    case 3: return 2 + kHatchLines;
    case 5: case 10: return 1;
    case 6: return 1 + kHatchLines;
    case 7: return 4;
    case 8: return 4 + kHatchLines;
    case 9: return 1;
    case 11: return 3;
    case 12: return 3;
    case 13: return 2 + kHatchLines;
    case 14: case 15: return 2;
    case 20: return 2 * (2 + kHatchLines);
    default: return 0;
    }
}

int Kit_Leader::GetKind() const { return m_record->kind; }
// Gives write access: a change through this reference moves the terminator but not the stored line
// record.
Kit_pnt& Kit_Leader::GetAnchorPoint() { return m_record->anchor; }

int Kit_Leader::GetTerminatorInfo(double& width, double& height, Kit_pnt& anchor, int& type) const
{
    width = m_record->terminatorWidth;
    height = m_record->terminatorHeight;
    anchor = m_record->anchor;
    type = m_record->terminatorType;
    return 0;
}

int Kit_Leader::GetTerminatorType() const { return m_record->terminatorType; }

void Kit_Leader::SetTerminatorSize(double width, double height)
{
    m_record->terminatorWidth = width;
    m_record->terminatorHeight = height;
}

void Kit_Leader::SetTerminatorType(int type) { m_record->terminatorType = type; }
void Kit_Leader::SetTerminatorCode(int code) { m_record->terminatorType = TerminatorTypeFromCode(code); }
void Kit_Leader::SetFlag(std::uint8_t flag) { m_record->flag = flag; }
std::uint8_t Kit_Leader::GetFlag() const { return m_record->flag; }
void Kit_Leader::SetLength(double length) { m_record->length = length; }
double Kit_Leader::GetLength() const { return m_record->length; }
void Kit_Leader::GetPoints(Kit_tab<Kit_pnt>& points) const { points = m_record->points; }
void Kit_Leader::SetPoints(const Kit_tab<Kit_pnt>& points) { m_record->points = points; }
void Kit_Leader::SetSecondPoints(const Kit_tab<Kit_pnt>& points) { m_record->secondPoints = points; }
const Kit_tab<Kit_pnt>& Kit_Leader::GetSecondPoints() const { return m_record->secondPoints; }
Kit_SmartPtr<Kit_Info>& Kit_Leader::GetInfo() { return m_record->info; }
const St_polyline* Kit_Leader::GetPolylineRecord() const { return m_record->polyline; }
const St_trimmed_curve* Kit_Leader::GetArcRecord() const { return m_record->arc; }

int Kit_Leader::GetTerminatorRecordCount() const
{
    return GetTerminatorRecordCount(m_record->terminatorType);
}

// Works from the anchor, size and type without reading the line. The direction must have unit
// length, because width and height are laid off along d and n without normalising.
int Kit_Leader::BuildTerminator(St_curve_entity** records, const Kit_vec& direction) const
{
    const Record& r = *m_record;
    if (!records) return GetTerminatorRecordCount(r.terminatorType);
    const Kit_pnt& a = r.anchor;
    const double w = r.terminatorWidth;
    const double h = r.terminatorHeight;
    const Kit_vec d = direction;
    // For a direction in the XY plane, n is d turned a quarter counter-clockwise: d = (1,0,0)
    // gives n = (0,1,0).
    const Kit_vec n = Kit_vec(0.0, 0.0, 1.0).Cross(d);
    const Kit_vec worldX(1.0, 0.0, 0.0);
    const Kit_vec worldY(0.0, 1.0, 0.0);
    TerminatorWriter out(records);
    switch (r.terminatorType) {
    case 1:
    case 2:
    case 3:
    case 4: {
        // The tip sits on the anchor and the arms open along the leader. With the anchor at the
        // origin, d = (1,0,0), w = 6 and h = 4, the ends are (6,2,0) and (6,-2,0).
        const Kit_pnt e1 = a + d * w + n * (h / 2.0);
        const Kit_pnt e2 = a + d * w - n * (h / 2.0);
        out.Arrow(a, e1, e2, r.terminatorType == 3);
        if (r.terminatorType == 2 || r.terminatorType == 4) out.Line(e1, e2);
        break;
    }
    case 5:
    case 10:
        out.Circle(a, w / 2.0);
        break;
    case 6:
        out.Circle(a, w / 2.0);
        for (int j = 1; j <= kHatchLines; ++j) {
            const double x = hatch_offset(w, j);
            // Half the chord at distance x from the centre: w = 31 and j = 1 give x = -14.5 and s
            // = sqrt(240.25 - 210.25), about 5.5. The max keeps rounding from putting a negative
            // number under the root.
            const double s = std::sqrt(std::max(0.0, w * w / 4.0 - x * x));
            out.Line(Kit_pnt(a.x + x, a.y - s, a.z), Kit_pnt(a.x + x, a.y + s, a.z));
        }
        break;
    case 7:
    case 8: {
        // The rectangle is centred on the anchor with h along the leader and w across it, the
        // reverse of the arrows.
        const Kit_pnt c1 = a - d * (h / 2.0) - n * (w / 2.0);
        const Kit_pnt c2 = a + d * (h / 2.0) - n * (w / 2.0);
        const Kit_pnt c3 = a + d * (h / 2.0) + n * (w / 2.0);
        const Kit_pnt c4 = a - d * (h / 2.0) + n * (w / 2.0);
        out.Line(c1, c2);
        out.Line(c2, c3);
        out.Line(c3, c4);
        out.Line(c4, c1);
        // The hatch spans the rectangle along the leader (h), so it stays
        // inside when the rectangle is not a square.
        if (r.terminatorType == 8)
            for (int j = 1; j <= kHatchLines; ++j) {
                const Kit_pnt at = a + d * hatch_offset(h, j);
                out.Line(at - n * (w / 2.0), at + n * (w / 2.0));
            }
        break;
    }
    case 9:
        out.Line(a - d * (h / 2.0) - n * (w / 2.0), a + d * (h / 2.0) + n * (w / 2.0));
        break;
    case 11: {
        // With w = h the strokes end on the circle: for 10 both offsets are about 3.54, which
        // together reach 5 from the centre, the radius.
        const double along = h * std::numbers::sqrt2 / 4.0;
        const double across = w * std::numbers::sqrt2 / 4.0;
        out.Circle(a, w / 2.0);
        out.Line(a + d * along + n * across, a - d * along - n * across);
        out.Line(a + d * along - n * across, a - d * along + n * across);
        break;
    }
    case 12:
    case 13: {
        // Here the base passes through the anchor and the tip lies w further along the leader, the
        // other way round from types 1 to 4.
        const Kit_pnt e1 = a + n * (h / 2.0);
        const Kit_pnt e2 = a - n * (h / 2.0);
        const Kit_pnt tip = a + d * w;
        if (r.terminatorType == 12) out.Line(e1, e2);
        out.Arrow(tip, e1, e2, r.terminatorType == 13);
        break;
    }
    case 14:
        out.Line(a - worldX * (h / 2.0), a + worldX * (h / 2.0));
        out.Line(a - worldY * (w / 2.0), a + worldY * (w / 2.0));
        break;
    case 15:
        out.Line(a - worldX * (h / 2.0) - worldY * (w / 2.0),
                 a + worldX * (h / 2.0) + worldY * (w / 2.0));
        out.Line(a + worldX * (h / 2.0) - worldY * (w / 2.0),
                 a - worldX * (h / 2.0) + worldY * (w / 2.0));
        break;
    case 20:
        // The second tip lies on the base of the first arrow. For w = 10 the tips are at 0 and 5
        // along the leader and the bases at 5 and 10, so the pair is w long.
        for (const Kit_pnt& tip : {a, a + d * (w / 2.0)}) {
            const Kit_pnt e1 = tip + d * (w / 2.0) + n * (h / 2.0);
            const Kit_pnt e2 = tip + d * (w / 2.0) - n * (h / 2.0);
            out.Arrow(tip, e1, e2, true);
        }
        break;
    default:
        break;
    }
    return out.Count();
}

// Counting and filling take the same branches, and count advances whether or not there is an
// array. A record added to one run alone would make the array size from the first call wrong for
// the second.
int Kit_Leader::BuildGeometry(St_curve_entity** records) const
{
    const Record& r = *m_record;
    if (r.kind != kitLeaderPoints && r.kind != kitLeaderPolyline && r.kind != kitLeaderArc) {
        if (records) records[0] = nullptr;
        return 0;
    }
    int count = 0;
    // The line record first, with the leader direction at the anchor.
    Kit_vec d;
    if (r.kind == kitLeaderPolyline && r.polyline) {
        if (records) {
            auto* copy = st_make<St_polyline>();
            st_copy_polyline(copy, r.polyline);
            copy->header.color_id = r.info ? r.info->GetColorId() : 0;
            records[count] = kit_ann_curve_select(101, copy);
        }
        ++count;
        // A direction needs two vertices; from (0,0,0) to (3,4,0) it is (0.6,0.8,0).
        if (r.polyline->count >= 2)
            d = unit(kit_ann_polyline_point(r.polyline, 1) - kit_ann_polyline_point(r.polyline, 0));
    } else if (r.kind == kitLeaderArc && r.arc) {
        if (records) {
            auto* copy = st_make<St_trimmed_curve>();
            st_copy_trimmed_curve(copy, r.arc);
            records[count] = kit_ann_curve_select(kStKindTrimmedCurve, copy);
        }
        ++count;
        Kit_pnt centre;
        if (arc_centre(r.arc, centre)) {
            // The tangent of the arc at the anchor.
            d = unit(unit(r.anchor - centre).Cross(Kit_vec(0.0, 0.0, 1.0)));
            // The cross product gives the clockwise tangent: (1,0,0) x (0,0,1) = (0,-1,0). With
            // sense set the arc leaves the anchor counter-clockwise, so the vector is turned to
            // (0,1,0). Either way it points into the arc, as the polyline direction points into
            // the line.
            if (r.arc->sense) d = -d;
        }
    }
    // A leader of points only has no terminator.
    if (r.kind != kitLeaderPoints) count += BuildTerminator(records ? records + count : nullptr, d);
    if (r.points.size() > 0) {
        if (records)
            records[count] = kit_ann_curve_select(
                101, kit_ann_new_polyline(r.points.data(), static_cast<int32_t>(r.points.size())));
        ++count;
    }
    return count;
}

// Anchor, line and size are stored separately and have to change together, or the terminator would
// part from its line.
int Kit_Leader::Transform(const Kit_transfo& transfo)
{
    Record& r = *m_record;
    r.anchor = Kit_transfo::applyToPoint(transfo, r.anchor);
    St_transformation* placement = kit_ann_transformation_record(transfo);
    if (placement) {
        if (r.polyline) st_transform_polyline(placement, r.polyline, kStTransformForward);
        if (r.arc) st_transform_trimmed_curve(placement, r.arc, kStTransformForward);
        st_free_transformation(placement);
    }
    // Sizes take the scale factor alone: a factor of 2 turns a 3 by 1 arrow into 6 by 2. Its
    // direction needs no update, since BuildGeometry derives it afresh from the line.
    r.terminatorWidth *= transfo.GetScale();
    r.terminatorHeight *= transfo.GetScale();
    for (Kit_pnt& p : r.points) p = Kit_transfo::applyToPoint(transfo, p);
    return 0;
}
