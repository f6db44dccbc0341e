// The geometry keys of feature results and the MechMod and sheet-metal
// result readers.
#include "kit/features/g5r_feature_results.h"

#include <gtest/gtest.h>

#include "kit/cgm/g5r_cgm_reader.h"
#include "kit/cgm/g5r_cgm_state.h"
#include "tests/support/cgm_stream_writer.h"
#include "tests/support/spec_objects_builder.h"

namespace {

using rivu_test::AddAttribute;
using rivu_test::SetName;
using rivu_test::SpecBool;
using rivu_test::SpecLink;
using rivu_test::SpecObjectStore;

using Group = g5r_FeatEntityList::Group;

// Runs its tests against one small CGM stream that is published as the current reader, so a spec
// object needs only a geometryId to have results. The stream member holds the reader and outlives
// each test body; the global state that points to it is reset in TearDown, before the members are
// destroyed.
class FeatureResultsTest : public ::testing::Test {
protected:
    SpecObjectStore store{64};
    rivu_test::CgmTestStream stream;

    void SetUp() override
    {
        g5r_cgm_state().reset();
        // Body 1: shell 2 > faces 3, 4; wire 5 > edge 6; free vertices 7 >
        // vertex 8 > point 9; lump 10 > volume 11 > shell 12 > face 13;
        // face 14 directly. Body 20 > shell 21 > face 22. Face 30 alone.
        stream = rivu_test::ReadCgmObjects({
            {500, 1, {2, 5, 7, 10, 14}, {}},
            {520, 2, {3, 4}, {}},
            {512, 3, {}, {}},
            {512, 4, {}, {}},
            {502, 5, {6}, {}},
            {511, 6, {}, {}},
            {524, 7, {8}, {}},
            {510, 8, {9}, {}},
            {13, 9, {}, {}},
            {525, 10, {11}, {}},
            {513, 11, {12}, {}},
            {520, 12, {13}, {}},
            {512, 13, {}, {}},
            {512, 14, {}, {}},
            {500, 20, {21}, {}},
            {520, 21, {22}, {}},
            {512, 22, {}, {}},
            {512, 30, {}, {}},
        });
        // Must follow the assignment above: the pointer is borrowed from the stream just stored in
        // the fixture, not from an earlier one.
        g5r_cgm_set_current_reader(stream.reader.get());
    }
    void TearDown() override { g5r_cgm_state().reset(); }

    // Makes an object whose result is the CGM object with this key. An empty name leaves the
    // object unnamed, which matters where a reader picks a member by its name.
    g5r_SpecObject& WithGeometry(std::int32_t key, const std::string& name = "")
    {
        g5r_SpecObject& object = store.Add();
        object.geometryId = key;
        if (!name.empty()) SetName(object, name);
        return object;
    }
};

TEST_F(FeatureResultsTest, BodyChildrenGiveOneGroupOfKeys)
{
    g5r_FeatEntityList list;
    ASSERT_EQ(g5r_cgm_collect_result_entities(1, list, 3), 1);
    ASSERT_EQ(list.groups.size(), 1U);
    // The slots hold the faces of the shell, the edge of the wire, the point below the free
    // vertices and the face of the lump's volume, with the fifth empty: 2 + 1 + 1 + 1 + 0 = 5.
    // Face 14, directly below the body, appears in none of them.
    EXPECT_EQ(list.groups[0], (Group{{3, 4}, {6}, {9}, {13}, {}}));
    EXPECT_EQ(list.total, 5);

    struct Case {
        std::int32_t key;
        int result;
        bool unchanged;
    };
    // Each case starts from a copy that already holds body 1's group, so clearing can be seen. The
    // lone face 30 succeeds with an emptied list, the unknown key 99 gives 0 but empties it too,
    // and -1 gives 0 with the list untouched.
    for (const Case c : {Case{30, 1, false}, Case{99, 0, false}, Case{-1, 0, true}}) {
        SCOPED_TRACE(c.key);
        g5r_FeatEntityList other = list;
        EXPECT_EQ(g5r_cgm_collect_result_entities(c.key, other, 1), c.result);
        EXPECT_EQ(other.groups.size(), c.unchanged ? 1U : 0U);
        EXPECT_EQ(other.total, c.unchanged ? 5 : 0);
    }
    // Appending a second body's group.
    EXPECT_EQ(g5r_cgm_collect_body_children(20, list), 1);
    ASSERT_EQ(list.groups.size(), 2U);
    EXPECT_EQ(list.groups[1], (Group{{22}}));
    // The body collector adds to what is there, 5 + 1, where the result collector above started
    // the list anew.
    EXPECT_EQ(list.total, 6);
    EXPECT_EQ(g5r_cgm_collect_body_children(99, list), 0);
}

TEST_F(FeatureResultsTest, MechModResults)
{
    // The two bodies differ in size, key 1 giving 5 entities and key 20 giving 1, so a total tells
    // which object was read.
    g5r_SpecObject& previous = WithGeometry(20);
    g5r_SpecObject& feature = WithGeometry(1);
    SetName(feature, "Pad", 2);
    g5r_SpecObject& noGeometry = store.Add();
    rivu_test::SetOwners(feature, {7, 9});
    AddAttribute(feature, "ResultIN", SpecLink(previous));
    AddAttribute(feature, "ResultOUT", SpecLink(noGeometry));
    g5r_FeatureResults feat;
    EXPECT_EQ(g5r_feature_read_mechmod_results(&feature, feat), 1);
    EXPECT_EQ(feat.id, feature.objectId);
    // The parent is the last of the owners {7, 9}, not the first.
    EXPECT_EQ(feat.parentId, 9);
    EXPECT_EQ(feat.active, 1);
    EXPECT_EQ(feat.own.total, 5);
    EXPECT_EQ(feat.inputs.groups, (std::vector<Group>{Group{{22}}}));
    EXPECT_EQ(feat.outputs.total, 5) << "a result without geometry: the feature's own";

    // Without geometry of its own, an active feature falls back on its
    // "Solid" member; an inactive one does not.
    struct Case {
        const char* name;
        bool inactive;
        int outputs;
    };
    for (const Case& c : {Case{"active", false, 1}, Case{"inactive", true, 0}}) {
        SCOPED_TRACE(c.name);
        g5r_SpecObject& body = store.Add();
        g5r_SpecObject& solid = WithGeometry(20, "Solid");
        g5r_SpecObject& other = WithGeometry(1, "Other");
        // Other would give 5 entities and Solid gives 1, so the expected total of 1 shows that the
        // first member was passed over.
        AddAttribute(body, "_FtrList", SpecLink(other), SpecLink(solid));
        // Adding this attribute is enough to make the feature inactive, and its target has no
        // geometry, so the outputs stay empty while the reader still returns 1.
        if (c.inactive) AddAttribute(body, "_MechModInactiveResultOUT", SpecLink(noGeometry));
        g5r_FeatureResults result;
        EXPECT_EQ(g5r_feature_read_mechmod_results(&body, result), 1);
        EXPECT_EQ(result.active, c.inactive ? 0 : 1);
        EXPECT_EQ(result.outputs.total, c.outputs);
    }
    // A boolean extra value of "NewActivity" decides the flag.
    g5r_SpecObject& deactivated = WithGeometry(30);
    AddAttribute(deactivated, "NewActivity").extraValues.push_back(SpecBool(0));
    g5r_FeatureResults off;
    g5r_feature_read_mechmod_results(&deactivated, off);
    EXPECT_EQ(off.active, 0);
    EXPECT_EQ(g5r_feature_read_mechmod_results(nullptr, off), 0);
}

TEST_F(FeatureResultsTest, SheetMetalResults)
{
    // Topology storage: walked from the last member, the first storage
    // fills the typed list, the next the outputs.
    g5r_SpecObject& folded = WithGeometry(20, "CATSHM_FeatForTopoStorage");
    g5r_SpecObject& flat = WithGeometry(1, "CATSHM_FeatForTopoStorage");
    g5r_SpecObject& wall = store.Add();
    AddAttribute(wall, "_FtrList", SpecLink(folded), SpecLink(flat));
    g5r_FeatureResults feat;
    feat.sheetMetalKind = 3;
    EXPECT_EQ(g5r_feature_read_sheetmetal_results(&wall, feat), 1);
    // The member flat is last in the list, so body 1 lands in the typed list with 5, and body 20,
    // met second, gives the outputs their 1.
    EXPECT_EQ(feat.typed.total, 5);
    EXPECT_EQ(feat.outputs.total, 1);

    // Through the relay's feature when the wall has no storage of its own.
    g5r_SpecObject& relay = store.Add();
    AddAttribute(relay, "SHM_TowardFeature", SpecLink(wall));
    g5r_SpecObject& bend = store.Add();
    // Two links are followed: SHM_RelayList to the relay, then SHM_TowardFeature to the wall,
    // whose folded member gives the 1 output.
    AddAttribute(bend, "SHM_RelayList", SpecLink(relay));
    g5r_FeatureResults relayed;
    relayed.sheetMetalKind = 2;
    EXPECT_EQ(g5r_feature_read_sheetmetal_results(&bend, relayed), 1);
    EXPECT_EQ(relayed.outputs.total, 1);

    // A component of kind 28 unfolds itself; a value count other than one
    // gives 0.
    g5r_SpecObject& component = store.Add();
    // The UMFD result goes to the outputs and the UMFP result to the typed list, hence 5 and 1
    // below.
    AddAttribute(component, "ResultOUT_ShmUMFD", SpecLink(WithGeometry(1)));
    AddAttribute(component, "ResultOUT_ShmUMFP", SpecLink(WithGeometry(20)));
    g5r_FeatureResults unfolded;
    unfolded.sheetMetalKind = 0;
    unfolded.componentKind = 28;
    EXPECT_EQ(g5r_feature_read_sheetmetal_results(&component, unfolded), 1);
    EXPECT_EQ(unfolded.outputs.total, 5);
    EXPECT_EQ(unfolded.typed.total, 1);
    g5r_SpecObject& twice = store.Add();
    AddAttribute(twice, "ResultOUT_ShmUMFD", SpecLink(folded), SpecLink(flat));
    g5r_FeatureResults refused;
    refused.sheetMetalKind = 0;
    refused.componentKind = 28;
    EXPECT_EQ(g5r_feature_read_sheetmetal_results(&twice, refused), 0);
    g5r_FeatureResults other;
    // The same wall was read with kind 3 above, so the 0 comes from the kind alone.
    other.sheetMetalKind = 9;
    EXPECT_EQ(g5r_feature_read_sheetmetal_results(&wall, other), 0);

    // Type 47 and the like: the object's own results into the typed list.
    g5r_FeatureResults typed;
    EXPECT_EQ(g5r_feature_collect_result_entities(&flat, typed), 1);
    EXPECT_EQ(typed.typed.total, 5);
    // An object without geometry is still a success; null below is not.
    EXPECT_EQ(g5r_feature_collect_result_entities(&wall, typed), 1) << "no geometry";
    EXPECT_EQ(g5r_feature_collect_result_entities(nullptr, typed), 0);
}

}  // namespace
