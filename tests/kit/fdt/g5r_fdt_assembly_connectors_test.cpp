// The product side of the annotation reader: connectors and connector parts
// built from the TTRS of a product's annotations, found again by their keys,
// handed to the annotation set, named by the product context; the set
// package of a component; the documents, parts and tree nodes captures show.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "fdt_fixture.h"
#include "kit/base/kit_val.h"
#include "kit/fdt/g5r_connector_list.h"
#include "kit/fdt/g5r_fdt_assembly_connectors.h"
#include "kit/fdt/g5r_fdt_links.h"
#include "kit/features/g5r_feature_tree.h"
#include "kit/model/kit_component.h"
#include "kit/model/kit_fdt_set_package.h"
#include "kit/model/kit_main_doc.h"
#include "kit/model/kit_node.h"
#include "kit/model/kit_read_options.h"
#include "kit/product/g5r_node_connector_ids.h"
#include "kit/spec/g5r_corresp_reader.h"
#include "kit/spec/g5r_spec_link_state.h"
#include "kit/spec/g5r_spec_registry.h"
#include "kit/v5/g5r_doc_context.h"
#include "tests/support/annotation_stream_writer.h"

namespace {

using namespace fdt_test;

// SetUp ties this number to Bolt.CATPart and Instance puts it in the file reference of each
// instance; both have to agree for an instance to lead to its file name.
constexpr std::int32_t kBoltDocument = 5;

// A product "Top" listing the instance "Bolt.1" of Bolt.CATPart; connector
// objects owned by the instance, reached by annotations through a top TTRS,
// a leaf TTRS that names a connection, and the connection's family.
class AssemblyConnectorsTest : public FdtSetTest {
protected:
    void SetUp() override
    {
        FdtSetTest::SetUp();
        // The globals are shared by the tests, so they are emptied first and filled afterwards; a
        // reset further down would drop the table and the list just made.
        g5r_fdt_globals().reset();
        // With a file index of 0, the index expected of a part is just its place among the
        // components: Top is 0 and Bolt.1 is 1, so 1 + 0 = 1.
        g5r_fdt_globals().fileIndex = 0;
        // Keys made of an object id and a document number get their ids from this table. Without
        // it a search for connectors returns -1 instead of an empty result.
        g5r_fdt_globals().documentNames = new std::vector<Kit_string>;
        g5r_fdt_globals().connectorList = new g5r_ConnectorList;
        // The empty UUID is enough where the document is found by its number. The capture test
        // registers the same number again with a real UUID, because its references find the
        // document that way.
        g5r_docref_set(kBoltDocument, "Bolt.CATPart", Kit_UUID());
        top = &store.Add("ProductModel.feat", 2);
        bolt = &Instance("Bolt.1");
        Link(*top, "_Component", {bolt}, SpecInt(0));
        engine.kind = 1;
    }
    void TearDown() override
    {
        g5r_fdt_globals().reset();
        // Only some tests fill the stream sets, but they are cleared after each one, so that no
        // later test reads a set naming a document of this store.
        g5r_v5_state().streamSets.reset();
        FdtSetTest::TearDown();
    }

    // Adds an object with the given early name. The name decides how a chain is read: a TTRS may
    // list a CATMmrTTRS, while a CATMmrRGE in the same place makes the connector search fail.
    g5r_SpecObject& Make(const char* early)
    {
        g5r_SpecObject& object = store.Add();
        SetEarly(object, early);
        return object;
    }
    g5r_SpecObject& Instance(const char* name)
    {
        g5r_SpecObject& instance = store.Add("ProductModel.feat", 2);
        AddAttribute(instance, "_InstanceName", SpecText(name));
        // Only the document number is filled in, so this reference names the file of the instance
        // and no object inside it.
        g5r_SpecReference file;
        file.documentReference = kBoltDocument;
        instance.references.push_back(file);
        // The owner is Top, while the link from Top's _Component is made separately in SetUp. An
        // instance added by a test alone is therefore owned by the product but not listed by it.
        rivu_test::SetOwners(instance, {top->objectId});
        return instance;
    }
    // A connector object below the instance, with its shape and element.
    g5r_SpecObject& Connector(g5r_SpecObject& instance, int shape)
    {
        g5r_SpecObject& connector = store.Add();
        // Ownership is what ties a connector object to its instance: two connectors with the same
        // owner end up in one part, whose id comes from the key of that owner.
        rivu_test::SetOwners(connector, {instance.objectId});
        AddAttribute(connector, "_ShapeConnector", SpecInt(shape));
        AddAttribute(connector, "_TechnoLinkAttr", SpecText("Top/Bolt.1/!Face.1"));
        return connector;
    }
    // The connection whose family names the connectors, below a parent
    // whose first id names a document block.
    g5r_SpecObject& Connection(const std::vector<g5r_SpecObject*>& connectors)
    {
        g5r_SpecObject& parent = store.Add();
        rivu_test::SetOwners(parent, {3});
        g5r_SpecObject& family = store.Add();
        rivu_test::SetOwners(family, {parent.objectId});
        // The way down is connection, family, connector objects: _ToConnectorsFamily leads to the
        // family and its _ToConnectors lists the objects in the order in which the connectors are
        // returned.
        Link(family, "_ToConnectors", connectors, SpecInt(0));
        AddAttribute(family, "_TechnoLinkAttr", SpecText("Top/Bolt.1/!Face.1"));
        g5r_SpecObject& connection = Make("CONNECTION");
        Link(connection, "_ToConnectorsFamily", {&family}, SpecInt(0));
        return connection;
    }
    // A leaf TTRS naming the connection the way a product's TTRS names
    // objects of the product stream: by reference.
    g5r_SpecObject& Leaf(g5r_SpecObject& connection)
    {
        g5r_SpecObject& leaf = Make("CATMmrTTRS");
        // The connection is referenced twice, once in the Components attribute and once in the
        // object's own reference list; Ttrs below uses Link for its components instead.
        AddAttribute(leaf, "Components", SpecInt(0)).AddReference(Reference(connection));
        leaf.references.push_back(Reference(connection));
        return leaf;
    }
    // The components may repeat or be of another kind; nothing is checked here, which lets the
    // tests build broken and very wide chains.
    g5r_SpecObject& Ttrs(const std::vector<g5r_SpecObject*>& components)
    {
        g5r_SpecObject& ttrs = Make("CATMmrTTRS");
        Link(ttrs, "Components", components, SpecInt(0));
        return ttrs;
    }
    // An annotation whose TTRS reaches the connection.
    g5r_SpecObject& Annotation(g5r_SpecObject& connection)
    {
        // Each call makes a new TTRS and a new leaf over the connection it is given. Two
        // annotations of one connection thus share the connector objects but no TTRS.
        g5r_SpecObject& text = AddAnnotation("CATTPSText", host);
        Link(text, "TTRSBloc", {&Ttrs({&Leaf(connection)})}, SpecInt(0));
        return text;
    }
    // The store's document is the product's annotation container too.
    void AnnotationsInThisDocument()
    {
        g5r_StreamSet streams;
        streams.ttrs = g5r_spec_get_current_document();
        // One document plays both roles, so the annotations and the TTRS they link are looked up
        // in the same store.
        streams.spec = streams.ttrs;
        g5r_v5_state().streamSets = std::vector<g5r_StreamSet>{streams};
    }
    g5r_FdtConnectors Build(const g5r_SpecObject& annotation)
    {
        g5r_FdtConnectors found;
        EXPECT_EQ(g5r_fdt_annotation_connectors(&annotation, found, g5r_FdtConnectorMode::Build),
                  0);
        // Adding a connector that is already listed changes nothing. Two annotations reaching the
        // same two connectors make four calls here, and the list still has a size of 2.
        for (const auto& connector : found) g5r_fdt_connector_list()->add(connector);
        return found;
    }

    // Both point at objects inside the store and are used while more objects are added, so the
    // store must not move its objects when it grows.
    g5r_SpecObject* top = nullptr;
    g5r_SpecObject* bolt = nullptr;
};

TEST_F(AssemblyConnectorsTest, ConnectorsOfOneInstanceShareItsPart)
{
    // The components are read before anything is built, because the file index checked below is a
    // place among them.
    ASSERT_EQ(g5r_fdt_read_component_ids(), 0);
    g5r_SpecObject& face = Connector(*bolt, 41);
    g5r_SpecObject& edge = Connector(*bolt, 42);
    g5r_SpecObject& connection = Connection({&face, &edge});
    const g5r_FdtConnectors first = Build(Annotation(connection));
    // A second annotation reaching the same connector objects.
    const g5r_FdtConnectors second = Build(Annotation(connection));

    ASSERT_EQ(first.size(), 2u);
    ASSERT_EQ(second.size(), 2u);
    // Comparing the addresses shows that the second annotation got the same object, not an equal
    // one built anew.
    EXPECT_EQ(second[0].get(), first[0].get()) << "the part's own connector is found again";
    const g5r_ConnectorList& list = *g5r_fdt_connector_list();
    EXPECT_EQ(list.size(), 2);
    ASSERT_EQ(list.part_count(), 1);
    const Kit_SmartPtr<Kit_ConnectorPart> part = list.get_part(0);
    EXPECT_EQ(part->GetNumConnectors(), 2);
    EXPECT_EQ(part->GetInstanceName().Utf8(), "Bolt.1");
    EXPECT_EQ(part->GetFileName().Utf8(), "Bolt.CATPart");
    // Its place among the product's components (the root first) plus the
    // file index.
    EXPECT_EQ(part->GetFileIndex(), 1);
    // The part's id is the index of a key made from the instance object and its document, so the
    // same instance leads to the same part whichever annotation reaches it.
    Kit_string key;
    g5r_fdt_make_key(key, bolt->objectId, g5r_spec_get_current_document());
    EXPECT_EQ(part->GetId(), g5r_fdt_document_name_index(key));

    const Kit_SmartPtr<Kit_Connector>& connector = first[0];
    EXPECT_EQ(connector->GetPart().get(), part.get());
    EXPECT_EQ(connector->GetShapeId(), 41);
    EXPECT_EQ(first[1]->GetShapeId(), 42);
    // The expected name goes through the same parser as the connector's, so this checks that the
    // path was parsed, not what the parsed form looks like.
    EXPECT_EQ(connector->GetElementName().Utf8(), g5r_parse_connector_path(Kit_string("Top/Bolt.1/!Face.1")).Utf8());
    // The count covers registered uses only: the handles still held in first and second add
    // nothing to it.
    EXPECT_EQ(connector->GetUseCount(), 2) << "one use by the part, one by the list";
    EXPECT_NE(connector->GetId(), first[1]->GetId());
}

TEST_F(AssemblyConnectorsTest, LookupFindsOnlyListedConnectors)
{
    g5r_fdt_read_component_ids();
    g5r_SpecObject& connection = Connection({&Connector(*bolt, 41)});
    g5r_SpecObject& annotation = Annotation(connection);
    g5r_FdtConnectors found;
    // Finding nothing is no failure. The chain can be read and its connector simply is not listed
    // yet, so the status is 0 and the result empty.
    EXPECT_EQ(g5r_fdt_find_annotation_connectors(&annotation, found), 0);
    EXPECT_EQ(found.size(), 0u) << "nothing built yet";

    const g5r_FdtConnectors built = Build(annotation);
    ASSERT_EQ(g5r_fdt_find_annotation_connectors(&annotation, found), 0);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].get(), built[0].get());

    // Without the table of keys no key has an id.
    delete g5r_fdt_globals().documentNames;
    // The pointer is cleared together with the delete, so that neither the search below nor the
    // reset in TearDown meets a freed table.
    g5r_fdt_globals().documentNames = nullptr;
    // The result of the earlier search is dropped first, so the failing call starts from an empty
    // one.
    found = g5r_FdtConnectors();
    EXPECT_EQ(g5r_fdt_find_annotation_connectors(&annotation, found), -1);
}

TEST_F(AssemblyConnectorsTest, ABrokenLinkInTheChainFailsTheAnnotation)
{
    g5r_SpecObject& good = Connection({&Connector(*bolt, 41)});
    g5r_SpecObject& familyless = Make("CONNECTION");
    struct Case {
        const char* what;
        g5r_SpecObject* ttrs;
        int status;
    };
    // A component of the wrong kind fails the whole annotation even though the good leaf stands
    // before it. A leaf that names nothing is merely empty and gives 0, whereas a connection that
    // is named but has no family gives -1.
    const Case cases[] = {
        {"a component that is no TTRS", &Ttrs({&Leaf(good), &Make("CATMmrRGE")}), -1},
        {"a connection without family", &Ttrs({&Leaf(familyless)}), -1},
        {"a leaf naming nothing", &Ttrs({&Make("CATMmrTTRS")}), 0},
        {"a good chain", &Ttrs({&Leaf(good)}), 0},
    };
    for (const Case& c : cases) {
        // Each case gets its own annotation and result, so a failed chain cannot influence the
        // next one.
        g5r_SpecObject& annotation = AddAnnotation("CATTPSText", host);
        Link(annotation, "TTRSBloc", {c.ttrs}, SpecInt(0));
        g5r_FdtConnectors found;
        EXPECT_EQ(g5r_fdt_annotation_connectors(&annotation, found, g5r_FdtConnectorMode::Build),
                  c.status)
            << c.what;
    }
    g5r_FdtConnectors found;
    // The object has the early name of an annotation and no attributes, so the search already
    // stops at the first link.
    EXPECT_EQ(g5r_fdt_annotation_connectors(&Make("CATTPSText"), found,
                                            g5r_FdtConnectorMode::Build),
              -1)
        << "no TTRSBloc";
    // A TTRS that lists itself ends.
    g5r_SpecObject& loop = Make("CATMmrTTRS");
    // The only component is the TTRS itself, so following the links would never reach a leaf. The
    // search has to stop by itself and reports -1, as for a broken chain.
    Link(loop, "Components", {&loop}, SpecInt(0));
    EXPECT_EQ(g5r_fdt_ttrs_connectors(&loop, found, g5r_FdtConnectorMode::Build), -1);
}

TEST_F(AssemblyConnectorsTest, TtrsNamingEachOtherManyTimesEndTheSearch)
{
    // Twelve levels of TTRS, each naming the next eight times, over a leaf
    // that names nothing: walked once per path this takes 8^12 steps. The
    // search gives up as on a broken chain; a short chain still reads.
    std::vector<g5r_SpecObject*> levels{&Make("CATMmrTTRS")};
    // levels[0] names nothing and each pass adds one TTRS above it, so the vector ends with 13
    // entries. From the top there are 8^12, nearly 69 billion, paths down to the leaf although
    // only 13 objects exist.
    for (int level = 0; level < 12; ++level) {
        levels.push_back(&Ttrs(std::vector<g5r_SpecObject*>(8, levels.back())));
    }
    g5r_FdtConnectors found;
    EXPECT_EQ(g5r_fdt_ttrs_connectors(levels.back(), found, g5r_FdtConnectorMode::Build), -1);
    // The second way into the search has to be bounded as well, so it gets the same tall chain.
    EXPECT_EQ(g5r_fdt_ttrs_component_connectors(levels.back(), found, g5r_FdtConnectorMode::Build),
              -1);
    // Two levels up there are 8 * 8 = 64 paths to the leaf, which stays within the bound. Since
    // the leaf names nothing, the status is 0.
    EXPECT_EQ(g5r_fdt_ttrs_connectors(levels[2], found, g5r_FdtConnectorMode::Build), 0);
}

TEST_F(AssemblyConnectorsTest, AProductSetCarriesTheConnectorsOfItsAnnotations)
{
    // The stream sets have to be in place before the engine reads the current document.
    AnnotationsInThisDocument();
    g5r_fdt_read_component_ids();
    g5r_SpecObject& linked = Annotation(Connection({&Connector(*bolt, 41)}));
    g5r_SpecObject& plain = AddAnnotation("CATTPSText", host);
    // The order gives the entry numbers used below: linked becomes entry 0 and plain entry 1.
    LinkSet({&linked, &plain});
    // The connector is listed before the engine reads, because the ids compared below are those of
    // listed connectors. Nothing is built for plain, which has no TTRSBloc.
    Build(linked);
    ASSERT_EQ(engine.read_current_document(), 0);
    engine.assign_connector_ids();
    g5r_FdtSetEntry entry;
    ASSERT_EQ(engine.get_entry(0, entry), 0);
    ASSERT_EQ(entry.linkedIds.size(), 1u);
    EXPECT_EQ(entry.linkedIds[0], g5r_fdt_connector_list()->at(0)->GetId());
    g5r_FdtConnectors connectors;
    EXPECT_EQ(engine.entity_connectors(1, connectors), -1) << "an entry reaching nothing";

    Kit_SmartPtr<Kit_FdtAnnotationSet> built;
    engine.build_all(built);
    ASSERT_EQ(built->GetNumConnectors(), 1);
    const Kit_SmartPtr<Kit_Connector> copy = built->GetConnector(0);
    EXPECT_NE(copy.get(), g5r_fdt_connector_list()->at(0).get()) << "the set holds a copy";
    EXPECT_EQ(copy->GetId(), entry.linkedIds[0]);
    // The listed connector has the uses of its part and of the list; the copy starts with the
    // set's use alone. Its id stays the same, so entries that name the connector by id fit the
    // copy too.
    EXPECT_EQ(copy->GetUseCount(), 1);
    EXPECT_EQ(copy->GetPart()->GetInstanceName().Utf8(), "Bolt.1");
    // An empty argument is refused with its own status, distinct from the -1 of an entry without
    // connectors.
    EXPECT_EQ(engine.add_connectors_to_set({}), -1003);
}

TEST_F(AssemblyConnectorsTest, ConnectorsOfADocumentByItsPath)
{
    g5r_fdt_read_component_ids();
    Build(Annotation(Connection({&Connector(*bolt, 41)})));
    // The part only had the bare name Bolt.CATPart from its document reference, so it is given a
    // full path to compare with.
    g5r_fdt_connector_list()->get_part(0)->SetFileName(Kit_string("C:\\parts\\Bolt.CATPart"));
    const struct {
        const char* path;
        std::size_t count;
    } cases[] = {{"C:/parts/Bolt.CATPart", 1}, {"C:\\parts\\Bolt.CATPart", 1},
                 {"C:/parts/bolt.CATPart", 0}, {"C:/parts/Bolt.CATPart ", 0}};
    // Both kinds of slash are taken as equal: the stored C:\parts\Bolt.CATPart matches either
    // spelling. The rest has to match exactly, so a small b or a trailing space finds nothing.
    for (const auto& c : cases)
        EXPECT_EQ(g5r_fdt_connectors_of_document(Kit_string(c.path)).size(), c.count) << c.path;
    g5r_fdt_globals().reset();
    // After the reset no listed connector is left, and the answer is an empty result.
    EXPECT_EQ(g5r_fdt_connectors_of_document(Kit_string("C:/parts/Bolt.CATPart")).size(), 0u);
}

// Components of a product tree, for the product context and the package.
class ProductTreeTest : public AssemblyConnectorsTest {
protected:
    void SetUp() override
    {
        AssemblyConnectorsTest::SetUp();
        ASSERT_TRUE(session.Start());
        document = Kit_MainDoc::Create();
        root = document->CreatePrototypeComponent(Kit_string("Top.CATProduct"),
                                                  Kit_string("Top"), 0);
        leaf = document->CreatePrototypeComponent(Kit_string("/parts/Bolt.CATPart"),
                                                  Kit_string("Bolt"), 0);
        Kit_transfo placement;
        placement.SetOrigin(10, 0, 0);
        // The name and the file repeat those of the spec object bolt, so the component tree
        // mirrors the product stream and a part can be matched with its component.
        instance = document->CreateInstanceComponent(leaf, Kit_string("Bolt.1"), placement);
        root->AddChild(Kit_SmartPtr<Kit_DocElement>(instance));
        root->GetInfo()->SetValue(Kit_string("FileType"), Kit_Val(1));
        // The cast makes this a char value; a bare 1 is an int in C++, as in the FileType line
        // above.
        root->GetInfo()->SetValue(Kit_string("V5IsRoot"), Kit_Val(static_cast<char>(1)));
        // The part number differs from both the instance name and the file name, so a test can
        // tell which of them a part was named after.
        instance->GetInfo()->SetValue(Kit_string("V5PartNumber"), Kit_Val(Kit_string("BOLT-M8")));
    }
    void TearDown() override
    {
        // The document is let go while the session and the state of the base fixture are still
        // there.
        document.Clear();
        AssemblyConnectorsTest::TearDown();
    }

    // Members are destroyed in reverse order, so with the session declared first the handles to
    // the components and the document go before it.
    Session session;
    Kit_SmartPtr<Kit_MainDoc> document;
    Kit_SmartPtr<Kit_Component> root;
    Kit_SmartPtr<Kit_Component> leaf;
    Kit_SmartPtr<Kit_Component> instance;
};

TEST_F(ProductTreeTest, TheProductContextNamesEachPartAfterItsComponent)
{
    g5r_fdt_read_component_ids();
    Build(Annotation(Connection({&Connector(*bolt, 41)})));
    const Kit_SmartPtr<Kit_ConnectorPart> part = g5r_fdt_connector_list()->get_part(0);
    ASSERT_EQ(part->GetFileIndex(), 1);

    // The leaf carries none of the info values given to the root. This refusal does not count as a
    // reading either: the next call, with flag 0, still renames the part.
    EXPECT_EQ(g5r_fdt_product_context(Kit_SmartPtr<Kit_DocElement>(leaf), 1), -1)
        << "no product";
    ASSERT_EQ(g5r_fdt_product_context(Kit_SmartPtr<Kit_DocElement>(root), 0), 0);
    EXPECT_EQ(part->GetName().Utf8(), "BOLT-M8");
    EXPECT_EQ(part->GetInstanceName().Utf8(), "Bolt.1");
    // The bare Bolt.CATPart taken from the document reference is replaced by the full path of the
    // component's prototype.
    EXPECT_EQ(part->GetFileName().Utf8(), "/parts/Bolt.CATPart");
    EXPECT_DOUBLE_EQ(part->GetPosition().GetOrigin().x, 10.0);
    EXPECT_TRUE(g5r_fdt_globals().contextRead);

    // Read once unless asked again.
    part->SetName(Kit_string("changed"));
    // The context is already marked as read, so flag 0 leaves the changed name alone; flag 1 below
    // forces a new reading, which puts BOLT-M8 back.
    g5r_fdt_product_context(Kit_SmartPtr<Kit_DocElement>(root), 0);
    EXPECT_EQ(part->GetName().Utf8(), "changed");
    g5r_fdt_product_context(Kit_SmartPtr<Kit_DocElement>(root), 1);
    EXPECT_EQ(part->GetName().Utf8(), "BOLT-M8");
}

// The instance path of the connector object and the connector built from
// it lead to the same instance of the product.
TEST_F(ProductTreeTest, AnAnnotationReachesTheInstanceThroughItsPath)
{
    g5r_fdt_read_component_ids();
    g5r_SpecObject& annotation = Annotation(Connection({&Connector(*bolt, 41)}));
    LinkSet({&annotation});
    ASSERT_EQ(engine.read_current_document(), 0);
    // The tables have to be created before they can be filled, and the document has to be read
    // before both, since the rows come from its entries.
    engine.create_link_tables();
    // The returned tables belong to the caller, and the custom deleter frees them at the end of
    // the test.
    const std::unique_ptr<g5r_FdtEngine::FdtNodeConnectorsInfos, g5r_FdtLinkTablesDeleter> links(
        engine.fill_link_tables());
    // The engine's own pointer is cleared because the tables are owned by links from here on.
    engine.connectorInfos = nullptr;
    const g5r_EntityRefList& row = links->tables[0].lists[0];
    ASSERT_EQ(row.size(), 1u);
    // This follows the path stored in the connector object, Top/Bolt.1/!Face.1, down from the root
    // and writes the node it reaches into the row's connector.
    g5r_fdt_read_pointing_path(links.get(), root);
    EXPECT_EQ(row[0].connector->GetNodeId(), instance->GetId());
    EXPECT_EQ(row[0].connector->GetName().Utf8(), "Bolt.1");
    EXPECT_TRUE(g5r_fdt_link_resolved(row[0]));

    // The second route goes over the TTRS and the connector list. It uses neither the link tables
    // nor the path result, so agreement on the instance is a real check.
    const g5r_FdtConnectors built = Build(annotation);
    ASSERT_EQ(built.size(), 1u);
    g5r_fdt_product_context(Kit_SmartPtr<Kit_DocElement>(root), 0);
    EXPECT_EQ(built[0]->GetPart()->GetInstanceName(), instance->GetInstanceName());
    // The file belongs to the prototype the instance was made from, so it is compared with the
    // leaf and not with the instance.
    EXPECT_EQ(built[0]->GetPart()->GetFileName(), leaf->GetFullPathName());
}

TEST_F(ProductTreeTest, TheSetPackageHasANodePerAnnotationItsViewsAndCaptures)
{
    // Replaces the 1 from the base SetUp, and has to do so before the engine reads.
    engine.kind = 2;
    g5r_SpecObject& element = store.Add();
    g5r_SpecObject& rge = Make("CATMmrRGE");
    AddAttribute(rge, "ReferencedGeom", NestedOf(SpecInt(1), SpecInt(1), SpecInt(0)));
    Link(rge, "AgregatedGeom", {&element}, NestedOf(SpecInt(1), SpecInt(1), SpecInt(7)));
    g5r_SpecObject& text = AddAnnotation("CATTPSText", host);
    // This TTRS lists an RGE, which the connector search refuses with -1; here the geometry is
    // read by the engine, which accepts it.
    Link(text, "TTRSBloc", {&Ttrs({&rge})}, SpecInt(0));
    g5r_SpecObject& other = AddAnnotation("CATTPSText", host);
    LinkSet({&text, &other});
    g5r_SpecObject& view = AddView(*host, true);
    Link(*set, "SetViewBloc", {&view}, SpecInt(0));
    g5r_SpecObject& capture = Make("CATTPSCapture");
    Link(capture, "CaptureBloc", {&text}, SpecInt(0));
    Link(*set, "SetCaptureBloc", {&capture}, SpecInt(0));
    ASSERT_EQ(engine.read_current_document(), 0);
    Kit_SmartPtr<Kit_Object> none;
    const Kit_SmartPtr<Kit_Node> parent = leaf->CreateGroupNode(Kit_string("Root"));
    // The first call runs before any link tables exist. It still returns a set, but the group it
    // would have filled stays empty and is taken away again, so the parent can be reused for the
    // second call.
    engine.read_standard(leaf, parent, none);
    ASSERT_TRUE(none) << "the set is made even without link tables";
    EXPECT_EQ(parent->GetNumChildren(), 0) << "an empty group is dropped";

    engine.create_link_tables();
    const std::unique_ptr<g5r_FdtEngine::FdtNodeConnectorsInfos, g5r_FdtLinkTablesDeleter> links(
        engine.fill_link_tables());
    Kit_SmartPtr<Kit_Object> package;
    engine.read_standard(leaf, parent, package);
    // Cleared only now, because read_standard works with the tables through the engine; in the
    // path test they were no longer needed by it.
    engine.connectorInfos = nullptr;
    ASSERT_EQ(parent->GetNumChildren(), 1);
    const Kit_SmartPtr<Kit_Node> group = Kit_SmartPtr<Kit_Node>::CheckedCast(parent->GetChild(0));
    ASSERT_TRUE(group);
    EXPECT_EQ(group->GetName().Utf8(), "Annotation Sets");
    // One node each for text and other: the annotation without geometry gets a node as well.
    EXPECT_EQ(group->GetNumChildren(), 2);
    const auto* fdtSet = Kit_FdtSetPackage::Kit_FdtSet::CheckedCast(package.get());
    ASSERT_NE(fdtSet, nullptr);
    ASSERT_EQ(fdtSet->GetViews().size(), 1u);
    const auto* packageView = Kit_FdtSetPackage::View::CheckedCast(fdtSet->GetViews()[0].get());
    ASSERT_NE(packageView, nullptr);
    EXPECT_EQ(packageView->GetAnnotations().size(), 2u);
    EXPECT_EQ(packageView->GetAttributes()->GetBlankedStatus(), 1);
    ASSERT_EQ(fdtSet->GetCaptures().size(), 1u);
    auto* packageCapture =
        Kit_FdtSetPackage::Capture::CheckedCast(fdtSet->GetCaptures()[0].get());
    ASSERT_NE(packageCapture, nullptr);
    // The package must hold as many views as the link table has entries in the row of this
    // capture, the first one, hence lists[0].
    EXPECT_EQ(packageCapture->GetViews().size(),
              links->tables[g5r_FdtEngine::FdtNodeConnectorsInfos::kCaptureAnnotations]
                  .lists[0]
                  .size());
    // Without this line two empty lists would satisfy the comparison above.
    EXPECT_GT(packageCapture->GetViews().size(), 0u);
}

TEST_F(AssemblyConnectorsTest, CapturesNameTheirDocumentsAndParts)
{
    g5r_fdt_read_component_ids();
    const Kit_UUID bolts(0x11, 0x22, 0x33, 0x44);
    // Registers the same document number again, now with a UUID, since the references below carry
    // only a UUID and an object number.
    g5r_docref_set(kBoltDocument, "Bolt.CATPart", bolts);
    g5r_SpecReference named;
    named.uuid = bolts;
    named.objectNumber = 7;
    g5r_FdtCaptureRecord record;
    EXPECT_EQ(g5r_fdt_add_capture_document(named, record), 0);
    EXPECT_EQ(g5r_fdt_add_capture_document(named, record), 0);
    named.objectNumber = 8;
    EXPECT_EQ(g5r_fdt_add_capture_document(named, record), 0);
    named.uuid = Kit_UUID(9, 9, 9, 9);
    EXPECT_EQ(g5r_fdt_add_capture_document(named, record), -1) << "an unknown document";
    // Of the four calls the second repeats UUID and object 7 and is accepted without adding
    // anything, the third adds object 8, and the fourth fails and adds nothing: 2 documents
    // remain.
    ASSERT_EQ(record.documents.size(), 2u) << "the same document and object once";

    // A product's capture in view mode names the instances it links.
    g5r_SpecObject& capture = Make("CATTPSCapture");
    AddAttribute(capture, "ViewModeBloc", NestedOf(SpecInt(1)));
    // This object exists in the store, so the reference leads to the instance Bolt.1 and ends as a
    // connector part of the capture.
    capture.references.push_back(Reference(*bolt));
    // A reference whose object is not there names its document.
    g5r_SpecReference elsewhere = Reference(*bolt);
    elsewhere.uuid = bolts;
    // No object has this number, so only the document can be named; the number itself is kept and
    // comes back as the element id.
    elsewhere.objectNumber = 999;
    capture.references.push_back(elsewhere);
    LinkSet({&AddAnnotation("CATTPSText", host)});
    Link(*set, "SetCaptureBloc", {&capture}, SpecInt(0));
    ASSERT_EQ(engine.read_current_document(), 0);
    // The product context is read again, with flag 1, for the instance linked.
    static std::vector<int> contextFlags;
    // The lambda captures nothing and reaches the vector because it is static. A static outlives
    // the test, so it is emptied for a repeated run.
    contextFlags.clear();
    const g5r_FdtReaderProductContext before =
        g5r_fdt_register_reader_product_context([](int flag) {
            contextFlags.push_back(flag);
            return 0;
        });
    Kit_SmartPtr<Kit_FdtAnnotationSet> out;
    engine.build_all(out);
    // The former callback is put back before the checks: a failing ASSERT leaves the test at once
    // and would leave this one registered for the tests after it.
    g5r_fdt_register_reader_product_context(before);
    EXPECT_EQ(contextFlags, std::vector<int>{1});
    ASSERT_EQ(out->GetNumCaptures(), 1);
    ASSERT_EQ(engine.captureRecords.size(), 1u);
    ASSERT_EQ(engine.captureRecords[0].connectors.size(), 1u);
    // No annotation was built here, so this part was made by reading the capture's reference to
    // the instance.
    ASSERT_EQ(g5r_fdt_connector_list()->part_count(), 1);
    const Kit_SmartPtr<Kit_ConnectorPart> part = g5r_fdt_connector_list()->get_part(0);
    EXPECT_EQ(engine.captureRecords[0].connectors[0], part->GetId());
    // The capture counts as a user of the part although it stores only the part's id.
    EXPECT_EQ(part->GetUseCount(), 2) << "the list's use and the capture's";
    const Kit_SmartPtr<Kit_FdtCapture> built = out->GetCapture(0);
    ASSERT_EQ(built->GetConnectors().size(), 1u);
    const Kit_SmartPtr<Kit_Connector> document = built->GetConnectors()[0];
    EXPECT_EQ(document->GetId(), 1);
    EXPECT_EQ(document->GetConnectorType(), 14);
    EXPECT_EQ(document->GetPart()->GetFileName().Utf8(), "Bolt.CATPart");
    ASSERT_EQ(document->GetElementIds().size(), 1u);
    EXPECT_EQ(document->GetElementIds()[0], 999);
}

// A part's capture shows the feature-tree nodes below what it marks.
TEST_F(FdtSetTest, APartCaptureCollectsTheNodesBelowWhatItMarks)
{
    // root - body (marked) - shown feature, feature not displayed - its child,
    //                        hidden feature, feature never classed;
    //      - other body (unmarked) - its child.
    // What counts is the blanked status the visibility pass wrote, not the
    // show state the graphic properties gave (-10 unset, 1 hidden).
    struct Node {
        g5r_SpecObject* object;
        int parent;
        int key;
        int blanked;
        int showState;
    };
    // The second field is the parent's position in this list, so a parent has to stand before its
    // children. The third is the key the capture should report, and the fourth is the status that
    // decides whether it does.
    std::vector<Node> nodes = {
        {&store.Add(), -1, -1, 0, 0},  {&store.Add(), 0, 501, 0, -10},
        {&store.Add(), 1, 502, 0, -1}, {&store.Add(), 1, 503, 2, 0},
        {&store.Add(), 3, 504, 0, 0},  {&store.Add(), 0, 505, 0, 0},
        {&store.Add(), 5, 506, 0, 0},  {&store.Add(), 1, 507, 1, 1},
        {&store.Add(), 1, 508, -1, 0}};
    // The trees hold plain pointers to these nodes, so the nodes are kept here until the trees are
    // deleted.
    std::vector<std::unique_ptr<g5r_TreeNode>> values;
    std::vector<g5r_FeatureTree*> trees;
    auto& index = g5r_feature_node_index();
    // Entries are addressed by object id, so the ids the store gives to these nodes have to stay
    // below 256.
    index.assign(256, nullptr);
    for (const Node& node : nodes) {
        values.push_back(std::make_unique<g5r_TreeNode>());
        values.back()->specObject = node.object->objectId;
        values.back()->geometryTag = node.key;
        values.back()->visibilityClass = node.blanked;
        values.back()->showState = node.showState;
        trees.push_back(new g5r_FeatureTree(values.back().get()));
        if (node.parent >= 0) trees[static_cast<std::size_t>(node.parent)]->push(trees.back());
        index[static_cast<std::size_t>(node.object->objectId)] = trees.back();
    }
    g5r_SpecObject& capture = store.Add();
    SetEarly(capture, "CATTPSCapture");
    // Marks the nodes 501 and 503. Being marked does not help 503, whose status is 2, but its
    // child 504, with status 0, is still collected.
    Link(capture, "CaptureBloc", {nodes[1].object, nodes[3].object}, SpecInt(0));
    LinkSet({&AddAnnotation("CATTPSText", host)});
    Link(*set, "SetCaptureBloc", {&capture}, SpecInt(0));
    ASSERT_EQ(engine.read_current_document(), 0);
    for (const int mode : {0, 1}) {
        // The two values differ in the lowest bit, which is what turns view mode on here. The
        // flags change after the document was read, so read_capture_at has to look at the capture
        // afresh for each mode.
        capture.Graphics().visuFlags = mode == 1 ? 0x05 : 0x04;
        g5r_FdtCaptureRecord record;
        ASSERT_EQ(engine.read_capture_at(0, record), 0);
        const std::vector<std::int32_t> keys(record.treeNodes.begin(), record.treeNodes.end());
        const auto has = [&](int key) { return std::count(keys.begin(), keys.end(), key) > 0; };
        if (mode == 0) {
            EXPECT_TRUE(keys.empty()) << "nothing shown outside view mode";
            continue;
        }
        // 505 stands beside the marked 501 under the same root and is included without being
        // marked itself; its child 506 is not.
        EXPECT_TRUE(has(501) && has(502) && has(504) && has(505));
        EXPECT_TRUE(has(507)) << "a hidden node is part of the capture";
        EXPECT_FALSE(has(503)) << "a node not displayed";
        EXPECT_FALSE(has(508)) << "a node the visibility pass did not class";
        EXPECT_FALSE(has(506)) << "below an unmarked node";
    }
    delete trees.front();
    // The index still points into the deleted tree and is shared with other tests, so it is
    // emptied right away.
    index.clear();
}

// A product written as a spec stream and read back: its annotation's TTRS
// reaches the connectors of its instance, which the part-set reading lists
// and the product's annotation set carries, in both byte orders.
class ProductAnnotationStream : public testing::Test {
protected:
    void SetUp() override
    {
        g5r_fdt_globals().reset();
        g5r_doc_context_create();
        g5r_doc_set_file_type(1);
        // Builders registered earlier are dropped first, so that DrwText is built by the fake and
        // nothing else answers.
        g5r_drw_reset_annotation_builders();
        g5r_drw_register_annotation_builder("DrwText", FakeBuilders::Symbol);
    }
    void TearDown() override
    {
        g5r_drw_reset_annotation_builders();
        g5r_fdt_globals().reset();
        g5r_v5_state().streamSets.reset();
        g5r_spec_state().reset();
        // The document context was created before the rest of the state was used, and it is freed
        // last.
        g5r_doc_free();
    }
    // The stream read as document 1, which holds the product and its
    // annotations alike.
    bool Read(const std::vector<std::uint8_t>& bytes)
    {
        // Emptied before each reading, so that a second stream in the same test becomes document 1
        // again.
        g5r_spec_state().reset();
        std::string message;
        if (rivu_test::ReadAnnotationStream(bytes, message) == nullptr) {
            // A fatal ASSERT can only be used in a function returning void, so the failure is
            // recorded here and the caller stops on the false result.
            ADD_FAILURE() << message;
            return false;
        }
        g5r_StreamSet streams;
        streams.spec = streams.product = streams.ttrs = 1;
        g5r_v5_state().streamSets = std::vector<g5r_StreamSet>{streams};
        return true;
    }

    OwnDocumentServices services;
};

TEST_F(ProductAnnotationStream, TheInstancesConnectorsReachTheProductsSet)
{
    using Id = rivu_test::ProductAnnotationIds;
    for (const bool little : {true, false}) {
        SCOPED_TRACE(little ? "little-endian" : "big-endian");
        // Drops the connectors of the previous byte order; otherwise the second round could pass
        // on what the first one had listed.
        g5r_fdt_globals().reset();
        ASSERT_TRUE(Read(rivu_test::WriteProductAnnotationStream(little)));
        const std::int32_t count = 0;
        // Here the reading itself fills the connector list, whereas the tests above add each built
        // connector by hand.
        ASSERT_EQ(g5r_fdt_read_part_sets(&count), 0);
        const g5r_ConnectorList* list = g5r_fdt_connector_list();
        ASSERT_NE(list, nullptr);
        ASSERT_EQ(list->size(), 2);
        ASSERT_EQ(list->part_count(), 1);
        const Kit_SmartPtr<Kit_ConnectorPart> part = list->get_part(0);
        EXPECT_EQ(part->GetInstanceName().Utf8(), "Bolt.1");
        EXPECT_EQ(part->GetFileIndex(), 1) << "the instance follows the root product";
        EXPECT_EQ(part->GetNumConnectors(), 2);
        Kit_string key;
        // The key is made of the object number the writer gave to the face and of 1, the document
        // the stream was read as.
        g5r_fdt_make_key(key, Id::face, 1);
        EXPECT_EQ(list->at(0)->GetId(), g5r_fdt_document_name_index(key));
        EXPECT_EQ(list->at(0)->GetShapeId(), 41);
        EXPECT_EQ(list->at(1)->GetShapeId(), 42);
        EXPECT_EQ(list->at(0)->GetElementName().Utf8(),
                  g5r_parse_connector_path(Kit_string(rivu_test::kProductConnectorPath)).Utf8());
        EXPECT_EQ(list->at(0)->GetPart().get(), part.get());

        // A second reading with no count keeps the list as it is.
        ASSERT_EQ(g5r_fdt_read_part_sets(&count), 0);
        // The list must also remain the same object, as the pointer taken above is used again
        // below.
        EXPECT_EQ(g5r_fdt_connector_list()->size(), 2);

        g5r_FdtEngine engine;
        engine.kind = 1;
        ASSERT_EQ(engine.read_current_document(), 0);
        ASSERT_EQ(engine.entries.size(), 1u);
        EXPECT_EQ(engine.entries[0].specId, Id::annotation);
        // The ids are present after reading alone, because the connectors were listed before the
        // engine looked at the annotation.
        EXPECT_EQ(engine.entries[0].linkedIds.size(), 2u);
        Kit_SmartPtr<Kit_FdtAnnotationSet> set;
        ASSERT_EQ(engine.build_all(set), 0);
        ASSERT_TRUE(set);
        ASSERT_EQ(set->GetNumConnectors(), 2);
        EXPECT_EQ(set->GetConnector(0)->GetId(), list->at(0)->GetId());
        EXPECT_EQ(set->GetConnector(1)->GetPart()->GetInstanceName().Utf8(), "Bolt.1");
        // The annotation's group names the connectors its geometry lies on.
        ASSERT_EQ(set->GetNumGroups(), 1);
        Kit_tab<int> connectorIds;
        ASSERT_EQ(set->GetGroupSecondIds(1, connectorIds), 0);
        // The comparison includes the order: the group names the connectors in the order of the
        // list.
        EXPECT_EQ(std::vector<int>(connectorIds.begin(), connectorIds.end()),
                  (std::vector<int>{list->at(0)->GetId(), list->at(1)->GetId()}));
    }
}

// When the part an instance stands for is read, the connectors into it
// take the cells their names give in that part, numbered through its
// Corresp data while the resolution runs; other parts leave them alone.
TEST_F(ProductAnnotationStream, PathsResolveTheConnectorsOfThePartBeingRead)
{
    Session session;
    ASSERT_TRUE(session.Start());
    ASSERT_TRUE(Read(rivu_test::WriteProductAnnotationStream()));
    const std::int32_t count = 0;
    ASSERT_EQ(g5r_fdt_read_part_sets(&count), 0);
    const g5r_ConnectorList& list = *g5r_fdt_connector_list();
    ASSERT_EQ(list.size(), 2);
    // Stored with backslashes while the document path below uses slashes, so the match also
    // depends on the two being taken as equal.
    list.get_part(0)->SetFileName(Kit_string("C:\\parts\\Bolt.CATPart"));
    for (int i = 0; i < list.size(); ++i)
        list.at(i)->SetElementName(Kit_string("10 Face1.S.0.(E,A,Top)."));
    const auto ids = [&](int i) {
        const Kit_tab<int> found = list.at(i)->GetElementIds();
        return std::vector<int>(found.begin(), found.end());
    };
    Kit_ReadOptions* options = *Kit_ReadOptions::Current();
    ASSERT_NE(options, nullptr);
    // Starting from 0 shows two things: the expected id 7001 can only come from a numbering
    // switched on during the resolution, and the 0 found at the end shows that it was switched
    // back.
    options->correspIdentifier = 0;
    // The product's set is built before its parts are read.
    g5r_FdtEngine engine;
    engine.kind = 1;
    // The set takes its copies now, while no connector has an element id. The ids found later must
    // reach those copies without building the set again.
    ASSERT_EQ(engine.read_current_document(), 0);
    Kit_SmartPtr<Kit_FdtAnnotationSet> set;
    ASSERT_EQ(engine.build_all(set), 0);
    ASSERT_EQ(set->GetNumConnectors(), 2);

    g5r_doc_set_path("C:/parts/Bolt.CATPart");
    // Without naming data nothing can be resolved, so the call fails and the connectors stay as
    // they were.
    EXPECT_EQ(g5r_fdt_product_paths(), -1) << "no Corresp data";
    EXPECT_TRUE(ids(0).empty());

    // The part's naming data: "Top" of feature 10 is the cell 111, whose
    // Corresp number is 7001.
    g5r_spec_link_state().corresp = std::make_unique<g5r_CorrespReader>();
    g5r_CorrespReader& corresp = *g5r_spec_link_state().corresp;
    corresp.part1Blocks[1].id = 1;
    corresp.part1Blocks[1].specId = 10;
    corresp.part1Blocks[1].children = {5};
    Mfbrp_BlockPart2& top = corresp.part2Blocks[5];
    top.id = 5;
    top.parent = 1;
    top.text1 = u"Top";
    top.geometryIds = {111};
    corresp.LinkParents();
    // For the name 10 Face1.S.0.(E,A,Top). the way is: feature 10 is block 1, its child 5 carries
    // the text Top, that block holds the cell 111, and 111 is numbered 7001.
    corresp.cellNumbers[111] = 7001;

    g5r_doc_set_path("C:/parts/Nut.CATPart");
    // The naming data is there but no listed part has this path. That is an ordinary case with
    // status 0, not a failure.
    EXPECT_EQ(g5r_fdt_product_paths(), 0);
    EXPECT_TRUE(ids(0).empty()) << "another part";

    // Remembered to show that the resolution leaves the current document as it found it.
    const std::int32_t document = g5r_spec_get_current_document();
    g5r_doc_set_path("C:/parts/Bolt.CATPart");
    EXPECT_EQ(g5r_fdt_product_paths(), 0);
    for (int i = 0; i < 2; ++i) {
        // Both connectors were given the same name, so both end at the same cell. The result is
        // the Corresp number 7001 and not the cell's own 111.
        EXPECT_EQ(ids(i), std::vector<int>{7001}) << i;
        // The name is used up once its cell is found.
        EXPECT_EQ(list.at(i)->GetElementName().Utf8(), "") << i;
        EXPECT_EQ(list.at(i)->GetConnectorType(), 4) << i;
    }
    const Kit_tab<int> copied = set->GetConnector(1)->GetElementIds();
    EXPECT_EQ(std::vector<int>(copied.begin(), copied.end()), std::vector<int>{7001})
        << "the set's copy shares what the part's reading found";
    EXPECT_EQ(options->correspIdentifier, 0) << "the option comes back";
    EXPECT_EQ(g5r_spec_get_current_document(), document);
    // The fixture's TearDown does not name the link state, so the hand-made naming data is dropped
    // here, before another test can resolve names with it.
    g5r_spec_link_state().reset();
}

}  // namespace
