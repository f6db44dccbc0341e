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
#include "kit/product/g5r_node_connector_ids.h"
#include "kit/spec/g5r_cgm_table.h"
#include "kit/spec/g5r_corresp_reader.h"
#include "kit/spec/g5r_spec_link_state.h"
#include "tests/kit/product/corresp_naming_records.h"
#include "tests/kit/v5_reader/v5_session_fixture.h"
#include "tests/support/cgm_body_writer.h"
#include "tests/support/v5_part_writer.h"

namespace {

// Two different identifiers. kBlock is registered where a block must be found; kOtherBlock is left
// unregistered in one test and given to another component in a second, so a look-up that ignored
// the identifier would show.
const Kit_UUID kBlock(11, 22, 33, 44);
const Kit_UUID kOtherBlock(5, 6, 7, 8);

// The fixture's document has two targets that tests tell apart: part, which is reached directly or
// through its instance under assembly, and other, which has no instance and serves as the wrong or
// foreign component. The reader is not owned here, so whatever a test puts in its data has to be
// taken out again.
class ConnectorResolutionTest : public v5_reader_test::V5SessionTest {
protected:
    void SetUp() override
    {
        V5SessionTest::SetUp();
        reader = g5r_catia_v5_reader();
        ASSERT_NE(reader, nullptr);
        document = Kit_MainDoc::Create();
        ASSERT_TRUE(document);
        // The document passes start from the context's current document, not from this member:
        // once it is cleared, ResolveDocumentConnectors, ResolveV4Connectors and
        // RegisterSpecConnectors give kitErrorNullPointer.
        kit_reading_context_get()->currentDocument = document;
        assembly = document->CreatePrototypeComponent(Kit_string("/a/Top.CATProduct"),
                                                      Kit_string("Top"), g5r_kV5ReaderSlot);
        part = document->CreatePrototypeComponent(Kit_string("/a/Bolt.CATPart"),
                                                  Kit_string("Bolt"), g5r_kV5ReaderSlot);
        instance = document->CreateInstanceComponent(part, Kit_string("Bolt.1"), Kit_transfo());
        other = document->CreatePrototypeComponent(Kit_string("/a/Nut.CATPart"),
                                                   Kit_string("Nut"), g5r_kV5ReaderSlot);
        ASSERT_TRUE(assembly && part && instance && other);
        // Without this child the instance would hang under nothing, and the path "Bolt.1" could
        // not be followed from assembly.
        assembly->AddChild(instance);
        // Two nodes, so that a key tied to the wrong one shows in the name: one test gives a key
        // to edge ("Hole.1"), another to face ("Pad.1").
        face = part->CreateBodyNode(Kit_string("Pad.1"), 7);
        edge = part->CreateBodyNode(Kit_string("Hole.1"), 9);
        ASSERT_TRUE(face && edge);
    }
    // The registries are emptied by hand, because their entries refer to this test's components
    // and the reader is not rebuilt with the fixture. They go before the document is released and
    // before the base class ends the session.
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

    // A connector of that type pointing into the component (null: none),
    // of the category its reader gives (the type's own number unless said).
    Kit_SmartPtr<Kit_NodeConnector> Connector(std::int32_t type,
                                              const Kit_SmartPtr<Kit_Component>& target,
                                              std::int32_t category = -1)
    {
        Kit_SmartPtr<Kit_NodeConnector> connector;
        // A negative category stands for "same as the type". Passing one makes the two differ:
        // Connector(1, target, 3) is of type 1 but is found by a pass over category 3.
        if (category < 0) category = type;
        if (type == 2)
            document->CreateNodeConnectorType2(connector, category);
        else if (type == 3)
            document->CreateNodeConnectorType3(connector, category);
        else
            document->CreateNodeConnector(connector, category);
        // The creating calls are given the category, so the type has to be set separately.
        connector->SetType(type);
        // The tests write their attributes through info(), so it has to exist. ResolveConnector
        // answers kitErrorNullPointer for a connector without it.
        connector->GetRecord()->info = Kit_Info::create();
        // With a null target the node id stays 0, which lets a test see whether a pass has tied
        // the connector.
        if (target) connector->SetNodeId(target->GetId());
        return connector;
    }

    // The resolving calls remove the attributes they have used, so presence of a key tells
    // unresolved connectors from resolved ones.
    static bool Holds(const Kit_NodeConnector& connector, const char* key)
    {
        Kit_Val value;
        return connector.info()->GetValue(Kit_string(key), value) == kitNoError;
    }
    // Neither status reaches the caller, so use Holds where the question is whether the key is
    // there at all.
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
    // Both prototypes share one identifier on purpose: the registry has to keep several objects
    // under one key, yet not the same object twice.
    part->GetInfo()->SetUuid(kBlock);
    other->GetInfo()->SetUuid(kBlock);
    g5r_ReaderData& data = reader->Data();
    data.RegisterComponentUuid(part);
    data.RegisterComponentUuid(part);
    data.RegisterComponentUuid(other);
    data.RegisterComponentUuid(assembly);  // no identifier: not entered
    ASSERT_EQ(data.componentsByUuid.size(), 1u);
    // Three registrations under kBlock but two objects: the second call for part adds nothing.
    EXPECT_EQ(data.componentsByUuid[kBlock].size(), 2u);

    Kit_SmartPtr<Kit_Component> owner;
    std::int16_t file = -1;
    // The owner is looked up in uuidMap, not in componentsByUuid: part and other are both
    // registered under kBlock by now, and still no owner is found.
    EXPECT_EQ(data.FindUuidOwner(kBlock, owner, file), kitErrorNotFound);
    // An entry pairs the component with its logical file number; the 4 comes back through the last
    // argument.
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
    // The block belongs to other, not to part, so the node id after the pass cannot be mistaken
    // for the target the connector started with.
    reader->Data().uuidMap[kBlock] = {other, 6};

    reader->ResolveBlockUuids(part);
    // On success three things change together: the node id moves to the block's component, its
    // logical file number is written, and the identifier is removed.
    EXPECT_EQ(known->GetNodeId(), other->GetId());
    EXPECT_EQ(Int(*known, "V5_LogicalFileID"), 6);
    EXPECT_FALSE(Holds(*known, "V5_BlockUUID"));
    // An identifier that is not in uuidMap leaves the connector as it was, identifier included, so
    // that it can still be resolved later.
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
    // A key is the logical file followed by the spec id, here file 3 and object 40. It must be
    // registered before SetEntityValue can give it a node id; for an unregistered key that call
    // returns kitErrorNotProcessed.
    data.SetEntityKey(3, 40);
    data.SetEntityValue(3, 40, edge->GetId());
    data.SetEntityKey(3, 41);  // registered, never given a node
    // Each case is resolved for part; what varies is the connector's target and its key. The
    // node's own name is given when the target is part or its instance. For other the key still
    // yields edge's id, but the name becomes "dummy".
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
        // An unresolved key also returns kitNoError, so the status does not tell the outcomes
        // apart; the sub-index and the remaining attributes do.
        EXPECT_EQ(data.ResolveConnector(part, connector), kitNoError);
        if (c.name == nullptr) {
            // Both attributes have to survive here, since they are the key a later attempt would
            // need.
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
    // The text "40" is not converted to the number 40, although key (3, 40) is registered and has
    // a node.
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
    // An empty table is an error in itself, unlike a connector whose key is unknown.
    EXPECT_EQ(data.ResolveConnectors(part, Kit_tab<Kit_SmartPtr<Kit_NodeConnector>>()),
              kitErrorInvalidRange);
    // No connector of the type into the component.
    EXPECT_EQ(data.ResolveDocumentConnectors(part, 0, 3), kitErrorUnspecified);
    data.SetEntityKey(1, 5);
    // Key (1, 5) gets face's id, which is why body is named "Pad.1" below.
    data.SetEntityValue(1, 5, face->GetId());
    const auto body = Connector(1, part);
    body->info()->SetValue(Kit_string("V5_SpecID"), Kit_Val(5));
    body->info()->SetValue(Kit_string("V5_LogicalFileID"), Kit_Val(1));
    const auto annotation = Connector(3, part);
    annotation->info()->SetValue(Kit_string("V5_LogicalFileID"), Kit_Val(10));
    // Annotation connectors are resolved in the part's naming data.
    g5r_spec_link_state().corresp = std::make_unique<g5r_CorrespReader>();
    EXPECT_EQ(reader->ResolveComponentConnectors(part), kitNoError);
    EXPECT_EQ(body->GetName(), Kit_string("Pad.1"));
    // The naming reader holds no record at all, yet the call succeeds: it needs the naming data to
    // be present, not the connector to find its cells.
    EXPECT_EQ(data.ResolveDocumentConnectors(part, 0, 3), kitNoError);
    // Picked by category: a publication's connector is of type 3 too.
    EXPECT_EQ(data.ResolveDocumentConnectors(part, 0, 5), kitErrorUnspecified);
    // The returned pointer is dropped at once. The document keeps the connector, and so the next
    // call finds one of category 5 where the call before it found none.
    Connector(3, part, 5)->info()->SetValue(Kit_string("V5_LogicalFileID"), Kit_Val(10));
    EXPECT_EQ(data.ResolveDocumentConnectors(part, 0, 5), kitNoError);
    // Without the naming data the path cannot be read.
    g5r_spec_link_state().corresp.reset();
    // Same call as the one that succeeded above; only the naming data are gone.
    EXPECT_EQ(data.ResolveDocumentConnectors(part, 0, 3), kitErrorUnspecified);
    // Without a document nothing is looked at.
    kit_reading_context_get()->currentDocument.Clear();
    EXPECT_EQ(data.ResolveDocumentConnectors(part, 0, 3), kitErrorNullPointer);
    EXPECT_EQ(data.ResolveV4Connectors(part, 3), kitErrorNullPointer);
    EXPECT_EQ(data.RegisterSpecConnectors(part, 2), kitErrorNullPointer);
}

TEST_F(ConnectorResolutionTest, V4ConnectorsOfTheComponentsOwnBlock)
{
    g5r_ReaderData& data = reader->Data();
    // Part's own block is in file 9 and the other component's in file 2. The 9 is what the
    // connectors and keys below must receive.
    data.uuidMap[kBlock] = {part, 9};
    data.uuidMap[kOtherBlock] = {other, 2};
    // The connectors start without a target, so a node id other than 0 can only come from the
    // pass.
    const auto own = Connector(3, Kit_SmartPtr<Kit_Component>());
    own->info()->SetValue(Kit_string("V5_BlockUUID"), Kit_Val(kBlock));
    own->info()->SetValue(Kit_string("V5_SpecID"), Kit_Val(12));
    const auto foreign = Connector(3, Kit_SmartPtr<Kit_Component>());
    foreign->info()->SetValue(Kit_string("V5_BlockUUID"), Kit_Val(kOtherBlock));
    // A selection set's connector by ids (type 1): its key is kept for the
    // node the component read gives it.
    const auto byIds = Connector(1, Kit_SmartPtr<Kit_Component>(), 3);
    byIds->info()->SetValue(Kit_string("V5_BlockUUID"), Kit_Val(kBlock));
    byIds->info()->SetValue(Kit_string("V5_SpecID"), Kit_Val(13));
    // Another category is not this pass's.
    const auto published = Connector(3, Kit_SmartPtr<Kit_Component>(), 5);
    published->info()->SetValue(Kit_string("V5_BlockUUID"), Kit_Val(kBlock));
    EXPECT_EQ(data.ResolveV4Connectors(part, 3), kitNoError);
    EXPECT_EQ(own->GetNodeId(), part->GetId());
    EXPECT_EQ(Int(*own, "V5_LogicalFileID"), 9);
    // A block owned by another component is passed over without an error.
    EXPECT_EQ(foreign->GetNodeId(), 0);
    EXPECT_EQ(byIds->GetNodeId(), part->GetId());
    // SetEntityValue succeeds for registered keys alone, so it serves as the probe: (9, 13) joins
    // the file of kBlock to byIds' spec id.
    EXPECT_EQ(data.SetEntityValue(9, 13, 1), kitNoError);
    EXPECT_EQ(data.SetEntityValue(9, 12, 1), kitErrorNotProcessed);  // type 3: no key
    EXPECT_EQ(published->GetNodeId(), 0);

    // The first one without a block identifier stops the pass.
    const auto anonymous = Connector(3, Kit_SmartPtr<Kit_Component>());
    const auto later = Connector(3, Kit_SmartPtr<Kit_Component>());
    later->info()->SetValue(Kit_string("V5_BlockUUID"), Kit_Val(kBlock));
    EXPECT_EQ(data.ResolveV4Connectors(part, 3), kitErrorUnspecified);
    // This connector names part's own block and would have received part's id if reached; the 0
    // shows that the pass ended before it.
    EXPECT_EQ(later->GetNodeId(), 0);
    EXPECT_EQ(anonymous->GetNodeId(), 0);
}

TEST_F(ConnectorResolutionTest, SpecConnectorsRegisterTheirEntityKeys)
{
    g5r_ReaderData& data = reader->Data();
    // Blocked has no logical file of its own. It takes the 9 from this entry, which makes its key
    // (9, 30).
    data.uuidMap[kBlock] = {part, 9};
    const auto blocked = Connector(2, Kit_SmartPtr<Kit_Component>());
    blocked->info()->SetValue(Kit_string("V5_BlockUUID"), Kit_Val(kBlock));
    blocked->info()->SetValue(Kit_string("V5_SpecID"), Kit_Val(30));
    const auto filed = Connector(2, Kit_SmartPtr<Kit_Component>());
    // 0x10004 is 65540; its low 16 bits are 4, so the key registered is (4, 31).
    filed->info()->SetValue(Kit_string("V5_LogicalFileID"), Kit_Val(0x10004));
    filed->info()->SetValue(Kit_string("V5_SpecID"), Kit_Val(31));
    EXPECT_EQ(data.RegisterSpecConnectors(part, 2), kitNoError);
    EXPECT_EQ(blocked->GetNodeId(), part->GetId());
    EXPECT_FALSE(Holds(*blocked, "V5_BlockUUID"));
    EXPECT_EQ(data.SetEntityValue(9, 30, 1), kitNoError);
    // The logical file is a 16-bit value.
    EXPECT_EQ(data.SetEntityValue(4, 31, 1), kitNoError);
    // A key nobody registered is refused, which proves that the two successes above come from the
    // registration.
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
    // Backslashes separate the names, and those at either end are ignored. Case matters. A path
    // must resolve to its last name: "Bolt.1\Nut.1" fails as a whole instead of stopping at
    // Bolt.1, which has no such child.
    const Case cases[] = {{"Bolt.1", true}, {"\\Bolt.1\\", true}, {"Bolt.2", false},
                          {"bolt.1", false}, {"Bolt.1\\Nut.1", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const auto connector = Connector(1, assembly);
        connector->info()->SetValue(Kit_string("V5PointingPath"), Kit_Val(Kit_string(c.path)));
        reader->ResolveNodeConnectorPaths(assembly);
        // A failed path leaves the connector on assembly, where it started, and keeps the path
        // attribute; a resolved one moves to the instance and gives the path up.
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
    // The count taken before the calls is the baseline that shows none of them adds a node
    // unnoticed.
    const int nodes = assembly->GetNumNodes();
    EXPECT_EQ(reader->AddKinematicsNode(assembly, Kit_string(""), root), 0);
    // The run is passed in and out. It starts as root, and a call that fails must leave it
    // pointing there.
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
    // The result is 0 with and without a splice, so the test has to look at root's children.
    EXPECT_EQ(reader->ReadElecIntSplice(assembly, root), 0);
    ASSERT_EQ(root->GetNumChildren(), 1);
    const Kit_SmartPtr<Kit_Node> splice = Kit_SmartPtr<Kit_Node>::CheckedCast(root->GetChild(0));
    ASSERT_TRUE(splice);
    EXPECT_EQ(splice->GetNodeType(), kitNodeBody);
    // The name joins the splice kind, V5PartNumber and V5InstanceName with slashes.
    EXPECT_EQ(splice->GetName().Utf8(), "ElecIntSpliceE/SPL-7/S.1");

    // The counter is kept as text on the component itself: "012" keeps its leading zero, and part,
    // which was given none, answers with an empty string.
    CatiaV5Reader::SetAsmIdCounter(Kit_string("012"), *assembly);
    EXPECT_EQ(CatiaV5Reader::GetAsmIdCounter(*assembly), Kit_string("012"));
    EXPECT_EQ(CatiaV5Reader::GetAsmIdCounter(*part), Kit_string(""));
    EXPECT_EQ(reader->SetRootComponent(Kit_SmartPtr<Kit_Component>()), kitErrorNullPointer);
    EXPECT_EQ(reader->SetRootComponent(assembly), kitNoError);
    EXPECT_EQ(reader->Data().rootComponent.get(), assembly.get());
    // TearDown does not reset the root component, so it would otherwise outlast this test's
    // document.
    reader->Data().rootComponent.Clear();
}

// Connector paths resolved in a written part, the cube, whose naming data
// names four faces of feature 10: Bottom (z = 0), Front (y = 0), Left
// (x = 0), all three around corner 0, and Top (z = 1), beside none of
// them but Front and Left.
class WrittenPartConnectorTest : public v5_reader_test::V5SessionTest {
protected:
    using K = rivu_test::CgmCubeKeys;
    // The offsets follow the order in which the cube's writer numbers its faces, and must change
    // with it.
    static constexpr std::int32_t kBottom = K::face, kFront = K::face + 1, kLeft = K::face + 4,
                                  kTop = K::face + 5;
    // Corner 0 to corner 1: the fourth edge made, the edge Bottom and Front share.
    static constexpr std::int32_t kBottomFront = K::edge + 3;

    void SetUp() override
    {
        V5SessionTest::SetUp();
        const std::string path = folder.Write("cube.CATPart", rivu_test::WriteV5Part(rivu_test::CubePart()));
        Kit_ErrorStatus status = kitNoError;
        // The part is read before the naming data are built, because the names are tied to cells
        // that its geometry table must hold.
        ASSERT_TRUE(ReadRoot(path, status)) << status;
        ASSERT_NE(g5r_cgm_table(), nullptr);
        auto corresp = std::make_unique<g5r_CorrespReader>();
        const std::pair<const char16_t*, std::int32_t> names[] = {
            {u"Bottom", kBottom}, {u"Front", kFront}, {u"Left", kLeft}, {u"Top", kTop}};
        std::vector<std::int32_t> keys;
        for (const auto& [name, face] : names) {
            // The size is taken before the key is added, so the four records get keys 10, 11, 12
            // and 13.
            keys.push_back(10 + static_cast<std::int32_t>(keys.size()));
            product_test::AddNamingRecord(*corresp, keys.back(), 1, name, {}, {face});
        }
        // The feature takes the whole list of keys, so it comes after the loop. Its 10 is the
        // number that paths such as "10 F.S.0.(E,A,Bottom)." begin with.
        product_test::AddFeatureRecord(*corresp, 1, 10, keys);
        // Linking needs the complete set of records, and happens before the reader is handed over
        // and this pointer becomes empty.
        corresp->LinkParents();
        g5r_spec_link_state().corresp = std::move(corresp);
    }
    void TearDown() override
    {
        // The naming data were installed by hand after the read, so they are dropped by hand
        // before the document ends.
        g5r_spec_link_state().corresp.reset();
        End();
        V5SessionTest::TearDown();
    }

    Kit_SmartPtr<Kit_NodeConnector> Pointing(const char* path, std::int32_t category = 3)
    {
        Kit_SmartPtr<Kit_NodeConnector> connector;
        g5r_set_v5_block_uuid(connector, component, Kit_string(path), nullptr, 0, category);
        // This replaces the connector's attributes with an empty set, so tests add theirs after
        // calling Pointing.
        connector->GetRecord()->info = Kit_Info::create();
        return connector;
    }
};

TEST_F(WrittenPartConnectorTest, PathsNameTheCellsOfThePart)
{
    const std::string face = "a.b.c.d.(E,A,";
    struct Case {
        std::string path;
        std::vector<std::int32_t> cells;
        std::int32_t type;
    };
    // The letter after the feature number decides the type: F gives 4, E 5 and V 6. The type is
    // set even when no cell is found, as for Bottom and Top, which share no point, or for a name
    // that no record has.
    const std::vector<Case> cases = {
        {"10 F.S.0.(E,A,Bottom).", {kBottom}, 4},
        {"10 E.I." + face + "Bottom)." + face + "Front).", {kBottomFront}, 5},
        // Where Bottom, Front and Left meet: corner 0's point.
        {"10 V.V." + face + "Bottom)." + face + "Front)." + face + "Left).0.", {K::point}, 6},
        {"10 V.V." + face + "Bottom)." + face + "Top).", {}, 6},
        {"10 F.S.0.(E,A,Nowhere).", {}, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const auto connector = Pointing(c.path.c_str());
        // Starting at -1 shows that the zeros below were written by the call.
        std::int32_t specId = -1, file = -1;
        ASSERT_EQ(g5r_set_v5_ids(connector, specId, file), 0);
        // No spec object 10 in the part: no identifiers.
        EXPECT_EQ(specId, 0);
        EXPECT_EQ(file, 0);
        const Kit_tab<int32_t>& ids = connector->GetAdditionalIds();
        EXPECT_EQ(std::vector<std::int32_t>(ids.begin(), ids.end()), c.cells);
        EXPECT_EQ(connector->GetConnectorType(), c.type);
        // Ids only: no geometry, and the path stays.
        for (int i = 0; i < connector->GetNumAdditionalEntities(); ++i)
            EXPECT_FALSE(connector->GetAdditionalObject(i));
        EXPECT_EQ(connector->GetPath().Utf8(), c.path);
    }
}

TEST_F(WrittenPartConnectorTest, ResolvedConnectorsCarryTheirGeometry)
{
    // A face becomes a body holding it; the path is spent.
    const auto bottom = Pointing("F.S.0.(E,A,Bottom).");
    // This path lacks the leading 10 of the others; the number is in the connector's attribute
    // instead.
    bottom->info()->SetValue(Kit_string("V5_LogicalFileID"), Kit_Val(10));
    ASSERT_EQ(g5r_resolve_entity_ids(bottom), 0);
    ASSERT_EQ(bottom->GetNumAdditionalEntities(), 1);
    // Ids, second ids and objects run in parallel: index 0 in each belongs to the same cell.
    EXPECT_EQ(bottom->GetAdditionalIds()[0], kBottom);
    EXPECT_EQ(bottom->GetAdditionalSecondIds()[0], 4001);
    const Kit_SmartPtr<Kit_Body> body =
        Kit_SmartPtr<Kit_Body>::CheckedCast(bottom->GetAdditionalObject(0));
    ASSERT_TRUE(body);
    EXPECT_EQ(v5_reader_test::Count(*body).faces, 1);
    EXPECT_EQ(bottom->GetPath().len(), 0);
    EXPECT_EQ(bottom->GetConnectorType(), 4);
    // Done once: a second call finds it resolved.
    ASSERT_EQ(g5r_resolve_entity_ids(bottom), 0);
    EXPECT_EQ(bottom->GetNumAdditionalEntities(), 1);

    // Two edges of the bottom face, a body each.
    const auto edges = Pointing("10 E.I.a.b.c.d.(E,A,Bottom).");
    ASSERT_EQ(g5r_resolve_entity_ids(edges), 0);
    // With no second face to narrow it down, the path takes the whole border of Bottom: a cube's
    // face has four edges, hence four entities.
    EXPECT_EQ(edges->GetNumAdditionalEntities(), 4);
    for (int i = 0; i < edges->GetNumAdditionalEntities(); ++i) {
        EXPECT_EQ(edges->GetAdditionalSecondIds()[i], 4001);
        EXPECT_TRUE(edges->GetAdditionalObject(i));
    }

    // An axis cell on a plane: a plane has no axis, so no geometry comes.
    const auto axis = Pointing("10 RSurA1.S.0.(E,A,Top).");
    ASSERT_EQ(g5r_resolve_entity_ids(axis), 0);
    EXPECT_EQ(axis->GetConnectorType(), 7);
    // Finding no geometry is not a failure: the call returns 0, the type is set and the path is
    // used up all the same.
    EXPECT_EQ(axis->GetNumAdditionalEntities(), 0);
    EXPECT_EQ(axis->GetPath().len(), 0);
}

// A spec connector of the component's own block: its path is resolved when
// the component's read begins, its key stays that of the block's document.
TEST_F(WrittenPartConnectorTest, SpecConnectorsResolveTheirPathsWhenRegistered)
{
    g5r_ReaderData& data = g5r_catia_v5_reader()->Data();
    const Kit_UUID block(11, 22, 33, 44);
    data.uuidMap[block] = {component, 9};
    const auto connector = Pointing("10 F.S.0.(E,A,Front).", 2);
    // Pointing has already aimed the connector at the component. Going back to 0 makes the node id
    // below the work of the registration.
    connector->SetNodeId(0);
    connector->info()->SetValue(Kit_string("V5_BlockUUID"), Kit_Val(block));
    connector->info()->SetValue(Kit_string("V5_SpecID"), Kit_Val(30));
    EXPECT_EQ(data.RegisterSpecConnectors(component, 2), kitNoError);
    EXPECT_EQ(connector->GetNodeId(), component->GetId());
    // No separate call to g5r_resolve_entity_ids is made; registering the connector resolves its
    // path as well.
    ASSERT_EQ(connector->GetNumAdditionalEntities(), 1);
    EXPECT_EQ(connector->GetAdditionalIds()[0], kFront);
    EXPECT_EQ(connector->GetConnectorType(), 4);
    EXPECT_EQ(data.SetEntityValue(9, 30, 1), kitNoError);
    // This fixture's TearDown leaves the reader's registries alone, so the entries for this
    // component are removed here.
    data.uuidMap.clear();
    data.entityKeys.clear();
}

}  // namespace
