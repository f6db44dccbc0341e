// The part's node tree made from its feature tree: the top feature folded
// into "Root", groups for features without geometry, bodies carrying the
// feature's id, layer and visibility, references to a group added again,
// and a hostile depth cut with a report instead of exhausting the stack.
// A tessellated document's tree: one mesh node per body of its scene.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "kit/base/kit_info.h"
#include "kit/base/kit_val.h"
#include "kit/cgr/g5r_cgr_reader.h"
#include "kit/features/g5r_feature_tree.h"
#include "kit/features/g5r_feature_tree_document.h"
#include "kit/model/kit_api.h"
#include "kit/model/kit_body.h"
#include "kit/model/kit_component.h"
#include "kit/model/kit_main_doc.h"
#include "kit/model/kit_mesh.h"
#include "kit/model/kit_node.h"
#include "kit/model/kit_reader.h"
#include "kit/model/kit_reading_context_diagnostics.h"
#include "kit/model/kit_material.h"
#include "kit/properties/g5r_materials.h"
#include "kit/properties/g5r_properties_state.h"
#include "kit/spec/g5r_spec_link_state.h"
#include "kit/v5_reader/g5r_catia_v5_reader.h"
#include "tests/kit/v5_reader/v5_session_fixture.h"
#include "tests/support/cgm_body_writer.h"
#include "tests/support/cgr_writer.h"
#include "tests/support/corpus.h"
#include "tests/support/v5_part_writer.h"

namespace {

using rivu_test::CgmCubeKeys;
using v5_reader_test::IntAttribute;

g5r_FeatureTree* Feature(const char* name, int specObject, int key, int visibility = 2)
{
    auto* node = new g5r_TreeNode();
    node->SetName(Kit_string(name));
    node->specObject = specObject;
    node->geometryTag = key;
    node->visibilityClass = visibility;
    return new g5r_FeatureTree(node);
}

Kit_SmartPtr<Kit_Node> Child(const Kit_SmartPtr<Kit_Node>& parent, int index)
{
    return Kit_SmartPtr<Kit_Node>::CheckedCast(parent->GetChild(index));
}

// A part opened and its component read (its CGM reader stays current until
// the component ends), and a fresh "Root" to convert feature trees under.
class FeatureTreeConversionTest : public v5_reader_test::V5SessionTest {
protected:
    void SetUp() override
    {
        V5SessionTest::SetUp();
        const std::string path =
            folder.Write("cube.CATPart", rivu_test::WriteV5Part(rivu_test::CubePart()));
        ASSERT_EQ(api->OpenDocument(Kit_string(path.c_str()), document), kitNoError);
        component = document->GetRootComponent();
        Kit_SmartPtr<Kit_Node> ignored;
        ASSERT_EQ(api->ReadComponent(component, ignored), kitNoError);
        root = component->CreateGroupNode(Kit_string("Root"));
        root->GetInfo()->SetValue(Kit_string("IsRoot"), Kit_Val(1));
        reader = g5r_catia_v5_reader();
        ASSERT_NE(reader, nullptr);
    }
    void TearDown() override
    {
        g5r_spec_link_state().currentFeatureNode = nullptr;
        g5r_feature_tree_delete(tree);
        api->EndComponent(component);
        api->EndDocument(document);
        V5SessionTest::TearDown();
    }
    void Convert()
    {
        g5r_spec_link_state().currentFeatureNode = tree;
        reader->ConvertFeatureTree(component, root, 0);
    }

    CatiaV5Reader* reader = nullptr;
    Kit_SmartPtr<Kit_Component> component;
    Kit_SmartPtr<Kit_Node> root;
    g5r_FeatureTree* tree = nullptr;
};

TEST_F(FeatureTreeConversionTest, TopFeatureFoldsIntoRootAndBodiesCarryTheirFeature)
{
    tree = Feature("Part1", 2, -1);
    g5r_FeatureTree* body = Feature("PartBody", 3, -1);
    tree->push(body);
    g5r_FeatureTree* pad = Feature("Pad.1", 4, CgmCubeKeys::body, 0);
    pad->value->layer = 5;
    body->push(pad);
    body->push(Feature("Pocket.1", 5, CgmCubeKeys::body, 1));
    auto* reference = new g5r_TreeNode();
    reference->referencedContainer = 3;
    tree->push(new g5r_FeatureTree(reference));
    Convert();

    EXPECT_EQ(root->GetName(), Kit_string("Part1"));
    EXPECT_EQ(IntAttribute(*root, "IsRoot"), 1);
    EXPECT_EQ(IntAttribute(*root, "Kit_FeatureID"), 2);
    ASSERT_EQ(root->GetNumChildren(), 2);
    const Kit_SmartPtr<Kit_Node> group = Child(root, 0);
    ASSERT_TRUE(group);
    EXPECT_EQ(group->GetNodeType(), kitNodeGroup);
    EXPECT_EQ(group->GetName(), Kit_string("PartBody"));
    // The reference adds the same group again.
    ASSERT_TRUE(Child(root, 1));
    EXPECT_EQ(Child(root, 1)->GetId(), group->GetId());

    ASSERT_EQ(group->GetNumChildren(), 2);
    const Kit_SmartPtr<Kit_Node> shown = Child(group, 0);
    const Kit_SmartPtr<Kit_Node> hidden = Child(group, 1);
    ASSERT_TRUE(shown && hidden);
    EXPECT_EQ(shown->GetNodeType(), kitNodeBody);
    EXPECT_EQ(shown->GetDataId(), CgmCubeKeys::body);
    EXPECT_EQ(IntAttribute(*shown, "Kit_FeatureID"), 4);
    EXPECT_EQ(IntAttribute(*shown, "Kit_Layer"), 5);
    EXPECT_EQ(IntAttribute(*shown, "Kit_BlankedStatus"), 0);
    EXPECT_EQ(IntAttribute(*hidden, "Kit_BlankedStatus"), 1);
    EXPECT_EQ(IntAttribute(*hidden, "Kit_Layer"), -99);
    Kit_SmartPtr<Kit_Body> solid = shown->GetBody();
    ASSERT_TRUE(solid);
    EXPECT_GT(solid->GetEntities().size(), 0u);
}

// A feature's material goes on its node; the top feature's, with its name,
// onto "Root".
TEST_F(FeatureTreeConversionTest, FeaturesCarryTheirMaterials)
{
    const Kit_SmartPtr<Kit_material> steel = Kit_material::Create();
    steel->name = Kit_string("Steel");
    const Kit_SmartPtr<Kit_material> lead = Kit_material::Create();
    lead->name = Kit_string("Lead");
    auto& maps = g5r_properties_state();
    maps.materialMap = std::make_unique<g5r_MaterialMap>();
    (*maps.materialMap)[2] = steel;
    (*maps.materialMap)[4] = lead;
    tree = Feature("Part1", 2, -1);
    g5r_FeatureTree* body = Feature("PartBody", 3, -1);
    tree->push(body);
    body->push(Feature("Pad.1", 4, CgmCubeKeys::body, 0));
    Convert();

    const auto attached = [](const Kit_Node& node) {
        return node.GetInfo() ? node.GetInfo()->GetAttachedObject().get() : nullptr;
    };
    EXPECT_EQ(attached(*root), static_cast<Kit_Object*>(steel.get()));
    const Kit_SmartPtr<Kit_Node> group = Child(root, 0);
    ASSERT_TRUE(group);
    EXPECT_EQ(attached(*group), nullptr);
    const Kit_SmartPtr<Kit_Node> pad = Child(group, 0);
    ASSERT_TRUE(pad);
    EXPECT_EQ(attached(*pad), static_cast<Kit_Object*>(lead.get()));
}

TEST_F(FeatureTreeConversionTest, AContainerListedBelowItselfMakesNoLoop)
{
    // The body lists itself and the part above it: nodes naming their own
    // ancestors would be walked for ever (and never freed). The loops are
    // left out with a report; the reference beside the body stays.
    tree = Feature("Part1", 2, -1);
    g5r_FeatureTree* body = Feature("PartBody", 3, -1);
    tree->push(body);
    body->push(Feature("Pad.1", 4, CgmCubeKeys::body, 0));
    for (const int container : {3, 2}) {
        auto* reference = new g5r_TreeNode();
        reference->referencedContainer = container;
        body->push(new g5r_FeatureTree(reference));
    }
    auto* beside = new g5r_TreeNode();
    beside->referencedContainer = 3;
    tree->push(new g5r_FeatureTree(beside));
    kit_reading_diagnostics().Clear();
    Convert();

    ASSERT_EQ(root->GetNumChildren(), 2);
    const Kit_SmartPtr<Kit_Node> group = Child(root, 0);
    ASSERT_TRUE(group);
    EXPECT_EQ(Child(root, 1)->GetId(), group->GetId());
    ASSERT_EQ(group->GetNumChildren(), 1);
    EXPECT_EQ(Child(group, 0)->GetNodeType(), kitNodeBody);
    EXPECT_EQ(kit_reading_diagnostics().Count(), 2u);
    kit_reading_diagnostics().Clear();
}

TEST_F(FeatureTreeConversionTest, KeyOfNoBodyGivesNoBodyAndNoCrash)
{
    tree = Feature("Part1", 2, -1);
    tree->push(Feature("Face", 3, CgmCubeKeys::face, 0));
    tree->push(Feature("Missing", 4, 99999, 0));
    Convert();
    ASSERT_EQ(root->GetNumChildren(), 2);
    for (int i = 0; i < 2; ++i) {
        const Kit_SmartPtr<Kit_Node> node = Child(root, i);
        ASSERT_TRUE(node);
        EXPECT_EQ(node->GetNodeType(), kitNodeBody);
        EXPECT_FALSE(node->GetBody());
    }
}

// A tree that names none of the stream's bodies (its features lost their
// geometry keys) leaves the bodies to what the geometry stream shows.
TEST_F(FeatureTreeConversionTest, TreeNamingNoBodyLeavesTheBodiesToTheStream)
{
    struct Case {
        const char* name;
        int padKey;  // -1: the pad names no object
        int bodyNodes;
        std::size_t reports;
    };
    const std::vector<Case> cases = {
        {"the tree names the body", CgmCubeKeys::body, 1, 0},
        {"the tree names nothing", -1, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g5r_feature_tree_delete(tree);
        tree = Feature("Part1", 2, -1);
        g5r_FeatureTree* body = Feature("PartBody", 3, -1);
        tree->push(body);
        body->push(Feature("Pad.1", 4, c.padKey, 0));
        root = component->CreateGroupNode(Kit_string("Root"));
        root->GetInfo()->SetValue(Kit_string("IsRoot"), Kit_Val(1));
        kit_reading_diagnostics().Clear();
        // As the spec load leaves it once it read the visibility.
        g5r_feature_tree_document().tree = tree;
        g5r_spec_link_state().visibilityRead = true;
        ASSERT_EQ(reader->ReadPartNodes(component, root), kitNoError);
        g5r_spec_link_state().visibilityRead = false;
        g5r_feature_tree_document().tree = nullptr;

        int bodies = 0;
        std::function<void(const Kit_SmartPtr<Kit_Node>&)> count =
            [&](const Kit_SmartPtr<Kit_Node>& node) {
                if (node->GetNodeType() == kitNodeBody && node->GetDataId() == CgmCubeKeys::body) {
                    ++bodies;
                    EXPECT_EQ(IntAttribute(*node, "Kit_BlankedStatus"), 0);
                }
                for (int i = 0; i < node->GetNumChildren(); ++i) count(Child(node, i));
            };
        count(root);
        EXPECT_EQ(bodies, c.bodyNodes);
        ASSERT_EQ(kit_reading_diagnostics().Count(), c.reports);
        if (c.reports != 0) {
            EXPECT_NE(kit_reading_diagnostics().Kept()[0].message.find(
                          "bodies are read as the stream shows them"),
                      std::string::npos);
        }
    }
    kit_reading_diagnostics().Clear();
}

// Without a feature tree every body the show stream lists is taken, and
// one it does not list is not. A body that
// shares faces with a later one is an earlier state of it (a feature's
// result that later features changed): it is left out and said, so each
// face comes once and the work stays in proportion to the faces.
using FlatBodies = v5_reader_test::V5SessionTest;

TEST_F(FlatBodies, EarlierStatesOfABodyAreLeftOut)
{
    struct Case {
        const char* name;
        bool shares;
        bool listed;
        int bodies;
        std::size_t reports;
    };
    const Case cases[] = {{"an earlier state of the cube", true, true, 1, 1},
                          {"a body of its own", false, true, 2, 0},
                          {"a body of its own, not listed", false, false, 1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rivu_test::V5PartSpec part = rivu_test::CubePart();
        part.spec.clear();  // written without a tree
        const auto cube =
            std::find_if(part.objects.begin(), part.objects.end(),
                         [](const rivu_test::CgmRecord& r) { return r.key == CgmCubeKeys::body; });
        ASSERT_NE(cube, part.objects.end());
        rivu_test::CgmRecord earlier = *cube;
        earlier.key = 99;  // before the cube's body in the stream
        if (!c.shares) earlier.children.clear();
        part.objects.insert(part.objects.begin(), earlier);
        if (c.listed) part.shown.push_back(earlier.key);
        kit_reading_diagnostics().Clear();
        Kit_ErrorStatus status = kitNoError;
        const Kit_SmartPtr<Kit_Node> root = ReadRoot(
            folder.Write(std::string(c.name) + ".CATPart", rivu_test::WriteV5Part(part)), status);
        ASSERT_EQ(status, kitNoError);
        ASSERT_TRUE(root);
        int bodies = 0;
        bool cubeTaken = false;
        for (int i = 0; i < root->GetNumChildren(); ++i) {
            const Kit_SmartPtr<Kit_Node> node = Child(root, i);
            if (!node || node->GetNodeType() != kitNodeBody) continue;
            ++bodies;
            cubeTaken = cubeTaken || node->GetDataId() == CgmCubeKeys::body;
        }
        EXPECT_EQ(bodies, c.bodies);
        EXPECT_TRUE(cubeTaken) << "the latest state is the one taken";
        std::size_t said = 0;
        for (const Kit_Diagnostic& report : kit_reading_diagnostics().Kept()) {
            said += report.message.find("taken for earlier states") != std::string::npos ? 1 : 0;
        }
        EXPECT_EQ(said, c.reports);
        kit_reading_diagnostics().Clear();
        End();
    }
}

TEST_F(FeatureTreeConversionTest, HostileDepthIsCutWithAReport)
{
    tree = Feature("Part1", 2, -1);
    g5r_FeatureTree* parent = tree;
    for (int i = 0; i < 2000; ++i) {
        g5r_FeatureTree* child = Feature("Deep", 3, -1);
        parent->push(child);
        parent = child;
    }
    kit_reading_diagnostics().Clear();
    Convert();
    ASSERT_FALSE(kit_reading_diagnostics().Kept().empty());
    EXPECT_NE(kit_reading_diagnostics().Kept().front().message.find("deeper"), std::string::npos);
    // The cursor came back up to where the walk began.
    EXPECT_EQ(g5r_spec_link_state().currentFeatureNode, tree);
}

}  // namespace

namespace {

// A stand-alone tessellated document of two boxes in each of its forms.
class TessellatedDocumentTest : public v5_reader_test::V5SessionTest {
protected:
    static rivu_test::CgrTestScene TwoBoxes()
    {
        rivu_test::CgrTestScene scene;
        scene.bodies.push_back(rivu_test::CgrBoxBody(40, {0, 0, 0}, {10, 20, 30}));
        scene.bodies.push_back(rivu_test::CgrBoxBody(80, {50, 0, 0}, {60, 10, 10}));
        return scene;
    }
    static unsigned Triangles(Kit_mesh& mesh)
    {
        mesh.ExplodeToTriangles();
        return mesh.GetNumTriangles();
    }
};

TEST_F(TessellatedDocumentTest, EachBodyOfTheSceneIsAMeshNode)
{
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        int kind;
    } cases[] = {
        {"boxes.cgr", rivu_test::WriteCgrContainer(TwoBoxes()), 4},
        {"raw.cgr", rivu_test::WriteRawCgrFile(TwoBoxes(), 1910), 4},
        {"boxes.NavRep", rivu_test::WriteCgrContainer(TwoBoxes()), 12},
        {"boxes.3DRep", rivu_test::WriteCgrContainer(TwoBoxes()), 13},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        Kit_ErrorStatus status = kitNoError;
        Kit_SmartPtr<Kit_Node> root = ReadRoot(folder.Write(c.name, c.bytes), status);
        ASSERT_EQ(status, kitNoError);
        ASSERT_TRUE(root);
        EXPECT_EQ(IntAttribute(*component, "FileType"), c.kind);
        EXPECT_EQ(component->GetFileRelease(), Kit_string("19"));
        ASSERT_EQ(root->GetNumChildren(), 2);
        for (int i = 0; i < 2; ++i) {
            Kit_SmartPtr<Kit_Node> node = Child(root, i);
            ASSERT_TRUE(node);
            EXPECT_EQ(node->GetNodeType(), kitNodeMesh);
            EXPECT_EQ(node->GetName(), Kit_string(i == 0 ? "Mesh.1" : "Mesh.2"));
            EXPECT_EQ(IntAttribute(*node, "Kit_BlankedStatus"), 0);
            // The node's data id finds its mesh again, as often as asked.
            for (int read = 0; read < 2; ++read) {
                Kit_SmartPtr<Kit_mesh> mesh = node->GetMesh();
                ASSERT_TRUE(mesh);
                EXPECT_EQ(Triangles(*mesh), 12u);
            }
        }
        EXPECT_NE(Child(root, 0)->GetDataId(), Child(root, 1)->GetDataId());
        End();
        EXPECT_EQ(g5r_cgr_current(), nullptr);
    }
}

TEST_F(TessellatedDocumentTest, ASceneCutShortKeepsTheNodesBeforeTheDamage)
{
    const rivu_test::CgrTestScene scene = TwoBoxes();
    std::vector<std::uint8_t> bytes = rivu_test::WriteRawCgrFile(scene, 1910);
    bytes.resize(170 + rivu_test::WriteCgrStreams(scene).nodeOffsets[1] + 60);
    Kit_ErrorStatus status = kitNoError;
    Kit_SmartPtr<Kit_Node> root = ReadRoot(folder.Write("cut.cgr", bytes), status);
    ASSERT_EQ(status, kitNoError);
    ASSERT_TRUE(root);
    ASSERT_GE(root->GetNumChildren(), 1);
    Kit_SmartPtr<Kit_mesh> first = Child(root, 0)->GetMesh();
    ASSERT_TRUE(first);
    EXPECT_EQ(Triangles(*first), 12u);
    // The damage is reported once, by the component read.
    int reports = 0;
    for (const Kit_Diagnostic& report : kit_reading_diagnostics().Kept())
        reports += report.message.find("the scene graph stops") != std::string::npos ? 1 : 0;
    EXPECT_EQ(reports, 1);
    // A node the damage reached gives no mesh, with a report.
    for (int i = 1; i < root->GetNumChildren(); ++i) EXPECT_FALSE(Child(root, i)->GetMesh());
    End();
}

}  // namespace

namespace {

// The first of the corpus folders that holds the file, empty when none does.
std::string CorpusFile(const char* relative)
{
    for (const std::string& corpus : rivu_test::CorpusDirectories())
        if (const std::string path = corpus + "/" + relative; std::filesystem::exists(path))
            return path;
    return {};
}

void CollectNodes(const Kit_SmartPtr<Kit_DocElement>& element,
                  std::vector<Kit_SmartPtr<Kit_Node>>& out, int depth)
{
    const Kit_SmartPtr<Kit_Node> node = Kit_SmartPtr<Kit_Node>::CheckedCast(element);
    if (!node || depth > 64) return;
    out.push_back(node);
    for (int i = 0; i < node->GetNumChildren(); ++i) CollectNodes(node->GetChild(i), out, depth + 1);
}

class RealPartNodesTest : public v5_reader_test::V5SessionTest {
protected:
    std::vector<Kit_SmartPtr<Kit_Node>> Nodes(const char* relative)
    {
        std::vector<Kit_SmartPtr<Kit_Node>> nodes;
        const std::string path = CorpusFile(relative);
        if (path.empty()) return nodes;
        Kit_ErrorStatus status = kitNoError;
        const Kit_SmartPtr<Kit_Node> root = ReadRoot(path, status);
        EXPECT_TRUE(root) << status;
        if (root) CollectNodes(root, nodes, 0);
        return nodes;
    }
};

// A real part's axis systems carry the colour, line type and thickness of
// their feature (its line type 3 and thickness 1, as the file stores them).
TEST_F(RealPartNodesTest, AxisSystemsShowInTheirFeaturesStyle)
{
    const auto nodes = Nodes("evereux__pycatia/tests__CF_catia_measurable_part.CATPart");
    if (nodes.empty()) GTEST_SKIP() << "no corpus part";
    int axisSystems = 0;
    for (const auto& node : nodes) {
        if (node->GetNodeType() != kitNodeAxisSystem) continue;
        SCOPED_TRACE(node->GetName().Utf8());
        ++axisSystems;
        ASSERT_TRUE(node->GetInfo());
        EXPECT_GE(node->GetInfo()->GetColorId(), 0);
        EXPECT_NE(node->GetInfo()->GetColor().red(), -1);
        EXPECT_EQ(IntAttribute(*node, "Kit_CurveLineType"), 3);
        EXPECT_EQ(IntAttribute(*node, "Kit_CurveThickNess"), 1);
    }
    EXPECT_EQ(axisSystems, 2);
    End();
}

}  // namespace
