// Knowledgeware relations read through the property walk, and the name
// paths and values of parameter properties.
#include "kit/features/g5r_relations.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/features/g5r_feature_display_name.h"
#include "kit/spec/g5r_spec_link_state.h"
#include "kit/v5/g5r_base_reader.h"
#include "tests/kit/features/tree_nodes_fixture.h"
#include "tests/support/spec_objects_builder.h"

namespace {

using rivu_test::AddAttribute;
using rivu_test::SetLiteralValue;
using rivu_test::SetName;
using rivu_test::SetOwners;
using rivu_test::SpecBool;
using rivu_test::SpecLink;
using rivu_test::SpecObjectStore;
using rivu_test::SpecReal;
using rivu_test::SpecText;

using features_test::Wide;

// A part with a body holding a parameter set of two lengths, and relations
// whose outputs are parameters of the product (here objects of the same
// store, which the document hook names as the product's document).
class RelationsTest : public ::testing::Test {
protected:
    // Object ids serve as positions in the tree's node index, which SetUp sizes to 65 entries so
    // that ids 0 to 64 fit. A test that needs more objects must raise both numbers.
    SpecObjectStore store{64};
    g5r_FeatureTree* root = nullptr;
    // These pointers are kept while later Add calls run, so they rely on the store leaving its
    // objects in place.
    g5r_SpecObject* part = nullptr;
    g5r_SpecObject* body = nullptr;
    g5r_SpecObject* params = nullptr;
    g5r_SpecObject* length = nullptr;
    g5r_SpecObject* width = nullptr;
    g5r_SpecObject* bom = nullptr;
    g5r_SpecObject* output = nullptr;

    // The tree state, build state and relation hooks are globals shared by the tests, so they are
    // brought to a known state before anything is built. The objects come before the nodes because
    // a node is made from its object's id.
    void SetUp() override
    {
        g5r_feature_tree_state().reset();
        g5r_feature_tree_init(0);
        g5r_feature_tree_build_state().nodeIndex.assign(65, nullptr);
        // Document reference 7 resolves to document 1 and other references give -1, which lets a
        // test make an output unresolvable.
        g5r_relation_services().documentOf = [](const g5r_SpecReference& reference) {
            return reference.documentReference == 7 ? 1 : -1;
        };
        part = &store.Add("MechMod.feat", 4);
        body = &store.Add("MechMod.feat", 62);
        params = &store.Add("Literals.feat", 177);
        length = &store.Add("Literals.feat", 2);
        SetName(*length, "Length");
        SetLiteralValue(*length, 0, SpecReal(10.0));
        width = &store.Add("Literals.feat", 2);
        SetName(*width, "Width");
        SetLiteralValue(*width, 0, SpecReal(4.0));
        // The owner links repeat the nesting of the nodes built below: length and width under
        // params, params under body.
        SetOwners(*length, {params->objectId});
        SetOwners(*width, {params->objectId});
        SetOwners(*params, {body->objectId});
        // The output and its owner get no tree node, so the output's name cannot come from a path
        // in the tree. The formula test expects it under 'Properties' instead.
        bom = &store.Add("ProductModel.feat", 24);
        output = &store.Add("Literals.feat", 2);
        SetName(*output, "Mass");
        SetLiteralValue(*output, 0, SpecReal(0.0));
        SetOwners(*output, {bom->objectId});

        root = Node(nullptr, *part, u"MechMod.feat", 4, u"Bracket");
        g5r_FeatureTree* bodyNode = Node(root, *body, u"MechMod.feat", 62, u"PartBody");
        g5r_FeatureTree* paramsNode = Node(bodyNode, *params, u"Literals.feat", 177, u"Params");
        Node(paramsNode, *length, u"Literals.feat", 2, u"Length");
        Node(paramsNode, *width, u"Literals.feat", 2, u"Width");
    }
    // The link state is global too and may still hold a node of the tree deleted here, so it is
    // cleared with the rest before the next test.
    void TearDown() override
    {
        g5r_feature_tree_delete(root);
        g5r_feature_tree_build_state().reset();
        g5r_feature_tree_state().reset();
        g5r_relation_services().reset();
        g5r_spec_link_state().currentFeatureNode = nullptr;
    }

    static g5r_FeatureTree* Node(g5r_FeatureTree* parent, const g5r_SpecObject& object,
                                 const char16_t* catalogue, int type, const char16_t* name)
    {
        return features_test::NewElement(parent, object.objectId, catalogue, type, name);
    }

    // A relation under the parameter set: inputs, output reference, body.
    g5r_SpecObject& Relation(std::vector<g5r_SpecObject*> inputs, std::int32_t outputNumber,
                             const std::string& text, std::int32_t document = 7)
    {
        g5r_SpecObject& relation = store.Add("Literals.feat", 38);
        std::vector<g5r_SpecValue> links;
        for (g5r_SpecObject* input : inputs) links.push_back(SpecLink(*input));
        // The inputs form one attribute with several values, and their order counts: token #1_
        // stands for the first link and #2_ for the second.
        rivu_test::AddAttributeValues(relation, "paramin", std::move(links));
        g5r_SpecReference reference;
        reference.documentReference = document;
        reference.objectNumber = outputNumber;
        AddAttribute(relation, "paramout", g5r_SpecValue::Reference(reference));
        g5r_SpecObject& expression = store.Add();
        AddAttribute(expression, "body", SpecText(text));
        AddAttribute(relation, "expression", SpecLink(expression));
        Node(g5r_feature_tree_node_of(params->objectId), relation, u"Literals.feat", 38,
             u"Formula");
        return relation;
    }
};

// With inputs length and width, #1_*#2_ becomes 'PartBody\Params\Length'*'PartBody\Params\Width',
// and the output's path and an equals sign go in front. The root's name, Bracket, is not part of a
// path.
TEST_F(RelationsTest, FormulaTextNamesInputsAndOutputByPath)
{
    Relation({length, width}, output->objectId, "#1_*#2_+#10_");
    g5r_RelationMap map;
    EXPECT_EQ(g5r_tree_walk_properties(root, map), 0);
    ASSERT_EQ(map.size(), 1U);
    // The map is keyed by the id of the output object, not by that of the relation.
    const g5r_ProductProps& record = *map.at(output->objectId);
    std::u16string outputName;
    // The expected name comes from the display name function, so this test does not depend on how
    // that function words it.
    g5r_feature_display_name(output, outputName, nullptr, 0);
    // The tenth input's token is left as it is (there is no tenth input).
    EXPECT_EQ(Wide(record.formula), u"'Properties\\" + outputName +
                                        u"' = 'PartBody\\Params\\Length'*'PartBody\\Params\\Width'"
                                        u"+#10_");
    EXPECT_EQ(record.inputIds, (std::vector<int>{length->objectId, width->objectId}));
    ASSERT_NE(record.output.get(), nullptr);
    EXPECT_EQ(Wide(record.output->GetRecord()->type), u"REAL");
    EXPECT_EQ(Wide(record.output->GetRecord()->name), u"Mass");
    EXPECT_EQ(record.output->GetRecord()->value.len(), 0) << "two inputs: no value copied";
}

// Reads one relation at a time to pin down when an output record exists. With length as the one
// input and a parameter as output, the record carries 10.000000 from length, not the 0.0 stored in
// the output itself.
TEST_F(RelationsTest, CopyingBodiesAndOutputsThatAreNoParameter)
{
    g5r_SpecObject& notParameter = store.Add();
    struct Case {
        const char* name;
        std::vector<g5r_SpecObject*> inputs;
        std::int32_t outputNumber;
        const char* body;
        // True when the output must be the very record that stands first in the table. If this is
        // false and value is empty, no output record is expected.
        bool sharesFirstInput;
        std::u16string value;
    };
    const std::vector<Case> cases = {
        // One input and a parameter output: the input's value.
        {"one input", {length}, output->objectId, "#1_", false, u"10.000000"},
        // The output is no parameter: "#1_ " shares the first input's record.
        {"copy to a non-parameter", {length}, notParameter.objectId, "#1_ ", true, u"10.000000"},
        // Without the trailing space the body is only a name.
        {"token without space", {length}, notParameter.objectId, "#1_", false, u""},
        // No inputs: nothing to copy, no output.
        {"copy without inputs", {}, notParameter.objectId, "#1_ ", false, u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g5r_SpecObject& relation = Relation(c.inputs, c.outputNumber, c.body);
        // g5r_relation_read takes no relation argument and works on the current feature node, so
        // this must be set before the call. Relations of earlier cases stay in the tree without
        // being read here.
        g5r_spec_link_state().currentFeatureNode = g5r_feature_tree_node_of(relation.objectId);
        std::unique_ptr<g5r_ProductProps> record;
        std::vector<Kit_SmartPtr<Kit_Properties>> table;
        std::uint8_t keep = 0;
        ASSERT_EQ(g5r_relation_read(record, &table, keep), 0);
        EXPECT_EQ(keep, 1);
        ASSERT_EQ(table.size(), c.inputs.size());
        if (c.sharesFirstInput) {
            // Comparing pointers shows that the record is shared, which equal values alone would
            // not prove.
            EXPECT_EQ(record->output.get(), table.front().get());
        } else if (c.value.empty()) {
            EXPECT_EQ(record->output.get(), nullptr);
        }
        if (record->output.get() != nullptr) {
            EXPECT_EQ(Wide(record->output->GetRecord()->value), c.value);
        }
    }
}

TEST_F(RelationsTest, RelationsThatAreNotKept)
{
    // An output in an unknown document: -1001, no record kept.
    Relation({length}, output->objectId, "#1_", 99);
    // An output that is no reference: read, not kept.
    g5r_SpecObject& local = store.Add("Literals.feat", 38);
    // The link points at a real parameter, width, yet a link is not a reference, so the relation
    // is read with status 0 but gets a keep flag of 0.
    AddAttribute(local, "paramout", SpecLink(*width));
    Node(root, local, u"Literals.feat", 38, u"Local");
    g5r_spec_link_state().currentFeatureNode = g5r_feature_tree_node_of(local.objectId);
    std::unique_ptr<g5r_ProductProps> record;
    // Starting from 7 proves that the read itself writes the 0.
    std::uint8_t keep = 7;
    EXPECT_EQ(g5r_relation_read(record, nullptr, keep), 0);
    EXPECT_EQ(keep, 0);
    // Both sides are empty because this relation has neither a usable output nor an expression, so
    // the separator is what remains.
    EXPECT_EQ(Wide(record->formula), u" = ");
    g5r_RelationMap map;
    // Both relations hang in this tree. The walk passes over the failing one as well as the unkept
    // one and still returns 0.
    EXPECT_EQ(g5r_tree_walk_properties(root, map), 0);
    EXPECT_TRUE(map.empty());
    EXPECT_EQ(g5r_tree_walk_properties(nullptr, map), 0);
}

// Looks up properties by object id, with tree set to 1 for paths along the nodes and 0 for objects
// that have no node.
TEST_F(RelationsTest, ParameterPropertiesAlongTheTreeAndTheOwners)
{
    g5r_SpecObject& flag = store.Add("Literals.feat", 3);
    SetName(flag, "Visible");
    // A stored 2 is expected to read as true, so the test covers a boolean other than 0 and 1.
    SetLiteralValue(flag, 0, SpecBool(2));
    SetOwners(flag, {params->objectId});
    Node(g5r_feature_tree_node_of(params->objectId), flag, u"Literals.feat", 3, u"Visible");
    g5r_SpecObject& partParams = store.Add("Literals.feat", 177);
    Node(root, partParams, u"Literals.feat", 177, u"Parameters");
    g5r_SpecObject& product = store.Add();
    SetName(product, "Product");
    // The path drops the leading underscore, giving PartNumber, and the value is the first of the
    // three texts.
    AddAttribute(product, "_PartNumber", SpecText("P-100"), SpecText("x"), SpecText("y"));
    struct Case {
        const char* name;
        std::int32_t id;
        const char* attribute;
        int tree;
        int status;
        // 1 goes with a successful lookup and 0 with a missing attribute, which still yields a
        // record of type NULL. -1 is the value the test starts from.
        int state;
        std::u16string path;
        std::u16string type;
        std::u16string value;
    };
    std::u16string productName;
    g5r_feature_display_name(&product, productName, nullptr, 0);
    // Id 1000 lies beyond the 65 index entries. Id 60 would fit, but no object was added under it.
    // Both end in -1001.
    const std::vector<Case> cases = {
        {"boolean in the tree", flag.objectId, "", 1, 0, 1, u"PartBody\\Params\\Visible",
         u"BOOLEAN", u"true"},
        {"set under the part", partParams.objectId, "", 1, 0, 1, u"", u"", u""},
        {"three values drop a character", product.objectId, "_PartNumber", 0, 0, 1,
         productName + u"\\PartNumber", u"STRING", u"P-100"},
        {"no such attribute", product.objectId, "_Nothing", 0, 0, 0, productName, u"NULL", u""},
        {"outside the index", 1000, "", 1, -1001, -1, u"", u"", u""},
        {"no object off the tree", 60, "", 0, -1001, -1, u"", u"", u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Kit_SmartPtr<Kit_Properties> properties;
        int state = -1;
        EXPECT_EQ(g5r_parameter_build_properties(c.id, Kit_string(c.attribute), state, properties,
                                                 c.tree),
                  c.status);
        EXPECT_EQ(state, c.state);
        // A case with neither path nor type expects no record at all, even if its status is 0 as
        // for the set under the part.
        if (c.path.empty() && c.type.empty()) {
            EXPECT_EQ(properties.get(), nullptr);
            continue;
        }
        ASSERT_NE(properties.get(), nullptr);
        EXPECT_EQ(Wide(properties->GetRecord()->name), c.path);
        EXPECT_EQ(Wide(properties->GetRecord()->type), c.type);
        EXPECT_EQ(Wide(properties->GetRecord()->value), c.value);
    }
    // An owner cycle ends the path.
    SetOwners(*params, {length->objectId});
    SetOwners(*body, {});
    Kit_SmartPtr<Kit_Properties> properties;
    int state = -1;
    EXPECT_EQ(g5r_parameter_build_properties(product.objectId, Kit_string(), state, properties, 0),
              0);
    // The product now owns itself, the shortest possible cycle. The call must still return with
    // status 0 instead of following owners forever.
    SetOwners(product, {product.objectId});
    EXPECT_EQ(g5r_parameter_build_properties(product.objectId, Kit_string(), state, properties, 0),
              0);
}

}  // namespace

namespace {

// A reference's document is found by the bytes its link table stores: the
// UUID's words big-endian, and back to the same UUID.
TEST(RelationLinkTest, UuidBytesAsTheLinkTableStoresThem)
{
    // The words cover the awkward bytes: -1 must give four 0xFF, and 0x7F000080 must keep its
    // inner zeros and its 0x80, whose high bit could spread if it were widened as a signed byte.
    const Kit_UUID uuid(0x01020304, -1, 0x7F000080, 0);
    const std::array<std::uint8_t, 16> bytes = g5r_link_uuid_bytes(uuid);
    const std::array<std::uint8_t, 16> expected = {1,    2, 3, 4,    0xFF, 0xFF, 0xFF, 0xFF,
                                                   0x7F, 0, 0, 0x80, 0,    0,    0,    0};
    EXPECT_EQ(bytes, expected);
    EXPECT_EQ(g5r_uuid_from_bytes(bytes), uuid);
}

}  // namespace
