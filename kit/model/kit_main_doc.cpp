/*
 * Builds and queries a document's component table and its list of node connectors. Each factory
 * takes the table's current size as the new component's id and then appends the component, so id
 * and index agree as long as nothing is removed or inserted in between. Connectors refer to
 * components by node id, which is looked up in that table when connectors are searched by
 * component. The factories and Create first check that a session is started.
 */
#include "kit/model/kit_main_doc.h"

#include "kit/model/kit_api.h"
#include "kit/model/kit_component.h"
#include "kit/model/kit_node_connector.h"

// The root is a separate reference, not an index, and setting it does not add it to the table.
struct Kit_MainDoc::Record {
    Kit_SmartPtr<Kit_Component> root;
    Kit_tab<Kit_SmartPtr<Kit_Component>> components;
    Kit_tab<Kit_SmartPtr<Kit_NodeConnector>> connectors;
};

Kit_MainDoc::Kit_MainDoc() : m_record(new Record)
{
    // The null entry takes index 0, so the first component created gets id 1 and 0 can mean no
    // component.
    m_record->components.push_back(Kit_SmartPtr<Kit_Component>());
}

// Defined here, where Record is complete, because unique_ptr needs the full type to delete it.
Kit_MainDoc::~Kit_MainDoc() = default;

Kit_SmartPtr<Kit_MainDoc> Kit_MainDoc::Create()
{
    if (!Kit_API::IsStarted()) return {};
    return Kit_SmartPtr<Kit_MainDoc>(new Kit_MainDoc);
}

Kit_MainDoc* Kit_MainDoc::CheckedCast(Kit_Object* object)
{
    return Kit_CheckedCastTo<Kit_MainDoc>(object);
}

bool Kit_MainDoc::IsKindOf(const int& classId) const
{
    return classId == kClassId || classId == Kit_Object::kClassId;
}

// Replaces any earlier root. The component should already come from a factory if GetComponent is
// to find it.
void Kit_MainDoc::SetRootComponent(const Kit_SmartPtr<Kit_Component>& root)
{
    m_record->root = root;
}

Kit_SmartPtr<Kit_Component> Kit_MainDoc::GetRootComponent() const { return m_record->root; }

int Kit_MainDoc::GetNumComponents() const { return static_cast<int>(m_record->components.size()); }

Kit_SmartPtr<Kit_Component> Kit_MainDoc::GetComponent(int index) const
{
    // Index 0 passes this test but yields the null entry, so callers see the same empty result as
    // for an index outside the table. With three components the size is 4 and the useful ids are 1
    // to 3.
    if (index < 0 || index >= GetNumComponents()) return {};
    return m_record->components[index];
}

Kit_SmartPtr<Kit_Component> Kit_MainDoc::Append(Kit_Component* component)
{
    // Wrapped before the table grows, so the new component has an owner throughout.
    Kit_SmartPtr<Kit_Component> held(component);
    m_record->components.push_back(held);
    return held;
}

Kit_SmartPtr<Kit_Component> Kit_MainDoc::CreatePrototypeComponent(const Kit_string& fullPathName,
                                                                  const Kit_string& name,
                                                                  int32_t readerSlot)
{
    if (!Kit_API::IsStarted()) return {};
    // GetNumComponents is evaluated before Append pushes, so it is the index the component will
    // land on: in a fresh document the size is 1, the id is 1 and the slot is 1.
    return Append(new Kit_Component(GetNumComponents(), kitComponentPrototype, name, fullPathName,
                                    Kit_string(), Kit_transfo(), readerSlot));
}

Kit_SmartPtr<Kit_Component> Kit_MainDoc::CreateInstanceComponent(
    const Kit_SmartPtr<Kit_Component>& prototype, const Kit_string& instanceName,
    const Kit_transfo& placement)
{
    if (!Kit_API::IsStarted() || !prototype) return {};
    // Name, path and reader slot are taken from the prototype; only the instance name and the
    // placement are the instance's own.
    Kit_SmartPtr<Kit_Component> instance = Append(new Kit_Component(
        GetNumComponents(), kitComponentInstance, prototype->GetName(),
        prototype->GetFullPathName(), instanceName, placement, prototype->GetReaderSlot()));
    // GetNodeConnectorsOfComponent relies on this link when it reads an instance's child 0 as its
    // prototype.
    instance->AppendPrototype(prototype);
    return instance;
}

Kit_SmartPtr<Kit_Component> Kit_MainDoc::CreateContainerComponent(const Kit_string& fullPathName,
                                                                  const Kit_string& name,
                                                                  const Kit_string& instanceName,
                                                                  const Kit_transfo& placement,
                                                                  int32_t readerSlot)
{
    if (!Kit_API::IsStarted()) return {};
    return Append(new Kit_Component(GetNumComponents(), kitComponentContainer, name, fullPathName,
                                    instanceName, placement, readerSlot));
}

void Kit_MainDoc::AddNodeConnector(const Kit_SmartPtr<Kit_NodeConnector>& connector)
{
    if (connector) m_record->connectors.push_back(connector);
}

int Kit_MainDoc::GetNumNodeConnectors() const
{
    return static_cast<int>(m_record->connectors.size());
}

Kit_ErrorStatus Kit_MainDoc::NewNodeConnector(Kit_SmartPtr<Kit_NodeConnector>& connector,
                                              int32_t type, int32_t value)
{
    connector = Kit_NodeConnector::Create();
    // Connector indexes start at 1 and are taken before the connector is added: with two in the
    // list, the new one gets 3.
    connector->SetIndex(GetNumNodeConnectors() + 1);
    connector->SetType(type);
    connector->SetTag(value);
    AddNodeConnector(connector);
    return kitNoError;
}

Kit_ErrorStatus Kit_MainDoc::CreateNodeConnector(Kit_SmartPtr<Kit_NodeConnector>& connector,
                                                 int32_t value)
{
    return NewNodeConnector(connector, 1, value);
}

Kit_ErrorStatus Kit_MainDoc::CreateNodeConnectorType2(Kit_SmartPtr<Kit_NodeConnector>& connector,
                                                      int32_t value)
{
    return NewNodeConnector(connector, 2, value);
}

Kit_ErrorStatus Kit_MainDoc::CreateNodeConnectorType3(Kit_SmartPtr<Kit_NodeConnector>& connector,
                                                      int32_t value)
{
    return NewNodeConnector(connector, 3, value);
}

Kit_ErrorStatus Kit_MainDoc::GetNodeConnectorsByValue(Kit_tab<Kit_SmartPtr<Kit_NodeConnector>>& out,
                                                      int32_t value) const
{
    out.clear();
    for (const auto& connector : m_record->connectors)
        if (value == 0 || connector->GetTag() == value) out.push_back(connector);
    return kitNoError;
}

Kit_ErrorStatus Kit_MainDoc::GetNodeConnectorsOfComponent(
    int32_t componentId, Kit_tab<Kit_SmartPtr<Kit_NodeConnector>>& out, int32_t filterValue) const
{
    out.clear();
    // Only an empty connector list is an error; when connectors exist but none match, the result
    // is kitNoError with an empty list.
    if (m_record->connectors.size() == 0) return kitErrorNullPointer;
    for (const auto& connector : m_record->connectors) {
        const int32_t nodeId = connector->GetNodeId();
        const Kit_SmartPtr<Kit_Component> target = GetComponent(nodeId);
        // Connectors with node id 0, or with an id outside the table, point to no component and
        // are skipped.
        if (nodeId == 0 || !target) continue;
        bool matches = target->GetId() == componentId;
        // If component 2 is an instance of prototype 1, a connector with node id 2 matches a query
        // for 2 directly and a query for 1 through child 0. Only this one level is followed.
        if (!matches && target->GetKind() == kitComponentInstance) {
            const Kit_SmartPtr<Kit_Component> prototype = target->GetChild(0);
            matches = prototype && prototype->GetId() == componentId;
        }
        if (matches && (filterValue == 0 || connector->GetTag() == filterValue))
            out.push_back(connector);
    }
    return kitNoError;
}

void Kit_MainDoc::ReleaseComponents()
{
    auto& components = m_record->components;
    for (auto& component : components) component.Clear();
    components.clear();
    // Restores the null entry, so the next component again gets id 1. Connectors are kept, and
    // their node ids then refer to whatever fills those slots next.
    components.push_back(Kit_SmartPtr<Kit_Component>());
    // The root holds its own reference, so clearing the table alone would keep that component
    // alive.
    m_record->root.Clear();
}

void Kit_MainDoc::ReleaseNodeConnectors()
{
    for (auto& connector : m_record->connectors) connector.Clear();
    m_record->connectors.clear();
}
