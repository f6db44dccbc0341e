/*
 * Creates property records with blank texts and tests their type text.
 */
#include "kit/base/kit_properties.h"

Kit_Properties::~Kit_Properties() = default;

Kit_SmartPtr<Kit_Properties> Kit_Properties::create()
{
    return Kit_SmartPtr<Kit_Properties>(new Kit_Properties());
}

Kit_Properties* Kit_Properties::CheckedCast(Kit_Object* object)
{
    return Kit_CheckedCastTo<Kit_Properties>(object);
}

bool Kit_Properties::IsKindOf(const int& classId) const { return Kit_Object::IsKindOf(classId); }

bool Kit_Properties::IsBooleanType() const
{
    // A null type text compares unequal to this non-null one, so a fresh property answers false.
    return m_record.type.compare(Kit_string("BOOLEAN")) == 0;
}
