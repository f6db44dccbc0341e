/*
 * Keeps one component's state in a private record: its identity and placement, set at
 * construction, a table of nodes, and data sets built on demand. The typed Create calls all go
 * through CreateNode, which numbers a node by its position in the table, so nodes are appended one
 * at a time or dropped all together. The data set calls first make sure that the set they write
 * into exists, so callers need no set-up step.
 */
#include "kit/model/kit_component.h"

#include "kit/base/kit_tab.h"
#include "kit/model/kit_api.h"
#include "kit/model/kit_data_set.h"
#include "kit/model/kit_node.h"

struct Kit_Component::Record {
    int32_t readerSlot = 0;
    int32_t kind = kitComponentInstance;
    Kit_tab<Kit_SmartPtr<Kit_Node>> nodes;
    Kit_string instanceName;
    Kit_string fullPathName;
    Kit_transfo placement;
    double unitScale = 1.0;
    Kit_string fileRelease;
    Kit_SmartPtr<Kit_GlobalDataSet> dataSets;
};

Kit_Component::Kit_Component(int32_t id, int32_t kind, const Kit_string& name,
                             const Kit_string& fullPathName, const Kit_string& instanceName,
                             const Kit_transfo& placement, int32_t readerSlot)
    : Kit_DocElement(id, name), m_record(new Record)
{
    // Takes index 0, so the first node created gets id 1.
    m_record->nodes.push_back(Kit_SmartPtr<Kit_Node>());
    m_record->kind = kind;
    m_record->fullPathName = fullPathName;
    m_record->instanceName = instanceName;
    m_record->placement = placement;
    m_record->readerSlot = readerSlot;
}

// Defaulted here, where Record is a complete type: the header only declares it, and unique_ptr
// cannot delete an incomplete type.
Kit_Component::~Kit_Component() = default;

Kit_Component* Kit_Component::CheckedCast(Kit_Object* object)
{
    return Kit_CheckedCastTo<Kit_Component>(object);
}

bool Kit_Component::IsKindOf(const int& classId) const
{
    return classId == kClassId || Kit_DocElement::IsKindOf(classId);
}

int32_t Kit_Component::GetKind() const { return m_record->kind; }

int32_t Kit_Component::GetReaderSlot() const { return m_record->readerSlot; }

Kit_string Kit_Component::GetFullPathName() const { return m_record->fullPathName; }

Kit_string Kit_Component::GetInstanceName() const { return m_record->instanceName; }

Kit_transfo Kit_Component::GetTransfo() const { return m_record->placement; }

double Kit_Component::GetUnitScale() const { return m_record->unitScale; }

Kit_string Kit_Component::GetFileRelease() const { return m_record->fileRelease; }

void Kit_Component::SetFileRelease(const Kit_string& release) { m_record->fileRelease = release; }

Kit_SmartPtr<Kit_Component> Kit_Component::GetChild(int index) const
{
    // The call is qualified because this class hides the base's GetChild; an unqualified call
    // would find this method again and recurse.
    return Kit_SmartPtr<Kit_Component>::CheckedCast(Kit_DocElement::GetChild(index));
}

int Kit_Component::GetNumNodes() const { return static_cast<int>(m_record->nodes.size()); }

Kit_SmartPtr<Kit_Node> Kit_Component::GetNode(int index) const
{
    // Index 0 passes this test and yields the null entry, so id 0, a negative id and one past the
    // end all give null. With two nodes the table size is 3 and the usable ids are 1 and 2.
    if (index < 0 || index >= GetNumNodes()) return {};
    return m_record->nodes[index];
}

Kit_SmartPtr<Kit_Node> Kit_Component::CreateNode(const Kit_string& name, int32_t type,
                                                 int32_t dataId)
{
    // Tested before anything is built, so a refused call leaves the table and its numbering as
    // they were.
    if (!Kit_API::IsStarted()) return {};
    // The id is the table size before the append. With the null entry and two nodes the size is 3,
    // so the new node gets id 3 and lands at index 3; nothing may be appended between these two
    // steps.
    Kit_SmartPtr<Kit_Node> node(new Kit_Node(GetNumNodes(), name, type, dataId));
    m_record->nodes.push_back(node);
    return node;
}

Kit_SmartPtr<Kit_Node> Kit_Component::CreateBodyNode(const Kit_string& name, int32_t dataId)
{
    return CreateNode(name, kitNodeBody, dataId);
}

Kit_SmartPtr<Kit_Node> Kit_Component::CreateMeshNode(const Kit_string& name, int32_t dataId)
{
    return CreateNode(name, kitNodeMesh, dataId);
}

Kit_SmartPtr<Kit_Node> Kit_Component::CreateAnnotationSetNode(const Kit_string& name,
                                                              int32_t dataId)
{
    return CreateNode(name, kitNodeAnnotationSet, dataId);
}

Kit_SmartPtr<Kit_Node> Kit_Component::CreateFdtNode(const Kit_string& name, int32_t dataId)
{
    return CreateNode(name, kitNodeFdt, dataId);
}

Kit_SmartPtr<Kit_Node> Kit_Component::CreateDrawingNode(const Kit_string& name, int32_t dataId)
{
    return CreateNode(name, kitNodeDrawing, dataId);
}

Kit_SmartPtr<Kit_Node> Kit_Component::CreateKinematicsNode(const Kit_string& name, int32_t dataId)
{
    return CreateNode(name, kitNodeKinematics, dataId);
}

Kit_SmartPtr<Kit_Node> Kit_Component::CreateAxisSystemNode(const Kit_string& name, int32_t dataId)
{
    return CreateNode(name, kitNodeAxisSystem, dataId);
}

Kit_SmartPtr<Kit_Node> Kit_Component::CreateLayerInfosSetNode(const Kit_string& name,
                                                              int32_t dataId)
{
    return CreateNode(name, kitNodeLayerInfosSet, dataId);
}

Kit_SmartPtr<Kit_Node> Kit_Component::CreateMetaDataNode(const Kit_string& name, int32_t dataId)
{
    return CreateNode(name, kitNodeMetaData, dataId);
}

Kit_SmartPtr<Kit_Node> Kit_Component::CreateGroupNode(const Kit_string& name)
{
    // A group takes no data id from the caller; 0 is passed in its place.
    return CreateNode(name, kitNodeGroup, 0);
}

void Kit_Component::ClearNodes()
{
    auto& nodes = m_record->nodes;
    for (auto& node : nodes) node.Clear();
    nodes.clear();
    // Without this entry the next node would get id 0. Numbering restarts at 1, so an id kept from
    // before the call may later name a different node.
    nodes.push_back(Kit_SmartPtr<Kit_Node>());
}

// Null until one of the calls below has created the set.
Kit_SmartPtr<Kit_GlobalDataSet> Kit_Component::GetGlobalDataSet() const
{
    return m_record->dataSets;
}

void Kit_Component::EnsureGlobalDataSet()
{
    // An existing set is kept, so repeated calls lose nothing already stored in it.
    if (!m_record->dataSets) m_record->dataSets = Kit_GlobalDataSet::Create();
}

void Kit_Component::EnsureFdtDataSet()
{
    // Must come first: the next line dereferences the global set.
    EnsureGlobalDataSet();
    if (!m_record->dataSets->GetFdtDataSet())
        m_record->dataSets->SetFdtDataSet(Kit_FdtDataSet::Create());
}

void Kit_Component::SetSelectionDataSet(const Kit_SmartPtr<Kit_SelectionDataSet>& dataSet)
{
    EnsureGlobalDataSet();
    m_record->dataSets->SetSelectionDataSet(dataSet);
}

void Kit_Component::SetPublicationDataSet(const Kit_SmartPtr<Kit_PublicationDataSet>& dataSet)
{
    EnsureGlobalDataSet();
    m_record->dataSets->SetPublicationDataSet(dataSet);
}

void Kit_Component::AddToFdtDataSet(const Kit_SmartPtr<Kit_Object>& element)
{
    // Creates both levels if needed, so the chained call below has a set to work on.
    EnsureFdtDataSet();
    m_record->dataSets->GetFdtDataSet()->FindOrAddElement(element);
}

void Kit_Component::AppendPrototype(const Kit_SmartPtr<Kit_Component>& prototype)
{
    AppendChild(prototype);
}
