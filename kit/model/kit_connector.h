#pragma once
// Kit_Connector: an assembly connector naming one element of a product part
// by its names and identifiers and, once resolved, the geometry behind it.
// Kit_ConnectorPart: one instance of a part with the connectors into it.
// Both keep a use count beside their reference count: holders that need the
// data to stay register a use and give it back when they drop the object.

#include <cstdint>
#include <memory>

#include "kit/base/kit_object.h"
#include "kit/base/kit_smartptr.h"
#include "kit/base/kit_string.h"
#include "kit/base/kit_tab.h"
#include "kit/base/kit_transfo.h"
#include "kit/base/kit_uuid.h"

class Kit_Connector;
class Kit_Entity;

// One instance of a part in the product tree (its names, file, placement
// and identifiers) with the connectors that point into it. Connectors name
// their part without holding it, so a part and its connectors never keep
// each other alive.
class Kit_ConnectorPart : public Kit_Object {
public:
    static constexpr int kClassId = 1018;

    Kit_ConnectorPart();
    Kit_ConnectorPart(const Kit_ConnectorPart& other);
    Kit_ConnectorPart& operator=(const Kit_ConnectorPart&) = delete;
    ~Kit_ConnectorPart() override;

    static Kit_SmartPtr<Kit_ConnectorPart> Create();
    static Kit_ConnectorPart* CheckedCast(Kit_Object* object);
    bool IsKindOf(const int& classId) const override;

    Kit_string GetName() const;
    void SetName(const Kit_string& name);
    // -2 until set.
    int GetId() const;
    void SetId(const int& id);
    int& Key();
    Kit_string GetInstanceName() const;
    void SetInstanceName(const Kit_string& name);
    Kit_transfo GetPosition() const;
    void SetPosition(const Kit_transfo& position);
    Kit_string GetFileName() const;
    void SetFileName(const Kit_string& name);
    // -1 until set.
    int GetFileIndex() const;
    void SetFileIndex(const int& index);
    Kit_UUID GetUuid() const;
    void SetUuid(const Kit_UUID& uuid);

    void AddUse();
    // Gives a use back (never below 0).
    void ReleaseUse();
    // Lowers the given part's use count (it may go below 0); the pointer
    // back while the count stays positive, else null: the holder stores the
    // result where the pointer came from.
    Kit_SmartPtr<Kit_ConnectorPart> ReleaseUse(Kit_SmartPtr<Kit_ConnectorPart> self);
    int GetUseCount() const;
    bool HasSameId(const Kit_SmartPtr<Kit_ConnectorPart>& other) const;

    int GetNumConnectors() const;
    // Null outside the list.
    Kit_SmartPtr<Kit_Connector> GetConnector(int i) const;
    Kit_tab<Kit_SmartPtr<Kit_Connector>> GetConnectors() const;
    bool HasConnector(const Kit_SmartPtr<Kit_Connector>& connector) const;
    // The first connector with the same id, -1 when none.
    int FindConnector(const Kit_SmartPtr<Kit_Connector>& connector) const;
    // Appends the connector with one more use, unless one with its id is
    // there already.
    void AddConnector(const Kit_SmartPtr<Kit_Connector>& connector);
    // Lets go of the connectors (their uses given back).
    void ReleaseConnectors();

private:
    friend class Kit_Connector;
    struct Record;
    std::unique_ptr<Record> m_record;
    // Cleared when the part goes, so that connectors naming it see it gone.
    std::shared_ptr<Kit_ConnectorPart*> m_self;
};

class Kit_Connector : public Kit_Object {
public:
    static constexpr int kClassId = 1017;

    Kit_Connector();
    Kit_Connector(const Kit_Connector& other);
    Kit_Connector& operator=(const Kit_Connector&) = delete;
    ~Kit_Connector() override;

    static Kit_SmartPtr<Kit_Connector> Create();
    static Kit_Connector* CheckedCast(Kit_Object* object);
    bool IsKindOf(const int& classId) const override;
    // A new copy with a count of 0 and no uses.
    virtual Kit_Connector* Clone() const;

    int GetConnectorType() const;
    void SetConnectorType(const int& type);
    bool IsUnsetType() const;
    bool IsType7() const;
    bool IsType8() const;
    // A publication connector.
    bool IsType13() const;
    Kit_string GetName() const;
    void SetName(const Kit_string& name);
    // Connectors with equal names have equal ids.
    int GetId() const;
    void SetId(const int& id);
    Kit_string GetElementName() const;
    void SetElementName(const Kit_string& name);
    int GetShapeId() const;
    void SetShapeId(const int& id);
    Kit_string GetPublicationPath() const;
    void SetPublicationPath(const Kit_string& path);
    int GetGeoSynchro() const;
    void SetGeoSynchro(const int& value);
    // The element ids and the geometry behind them once resolved: a kind
    // code per item, and the items as entities (kit running) or as neutral
    // records (owned through their deleters). A connector and its copies
    // share these, so that copies handed out before the part was read get
    // what its reading finds.
    Kit_tab<int> GetElementIds() const;
    void SetElementIds(const Kit_tab<int>& ids);
    Kit_tab<int> GetGeometryKinds() const;
    void SetGeometryKinds(const Kit_tab<int>& kinds);
    Kit_tab<Kit_SmartPtr<Kit_Entity>> GetGeometryEntities() const;
    void SetGeometryEntities(const Kit_tab<Kit_SmartPtr<Kit_Entity>>& entities);
    Kit_tab<std::shared_ptr<void>> GetGeometryRecords() const;
    void SetGeometryRecords(const Kit_tab<std::shared_ptr<void>>& records);
    // The same under the names the assembly readers use: element ids (the
    // whole list replaced), record kinds, records (taken over; each freed by
    // its deleter once no copy lists it) and entities.
    Kit_tab<int> GetIdList1() const { return GetElementIds(); }
    void SetIdList1(const Kit_tab<int>& ids) { SetElementIds(ids); }
    void SetRecordKinds(const Kit_tab<int>& kinds) { SetGeometryKinds(kinds); }
    void SetRecords(const Kit_tab<std::shared_ptr<void>>& records) { SetGeometryRecords(records); }
    void SetEntityList(const Kit_tab<Kit_SmartPtr<Kit_Entity>>& entities)
    {
        SetGeometryEntities(entities);
    }
    // The part the connector points into, while it lives; null when none.
    Kit_SmartPtr<Kit_ConnectorPart> GetPart() const;
    // The part's raw pointer (not counted), null when none.
    void GetPartPointer(Kit_ConnectorPart*& part) const;
    // Names the part without holding it.
    void SetPart(const Kit_SmartPtr<Kit_ConnectorPart>& part);
    // The connector holds its own copy of the part (use count 0; the
    // connectors listed shared, each with a use of the copy's), leaving out
    // those that lead back to this connector through their own part copies.
    void SetPartCopy(const Kit_SmartPtr<Kit_ConnectorPart>& part);
    bool HasSameId(const Kit_SmartPtr<Kit_Connector>& other) const;

    // Holders that need the connector's data to stay register a use.
    void AddUse();
    // Gives a use back (never below 0).
    void ReleaseUse();
    // Lowers the given connector's use count (it may go below 0); the
    // pointer back while the count stays positive, else null.
    Kit_SmartPtr<Kit_Connector> ReleaseUse(Kit_SmartPtr<Kit_Connector> self);
    int GetUseCount() const;

private:
    bool LeadsBackTo(const Kit_Connector* target) const;
    struct Record;
    std::unique_ptr<Record> m_record;
};
