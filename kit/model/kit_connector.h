#pragma once
// Kit_Connector: an assembly connector naming one element of a product part
// by its names and identifiers. Only what the annotation entities rely on
// so far: identity, names, the ids read with it and the use count.

#include <cstdint>
#include <memory>

#include "kit/base/kit_object.h"
#include "kit/base/kit_smartptr.h"
#include "kit/base/kit_string.h"
#include "kit/base/kit_tab.h"
#include "kit/base/kit_uuid.h"

// The document a connector's element lies in.
struct Kit_ConnectorPart {
    Kit_string fileName;
    Kit_UUID uuid;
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
    Kit_tab<int> GetElementIds() const;
    void SetElementIds(const Kit_tab<int>& ids);
    // The connector keeps its own copy of the part; null until one is given.
    void SetPartCopy(const Kit_ConnectorPart& part);
    const Kit_ConnectorPart* GetPartPointer() const;

    // Holders that need the connector's data to stay register a use.
    void AddUse();
    void ReleaseUse();
    int GetUseCount() const;

private:
    struct Record;
    std::unique_ptr<Record> m_record;
};
