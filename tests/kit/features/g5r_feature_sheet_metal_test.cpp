/*
 * Checks how collecting a sheet-metal feature rewrites the child lists of spec objects before a
 * tree is made from them. Each test builds a few linked objects, sets the global view mode where
 * the outcome depends on it, runs the collector on one feature and compares childIds. The type
 * number of the feature selects the rule: a wall filters its children and adds a result, other
 * kinds drop theirs, and a pocket can take its sketch away from the body that owns it.
 */
#include "kit/features/g5r_feature_sheet_metal.h"

#include <gtest/gtest.h>

#include <vector>

#include "kit/features/g5r_feature_tree.h"
#include "tests/support/spec_objects_builder.h"

namespace {

using rivu_test::AddAttribute;
using rivu_test::SetName;
using rivu_test::SetOwners;
using rivu_test::SpecInt;
using rivu_test::SpecLink;
using rivu_test::SpecObjectStore;

class SheetMetalTest : public ::testing::Test {
protected:
    SpecObjectStore store{64};

    // The view mode is global, so it is reset on both sides of a test; a value left behind would
    // change which side the next one lists.
    void SetUp() override { g5r_feature_tree_build_state().reset(); }
    void TearDown() override { g5r_feature_tree_build_state().reset(); }

    g5r_SpecObject& Sheet(int type)
    {
        g5r_SpecObject& object = store.Add("CATShfFeature.feat", type);
        SetName(object, "Feature", 1);
        return object;
    }
    g5r_SpecObject& Solid() { return store.Add("MechMod.feat", 10); }
};

TEST_F(SheetMetalTest, WallListsTheResultsOfTheViewSide)
{
    struct Case {
        int viewMode;
        bool flat;
    };
    for (const Case& c : {Case{0, true}, Case{1, false}, Case{-1, false}}) {
        SCOPED_TRACE(c.viewMode);
        g5r_feature_tree_build_state().viewMode = c.viewMode;
        g5r_SpecObject& wall = Sheet(3);
        g5r_SpecObject& folded = Sheet(4);
        g5r_SpecObject& unfolded = Sheet(5);
        g5r_SpecObject& solid = Solid();
        g5r_SpecObject& other = store.Add("PartDesign.feat", 32);
        AddAttribute(wall, "ResultOUT_ShmFD", SpecLink(folded), SpecLink(unfolded));
        // Both attributes hold the same pair in opposite order, yet one of the two is expected as
        // a child, not both.
        AddAttribute(wall, "ResultOUT_ShmFP", SpecLink(unfolded), SpecLink(folded));
        g5r_spec_object_add_link(wall, other.objectId);
        g5r_spec_object_add_link(wall, solid.objectId);
        ASSERT_EQ(g5r_feature_collect_sheet_metal(&wall), 0);
        const std::int32_t side = c.flat ? unfolded.objectId : folded.objectId;
        // The linked solid stays and the PartDesign feature is dropped, although it was linked
        // first; the chosen side follows the solid. View mode 0 gives the unfolded object, 1 and
        // -1 the folded one.
        EXPECT_EQ(wall.childIds, (std::vector<std::int32_t>{solid.objectId, side}));
    }
}

TEST_F(SheetMetalTest, KindsThatClearTheirChildren)
{
    g5r_SpecObject& relief = Sheet(30);
    g5r_SpecObject& onEdge = Sheet(27);
    g5r_SpecObject& component = store.Add();
    g5r_SpecObject& tool = store.Add();
    g5r_SpecObject& member = store.Add();
    // The member is reached from onEdge in three steps: ShmComponentFD to the component,
    // ShmGeneratedTool to the tool, then the tool's _FtrList.
    AddAttribute(tool, "_FtrList", SpecLink(member));
    AddAttribute(component, "ShmGeneratedTool", SpecLink(tool));
    AddAttribute(onEdge, "ShmComponentFD", SpecLink(component));
    for (g5r_SpecObject* object : {&relief, &onEdge}) {
        g5r_spec_object_add_link(*object, Solid().objectId);
        ASSERT_EQ(g5r_feature_collect_sheet_metal(object), 0);
    }
    EXPECT_TRUE(relief.childIds.empty());
    // The solid linked in the loop is gone here as well, replaced by the member of the generated
    // tool; the relief has no such chain and ends up empty.
    EXPECT_EQ(onEdge.childIds, (std::vector<std::int32_t>{member.objectId}));
    EXPECT_EQ(g5r_feature_collect_sheet_metal(nullptr), -1001);
}

TEST_F(SheetMetalTest, PocketAdoptsItsProfileByTheFlattenedView)
{
    struct Case {
        int flattened;  // -1: no attribute
        int viewMode;
        bool adopts;
    };
    // With the attribute present, the pocket adopts when its value differs from the view mode: 0
    // with 1 and 1 with 0 adopt, equal values do not. Without it, view mode 1 prevents adoption
    // and -1 allows it, the same as a value of 1 would give.
    const Case cases[] = {{-1, -1, true}, {-1, 1, false}, {0, 1, true},
                          {1, 0, true},   {1, 1, false},  {0, 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.flattened << " " << c.viewMode);
        g5r_feature_tree_build_state().viewMode = c.viewMode;
        g5r_SpecObject& body = store.Add("MechMod.feat", 62);
        g5r_SpecObject& pocket = Sheet(16);
        g5r_SpecObject& profile = store.Add();
        g5r_SpecObject& sketch = store.Add("PRTSKETCH.feat", 2);
        AddAttribute(profile, "ProfileList", SpecLink(sketch));
        AddAttribute(pocket, "Profile", SpecLink(profile));
        if (c.flattened != -1) AddAttribute(pocket, "FlattenedViewOnOff", SpecInt(c.flattened));
        SetOwners(pocket, {body.objectId});
        // The sketch starts as a child of the body. Adoption is a move, so afterwards it must be
        // in exactly one of the two lists; kept in both, it would be listed twice.
        g5r_spec_object_add_link(body, sketch.objectId);
        ASSERT_EQ(g5r_feature_collect_sheet_metal(&pocket), 0);
        const bool adopted = pocket.childIds == std::vector<std::int32_t>{sketch.objectId};
        EXPECT_EQ(adopted, c.adopts);
        EXPECT_EQ(body.childIds.empty(), c.adopts);
    }
}

}  // namespace
