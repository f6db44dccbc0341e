/*
 * Keeps a face as ids plus a surface pointer that other faces may share. Loops are stored by id
 * and looked up on request, and the add methods record the link on both sides, the face id on the
 * loop and the loop id here. The parameter box decides whether a caller gets the stored surface or
 * a trimmed copy. Status changes made through SetStatus also reach the body, while cloning and
 * reading assign the member directly.
 */
#include "kit/model/kit_face.h"

#include <cmath>
#include <string>

#include "kit/base/kit_exception.h"
#include "kit/base/kit_stream.h"
#include "kit/curves/kit_curve.h"
#include "kit/model/kit_body.h"
#include "kit/model/kit_loop.h"
#include "kit/model/kit_vertex.h"

namespace {

// A surface of any class behind its presence byte; an unknown class id read
// fails the stream. Reading replaces the surface (null when absent).
void SerializeSurface(Kit_Stream& stream, Kit_SmartPtr<Kit_Surface>& surface)
{
    if (stream.IsWriting()) {
        Kit_Surface::SerializeAny(stream, surface);
        return;
    }
    // Read into a local, so a failed read leaves the caller's surface as it was.
    Kit_SmartPtr<Kit_Surface> read;
    // Taken before the read, so the message gives where the surface record starts, not where
    // reading stopped.
    const std::int64_t offset = stream.Offset();
    try {
        Kit_Surface::SerializeAny(stream, read);
    } catch (const Kit_Exception&) {
        stream.FailCorrupt("face surface", "at " + std::to_string(offset),
                           "has an unknown class id");
        return;
    }
    if (!stream.Failed()) surface = read;
}

Kit_UVBox TrimBox(Kit_Surface& surface)
{
    // Starts as an empty box, which HasDomain counts as unset if the surface leaves it unfilled.
    double box[4] = {1.0, 0.0, 1.0, 0.0};
    surface.GetTrimUVBox(box);
    return Kit_UVBox{box[0], box[1], box[2], box[3]};
}

}  // namespace

Kit_Face::Kit_Face() = default;
Kit_Face::~Kit_Face() = default;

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
    // Assigned directly, because SetStatus would also overwrite the status of the target body.
    copy->m_status = m_status;
    copy->m_outerLoopCount = m_outerLoopCount;
    if (m_surface) copy->m_surface = m_surface->Clone();
    return copy;
}

Kit_ErrorStatus Kit_Face::GetLoop(int index, Kit_SmartPtr<Kit_Loop>& loop) const
{
    // Cleared first, so both error returns leave the caller with an empty pointer.
    loop.Clear();
    if (index < 0 || static_cast<std::uint32_t>(index) >= m_loopIds.size()) {
        return kitErrorOutOfRange;
    }
    Kit_SmartPtr<Kit_TopologicalEntity> found = Find(m_loopIds[static_cast<std::uint32_t>(index)]);
    if (!found) return kitErrorUnspecified;
    loop = Kit_SmartPtr<Kit_Loop>::CheckedCast(found);
    return kitNoError;
}

// One open direction is enough: (0, 5, 1, 0) counts as set, while a box of zero width in both
// directions does not.
bool Kit_Face::HasDomain() const { return m_box.umax > m_box.umin || m_box.vmax > m_box.vmin; }

Kit_SmartPtr<Kit_Surface> Kit_Face::GetSurface() const
{
    if (!m_surface || !HasDomain()) return m_surface;
    const Kit_UVBox own = TrimBox(*m_surface);
    // The tolerance is absolute: a umax of 2.000000001 against 2.0 differs by 1e-9, so the stored
    // surface is handed out uncopied.
    const auto differs = [](double a, double b) { return std::fabs(a - b) > 1e-8; };
    if (!differs(m_box.umin, own.umin) && !differs(m_box.umax, own.umax) &&
        !differs(m_box.vmin, own.vmin) && !differs(m_box.vmax, own.vmax)) {
        return m_surface;
    }
    // Trimmed on a copy: other faces may share the stored surface.
    Kit_SmartPtr<Kit_Surface> trimmed(m_surface->Clone());
    if (!trimmed) return m_surface;
    const double box[4] = {m_box.umin, m_box.umax, m_box.vmin, m_box.vmax};
    trimmed->SetTrimUVBox(box);
    return trimmed;
}

void Kit_Face::SetSurface(const Kit_SmartPtr<Kit_Surface>& surface)
{
    m_surface = surface;
    if (!m_surface || !m_surface->IsTrimmed()) return;
    // Stricter than a negated HasDomain: both directions must be inverted, as in the default (1,
    // 0, 1, 0). A box collapsed to (0, 0, 0, 0) has no domain, yet it is kept.
    if (!(m_box.umax < m_box.umin && m_box.vmax < m_box.vmin)) return;
    const Kit_UVBox trim = TrimBox(*m_surface);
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
    // Must come first, since the loop is dereferenced below without another test.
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
    // Matches AddLoop with outer 0: the outer loop count and the status stay untouched.
    if (!IsMember(loop.get())) return kitTopoNotMember;
    loop->SetOuter(0);
    loop->SetFaceId(m_id);
    m_loopIds.push_back(loop->GetId());
    return kitNoError;
}

Kit_ErrorStatus Kit_Face::AddVertexLoop(const Kit_SmartPtr<Kit_Vertex>& vertex)
{
    // Created in this face's own body, so the member test of AddLoop is not repeated.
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
    // Stored before the count is tested, so the warning still means the id was added.
    m_shellIds.push_back(id);
    if (m_shellIds.size() < 2) return kitNoError;
    SetStatus(kitWarningNonManifoldTopology);
    return kitWarningNonManifoldTopology;
}

Kit_ErrorStatus Kit_Face::Serialize(Kit_Stream& stream)
{
    const Kit_ErrorStatus status = Kit_Entity::Serialize(stream);
    if (status != kitNoError) return status;
    // Working copies serve both directions: writing sends them out, and reading fills them without
    // touching the members.
    std::int32_t faceStatus = m_status;
    Kit_tab<std::int32_t> loopIds = m_loopIds;
    Kit_tab<std::int32_t> shellIds = m_shellIds;
    stream.Serialize4(faceStatus);
    Kit_SerializeIdListPair(stream, loopIds, shellIds, "face loop and shell count", "face loop id",
                            "face shell id");
    Kit_SmartPtr<Kit_Surface> surface = m_surface;
    if (!stream.Failed()) SerializeSurface(stream, surface);
    // Members change only once the whole record has been read, so a failure part way leaves the
    // old lists and surface together. The parameter box and outer loop count are not set here and
    // keep their values.
    if (!stream.IsWriting() && !stream.Failed()) {
        m_status = faceStatus;
        m_loopIds = std::move(loopIds);
        m_shellIds = std::move(shellIds);
        m_surface = surface;
    }
    return stream.Status();
}
