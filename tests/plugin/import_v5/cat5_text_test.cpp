// Text written out: every byte that starts no valid UTF-8 sequence becomes
// U+FFFD; a name of the CATIA tree or a level that needed it is said.
#include "plugin/import_v5/cat5_text.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "kit/model/kit_reading_context_diagnostics.h"
#include "plugin/import_v5/cat5_log.h"
#include "plugin/shell/cat5_cons_tree.h"
#include "tests/plugin/import_v5/import_test_fixture.h"

namespace {

using ImportText = ImportTest;

// U+FFFD takes three bytes in UTF-8, so a repaired text grows by two bytes for each byte replaced.
const std::string kFffd = "\xEF\xBF\xBD";

// Replacement works byte by byte, not once for each broken sequence, so the count equals the
// number of U+FFFD put in. In "x\xE2\x82" the lead lacks its third byte and is replaced alone;
// \x82 then starts nothing either, which gives 2.
TEST(ValidUtf8, EachByteThatStartsNoValidSequenceIsReplaced)
{
    struct Case {
        const char* what;
        std::string bytes;
        std::string valid;
        int replaced;
    };
    // Literals such as "\xFF" "b" are split because a hex escape takes in every hex digit that
    // follows it. The row with a zero byte gives its length, since a plain literal would end at
    // the zero.
    const Case cases[] = {
        {"ascii", "Part1.1", "Part1.1", 0},
        {"empty", "", "", 0},
        {"two bytes", "caf\xC3\xA9", "caf\xC3\xA9", 0},
        {"three bytes", "\xE2\x82\xAC" "5", "\xE2\x82\xAC" "5", 0},
        {"four bytes", "\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80", 0},
        {"korean path", "E:/\xEB\xB0\x94\xED\x83\x95", "E:/\xEB\xB0\x94\xED\x83\x95", 0},
        {"a flipped byte", "Pa\x8Dt1.1", "Pa" + kFffd + "t1.1", 1},
        {"a stray lead", "a\xFF" "b", "a" + kFffd + "b", 1},
        {"cut at the end", "x\xE2\x82", "x" + kFffd + kFffd, 2},
        {"overlong", "\xC0\x80", kFffd + kFffd, 2},
        {"overlong three", "\xE0\x80\xAF", kFffd + kFffd + kFffd, 3},
        {"surrogate", "\xED\xA0\x80", kFffd + kFffd + kFffd, 3},
        {"above U+10FFFF", "\xF4\x90\x80\x80", kFffd + kFffd + kFffd + kFffd, 4},
        {"lead then ascii", "\xC3" "A", kFffd + "A", 1},
        {"zero kept", std::string("a\0b", 3), std::string("a\0b", 3), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Starting at -1 keeps a count that was never written from passing as 0.
        int replaced = -1;
        EXPECT_EQ(cat5_ValidUtf8(c.bytes, &replaced), c.valid);
        EXPECT_EQ(replaced, c.replaced);
        // What comes out is valid: a second pass changes nothing.
        EXPECT_EQ(cat5_ValidUtf8(c.valid, &replaced), c.valid);
        EXPECT_EQ(replaced, 0);
    }
}

// Repairs happen in place, down to the children. The log names an item first, then its parameters
// in their order, and sound texts leave no line.
TEST_F(ImportText, TreeNamesAndParametersAreMadeValidAndSaid)
{
    cat5_ResetPartLog();
    CCat5TreeItem root;
    root.name = "Product1";
    auto instance = std::make_shared<CCat5TreeItem>();
    instance->name = "Pa\x8Dt1.1";
    // One sound pair, one with a bad name and one with a bad value, so that each half is seen to
    // be repaired and reported separately.
    instance->parameters = {{"Part Number", "Part1"}, {"Nomen\xFF", "ok"}, {"Source", "\xC3"}};
    auto sound = std::make_shared<CCat5TreeItem>();
    sound->name = "Part1.2";
    root.children = {instance, sound};
    cat5_MakeTreeTextValid(root);
    EXPECT_EQ(root.name, "Product1");
    EXPECT_EQ(instance->name, "Pa" + kFffd + "t1.1");
    EXPECT_EQ(instance->parameters[0], (std::pair<std::string, std::string>{"Part Number", "Part1"}));
    EXPECT_EQ(instance->parameters[1].first, "Nomen" + kFffd);
    EXPECT_EQ(instance->parameters[2].second, kFffd);
    EXPECT_EQ(sound->name, "Part1.2");
    // The parameter lines quote the item's name already repaired, so the log itself stays valid
    // UTF-8.
    EXPECT_EQ(PartLog(),
              "Warning: the tree item \"Pa" + kFffd +
                  "t1.1\" is not valid UTF-8: 1 byte shown as U+FFFD\n"
                  "Warning: the parameter name \"Nomen" + kFffd + "\" of the tree item \"Pa" +
                  kFffd +
                  "t1.1\" is not valid UTF-8: 1 byte shown as U+FFFD\n"
                  "Warning: the value \"" + kFffd + "\" of the parameter \"Source\" of the tree "
                  "item \"Pa" + kFffd + "t1.1\" is not valid UTF-8: 1 byte shown as U+FFFD\n");
}

// The log and the import's line carry names from the document: what the
// readers report is written valid too.
TEST_F(ImportText, ReaderReportsAreWrittenValid)
{
    cat5_ResetPartLog();
    Kit_Diagnostics& reports = kit_reading_diagnostics();
    // The diagnostics are reached through a shared accessor, so reports left by earlier code would
    // otherwise join the expected line.
    reports.Clear();
    // \xF5 can never occur in UTF-8, so it alone is replaced and the ASCII after it stays.
    reports.Report(Kit_Severity::Warning, "product structure", 0, 4,
                   "instance 4 is named after \"contr\xF5ller\"");
    cat5_LogReaderReports();
    EXPECT_EQ(PartLog(), "Warning: V5 reader - product structure at 0x0, record 4: instance 4 is "
                         "named after \"contr" + kFffd + "ller\"\n");
    // The summary quotes the first problem without its "Warning: " prefix, and its count relies on
    // the log reset above.
    EXPECT_EQ(cat5_ProblemsText(), "1 warning in the log, the first: V5 reader - product "
                                   "structure at 0x0, record 4: instance 4 is named after \"contr" +
                                       kFffd + "ller\"");
}

}  // namespace
