// The data the reader frame asks of a component of the product tree.
#include "kit/product/g5r_component_data.h"

#include <gtest/gtest.h>

namespace {

// Builds a two-node product tree, an assembly with key "100" holding a part with key "1203", and
// registers it globally, so g5r_asm_convert_component can find a component from its key alone.
// Tests edit the nodes in place before converting.
class ComponentDataTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        g5r_product_read_state().reset();
        tree = new g5r_ProductTree(new V5_Component());
        tree->value->keyName = "100";
        tree->value->isAssembly = 1;
        tree->value->linkPath = "E:\\asm\\Top.CATProduct";
        auto* part = new g5r_ProductTree(new V5_Component());
        part->value->keyName = "1203";
        part->value->linkPath = "E:\\parts\\a.CATPart";
        part->value->filePath = "E:\\parts\\a.CATPart";
        // 255 counts as unset here; the part test expects it to come back as 0.
        part->value->Graphics()->shown = 255;
        tree->push(part);
        g5r_set_product_tree(tree);
    }
    void TearDown() override
    {
        g5r_asm_free_product_tree(tree);
        g5r_product_read_state().reset();
    }
    g5r_ProductTree* tree = nullptr;
};

TEST_F(ComponentDataTest, PartAnswersIdentityForwardSlashesAndNoDescription)
{
    g5r_ComponentData data;
    ASSERT_TRUE(g5r_asm_convert_component("1203", data));
    EXPECT_TRUE(data.position.IsIdentity());
    int status = -1;
    // SetUp gives the part no transform, so a non-null pointer means the conversion left one on
    // the component.
    EXPECT_NE(tree->get_child(0)->value->GetTransfo(status), nullptr) << "the identity is kept";
    EXPECT_EQ(data.filePath, "E:/parts/a.CATPart");
    // The node's own path is rewritten too, not just the copy in data; SetUp stored it with
    // backslashes.
    EXPECT_EQ(tree->get_child(0)->value->filePath, "E:/parts/a.CATPart");
    EXPECT_EQ(data.linkPath, "E:/parts/a.CATPart");
    EXPECT_EQ(data.shown, 0) << "unset answers hidden";
    EXPECT_TRUE(data.labels.empty()) << "a part gets no description rows";
}

TEST_F(ComponentDataTest, AssemblyDescribesItsProperties)
{
    V5_Component& top = *tree->value;
    // An empty source is reported as "unknown", while other empty properties stay empty.
    top.source = "";
    top.revision = "B";
    top.AddUserProperty("Mass=12kg");
    // Without "=" the text gives a row with a blank label and an empty value, so "Vendor" appears
    // in neither list.
    top.AddUserProperty("Vendor");
    Kit_transfo at;
    at.SetOrigin(10, 20, 30);
    top.SetTransfo(at);
    g5r_ComponentData data;
    // Rows already present must survive, because the conversion appends to both lists.
    data.labels.push_back("before");
    data.values.push_back("kept");
    ASSERT_TRUE(g5r_asm_convert_component("100", data));
    EXPECT_DOUBLE_EQ(data.position.GetOrigin().y, 20);
    // Labels and values pair up by index: "      Mass" at 8 goes with "12kg" at 8.
    const std::vector<std::string> labels{"before",
                                          "Part Number : ",
                                          "      Revision",
                                          "      Definition",
                                          "      Nomenclature",
                                          "      Source",
                                          "      Description",
                                          "      Description Instance",
                                          "      Mass",
                                          "      "};
    const std::vector<std::string> values{"kept", "", "B", "", "", "unknown", "", "", "12kg", ""};
    EXPECT_EQ(data.labels, labels);
    EXPECT_EQ(data.values, values);
}

TEST_F(ComponentDataTest, UnknownKeyAnswersOnlyTheIdentity)
{
    g5r_ComponentData data;
    data.instanceName = "untouched";
    // A non-identity start makes the reset visible even though the lookup fails.
    data.position.SetOrigin(1, 1, 1);
    EXPECT_FALSE(g5r_asm_convert_component("nope", data));
    EXPECT_TRUE(data.position.IsIdentity());
    EXPECT_EQ(data.instanceName, "untouched");
    std::vector<std::string> labels, values;
    EXPECT_EQ(g5r_product_dump_description("", tree->value, nullptr, true, "", "", labels, values),
              -1);
    EXPECT_TRUE(labels.empty());
}

}  // namespace
