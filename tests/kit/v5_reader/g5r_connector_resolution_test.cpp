// Node connectors tied to their targets: the reader's UUID registries, the
// block identifiers of embedded V4 entities, the entity keys a component
// read gives node ids to, and paths of instance names. Built on a document
// made in memory: an assembly prototype with an instance of a part
// prototype that has two nodes.
#include <gtest/gtest.h>

#include "kit/base/kit_info.h"
#include "kit/base/kit_tab.h"
#include "kit/base/kit_val.h"
#include "kit/model/kit_component.h"
#include "kit/model/kit_main_doc.h"
#include "kit/model/kit_node.h"
#include "kit/model/kit_node_connector.h"
#include "kit/model/kit_reading_context.h"
#include "tests/kit/v5_reader/v5_session_fixture.h"

namespace {

const Kit_UUID kBlock(11, 22, 33, 44);
const Kit_UUID kOtherBlock(5, 6, 7, 8);

class ConnectorResolutionTest : public v5_reader_test::V5SessionTest {
protected:
    void SetUp() override
    {
        V5SessionTest::SetUp();
        reader = g5r_catia_v5_reader();
        ASSERT_NE(reader, nullptr);
        document = Kit_MainDoc::Create();
        ASSERT_TRUE(document);
        kit_reading_context_get()->currentDocument = document;
        assembly = document->CreatePrototypeComponent(Kit_string("/a/Top.CATProduct"),
                                                      Kit_string("Top"), g5r_kV5ReaderSlot);
        part = document->CreatePrototypeComponent(Kit_string("/a/Bolt.CATPart"),
                                                  Kit_string("Bolt"), g5r_kV5ReaderSlot);
        instance = document->CreateInstanceComponent(part, Kit_string("Bolt.1"), Kit_transfo());
        other = document->CreatePrototypeComponent(Kit_string("/a/Nut.CATPart"),
                                                   Kit_string("Nut"), g5r_kV5ReaderSlot);
        ASSERT_TRUE(assembly && part && instance && other);
        assembly->AddChild(instance);
        face = part->CreateBodyNode(Kit_string("Pad.1"), 7);
        edge = part->CreateBodyNode(Kit_string("Hole.1"), 9);
        ASSERT_TRUE(face && edge);
    }
    void TearDown() override
    {
        kit_reading_context_get()->currentDocument.Clear();
        reader->Data().uuidMap.clear();
        reader->Data().componentsByUuid.clear();
        reader->Data().entityKeys.clear();
        reader->Data().isProduct = 0;
        document.Clear();
        V5SessionTest::TearDown();
    }

    // A connector of that type pointing into the component (null: none).
    Kit_SmartPtr<Kit_NodeConnector> Connector(std::int32_t type,
                                              const Kit_SmartPtr<Kit_Component>& target)
    {
        Kit_SmartPtr<Kit_NodeConnector> connector;
        if (type == 2)
            document->CreateNodeConnectorType2(connector, 0);
        else if (type == 3)
            document->CreateNodeConnectorType3(connector, 0);
        else
            document->CreateNodeConnector(connector, 0);
        connector->SetType(type);
        connector->GetRecord()->info = Kit_Info::create();
        if (target) connector->SetNodeId(target->GetId());
        return connector;
    }

    static bool Holds(const Kit_NodeConnector& connector, const char* key)
    {
        Kit_Val value;
        return connector.info()->GetValue(Kit_string(key), value) == kitNoError;
    }
    static int Int(const Kit_NodeConnector& connector, const char* key)
    {
        Kit_Val value;
        Kit_StatusValue status;
        connector.info()->GetValue(Kit_string(key), value);
        return value.GetInt(status);
    }

    CatiaV5Reader* reader = nullptr;
    Kit_SmartPtr<Kit_MainDoc> document;
    Kit_SmartPtr<Kit_Component> assembly, part, instance, other;
    Kit_SmartPtr<Kit_Node> face, edge;
};

TEST_F(ConnectorResolutionTest, ComponentsByUuidKeepOneEntryPerObject)
{
    part->GetInfo()->SetUuid(kBlock);
    other->GetInfo()->SetUuid(kBlock);
    g5r_ReaderData& data = reader->Data();
    data.RegisterComponentUuid(part);
    data.RegisterComponentUuid(part);
    data.RegisterComponentUuid(other);
    data.RegisterComponentUuid(assembly);  // no identifier: not entered
    ASSERT_EQ(data.componentsByUuid.size(), 1u);
    EXPECT_EQ(data.componentsByUuid[kBlock].size(), 2u);

    Kit_SmartPtr<Kit_Component> owner;
    std::int16_t file = -1;
    EXPECT_EQ(data.FindUuidOwner(kBlock, owner, file), kitErrorNotFound);
    data.uuidMap[kBlock] = {part, 4};
    EXPECT_EQ(data.FindUuidOwner(kBlock, owner, file), kitNoError);
    EXPECT_EQ(owner.get(), part.get());
    EXPECT_EQ(file, 4);
}

TEST_F(ConnectorResolutionTest, BlockIdentifiersTieConnectorsToTheirBlockComponent)
{
    // Pointing at the instance first: it is a connector into the part.
    const auto known = Connector(1, instance);
    known->info()->SetValue(Kit_string("V5_BlockUUID"), Kit_Val(kBlock));
    const auto unknown = Connector(1, instance);
    unknown->info()->SetValue(Kit_string("V5_BlockUUID"), Kit_Val(kOtherBlock));
    reader->Data().uuidMap[kBlock] = {other, 6};

    reader->ResolveBlockUuids(part);
    EXPECT_EQ(known->GetNodeId(), other->GetId());
    EXPECT_EQ(Int(*known, "V5_LogicalFileID"), 6);
    EXPECT_FALSE(Holds(*known, "V5_BlockUUID"));
    EXPECT_EQ(unknown->GetNodeId(), instance->GetId());
    EXPECT_TRUE(Holds(*unknown, "V5_BlockUUID"));
    EXPECT_FALSE(Holds(*unknown, "V5_LogicalFileID"));
}

TEST_F(ConnectorResolutionTest, BodyConnectorsAreNamedAfterTheNodeTheirKeyGot)
{
    g5r_ReaderData& data = reader->Data();
    struct Case {
        const char* what;
        Kit_SmartPtr<Kit_Component> target;
        std::int32_t specId;
        const char* name;  // null: left unresolved
    };
    data.SetEntityKey(3, 40);
    data.SetEntityValue(3, 40, edge->GetId());
    data.SetEntityKey(3, 41);  // registered, never given a node
    const Case cases[] = {
        {"through the instance", instance, 40, "Hole.1"},
        {"the prototype itself", part, 40, "Hole.1"},
        {"another component", other, 40, "dummy"},
        {"a key without a node", part, 41, nullptr},
        {"a key never registered", part, 42, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto connector = Connector(1, c.target);
        connector->info()->SetValue(Kit_string("V5_SpecID"), Kit_Val(c.specId));
        connector->info()->SetValue(Kit_string("V5_LogicalFileID"), Kit_Val(3));
        EXPECT_EQ(data.ResolveConnector(part, connector), kitNoError);
        if (c.name == nullptr) {
            EXPECT_EQ(connector->GetSubIndex(), 0);
            EXPECT_TRUE(Holds(*connector, "V5_SpecID"));
            EXPECT_TRUE(Holds(*connector, "V5_LogicalFileID"));
            continue;
        }
        EXPECT_EQ(connector->GetSubIndex(), edge->GetId());
        EXPECT_EQ(connector->GetName(), Kit_string(c.name));
        EXPECT_FALSE(Holds(*connector, "V5_SpecID"));
        EXPECT_FALSE(Holds(*connector, "V5_LogicalFileID"));
    }
    // Ids of the wrong kind, or no attributes at all.
    const auto textual = Connector(1, part);
    textual->info()->SetValue(Kit_string("V5_SpecID"), Kit_Val(Kit_string("40")));
    textual->info()->SetValue(Kit_string("V5_LogicalFileID"), Kit_Val(3));
    EXPECT_EQ(data.ResolveConnector(part, textual), kitErrorUnspecified);
    const auto bare = Connector(1, part);
    bare->GetRecord()->info.Clear();
    EXPECT_EQ(data.ResolveConnector(part, bare), kitErrorNullPointer);
    EXPECT_EQ(data.ResolveConnector(part, Kit_SmartPtr<Kit_NodeConnector>()), kitErrorNullPointer);
}

TEST_F(ConnectorResolutionTest, ConnectorTablesAndDocumentLookUps)
{
    g5r_ReaderData& data = reader->Data();
    EXPECT_EQ(data.ResolveConnectors(part, Kit_tab<Kit_SmartPtr<Kit_NodeConnector>>()),
              kitErrorInvalidRange);
    // No connector of the type into the component.
    EXPECT_EQ(data.ResolveDocumentConnectors(part, 0, 3), kitErrorUnspecified);
    data.SetEntityKey(1, 5);
    data.SetEntityValue(1, 5, face->GetId());
    const auto body = Connector(1, part);
    body->info()->SetValue(Kit_string("V5_SpecID"), Kit_Val(5));
    body->info()->SetValue(Kit_string("V5_LogicalFileID"), Kit_Val(1));
    const auto annotation = Connector(3, part);
    EXPECT_EQ(reader->ResolveComponentConnectors(part), kitNoError);
    EXPECT_EQ(body->GetName(), Kit_string("Pad.1"));
    EXPECT_EQ(data.ResolveDocumentConnectors(part, 0, 3), kitNoError);
    // Without a document nothing is looked at.
    kit_reading_context_get()->currentDocument.Clear();
    EXPECT_EQ(data.ResolveDocumentConnectors(part, 0, 3), kitErrorNullPointer);
    EXPECT_EQ(data.ResolveV4Connectors(part, 3), kitErrorNullPointer);
    EXPECT_EQ(data.RegisterSpecConnectors(part, 2), kitErrorNullPointer);
}

TEST_F(ConnectorResolutionTest, V4ConnectorsOfTheComponentsOwnBlock)
{
    g5r_ReaderData& data = reader->Data();
    data.uuidMap[kBlock] = {part, 9};
    data.uuidMap[kOtherBlock] = {other, 2};
    const auto own = Connector(3, Kit_SmartPtr<Kit_Component>());
    own->info()->SetValue(Kit_string("V5_BlockUUID"), Kit_Val(kBlock));
    own->info()->SetValue(Kit_string("V5_SpecID"), Kit_Val(12));
    const auto foreign = Connector(3, Kit_SmartPtr<Kit_Component>());
    foreign->info()->SetValue(Kit_string("V5_BlockUUID"), Kit_Val(kOtherBlock));
    EXPECT_EQ(data.ResolveV4Connectors(part, 3), kitNoError);
    EXPECT_EQ(own->GetNodeId(), part->GetId());
    EXPECT_EQ(Int(*own, "V5_LogicalFileID"), 9);
    EXPECT_EQ(foreign->GetNodeId(), 0);

    // The first one without a block identifier stops the pass.
    const auto anonymous = Connector(3, Kit_SmartPtr<Kit_Component>());
    const auto later = Connector(3, Kit_SmartPtr<Kit_Component>());
    later->info()->SetValue(Kit_string("V5_BlockUUID"), Kit_Val(kBlock));
    EXPECT_EQ(data.ResolveV4Connectors(part, 3), kitErrorUnspecified);
    EXPECT_EQ(later->GetNodeId(), 0);
    EXPECT_EQ(anonymous->GetNodeId(), 0);
}

TEST_F(ConnectorResolutionTest, SpecConnectorsRegisterTheirEntityKeys)
{
    g5r_ReaderData& data = reader->Data();
    data.uuidMap[kBlock] = {part, 9};
    const auto blocked = Connector(2, Kit_SmartPtr<Kit_Component>());
    blocked->info()->SetValue(Kit_string("V5_BlockUUID"), Kit_Val(kBlock));
    blocked->info()->SetValue(Kit_string("V5_SpecID"), Kit_Val(30));
    const auto filed = Connector(2, Kit_SmartPtr<Kit_Component>());
    filed->info()->SetValue(Kit_string("V5_LogicalFileID"), Kit_Val(0x10004));
    filed->info()->SetValue(Kit_string("V5_SpecID"), Kit_Val(31));
    EXPECT_EQ(data.RegisterSpecConnectors(part, 2), kitNoError);
    EXPECT_EQ(blocked->GetNodeId(), part->GetId());
    EXPECT_FALSE(Holds(*blocked, "V5_BlockUUID"));
    EXPECT_EQ(data.SetEntityValue(9, 30, 1), kitNoError);
    // The logical file is a 16-bit value.
    EXPECT_EQ(data.SetEntityValue(4, 31, 1), kitNoError);
    EXPECT_EQ(data.SetEntityValue(9, 99, 1), kitErrorNotProcessed);
}

TEST_F(ConnectorResolutionTest, InstanceNamePathsPointIntoTheirComponent)
{
    const Kit_SmartPtr<Kit_Component> top = document->CreateInstanceComponent(
        assembly, Kit_string("Top.1"), Kit_transfo());
    ASSERT_TRUE(top);
    struct Case {
        const char* path;
        bool resolved;
    };
    const Case cases[] = {{"Bolt.1", true}, {"\\Bolt.1\\", true}, {"Bolt.2", false},
                          {"bolt.1", false}, {"Bolt.1\\Nut.1", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const auto connector = Connector(1, assembly);
        connector->info()->SetValue(Kit_string("V5PointingPath"), Kit_Val(Kit_string(c.path)));
        reader->ResolveNodeConnectorPaths(assembly);
        EXPECT_EQ(connector->GetNodeId(), c.resolved ? instance->GetId() : assembly->GetId());
        EXPECT_EQ(Holds(*connector, "V5PointingPath"), !c.resolved);
        if (c.resolved)
            EXPECT_EQ(connector->GetName(), Kit_string("Bolt.1"));
        else
            EXPECT_EQ(connector->GetName().len(), 0);
    }
}

TEST_F(ConnectorResolutionTest, ApplicationsNotReadGiveNoNodeASpliceDoes)
{
    Kit_SmartPtr<Kit_Node> root = assembly->CreateGroupNode(Kit_string("Root"));
    ASSERT_TRUE(root);
    const int nodes = assembly->GetNumNodes();
    EXPECT_EQ(reader->AddKinematicsNode(assembly, Kit_string(""), root), 0);
    Kit_SmartPtr<Kit_Node> run = root;
    EXPECT_EQ(reader->AddPipingRunNode(assembly, Kit_string(""), run), kitErrorUnspecified);
    EXPECT_EQ(run.get(), root.get());
    // A product object id is no run while piping data are not read.
    assembly->GetInfo()->SetValue(Kit_string("V5IdSpec"), Kit_Val(12));
    EXPECT_EQ(reader->AddPipingRunNode(assembly, Kit_string(""), run), kitErrorUnspecified);
    EXPECT_EQ(run.get(), root.get());
    // No splice mark: no splice node.
    EXPECT_EQ(reader->ReadElecIntSplice(assembly, root), 0);
    EXPECT_EQ(assembly->GetNumNodes(), nodes);
    EXPECT_EQ(root->GetNumChildren(), 0);
    // A splice becomes a body node under root.
    assembly->GetInfo()->SetValue(Kit_string("V5ElecIntSpliceE"), Kit_Val(1));
    assembly->GetInfo()->SetValue(Kit_string("V5PartNumber"), Kit_Val(Kit_string("SPL-7")));
    assembly->GetInfo()->SetValue(Kit_string("V5InstanceName"), Kit_Val(Kit_string("S.1")));
    EXPECT_EQ(reader->ReadElecIntSplice(assembly, root), 0);
    ASSERT_EQ(root->GetNumChildren(), 1);
    const Kit_SmartPtr<Kit_Node> splice = Kit_SmartPtr<Kit_Node>::CheckedCast(root->GetChild(0));
    ASSERT_TRUE(splice);
    EXPECT_EQ(splice->GetNodeType(), kitNodeBody);
    EXPECT_EQ(splice->GetName().Utf8(), "ElecIntSpliceE/SPL-7/S.1");

    CatiaV5Reader::SetAsmIdCounter(Kit_string("012"), *assembly);
    EXPECT_EQ(CatiaV5Reader::GetAsmIdCounter(*assembly), Kit_string("012"));
    EXPECT_EQ(CatiaV5Reader::GetAsmIdCounter(*part), Kit_string(""));
    EXPECT_EQ(reader->SetRootComponent(Kit_SmartPtr<Kit_Component>()), kitErrorNullPointer);
    EXPECT_EQ(reader->SetRootComponent(assembly), kitNoError);
    EXPECT_EQ(reader->Data().rootComponent.get(), assembly.get());
    reader->Data().rootComponent.Clear();
}

}  // namespace
