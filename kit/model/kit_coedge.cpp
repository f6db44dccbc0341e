/*
 * Ties an edge to a loop, with an orientation and an optional two-dimensional curve. The links are
 * ids looked up in the owning body on each call, and the face is reached through the loop. Setting
 * the edge also enters this coedge in the edge's list, which GetOtherCoedge walks to find its
 * neighbours, whereas setting the loop changes this side only.
 */
#include "kit/model/kit_coedge.h"

#include "kit/base/kit_stream.h"
#include "kit/curves/kit_curve.h"
#include "kit/model/kit_body.h"
#include "kit/model/kit_edge.h"
#include "kit/model/kit_face.h"
#include "kit/model/kit_loop.h"

Kit_Coedge::Kit_Coedge() = default;
Kit_Coedge::~Kit_Coedge() = default;

int Kit_Coedge::GetSize() const
{
    int size = Kit_Entity::GetSize() + static_cast<int>(sizeof(Kit_Coedge));
    if (m_pcurve) size += m_pcurve->GetSize();
    return size;
}

void Kit_Coedge::GetReferences(Kit_tab<Reference>& out) const
{
    // Both links are listed even when 0, since the check after reading accepts 0 as no link.
    out.push_back({m_edgeId, kitClassEdge});
    out.push_back({m_loopId, kitClassLoop});
}

Kit_TopologicalEntity* Kit_Coedge::CloneInto(Kit_Body* target) const
{
    auto* copy = new Kit_Coedge();
    InitClone(*copy, target);
    // The ids are copied unchanged because a body copy keeps each clone at its source's index;
    // they then resolve within the target.
    copy->m_edgeId = m_edgeId;
    copy->m_loopId = m_loopId;
    copy->m_orientation = m_orientation;
    // The copy gets its own curve, so changing one does not alter the other.
    if (m_pcurve) copy->m_pcurve = m_pcurve->Clone();
    return copy;
}

Kit_ErrorStatus Kit_Coedge::SetOrientation(std::uint8_t orientation)
{
    m_orientation = orientation;
    return kitNoError;
}

Kit_ErrorStatus Kit_Coedge::SetLoopId(int id)
{
    // Stored without a lookup, and the loop is not told, so the caller has to keep the loop's list
    // in step.
    m_loopId = id;
    return kitNoError;
}

Kit_ErrorStatus Kit_Coedge::GetEdge(Kit_SmartPtr<Kit_Edge>& edge) const
{
    Kit_SmartPtr<Kit_TopologicalEntity> found = Find(m_edgeId);
    edge = Kit_SmartPtr<Kit_Edge>::CheckedCast(found);
    // The status reports whether the id was found, not whether it is an edge; the handle can be
    // null on success.
    return found ? kitNoError : kitErrorUnspecified;
}

Kit_ErrorStatus Kit_Coedge::SetEdge(const Kit_SmartPtr<Kit_Edge>& edge)
{
    // A null edge is no error and leaves the present link in place.
    if (!edge) return kitNoError;
    Kit_SmartPtr<Kit_TopologicalEntity> found = Find(edge->GetId());
    if (!found || found->GetId() != edge->GetId()) return kitTopoNotMember;
    m_edgeId = edge->GetId();
    // Needs m_id to be assigned already, since that is what the edge records; a 0 in its list
    // would stop GetOtherCoedge.
    edge->AddCoedgeId(m_id);
    return kitNoError;
}

Kit_ErrorStatus Kit_Coedge::SetEdgeId(int id)
{
    Kit_SmartPtr<Kit_Edge> edge = FindAs<Kit_Edge>(id);
    // Tested before either side is changed, so a refused id leaves the old link intact.
    if (!edge) return kitTopoNotMember;
    edge->AddCoedgeId(m_id);
    m_edgeId = id;
    return kitNoError;
}

Kit_ErrorStatus Kit_Coedge::GetLoop(Kit_SmartPtr<Kit_Loop>& loop) const
{
    loop = FindAs<Kit_Loop>(m_loopId);
    // Succeeds even without a loop, so callers must test the handle.
    return kitNoError;
}

Kit_ErrorStatus Kit_Coedge::GetFace(Kit_SmartPtr<Kit_Face>& face) const
{
    face.Clear();
    Kit_SmartPtr<Kit_Loop> loop = FindAs<Kit_Loop>(m_loopId);
    if (!loop) return kitErrorUnspecified;
    loop->GetFace(face);
    return kitNoError;
}

Kit_ErrorStatus Kit_Coedge::GetOtherCoedge(int k, Kit_SmartPtr<Kit_Coedge>& coedge) const
{
    coedge.Clear();
    Kit_SmartPtr<Kit_Edge> edge = FindAs<Kit_Edge>(m_edgeId);
    if (m_edgeId == 0 || !edge) return kitErrorUnspecified;
    const Kit_tab<std::int32_t>& ids = edge->GetCoedgeIds();
    // The counter steps over this coedge's own place in the list.
    int target = k;
    for (std::uint32_t i = 0; i < ids.size(); ++i) {
        if (ids[i] == m_id) ++target;
        if (static_cast<int>(i) == target) {
            if (ids[i] == 0 || ids[i] == m_id) break;
            coedge = FindAs<Kit_Coedge>(ids[i]);
            return coedge ? kitNoError : kitErrorNullPointer;
        }
    }
    return kitErrorNullPointer;
}

Kit_SmartPtr<Kit_Curve> Kit_Coedge::GetPCurve() const { return m_pcurve; }

void Kit_Coedge::SetPCurve(const Kit_SmartPtr<Kit_Curve>& curve)
{
    m_pcurve = curve;
    // Acts on the shared curve object, so the caller's handle sees the change to two dimensions as
    // well.
    if (m_pcurve) m_pcurve->SetDimension(2);
}

Kit_ErrorStatus Kit_Coedge::Serialize(Kit_Stream& stream)
{
    const Kit_ErrorStatus status = Kit_Entity::Serialize(stream);
    if (status != kitNoError) return status;
    // Locals serve both directions: they carry the values out when writing, and when reading they
    // keep the members unchanged unless the whole record arrives.
    std::int32_t edgeId = m_edgeId;
    std::int32_t loopId = m_loopId;
    std::uint8_t orientation = m_orientation;
    Kit_SmartPtr<Kit_Curve> pcurve = m_pcurve;
    Kit_SerializeId(stream, edgeId, "coedge edge id");
    Kit_SerializeId(stream, loopId, "coedge loop id");
    stream.Serialize1(orientation);
    if (!stream.Failed()) Kit_SerializeCurveAny(stream, pcurve, "coedge pcurve");
    if (!stream.IsWriting() && !stream.Failed()) {
        m_edgeId = edgeId;
        m_loopId = loopId;
        m_orientation = orientation;
        m_pcurve = pcurve;
    }
    return stream.Status();
}
