/*
 * These tests exercise a stream directory: lookup by type, id, parent and name, adding entries,
 * the current directory, and reading payloads from the document file. Entries refer to each other
 * by id through subStreams, so a tree is laid out as lists of numbers that the searches resolve
 * against the directory. The current directory and the document file live in the shared state
 * behind g5r_v5_state(), which the fixture resets around each test so that nothing carries over to
 * the next one.
 */
#include "kit/v5/g5r_container.h"

#include <gtest/gtest.h>

#include "kit/v5/g5r_stream_types.h"
#include "kit/v5/g5r_v5_state.h"

namespace {

class ContainerTest : public ::testing::Test {
protected:
    void SetUp() override { g5r_v5_state().reset(); }
    void TearDown() override { g5r_v5_state().reset(); }

    // The returned reference is kept while more entries are added, and later compared by address
    // with lookup results, so growing the directory must not move its entries. Ids are written
    // unchecked, which lets tests create duplicates and links to ids that have no entry.
    static g5r_ContainerStream& Add(g5r_Container& directory, const std::string& name,
                                    std::int32_t id, std::int32_t type,
                                    std::vector<std::int32_t> subs = {})
    {
        g5r_ContainerStream& entry = directory.AddStream(name, {1, 2, 3});
        entry.id = id;
        entry.streamType = type;
        entry.subStreams = std::move(subs);
        entry.node = !entry.subStreams.empty();
        return entry;
    }
};

TEST_F(ContainerTest, FindsByTypeDepthFirstFromTheFirstTypedEntry)
{
    auto directory = g5r_container_new(0);
    Add(*directory, "untyped", 1, -1);
    // The search starts here, because the entry before it has type -1. It follows 2, 3, 4 before
    // it turns to 5, so id 4 wins. Id 6 is in the directory, but no link leads to it, so its type
    // is not found.
    Add(*directory, "top", 2, BLOCK_NODE, {3, 5});
    Add(*directory, "left", 3, BLOCK_NODE, {4});
    Add(*directory, "deep spec", 4, BLOCK_CST_CONT);
    Add(*directory, "shallow spec", 5, BLOCK_CST_CONT);
    Add(*directory, "unreachable geometry", 6, BLOCK_CGM_CONT);
    EXPECT_EQ(g5r_container_find_stream(directory.get(), BLOCK_CST_CONT)->name, "deep spec");
    EXPECT_EQ(g5r_container_find_stream(directory.get(), BLOCK_CGM_CONT), nullptr);
    EXPECT_EQ(g5r_container_find_stream(nullptr, BLOCK_CST_CONT), nullptr);

    // The null element shows that collecting replaces the old content: appending would leave three
    // elements, not two.
    std::vector<g5r_ContainerStream*> all = {nullptr};
    g5r_container_collect_streams_of_type(directory.get(), BLOCK_CST_CONT, all);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[1]->name, "shallow spec");
}

TEST_F(ContainerTest, LeadingUntypedEntriesAloneFindNothing)
{
    auto directory = g5r_container_new(0);
    Add(*directory, "a", 1, -1);
    Add(*directory, "b", 2, -1);
    // Both entries carry the type asked for, yet neither can start the search, so the answer is
    // null.
    EXPECT_EQ(g5r_container_find_stream(directory.get(), -1), nullptr);
}

TEST_F(ContainerTest, SearchTerminatesOnASubStreamRelationThatIsNotATree)
{
    auto directory = g5r_container_new(0);
    Add(*directory, "a", 1, BLOCK_NODE, {2});
    // The links loop from 1 to 2 and back, and 2 also lists itself. Asking for an absent type
    // forces the search through all of them, and it ends only if visited entries are not entered
    // again.
    Add(*directory, "b", 2, BLOCK_NODE, {1, 2});
    EXPECT_EQ(g5r_container_find_stream(directory.get(), BLOCK_CGM_CONT), nullptr);
}

TEST_F(ContainerTest, TreeSearchFromAGivenEntry)
{
    auto directory = g5r_container_new(0);
    // Id 9 has no entry, so the search has to step over a dangling link.
    g5r_ContainerStream& a = Add(*directory, "a", 1, BLOCK_NODE, {2, 9});
    Add(*directory, "b", 2, BLOCK_NODE, {1, 3});  // back to a: searched once
    Add(*directory, "c", 3, BLOCK_CST_CONT);
    Add(*directory, "second c", 3, BLOCK_CGM_CONT);  // an id's first entry counts
    g5r_ContainerStream outside;  // an entry the directory does not hold
    outside.streamType = BLOCK_NODE;
    outside.subStreams = {2};
    struct Case {
        g5r_ContainerStream* start;
        std::int32_t type;
        const char* found;  // null: nothing
    };
    const Case cases[] = {
        {&a, BLOCK_NODE, "a"},          // the start itself
        {&a, BLOCK_CST_CONT, "c"},      // through b
        {&a, BLOCK_CGM_CONT, nullptr},  // only by a second entry of id 3
        {&outside, BLOCK_CST_CONT, "c"},
        {&outside, BLOCK_NODE, ""},     // the start, outside the directory
        {&outside, BLOCK_DATA, nullptr},
    };
    for (const Case& c : cases) {
        g5r_ContainerStream* found = g5r_container_find_stream_in_tree(directory.get(), c.type, c.start);
        // A null name expects no result, while "" expects an entry whose name is empty, namely the
        // outside start itself.
        if (c.found == nullptr) {
            EXPECT_EQ(found, nullptr) << c.type;
        } else {
            ASSERT_NE(found, nullptr) << c.type;
            EXPECT_EQ(found->name, c.found) << c.type;
        }
    }
    EXPECT_EQ(g5r_container_find_stream_in_tree(directory.get(), BLOCK_NODE, nullptr), nullptr);
    EXPECT_EQ(g5r_container_find_stream_in_tree(nullptr, BLOCK_NODE, &a), nullptr);
}

TEST_F(ContainerTest, FindsByIdParentAndName)
{
    auto directory = g5r_container_new(0);
    g5r_ContainerStream& top = Add(*directory, "top", 7, BLOCK_NODE, {8, 9, 42});
    g5r_ContainerStream& child = Add(*directory, "MainDataStream", 8, 36);
    // Add fills only the downward links, so the upward one has to be set by hand.
    child.parentId = 7;
    Add(*directory, "Header", 9, 54);
    // This repeats id 7, so the lookup below must return the first entry holding it.
    Add(*directory, "second seven", 7, 0);
    EXPECT_EQ(g5r_container_find_stream_by_id(directory.get(), 7), &top);
    EXPECT_EQ(g5r_container_find_stream_by_id(directory.get(), 99), nullptr);
    EXPECT_EQ(g5r_container_find_parent_stream(directory.get(), &child), &top);
    EXPECT_EQ(g5r_container_find_parent_stream(directory.get(), nullptr), nullptr);
    // Names match whatever their case, but an empty name matches nothing.
    EXPECT_EQ(top.FindSubStream("header", directory.get())->name, "Header");
    EXPECT_EQ(top.FindSubStream("", directory.get()), nullptr);
    EXPECT_EQ(top.FindSubStream("Header", nullptr), nullptr);
    // The index is a zero-based position in subStreams {8, 9, 42}: 1 gives id 9, and 3 is past the
    // end.
    EXPECT_EQ(top.GetSubStream(1, directory.get())->id, 9);
    EXPECT_EQ(top.GetSubStream(2, directory.get()), nullptr);  // id 42 is not there
    EXPECT_EQ(top.GetSubStream(3, directory.get()), nullptr);
}

TEST_F(ContainerTest, AddedStreamsGetAFreshIdAndTheirPayload)
{
    auto directory = g5r_container_new(0);
    Add(*directory, "a", 1, BLOCK_NODE);
    Add(*directory, "b", 3, BLOCK_DATA);  // ids need not match positions
    g5r_ContainerStream& added = directory->AddStream("CATProdCont", {9, 8, 7, 6});
    added.InitForType(BLOCK_PROD_CONT, 3, *directory);
    EXPECT_EQ(added.id, 4);  // the count 3 is taken: one above the highest
    EXPECT_EQ(added.parentId, 3);
    EXPECT_EQ(added.length, 4);
    EXPECT_TRUE(added.loaded);
    EXPECT_EQ(directory->FindById(4), &added);

    g5r_ContainerStream& next = directory->AddStream("CGMGeom", {});
    // Four entries now exist and id 4 is taken by the one added before, so the new id is again one
    // above the highest, 5.
    next.InitForType(BLOCK_CGM_CONT, 3, *directory);
    EXPECT_EQ(next.id, 5);
    EXPECT_EQ(directory->FindById(5), &next);

    // Linking the same id twice leaves a single link. The entry also becomes a node, although Add
    // left that flag false for its empty list.
    directory->FindById(3)->AddSubStream(4);
    directory->FindById(3)->AddSubStream(4);
    EXPECT_EQ(directory->FindById(3)->subStreams, (std::vector<std::int32_t>{4}));
    EXPECT_TRUE(directory->FindById(3)->node);
}

TEST_F(ContainerTest, CurrentDirectoryIsSetAndFreed)
{
    EXPECT_EQ(g5r_container_set_current(static_cast<g5r_Container*>(nullptr)), 1);
    EXPECT_EQ(g5r_container_stream_count(), 0);
    // A directory made with a count has that many positions but no entries in them, so the type
    // search further down must cope with null positions.
    auto owned = g5r_container_new(2);
    EXPECT_EQ(owned->Count(), 2);
    EXPECT_EQ(owned->At(0), nullptr);
    // The raw pointer is taken before ownership moves away, and it must not be dereferenced once
    // g5r_container_free_all has run.
    g5r_Container* directory = owned.get();
    EXPECT_EQ(g5r_container_set_current(std::move(owned)), 0);
    EXPECT_EQ(g5r_container_get_current(), directory);
    EXPECT_EQ(g5r_container_stream_count(), 2);
    EXPECT_EQ(g5r_container_find_stream(directory, BLOCK_NODE), nullptr);
    EXPECT_EQ(g5r_container_free_all(), 0);
    EXPECT_EQ(g5r_container_get_current(), nullptr);
    EXPECT_TRUE(g5r_v5_state().directories.empty());
}

TEST_F(ContainerTest, PayloadsLoadOnDemandFromTheDocumentFile)
{
    g5r_ContainerStream entry;
    entry.length = 3;
    // An extent is an offset and a length: 3 bytes from offset 2 of "abcdefg" are "cde". Writing
    // leaves the file position at the end, so loading has to seek first.
    entry.extents = {{2, 3}};
    EXPECT_EQ(entry.load(), nullptr);  // no document file
    std::FILE* file = std::tmpfile();
    std::fputs("abcdefg", file);
    g5r_v5_state().docFile = file;
    const std::vector<std::uint8_t>* payload = entry.load();
    ASSERT_NE(payload, nullptr);
    EXPECT_EQ(std::string(payload->begin(), payload->end()), "cde");
    EXPECT_TRUE(entry.loaded);

    g5r_ContainerStream pastEnd;
    pastEnd.length = 4;
    // Four bytes from offset 5 would end at 9, but the file has 7. The two bytes that do exist are
    // not returned as a partial payload.
    pastEnd.extents = {{5, 4}};
    EXPECT_EQ(pastEnd.load(), nullptr);
    EXPECT_FALSE(pastEnd.loaded);
}

}  // namespace
