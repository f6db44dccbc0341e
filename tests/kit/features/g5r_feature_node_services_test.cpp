// The node services behind the tree cursor, node deletion and the feature
// names of CGM objects.
#include "kit/features/g5r_feature_node_services.h"

#include <gtest/gtest.h>

#include "kit/spec/g5r_spec_link_state.h"
#include "kit/v5/g5r_v5_state.h"
#include "tests/kit/features/main_spec_document.h"
#include "tests/kit/features/tree_nodes_fixture.h"
#include "tests/support/spec_objects_builder.h"

namespace {

using rivu_test::AddAttribute;
using rivu_test::SetLiteralValue;
using rivu_test::SpecLink;
using rivu_test::SpecObjectStore;
using rivu_test::SpecText;

using features_test::Wide;

// Builds small feature trees by hand and moves the global current node over them. The tree belongs
// to the fixture through root, while the link state, node index and name map are global and are
// reset around each test.
class FeatureNodeServicesTest : public ::testing::Test {
protected:
    SpecObjectStore store{64};
    g5r_FeatureTree* root = nullptr;

    void SetUp() override
    {
        g5r_v5_state().reset();
        g5r_feature_tree_state().reset();
        g5r_feature_tree_init(0);
        // Gives ids 0 to 64 a slot each, so the nodes that tests add can be entered under their
        // object id.
        g5r_feature_tree_build_state().nodeIndex.assign(65, nullptr);
        // The name map is built once and then kept, so one left by an earlier test would answer
        // for the wrong tree.
        g5r_feature_name_map().reset();
    }
    void TearDown() override
    {
        // Deleting a node can clear its entry in the node index, so the tree goes before the build
        // state that holds the index.
        g5r_feature_tree_delete(root);
        g5r_SpecLinkState& link = g5r_spec_link_state();
        // Both pointers lead into the tree just deleted and must not stay behind.
        link.featureTreeRoot = nullptr;
        link.currentFeatureNode = nullptr;
        g5r_feature_name_map().reset();
        g5r_feature_tree_build_state().reset();
        g5r_feature_tree_state().reset();
        g5r_v5_state().reset();
    }

    // A node of the catalogue and type for an object id (-1: none).
    g5r_FeatureTree* Node(g5r_FeatureTree* parent, std::int32_t id, const char16_t* catalogue,
                          int type, const char16_t* name, int key = -1, int resultKey = -1)
    {
        g5r_FeatureTree* element =
            features_test::NewElement(parent, id, catalogue, type, name, key, resultKey);
        // The node without a parent becomes the root that TearDown deletes, so a test should make
        // one such node.
        if (parent == nullptr) root = element;
        return element;
    }
    static void At(g5r_FeatureTree* element) { g5r_spec_link_state().currentFeatureNode = element; }
};

TEST_F(FeatureNodeServicesTest, QueriesOnTheCurrentNode)
{
    // Without a current node every query has its empty answer.
    EXPECT_EQ(g5r_cur_node_get_index(), -1);
    EXPECT_EQ(g5r_cur_node_get_layer(), -1);
    EXPECT_TRUE(g5r_cur_node_get_name().IsNull());
    EXPECT_EQ(g5r_cur_node_get_show_state(), -1);
    EXPECT_EQ(g5r_cur_node_is_plane(), 0);
    EXPECT_EQ(g5r_cur_node_key(), -1);
    // Without a current node the output keeps its 5. A current node that is no axis line sets it
    // to -1 instead, as the next test shows.
    std::int32_t id = 5;
    EXPECT_EQ(g5r_cur_node_get_axis_line_element(id), -1001);
    EXPECT_EQ(id, 5);

    g5r_FeatureTree* part = Node(nullptr, 2, u"MechMod.feat", 4, u"Bracket");
    // The pad has its own key 11 and a result key 21, and the key queries give 21. The plane has
    // no result key, so its own 12 is used.
    g5r_FeatureTree* pad = Node(part, 3, u"PartDesign.feat", 32, u"Pad.1", 11, 21);
    g5r_FeatureTree* plane = Node(part, 4, u"CATHybridShape.feat", 40, u"Plane.1", 12);
    // The part and the pad get the same pair of values, yet the expected states differ: the
    // container answers with showState, 1, and the feature with visibilityClass, 0.
    part->value->showState = 1;
    part->value->visibilityClass = 0;
    pad->value->showState = 1;
    pad->value->visibilityClass = 0;
    pad->value->layer = 7;
    plane->value->planeKind = 1;
    // The line query turns this -1 into a plain 0.
    plane->value->lineKind = -1;

    struct Case {
        const char* name;
        g5r_FeatureTree* at;
        int index, layer, show, key, plane, line;
        std::u16string text;
    };
    const std::vector<Case> cases = {
        {"container: its show value", part, 2, -1, 1, -1, 0, 0, u"Bracket"},
        {"feature: its visibility state, result key", pad, 3, 7, 0, 21, 0, 0, u"Pad.1"},
        {"plane: own key, -1 kinds read as 0", plane, 4, -1, -1, 12, 1, 0, u"Plane.1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        At(c.at);
        // The index of a node is the id of its spec object: 2, 3 and 4 here.
        EXPECT_EQ(g5r_cur_node_get_index(), c.index);
        EXPECT_EQ(g5r_cur_node_get_layer(), c.layer);
        EXPECT_EQ(g5r_cur_node_get_show_state(), c.show);
        EXPECT_EQ(g5r_cur_node_get_geometry_key(), c.key);
        EXPECT_EQ(g5r_cur_node_key(), c.key);
        EXPECT_EQ(g5r_cur_node_is_plane(), c.plane);
        EXPECT_EQ(g5r_cur_node_is_line(), c.line);
        EXPECT_EQ(Wide(g5r_cur_node_get_name()), c.text);
    }
}

// Follows the current node to its spec object and on to what that object links to or holds.
TEST_F(FeatureNodeServicesTest, AxisLineElementAndParameterProperties)
{
    // Nodes hold object ids rather than pointers, so the objects need a document through which
    // they can be found.
    features_test::MainSpecDocument(store);
    g5r_SpecObject& target = store.Add();
    // This is the id the axis query returns: it goes from the node to the axis object, along
    // "Element" to this target, and takes its geometry id.
    target.geometryId = 77;
    g5r_SpecObject& axis = store.Add("CATHybridShape.feat", 20);
    AddAttribute(axis, "Element", SpecLink(target));
    g5r_SpecObject& material = store.Add("Literals.feat", 5);
    SetLiteralValue(material, 0, SpecText("aluminium"));
    g5r_FeatureTree* part = Node(nullptr, 2, u"MechMod.feat", 4, u"Bracket");
    g5r_FeatureTree* axisNode = Node(part, axis.objectId, u"CATHybridShape.feat", 20, u"Axis.1");
    axisNode->value->axisLineKind = 1;
    g5r_FeatureTree* text = Node(part, material.objectId, u"Literals.feat", 5, u"Material");

    At(axisNode);
    std::int32_t id = 5;
    EXPECT_EQ(g5r_cur_node_get_axis_line_element(id), 0);
    EXPECT_EQ(id, 77);
    At(part);
    EXPECT_EQ(g5r_cur_node_get_axis_line_element(id), -1001) << "no axis line";
    // The failed query overwrote the 77 of the call before.
    EXPECT_EQ(id, -1);

    Kit_SmartPtr<Kit_Properties> properties;
    At(axisNode);
    EXPECT_EQ(g5r_cur_node_get_parameter_properties(properties), -1) << "no parameter";
    At(text);
    ASSERT_EQ(g5r_cur_node_get_parameter_properties(properties), 0);
    ASSERT_NE(properties.get(), nullptr);
    EXPECT_EQ(Wide(properties->GetRecord()->name), u"Material") << "the node's name";
    EXPECT_EQ(Wide(properties->GetRecord()->type), u"STRING");
    EXPECT_EQ(Wide(properties->GetRecord()->value), u"aluminium");

    // The material name a String parameter shows; the shared name stays.
    struct Case {
        const char* shared;
        std::u16string shown;
    };
    // The parameter holds "aluminium". "Aluminium" differs from it in case alone, so the shared
    // spelling is shown; "Steel" is another name, so the parameter's own text is shown.
    for (const Case& c : {Case{"Aluminium", u"Aluminium"}, Case{"Steel", u"aluminium"}}) {
        SCOPED_TRACE(c.shared);
        const Kit_string shared(c.shared);
        Kit_string name;
        EXPECT_EQ(g5r_cur_node_material_name(shared, name), 1);
        EXPECT_EQ(Wide(name), c.shown);
        EXPECT_EQ(Wide(shared), Wide(Kit_string(c.shared)));
    }
    Kit_string name("x");
    EXPECT_EQ(g5r_cur_node_material_name(Kit_string(), name), 0);
    At(part);
    // A node that is no String parameter passes the shared name through and still returns 1.
    EXPECT_EQ(g5r_cur_node_material_name(Kit_string("Steel"), name), 1);
    EXPECT_EQ(Wide(name), u"Steel") << "not a String parameter";
}

// Several nodes may stand for one object, but the index holds one entry per id, so a deletion may
// clear that entry only if it is the node's own.
TEST_F(FeatureNodeServicesTest, DeletingNodesClearsOnlyTheirOwnIndexEntry)
{
    g5r_FeatureTree* part = Node(nullptr, 2, u"MechMod.feat", 4, u"Bracket");
    struct Case {
        const char* name;
        std::int32_t id;
        const char16_t* catalogue;
        int type;
        bool cleared;
    };
    // Thread results, hole results and result bodies leave the index as it is, even though their
    // entry points to the element being emptied.
    const std::vector<Case> cases = {
        {"plain feature", 5, u"PartDesign.feat", 32, true},
        {"thread result", 6, u"PartDesignTR.feat", 2, false},
        {"hole result", 7, u"PartDesignTR.feat", 3, false},
        {"result body", 8, u"TechnoResult.feat", 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g5r_FeatureTree* element = Node(part, c.id, c.catalogue, c.type, u"n");
        // The pointer is passed by reference and set to null, so the element stays in the tree
        // without a node and TearDown can still delete it.
        g5r_tree_node_delete(element->value);
        EXPECT_EQ(element->value, nullptr);
        EXPECT_EQ(g5r_feature_tree_node_of(c.id) == nullptr, c.cleared);
    }
    // Id 0 keeps its entry; a second node of an object leaves the first's.
    auto& index = g5r_feature_tree_build_state().nodeIndex;
    // Entered by hand, so that the check after the deletion has something to lose.
    index[0] = part;
    auto* zero = new g5r_TreeNode;
    zero->specObject = 0;
    g5r_tree_node_delete(zero);
    EXPECT_EQ(index[0], part);
    // The index entry for 9 belongs to this element. The second node has the same id but is not
    // the one entered, so deleting it changes nothing.
    g5r_FeatureTree* first = Node(part, 9, u"PartDesign.feat", 32, u"Pad");
    auto* reference = new g5r_TreeNode;
    reference->specObject = 9;
    g5r_tree_node_delete(reference);
    EXPECT_EQ(g5r_feature_tree_node_of(9), first);
    g5r_TreeNode* none = nullptr;
    // A null node must be accepted; there is nothing to check beyond getting past this call.
    g5r_tree_node_delete(none);
}

TEST_F(FeatureNodeServicesTest, FeatureNamesOfCgmObjects)
{
    Kit_string name("kept");
    // With no tree the name is left alone, whereas a key missing from an existing tree empties it,
    // as key 99 shows below.
    EXPECT_EQ(g5r_cgm_object_feature_name(11, name), -1001) << "no tree";
    EXPECT_EQ(Wide(name), u"kept");

    g5r_FeatureTree* part = Node(nullptr, 2, u"MechMod.feat", 4, u"Bracket");
    g5r_FeatureTree* body = Node(part, 3, u"MechMod.feat", 62, u"PartBody");
    g5r_FeatureTree* pad = Node(body, 4, u"PartDesign.feat", 32, u"Pad.1", 11, 21);
    // Kind 0 takes the name of the body above it, so key 21 gives "PartBody". The extrude has kind
    // 1 and keeps its own name.
    pad->value->geometryKind = 0;
    g5r_FeatureTree* set = Node(part, 5, u"MechMod.feat", 106, u"Geometrical Set.1");
    g5r_FeatureTree* extrude = Node(set, 6, u"CATHybridShape.feat", 72, u"Extrude.1", 12);
    extrude->value->geometryKind = 1;
    // Kind 0 as well, but placed directly under the part, so there is no body whose name it could
    // take.
    g5r_FeatureTree* orphan = Node(part, 7, u"PartDesign.feat", 32, u"Pad.2", 13);
    orphan->value->geometryKind = 0;
    Node(part, 8, u"PartDesign.feat", 33, u"Pocket.1");
    // Set once the tree is complete, because the first lookup after this collects all the names.
    // The failed call above did not leave an empty map in the way.
    g5r_spec_link_state().featureTreeRoot = part;

    struct Case {
        std::uint32_t key;
        int status;
        std::u16string name;
    };
    const std::vector<Case> cases = {
        {21, 0, u"PartBody"},   // a solid feature in a body: the body's name
        {11, -1001, u""},       // the first key is not used when a result key is set
        {12, 0, u"Extrude.1"},  // surface geometry keeps its own name
        {13, 0, u"Pad.2"},      // no body name inherited: its own
        {99, -1001, u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(g5r_cgm_object_feature_name(c.key, name), c.status);
        EXPECT_EQ(Wide(name), c.name);
    }
    // Built once: later changes of the tree do not reach the names.
    extrude->value->SetName(Kit_string("Renamed"));
    // The old name still comes back; the map has to be reset, as SetUp does, before a changed tree
    // can show.
    EXPECT_EQ(g5r_cgm_object_feature_name(12, name), 0);
    EXPECT_EQ(Wide(name), u"Extrude.1");
}

}  // namespace
