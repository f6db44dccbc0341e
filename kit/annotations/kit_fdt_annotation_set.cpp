/*
 * Stores a part's annotations as several tables in one private record and hands out numbers or
 * indexes into them. Groups are created first, through AddGroup or AddGroupForEntity, and the
 * number returned is then used to attach ids or read the group back; CheckGroup guards each such
 * access. Views, captures, entries and connectors sit in separate tables counted from 0, and their
 * getters answer a null pointer for an index outside the table. Nothing is ever removed by these
 * methods, so a number once given stays valid.
 */
#include "kit/annotations/kit_fdt_annotation_set.h"

struct Kit_FdtAnnotationSet::Record {
    Kit_string name;
    int value = 0;
    Kit_tab<Kit_SmartPtr<Kit_FdtView>> views;
    Kit_tab<Group> groups;
    Kit_tab<Kit_SmartPtr<Kit_FdtCapture>> captures;
    Kit_tab<Kit_SmartPtr<Kit_Entity>> entries;
    Kit_tab<int> ids;
    Kit_tab<Kit_SmartPtr<Kit_Connector>> connectors;
};

Kit_FdtAnnotationSet::Kit_FdtAnnotationSet() : m_record(std::make_unique<Record>())
{
    // Group 0 is reserved, so real groups are numbered from 1.
    m_record->groups.push_back(Group());
}

// The copied table already contains the reserved group 0, so none is pushed here as in the default
// constructor; a second one would shift nothing but would count as a real group.
Kit_FdtAnnotationSet::Kit_FdtAnnotationSet(const Kit_FdtAnnotationSet& other)
    : Kit_Entity(), m_record(std::make_unique<Record>(*other.m_record))
{
}

// Defaulted where Record is complete, as unique_ptr needs in order to delete it.
Kit_FdtAnnotationSet::~Kit_FdtAnnotationSet() = default;

Kit_SmartPtr<Kit_FdtAnnotationSet> Kit_FdtAnnotationSet::Create(const Kit_string& name)
{
    Kit_SmartPtr<Kit_FdtAnnotationSet> set(new Kit_FdtAnnotationSet);
    set->m_record->name = name;
    return set;
}

Kit_FdtAnnotationSet* Kit_FdtAnnotationSet::CheckedCast(Kit_Object* object)
{
    return Kit_CheckedCastTo<Kit_FdtAnnotationSet>(object);
}

bool Kit_FdtAnnotationSet::IsKindOf(const int& classId) const
{
    return classId == kClassId || Kit_Entity::IsKindOf(classId);
}

Kit_ErrorStatus Kit_FdtAnnotationSet::Transform(const Kit_transfo&)
{
    return kitErrorNotYetImplemented;
}

Kit_FdtAnnotationSet* Kit_FdtAnnotationSet::Clone() const
{
    return new Kit_FdtAnnotationSet(*this);
}

const Kit_string& Kit_FdtAnnotationSet::GetName() const { return m_record->name; }
int& Kit_FdtAnnotationSet::Value() { return m_record->value; }
Kit_tab<int>& Kit_FdtAnnotationSet::Ids() { return m_record->ids; }

int Kit_FdtAnnotationSet::AddGroup(const Kit_tab<Kit_SmartPtr<Kit_Entity>>& entities, int& index)
{
    // The size before the push is the new group's number. With only group 0 in the table the size
    // is 1, so the first real group becomes 1.
    index = static_cast<int>(m_record->groups.size());
    Group group;
    group.entities = entities;
    m_record->groups.push_back(group);
    return 0;
}

int Kit_FdtAnnotationSet::AddGroupForEntity(const Kit_SmartPtr<Kit_Entity>& entity, int& index)
{
    // Set before the null test, so a failed call leaves the caller with the reserved number, which
    // CheckGroup refuses.
    index = 0;
    if (!entity) return kitErrorNullPointer;
    Kit_tab<Kit_SmartPtr<Kit_Entity>> one;
    one.push_back(entity);
    return AddGroup(one, index);
}

int Kit_FdtAnnotationSet::GetNumGroups() const
{
    // The constructor always puts group 0 in the table, so this does not go below 0. The highest
    // valid group number equals this count.
    return static_cast<int>(m_record->groups.size()) - 1;
}

// Zero is tested first because it has its own error code, although it is a real slot in the table.
// With two groups added the table has 3 slots: 1 and 2 pass, while 3 and -1 are out of range.
int Kit_FdtAnnotationSet::CheckGroup(int i) const
{
    if (i == 0) return kitErrorNullPointer;
    if (i < 0 || i >= static_cast<int>(m_record->groups.size())) return kitErrorOutOfRange;
    return 0;
}

int Kit_FdtAnnotationSet::GetGroupEntities(int i, Kit_tab<Kit_SmartPtr<Kit_Entity>>& entities) const
{
    const int status = CheckGroup(i);
    // The output is assigned only on success; after an error the caller's table keeps its old
    // contents. The id getters below follow the same rule.
    if (status == 0) entities = m_record->groups[i].entities;
    return status;
}

int Kit_FdtAnnotationSet::GetGroupIds(int i, Kit_tab<int>& ids) const
{
    const int status = CheckGroup(i);
    if (status == 0) ids = m_record->groups[i].ids;
    return status;
}

int Kit_FdtAnnotationSet::GetGroupSecondIds(int i, Kit_tab<int>& ids) const
{
    const int status = CheckGroup(i);
    if (status == 0) ids = m_record->groups[i].secondIds;
    return status;
}

int Kit_FdtAnnotationSet::AddGroupIds(int i, const Kit_tab<int>& ids)
{
    // A number past the last group is refused like the getters do, rather
    // than written outside the table.
    const int status = CheckGroup(i);
    if (status == 0) m_record->groups[i].ids.append(ids);
    return status;
}

int Kit_FdtAnnotationSet::AddGroupIds2(int i, const Kit_tab<int>& ids)
{
    const int status = CheckGroup(i);
    // Second ids form a list of their own: GetGroupIds does not return them, and repeats are kept.
    if (status == 0) m_record->groups[i].secondIds.append(ids);
    return status;
}

int Kit_FdtAnnotationSet::AddView(const Kit_SmartPtr<Kit_FdtView>& view)
{
    if (!view) return kitErrorNullPointer;
    m_record->views.push_back(view);
    return 0;
}

int Kit_FdtAnnotationSet::AddCapture(const Kit_SmartPtr<Kit_FdtCapture>& capture)
{
    if (!capture) return kitErrorNullPointer;
    m_record->captures.push_back(capture);
    return 0;
}

int Kit_FdtAnnotationSet::GetNumViews() const { return static_cast<int>(m_record->views.size()); }

Kit_SmartPtr<Kit_FdtView> Kit_FdtAnnotationSet::GetView(int i) const
{
    if (i < 0 || i >= GetNumViews()) return Kit_SmartPtr<Kit_FdtView>();
    return m_record->views[i];
}

int Kit_FdtAnnotationSet::GetNumCaptures() const
{
    return static_cast<int>(m_record->captures.size());
}

Kit_SmartPtr<Kit_FdtCapture> Kit_FdtAnnotationSet::GetCapture(int i) const
{
    if (i < 0 || i >= GetNumCaptures()) return Kit_SmartPtr<Kit_FdtCapture>();
    return m_record->captures[i];
}

// Entries are indexed from 0, unlike groups. The entity is not tested, so a null or repeated one
// still takes a slot, and a null from GetEntity does not by itself prove the index was out of
// range.
int Kit_FdtAnnotationSet::AddEntry(const Kit_SmartPtr<Kit_Entity>& entity, int& index)
{
    index = static_cast<int>(m_record->entries.size());
    m_record->entries.push_back(entity);
    return 0;
}

int Kit_FdtAnnotationSet::GetNumEntities() const
{
    return static_cast<int>(m_record->entries.size());
}

Kit_SmartPtr<Kit_Entity> Kit_FdtAnnotationSet::GetEntity(int i) const
{
    if (i < 0 || i >= GetNumEntities()) return Kit_SmartPtr<Kit_Entity>();
    return m_record->entries[i];
}

int Kit_FdtAnnotationSet::AddConnector(const Kit_SmartPtr<Kit_Connector>& connector)
{
    if (!connector) return kitErrorNullPointer;
    // Connectors are matched by id and not by pointer. The one added first stays, and a different
    // object with the same id is dropped with the same 0 as a successful add, so callers needing
    // to know must compare GetNumConnectors.
    for (const auto& held : m_record->connectors)
        if (held && held->GetId() == connector->GetId()) return 0;
    m_record->connectors.push_back(connector);
    return 0;
}

int Kit_FdtAnnotationSet::GetNumConnectors() const
{
    return static_cast<int>(m_record->connectors.size());
}

Kit_SmartPtr<Kit_Connector> Kit_FdtAnnotationSet::GetConnector(int i) const
{
    if (i < 0 || i >= GetNumConnectors()) return Kit_SmartPtr<Kit_Connector>();
    return m_record->connectors[i];
}
