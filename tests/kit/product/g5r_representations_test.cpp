// Representations of a product found through its bag and the bag's "3DIC"
// type object, with the fallbacks a product without them takes.
#include "kit/product/g5r_representations.h"

#include <gtest/gtest.h>

#include "kit/product/g5r_v5_component.h"
#include "tests/support/spec_objects_builder.h"

namespace {

using namespace rivu_test;

// A representation object with a name and the shape numbers given.
g5r_SpecObject& Representation(SpecObjectStore& store, const std::string& name,
                               const std::vector<std::int32_t>& shapes)
{
    g5r_SpecObject& object = store.Add();
    AddAttribute(object, "_Name", SpecText(name));
    std::vector<g5r_SpecValue> values;
    for (const std::int32_t shape : shapes) values.push_back(SpecObjectNumber(shape));
    // With no shape numbers the attribute is left out altogether, not added without values.
    if (!shapes.empty()) AddAttributeValues(object, "_Shapes", std::move(values));
    return object;
}

// A product P (id list {document, P}) with a bag whose type object is named
// typeName and lists the given ids.
struct BaggedProduct {
    // Both pointers lead to objects held by the store, so they may be used only while that store
    // lives.
    g5r_SpecObject* product;
    g5r_SpecObject* type;
};
BaggedProduct Bagged(SpecObjectStore& store, const std::string& typeName, bool typeListsTheDocument)
{
    g5r_SpecObject& document = store.Add();
    SetName(document, "Bolt");
    g5r_SpecObject& product = store.Add();
    SetName(product, "Bolt");
    SetOwners(product, {document.objectId, product.objectId});
    g5r_SpecObject& type = store.Add();
    SetName(type, typeName);
    // The product's first id is the document, and the type object must list that id to be
    // accepted. 999 is put there instead to make the match fail.
    SetOwners(type, {typeListsTheDocument ? document.objectId : 999});
    g5r_SpecObject& bag = store.Add();
    // The bag's first id leads to the type object. The full way is product, bag through
    // _BagRepsList, type through this id, then the type's _Reps.
    SetOwners(bag, {type.objectId, bag.objectId});
    AddAttribute(product, "_BagRepsList", SpecLink(bag));
    return {&product, &type};
}

TEST(Representations, ThroughTheBagsTypeObjectFirstOneIsDefault)
{
    SpecObjectStore store;
    // The type name is in lower case here, so the comparison with 3DIC must not depend on case.
    const BaggedProduct p = Bagged(store, "3dic", true);
    g5r_SpecObject& light = Representation(store, "Light", {12, 40});
    g5r_SpecObject& heavy = Representation(store, "Heavy", {3});
    g5r_SpecObject& coarse = Representation(store, "Coarse", {4});
    AddAttribute(*p.type, "_Reps", SpecLink(light), SpecLink(heavy), SpecLink(coarse));

    V5_Component component;
    EXPECT_EQ(g5r_rep_read_bag_reps(component, p.product), 0);
    const auto& records = component.Representations();
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0]->name, Kit_string("Light"));
    EXPECT_EQ(records[0]->isDefault, 1);
    EXPECT_EQ(records[0]->isActivated, 1);
    // The place in _Reps decides: only the first record is both default and activated, and the
    // later ones have neither mark.
    for (std::size_t i = 1; i < 3; ++i) {
        EXPECT_EQ(records[i]->isDefault, 0) << i;
        EXPECT_EQ(records[i]->isActivated, 0) << i;
    }
    ASSERT_EQ(records[0]->shapePaths.size(), 2u);
    // Each shape number becomes a path of its own, so {12, 40} gives two paths of one element and
    // not one path of two.
    EXPECT_EQ(records[0]->shapePaths[0], std::vector<Kit_string>{Kit_string("12")});
    EXPECT_EQ(records[0]->shapePaths[1], std::vector<Kit_string>{Kit_string("40")});
    EXPECT_TRUE(records[0]->uuids.empty());
}

TEST(Representations, TypeObjectOfAnotherNameOrProductFallsBackToTheBag)
{
    // Each pass breaks one condition and keeps the other. With true the name is wrong but the
    // document is listed; with false the name is right but the list holds 999. Either is enough
    // for Unseen to be passed over.
    for (const bool namedOther : {true, false}) {
        SpecObjectStore store;
        const BaggedProduct p = Bagged(store, namedOther ? "Other" : "3DIC", namedOther);
        AddAttribute(*p.type, "_Reps", SpecLink(Representation(store, "Unseen", {1})));
        V5_Component component;
        g5r_rep_read_bag_reps(component, p.product);
        EXPECT_TRUE(component.Representations().empty()) << namedOther;
        // The bag has no "_Reps" either: the reference its id list gives.
        EXPECT_EQ(component.referenceId, p.type->objectId) << namedOther;
    }
}

TEST(Representations, ProductWithoutBagIsExaminedThroughItsFirstId)
{
    SpecObjectStore store;
    // The reference product is represented through its bag's type object;
    // the instance has no bag, and its first id is that reference product.
    const BaggedProduct reference = Bagged(store, "3DIC", true);
    AddAttribute(*reference.type, "_Reps", SpecLink(Representation(store, "Shape", {8})));
    g5r_SpecObject& instance = store.Add();
    SetOwners(instance, {reference.product->objectId, instance.objectId});

    V5_Component component;
    g5r_rep_read_bag_reps(component, &instance);
    EXPECT_EQ(component.referenceId, 0) << "no extension records: referenceId 0";
    // The one record is found by way of the instance's first id, the reference product's bag and
    // that bag's type object.
    ASSERT_EQ(component.Representations().size(), 1u);
    EXPECT_EQ(component.Representations()[0]->name, Kit_string("Shape"));
}

TEST(Representations, EmptyOrMissingRepsAnswerOne)
{
    SpecObjectStore store;
    g5r_SpecObject& none = store.Add();
    g5r_SpecObject& empty = store.Add();
    // The attribute is there but has no values. That must answer 1 just as a missing attribute or
    // a null object does, and add no record to the component.
    AddAttributeValues(empty, "_Reps", {});
    g5r_SpecObject& dangling = store.Add();
    g5r_SpecObject& gone = store.Add();
    AddAttribute(dangling, "_Reps", SpecLink(gone), SpecInt(3));
    store.Remove(gone.objectId);
    V5_Component component;
    EXPECT_EQ(g5r_rep_read_reps(component, &none), 1);
    EXPECT_EQ(g5r_rep_read_reps(component, &empty), 1);
    EXPECT_EQ(g5r_rep_read_reps(component, nullptr), 1);
    EXPECT_TRUE(component.Representations().empty());
}

TEST(Representations, ShapesOfAnotherKindTakeTheReferenceOfTheObject)
{
    SpecObjectStore store;
    g5r_SpecObject& representation = store.Add();
    // Two ids stand before the object's own; the nearer one, 32, is the reference expected below.
    SetOwners(representation, {31, 32, representation.objectId});
    g5r_SpecAttribute& shapes =
        AddAttribute(representation, "_Shapes", SpecObjectNumber(5), SpecText("x"));
    V5_Component component;
    g5r_Representation record;
    // The number 5 gives a path, and the text after it does not. The path already read is kept,
    // the answer is still 0, and the component takes the reference of the representation object.
    EXPECT_EQ(g5r_rep_read_shapes(&representation, &shapes, component, &record), 0);
    ASSERT_EQ(record.shapePaths.size(), 1u);
    EXPECT_EQ(record.shapePaths[0][0], Kit_string("5"));
    EXPECT_EQ(component.referenceId, 32);
}

TEST(Representations, CircularFirstIdsEnd)
{
    SpecObjectStore store;
    g5r_SpecObject& a = store.Add();
    g5r_SpecObject& b = store.Add();
    // Neither object has a bag, so each is examined through its first id, which names the other: a
    // leads to b and b back to a. The read has to notice this and end with 0 and no records, not
    // go round for ever.
    SetOwners(a, {b.objectId, a.objectId});
    SetOwners(b, {a.objectId, b.objectId});
    V5_Component component;
    EXPECT_EQ(g5r_rep_read_bag_reps(component, &a), 0);
    EXPECT_TRUE(component.Representations().empty());
}

}  // namespace
