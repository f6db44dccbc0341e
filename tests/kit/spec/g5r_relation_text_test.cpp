// Formula texts of relations with their inputs written by name.
#include "kit/spec/g5r_relation_text.h"

#include <gtest/gtest.h>

namespace {

TEST(RelationTextTest, FormulaTexts)
{
    const std::vector<std::u16string> two = {u"'Part1\\Length'", u"'Part1\\Width'"};
    std::vector<std::u16string> ten;
    for (int i = 1; i <= 10; ++i) {
        // i % 10 keeps each name to one digit, so the tenth input is "in0" and cannot be mistaken
        // for "in1" followed by a zero.
        ten.push_back(u"in" + std::u16string(1, static_cast<char16_t>(u'0' + i % 10)));
    }
    struct Case {
        const char* name;
        std::u16string body;
        std::vector<std::u16string> inputs;
        std::u16string expected;
    };
    // Tokens count inputs from 1 and end at the underscore, so #10_ is the tenth input and not #1_
    // with something after it. With two inputs, #3_ is past the end, #0_ is below the first and
    // #01_ has a leading zero; all three stay in the text as written.
    const std::vector<Case> cases = {
        {"two inputs", u"#1_+#2_", two, u"'Product1\\Mass' = 'Part1\\Length'+'Part1\\Width'"},
        {"tenth input", u"#10_*#1_", ten, u"'Product1\\Mass' = in0*in1"},
        {"token repeated", u"#1_-#1_", two, u"'Product1\\Mass' = 'Part1\\Length'-'Part1\\Length'"},
        {"no such input", u"#3_+#0_+#01_", two, u"'Product1\\Mass' = #3_+#0_+#01_"},
        {"unfinished tokens", u"#1 #_ #", two, u"'Product1\\Mass' = #1 #_ #"},
        // An input named with its own token is put in once.
        {"input holding its token", u"#1_", {u"'#1_'"}, u"'Product1\\Mass' = '#1_'"},
        {"copy body", u"#1_ ", two, u"'Product1\\Mass' = 'Part1\\Length' "},
        {"no inputs", u"#1_ ", {}, u"'Product1\\Mass' = #1_ "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(g5r_relation_formula_text(u"'Product1\\Mass'", c.body, c.inputs), c.expected);
    }
}

TEST(RelationTextTest, CopyOfTheFirstInputAndBooleans)
{
    // The body has to be the token with its trailing space, and there must be at least one input
    // for it to name.
    EXPECT_TRUE(g5r_relation_copies_first_input(u"#1_ ", 1));
    EXPECT_FALSE(g5r_relation_copies_first_input(u"#1_ ", 0));  // nothing to copy
    EXPECT_FALSE(g5r_relation_copies_first_input(u"#1_", 2));   // without the space
    // Only "2" and "1" are translated, to true and false. Other texts, "0" among them, come back
    // unchanged.
    EXPECT_EQ(g5r_parameter_boolean_text(u"2"), u"true");
    EXPECT_EQ(g5r_parameter_boolean_text(u"1"), u"false");
    EXPECT_EQ(g5r_parameter_boolean_text(u"0"), u"0");
    EXPECT_EQ(g5r_parameter_boolean_text(u"true"), u"true");
}

}  // namespace
