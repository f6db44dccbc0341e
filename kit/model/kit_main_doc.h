#pragma once
// Kit_MainDoc: the document a reader builds. It holds the root component,
// the table of all components (entry 0 null, so that a component's id is its
// index) and the node connectors that link entities to its components.

#include <cstdint>
#include <memory>

#include "kit/base/kit_object.h"
#include "kit/base/kit_smartptr.h"
#include "kit/base/kit_status.h"
#include "kit/base/kit_string.h"
#include "kit/base/kit_tab.h"
#include "kit/base/kit_transfo.h"

class Kit_Component;
class Kit_NodeConnector;

class Kit_MainDoc : public Kit_Object {
public:
    static constexpr int kClassId = 4015;

    Kit_MainDoc();
    ~Kit_MainDoc() override;
    Kit_MainDoc(const Kit_MainDoc&) = delete;
    Kit_MainDoc& operator=(const Kit_MainDoc&) = delete;

    // A new empty document; null when no session is started.
    static Kit_SmartPtr<Kit_MainDoc> Create();
    static Kit_MainDoc* CheckedCast(Kit_Object* object);
    bool IsKindOf(const int& classId) const override;

    void SetRootComponent(const Kit_SmartPtr<Kit_Component>& root);
    Kit_SmartPtr<Kit_Component> GetRootComponent() const;
    // The table's size, its null entry 0 included.
    int GetNumComponents() const;
    // The component with that id; null outside the table.
    Kit_SmartPtr<Kit_Component> GetComponent(int index) const;

    // The factories append what they create; each gives null without a
    // started session.
    Kit_SmartPtr<Kit_Component> CreatePrototypeComponent(const Kit_string& fullPathName,
                                                         const Kit_string& name,
                                                         int32_t readerSlot);
    // Null for a null prototype.
    Kit_SmartPtr<Kit_Component> CreateInstanceComponent(
        const Kit_SmartPtr<Kit_Component>& prototype, const Kit_string& instanceName,
        const Kit_transfo& placement);
    Kit_SmartPtr<Kit_Component> CreateContainerComponent(const Kit_string& fullPathName,
                                                         const Kit_string& name,
                                                         const Kit_string& instanceName,
                                                         const Kit_transfo& placement,
                                                         int32_t readerSlot);

    // Null is ignored.
    void AddNodeConnector(const Kit_SmartPtr<Kit_NodeConnector>& connector);
    int GetNumNodeConnectors() const;
    // New connectors of type 1, 2 and 3 with the value as their tag.
    Kit_ErrorStatus CreateNodeConnector(Kit_SmartPtr<Kit_NodeConnector>& connector, int32_t value);
    Kit_ErrorStatus CreateNodeConnectorType2(Kit_SmartPtr<Kit_NodeConnector>& connector,
                                             int32_t value);
    Kit_ErrorStatus CreateNodeConnectorType3(Kit_SmartPtr<Kit_NodeConnector>& connector,
                                             int32_t value);
    // Every connector (value 0) or those tagged with the value.
    Kit_ErrorStatus GetNodeConnectorsByValue(Kit_tab<Kit_SmartPtr<Kit_NodeConnector>>& out,
                                             int32_t value) const;
    // The connectors pointing into the component (directly or through an
    // instance of it), filtered by tag unless the filter is 0; -1003 for a
    // document without connectors.
    Kit_ErrorStatus GetNodeConnectorsOfComponent(int32_t componentId,
                                                 Kit_tab<Kit_SmartPtr<Kit_NodeConnector>>& out,
                                                 int32_t filterValue) const;

    void ReleaseComponents();
    void ReleaseNodeConnectors();

private:
    Kit_ErrorStatus NewNodeConnector(Kit_SmartPtr<Kit_NodeConnector>& connector, int32_t type,
                                     int32_t value);
    Kit_SmartPtr<Kit_Component> Append(Kit_Component* component);

    struct Record;
    std::unique_ptr<Record> m_record;
};
