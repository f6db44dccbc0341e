#include "kit/features/g5r_feature_tree.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "kit/cgm/g5r_cgm_reader.h"
#include "kit/cgm/g5r_cgm_state.h"
#include "kit/cgm/g5r_cgm_types.h"
#include "kit/features/g5r_feature_display_name.h"
#include "kit/features/g5r_feature_tree_document.h"
#include "kit/features/g5r_feature_tree_passes.h"
#include "kit/features/g5r_feature_tree_properties.h"
#include "kit/model/kit_reading_context_diagnostics.h"
#include "kit/spec/g5r_spec_link_state.h"
#include "kit/v5/g5r_container.h"
#include "kit/v5/g5r_doc_context.h"
#include "kit/v5/g5r_stream_types.h"
#include "kit/v5/g5r_v5_state.h"
#include "tests/kit/features/main_spec_document.h"
#include "tests/kit/spec/fake_cgm_table.h"
#include "tests/support/cgm_stream_writer.h"
#include "tests/support/spec_objects_builder.h"

namespace {

using rivu_test::AddAttribute;
using rivu_test::SetName;
using rivu_test::SpecInt;
using rivu_test::SpecLink;
using rivu_test::SpecObjectStore;
using rivu_test::SpecText;

std::u16string Name(const g5r_FeatureTree* tree)
{
    if (tree == nullptr || tree->value == nullptr) return u"<none>";
    const Kit_string name = tree->value->GetName();
    return name.w_str() != nullptr ? std::u16string(name.w_str()) : std::u16string();
}

std::vector<std::u16string> ChildNames(const g5r_FeatureTree* tree)
{
    std::vector<std::u16string> names;
    for (int i = 0; i < tree->GetNumChildren(); ++i) names.push_back(Name(tree->GetChild(i)));
    return names;
}

// Linked as the spec layer links them, and listed in "_FtrList" as the
// stream holds them (the visibility step collects the lists anew).
void Children(g5r_SpecObject& parent, std::initializer_list<g5r_SpecObject*> children)
{
    g5r_SpecAttribute* list = nullptr;
    if (g5r_spec_find_attribute(&parent, "_FtrList", list) != 1) {
        list = &rivu_test::AddAttributeValues(parent, "_FtrList", {});
    }
    for (g5r_SpecObject* child : children) {
        g5r_spec_object_add_link(parent, child->objectId);
        list->values.push_back(SpecLink(*child));
    }
}

// A part "Bracket" with its reference planes and a main body holding a
// sketch-based pad, a pocket and an edge fillet, each feature consuming
// the previous one as PartDesign does.
class FeatureTreeTest : public ::testing::Test {
protected:
    SpecObjectStore store{1024};
    g5r_FeatureTree* root = nullptr;
    g5r_SpecObject* part = nullptr;
    g5r_SpecObject* body = nullptr;
    g5r_SpecObject* sketch = nullptr;
    g5r_SpecObject* pad = nullptr;
    g5r_SpecObject* pocket = nullptr;
    g5r_SpecObject* fillet = nullptr;
    g5r_SpecObject* planes[3] = {};

    void SetUp() override
    {
        g5r_feature_tree_state().reset();
        g5r_feature_tree_init(0);
        part = &store.Add("MechMod.feat", 4);
        SetName(*part, "MechanicalPart", 1);
        AddAttribute(*part, "MMAlias", SpecText("Bracket"));
        const char* planeNames[] = {"xy-plane", "yz-plane", "zx-plane"};
        for (int k = 0; k < 3; ++k) {
            planes[k] = &store.Add("CATHybridShape.feat", 40);
            SetName(*planes[k], planeNames[k], 0);
            planes[k]->geometryId = 100 + k;
        }
        AddAttribute(*part, "_ReferencePlanes", SpecLink(*planes[0]), SpecLink(*planes[1]),
                     SpecLink(*planes[2]));
        body = &store.Add("MechMod.feat", 62);
        SetName(*body, "MechanicalTool", 1);
        AddAttribute(*part, "MainTool", SpecLink(*body));
        Children(*part, {planes[0], planes[1], planes[2], body});

        sketch = &store.Add("PRTSKETCH.feat", 2);
        SetName(*sketch, "Sketch", 1);
        pad = &store.Add("PartDesign.feat", 32);
        SetName(*pad, "Pad", 1);
        pad->geometryId = 11;
        AddAttribute(*pad, "Sketch", SpecLink(*sketch));
        Children(*pad, {sketch});
        pocket = &store.Add("PartDesign.feat", 33);
        SetName(*pocket, "Pocket", 1);
        pocket->geometryId = 12;
        AddAttribute(*pocket, "ResultIN", SpecLink(*pad));
        fillet = &store.Add("PartDesign.feat", 22);
        SetName(*fillet, "EdgeFillet", 1);
        fillet->geometryId = 13;
        AddAttribute(*fillet, "ResultIN", SpecLink(*pocket));
        Children(*body, {pad, pocket, fillet});
    }

    void TearDown() override
    {
        g5r_feature_tree_delete(root);
        g5r_feature_tree_free();
        g5r_feature_tree_build_state().reset();
        g5r_feature_tree_state().reset();
    }

    void Build()
    {
        g5r_feature_tree_build_state().nodeIndex.clear();
        ASSERT_EQ(g5r_feature_tree_prepare_index(), 0);
        ASSERT_EQ(g5r_feature_tree_build(&root), 0);
        ASSERT_NE(root, nullptr);
    }

    static g5r_TreeNode& NodeOf(const g5r_SpecObject* object)
    {
        g5r_FeatureTree* tree = g5r_feature_tree_node_of(object->objectId);
        EXPECT_NE(tree, nullptr);
        return *tree->value;
    }

    void Visibility()
    {
        g5r_KeySet shown, hidden;
        ASSERT_EQ(g5r_feature_tree_visibility_sets(root, shown, hidden), 0);
        ASSERT_EQ(g5r_feature_tree_apply_visibility(root, shown, hidden), 0);
    }

    // The body as a sheet-metal part of R25 to R29 shows it ("CurView" names
    // the 3D view itself), and the sketch point its storages' owner lists
    // name first.
    g5r_SpecObject& SheetMetalBodyIn3DView()
    {
        store.SetVersion(27);
        AddAttribute(*body, "CurView", SpecText("MfDefault3DView"));
        g5r_SpecObject& point = store.Add("WF2D.feat", 12);
        SetName(point, "Point", 7);
        Children(*sketch, {&point});
        return point;
    }

    // Storages the feature lists (keys from firstKey on), each naming the
    // point first in its owner list and the feature last.
    void AddStorages(g5r_SpecObject& feature, const g5r_SpecObject& point, int count, int firstKey)
    {
        for (int k = 0; k < count; ++k) {
            g5r_SpecObject& storage = store.Add("CATSmNewCatalogueStartUps.feat", 3);
            storage.geometryId = firstKey + k;
            rivu_test::SetOwners(storage, {point.objectId, feature.objectId});
            Children(feature, {&storage});
        }
    }
};

TEST_F(FeatureTreeTest, BodyWithPadPocketAndFilletGivesTreeNamesAndKinds)
{
    Build();
    EXPECT_EQ(Name(root), u"Bracket");
    // No graphic properties: the show state is left to be decided.
    EXPECT_EQ(root->value->showState, -1);
    EXPECT_EQ(ChildNames(root),
              (std::vector<std::u16string>{u"xy plane", u"yz plane", u"zx plane", u"PartBody"}));
    const g5r_FeatureTree* bodyTree = root->GetChild(3);
    EXPECT_EQ(ChildNames(bodyTree),
              (std::vector<std::u16string>{u"Pad.1", u"Pocket.1", u"EdgeFillet.1"}));
    EXPECT_EQ(ChildNames(bodyTree->GetChild(0)), (std::vector<std::u16string>{u"Sketch.1"}));

    g5r_TreeNode& padNode = NodeOf(pad);
    EXPECT_EQ(padNode.specObject, pad->objectId);
    EXPECT_EQ(padNode.geometryTag, 11);
    EXPECT_EQ(std::u16string(padNode.GetCatalogName().w_str()), u"PartDesign.feat");
    EXPECT_EQ(padNode.typeNumber, 32);
    // Solid features are no geometrical-set geometry; planes are infinite.
    EXPECT_EQ(NodeOf(planes[0]).IsPlaneKind(), 1);
    EXPECT_EQ(NodeOf(planes[0]).IsLineKind(), 0);
    EXPECT_EQ(g5r_feature_tree_build_state().mainToolId, body->objectId);
    EXPECT_EQ(g5r_feature_tree_build_state().referencePlaneIds[2], planes[2]->objectId);
}

// A part shows the name its product stream gives. Where the document had
// one that gives none (there but not read, or untyped by a damaged list of
// containers), the part feature's name stands in and that is said; a part
// built without a product stream has none to lose.
TEST_F(FeatureTreeTest, APartWhoseProductStreamGivesNoNameSaysWhichNameItTakes)
{
    struct Case {
        const char* what;
        const char* stream;  // null: no container at all
        std::int32_t type;
        bool said;
    };
    const Case cases[] = {
        {"no container", nullptr, 0, false},
        {"no product stream", "Cont_0_1_2_3", 15, false},
        {"a product stream that does not read", "Cont_0_1_2_4", BLOCK_PROD_CONT, true},
        {"a container stream without a type", "Cont_0_1_2_5", BLOCK_NULL, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.stream != nullptr) {
            auto directory = g5r_container_new(0);
            std::vector<std::uint8_t> bytes{1, 2, 3, 4};
            g5r_ContainerStream& stream = directory->AddStream(c.stream, std::move(bytes));
            if (c.type != BLOCK_NULL) stream.InitForType(c.type, -1, *directory);
            g5r_container_set_current(std::move(directory));
        }
        kit_reading_diagnostics().Clear();
        g5r_feature_tree_delete(root);
        root = nullptr;
        Build();
        EXPECT_EQ(Name(root), u"Bracket");
        std::vector<std::string> said;
        for (const Kit_Diagnostic& d : kit_reading_diagnostics().Kept()) {
            if (d.stream == "product stream") said.push_back(d.message);
        }
        ASSERT_EQ(said.size(), c.said ? 1u : 0u);
        if (c.said) {
            EXPECT_NE(said[0].find("named after its part feature, \"Bracket\""), std::string::npos)
                << said[0];
        }
        g5r_container_free_all();
    }
    kit_reading_diagnostics().Clear();
}

TEST_F(FeatureTreeTest, EachFeatureAbsorbsThePreviousOne)
{
    Build();
    EXPECT_EQ(NodeOf(pad).resultFlag, 0);
    EXPECT_EQ(NodeOf(pocket).resultFlag, 0);
    EXPECT_EQ(NodeOf(fillet).resultFlag, -1);
    EXPECT_EQ(NodeOf(pocket).relatedFeature, pad->objectId);
    EXPECT_EQ(NodeOf(fillet).relatedFeature, pocket->objectId);
}

TEST_F(FeatureTreeTest, FeatureKeepKeepsTheInput)
{
    AddAttribute(*fillet, "FeatureKeep", SpecInt(1));
    Build();
    EXPECT_EQ(NodeOf(pocket).resultFlag, -1);
    EXPECT_EQ(NodeOf(fillet).relatedFeature, -1);
}

TEST_F(FeatureTreeTest, OnlyTheLastFeatureOfAShownBodyIsShown)
{
    Build();
    Visibility();
    EXPECT_EQ(NodeOf(pad).visibilityClass, 2);
    EXPECT_EQ(NodeOf(pocket).visibilityClass, 2);
    EXPECT_EQ(NodeOf(fillet).visibilityClass, 0);
}

TEST_F(FeatureTreeTest, HiddenFeatureAndHiddenBody)
{
    struct Case {
        const char* what;
        bool hideBody;
        bool hideFillet;
    };
    for (const Case& c : {Case{"hidden fillet", false, true}, Case{"hidden body", true, false}}) {
        SCOPED_TRACE(c.what);
        if (c.hideBody) body->Graphics().blanked = 1;
        if (c.hideFillet) fillet->Graphics().blanked = 1;
        Build();
        EXPECT_EQ(NodeOf(fillet).visibilityClass, -1);
        Visibility();
        EXPECT_EQ(NodeOf(fillet).visibilityClass, 1);
        // The consumed pad is neither shown nor hidden either way.
        EXPECT_EQ(NodeOf(pad).visibilityClass, 2);
        g5r_feature_tree_delete(root);
        root = nullptr;
        body->graphicProps.reset();
        fillet->graphicProps.reset();
    }
}

TEST_F(FeatureTreeTest, FeaturesAfterTheCurrentOneAreNotShown)
{
    AddAttribute(*body, "CurrentFeature", SpecLink(*pocket));
    Build();
    EXPECT_EQ(NodeOf(pocket).inWorkState, 1);
    EXPECT_EQ(NodeOf(pad).inWorkState, 0);
    EXPECT_EQ(NodeOf(body).inWorkState, 3);
    EXPECT_EQ(NodeOf(fillet).inWorkState, 2);
    EXPECT_EQ(NodeOf(fillet).resultFlag, 0);
    Visibility();
    EXPECT_NE(NodeOf(fillet).visibilityClass, 0);
}

TEST_F(FeatureTreeTest, ColoursLayersAndStylesComeFromTheHolder)
{
    body->Graphics().red = 200;
    body->Graphics().green = 10;
    body->Graphics().blue = 20;
    body->Graphics().layer = 5;
    fillet->Graphics().red = 0;
    fillet->Graphics().green = 0;
    fillet->Graphics().blue = 255;
    pocket->Graphics().layer = 7;
    Build();
    ASSERT_EQ(g5r_feature_tree_push_values(root, 255, 255, 255, 255), 0);
    const Kit_RGB white(255, 255, 255, 255);
    EXPECT_EQ(root->value->color, white);
    EXPECT_EQ(NodeOf(planes[0]).color, white);
    EXPECT_EQ(NodeOf(pad).color, Kit_RGB(200, 10, 20, 255));
    EXPECT_EQ(NodeOf(sketch).color, Kit_RGB(200, 10, 20, 255));
    EXPECT_EQ(NodeOf(fillet).color, Kit_RGB(0, 0, 255, 255));
    EXPECT_EQ(NodeOf(pad).layer, 5);
    EXPECT_EQ(NodeOf(pocket).layer, 7);
    // A sketch without styles gets the default ones.
    EXPECT_EQ(NodeOf(sketch).graphicValue1, 1);
    EXPECT_EQ(NodeOf(sketch).graphicValue3, 1);
}

TEST_F(FeatureTreeTest, SketchChildrenGoUnderLabels)
{
    g5r_SpecObject& line = store.Add("WF2D.feat", 13);
    SetName(line, "Line2D", 1);
    g5r_SpecObject& point = store.Add("WF2D.feat", 12);
    SetName(point, "Point2D", 1);
    g5r_SpecObject& constraint2d = store.Add("MechMod.feat", 30);
    SetName(constraint2d, "Constraint", 1);
    g5r_SpecObject& constraint2dB = store.Add("MechMod.feat", 30);
    SetName(constraint2dB, "Constraint", 2);
    g5r_SpecObject& constraint3d = store.Add("MechMod.feat", 29);
    SetName(constraint3d, "Constraint", 3);
    Children(*sketch, {&constraint2d, &line, &constraint3d, &point, &constraint2dB});
    Build();
    const g5r_FeatureTree* sketchTree = g5r_feature_tree_node_of(sketch->objectId);
    ASSERT_NE(sketchTree, nullptr);
    ASSERT_EQ(ChildNames(sketchTree), (std::vector<std::u16string>{u"Constraints", u"Geometry"}));
    EXPECT_EQ(sketchTree->GetChild(0)->GetNumChildren(), 2);
    EXPECT_EQ(sketchTree->GetChild(1)->GetNumChildren(), 2);
    EXPECT_EQ(sketchTree->GetChild(1)->value->showState, 0);
    // The 3D constraint is dropped, its index slot cleared.
    EXPECT_EQ(g5r_feature_tree_node_of(constraint3d.objectId), nullptr);
}

TEST_F(FeatureTreeTest, ContainerMetTwiceAndCyclesGiveReferenceNodes)
{
    g5r_SpecObject& a = store.Add("PartDesign.feat", 32);
    SetName(a, "Pad", 2);
    g5r_SpecObject& b = store.Add("PartDesign.feat", 33);
    SetName(b, "Pocket", 2);
    Children(a, {&b});
    Children(b, {&a, &b});
    Children(*pocket, {&a});
    // The body listed again under the fillet, and ids that name no object.
    Children(*fillet, {body});
    g5r_spec_object_add_link(*fillet, 63);
    g5r_spec_object_add_link(*fillet, -5);
    g5r_spec_object_add_link(*fillet, 100000);
    Build();
    const g5r_FeatureTree* filletTree = g5r_feature_tree_node_of(fillet->objectId);
    ASSERT_EQ(filletTree->GetNumChildren(), 1);
    EXPECT_EQ(filletTree->GetChild(0)->value->referencedContainer, body->objectId);
    const g5r_FeatureTree* bTree = g5r_feature_tree_node_of(b.objectId);
    ASSERT_NE(bTree, nullptr);
    ASSERT_EQ(bTree->GetNumChildren(), 2);
    EXPECT_EQ(bTree->GetChild(0)->value->referencedContainer, a.objectId);
    EXPECT_EQ(bTree->GetChild(1)->value->referencedContainer, b.objectId);
    Visibility();
}

TEST_F(FeatureTreeTest, DeepNestingIsBounded)
{
    g5r_SpecObject* previous = pocket;
    for (int i = 0; i < g5r_kFeatureTreeMaxDepth + 100; ++i) {
        g5r_SpecObject& next = store.Add("PartDesign.feat", 32);
        SetName(next, "Pad", i + 2);
        Children(*previous, {&next});
        previous = &next;
    }
    Build();
    Visibility();
    // Past the bound the chain goes on as one reference node.
    const g5r_FeatureTree* tree = g5r_feature_tree_node_of(pocket->objectId);
    int depth = 2;  // root, body, pocket
    while (tree->GetNumChildren() > 0) {
        tree = tree->GetChild(tree->GetNumChildren() - 1);
        ++depth;
    }
    EXPECT_EQ(depth, g5r_kFeatureTreeMaxDepth);
    EXPECT_GT(tree->value->referencedContainer, 0);
}

TEST_F(FeatureTreeTest, ObjectsNamedByManyParentsStopTheTreeGrowing)
{
    // Twelve levels of four features below the pocket, each naming all four
    // of the next level: built once per path the tree would have 4^12
    // nodes. It stops growing and says so; what was read before stays.
    std::vector<g5r_SpecObject*> above{pocket};
    for (int level = 0; level < 12; ++level) {
        std::vector<g5r_SpecObject*> below;
        for (int i = 0; i < 4; ++i) {
            below.push_back(&store.Add("PartDesign.feat", 32));
            SetName(*below.back(), "Pad", 4 * level + i + 2);
        }
        for (g5r_SpecObject* parent : above) {
            for (g5r_SpecObject* child : below) Children(*parent, {child});
        }
        above = below;
    }
    kit_reading_diagnostics().Clear();
    Build();
    std::function<int(const g5r_FeatureTree*)> count = [&](const g5r_FeatureTree* tree) {
        int n = 1;
        for (int i = 0; i < tree->GetNumChildren(); ++i) n += count(tree->GetChild(i));
        return n;
    };
    EXPECT_LT(count(root), 100000);
    ASSERT_EQ(kit_reading_diagnostics().Count(), 1u);
    EXPECT_EQ(kit_reading_diagnostics().Kept()[0].stream, "feature tree");
    EXPECT_EQ(NodeOf(pad).GetName().Utf8(), "Pad.1");
    EXPECT_EQ(NodeOf(pocket).GetName().Utf8(), "Pocket.1");
    EXPECT_EQ(g5r_feature_tree_node_of(fillet->objectId), nullptr) << "met after the cut";
    kit_reading_diagnostics().Clear();
}

TEST_F(FeatureTreeTest, AbsoluteAxisSystemIsTheSmallestOnTheReferencePlanes)
{
    g5r_SpecObject* axes[2];
    for (auto*& axis : axes) {
        axis = &store.Add("AxisSystem.feat", 2);
        SetName(*axis, "AxisSystem", 1);
        AddAttribute(*axis, "_Mode", SpecInt(0x100 + 142));
        AddAttribute(*axis, "_Elts", SpecLink(*planes[0]), SpecLink(*planes[1]),
                     SpecLink(*planes[2]));
    }
    // The second axis system is listed first.
    Children(*part, {axes[1], axes[0]});
    Build();
    EXPECT_EQ(g5r_feature_tree_build_state().absoluteAxisSystemId,
              static_cast<unsigned>(axes[0]->objectId));
    const g5r_FeatureTree* label = root->GetChild(4);
    ASSERT_EQ(Name(label), u"Axis System");
    ASSERT_EQ(label->GetNumChildren(), 2);
}

TEST_F(FeatureTreeTest, RootNamedAfterTheDocumentWhenTheAliasIsTheCatalogue)
{
    part->attributes.clear();
    AddAttribute(*part, "MMAlias", SpecText("catalogManager"));
    AddAttribute(*part, "MainTool", SpecLink(*body));
    g5r_feature_tree_build_state().documentStem = Kit_string("bracket_v2");
    Build();
    EXPECT_EQ(Name(root), u"bracket_v2");
}

// The reader's visibility step on a part opened from a file: a root whose
// alias is the catalogue's is named after the file it came from.
TEST_F(FeatureTreeTest, VisibilityStepNamesACatalogueRootAfterTheOpenedFile)
{
    struct Case {
        const char* what;
        const char* alias;
        const char* path;
        std::u16string name;
    };
    const Case cases[] = {
        {"catalogue alias", "catalogManager", "/parts/v2/bracket_v2.CATPart", u"bracket_v2"},
        {"drive and accented name", "catalogManager", "D:\\shop\\Tr\xc3\xa4ger.1.CATPart",
         u"Tr\u00e4ger.1"},
        {"own alias", "Bracket", "/parts/v2/bracket_v2.CATPart", u"Bracket"},
    };
    store.SetVersion(24);
    g5r_feature_tree_register_hooks();
    g5r_doc_context_create();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        part->attributes.clear();
        AddAttribute(*part, "MMAlias", SpecText(c.alias));
        AddAttribute(*part, "MainTool", SpecLink(*body));
        g5r_doc_set_path(c.path);
        ASSERT_EQ(g5r_spec_link_state().readVisibility(), 0);
        ASSERT_NE(g5r_feature_tree_document().tree, nullptr);
        EXPECT_EQ(Name(g5r_feature_tree_document().tree), c.name);
    }
    g5r_feature_tree_document().reset();
    g5r_spec_link_state().readVisibility = nullptr;
    g5r_doc_free();
}

// A part read inside a product: the root takes the alias of the root of
// the part's assembly spec, over the part's own alias.
TEST_F(FeatureTreeTest, RootTakesTheAssemblyAlias)
{
    g5r_v5_state().reset();
    features_test::MainSpecDocument(store, 2, features_test::AssemblySpecStream(true));
    Build();
    EXPECT_EQ(Name(root), u"Bracket.3");
    g5r_v5_state().reset();
}

TEST_F(FeatureTreeTest, TopologyStorageChildrenFollowTheViewMode)
{
    struct Case {
        int viewMode;
        std::vector<int> kept;  // 1-based positions among the three
    };
    for (const Case& c : {Case{0, {3}}, Case{1, {2}}, Case{-1, {1, 2, 3}}}) {
        SCOPED_TRACE(c.viewMode);
        g5r_SpecObject& wall = store.Add("PartDesign.feat", 32);
        SetName(wall, "Pad", 9);
        std::vector<g5r_SpecObject*> storage;
        for (int k = 0; k < 3; ++k) {
            storage.push_back(&store.Add("CATSmNewCatalogueStartUps.feat", 3));
            storage.back()->geometryId = 500 + k;
            Children(wall, {storage.back()});
        }
        Children(*body, {&wall});
        g5r_feature_tree_build_state().viewMode = c.viewMode;
        Build();
        // A result child is folded into its parent: the last kept one wins.
        EXPECT_EQ(NodeOf(&wall).resultTag, 500 + c.kept.back() - 1);
        g5r_feature_tree_delete(root);
        root = nullptr;
        body->childIds.pop_back();
    }
}

// A sheet-metal body as R25 and R28 write it: "CurView" names the 3D view itself, and each
// feature lists its storages (flat last, folded before it) while their owner
// lists name a sketch point first. The folded result is the feature's, and
// the point gets none (it would show the part a second time).
TEST_F(FeatureTreeTest, SheetMetalBodyShowsTheFoldedStorageOfItsFeature)
{
    const g5r_SpecObject& point = SheetMetalBodyIn3DView();
    g5r_SpecObject& wall = store.Add("CATSmdCatalogueStartUps.feat", 3);
    SetName(wall, "Wall", 1);
    AddStorages(wall, point, 3, 500);
    Children(*body, {&wall});
    ASSERT_EQ(g5r_feature_tree_collect_inputs(), 0);
    Build();
    EXPECT_EQ(g5r_feature_tree_build_state().viewMode, 1);
    EXPECT_EQ(g5r_tree_node_key(NodeOf(&wall)), 501);
    EXPECT_TRUE(point.childIds.empty());
    int withKey = 0;
    root->visit([&withKey](g5r_TreeNode** node) {
        if (*node != nullptr && g5r_tree_node_key(**node) == 501) ++withKey;
    });
    EXPECT_EQ(withKey, 1);
}

// A wall, then a flange and two cut-outs on it, as R29 writes them: each
// feature's collector empties its list (flange, cut-out) before its
// storages (made after it, so read after it) are collected; each storage
// names a sketch point first in its owner list and its feature last. Every
// feature keeps its folded storage (the third of four in the 3D view), and
// the body shows the last one's: the part as CATIA shows it.
TEST_F(FeatureTreeTest, SheetMetalFeaturesOfAnEmptyingRowKeepTheirFoldedStorage)
{
    const g5r_SpecObject& point = SheetMetalBodyIn3DView();
    struct Feature {
        const char* catalogue;
        int type;
        const char* name;
    };
    const Feature kinds[] = {{"CATSmdCatalogueStartUps.feat", 3, "Wall"},
                             {"CATSmNewCatalogueStartUps.feat", 50, "PredefinedFlange"},
                             {"CATSmNewCatalogueStartUps.feat", 8, "CATSmCutOut"},
                             {"CATSmNewCatalogueStartUps.feat", 8, "CATSmCutOut"}};
    std::vector<g5r_SpecObject*> features;
    for (const Feature& kind : kinds) {
        g5r_SpecObject& feature = store.Add(kind.catalogue, kind.type);
        SetName(feature, kind.name, static_cast<int>(features.size()) + 1);
        if (!features.empty()) AddAttribute(feature, "ResultIN", SpecLink(*features.back()));
        AddStorages(feature, point, 4, 1001 + 4 * static_cast<int>(features.size()));
        Children(*body, {&feature});
        features.push_back(&feature);
    }
    ASSERT_EQ(g5r_feature_tree_collect_inputs(), 0);
    Build();
    Visibility();
    for (std::size_t i = 0; i < features.size(); ++i) {
        SCOPED_TRACE(kinds[i].name);
        EXPECT_EQ(g5r_tree_node_key(NodeOf(features[i])), 1003 + 4 * static_cast<int>(i));
        EXPECT_EQ(NodeOf(features[i]).visibilityClass, i + 1 == features.size() ? 0 : 2);
    }
    EXPECT_TRUE(point.childIds.empty());
}

// A body as R28 writes it: its later features hold "ResultOUT" and
// "ResultIN" without a value, only their link numbers. The result is the
// solid made right after the feature when the body aggregates it; the input
// is the feature whose result carries the same number. A solid that another
// object aggregates is no result of the feature.
class UnwrittenResultLinksTest : public FeatureTreeTest,
                                 public ::testing::WithParamInterface<bool> {};

TEST_P(UnwrittenResultLinksTest, AreTheBodysNextSolidAndTheMatchingFeature)
{
    const bool bodyOwnsSolids = GetParam();
    store.SetVersion(28);
    const auto unwritten = [](g5r_SpecObject& feature, const char* name, std::int32_t number) {
        rivu_test::AddAttributeValues(feature, name, {}).number = number;
    };
    g5r_SpecObject& cut = store.Add("PartDesign.feat", 33);
    SetName(cut, "Pocket", 2);
    g5r_SpecObject& cutSolid = store.Add("MechMod.feat", 10);
    g5r_SpecObject& round = store.Add("PartDesign.feat", 22);
    SetName(round, "EdgeFillet", 2);
    g5r_SpecObject& roundSolid = store.Add("MechMod.feat", 10);
    cutSolid.geometryId = 501;
    roundSolid.geometryId = 502;
    const std::int32_t owner = bodyOwnsSolids ? body->objectId : part->objectId;
    rivu_test::SetOwners(cutSolid, {7, owner});
    rivu_test::SetOwners(roundSolid, {7, owner});
    AddAttribute(cut, "ResultIN", SpecLink(*fillet));
    unwritten(cut, "ResultOUT", 9001);
    unwritten(round, "ResultIN", 9001);
    unwritten(round, "ResultOUT", 9002);
    Children(*body, {&cut, &round});
    ASSERT_EQ(g5r_feature_tree_collect_inputs(), 0);
    Build();
    Visibility();
    // The input link needs no solid: it is restored either way.
    EXPECT_EQ(NodeOf(&round).relatedFeature, cut.objectId);
    EXPECT_EQ(NodeOf(&cut).resultFlag, 0);
    if (bodyOwnsSolids) {
        EXPECT_EQ(g5r_tree_node_key(NodeOf(&round)), 502);
        EXPECT_EQ(g5r_tree_node_key(NodeOf(&cut)), 501);
        EXPECT_EQ(NodeOf(&round).visibilityClass, 0);
        EXPECT_EQ(NodeOf(&cut).visibilityClass, 2);
    } else {
        EXPECT_EQ(NodeOf(&round).resultTag, -1);
        EXPECT_EQ(NodeOf(&cut).resultTag, -1);
    }
}

INSTANTIATE_TEST_SUITE_P(SolidOwner, UnwrittenResultLinksTest, ::testing::Bool());

// A solid closed from a surface of its own body takes the surface in: only
// the solid is shown.
TEST_F(FeatureTreeTest, CloseSurfaceTakesInTheSurfaceItCloses)
{
    g5r_SpecObject& join = store.Add("CATHybridShape.feat", 66);
    SetName(join, "GSMAssemble", 1);
    join.geometryId = 21;
    g5r_SpecObject& close = store.Add("PartDesign.feat", 57);
    SetName(close, "CloseSurface", 1);
    close.geometryId = 22;
    AddAttribute(close, "CloseElement", SpecLink(join));
    Children(*body, {&join, &close});
    Build();
    Visibility();
    EXPECT_EQ(NodeOf(&close).relatedFeature, join.objectId);
    EXPECT_EQ(NodeOf(&join).visibilityClass, 2);
}

}  // namespace

namespace {

TEST(FeatureActivityTest, ThreeActivityValuesFromTheirForms)
{
    SpecObjectStore store{16};
    g5r_SpecObject& parameter = store.Add("Literals.feat", 2);
    rivu_test::SetLiteralValue(parameter, 1, rivu_test::SpecBool(1));
    struct Case {
        const char* what;
        std::function<void(g5r_SpecObject&)> fill;
        int activity, activity2, newActivity;
    };
    const Case cases[] = {
        {"none", [](g5r_SpecObject&) {}, -1, -1, -1},
        {"parameter links give the byte minus one",
         [&](g5r_SpecObject& o) {
             AddAttribute(o, "Activity", SpecLink(parameter));
             AddAttribute(o, "Activity2", SpecLink(parameter));
         },
         0, 0, -1},
        {"single compact bytes",
         [](g5r_SpecObject& o) {
             AddAttribute(o, "Activity", rivu_test::SpecBool(1));
             AddAttribute(o, "NewActivity", rivu_test::SpecBool(0));
         },
         1, -1, 0},
        {"integers where the form allows them",
         [](g5r_SpecObject& o) {
             AddAttribute(o, "Activity", SpecInt(1));
             AddAttribute(o, "Activity2", SpecInt(7));
             AddAttribute(o, "NewActivity", SpecInt(3), SpecInt(4));
         },
         -1, 7, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g5r_SpecObject& feature = store.Add("PartDesign.feat", 32);
        c.fill(feature);
        int a = 0, b = 0, n = 0;
        EXPECT_EQ(g5r_feature_read_activity(&feature, a, b, n), 0);
        EXPECT_EQ(a, c.activity);
        EXPECT_EQ(b, c.activity2);
        EXPECT_EQ(n, c.newActivity);
    }
}

}  // namespace

namespace {

// Spec data that was read and gives no tree is a lost feature tree: every
// body then comes as the geometry stream lists it, so it is said, with why.
TEST_F(FeatureTreeTest, ATreeThatDoesNotBuildIsSaidAsTheLostFeatureTree)
{
    ASSERT_EQ(part->objectId, 2);
    struct Case {
        const char* name;
        std::function<void()> damage;
        const char* why;
    };
    const Case cases[] = {
        {"a spec version without a tree", [] {}, "the features' inputs do not collect"},
        {"no root feature",
         [this] {
             store.SetVersion(24);
             store.Remove(2);
         },
         "the spec stream holds no root feature (object 2)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kit_reading_diagnostics().Clear();
        c.damage();
        EXPECT_EQ(g5r_spec_read_visibility(), -1);
        EXPECT_EQ(g5r_feature_tree_document().tree, nullptr);
        const auto& kept = kit_reading_diagnostics().Kept();
        ASSERT_EQ(kept.size(), 1u);
        EXPECT_EQ(kept[0].severity, Kit_Severity::Error);
        EXPECT_EQ(kept[0].stream, "feature tree");
        EXPECT_EQ(kept[0].message, std::string("the feature tree does not build: ") + c.why +
                                       "; the bodies are read without the feature tree");
    }
    kit_reading_diagnostics().Clear();
}

TEST_F(FeatureTreeTest, VisibilityStepKeepsTheTreeOfTheDocument)
{
    g5r_FeatureTreeDocument& document = g5r_feature_tree_document();
    // Versions below 7 have no tree.
    EXPECT_EQ(g5r_spec_read_visibility(), -1);
    EXPECT_EQ(document.tree, nullptr);
    store.SetVersion(24);
    g5r_feature_tree_register_hooks();
    ASSERT_TRUE(g5r_spec_link_state().readVisibility);
    ASSERT_EQ(g5r_spec_link_state().readVisibility(), 0);
    ASSERT_NE(document.tree, nullptr);
    EXPECT_EQ(Name(document.tree), u"Bracket");
    // The body's last feature and the reference planes.
    EXPECT_EQ(document.shown, (g5r_KeySet{13, 100, 101, 102}));
    EXPECT_EQ(NodeOf(fillet).visibilityClass, 0);
    // The cursor stands on the root; each object's element is indexed by its id.
    EXPECT_EQ(g5r_feature_tree_root(), document.tree);
    EXPECT_EQ(g5r_current_feature_node(), document.tree);
    ASSERT_GT(g5r_feature_node_count(), static_cast<std::uint32_t>(fillet->objectId));
    ASSERT_NE(g5r_feature_node_index()[static_cast<std::size_t>(fillet->objectId)], nullptr);
    EXPECT_EQ(g5r_feature_node_index()[static_cast<std::size_t>(fillet->objectId)]->value,
              &NodeOf(fillet));
    // An update error leaves the blanked states unset.
    AddAttribute(*pad, "__UpdateError", SpecInt(1));
    ASSERT_EQ(g5r_spec_read_visibility(), 0);
    EXPECT_EQ(NodeOf(fillet).visibilityClass, -1);
    EXPECT_EQ(document.shown, (g5r_KeySet{13, 100, 101, 102}));
    document.reset();
    g5r_spec_link_state().readVisibility = nullptr;
}

}  // namespace

namespace {

// An update is pending (a feature carries "__UpdateError"): the show
// stream, not the features' states, says which keys are seen.
TEST_F(FeatureTreeTest, PendingUpdateShowsWhatTheShowStreamLists)
{
    store.SetVersion(24);
    AddAttribute(*pocket, "__UpdateError", SpecInt(1));
    fillet->Graphics().blanked = 1;  // the tree alone would hide the fillet
    rivu_test::CgmTestStream cgm = rivu_test::ReadCgmObjects({
        {500, 11, {}, {}},
        {500, 12, {}, {}},
        {500, 13, {}, {}},
        {520, 100, {}, {}},
        {520, 101, {}, {}},
        {520, 102, {}, {}},
    });
    g5r_cgm_set_current_reader(cgm.reader.get());
    const auto showStream = [](std::vector<std::uint32_t> keys) {
        rivu_test::ByteWriter out(true);
        out.U32(static_cast<std::uint32_t>(keys.size()));
        for (const std::uint32_t key : keys) out.U32(key);
        out.U32(0).U32(0).U32(0);  // two empty lists and a zero word
        return out.Take();
    };
    struct Case {
        const char* name;
        std::vector<std::uint8_t> stream;  // empty: none in the document
        std::size_t reports;
        g5r_KeySet shown;
    };
    const std::vector<Case> cases = {
        {"the main body's last feature", showStream({13}), 0, {13}},
        {"a plane too", showStream({13, 101}), 0, {13, 101}},
        {"no show stream", {}, 0, {}},
        // Reported, and the tree's own states are taken.
        {"a key beyond the table", showStream({13, 5000}), 1, {100, 101, 102}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto directory = g5r_container_new(0);
        if (!c.stream.empty()) {
            std::vector<std::uint8_t> bytes = c.stream;
            directory->AddStream("show", std::move(bytes)).InitForType(15, -1, *directory);
        }
        g5r_container_set_current(std::move(directory));
        g5r_cgm_state().shownKeys = {11};  // left from an earlier read
        kit_reading_diagnostics().Clear();
        ASSERT_EQ(g5r_spec_read_visibility(), 0);
        EXPECT_EQ(kit_reading_diagnostics().Count(), c.reports);
        const g5r_FeatureTreeDocument& document = g5r_feature_tree_document();
        EXPECT_EQ(document.shown, c.shown);
        for (const g5r_SpecObject* object : {pad, pocket, fillet, planes[0], planes[1]}) {
            const int key = object->geometryId;
            SCOPED_TRACE(key);
            EXPECT_EQ(NodeOf(object).visibilityClass == 0, c.shown.count(key) != 0);
            // A listed key is not kept hidden by the tree.
            if (c.shown.count(key) != 0) {
                EXPECT_EQ(document.hidden.count(key), 0u);
            }
            if (c.shown.count(key) != 0 && c.reports == 0) {
                EXPECT_EQ(cgm.reader->FindObject(key)->visibility, g5r_kCgmShown);
            }
        }
    }
    kit_reading_diagnostics().Clear();
    g5r_feature_tree_document().reset();
    g5r_container_free_all();
    g5r_cgm_set_current_reader(nullptr);
    g5r_cgm_state().reset();
}

// The show stream's first list names the bodies CATIA shows: for bodies
// with faces it decides over the tree's rules; wireframe, and parts whose
// first list is empty (R14, R18) or does not read, keep the tree's answer.
// A listed body with faces that no node holds (the tree lost its feature)
// cannot come, which is reported.
TEST_F(FeatureTreeTest, TheShowStreamsFirstListDecidesWhichBodiesWithFacesShow)
{
    store.SetVersion(24);
    // The three results and body 14, which no feature holds, are bodies
    // with a face each; the planes' keys are bodies with none.
    rivu_test::CgmTestStream cgm = rivu_test::ReadCgmObjects({
        {500, 11, {21}, {}},
        {500, 12, {22}, {}},
        {500, 13, {23}, {}},
        {500, 14, {24}, {}},
        {520, 21, {31}, {}},
        {520, 22, {32}, {}},
        {520, 23, {33}, {}},
        {520, 24, {34}, {}},
        {512, 31, {}, {}},
        {512, 32, {}, {}},
        {512, 33, {}, {}},
        {512, 34, {}, {}},
        {500, 100, {}, {}},
        {500, 101, {}, {}},
        {500, 102, {}, {}},
    });
    g5r_cgm_set_current_reader(cgm.reader.get());
    const auto showStream = [](std::vector<std::vector<std::uint32_t>> lists) {
        rivu_test::ByteWriter out(true);
        lists.resize(5);
        for (const auto& list : lists) {
            out.U32(static_cast<std::uint32_t>(list.size()));
            for (const std::uint32_t key : list) out.U32(key);
        }
        return out.Take();
    };
    struct Case {
        const char* name;
        bool hideEveryFeature;
        std::vector<std::uint8_t> stream;  // empty: none in the document
        g5r_KeySet shown;
        std::vector<std::int64_t> reported;  // keys of bodies no feature holds
    };
    const g5r_KeySet tree = {13, 100, 101, 102};
    const std::vector<Case> cases = {
        {"as the tree", false, showStream({{13, 100, 101, 102}}), tree, {}},
        // The body before the last feature (its sketch in work), without
        // the planes: the wireframe keeps the tree's answer.
        {"an earlier state of the body", false, showStream({{11}}), {11, 100, 101, 102}, {}},
        // Every feature hidden, the body's last result listed.
        {"the tree hides all", true, showStream({{13}}), {13}, {}},
        {"first list empty", false, showStream({{}, {11}, {12}}), tree, {}},
        {"unreadable", false, showStream({{11, 5000}}), tree, {}},
        {"no show stream", false, {}, tree, {}},
        {"a body no feature holds", false, showStream({{13, 14}}), tree, {14}},
        // Listed in a later list only: not one CATIA shows.
        {"a body no feature holds, listed later", false, showStream({{13}, {14}}), tree, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kit_reading_diagnostics().Clear();
        for (g5r_SpecObject* object : {pad, pocket, fillet, planes[0], planes[1], planes[2]}) {
            object->Graphics().blanked = c.hideEveryFeature ? 1 : 0;
        }
        auto directory = g5r_container_new(0);
        if (!c.stream.empty()) {
            std::vector<std::uint8_t> bytes = c.stream;
            directory->AddStream("show", std::move(bytes)).InitForType(15, -1, *directory);
        }
        g5r_container_set_current(std::move(directory));
        ASSERT_EQ(g5r_spec_read_visibility(), 0);
        const g5r_FeatureTreeDocument& document = g5r_feature_tree_document();
        EXPECT_EQ(document.shown, c.shown);
        for (const g5r_SpecObject* object : {pad, pocket, fillet}) {
            const auto key = static_cast<unsigned>(object->geometryId);
            SCOPED_TRACE(key);
            EXPECT_EQ(NodeOf(object).visibilityClass == 0, c.shown.count(key) != 0);
            EXPECT_EQ(document.shown.count(key) != 0 && document.hidden.count(key) != 0, false);
            if (c.shown.count(key) == 0 && tree.count(key) != 0 && !c.hideEveryFeature) {
                // Shown by the tree, not by CATIA: hidden, not lost.
                EXPECT_EQ(NodeOf(object).visibilityClass, 1);
            }
        }
        std::vector<std::int64_t> reported;
        for (const Kit_Diagnostic& report : kit_reading_diagnostics().Kept()) {
            if (report.stream != "show stream") continue;
            EXPECT_EQ(report.severity, Kit_Severity::Error);
            EXPECT_EQ(report.message,
                      "a body CATIA shows is the result of no feature of the tree: it does "
                      "not come");
            reported.push_back(report.record);
        }
        EXPECT_EQ(reported, c.reported);
    }
    kit_reading_diagnostics().Clear();
    g5r_feature_tree_document().reset();
    g5r_container_free_all();
    g5r_cgm_set_current_reader(nullptr);
    g5r_cgm_state().reset();
}

TEST_F(FeatureTreeTest, VisibilityStepMarksTheGeometryAndSetsTheCursor)
{
    store.SetVersion(24);
    g5r_feature_tree_register_hooks();
    // The hidden fillet's key is hidden, the planes' keys are shown.
    fillet->Graphics().blanked = 1;
    struct Case {
        std::int32_t modelerVersion;
        bool shownApplied;
    };
    for (const Case c : {Case{20, true}, Case{6, false}}) {
        SCOPED_TRACE(c.modelerVersion);
        spec_test::FakeCgmTable table;
        for (const std::int32_t key : {11, 12, 13, 100, 101, 102}) table.Add(key, 512);
        table.version = c.modelerVersion;
        g5r_cgm_table_set(&table);
        ASSERT_EQ(g5r_spec_link_state().readVisibility(), 0);
        const g5r_FeatureTreeDocument& document = g5r_feature_tree_document();
        ASSERT_NE(document.tree, nullptr);
        EXPECT_EQ(document.hidden, (g5r_KeySet{13}));
        EXPECT_EQ(document.shown, (g5r_KeySet{100, 101, 102}));
        for (const unsigned key : document.hidden) {
            EXPECT_EQ(table.objects[static_cast<std::int32_t>(key)].hidden, 1) << key;
        }
        for (const unsigned key : document.shown) {
            EXPECT_EQ(table.objects[static_cast<std::int32_t>(key)].hidden,
                      c.shownApplied ? 0 : 255)
                << key;
        }
        // The cursor stands at the root of the document's tree.
        EXPECT_EQ(g5r_spec_link_state().featureTreeRoot, document.tree);
        EXPECT_EQ(g5r_spec_link_state().currentFeatureNode, document.tree);
        g5r_cgm_table_set(nullptr);
    }
    // Ending the document's tree takes the cursor with it.
    g5r_feature_tree_document().reset();
    EXPECT_EQ(g5r_spec_link_state().featureTreeRoot, nullptr);
    EXPECT_EQ(g5r_spec_link_state().currentFeatureNode, nullptr);
    g5r_SpecLinkState& link = g5r_spec_link_state();
    link.readVisibility = nullptr;
    link.defaultColour = nullptr;
    link.applyTreeProperties = nullptr;
}

TEST_F(FeatureTreeTest, DefaultColoursFollowTheNodeKinds)
{
    Build();
    std::int32_t rgb[3] = {-1, -1, -1};
    // A plane is geometry but not surface-like for colouring: none.
    EXPECT_FALSE(g5r_feature_default_colour(planes[0]->objectId, rgb));
    // A solid feature is no wireframe or surface geometry: the default
    // feature colour.
    ASSERT_TRUE(g5r_feature_default_colour(fillet->objectId, rgb));
    EXPECT_EQ(rgb[0], 210);
    EXPECT_EQ(rgb[1], 210);
    EXPECT_EQ(rgb[2], 255);
    // An object without a node has none.
    EXPECT_FALSE(g5r_feature_default_colour(9999, rgb));
}

}  // namespace

namespace {

TEST_F(FeatureTreeTest, VisibilityStepHangsResultsAndMarksAnnotationPlanes)
{
    store.SetVersion(24);
    const auto result = [](int specObject, const char16_t* name) {
        auto* node = new g5r_TreeNode;
        node->specObject = specObject;
        node->SetName(Kit_string(name));
        auto* element = new g5r_FeatureTree(node);
        element->push(new g5r_FeatureTree(new g5r_TreeNode));
        return element;
    };
    g5r_VisibilityServices& services = g5r_visibility_services();
    services.technoResults = [&] {
        return std::vector<g5r_FeatureTree*>{result(fillet->objectId, u"Thread"),
                                             result(-1, u"Orphan"), result(999, u"Lost")};
    };
    services.annotationPlanes = [&] { return std::vector<std::int32_t>{planes[1]->objectId, 998}; };
    ASSERT_EQ(g5r_spec_read_visibility(), 0);
    const g5r_FeatureTree* filletTree = g5r_feature_tree_node_of(fillet->objectId);
    ASSERT_NE(filletTree, nullptr);
    ASSERT_GT(filletTree->GetNumChildren(), 0);
    EXPECT_EQ(Name(filletTree->GetChild(filletTree->GetNumChildren() - 1)), u"Thread");
    EXPECT_EQ(NodeOf(planes[1]).annotationPlane, 1);
    EXPECT_EQ(NodeOf(planes[0]).annotationPlane, -1);
    services.reset();
    g5r_feature_tree_document().reset();
}

}  // namespace

namespace {

TEST_F(FeatureTreeTest, LoadVisibilityReadsOnceThenRewindsTheCursor)
{
    store.SetVersion(24);
    g5r_SpecLinkState& link = g5r_spec_link_state();
    link.visibilityRead = false;
    link.treeRefused = false;
    ASSERT_EQ(g5r_spec_load_visibility(), 0);
    g5r_FeatureTree* tree = g5r_feature_tree_document().tree;
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(link.currentFeatureNode, tree);
    // Once the spec driver read it, only the cursor goes back to the root.
    link.visibilityRead = true;
    link.currentFeatureNode = tree->GetChild(0);
    ASSERT_EQ(g5r_spec_load_visibility(), 0);
    EXPECT_EQ(g5r_feature_tree_document().tree, tree);
    EXPECT_EQ(link.currentFeatureNode, tree);
    link.visibilityRead = false;
    g5r_feature_tree_document().reset();
    // Without a spec stream of version 7 the read fails.
    store.SetVersion(6);
    EXPECT_EQ(g5r_spec_load_visibility(), -1);
    g5r_feature_tree_document().reset();
    // A part whose spec load refused a tree (and said why) keeps its bodies
    // alone: nothing is read.
    store.SetVersion(24);
    link.treeRefused = true;
    EXPECT_EQ(g5r_spec_load_visibility(), -1);
    EXPECT_EQ(g5r_feature_tree_document().tree, nullptr);
    link.treeRefused = false;
}

}  // namespace
