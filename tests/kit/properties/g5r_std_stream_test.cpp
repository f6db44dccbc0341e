// The drafting-standard stream: records into the parameter tree, every
// value type, cuts in every field, hostile counts and names.
#include "kit/properties/g5r_std_stream.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "kit/properties/g5r_drafting_standards.h"
#include "tests/support/std_stream_writer.h"

namespace {

using rivu_test::StdRaw;
using rivu_test::StdRecord;
using rivu_test::StdTableValue;

std::unique_ptr<g5r_StdNode> Read(const std::vector<std::uint8_t>& bytes, g5r_StdReadResult& result)
{
    return g5r_std_read_stream(bytes, result);
}

const g5r_StdNode* At(const g5r_StdNode* root, std::initializer_list<const char*> path)
{
    return g5r_std_node_find_path(root, path);
}

std::string Utf8(const Kit_string& text) { return text.IsNull() ? "" : text.Utf8(); }

// Two records as a real part writes them (R22): the current filter, and the
// layer list with its first row. Every field spelt out, so that a writer
// and a reader that agree on a wrong layout cannot pass.
const std::vector<std::uint8_t> kRealBytes = {
    '_', 'V', 'A', 'L', 2, 0, 0, 0,  // tag, record count
    // "CATStdLayersAndFilters.Current.Filter", no type text
    37, 0, 0, 0, 'C', 'A', 'T', 'S', 't', 'd', 'L', 'a', 'y', 'e', 'r', 's', 'A', 'n', 'd', 'F',
    'i', 'l', 't', 'e', 'r', 's', '.', 'C', 'u', 'r', 'r', 'e', 'n', 't', '.', 'F', 'i', 'l', 't',
    'e', 'r', 0,
    1, 0, 0, 0,           // skipped word
    0, 18, 1, 0, 0, 0,    // value type 18 (big-endian), one value
    3, 0, 0, 0, 'A', 'l', 'l',
    // "CATStdLayersAndFilters.Layers", type text "CATLayer"
    29, 0, 0, 0, 'C', 'A', 'T', 'S', 't', 'd', 'L', 'a', 'y', 'e', 'r', 's', 'A', 'n', 'd', 'F',
    'i', 'l', 't', 'e', 'r', 's', '.', 'L', 'a', 'y', 'e', 'r', 's', 1, 8, 0, 0, 0, 'C', 'A', 'T',
    'L', 'a', 'y', 'e', 'r',
    1, 0, 0, 0,           // skipped word
    0, 78, 1, 0, 0, 0,    // value type 78: one table
    5, 0, 0, 0, 'L', 'a', 'y', 'e', 'r', 2, 0, 0, 0,  // table name, two entries
    1, 6, 0, 0, 0, 'N', 'u', 'm', 'b', 'e', 'r', 1, 0, 0, 0, 0, 3, 1, 0, 0, 0, 7, 0, 0, 0,
    1, 4, 0, 0, 0, 'N', 'a', 'm', 'e', 1, 0, 0, 0, 0, 18, 1, 0, 0, 0, 7, 0, 0, 0, 'G', 'e', 'n',
    'e', 'r', 'a', 'l',
    '_', 'E', 'N', 'D',  // right after the last record
};

TEST(StdStreamTest, RealRecordsBecomeNodesUnderTheirDottedPaths)
{
    g5r_StdReadResult result;
    const auto root = Read(kRealBytes, result);
    EXPECT_EQ(result.declared, 2);
    EXPECT_EQ(result.read, 2);
    EXPECT_TRUE(result.failure.empty()) << result.failure;
    EXPECT_TRUE(result.misplacedEnd.empty()) << result.misplacedEnd;

    const g5r_StdNode* filter = At(root.get(), {"CATStdLayersAndFilters", "Current", "Filter"});
    ASSERT_NE(filter, nullptr);
    EXPECT_EQ(Utf8(filter->path), "CATStdLayersAndFilters.Current.Filter");
    EXPECT_FALSE(filter->hasTypeText);
    Kit_string text;
    ASSERT_TRUE(filter->values.FirstText(text));
    EXPECT_EQ(Utf8(text), "All");

    const g5r_StdNode* layers = At(root.get(), {"CATStdLayersAndFilters", "Layers"});
    ASSERT_NE(layers, nullptr);
    EXPECT_EQ(Utf8(layers->typeText), "CATLayer");
    ASSERT_EQ(layers->values.kind, g5r_StdKind::Table);
    ASSERT_EQ(layers->values.Count(), 1);
    const g5r_StdTable& row = *layers->values.tables[0];
    EXPECT_EQ(Utf8(row.name), "Layer");
    std::int32_t number = 0;
    ASSERT_TRUE(g5r_std_table_find_entry(&row, Kit_string("Number"))->values.FirstInt(number));
    EXPECT_EQ(number, 7);
    ASSERT_TRUE(g5r_std_table_find_entry(&row, Kit_string("Name"))->values.FirstText(text));
    EXPECT_EQ(Utf8(text), "General");
}

// One record of each value type: what kind and how many values it gives,
// and that the record after it is still read from the right byte.
TEST(StdStreamTest, EveryValueTypeReadsItsValuesAndTheNextRecordFollows)
{
    struct Case {
        const char* what;
        rivu_test::StdValues values;
        g5r_StdKind kind;
        int count;
    };
    const Case cases[] = {
        {"integers", std::vector<std::int32_t>{4, -2}, g5r_StdKind::Int, 2},
        {"doubles", std::vector<double>{0.5}, g5r_StdKind::Double, 1},
        {"texts", std::vector<std::string>{"a", "", "ccc"}, g5r_StdKind::Text, 3},
        {"pairs", std::vector<std::pair<std::string, std::int32_t>>{{"x", 2}},
         g5r_StdKind::TextInt, 1},
        {"tables", std::vector<StdTableValue>{{"T", {}}, {"U", {{"e", std::vector<double>{1}}}}},
         g5r_StdKind::Table, 2},
        {"13-byte skip", StdRaw{131, 2, std::vector<std::uint8_t>(26, 9)}, g5r_StdKind::Skipped, 0},
        {"4-byte skip and tail", StdRaw{195, 3, std::vector<std::uint8_t>(12 + 9, 9)},
         g5r_StdKind::Skipped, 0},
        {"no values", StdRaw{0, 0, {}}, g5r_StdKind::None, 0},
        // A type the format does not know reads nothing after its count.
        {"unknown type", StdRaw{99, 5, {}}, g5r_StdKind::None, 0},
        {"negative count", StdRaw{3, -4, {}}, g5r_StdKind::None, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto bytes = rivu_test::WriteStdStream(
            {{"A.B", "", c.values}, {"A.Next", "", std::vector<std::int32_t>{42}}});
        g5r_StdReadResult result;
        const auto root = Read(bytes, result);
        EXPECT_EQ(result.read, 2) << result.failure;
        const g5r_StdNode* node = At(root.get(), {"A", "B"});
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node->values.kind, c.kind);
        EXPECT_EQ(node->values.Count(), c.count);
        std::int32_t next = 0;
        ASSERT_NE(At(root.get(), {"A", "Next"}), nullptr);
        EXPECT_TRUE(At(root.get(), {"A", "Next"})->values.FirstInt(next));
        EXPECT_EQ(next, 42);
    }
}

TEST(StdStreamTest, TablesDoNotNestAndUnknownEntryTypesReadNothing)
{
    const StdTableValue table{"T",
                              {{"nested", StdRaw{14, 3, {}}},
                               {"odd", StdRaw{77, 2, {}}},
                               {"pairs", std::vector<std::pair<std::string, std::int32_t>>{{"p", 2}}},
                               {"skip", StdRaw{131, 1, std::vector<std::uint8_t>(13, 1)}}}};
    g5r_StdReadResult result;
    const auto root =
        Read(rivu_test::WriteStdStream({{"N", "", std::vector<StdTableValue>{table}}}), result);
    ASSERT_EQ(result.read, 1) << result.failure;
    const g5r_StdTable& read = *At(root.get(), {"N"})->values.tables[0];
    ASSERT_EQ(read.entries.size(), 4u);
    EXPECT_EQ(read.entries[0].values.kind, g5r_StdKind::None);
    EXPECT_EQ(read.entries[1].values.kind, g5r_StdKind::None);
    EXPECT_EQ(read.entries[2].values.kind, g5r_StdKind::TextInt);
    EXPECT_EQ(read.entries[3].values.kind, g5r_StdKind::Skipped);
}

// Every cut of a stream inside its records ends the read with a message,
// keeps exactly the records read whole before the cut, and never reads
// past the end.
TEST(StdStreamTest, EveryCutKeepsTheWholeRecordsBeforeIt)
{
    rivu_test::StdStreamLayout layout;
    const auto bytes = rivu_test::WriteStdStream(
        rivu_test::StdLayersRecords({{0, "General"}, {3, "Holes"}}, {{"All", "*"}}, 3, "All"),
        &layout);
    const std::size_t end = bytes.size() - 4;  // before "_END"
    std::vector<std::size_t> ends(layout.records.begin() + 1, layout.records.end());
    ends.push_back(end);
    for (std::size_t cut = layout.valueSection + 8; cut < end; ++cut) {
        SCOPED_TRACE(cut);
        const std::vector<std::uint8_t> part(bytes.begin(), bytes.begin() + static_cast<long>(cut));
        g5r_StdReadResult result;
        Read(part, result);
        const auto whole =
            std::count_if(ends.begin(), ends.end(), [cut](std::size_t e) { return e <= cut; });
        EXPECT_EQ(result.read, whole);
        EXPECT_NE(result.failure.find("drafting standard stream"), std::string::npos);
    }
}

// Records have no length of their own: a zeroed length inside one (here
// each record's name length) reads the bytes after it shifted, and the
// records then end away from the closing "_END", or run out of bytes. A
// whole stream is not told.
TEST(StdStreamTest, RecordsThatDoNotEndAtTheClosingTagAreTold)
{
    rivu_test::StdStreamLayout layout;
    const auto bytes = rivu_test::WriteStdStream(
        rivu_test::StdLayersRecords({{0, "General"}, {3, "Holes"}, {4, "Axes"}}, {{"All", "*"}},
                                    3, "All"),
        &layout);
    g5r_StdReadResult whole;
    Read(bytes, whole);
    ASSERT_TRUE(whole.failure.empty()) << whole.failure;
    EXPECT_TRUE(whole.misplacedEnd.empty()) << whole.misplacedEnd;
    for (const std::size_t at : layout.records) {
        SCOPED_TRACE(at);
        std::vector<std::uint8_t> damaged = bytes;
        std::fill_n(damaged.begin() + static_cast<long>(at), 4, 0);
        g5r_StdReadResult result;
        Read(damaged, result);
        // Either the read ran out of bytes (said as it was) or it ended
        // elsewhere: never a whole read.
        EXPECT_NE(result.failure.empty(), result.misplacedEnd.empty());
    }
    // A zeroed block, as in a damaged copy: each record read from zeros
    // takes 15 bytes and holds nothing, and the declared count runs out
    // inside the block. The layer names after it are not there.
    std::vector<std::uint8_t> zeroed = bytes;
    std::fill(zeroed.begin() + static_cast<long>(layout.records[1]), zeroed.end() - 4, 0);
    g5r_StdReadResult result;
    const auto root = Read(zeroed, result);
    EXPECT_TRUE(result.failure.empty()) << result.failure;
    EXPECT_EQ(result.read, result.declared);
    EXPECT_EQ(At(root.get(), {"CATStdLayersAndFilters", "Layers"}), nullptr);
    const std::size_t cursor = layout.records[1] + 15 * static_cast<std::size_t>(result.declared - 1);
    char expected[64];
    std::snprintf(expected, sizeof expected, "the records end at 0x%zx, not where", cursor);
    EXPECT_EQ(result.misplacedEnd.rfind(expected, 0), 0u) << result.misplacedEnd;
    // Bytes after "_END", or none where it stands, are told too.
    std::vector<std::uint8_t> longer = bytes;
    longer.push_back(0);
    std::vector<std::uint8_t> shorter(bytes.begin(), bytes.end() - 4);
    for (const auto* stream : {&longer, &shorter}) {
        g5r_StdReadResult other;
        Read(*stream, other);
        EXPECT_TRUE(other.failure.empty()) << other.failure;
        EXPECT_FALSE(other.misplacedEnd.empty());
    }
}

// Names and text values are UTF-8 up to the first zero byte; a byte that
// starts no valid sequence is kept escaped, one unit for it.
TEST(StdStreamTest, TextsAreUtf8UpToTheFirstZeroByte)
{
    struct Case {
        const char* what;
        std::string bytes;
        std::u16string units;
    };
    const Case cases[] = {
        {"ascii", "Layer 7", u"Layer 7"},
        {"empty", "", u""},
        {"zero inside", std::string("ab\0cd", 5), u"ab"},
        {"zero first", std::string("\0ab", 3), u""},
        {"two-byte", "caf\xC3\xA9", u"caf\u00E9"},
        {"three-byte", "\xE2\x82\xAC" "5", u"\u20AC" "5"},
        {"four-byte", "\xF0\x9F\x98\x80", u"\U0001F600"},
        {"stray byte", "a\xFF" "b", std::u16string{u'a', char16_t(0xDCFF), u'b'}},
        {"cut sequence", "x\xC3", std::u16string{u'x', char16_t(0xDCC3)}},
        {"overlong zero", "\xC0\x80", std::u16string{char16_t(0xDCC0), char16_t(0xDC80)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g5r_StdReadResult result;
        const auto root = Read(rivu_test::WriteStdStream(
                                   {{"N", c.bytes, std::vector<std::string>{c.bytes}},
                                    {c.bytes + ".Leaf", "", StdRaw{}}}),
                               result);
        ASSERT_EQ(result.read, 2) << result.failure;
        const g5r_StdNode* node = At(root.get(), {"N"});
        ASSERT_NE(node, nullptr);
        Kit_string text;
        ASSERT_TRUE(node->values.FirstText(text));
        // A type text is written only when it has bytes.
        std::vector<const Kit_string*> texts = {&text};
        if (!c.bytes.empty()) texts.push_back(&node->typeText);
        for (const Kit_string* read : texts) {
            ASSERT_FALSE(read->IsNull());
            EXPECT_EQ(std::u16string(read->w_str(), static_cast<std::size_t>(read->len())),
                      c.units);
        }
        // As a name component the same units key the node.
        if (c.units.empty()) continue;
        ASSERT_EQ(root->children.size(), 2u);
        const Kit_string& name = root->children[1]->name;
        EXPECT_EQ(std::u16string(name.w_str(), static_cast<std::size_t>(name.len())), c.units);
    }
}

TEST(StdStreamTest, CountsBeyondTheBytesAreRefusedBeforeAnyAllocation)
{
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        const char* field;
    };
    const std::vector<std::uint8_t> record = {1, 0, 0, 0, 'N', 0, 1, 0, 0, 0};
    const auto withValues = [&](std::uint8_t type, std::uint32_t count) {
        std::vector<std::uint8_t> b = {'_', 'V', 'A', 'L', 1, 0, 0, 0};
        b.insert(b.end(), record.begin(), record.end());
        b.push_back(0), b.push_back(type);
        for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(count >> (8 * i)));
        return b;
    };
    const Case cases[] = {
        // Records allocate nothing by their count: the read ends at the first
        // record that is not there.
        {"records", {'_', 'V', 'A', 'L', 0x70, 0x11, 0x01, 0}, "record 0: "},
        {"integers", withValues(3, 0x7fffffff), "integer values"},
        {"doubles", withValues(7, 0x10000000), "double values"},
        {"texts", withValues(18, 0x40000000), "text values"},
        {"tables", withValues(78, 0x20000000), "table values"},
        {"skipped", withValues(131, 0x7fffffff), "skipped values"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g5r_StdReadResult result;
        Read(c.bytes, result);
        EXPECT_EQ(result.read, 0);
        EXPECT_NE(result.failure.find(c.field), std::string::npos) << result.failure;
    }
}

TEST(StdStreamTest, WithoutTheTagTheStreamIsReadFromItsFirstByte)
{
    std::vector<std::uint8_t> bytes = rivu_test::WriteStdStream({{"X", "", StdRaw{}}});
    const std::size_t at = g5r_std_seek_values(bytes);
    EXPECT_GT(at, 0u);
    bytes.erase(bytes.begin(), bytes.begin() + static_cast<long>(at));
    bytes[0] = 'z';  // no "_VAL" left: the first four bytes are the tag
    EXPECT_EQ(g5r_std_seek_values(bytes), 0u);
    g5r_StdReadResult result;
    const auto root = Read(bytes, result);
    EXPECT_EQ(result.read, 1);
    EXPECT_NE(At(root.get(), {"X"}), nullptr);
}

TEST(StdTreeTest, ALaterRecordOfAPathReplacesTheEarlierKeepingItsChildren)
{
    g5r_StdReadResult result;
    const auto root = Read(rivu_test::WriteStdStream({
                               {"S.Current.Layer", "", std::vector<std::int32_t>{1}},
                               {"S", "First", std::vector<std::int32_t>{1}},
                               {"S", "Second", std::vector<std::int32_t>{2}},
                               {".Odd", "", StdRaw{}},
                               {"Plain", "", StdRaw{14, 0, {}}},
                           }),
                           result);
    ASSERT_EQ(result.read, 5);
    ASSERT_EQ(root->children.size(), 3u);
    const g5r_StdNode* s = root->children[0].get();
    EXPECT_EQ(Utf8(s->typeText), "Second");
    const g5r_StdNode* layer = At(s, {"Current", "Layer"});
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->parent->parent, s);
    EXPECT_EQ(Utf8(layer->path), "S.Current.Layer");
    // A name that starts with "." stays whole under the root; a table type
    // with no values gives no tables.
    EXPECT_EQ(Utf8(root->children[1]->name), ".Odd");
    EXPECT_EQ(root->children[2]->values.kind, g5r_StdKind::None);
}

// The tree as "name|path" lines, children indented under their parent; a
// null path shows as "-". Each child's parent link is checked on the way.
void Dump(const g5r_StdNode& node, int depth, std::string& out)
{
    for (const auto& child : node.children) {
        EXPECT_EQ(child->parent, &node) << Utf8(child->path);
        out += std::string(static_cast<std::size_t>(depth) * 2, ' ') + Utf8(child->name) + "|" +
               (child->path.IsNull() ? "-" : Utf8(child->path)) + "\n";
        Dump(*child, depth + 1, out);
    }
}

TEST(StdTreeTest, DottedNamesSplitIntoNodesWithTheirPaths)
{
    struct Case {
        const char* what;
        std::vector<std::string> names;
        const char* tree;
    };
    const Case cases[] = {
        {"three levels", {"A.B.C"}, "A|A\n  B|A.B\n    C|A.B.C\n"},
        {"shared parents", {"A.B.C", "A.B.D", "A.E"},
         "A|A\n  B|A.B\n    C|A.B.C\n    D|A.B.D\n  E|A.E\n"},
        {"empty component ends the split", {"A..B"}, "A|A\n  .B|A..B\n"},
        {"trailing dot", {"A."}, "A|A\n  |A.\n"},
        {"leading dot", {".Odd.X"}, ".Odd.X|.Odd.X\n"},
        {"empty name", {""}, "|-\n"},
        {"later record takes the place and children", {"A.B.C", "A.B", "A.D"},
         "A|A\n  B|A.B\n    C|A.B.C\n  D|A.D\n"},
        {"names differ by length only", {"AB.X", "A.Y", "ABC"}, "AB|AB\n  X|AB.X\nA|A\n  Y|A.Y\nABC|ABC\n"},
        {"non-ascii component", {"\xC3\xA9t\xC3\xA9.x"}, "\xC3\xA9t\xC3\xA9|\xC3\xA9t\xC3\xA9\n  x|\xC3\xA9t\xC3\xA9.x\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<StdRecord> records;
        for (const std::string& name : c.names) records.push_back({name, "", StdRaw{}});
        g5r_StdReadResult result;
        const auto root = Read(rivu_test::WriteStdStream(records), result);
        ASSERT_EQ(result.read, static_cast<std::int32_t>(c.names.size())) << result.failure;
        std::string tree;
        Dump(*root, 0, tree);
        EXPECT_EQ(tree, c.tree);
    }
}

TEST(StdTreeTest, CollectByNamePathAndType)
{
    g5r_StdReadResult result;
    const auto root = Read(rivu_test::WriteStdStream({
                               {"A.Dimension", "", StdRaw{}},
                               {"A.B.Dimension", "ND", StdRaw{}},
                               {"A.DressUp.Symbols.Cross", "ND", StdRaw{}},
                           }),
                           result);
    std::vector<g5r_StdNode*> found;
    g5r_std_collect_by_name(root.get(), Kit_string("Dimension"), found);
    EXPECT_EQ(found.size(), 2u);
    found.clear();
    // The node whose path holds the text, not its children.
    g5r_std_collect_by_path(root.get(), Kit_string("DressUp.Symbols"), found);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(Utf8(found[0]->path), "A.DressUp.Symbols");
    found.clear();
    // Children's matches come before their parent's.
    g5r_std_collect_by_type(root.get(), Kit_string("ND"), found);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(Utf8(found[0]->path), "A.B.Dimension");
    // An empty text is in no path, and a name or type must match whole.
    for (const Kit_string& text : {Kit_string(""), Kit_string()}) {
        found.clear();
        g5r_std_collect_by_path(root.get(), text, found);
        EXPECT_TRUE(found.empty());
    }
    found.clear();
    g5r_std_collect_by_name(root.get(), Kit_string("Dimensio"), found);
    g5r_std_collect_by_type(root.get(), Kit_string("N"), found);
    EXPECT_TRUE(found.empty());
}

// A path matches wherever the text lies in it: inside one name, across the
// dot between a parent and a child, or far down; the first node that
// matches on each branch is taken, not its children.
TEST(StdTreeTest, CollectByPathFindsTheTextAnywhereInThePath)
{
    const std::vector<std::string> names = {
        "A.DressUp.Symbols.Cross", "B.Dress", "B.DressUp", "C.x.DressUp.Symbols.y",
        "DressUp.Symbols",         "D.ressUp.Symbols",     "E.Dim.Up.Dim"};
    struct Case {
        const char* text;
        std::vector<std::string> paths;
    };
    const Case cases[] = {
        {"DressUp.Symbols", {"A.DressUp.Symbols", "C.x.DressUp.Symbols", "DressUp.Symbols"}},
        {"p.S", {"A.DressUp.Symbols", "C.x.DressUp.Symbols", "DressUp.Symbols", "D.ressUp.Symbols"}},
        {"A.D", {"A.DressUp"}},
        {"x.D", {"C.x.DressUp"}},
        {"Dress", {"A.DressUp", "B.Dress", "B.DressUp", "C.x.DressUp", "DressUp"}},
        {"Up.Dim", {"E.Dim.Up.Dim"}},
        {"C", {"A.DressUp.Symbols.Cross", "C"}},
        {"Cross", {"A.DressUp.Symbols.Cross"}},
        {"Symbols.Cross.", {}},
    };
    std::vector<StdRecord> records;
    for (const std::string& name : names) records.push_back({name, "", StdRaw{}});
    g5r_StdReadResult result;
    const auto root = Read(rivu_test::WriteStdStream(records), result);
    ASSERT_EQ(result.read, static_cast<std::int32_t>(names.size())) << result.failure;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<g5r_StdNode*> found;
        g5r_std_collect_by_path(root.get(), Kit_string(c.text), found);
        std::vector<std::string> paths;
        for (const g5r_StdNode* node : found) paths.push_back(Utf8(node->path));
        EXPECT_EQ(paths, c.paths);
    }
    // From a node below the root, its children are searched whole, even
    // when the text lies in the part of their path they share with it.
    std::vector<g5r_StdNode*> found;
    g5r_std_collect_by_path(const_cast<g5r_StdNode*>(At(root.get(), {"A", "DressUp"})),
                            Kit_string("A.Dress"), found);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(Utf8(found[0]->path), "A.DressUp.Symbols");
}

TEST(StdTreeTest, NamesDeeperThanTheCapAreRefusedAndCounted)
{
    std::string deep = "a";
    for (int i = 0; i < g5r_kStdMaxDepth; ++i) deep += ".a";
    g5r_StdReadResult result;
    const auto root =
        Read(rivu_test::WriteStdStream({{deep, "", StdRaw{}}, {"ok", "", StdRaw{}}}), result);
    EXPECT_EQ(result.read, 1);
    EXPECT_EQ(result.refused, 1);
    ASSERT_EQ(root->children.size(), 1u);
    EXPECT_EQ(Utf8(root->children[0]->name), "ok");
}

}  // namespace
