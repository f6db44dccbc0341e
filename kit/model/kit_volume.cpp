/*
 * Links lumps, volumes and shells by ids that their common body resolves. Adding a child writes
 * both directions: the child is given its parent and the parent appends the child's id, so the ids
 * must come from one body's table. The methods that add a shell also set its outer and closed
 * flags, and some of them test or change the kind of the whole body first.
 */
#include "kit/model/kit_volume.h"

#include "kit/base/kit_stream.h"
#include "kit/model/kit_body.h"
#include "kit/model/kit_shell.h"

Kit_Lump::Kit_Lump() = default;
Kit_Lump::~Kit_Lump() = default;

int Kit_Lump::GetSize() const
{
    // Measuring also trims the list's unused room, hence the cast in a const method; the ids stay
    // the same.
    auto& ids = const_cast<Kit_tab<std::int32_t>&>(m_volumeIds);
    return Kit_Entity::GetSize() + static_cast<int>(sizeof(Kit_Lump)) + ShrinkAndMeasure(ids);
}

void Kit_Lump::GetReferences(Kit_tab<Reference>& out) const
{
    for (std::int32_t id : m_volumeIds) out.push_back({id, kitClassVolume});
}

Kit_TopologicalEntity* Kit_Lump::CloneInto(Kit_Body* target) const
{
    auto* copy = new Kit_Lump();
    InitClone(*copy, target);
    copy->m_volumeIds = m_volumeIds;
    copy->m_status = m_status;
    return copy;
}

Kit_ErrorStatus Kit_Lump::GetVolume(int index, Kit_SmartPtr<Kit_Volume>& volume) const
{
    // Cleared first, so that a failing call can't leave the caller holding the volume of an
    // earlier one.
    volume.Clear();
    if (index < 0 || static_cast<std::uint32_t>(index) >= m_volumeIds.size()) {
        return kitErrorUnspecified;
    }
    Kit_SmartPtr<Kit_TopologicalEntity> found =
        Find(m_volumeIds[static_cast<std::uint32_t>(index)]);
    if (!found) return kitErrorUnspecified;
    volume = Kit_SmartPtr<Kit_Volume>::CheckedCast(found);
    return kitNoError;
}

Kit_ErrorStatus Kit_Lump::AddVolume(const Kit_SmartPtr<Kit_Volume>& volume)
{
    // The test precedes both writes, so a refused volume and this lump stay as they were.
    if (!IsMember(volume.get())) return kitTopoNotMember;
    volume->SetLumpId(m_id);
    m_volumeIds.push_back(volume->GetId());
    return kitNoError;
}

Kit_ErrorStatus Kit_Lump::Serialize(Kit_Stream& stream)
{
    const Kit_ErrorStatus status = Kit_Entity::Serialize(stream);
    if (status != kitNoError) return status;
    // The copies serve reading and writing alike; the members are replaced only once the whole
    // read has succeeded.
    std::int32_t lumpStatus = m_status;
    Kit_tab<std::int32_t> volumeIds = m_volumeIds;
    stream.Serialize4(lumpStatus);
    Kit_SerializeIdList(stream, volumeIds, "lump volume count");
    if (!stream.IsWriting() && !stream.Failed()) {
        m_status = lumpStatus;
        m_volumeIds = std::move(volumeIds);
    }
    return stream.Status();
}

Kit_Volume::Kit_Volume() = default;
Kit_Volume::~Kit_Volume() = default;

int Kit_Volume::GetSize() const
{
    auto& ids = const_cast<Kit_tab<std::int32_t>&>(m_shellIds);
    return Kit_Entity::GetSize() + static_cast<int>(sizeof(Kit_Volume)) + ShrinkAndMeasure(ids);
}

void Kit_Volume::GetReferences(Kit_tab<Reference>& out) const
{
    // The upward link is reported too, so a check of the references covers the lump as well as the
    // shells.
    out.push_back({m_lumpId, kitClassLump});
    for (std::int32_t id : m_shellIds) out.push_back({id, kitClassShell});
}

Kit_TopologicalEntity* Kit_Volume::CloneInto(Kit_Body* target) const
{
    auto* copy = new Kit_Volume();
    InitClone(*copy, target);
    copy->m_shellIds = m_shellIds;
    copy->m_lumpId = m_lumpId;
    copy->m_status = m_status;
    return copy;
}

Kit_ErrorStatus Kit_Volume::GetShell(int index, Kit_SmartPtr<Kit_Shell>& shell) const
{
    shell.Clear();
    if (index < 0 || static_cast<std::uint32_t>(index) >= m_shellIds.size()) {
        return kitErrorOutOfRange;
    }
    // Unlike Kit_Lump::GetVolume, an id that finds no shell is no error here: the status is 0 and
    // the shell null, so callers must test both.
    shell = FindAs<Kit_Shell>(m_shellIds[static_cast<std::uint32_t>(index)]);
    return kitNoError;
}

Kit_ErrorStatus Kit_Volume::SetLumpId(int id)
{
    // Find gives null without a body, so a volume outside a body refuses every id. On refusal the
    // former lump id stays.
    Kit_SmartPtr<Kit_TopologicalEntity> found = Find(id);
    if (!found || found->GetType() != kitClassLump) return kitTopoNotMember;
    m_lumpId = id;
    return kitNoError;
}

int Kit_Volume::BodyKind() const
{
    // The error status equals neither the sheet nor the solid kind, so a volume without a body
    // passes the kind tests below.
    return m_body != nullptr ? m_body->GetKind() : kitErrorUnspecified;
}

Kit_ErrorStatus Kit_Volume::Append(const Kit_SmartPtr<Kit_Shell>& shell, std::uint8_t outer,
                                   std::uint8_t closed)
{
    // Tests nothing itself: the body kind and the single outer shell are checked by the callers,
    // and a shell appended twice is listed twice.
    shell->SetOuter(outer);
    shell->SetClosed(closed);
    shell->SetVolumeId(m_id);
    m_shellIds.push_back(shell->GetId());
    return kitNoError;
}

Kit_ErrorStatus Kit_Volume::AddShell(const Kit_SmartPtr<Kit_Shell>& shell, std::uint8_t outer,
                                     std::uint8_t closed)
{
    shell->SetOuter(outer);
    shell->SetClosed(closed);
    // Hands over the volume itself where Append hands over its id. The flags are taken as given,
    // without the tests of the more specific methods.
    shell->SetVolume(this);
    m_shellIds.push_back(shell->GetId());
    return kitNoError;
}

Kit_ErrorStatus Kit_Volume::AddOuterShell(const Kit_SmartPtr<Kit_Shell>& shell)
{
    if (BodyKind() == kitBodyKindSheet) return kitBodyKindSheet;
    // The outer shell is found by its flag, not by its place in the list: with flags 0, 0, 1 the
    // third shell causes the refusal. Shells added as open or wire count too, since they also
    // carry the outer flag.
    for (std::int32_t id : m_shellIds) {
        Kit_SmartPtr<Kit_Shell> other = FindAs<Kit_Shell>(id);
        if (other && other->IsOuter() == 1) return kitErrorOnlyOneOuterSupported;
    }
    return Append(shell, 1, 1);
}

Kit_ErrorStatus Kit_Volume::AddInnerShell(const Kit_SmartPtr<Kit_Shell>& shell)
{
    if (BodyKind() == kitBodyKindSheet) return kitBodyKindSheet;
    return Append(shell, 0, 1);
}

Kit_ErrorStatus Kit_Volume::AddOpenShell(const Kit_SmartPtr<Kit_Shell>& shell)
{
    if (BodyKind() == kitBodyKindSolid) return kitBodyKindSolid;
    // This changes the whole body, not just this volume: AddOuterShell and AddInnerShell then
    // return 205 for its other volumes too. The solid test must therefore come first.
    if (m_body != nullptr) m_body->SetKind(kitBodyKindSheet);
    return Append(shell, 1, 0);
}

Kit_ErrorStatus Kit_Volume::AddWireShell(const Kit_SmartPtr<Kit_Shell>& shell)
{
    return Append(shell, 1, 0);
}

Kit_ErrorStatus Kit_Volume::Serialize(Kit_Stream& stream)
{
    const Kit_ErrorStatus status = Kit_Entity::Serialize(stream);
    if (status != kitNoError) return status;
    std::int32_t volumeStatus = m_status;
    std::int32_t lumpId = m_lumpId;
    Kit_tab<std::int32_t> shellIds = m_shellIds;
    // Status, lump id and shell ids are read in the order they were written; changing the order
    // breaks streams already stored.
    stream.Serialize4(volumeStatus);
    Kit_SerializeId(stream, lumpId, "volume lump id");
    Kit_SerializeIdList(stream, shellIds, "volume shell count");
    if (!stream.IsWriting() && !stream.Failed()) {
        m_status = volumeStatus;
        m_lumpId = lumpId;
        m_shellIds = std::move(shellIds);
    }
    return stream.Status();
}
