#pragma once
// Kit_Node: one node of a component's content tree. It names the kind of its
// data and the id under which the reader finds it; the data itself is read on
// demand through the session's current reader and never kept in the node.

#include <cstdint>

#include "kit/model/kit_doc_element.h"

class Kit_AxisSystem;
class Kit_Body;
class Kit_Drawing;
class Kit_FdtAnnotationSet;
class Kit_LayerInfosSet;
class Kit_MetaData;
class Kit_feat;
class Kit_mesh;

enum Kit_NodeType : int32_t {
    kitNodeBody = 1,
    kitNodeMesh = 2,
    kitNodeAnnotationSet = 3,
    kitNodeFdt = 4,
    kitNodeDrawing = 5,
    kitNodeKinematics = 6,
    kitNodeAxisSystem = 7,
    kitNodeLayerInfosSet = 8,
    kitNodeMetaData = 9,
    kitNodeGroup = 10,
};

// The data a node getter asks for.
enum class Kit_NodeData {
    Body,
    Mesh,
    AnnotationSet,
    MetaData,
    AxisSystem,
    LayerInfosSet,
    Feature,
    Drawing
};

class Kit_Node : public Kit_DocElement {
public:
    static constexpr int kClassId = 4017;

    Kit_Node(int32_t id, const Kit_string& name, int32_t nodeType, int32_t dataId);
    ~Kit_Node() override;

    static Kit_Node* CheckedCast(Kit_Object* object);
    bool IsKindOf(const int& classId) const override;

    int32_t GetNodeType() const { return m_nodeType; }
    int32_t GetDataId() const { return m_dataId; }

    // The data classes of later layers are named by template parameter, so
    // that this header needs only their names.
    template <class T = Kit_Body>
    Kit_SmartPtr<T> GetBody()
    {
        return Kit_SmartPtr<T>::CheckedCast(ReadData(Kit_NodeData::Body));
    }
    // A body node is read as its tessellation.
    template <class T = Kit_mesh>
    Kit_SmartPtr<T> GetMesh()
    {
        return Kit_SmartPtr<T>::CheckedCast(ReadData(Kit_NodeData::Mesh));
    }
    template <class T = Kit_FdtAnnotationSet>
    Kit_SmartPtr<T> GetAnnotationSet()
    {
        return Kit_SmartPtr<T>::CheckedCast(ReadData(Kit_NodeData::AnnotationSet));
    }
    // A drawing node is read as its sheet.
    template <class T = Kit_Drawing>
    Kit_SmartPtr<T> GetDrawing()
    {
        return Kit_SmartPtr<T>::CheckedCast(ReadData(Kit_NodeData::Drawing));
    }
    template <class T = Kit_feat>
    Kit_SmartPtr<T> GetFeature()
    {
        return Kit_SmartPtr<T>::CheckedCast(ReadData(Kit_NodeData::Feature));
    }
    // The type code of the feature GetFeature would build, without building
    // it: 0 when the node has none, -1 when the reader cannot tell.
    int GetFeatureType();
    Kit_SmartPtr<Kit_MetaData> GetNodeMetaData();
    Kit_SmartPtr<Kit_AxisSystem> GetAxisSystem();
    Kit_SmartPtr<Kit_LayerInfosSet> GetLayerInfosSet();

    // Asks the current reader for the node's data when the node type allows
    // it; null when it does not, without a reader, or when the reader's
    // answer is not of the expected class.
    Kit_SmartPtr<Kit_Object> ReadData(Kit_NodeData data);

    // Appends a node (or any document element) of a derived class as a child.
    template <class T>
    void AddChildEntity(const Kit_SmartPtr<T>& child)
    {
        AddChild(Kit_SmartPtr<Kit_DocElement>::CheckedCast(child));
    }

private:
    int32_t m_nodeType;
    int32_t m_dataId;
};
