/*
 * Exercises a component that lives in a document: creating its nodes, reading its children and
 * filling the data sets that come into being on demand. The fixture makes a document and one
 * prototype component in it on top of a session, and the tests work on that component. Nodes can
 * be created only while the session lasts. Data set elements stay alive through the document's
 * objects, which a counter in the fixture observes.
 */
#include "kit/model/kit_component.h"

#include <gtest/gtest.h>

#include "kit/model/kit_data_set.h"
#include "kit/model/kit_main_doc.h"
#include "kit/model/kit_node.h"
#include "model_fixture.h"
#include "tests/kit/base/test_objects.h"

namespace {

class ComponentTest : public SessionTest {
protected:
    void SetUp() override
    {
        // The base class goes first, because node creation needs the session it provides.
        SessionTest::SetUp();
        m_doc = Kit_MainDoc::Create();
        m_part = m_doc->CreatePrototypeComponent(Kit_string("p"), Kit_string("p"), 0);
    }
    // Counts objects the document owns, so it must outlive the document: it is
    // declared before it and destroyed after it.
    int m_destroyed = 0;
    Kit_SmartPtr<Kit_MainDoc> m_doc;
    Kit_SmartPtr<Kit_Component> m_part;
};

TEST_F(ComponentTest, NodeIdsStartAtOneAfterANullEntry)
{
    // A new component already holds one entry, the null node at index 0, so a node's id can serve
    // directly as its index.
    EXPECT_EQ(m_part->GetNumNodes(), 1);
    EXPECT_TRUE(m_part->GetNode(0).IsNull());
    const Kit_string name("n");
    // Braced initializers are evaluated left to right, so the nodes are created in the listed
    // order and the running id below can match them.
    const struct {
        Kit_SmartPtr<Kit_Node> node;
        int32_t type;
    } cases[] = {
        {m_part->CreateBodyNode(name, 5), kitNodeBody},
        {m_part->CreateMeshNode(name, 5), kitNodeMesh},
        {m_part->CreateAnnotationSetNode(name, 5), kitNodeAnnotationSet},
        {m_part->CreateFdtNode(name, 5), kitNodeFdt},
        {m_part->CreateDrawingNode(name, 5), kitNodeDrawing},
        {m_part->CreateKinematicsNode(name, 5), kitNodeKinematics},
        {m_part->CreateAxisSystemNode(name, 5), kitNodeAxisSystem},
        {m_part->CreateLayerInfosSetNode(name, 5), kitNodeLayerInfosSet},
        {m_part->CreateMetaDataNode(name, 5), kitNodeMetaData},
        {m_part->CreateGroupNode(name), kitNodeGroup},
    };
    int32_t id = 1;
    for (const auto& c : cases) {
        EXPECT_EQ(c.node->GetId(), id) << c.type;
        EXPECT_EQ(c.node->GetNodeType(), c.type);
        // Group nodes are created without a data id and report 0.
        EXPECT_EQ(c.node->GetDataId(), c.type == kitNodeGroup ? 0 : 5);
        EXPECT_EQ(m_part->GetNode(id), c.node);
        ++id;
    }
    // Ten nodes plus the null entry. Clearing brings the count back to 1, not 0, because the null
    // entry stays.
    EXPECT_EQ(m_part->GetNumNodes(), 11);
    m_part->ClearNodes();
    EXPECT_EQ(m_part->GetNumNodes(), 1);
    // The table above is the only holder left, so the component has dropped its reference.
    EXPECT_EQ(cases[0].node->GetRefCount(), 1);
}

TEST_F(ComponentTest, NodesNeedASession)
{
    Kit_API::EndAPI(m_api);
    // A refused creation returns null and must not leave an entry behind.
    EXPECT_TRUE(m_part->CreateBodyNode(Kit_string("b"), 1).IsNull());
    EXPECT_EQ(m_part->GetNumNodes(), 1);
}

TEST_F(ComponentTest, ChildThatIsNoComponent)
{
    // A node is a Kit_DocElement but no Kit_Component. The component's GetChild() therefore gives
    // null for it, while the base class version still finds it. Index 1 is past the end and gives
    // null too.
    m_part->AddChild(Kit_SmartPtr<Kit_DocElement>(m_part->CreateGroupNode(Kit_string("g"))));
    EXPECT_TRUE(m_part->GetChild(0).IsNull());
    EXPECT_TRUE(m_part->Kit_DocElement::GetChild(0));
    EXPECT_TRUE(m_part->GetChild(1).IsNull());
}

TEST_F(ComponentTest, FileRelease)
{
    EXPECT_TRUE(m_part->GetFileRelease().IsNull());
    m_part->SetFileRelease(Kit_string("V5R21"));
    EXPECT_STREQ(m_part->GetFileRelease().c_str(), "V5R21");
}

TEST_F(ComponentTest, DataSetsAreMadeOnFirstUse)
{
    EXPECT_TRUE(m_part->GetGlobalDataSet().IsNull());
    const Kit_SmartPtr<Kit_Object> annotation(new CountedObject(&m_destroyed));
    // The first add creates the global set and the FDT set inside it. The second finds the same
    // object already listed and changes nothing.
    m_part->AddToFdtDataSet(annotation);
    m_part->AddToFdtDataSet(annotation);
    const auto global = m_part->GetGlobalDataSet();
    ASSERT_TRUE(global);
    ASSERT_TRUE(global->GetFdtDataSet());
    EXPECT_EQ(global->GetFdtDataSet()->GetNumElements(), 1);
    const auto selection = Kit_SelectionDataSet::Create();
    const auto publication = Kit_PublicationDataSet::Create();
    m_part->SetSelectionDataSet(selection);
    m_part->SetPublicationDataSet(publication);
    // The setters must reuse the global set made by the first add, since a new one would lose the
    // annotation.
    EXPECT_EQ(m_part->GetGlobalDataSet(), global);
    EXPECT_EQ(global->GetSelectionDataSet(), selection);
    EXPECT_EQ(global->GetPublicationDataSet(), publication);
    m_part->EnsureFdtDataSet();
    EXPECT_EQ(global->GetFdtDataSet()->GetNumElements(), 1);
}

TEST_F(ComponentTest, DataSetElementsAreReleasedOnceWithTheDocument)
{
    {
        const Kit_SmartPtr<Kit_Object> annotation(new CountedObject(&m_destroyed));
        m_part->AddToFdtDataSet(annotation);
        m_part->AddToFdtDataSet(annotation);
        m_part->SetSelectionDataSet(Kit_SelectionDataSet::Create());
        // One reference is the local pointer's and one the data set's; the duplicate add took
        // none.
        EXPECT_EQ(annotation->GetRefCount(), 2);
    }
    EXPECT_EQ(m_destroyed, 0);
    // Both pointers have to go, as the component could otherwise keep its data sets alive. A count
    // of 2 afterwards would mean a double release.
    m_part.Clear();
    m_doc.Clear();
    EXPECT_EQ(m_destroyed, 1);
}

}  // namespace
