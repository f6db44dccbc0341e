/*
 * Exercises the entity database through its calls for storing, reading, rewriting, walking,
 * deleting and undoing. Each test starts from a reset host state, so identifiers begin at 1 and a
 * walk meets just what the test stored. Entities are named by database pointers, while an ent is a
 * copy filled by get_ent_from_eptr: an edit to it reaches the database once rewrite_ent writes it
 * back. Walk, from the test helpers, collects the pointers that match a selection mask and a kind
 * mask.
 */
#include "platform/host/host_db.h"

#include <gtest/gtest.h>

#include <cstring>

#include "platform/host/host_eval.h"
#include "platform/host/host_state.h"
#include "tests/platform/host/host_test_util.h"

namespace rivu::host::test {
namespace {

// The host state outlives a single test. Resetting on both sides keeps a test from seeing entities
// of an earlier one and from leaving its own to the next.
class HostDbTest : public ::testing::Test {
protected:
    void SetUp() override { host_state().reset(); }
    void TearDown() override { host_state().reset(); }
};

TEST_F(HostDbTest, StoreReadRewriteDelete)
{
    db_list_ent_type* p = StorePoint(1, 2, 3, 7);
    ASSERT_NE(p, nullptr);
    ent e{};
    ASSERT_EQ(get_ent_from_eptr(p, &e), 0);
    EXPECT_EQ(e.kind, ENT_POINT);
    EXPECT_EQ(e.level, 7);
    EXPECT_EQ(e.color, 3);
    EXPECT_EQ(e.persistent_id, 1);
    EXPECT_EQ(e.sel & SEL_ALIVE, SEL_ALIVE);
    EXPECT_EQ(e.status & STATUS_ON_SCREEN, STATUS_ON_SCREEN);
    ASSERT_NE(e.screen_marker, nullptr);
    EXPECT_EQ(*e.screen_marker, 0);

    // These edits touch the copy alone. The read into a fresh record shows that the rewrite
    // carried x and the level over but ignored the 99.
    e.pt.x[0] = 10;
    e.level = 8;
    e.persistent_id = 99;  // the identifier is the host's and stays
    ASSERT_EQ(rewrite_ent(&e, 0), 0);
    ent again{};
    ASSERT_EQ(get_ent_from_eptr(p, &again), 0);
    EXPECT_EQ(again.pt.x[0], 10);
    EXPECT_EQ(again.level, 8);
    EXPECT_EQ(again.persistent_id, 1);

    EXPECT_EQ(delete_ent(p, 1, 1, 0, nullptr, 0), 0);
    // The pointer of a deleted entity may still be passed in: a read and a second delete both
    // answer -1.
    EXPECT_EQ(get_ent_from_eptr(p, &again), -1);
    EXPECT_EQ(delete_ent(p, 1, 1, 0, nullptr, 0), -1);
    EXPECT_TRUE(Walk(SEL_ALIVE, ALL_ENTITY_KINDS).empty());
}

TEST_F(HostDbTest, IdsAreNotGivenTwice)
{
    db_list_ent_type* a = StorePoint(0, 0, 0);
    delete_ent(a, 1, 1, 0, nullptr, 0);
    db_list_ent_type* b = StorePoint(0, 0, 0);
    ent e{};
    get_ent_from_eptr(b, &e);
    // The deleted point had identifier 1, and its number is not handed out again.
    EXPECT_EQ(e.persistent_id, 2);
}

TEST_F(HostDbTest, WalksFollowDatabaseOrderUnderMasks)
{
    const double a[3] = {0, 0, 0}, b[3] = {1, 0, 0};
    db_list_ent_type* p1 = StorePoint(0, 0, 0);
    db_list_ent_type* l1 = StoreLine(a, b);
    db_list_ent_type* p2 = StorePoint(1, 1, 1);
    EXPECT_EQ(Walk(SEL_ALIVE, ALL_ENTITY_KINDS), (std::vector<db_list_ent_type*>{p1, l1, p2}));
    EXPECT_EQ(Walk(SEL_ALIVE, ENT_POINT), (std::vector<db_list_ent_type*>{p1, p2}));
    // Kinds are bits and combine in a mask. No arc is stored, so the line alone matches.
    EXPECT_EQ(Walk(SEL_ALIVE, ENT_LINE | ENT_ARC), (std::vector<db_list_ent_type*>{l1}));

    ent e{};
    get_ent_from_eptr(p2, &e);
    sel_bit_turn_on(&e, SEL_SELECTED);
    rewrite_ent(&e, 0);
    EXPECT_EQ(Walk(SEL_SELECTED, ALL_ENTITY_KINDS), (std::vector<db_list_ent_type*>{p2}));
    set_clr_sel_bits(0, SEL_SELECTED, 0, 4, ALL_ENTITY_KINDS, SEL_ALIVE, 0);
    EXPECT_TRUE(Walk(SEL_SELECTED, ALL_ENTITY_KINDS).empty());

    // A cursor stays usable when the entity it stands on is deleted.
    db_list_ent_type* pos = host_state().db_start;
    db_list_ent_type* hit = nullptr;
    // The first call finds p1. With p1 deleted, the second resumes from pos and gives l1, neither
    // starting over nor ending the walk.
    ASSERT_TRUE(get_ent(&pos, &e, &hit, SEL_ALIVE, ALL_ENTITY_KINDS));
    delete_ent(hit, 1, 1, 0, nullptr, 0);
    ASSERT_TRUE(get_ent(&pos, &e, &hit, SEL_ALIVE, ALL_ENTITY_KINDS));
    EXPECT_EQ(hit, l1);
}

TEST_F(HostDbTest, TrimmedSurfaceKeepsItsDeletedBase)
{
    const double c[4][3] = {{0, 0, 0}, {2, 0, 0}, {0, 2, 0}, {2, 2, 0}};
    db_list_ent_type* base = StorePlanePatch(c);
    ASSERT_NE(base, nullptr);
    ent b{};
    ASSERT_EQ(get_ent_from_eptr(base, &b), 0);
    surf_type t = b.surf;
    double trim[10] = {0.1, 0.1, 0.9, 0.1, 0.9, 0.9, 0.1, 0.9, 0.1, 0.1};
    // Trim data is one block: five (u, v) pairs of 16 bytes, 80 in all, then 4 bytes of boundary
    // table at offset 80. The first and last pair are both (0.1, 0.1), which closes the loop.
    std::vector<uint8_t> buffer(5 * 16 + 4);
    std::memcpy(buffer.data(), trim, sizeof trim);
    const uint16_t table[2] = {0, 3};
    std::memcpy(buffer.data() + 80, table, 4);
    t.type = SURF_TRIMMED;
    t.trim = {};
    t.trim.base = base;
    t.trim.n_pts = 5;
    t.trim.n_bnd = 1;
    t.trim.trim = buffer.data();
    delete_ent(base, 1, 1, 0, nullptr, 0);  // as the import does, before storing
    db_list_ent_type* trimmed = nullptr;
    put_surf_in_db(&t, 6, 2, 0, &trimmed);
    ASSERT_NE(trimmed, nullptr) << host_last_error();

    // A plain walk no longer meets the deleted base. Passing true adds entities owned by others,
    // and there the base precedes its surface in database order.
    EXPECT_EQ(Walk(SEL_ALIVE, ALL_ENTITY_KINDS), (std::vector<db_list_ent_type*>{trimmed}));
    EXPECT_EQ(Walk(SEL_ALIVE, ALL_ENTITY_KINDS, true), (std::vector<db_list_ent_type*>{base, trimmed}));
    ent te{};
    ASSERT_EQ(get_ent_from_eptr(trimmed, &te), 0);
    double out[9];
    ASSERT_EQ(eval_surf(&te.surf, 1, 0.5, 0.5, out, 0, 0), 0);
    // The patch spans x from 0 to 2, so u = 0.5 lies at x = 1 and x grows by 2 per unit of u. Both
    // values come through the deleted base.
    EXPECT_DOUBLE_EQ(out[0], 1.0);
    EXPECT_DOUBLE_EQ(out[3], 2.0);  // d/du

    // Deleting the trimmed surface takes its base along.
    delete_ent(trimmed, 1, 1, 0, nullptr, 0);
    EXPECT_TRUE(Walk(SEL_ALIVE, ALL_ENTITY_KINDS, true).empty());
}

TEST_F(HostDbTest, RefusesBadRecords)
{
    struct Case {
        const char* name;
        void (*make)(ent*);
    };
    const Case cases[] = {
        {"unknown kind", [](ent* e) { e->kind = 3; }},
        {"NURBS knot count", [](ent* e) {
             // Three poles of degree 2 need 3 + 2 + 1 = 6 knots, so 5 cannot be right.
             e->kind = ENT_NURBS;
             e->nb.n_poles = 3;
             e->nb.degree = 2;
             e->nb.n_knots = 5;
             e->nb.dim = 3;
         }},
        {"spline without data", [](ent* e) {
             e->kind = ENT_SPLINE;
             e->sp.n_segs = 2;
             e->sp.order = 4;
             e->sp.dim = 3;
         }},
        {"trimmed surface without base", [](ent* e) {
             e->kind = ENT_SURFACE;
             e->surf.type = SURF_TRIMMED;
             e->surf.trim.n_pts = 1;
             e->surf.trim.n_bnd = 1;
             // Static, so the buffer outlives the lambda. Its 20 bytes hold one point (16) and one
             // boundary entry (4), which leaves the base as the missing part.
             static uint8_t buf[20];
             e->surf.trim.trim = buf;
         }},
    };
    for (const Case& c : cases) {
        ent e{};
        zero_ent(e);
        c.make(&e);
        db_list_ent_type* out = nullptr;
        // Starts as true, so the expectation shows that store_ent itself cleared it.
        bool ok = true;
        store_ent(&e, &out, STATUS_VISIBLE, 1, 1, nullptr, &ok);
        EXPECT_FALSE(ok) << c.name;
        EXPECT_EQ(out, nullptr) << c.name;
        EXPECT_FALSE(host_last_error().empty()) << c.name;
    }
    EXPECT_TRUE(Walk(SEL_ALIVE, ALL_ENTITY_KINDS).empty());
}

TEST_F(HostDbTest, UndoPutsTheDatabaseBack)
{
    db_list_ent_type* keep = StorePoint(1, 1, 1);
    UndoTransStart();
    ent e{};
    get_ent_from_eptr(keep, &e);
    e.color = 12;
    rewrite_ent(&e, 0);
    db_list_ent_type* added = StorePoint(2, 2, 2);
    // Terminating takes back both the rewrite and the new point, so the color returns to 3. The
    // commit further down keeps its point.
    UndoTransTerminate();
    EXPECT_EQ(Walk(SEL_ALIVE, ALL_ENTITY_KINDS), (std::vector<db_list_ent_type*>{keep}));
    get_ent_from_eptr(keep, &e);
    EXPECT_EQ(e.color, 3);
    EXPECT_EQ(get_ent_from_eptr(added, &e), -1);

    UndoTransStart();
    StorePoint(3, 3, 3);
    UndoTransCommit();
    EXPECT_EQ(Walk(SEL_ALIVE, ALL_ENTITY_KINDS).size(), 2u);
}

TEST_F(HostDbTest, InUseEntityLosesOneUseOnDelete)
{
    db_list_ent_type* p = StorePoint(0, 0, 0);
    ent e{};
    get_ent_from_eptr(p, &e);
    e.use_count = 1;
    rewrite_ent(&e, 0);
    // With a use count of 1 this delete just lowers the count to 0 and the entity stays readable.
    // The next one finds 0 and removes it.
    delete_ent(p, 1, 1, 0, nullptr, 0);
    ASSERT_EQ(get_ent_from_eptr(p, &e), 0);
    EXPECT_EQ(e.use_count, 0);
    delete_ent(p, 1, 1, 0, nullptr, 0);
    EXPECT_EQ(get_ent_from_eptr(p, &e), -1);
}

}  // namespace
}  // namespace rivu::host::test
