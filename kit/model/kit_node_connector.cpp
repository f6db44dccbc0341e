/*
 * Keeps the attributes of a connector in a private Record and gives access to them. The simple
 * methods pass one field in or out; the logic lies in the three parallel tables of additional
 * entries, where position i in each belongs to the same entry. Both setters end in
 * SetAdditionalObjects, the one place that stores the tables, and it refuses empty or unequal
 * ones, so the getters can rely on equal lengths. Entries are stored as Kit_Object and cast back
 * to Kit_Entity on request.
 */
#include "kit/model/kit_node_connector.h"

struct Kit_NodeConnector::Record {
    int32_t tag = 0;
    int32_t type = 0;
    int32_t index = 0;
    int32_t nodeId = 0;
    int32_t subIndex = 0;
    Kit_string path;
    Kit_string name;
    Kit_tab<int32_t> additionalIds;
    Kit_tab<int32_t> additionalSecondIds;
    Kit_tab<Kit_SmartPtr<Kit_Object>> additionalEntities;
};

Kit_NodeConnector::Kit_NodeConnector() : m_record(new Record) {}

Kit_NodeConnector::~Kit_NodeConnector() = default;

Kit_SmartPtr<Kit_NodeConnector> Kit_NodeConnector::Create()
{
    return Kit_SmartPtr<Kit_NodeConnector>(new Kit_NodeConnector);
}

Kit_NodeConnector* Kit_NodeConnector::CheckedCast(Kit_Object* object)
{
    return Kit_CheckedCastTo<Kit_NodeConnector>(object);
}

bool Kit_NodeConnector::IsKindOf(const int& classId) const
{
    return classId == kClassId || Kit_Entity::IsKindOf(classId);
}

int Kit_NodeConnector::GetType() const { return kClassId; }

// None of the connector's own fields is a coordinate, and the additional entities are not
// transformed either; the call just reports success.
Kit_ErrorStatus Kit_NodeConnector::Transform(const Kit_transfo&) { return kitNoError; }

// The copy has tag 0, an empty path and empty tables, because those fields are not carried over.
// The caller receives a new object as a raw pointer and has to take ownership of it.
Kit_NodeConnector* Kit_NodeConnector::Clone() const
{
    auto* copy = new Kit_NodeConnector;
    copy->m_record->type = m_record->type;
    copy->m_record->index = m_record->index;
    copy->m_record->nodeId = m_record->nodeId;
    copy->m_record->subIndex = m_record->subIndex;
    copy->m_record->name = m_record->name;
    return copy;
}

void Kit_NodeConnector::SetTag(int32_t tag) { m_record->tag = tag; }

int32_t Kit_NodeConnector::GetTag() const { return m_record->tag; }

void Kit_NodeConnector::SetType(int32_t type) { m_record->type = type; }

bool Kit_NodeConnector::IsType1() const { return m_record->type == 1; }
bool Kit_NodeConnector::IsType7() const { return m_record->type == 7; }
bool Kit_NodeConnector::IsType8() const { return m_record->type == 8; }

int32_t Kit_NodeConnector::GetIndex() const { return m_record->index; }

void Kit_NodeConnector::SetIndex(int32_t index) { m_record->index = index; }

int32_t Kit_NodeConnector::GetNodeId() const { return m_record->nodeId; }

void Kit_NodeConnector::SetNodeId(int32_t nodeId) { m_record->nodeId = nodeId; }

int32_t Kit_NodeConnector::GetSubIndex() const { return m_record->subIndex; }

void Kit_NodeConnector::SetSubIndex(int32_t subIndex) { m_record->subIndex = subIndex; }

void Kit_NodeConnector::SetPath(const Kit_string& path) { m_record->path = path; }

// A reference into the record: it shows later SetPath calls and ends with the connector, unlike
// GetName, which returns its own string.
const Kit_string& Kit_NodeConnector::GetPath() const { return m_record->path; }

Kit_string Kit_NodeConnector::GetName() const { return m_record->name; }

void Kit_NodeConnector::SetName(const Kit_string& name) { m_record->name = name; }

int Kit_NodeConnector::SetAdditionalEntities(const Kit_tab<int32_t>& ids,
                                             const Kit_tab<int32_t>& secondIds,
                                             const Kit_tab<Kit_SmartPtr<Kit_Entity>>& entities)
{
    // Tested before the conversion, and again in SetAdditionalObjects, which can be called
    // directly. Two ids, two second ids and one entity give -1001.
    if (ids.size() == 0 || ids.size() != secondIds.size() || ids.size() != entities.size())
        return -1001;
    Kit_tab<Kit_SmartPtr<Kit_Object>> objects;
    for (const Kit_SmartPtr<Kit_Entity>& entity : entities) objects.push_back(Kit_SmartPtr<Kit_Object>(entity.get()));
    return SetAdditionalObjects(ids, secondIds, objects);
}

int Kit_NodeConnector::SetAdditionalObjects(const Kit_tab<int32_t>& ids,
                                            const Kit_tab<int32_t>& secondIds,
                                            const Kit_tab<Kit_SmartPtr<Kit_Object>>& objects)
{
    // The tests come before the first assignment, so a refused call leaves the old tables whole.
    // As empty tables are refused too, entries once set can be replaced but not removed.
    if (ids.size() == 0 || ids.size() != secondIds.size() || ids.size() != objects.size())
        return -1001;
    m_record->additionalIds = ids;
    m_record->additionalSecondIds = secondIds;
    m_record->additionalEntities = objects;
    return 0;
}

Kit_ErrorStatus Kit_NodeConnector::GetAdditionalEntities(
    Kit_tab<int32_t>& ids, Kit_tab<int32_t>& secondIds,
    Kit_tab<Kit_SmartPtr<Kit_Entity>>& entities) const
{
    // Cleared first so that the caller sees no old contents, even on the error return.
    ids.clear();
    secondIds.clear();
    entities.clear();
    if (m_record->additionalIds.size() == 0) return kitErrorNullPointer;
    ids = m_record->additionalIds;
    secondIds = m_record->additionalSecondIds;
    // An object that is no entity still gets its place, so that position i matches in all three
    // results.
    for (const Kit_SmartPtr<Kit_Object>& object : m_record->additionalEntities)
        entities.push_back(Kit_SmartPtr<Kit_Entity>::CheckedCast(object));
    return kitNoError;
}

int Kit_NodeConnector::GetNumAdditionalEntities() const
{
    return static_cast<int>(m_record->additionalIds.size());
}

const Kit_tab<int32_t>& Kit_NodeConnector::GetAdditionalIds() const
{
    return m_record->additionalIds;
}

const Kit_tab<int32_t>& Kit_NodeConnector::GetAdditionalSecondIds() const
{
    return m_record->additionalSecondIds;
}

Kit_SmartPtr<Kit_Object> Kit_NodeConnector::GetAdditionalObject(int i) const
{
    // With three entries, 0 to 2 are valid; -1 is refused before the cast to unsigned, and 3 by
    // the size test.
    if (i < 0 || static_cast<std::uint32_t>(i) >= m_record->additionalEntities.size()) return {};
    return m_record->additionalEntities[static_cast<std::uint32_t>(i)];
}

int32_t Kit_NodeConnector::GetConnectorType() const { return m_record->type; }
