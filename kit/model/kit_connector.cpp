#include "kit/model/kit_connector.h"

#include <optional>

struct Kit_Connector::Record {
    int type = 0;
    Kit_string name;
    int id = 0;
    Kit_string elementName;
    int shapeId = -1;
    Kit_string publicationPath;
    int geoSynchro = -1;
    Kit_tab<int> elementIds;
    int useCount = 0;
    std::optional<Kit_ConnectorPart> part;
};

Kit_Connector::Kit_Connector() : m_record(std::make_unique<Record>()) {}

Kit_Connector::Kit_Connector(const Kit_Connector& other)
    : Kit_Object(), m_record(std::make_unique<Record>(*other.m_record))
{
    m_record->useCount = 0;
}

Kit_Connector::~Kit_Connector() = default;

Kit_SmartPtr<Kit_Connector> Kit_Connector::Create()
{
    return Kit_SmartPtr<Kit_Connector>(new Kit_Connector);
}

Kit_Connector* Kit_Connector::CheckedCast(Kit_Object* object)
{
    return Kit_CheckedCastTo<Kit_Connector>(object);
}

bool Kit_Connector::IsKindOf(const int& classId) const
{
    return classId == kClassId || classId == Kit_Object::kClassId;
}

Kit_Connector* Kit_Connector::Clone() const { return new Kit_Connector(*this); }

int Kit_Connector::GetConnectorType() const { return m_record->type; }
void Kit_Connector::SetConnectorType(const int& type) { m_record->type = type; }
bool Kit_Connector::IsUnsetType() const { return m_record->type == 0; }
Kit_string Kit_Connector::GetName() const { return m_record->name; }
void Kit_Connector::SetName(const Kit_string& name) { m_record->name = name; }
int Kit_Connector::GetId() const { return m_record->id; }
void Kit_Connector::SetId(const int& id) { m_record->id = id; }
Kit_string Kit_Connector::GetElementName() const { return m_record->elementName; }
void Kit_Connector::SetElementName(const Kit_string& name) { m_record->elementName = name; }
int Kit_Connector::GetShapeId() const { return m_record->shapeId; }
void Kit_Connector::SetShapeId(const int& id) { m_record->shapeId = id; }
Kit_string Kit_Connector::GetPublicationPath() const { return m_record->publicationPath; }
void Kit_Connector::SetPublicationPath(const Kit_string& path) { m_record->publicationPath = path; }
int Kit_Connector::GetGeoSynchro() const { return m_record->geoSynchro; }
void Kit_Connector::SetGeoSynchro(const int& value) { m_record->geoSynchro = value; }
Kit_tab<int> Kit_Connector::GetElementIds() const { return m_record->elementIds; }
void Kit_Connector::SetElementIds(const Kit_tab<int>& ids) { m_record->elementIds = ids; }
void Kit_Connector::SetPartCopy(const Kit_ConnectorPart& part) { m_record->part = part; }
const Kit_ConnectorPart* Kit_Connector::GetPartPointer() const
{
    return m_record->part ? &*m_record->part : nullptr;
}
void Kit_Connector::AddUse() { ++m_record->useCount; }

void Kit_Connector::ReleaseUse()
{
    if (m_record->useCount > 0) --m_record->useCount;
}

int Kit_Connector::GetUseCount() const { return m_record->useCount; }
