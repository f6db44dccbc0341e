// Show stream, reference marks, annotation-plane marks and cell lists.
#include "kit/cgm/g5r_cgm_show.h"

#include <gtest/gtest.h>

#include "kit/cgm/g5r_cgm_reader.h"
#include "kit/cgm/g5r_cgm_state.h"
#include "kit/v5/g5r_container.h"
#include "tests/support/cgm_stream_writer.h"
#include "tests/support/read_options_scope.h"

namespace {

using rivu_test::CgmRecord;

class CgmShowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        g5r_cgm_state().reset();
        // Body 1 holds shell 2, wire 3, lump 4 (whose first child is the
        // volume 5 with shells 6 and 7) and body 9 with shell 11.
        stream = rivu_test::ReadCgmObjects({
            {500, 1, {2, 3, 4, 9}, {}},
            {520, 2, {10}, {}},
            {502, 3, {10}, {}},
            {525, 4, {5}, {}},
            {513, 5, {6, 7}, {}},
            {520, 6, {}, {}},
            {520, 7, {}, {}},
            {500, 9, {11}, {}},
            {512, 10, {}, {}},
            {520, 11, {}, {}},
        });
    }
    void TearDown() override { g5r_cgm_state().reset(); }

    std::vector<std::uint8_t> ShowStream(std::vector<std::vector<std::uint32_t>> lists)
    {
        rivu_test::ByteWriter out(true);
        for (const auto& list : lists) {
            out.U32(static_cast<std::uint32_t>(list.size()));
            for (const std::uint32_t key : list) out.U32(key);
        }
        return out.Take();
    }

    g5r_CgmReader& Reader() { return *stream.reader; }
    rivu_test::CgmTestStream stream;
};

TEST_F(CgmShowTest, ListedKeysInTheTableAreShownInOrder)
{
    // Object count is 12: key 12 passes the check but is not in the table.
    EXPECT_EQ(Reader().objectCount, 12u);
    const auto bytes = ShowStream({{2, 12}, {}, {6, 1}});
    EXPECT_EQ(g5r_cgm_read_show_stream(Reader(), bytes), 0);
    EXPECT_EQ(g5r_cgm_state().shownKeys, (std::vector<std::int32_t>{2, 6, 1}));
    EXPECT_EQ(Reader().GetObjectHidden(2), g5r_kCgmShown);
    EXPECT_EQ(Reader().GetObjectHidden(3), g5r_kCgmNotListed);
}

TEST_F(CgmShowTest, BadCountsAndKeysStopTheReadKeepingEarlierStates)
{
    const std::vector<std::vector<std::uint8_t>> bad = {
        ShowStream({{2, 13}, {}, {}}),  // key above the object count
        ShowStream({{2}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 1}, {}}),  // count above it
        ShowStream({{2}}),  // ends after the first list
    };
    for (const auto& bytes : bad) {
        g5r_cgm_state().shownKeys.clear();
        Reader().SetObjectHidden(2, g5r_kCgmNotListed);
        EXPECT_EQ(g5r_cgm_read_show_stream(Reader(), bytes), 1);
        EXPECT_EQ(Reader().GetObjectHidden(2), g5r_kCgmShown);
    }
    EXPECT_EQ(g5r_cgm_read_show_stream(Reader(), ShowStream({{}, {}, {}})), 0);
}

TEST_F(CgmShowTest, StreamsHoldFiveListsAndTheFirstNamesTheShownObjects)
{
    // Parts of R19 on: five lists, the shown objects in the first.
    g5r_ShowLists read;
    ASSERT_EQ(g5r_cgm_parse_show_stream(ShowStream({{9, 1}, {}, {}, {1, 3}, {3}}), 12, read), 0);
    ASSERT_EQ(read.lists.size(), 5u);
    EXPECT_EQ(read.Shown(19), (std::vector<std::uint32_t>{9, 1}));
    EXPECT_EQ(read.lists[4], (std::vector<std::uint32_t>{3}));
    // Older streams end after the third list.
    EXPECT_EQ(g5r_cgm_parse_show_stream(ShowStream({{}, {1}, {2}}), 12, read), 0);
    EXPECT_EQ(read.lists.size(), 3u);
    // Cut inside the fourth list; a key above the object count in the fifth.
    std::vector<std::uint8_t> cut = ShowStream({{1}, {}, {}, {1, 3}});
    cut.resize(cut.size() - 4);
    const struct {
        std::vector<std::uint8_t> bytes;
        std::size_t whole;
    } bad[] = {{cut, 3}, {ShowStream({{1}, {}, {}, {}, {13}}), 4}};
    for (const auto& c : bad) {
        SCOPED_TRACE(c.whole);
        EXPECT_EQ(g5r_cgm_parse_show_stream(c.bytes, 12, read), 1);
        EXPECT_EQ(read.whole, c.whole);
        // The reading of the oldest streams takes the first three lists alike
        // and does not mind damage after them.
        Reader().SetObjectHidden(1, g5r_kCgmNotListed);
        EXPECT_EQ(g5r_cgm_read_show_stream(Reader(), c.bytes), 0);
        EXPECT_EQ(Reader().GetObjectHidden(1), g5r_kCgmShown);
    }
    EXPECT_EQ(g5r_cgm_parse_show_stream(ShowStream({{1}, {}}), 12, read), 1) << "two lists";
}

TEST_F(CgmShowTest, BodiesWithFacesAreTheOnesUnderShellsLumpsAndVolumes)
{
    // Body 1 reaches face 10 through shell 2; body 9's shell is empty; a
    // shell or a face is no body.
    EXPECT_TRUE(g5r_cgm_body_has_faces(Reader(), 1));
    EXPECT_FALSE(g5r_cgm_body_has_faces(Reader(), 9));
    EXPECT_FALSE(g5r_cgm_body_has_faces(Reader(), 2));
    EXPECT_FALSE(g5r_cgm_body_has_faces(Reader(), 42));
    // A body whose shell holds itself ends the walk.
    rivu_test::CgmTestStream loop = rivu_test::ReadCgmObjects({
        {500, 1, {2}, {}},
        {520, 2, {2, 1}, {}},
    });
    EXPECT_FALSE(g5r_cgm_body_has_faces(*loop.reader, 1));
}

TEST_F(CgmShowTest, WithoutATreeTheFirstListSaysWhichBodiesShow)
{
    g5r_cgm_set_current_reader(&Reader());
    struct Case {
        const char* name;
        std::vector<std::uint8_t> stream;  // empty: none in the document
        int shown;
        std::uint8_t body1, body9;  // states after
    };
    const std::vector<Case> cases = {
        {"body 9 listed", ShowStream({{9, 6}, {}, {}, {}, {}}), 1, g5r_kCgmHidden, g5r_kCgmShown},
        {"first list empty (R14, R18)", ShowStream({{}, {9}, {}}), 0, g5r_kCgmNotListed,
         g5r_kCgmNotListed},
        {"unreadable", ShowStream({{9, 13}, {}, {}}), 0, g5r_kCgmNotListed, g5r_kCgmNotListed},
        {"no show stream", {}, 0, g5r_kCgmNotListed, g5r_kCgmNotListed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto directory = g5r_container_new(0);
        if (!c.stream.empty()) {
            std::vector<std::uint8_t> bytes = c.stream;
            directory->AddStream("show", std::move(bytes)).InitForType(15, -1, *directory);
        }
        g5r_container_set_current(std::move(directory));
        for (const std::int32_t key : {1, 9}) Reader().SetObjectHidden(key, g5r_kCgmNotListed);
        EXPECT_EQ(g5r_cgm_show_listed_bodies(Reader()), c.shown);
        EXPECT_EQ(Reader().GetObjectHidden(1), c.body1);
        EXPECT_EQ(Reader().GetObjectHidden(9), c.body9);
        // Only bodies change.
        EXPECT_EQ(Reader().GetObjectHidden(6), g5r_kCgmNotListed);
    }
    g5r_container_free_all();
    g5r_cgm_set_current_reader(nullptr);
}

TEST_F(CgmShowTest, ReferenceMarksFollowTheOptionAndSpareShownObjects)
{
    EXPECT_EQ(g5r_cgm_mark_object_referenced(Reader(), 3), 1);
    EXPECT_EQ(Reader().GetObjectHidden(3), g5r_kCgmNotListed) << "marking is off by default";

    rivu_test::ReadOptionsScope options;
    options->allObjectsReferenced = 0;
    Reader().shells = {{2, g5r_kCgmNotListed}, {7, g5r_kCgmNotListed}};
    Reader().SetObjectHidden(6, g5r_kCgmShown);
    Reader().SetObjectHidden(7, g5r_kCgmHidden);
    EXPECT_EQ(g5r_cgm_mark_object_referenced(Reader(), 2), 1);
    EXPECT_EQ(g5r_cgm_mark_object_referenced(Reader(), 6), 1);
    EXPECT_EQ(g5r_cgm_mark_object_referenced(Reader(), 7), 1);
    EXPECT_EQ(g5r_cgm_mark_object_referenced(Reader(), 99), 0);
    EXPECT_EQ(Reader().GetObjectHidden(2), g5r_kCgmReferenced);
    EXPECT_EQ(Reader().GetObjectHidden(6), g5r_kCgmShown);
    EXPECT_EQ(Reader().GetObjectHidden(7), g5r_kCgmReferenced);
    EXPECT_EQ(Reader().shells[0].state, g5r_kCgmReferenced);
    EXPECT_EQ(Reader().shells[1].state, g5r_kCgmReferenced);
}

TEST_F(CgmShowTest, AnnotationPlaneMarksReachShellsOfBodiesOnly)
{
    EXPECT_EQ(g5r_cgm_mark_object_tree(Reader(), 1), 1);
    for (const std::int32_t key : {1, 2, 9, 11}) {
        EXPECT_EQ(Reader().FindObject(key)->specRole, 2) << key;
    }
    for (const std::int32_t key : {3, 4, 6, 10}) {
        EXPECT_EQ(Reader().FindObject(key)->specRole, -1) << key;
    }
    EXPECT_EQ(g5r_cgm_mark_object_tree(Reader(), 42), 0);
}

TEST(CgmShowLatticeTest, BodiesSharedByManyParentsAreMarkedOnce)
{
    // Twenty levels of bodies, each naming the next four times, over a
    // shell: 4^20 paths, one walk.
    std::vector<rivu_test::CgmRecord> objects;
    for (std::int32_t level = 0; level < 20; ++level) {
        objects.push_back({500, 100 + level, std::vector<std::int32_t>(4, 101 + level), {}});
    }
    objects.push_back({500, 120, {200}, {}});
    objects.push_back({520, 200, {}, {}});
    rivu_test::CgmTestStream stream = rivu_test::ReadCgmObjects(objects);
    EXPECT_EQ(g5r_cgm_mark_object_tree(*stream.reader, 100), 1);
    for (const std::int32_t key : {100, 110, 120, 200}) {
        EXPECT_EQ(stream.reader->FindObject(key)->specRole, 2) << key;
    }
}

TEST_F(CgmShowTest, CellListsOpenVolumesIntoTheirShells)
{
    std::size_t bodyIndex = 0;
    while (Reader().objects[bodyIndex]->key != 1) ++bodyIndex;
    g5r_CellList list;
    g5r_cgm_copy_children(Reader(), list, bodyIndex);
    // Shell 2, wire 3 and body 9 come as themselves; lump 4's first child is
    // a volume, whose shells come instead, with their ordinals.
    const g5r_CellList expected = {{2, 0}, {3, 0}, {6, 0}, {7, 1}, {9, 0}};
    EXPECT_EQ(list, expected);
    g5r_cgm_copy_children(Reader(), list, Reader().objects.size());
    EXPECT_EQ(list, expected) << "an index past the table adds nothing";
}

}  // namespace

// Which lists name the shown objects, by modeller version, on the lists of
// real parts: R11 puts a sketch's wire in the first list and the body in
// the second; R14 and R18 leave the first empty and name the reference
// planes in the third; R19 on name everything shown in the first.
TEST_F(CgmShowTest, TheShownListDependsOnTheModellerVersion)
{
    const struct {
        std::int32_t version;
        std::vector<std::vector<std::uint32_t>> lists;
        std::vector<std::uint32_t> shown;
    } cases[] = {
        {11, {{8}, {10}, {}, {}, {}}, {10}},
        {14, {{}, {10}, {3, 4, 5}, {}, {10}}, {10, 3, 4, 5}},
        {18, {{}, {10}, {3, 4, 5}, {}, {}}, {10, 3, 4, 5}},
        {19, {{10, 8}, {}, {}, {}, {}}, {10, 8}},
        {210, {{10}, {}, {}, {10}, {}}, {10}},
        {14, {{}}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.version);
        g5r_ShowLists read;
        read.lists = c.lists;
        EXPECT_EQ(read.Shown(c.version), c.shown);
    }
}
