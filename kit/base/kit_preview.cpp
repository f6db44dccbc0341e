/*
 * Wraps a private copy of a byte buffer in a reference-counted object, so the caller may free its
 * own buffer once create() returns; create() does not return null.
 */
#include "kit/base/kit_preview.h"

Kit_Preview::~Kit_Preview() = default;

Kit_SmartPtr<Kit_Preview> Kit_Preview::create(const void* bytes, int count)
{
    Kit_SmartPtr<Kit_Preview> preview(new Kit_Preview());
    if (bytes != nullptr && count > 0) {
        const auto* b = static_cast<const std::uint8_t*>(bytes);
        preview->m_bytes.assign(b, b + count);
    }
    return preview;
}

Kit_Preview* Kit_Preview::CheckedCast(Kit_Object* object)
{
    return Kit_CheckedCastTo<Kit_Preview>(object);
}

bool Kit_Preview::IsKindOf(const int& classId) const
{
    return classId == kClassId || Kit_Object::IsKindOf(classId);
}
