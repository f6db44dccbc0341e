/*
 * Checks how an imported CATIA entity gets its colour, level and hidden flag, and how the colour
 * table and the map from CATIA identifiers to host entities are filled. A test sets fields in the
 * shared state behind V5(), cat5_import_state() and host_state(), calls an import function, then
 * reads the result, the part log or the database. Settings stay in force until changed, so the
 * order of steps within a test matters.
 */
#include "plugin/import_v5/cat5_attributes.h"

#include <gtest/gtest.h>

#include "kit/base/kit_color_services.h"
#include "kit/base/kit_info.h"
#include "platform/host/host_db.h"
#include "platform/host/host_state.h"
#include "plugin/import_v5/cat5_entity_maps.h"
#include "plugin/shell/mc_colors.h"
#include "tests/plugin/import_v5/import_test_fixture.h"

namespace {

class Attributes : public ImportTest {
protected:
    void SetUp() override
    {
        // The colour table is built on top of the base fixture and destroyed before it.
        ImportTest::SetUp();
        kit_color_table_create();
    }
    void TearDown() override
    {
        kit_color_table_destroy();
        ImportTest::TearDown();
    }

    // The starting values serve as markers: a 200 or -5 that comes back means the call did not
    // write that field.
    struct Result {
        unsigned char colour = 200;
        int level = -5;
        bool hidden = false;
    };
    static Result Get(int kind, const Cat5CatiaAttributes* catia)
    {
        Result r;
        cat5_GetEntAttributes(kind, catia, &r.colour, &r.level, &r.hidden);
        return r;
    }

    // Tests vary only the status: 1 gives a visible point, 256 a blanked one. The result stays
    // null if store_ent sets no position.
    static db_list_ent_type* StorePoint(uint16_t status)
    {
        ent e;
        zero_ent(e);
        e.kind = ENT_POINT;
        db_list_ent_type* out = nullptr;
        bool ok = false;
        store_ent(&e, &out, status, 1, 1, &host_state().main_attrib, &ok);
        return out;
    }
};

TEST_F(Attributes, DefaultsPerKindWithoutCatiaAttributes)
{
    const ReadV5Settings& s = V5();
    // Kinds 0 to 4 expect level 1, the rest a level from the settings. Kind 7 alone expects a
    // fixed colour.
    const struct {
        int kind;
        unsigned char colour;
        int level;
    } cases[] = {
        {0, s.color_solid, 1},
        {1, s.color_solid, 1},
        {2, s.color_solid, 1},
        {3, s.color_curve, 1},
        {4, s.color_point, 1},
        {5, s.color_axis, s.axis_level},
        {6, s.color_plane, s.planes_level},
        {7, 7, s.mbd_level},
        {8, s.color_mbd, s.mbd_level},
        {9, s.color_feature, s.features_level},
    };
    for (const auto& c : cases) {
        const Result r = Get(c.kind, nullptr);
        EXPECT_EQ(r.colour, c.colour) << c.kind;
        EXPECT_EQ(r.level, c.level) << c.kind;
        EXPECT_FALSE(r.hidden);
    }
    // An unknown kind warns and leaves the colour; the level rules apply.
    cat5_ResetPartLog();
    const Result r = Get(12, nullptr);
    EXPECT_EQ(r.colour, 200);
    EXPECT_EQ(r.level, 1);
    EXPECT_EQ(PartLog(), "Warning: cat5_GetEntAttributes - Unknown ent type 12\n");
}

TEST_F(Attributes, CatiaColourLayerAndBlanking)
{
    const int red = kit_color_table_get_id_rgba(255, 0, 0, 255);
    // In order: colour index, layer, blanked. The index is the identifier the kit's table gave,
    // not an RGB value.
    Cat5CatiaAttributes catia{red, -1, 1};
    Result r = Get(CAT5_ENT_CURVE, &catia);
    EXPECT_EQ(r.colour, mc_Rgb2MsColor(255, 0, 0));
    EXPECT_EQ(r.level, 1) << "a negative layer is level 1";
    EXPECT_TRUE(r.hidden);

    catia.layer = 7;
    catia.blanked = 0;
    // Levels run one above layers, so layer 7 gives 8.
    EXPECT_EQ(Get(CAT5_ENT_CURVE, &catia).level, 8);

    // A colour that maps onto the background takes the kind's default.
    host_state().gr_back_color = mc_Rgb2MsColor(255, 0, 0);
    EXPECT_EQ(Get(CAT5_ENT_CURVE, &catia).colour, V5().color_curve);
    // Cleared so that the defaults expected below come from their own cause, not from a background
    // match.
    host_state().gr_back_color = 0;
    // So does every colour with use_user_colors, and an unknown index.
    V5().use_user_colors = 1;
    EXPECT_EQ(Get(CAT5_ENT_POINT, &catia).colour, V5().color_point);
    V5().use_user_colors = 0;
    catia.color_index = 999;
    EXPECT_EQ(Get(CAT5_ENT_POINT, &catia).colour, V5().color_point);
}

TEST_F(Attributes, LevelAndHiddenRulesInOrder)
{
    Cat5ImportState& st = cat5_import_state();
    // Layer 4 alone would give level 5, so the 12, 30 and 3 below each show a rule that overrides
    // the layer.
    Cat5CatiaAttributes catia{-1, 4, 0};
    st.part_in_assembly = true;
    st.part_level = 12;
    // Both rules are on at once: the part's level 12 must win over the import level 30.
    st.new_level_mode = true;
    st.import_level = 30;
    EXPECT_EQ(Get(CAT5_ENT_CURVE, &catia).level, 12);
    V5().load_parts_in_separate_levels = 0;
    EXPECT_EQ(Get(CAT5_ENT_CURVE, &catia).level, 30);
    st.new_level_mode = false;
    V5().load_in_main_level = 1;
    host_state().main_level = 3;
    EXPECT_EQ(Get(CAT5_ENT_CURVE, &catia).level, 3);

    catia.blanked = 1;
    st.visibility_scope = true;
    st.scope_blanked = false;
    EXPECT_FALSE(Get(CAT5_ENT_CURVE, &catia).hidden) << "the open scope decides";
    // A hidden part outranks the open scope, and needs no CATIA attributes.
    st.whole_part_hidden = true;
    EXPECT_TRUE(Get(CAT5_ENT_CURVE, nullptr).hidden);
}

TEST_F(Attributes, ColourMapIncoherencyAndTable)
{
    CCatiaColorMap& map = cat5_import_state().color_map;
    cat5_ResetPartLog();
    map.AddColor({12, 255, 0, 0, 5});
    map.AddColor({3, 0, 0, 255, 6});
    map.AddColor({12, 255, 0, 0, 5});
    EXPECT_EQ(PartLog(), "");
    // Index 12 again, with red 250 instead of 255: the clash is logged and the later colour
    // replaces the earlier one. The exact repeat above is silent.
    map.AddColor({12, 250, 0, 0, 5});
    EXPECT_EQ(PartLog(), "Error: CCatiaColorMap::AddColor - color mapping incoherency \n");
    EXPECT_EQ(map.Colors().at(12).red, 250);

    // Rows come out by CATIA index, so 3 precedes 12 although 12 was added first.
    cat5_WriteColorTable();
    ent e;
    db_list_ent_type* pos = host_state().db_start;
    db_list_ent_type* found = nullptr;
    ASSERT_TRUE(get_ent(&pos, &e, &found, 1, ENT_NOTE));
    EXPECT_STREQ(e.note.text,
                 "---CATIA Color Table---\n# <CATIA-index> <CATIA-RGB> <RIdu-index>\n"
                 "3 000-000-255 6\n12 250-000-000 5\n");
    EXPECT_EQ(e.level, V5().color_table_level);
    EXPECT_EQ(e.color, 7);
}

TEST_F(Attributes, NothingWrittenForAnEmptyColourTable)
{
    cat5_WriteColorTable();
    EXPECT_TRUE(mc_IsDataBaseEmpty());
}

TEST_F(Attributes, IdMapKeepsTheVisibleEntityAndCollects)
{
    db_list_ent_type* visible = StorePoint(1);
    db_list_ent_type* blanked = StorePoint(256);
    cat5_RecordEntity(40, visible);
    cat5_RecordEntity(40, blanked);  // blanked: an existing mapping stays
    cat5_RecordEntity(41, nullptr);
    db_list_ent_type* found = nullptr;
    ASSERT_TRUE(cat5_import_state().id_map->Find(40, &found));
    EXPECT_EQ(found, visible);
    EXPECT_FALSE(cat5_import_state().id_map->Find(41, &found));
    // The blanked point is collected even though the map refused it; the null entity is not.
    EXPECT_EQ(cat5_import_state().collector->Ids().size(), 2u);
    std::string text;
    EXPECT_TRUE(cat5_GetEntityImportInfo(visible, &text));
    EXPECT_EQ(text, "Catia Id: 40");
    EXPECT_FALSE(cat5_GetEntityImportInfo(blanked, &text));

    // This form takes no identifier: it skips the null and collects both points again, 2 + 2 = 4,
    // leaving the map alone.
    cat5_RecordEntities({visible, nullptr, blanked});
    EXPECT_EQ(cat5_import_state().collector->Ids().size(), 4u);
    EXPECT_EQ(cat5_import_state().id_map->Size(), 1u);
}

TEST_F(Attributes, LayerToLevel)
{
    // Layer -1 would fall on level 0 by the plus-one rule, so it is held at 1.
    EXPECT_EQ(cat5_LayerToLevel(-1), 1);
    EXPECT_EQ(cat5_LayerToLevel(0), 1);
    EXPECT_EQ(cat5_LayerToLevel(5), 6);
}

}  // namespace
