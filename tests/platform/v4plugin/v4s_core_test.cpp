// The stand-in's core functions, called directly: files and sessions, the
// walks, attributes, colours, the comment, blocks under dittos, composite
// curves, 3D texts and the release of blocks.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "platform/v4plugin/v4p_api_core.h"
#include "platform/v4plugin/v4s_model.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/v4_model_builder.h"

using rivu::test::V4Attributes;
using rivu::test::V4ModelBuilder;
using rivu::test::V4Point;

namespace {

// Each test starts from an empty v4s::state(), since the API functions take no handle and act on
// whatever model or session was last opened in this process. Tests build a model, open it through
// Open, then call the API; Walk and Block turn its step-by-step calls into vectors that can be
// compared in one line.
class V4sCore : public ::testing::Test {
protected:
    // A model or a current ditto left by an earlier test would otherwise be served here, and tests
    // such as NothingIsServedWithoutAModel depend on finding none.
    void SetUp() override { v4s::state().reset(); }
    void TearDown() override
    {
        // Checked before the reset, so the count is still the one the test left. rden3Dtx raises
        // it and odxfree lowers it, so a test that reads texts must release every array it
        // received.
        EXPECT_EQ(v4s::state().live_blocks, 0u) << "blocks not released";
        v4s::state().reset();
    }

    // Writes the model and opens it as rdinimdl does.
    void Open(const V4ModelBuilder& b)
    {
        const std::string path = folder_.File("m.model");
        // A fatal failure in a helper leaves only that helper. The test body goes on, and its own
        // calls then fail for want of an open model.
        ASSERT_TRUE(b.write(path));
        char name[V4P_MODEL_NAME_SIZE] = {};
        ASSERT_EQ(rdinimdl(path.c_str(), name), 0);
        // The expected name is cut in the same way as the returned one, leaving room for the
        // terminator, so this check also holds for names longer than the buffer.
        EXPECT_EQ(std::string(name), b.model().name.substr(0, V4P_MODEL_NAME_SIZE - 1));
    }

    // Follows a walk to its end: the first call passes 0 as the previous item, each later call
    // passes the item just returned, and an item of 0 ends the walk. A refused step adds -1, which
    // is no valid id, so a walk that breaks off cannot equal an expected list.
    static std::vector<int> Walk(int (*next)(int, int, int*), int container)
    {
        std::vector<int> items;
        int item = 0;
        // Bounds a walk that circles back on itself. It then fails the comparison with 1000 items
        // instead of hanging the test run.
        for (int guard = 0; guard < 1000; ++guard) {
            // The same variable is the previous item, passed by value, and the output, passed by
            // address; the old value is copied before the callee can overwrite it.
            if (next(container, item, &item) != 0) {
                items.push_back(-1);
                break;
            }
            if (item <= 0) break;
            items.push_back(item);
        }
        return items;
    }

    // Asks for the length first, because rdmatblk is given no buffer size and the caller must
    // provide the room. The values are those seen through the dittos current at the time of the
    // call, so the same entity can give different results. A refused length leaves n at 0 and the
    // vector empty.
    static std::vector<double> Block(int entity)
    {
        int n = 0;
        EXPECT_EQ(rdmatlen(entity, &n), 0);
        std::vector<double> block(static_cast<std::size_t>(n));
        EXPECT_EQ(rdmatblk(entity, block.data()), 0);
        return block;
    }

    // As a member it is destroyed with the fixture, after TearDown, so it outlives every API call
    // that a test makes on its files.
    ScratchFolder folder_;
};

// Takes a pointer to at least three doubles. The tolerance is needed because a quarter turn worked
// out with sine and cosine can leave about 6e-17 where 0 is expected. Passing Block(p).data()
// directly is valid, as the temporary vector lives until the full call ends.
void ExpectNear3(const double* got, const V4Point& want)
{
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(got[i], want[i], 1e-12) << "coordinate " << i;
}

// Runs both checks and a real open on the same paths, so that ckV4mdl and rdinimdl must agree on
// what a model file is. A session passes the session check alone.
TEST_F(V4sCore, ChecksTellModelsFromSessionsAndRefuseTheRest)
{
    V4ModelBuilder a("A"), b("B");
    const std::string model = folder_.File("a.model");
    const std::string session = folder_.File("s.session");
    ASSERT_TRUE(a.write(model));
    ASSERT_TRUE(rivu::test::write_v4_session(session, {&a, &b}));
    std::string garbled = a.text();
    // Half the text has lost at least the closing end line, so the model is incomplete however its
    // first lines look.
    garbled.resize(garbled.size() / 2);
    struct Case {
        std::string path;
        bool model;
        bool session;
    };
    // Write creates the file and returns its path, while File only gives a path, which is how the
    // last case gets a file that does not exist.
    const Case cases[] = {
        {model, true, false},
        {session, false, true},
        {folder_.Write("g.model", garbled), false, false},
        {folder_.Write("t.txt", "just text\n"), false, false},
        {folder_.Write("e.model", ""), false, false},
        {folder_.File("missing.model"), false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(ckV4mdl(c.path.c_str()) == 0, c.model);
        EXPECT_EQ(exp_chk_file(c.path.c_str()) == 0, c.session);
        char name[V4P_MODEL_NAME_SIZE];
        EXPECT_EQ(rdinimdl(c.path.c_str(), name) == 0, c.model);
        // Called after refused opens as well, so that the next case never starts with the model of
        // the previous one.
        freemod();
    }
    EXPECT_NE(ckV4mdl(nullptr), 0);
    EXPECT_NE(exp_chk_file(nullptr), 0);
}

// Uses a different value for each tolerance and each colour part, so outputs returned in the wrong
// order would show.
TEST_F(V4sCore, ModelValuesComeBack)
{
    V4ModelBuilder b("M");
    b.unit(25.4).tolerances({1, 2, 3, 4, 5}).comment("hello").layer_visible(4, false);
    b.colour(12, 100, 50, 25);
    Open(b);
    double unit = 0;
    ASSERT_EQ(rdmoduni(&unit), 0);
    EXPECT_EQ(unit, 25.4);
    double t[5] = {};
    ASSERT_EQ(rdmodtol(&t[0], &t[1], &t[2], &t[3], &t[4]), 0);
    EXPECT_EQ(std::vector<double>(t, t + 5), (std::vector<double>{1, 2, 3, 4, 5}));
    // Layers run from 0 to 254. Layer 4 was hidden and gives 0, layers the builder was not told
    // about are visible and give 1, and 255 and -1 give a negative result rather than "hidden".
    EXPECT_EQ(rdlayvis(4), 0);
    EXPECT_EQ(rdlayvis(0), 1);
    EXPECT_EQ(rdlayvis(254), 1);
    EXPECT_LT(rdlayvis(255), 0);
    EXPECT_LT(rdlayvis(-1), 0);
    int n = 0;
    ASSERT_EQ(rdnumcom(&n), 0);
    ASSERT_EQ(n, 5);
    char comment[8];
    // The filler shows how far rdmodcom writes: five characters for "hello", with index 5 still
    // '#'. A caller must therefore take the length from rdnumcom.
    std::memset(comment, '#', sizeof comment);
    ASSERT_EQ(rdmodcom(comment), 0);
    EXPECT_EQ(std::string(comment, 6), "hello#");  // no terminator written
    double r = -1, g = -1, bl = -1;
    ASSERT_EQ(rdcolrgb(12, &r, &g, &bl), 0);
    EXPECT_EQ(r, 100);
    EXPECT_EQ(g, 50);
    EXPECT_EQ(bl, 25);
    // An index without a definition in the model is refused; no default colour is made up for it.
    EXPECT_LT(rdcolrgb(13, &r, &g, &bl), 0);
}

// SetUp leaves the state empty and no file is opened here. The output pointers are all valid, so a
// refusal cannot be put down to a null argument.
TEST_F(V4sCore, NothingIsServedWithoutAModel)
{
    double d = 0;
    int i = 0;
    char text[V4P_IDENTIFIER_SIZE];
    EXPECT_LT(rdmoduni(&d), 0);
    EXPECT_LT(rdmodtol(&d, &d, &d, &d, &d), 0);
    EXPECT_LT(rdlayvis(1), 0);
    EXPECT_LT(rdnumcom(&i), 0);
    EXPECT_LT(rdmstwsp(&i), 0);
    EXPECT_LT(rdwspset(1, 0, &i), 0);
    EXPECT_LT(rdentype(1, &i, &i), 0);
    EXPECT_LT(rdidentf(1, &i, text), 0);
    EXPECT_LT(rdmatlen(1, &i), 0);
    EXPECT_LT(rdrm3Ddi(), 0);
    EXPECT_LT(exp_model_list(text), 0);
    EXPECT_LT(exp_cur_model("X"), 0);
    EXPECT_LT(exp_read_model(), 0);
}

// The points are added to S1, S2 and S1 in turn, so that grouping by set and order of creation
// differ: the walk of S1 gives p1, p3, while the walk of the workspace gives loose, p1, p2, p3.
TEST_F(V4sCore, WalksFollowWorkspacesSetsAndEntitiesInOrder)
{
    V4ModelBuilder b;
    const int s1 = b.set(b.master(), "S1");
    const int s2 = b.set(b.master(), "S2");
    const int loose = b.point(b.master(), {0, 0, 0});
    const int p1 = b.point(s1, {1, 0, 0});
    const int p2 = b.point(s2, {2, 0, 0});
    const int p3 = b.point(s1, {3, 0, 0});
    const int detail = b.detail();
    const int s3 = b.set(detail);
    const int p4 = b.point(s3, {4, 0, 0});
    const int empty = b.set(b.master(), "EMPTY");
    Open(b);
    int master = 0;
    ASSERT_EQ(rdmstwsp(&master), 0);
    EXPECT_EQ(master, b.master());
    EXPECT_EQ(Walk(rdwspset, master), (std::vector<int>{s1, s2, empty}));
    EXPECT_EQ(Walk(rdsetent, s1), (std::vector<int>{p1, p3}));
    EXPECT_EQ(Walk(rdsetent, s2), (std::vector<int>{p2}));
    // An empty set is not an error: the first step succeeds with item 0, so no -1 appears in the
    // list.
    EXPECT_EQ(Walk(rdsetent, empty), (std::vector<int>{}));
    // The workspace walk covers loose entities and those in sets alike, but not p4, which belongs
    // to the detail's own workspace.
    EXPECT_EQ(Walk(rdwspent, master), (std::vector<int>{loose, p1, p2, p3}));
    EXPECT_EQ(Walk(rdwspset, detail), (std::vector<int>{s3}));
    EXPECT_EQ(Walk(rdwspent, detail), (std::vector<int>{p4}));

    // Steps from any previous item, in any order, and walks of one list
    // inside a walk of the same list.
    const std::pair<int, int> steps[] = {{p2, p3}, {loose, p1}, {p3, 0}, {p1, p2}, {0, loose}};
    for (const auto& [previous, next] : steps) {
        // Starts at -1 because 0 is a real answer here: it is what follows p3, the last entity.
        int got = -1;
        ASSERT_EQ(rdwspent(master, previous, &got), 0);
        EXPECT_EQ(got, next) << "after " << previous;
    }
    int outer = 0;
    std::vector<int> seen;
    // The inner walk runs to its end between two outer steps. A cursor kept inside the API would
    // be left at the end and stop the outer walk after one item; the previous id has to be the
    // only position.
    while (rdwspent(master, outer, &outer) == 0 && outer > 0) {
        seen.push_back(outer);
        EXPECT_EQ(Walk(rdwspent, master), (std::vector<int>{loose, p1, p2, p3}));
    }
    EXPECT_EQ(seen, (std::vector<int>{loose, p1, p2, p3}));
}

// Ids are shared by workspaces, sets and entities, so an id can exist and still be of the wrong
// kind. Both that and unknown ids must be refused.
TEST_F(V4sCore, UnknownAndWrongKindIdsAreRefused)
{
    V4ModelBuilder b;
    const int s = b.set(b.master());
    const int p = b.point(s, {0, 0, 0});
    const int other = b.set(b.master());
    Open(b);
    // A marker value that no call should replace; it is checked once after all the cases.
    int out = 12345;
    int out2 = 0;
    // The calls run while this array is being built, in the order listed, and share one output.
    // When the loop starts they have all returned, and only their results are left to check.
    const std::pair<const char*, int> cases[] = {
        {"sets of a set", rdwspset(s, 0, &out)},
        {"sets of an entity", rdwspset(p, 0, &out)},
        {"sets of nothing", rdwspset(999, 0, &out)},
        {"entities of a workspace as set", rdsetent(b.master(), 0, &out)},
        {"entities of a workspace given an entity", rdwspent(p, 0, &out)},
        {"previous not in the set", rdsetent(other, p, &out)},
        {"previous not an entity", rdsetent(s, 999, &out)},
        {"type of a set", rdentype(s, &out, &out2)},
        {"type of nothing", rdentype(-3, &out, &out2)},
        {"elements of a point", rdccvent(p, 0, &out)},
        {"attributes in an unknown workspace",
         rdentatt(999, 0, 0, p, &out, &out, &out, &out, &out, &out)},
        {"attributes in an unknown set",
         rdentatt(b.master(), 999, 0, p, &out, &out, &out, &out, &out, &out)},
        {"attributes of a workspace", rdentattr(b.master(), &out, &out, &out)},
        {"block length of a set", rdmatlen(s, &out)},
        {"detail of a point", rdditpar(b.master(), s, p, &out)},
        {"ditto current of a point", rdmkcurd(b.master(), s, p)},
        {"null out pointer", rdentype(p, nullptr, &out2)},
        {"null walk out pointer", rdsetent(s, 0, nullptr)},
    };
    for (const auto& [name, result] : cases) EXPECT_LT(result, 0) << name;
    EXPECT_EQ(out, 12345) << "a refusal wrote its output";
}

// The attributes are given as show, colour, layer, line style and identifier, so p is hidden, has
// colour 9, layer 17 and style 5.
TEST_F(V4sCore, EntityAttributesAndIdentifier)
{
    V4ModelBuilder b;
    const int s = b.set(b.master());
    const int p = b.point(s, {0, 0, 0}, V4Attributes{0, 9, 17, 5, "CORNER"});
    const int q = b.point(s, {0, 0, 0});
    const int longname = b.point(s, {0, 0, 0}, V4Attributes{1, 0, 0, 0, std::string(80, 'n')});
    Open(b);
    int type = 0, subtype = -1;
    ASSERT_EQ(rdentype(p, &type, &subtype), 0);
    EXPECT_EQ(type, 1);
    EXPECT_EQ(subtype, 0);
    int show = -1, a = -1, colour = -1, c = -1, style = -1, layer = -1;
    ASSERT_EQ(rdentatt(b.master(), s, 0, p, &show, &a, &colour, &c, &style, &layer), 0);
    EXPECT_EQ(show, 0);
    EXPECT_EQ(colour, 9);
    EXPECT_EQ(layer, 17);
    EXPECT_EQ(style, 5);
    // Cleared so that the values left by rdentatt cannot pass for those of rdentattr.
    show = colour = layer = -1;
    ASSERT_EQ(rdentattr(p, &show, &colour, &layer), 0);
    EXPECT_EQ(show, 0);
    EXPECT_EQ(colour, 9);
    EXPECT_EQ(layer, 17);

    char name[V4P_IDENTIFIER_SIZE];
    int length = -1;
    ASSERT_EQ(rdidentf(p, &length, name), 0);
    EXPECT_EQ(length, 6);
    EXPECT_STREQ(name, "CORNER");
    // An entity without an identifier is a success with length 0 and an empty string, not a
    // refusal.
    ASSERT_EQ(rdidentf(q, &length, name), 0);
    EXPECT_EQ(length, 0);
    EXPECT_STREQ(name, "");
    ASSERT_EQ(rdidentf(longname, &length, name), 0);
    // The length counts characters without the terminator, so this identifier needs a buffer of at
    // least 81.
    EXPECT_EQ(length, 80);
    EXPECT_EQ(std::string(name), std::string(80, 'n'));
}

// Shows the order a session needs: exp_open_file, exp_cur_model to choose by name, exp_read_model
// to load, and only then the rd functions. The three units differ, so the unit alone tells which
// model is being served.
TEST_F(V4sCore, SessionServesTheChosenModel)
{
    V4ModelBuilder a("ALPHA"), b("BETA"), c("GAMMA");
    a.unit(1);
    b.unit(25.4);
    c.unit(1000);
    const std::string path = folder_.File("s.session");
    ASSERT_TRUE(rivu::test::write_v4_session(path, {&a, &b, &c}));
    int count = 0;
    ASSERT_EQ(exp_open_file(path.c_str(), &count), 0);
    ASSERT_EQ(count, 3);
    // The caller provides one slot of fixed size for each model counted by exp_open_file. With the
    // filler, a name written without its terminator would fail the string comparison.
    std::vector<char> list(3 * V4P_MODEL_SLOT_SIZE, '#');
    ASSERT_EQ(exp_model_list(list.data()), 0);
    EXPECT_STREQ(&list[0], "ALPHA");
    EXPECT_STREQ(&list[V4P_MODEL_SLOT_SIZE], "BETA");
    EXPECT_STREQ(&list[2 * V4P_MODEL_SLOT_SIZE], "GAMMA");

    ASSERT_EQ(exp_cur_model("BETA"), 0);
    ASSERT_EQ(exp_read_model(), 0);
    double unit = 0;
    ASSERT_EQ(rdmoduni(&unit), 0);
    EXPECT_EQ(unit, 25.4);
    // Frees the model but keeps the session open, which is why GAMMA can still be chosen below
    // without opening the file again.
    ASSERT_EQ(exp_free_model(), 0);
    EXPECT_LT(rdmoduni(&unit), 0);

    EXPECT_LT(exp_cur_model("DELTA"), 0);
    ASSERT_EQ(exp_cur_model("GAMMA"), 0);
    ASSERT_EQ(exp_read_model(), 0);
    ASSERT_EQ(rdmoduni(&unit), 0);
    EXPECT_EQ(unit, 1000);
    exp_free_model();
    ASSERT_EQ(exp_cln_env(), 0);
    // ALPHA was a valid choice until exp_cln_env closed the session.
    EXPECT_LT(exp_cur_model("ALPHA"), 0);

    // A model file is not a session, nor a session a model file.
    const std::string model = folder_.File("a.model");
    ASSERT_TRUE(a.write(model));
    EXPECT_LT(exp_open_file(model.c_str(), &count), 0);
    char name[V4P_MODEL_NAME_SIZE];
    EXPECT_LT(rdinimdl(path.c_str(), name), 0);
}

// The buffer has eight characters beyond the size the API promises to respect. The first of them
// must still be '#', which shows that the cut name and its terminator stayed inside.
TEST_F(V4sCore, LongModelNamesAreCutToTheCallersBuffer)
{
    const std::string long_name(80, 'L');
    V4ModelBuilder b(long_name);
    const std::string path = folder_.File("l.model");
    ASSERT_TRUE(b.write(path));
    char name[V4P_MODEL_NAME_SIZE + 8];
    std::memset(name, '#', sizeof name);
    ASSERT_EQ(rdinimdl(path.c_str(), name), 0);
    EXPECT_EQ(std::string(name), long_name.substr(0, V4P_MODEL_NAME_SIZE - 1));
    EXPECT_EQ(name[V4P_MODEL_NAME_SIZE], '#');
}

// The buffer is twice as long as the block of the point, so a copy running past the three stored
// values would overwrite a -7.
TEST_F(V4sCore, BlockIsCopiedWithinItsLength)
{
    V4ModelBuilder b;
    const int p = b.point(b.master(), {1, 2, 3});
    // An entity with no block data. Its length is 0 and copying it succeeds, so callers need no
    // special case for it.
    const int bare = b.add_entity(b.master(), 99, 0, {});
    Open(b);
    std::vector<double> buffer(6, -7.0);
    int n = 0;
    ASSERT_EQ(rdmatlen(p, &n), 0);
    ASSERT_EQ(n, 3);
    ASSERT_EQ(rdmatblk(p, buffer.data()), 0);
    EXPECT_EQ(buffer, (std::vector<double>{1, 2, 3, -7, -7, -7}));
    ASSERT_EQ(rdmatlen(bare, &n), 0);
    EXPECT_EQ(n, 0);
    ASSERT_EQ(rdmatblk(bare, buffer.data()), 0);
    EXPECT_EQ(buffer[0], 1);  // nothing written
}

// Dittos: a detail seen through one ditto, and through a ditto of a detail
// that holds that ditto, with hand-worked placements.
TEST_F(V4sCore, DittoPlacementMovesWhatIsReturnedAndNests)
{
    V4ModelBuilder b;
    const int inner_detail = b.detail("INNER");
    const int iset = b.set(inner_detail);
    const int p = b.point(iset, {1, 0, 0});
    // Direction and point are stored with the same numbers, so any difference between them after
    // the placement comes from how they are treated. In the block the limits 0 and 2 come first,
    // then the direction at 2, then the point at 5.
    const int line = b.line_block(iset, 0, 2, {1, 0, 0}, {1, 0, 0});
    const int axes = b.axis_system(iset, {1, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1});
    b.text3d(p, "T", {1, 0, 0});
    const int outer_detail = b.detail("OUTER");
    const int oset = b.set(outer_detail);
    // Inner ditto: turn 90 degrees about z, then move by (10, 0, 0).
    const int inner = b.ditto(oset, inner_detail, rivu::test::v4_placement_z(90, {10, 0, 0}));
    const int mset = b.set(b.master());
    // Outer ditto: move by (0, 0, 5).
    const int outer = b.ditto(mset, outer_detail, rivu::test::v4_placement_z(0, {0, 0, 5}));
    Open(b);

    int detail = 0;
    // Asking which detail a ditto shows does not make the ditto current: the point read next is
    // still as stored.
    ASSERT_EQ(rdditpar(b.master(), mset, outer, &detail), 0);
    EXPECT_EQ(detail, outer_detail);

    ExpectNear3(Block(p).data(), {1, 0, 0});  // outside any ditto: as stored

    // From here the placement applies to whatever entity is read, even though p is not directly in
    // the outer detail. The outer ditto must be made current before the inner one, as the latest
    // placement acts first and the earlier ones on its result.
    ASSERT_EQ(rdmkcurd(b.master(), mset, outer), 0);
    ExpectNear3(Block(p).data(), {1, 0, 5});
    ASSERT_EQ(rdditpar(outer_detail, oset, inner, &detail), 0);
    EXPECT_EQ(detail, inner_detail);
    ASSERT_EQ(rdmkcurd(outer_detail, oset, inner), 0);
    // (1, 0, 0) turned to (0, 1, 0), moved to (10, 1, 0), then to (10, 1, 5).
    ExpectNear3(Block(p).data(), {10, 1, 5});
    const std::vector<double> l = Block(line);
    ASSERT_EQ(l.size(), 8u);
    EXPECT_EQ(l[0], 0);
    EXPECT_EQ(l[1], 2);
    ExpectNear3(&l[2], {0, 1, 0});  // a direction turns, it does not move
    ExpectNear3(&l[5], {10, 1, 5});
    // The block holds the three axis directions and then the origin at 9. The directions only
    // turn, so y becomes (-1, 0, 0), while the origin also moves.
    const std::vector<double> a = Block(axes);
    ASSERT_EQ(a.size(), 12u);
    ExpectNear3(&a[0], {0, 1, 0});
    ExpectNear3(&a[3], {-1, 0, 0});
    ExpectNear3(&a[6], {0, 0, 1});
    ExpectNear3(&a[9], {10, 1, 5});

    int count = 0;
    char** texts = nullptr;
    double *points = nullptr, *heights = nullptr, *angles = nullptr;
    // Text points follow the current dittos just as block data does.
    ASSERT_EQ(rden3Dtx(p, &count, &texts, &points, &heights, &angles), 0);
    ASSERT_EQ(count, 1);
    ExpectNear3(points, {10, 1, 5});
    for (void* block : {static_cast<void*>(texts), static_cast<void*>(points),
                        static_cast<void*>(heights), static_cast<void*>(angles)}) {
        odxfree(block);
    }

    // Removes the latest ditto only, so the outer placement is in force again; the second call
    // empties the stack and a third has nothing to remove.
    ASSERT_EQ(rdrm3Ddi(), 0);
    ExpectNear3(Block(p).data(), {1, 0, 5});
    ASSERT_EQ(rdrm3Ddi(), 0);
    ExpectNear3(Block(p).data(), {1, 0, 0});
    EXPECT_LT(rdrm3Ddi(), 0);
}

// D1 shows D2 and D2 shows D1, so a reader going down through the dittos would never reach the
// bottom. rdmkcurd has to refuse at some depth.
TEST_F(V4sCore, DittosThatShowOneAnotherStopAtAFixedDepth)
{
    V4ModelBuilder b;
    const int d1 = b.detail("D1");
    const int d2 = b.detail("D2");
    const int in1 = b.ditto(d1, d2, rivu::test::v4_placement_z(0, {1, 0, 0}));
    const int in2 = b.ditto(d2, d1, rivu::test::v4_placement_z(0, {1, 0, 0}));
    Open(b);
    int made = 0;
    for (int i = 0; i < 1000; ++i) {
        if (rdmkcurd(0, 0, i % 2 == 0 ? in1 : in2) != 0) break;
        ++made;
    }
    // The limits leave the exact depth open: more than 8 levels must work, and a refusal must come
    // before 1000.
    EXPECT_GT(made, 8);
    EXPECT_LT(made, 1000);
    // As many removals as successful calls, and then a refusal, shows that the refused rdmkcurd
    // left nothing on the stack.
    for (int i = 0; i < made; ++i) ASSERT_EQ(rdrm3Ddi(), 0);
    EXPECT_LT(rdrm3Ddi(), 0);
}

// The elements are listed as l2, l1, l3, so a walk in order of id or creation would fail.
TEST_F(V4sCore, CompositeCurveElementsWalkInOrder)
{
    V4ModelBuilder b;
    const int s = b.set(b.master());
    const int l1 = b.line(b.master(), {0, 0, 0}, {1, 0, 0});
    const int l2 = b.line(b.master(), {1, 0, 0}, {1, 1, 0});
    const int l3 = b.line(b.master(), {1, 1, 0}, {0, 0, 0});
    const int curve = b.composite_curve(s, {l2, l1, l3});
    const int none = b.composite_curve(s, {});
    Open(b);
    EXPECT_EQ(Walk(rdccvent, curve), (std::vector<int>{l2, l1, l3}));
    EXPECT_EQ(Walk(rdccvent, none), (std::vector<int>{}));
    int element = 0;
    // The previous item must be an element of the curve; the curve's own id is a valid entity but
    // not one of them.
    EXPECT_LT(rdccvent(curve, curve, &element), 0);
}

// One call returns four parallel arrays: for text i the string is texts[i], the point starts at
// points[3 * i], and the height and angle are at i.
TEST_F(V4sCore, TextsComeInBlocksThatAreAllReleased)
{
    V4ModelBuilder b;
    const int p = b.point(b.master(), {0, 0, 0});
    const int bare = b.point(b.master(), {0, 0, 0});
    b.text3d(p, "FIRST", {1, 2, 3}, 3.5, 0.25)
        .text3d(p, "", {4, 5, 6})
        .text3d(p, "third one", {7, 8, 9}, 1, 2);
    Open(b);
    int count = -1;
    char** texts = nullptr;
    double *points = nullptr, *heights = nullptr, *angles = nullptr;
    ASSERT_EQ(rden3Dtx(p, &count, &texts, &points, &heights, &angles), 0);
    ASSERT_EQ(count, 3);
    EXPECT_STREQ(texts[0], "FIRST");
    EXPECT_STREQ(texts[1], "");
    EXPECT_STREQ(texts[2], "third one");
    EXPECT_EQ(std::vector<double>(points, points + 9),
              (std::vector<double>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(heights[0], 3.5);
    EXPECT_EQ(angles[0], 0.25);
    EXPECT_EQ(angles[2], 2);
    // Four blocks for three texts: the strings are not counted apart, so the caller releases the
    // arrays and never a single string.
    EXPECT_EQ(v4s::state().live_blocks, 4u);
    for (void* block : {static_cast<void*>(texts), static_cast<void*>(points),
                        static_cast<void*>(heights), static_cast<void*>(angles)}) {
        EXPECT_EQ(odxfree(block), 0);
    }
    // Releasing null succeeds, so the null arrays of an entity without texts can go through the
    // same clean-up.
    EXPECT_EQ(odxfree(nullptr), 0);

    // No texts is a success with count 0 and null arrays, and it leaves no block to release;
    // TearDown would report one.
    ASSERT_EQ(rden3Dtx(bare, &count, &texts, &points, &heights, &angles), 0);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(texts, nullptr);
    EXPECT_EQ(points, nullptr);
    EXPECT_LT(rden3Dtx(bare, &count, nullptr, &points, &heights, &angles), 0);
}

// Here the model is ended by freemod. The ditto stack goes with it, so there is nothing left for
// rdrm3Ddi to remove; a placement that survived would move the geometry of the next model.
TEST_F(V4sCore, OpeningAnotherModelEndsTheDittosOfTheLast)
{
    V4ModelBuilder b;
    const int d = b.detail();
    const int ditto = b.ditto(b.master(), d, rivu::test::v4_placement_z(0, {1, 1, 1}));
    Open(b);
    ASSERT_EQ(rdmkcurd(b.master(), 0, ditto), 0);
    ASSERT_EQ(freemod(), 0);
    EXPECT_LT(rdrm3Ddi(), 0);
}

}  // namespace
