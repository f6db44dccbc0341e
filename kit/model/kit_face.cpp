#include "kit/model/kit_face.h"

#include <cmath>
#include <string>

#include "kit/base/kit_stream.h"
#include "kit/curves/kit_curve.h"
#include "kit/model/kit_body.h"
#include "kit/model/kit_loop.h"
#include "kit/model/kit_model_state.h"
#include "kit/model/kit_vertex.h"

void Kit_RegisterSurfaceServices(const Kit_SurfaceServices& services)
{
    kit_model_state().hooks.surfaces = services;
}

const Kit_SurfaceServices& Kit_GetSurfaceServices() { return kit_model_state().hooks.surfaces; }

void Kit_SerializeSurfaceAny(Kit_Stream& stream, Kit_SmartPtr<Kit_Entity>& surface,
                             const char* field)
{
    const Kit_SurfaceServices& services = Kit_GetSurfaceServices();
    if (services.serializeAny != nullptr) {
        Kit_SmartPtr<Kit_Entity> held = stream.IsWriting() ? surface : Kit_SmartPtr<Kit_Entity>();
        services.serializeAny(stream, held);
        if (!stream.IsWriting() && !stream.Failed()) surface = held;
        return;
    }
    // Without the surface classes only an absent surface can pass.
    std::uint8_t present = surface ? 1 : 0;
    if (stream.IsWriting() && present != 0) {
        stream.FailCorrupt(field, "class " + std::to_string(surface->GetType()),
                           "cannot be streamed without the surface classes");
        return;
    }
    stream.Serialize1(present);
    if (stream.IsWriting() || stream.Failed()) return;
    if (present != 0) {
        stream.FailCorrupt(field, std::to_string(present),
                           "is a surface that cannot be read without the surface classes");
        return;
    }
    surface.Clear();
}

Kit_Face::Kit_Face() = default;
Kit_Face::~Kit_Face() = default;

Kit_SmartPtr<Kit_Face> Kit_Face::Create(Kit_Body* body)
{
    return Kit_CreateInBody(new Kit_Face(), body);
}

Kit_SmartPtr<Kit_Face> Kit_Face::Create(const Kit_SmartPtr<Kit_Body>& body)
{
    return Create(body.get());
}

Kit_Face* Kit_Face::CheckedCast(Kit_Object* object) { return Kit_CheckedCastTo<Kit_Face>(object); }

bool Kit_Face::IsKindOf(const int& classId) const
{
    return classId == kClassId || Kit_TopologicalEntity::IsKindOf(classId);
}

int Kit_Face::GetSize() const
{
    auto& ids = const_cast<Kit_tab<std::int32_t>&>(m_loopIds);
    int size = Kit_Entity::GetSize() + static_cast<int>(sizeof(Kit_Face)) + ShrinkAndMeasure(ids);
    if (m_surface) size += m_surface->GetSize();
    return size;
}

void Kit_Face::GetReferences(Kit_tab<Reference>& out) const
{
    for (std::int32_t id : m_loopIds) out.push_back({id, kitClassLoop});
    for (std::int32_t id : m_shellIds) out.push_back({id, kitClassShell});
}

Kit_TopologicalEntity* Kit_Face::CloneInto(Kit_Body* target) const
{
    auto* copy = new Kit_Face();
    InitClone(*copy, target);
    copy->m_loopIds = m_loopIds;
    copy->m_shellIds = m_shellIds;
    copy->m_box = m_box;
    copy->m_status = m_status;
    copy->m_outerLoopCount = m_outerLoopCount;
    if (m_surface) copy->m_surface = m_surface->Clone();
    return copy;
}

Kit_ErrorStatus Kit_Face::GetLoop(int index, Kit_SmartPtr<Kit_Loop>& loop) const
{
    loop.Clear();
    if (index < 0 || static_cast<std::uint32_t>(index) >= m_loopIds.size()) {
        return kitErrorOutOfRange;
    }
    Kit_SmartPtr<Kit_TopologicalEntity> found = Find(m_loopIds[static_cast<std::uint32_t>(index)]);
    if (!found) return kitErrorUnspecified;
    loop = Kit_SmartPtr<Kit_Loop>::CheckedCast(found);
    return kitNoError;
}

bool Kit_Face::HasDomain() const { return m_box.umax > m_box.umin || m_box.vmax > m_box.vmin; }

Kit_SmartPtr<Kit_Entity> Kit_Face::GetSurfaceEntity() const
{
    const Kit_SurfaceServices& services = Kit_GetSurfaceServices();
    if (!m_surface || !HasDomain() || services.getTrimUVBox == nullptr ||
        services.setTrimUVBox == nullptr) {
        return m_surface;
    }
    Kit_UVBox own;
    services.getTrimUVBox(*m_surface, own);
    const auto differs = [](double a, double b) { return std::fabs(a - b) > 1e-8; };
    if (!differs(m_box.umin, own.umin) && !differs(m_box.umax, own.umax) &&
        !differs(m_box.vmin, own.vmin) && !differs(m_box.vmax, own.vmax)) {
        return m_surface;
    }
    // Trimmed on a copy: other faces may share the stored surface.
    Kit_SmartPtr<Kit_Entity> trimmed(m_surface->Clone());
    if (!trimmed) return m_surface;
    services.setTrimUVBox(*trimmed, m_box);
    return trimmed;
}

void Kit_Face::SetSurface(const Kit_SmartPtr<Kit_Entity>& surface)
{
    m_surface = surface;
    const Kit_SurfaceServices& services = Kit_GetSurfaceServices();
    if (!m_surface || services.isTrimmed == nullptr || services.getTrimUVBox == nullptr) return;
    if (!services.isTrimmed(*m_surface)) return;
    if (!(m_box.umax < m_box.umin && m_box.vmax < m_box.vmin)) return;
    Kit_UVBox trim;
    services.getTrimUVBox(*m_surface, trim);
    if (trim.umin < trim.umax || trim.vmin < trim.vmax) m_box = trim;
}

Kit_ErrorStatus Kit_Face::GetDomain(Kit_UVBox& box) const
{
    box = m_box;
    return kitNoError;
}

Kit_ErrorStatus Kit_Face::SetDomain(const Kit_UVBox& box)
{
    m_box = box;
    return kitNoError;
}

void Kit_Face::SetStatus(int status)
{
    m_status = status;
    if (m_body != nullptr) m_body->SetStatus(status);
}

Kit_ErrorStatus Kit_Face::AddLoop(const Kit_SmartPtr<Kit_Loop>& loop, std::uint8_t outer)
{
    if (!IsMember(loop.get())) return kitTopoNotMember;
    if (outer == 1) {
        // Held at 255 so that a count past it still reads as many.
        if (m_outerLoopCount < 255) ++m_outerLoopCount;
        if (m_outerLoopCount > 1) SetStatus(kitTopoSecondOuterLoop);
    }
    loop->SetOuter(outer);
    loop->SetFaceId(m_id);
    m_loopIds.push_back(loop->GetId());
    return kitNoError;
}

Kit_ErrorStatus Kit_Face::AddOuterLoop(const Kit_SmartPtr<Kit_Loop>& loop)
{
    return AddLoop(loop, 1);
}

Kit_ErrorStatus Kit_Face::AddInnerLoop(const Kit_SmartPtr<Kit_Loop>& loop)
{
    if (!IsMember(loop.get())) return kitTopoNotMember;
    loop->SetOuter(0);
    loop->SetFaceId(m_id);
    m_loopIds.push_back(loop->GetId());
    return kitNoError;
}

Kit_ErrorStatus Kit_Face::AddVertexLoop(const Kit_SmartPtr<Kit_Vertex>& vertex)
{
    Kit_SmartPtr<Kit_Loop> loop = Kit_Loop::Create(m_body);
    loop->SetFaceId(m_id);
    loop->SetVertex(vertex);
    loop->SetOuter(1);
    if (m_outerLoopCount < 255) ++m_outerLoopCount;
    if (m_outerLoopCount > 1) SetStatus(kitTopoSecondOuterLoop);
    m_loopIds.push_back(loop->GetId());
    return kitNoError;
}

Kit_ErrorStatus Kit_Face::AddShellId(int id)
{
    m_shellIds.push_back(id);
    if (m_shellIds.size() < 2) return kitNoError;
    SetStatus(kitWarningNonManifoldTopology);
    return kitWarningNonManifoldTopology;
}

void Kit_Face::ResolveSurface()
{
    const Kit_SurfaceServices& services = Kit_GetSurfaceServices();
    if (m_surface && services.resolveSurface != nullptr) services.resolveSurface(*this);
}

Kit_ErrorStatus Kit_Face::Serialize(Kit_Stream& stream)
{
    const Kit_ErrorStatus status = Kit_Entity::Serialize(stream);
    if (status != kitNoError) return status;
    std::int32_t faceStatus = m_status;
    Kit_tab<std::int32_t> loopIds = m_loopIds;
    Kit_tab<std::int32_t> shellIds = m_shellIds;
    stream.Serialize4(faceStatus);
    Kit_SerializeIdListPair(stream, loopIds, shellIds, "face loop and shell count", "face loop id",
                            "face shell id");
    Kit_SmartPtr<Kit_Entity> surface = m_surface;
    if (!stream.Failed()) Kit_SerializeSurfaceAny(stream, surface, "face surface");
    if (!stream.IsWriting() && !stream.Failed()) {
        m_status = faceStatus;
        m_loopIds = std::move(loopIds);
        m_shellIds = std::move(shellIds);
        m_surface = surface;
    }
    return stream.Status();
}
