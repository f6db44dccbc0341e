#include "kit/model/kit_node_connector.h"

struct Kit_NodeConnector::Record {
    int32_t tag = 0;
    int32_t type = 0;
    int32_t index = 0;
    int32_t nodeId = 0;
    Kit_string name{""};
    Kit_string path{""};
    Kit_tab<AdditionalEntity> additional;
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

Kit_ErrorStatus Kit_NodeConnector::Transform(const Kit_transfo&) { return kitNoError; }

Kit_NodeConnector* Kit_NodeConnector::Clone() const
{
    auto* copy = new Kit_NodeConnector;
    copy->m_record->type = m_record->type;
    copy->m_record->index = m_record->index;
    copy->m_record->nodeId = m_record->nodeId;
    return copy;
}

void Kit_NodeConnector::SetTag(int32_t tag) { m_record->tag = tag; }

int32_t Kit_NodeConnector::GetTag() const { return m_record->tag; }

void Kit_NodeConnector::SetType(int32_t type) { m_record->type = type; }

bool Kit_NodeConnector::IsType1() const { return m_record->type == 1; }

int32_t Kit_NodeConnector::GetIndex() const { return m_record->index; }

void Kit_NodeConnector::SetIndex(int32_t index) { m_record->index = index; }

int32_t Kit_NodeConnector::GetNodeId() const { return m_record->nodeId; }

void Kit_NodeConnector::SetNodeId(int32_t nodeId) { m_record->nodeId = nodeId; }

int32_t Kit_NodeConnector::GetConnectorType() const { return m_record->type; }

void Kit_NodeConnector::SetName(const Kit_string& name) { m_record->name = name; }

Kit_string Kit_NodeConnector::GetName() const { return m_record->name; }

void Kit_NodeConnector::SetPath(const Kit_string& path) { m_record->path = path; }

Kit_string Kit_NodeConnector::GetPath() const { return m_record->path; }

void Kit_NodeConnector::SetAdditionalEntities(const Kit_tab<AdditionalEntity>& entities)
{
    m_record->additional = entities;
}

const Kit_tab<Kit_NodeConnector::AdditionalEntity>& Kit_NodeConnector::GetAdditionalEntities() const
{
    return m_record->additional;
}
