#include "kit/base/kit_info.h"

struct Kit_Info::Record {
    int sourceId = -1;
};

Kit_Info::Kit_Info() : m_record(std::make_unique<Record>()) {}

Kit_Info::Kit_Info(const Kit_Info& other) : Kit_Object(other), m_record(std::make_unique<Record>())
{
    m_record->sourceId = other.m_record->sourceId;
}

Kit_Info::~Kit_Info() = default;

Kit_SmartPtr<Kit_Info> Kit_Info::create() { return Kit_SmartPtr<Kit_Info>(new Kit_Info()); }

Kit_SmartPtr<Kit_Info> Kit_Info::create(const Kit_Info& source)
{
    return Kit_SmartPtr<Kit_Info>(new Kit_Info(source));
}

Kit_Info* Kit_Info::CheckedCast(Kit_Object* object) { return Kit_CheckedCastTo<Kit_Info>(object); }

bool Kit_Info::IsKindOf(const int& classId) const
{
    return classId == kClassId || Kit_Object::IsKindOf(classId);
}

int Kit_Info::GetSize() const { return 48 + 50 * GetCount(); }

Kit_Info* Kit_Info::Clone() const { return new Kit_Info(*this); }

int Kit_Info::SetId(int id)
{
    m_record->sourceId = id;
    return 0;
}

int Kit_Info::GetId() const { return m_record->sourceId; }

int Kit_Info::GetCount() const { return 0; }

void Kit_Info::SetAttachedObject(const Kit_SmartPtr<Kit_Object>& object) { m_attached = object; }

Kit_SmartPtr<Kit_Object> Kit_Info::GetAttachedObject() const { return m_attached; }
