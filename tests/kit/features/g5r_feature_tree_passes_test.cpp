/*
 * Checks the passes that run over a feature tree: visibility, inherited styles and colours, the
 * geometry kind a feature takes from its inputs, and the consumption of inputs inside ordered
 * sets. The first fixture makes nodes by hand, so a test can set the flags a pass reads without
 * any spec object. The second links spec objects, prepares the index, builds the whole tree and
 * then reads the finished nodes. Both work on global tree and build state, which they reset around
 * each test, and both keep the tree in a root pointer that TearDown deletes.
 */
#include "kit/features/g5r_feature_tree_passes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/model/kit_reading_context_diagnostics.h"
#include "tests/support/spec_objects_builder.h"

namespace {

using rivu_test::AddAttribute;
using rivu_test::SetName;
using rivu_test::SpecLink;
using rivu_test::SpecObjectStore;

// Trees made by hand: visibility and the inherited values read only the
// nodes, never the spec objects.
class TreePassesTest : public ::testing::Test {
protected:
    // Stays null in tests that make no tree; TearDown passes it to the delete function either way.
    // A test that deletes the tree itself must set this back to null, or the same tree would be
    // deleted twice.
    g5r_FeatureTree* root = nullptr;

    void SetUp() override
    {
        g5r_feature_tree_state().reset();
        g5r_feature_tree_build_state().reset();
    }
    void TearDown() override
    {
        g5r_feature_tree_delete(root);
        g5r_feature_tree_build_state().reset();
        g5r_feature_tree_state().reset();
    }

    // The values of one node, in the order the tests list them, with trailing ones left at their
    // defaults. So {"CATHybridShape.feat", 10, 7, 0, 1} is type 10 with key 7, show state 0 and
    // result flag 1. A key of -1 means the node has no geometry of its own.
    struct Spec {
        const char* catalogue;
        int type;
        int key = -1;
        int show = 0;
        int result = -1;
        int state = -1;
        std::uint8_t ordered = 0;
    };

    // Copies the values into a new node and hangs its tree below the parent. With a null parent
    // the tree is left unattached, so the caller has to keep the pointer, as MakeRoot does.
    static g5r_FeatureTree* Add(g5r_FeatureTree* parent, const Spec& spec)
    {
        auto* data = new g5r_TreeNode();
        data->SetCatalogName(Kit_string(spec.catalogue));
        data->typeNumber = spec.type;
        data->geometryTag = spec.key;
        data->showState = spec.show;
        data->resultFlag = spec.result;
        data->inWorkState = spec.state;
        data->orderedSet = spec.ordered;
        auto* tree = new g5r_FeatureTree(data);
        if (parent != nullptr) parent->push(tree);
        return tree;
    }

    // Overwrites root without deleting what it held, so a test that needs several trees must
    // delete the old one first.
    g5r_FeatureTree* MakeRoot()
    {
        root = Add(nullptr, {"MechMod.feat", 4});
        return root;
    }

    // Runs the two halves in their needed order: the sets of shown and hidden keys are gathered
    // from the whole tree, then each node is classed by them. A failed ASSERT leaves only this
    // helper, and the calling test goes on.
    void Visibility()
    {
        g5r_KeySet shown, hidden;
        ASSERT_EQ(g5r_feature_tree_visibility_sets(root, shown, hidden), 0);
        ASSERT_EQ(g5r_feature_tree_apply_visibility(root, shown, hidden), 0);
    }

    // Reads the class given to a node: 0 when its key is shown, 1 when it is hidden, 2 when the
    // key was collected as neither, and -1 for a node without a key.
    static int Blanked(const g5r_FeatureTree* tree) { return tree->value->visibilityClass; }
};

TEST_F(TreePassesTest, HiddenFeatureHidesItsResultsWhateverTheirOwnState)
{
    g5r_FeatureTree* set = Add(MakeRoot(), {"MechMod.feat", 77});
    g5r_FeatureTree* hidden = Add(set, {"CATHybridShape.feat", 10, 1, 1, 1});
    // Its own show state is 0, so the class 1 expected below can only come from the hidden feature
    // above it.
    g5r_FeatureTree* below = Add(hidden, {"CATHybridShape.feat", 10, 2, 0, 1});
    g5r_FeatureTree* shown = Add(set, {"CATHybridShape.feat", 10, 3, 0, 1});
    g5r_FeatureTree* keyless = Add(set, {"CATHybridShape.feat", 10, -1, 0, 1});
    Visibility();
    EXPECT_EQ(Blanked(hidden), 1);
    EXPECT_EQ(Blanked(below), 1);
    EXPECT_EQ(Blanked(shown), 0);
    EXPECT_EQ(Blanked(keyless), -1);
}

TEST_F(TreePassesTest, CollectorsSkipWhatTheDocumentDoesNotShow)
{
    struct Case {
        const char* what;
        Spec holder;
        std::vector<Spec> inside;  // children of the holder
        std::vector<int> expected;
    };
    // A feature that would be shown if its holder allowed it: it has a key, show state 0 and
    // result flag 1. A class of 2 for it is therefore the holder's doing.
    const Spec point{"CATHybridShape.feat", 10, 7, 0, 1};
    const Case cases[] = {
        {"ordered set after the current feature",
         {"MechMod.feat", 77, -1, 0, -1, 2, 1},
         {point},
         {2}},
        {"sketch shows only its outputs",
         {"PRTSKETCH.feat", 2},
         {{"WF2D.feat", 13, 8, 0, 1}, {"WF2D.feat", 51, 9, 0, 1}},
         {2, 0}},
        {"sketch support hides nothing and shows nothing", {"WF2D.feat", 11}, {point}, {2}},
        {"consumed input is not shown",
         {"MechMod.feat", 77},
         {{"CATHybridShape.feat", 10, 7, 0, 0}},
         {2}},
        {"consumed input of the current feature's holder is",
         {"MechMod.feat", 77},
         {{"CATHybridShape.feat", 10, 7, 0, 0, 4}},
         {0}},
    };
    // Each case gets a tree and key sets of its own, which is why key 7 can return in several
    // cases. In the sketch case the two children differ in type and key alone, and just the one of
    // type 51 is shown. In the last two cases the result flag is 0 both times, and the state 4 is
    // what turns 2 into 0.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g5r_FeatureTree* holder = Add(MakeRoot(), c.holder);
        std::vector<g5r_FeatureTree*> children;
        for (const Spec& spec : c.inside) children.push_back(Add(holder, spec));
        Visibility();
        for (std::size_t i = 0; i < children.size(); ++i) {
            EXPECT_EQ(Blanked(children[i]), c.expected[i]) << "child " << i;
        }
        g5r_feature_tree_delete(root);
        // Without this, a failure before the next MakeRoot, or the end of the loop, would leave
        // TearDown a deleted tree.
        root = nullptr;
    }
}

// Each collector on its own, from a node, with the walk's values given:
// an inherited show state of 1 makes the hidden collector take a feature
// shown on its own; in a sketch only 2D outputs are taken.
TEST_F(TreePassesTest, CollectorsStartFromAnyNodeWithTheGivenWalk)
{
    // The set has no key of its own, so the one key that can be collected is the 5 of its child.
    g5r_FeatureTree* set = Add(MakeRoot(), {"MechMod.feat", 77});
    Add(set, {"CATHybridShape.feat", 10, 5, 0, 1});
    struct Case {
        bool shownCollector;
        int show;
        std::uint8_t inSketch;
        std::size_t expected;
    };
    const Case cases[] = {
        {true, 0, 0, 1},  {true, 0, 1, 0},  {false, 0, 0, 0},
        {false, 1, 0, 1}, {false, 1, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.shownCollector << " " << c.show << " "
                                          << int(c.inSketch));
        g5r_KeySet keys;
        const int status =
            c.shownCollector
                ? g5r_feature_tree_collect_shown(set, keys, c.show, 0, 0, 0, c.inSketch)
                : g5r_feature_tree_collect_hidden(set, keys, c.show, 0, 0, 0, c.inSketch);
        EXPECT_EQ(status, 0);
        EXPECT_EQ(keys.size(), c.expected);
    }
}

TEST_F(TreePassesTest, DeactivatedFeaturesNamingOneInputManyTimesEndTheCollection)
{
    // Twelve sets below the root, each holding eight deactivated features
    // whose input is the next set: collected again through each of them,
    // the last set would be entered 8^11 times. Each collection ends early
    // and says so; what the first paths reach is collected.
    MakeRoot();
    std::vector<g5r_FeatureTree*> sets;
    for (int level = 0; level < 12; ++level) {
        // The sets are all direct children of the root; only the inputs named below chain them.
        // Their keys run from 100 to 111, so 111 is the last set, which holds no features.
        sets.push_back(Add(root, {"PartDesign.feat", 32, 100 + level}));
        sets.back()->value->specObject = 10 + level;
        sets.back()->value->activity = 1;
        sets.back()->value->secondActivity = 1;
        sets.back()->value->newActivity = 1;
    }
    std::vector<g5r_FeatureTree*>& index = g5r_feature_node_index();
    // An input is named by object number and found through this index, which is filled by hand
    // because no spec objects exist. Sets 0 to 11 take slots 10 to 21, within the 32 made here.
    index.assign(32, nullptr);
    for (int level = 0; level < 12; ++level) index[10 + level] = sets[level];
    for (int level = 0; level + 1 < 12; ++level) {
        for (int i = 0; i < 8; ++i) {
            g5r_TreeNode& off = *Add(sets[level], {"PartDesign.feat", 32, -1, 0, 1})->value;
            off.activity = 0;
            // Every feature of a set names the next set, so set 0 (object 10) leads to object 11
            // eight times over. The outer loop stops one short because the last set has no
            // successor.
            off.relatedFeature = 10 + level + 1;
        }
    }
    for (const bool shownCollector : {true, false}) {
        SCOPED_TRACE(shownCollector);
        // Cleared for each collector, so that the count of 1 below means one report per collection
        // and not a sum of both.
        kit_reading_diagnostics().Clear();
        g5r_KeySet keys;
        if (shownCollector) {
            EXPECT_EQ(g5r_feature_tree_collect_shown(root, keys, 0, 0, 0, 0, 0), 0);
        } else {
            EXPECT_EQ(g5r_feature_tree_collect_hidden(root, keys, 1, 0, 0, 0, 0), 0);
        }
        EXPECT_EQ(kit_reading_diagnostics().Count(), 1u);
        // Shown: only the last set, the one holding no result. Hidden under
        // a hidden walk: every set.
        EXPECT_EQ(keys.size(), shownCollector ? 1u : 12u);
        EXPECT_EQ(keys.count(111), 1u);
    }
    // The diagnostics outlive the test; the report made on purpose must not be counted by a later
    // one.
    kit_reading_diagnostics().Clear();
}

// A deactivated feature that consumed nothing is itself where the chain of
// its inputs stops: the hidden collector visits it once more, forced and
// before the visit marks what follows as geometry only, so a hidden pad
// (no geometry answer of its own) is collected as hidden.
TEST_F(TreePassesTest, ADeactivatedFeatureWithoutInputIsCollectedAgainForced)
{
    g5r_FeatureTree* body = Add(MakeRoot(), {"MechMod.feat", 62});
    g5r_FeatureTree* off = Add(body, {"PartDesign.feat", 32, 20, 1, 1});
    off->value->activity = 1;
    off->value->secondActivity = 1;
    // Deactivated by this flag alone, with the other two at 1; the test before uses activity for
    // the same end. No related feature is set, so there is no input to go on to.
    off->value->newActivity = 0;
    g5r_FeatureTree* on = Add(body, {"PartDesign.feat", 32, 22, 1, 1});
    Visibility();
    EXPECT_EQ(Blanked(off), 1);
    EXPECT_EQ(Blanked(on), 1) << "a hidden pad that is not deactivated";
}

TEST_F(TreePassesTest, HybridBodyInsideABodyIsNotVisited)
{
    g5r_FeatureTree* body = Add(MakeRoot(), {"MechMod.feat", 62});
    g5r_FeatureTree* hybrid = Add(body, {"MechMod.feat", 106});
    g5r_FeatureTree* point = Add(hybrid, {"CATHybridShape.feat", 10, 5, 1, 1});
    Visibility();
    // The point is hidden by its own show state, yet it gets 2 and not 1: a feature that is not
    // visited enters neither set.
    EXPECT_EQ(Blanked(point), 2);
}

TEST_F(TreePassesTest, StylesAndColoursComeFromTheSet)
{
    g5r_FeatureTree* set = Add(MakeRoot(), {"MechMod.feat", 77});
    set->value->graphicValue1 = 3;
    set->value->graphicValue2 = 4;
    set->value->color = Kit_RGB(255, 0, 0, 255);
    g5r_FeatureTree* point = Add(set, {"CATHybridShape.feat", 10});
    g5r_FeatureTree* line = Add(set, {"CATHybridShape.feat", 17});
    // An alpha of -1 stands for a part not given. The line keeps its own blue and takes just the
    // alpha 255 from above, while the point, with no colour set, takes the whole red of the set.
    line->value->color = Kit_RGB(0, 0, 255, -1);
    line->value->graphicValue2 = 6;
    ASSERT_EQ(g5r_feature_tree_push_styles(root, 1, 1, 1), 0);
    // The four values are what the root starts with. Nothing is set on the root, so it ends up
    // with exactly these, and they reach a child only where no node between gives its own.
    ASSERT_EQ(g5r_feature_tree_push_values(root, 255, 255, 255, 255), 0);
    EXPECT_EQ(point->value->graphicValue1, 3);
    EXPECT_EQ(line->value->graphicValue2, 6);
    EXPECT_EQ(point->value->color, Kit_RGB(255, 0, 0, 255));
    EXPECT_EQ(line->value->color, Kit_RGB(0, 0, 255, 255));
    EXPECT_EQ(root->value->color, Kit_RGB(255, 255, 255, 255));
}

TEST_F(TreePassesTest, NullTreesAreRefused)
{
    g5r_KeySet shown, hidden;
    // The odd one out: a null tree has nothing to show or hide and counts as success, while the
    // passes below answer -1001.
    EXPECT_EQ(g5r_feature_tree_visibility_sets(nullptr, shown, hidden), 0);
    EXPECT_EQ(g5r_feature_tree_push_styles(nullptr, 1, 1, 1), -1001);
    EXPECT_EQ(g5r_feature_tree_push_layers(nullptr, -1, 0), -1001);
    EXPECT_EQ(g5r_feature_tree_resolve_kinds(nullptr, 0), -1001);
    EXPECT_EQ(g5r_feature_tree_absorb(nullptr, 0), -1001);
    EXPECT_EQ(g5r_feature_resolve_geometry_kinds(nullptr, 0), -1001);
}

// Kinds taken from the inputs, through a built tree.
class KindResolutionTest : public ::testing::Test {
protected:
    SpecObjectStore store{64};
    g5r_FeatureTree* root = nullptr;
    g5r_SpecObject* part = nullptr;
    g5r_SpecObject* set = nullptr;

    void SetUp() override
    {
        g5r_feature_tree_state().reset();
        // Comes after the reset, which would otherwise undo it, and before the first object is
        // added.
        g5r_feature_tree_init(0);
        part = &store.Add("MechMod.feat", 4);
        SetName(*part, "Part");
        set = &store.Add("MechMod.feat", 77);
        SetName(*set, "Open_body", 1);
        // The part holds the set and Feature() links into the set, so what a test makes that way
        // is reachable from the part and gets a node.
        g5r_spec_object_add_link(*part, set->objectId);
    }
    void TearDown() override
    {
        g5r_feature_tree_delete(root);
        g5r_feature_tree_build_state().reset();
        g5r_feature_tree_state().reset();
    }
    g5r_SpecObject& Feature(int type)
    {
        g5r_SpecObject& object = store.Add("CATHybridShape.feat", type);
        SetName(object, "Feature", 1);
        g5r_spec_object_add_link(*set, object.objectId);
        return object;
    }
    // Call it once all objects, links and attributes of a test are in place, because the index and
    // the tree are made from them here. The object asked for must have a node in the tree, since
    // the result is dereferenced at once. The returned node belongs to root and is gone when root
    // is deleted.
    g5r_TreeNode& Build(const g5r_SpecObject& of)
    {
        g5r_feature_tree_prepare_index();
        EXPECT_EQ(g5r_feature_tree_build(&root), 0);
        return *g5r_feature_tree_node_of(of.objectId)->value;
    }
};

TEST_F(KindResolutionTest, IntersectionOfTwoPlanesIsAnAxisLine)
{
    g5r_SpecObject& a = Feature(40);
    g5r_SpecObject& b = Feature(40);
    g5r_SpecObject& cut = Feature(64);
    AddAttribute(cut, "ToIntersect1", SpecLink(a));
    AddAttribute(cut, "ToIntersect2", SpecLink(b));
    g5r_TreeNode& node = Build(cut);
    EXPECT_EQ(node.IsCurveKind(), 1);
    EXPECT_EQ(node.IsPointKind(), 0);
    // A plane pair gives a more exact answer than just a curve: the node is a curve and an axis
    // line at once, and counts as geometry.
    EXPECT_EQ(node.IsAxisLineKind(), 1);
    EXPECT_EQ(node.IsGeometryKind(), 1);
}

TEST_F(KindResolutionTest, TranslationTakesThePointKindOfItsInput)
{
    g5r_SpecObject& point = Feature(10);
    g5r_SpecObject& move = Feature(76);
    // Type 76 says nothing of the kind by itself; the answer comes from the type 10 feature linked
    // here.
    AddAttribute(move, "ToTransfor", SpecLink(point));
    g5r_TreeNode& node = Build(move);
    EXPECT_EQ(node.IsPointKind(), 1);
    EXPECT_EQ(node.IsCurveKind(), 0);
}

// An input the tree shows nowhere answers as the node the tree would make
// for it: a point is geometry, and it is left without a node afterwards.
TEST_F(KindResolutionTest, AnInputOutsideTheTreeAnswersByItsOwnKind)
{
    g5r_SpecObject& body = store.Add("MechMod.feat", 106);
    SetName(body, "HybridBody", 1);
    g5r_spec_object_add_link(*part, body.objectId);
    // Added to the store but linked to no parent, unlike the features made by Feature(), so it can
    // be reached only through the translation that names it.
    g5r_SpecObject& point = store.Add("CATHybridShape.feat", 10);
    SetName(point, "Point", 1);
    g5r_SpecObject& move = store.Add("CATHybridShape.feat", 76);
    SetName(move, "Translate", 1);
    g5r_spec_object_add_link(body, move.objectId);
    AddAttribute(move, "ToTransfor", SpecLink(point));
    g5r_TreeNode& node = Build(move);
    EXPECT_EQ(node.IsGeometryKind(), 1);
    EXPECT_EQ(node.IsPointKind(), 1);
    EXPECT_EQ(node.IsCurveKind(), 0);
    EXPECT_EQ(g5r_feature_tree_node_of(point.objectId), nullptr);
    EXPECT_NE(g5r_feature_tree_node_of(move.objectId), nullptr);
}

TEST_F(KindResolutionTest, ACycleOfInputsEnds)
{
    g5r_SpecObject& a = Feature(76);
    g5r_SpecObject& b = Feature(76);
    AddAttribute(a, "ToTransfor", SpecLink(b));
    AddAttribute(b, "ToTransfor", SpecLink(a));
    g5r_TreeNode& node = Build(a);
    // That Build returns at all is the main check. Neither feature has a kind to give, so the test
    // asks only that the answers are settled to something other than -1, not which value they
    // take.
    EXPECT_NE(node.IsPointKind(), -1);
    EXPECT_NE(node.IsPlaneKind(), -1);
}

}  // namespace

namespace {

TEST_F(KindResolutionTest, OrderedSetFeaturesConsumeTheirSupport)
{
    for (const bool ordered : {true, false}) {
        SCOPED_TRACE(ordered);
        // Both passes share the set of the fixture, so its attributes and children from the pass
        // before must go; the ordered mark would otherwise remain in the plain case.
        set->attributes.clear();
        if (ordered) AddAttribute(*set, "_Type", rivu_test::SpecInt(1));
        set->childIds.clear();
        g5r_SpecObject& surface = Feature(52);
        surface.Graphics().blanked = 1;
        g5r_SpecObject& extrapolation = Feature(70);
        AddAttribute(extrapolation, "Support", SpecLink(surface));
        g5r_TreeNode& node = Build(extrapolation);
        const g5r_TreeNode& input = *g5r_feature_tree_node_of(surface.objectId)->value;
        // In the ordered set the surface is marked as consumed with 0, and the extrapolation
        // records it as its input and takes over its blanked state as show state 1. In a plain set
        // the three values stay at -1.
        EXPECT_EQ(input.resultFlag, ordered ? 0 : -1);
        EXPECT_EQ(node.relatedFeature, ordered ? surface.objectId : -1);
        EXPECT_EQ(node.showState, ordered ? 1 : -1);
        g5r_feature_tree_delete(root);
        root = nullptr;
    }
}

}  // namespace

namespace {

// A boolean of an ordered set takes in its tool as it does its "ResultIN":
// the set shows the boolean's result alone. Not in a plain set, and not a
// tool that is the current feature (the boolean after it is not built).
TEST_F(KindResolutionTest, OrderedSetBooleansTakeInTheirTools)
{
    struct Case {
        const char* what;
        bool ordered;
        bool toolIsCurrent;
        int toolFlag;
    };
    const Case cases[] = {
        {"ordered set", true, false, 0},
        {"plain set", false, false, -1},
        {"tool is the current feature", true, true, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        set->attributes.clear();
        set->childIds.clear();
        if (c.ordered) AddAttribute(*set, "_Type", rivu_test::SpecInt(1));
        g5r_SpecObject& input = Feature(78);
        input.geometryId = 10;
        g5r_SpecObject& tool = Feature(78);
        tool.geometryId = 11;
        // Made without Feature() because it comes from another catalogue, so it has to be linked
        // to the set by hand. It goes in after the input and the tool, which makes it the later
        // feature.
        g5r_SpecObject& remove = store.Add("PartDesign.feat", 48);
        SetName(remove, "Remove", 1);
        remove.geometryId = 12;
        AddAttribute(remove, "ResultIN", SpecLink(input));
        AddAttribute(remove, "ToolList", SpecLink(tool));
        g5r_spec_object_add_link(*set, remove.objectId);
        // Set after the tool exists and before Build, which is when the set's attributes are read.
        if (c.toolIsCurrent) AddAttribute(*set, "CurrentFeature", SpecLink(tool));
        Build(remove);
        const auto node = [](const g5r_SpecObject& of) -> const g5r_TreeNode& {
            return *g5r_feature_tree_node_of(of.objectId)->value;
        };
        EXPECT_EQ(node(tool).resultFlag, c.toolFlag);
        // The tool is taken in, yet the boolean must not record it as its related feature,
        // whatever the case.
        EXPECT_NE(node(remove).relatedFeature, tool.objectId) << "the tool is no input";
        g5r_feature_tree_delete(root);
        root = nullptr;
    }
}

}  // namespace
