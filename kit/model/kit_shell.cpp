/*
 * Stores a shell as lists of face ids and answers queries by resolving those ids through the
 * owning body. Bounded faces and wireframe faces are held in two lists, and a bit array runs
 * parallel to the bounded one, so whatever adds a bounded face must add its orientation bit too.
 * Free points and curves are wrapped in newly created faces, loops, edges and vertices of the same
 * body, and a getter unwraps them again. Cloning and serialising carry the ids, not the faces, so
 * the body has to supply entities under the same ids.
 */
#include "kit/model/kit_shell.h"

#include "kit/base/kit_stream.h"
#include "kit/curves/kit_curve.h"
#include "kit/curves/kit_point.h"
#include "kit/model/kit_body.h"
#include "kit/model/kit_coedge.h"
#include "kit/model/kit_edge.h"
#include "kit/model/kit_face.h"
#include "kit/model/kit_loop.h"
#include "kit/model/kit_vertex.h"
#include "kit/model/kit_volume.h"

Kit_Shell::Kit_Shell() = default;
Kit_Shell::~Kit_Shell() = default;

int Kit_Shell::GetSize() const
{
    // Measuring may also reallocate the list to its exact size, which needs write access. The ids
    // and their order stay the same.
    auto& ids = const_cast<Kit_tab<std::int32_t>&>(m_faceIds);
    return Kit_Entity::GetSize() + static_cast<int>(sizeof(Kit_Shell)) + ShrinkAndMeasure(ids);
}

void Kit_Shell::GetReferences(Kit_tab<Reference>& out) const
{
    // The volume comes first, then the bounded and the wireframe faces, each id paired with the
    // class it should name.
    out.push_back({m_volumeId, kitClassVolume});
    for (std::int32_t id : m_faceIds) out.push_back({id, kitClassFace});
    for (std::int32_t id : m_wireframeFaceIds) out.push_back({id, kitClassFace});
}

// Ids are copied unchanged, so they name the right faces and volume only if the target body holds
// its clones under the same ids.
Kit_TopologicalEntity* Kit_Shell::CloneInto(Kit_Body* target) const
{
    auto* copy = new Kit_Shell();
    InitClone(*copy, target);
    copy->m_faceIds = m_faceIds;
    copy->m_wireframeFaceIds = m_wireframeFaceIds;
    copy->m_faceOrientations = m_faceOrientations;
    copy->m_volumeId = m_volumeId;
    copy->m_status = m_status;
    copy->m_closed = m_closed;
    copy->m_outer = m_outer;
    return copy;
}

Kit_ErrorStatus Kit_Shell::SetClosed(std::uint8_t closed)
{
    m_closed = closed;
    // This goes one way: closing the shell later does not change the body's kind back.
    if (closed == 0 && m_body != nullptr) m_body->SetKind(kitBodyKindSheet);
    return kitNoError;
}

Kit_ErrorStatus Kit_Shell::SetOuter(std::uint8_t outer)
{
    m_outer = outer;
    return kitNoError;
}

// Takes the id without a member test, unlike SetVolume.
Kit_ErrorStatus Kit_Shell::SetVolumeId(int id)
{
    m_volumeId = id;
    return kitNoError;
}

Kit_ErrorStatus Kit_Shell::SetVolume(const Kit_Volume* volume)
{
    if (!IsMember(volume)) return kitTopoNotMember;
    m_volumeId = volume->GetId();
    return kitNoError;
}

Kit_ErrorStatus Kit_Shell::SetVolume(const Kit_SmartPtr<Kit_Volume>& volume)
{
    return SetVolume(volume.get());
}

int Kit_Shell::GetNumFaces(int selector) const
{
    if (selector == kitShellAllFaces) {
        return static_cast<int>(m_faceIds.size() + m_wireframeFaceIds.size());
    }
    if (selector == kitShellWireframeFaces) return static_cast<int>(m_wireframeFaceIds.size());
    return static_cast<int>(m_faceIds.size());
}

Kit_ErrorStatus Kit_Shell::GetFace(int index, Kit_SmartPtr<Kit_Face>& face,
                                   std::uint8_t& orientation, int selector) const
{
    // Cleared first, so that a caller never sees the face of an earlier call after an error.
    face.Clear();
    if (index < 0 || selector < kitShellAllFaces || selector > kitShellWireframeFaces) {
        return kitErrorOutOfRange;
    }
    auto i = static_cast<std::uint32_t>(index);
    // With 3 bounded and 2 wireframe faces and selector 0, index 2 is the last bounded face. Index
    // 4 is past the bounded list, becomes 4 - 3 = 1 and gives the second wireframe face. Index 5
    // becomes 2 and is out of range.
    const bool bounded = selector != kitShellWireframeFaces && i < m_faceIds.size();
    if (!bounded) {
        if (selector == kitShellBoundedFaces) return kitErrorOutOfRange;
        if (selector == kitShellAllFaces) i -= m_faceIds.size();
        if (i >= m_wireframeFaceIds.size()) return kitErrorOutOfRange;
    }
    Kit_SmartPtr<Kit_TopologicalEntity> found =
        Find(bounded ? m_faceIds[i] : m_wireframeFaceIds[i]);
    if (!found) return kitErrorUnspecified;
    face = Kit_SmartPtr<Kit_Face>::CheckedCast(found);
    // A list read back may carry fewer bits than ids.
    orientation = !bounded ? std::uint8_t{255}
                  : i < m_faceOrientations.count()
                      ? static_cast<std::uint8_t>(m_faceOrientations.test(i))
                      : std::uint8_t{1};
    return kitNoError;
}

// An index in range gives kitNoError even if the face or its first loop cannot be found; the list
// is then empty. The first loop decides whether the face is read as points or as curves.
Kit_ErrorStatus Kit_Shell::GetFaceOuterLoopCurves(int index,
                                                  Kit_tab<Kit_SmartPtr<Kit_Entity>>& out) const
{
    out.clear();
    if (index < 0 || index >= GetNumWireframeFaces()) return kitErrorOutOfRange;
    Kit_SmartPtr<Kit_Face> face;
    std::uint8_t orientation = 0;
    // The status is not needed, since a failed lookup leaves the face empty.
    GetFace(index, face, orientation, kitShellWireframeFaces);
    if (!face) return kitNoError;
    Kit_SmartPtr<Kit_Loop> first;
    face->GetLoop(0, first);
    if (!first) return kitNoError;
    if (first->IsVertexLoop()) {
        // Free points: the vertex of every loop of the face.
        for (int j = 0; j < face->GetNumChildren(); ++j) {
            Kit_SmartPtr<Kit_Loop> loop;
            face->GetLoop(j, loop);
            if (!loop) continue;
            Kit_SmartPtr<Kit_Vertex> vertex;
            loop->GetVertex(vertex);
            if (!vertex) continue;
            if (Kit_SmartPtr<Kit_Point> point = vertex->GetPoint()) out.push_back(point);
        }
        return kitNoError;
    }
    // Free curves: the trimmed curve of every edge of the first loop.
    for (int j = 0; j < first->GetNumChildren(); ++j) {
        Kit_SmartPtr<Kit_Coedge> coedge;
        std::uint8_t bit = 0;
        first->GetCoedge(j, coedge, bit);
        if (!coedge) continue;
        Kit_SmartPtr<Kit_Edge> edge;
        coedge->GetEdge(edge);
        if (!edge) continue;
        Kit_SmartPtr<Kit_Curve> curve = edge->GetCurve(true);
        if (!curve) continue;
        Kit_SmartPtr<Kit_Info> curveInfo = curve->info();
        Kit_SmartPtr<Kit_Info> edgeInfo = edge->info();
        // A curve whose info has the id -1 takes the id of its edge, so the caller can tell which
        // edge it came from. This changes the curve's info although the shell is const.
        if (curveInfo && edgeInfo && curveInfo->GetId() == -1) curveInfo->SetId(edgeInfo->GetId());
        out.push_back(curve);
    }
    return kitNoError;
}

// The face must already belong to the shell's body, because only its id is stored. The member test
// also turns away a null face, so the pointer can be used after it.
Kit_ErrorStatus Kit_Shell::AddFace(const Kit_SmartPtr<Kit_Face>& face, std::uint8_t orientation,
                                   int selector)
{
    if (!IsMember(face.get())) return kitTopoNotMember;
    face->AddShellId(m_id);
    if (selector == kitShellBoundedFaces) {
        m_faceIds.push_back(face->GetId());
        // Any nonzero orientation is stored as 1. Pushed together with the id to keep bit i
        // matched with face i.
        m_faceOrientations.push_back(orientation != 0 ? 1 : 0);
    } else {
        m_wireframeFaceIds.push_back(face->GetId());
    }
    return kitNoError;
}

// Null points are skipped. The face is added even when no point is left, so each call adds exactly
// one wireframe face.
Kit_ErrorStatus Kit_Shell::AddWireframePoints(const Kit_tab<Kit_SmartPtr<Kit_Point>>& points)
{
    Kit_SmartPtr<Kit_Face> face = Kit_Face::Create(m_body);
    for (const Kit_SmartPtr<Kit_Point>& point : points) {
        if (!point) continue;
        Kit_SmartPtr<Kit_Vertex> vertex = Kit_Vertex::Create(m_body);
        vertex->SetPoint(point);
        // The vertex takes the info of its point, so what is attached to the point can be reached
        // from the vertex as well.
        vertex->GetRecord()->info = point->info();
        face->AddVertexLoop(vertex);
    }
    m_wireframeFaceIds.push_back(face->GetId());
    return kitNoError;
}

// The curves share one loop in the order given, each with orientation 1, which is the loop that
// GetFaceOuterLoopCurves reads back.
Kit_ErrorStatus Kit_Shell::AddWireframeCurves(const Kit_tab<Kit_SmartPtr<Kit_Curve>>& curves)
{
    Kit_SmartPtr<Kit_Face> face = Kit_Face::Create(m_body);
    Kit_SmartPtr<Kit_Loop> loop = Kit_Loop::Create(m_body);
    for (const Kit_SmartPtr<Kit_Curve>& curve : curves) {
        Kit_SmartPtr<Kit_Coedge> coedge = Kit_Coedge::Create(m_body);
        Kit_SmartPtr<Kit_Edge> edge = Kit_Edge::Create(m_body);
        edge->SetCurve(curve);
        coedge->SetEdge(edge);
        loop->AddCoedge(coedge, 1);
    }
    face->AddOuterLoop(loop);
    m_wireframeFaceIds.push_back(face->GetId());
    return kitNoError;
}

// One sequence of calls serves both reading and writing, so the order of the fields is the stream
// layout and cannot be changed on one side alone.
Kit_ErrorStatus Kit_Shell::Serialize(Kit_Stream& stream)
{
    const Kit_ErrorStatus status = Kit_Entity::Serialize(stream);
    if (status != kitNoError) return status;
    // Work goes through local copies, so a read that fails midway leaves the shell's own fields as
    // they were.
    std::int32_t shellStatus = m_status;
    std::uint8_t closed = m_closed;
    std::uint8_t outer = m_outer;
    std::int32_t volumeId = m_volumeId;
    Kit_tab<std::int32_t> faceIds = m_faceIds;
    Kit_tab<std::int32_t> wireIds = m_wireframeFaceIds;
    Kit_BitArray bits = m_faceOrientations;
    stream.Serialize4(shellStatus);
    stream.Serialize1(closed);
    stream.Serialize1(outer);
    Kit_SerializeId(stream, volumeId, "shell volume id");
    // Both counts come before the ids of either list; the orientation bits follow with a count of
    // their own.
    Kit_SerializeIdListPair(stream, faceIds, wireIds, "shell face count", "shell face id",
                            "shell wireframe face id");
    Kit_SerializeBits(stream, bits, "shell orientation bit count");
    if (!stream.IsWriting() && !stream.Failed()) {
        m_status = shellStatus;
        m_closed = closed;
        m_outer = outer;
        m_volumeId = volumeId;
        m_faceIds = std::move(faceIds);
        m_wireframeFaceIds = std::move(wireIds);
        m_faceOrientations = std::move(bits);
    }
    return stream.Status();
}
