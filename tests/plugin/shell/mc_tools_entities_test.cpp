/*
 * Exercises the mc_ helpers that create, find, hide and select entities, and checks their results
 * through the host's own calls. The usual path is to create an entity, copy it out with
 * get_ent_from_eptr and compare fields of that copy. The copy is a snapshot, so tests read it
 * again after a call that writes to the database. Database, levels and identifiers are
 * process-wide state, which is why the fixture resets both state objects around each test.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/host/host_db.h"
#include "platform/host/host_eval.h"
#include "platform/host/host_levels.h"
#include "platform/host/host_state.h"
#include "plugin/shell/mc_tools.h"
#include "plugin/shell/mc_tools_state.h"

namespace {

class McToolsEntities : public ::testing::Test {
protected:
    void SetUp() override
    {
        host_state().reset();
        mc_tools_state().reset();
    }
    void TearDown() override { SetUp(); }
};

TEST_F(McToolsEntities, CreatesPointsLinesCirclesAndNotes)
{
    // The segment a to near is 0.00005 long, which the line helper refuses as too short; a to b
    // has length 5.
    const double a[3] = {0, 0, 0}, b[3] = {3, 4, 0}, near[3] = {0.00005, 0, 0};
    host_state().main_level = 12;
    // Level -1 stands for the current main level, so the line lands on 12.
    db_list_ent_type* line = mc_CreateLine(a, b, 4, -1, false);
    ASSERT_NE(line, nullptr);
    ent e;
    get_ent_from_eptr(line, &e);
    EXPECT_EQ(e.level, 12);
    EXPECT_EQ(mc_CreateLine(a, near, 4, 1, false), nullptr);

    db_list_ent_type* p = mc_CreatePoint(b, 2, 3, true);
    get_ent_from_eptr(p, &e);
    EXPECT_EQ(e.status & STATUS_BLANKED, STATUS_BLANKED);

    // The normal points down, so the test measures distance from the centre instead of expecting a
    // given point at parameter 0.25: whichever way the arc runs, the point must be 5 from (1, 2)
    // at height 3.
    const double c[3] = {1, 2, 3}, n[3] = {0, 0, -1};
    db_list_ent_type* circle = mc_CreateCircle(c, n, 5, 7, 2, false);
    ASSERT_NE(circle, nullptr);
    get_ent_from_eptr(circle, &e);
    double q[3];
    ASSERT_EQ(eval_curve(&e, 0.25, 0, q), 0);
    EXPECT_NEAR(std::hypot(q[0] - 1, q[1] - 2), 5, 1e-9);
    EXPECT_NEAR(q[2], 3, 1e-9);
    // Equal end points in x go with a full turn, where the arc ends where it began.
    EXPECT_NEAR(e.arc.ep1[0], e.arc.ep2[0], 1e-9);
    const double zero[3] = {0, 0, 0};
    EXPECT_EQ(mc_CreateCircle(c, zero, 5, 7, 2, false), nullptr);

    EXPECT_EQ(mc_CreateNote("Hole 10", c, 1, 3, 2, 1, 0.0), 0);
    EXPECT_EQ(mc_CreateNote(nullptr, c, 1, 3, 2, 1, 0.0), -1);
}

TEST_F(McToolsEntities, ThreePointCircle)
{
    const double p1[3] = {1, 0, 0}, p2[3] = {0, 1, 0}, p3[3] = {-1, 0, 0};
    double c[3], n[3], r = 0;
    ASSERT_TRUE(mc_3PtsToCircle(p1, p2, p3, c, n, &r));
    EXPECT_NEAR(r, 1, 1e-12);
    EXPECT_NEAR(c[0], 0, 1e-12);
    EXPECT_NEAR(c[1], 0, 1e-12);
    // Either sense of the normal is accepted, hence the absolute value.
    EXPECT_NEAR(std::fabs(n[2]), 1, 1e-12);
    // Collinear and coincident points have no circle.
    const double q3[3] = {2, -1, 0}, same[3] = {1, 0, 0};
    EXPECT_FALSE(mc_3PtsToCircle(p1, p2, q3, c, n, &r));
    EXPECT_FALSE(mc_3PtsToCircle(p1, same, p3, c, n, &r));
}

TEST_F(McToolsEntities, UniformKnotsEndAtTheLastSpan)
{
    std::vector<double> knots;
    int count = 0;
    // Order 4 with 6 points gives 4 + 6 = 10 knots: four at each end and the two inner values 1
    // and 2, so the domain ends at 3.
    mc_GetUniformKnots(knots, &count, 4, 6);
    EXPECT_EQ(knots, (std::vector<double>{0, 0, 0, 0, 1, 2, 3, 3, 3, 3}));
    EXPECT_EQ(count, 10);
    double s = -1, e = -1;
    mc_GetKnotsDomain(&s, &e, knots.data(), count, 4);
    EXPECT_EQ(s, 0);
    EXPECT_EQ(e, 3);
    // u then v in one vector, as the surface import builds them.
    mc_GetUniformKnots(knots, &count, 2, 2);
    EXPECT_EQ(std::vector<double>(knots.begin() + 10, knots.end()), (std::vector<double>{0, 0, 1, 1}));
}

TEST_F(McToolsEntities, VisibilityAndIdentifiers)
{
    const double a[3] = {0, 0, 0};
    db_list_ent_type* p = mc_CreatePoint(a, 1, 1, false);
    ent e;
    get_ent_from_eptr(p, &e);
    // A nonzero argument blanks and 0 shows; the mask checks that exactly one of the two bits is
    // set each time.
    mc_UpdateEntityVisibility(&e, 1);
    EXPECT_EQ(e.status & (STATUS_VISIBLE | STATUS_BLANKED), STATUS_BLANKED);
    mc_UpdateEntityVisibility(&e, 0);
    EXPECT_EQ(e.status & (STATUS_VISIBLE | STATUS_BLANKED), STATUS_VISIBLE);

    get_ent_from_eptr(p, &e);
    EXPECT_TRUE(mc_GetEntityScreenVisibility(&e));
    mc_ChangeEntityScreenVisibility(&e, false);
    // The change is written to the database, so a fresh copy must show it, marker included.
    get_ent_from_eptr(p, &e);
    EXPECT_FALSE(mc_GetEntityScreenVisibility(&e));
    EXPECT_EQ(*e.screen_marker, 1);
    mc_ChangeEntityScreenVisibility(&e, true);
    get_ent_from_eptr(p, &e);
    EXPECT_TRUE(mc_GetEntityScreenVisibility(&e));

    EXPECT_EQ(mc_GetEntityId(p), 1);
    EXPECT_EQ(mc_FindEntityById(1, false), p);
    // With true the lookup uses the index as it stands; with false it may rebuild it, so the order
    // of the next two checks matters.
    db_list_ent_type* later = mc_CreatePoint(a, 1, 1, false);
    EXPECT_EQ(mc_FindEntityById(2, true), nullptr);  // not indexed yet
    EXPECT_EQ(mc_FindEntityById(2, false), later);   // one rebuild finds it
    EXPECT_EQ(mc_FindEntityById(77, false), nullptr);
    delete_ent(p, 1, 1, 0, nullptr, 0);
    EXPECT_EQ(mc_GetEntityId(p), -1);
    EXPECT_EQ(mc_FindEntityById(1, false), nullptr);
}

TEST_F(McToolsEntities, LevelsAndEmptiness)
{
    EXPECT_TRUE(mc_IsDataBaseEmpty());
    const double a[3] = {0, 0, 0};
    for (int level : {1, 2, 4}) mc_CreatePoint(a, 1, level, false);
    EXPECT_FALSE(mc_IsDataBaseEmpty());
    // Levels 1, 2 and 4 are in use, so the search from 1 stops at the gap 3.
    EXPECT_EQ(mc_FindNextEmptyLevel(1), 3);
    EXPECT_EQ(mc_FindNextEmptyLevel(4), 5);
    mc_CreatePoint(a, 1, 1000, false);
    EXPECT_EQ(mc_FindNextEmptyLevel(1000), 1001);
    host_state().main_level = 9;
    // A start of 5000 yields no level of its own, and the main level is returned instead.
    EXPECT_EQ(mc_FindNextEmptyLevel(5000), 9);
    mc_SetLevelVisible(4, 0);
    EXPECT_FALSE(get_level_visible(4));
}

TEST_F(McToolsEntities, SelectionAndCursor)
{
    const double a[3] = {0, 0, 0};
    db_list_ent_type* p = mc_CreatePoint(a, 1, 1, false);
    db_list_ent_type* q = mc_CreatePoint(a, 1, 1, false);
    ent e;
    get_ent_from_eptr(q, &e);
    // The bit is set in the copy e; rewrite_ent is what carries it into the database, where
    // mc_GetSelection looks.
    sel_bit_turn_on(&e, SEL_SELECTED);
    rewrite_ent(&e, 0);
    std::vector<db_list_ent_type*> sel = {p};
    mc_GetSelection(sel);  // appended, not emptied first
    EXPECT_EQ(sel, (std::vector<db_list_ent_type*>{p, q}));
    mc_ClearSelection();
    sel.clear();
    mc_GetSelection(sel);
    EXPECT_TRUE(sel.empty());
    CEntityCursor cursor;
    int n = 0;
    while (cursor.Next()) ++n;
    EXPECT_EQ(n, 2);
}

TEST_F(McToolsEntities, SolidInfosAndLengths)
{
    SetMetric(false);
    CLengthMM len(25.4);
    EXPECT_DOUBLE_EQ(len.GetHostUnits(), 1.0);
    len.SetHostUnits(2.0);
    EXPECT_DOUBLE_EQ(len.mm(), 50.8);
    // The length is held in millimetres and converted when read, so the same object gives 50.8
    // once the host is metric.
    SetMetric(true);
    EXPECT_DOUBLE_EQ(len.GetHostUnits(), 50.8);

    ent s;
    zero_ent(s);
    s.kind = ENT_SOLID;
    db_list_ent_type* solid = nullptr;
    bool ok = false;
    store_ent(&s, &solid, STATUS_VISIBLE, 1, 1, nullptr, &ok);
    ASSERT_TRUE(ok);
    // 80 characters exceed the name field: the first 63 are kept, still terminated so that they
    // read back as a string.
    const std::string long_name(80, 'x');
    mc_UpdateSolidInfos(solid, 9, 33, true, long_name.c_str());
    get_ent_from_eptr(solid, &s);
    EXPECT_EQ(s.color, 9);
    EXPECT_EQ(s.level, 33);
    EXPECT_EQ(s.status & STATUS_BLANKED, STATUS_BLANKED);
    EXPECT_EQ(std::string(s.sld.name), long_name.substr(0, 63));
}

}  // namespace
