#pragma once
// Kit_Component: a prototype (a file of its own), an instance (a placed use
// of a prototype, which is its only child) or a container. A prototype, once
// read, holds the table of its nodes; entry 0 is null so that a node's id is
// its index.

#include <cstdint>
#include <memory>

#include "kit/base/kit_transfo.h"
#include "kit/model/kit_doc_element.h"

class Kit_GlobalDataSet;
class Kit_Node;
class Kit_SelectionDataSet;
class Kit_PublicationDataSet;

enum Kit_ComponentKind : int32_t {
    kitComponentInstance = 0,
    kitComponentPrototype = 1,
    kitComponentContainer = 2,
};

class Kit_Component : public Kit_DocElement {
public:
    static constexpr int kClassId = 4018;

    Kit_Component(int32_t id, int32_t kind, const Kit_string& name, const Kit_string& fullPathName,
                  const Kit_string& instanceName, const Kit_transfo& placement, int32_t readerSlot);
    ~Kit_Component() override;

    static Kit_Component* CheckedCast(Kit_Object* object);
    bool IsKindOf(const int& classId) const override;

    int32_t GetKind() const;
    int32_t GetReaderSlot() const;
    Kit_string GetFullPathName() const;
    Kit_string GetInstanceName() const;
    Kit_transfo GetTransfo() const;
    double GetUnitScale() const;
    Kit_string GetFileRelease() const;
    void SetFileRelease(const Kit_string& release);

    // Child `index` when it is a component, else null.
    Kit_SmartPtr<Kit_Component> GetChild(int index) const;

    // The node table's size, its null entry 0 included.
    int GetNumNodes() const;
    Kit_SmartPtr<Kit_Node> GetNode(int index) const;
    // Each appends a node of its type (null without a started session).
    Kit_SmartPtr<Kit_Node> CreateBodyNode(const Kit_string& name, int32_t dataId);
    Kit_SmartPtr<Kit_Node> CreateMeshNode(const Kit_string& name, int32_t dataId);
    Kit_SmartPtr<Kit_Node> CreateAnnotationSetNode(const Kit_string& name, int32_t dataId);
    Kit_SmartPtr<Kit_Node> CreateFdtNode(const Kit_string& name, int32_t dataId);
    Kit_SmartPtr<Kit_Node> CreateDrawingNode(const Kit_string& name, int32_t dataId);
    Kit_SmartPtr<Kit_Node> CreateKinematicsNode(const Kit_string& name, int32_t dataId);
    Kit_SmartPtr<Kit_Node> CreateAxisSystemNode(const Kit_string& name, int32_t dataId);
    Kit_SmartPtr<Kit_Node> CreateLayerInfosSetNode(const Kit_string& name, int32_t dataId);
    Kit_SmartPtr<Kit_Node> CreateMetaDataNode(const Kit_string& name, int32_t dataId);
    Kit_SmartPtr<Kit_Node> CreateGroupNode(const Kit_string& name);
    // Releases every node; the table is back to its null entry.
    void ClearNodes();

    Kit_SmartPtr<Kit_GlobalDataSet> GetGlobalDataSet() const;
    void EnsureGlobalDataSet();
    void EnsureFdtDataSet();
    void SetSelectionDataSet(const Kit_SmartPtr<Kit_SelectionDataSet>& dataSet);
    void SetPublicationDataSet(const Kit_SmartPtr<Kit_PublicationDataSet>& dataSet);
    // Adds the element to the FDT data set unless it holds it already.
    void AddToFdtDataSet(const Kit_SmartPtr<Kit_Object>& element);

private:
    friend class Kit_MainDoc;
    Kit_SmartPtr<Kit_Node> CreateNode(const Kit_string& name, int32_t type, int32_t dataId);
    void AppendPrototype(const Kit_SmartPtr<Kit_Component>& prototype);

    struct Record;
    std::unique_ptr<Record> m_record;
};
