// Show stream, reference marks, annotation-plane marks and cell lists.
#include "kit/cgm/g5r_cgm_show.h"

#include <gtest/gtest.h>

#include "kit/cgm/g5r_cgm_state.h"
#include "tests/support/cgm_stream_writer.h"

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

TEST_F(CgmShowTest, ReferenceMarksFollowTheOptionAndSpareShownObjects)
{
    EXPECT_EQ(g5r_cgm_mark_object_referenced(Reader(), 3), 1);
    EXPECT_EQ(Reader().GetObjectHidden(3), g5r_kCgmNotListed) << "marking is off by default";

    g5r_cgm_state().referenceMarkingOff = 0;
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
