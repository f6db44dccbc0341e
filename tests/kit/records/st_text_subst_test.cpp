// The substitution hook: identity without a table, first equal key wins,
// empty replacements give the input back.
#include "kit/records/st_text_subst.h"

#include <gtest/gtest.h>

namespace {

class TextSubstTest : public ::testing::Test {
protected:
    void SetUp() override { st_text_table_state().reset(); }
    void TearDown() override { st_text_table_state().reset(); }
};

TEST_F(TextSubstTest, LookupByExactKey)
{
    const char* empty = "";
    const char* text = "12.5";
    EXPECT_EQ(kit_text_table_lookup(empty), empty);
    EXPECT_EQ(kit_text_table_lookup(text), text);
    EXPECT_EQ(kit_text_table_lookup(nullptr), nullptr);
    st_text_table_state().entries = {{"12.5", ""}, {"mm", "millimetres"}, {"mm", "second"}};
    EXPECT_EQ(kit_text_table_lookup(text), text);
    EXPECT_STREQ(kit_text_table_lookup("mm"), "millimetres");
    const char* upper = "MM";
    EXPECT_EQ(kit_text_table_lookup(upper), upper);
}

}  // namespace
