/*
 * Checks how a feature-tree node answers questions about what it is, mostly from its catalogue
 * name, type number and ordered-set flag. A node keeps only an index into a name table shared by
 * all nodes, so the shared state is reset around each test. Plain predicates are cross-checked
 * against tables of expected answers. The kind and context questions keep a decided answer in a
 * member of the node, where -1 means undecided, so the order of calls and changes matters in those
 * tests. The last tests add a store of spec objects, because some answers depend on an object's
 * attributes.
 */
#include "kit/features/g5r_tree_node.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/spec_objects_builder.h"

namespace {

// Resets the shared state on both sides of a test. Tests that expect the first catalogue name at
// index 0 need an empty table, and names entered here must not reach other tests.
class TreeNodeTest : public ::testing::Test {
protected:
    void SetUp() override { g5r_feature_tree_state().reset(); }
    void TearDown() override { g5r_feature_tree_state().reset(); }

    // Sets the three members that the type questions read. It also enters the name in the shared
    // table, so a node made here is only meaningful until the next reset.
    static g5r_TreeNode Node(const char* catalogue, int type, std::uint8_t orderedSet = 0)
    {
        g5r_TreeNode node;
        node.SetCatalogName(Kit_string(catalogue));
        node.typeNumber = type;
        node.orderedSet = orderedSet;
        return node;
    }
};

TEST_F(TreeNodeTest, NewNodeHasItsDefaults)
{
    g5r_TreeNode node;
    EXPECT_EQ(node.GetName().len(), 0);
    // For the cached kinds, -1 says that nothing has been decided. A default of 0 would be taken
    // for a decided "no" and the classifier would not run.
    for (int member :
         {node.geometryTag,     node.resultTag,    node.importedTag,    node.resultObject,
          node.specObject,      node.activity,     node.secondActivity, node.newActivity,
          node.visibilityClass, node.catalogIndex, node.typeNumber,     node.resultFlag,
          node.relatedFeature,  node.inWorkState,  node.geometryKind,   node.curveKind,
          node.pointKind,       node.inContext,    node.layer,          node.axisLineKind,
          node.planeKind,       node.lineKind,     node.axisSystemKind, node.graphicValue3}) {
        EXPECT_EQ(member, -1);
    }
    // Differs from the -1 of the other members, so code that tests for an unset show state has to
    // compare with -10.
    EXPECT_EQ(node.showState, -10);
    EXPECT_EQ(node.graphicValue1, 0);
    EXPECT_EQ(node.graphicValue2, 0);
    EXPECT_EQ(node.referencedContainer, 0);
    EXPECT_EQ(node.orderedSet, 0);
    EXPECT_EQ(node.visualGroup, 0);
    EXPECT_TRUE(node.color.IsUnset());
    // An index of -1 gives an empty name whose text pointer is still valid; building the string
    // from a null pointer would be undefined.
    EXPECT_EQ(std::u16string(node.GetCatalogName().w_str()), u"");
}

TEST_F(TreeNodeTest, CatalogNamesEnterTheSharedTableOnce)
{
    // Three nodes share one table: the first name gets index 0, the second 1, and the repeated
    // name gets 0 again without a new entry. With the upper-case spelling at 2 the table ends at
    // three names.
    g5r_TreeNode a, b, c;
    a.SetCatalogName(Kit_string("MechMod.feat"));
    EXPECT_EQ(a.catalogIndex, 0);
    b.SetCatalogName(Kit_string("PartDesign.feat"));
    EXPECT_EQ(b.catalogIndex, 1);
    c.SetCatalogName(Kit_string("MechMod.feat"));
    EXPECT_EQ(c.catalogIndex, 0);
    // Case is kept: another name.
    c.SetCatalogName(Kit_string("MECHMOD.feat"));
    EXPECT_EQ(c.catalogIndex, 2);
    EXPECT_EQ(g5r_feature_tree_state().catalogNames.size(), 3u);
    EXPECT_TRUE(b.GetCatalogName() == Kit_string("PartDesign.feat"));
    b.catalogIndex = 99;  // stale index: no name, no crash
    EXPECT_EQ(b.GetCatalogName().len(), 0);
}

TEST_F(TreeNodeTest, NameAndColor)
{
    g5r_TreeNode node;
    node.SetName(Kit_string("Pad.1"));
    node.SetColor(Kit_RGB(1, 2, 3, 255));
    EXPECT_TRUE(node.GetName() == Kit_string("Pad.1"));
    EXPECT_EQ(node.color.alpha(), 255);
}

using Predicate = bool (g5r_TreeNode::*)() const;

// One row of a predicate table: the three inputs of a node and the full list of questions it
// answers with yes. An empty list therefore demands a no to everything.
struct PredicateCase {
    const char* catalogue;
    int type;
    std::uint8_t orderedSet;
    std::vector<Predicate> yes;  // every other listed predicate answers false
};

TEST_F(TreeNodeTest, TypeTests)
{
    // Only predicates in this list are called. One that a row names but that is missing here would
    // not be checked, so a new predicate has to be added in both places. The position in the list
    // is the number printed on failure.
    const std::vector<Predicate> all = {
        &g5r_TreeNode::IsFeat_GSMTool,
        &g5r_TreeNode::IsFeat_GSMTool_Type0,
        &g5r_TreeNode::IsFeat_GSMTool_Type1,
        &g5r_TreeNode::IsFeat_HybridBody,
        &g5r_TreeNode::IsFeat_MechanicalTool,
        &g5r_TreeNode::IsFeat_ProjectedGeometrySet,
        &g5r_TreeNode::IsFeat_IntersectedGeometrySet,
        &g5r_TreeNode::IsFeatOf_WF2D,
        &g5r_TreeNode::IsFeatOf_Literals_or_CATCompMaterialType,
        &g5r_TreeNode::IsFeat_CompMaterialType,
        &g5r_TreeNode::IsFeat_CATCompStacking,
        &g5r_TreeNode::IsFeat_CATSma_Stamp,
        &g5r_TreeNode::IsFeat_CATSm_Stamp,
        &g5r_TreeNode::IsFeat_DCMMstMasterData_5,
        &g5r_TreeNode::IsFeat_Intersect,
        &g5r_TreeNode::IsFeat_GSMIntersect,
        &g5r_TreeNode::IsFeat_GSMPlane,
        &g5r_TreeNode::IsFeatOf_TPSGeometry,
        &g5r_TreeNode::IsFeat_CATTechnoResultBody,
        &g5r_TreeNode::IsFeat_Plane,
    };
    // Type 77 shows the flag at work: the general tool question says yes for both values, while
    // the Type0 and Type1 questions split on it. Rows with an empty list are near misses, such as
    // another extension, another case or a trailing space, and show that names must match exactly.
    // Type 1234 of TPSGeometry.feat still gets its yes, because that question looks at the
    // catalogue alone.
    const PredicateCase cases[] = {
        {"MechMod.feat",
         77,
         0,
         {&g5r_TreeNode::IsFeat_GSMTool, &g5r_TreeNode::IsFeat_GSMTool_Type0}},
        {"MechMod.feat",
         77,
         1,
         {&g5r_TreeNode::IsFeat_GSMTool, &g5r_TreeNode::IsFeat_GSMTool_Type1}},
        {"MechMod.feat", 106, 0, {&g5r_TreeNode::IsFeat_HybridBody}},
        {"WF2D.feat",
         39,
         0,
         {&g5r_TreeNode::IsFeat_ProjectedGeometrySet, &g5r_TreeNode::IsFeatOf_WF2D}},
        {"WF2D.feat",
         23,
         0,
         {&g5r_TreeNode::IsFeat_ProjectedGeometrySet, &g5r_TreeNode::IsFeatOf_WF2D}},
        {"WF2D.feat",
         40,
         0,
         {&g5r_TreeNode::IsFeat_IntersectedGeometrySet, &g5r_TreeNode::IsFeatOf_WF2D}},
        {"WF2D.feat", 27, 0, {&g5r_TreeNode::IsFeatOf_WF2D}},
        {"Literals.feat", -1, 0, {&g5r_TreeNode::IsFeatOf_Literals_or_CATCompMaterialType}},
        {"CATCompositesFeaturesStartUps.feat",
         43,
         0,
         {&g5r_TreeNode::IsFeatOf_Literals_or_CATCompMaterialType,
          &g5r_TreeNode::IsFeat_CompMaterialType}},
        {"CATCompositesFeaturesStartUps.feat", 3, 0, {&g5r_TreeNode::IsFeat_CATCompStacking}},
        {"CATSmaCatalogueStartUps.feat", 2782, 0, {&g5r_TreeNode::IsFeat_CATSma_Stamp}},
        {"CATSmNewCatalogueStartUps.feat", 12, 0, {&g5r_TreeNode::IsFeat_CATSm_Stamp}},
        {"DCMMstMasterData.CATfct", 5, 0, {&g5r_TreeNode::IsFeat_DCMMstMasterData_5}},
        {"DCMMstMasterData.feat", 5, 0, {}},
        {"PartDesign.feat", 49, 0, {&g5r_TreeNode::IsFeat_Intersect}},
        {"CATHybridShape.feat", 64, 0, {&g5r_TreeNode::IsFeat_GSMIntersect}},
        {"CATHybridShape.feat", -1, 0, {}},
        {"MECHMOD.feat", 77, 0, {}},
        {"MechMod.feat ", 77, 0, {}},
        {"TPSGeometry.feat", 1234, 0, {&g5r_TreeNode::IsFeatOf_TPSGeometry}},
        {"TechnoResult.feat", 1, 0, {&g5r_TreeNode::IsFeat_CATTechnoResultBody}},
        {"WF3D.feat", 4, 0, {&g5r_TreeNode::IsFeat_Plane}},
    };
    for (const PredicateCase& c : cases) {
        const g5r_TreeNode node = Node(c.catalogue, c.type, c.orderedSet);
        // Asks every listed question of every node, so a predicate that is too wide fails on a row
        // meant for another one.
        for (std::size_t i = 0; i < all.size(); ++i) {
            bool expected = false;
            for (Predicate p : c.yes) expected = expected || p == all[i];
            EXPECT_EQ((node.*all[i])(), expected) << c.catalogue << " " << c.type << " flag "
                                                  << int(c.orderedSet) << " predicate " << i;
        }
    }
    // Questions about a whole catalogue do not look at the type, so an unset node tests that the
    // empty name belongs to no family.
    g5r_TreeNode unset;
    EXPECT_FALSE(unset.IsFeatOf_WF2D());
    EXPECT_FALSE(unset.IsFeatOf_Literals_or_CATCompMaterialType());
}

TEST_F(TreeNodeTest, SketchQuestionsOfTheFeatureTreeConversion)
{
    // The five questions that decide how the conversion shows a node.
    const std::vector<Predicate> all = {
        &g5r_TreeNode::IsFeat_2DAxis_HDirection,  &g5r_TreeNode::IsFeat_2DAxis_VDirection,
        &g5r_TreeNode::IsFeat_SketchSupport,      &g5r_TreeNode::IsFeat_Imported3DGeometry,
        &g5r_TreeNode::IsFeat_CompositesFeature,
    };
    // The sketch questions need both the catalogue and the type: 10 lies between two accepted
    // types and gets no yes, and 27 counts in WF2D.feat but not in WF3D.feat. The composites
    // question goes by the catalogue alone, so types -1 and 1000 pass, while the name without its
    // extension does not.
    const PredicateCase cases[] = {
        {"WF2D.feat", 8, 0, {&g5r_TreeNode::IsFeat_2DAxis_HDirection}},
        {"WF2D.feat", 9, 0, {&g5r_TreeNode::IsFeat_2DAxis_VDirection}},
        {"WF2D.feat", 11, 0, {&g5r_TreeNode::IsFeat_SketchSupport}},
        {"WF2D.feat", 27, 0, {&g5r_TreeNode::IsFeat_Imported3DGeometry}},
        {"WF2D.feat", 43, 0, {&g5r_TreeNode::IsFeat_Imported3DGeometry}},
        {"WF2D.feat", 10, 0, {}},
        {"wf2d.feat", 8, 0, {}},
        {"WF2D.feat ", 9, 0, {}},
        {"WF3D.feat", 27, 0, {}},
        {"CATCompositesFeaturesStartUps.feat", 3, 0, {&g5r_TreeNode::IsFeat_CompositesFeature}},
        {"CATCoFeaturesStartUps.feat", 8, 0, {&g5r_TreeNode::IsFeat_CompositesFeature}},
        {"CATCoAnalysisFeat.feat", -1, 0, {&g5r_TreeNode::IsFeat_CompositesFeature}},
        {"CATCoAnalysisFeat.feat", 1000, 0, {&g5r_TreeNode::IsFeat_CompositesFeature}},
        {"CATCoFeaturesHF16SP4StartUps.feat", 24, 0, {&g5r_TreeNode::IsFeat_CompositesFeature}},
        {"CATCoFeaturesStartUps", 8, 0, {}},
    };
    for (const PredicateCase& c : cases) {
        const g5r_TreeNode node = Node(c.catalogue, c.type, c.orderedSet);
        for (std::size_t i = 0; i < all.size(); ++i) {
            bool expected = false;
            for (Predicate p : c.yes) expected = expected || p == all[i];
            EXPECT_EQ((node.*all[i])(), expected) << c.catalogue << " " << c.type << " predicate " << i;
        }
    }
    // No catalogue: the empty name, and no to every question.
    g5r_TreeNode unset;
    // Type 8 would be the H direction in WF2D.feat; without a catalogue the number must not be
    // enough.
    unset.typeNumber = 8;
    EXPECT_EQ(unset.GetCatalogName().len(), 0);
    for (Predicate p : all) EXPECT_FALSE((unset.*p)());
}

TEST_F(TreeNodeTest, BodyKinds)
{
    // Type 77 gives kind 2 with the ordered-set flag and 1 without it; 106, 62 and 4 give 3, 4 and
    // 5. Another type, or type 77 in another catalogue, gives 0.
    const struct {
        const char* catalogue;
        int type;
        std::uint8_t orderedSet;
        int kind;
    } cases[] = {{"MechMod.feat", 77, 1, 2},   {"MechMod.feat", 77, 0, 1},
                 {"MechMod.feat", 106, 0, 3},  {"MechMod.feat", 62, 0, 4},
                 {"MechMod.feat", 4, 0, 5},    {"MechMod.feat", 13, 0, 0},
                 {"PartDesign.feat", 77, 0, 0}};
    for (const auto& c : cases) {
        // -7 is no valid kind, so the check also fails if GetBodyKind leaves its output alone; "no
        // body" has to be written as 0.
        int kind = -7;
        Node(c.catalogue, c.type, c.orderedSet).GetBodyKind(&kind);
        EXPECT_EQ(kind, c.kind) << c.catalogue << " " << c.type;
    }
    int kind = -7;
    g5r_TreeNode().GetBodyKind(&kind);
    EXPECT_EQ(kind, 0);
}

TEST_F(TreeNodeTest, KindsAreCachedOnceDecided)
{
    g5r_TreeNode line = Node("CATHybridShape.feat", 17);
    EXPECT_EQ(line.IsCurveKind(), 1);
    EXPECT_EQ(line.IsGeometryKind(), 1);
    // Type 17 is enough to call the node a curve but not to call it a line, so the answer is -1
    // and the member stays open for a later step to fill.
    EXPECT_EQ(line.IsLineKind(), -1);
    EXPECT_EQ(line.IsAxisLineKind(), 0);
    EXPECT_EQ(line.IsPlaneKind(), 0);
    EXPECT_EQ(line.IsSurfaceKind(), 0);
    // The settling walk decides the line; the classifier keeps its answer.
    line.lineKind = 1;
    EXPECT_EQ(line.IsLineKind(), 1);
    // A decided cache stays even when the type no longer matches any row.
    line.typeNumber = 9999;
    EXPECT_EQ(line.IsCurveKind(), 1);

    // Type 76 leaves both questions open. Storing -1 must not count as a decision: after the
    // change to type 5 the same node answers 1 for surface and 0 for axis system.
    g5r_TreeNode translate = Node("CATHybridShape.feat", 76);
    EXPECT_EQ(translate.IsSurfaceKind(), -1);
    EXPECT_EQ(translate.IsAxisSystemKind(), -1);
    EXPECT_EQ(translate.axisSystemKind, -1);
    // Undetermined answers are worked out again: a changed type is seen.
    translate.typeNumber = 5;
    EXPECT_EQ(translate.IsSurfaceKind(), 1);
    EXPECT_EQ(translate.IsAxisSystemKind(), 0);

    // Without a catalogue the answer is a firm 0 and not the open -1, so such a node does not wait
    // for a later decision.
    g5r_TreeNode none;
    EXPECT_EQ(none.IsGeometryKind(), 0);
    EXPECT_EQ(none.IsPointKind(), 0);
    EXPECT_EQ(none.IsSurfaceKind(), 0);
}

using namespace rivu_test;

// Adds spec objects for the questions that type and catalogue cannot settle. The nodes refer to
// objects by id, so the store has to live as long as they are asked.
class TreeNodeSpecTest : public TreeNodeTest {
protected:
    // Only the id is copied into the node. Attributes are looked up when a question is asked, so
    // they may be added or changed up to the first answer.
    g5r_TreeNode NodeOf(const g5r_SpecObject& object, const char* catalogue, int type)
    {
        g5r_TreeNode node = Node(catalogue, type);
        node.specObject = object.objectId;
        return node;
    }

    SpecObjectStore store;
};

TEST_F(TreeNodeSpecTest, InContextAttributes)
{
    // Carries "Context" = 1 but is reached only through the "TypeObject" link of the last row,
    // whose own attribute says nothing about context.
    g5r_SpecObject& typeObject = store.Add();
    AddAttribute(typeObject, "Context", SpecInt(1));
    const struct {
        const char* attribute;
        g5r_SpecValue value;
        bool viaTypeObject;
        int expected;
    } cases[] = {{"Context", SpecInt(1), false, 1},         {"Context", SpecInt(2), false, 0},
                 {"OffsetContext", SpecInt(3), false, 0},   {"OffsetContext", SpecInt(4), false, 1},
                 {"DraftContext", SpecInt(4), false, 1},    {"CloseContext", SpecInt(4), false, 1},
                 {"CloseContext", SpecReal(4.0), false, 0}, {"Other", SpecInt(1), true, 1}};
    for (const auto& c : cases) {
        // Every row uses id 20 again, with a fresh node, so no answer cached for the row before
        // can be seen.
        g5r_SpecObject& feature = store.AddWithId(20, "PartDesign.feat", 32);
        AddAttribute(feature, c.attribute, SpecCopy(c.value));
        if (c.viaTypeObject) AddAttribute(feature, "TypeObject", SpecLink(typeObject));
        g5r_TreeNode node = NodeOf(feature, "PartDesign.feat", 32);
        EXPECT_EQ(node.IsInContext(), c.expected) << c.attribute;
        // Cached: later changes of the attributes are not seen.
        feature.attributes.clear();
        if (c.expected == 0) AddAttribute(feature, "Context", SpecInt(1));
        EXPECT_EQ(node.IsInContext(), c.expected) << c.attribute;
    }
    // No object has id 55. The answer is 0, and it is stored as decided instead of staying at -1.
    g5r_TreeNode gone;
    gone.specObject = 55;
    EXPECT_EQ(gone.IsInContext(), 0);
    EXPECT_EQ(gone.inContext, 0);
}

TEST_F(TreeNodeSpecTest, LoftGeometryDependsOnItsAttributes)
{
    // A loft stops counting as geometry only when "SectionCoupling" is the integer 0 and
    // "BooleanOperation" the integer 3 together. The second object lacks one of them and the third
    // has a real 0, so both remain geometry.
    g5r_SpecObject& plain = store.Add("CATHybridShape.feat", 59);
    AddAttribute(plain, "SectionCoupling", SpecInt(0));
    AddAttribute(plain, "BooleanOperation", SpecInt(3));
    g5r_SpecObject& half = store.Add("CATHybridShape.feat", 59);
    AddAttribute(half, "SectionCoupling", SpecInt(0));
    g5r_SpecObject& real = store.Add("CATHybridShape.feat", 59);
    AddAttribute(real, "SectionCoupling", SpecReal(0));
    AddAttribute(real, "BooleanOperation", SpecInt(3));

    g5r_TreeNode plainNode = NodeOf(plain, "CATHybridShape.feat", 59);
    EXPECT_EQ(plainNode.IsGeometryKind(), 0);
    // The no is stored in the node as 0, like the other decided kinds.
    EXPECT_EQ(plainNode.geometryKind, 0);
    EXPECT_EQ(NodeOf(half, "CATHybridShape.feat", 59).IsGeometryKind(), 1);
    EXPECT_EQ(NodeOf(real, "CATHybridShape.feat", 59).IsGeometryKind(), 1);
    // Catalogue and type still say loft, but id 60 leads to no object. With no attributes to rule
    // it out, the answer is the default of 1.
    g5r_TreeNode missing = NodeOf(plain, "CATHybridShape.feat", 59);
    missing.specObject = 60;
    EXPECT_EQ(missing.IsGeometryKind(), 1);
}

}  // namespace
