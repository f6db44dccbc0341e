// Reading a dimension's leaders back and lengthening them, and the two
// leaders of a dimension text/graphics record.

#include "kit/dim_builder/g5r_dim_v4_lines.h"
#include "kit/records/st_base_records.h"
#include "kit/records/st_curve_records.h"
#include "kit/records/st_header.h"
#include "kit/records/st_vector.h"

namespace {

constexpr std::int32_t kCircleKind = 111;

Kit_pnt point_of(const St_coords* c) { return c ? Kit_pnt(c->x, c->y, c->z) : Kit_pnt(); }

}  // namespace

// Takes leader i apart into whichever outputs the caller passes; a null pointer skips that output.
// With an index out of range or an empty leader no output is written, so callers must test the
// returned leader before using them. Points are appended to the table, which is not emptied first.
Kit_SmartPtr<Kit_Leader> g5r_dim_get_leader_data(const Kit_Dimension& dimension, int i,
                                                 double* width, double* height, Kit_pnt* anchor,
                                                 int* type, Kit_tab<Kit_pnt>* points,
                                                 double* radius, Kit_pnt* centre, Kit_pnt* endPoint,
                                                 int* sense)
{
    if (i < 0 || i >= dimension.GetNumLeaders()) return nullptr;
    Kit_SmartPtr<Kit_Leader> leader = dimension.GetLeader(i);
    if (!leader) return leader;

    double w = 0.0;
    double h = 0.0;
    Kit_pnt a;
    int t = 0;
    leader->GetTerminatorInfo(w, h, a, t);
    if (width) *width = w;
    if (height) *height = h;
    if (anchor) *anchor = a;
    if (type) *type = t;

    // The points after the anchor: the second to the last of the polyline.
    const St_polyline* polyline = leader->GetPolylineRecord();
    if (points && polyline && polyline->points) {
        for (std::int32_t k = 1; k < polyline->count; ++k)
            points->push_back(point_of(polyline->points[k]));
    }

    // A radius of -1 tells the caller that no circle was found. The centre, end point and sense
    // have no such mark: without an arc they keep the values the caller gave them.
    if (radius) *radius = -1.0;
    const St_trimmed_curve* arc = leader->GetArcRecord();
    if (arc) {
        if (sense) *sense = arc->sense;
        if (endPoint) *endPoint = point_of(arc->trim2[0].point());
        const St_curve_entity* basis = arc->basis_curve;
        // The cast below checks nothing itself, so the kind test has to come first. An arc on
        // another curve still reports its sense and end point, but leaves the radius at -1.
        if (basis && basis->kind == kCircleKind && basis->item) {
            const auto* circle = static_cast<const St_conic*>(basis->item);
            if (radius) *radius = circle->first;
            St_frame frame;
            if (centre && st_placement_frame(circle->position, &frame))
                *centre = Kit_pnt(frame.origin[0], frame.origin[1], frame.origin[2]);
        }
    }
    return leader;
}

// Rebuilds the leader with P behind its last point and puts it back under the same index, so the
// numbering of the leaders holds. The anchor is read and passed apart from the points, which keeps
// it from appearing twice.
void g5r_dim_append_leader_point(Kit_Dimension& dimension, int i, const Kit_pnt& P)
{
    double width = 0.0;
    double height = 0.0;
    Kit_pnt anchor;
    int type = 0;
    Kit_tab<Kit_pnt> points;
    const Kit_SmartPtr<Kit_Leader> old = g5r_dim_get_leader_data(
        dimension, i, &width, &height, &anchor, &type, &points, nullptr, nullptr, nullptr, nullptr);
    if (!old) return;
    points.push_back(P);
    dimension.SetLeader(i, Kit_Leader::CreateFromPoints(width, height, anchor, type, points));
}

// Both leaders share a segment of length L centred on M, provided D is a unit vector: M = (0, 0),
// D = (1, 0) and L = 10 give (-5, 0) and (5, 0). They differ only in their anchor, and with
// secondEndFlag set both start at point4.
Kit_StatusValue g5r_dim_annot_two_leaders(const g5r_AnnotTextRecord& record, const Kit_pnt& M,
                                          const Kit_vec& D, double L,
                                          Kit_SmartPtr<Kit_Leader>& first,
                                          Kit_SmartPtr<Kit_Leader>& second)
{
    Kit_tab<Kit_pnt> points;
    points.push_back(M - D * (L / 2.0));
    points.push_back(M + D * (L / 2.0));
    const Kit_pnt& firstAnchor = record.secondEndFlag ? record.point4 : record.point3;
    first = Kit_Leader::CreateFromPoints(1.0, 1.0, firstAnchor, 1, points);
    second = Kit_Leader::CreateFromPoints(1.0, 1.0, record.point4, 1, points);
    return Kit_StatusValue(0);
}
