/*
 * Ties a curve to its two end vertices and to the coedges that run along it. The edge holds the
 * curve by pointer but its neighbours only by id, so each access to a vertex or coedge looks the
 * id up again. Attaching a vertex writes both sides, the slot in the edge and the edge id in the
 * vertex, so the edge needs its body and id beforehand.
 */
#include "kit/model/kit_edge.h"

#include "kit/base/kit_stream.h"
#include "kit/curves/kit_curve.h"
#include "kit/curves/kit_point.h"
#include "kit/model/kit_body.h"
#include "kit/model/kit_coedge.h"
#include "kit/model/kit_face.h"
#include "kit/model/kit_vertex.h"

Kit_Edge::Kit_Edge() = default;
Kit_Edge::~Kit_Edge() = default;

int Kit_Edge::GetSize() const
{
    auto& ids = const_cast<Kit_tab<std::int32_t>&>(m_coedgeIds);
    int size = Kit_Entity::GetSize() + static_cast<int>(sizeof(Kit_Edge)) + ShrinkAndMeasure(ids);
    // A curve shared by several edges is counted in full by each of them, so sizes summed over
    // edges can exceed the memory held.
    if (m_curve) size += m_curve->GetSize();
    return size;
}

void Kit_Edge::GetReferences(Kit_tab<Reference>& out) const
{
    out.push_back({m_startVertexId, kitClassVertex});
    out.push_back({m_endVertexId, kitClassVertex});
    for (std::int32_t id : m_coedgeIds) out.push_back({id, kitClassCoedge});
}

Kit_TopologicalEntity* Kit_Edge::CloneInto(Kit_Body* target) const
{
    auto* copy = new Kit_Edge();
    InitClone(*copy, target);
    // The ids are copied as they stand and count on the target's entities carrying the same ids;
    // the curve below is duplicated, so the copy shares no geometry with this edge.
    copy->m_startVertexId = m_startVertexId;
    copy->m_endVertexId = m_endVertexId;
    copy->m_coedgeIds = m_coedgeIds;
    if (m_curve) copy->m_curve = m_curve->Clone();
    return copy;
}

Kit_SmartPtr<Kit_Curve> Kit_Edge::GetCurve(bool trim) const
{
    if (!m_curve || !trim) return m_curve;
    Kit_SmartPtr<Kit_Vertex> start, end;
    GetStartVertex(start);
    GetEndVertex(end);
    // Tests the pointers, not the statuses. Without two positioned vertices the stored curve
    // itself comes back, so a caller that asked for a trim must not assume it owns a private copy.
    if (!start || !end || !start->HasPosition() || !end->HasPosition()) return m_curve;
    // The trim goes on a copy: the stored curve may be shared by other edges.
    Kit_SmartPtr<Kit_Curve> trimmed(m_curve->Clone());
    trimmed->SetTrimPoints(start->GetPosition(), end->GetPosition());
    return trimmed;
}

Kit_ErrorStatus Kit_Edge::GetCurve(Kit_SmartPtr<Kit_Curve>& curve, bool trim) const
{
    curve = GetCurve(trim);
    return kitNoError;
}

void Kit_Edge::SetCurve(const Kit_SmartPtr<Kit_Curve>& curve) { m_curve = curve; }

Kit_ErrorStatus Kit_Edge::GetStartVertex(Kit_SmartPtr<Kit_Vertex>& vertex) const
{
    Kit_SmartPtr<Kit_TopologicalEntity> found = Find(m_startVertexId);
    vertex = Kit_SmartPtr<Kit_Vertex>::CheckedCast(found);
    // The status tells whether the id was found, not whether it named a vertex, so callers check
    // the pointer as well.
    return found ? kitNoError : kitErrorNullPointer;
}

Kit_ErrorStatus Kit_Edge::GetEndVertex(Kit_SmartPtr<Kit_Vertex>& vertex) const
{
    Kit_SmartPtr<Kit_TopologicalEntity> found = Find(m_endVertexId);
    vertex = Kit_SmartPtr<Kit_Vertex>::CheckedCast(found);
    return found ? kitNoError : kitTopoNotMember;
}

Kit_ErrorStatus Kit_Edge::AttachVertex(const Kit_SmartPtr<Kit_Vertex>& vertex, int& slot)
{
    // The vertex joins the body before its id is read, so the slot gets the id it has there. The
    // vertex must not be null.
    vertex->SetBody(m_body);
    slot = vertex->GetId();
    vertex->AddEdgeId(m_id);
    return kitNoError;
}

Kit_ErrorStatus Kit_Edge::AttachVertexId(int id, int& slot)
{
    Kit_SmartPtr<Kit_Vertex> vertex = FindAs<Kit_Vertex>(id);
    // Leaves before anything is written, so an unknown id changes neither the slot nor a vertex.
    if (!vertex) return kitTopoNotMember;
    vertex->AddEdgeId(m_id);
    slot = id;
    return kitNoError;
}

Kit_ErrorStatus Kit_Edge::SetStartVertex(const Kit_SmartPtr<Kit_Vertex>& vertex)
{
    return AttachVertex(vertex, m_startVertexId);
}

Kit_ErrorStatus Kit_Edge::SetEndVertex(const Kit_SmartPtr<Kit_Vertex>& vertex)
{
    return AttachVertex(vertex, m_endVertexId);
}

Kit_ErrorStatus Kit_Edge::SetStartVertexId(int id) { return AttachVertexId(id, m_startVertexId); }

Kit_ErrorStatus Kit_Edge::SetEndVertexId(int id) { return AttachVertexId(id, m_endVertexId); }

Kit_ErrorStatus Kit_Edge::AddCoedgeId(int id)
{
    Kit_SmartPtr<Kit_Coedge> coedge = FindAs<Kit_Coedge>(id);
    if (!coedge) return kitTopoNotMember;
    m_coedgeIds.push_back(id);
    // The id is already stored here, so the warning is no refusal: the first two coedges return
    // kitNoError, the third and later ones return the warning and mark the face of the coedge just
    // added.
    if (m_coedgeIds.size() < 3) return kitNoError;
    // A coedge that has no face yet has nothing to mark.
    Kit_SmartPtr<Kit_Face> face;
    coedge->GetFace(face);
    if (face) face->SetStatus(kitWarningNonManifoldTopology);
    return kitWarningNonManifoldTopology;
}

Kit_ErrorStatus Kit_Edge::Serialize(Kit_Stream& stream)
{
    const Kit_ErrorStatus status = Kit_Entity::Serialize(stream);
    if (status != kitNoError) return status;
    // Works on local copies in both directions. A read that fails midway leaves these four members
    // as they were, because they are assigned together only after the whole read succeeded. The
    // order of the calls below is the stream layout, shared by reading and writing.
    std::int32_t start = m_startVertexId;
    std::int32_t end = m_endVertexId;
    Kit_tab<std::int32_t> coedgeIds = m_coedgeIds;
    Kit_SmartPtr<Kit_Curve> curve = m_curve;
    Kit_SerializeId(stream, start, "edge start vertex id");
    Kit_SerializeId(stream, end, "edge end vertex id");
    Kit_SerializeIdList(stream, coedgeIds, "edge coedge count");
    if (!stream.Failed()) Kit_SerializeCurveAny(stream, curve, "edge curve");
    if (!stream.IsWriting() && !stream.Failed()) {
        m_startVertexId = start;
        m_endVertexId = end;
        m_coedgeIds = std::move(coedgeIds);
        m_curve = curve;
    }
    return stream.Status();
}
