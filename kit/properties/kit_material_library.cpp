/*
 * Creates material libraries behind a smart pointer and answers class-id queries by testing the
 * library's own id first and then asking the base class.
 */
#include "kit/properties/kit_material_library.h"

Kit_MaterialLibrary::Kit_MaterialLibrary() = default;

Kit_MaterialLibrary::~Kit_MaterialLibrary() = default;

Kit_SmartPtr<Kit_MaterialLibrary> Kit_MaterialLibrary::Create()
{
    return new Kit_MaterialLibrary();
}

Kit_MaterialLibrary* Kit_MaterialLibrary::CheckedCast(Kit_Object* object)
{
    return Kit_CheckedCastTo<Kit_MaterialLibrary>(object);
}

bool Kit_MaterialLibrary::IsKindOf(const int& classId) const
{
    return classId == kClassId || Kit_Object::IsKindOf(classId);
}
