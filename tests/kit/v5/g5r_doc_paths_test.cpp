/*
 * Checks the two path strings kept in shared state: create makes a string or hands back the
 * existing one, get gives null while there is none, and free drops it. That state is separate from
 * the v5 state, so the fixture resets both.
 */
#include "kit/v5/g5r_doc_paths.h"

#include <gtest/gtest.h>

#include "kit/v5/g5r_doc_context.h"
#include "kit/v5/g5r_v5_state.h"

namespace {

class DocPathsTest : public ::testing::Test {
protected:
    void SetUp() override { g5r_doc_path_state().reset(); }
    void TearDown() override
    {
        g5r_doc_path_state().reset();
        g5r_v5_state().reset();
    }
};

TEST_F(DocPathsTest, EachPathIsMadeOnceAndLivesUntilItsOwnFree)
{
    const struct {
        std::string& (*create)();
        std::string* (*get)();
        void (*free)();
        std::string* (*other)();
    } paths[] = {
        {g5r_input_path_create, g5r_input_path_get, g5r_input_path_free, g5r_asm_path_get},
        {g5r_asm_path_create, g5r_asm_path_get, g5r_asm_path_free, g5r_input_path_get},
    };
    // A round must end with its path freed, because the next row reads that path through other and
    // expects null.
    for (const auto& path : paths) {
        EXPECT_EQ(path.get(), nullptr);
        path.create() = "C:\\work\\Bracket.CATPart";
        // The address is kept to show that a repeated create returns the same string, not an equal
        // copy.
        std::string* first = path.get();
        ASSERT_NE(first, nullptr);
        // A second request keeps the first string and what it holds.
        EXPECT_EQ(&path.create(), first);
        EXPECT_EQ(*path.get(), "C:\\work\\Bracket.CATPart");
        EXPECT_EQ(path.other(), nullptr);
        // The end of a document leaves it alone.
        g5r_doc_context_create();
        g5r_doc_free();
        g5r_v5_state().reset();
        ASSERT_NE(path.get(), nullptr);
        path.free();
        EXPECT_EQ(path.get(), nullptr);
        path.free();  // freeing twice is harmless
    }
}

}  // namespace
