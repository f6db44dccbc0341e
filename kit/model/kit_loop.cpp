/*
 * Keeps a loop as plain integer ids of its coedges, face and vertex, and looks the entities up
 * when a caller asks for them. Coedge ids and orientation bits are parallel lists: AddCoedge
 * appends to both and GetCoedge reads both at one index, so a change to one list must be matched
 * in the other. Cloning and serialization carry the ids, not the entities.
 */
#include "kit/model/kit_loop.h"

#include "kit/base/kit_stream.h"
#include "kit/model/kit_body.h"
#include "kit/model/kit_coedge.h"
#include "kit/model/kit_face.h"
#include "kit/model/kit_vertex.h"

Kit_Loop::Kit_Loop() = default;
Kit_Loop::~Kit_Loop() = default;

int Kit_Loop::GetSize() const
{
    auto& ids = const_cast<Kit_tab<std::int32_t>&>(m_coedgeIds);
    return Kit_Entity::GetSize() + static_cast<int>(sizeof(Kit_Loop)) + ShrinkAndMeasure(ids);
}

// Ids go out as stored, so a face or vertex id still at its default 0 is listed too.
void Kit_Loop::GetReferences(Kit_tab<Reference>& out) const
{
    out.push_back({m_faceId, kitClassFace});
    out.push_back({m_vertexId, kitClassVertex});
    for (std::int32_t id : m_coedgeIds) out.push_back({id, kitClassCoedge});
}

Kit_TopologicalEntity* Kit_Loop::CloneInto(Kit_Body* target) const
{
    auto* copy = new Kit_Loop();
    InitClone(*copy, target);
    // The ids are copied unchanged, so the copy's links hold only where the target's entities
    // carry the same numbers.
    copy->m_coedgeIds = m_coedgeIds;
    copy->m_coedgeOrientations = m_coedgeOrientations;
    copy->m_faceId = m_faceId;
    copy->m_vertexId = m_vertexId;
    copy->m_status = m_status;
    copy->m_orientation = m_orientation;
    copy->m_vertexLoop = m_vertexLoop;
    copy->m_outer = m_outer;
    return copy;
}

Kit_ErrorStatus Kit_Loop::GetCoedge(int index, Kit_SmartPtr<Kit_Coedge>& coedge,
                                    std::uint8_t& orientation) const
{
    // Cleared first, so a bad index leaves the caller with an empty pointer; orientation is then
    // left untouched.
    coedge.Clear();
    if (index < 0 || static_cast<std::uint32_t>(index) >= m_coedgeIds.size()) {
        return IsVertexLoop() ? kitTopoVertexLoopEnd : kitErrorOutOfRange;
    }
    const auto i = static_cast<std::uint32_t>(index);
    coedge = FindAs<Kit_Coedge>(m_coedgeIds[i]);
    // A list read back may carry fewer bits than ids.
    orientation = i < m_coedgeOrientations.count()
                      ? static_cast<std::uint8_t>(m_coedgeOrientations.test(i))
                      : std::uint8_t{1};
    return kitNoError;
}

Kit_ErrorStatus Kit_Loop::AddCoedge(const Kit_SmartPtr<Kit_Coedge>& coedge,
                                    std::uint8_t orientation)
{
    // The coedge must not be null. This runs before the member test, so a refused coedge still
    // carries this loop's id.
    coedge->SetLoopId(m_id);
    if (!IsMember(coedge.get())) return kitTopoNotMember;
    m_coedgeIds.push_back(coedge->GetId());
    // Any nonzero orientation is stored as 1, so 255 reads back as 1.
    m_coedgeOrientations.push_back(orientation != 0 ? 1 : 0);
    return kitNoError;
}

Kit_ErrorStatus Kit_Loop::SetOrientation(std::uint8_t orientation)
{
    m_orientation = orientation;
    return kitNoError;
}

Kit_ErrorStatus Kit_Loop::GetVertex(Kit_SmartPtr<Kit_Vertex>& vertex) const
{
    vertex = FindAs<Kit_Vertex>(m_vertexId);
    return kitNoError;
}

Kit_ErrorStatus Kit_Loop::SetVertex(const Kit_SmartPtr<Kit_Vertex>& vertex)
{
    // Testing before any assignment leaves the loop unchanged when the vertex is refused.
    if (!IsMember(vertex.get())) return kitTopoNotMember;
    m_vertexLoop = 1;
    vertex->SetBody(m_body);
    m_vertexId = vertex->GetId();
    return kitNoError;
}

Kit_ErrorStatus Kit_Loop::SetOuter(std::uint8_t outer)
{
    m_outer = outer;
    return kitNoError;
}

Kit_ErrorStatus Kit_Loop::SetFaceId(int id)
{
    m_faceId = id;
    return kitNoError;
}

Kit_ErrorStatus Kit_Loop::GetFace(Kit_SmartPtr<Kit_Face>& face) const
{
    Kit_SmartPtr<Kit_TopologicalEntity> found = Find(m_faceId);
    face = Kit_SmartPtr<Kit_Face>::CheckedCast(found);
    // The status reports only whether the id names some entity; the cast result is in face, so
    // callers should test that as well.
    return found ? kitNoError : kitErrorUnspecified;
}

Kit_ErrorStatus Kit_Loop::Serialize(Kit_Stream& stream)
{
    const Kit_ErrorStatus status = Kit_Entity::Serialize(stream);
    if (status != kitNoError) return status;
    // One code path reads and writes, so the fields pass through locals; a failed read then leaves
    // this class's own members as they were.
    std::int32_t loopStatus = m_status;
    std::int32_t faceId = m_faceId;
    std::uint8_t outer = m_outer;
    std::uint8_t orientation = m_orientation;
    std::uint8_t vertexLoop = m_vertexLoop;
    std::int32_t vertexId = m_vertexId;
    Kit_tab<std::int32_t> coedgeIds = m_coedgeIds;
    Kit_BitArray bits = m_coedgeOrientations;
    // The order of these calls is the stored layout, so reordering them would misread existing
    // data.
    stream.Serialize4(loopStatus);
    Kit_SerializeId(stream, faceId, "loop face id");
    stream.Serialize1(outer);
    stream.Serialize1(orientation);
    stream.Serialize1(vertexLoop);
    Kit_SerializeId(stream, vertexId, "loop vertex id");
    Kit_SerializeIdList(stream, coedgeIds, "loop coedge count");
    Kit_SerializeBits(stream, bits, "loop orientation bit count");
    if (!stream.IsWriting() && !stream.Failed()) {
        m_status = loopStatus;
        m_faceId = faceId;
        m_outer = outer;
        m_orientation = orientation;
        m_vertexLoop = vertexLoop;
        m_vertexId = vertexId;
        m_coedgeIds = std::move(coedgeIds);
        m_coedgeOrientations = std::move(bits);
    }
    return stream.Status();
}
