// The links of annotations and captures to their geometry: entity
// references made from reference elements, connections and references,
// the TTRS and capture walks, the link tables of a set, their resolution
// and the pointing paths bound against a component tree.
#include <gtest/gtest.h>

#include "fdt_fixture.h"
#include "kit/base/kit_val.h"
#include "kit/fdt/g5r_connector_list.h"
#include "kit/fdt/g5r_fdt_links.h"
#include "kit/model/kit_api.h"
#include "kit/model/kit_component.h"
#include "kit/model/kit_fdt_set_package.h"
#include "kit/model/kit_node.h"
#include "kit/model/kit_main_doc.h"
#include "kit/model/kit_model_state.h"
#include "kit/spec/g5r_spec_registry.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/test_reader.h"

namespace {

using namespace fdt_test;

// The tests build spec objects in memory, pass them through the engine's link functions and read
// back the ids and connector values in the resulting g5r_EntityRef records. FdtLinksTest supplies
// builders for reference elements, TTRS and connections, so a test composes a tree and then walks
// it from its top. The table tests call read_current_document, create_link_tables and
// fill_link_tables in that order, and the node builder consumes the filled tables. The later tests
// leave the spec store aside: they check the parallel entity tables of a connector, the use counts
// kept by a connector list, and paths bound against a small component tree.
int IntOf(const Kit_SmartPtr<Kit_NodeConnector>& connector, const char* key)
{
    Kit_Val value;
    Kit_StatusValue status = 0;
    // The order of the tests matters: the connector is checked before info() is called on it, and
    // info() before GetValue. The value -999 marks a failed lookup, so it must not be one that a
    // test expects.
    if (!connector || !connector->info() ||
        connector->info()->GetValue(Kit_string(key), value) != 0)
        return -999;
    return value.GetInt(status);
}

std::string StringOf(const Kit_SmartPtr<Kit_NodeConnector>& connector, const char* key)
{
    Kit_Val value;
    Kit_StatusValue status = 0;
    if (!connector || !connector->info() ||
        connector->info()->GetValue(Kit_string(key), value) != 0)
        return "<none>";
    return value.GetString(status).Utf8();
}

// Builds spec trees in the store of the base fixture. Tests hold references from store.Add()
// across later calls to it, so the store has to keep its objects at fixed addresses.
class FdtLinksTest : public FdtSetTest {
protected:
    g5r_SpecObject& Make(const char* early)
    {
        g5r_SpecObject& object = store.Add();
        SetEarly(object, early);
        return object;
    }
    // A reference element whose second attribute names the element, behind
    // an empty first one, as real files write it.
    g5r_SpecObject& Rge(g5r_SpecObject& element)
    {
        g5r_SpecObject& rge = Make("CATMmrRGE");
        AddAttribute(rge, "ReferencedGeom", NestedOf(SpecInt(1), SpecInt(1), SpecInt(0)));
        Link(rge, "AgregatedGeom", {&element}, NestedOf(SpecInt(1), SpecInt(1), SpecInt(7)));
        return rge;
    }
    // The components are linked in the order given, and the tests expect the walk to return its
    // leaves in that same order.
    g5r_SpecObject& Ttrs(const std::vector<g5r_SpecObject*>& components)
    {
        g5r_SpecObject& ttrs = Make("CATMmrTTRS");
        Link(ttrs, "Components", components, SpecInt(0));
        return ttrs;
    }
    // A connection whose family names the connector object and a techno
    // path, below a parent whose first id names document reference 3.
    g5r_SpecObject& Connection(g5r_SpecObject*& pointed)
    {
        // The root gets neither a name nor an owner, so a path walked up from the connector ends
        // here and holds just "Bolt.1\".
        g5r_SpecObject& root = store.Add();
        g5r_SpecObject& instance = store.Add();
        AddAttribute(instance, "_InstanceName", SpecText("Bolt.1"));
        rivu_test::SetOwners(instance, {root.objectId});
        g5r_SpecObject& connector = store.Add();
        rivu_test::SetOwners(connector, {instance.objectId});
        // Handed out so that a test can link the same connector to a second family that lacks the
        // other steps.
        pointed = &connector;
        g5r_SpecObject& parent = store.Add();
        rivu_test::SetOwners(parent, {3});
        g5r_SpecObject& family = store.Add();
        rivu_test::SetOwners(family, {parent.objectId});
        Link(family, "_ToConnectors", {&connector}, SpecInt(0));
        AddAttribute(family, "_TechnoLinkAttr",
                     SpecText("CtorToProd:Product!ProdToRep:Shape 1!RepToShape:Shape!Geometry:"
                              "NMAAAAAAFKDB!"));
        g5r_SpecObject& connection = Make("CONNECTION");
        Link(connection, "_ToConnectorsFamily", {&family}, SpecInt(0));
        return connection;
    }
};

TEST_F(FdtLinksTest, ReferenceElementsPointAtTheirSupportAndKeepTheirCorrespBlock)
{
    g5r_SpecObject& face = store.Add();
    g5r_SpecObject& feature = store.Add();
    // With a support the two ids of the reference differ: the feature stays the Corresp block id
    // and the face becomes the spec id. Without one, as for the plain element below, both are the
    // element itself.
    Link(feature, "Support", {&face}, SpecInt(0));
    g5r_SpecObject& plain = store.Add();

    g5r_EntityRef reference;
    ASSERT_EQ(engine.link_from_rge(&Rge(feature), reference), 0);
    EXPECT_EQ(reference.correspBlockId, feature.objectId);
    EXPECT_EQ(reference.specId, face.objectId);
    EXPECT_EQ(reference.documentNumber, g5r_spec_get_current_document());
    ASSERT_TRUE(reference.connector);
    // The connector's info repeats the spec id and document number of the record, so the two must
    // agree.
    EXPECT_EQ(IntOf(reference.connector, "V5_SpecID"), face.objectId);
    EXPECT_EQ(IntOf(reference.connector, "V5_LogicalFileID"), reference.documentNumber);

    g5r_EntityRef direct;
    ASSERT_EQ(engine.link_from_rge(&Rge(plain), direct), 0);
    EXPECT_EQ(direct.specId, plain.objectId);
    EXPECT_EQ(direct.correspBlockId, plain.objectId);

    // Nothing named, or nothing at all.
    g5r_SpecObject& empty = Make("CATMmrRGE");
    AddAttribute(empty, "ReferencedGeom", NestedOf(SpecInt(1), SpecInt(1), SpecInt(0)));
    g5r_EntityRef none;
    // The codes tell two failures apart: -1003 when the element has its first attribute but names
    // no geometry, -1001 when it has no attributes or is null.
    EXPECT_EQ(engine.link_from_rge(&empty, none), -1003);
    EXPECT_EQ(engine.link_from_rge(&Make("CATMmrRGE"), none), -1001);
    EXPECT_EQ(engine.link_from_rge(nullptr, none), -1001);
    // The geometry ids take the same element.
    Kit_tab<int> ids;
    EXPECT_EQ(engine.rge_ids(&empty, ids), -1003);
}

TEST_F(FdtLinksTest, AConnectionNamesItsBlockAndThePathOfItsConnector)
{
    // Must come before link_from_connection: the UUID expected below is found through number 3,
    // the owner id of the family's parent.
    g5r_docref_set(3, "Bolt.CATPart", Kit_UUID(1, 2, 3, 4));
    g5r_SpecObject* pointed = nullptr;
    g5r_SpecObject& connection = Connection(pointed);
    g5r_EntityRef reference;
    ASSERT_EQ(engine.link_from_connection(&connection, reference), 0);
    // A connection gives -1 as its document number and identifies its target by the block UUID
    // instead, so code that reads these records has to check for -1 before using the number.
    EXPECT_EQ(reference.documentNumber, -1);
    EXPECT_EQ(reference.blockUuid, Kit_UUID(1, 2, 3, 4));
    // The shape part of the techno path, decoded: what the resolver of node
    // connectors looks the B-rep cells up by.
    EXPECT_EQ(reference.connector->GetPath().Utf8(), "220 Z1");
    // The node id is still 0 at this stage. The instance path is stored as text under
    // "V5PointingPath", the key from which g5r_fdt_read_pointing_path later binds a component.
    EXPECT_EQ(reference.connector->GetNodeId(), 0);
    EXPECT_EQ(StringOf(reference.connector, "V5PointingPath"), "Bolt.1\\");

    // Each missing step of the chain.
    g5r_EntityRef none;
    // A null connection gives -1003, whereas link_from_rge answers -1001 for null. Callers can't
    // treat the codes of the two functions alike.
    EXPECT_EQ(engine.link_from_connection(nullptr, none), -1003);
    EXPECT_EQ(engine.link_from_connection(&Make("CONNECTION"), none), -1001);
    // This one family gains an attribute at a time, so the calls below stop at successive steps:
    // no connector, then no techno path, then no owner. Adding the attributes in another order
    // would test other steps than the messages say.
    g5r_SpecObject& family = store.Add();
    g5r_SpecObject& noTargets = Make("CONNECTION");
    Link(noTargets, "_ToConnectorsFamily", {&family}, SpecInt(0));
    EXPECT_EQ(engine.link_from_connection(&noTargets, none), -1001);
    Link(family, "_ToConnectors", {pointed}, SpecInt(0));
    EXPECT_EQ(engine.link_from_connection(&noTargets, none), -1001) << "no techno path";
    AddAttribute(family, "_TechnoLinkAttr", SpecText("x"));
    EXPECT_EQ(engine.link_from_connection(&noTargets, none), -1001) << "no parent";
}

TEST_F(FdtLinksTest, InstancePathsReadFromTheOutermostInstance)
{
    g5r_SpecObject& root = store.Add();
    g5r_SpecObject& outer = store.Add();
    AddAttribute(outer, "_InstanceName", SpecText("Outer.1"));
    rivu_test::SetOwners(outer, {root.objectId});
    // An owner without "_InstanceName" adds nothing to the path, not even a separator, but the
    // walk goes on through it. From inner the walk meets Inner.2, this object, Outer.1 and root,
    // and the names come out reversed as "Outer.1\Inner.2\".
    g5r_SpecObject& nameless = store.Add();
    rivu_test::SetOwners(nameless, {outer.objectId});
    g5r_SpecObject& inner = store.Add();
    AddAttribute(inner, "_InstanceName", SpecText("Inner.2"));
    rivu_test::SetOwners(inner, {nameless.objectId});
    EXPECT_EQ(g5r_FdtEngine::instance_path(&inner).Utf8(), "Outer.1\\Inner.2\\");
    EXPECT_EQ(g5r_FdtEngine::instance_path(&root).Utf8(), "");
    // A parent chain that comes back on itself ends.
    g5r_SpecObject& loop = store.Add();
    AddAttribute(loop, "_InstanceName", SpecText("L"));
    rivu_test::SetOwners(loop, {loop.objectId});
    // Just a non-empty result is required, since the number of rounds before the walk gives up is
    // left open. The main point is that the call returns.
    EXPECT_GT(g5r_FdtEngine::instance_path(&loop).len(), 0);
}

TEST_F(FdtLinksTest, TtrsTreesGiveTheReferencesOfTheirLeaves)
{
    g5r_SpecObject& a = store.Add();
    g5r_SpecObject& b = store.Add();
    g5r_SpecObject& c = store.Add();
    g5r_SpecObject& rgeA = Rge(a);
    g5r_SpecObject& rgeB = Rge(b);
    g5r_SpecObject& rgeC = Rge(c);
    g5r_SpecObject* pointed = nullptr;
    g5r_SpecObject& connection = Connection(pointed);
    g5r_SpecObject& inner = Ttrs({&rgeB, &connection});
    // The third component has an early type that the walk does not know. It adds no row and does
    // not stop the walk, so the list holds three references: a, b and the connection.
    g5r_SpecObject& top = Ttrs({&rgeA, &inner, &Make("CATTPSStrange")});
    g5r_SpecObject& represented = Ttrs({&rgeC});
    Link(top, "RepresentedTTRS", {&represented}, SpecInt(0));

    // Starts with three stale records, so a walk that merely appended would end with six.
    std::vector<g5r_EntityRef> list(3);
    // The third argument selects the kind of walk: with 8 the "RepresentedTTRS" link is ignored,
    // with 7 it is followed. The last argument is the depth, and 0 marks the outermost call, which
    // clears the list.
    engine.collect_ttrs_links(&top, list, 8, 0);
    ASSERT_EQ(list.size(), 3u) << "the list is emptied at depth 0";
    EXPECT_EQ(list[0].correspBlockId, a.objectId);
    EXPECT_EQ(list[1].correspBlockId, b.objectId);
    EXPECT_EQ(list[2].documentNumber, -1);

    // A datum's top TTRS adds what it represents before its components.
    engine.collect_ttrs_links(&top, list, 7, 0);
    // The order is now c, a, b and the connection: one leaf from the represented TTRS, then the
    // same three as before.
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list[0].correspBlockId, c.objectId);
    EXPECT_EQ(list[1].correspBlockId, a.objectId);

    // Components named by references only, each followed once.
    g5r_SpecObject& external = Make("CATMmrTTRS");
    // The attribute has a plain value and no internal links, so the components can be reached
    // through its references alone.
    g5r_SpecAttribute& components = AddAttribute(external, "Components", SpecInt(0));
    for (g5r_SpecObject* target : {&rgeA, &rgeB, &rgeC}) components.AddReference(Reference(*target));
    engine.collect_ttrs_links(&external, list, 8, 0);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[2].correspBlockId, c.objectId);

    // A tree that names itself ends within its budget.
    g5r_SpecObject& fan = Make("CATMmrTTRS");
    // Two of the three links lead back to the same object, so the branches double with the depth:
    // 2, 4, 8 and so on. A limit on depth alone could still let the list grow huge, hence the
    // upper bound on its size.
    Link(fan, "Components", {&fan, &fan, &rgeA}, SpecInt(0));
    engine.collect_ttrs_links(&fan, list, 8, 0);
    EXPECT_LT(list.size(), 10000u);
    EXPECT_GT(list.size(), 0u);
}

TEST_F(FdtLinksTest, CapturesLinkTheirAnnotationsAndTheirBodies)
{
    g5r_SpecObject& text = AddAnnotation("CATTPSText", host);
    g5r_SpecObject& other = Make("CATTPSCapture");
    g5r_SpecObject& root = store.Add();
    g5r_SpecObject& body = store.Add();
    rivu_test::SetOwners(body, {root.objectId});
    g5r_SpecObject& d = store.Add();
    rivu_test::SetOwners(d, {root.objectId});
    g5r_SpecObject& e = store.Add();
    // e lies two levels below root, and its owner d is not among the capture's references. The
    // body is a direct child of root. This difference decides which of the two references survives
    // below.
    rivu_test::SetOwners(e, {d.objectId});
    g5r_SpecObject& capture = Make("CATTPSCapture");
    Link(capture, "CaptureBloc", {&text, &other}, SpecInt(0));
    Link(capture, "PartBodyBloc", {&body}, SpecInt(0));
    g5r_SpecAttribute* bodies = nullptr;
    g5r_spec_find_attribute(&capture, "PartBodyBloc", bodies);
    bodies->AddReference(Reference(body));
    bodies->AddReference(Reference(e));
    g5r_SpecAttribute* shown = nullptr;
    g5r_spec_find_attribute(&capture, "CaptureBloc", shown);
    shown->AddReference(Reference(text));
    // Names the text a second time, now as a reference nested inside a value. Together with the
    // plain reference above it gives two rows, as repeats are not merged.
    shown->values.push_back(NestedOf(SpecInt(4), g5r_SpecValue::Reference(Reference(text))));

    std::vector<g5r_EntityRef> geometry;
    std::vector<g5r_EntityRef> annotations;
    // Handles the links within the document and yields one annotation and one body. The references
    // to text, body and e play no part until the next call.
    engine.collect_capture_links(&capture, geometry, annotations);
    ASSERT_EQ(annotations.size(), 1u) << "a capture is no annotation of its own";
    EXPECT_EQ(annotations[0].specId, text.objectId);
    ASSERT_EQ(geometry.size(), 1u);
    EXPECT_EQ(geometry[0].specId, body.objectId);

    // Appends to both lists rather than clearing them: geometry grows from 1 to 2, annotations
    // from 1 to 1 + 2 = 3. The internal links therefore keep the first places.
    engine.collect_capture_references(&capture, geometry, annotations);
    // The body whose walk reaches the root is kept, the element inside an
    // unreferenced body is not.
    ASSERT_EQ(geometry.size(), 2u);
    // The path is present but empty, because neither the body nor its root carries an instance
    // name.
    EXPECT_EQ(StringOf(geometry[1].connector, "V5PointingPath"), "");
    ASSERT_EQ(annotations.size(), 3u);
    EXPECT_EQ(IntOf(annotations[1].connector, "V5_SpecID"), text.objectId);
    EXPECT_EQ(IntOf(annotations[2].connector, "V5_SpecID"), text.objectId);

    // A reference whose object is missing keeps an empty connector.
    g5r_SpecReference missing = Reference(text);
    missing.objectNumber = 250;
    g5r_EntityRef empty;
    // The call still returns 0, so success does not mean there is a connector. Callers have to
    // test the pointer before they use it.
    EXPECT_EQ(engine.link_from_reference(missing, empty), 0);
    EXPECT_FALSE(empty.connector);
}

TEST_F(FdtLinksTest, LinkTablesHoldARowPerAnnotationAndCapture)
{
    g5r_SpecObject& a = store.Add();
    g5r_SpecObject& b = store.Add();
    g5r_SpecObject& text = AddAnnotation("CATTPSText", host);
    Link(text, "TTRSBloc", {&Ttrs({&Rge(a)}), &Ttrs({&Rge(b)})}, SpecInt(0));
    g5r_SpecObject& bare = AddAnnotation("CATTPSText", host);
    g5r_SpecObject& capture = Make("CATTPSCapture");
    Link(capture, "CaptureBloc", {&text}, SpecInt(0));
    g5r_SpecAttribute* shown = nullptr;
    g5r_spec_find_attribute(&capture, "CaptureBloc", shown);
    // The bare text is named by a reference and not by an internal link, so the capture's row has
    // to combine the results of both capture walks.
    shown->AddReference(Reference(bare));
    LinkSet({&text, &bare});
    Link(*set, "SetCaptureBloc", {&capture}, SpecInt(0));
    ASSERT_EQ(engine.read_current_document(), 0);
    EXPECT_EQ(engine.fill_link_tables(), nullptr) << "no tables yet";
    engine.create_link_tables();
    g5r_FdtEngine::FdtNodeConnectorsInfos* links = engine.fill_link_tables();
    ASSERT_NE(links, nullptr);
    // The caller owns the filled tables and frees them with their own deleter, while the engine
    // keeps a plain pointer to them for the calls below.
    const std::unique_ptr<g5r_FdtEngine::FdtNodeConnectorsInfos, g5r_FdtLinkTablesDeleter> owned(
        links);
    // In a table, ids[i] and lists[i] describe the same object. An annotation without links, such
    // as bare, still has its row with an empty list, which keeps the indexes in step.
    const g5r_FdtLinkTable& annotations = links->tables[0];
    ASSERT_EQ(annotations.ids.size(), 2u);
    EXPECT_EQ(annotations.ids[0], text.objectId);
    ASSERT_EQ(annotations.lists[0].size(), 2u) << "both TTRS, in order";
    EXPECT_EQ(annotations.lists[0][0].correspBlockId, a.objectId);
    EXPECT_EQ(annotations.lists[0][1].correspBlockId, b.objectId);
    EXPECT_TRUE(annotations.lists[1].empty());
    EXPECT_TRUE(links->tables[1].ids.empty());
    ASSERT_EQ(links->tables[2].lists.size(), 1u);
    ASSERT_EQ(links->tables[2].lists[0].size(), 2u) << "internal links first";
    EXPECT_EQ(links->tables[2].lists[0][0].specId, text.objectId);
    EXPECT_EQ(IntOf(links->tables[2].lists[0][1].connector, "V5_SpecID"), bare.objectId);
    // The capture has its row in this table too, although it names no bodies.
    EXPECT_EQ(links->tables[3].ids[0], capture.objectId);

    // Without Corresp data nothing resolves; keys named by document and id
    // are registered.
    std::vector<std::pair<int, int>> keys;
    // A return of 0 means the pass ran, not that a link found its geometry: entity 0 still counts
    // two links and none resolved afterwards.
    EXPECT_EQ(g5r_fdt_resolve_links(links, [&](std::int16_t document, std::int32_t id) {
                  keys.emplace_back(document, id);
              }),
              0);
    EXPECT_EQ(keys.size(), 3u);
    int count = 0;
    int resolved = 0;
    EXPECT_EQ(engine.entity_link_counts(0, count, resolved), 0);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(resolved, 0);
    EXPECT_EQ(g5r_fdt_resolve_links(nullptr, {}), -1003);

    // The wrapper tells how many links found their geometry.
    Kit_SmartPtr<Kit_Fdt> fdt;
    ASSERT_EQ(engine.read_entity(0, fdt), 0);
    Kit_Val value;
    ASSERT_EQ(fdt->info()->GetValue(Kit_string("V5GeometryLinks"), value), 0);
    Kit_StatusValue status = 0;
    EXPECT_EQ(value.GetInt(status), 2);
    // The tables are freed at the end of this body, while the engine lives on in the fixture.
    // Clearing its pointer keeps it from outliving what it points to.
    engine.connectorInfos = nullptr;
}

TEST_F(FdtLinksTest, ConstructionGeometryLinksCountAsFound)
{
    g5r_SpecObject& point = store.Add();
    rivu_test::SetName(point, "TPSCGPoint");
    g5r_SpecObject& text = AddAnnotation("CATTPSText", host);
    Link(text, "TTRSBloc", {&Ttrs({&Rge(point)})}, SpecInt(0));
    LinkSet({&text, &point});
    ASSERT_EQ(engine.read_current_document(), 0);
    std::vector<g5r_EntityRef> list;
    // No g5r_fdt_resolve_links call is made: a link to a construction point already counts as
    // found when the walk has collected it. The document is read first, with the point listed in
    // the set.
    engine.collect_ttrs_links(&Ttrs({&Rge(point)}), list, 8, 0);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_TRUE(g5r_fdt_link_resolved(list[0]));
    EXPECT_FALSE(g5r_fdt_link_resolved(g5r_EntityRef{}));
}

TEST_F(FdtLinksTest, EachAnnotationGetsAnFdtNodeWithItsConnectors)
{
    Session session;
    ASSERT_TRUE(session.Start());
    const Kit_SmartPtr<Kit_MainDoc> document = Kit_MainDoc::Create();
    const Kit_SmartPtr<Kit_Component> part =
        document->CreatePrototypeComponent(Kit_string("p"), Kit_string("p"), 0);
    const Kit_SmartPtr<Kit_Node> group = part->CreateGroupNode(Kit_string("Annotation Sets"));
    g5r_SpecObject& a = store.Add();
    g5r_SpecObject& text = AddAnnotation("CATTPSText", host);
    // Two reference elements name the same geometry on purpose. They give two connectors, and the
    // entity count of 2 below shows that they are not merged.
    Link(text, "TTRSBloc", {&Ttrs({&Rge(a), &Rge(a)})}, SpecInt(0));
    g5r_SpecObject& bare = AddAnnotation("CATTPSText", host);
    LinkSet({&text, &bare});
    ASSERT_EQ(engine.read_current_document(), 0);
    const Kit_SmartPtr<Kit_FdtSetPackage::Kit_FdtSet> fdtSet = Kit_FdtSetPackage::Kit_FdtSet::Create();
    EXPECT_EQ(engine.build_fdt_nodes(part, group, *fdtSet, {}), -1003) << "no link tables";

    engine.create_link_tables();
    const std::unique_ptr<g5r_FdtEngine::FdtNodeConnectorsInfos, g5r_FdtLinkTablesDeleter> links(
        engine.fill_link_tables());
    std::vector<std::pair<int, int>> recorded;
    // The callback receives the annotation's spec id with the id of the node made for it, in the
    // order of the set. The bare text gets its node and its call as well, although it has no
    // links.
    ASSERT_EQ(engine.build_fdt_nodes(part, group, *fdtSet,
                                     [&](std::int16_t, std::int32_t id, std::int32_t node) {
                                         recorded.emplace_back(id, node);
                                     }),
              0);
    ASSERT_EQ(group->GetNumChildren(), 2);
    const Kit_SmartPtr<Kit_Node> first = Kit_SmartPtr<Kit_Node>::CheckedCast(group->GetChild(0));
    ASSERT_TRUE(first);
    EXPECT_EQ(first->GetNodeType(), kitNodeFdt);
    EXPECT_EQ(first->GetDataId(), 1);
    ASSERT_EQ(recorded.size(), 2u);
    EXPECT_EQ(recorded[0], std::make_pair(text.objectId, first->GetId()));
    ASSERT_EQ(engine.fdtInfos.size(), 2u);
    const auto* infos = Kit_FdtSetPackage::FdtInfos::CheckedCast(engine.fdtInfos[0].get());
    ASSERT_NE(infos, nullptr);
    ASSERT_EQ(infos->GetEntities().size(), 2u);
    // Compares addresses: the node's infos share the connector held by the link table instead of
    // copying it, so a change made through one is seen through the other.
    EXPECT_EQ(infos->GetEntities()[0].get(), links->tables[0].lists[0][0].connector.get());
    engine.connectorInfos = nullptr;
}

TEST(NodeConnectorEntities, TablesOfUnequalLengthAreRefused)
{
    const Kit_SmartPtr<Kit_NodeConnector> connector = Kit_NodeConnector::Create();
    Kit_tab<std::int32_t> ids;
    Kit_tab<std::int32_t> zeros;
    Kit_tab<Kit_SmartPtr<Kit_Entity>> entities;
    // Three empty tables have equal lengths and are refused all the same. At least one row is
    // needed.
    EXPECT_EQ(connector->SetAdditionalEntities(ids, zeros, entities), -1001);
    ids.push_back(5);
    zeros.push_back(0);
    EXPECT_EQ(connector->SetAdditionalEntities(ids, zeros, entities), -1001);
    // The row counts even though its entity is null; the lengths are compared, not the contents.
    entities.push_back({});
    EXPECT_EQ(connector->SetAdditionalEntities(ids, zeros, entities), 0);
    ASSERT_EQ(connector->GetNumAdditionalEntities(), 1);
    EXPECT_EQ(connector->GetAdditionalIds()[0], 5);
}

// The list identifies connectors by id, not by address, and takes one use on a connector it
// accepts. Of the four add calls that follow, the first is accepted; the repeat, the twin with the
// same id 7 and the null pointer change nothing.
TEST(ConnectorList, OneConnectorPerIdWithOneUse)
{
    const Kit_SmartPtr<Kit_Connector> first = Kit_Connector::Create();
    first->SetId(7);
    const Kit_SmartPtr<Kit_Connector> twin = Kit_Connector::Create();
    twin->SetId(7);
    const Kit_SmartPtr<Kit_Connector> other = Kit_Connector::Create();
    other->SetId(8);
    {
        g5r_ConnectorList list;
        list.add(first);
        list.add(first);
        list.add(twin);
        list.add(Kit_SmartPtr<Kit_Connector>());
        EXPECT_EQ(list.size(), 1);
        EXPECT_EQ(first->GetUseCount(), 1);
        EXPECT_EQ(twin->GetUseCount(), 0);
        // The twin was never stored, yet the answer is true, because its id 7 is already held by
        // first.
        EXPECT_TRUE(list.has_connector_with_id(twin));
        EXPECT_FALSE(list.has_connector_with_id(other));
        list.add(other);
        EXPECT_EQ(list.at(1), other);
        // An index past the end gives an empty pointer, so a caller may probe without checking the
        // size.
        EXPECT_FALSE(list.at(2));
        list.release_all();
        EXPECT_EQ(list.size(), 0);
        EXPECT_EQ(first->GetUseCount(), 0);
        // Added again after the release so that the destructor has a use to give back. A count of
        // 0 after the block shows that neither the earlier release nor the destructor took away
        // one use too many or too few.
        list.add(first);
    }
    // The list's destruction lets go of its use once.
    EXPECT_EQ(first->GetUseCount(), 0);
}

// Pointing paths bound against a product: a root holding instance A of a
// prototype that holds instance B.
class PointingPathTest : public testing::Test {
protected:
    // Builds from the inside out, since an instance needs its prototype first. B is a child of the
    // prototype behind A, not of A itself, so a path "A\B\" has to pass through the instance into
    // its prototype.
    void SetUp() override
    {
        ASSERT_TRUE(session.Start());
        document = Kit_MainDoc::Create();
        root = document->CreatePrototypeComponent(Kit_string("root"), Kit_string("root"), 0);
        const auto leaf = document->CreatePrototypeComponent(Kit_string("b"), Kit_string("b"), 0);
        const auto middle = document->CreatePrototypeComponent(Kit_string("a"), Kit_string("a"), 0);
        b = document->CreateInstanceComponent(leaf, Kit_string("B"), Kit_transfo());
        middle->AddChild(Kit_SmartPtr<Kit_DocElement>(b));
        a = document->CreateInstanceComponent(middle, Kit_string("A"), Kit_transfo());
        root->AddChild(Kit_SmartPtr<Kit_DocElement>(a));
    }
    // Drops the document while the session is still running.
    void TearDown() override { document.Clear(); }
    // Table 2 of the links holds one reference per path.
    void Bind(std::vector<g5r_EntityRef>& references, const std::vector<const char*>& paths)
    {
        g5r_EntityRefList list;
        for (const char* path : paths) {
            g5r_EntityRef reference;
            reference.connector = Kit_NodeConnector::Create();
            // The path travels in the connector's info, so the record is given one before SetValue
            // is called through it.
            reference.connector->GetRecord()->info = Kit_Info::create();
            reference.connector->info()->SetValue(Kit_string("V5PointingPath"),
                                                  Kit_Val(Kit_string(path)));
            list.push_back(reference);
        }
        g5r_FdtEngine::FdtNodeConnectorsInfos links;
        links.tables[2].ids = {1};
        links.tables[2].lists = {list};
        // The search starts at root, so the first name of a path is looked up among root's
        // children.
        g5r_fdt_read_pointing_path(&links, root);
        // The tables are local to this function. The copied references keep the connectors alive
        // through their smart pointers, so the tests can inspect them afterwards.
        references = links.tables[2].lists[0];
    }

    // Declared before the document and components, so it is destroyed after them: members go in
    // reverse order.
    Session session;
    Kit_SmartPtr<Kit_MainDoc> document;
    Kit_SmartPtr<Kit_Component> root;
    Kit_SmartPtr<Kit_Component> a;
    Kit_SmartPtr<Kit_Component> b;
};

TEST_F(PointingPathTest, PathsOfInstanceNamesFindTheirComponent)
{
    std::vector<g5r_EntityRef> bound;
    // Four cases share one list, so the unmatched third path also shows that a failure does not
    // stop the fourth from being bound.
    Bind(bound, {"A\\B\\", "", "A\\C\\", "\\\\A"});
    ASSERT_EQ(bound.size(), 4u);
    EXPECT_EQ(bound[0].connector->GetNodeId(), b->GetId());
    // The connector takes the name of the last piece of the path, here "B" from "A\B\".
    EXPECT_EQ(bound[0].connector->GetName().Utf8(), "B");
    EXPECT_TRUE(bound[0].pathBound);
    // Binding removes the path from the info. A key that is still there, as for the third path,
    // marks a connector left unbound.
    EXPECT_EQ(StringOf(bound[0].connector, "V5PointingPath"), "<none>");
    // The empty path binds the component itself and gives no name.
    EXPECT_EQ(bound[1].connector->GetNodeId(), root->GetId());
    EXPECT_EQ(bound[1].connector->GetName().len(), 0);
    // A name that matches nothing leaves the connector as it was.
    EXPECT_EQ(bound[2].connector->GetNodeId(), 0);
    EXPECT_FALSE(bound[2].pathBound);
    EXPECT_EQ(StringOf(bound[2].connector, "V5PointingPath"), "A\\C\\");
    // Empty pieces are dropped.
    EXPECT_EQ(bound[3].connector->GetNodeId(), a->GetId());
}

}  // namespace
