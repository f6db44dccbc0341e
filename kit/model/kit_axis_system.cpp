/*
 * Keeps a placement, a name and a flag in a heap record whose layout is known only here. The
 * getters return copies, so a caller never holds a reference into the record.
 */
#include "kit/model/kit_axis_system.h"

struct Kit_AxisSystem::Record {
    Kit_transfo placement;
    Kit_string name;
    uint8_t flag = 0;
};

Kit_AxisSystem::Kit_AxisSystem() : m_record(new Record) {}

// Defaulted here, where Record is complete, because unique_ptr cannot delete an incomplete type.
Kit_AxisSystem::~Kit_AxisSystem() = default;

Kit_SmartPtr<Kit_AxisSystem> Kit_AxisSystem::Create()
{
    return Kit_SmartPtr<Kit_AxisSystem>(new Kit_AxisSystem);
}

Kit_AxisSystem* Kit_AxisSystem::CheckedCast(Kit_Object* object)
{
    return Kit_CheckedCastTo<Kit_AxisSystem>(object);
}

// The class shares the base id, so a test by id cannot tell it from a plain Kit_Object.
bool Kit_AxisSystem::IsKindOf(const int& classId) const { return classId == Kit_Object::kClassId; }

Kit_AxisSystem* Kit_AxisSystem::Self() { return this; }

void Kit_AxisSystem::SetMatrix(const Kit_transfo& placement) { m_record->placement = placement; }

void Kit_AxisSystem::SetName(const Kit_string& name) { m_record->name = name; }

void Kit_AxisSystem::SetFlag(uint8_t flag) { m_record->flag = flag; }

Kit_transfo Kit_AxisSystem::GetMatrix() const { return m_record->placement; }

Kit_string Kit_AxisSystem::GetName() const { return m_record->name; }

uint8_t Kit_AxisSystem::GetFlag() const { return m_record->flag; }
