// The CST naming passes over a part's spec objects and a stand-in object
// table: alias names with child positions, lumps, the tree paths, reference
// kinds and the feature-info queries.
#include "kit/spec/g5r_cst_infos.h"

#include <gtest/gtest.h>

#include "kit/spec/g5r_spec_link_state.h"
#include "kit/v5/g5r_container.h"
#include "kit/v5/g5r_doc_context.h"
#include "kit/v5/g5r_v5_state.h"
#include "tests/kit/spec/fake_cgm_table.h"
#include "tests/kit/spec/spec_objects_fixture.h"

namespace {

using spec_test::FakeCgmTable;
using spec_test::Object;

class CstInfosTest : public ::testing::Test {
protected:
    // The part's spec stream with objects 1..6 (late types below), the main
    // reader selectable through the document's stream set.
    void SetUp() override
    {
        g5r_v5_state().reset();
        g5r_spec_state().reset();
        g5r_spec_link_state().reset();
        auto directory = g5r_container_new(0);
        g5r_ContainerStream& stream = directory->AddStream(
            "spec", spec_test::ObjectsStream({"Doc", "Part", "Body", "Pad", "Hole", "Plane"}));
        stream.InitForType(5, 0, *directory);
        g5r_container_set_current(std::move(directory));
        g5r_doc_context_create();
        g5r_doc_build_stream_sets(2);
        ASSERT_EQ(g5r_spec_select_main_reader(0), 0) << g5r_spec_state().lastError;
        g5r_cgm_table_set(&table);
        g5r_spec_link_state().referenceKind = nullptr;
    }
    void TearDown() override
    {
        g5r_spec_link_state().reset();
        g5r_spec_link_state().referenceKind = nullptr;
        g5r_spec_state().reset();
        g5r_v5_state().reset();
    }
    static void Alias(std::int32_t id, const char* attribute, const std::string& text)
    {
        auto a = std::make_unique<g5r_SpecAttribute>();
        a->name = g5r_spec_string_new(attribute, -1);
        a->values.push_back(g5r_SpecValue::String(g5r_spec_string_new(text, -1)));
        g5r_spec_object_add_attribute(*Object(id), std::move(a));
    }
    std::u16string Name(std::int32_t key) const { return table.GetName(key); }

    FakeCgmTable table;
};

TEST_F(CstInfosTest, AliasTexts)
{
    Object(4)->instanceNumber = 3;
    EXPECT_EQ(g5r_spec_get_alias_text(Object(4)), u"Pad.3");
    EXPECT_EQ(g5r_spec_get_alias_text(Object(5)), u"Hole");  // no instance number
    Alias(5, "CkeAliasName", "Drill");
    EXPECT_EQ(g5r_spec_get_alias_text(Object(5)), u"Drill");
    EXPECT_EQ(g5r_spec_get_alias_wide(Object(5)), u"Hole");
    Alias(5, "MMAlias", "Hole of the flange");
    EXPECT_EQ(g5r_spec_get_alias_text(Object(5)), u"Hole of the flange");
    EXPECT_EQ(g5r_spec_get_alias_wide(Object(5)), u"Hole of the flange");
    EXPECT_EQ(g5r_spec_get_alias_text(nullptr), u"");
}

TEST_F(CstInfosTest, NamingPassNamesTheObjectAndItsFirstChild)
{
    table.Add(100, g5r_kCgmBody, {101});
    table.Add(101, 520);
    table.Add(200, g5r_kCgmBody, {201, 202, 203});
    table.Add(201, g5r_kCgmLump, {}).Add(202, 520).Add(203, 520);  // a lump with nothing below
    Object(4)->geometryId = 100;
    Object(5)->geometryId = 200;
    Object(5)->Graphics().layer = 7;
    Object(6)->geometryId = 999;  // not in the table
    ASSERT_EQ(g5r_read_cst_infos(), 1);
    EXPECT_EQ(Name(100), u"Pad");
    EXPECT_EQ(Name(101), u"Pad");
    // The empty lump is skipped: the second child takes the name.
    EXPECT_EQ(Name(200), u"Hole.2");
    EXPECT_EQ(Name(201), u"");
    EXPECT_EQ(Name(202), u"Hole.2");
    EXPECT_EQ(Name(203), u"");
    EXPECT_EQ(table.objects.at(200).graphicsApplied, 1);
    EXPECT_EQ(table.objects.at(200).layer, 7);

    // Names are never overwritten.
    Alias(4, "MMAlias", "Other");
    ASSERT_EQ(g5r_read_cst_infos(), 1);
    EXPECT_EQ(Name(100), u"Pad");
}

TEST_F(CstInfosTest, LumpsStandForTheirFirstGrandchild)
{
    table.Add(100, g5r_kCgmBody, {110});
    table.Add(110, g5r_kCgmLump, {111}).Add(111, 513, {112}).Add(112, 520);
    Object(4)->geometryId = 100;
    g5r_spec_link_state().referenceKind = [](const g5r_SpecObject* o) {
        return o->objectId == 4 ? 1 : 0;
    };
    Object(4)->Graphics().blanked = 1;
    ASSERT_EQ(g5r_read_cst_infos(), 1);
    EXPECT_EQ(Name(112), u"Pad");
    EXPECT_EQ(Name(110), u"");
    EXPECT_EQ(table.objects.at(100).referenceKind, 1);
    EXPECT_EQ(table.objects.at(112).referenceKind, 1);
    EXPECT_EQ(table.objects.at(100).mark, 1);  // a blanked axis system
}

TEST_F(CstInfosTest, TreeNamingGivesPathsToEveryChild)
{
    // Root 2 ("Part") -> 3 ("Body") -> 4 ("Pad") with three result cells,
    // and 5 under 3; 3 lists 2 again (a cycle).
    Object(2)->childIds = {3};
    Object(3)->childIds = {4, 5, 2};
    Object(4)->geometryId = 100;
    Object(5)->geometryId = 200;
    table.Add(100, g5r_kCgmBody, {101, 102, 103});
    table.Add(101, 520).Add(102, 520).Add(103, 520);
    table.Add(200, g5r_kCgmBody, {201});
    table.Add(201, 520);
    ASSERT_EQ(g5r_cst_name_tree(), 1);
    EXPECT_EQ(Name(100), u"");  // the object itself is not named here
    EXPECT_EQ(Name(101), u"Body|Pad.1");
    EXPECT_EQ(Name(102), u"Body|Pad.2");
    EXPECT_EQ(Name(103), u"Body|Pad.3");
    EXPECT_EQ(Name(201), u"Body|Hole");
    // The naming pass afterwards names the objects, not the named cells.
    ASSERT_EQ(g5r_read_cst_infos(), 1);
    EXPECT_EQ(Name(100), u"Pad.1");
    EXPECT_EQ(Name(101), u"Body|Pad.1");
}

TEST_F(CstInfosTest, FeatureInfosAndTheEndOfTheSpecLayer)
{
    Object(3)->childIds = {4, 5};
    std::int32_t child = 0;
    EXPECT_EQ(g5r_cst_get_feature_infos(3, 1, child), 1);
    EXPECT_EQ(child, 5);
    EXPECT_EQ(g5r_cst_get_feature_infos(3, 2, child), 0);
    EXPECT_EQ(child, -1);
    EXPECT_EQ(g5r_cst_get_feature_infos(42, 0, child), 0);
    std::int32_t root = 0;
    EXPECT_EQ(g5r_cst_get_root_feature_infos(root), 1);
    EXPECT_EQ(root, 2);

    EXPECT_EQ(g5r_cst_free_infos(), 1);
    EXPECT_EQ(g5r_spec_has_current_reader(), 0);
    EXPECT_TRUE(g5r_spec_state().registry.empty());

    // Without a spec stream in the document every query fails.
    g5r_v5_state().reset();
    EXPECT_EQ(g5r_read_cst_infos(), 0);
    EXPECT_EQ(g5r_cst_name_tree(), 0);
    EXPECT_EQ(g5r_cst_get_root_feature_infos(root), 0);
    EXPECT_EQ(root, -1);
}

}  // namespace
