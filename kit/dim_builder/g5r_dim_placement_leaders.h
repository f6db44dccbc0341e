#pragma once
// How the text placement reads and rebuilds the leaders of a dimension
// (its geometry entities, numbered from 0 in the order they were added).

#include "kit/annotations/kit_dimension.h"
#include "kit/annotations/kit_leader.h"
#include "kit/base/kit_pnt.h"
#include "kit/base/kit_smartptr.h"
#include "kit/base/kit_tab.h"

// What a rebuilt leader takes from the leader it replaces.
struct g5r_DimLeaderData {
    // Kit_LeaderKind; -1 when the dimension has no leader i.
    int kind = -1;
    double width = 0.0;
    double height = 0.0;
    Kit_pnt anchor;
    int type = 0;
    // The polyline's points after the anchor (none for an arc leader).
    Kit_tab<Kit_pnt> points;
    // From the arc record; radius -1 without one.
    double radius = -1.0;
    Kit_pnt centre;
    Kit_pnt end;
    int sense = 0;
};

// Reads leader i; false (data at its defaults) when there is none.
bool g5r_dim_read_leader(const Kit_Dimension& dimension, int i, g5r_DimLeaderData& data);
// The kind of leader i, -1 when there is none.
int g5r_dim_leader_kind(const Kit_Dimension& dimension, int i);

// A polyline leader anchor, points... and an arc leader from the anchor to
// the end, both with the terminator type kept as it is.
Kit_SmartPtr<Kit_Leader> g5r_dim_new_polyline_leader(const g5r_DimLeaderData& data,
                                                     const Kit_pnt& anchor, int type,
                                                     const Kit_tab<Kit_pnt>& points);
Kit_SmartPtr<Kit_Leader> g5r_dim_new_arc_leader(const g5r_DimLeaderData& data, const Kit_pnt& end);

// Puts the leader in slot i; it takes over the attribute map, flag, length
// and extension points of the leader it replaces, so that a rebuilt leader
// keeps its colour and layer. Nothing for a bad slot.
void g5r_dim_replace_leader(Kit_Dimension& dimension, int i,
                            const Kit_SmartPtr<Kit_Leader>& leader);
