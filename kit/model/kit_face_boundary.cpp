// The outer loop of a face built from its parameter box.

#include <cmath>

#include "kit/curves/kit_line.h"
#include "kit/curves/kit_polyline.h"
#include "kit/model/kit_body.h"
#include "kit/model/kit_coedge.h"
#include "kit/model/kit_edge.h"
#include "kit/model/kit_face.h"
#include "kit/model/kit_loop.h"
#include "kit/model/kit_vertex.h"
#include "kit/occt/kit_iw_bridge.h"
#include "kit/occt/kit_pcurve_map.h"
#include "kit/surfaces/kit_clone.h"

namespace {

// The 3D curve of one side: the straight line between the corners on a
// plane, the image of the side's pcurve on any other surface (a chord
// would leave the surface), none when neither can be made.
Kit_SmartPtr<Kit_Curve> SideCurve(const Kit_SmartPtr<Kit_Surface>& surface,
                                  const Kit_SmartPtr<Kit_Curve>& pcurve, const Kit_Vertex& start,
                                  const Kit_Vertex& end)
{
    if (!surface || !start.HasPosition() || !end.HasPosition()) return nullptr;
    if (surface->GetType() == kitClassPlaneSurface) {
        if ((end.GetPosition() - start.GetPosition()).Norm() <= 1e-8) return nullptr;
        return Kit_Line::create(start.GetPosition(), end.GetPosition());
    }
    // A side whose ends meet (a full turn) still has its curve; a side
    // collapsed to a pole gets none from the mapping.
    return Kit_MapPCurveOnSurface(surface, Kit_CloneCurve(pcurve), false);
}

}  // namespace

Kit_ErrorStatus Kit_Face::BuildBoundaryFromDomain()
{
    // An unset box is taken from the surface when that box is bounded, so
    // that boundary and box agree.
    if (!HasDomain() && m_surface) {
        double own[4] = {1.0, 0.0, 1.0, 0.0};
        m_surface->GetTrimUVBox(own);
        bool bounded = true;
        for (double value : own) bounded = bounded && std::fabs(value) < kKitUnbounded;
        if (bounded) m_box = Kit_UVBox{own[0], own[1], own[2], own[3]};
    }
    if (!HasDomain()) return kitNoError;
    SetStatus(kitTopoFaceFromDomain);
    // Corners counter-clockwise in (u, v) from (umin, vmin).
    const Kit_pnt corners[4] = {
        Kit_pnt(m_box.umin, m_box.vmin, 0.0),
        Kit_pnt(m_box.umax, m_box.vmin, 0.0),
        Kit_pnt(m_box.umax, m_box.vmax, 0.0),
        Kit_pnt(m_box.umin, m_box.vmax, 0.0),
    };
    Kit_SmartPtr<Kit_Vertex> vertices[4];
    for (int k = 0; k < 4; ++k) {
        vertices[k] = Kit_Vertex::Create(m_body);
        Kit_pnt point;
        if (m_surface &&
            m_surface->EvaluatePoint(corners[k].x, corners[k].y, point) == kitNoError) {
            vertices[k]->SetPosition(point);
        }
    }
    Kit_SmartPtr<Kit_Loop> loop = Kit_Loop::Create(m_body);
    loop->SetOrientation(1);
    // The sides go on this face's surface, not on one an earlier face left
    // held, and none of it stays held for the next face.
    kit_iw_release_held_surface();
    for (int k = 0; k < 4; ++k) {
        const Kit_SmartPtr<Kit_Vertex>& start = vertices[k];
        const Kit_SmartPtr<Kit_Vertex>& end = vertices[(k + 1) % 4];
        Kit_SmartPtr<Kit_Edge> edge = Kit_Edge::Create(m_body);
        edge->SetStartVertex(start);
        edge->SetEndVertex(end);
        Kit_SmartPtr<Kit_Curve> pcurve = Kit_Polyline::create(corners[k], corners[(k + 1) % 4]);
        edge->SetCurve(SideCurve(m_surface, pcurve, *start, *end));
        Kit_SmartPtr<Kit_Coedge> coedge = Kit_Coedge::Create(m_body);
        coedge->SetOrientation(1);
        coedge->SetPCurve(pcurve);
        coedge->SetEdge(edge);
        loop->AddCoedge(coedge, 1);
    }
    kit_iw_release_held_surface();
    return AddOuterLoop(loop);
}
