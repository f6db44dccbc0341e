/*
 * Keeps a body's entities in one table and resolves the ids that link them. Lookups go through
 * FindEntity, and AddEntity gives each new entity its index as id, so entries must never be moved
 * or removed. The lump and shell getters present that table differently for solid and sheet
 * bodies. Copying clones the table index by index, and Transform walks it directly instead of
 * following links.
 */
#include "kit/model/kit_body.h"

#include <set>

#include "kit/base/kit_transfo.h"
#include "kit/curves/kit_curve.h"
#include "kit/model/kit_edge.h"
#include "kit/model/kit_face.h"
#include "kit/model/kit_shell.h"
#include "kit/model/kit_vertex.h"
#include "kit/model/kit_volume.h"

// The null entry takes index 0, so the first entity added lands at index 1 and gets id 1.
Kit_Body::Kit_Body() { m_entities.push_back(Kit_SmartPtr<Kit_TopologicalEntity>()); }

Kit_Body::Kit_Body(const Kit_Body& other)
    : Kit_Entity(other),
      m_lumpIds(other.m_lumpIds),
      m_tolerance(other.m_tolerance),
      m_lastId(other.m_lastId),
      m_status(other.m_status),
      m_kind(other.m_kind)
{
    // Sized up front so that each clone can go to its source's index; slots empty in the source
    // stay null, and the copied ids and m_lastId remain valid.
    m_entities.resize(other.m_entities.size());
    for (std::uint32_t i = 1; i < other.m_entities.size(); ++i) {
        if (other.m_entities[i]) m_entities[i] = other.m_entities[i]->Clone(this);
    }
}

Kit_Body::~Kit_Body()
{
    // Entities held elsewhere outlive the body; they must not reach it.
    for (Kit_SmartPtr<Kit_TopologicalEntity>& entity : m_entities) {
        if (entity) entity->SetBody(static_cast<Kit_Body*>(nullptr));
    }
}

Kit_SmartPtr<Kit_Body> Kit_Body::Create() { return Kit_SmartPtr<Kit_Body>(new Kit_Body()); }

Kit_Body* Kit_Body::CheckedCast(Kit_Object* object) { return Kit_CheckedCastTo<Kit_Body>(object); }

bool Kit_Body::IsKindOf(const int& classId) const
{
    return classId == kClassId || Kit_Entity::IsKindOf(classId);
}

int Kit_Body::GetSize() const
{
    int size = Kit_Entity::GetSize() + static_cast<int>(sizeof(Kit_Body)) +
               static_cast<int>(4 * m_entities.capacity());
    for (const Kit_SmartPtr<Kit_TopologicalEntity>& entity : m_entities) {
        if (entity) size += entity->GetSize();
    }
    return size;
}

Kit_Body* Kit_Body::Clone() const { return new Kit_Body(*this); }

Kit_ErrorStatus Kit_Body::SetKind(int kind)
{
    m_kind = kind;
    return kitNoError;
}

Kit_SmartPtr<Kit_TopologicalEntity> Kit_Body::FindEntity(int id) const
{
    // Id 0 passes this test and yields the null entry. The table size is checked as well as
    // m_lastId, so the index stays inside the table even if the two differ.
    if (id < 0 || id > m_lastId || static_cast<std::uint32_t>(id) >= m_entities.size()) {
        return Kit_SmartPtr<Kit_TopologicalEntity>();
    }
    return m_entities[static_cast<std::uint32_t>(id)];
}

int Kit_Body::AddEntity(const Kit_SmartPtr<Kit_TopologicalEntity>& entity)
{
    if (!entity) return 0;
    if (entity->GetId() != 0) return entity->GetId();
    m_entities.push_back(entity);
    // The id is the index just filled: with entries 0 to 3 present, the new entity makes the size
    // 5 and gets id 4.
    m_lastId = static_cast<int>(m_entities.size()) - 1;
    entity->SetId(m_lastId);
    return m_lastId;
}

bool Kit_Body::IsMember(const Kit_TopologicalEntity* entity) const
{
    if (entity == nullptr) return false;
    // An id alone does not prove membership, because every body numbers its entities from 1. The
    // entity stored here under that id must also have the same serial number; an entity without an
    // id finds the null entry and fails.
    const Kit_SmartPtr<Kit_TopologicalEntity> found = FindEntity(entity->GetId());
    return found && found->GetSerial() == entity->GetSerial();
}

int Kit_Body::GetNumLumps() const
{
    return m_kind == kitBodyKindSheet ? 0 : static_cast<int>(m_lumpIds.size());
}

Kit_ErrorStatus Kit_Body::GetLump(int index, Kit_SmartPtr<Kit_Lump>& lump) const
{
    lump.Clear();
    if (index < 0 || index >= GetNumLumps()) return kitErrorUnspecified;
    // An id that resolves to no lump gives a null handle with a success status, so callers must
    // test the handle too.
    lump = Kit_SmartPtr<Kit_Lump>::CheckedCast(FindEntity(m_lumpIds[index]));
    return kitNoError;
}

namespace {

// Volume 0 of lump 0 of a sheet body; null when either is missing.
Kit_SmartPtr<Kit_Volume> SheetVolume(const Kit_Body& body)
{
    if (body.GetKind() != kitBodyKindSheet || body.GetLumpIds().size() == 0) return nullptr;
    // Goes through the id list because GetLump refuses every index on a sheet body.
    Kit_SmartPtr<Kit_Lump> lump =
        Kit_SmartPtr<Kit_Lump>::CheckedCast(body.FindEntity(body.GetLumpIds()[0]));
    if (!lump || lump->GetVolumeIds().size() == 0) return nullptr;
    return Kit_SmartPtr<Kit_Volume>::CheckedCast(body.FindEntity(lump->GetVolumeIds()[0]));
}

}  // namespace

int Kit_Body::GetNumShells() const
{
    Kit_SmartPtr<Kit_Volume> volume = SheetVolume(*this);
    // A solid body has no sheet volume and so reports 0 shells here, just as a sheet body reports
    // 0 lumps.
    return volume ? volume->GetNumChildren() : 0;
}

Kit_ErrorStatus Kit_Body::GetShell(int index, Kit_SmartPtr<Kit_Shell>& shell) const
{
    shell.Clear();
    Kit_SmartPtr<Kit_Volume> volume = SheetVolume(*this);
    if (!volume) return kitErrorNullPointer;
    return volume->GetShell(index, shell);
}

Kit_ErrorStatus Kit_Body::Transform(const Kit_transfo& placement)
{
    if (placement.IsIdentity()) return kitNoError;
    const double scale = placement.GetScale();
    // True when the scale is off 1 by more than 1e-8 either way: 1000 passes the first test (999)
    // and 0.001 the second (0.999), while a pure rotation or move passes neither.
    const bool scales = scale - 1.0 > 1e-8 || 1.0 - scale > 1e-8;
    // Shared geometry moves once. Objects are told apart by address, which
    // no stream can make two of them share, unlike serial numbers.
    std::set<const Kit_Entity*> moved;
    auto moveOnce = [&moved, &placement](Kit_Entity* geometry) {
        // The insert succeeds only the first time an address is seen, so when two faces share a
        // surface the second visit does nothing.
        if (geometry != nullptr && moved.insert(geometry).second) {
            geometry->Transform(placement);
        }
    };
    for (std::uint32_t i = 1; i < m_entities.size(); ++i) {
        Kit_TopologicalEntity* entity = m_entities[i].get();
        if (entity == nullptr) continue;
        if (Kit_Face* face = Kit_CheckedCastTo<Kit_Face>(entity)) {
            // The stored surface: the face box does not belong to it.
            moveOnce(face->GetStoredSurface().get());
        } else if (Kit_Edge* edge = Kit_CheckedCastTo<Kit_Edge>(entity)) {
            // The stored curve is asked for, since GetCurve(true) may give a trimmed copy, and
            // moving that would leave the edge's own curve behind.
            moveOnce(edge->GetCurve(false).get());
        } else if (Kit_Vertex* vertex = Kit_CheckedCastTo<Kit_Vertex>(entity)) {
            // A position belongs to its vertex alone, so it needs no check for sharing; a vertex
            // without one is left as it is.
            if (vertex->HasPosition()) {
                vertex->SetPosition(Kit_transfo::applyToPoint(placement, vertex->GetPosition()));
            }
        }
    }
    // Only once everything has moved: a face that resolves takes its own copy
    // of a shared surface, which the pass above must not move a second time.
    if (scales) {
        for (std::uint32_t i = 1; i < m_entities.size(); ++i) {
            Kit_TopologicalEntity* entity = m_entities[i].get();
            if (entity == nullptr) continue;  // slots a stream left empty
            if (Kit_Face* face = Kit_CheckedCastTo<Kit_Face>(entity)) face->ResolveSurface();
        }
    }
    return kitNoError;
}
