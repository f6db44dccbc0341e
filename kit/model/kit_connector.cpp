/*
 * Links connectors to the parts they belong to, in both directions, without letting the two keep
 * each other alive. A part holds its connectors strongly and counts one use on each; a connector
 * either names its part weakly, through a cell that the part nulls when it is destroyed, or holds
 * a private copy of the part. SetPart and SetPartCopy switch between these two forms, and
 * SetPartCopy leaves out of the copy any connector that would close a ring of ownership. The use
 * counts are kept by hand, so each AddUse made for a part's table needs its ReleaseUse.
 */
#include "kit/model/kit_connector.h"

#include <unordered_set>
#include <vector>

#include "kit/base/kit_entity.h"
#include "kit/base/kit_exception.h"

struct Kit_Connector::Record {
    int type = 0;
    Kit_string name;
    int id = 0;
    Kit_string elementName;
    int shapeId = -1;
    Kit_string publicationPath;
    int geoSynchro = -1;
    // Shared with the copies: a copy made before the part it points into
    // was read sees the cells and geometry found then.
    struct Resolution {
        Kit_tab<int> elementIds;
        Kit_tab<int> geometryKinds;
        Kit_tab<Kit_SmartPtr<Kit_Entity>> geometryEntities;
        // A shared_ptr<void> can hold a record of any type and still runs the deleter it was
        // created with.
        Kit_tab<std::shared_ptr<void>> geometryRecords;
    };
    // Copying a Record copies this pointer, not the tables behind it.
    std::shared_ptr<Resolution> resolution = std::make_shared<Resolution>();
    int useCount = 0;
    // A part named (weakly) or a copy held.
    std::shared_ptr<Kit_ConnectorPart*> part;
    // Strong, unlike part above. At most one of the two is set, since each setter clears the
    // other.
    Kit_SmartPtr<Kit_ConnectorPart> partCopy;
};

struct Kit_ConnectorPart::Record {
    int useCount = 0;
    Kit_string name;
    int id = -2;
    int key = -1;
    Kit_string instanceName;
    // Each connector listed here carries one use taken for this table, given back by
    // ReleaseConnectors.
    Kit_tab<Kit_SmartPtr<Kit_Connector>> connectors;
    Kit_transfo position;
    Kit_string fileName;
    int fileIndex = -1;
    Kit_UUID uuid;
};

// m_self is a shared cell holding this part's address. Connectors keep the cell rather than the
// address, so they can tell when the part is gone.
Kit_ConnectorPart::Kit_ConnectorPart()
    : m_record(std::make_unique<Record>()), m_self(std::make_shared<Kit_ConnectorPart*>(this))
{
}

// Copies the record but makes a new m_self, so connectors that name the original do not move to
// the copy. The connector table is copied as handles: both parts list the same connector objects.
Kit_ConnectorPart::Kit_ConnectorPart(const Kit_ConnectorPart& other)
    : Kit_Object(),
      m_record(std::make_unique<Record>(*other.m_record)),
      m_self(std::make_shared<Kit_ConnectorPart*>(this))
{
    // Uses counted on the original do not belong to the copy.
    m_record->useCount = 0;
    // The copy gives back a use on each connector when it goes: it takes
    // one first.
    for (const Kit_SmartPtr<Kit_Connector>& connector : m_record->connectors)
        if (connector) connector->AddUse();
}

// The cell is nulled first, so a connector that outlives this part finds null instead of a
// dangling address. The uses taken on the listed connectors are then given back.
Kit_ConnectorPart::~Kit_ConnectorPart()
{
    *m_self = nullptr;
    ReleaseConnectors();
}

Kit_SmartPtr<Kit_ConnectorPart> Kit_ConnectorPart::Create()
{
    return Kit_SmartPtr<Kit_ConnectorPart>(new Kit_ConnectorPart);
}

Kit_ConnectorPart* Kit_ConnectorPart::CheckedCast(Kit_Object* object)
{
    return Kit_CheckedCastTo<Kit_ConnectorPart>(object);
}

bool Kit_ConnectorPart::IsKindOf(const int& classId) const
{
    return classId == kClassId || classId == Kit_Object::kClassId;
}

Kit_string Kit_ConnectorPart::GetName() const { return m_record->name; }
void Kit_ConnectorPart::SetName(const Kit_string& name) { m_record->name = name; }
int Kit_ConnectorPart::GetId() const { return m_record->id; }
void Kit_ConnectorPart::SetId(const int& id) { m_record->id = id; }
// Returns a reference, so callers set the key through it as well as read it.
int& Kit_ConnectorPart::Key() { return m_record->key; }
Kit_string Kit_ConnectorPart::GetInstanceName() const { return m_record->instanceName; }
void Kit_ConnectorPart::SetInstanceName(const Kit_string& name) { m_record->instanceName = name; }
Kit_transfo Kit_ConnectorPart::GetPosition() const { return m_record->position; }
void Kit_ConnectorPart::SetPosition(const Kit_transfo& position) { m_record->position = position; }
Kit_string Kit_ConnectorPart::GetFileName() const { return m_record->fileName; }
void Kit_ConnectorPart::SetFileName(const Kit_string& name) { m_record->fileName = name; }
int Kit_ConnectorPart::GetFileIndex() const { return m_record->fileIndex; }
void Kit_ConnectorPart::SetFileIndex(const int& index) { m_record->fileIndex = index; }
Kit_UUID Kit_ConnectorPart::GetUuid() const { return m_record->uuid; }
void Kit_ConnectorPart::SetUuid(const Kit_UUID& uuid) { m_record->uuid = uuid; }
void Kit_ConnectorPart::AddUse() { ++m_record->useCount; }

void Kit_ConnectorPart::ReleaseUse()
{
    if (m_record->useCount > 0) --m_record->useCount;
}

// Gives back one use and returns the handle while uses remain, else null: a count of 2 drops to 1
// and returns self, a count of 1 drops to 0 and returns null. Meant for assigning the result over
// the caller's handle; self must not be null.
Kit_SmartPtr<Kit_ConnectorPart> Kit_ConnectorPart::ReleaseUse(Kit_SmartPtr<Kit_ConnectorPart> self)
{
    if (--self->m_record->useCount > 0) return self;
    return {};
}

int Kit_ConnectorPart::GetUseCount() const { return m_record->useCount; }

bool Kit_ConnectorPart::HasSameId(const Kit_SmartPtr<Kit_ConnectorPart>& other) const
{
    return other->GetId() == GetId();
}

int Kit_ConnectorPart::GetNumConnectors() const
{
    return static_cast<int>(m_record->connectors.size());
}

Kit_SmartPtr<Kit_Connector> Kit_ConnectorPart::GetConnector(int i) const
{
    // The cast also rejects negative indexes: -1 becomes 4294967295, which is beyond the table.
    if (static_cast<unsigned>(i) >= m_record->connectors.size()) return {};
    return m_record->connectors[static_cast<std::size_t>(i)];
}

Kit_tab<Kit_SmartPtr<Kit_Connector>> Kit_ConnectorPart::GetConnectors() const
{
    return m_record->connectors;
}

bool Kit_ConnectorPart::HasConnector(const Kit_SmartPtr<Kit_Connector>& connector) const
{
    return FindConnector(connector) >= 0;
}

// Matches by id, not by address, and returns the first hit. The argument is dereferenced for each
// comparison, so it must not be null.
int Kit_ConnectorPart::FindConnector(const Kit_SmartPtr<Kit_Connector>& connector) const
{
    for (std::uint32_t i = 0; i < m_record->connectors.size(); ++i)
        if (m_record->connectors[i]->HasSameId(connector)) return static_cast<int>(i);
    return -1;
}

// Set the connector's id before adding it: ids decide what counts as a duplicate, and two
// connectors still at the default id 0 are taken as the same one, so the second is not added.
void Kit_ConnectorPart::AddConnector(const Kit_SmartPtr<Kit_Connector>& connector)
{
    // Must precede the duplicate search, which dereferences the connector.
    if (!connector) Kit_ThrowNullPointer();
    if (HasConnector(connector)) return;
    connector->AddUse();
    m_record->connectors.push_back(connector);
}

void Kit_ConnectorPart::ReleaseConnectors()
{
    for (const Kit_SmartPtr<Kit_Connector>& connector : m_record->connectors)
        if (connector) connector->ReleaseUse();
    // Emptying the table keeps a later call from giving the same uses back twice.
    m_record->connectors = Kit_tab<Kit_SmartPtr<Kit_Connector>>();
}

Kit_Connector::Kit_Connector() : m_record(std::make_unique<Record>()) {}

// The copy shares the original's resolution and refers to the same part, whether named or held as
// a copy. Only the use count starts again.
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

// Returns a bare new object; the caller takes ownership.
Kit_Connector* Kit_Connector::Clone() const { return new Kit_Connector(*this); }

int Kit_Connector::GetConnectorType() const { return m_record->type; }
void Kit_Connector::SetConnectorType(const int& type) { m_record->type = type; }
bool Kit_Connector::IsUnsetType() const { return m_record->type == 0; }
bool Kit_Connector::IsType7() const { return m_record->type == 7; }
bool Kit_Connector::IsType8() const { return m_record->type == 8; }
bool Kit_Connector::IsType13() const { return m_record->type == 13; }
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
Kit_tab<int> Kit_Connector::GetElementIds() const { return m_record->resolution->elementIds; }
// Writes into the shared resolution, so every copy of this connector sees the new ids. The three
// setters below for geometry work the same way.
void Kit_Connector::SetElementIds(const Kit_tab<int>& ids) { m_record->resolution->elementIds = ids; }
Kit_tab<int> Kit_Connector::GetGeometryKinds() const { return m_record->resolution->geometryKinds; }
void Kit_Connector::SetGeometryKinds(const Kit_tab<int>& kinds) { m_record->resolution->geometryKinds = kinds; }
Kit_tab<Kit_SmartPtr<Kit_Entity>> Kit_Connector::GetGeometryEntities() const
{
    return m_record->resolution->geometryEntities;
}
void Kit_Connector::SetGeometryEntities(const Kit_tab<Kit_SmartPtr<Kit_Entity>>& entities)
{
    m_record->resolution->geometryEntities = entities;
}
Kit_tab<std::shared_ptr<void>> Kit_Connector::GetGeometryRecords() const
{
    return m_record->resolution->geometryRecords;
}
void Kit_Connector::SetGeometryRecords(const Kit_tab<std::shared_ptr<void>>& records)
{
    m_record->resolution->geometryRecords = records;
}
Kit_SmartPtr<Kit_ConnectorPart> Kit_Connector::GetPart() const
{
    // A held copy wins over a named part.
    if (m_record->partCopy) return m_record->partCopy;
    // Two cases give null: no part was ever named, or the named part has been destroyed and has
    // nulled its cell.
    if (!m_record->part || *m_record->part == nullptr) return {};
    return Kit_SmartPtr<Kit_ConnectorPart>(*m_record->part);
}

// Same lookup as GetPart, but the caller gets a bare pointer that does not keep the part alive.
void Kit_Connector::GetPartPointer(Kit_ConnectorPart*& part) const
{
    if (m_record->partCopy) {
        part = m_record->partCopy.get();
        return;
    }
    part = m_record->part ? *m_record->part : nullptr;
}

// Stores only the part's cell, so someone else must keep the part alive. Null leaves the connector
// with no part at all.
void Kit_Connector::SetPart(const Kit_SmartPtr<Kit_ConnectorPart>& part)
{
    m_record->partCopy.Clear();
    m_record->part = part ? part->m_self : nullptr;
}

// True when following part copies from this connector reaches target, including when this is
// target. If B's part copy lists A, B.LeadsBackTo(A) pops B, pushes A, then pops A and answers
// true. Parts that are only named are not followed, since a weak link cannot keep a ring alive.
bool Kit_Connector::LeadsBackTo(const Kit_Connector* target) const
{
    // Only part copies hold their connectors; the walk follows them with a
    // visited set so that it ends whatever it meets.
    std::unordered_set<const Kit_Connector*> visited;
    std::vector<const Kit_Connector*> pending{this};
    while (!pending.empty()) {
        const Kit_Connector* connector = pending.back();
        pending.pop_back();
        if (connector == target) return true;
        // A connector met twice is expanded once, so rings among other connectors end too.
        if (!visited.insert(connector).second || !connector->m_record->partCopy) continue;
        for (const Kit_SmartPtr<Kit_Connector>& next :
             connector->m_record->partCopy->m_record->connectors)
            if (next) pending.push_back(next.get());
    }
    return false;
}

// Stores a snapshot: later changes to the part's own fields or connector table do not show through
// this connector.
void Kit_Connector::SetPartCopy(const Kit_SmartPtr<Kit_ConnectorPart>& part)
{
    m_record->part = nullptr;
    if (!part) {
        m_record->partCopy.Clear();
        return;
    }
    // The copy constructor takes a use on every listed connector, which the loop below has to
    // balance for those it drops.
    Kit_SmartPtr<Kit_ConnectorPart> copy(new Kit_ConnectorPart(*part));
    // A listed connector that leads back to this one (this one itself, or
    // one whose own part copy lists it) would make the pair hold each other
    // for ever: the copy leaves it out.
    Kit_tab<Kit_SmartPtr<Kit_Connector>> kept;
    for (const Kit_SmartPtr<Kit_Connector>& connector : copy->m_record->connectors) {
        // This connector's previous copy is still set here but cannot affect the answer, because
        // the walk stops as soon as it reaches this connector.
        if (connector && connector->LeadsBackTo(this))
            connector->ReleaseUse();
        else
            kept.push_back(connector);
    }
    // The copy now lists just the connectors whose use it still holds, so its destructor gives
    // back the right number. If the part lists X and Y with one use each and X calls this, both
    // rise to 2, then X falls back to 1 and is left out while Y stays at 2.
    copy->m_record->connectors = std::move(kept);
    m_record->partCopy = copy;
}

bool Kit_Connector::HasSameId(const Kit_SmartPtr<Kit_Connector>& other) const
{
    return other->GetId() == GetId();
}
void Kit_Connector::AddUse() { ++m_record->useCount; }

void Kit_Connector::ReleaseUse()
{
    // Stops at zero, so an extra release does not make the count negative.
    if (m_record->useCount > 0) --m_record->useCount;
}

// Works as the part's version does: the handle comes back while uses remain, and null once the
// last is given back.
Kit_SmartPtr<Kit_Connector> Kit_Connector::ReleaseUse(Kit_SmartPtr<Kit_Connector> self)
{
    if (--self->m_record->useCount > 0) return self;
    return {};
}

int Kit_Connector::GetUseCount() const { return m_record->useCount; }
