/*
 * Prints an object's reference count and ends the chain of type tests: an id that no derived class
 * accepted matches here only if it is 1000.
 */
#include "kit/base/kit_object.h"

Kit_Object::~Kit_Object() = default;

void Kit_Object::Dump(FILE* out) const
{
    std::fprintf(out, "<Object>\n");
    std::fprintf(out, "<count>%i</count>\n", static_cast<int>(m_refCount));
    std::fprintf(out, "</Object>\n");
}

bool Kit_Object::IsKindOf(const int& classId) const { return classId == kClassId; }

int Kit_Object::GetSize() const { return 12; }

Kit_Object* Kit_Object::CheckedCast(Kit_Object* object)
{
    return Kit_CheckedCastTo<Kit_Object>(object);
}
