// The product structure read from spec objects: instances with their names,
// placements and document references, and the damaged forms a file can give.
#include "kit/product/g5r_product_structure.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "kit/spec/g5r_graphic_props.h"
#include "tests/support/spec_objects_builder.h"

namespace {

using namespace rivu_test;

// A position is twelve numbers: the X axis, the Y axis, the Z axis, then the origin. Here the axes
// are unturned and the origin is (10, 20, 30).
const std::vector<double> kAt102030{1, 0, 0, 0, 1, 0, 0, 0, 1, 10, 20, 30};

// Numbers 100 to 109 are entries of the link table.
bool LinkTable(std::int32_t number) { return number >= 100 && number <= 109; }

// An instance of document reference `document`, placed through its bag.
g5r_SpecObject& AddInstance(SpecObjectStore& store, const std::string& name, std::int32_t document,
                            const std::vector<double>& position)
{
    g5r_SpecObject& instance = store.Add();
    SetName(instance, name);
    AddAttribute(instance, "_InstanceName", SpecText(name));
    // The reference is the id standing just before the object's own. A number that LinkTable
    // accepts makes this an instance of a linked document; the id of an object in the store makes
    // it an instance of a product kept in the document.
    SetOwners(instance, {document, instance.objectId});
    g5r_SpecObject& bag = store.Add();
    // The position goes on the bag and not on the instance, so a reader has to follow _BagRepsList
    // to find it.
    AddAttributeValues(bag, "_Position", SpecReals(position));
    AddAttribute(instance, "_BagRepsList", SpecLink(bag));
    return instance;
}

// Both instances name document 106, so a reader that kept one record per document would mix up
// their names or placements. Each is therefore checked on its own.
TEST(ProductStructure, TwoInstancesOfOneDocumentKeepTheirOwnPlacements)
{
    SpecObjectStore store;
    g5r_SpecObject& root = store.Add();
    AddAttribute(root, "_PartNumber", SpecText("Top"));
    g5r_SpecObject& first = AddInstance(store, "Bolt.1", 106, kAt102030);
    // A quarter turn about Z: the X axis is (0, 1, 0) and the Y axis (-1, 0, 0), with the origin
    // at (-5, 0, 2.5). Rows taken for columns would swap the signs, which the checks of GetX().y
    // as 1 and GetY().x as -1 would catch.
    g5r_SpecObject& second =
        AddInstance(store, "Bolt.2", 106, {0, 1, 0, -1, 0, 0, 0, 0, 1, -5, 0, 2.5});
    AddAttribute(root, "_Component", SpecLink(first), SpecLink(second));

    g5r_ProductStructure structure;
    ASSERT_EQ(g5r_product_read_structure(structure, LinkTable), 0);
    ASSERT_EQ(structure.products.size(), 1u);
    EXPECT_EQ(structure.products[0].objectId, root.objectId);
    EXPECT_EQ(structure.products[0].partNumber, "Top");
    ASSERT_EQ(structure.products[0].instances.size(), 2u);
    const g5r_ProductInstance& a = structure.products[0].instances[0];
    const g5r_ProductInstance& b = structure.products[0].instances[1];
    EXPECT_EQ(a.instanceName, "Bolt.1");
    EXPECT_EQ(b.instanceName, "Bolt.2");
    EXPECT_EQ(a.documentReference, 106);
    EXPECT_EQ(b.documentReference, 106);
    ASSERT_TRUE(a.hasPlacement && b.hasPlacement);
    EXPECT_DOUBLE_EQ(a.placement.GetOrigin().x, 10);
    EXPECT_DOUBLE_EQ(a.placement.GetOrigin().z, 30);
    EXPECT_DOUBLE_EQ(a.placement.GetX().x, 1);
    EXPECT_DOUBLE_EQ(b.placement.GetOrigin().x, -5);
    EXPECT_DOUBLE_EQ(b.placement.GetOrigin().z, 2.5);
    EXPECT_DOUBLE_EQ(b.placement.GetX().y, 1);
    EXPECT_DOUBLE_EQ(b.placement.GetY().x, -1);
}

TEST(ProductStructure, NoProductAndDamagedListsAreReportedNotFollowed)
{
    {
        SpecObjectStore store;
        store.Add();
        g5r_ProductStructure structure;
        // The only object has no _Component list, so there is no product to start from: the answer
        // is -1 and the structure stays empty.
        EXPECT_EQ(g5r_product_read_structure(structure, LinkTable), -1);
        EXPECT_TRUE(structure.products.empty());
    }
    {
        // A list naming its own product, one instance twice and a value that
        // is no link: one instance, the rest reported.
        SpecObjectStore store;
        g5r_SpecObject& root = store.Add();
        g5r_SpecObject& only = AddInstance(store, "Nut.1", 107, kAt102030);
        // The link to the root itself would make the product its own part, and the second link to
        // the nut would place it twice. The read still answers 0, because one usable instance
        // remains.
        AddAttribute(root, "_Component", SpecLink(root), SpecLink(only), SpecLink(only),
                     SpecInt(12));
        g5r_ProductStructure structure;
        ASSERT_EQ(g5r_product_read_structure(structure, LinkTable), 0);
        ASSERT_EQ(structure.products.size(), 1u);
        ASSERT_EQ(structure.products[0].instances.size(), 1u);
        EXPECT_EQ(structure.products[0].instances[0].instanceName, "Nut.1");
        EXPECT_EQ(structure.problems.size(), 2u);
    }
}

TEST(ProductStructure, ProductsKeptInTheDocumentAreReadOnceAndCyclesCut)
{
    SpecObjectStore store;
    // The root comes after the product its instances use, so id order alone
    // would take the wrong root.
    g5r_SpecObject& frame = store.Add();
    SetName(frame, "Frame");
    g5r_SpecObject& bolt = AddInstance(store, "Bolt.1", 103, kAt102030);
    AddAttribute(frame, "_Component", SpecLink(bolt));
    g5r_SpecObject& root = store.Add();
    // Left and Right give the frame's object id as their reference. It has to be an id LinkTable
    // does not accept, because a number found there is taken as a linked document even when an
    // object has it too.
    g5r_SpecObject& left = AddInstance(store, "Left", frame.objectId, kAt102030);
    g5r_SpecObject& right = AddInstance(store, "Right", frame.objectId, kAt102030);
    AddAttribute(root, "_Component", SpecLink(left), SpecLink(right));

    g5r_ProductStructure structure;
    ASSERT_EQ(g5r_product_read_structure(structure, LinkTable), 0);
    ASSERT_EQ(structure.products.size(), 2u);
    EXPECT_EQ(structure.products[0].objectId, root.objectId);
    const auto& instances = structure.products[0].instances;
    ASSERT_EQ(instances.size(), 2u);
    // subProduct is an index into structure.products. Both instances hold 1, so the frame is read
    // once and shared: two products in all, not three. Their documentReference stays -1, since no
    // linked document is involved.
    EXPECT_EQ(instances[0].subProduct, 1);
    EXPECT_EQ(instances[1].subProduct, 1);
    EXPECT_EQ(instances[0].documentReference, -1);
    EXPECT_EQ(structure.products[1].name, "Frame");
    ASSERT_EQ(structure.products[1].instances.size(), 1u);
    // The bolt inside the frame does name an entry of the link table, so a product kept in the
    // document can itself hold instances of linked ones.
    EXPECT_EQ(structure.products[1].instances[0].documentReference, 103);

    // The frame now also uses the root: the loop is cut, not followed.
    g5r_SpecObject& back = AddInstance(store, "Back", root.objectId, kAt102030);
    AddAttribute(frame, "_Component", SpecLink(bolt), SpecLink(back));
    frame.attributes.erase(frame.attributes.begin());
    ASSERT_EQ(g5r_product_read_structure(structure, LinkTable), 0);
    // Root and frame now use each other, so no product is left that nothing uses. The checks
    // therefore ask only for a reported problem and a bounded result, not for a certain product in
    // first place.
    ASSERT_FALSE(structure.problems.empty());
    std::size_t instancesRead = 0;
    for (const auto& product : structure.products) instancesRead += product.instances.size();
    // The root lists two instances and the frame two, so a single pass over each product finds at
    // most four. Following the loop from Back to the root again would add more and pass the limit.
    EXPECT_LE(instancesRead, 5u);
}

TEST(ProductStructure, UnusablePositionsLeaveTheInstanceUnplaced)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Each case spoils one thing and keeps the rest usable: eleven values where twelve are needed,
    // an origin x that is not a number, and an X axis of (0, 0, 0), which gives no direction.
    const std::vector<std::vector<double>> cases{
        {1, 0, 0, 0, 1, 0, 0, 0, 1, 10, 20},       // one value short
        {1, 0, 0, 0, 1, 0, 0, 0, 1, nan, 20, 30},  // not finite
        {0, 0, 0, 0, 1, 0, 0, 0, 1, 10, 20, 30},   // an axis of no length
    };
    for (const auto& position : cases) {
        SpecObjectStore store;
        g5r_SpecObject& instance = AddInstance(store, "P.1", 3, position);
        Kit_transfo placement;
        // The placement starts at (1, 2, 3), so a refused position can be told from one written
        // before it was checked: in the first and last case a written origin would show x as 10.
        placement.SetOrigin(1, 2, 3);
        EXPECT_EQ(g5r_product_read_placement(&instance, placement), 0);
        EXPECT_DOUBLE_EQ(placement.GetOrigin().x, 1) << "placement changed";
    }
    SpecObjectStore store;
    g5r_SpecObject& bagless = store.Add();
    // The bag list holds a number where a link belongs, so no bag can be reached. Until the object
    // gets a position of its own below, the answer is 0, the same as for a null object.
    AddAttribute(bagless, "_BagRepsList", SpecInt(4));
    Kit_transfo placement;
    EXPECT_EQ(g5r_product_read_placement(&bagless, placement), 0);
    EXPECT_EQ(g5r_product_read_placement(nullptr, placement), 0);
    // A position on the object itself serves when there is no bag.
    AddAttributeValues(bagless, "_Position", SpecReals(kAt102030));
    EXPECT_EQ(g5r_product_read_placement(&bagless, placement), 1);
    EXPECT_DOUBLE_EQ(placement.GetOrigin().y, 20);
}

TEST(ProductStructure, ActivationOfAnInstance)
{
    struct Case {
        const char* what;
        std::vector<g5r_SpecValue> values;
        // This tells a missing attribute from one stored without a value. Both are expected to
        // answer 1: an instance counts as active unless a stored value says otherwise.
        bool present;
        int expected;
    };
    std::vector<Case> cases;
    cases.push_back({"no attribute", {}, false, 1});
    cases.push_back({"no value", {}, true, 1});
    cases.push_back({"integer 0", {}, true, 0});
    // The values are added by index after the case itself is in the list. A case inserted earlier
    // shifts the ones behind it, and the indices here and below have to move with them.
    cases[2].values.push_back(SpecInt(0));
    cases.push_back({"boolean 0", {}, true, 0});
    cases[3].values.push_back(SpecBool(0));
    cases.push_back({"integer 257 keeps its low byte", {}, true, 1});
    // 257 is 0x101, so its low byte is 1 and the answer is 1, not 257.
    cases[4].values.push_back(SpecInt(257));
    cases.push_back({"text", {}, true, 1});
    cases[5].values.push_back(SpecText("Deactivated"));
    // The loop variable is not const because the values are moved out into the store; a case is
    // used up by its one pass and cannot be read again afterwards.
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        SpecObjectStore store;
        g5r_SpecObject& instance = store.Add();
        if (c.present)
            AddAttributeValues(instance, "_ComponentActivationState", std::move(c.values));
        EXPECT_EQ(g5r_product_read_activation(&instance), c.expected);
    }
    // A stored value record wins over the plain value.
    SpecObjectStore store;
    g5r_SpecObject& instance = store.Add();
    g5r_SpecAttribute& state = AddAttribute(instance, "_ComponentActivationState", SpecInt(1));
    state.extraValues.push_back(SpecInt(0));
    EXPECT_EQ(g5r_product_read_activation(&instance), 0);
    // With no object at all the answer is the same as for an instance without the attribute:
    // active.
    EXPECT_EQ(g5r_product_read_activation(nullptr), 1);
}

TEST(ProductStructure, InstanceDisplayFromGraphicProperties)
{
    SpecObjectStore store;
    // This record starts from its defaults, and an object without graphic properties must leave it
    // so: not blanked and with the colour unset.
    g5r_ProductInstance untouched;
    g5r_product_read_display(&store.Add(), untouched);  // no graphic properties
    EXPECT_EQ(untouched.blanked, 0);
    EXPECT_TRUE(untouched.colour.IsUnset());
    const struct {
        const char* what;
        std::uint8_t blanked;
        int red;
        int expectBlanked;
        bool colour;
        // -1 means that no thickness is set. It is stored in the object as 255 and must come back
        // as -1, while 3 is stored and read back unchanged.
        std::int32_t thickness;
    } cases[] = {
        {"hidden and coloured", 1, 200, 1, true, 3},
        {"shown", 0, 200, 0, true, 3},
        {"unset show byte", 255, 200, 0, true, -1},
        {"a colour without red stays unset", 1, -1, 1, false, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        g5r_SpecObject& object = store.Add();
        g5r_GraphicProps& g = object.Graphics();
        g.blanked = c.blanked;
        // Red alone decides whether there is a colour. Green and blue are set to 10 and 20 for
        // every case, yet with red at -1 the colour must stay unset.
        g.red = c.red;
        g.green = 10;
        g.blue = 20;
        g.thickness = c.thickness == -1 ? 255 : static_cast<std::uint8_t>(c.thickness);
        g5r_ProductInstance instance;
        g5r_product_read_display(&object, instance);
        EXPECT_EQ(instance.blanked, c.expectBlanked);
        EXPECT_EQ(instance.colour.IsUnset(), !c.colour);
        if (c.colour) {
            EXPECT_EQ(instance.colour.green(), 10);
        }
        EXPECT_EQ(instance.thickness, c.thickness);
    }
}

TEST(ProductStructure, DocumentReferenceFromIdListElseReferenceProduct)
{
    SpecObjectStore store;
    g5r_SpecObject& own = store.Add();
    // Two ids come before the object's own. The one right before it counts, so {9, 4, own} gives 4
    // and not 9.
    SetOwners(own, {9, 4, own.objectId});
    EXPECT_EQ(g5r_product_document_reference(&own), 4);

    g5r_SpecObject& reference = store.Add();
    SetOwners(reference, {11, reference.objectId});
    g5r_SpecObject& through = store.Add();
    // This object has no id list, so the reference has to come from the product that _RefProduct
    // links, whose own list gives 11.
    AddAttribute(through, "_RefProduct", SpecLink(reference));
    EXPECT_EQ(g5r_product_document_reference(&through), 11);

    g5r_SpecObject& none = store.Add();
    // The list holds nothing but the object's own id, so no id stands before it and there is no
    // reference to give.
    SetOwners(none, {none.objectId});
    EXPECT_EQ(g5r_product_document_reference(&none), -1);
    // A reference product that is the object itself is not followed.
    AddAttribute(none, "_RefProduct", SpecLink(none));
    EXPECT_EQ(g5r_product_document_reference(&none), -1);
}

}  // namespace

namespace {

TEST(ProductStructure, InstancesCarryTheRepresentationsTheirBagLists)
{
    SpecObjectStore store(128);
    // The object the instance's first id names (here also a link number).
    store.AddWithId(106);
    g5r_SpecObject& root = store.Add();
    // Nut.1 keeps the plain bag from AddInstance, which has a position but no type object, so its
    // representations are expected to be empty while Bolt.1 in the same list gets two.
    g5r_SpecObject& plain = AddInstance(store, "Nut.1", 105, kAt102030);
    g5r_SpecObject& shown = AddInstance(store, "Bolt.1", 106, kAt102030);
    // Bolt.1's bag has the type object that lists its representations.
    g5r_SpecObject& type = store.Add();
    SetName(type, "3DIC");
    // The type object lists 106, the first id of Bolt.1. This match ties the type to that
    // instance.
    SetOwners(type, {106});
    g5r_SpecObject& light = store.Add();
    AddAttribute(light, "_Name", SpecText("Light"));
    AddAttribute(light, "_Shapes", SpecObjectNumber(107));
    g5r_SpecObject& heavy = store.Add();
    AddAttribute(heavy, "_Name", SpecText("Heavy"));
    AddAttribute(heavy, "_Shapes", SpecObjectNumber(108));
    // The order of the links matters: the first one, Light, becomes the default representation and
    // Heavy does not.
    AddAttribute(type, "_Reps", SpecLink(light), SpecLink(heavy));
    g5r_SpecAttribute* bagList = nullptr;
    g5r_spec_find_attribute(&shown, "_BagRepsList", bagList);
    // AddInstance does not return the bag, so it is reached through the instance's _BagRepsList
    // entry. Its first id is set to the type object, which is the way from the bag to the
    // representations.
    SetOwners(*g5r_spec_attribute_get_entry(bagList, 0)->object, {type.objectId, 99});
    AddAttribute(root, "_Component", SpecLink(plain), SpecLink(shown));

    g5r_ProductStructure structure;
    ASSERT_EQ(g5r_product_read_structure(structure, LinkTable), 0);
    ASSERT_EQ(structure.products[0].instances.size(), 2u);
    EXPECT_TRUE(structure.products[0].instances[0].representations.empty());
    const auto& representations = structure.products[0].instances[1].representations;
    ASSERT_EQ(representations.size(), 2u);
    EXPECT_EQ(representations[0].name, Kit_string("Light"));
    EXPECT_EQ(representations[0].isDefault, 1);
    EXPECT_EQ(representations[1].isDefault, 0);
    ASSERT_EQ(representations[1].shapePaths.size(), 1u);
    // A shape number is kept as text and forms a path of one element, so 108 becomes a single path
    // holding "108".
    EXPECT_EQ(representations[1].shapePaths[0][0], Kit_string("108"));
    // The placement still comes from the same bag.
    EXPECT_TRUE(structure.products[0].instances[1].hasPlacement);
    // 106 is both the id of an object in the store and an entry of the link table. The link table
    // decides, so the instance still refers to a document and not to a product kept here.
    EXPECT_EQ(structure.products[0].instances[1].documentReference, 106);
}

}  // namespace
