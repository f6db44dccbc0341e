/*
 * Checks a document that creates numbered components and node connectors and finds connectors by
 * value or by component. The fixture lets its base class open a session before it makes the
 * document, because the factories return null without one. Components get their id from their
 * place in a list whose entry 0 is null, so real ids begin at 1. Connectors refer to components by
 * that id, and a search for a prototype also finds connectors placed on its instances. Releasing
 * the lists starts the component numbering again.
 */
#include "kit/model/kit_main_doc.h"

#include <gtest/gtest.h>

#include "kit/model/kit_component.h"
#include "kit/model/kit_node_connector.h"
#include "model_fixture.h"

namespace {

class MainDocTest : public SessionTest {
protected:
    // The base class has to go first: Kit_MainDoc::Create needs the session and would otherwise
    // return null, which the ASSERT reports.
    void SetUp() override
    {
        SessionTest::SetUp();
        m_doc = Kit_MainDoc::Create();
        ASSERT_TRUE(m_doc);
    }
    // One text serves for both string arguments, so the tests can expect the same value from
    // GetName and GetFullPathName.
    Kit_SmartPtr<Kit_Component> Prototype(const char* name, int32_t slot = 0)
    {
        return m_doc->CreatePrototypeComponent(Kit_string(name), Kit_string(name), slot);
    }
    Kit_SmartPtr<Kit_MainDoc> m_doc;
};

TEST_F(MainDocTest, ComponentIdsStartAtOneAfterANullEntry)
{
    // The count includes the null entry, so a document without components reports 1, and a loop
    // over components has to skip index 0.
    EXPECT_EQ(m_doc->GetNumComponents(), 1);
    EXPECT_TRUE(m_doc->GetComponent(0).IsNull());
    EXPECT_TRUE(m_doc->GetComponent(-1).IsNull());
    const auto first = Prototype("a.CATPart", 3);
    const auto second = Prototype("b.CATPart");
    EXPECT_EQ(first->GetId(), 1);
    EXPECT_EQ(second->GetId(), 2);
    EXPECT_EQ(m_doc->GetComponent(1), first);
    // With two components the entries run from 0 to 2, so 3 is the first index past the end.
    EXPECT_TRUE(m_doc->GetComponent(3).IsNull());
    EXPECT_EQ(first->GetKind(), kitComponentPrototype);
    EXPECT_EQ(first->GetReaderSlot(), 3);
    EXPECT_TRUE(first->GetTransfo().IsIdentity());
    EXPECT_EQ(first->GetUnitScale(), 1.0);
    EXPECT_EQ(first->GetInstanceName().len(), 0);
}

TEST_F(MainDocTest, InstancesShareTheirPrototype)
{
    const auto prototype = Prototype("bolt.CATPart", 0);
    Kit_transfo placement;
    placement.SetOrigin(10, 0, 0);
    const auto one = m_doc->CreateInstanceComponent(prototype, Kit_string("Bolt.1"), placement);
    const auto two = m_doc->CreateInstanceComponent(prototype, Kit_string("Bolt.2"), Kit_transfo());
    for (const auto& instance : {one, two}) {
        EXPECT_EQ(instance->GetKind(), kitComponentInstance);
        EXPECT_EQ(instance->GetNumChildren(), 1);
        // An instance has its prototype as its one child and reports the prototype's name, path
        // and reader slot. What belongs to the instance itself is its instance name and placement.
        EXPECT_EQ(instance->GetChild(0), prototype);
        EXPECT_STREQ(instance->GetName().c_str(), "bolt.CATPart");
        EXPECT_STREQ(instance->GetFullPathName().c_str(), "bolt.CATPart");
        EXPECT_EQ(instance->GetReaderSlot(), 0);
    }
    // Prototypes and instances draw from one series of ids: the prototype took 1, so these get 2
    // and 3.
    EXPECT_EQ(one->GetId(), 2);
    EXPECT_EQ(two->GetId(), 3);
    EXPECT_STREQ(two->GetInstanceName().c_str(), "Bolt.2");
    EXPECT_EQ(one->GetTransfo().GetOrigin().x, 10);
    // The prototype is shared by two instances and records neither of them as its parent.
    EXPECT_EQ(prototype->GetParentId(), 0);
}

TEST_F(MainDocTest, InstanceOfNothingIsRefused)
{
    EXPECT_TRUE(m_doc->CreateInstanceComponent({}, Kit_string("x"), Kit_transfo()).IsNull());
    // A refused instance uses up no entry, so the next component would still get id 1.
    EXPECT_EQ(m_doc->GetNumComponents(), 1);
}

TEST_F(MainDocTest, ContainerTakesItsArguments)
{
    const auto container = m_doc->CreateContainerComponent(
        Kit_string("p.CATProduct"), Kit_string("P"), Kit_string("P.1"), Kit_transfo(), 7);
    EXPECT_EQ(container->GetKind(), kitComponentContainer);
    EXPECT_STREQ(container->GetInstanceName().c_str(), "P.1");
    EXPECT_EQ(container->GetReaderSlot(), 7);
}

TEST_F(MainDocTest, FactoriesNeedASession)
{
    // The document outlives the session here, which shows that each factory checks for a session
    // when it is called and not just when the document is made.
    Kit_API::EndAPI(m_api);
    EXPECT_TRUE(Kit_MainDoc::Create().IsNull());
    EXPECT_TRUE(Prototype("a").IsNull());
    EXPECT_TRUE(
        m_doc->CreateContainerComponent(Kit_string(), Kit_string(), Kit_string(), Kit_transfo(), 0)
            .IsNull());
    EXPECT_EQ(m_doc->GetNumComponents(), 1);
}

TEST_F(MainDocTest, NodeConnectorsByValue)
{
    Kit_SmartPtr<Kit_NodeConnector> a, b, c;
    EXPECT_EQ(m_doc->CreateNodeConnector(a, 5), kitNoError);
    EXPECT_EQ(m_doc->CreateNodeConnectorType2(b, 0), kitNoError);
    EXPECT_EQ(m_doc->CreateNodeConnectorType3(c, 5), kitNoError);
    // The three creation calls share one series of indexes that starts at 1, whatever type they
    // make.
    EXPECT_EQ(a->GetIndex(), 1);
    EXPECT_EQ(b->GetIndex(), 2);
    EXPECT_EQ(c->GetIndex(), 3);
    EXPECT_TRUE(a->IsType1());
    Kit_tab<Kit_SmartPtr<Kit_NodeConnector>> out;
    m_doc->GetNodeConnectorsByValue(out, 5);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0], a);
    EXPECT_EQ(out[1], c);
    // A value of 0 means no filter, so all three connectors come back and not just b, whose value
    // is 0. The two earlier results are replaced; appending would give 5.
    m_doc->GetNodeConnectorsByValue(out, 0);
    EXPECT_EQ(out.size(), 3u);
    m_doc->AddNodeConnector({});
    EXPECT_EQ(m_doc->GetNumNodeConnectors(), 3);
}

TEST_F(MainDocTest, NodeConnectorsOfAComponent)
{
    Kit_tab<Kit_SmartPtr<Kit_NodeConnector>> out;
    // An old entry is put in first to show that the output is emptied even when the call fails, as
    // it does here because component 1 does not exist yet.
    out.push_back(Kit_NodeConnector::Create());
    EXPECT_EQ(m_doc->GetNodeConnectorsOfComponent(1, out, 0), kitErrorNullPointer);
    EXPECT_EQ(out.size(), 0u);

    const auto prototype = Prototype("p");
    const auto instance = m_doc->CreateInstanceComponent(prototype, Kit_string("i"), Kit_transfo());
    // Two of these five should be found: the one on the prototype and the one on its instance. The
    // rest sit on another prototype, on an id past the end of the list, and on no component that
    // was set.
    Kit_SmartPtr<Kit_NodeConnector> direct, viaInstance, other, beyond, none;
    m_doc->CreateNodeConnector(direct, 2);
    direct->SetNodeId(prototype->GetId());
    m_doc->CreateNodeConnector(viaInstance, 3);
    viaInstance->SetNodeId(instance->GetId());
    m_doc->CreateNodeConnector(other, 2);
    other->SetNodeId(Prototype("q")->GetId());
    m_doc->CreateNodeConnector(beyond, 2);
    beyond->SetNodeId(99);
    m_doc->CreateNodeConnector(none, 2);

    EXPECT_EQ(m_doc->GetNodeConnectorsOfComponent(prototype->GetId(), out, 0), kitNoError);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0], direct);
    EXPECT_EQ(out[1], viaInstance);
    // The last argument filters by value: 3 leaves the connector on the instance, while the 0 used
    // above let both through.
    m_doc->GetNodeConnectorsOfComponent(prototype->GetId(), out, 3);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0], viaInstance);
}

TEST_F(MainDocTest, ReleasesKeepTheNullEntry)
{
    const auto root = Prototype("p");
    m_doc->SetRootComponent(root);
    Kit_SmartPtr<Kit_NodeConnector> connector;
    m_doc->CreateNodeConnector(connector, 1);
    m_doc->ReleaseComponents();
    m_doc->ReleaseNodeConnectors();
    EXPECT_EQ(m_doc->GetNumComponents(), 1);
    EXPECT_TRUE(m_doc->GetRootComponent().IsNull());
    EXPECT_EQ(m_doc->GetNumNodeConnectors(), 0);
    // A count of 1 shows that the component list and the root link have both let go, leaving the
    // local pointer as the holder.
    EXPECT_EQ(root->GetRefCount(), 1);
    // Numbering starts over after a release, so an id kept from before may now name a different
    // component.
    EXPECT_EQ(Prototype("again")->GetId(), 1);
}

}  // namespace
