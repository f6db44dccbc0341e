// The V4 read loop over models the stand-in plug-in serves: unit factor and
// the scaling question, levels, hidden entities, counters, comments,
// sessions, dittos, unknown types, colours and the CATIA tree.
#include "plugin/catia_v4/cat4_read.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/host/host_levels.h"
#include "plugin/catia_v4/cat4_plugin.h"
#include "plugin/catia_v4/cat4_wire.h"
#include "plugin/shell/cat5_cons_tree.h"
#include "plugin/shell/mc_colors.h"
#include "tests/plugin/catia_v4/cat4_read_fixture.h"
#include "tests/support/v4_model_surfaces.h"
#include "tests/support/v4_model_wire.h"

using rivu::test::V4Attributes;
using rivu::test::V4ModelBuilder;
using rivu::test::V4Point;

namespace {

// What the callbacks were asked, for the checks after a read.
struct Asked {
    // One entry for each time the scaling question was put, so the size of the list also shows
    // whether it was asked at all.
    struct Scaling {
        bool factor_25_4;
        int model;
    };
    std::vector<Scaling> scaling;
    // The reply given to every scaling question of the read; true applies the factor.
    bool answer = true;
    std::vector<std::string> comments;
    std::vector<std::string> offered;
    std::vector<std::string> keep;  // names SelectModels keeps; empty: all
    bool cancel = false;
};

// The callbacks capture nothing, so they share this one record with the tests. It lasts as long as
// the process and has to be cleared before each use.
Asked& asked()
{
    static Asked a;
    return a;
}

// The callbacks both record what they were asked and play the user's part, replying from the
// fields of Asked that the test set beforehand.
Cat4ReadCallbacks Recording()
{
    Cat4ReadCallbacks c;
    c.AskScaling = [](bool* scale, bool factor_25_4, int model) {
        asked().scaling.push_back({factor_25_4, model});
        *scale = asked().answer;
    };
    c.ShowComment = [](const std::string& text) { asked().comments.push_back(text); };
    c.SelectModels = [](std::vector<std::string>& names, bool* cancelled) {
        // The offered names are copied first, since the next step may overwrite the list with the
        // names to keep.
        asked().offered = names;
        if (!asked().keep.empty()) names = asked().keep;
        *cancelled = asked().cancel;
    };
    return c;
}

class Cat4Read : public Cat4ReadTest {
protected:
    void SetUp() override
    {
        Cat4ReadTest::SetUp();
        // Drops the questions and replies left by an earlier test.
        asked() = Asked();
    }
};

// In a metric part the factor is the model's unit itself; in an inch part it is divided by 25.4,
// so unit 1 gives 1 / 25.4. The user is asked only when the factor clearly differs from 1:
// 1.000001 is applied without a question. A refusal makes the factor 1, and without a callback the
// factor is applied as it is.
TEST_F(Cat4Read, UnitFactorAndTheScalingQuestion)
{
    const struct {
        double unit;
        bool metric;
        bool callback;
        bool answer;
        double factor;
        bool asked;
        bool flag_25_4;
    } cases[] = {
        {25.4, true, true, true, 25.4, true, true},
        {25.4, true, true, false, 1, true, true},
        {1, false, true, true, 1 / 25.4, true, false},
        {1, true, true, true, 1, false, false},
        {1.000001, true, true, true, 1.000001, false, false},
        {25.4, true, false, false, 25.4, false, false},
        {2, true, true, true, 2, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.unit << (c.metric ? " mm" : " in") << c.answer);
        // Empties the database, so that the first point found below is the one of this round.
        dbinit();
        asked() = Asked();
        asked().answer = c.answer;
        SetMetric(c.metric);
        V4ModelBuilder m;
        m.unit(c.unit).point(m.set(m.master()), {1, 0, 0});
        ASSERT_EQ(Read(m, c.callback ? Recording() : Cat4ReadCallbacks()), 1);
        EXPECT_NEAR(cat4_read_state().unit, c.factor, 1e-15);
        ASSERT_EQ(asked().scaling.size(), c.asked ? 1u : 0u);
        if (c.asked) {
            EXPECT_EQ(asked().scaling[0].factor_25_4, c.flag_25_4);
            EXPECT_EQ(asked().scaling[0].model, 0);
        }
        // The point lies at x = 1, so its stored x is the factor itself.
        EXPECT_NEAR(Entities(ENT_POINT).at(0).pt.x[0], c.factor, 1e-12);
    }
}

// The main level, when switched on, wins over both the layer and the ditto. Otherwise a ditto's
// level replaces the layers of what it shows, and layer 0 goes to level 255.
TEST_F(Cat4Read, LevelsComeFromLayersTheMainLevelOrTheDitto)
{
    const struct {
        const char* name;
        int layer;
        bool main_level;
        bool in_ditto;
        int want;
    } cases[] = {
        {"layer 12", 12, false, false, 12},
        {"layer 0", 0, false, false, 255},
        {"main level", 12, true, false, 33},
        {"main level, layer 0", 0, true, false, 33},
        // Inside a ditto the ditto's own level, whatever the settings.
        {"in a ditto", 12, false, true, 9},
        {"in a ditto, main level", 12, true, true, 33},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        dbinit();
        // The level 33 differs from the layers 12 and 9 and from 255, so the level found tells
        // which rule supplied it.
        host_state().main_level = 33;
        settings().load_in_main_level = c.main_level ? 1 : 0;
        V4ModelBuilder m;
        V4Attributes a;
        a.layer = c.layer;
        if (c.in_ditto) {
            const int detail = m.detail();
            m.point(m.set(detail), {1, 0, 0}, a);
            V4Attributes d;
            // The ditto's layer differs from the point's own 12, so a result of 9 can come only
            // from the ditto.
            d.layer = 9;
            m.ditto(m.set(m.master()), detail, v4s::Placement::identity(), d);
        } else {
            m.point(m.set(m.master()), {1, 0, 0}, a);
        }
        ASSERT_EQ(Read(m), 1);
        const auto points = Entities(ENT_POINT);
        ASSERT_EQ(points.size(), 1u);
        EXPECT_EQ(points[0].level, c.want);
        EXPECT_TRUE(cat4_read_state().used_levels[static_cast<std::size_t>(c.want)]);
    }
}

// Hidden entities left out are not counted either, unlike kinds that are switched off. The loop
// value serves as the setting and as the number of points expected, both in the database and in
// the counter.
TEST_F(Cat4Read, HiddenEntitiesAreSkippedUncountedOrWrittenBlanked)
{
    for (const int load_hidden : {0, 1}) {
        SCOPED_TRACE(load_hidden);
        dbinit();
        settings().load_hidden_ents = load_hidden;
        V4ModelBuilder m;
        V4Attributes hidden;
        hidden.show = 0;
        m.point(m.set(m.master()), {1, 2, 3}, hidden);
        ASSERT_EQ(Read(m), 1);
        const auto points = Entities(ENT_POINT);
        ASSERT_EQ(points.size(), static_cast<std::size_t>(load_hidden));
        EXPECT_EQ(counters().points, load_hidden);
        if (load_hidden != 0) {
            EXPECT_NE(points[0].status & STATUS_BLANKED, 0);
        }
        EXPECT_EQ(cat4_ShortfallText(), "");
    }
}

// The counters tell what the model holds, so they rise even for kinds that are not written. The
// curve switch covers lines, arcs and conics together.
TEST_F(Cat4Read, KindsSwitchedOffAreCountedNotWritten)
{
    settings().load_curves = 0;
    settings().load_points = 0;
    settings().load_polyhedrals = 0;
    V4ModelBuilder m;
    const int set = m.set(m.master());
    m.line(set, {0, 0, 0}, {1, 0, 0});
    m.line(set, {0, 0, 0}, {0, 1, 0});
    m.point(set, {0, 0, 0});
    rivu::test::v4_circle(m, set, {}, 1, 0, 90);
    rivu::test::v4_conic(m, set, 22, rivu::test::v4_ellipse_block({}, 2, 1, 0, 90));
    // One triangle over three points, whose corner numbers count from 1. An open shape like this
    // counts as a polyhedral surface and not as a solid.
    rivu::test::v4_polyhedron(m, set,
                              rivu::test::v4_polyhedron_block({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}},
                                                              {{{0, 0, 1}, {{1, 2, 3}}}}));
    ASSERT_EQ(Read(m), 1);
    EXPECT_EQ(counters().lines, 2);
    EXPECT_EQ(counters().points, 1);
    EXPECT_EQ(counters().arcs, 1);
    EXPECT_EQ(counters().conics, 1);
    EXPECT_EQ(counters().poly_surfaces, 1);
    EXPECT_TRUE(Entities().empty());
    // Left out by choice: no shortfall.
    EXPECT_EQ(cat4_ShortfallText(), "");
}

// A line break follows each full row of 80 characters, even the last: 160 characters give two rows
// with a break after both, while 81 give one break and a last row without one. An empty comment is
// replaced by a fixed sentence.
TEST_F(Cat4Read, CommentIsShownInLinesOf80Characters)
{
    const std::string a80(80, 'a'), b80(80, 'b');
    const struct {
        const char* name;
        std::string comment;
        std::string shown;
    } cases[] = {
        {"two lines", a80 + b80, a80 + "\r\n" + b80 + "\r\n"},
        {"one more", a80 + "c", a80 + "\r\nc"},
        {"short", "hello", "hello"},
        {"none", "", "This model has no comment."},
    };
    settings().show_comments = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        asked() = Asked();
        V4ModelBuilder m;
        m.comment(c.comment);
        ASSERT_EQ(Read(m, Recording()), 1);
        ASSERT_EQ(asked().comments.size(), 1u);
        EXPECT_EQ(asked().comments[0], c.shown);
    }
    // With the setting off the callback stays silent although it is set and the model has a
    // comment.
    settings().show_comments = 0;
    asked() = Asked();
    V4ModelBuilder m;
    m.comment("not shown");
    ASSERT_EQ(Read(m, Recording()), 1);
    EXPECT_TRUE(asked().comments.empty());
}

// The database gathers the entities of all three models, while the counters start again with each
// model. Hence 3 points and 1 line are stored, but the counters show the 2 points and 0 lines of
// THIRD.
TEST_F(Cat4Read, SessionReadsEachModelAndReportsTheCountsOfTheLast)
{
    settings().show_comments = 1;
    SetMetric(true);
    V4ModelBuilder a("FIRST"), b("SECOND"), c("THIRD");
    for (V4ModelBuilder* m : {&a, &b, &c}) m->unit(25.4).comment("a comment");
    a.point(a.set(a.master()), {1, 0, 0});
    b.line(b.set(b.master()), {0, 0, 0}, {1, 0, 0});
    const int set = c.set(c.master());
    c.point(set, {0, 1, 0});
    c.point(set, {0, 2, 0});
    path = folder.File("three.session");
    ASSERT_TRUE(rivu::test::write_v4_session(path, {&a, &b, &c}));
    ASSERT_EQ(ReadPath(path, Recording()), 1);
    EXPECT_EQ(asked().offered, (std::vector<std::string>{"FIRST", "SECOND", "THIRD"}));
    ASSERT_EQ(asked().scaling.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(asked().scaling[static_cast<std::size_t>(i)].factor_25_4);
        // The question is put once for each model, with the model's place in the file counted from
        // 0.
        EXPECT_EQ(asked().scaling[static_cast<std::size_t>(i)].model, i);
    }
    EXPECT_EQ(Entities(ENT_POINT).size(), 3u);
    EXPECT_EQ(Entities(ENT_LINE).size(), 1u);
    EXPECT_EQ(counters().points, 2);
    EXPECT_EQ(counters().lines, 0);
    // A file of several models shows no comment.
    EXPECT_TRUE(asked().comments.empty());
    // The file has one tree, whose root holds a node for each model in file order.
    const auto& tree = cat4_read_state().tree;
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(tree->doc_type, CCat5ConsTree::kV4);
    EXPECT_EQ(tree->root->name, "Root");
    ASSERT_EQ(tree->root->children.size(), 3u);
    EXPECT_EQ(tree->root->children[0]->name, "FIRST");
    EXPECT_EQ(tree->root->children[2]->name, "THIRD");
}

TEST_F(Cat4Read, SessionModelsTheUserLeavesOutOrCancelsAreNotRead)
{
    V4ModelBuilder a("FIRST"), b("SECOND");
    a.point(a.set(a.master()), {1, 0, 0});
    b.point(b.set(b.master()), {2, 0, 0});
    path = folder.File("two.session");
    ASSERT_TRUE(rivu::test::write_v4_session(path, {&a, &b}));
    asked().keep = {"SECOND"};
    ASSERT_EQ(ReadPath(path, Recording()), 1);
    auto points = Entities(ENT_POINT);
    ASSERT_EQ(points.size(), 1u);
    // The x of 2 identifies the point as the one of SECOND.
    EXPECT_EQ(points[0].pt.x[0], 2);

    dbinit();
    asked() = Asked();
    asked().cancel = true;
    // Cancelling is not a failure: the read returns 1 and leaves an empty database and a tree with
    // only its root.
    ASSERT_EQ(ReadPath(path, Recording()), 1);
    EXPECT_TRUE(Entities().empty());
    EXPECT_TRUE(cat4_read_state().tree->root->children.empty());
}

// Types 85 and 0 and subtype 4 of type 17 are reported, while 86 and 9 are passed over in silence.
// The text lists the types in ascending order, not in the order of the model, and names the
// subtype where it is not 0.
TEST_F(Cat4Read, UnknownTypesCountAndAreSaidIgnoredTypesAreNot)
{
    V4ModelBuilder m;
    const int set = m.set(m.master());
    m.add_entity(set, 85, 0, {});
    m.add_entity(set, 86, 0, {});
    m.add_entity(set, 0, 0, {});
    m.add_entity(set, 17, 4, {});
    m.add_entity(set, 9, 0, {});
    ASSERT_EQ(Read(m), 1);
    EXPECT_EQ(counters().unknown, 3);
    EXPECT_EQ(cat4_ShortfallText(),
              "3 entities of unknown type not imported: type 0 (1), type 17 subtype 4 (1), "
              "type 85 (1)");
}

// Placements apply from the inside out. B's point (1, 0, 0) turns to (0, 1, 0), moves to (0, 1, 5)
// inside A and ends at (10, 1, 5) in the master; A's own point goes from (2, 0, 0) to (12, 0, 0).
TEST_F(Cat4Read, DittosPlaceTheirDetailsAndNest)
{
    V4ModelBuilder m;
    // Detail B: a point at (1, 0, 0). Detail A: B turned by 90 degrees about
    // z and moved by (0, 0, 5), and a point of its own at (2, 0, 0).
    const int b = m.detail("B");
    m.point(m.set(b), {1, 0, 0});
    const int a = m.detail("A");
    const int a_set = m.set(a);
    m.point(a_set, {2, 0, 0});
    m.ditto(a_set, b, rivu::test::v4_placement_z(90, {0, 0, 5}));
    // The master shows A moved by (10, 0, 0).
    m.ditto(m.set(m.master()), a, rivu::test::v4_placement_z(0, {10, 0, 0}));
    ASSERT_EQ(Read(m), 1);
    const auto points = Entities(ENT_POINT);
    ASSERT_EQ(points.size(), 2u);
    ExpectPoint(points[0].pt.x, {12, 0, 0});
    ExpectPoint(points[1].pt.x, {10, 1, 5});
    // The flag must be down again after the nested dittos are left, since it marks entities as
    // belonging to a ditto.
    EXPECT_FALSE(cat4_read_state().in_ditto);
}

// The detail contains a ditto of itself, so only the depth limit ends the walk. The first level
// shows the point at x = 1 and each further one adds 1, so level 32 shows it at x = 32. The ditto
// that would open the next level is the one reported.
TEST_F(Cat4Read, DittoOfItselfEndsWithAReport)
{
    V4ModelBuilder m;
    const int d = m.detail("LOOP");
    const int set = m.set(d);
    m.point(set, {1, 0, 0});
    m.ditto(set, d, rivu::test::v4_placement_z(0, {1, 0, 0}));
    m.ditto(m.set(m.master()), d, v4s::Placement::identity());
    ASSERT_EQ(Read(m), 1);
    // One point per level of nesting allowed, each one further along x.
    const auto points = Entities(ENT_POINT);
    ASSERT_EQ(points.size(), 32u);
    ExpectPoint(points.back().pt.x, {32, 0, 0});
    EXPECT_EQ(cat4_ShortfallText(), "1 ditto not imported: dittos nest deeper than 32 levels");
}

// The model hides layers 0, 3 and 4, and layer 0 acts on level 255. Only level 3 receives a point,
// so the setting brings back that level alone; level 4 stays hidden in both rounds and level 5,
// which the model does not mention, stays visible.
TEST_F(Cat4Read, LayerVisibilityAndTheLevelsThatReceivedEntities)
{
    for (const int show_used : {0, 1}) {
        SCOPED_TRACE(show_used);
        dbinit();
        settings().disp_levels_with_ents = show_used;
        V4ModelBuilder m;
        m.layer_visible(3, false).layer_visible(0, false).layer_visible(4, false);
        V4Attributes on3;
        on3.layer = 3;
        m.point(m.set(m.master()), {0, 0, 0}, on3);
        ASSERT_EQ(Read(m), 1);
        EXPECT_EQ(get_level_visible(3), show_used != 0);
        EXPECT_FALSE(get_level_visible(4));
        EXPECT_FALSE(get_level_visible(255));
        EXPECT_TRUE(get_level_visible(5));
    }
}

TEST_F(Cat4Read, EntityColoursByUserSettingV4ColourAndBackground)
{
    V4ModelBuilder m;
    // The components are percentages: 100 becomes 255, and 50 becomes 127 because the half is cut
    // off.
    m.colour(1, 100, 0, 0).colour(2, 0, 0, 0).colour(3, 50, 50, 50);
    host_state().gr_back_color = 0;
    // The model open in the plug-in, as during a read.
    path = folder.File("colours.model");
    ASSERT_TRUE(m.write(path));
    char name[V4P_MODEL_NAME_SIZE] = {};
    // The colour function looks the index up in the model open in the plug-in, so the test opens
    // one itself without running a read.
    ASSERT_EQ(cat4_fn().rdinimdl(path.c_str(), name), 0);
    const struct {
        int index, type, subtype;
        bool user;
        std::uint8_t want;
    } cases[] = {
        {1, 1, 0, false, mc_Rgb2MsColor(255, 0, 0)},
        {3, 1, 0, false, mc_Rgb2MsColor(127, 127, 127)},
        // Black on a black background moves to the next colour.
        {2, 1, 0, false, static_cast<std::uint8_t>((mc_Rgb2MsColor(0, 0, 0) + 1) % 16)},
        {1, 1, 0, true, 12},
        {1, 46, 0, true, 10},
        {1, 4, 0, true, 13},
        {1, 47, 0, true, 9},
        {1, 8, 0, true, 11},
        {1, 16, 0, true, 10},
        {1, 17, 1, true, 10},
        {1, 17, 2, true, 9},
        // A type without a user colour takes its V4 colour.
        {1, 24, 0, true, mc_Rgb2MsColor(255, 0, 0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.type << "/" << c.subtype);
        settings().use_user_colors = c.user ? 1 : 0;
        EXPECT_EQ(cat4_EntityColor(0, c.index, c.type, c.subtype), c.want);
    }
    // No read runs here to close the model, so the test frees it.
    cat4_fn().freemod();
}

// Tree nodes point to the stored geometry by persistent id. Of the four visible surfaces, those at
// 0 and 2 come from the entities with an identifier and must be the ones their nodes refer to.
TEST_F(Cat4Read, FacesAndSurfacesWithAnIdentifierAreListedUnderTheirModel)
{
    V4ModelBuilder m("PART");
    const int set = m.set(m.master());
    rivu::test::V4PatchGrid grid;
    grid.patches = {rivu::test::v4_bilinear_patch({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0})};
    V4Attributes named;
    named.identifier = "SUR1";
    rivu::test::v4_param_surface(m, set, grid, named);
    rivu::test::v4_param_surface(m, set, grid);
    // Two faces on a support of their own (kept in the workspace alone).
    const int support = rivu::test::v4_param_surface(m, m.master(), grid);
    const auto square = rivu::test::v4_polygon_edges({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    V4Attributes face_name;
    face_name.identifier = "FACE1";
    rivu::test::v4_face(m, set, support, {square}, face_name);
    rivu::test::v4_face(m, set, support, {square});
    ASSERT_EQ(Read(m), 1);
    // The two surfaces, then the two faces (the faces' base is blanked).
    std::vector<ent> surfaces;
    for (const ent& e : Entities(ENT_SURFACE)) {
        // The base stored for the faces is blanked; leaving it out keeps the positions used below
        // in step with the model's own entities.
        if ((e.status & STATUS_BLANKED) == 0) surfaces.push_back(e);
    }
    ASSERT_EQ(surfaces.size(), 4u) << cat4_ShortfallText();
    EXPECT_EQ(surfaces[2].surf.type, SURF_TRIMMED);
    const auto& tree = cat4_read_state().tree;
    ASSERT_EQ(tree->root->children.size(), 1u);
    const auto& model = tree->root->children[0];
    EXPECT_EQ(model->name, "PART");
    // Only the entities with an identifier have a node.
    ASSERT_EQ(model->children.size(), 2u);
    EXPECT_EQ(model->children[0]->name, "SUR1");
    EXPECT_EQ(model->children[0]->geometry_ids,
              (std::vector<std::int32_t>{surfaces[0].persistent_id}));
    EXPECT_EQ(model->children[1]->name, "FACE1");
    EXPECT_EQ(model->children[1]->geometry_ids,
              (std::vector<std::int32_t>{surfaces[2].persistent_id}));
}

// The stop flag (raised by the surface writers when the host runs out of
// room) ends every walk after the entity that raised it; the read still
// finishes and says so.
TEST_F(Cat4Read, StopFlagEndsTheWalksAndLeavesTheDittosOut)
{
    Cat4ReadCallbacks stopping;
    // The scaling question comes before the entities are walked, which makes it a convenient place
    // to raise the flag early. The unit of 2 ensures that the question is asked.
    stopping.AskScaling = [](bool* scale, bool, int) {
        *scale = true;
        cat4_read_state().stop = true;
    };
    V4ModelBuilder m;
    m.unit(2);
    const int detail = m.detail();
    m.point(m.set(detail), {5, 5, 5});
    const int set = m.set(m.master());
    m.ditto(set, detail, v4s::Placement::identity());
    m.point(set, {1, 0, 0});
    m.point(set, {2, 0, 0});
    ASSERT_EQ(Read(m, stopping), 1);
    EXPECT_TRUE(Entities().empty());
    // The ditto comes first in the set, so it is counted before the walk sees the flag. Its detail
    // is not read and the two points after it are not reached.
    EXPECT_EQ(counters().ditos, 1);
    EXPECT_EQ(counters().points, 0);
    EXPECT_TRUE(std::filesystem::exists(cat4_read_state().error_log)) << "the summary";
    // The next read starts afresh.
    ASSERT_EQ(Read(m), 1);
    // The flag does not carry over: this read stores the two points of the set and the one seen
    // through the ditto.
    EXPECT_EQ(Entities(ENT_POINT).size(), 3u);
}

// A type 17 entity of subtype 2 counts as a solid. This one has no data at all, so the failure
// counter staying at 0 shows that a solid switched off is counted without being converted.
TEST_F(Cat4Read, SolidsSwitchedOffAreCountedNotWritten)
{
    settings().load_solids = 0;
    V4ModelBuilder m;
    m.add_entity(m.set(m.master()), 17, 2, {});
    ASSERT_EQ(Read(m), 1);
    EXPECT_EQ(counters().solids, 1);
    EXPECT_EQ(counters().failed_solids, 0);
    EXPECT_TRUE(Entities().empty());
    EXPECT_EQ(cat4_ShortfallText(), "");
}

// A refusal differs from a shortfall: Read returns 0, and the reason appears both in the read
// state and in the outcome given to callers. The database stays empty.
TEST_F(Cat4Read, AFileThatIsNoModelIsRefusedBeforeAnythingIsWritten)
{
    path = folder.File("text.model");
    WriteFile(path, "some text, not a model\n");
    EXPECT_EQ(ReadPath(path), 0);
    EXPECT_EQ(cat4_read_state().refusal, "not a CATIA V4 model or session");
    EXPECT_EQ(GetV4ReadOutcome().refusal, "not a CATIA V4 model or session");
    EXPECT_TRUE(Entities().empty());
    // No summary was written.
    EXPECT_FALSE(std::filesystem::exists(cat4_read_state().error_log));
}

}  // namespace
