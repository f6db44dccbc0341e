/*
 * Keeps a vertex as a position with an unset flag and a list of edge ids. SetPoint and a
 * successful read both go through SetPosition, which clears the flag together with storing the
 * coordinates. GetPoint works the other way, building a fresh point from the stored position.
 */
#include "kit/model/kit_vertex.h"

#include "kit/base/kit_stream.h"
#include "kit/curves/kit_curve.h"
#include "kit/curves/kit_point.h"
#include "kit/model/kit_body.h"

Kit_Vertex::Kit_Vertex() = default;
Kit_Vertex::~Kit_Vertex() = default;

int Kit_Vertex::GetSize() const
{
    // ShrinkAndMeasure trims the list's spare room, so this const query changes storage but no
    // ids; the cast permits that.
    auto& ids = const_cast<Kit_tab<std::int32_t>&>(m_edgeIds);
    return Kit_Entity::GetSize() + static_cast<int>(sizeof(Kit_Vertex)) + ShrinkAndMeasure(ids);
}

void Kit_Vertex::GetReferences(Kit_tab<Reference>& out) const
{
    for (std::int32_t id : m_edgeIds) out.push_back({id, kitClassEdge});
}

Kit_TopologicalEntity* Kit_Vertex::CloneInto(Kit_Body* target) const
{
    auto* copy = new Kit_Vertex();
    InitClone(*copy, target);
    copy->m_position = m_position;
    copy->m_positionUnset = m_positionUnset;
    copy->m_edgeIds = m_edgeIds;
    return copy;
}

Kit_SmartPtr<Kit_Point> Kit_Vertex::GetPoint() const
{
    if (m_positionUnset != 0) return Kit_SmartPtr<Kit_Point>();
    Kit_SmartPtr<Kit_Point> point = Kit_Point::create(m_position);
    point->GetRecord()->info = info();
    return point;
}

void Kit_Vertex::SetPoint(const Kit_SmartPtr<Kit_Point>& point)
{
    Kit_pnt position;
    point->GetCoordinates(position);
    SetPosition(position);
}

void Kit_Vertex::SetPosition(const Kit_pnt& position)
{
    m_position = position;
    m_positionUnset = 0;
}

Kit_ErrorStatus Kit_Vertex::AddEdgeId(int id)
{
    // Adding the same id twice lists it twice.
    m_edgeIds.push_back(id);
    return kitNoError;
}

Kit_ErrorStatus Kit_Vertex::AddEdge(const Kit_TopologicalEntity* edge)
{
    // An edge of another body may carry the same id number, so the entity itself is compared.
    if (!IsMember(edge)) return kitTopoNotMember;
    return AddEdgeId(edge->GetId());
}

Kit_ErrorStatus Kit_Vertex::Serialize(Kit_Stream& stream)
{
    const Kit_ErrorStatus status = Kit_Entity::Serialize(stream);
    if (status != kitNoError) return status;
    // Reading fills copies, so a failed read leaves the edge list and position as they were.
    Kit_tab<std::int32_t> edgeIds = m_edgeIds;
    Kit_pnt position = m_position;
    Kit_SerializeIdList(stream, edgeIds, "vertex edge count");
    Kit_SerializePoint(stream, position);
    if (!stream.IsWriting() && !stream.Failed()) {
        m_edgeIds = std::move(edgeIds);
        SetPosition(position);
    }
    return stream.Status();
}
