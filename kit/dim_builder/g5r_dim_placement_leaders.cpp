/*
 * Reads the parts of a dimension's leader, builds a new polyline or arc leader from them and puts
 * it in the old one's place. A g5r_DimLeaderData carries size and terminator type from the reading
 * to the building, and the replacement then copies over what that record does not hold.
 */
#include "kit/dim_builder/g5r_dim_placement_leaders.h"

#include "kit/dim_builder/g5r_dim_v4_lines.h"

bool g5r_dim_read_leader(const Kit_Dimension& dimension, int i, g5r_DimLeaderData& data)
{
    // Clears what an earlier read left, so one record can serve for several leaders.
    data = g5r_DimLeaderData();
    const Kit_SmartPtr<Kit_Leader> leader =
        g5r_dim_get_leader_data(dimension, i, &data.width, &data.height, &data.anchor, &data.type,
                                &data.points, &data.radius, &data.centre, &data.end, &data.sense);
    if (leader.IsNull()) return false;
    data.kind = leader->GetKind();
    return true;
}

int g5r_dim_leader_kind(const Kit_Dimension& dimension, int i)
{
    // The range test comes first, so GetLeader is not called with a bad index.
    if (i < 0 || i >= dimension.GetNumLeaders() || dimension.GetLeader(i).IsNull()) return -1;
    return dimension.GetLeader(i)->GetKind();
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
    if (g5r_dim_leader_kind(dimension, i) < 0 || leader.IsNull()) return;
    const Kit_SmartPtr<Kit_Leader> old = dimension.GetLeader(i);
    // An old leader without an attribute map leaves the new leader's own map as it is.
    if (!old->GetInfo().IsNull()) leader->GetInfo() = old->GetInfo();
    leader->SetFlag(old->GetFlag());
    leader->SetLength(old->GetLength());
    leader->SetSecondPoints(old->GetSecondPoints());
    dimension.SetLeader(i, leader);
}
