/*
 * Gives each new entity its own record and serial number, whether it is built fresh or copied, and
 * passes attributes from one entity to another through SetInfo.
 */
#include "kit/base/kit_entity.h"

#include "kit/base/kit_base_state.h"

namespace {

std::int32_t NextSerial()
{
    std::int32_t& counter = Kit_GetBaseState().entitySerialCounter;
    // The sum is done unsigned because signed overflow is undefined: after 2147483647 the counter
    // goes on at -2147483648.
    counter = static_cast<std::int32_t>(static_cast<std::uint32_t>(counter) + 1u);
    return counter;
}

}  // namespace

Kit_EntityExtension::~Kit_EntityExtension() = default;

Kit_Entity::Kit_Entity() : m_record(std::make_unique<Kit_EntityRecord>())
{
    m_record->serial = NextSerial();
}

Kit_Entity::Kit_Entity(const Kit_Entity& other)
    : Kit_Object(other), m_record(std::make_unique<Kit_EntityRecord>())
{
    // The record is new, not shared, so the copy gets its own number; SetInfo then brings over the
    // attributes and the carried value, while the extension stays empty.
    m_record->serial = NextSerial();
    SetInfo(other);
}

Kit_Entity::~Kit_Entity() = default;

Kit_Entity* Kit_Entity::CheckedCast(Kit_Object* object)
{
    return Kit_CheckedCastTo<Kit_Entity>(object);
}

bool Kit_Entity::IsKindOf(const int& classId) const
{
    return classId == kClassId || Kit_Object::IsKindOf(classId);
}

int Kit_Entity::GetSize() const
{
    int size = Kit_Object::GetSize() + 20;
    if (m_record->info) size += m_record->info->GetSize();
    return size;
}

void Kit_Entity::SetInfo(const Kit_Entity& source)
{
    const Kit_SmartPtr<Kit_Info>& sourceInfo = source.m_record->info;
    if (sourceInfo) sourceInfo.CloneFrom(m_record->info);
    m_record->carriedValue = source.m_record->carriedValue;
}

Kit_SmartPtr<Kit_Info> Kit_Entity::info() const { return m_record->info; }
