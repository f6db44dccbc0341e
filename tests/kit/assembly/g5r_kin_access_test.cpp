#include "kit/assembly/g5r_kin_access.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/assembly/g5r_product_spec_kinds.h"
#include "kit/model/kit_connector.h"
#include "kit/model/kit_reading_context_diagnostics.h"
#include "kit/product/g5r_v5_component.h"
#include "kit/spec/g5r_spec_registry.h"
#include "tests/kit/assembly/kin_test_document.h"

namespace {

using rivu_test::AddAttribute;
using rivu_test::KinDocument;
using rivu_test::SpecText;

constexpr std::int32_t kMech = 12;
constexpr std::int32_t kProd = 2;

std::string Utf8(const Kit_string& text) { return text.Utf8(); }

// Each container is selected by its stream type; a container without one
// refuses and keeps the number noted before.
TEST(KinAccess, SelectionsNoteTheStreamOrRefuseAndKeepTheFormerNumber)
{
    {
        KinDocument document({kMech, kProd});
        EXPECT_EQ(g5r_kin_select_mechanisms_reader(), 0);
        EXPECT_EQ(g5r_kin_state().mechanismsStream, document.Stream(kMech));
        EXPECT_EQ(g5r_spec_get_current_document(), document.Stream(kMech));
        EXPECT_EQ(g5r_asm_select_product_reader(), 0);
        EXPECT_EQ(g5r_kin_state().productStream, document.Stream(kProd));
        EXPECT_EQ(g5r_spec_get_current_document(), document.Stream(kProd));
    }
    KinDocument document({5});
    g5r_kin_state().mechanismsStream = 77;
    g5r_kin_state().productStream = 78;
    document.Select(5);
    EXPECT_EQ(g5r_kin_select_mechanisms_reader(), -1);
    EXPECT_EQ(g5r_asm_select_product_reader(), -1);
    EXPECT_EQ(g5r_kin_state().mechanismsStream, 77);
    EXPECT_EQ(g5r_kin_state().productStream, 78);
    EXPECT_EQ(g5r_spec_get_current_document(), document.Stream(5));
    EXPECT_TRUE(g5r_kin_mechanisms_objects_of_kind(g5r_kKindMechanism).empty());
}

// A mechanisms stream whose spec data does not read is refused too: the
// reader current before is not walked in its place.
TEST(KinAccess, SelectionRefusesAStreamWhoseSpecDataDoesNotRead)
{
    KinDocument document({kMech, kProd});
    document.Add(kProd, rivu_test::kKinMechanism);
    document.Select(kProd);
    g5r_spec_state().registry.erase(document.Stream(kMech));  // an empty stream is left
    g5r_kin_state().mechanismsStream = 77;
    EXPECT_EQ(g5r_kin_select_mechanisms_reader(), -1);
    EXPECT_EQ(g5r_kin_state().mechanismsStream, 77);
    EXPECT_TRUE(g5r_kin_mechanisms_objects_of_kind(g5r_kKindMechanism).empty());
    EXPECT_EQ(kit_reading_diagnostics().Count(), 2u);
}

// The objects of a kind are those of that kind only, in id order, taken
// from the mechanisms container whatever document was current.
TEST(KinAccess, ListsTheMechanismsOrSensorsInIdOrder)
{
    KinDocument document;
    document.Add(kMech, rivu_test::kKinProduct);
    document.Add(kMech);
    g5r_SpecObject& mechanism = document.Add(kMech, rivu_test::kKinMechanism);
    g5r_SpecObject& sensor1 = document.Add(kMech, rivu_test::kKinSensor);
    document.Store(kMech).Remove(document.Add(kMech).objectId);  // a hole in the ids
    g5r_SpecObject& sensor2 = document.Add(kMech, rivu_test::kKinSensor);
    document.Add(kProd, rivu_test::kKinMechanism);  // another container's
    document.Select(kProd);

    struct Case {
        int kind;
        std::vector<const g5r_SpecObject*> expected;
    };
    const Case cases[] = {{g5r_kKindMechanism, {&mechanism}},
                          {g5r_kKindSensor, {&sensor1, &sensor2}},
                          {g5r_kProductKindJoint, {}}};
    for (const Case& c : cases) {
        const std::vector<g5r_SpecObject*> found = g5r_kin_mechanisms_objects_of_kind(c.kind);
        EXPECT_EQ(std::vector<const g5r_SpecObject*>(found.begin(), found.end()), c.expected)
            << c.kind;
    }
    EXPECT_EQ(g5r_kin_state().mechanismsStream, document.Stream(kMech));
}

// The root product is the product container's second object; a container
// with fewer objects, or none, gives nothing and leaves the id.
TEST(KinAccess, RootProductIsTheSecondObjectOfTheProductContainer)
{
    {
        KinDocument document;
        document.Add(kProd);  // id 2; the document's first object is id 1
        document.Store(kProd).AddWithId(1);
        document.Add(kProd);
        g5r_SpecObject* found = nullptr;
        EXPECT_EQ(g5r_asm_read_root_product_id(found), 0);
        EXPECT_EQ(found, document.Store(kProd).Reader().GetObject(2));
        EXPECT_EQ(g5r_asm_root_product_id(), 2);
    }
    {
        KinDocument document;
        document.Add(kProd);
        g5r_asm_set_root_product_id(9);
        g5r_SpecObject* found = nullptr;
        EXPECT_EQ(g5r_asm_read_root_product_id(found), -1);
        EXPECT_EQ(found, nullptr);
        EXPECT_EQ(g5r_asm_root_product_id(), 9);
    }
    KinDocument document({kMech});
    g5r_SpecObject* found = nullptr;
    EXPECT_EQ(g5r_asm_read_root_product_id(found), -1);
}

// Keys: the same object in the same component and document shares its id;
// another component or document gives a new one. Without a table, or with
// the table full, an entity gets -1 and a report.
TEST(KinAccess, EntityKeysShareIdsPerComponentDocumentAndObject)
{
    KinDocument document;
    EXPECT_EQ(g5r_kin_key_index(Kit_string("0_3_57_")), -1);
    EXPECT_EQ(kit_reading_diagnostics().Count(), 1u);

    g5r_kin_key_table_create();
    EXPECT_EQ(Utf8(g5r_kin_make_entity_key(57, 3)), "0_3_57_");
    const int first = g5r_kin_key_index(g5r_kin_make_entity_key(57, 3));
    const int other = g5r_kin_key_index(g5r_kin_make_entity_key(57, 4));
    EXPECT_EQ(first, 0);
    EXPECT_EQ(other, 1);
    EXPECT_EQ(g5r_kin_key_index(g5r_kin_make_entity_key(57, 3)), first);
    g5r_kin_state().componentIndex = 2;
    EXPECT_EQ(Utf8(g5r_kin_make_entity_key(57, 3)), "2_3_57_");
    EXPECT_EQ(g5r_kin_key_index(g5r_kin_make_entity_key(57, 3)), 2);
    EXPECT_EQ(Utf8(g5r_kin_key_at(2)), "2_3_57_");
    EXPECT_TRUE(g5r_kin_key_at(3).IsNull());
    EXPECT_TRUE(g5r_kin_key_at(-1).IsNull());

    g5r_kin_state().keyCap = 3;
    EXPECT_EQ(g5r_kin_key_index(Kit_string("new")), -1);
    EXPECT_EQ(g5r_kin_key_index(Kit_string("0_3_57_")), first);  // known keys still answer
    EXPECT_EQ(kit_reading_diagnostics().Count(), 2u);

    // A new table starts again from 0 and clears the tree flag.
    g5r_kin_state().treeDone = true;
    g5r_kin_key_table_create();
    EXPECT_FALSE(g5r_kin_state().treeDone);
    EXPECT_EQ(g5r_kin_key_index(Kit_string("2_3_57_")), 0);
}

// The naming step keys the object and takes its alias as the name.
TEST(KinAccess, NamingStepGivesTheKeyIdAndTheAlias)
{
    KinDocument document;
    g5r_kin_key_table_create();
    g5r_SpecObject& named = document.Add(kMech);
    AddAttribute(named, "MMAlias", SpecText("Revolute.1"));
    g5r_SpecObject& plain = document.Add(kMech);
    Kit_string name;
    int id = -5;
    EXPECT_EQ(g5r_kin_name_entity(&named, 12, name, id), 0);
    EXPECT_EQ(Utf8(name), "Revolute.1");
    EXPECT_EQ(id, 0);
    EXPECT_EQ(g5r_kin_name_entity(&plain, 12, name, id), 0);
    EXPECT_EQ(Utf8(name), "");
    EXPECT_FALSE(name.IsNull());
    EXPECT_EQ(id, 1);
    EXPECT_EQ(g5r_kin_name_entity(&named, 12, name, id), 0);
    EXPECT_EQ(id, 0);
    EXPECT_EQ(g5r_kin_name_entity(nullptr, 12, name, id), -1);
    EXPECT_EQ(id, -1);
}

// The object-id field of a part's key, and the kind check that compares it
// (or the given shape id) with the connector's shape id.
TEST(KinAccess, ConnectorDesignatingItsOwnPartGetsKind10)
{
    KinDocument document;
    g5r_kin_key_table_create();
    Kit_SmartPtr<Kit_ConnectorPart> part = Kit_ConnectorPart::Create();
    part->SetId(g5r_kin_key_index(Kit_string("0_3_57_")));
    EXPECT_EQ(Utf8(g5r_kin_key_object_id(part)), "57");
    Kit_SmartPtr<Kit_ConnectorPart> unset = Kit_ConnectorPart::Create();  // id -2
    EXPECT_EQ(Utf8(g5r_kin_key_object_id(unset)), "");
    EXPECT_EQ(Utf8(g5r_kin_key_object_id(nullptr)), "");

    struct Case {
        int connectorShape;
        bool withPart;
        int shapeArgument;
        int expectedKind;
    };
    const Case cases[] = {
        {57, true, -1, 10},  // the key's object id
        {57, false, -1, 0},  // no part, nothing to compare with
        {58, true, -1, 0},   // another object
        {58, true, 58, 10},  // the given shape id
        {-1, true, -1, 0},   // -1 given: only the key counts
        {5, true, 57, 0},    // the given id is not the connector's
    };
    for (const Case& c : cases) {
        Kit_SmartPtr<Kit_Connector> connector = Kit_Connector::Create();
        connector->SetShapeId(c.connectorShape);
        if (c.withPart) connector->SetPart(part);
        EXPECT_EQ(g5r_kin_check_part_connector(connector, c.shapeArgument), 0);
        EXPECT_EQ(connector->GetConnectorType(), c.expectedKind)
            << c.connectorShape << " " << c.withPart << " " << c.shapeArgument;
    }
    EXPECT_EQ(g5r_kin_check_part_connector(nullptr, 1), 0);
}

// Links are counted among those whose target resolves and has the kind; a
// link to an object missing from its stream or to an unknown container is
// passed over, and the current document stays.
TEST(KinAccess, NthLinkOfAKindPassesOverLinksThatDoNotResolve)
{
    KinDocument document({kMech, kProd});
    const std::int32_t prod = document.Stream(kProd);
    g5r_SpecObject& connector1 = document.Add(kProd, rivu_test::kKinConnector);
    g5r_SpecObject& instance = document.Add(kProd, rivu_test::kKinProduct);
    g5r_SpecObject& connector2 = document.Add(kProd, rivu_test::kKinConnector);
    g5r_SpecObject& joint = document.Add(kMech);
    KinDocument::Link(joint, prod, 60);                 // no such object
    KinDocument::Link(joint, 99, connector1.objectId);  // no such container
    KinDocument::Link(joint, prod, connector1.objectId);
    KinDocument::Link(joint, prod, instance.objectId);
    KinDocument::Link(joint, prod, connector2.objectId);
    KinDocument::Link(joint, document.Stream(kMech), joint.objectId);  // back to itself
    document.Select(kMech);

    struct Case {
        int kind;
        int n;
        int index;
        const g5r_SpecObject* target;
    };
    const Case cases[] = {{4, 1, 2, &connector1}, {4, 2, 4, &connector2}, {4, 3, -1, nullptr},
                          {8, 1, 3, &instance},   {8, 2, -1, nullptr},    {4, 0, -1, nullptr}};
    for (const Case& c : cases) {
        g5r_SpecObject* target = nullptr;
        EXPECT_EQ(g5r_spec_find_linked_object_of_kind(c.kind, c.n, &joint, target), c.index)
            << c.kind << " " << c.n;
        EXPECT_EQ(target, c.target) << c.kind << " " << c.n;
        EXPECT_EQ(g5r_spec_get_current_document(), document.Stream(kMech));
    }
    g5r_SpecObject* target = nullptr;
    EXPECT_EQ(g5r_spec_find_linked_object_of_kind(4, 1, nullptr, target), -1);
    EXPECT_EQ(g5r_spec_link_document(&joint, 2), prod);
    EXPECT_EQ(g5r_spec_link_document(&joint, 1), -1);
    EXPECT_EQ(g5r_spec_link_document(&joint, 6), -1);
}

// root R: A (A1, A2), B (C). Pre-order: R 0, A 1, A1 2, A2 3, B 4, C 5.
struct ProductTree {
    g5r_ProductTree* tree = new g5r_ProductTree(new V5_Component());
    ProductTree()
    {
        g5r_product_read_state().reset();
        tree->value->keyName = "R";
        const auto add = [](g5r_ProductTree* parent, const char* key) {
            auto* child = new g5r_ProductTree(new V5_Component());
            child->value->keyName = key;
            child->value->instanceName = std::string(key) + ".1";
            parent->push(child);
            return child;
        };
        g5r_ProductTree* a = add(tree, "A");
        add(a, "A1");
        add(a, "A2");
        add(add(tree, "B"), "C");
        g5r_set_product_tree(tree);
        g5r_asm_set_current_tree(tree);
    }
    ~ProductTree()
    {
        g5r_asm_free_product_tree(tree);
        g5r_product_read_state().reset();
    }
};

TEST(KinAccess, ComponentPathsFollowThePreOrderIndex)
{
    struct Case {
        int index;
        const char* path;
        const char* instances;
    };
    const Case cases[] = {{0, "R", ""},
                          {1, "R A", "A.1/"},
                          {2, "R A A1", "A.1/A1.1/"},
                          {3, "R A A2", "A.1/A2.1/"},
                          {4, "R B", "B.1/"},
                          {5, "R B C", "B.1/C.1/"},
                          {6, "", ""},
                          {-1, "", ""}};
    ProductTree product;
    for (const Case& c : cases) {
        std::string joined;
        for (const Kit_string& name : g5r_asm_component_path(c.index)) {
            if (!joined.empty()) joined += ' ';
            joined += name.Utf8();
        }
        EXPECT_EQ(joined, c.path) << c.index;
        EXPECT_EQ(Utf8(g5r_asm_instance_path(c.index)), c.instances) << c.index;
    }
}

TEST(KinAccess, ComponentPathWithoutATreeIsEmpty)
{
    EXPECT_EQ(g5r_asm_component_path(0).size(), 0u);
    EXPECT_EQ(Utf8(g5r_asm_instance_path(2)), "");
}

}  // namespace
