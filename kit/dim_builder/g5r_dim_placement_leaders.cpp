#include "kit/dim_builder/g5r_dim_placement_leaders.h"

#include "kit/annotations/kit_annotation_records.h"
#include "kit/records/st_curve_records.h"
#include "kit/records/st_vector.h"

namespace {

bool has_leader(const Kit_Dimension& dimension, int i)
{
    return i >= 0 && i < dimension.GetNumLeaders() && !dimension.GetLeader(i).IsNull();
}

Kit_pnt coords_point(const St_coords* c) { return c ? Kit_pnt(c->x, c->y, c->z) : Kit_pnt(); }

// Centre, radius and end of an arc leader's record; false when it has no
// circle.
bool read_arc(const St_trimmed_curve* arc, g5r_DimLeaderData& data)
{
    if (arc == nullptr || arc->basis_curve == nullptr || arc->basis_curve->kind != 111)
        return false;
    const auto* circle = static_cast<const St_conic*>(arc->basis_curve->item);
    St_frame frame;
    if (circle == nullptr || !st_placement_frame(circle->position, &frame)) return false;
    data.centre.set(frame.origin[0], frame.origin[1], frame.origin[2]);
    data.radius = circle->first;
    data.end = coords_point(arc->trim2[0].point());
    data.sense = arc->sense;
    return true;
}

}  // namespace

// TODO(dim-layout): read through g5r_dim_get_leader_data once that branch
// is merged; this reads the same fields off the leader.
bool g5r_dim_read_leader(const Kit_Dimension& dimension, int i, g5r_DimLeaderData& data)
{
    data = g5r_DimLeaderData();
    if (!has_leader(dimension, i)) return false;
    const Kit_SmartPtr<Kit_Leader> leader = dimension.GetLeader(i);
    data.kind = leader->GetKind();
    leader->GetTerminatorInfo(data.width, data.height, data.anchor, data.type);
    if (const St_polyline* polyline = leader->GetPolylineRecord()) {
        for (int32_t k = 1; k < polyline->count; ++k)
            data.points.push_back(kit_ann_polyline_point(polyline, k));
    }
    read_arc(leader->GetArcRecord(), data);
    return true;
}

int g5r_dim_leader_kind(const Kit_Dimension& dimension, int i)
{
    return has_leader(dimension, i) ? dimension.GetLeader(i)->GetKind() : -1;
}

Kit_SmartPtr<Kit_Leader> g5r_dim_new_polyline_leader(const g5r_DimLeaderData& data,
                                                     const Kit_pnt& anchor, int type,
                                                     const Kit_tab<Kit_pnt>& points)
{
    return Kit_Leader::CreateFromPoints(data.width, data.height, anchor, type, points);
}

Kit_SmartPtr<Kit_Leader> g5r_dim_new_arc_leader(const g5r_DimLeaderData& data, const Kit_pnt& end)
{
    return Kit_Leader::CreateWithTerminator(data.width, data.height, data.anchor, data.radius,
                                            data.type, end, data.centre, data.sense);
}

void g5r_dim_replace_leader(Kit_Dimension& dimension, int i, const Kit_SmartPtr<Kit_Leader>& leader)
{
    if (!has_leader(dimension, i) || leader.IsNull()) return;
    const Kit_SmartPtr<Kit_Leader> old = dimension.GetLeader(i);
    if (!old->GetInfo().IsNull()) leader->GetInfo() = old->GetInfo();
    leader->SetFlag(old->GetFlag());
    leader->SetLength(old->GetLength());
    leader->SetSecondPoints(old->GetSecondPoints());
    dimension.SetLeader(i, leader);
}
