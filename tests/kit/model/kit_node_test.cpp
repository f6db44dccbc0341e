/*
 * Checks how a node hands out its data: a getter looks at the node's type, asks the current
 * reader, and casts the answer to the class wanted, giving null when any of these steps does not
 * fit. The fixture opens a document and sets what the scripted reader will answer through
 * entityAnswer and objectAnswer. The reader's calls are logged, and the tests count the entries to
 * tell a getter that asked and got the wrong class from one that refused without asking.
 */
#include "kit/model/kit_node.h"

#include <gtest/gtest.h>

#include "kit/base/kit_exception.h"
#include "kit/base/kit_layers.h"
#include "kit/base/kit_val.h"
#include "kit/model/kit_axis_system.h"
#include "kit/model/kit_body.h"
#include "kit/model/kit_component.h"
#include "kit/model/kit_main_doc.h"
#include "kit/model/kit_mesh.h"
#include "kit/model/kit_metadata.h"
#include "model_fixture.h"

namespace {

// Stand-ins for the data classes of later layers, answering their class ids.
template <int Id>
class FakeData : public Kit_Object {
public:
    static constexpr int kClassId = Id;
    // Gives null when the object answers to another class id, which is how one fake is told from
    // another in the tests below.
    static FakeData* CheckedCast(Kit_Object* object) { return Kit_CheckedCastTo<FakeData>(object); }
    bool IsKindOf(const int& classId) const override
    {
        // Answers to its own id and to those of the base class, so each fake can still be handled
        // as a plain Kit_Object.
        return classId == Id || Kit_Object::IsKindOf(classId);
    }
};
using FakeBody = FakeData<4001>;
using FakeMesh = FakeData<1013>;
using FakeAnnotationSet = FakeData<913>;
using FakeFeature = FakeData<10001>;

class NodeTest : public SessionTest {
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        ASSERT_EQ(m_api->OpenDocument(V5File(), m_doc), kitNoError);
        m_part = m_doc->GetRootComponent();
        ASSERT_EQ(m_api->ReadComponent(m_part, m_root), kitNoError);
        // Drops what opening and reading have logged, so that each test sees only the calls it
        // causes itself.
        m_log->calls.clear();
    }
    void TearDown() override
    {
        // The node, the component and the document are let go before the base class takes the
        // session down.
        m_doc.Clear();
        m_part.Clear();
        m_root.Clear();
        SessionTest::TearDown();
    }
    // Makes a node by hand, outside the document's tree, so a test can try any node type whether
    // or not the opened file has one.
    Kit_SmartPtr<Kit_Node> Node(int32_t type)
    {
        return Kit_SmartPtr<Kit_Node>(new Kit_Node(50, Kit_string("n"), type, 7));
    }

    Kit_SmartPtr<Kit_MainDoc> m_doc;
    Kit_SmartPtr<Kit_Component> m_part;
    Kit_SmartPtr<Kit_Node> m_root;
};

TEST_F(NodeTest, DataIsReadOnDemandEveryTime)
{
    m_reader->entityAnswer = Kit_SmartPtr<Kit_Object>(new FakeBody);
    const auto body = m_part->GetNode(2);
    ASSERT_EQ(body->GetNodeType(), kitNodeBody);
    EXPECT_EQ(body->GetBody<FakeBody>(), m_reader->entityAnswer);
    EXPECT_EQ(body->GetBody<FakeBody>(), m_reader->entityAnswer);
    // Two gets leave two entries: the node does not keep the answer, so a caller that needs the
    // data twice should hold on to the pointer.
    EXPECT_EQ(m_log->calls, (std::vector<std::string>{"ReadNodeEntity 11", "ReadNodeEntity 11"}));
}

TEST_F(NodeTest, DefaultGettersGiveTheKitsBodiesAndMeshes)
{
    m_reader->entityAnswer = Kit_SmartPtr<Kit_Object>(Kit_Body::Create());
    EXPECT_EQ(m_part->GetNode(2)->GetBody(), m_reader->entityAnswer);
    EXPECT_TRUE(m_part->GetNode(2)->GetMesh().IsNull());  // a body is no mesh
    m_reader->entityAnswer = Kit_SmartPtr<Kit_Object>(Kit_mesh::Create(1, 0));
    // The same node now answers as a mesh, because the reader is asked afresh and its answer has
    // changed.
    EXPECT_EQ(m_part->GetNode(2)->GetMesh(), m_reader->entityAnswer);
    EXPECT_TRUE(m_part->GetNode(2)->GetBody().IsNull());
}

TEST_F(NodeTest, GettersAskOnlyForTheirNodeTypes)
{
    m_reader->entityAnswer = Kit_SmartPtr<Kit_Object>(new FakeAnnotationSet);
    EXPECT_TRUE(Node(kitNodeAnnotationSet)->GetAnnotationSet<FakeAnnotationSet>());
    // The reader would still answer with an annotation set; the node's type alone makes this null.
    EXPECT_TRUE(Node(kitNodeBody)->GetAnnotationSet<FakeAnnotationSet>().IsNull());
    m_reader->objectAnswer =
        Kit_MetaData::CreateProperty(Kit_string("STRING"), Kit_string("t"), Kit_string("v"));
    EXPECT_TRUE(Node(kitNodeMetaData)->GetNodeMetaData());
    EXPECT_TRUE(Node(kitNodeAxisSystem)->GetNodeMetaData().IsNull());
    m_reader->objectAnswer = Kit_LayerInfosSet::create(4);
    EXPECT_TRUE(Node(kitNodeLayerInfosSet)->GetLayerInfosSet());
    m_reader->objectAnswer = Kit_AxisSystem::Create();
    EXPECT_TRUE(Node(kitNodeAxisSystem)->GetAxisSystem());
    // The reader is holding an axis system ready, so each null here comes from the node type.
    for (int32_t type : {kitNodeFdt, kitNodeDrawing, kitNodeKinematics, kitNodeGroup})
        EXPECT_TRUE(Node(type)->GetAxisSystem().IsNull()) << type;
    // One call for each of the four getters used on a matching type; the six refusals left no
    // entry, so they never reached the reader.
    EXPECT_EQ(m_log->calls.size(), 4u);
}

TEST_F(NodeTest, AnswerOfAnotherClassGivesNull)
{
    // The node type fits here, so the reader is asked, and it is the cast of its answer that gives
    // null.
    m_reader->entityAnswer = Kit_SmartPtr<Kit_Object>(new FakeMesh);
    EXPECT_TRUE(Node(kitNodeBody)->GetBody<FakeBody>().IsNull());
    m_reader->objectAnswer = Kit_AxisSystem::Create();
    EXPECT_TRUE(Node(kitNodeMetaData)->GetNodeMetaData().IsNull());
    m_reader->objectAnswer = Kit_SmartPtr<Kit_Object>(new FakeBody);
    EXPECT_TRUE(Node(kitNodeAxisSystem)->GetAxisSystem().IsNull());
}

TEST_F(NodeTest, BodyNodeIsReadAsMeshWithTheTypeRestored)
{
    m_reader->entityAnswer = Kit_SmartPtr<Kit_Object>(new FakeMesh);
    const auto body = Node(kitNodeBody);
    // For a body node GetMesh switches the node's type to mesh while the reader runs and puts it
    // back afterwards. The log holds the type the reader saw, the node the type that callers see.
    EXPECT_TRUE(body->GetMesh<FakeMesh>());
    EXPECT_EQ(m_log->lastNodeType, kitNodeMesh);
    EXPECT_EQ(body->GetNodeType(), kitNodeBody);
    EXPECT_TRUE(Node(kitNodeMesh)->GetMesh<FakeMesh>());
    EXPECT_TRUE(Node(kitNodeMetaData)->GetMesh<FakeMesh>().IsNull());
}

TEST_F(NodeTest, TypeIsRestoredWhenTheReaderThrows)
{
    m_reader->throwOnNodeData = true;
    const auto body = Node(kitNodeBody);
    // The exception passes through GetMesh, so the type must be put back while it unwinds too;
    // otherwise the node would stay a mesh for good.
    EXPECT_THROW(body->GetMesh<FakeMesh>(), Kit_Exception);
    EXPECT_EQ(body->GetNodeType(), kitNodeBody);
}

TEST_F(NodeTest, FeatureNeedsItsIdAttribute)
{
    m_reader->objectAnswer = Kit_SmartPtr<Kit_Object>(new FakeFeature);
    const auto body = Node(kitNodeBody);
    EXPECT_TRUE(body->GetFeature<FakeFeature>().IsNull());
    // Without the attribute there is no id to ask for, and the reader is left alone.
    EXPECT_TRUE(m_log->calls.empty());
    body->GetInfo()->SetValue(Kit_string("Kit_FeatureID"), Kit_Val(12));
    EXPECT_TRUE(body->GetFeature<FakeFeature>());
    const auto group = Node(kitNodeGroup);
    group->GetInfo()->SetValue(Kit_string("Kit_FeatureID"), Kit_Val(3));
    EXPECT_TRUE(group->GetFeature<FakeFeature>());
    const auto mesh = Node(kitNodeMesh);
    mesh->GetInfo()->SetValue(Kit_string("Kit_FeatureID"), Kit_Val(3));
    // A mesh node gives no feature even with the attribute set: both the type and the attribute
    // have to fit.
    EXPECT_TRUE(mesh->GetFeature<FakeFeature>().IsNull());
    // The two calls are those of the body and the group.
    EXPECT_EQ(m_log->calls.size(), 2u);
}

// A reader that cannot tell a feature's type without building it says -1 (the
// default); a node that holds no feature says 0 without asking the reader.
TEST_F(NodeTest, FeatureTypeAskedOnlyOfNodesWithAFeature)
{
    const auto body = Node(kitNodeBody);
    EXPECT_EQ(body->GetFeatureType(), 0);
    body->GetInfo()->SetValue(Kit_string("Kit_FeatureID"), Kit_Val(12));
    EXPECT_EQ(body->GetFeatureType(), -1);
    const auto mesh = Node(kitNodeMesh);
    mesh->GetInfo()->SetValue(Kit_string("Kit_FeatureID"), Kit_Val(12));
    // The attribute is there, but a mesh node holds no feature, so the answer is 0 and not the
    // reader's -1.
    EXPECT_EQ(mesh->GetFeatureType(), 0);
    EXPECT_TRUE(m_log->calls.empty());
    Kit_API::EndAPI(m_api);
    // With the session ended there is no reader to ask, so the same body that gave -1 now gives 0.
    EXPECT_EQ(body->GetFeatureType(), 0);
}

TEST_F(NodeTest, NoReaderNoData)
{
    m_reader->entityAnswer = Kit_SmartPtr<Kit_Object>(new FakeBody);
    // Ending a component whose slot is empty leaves no current reader.
    Kit_SmartPtr<Kit_Component> unread =
        m_doc->CreatePrototypeComponent(Kit_string("q"), Kit_string("q"), 5);
    m_api->EndComponent(unread);
    // entityAnswer is still set, so null shows that the node found no reader to ask.
    EXPECT_TRUE(Node(kitNodeBody)->GetBody<FakeBody>().IsNull());
    Kit_API::EndAPI(m_api);
    EXPECT_TRUE(Node(kitNodeBody)->GetBody<FakeBody>().IsNull());
}

TEST_F(NodeTest, ClassIds)
{
    // Nodes (4017) and components (4018) both answer to 4016 but not to each other's id, and the
    // document (4015) stands outside 4016.
    const auto node = Node(kitNodeBody);
    EXPECT_TRUE(node->IsKindOf(4017));
    EXPECT_TRUE(node->IsKindOf(4016));
    EXPECT_TRUE(node->IsKindOf(1000));
    EXPECT_FALSE(node->IsKindOf(4018));
    EXPECT_TRUE(m_part->IsKindOf(4018));
    EXPECT_TRUE(m_part->IsKindOf(4016));
    EXPECT_FALSE(m_part->IsKindOf(4017));
    EXPECT_TRUE(m_doc->IsKindOf(4015));
    EXPECT_FALSE(m_doc->IsKindOf(4016));
}

}  // namespace
