/*
 * Checks how printf-style message texts are filled from a list of typed arguments. FormatMatches
 * decides whether a text's conversions fit the arguments; where they don't, FormatMessageText
 * returns the text unformatted with the arguments appended.
 */
#include "plugin/shell/message_format.h"

#include <gtest/gtest.h>

#include <clocale>

namespace {

TEST(MessageFormat, FormatsMatchingConversions)
{
    EXPECT_EQ(FormatMessageText("Release %s is not supported", {"R21"}),
              "Release R21 is not supported");
    EXPECT_EQ(FormatMessageText("%s / %d", {std::string("a"), 3}), "a / 3");
    // 3.14 is four characters wide, so the width of 5 adds one leading space; %% prints a percent
    // sign and takes no argument.
    EXPECT_EQ(FormatMessageText("%5.2f%%", {3.14159}), " 3.14%");
    EXPECT_EQ(FormatMessageText("%ld items", {7L}), "7 items");
    EXPECT_EQ(FormatMessageText("100%% done", {}), "100% done");
    EXPECT_EQ(FormatMessageText("%d.%d.%d.%d", {3, 3, 1, 2}), "3.3.1.2");
}

TEST(MessageFormat, NeverUsesAMismatchedTextAsFormat)
{
    struct Case {
        const char* format;
        std::initializer_list<FormatArg> args;
        const char* expected;
    };
    // Each expected value is the format itself, then a space and the argument if there is one. In
    // the star row, 5 would be taken as the width, leaving nothing for d.
    const Case cases[] = {
        {"File %s %s", {"a"}, "File %s %s a"},    // too few arguments
        {"File", {"a"}, "File a"},                // too many arguments
        {"Count %d", {"a"}, "Count %d a"},        // kind differs
        {"Name %s", {5}, "Name %s 5"},            // kind differs
        {"Bad %n here", {}, "Bad %n here"},       // writes memory
        {"Star %*d", {5}, "Star %*d 5"},          // width from arguments
        {"Pointer %p", {5}, "Pointer %p 5"},      // not allowed
        {"Wide %99999d", {5}, "Wide %99999d 5"},  // absurd width
        {"Trailing %", {}, "Trailing %"},         // unfinished
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(FormatMatches(c.format, c.args)) << c.format;
        EXPECT_EQ(FormatMessageText(c.format, c.args), c.expected) << c.format;
    }
}

TEST(MessageFormat, LeavesTheProcessLocaleAlone)
{
    // Passing nullptr only queries the locale. The name is copied because a later setlocale call
    // may overwrite the returned string.
    const std::string before = std::setlocale(LC_ALL, nullptr);
    EXPECT_EQ(FormatMessageText("%.1f", {0.5}), "0.5");
    EXPECT_EQ(before, std::setlocale(LC_ALL, nullptr));
}

}  // namespace
