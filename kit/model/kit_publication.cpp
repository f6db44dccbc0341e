/*
 * Implements two named objects, one holding a single entity and the other a list of them. Each
 * keeps its data in a private Record that is created with the object and owned by it, so the
 * methods use m_record without a null check. Copying duplicates the Record but not the entities,
 * which original and clone then share through their smart pointers.
 */
#include "kit/model/kit_publication.h"

struct Kit_Publication::Record {
    Kit_string name;
    Kit_SmartPtr<Kit_Entity> entity;
};

Kit_Publication::Kit_Publication() : m_record(new Record) {}

// The unique_ptr cannot be copied, so a new Record is built from the other's; renaming the clone
// leaves the original's name alone.
Kit_Publication::Kit_Publication(const Kit_Publication& other)
    : Kit_Object(other), m_record(new Record(*other.m_record))
{
}

// Defaulted here because unique_ptr needs the complete Record to delete it.
Kit_Publication::~Kit_Publication() = default;

Kit_SmartPtr<Kit_Publication> Kit_Publication::Create()
{
    return Kit_SmartPtr<Kit_Publication>(new Kit_Publication);
}

Kit_Publication* Kit_Publication::CheckedCast(Kit_Object* object)
{
    return Kit_CheckedCastTo<Kit_Publication>(object);
}

bool Kit_Publication::IsKindOf(const int& classId) const
{
    // The base id is listed by hand; a new class between this one and Kit_Object would need its id
    // added.
    return classId == kClassId || classId == Kit_Object::kClassId;
}

Kit_Publication* Kit_Publication::Clone() const { return new Kit_Publication(*this); }

void Kit_Publication::SetName(const Kit_string& name) { m_record->name = name; }

Kit_string Kit_Publication::GetName() const { return m_record->name; }

Kit_ErrorStatus Kit_Publication::SetEntity(const Kit_SmartPtr<Kit_Entity>& entity)
{
    // A null entity is accepted here, unlike in Kit_SelectionSet::AddElement, so GetEntity can
    // return null.
    m_record->entity = entity;
    return kitNoError;
}

Kit_SmartPtr<Kit_Entity> Kit_Publication::GetEntity() const { return m_record->entity; }

struct Kit_SelectionSet::Record {
    Kit_string name;
    Kit_tab<Kit_SmartPtr<Kit_Entity>> elements;
};

Kit_SelectionSet::Kit_SelectionSet() : m_record(new Record) {}

Kit_SelectionSet::Kit_SelectionSet(const Kit_SelectionSet& other)
    : Kit_Object(other), m_record(new Record(*other.m_record))
{
}

Kit_SelectionSet::~Kit_SelectionSet() = default;

Kit_SmartPtr<Kit_SelectionSet> Kit_SelectionSet::Create()
{
    return Kit_SmartPtr<Kit_SelectionSet>(new Kit_SelectionSet);
}

Kit_SelectionSet* Kit_SelectionSet::CheckedCast(Kit_Object* object)
{
    return Kit_CheckedCastTo<Kit_SelectionSet>(object);
}

bool Kit_SelectionSet::IsKindOf(const int& classId) const
{
    return classId == kClassId || classId == Kit_Object::kClassId;
}

Kit_SelectionSet* Kit_SelectionSet::Clone() const { return new Kit_SelectionSet(*this); }

void Kit_SelectionSet::SetName(const Kit_string& name) { m_record->name = name; }

Kit_string Kit_SelectionSet::GetName() const { return m_record->name; }

Kit_ErrorStatus Kit_SelectionSet::AddElement(const Kit_SmartPtr<Kit_Entity>& entity)
{
    // Refusing null here keeps null pointers out of the table that GetElements hands out.
    if (!entity) return kitErrorNullPointer;
    m_record->elements.push_back(entity);
    return kitNoError;
}

void Kit_SelectionSet::GetElements(Kit_tab<Kit_SmartPtr<Kit_Entity>>& out) const
{
    // The assignment replaces whatever the caller's table held; it does not append.
    out = m_record->elements;
}
