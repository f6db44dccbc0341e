#pragma once
// Kit_NodeConnector: links a document to an element of one of its
// components: the tag the document selects by, the type, the place in the
// document's list, the id of the component pointed into, and how the
// element is named (a name, a pointing path, or entities that stand for
// it, each with an id and a kind).

#include <cstdint>
#include <memory>

#include "kit/base/kit_entity.h"
#include "kit/base/kit_smartptr.h"
#include "kit/base/kit_string.h"
#include "kit/base/kit_tab.h"

class Kit_NodeConnector : public Kit_Entity {
public:
    static constexpr int kClassId = 1019;

    Kit_NodeConnector();
    ~Kit_NodeConnector() override;

    static Kit_SmartPtr<Kit_NodeConnector> Create();
    static Kit_NodeConnector* CheckedCast(Kit_Object* object);
    bool IsKindOf(const int& classId) const override;
    int GetType() const override;
    Kit_ErrorStatus Transform(const Kit_transfo& placement) override;
    // A fresh attribute record; type, index and node id copied.
    Kit_NodeConnector* Clone() const override;

    void SetTag(int32_t tag);
    int32_t GetTag() const;
    void SetType(int32_t type);
    bool IsType1() const;
    int32_t GetIndex() const;
    void SetIndex(int32_t index);
    int32_t GetNodeId() const;
    void SetNodeId(int32_t nodeId);
    int32_t GetConnectorType() const;
    void SetName(const Kit_string& name);
    Kit_string GetName() const;
    void SetPath(const Kit_string& path);
    Kit_string GetPath() const;
    // The entities that stand for the element pointed at.
    struct AdditionalEntity {
        int32_t id = 0;
        int32_t kind = 0;
        Kit_SmartPtr<Kit_Object> entity;
    };
    void SetAdditionalEntities(const Kit_tab<AdditionalEntity>& entities);
    const Kit_tab<AdditionalEntity>& GetAdditionalEntities() const;

private:
    struct Record;
    std::unique_ptr<Record> m_record;
};
