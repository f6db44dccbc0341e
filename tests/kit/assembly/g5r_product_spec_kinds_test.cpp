// Product-level spec kinds: the catalogue rows, the alias and component
// fall-backs, the owner search and the climb to a product, and the
// component id list built from the root product's "_Component" links.
#include "kit/assembly/g5r_product_spec_kinds.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "kit/model/kit_reading_context_diagnostics.h"
#include "kit/spec/g5r_spec_registry.h"
#include "kit/v5/g5r_container.h"
#include "kit/v5/g5r_doc_context.h"
#include "kit/v5/g5r_stream_types.h"
#include "kit/v5/g5r_v5_state.h"
#include "tests/support/spec_objects_builder.h"

namespace {

using rivu_test::AddAttribute;
using rivu_test::SetName;
using rivu_test::SetOwners;
using rivu_test::SpecInt;
using rivu_test::SpecLink;
using rivu_test::SpecText;

using Ids = std::vector<std::int32_t>;

// The component list, stream sets and current container are shared state, so the fixture clears
// them after each test, and the product state before it as well; a leftover list would turn
// untyped objects into products in the next test.
class ProductKinds : public testing::Test {
protected:
    void SetUp() override { g5r_product_spec_state().reset(); }
    void TearDown() override
    {
        g5r_product_spec_state().reset();
        g5r_v5_state().streamSets.reset();
        g5r_container_set_current(nullptr);
    }

    // The document's main spec stream is this store's.
    void MainProductStream()
    {
        // Takes whichever document is current at the call as the product stream, so a test calls
        // it while its main store is current.
        g5r_StreamSet streams;
        streams.product = g5r_spec_get_current_document();
        g5r_v5_state().streamSets = std::vector<g5r_StreamSet>{streams};
    }

    // Type 2 classifies as kind 8, a product, and the connector's type 14 as kind 4; the owner
    // search accepts both, while the climb passes through connectors.
    g5r_SpecObject& Product() { return store.Add("ProductModel.feat", 2); }
    g5r_SpecObject& Connector() { return store.Add("ProductModel.feat", 14); }

    // Links keep the order of targets, and a target given twice is linked twice; the tests rely on
    // both for the expected id order.
    static void Components(g5r_SpecObject& product, std::vector<g5r_SpecObject*> targets)
    {
        std::vector<g5r_SpecValue> values;
        for (g5r_SpecObject* target : targets) values.push_back(SpecLink(*target));
        rivu_test::AddAttributeValues(product, "_Component", std::move(values));
    }

    rivu_test::SpecObjectStore store{256};
};

TEST_F(ProductKinds, CatalogueRows)
{
    struct Row {
        const char* catalogue;
        int type;
        int kind;
    };
    // A row needs both the catalogue name and the type. Part documents go by the name's ending
    // instead: Bracket.CATPart with type 2 gives 8, while a further suffix, or CATPart without a
    // stem and dot, gives 0. The value 0 stands for no kind.
    const Row rows[] = {
        {"CATSiKiMechanism.feat", 8, 24},
        {"CATSiMuStUpDocument.feat", 21, 10},
        {"CATSiMuStUpDocument.feat", 25, 1},
        {"CATSiMuStUpDocument.feat", 26, 11},
        {"CATSiMuStUpDocument.feat", 27, 17},
        {"CATSiMuStUpDocument.feat", 28, 2},
        {"CATSiMuStUpDocument.feat", 30, 6},
        {"MechMod.feat", 28, 5},
        {"MechMod.feat", 54, 21},
        {"MechMod.feat", 55, 14},
        {"MechMod.feat", 56, 12},
        {"MechMod.feat", 57, 15},
        {"MechMod.feat", 84, 18},
        {"ProductModel.feat", 2, 8},
        {"ProductModel.feat", 5, 20},
        {"ProductModel.feat", 13, 3},
        {"ProductModel.feat", 14, 4},
        {"ProductModel.feat", 15, 13},
        {"Literals.feat", 3, 7},
        {"Literals.feat", 38, 23},
        {"Literals.feat", 43, 25},
        {"Literals.feat", 44, 22},
        {"Literals.feat", 56, 7},
        {"Literals.feat", 65, 7},
        {"Literals.feat", 60, 7},
        {"Literals.feat", 205, 7},
        {"Bracket.CATPart", 2, 8},
        {"AsmCst.feat", 22, 19},
        // Neighbours of the rows answer nothing.
        {"ProductModel.feat", 1, 0},
        {"CATSiMuStUpDocument.feat", 29, 0},
        {"MechMod.feat", 27, 0},
        {"Bracket.CATPart", 3, 0},
        {"Bracket.CATProduct", 2, 0},
        {"Bracket.CATPart.bak", 2, 0},
        {"CATPart", 2, 0},
        // Names compare exactly, with case.
        {"productmodel.feat", 2, 0},
        {"Bracket.catpart", 2, 0},
        {"ProductModel.feat ", 2, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.catalogue) + " " + std::to_string(row.type));
        EXPECT_EQ(g5r_classify_product_spec(&store.Add(row.catalogue, row.type)), row.kind);
    }
    EXPECT_EQ(g5r_classify_product_spec(nullptr), 0);
}

TEST_F(ProductKinds, AliasAndComponentFallBacks)
{
    g5r_SpecObject& plain = store.Add("ProductModel.feat", 1);
    g5r_SpecObject& noType = store.Add();
    g5r_SpecObject& fixAlias = store.Add();
    AddAttribute(fixAlias, "MMAlias", SpecText("FixTogether.3"));
    g5r_SpecObject& fixName = store.Add();
    SetName(fixName, "FixTogether", 2);
    g5r_SpecObject& tenLetters = store.Add();
    // One letter short of the eleven in FixTogether, so a comparison cut to the shorter text would
    // show.
    AddAttribute(tenLetters, "MMAlias", SpecText("FixTogethe"));
    g5r_SpecObject& lowerCase = store.Add();
    AddAttribute(lowerCase, "MMAlias", SpecText("fixTogether.1"));
    // A row wins over the alias.
    g5r_SpecObject& command = store.Add("CATSiMuStUpDocument.feat", 30);
    AddAttribute(command, "MMAlias", SpecText("FixTogether.1"));

    struct Case {
        const char* what;
        const g5r_SpecObject* object;
        int before;  // the list not built yet
        int after;   // plain and noType listed as components
    };
    const Case cases[] = {
        {"a type of no row", &plain, 0, 8},       {"no late type", &noType, 0, 8},
        {"FixTogether alias", &fixAlias, 19, 19}, {"FixTogether name and number", &fixName, 19, 19},
        {"ten letters of it", &tenLetters, 0, 0}, {"another case", &lowerCase, 0, 0},
        {"a command so named", &command, 6, 6},
    };
    // First pass without a list: what neither a row nor the alias settles gives 0.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(g5r_classify_product_spec(c.object), c.before);
    }
    // Flag and list are set together, since an absent list and an empty one are different states.
    // Id 99 sits between the two objects to show that the lookup goes on past entries that do not
    // match.
    g5r_product_spec_state().haveComponentIds = true;
    g5r_product_spec_state().componentIds = {plain.objectId, 99, noType.objectId};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // plain and noType move from 0 to 8; the FixTogether objects and the command keep their
        // kind, so the list does not override a row or an alias.
        EXPECT_EQ(g5r_classify_product_spec(c.object), c.after);
    }
    // Freed, the list is absent again.
    g5r_product_component_ids_free();
    EXPECT_EQ(g5r_product_component_ids(), nullptr);
    EXPECT_EQ(g5r_classify_product_spec(&plain), 0);
}

TEST_F(ProductKinds, OwnerIsTheLastId)
{
    g5r_SpecObject& root = Product();
    // Makes root a product that the search has to leave out although its kind would qualify.
    g5r_asm_set_root_product_id(root.objectId);
    const std::int32_t a = Connector().objectId;
    const std::int32_t b = Connector().objectId;
    const std::int32_t p = Product().objectId;
    const std::int32_t q = Product().objectId;
    const std::int32_t other = store.Add("MechMod.feat", 28).objectId;
    const std::int32_t missing = 60;

    struct Case {
        const char* what;
        Ids parents;
        std::int32_t owner;
    };
    // As real files write them: the number of the owner's attribute that
    // holds the object, then the owner. The leading number may equal the id
    // of another product (4 here is Part1.1 in a real assembly) and must not
    // be taken for one.
    const Case cases[] = {
        {"a product", {4, p}, p},
        {"a connector", {7, a}, a},
        {"the leading number names another product", {q, p}, p},
        {"the leading number names a connector", {b, p}, p},
        {"a lone owner", {p}, p},
        {"the root product is never the owner", {6, root.objectId}, -1},
        {"an owner missing from the stream", {p, missing}, -1},
        {"an owner of another kind", {p, other}, -1},
        {"no parents", {}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g5r_SpecObject& child = store.Add("MechMod.feat", 28);
        SetOwners(child, c.parents);
        // The last id alone decides. With {p, missing} or {p, other} the answer is -1, not p, so
        // there is no falling back to an earlier id. The constraint search must agree in these
        // cases.
        EXPECT_EQ(g5r_find_owner_product(&child), c.owner);
        EXPECT_EQ(g5r_find_constraint_owner(&child), c.owner);
    }
    EXPECT_EQ(g5r_find_owner_product(nullptr), -1);
}

TEST_F(ProductKinds, ClimbStopsAtProductsAndLoops)
{
    g5r_SpecObject& product = Product();
    // Ownership runs face, inner, outer, product; the climb passes both connectors and stops at
    // the product.
    g5r_SpecObject& outer = Connector();
    SetOwners(outer, {product.objectId});
    g5r_SpecObject& inner = Connector();
    SetOwners(inner, {outer.objectId});
    g5r_SpecObject& face = store.Add();
    SetOwners(face, {inner.objectId});
    EXPECT_EQ(g5r_climb_to_product(&face), &product);
    EXPECT_EQ(g5r_climb_to_product(&product), &product);

    // An owner that does not resolve, or a chain of connectors that comes
    // back on itself, stops the climb.
    g5r_SpecObject& lost = store.Add();
    SetOwners(lost, {77});
    // The climb answers with the last object it reached, here the start itself, so a caller cannot
    // take a non-null result as proof of a product.
    EXPECT_EQ(g5r_climb_to_product(&lost), &lost);
    g5r_SpecObject& first = Connector();
    g5r_SpecObject& second = Connector();
    SetOwners(first, {second.objectId});
    SetOwners(second, {first.objectId});
    const g5r_SpecObject* reached = g5r_climb_to_product(&first);
    EXPECT_TRUE(reached == &first || reached == &second);
    EXPECT_EQ(g5r_climb_to_product(nullptr), nullptr);
}

TEST_F(ProductKinds, ComponentIdsDepthFirstWithDuplicates)
{
    g5r_SpecObject& root = Product();
    g5r_SpecObject& a = Product();
    g5r_SpecObject& b = Product();
    g5r_SpecObject& c = Product();
    Components(a, {&c});
    // a appears twice on purpose: its subtree is listed again, so the result reads a, c, b, a, c.
    // The root's own id is not part of it.
    Components(root, {&a, &b, &a});
    // Values that are no links add nothing.
    AddAttribute(b, "_Component", SpecInt(4), SpecText("x"));
    const Ids expected = {a.objectId, c.objectId, b.objectId, a.objectId, c.objectId};
    EXPECT_EQ(g5r_collect_component_ids(&root), expected);
    EXPECT_EQ(g5r_collect_component_ids(&c), Ids{});
    EXPECT_EQ(g5r_collect_component_ids(nullptr), Ids{});
}

TEST_F(ProductKinds, ComponentLinksThatLoopAreListedNotFollowed)
{
    kit_reading_diagnostics().Clear();
    g5r_SpecObject& root = Product();
    g5r_SpecObject& a = Product();
    g5r_SpecObject& b = Product();
    Components(root, {&a});
    Components(a, {&b, &a});
    Components(b, {&root});
    // The walk goes from root to a, then to b, whose link back to root is listed but not entered;
    // back in a, its link to itself is treated the same way.
    const Ids expected = {a.objectId, b.objectId, root.objectId, a.objectId};
    EXPECT_EQ(g5r_collect_component_ids(&root), expected);
    EXPECT_FALSE(kit_reading_diagnostics().Empty());

    // A chain deeper than any product stops, and the list stays bounded.
    std::vector<g5r_SpecObject*> chain{&store.Add()};
    // Makes a chain of 101 objects, each linked from the one before, so a full walk would list 100
    // ids.
    for (int i = 0; i < 100; ++i) {
        chain.push_back(&store.Add());
        Components(*chain[chain.size() - 2], {chain.back()});
    }
    const Ids deep = g5r_collect_component_ids(chain.front());
    // The exact depth limit is left open: at least 32 ids must come through, and fewer than the
    // full 100.
    EXPECT_GE(deep.size(), 32u);
    EXPECT_LT(deep.size(), 100u);
    kit_reading_diagnostics().Clear();
}

// The list is read from the product's spec stream: its second object and
// the components that object reaches.
TEST_F(ProductKinds, ComponentsBlockOfTheProductStream)
{
    // Takes the first place in the stream, so that the product added next is the second object,
    // the one the list starts from.
    store.AddWithId(1);
    g5r_SpecObject& root = Product();
    g5r_SpecObject& a = Product();
    Components(root, {&a});

    // No main reader: -1, and a list already there stays.
    g5r_product_spec_state().haveComponentIds = true;
    // A planted list, to show that a failed call without a main reader does not touch it.
    g5r_product_spec_state().componentIds = {5};
    EXPECT_EQ(g5r_product_read_components_block(), -1);
    EXPECT_EQ(g5r_product_spec_state().componentIds, Ids{5});

    MainProductStream();
    // Remembered to check below that the call leaves the current spec reader as it found it,
    // whatever document it read.
    G5r_SpecReader* const before = g5r_spec_state().current;
    EXPECT_EQ(g5r_product_read_components_block(), 0);
    ASSERT_NE(g5r_product_component_ids(), nullptr);
    // The block puts the root's own id in front, which g5r_collect_component_ids leaves out.
    EXPECT_EQ(*g5r_product_component_ids(), (Ids{root.objectId, a.objectId}));
    EXPECT_EQ(g5r_spec_state().current, before);
    // Listed, an object of no type is a product.
    const std::int32_t rootId = root.objectId;
    const std::int32_t aId = a.objectId;
    EXPECT_EQ(g5r_classify_product_spec(&store.AddWithId(aId)), 8);

    // A stream with a single object: -1 and an empty list.
    store.Remove(rootId);
    // Leaves the object with id 1 alone in the stream. The result differs from the missing reader
    // above: the old list is replaced by an empty one that counts as present.
    store.Remove(aId);
    EXPECT_EQ(g5r_product_read_components_block(), -1);
    ASSERT_NE(g5r_product_component_ids(), nullptr);
    EXPECT_TRUE(g5r_product_component_ids()->empty());
}

// With a constraints container, the objects are those of its document.
TEST_F(ProductKinds, ComponentsBlockOfTheConstraintsDocument)
{
    store.AddWithId(1);
    // The main stream gets a product with one component as well. Reading it by mistake would give
    // at most two ids instead of the three expected.
    Components(Product(), {&Product()});
    MainProductStream();

    auto directory = g5r_container_new(0);
    g5r_ContainerStream& top = directory->AddStream("root", {});
    top.InitForType(1, -1, *directory);
    g5r_ContainerStream& constraints = directory->AddStream("constraints", {});
    // A stream of this type, hung below the top container, is what sends the reading to the
    // constraints document.
    constraints.InitForType(BLOCK_CST_CONT, top.id, *directory);
    directory->At(0)->AddSubStream(constraints.id);
    // Read before the directory's ownership passes to the current-container slot; the id then ties
    // the second store to this stream.
    const std::int32_t streamId = constraints.id;
    g5r_container_set_current(std::move(directory));

    G5r_SpecReader* const before = g5r_spec_state().current;
    rivu_test::SpecObjectStore other(16, streamId);
    other.AddWithId(1);
    g5r_SpecObject& root = other.Add();
    g5r_SpecObject& x = other.Add();
    g5r_SpecObject& y = other.Add();
    Components(root, {&x});
    Components(x, {&y});

    EXPECT_EQ(g5r_product_read_components_block(), 0);
    EXPECT_EQ(*g5r_product_component_ids(), (Ids{root.objectId, x.objectId, y.objectId}));
    EXPECT_EQ(g5r_spec_state().current, before);
}

}  // namespace
