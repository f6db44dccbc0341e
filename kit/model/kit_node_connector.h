#pragma once
// Kit_NodeConnector: links a document to an element of one of its
// components. Only what the document tree uses is here: the tag the document
// selects by, the type, the place in the document's list and the id of the
// component pointed into.

#include <cstdint>
#include <memory>

#include "kit/base/kit_entity.h"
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
    // A fresh attribute record; type, index, node id, sub-index and name copied.
    Kit_NodeConnector* Clone() const override;

    void SetTag(int32_t tag);
    int32_t GetTag() const;
    void SetType(int32_t type);
    // The connector's own type word (1 body entity, 2 spec reference, 3
    // annotation, 5 publication); not the class type of GetType.
    int32_t GetConnectorType() const;
    bool IsType1() const;
    bool IsType7() const;
    bool IsType8() const;
    int32_t GetIndex() const;
    void SetIndex(int32_t index);
    int32_t GetNodeId() const;
    void SetNodeId(int32_t nodeId);
    // The id of the node pointed at inside the component; 0 until resolved.
    int32_t GetSubIndex() const;
    void SetSubIndex(int32_t subIndex);

    // The element inside the pointed node, as a path of names.
    void SetPath(const Kit_string& path);
    const Kit_string& GetPath() const;
    Kit_string GetName() const;
    void SetName(const Kit_string& name);
    // Further entities the connector stands for: three tables of equal
    // length (ids, second ids, entities). -1001 when they are empty or
    // differ in length; the previous entities stay then.
    int SetAdditionalEntities(const Kit_tab<int32_t>& ids, const Kit_tab<int32_t>& secondIds,
                              const Kit_tab<Kit_SmartPtr<Kit_Entity>>& entities);
    // The same for objects that are no entities (a parameter's metadata).
    int SetAdditionalObjects(const Kit_tab<int32_t>& ids, const Kit_tab<int32_t>& secondIds,
                             const Kit_tab<Kit_SmartPtr<Kit_Object>>& objects);
    // The three tables in the order they were set (an object that is no
    // entity gives a null entry); -1003 and three empty tables when none.
    Kit_ErrorStatus GetAdditionalEntities(Kit_tab<int32_t>& ids, Kit_tab<int32_t>& secondIds,
                                          Kit_tab<Kit_SmartPtr<Kit_Entity>>& entities) const;
    int GetNumAdditionalEntities() const;
    const Kit_tab<int32_t>& GetAdditionalIds() const;
    const Kit_tab<int32_t>& GetAdditionalSecondIds() const;
    // Entry i of the further entities (null outside them).
    Kit_SmartPtr<Kit_Object> GetAdditionalObject(int i) const;

private:
    struct Record;
    std::unique_ptr<Record> m_record;
};
