/*
 * Covers parsing, sorting and lookup of sectioned message text, first on a bare MessageTable fed
 * with strings, then through the cat_ functions reading a file from the fixture's folder. The
 * table tests call Parse, then Sort where order matters, and read back through Lookup or
 * Sections(). Problems met while parsing go into an optional vector, which some tests inspect. The
 * folder tests check the returned text and the message boxes that the ui object recorded.
 */
#include "plugin/shell/message_file.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "tests/plugin/shell/plugin_test_fixture.h"

namespace {

// Folds Find's result and its output into one optional, so a missing message (nullopt) stays
// distinct from a found but empty text, which the empty_text case relies on. The view is copied
// into a string, so the result does not depend on the table's storage.
std::optional<std::string> Lookup(MessageTable& table, const std::string& section, int number)
{
    std::string_view text;
    if (!table.Find(section, number, text)) return std::nullopt;
    return std::string(text);
}

// One row of the parse table; an expected value of nullopt means the lookup must miss. The name
// becomes part of the test's name, so it must be unique and hold only letters, digits and
// underscores.
struct ParseCase {
    const char* name;
    const char* file;
    const char* section;
    int number;
    std::optional<std::string> expected;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case name instead of
// the struct's raw bytes.
void PrintTo(const ParseCase& c, std::ostream* out) { *out << c.name; }

class MessageFileParse : public ::testing::TestWithParam<ParseCase> {};

TEST_P(MessageFileParse, FindsWhatTheFileSays)
{
    const ParseCase& c = GetParam();
    MessageTable table;
    table.Parse(c.file, nullptr);
    // Runs for sorted input too, so the case with two equal numbers also proves that the first one
    // still wins after a sort.
    table.Sort();
    EXPECT_EQ(Lookup(table, c.section, c.number), c.expected) << c.file;
}

// Because the first line is skipped, the other inputs open with a filler "x" line. In the 16-bit
// cases the lookup number is cut down: 70000 - 65536 = 4464, so asking for 70000 finds the entry
// 4464 but not an entry written as 70000.
INSTANTIATE_TEST_SUITE_P(
    Cases, MessageFileParse,
    ::testing::Values(
        // The first line is never read, even when it is a header.
        ParseCase{"header_on_first_line", "[cat_rw5]\n10 \"help\"\n", "cat_rw5", 10, std::nullopt},
        ParseCase{"plain", "x\n[cat_rw5]\n10 \"help\"\n", "cat_rw5", 10, "help"},
        ParseCase{"section_names_keep_case", "x\n[cat_rw5]\n10 \"help\"\n", "CAT_RW5", 10,
                  std::nullopt},
        ParseCase{"no_header", "x\n10 \"help\"\n", "cat_rw5", 10, std::nullopt},
        ParseCase{"text_on_next_line", "x\n[s]\n100\n\"below\"\n", "s", 100, "below"},
        ParseCase{"indented_header", "x\n   [s]\n1 \"a\"\n", "s", 1, "a"},
        ParseCase{"tab_before_header_is_no_header", "x\n\t[s]\n1 \"a\"\n", "s", 1, std::nullopt},
        ParseCase{"comment_line", "x\n[s]\n(1 \"no\")\n2 \"yes\"\n", "s", 1, std::nullopt},
        ParseCase{"rest_of_header_line_ignored", "x\n[s] trailing\n1 \"a\"\n", "s", 1, "a"},
        ParseCase{"text_after_other_characters", "x\n[s]\n7 label = \"seven\"\n", "s", 7, "seven"},
        ParseCase{"empty_text", "x\n[s]\n7 \"\"\n", "s", 7, ""},
        ParseCase{"negative_number", "x\n[s]\n-5 \"minus\"\n", "s", -5, "minus"},
        ParseCase{"crlf_lines", "x\r\n[s]\r\n3 \"c\"\r\n\r\n4 \"d\"\r\n", "s", 4, "d"},
        ParseCase{"number_reduced_to_16_bits", "x\n[s]\n4464 \"low\"\n", "s", 70000, "low"},
        ParseCase{"large_number_never_found", "x\n[s]\n70000 \"big\"\n", "s", 70000, std::nullopt},
        ParseCase{"line_starting_with_m_is_ignored", "x\n[s]\nmore \"x\"\n1 \"a\"\n", "s", 1, "a"},
        ParseCase{"later_section_of_same_name_unused", "x\n[s]\n1 \"first\"\n[s]\n1 \"second\"\n",
                  "s", 1, "first"},
        ParseCase{"equal_numbers_in_order_take_the_first", "x\n[s]\n1 \"a\"\n1 \"b\"\n", "s", 1,
                  "a"},
        ParseCase{"missing_number", "x\n[s]\n1 \"a\"\n3 \"c\"\n", "s", 2, std::nullopt},
        ParseCase{"empty_section", "x\n[s]\n[t]\n1 \"a\"\n", "s", 1, std::nullopt}),
    [](const ::testing::TestParamInfo<ParseCase>& test) { return test.param.name; });

TEST(MessageTable, SortsASectionOutOfOrder)
{
    MessageTable table;
    table.Parse("x\n[s]\n5 \"five\"\n3 \"three\"\n9 \"nine\"\n", nullptr);
    // Checked before Sort because 3 follows 5 in the input; with the flag still true, the rest
    // would not exercise sorting.
    ASSERT_FALSE(table.Sections()[0].messages_in_order);
    table.Sort();
    EXPECT_EQ(Lookup(table, "s", 3), "three");
    EXPECT_EQ(Lookup(table, "s", 5), "five");
    EXPECT_EQ(Lookup(table, "s", 9), "nine");
    // 4 falls between the stored 3 and 5, so the search has to miss between neighbours.
    EXPECT_EQ(Lookup(table, "s", 4), std::nullopt);
}

// The misses at 41 and 43 sit on either side of the sole entry, so a search that ends on it
// without comparing numbers would fail.
TEST(MessageTable, OneMessageFindsOnlyItself)
{
    MessageTable table;
    table.Parse("x\n[s]\n42 \"only\"\n", nullptr);
    EXPECT_EQ(Lookup(table, "s", 42), "only");
    EXPECT_EQ(Lookup(table, "s", 41), std::nullopt);
    EXPECT_EQ(Lookup(table, "s", 43), std::nullopt);
}

// Both sections hold number 1, so going b, a, b would expose a lookup that stays in the section it
// used last. The unknown "c" must miss even straight after a hit.
TEST(MessageTable, AlternatesBetweenSections)
{
    MessageTable table;
    table.Parse("x\n[a]\n1 \"a1\"\n[b]\n1 \"b1\"\n", nullptr);
    EXPECT_EQ(Lookup(table, "b", 1), "b1");
    EXPECT_EQ(Lookup(table, "a", 1), "a1");
    EXPECT_EQ(Lookup(table, "b", 1), "b1");
    EXPECT_EQ(Lookup(table, "c", 1), std::nullopt);
}

TEST(MessageTable, SectionNameIsCutTo79Characters)
{
    const std::string long_name(100, 'n');
    MessageTable table;
    table.Parse("x\n[" + long_name + "]\n1 \"a\"\n", nullptr);
    ASSERT_EQ(table.Sections().size(), 1u);
    EXPECT_EQ(table.Sections()[0].name, long_name.substr(0, 79));
    EXPECT_EQ(Lookup(table, long_name.substr(0, 79), 1), "a");
}

TEST(MessageTable, UnclosedTextEndsAtLineEndAndSkipsTheNextLine)
{
    std::vector<MessageFileProblem> problems;
    MessageTable table;
    table.Parse("x\n[s]\n1 \"open\n2 \"skipped\"\n3 \"read\"\n", &problems);
    EXPECT_EQ(Lookup(table, "s", 1), "open");
    EXPECT_EQ(Lookup(table, "s", 2), std::nullopt);
    EXPECT_EQ(Lookup(table, "s", 3), "read");
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].line, 3);
    EXPECT_FALSE(problems[0].in_menu);
}

// Neither a quote nor a line break ends this text; it runs to the end of the input and still
// counts as a problem.
TEST(MessageTable, UnclosedTextAtEndOfFile)
{
    std::vector<MessageFileProblem> problems;
    MessageTable table;
    table.Parse("x\n[s]\n1 \"open", &problems);
    EXPECT_EQ(Lookup(table, "s", 1), "open");
    EXPECT_EQ(problems.size(), 1u);
}

TEST(MessageTable, MenuLinesAreStoredApart)
{
    std::vector<MessageFileProblem> problems;
    MessageTable table;
    table.Parse(
        "x\n[s]\nmenu 3 \"a\" \"b\" \"c\" \"d\" \"e\" \"f\" \"g\" \"h\" \"i\" \"j\" \"k\"\n"
        "menu 1 \"l\n\"\n"
        "4 \"four\"\n",
        &problems);
    const MessageSection& section = table.Sections()[0];
    ASSERT_EQ(section.menus.size(), 2u);
    EXPECT_EQ(section.menus[0].number, 3);
    EXPECT_EQ(section.menus[0].texts[10], "k");
    // Unlike a message text, a menu text runs on past a line break and keeps it.
    EXPECT_EQ(section.menus[1].texts[0], "l\n");
    ASSERT_FALSE(problems.empty());
    EXPECT_TRUE(problems[0].in_menu);
    table.Sort();
    // The file lists menu 3 before menu 1, so Sort must order menus as well. Their numbers stay
    // invisible to Find, as the miss on 3 shows.
    EXPECT_EQ(table.Sections()[0].menus[0].number, 1);
    EXPECT_EQ(Lookup(table, "s", 3), std::nullopt);
    EXPECT_EQ(Lookup(table, "s", 4), "four");
}

TEST(MessageTable, ManyBareNumbersShareOneDistantText)
{
    // Every bare number searches forward for its text; the search must not
    // rescan the file once per line.
    std::string file = "x\n[s]\n";
    // Scanning anew from each number would pass about 20000 * 20000 / 2 = 200 million lines.
    for (int i = 0; i < 20000; ++i) file += std::to_string(i) + "\n";
    file += "\"shared\"\n";
    MessageTable table;
    table.Parse(file, nullptr);
    EXPECT_EQ(Lookup(table, "s", 0), "shared");
    EXPECT_EQ(Lookup(table, "s", 19999), "shared");
}

using MessageFileLoad = PluginTest;

TEST_F(MessageFileLoad, LoadsOnceFromTheFolder)
{
    UseMessages(MessageFileWriter().Section("cat_rw5").Message(10, "help.pdf"));
    std::string text;
    EXPECT_TRUE(cat_FindMessage("cat_rw5", 10, text));
    EXPECT_EQ(text, "help.pdf");
    EXPECT_FALSE(cat_FindMessage("cat_rw5", 11, text));
    // A miss still overwrites the output, here replacing the "help.pdf" left by the previous call.
    EXPECT_EQ(text, "Unknown message");
    EXPECT_TRUE(ui->Records().empty());
}

// The first lookup triggers the load and its failure is remembered: the file written afterwards is
// not read, and two failed lookups leave a single box.
TEST_F(MessageFileLoad, MissingFileIsReportedOnceAndNotRetried)
{
    std::string text;
    EXPECT_FALSE(cat_FindMessage("cat_rw5", 10, text));
    EXPECT_EQ(text, "Unknown message");
    UseMessages(MessageFileWriter().Section("cat_rw5").Message(10, "late"));
    EXPECT_FALSE(cat_FindMessage("cat_rw5", 10, text));
    const auto boxes = ui->RecordsOf(rivu::ui::RecordKind::MessageBox);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "Loading text file");
    EXPECT_EQ(boxes[0].text, "Error: " + folder.Path() + "/zendrix5.txt not found!");
    EXPECT_EQ(boxes[0].type, rivu::ui::MB_ICONWARNING);
}

TEST_F(MessageFileLoad, EmptyFileFails)
{
    folder.Write("zendrix5.txt", "");
    EXPECT_FALSE(cat_LoadMessageFile());
    EXPECT_EQ(ui->RecordsOf(rivu::ui::RecordKind::MessageBox).size(), 1u);
}

// An unclosed text brings up a box but does not fail the load, unlike an empty file.
TEST_F(MessageFileLoad, UnclosedTextIsReportedWithItsLine)
{
    UseMessages(MessageFileWriter().Section("s").Raw("1 \"open").Message(2, "x"));
    EXPECT_TRUE(cat_LoadMessageFile());
    const auto boxes = ui->RecordsOf(rivu::ui::RecordKind::MessageBox);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Error: new line in message string on line: 3");
}

}  // namespace
