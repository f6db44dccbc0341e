// The parameter nodes of a product (its root object's parameter sets as
// grouping nodes, its parameters as metadata nodes that read back as
// parameters), and the drawing step, which says why it finds no sheet.
#include "kit/v5_reader/g5r_component_nodes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "kit/model/kit_metadata.h"
#include "kit/model/kit_reading_context_diagnostics.h"
#include "kit/spec/g5r_spec_registry.h"
#include "kit/v5/g5r_container.h"
#include "kit/v5/g5r_doc_context.h"
#include "kit/v5/g5r_stream_types.h"
#include "kit/v5/g5r_v5_state.h"
#include "tests/kit/v5_reader/v5_session_fixture.h"
#include "tests/support/corpus.h"
#include "tests/support/spec_objects_builder.h"

namespace {

using namespace rivu_test;

// The node tree below a node, one line per node: its depth in blanks, its
// type and name ("9 Length.1", "10 Geometry").
void Outline(const Kit_SmartPtr<Kit_Node>& node, int depth, std::vector<std::string>& lines)
{
    for (int i = 0; i < node->GetNumChildren(); ++i) {
        const Kit_SmartPtr<Kit_Node> child = Kit_SmartPtr<Kit_Node>::CheckedCast(node->GetChild(i));
        if (!child) continue;
        lines.push_back(std::string(static_cast<std::size_t>(depth), ' ') +
                        std::to_string(child->GetNodeType()) + " " + child->GetName().Utf8());
        Outline(child, depth + 1, lines);
    }
}

class ParameterNodesTest : public v5_reader_test::V5SessionTest {
protected:
    void SetUp() override
    {
        V5SessionTest::SetUp();
        document = Kit_MainDoc::Create();
        Fresh();
    }
    void TearDown() override
    {
        Clear();
        V5SessionTest::TearDown();
    }
    void Clear()
    {
        store.reset();
        g5r_container_free_all();
        g5r_spec_state().reset();
        g5r_v5_state().reset();
    }
    // No document, no spec object, a new product with its root node.
    void Fresh()
    {
        Clear();
        store.emplace(64);
        product = document->CreatePrototypeComponent(Kit_string("/p/Top.CATProduct"),
                                                     Kit_string("Top"), 0);
        root = product->CreateGroupNode(Kit_string("Root"));
        kit_reading_diagnostics().Clear();
    }

    // A product document whose product spec reader is the store's.
    void ProductDocument()
    {
        auto directory = g5r_container_new(0);
        g5r_ContainerStream& top = directory->AddStream("root", {});
        top.InitForType(1, -1, *directory);
        g5r_ContainerStream& spec = directory->AddStream("product", {});
        spec.InitForType(BLOCK_PROD_CONT, top.id, *directory);
        directory->At(0)->AddSubStream(spec.id);
        g5r_container_set_current(std::move(directory));
        g5r_doc_context_create();
        g5r_doc_set_file_type(1);
        g5r_doc_build_stream_sets(1);
        g5r_StreamSet set;
        ASSERT_EQ(g5r_doc_get_stream_set(0, set), 0);
        auto& registry = g5r_spec_state().registry;
        for (auto it = registry.begin(); it != registry.end(); ++it) {
            if (it->second.get() != &store->Reader()) continue;
            auto reader = std::move(it->second);
            registry.erase(it);
            reader->SetDocument(set.product);
            registry[set.product] = std::move(reader);
            break;
        }
    }
    // The root product object (flagged), its literals linking the object.
    g5r_SpecObject& RootLinking(g5r_SpecObject& literals)
    {
        g5r_SpecObject& top = store->Add("ProductStructure.feat", 1);
        top.flagByte |= 4;
        AddAttribute(top, "_AttrForLiterals", SpecLink(literals));
        return top;
    }
    g5r_SpecObject& Parameter(const std::string& name, double millimetres)
    {
        g5r_SpecObject& parameter = store->Add("Literals.feat", 12);
        SetName(parameter, name);
        SetLiteralValue(parameter, 4, SpecMagnitude("LENGTH", millimetres));
        return parameter;
    }
    template <class... Values>
    g5r_SpecObject& Set(const std::string& alias, Values&&... members)
    {
        g5r_SpecObject& set = store->Add("Literals.feat", 177);
        AddAttribute(set, "MMAlias", SpecText(alias));
        AddAttribute(set, "Components", std::forward<Values>(members)...);
        return set;
    }
    std::vector<std::string> Nodes()
    {
        std::vector<std::string> lines;
        Outline(root, 0, lines);
        return lines;
    }
    bool Reported(const std::string& text) const
    {
        for (const Kit_Diagnostic& d : kit_reading_diagnostics().Kept())
            if (d.message.find(text) != std::string::npos) return true;
        return false;
    }
    CatiaV5Reader& Reader() { return *g5r_catia_v5_reader(); }

    std::optional<SpecObjectStore> store;
    Kit_SmartPtr<Kit_Component> product;
    Kit_SmartPtr<Kit_Node> root;
};

TEST_F(ParameterNodesTest, SetsBecomeGroupsAndParametersMetadata)
{
    g5r_SpecObject& length = Parameter("Length.1", 10);
    g5r_SpecObject& depth = Parameter("Depth", 2.5);
    g5r_SpecObject& empty = Set("Empty");
    g5r_SpecObject& inner = Set("Holes", SpecLink(depth), SpecInt(7));
    g5r_SpecObject& outer =
        Set("Geometry", SpecLink(length), SpecLink(inner), SpecLink(empty), SpecText("x"));
    RootLinking(outer);
    ProductDocument();
    EXPECT_EQ(Reader().AddParameterNodes(product, Kit_string(""), root), 0);
    // Members come in their order; a set without members and a value that
    // links nothing give no node.
    EXPECT_EQ(Nodes(), (std::vector<std::string>{"10 Geometry", " 9 Length.1", " 10 Holes",
                                                 "  9 Depth"}));
    const Kit_SmartPtr<Kit_Node> geometry = Kit_SmartPtr<Kit_Node>::CheckedCast(root->GetChild(0));
    const Kit_SmartPtr<Kit_Node> node = Kit_SmartPtr<Kit_Node>::CheckedCast(geometry->GetChild(0));
    EXPECT_EQ(node->GetDataId(), length.objectId);

    // The node reads back as the parameter, named as the node is.
    node->SetName(Kit_string("Shown length"));
    Kit_SmartPtr<Kit_Object> object;
    ASSERT_EQ(g5r_read_parameter_node(*node, object), kitNoError);
    const Kit_SmartPtr<Kit_MetaData> metadata = Kit_SmartPtr<Kit_MetaData>::CheckedCast(object);
    ASSERT_TRUE(metadata);
    EXPECT_EQ(metadata->GetKind(), kitMetaDataParameter);
    EXPECT_EQ(metadata->GetTitle().Utf8(), "Shown length");
    EXPECT_EQ(metadata->GetValue().Utf8(), "10.000000mm");
    EXPECT_EQ(metadata->GetValueType().Utf8(), "LENGTH");

    // A metadata node the parameters did not make (a measure's value) names
    // an object of another stream: it reads as nothing.
    const Kit_SmartPtr<Kit_Node> measureValue =
        product->CreateMetaDataNode(Kit_string("Length = 10mm"), length.objectId);
    EXPECT_EQ(g5r_read_parameter_node(*measureValue, object), kitErrorNullPointer);
    EXPECT_FALSE(object);
    // A part's node is read from the part's spec reader, which this
    // document has not; other documents have no parameters.
    g5r_doc_set_file_type(2);
    EXPECT_EQ(g5r_read_parameter_node(*node, object), kitErrorUnspecified);
    g5r_doc_set_file_type(3);
    EXPECT_EQ(g5r_read_parameter_node(*node, object), kitTypeNotSupported);
}

TEST_F(ParameterNodesTest, SetsListingThemselvesAreCutOnce)
{
    const struct {
        const char* name;
        bool cycle;
        std::vector<std::string> nodes;
    } cases[] = {
        {"a set listing itself", true, {"10 Loop", " 9 Width"}},
        {"two sets listing each other", true, {"10 A", " 10 B", "  9 Width"}},
        {"one set listed twice", false, {"10 A", " 10 Shared", "  9 Width", " 10 Shared", "  9 Width"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        g5r_SpecObject& width = Parameter("Width", 4);
        if (std::string(c.name) == "a set listing itself") {
            g5r_SpecObject& loop = Set("Loop", SpecLink(width));
            loop.attributes.back()->values.push_back(SpecLink(loop));
            RootLinking(loop);
        } else if (c.cycle) {
            g5r_SpecObject& b = Set("B");
            g5r_SpecObject& a = Set("A", SpecLink(b));
            b.attributes.back()->values.push_back(SpecLink(a));
            b.attributes.back()->values.push_back(SpecLink(width));
            RootLinking(a);
        } else {
            g5r_SpecObject& shared = Set("Shared", SpecLink(width));
            RootLinking(Set("A", SpecLink(shared), SpecLink(shared)));
        }
        ProductDocument();
        EXPECT_EQ(Reader().AddParameterNodes(product, Kit_string(""), root), 0);
        EXPECT_EQ(Nodes(), c.nodes);
        EXPECT_EQ(Reported("a parameter set lists itself"), c.cycle);
    }
}

TEST_F(ParameterNodesTest, WithoutRootObjectOrParametersNothingIsAdded)
{
    // No product spec reader at all.
    EXPECT_EQ(Reader().AddParameterNodes(product, Kit_string(""), root), kitErrorUnspecified);
    // No flagged root object.
    store->Add("ProductStructure.feat", 1);
    ProductDocument();
    EXPECT_EQ(Reader().AddParameterNodes(product, Kit_string(""), root), kitErrorUnspecified);
    // A root object without literals: no node, no failure.
    store->Add("ProductStructure.feat", 1).flagByte |= 4;
    EXPECT_EQ(Reader().AddParameterNodes(product, Kit_string(""), root), 0);
    EXPECT_TRUE(Nodes().empty());
    // Literals linking a parameter that is no user parameter (code 1).
    g5r_SpecObject& internal = store->Add("Literals.feat", 12);
    SetLiteralValue(internal, 1, SpecReal(1.0));
    EXPECT_EQ(g5r_add_literal_nodes(product, internal.objectId, root), 0);
    EXPECT_EQ(g5r_add_literal_nodes(product, 60, root), 0);
    EXPECT_TRUE(Nodes().empty());
    // An object without a type does not read.
    EXPECT_EQ(g5r_add_literal_nodes(product, store->Add().objectId, root), kitErrorUnspecified);
}

TEST_F(ParameterNodesTest, DrawingWithoutSpecStreamGivesNoSheetAndSaysIt)
{
    EXPECT_EQ(Reader().AddDrawingNodes(product, Kit_string(""), root), 0);
    EXPECT_EQ(root->GetNumChildren(), 0);
    EXPECT_TRUE(Reported("the drawing has no spec stream"));
}

// A real part whose feature tree holds material parameters: each is a
// parameter node that reads back with its value (skipped without the
// corpus).
class FeatureTreeParametersTest : public v5_reader_test::V5SessionTest {};

void Parameters(const Kit_SmartPtr<Kit_Node>& node, std::vector<std::string>& found, int depth)
{
    if (depth > 64) return;
    for (int i = 0; i < node->GetNumChildren(); ++i) {
        const Kit_SmartPtr<Kit_Node> child = Kit_SmartPtr<Kit_Node>::CheckedCast(node->GetChild(i));
        if (!child) continue;
        if (child->GetNodeType() == kitNodeMetaData) {
            const Kit_SmartPtr<Kit_MetaData> parameter = child->GetNodeMetaData();
            found.push_back(child->GetName().Utf8() + "=" +
                            (parameter ? parameter->GetValueType().Utf8() + " " +
                                             parameter->GetValue().Utf8()
                                       : std::string("(none)")));
        }
        Parameters(child, found, depth + 1);
    }
}

TEST_F(FeatureTreeParametersTest, AMeasuredPartsMaterialsAreParameters)
{
    const std::filesystem::path path = rivu_test::CorpusDirectory() / "evereux__pycatia" /
                                       "tests__CF_catia_measurable_part.CATPart";
    if (!std::filesystem::exists(path)) GTEST_SKIP() << "no corpus part " << path;
    Kit_ErrorStatus status = kitNoError;
    const Kit_SmartPtr<Kit_Node> root = ReadRoot(path.string(), status);
    ASSERT_EQ(status, kitNoError);
    ASSERT_TRUE(root);
    std::vector<std::string> found;
    Parameters(root, found, 0);
    End();
    EXPECT_EQ(found, (std::vector<std::string>{"Material=STRING Brass", "Material=STRING Lead"}));
}

}  // namespace
