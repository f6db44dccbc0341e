/*
 * Reads the data behind a tree node on demand. Each request is looked up in a rule table that says
 * which node types may hold the data, which reader call fetches it and which class the answer must
 * have. ReadData checks the node, finds the session's current reader, makes the call and checks
 * the answer; the typed getters cast what it returns. GetFeatureType goes through the same node
 * and reader checks but asks only for a code.
 */
#include "kit/model/kit_node.h"

#include "kit/base/kit_class_id.h"
#include "kit/base/kit_layers.h"
#include "kit/base/kit_val.h"
#include "kit/model/kit_api.h"
#include "kit/model/kit_axis_system.h"
#include "kit/model/kit_metadata.h"
#include "kit/model/kit_reader.h"

namespace {

struct DataRule {
    Kit_NodeData data;
    int32_t nodeTypes[2];  // 0: no second type
    bool isEntity;         // read through ReadNodeEntity, else ReadNodeObject
    int expectedClassId;
};

// One node can serve several requests: a body node passes for Body, for Mesh and, with a feature
// id in its information, for Feature.
constexpr DataRule kRules[] = {
    {Kit_NodeData::Body, {kitNodeBody, 0}, true, kitClassBody},
    {Kit_NodeData::Mesh, {kitNodeBody, kitNodeMesh}, true, kitClassMesh},
    {Kit_NodeData::AnnotationSet, {kitNodeAnnotationSet, 0}, true, kitClassFdtAnnotationSet},
    {Kit_NodeData::MetaData, {kitNodeMetaData, 0}, false, kitClassMetaData},
    // An axis system is taken as any object.
    {Kit_NodeData::AxisSystem, {kitNodeAxisSystem, 0}, false, kitClassObject},
    {Kit_NodeData::LayerInfosSet, {kitNodeLayerInfosSet, 0}, false, kitClassLayerInfosSet},
    {Kit_NodeData::Feature, {kitNodeBody, kitNodeGroup}, false, kitClassFeat},
    {Kit_NodeData::Drawing, {kitNodeDrawing, 0}, true, kitClassDrawing},
};

// A value without a row falls back to the Body rule, so a new Kit_NodeData needs its own row.
const DataRule& rule_of(Kit_NodeData data)
{
    for (const DataRule& rule : kRules)
        if (rule.data == data) return rule;
    return kRules[0];
}

// Puts the node type back however the reader leaves, exceptions included.
class NodeTypeScope {
public:
    // The old type is saved in the initialiser list, before the body overwrites it through the
    // reference.
    NodeTypeScope(int32_t& type, int32_t temporary) : m_type(type), m_saved(type)
    {
        m_type = temporary;
    }
    ~NodeTypeScope() { m_type = m_saved; }
    NodeTypeScope(const NodeTypeScope&) = delete;
    NodeTypeScope& operator=(const NodeTypeScope&) = delete;

private:
    int32_t& m_type;
    int32_t m_saved;
};

// Whether a node of this type, with this information, can hold the data.
bool holds(Kit_Node& node, const DataRule& rule)
{
    const int32_t type = node.GetNodeType();
    // The test for 0 keeps a node of type 0 from matching an unused second slot.
    if (type != rule.nodeTypes[0] && (rule.nodeTypes[1] == 0 || type != rule.nodeTypes[1]))
        return false;
    if (rule.data != Kit_NodeData::Feature) return true;
    Kit_Val featureId;
    const Kit_SmartPtr<Kit_Info> info = node.GetInfo();
    // For a feature the type is not enough: the node must also have information in which
    // Kit_FeatureID is found, which a result of 0 signals.
    return info && info->GetValue(Kit_string("Kit_FeatureID"), featureId) == 0;
}

Kit_Reader* current_reader()
{
    Kit_API* api = Kit_API::GetInstance();
    return api ? api->GetCurrentReader() : nullptr;
}

}  // namespace

Kit_Node::Kit_Node(int32_t id, const Kit_string& name, int32_t nodeType, int32_t dataId)
    : Kit_DocElement(id, name), m_nodeType(nodeType), m_dataId(dataId)
{
}

Kit_Node::~Kit_Node() = default;

Kit_Node* Kit_Node::CheckedCast(Kit_Object* object) { return Kit_CheckedCastTo<Kit_Node>(object); }

bool Kit_Node::IsKindOf(const int& classId) const
{
    return classId == kClassId || Kit_DocElement::IsKindOf(classId);
}

Kit_SmartPtr<Kit_Object> Kit_Node::ReadData(Kit_NodeData data)
{
    const DataRule& rule = rule_of(data);
    if (!holds(*this, rule)) return {};
    Kit_Reader* reader = current_reader();
    if (!reader) return {};

    Kit_SmartPtr<Kit_Object> result;
    if (data == Kit_NodeData::Mesh) {
        // ReadNodeEntity gets only the node and the result, so for a body node the type is what
        // tells a mesh request from a body request. The scope ends before the class check, with
        // the old type back in place.
        NodeTypeScope asMesh(m_nodeType, kitNodeMesh);
        reader->ReadNodeEntity(*this, result);
    } else if (rule.isEntity) {
        reader->ReadNodeEntity(*this, result);
    } else {
        reader->ReadNodeObject(*this, result);
    }
    if (!result || !result->IsKindOf(rule.expectedClassId)) return {};
    return result;
}

int Kit_Node::GetFeatureType()
{
    if (!holds(*this, rule_of(Kit_NodeData::Feature))) return 0;
    Kit_Reader* reader = current_reader();
    return reader ? reader->ReadNodeFeatureType(*this) : 0;
}

Kit_SmartPtr<Kit_MetaData> Kit_Node::GetNodeMetaData()
{
    return Kit_SmartPtr<Kit_MetaData>::CheckedCast(ReadData(Kit_NodeData::MetaData));
}

Kit_SmartPtr<Kit_AxisSystem> Kit_Node::GetAxisSystem()
{
    // The rule for an axis system accepts any Kit_Object, so the cast here is what decides the
    // class.
    return Kit_SmartPtr<Kit_AxisSystem>::CheckedCast(ReadData(Kit_NodeData::AxisSystem));
}

Kit_SmartPtr<Kit_LayerInfosSet> Kit_Node::GetLayerInfosSet()
{
    return Kit_SmartPtr<Kit_LayerInfosSet>::CheckedCast(ReadData(Kit_NodeData::LayerInfosSet));
}
