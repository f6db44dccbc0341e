/*
 * Tests the opening of V5 containers from memory, from a file and from a stream of the current
 * container. Most tests take SmallDirectory, change some entries or bytes, have WriteV5Container
 * lay them out as an image, open that and look at the directory that has become current, or at the
 * status, last error and diagnostics. The current directory is shared state, so the fixture resets
 * it around each test, and a directory pointer is used only until g5r_container_free_all or a
 * reset. SharedParseTest adds a count of parses, to tell an open that parsed from one that copied
 * an earlier parse.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <limits>

#include "kit/base/kit_status.h"
#include "kit/model/kit_reading_context_diagnostics.h"
#include "kit/v5/g5r_container.h"
#include "kit/v5/g5r_container_layout.h"
#include "kit/v5/g5r_stream_types.h"
#include "kit/v5/g5r_v5_state.h"
#include "tests/support/v5_byte_writer.h"
#include "tests/support/v5_container_writer.h"
#include "tests/support/v5_temp_file.h"

namespace {

using namespace rivu_test;

// Gives each test a V5 state with nothing open. The reading diagnostics are not part of that
// reset, so the tests that look at them clear them on their own, before each case and at the end.
class ContainerOpenTest : public ::testing::Test {
protected:
    void SetUp() override { g5r_v5_state().reset(); }
    void TearDown() override { g5r_v5_state().reset(); }

    static std::vector<std::uint8_t> Bytes(std::string_view text) { return ToBytes(text); }

    // A small directory: root, a node listing its children, streams under it.
    static std::vector<V5TestEntry> SmallDirectory()
    {
        // The fields are name, id, parent id, node mark, payload and extents. Ids equal places
        // counted from 1, so entries[2] is Beta with id 3; tests that index this vector rely on
        // that order. Top lists Alpha (4) before Beta (3) on purpose: a result of {3, 4} then
        // shows sorting and not a plain copy of the list.
        return {
            {"", 1, 0, false, {}, {}},
            {"Top", 2, 0, true, NodeChildList({{4, "Alpha"}, {3, "Beta"}}), {}},
            {"Beta", 3, 2, false, Bytes("beta bytes"), {}},
            {"Alpha", 4, 2, false, Bytes("alpha"), {}},
        };
    }
};

// Writes the same four entries in each version and expects the same directory back, so differences
// of layout between versions must not reach the caller.
TEST_F(ContainerOpenTest, ReadsEveryContainerVersion)
{
    for (int version : {2, 3, 4}) {
        SCOPED_TRACE(version);
        const V5Image image = WriteV5Container(version, SmallDirectory());
        ASSERT_EQ(g5r_container_open_memory(image.bytes, g5r_kOpenFile), 0)
            << g5r_container_last_error();
        const g5r_Container* directory = g5r_container_get_current();
        ASSERT_NE(directory, nullptr);
        ASSERT_EQ(directory->Count(), 4);
        // Looked up by id, not by place: Beta has id 3 but stands at index 2. Its ten bytes must
        // already be loaded when the open returns.
        const g5r_ContainerStream* beta = g5r_container_find_stream_by_id(directory, 3);
        ASSERT_NE(beta, nullptr);
        EXPECT_EQ(beta->name, "Beta");
        EXPECT_EQ(beta->parentId, 2);
        EXPECT_EQ(beta->length, 10);
        EXPECT_TRUE(beta->loaded);
        EXPECT_EQ(std::string(beta->payload.begin(), beta->payload.end()), "beta bytes");
        const g5r_ContainerStream* top = directory->At(1);
        EXPECT_TRUE(top->node);
        EXPECT_EQ(top->streamType, BLOCK_NODE);
        // A node with a child list holds its children in increasing id order.
        EXPECT_EQ(top->subStreams, (std::vector<std::int32_t>{3, 4}));
        EXPECT_EQ(directory->At(0)->length, 0);
        // Frees the directory within the loop, so the next version starts with none current and a
        // pointer left from this one cannot pass for its result.
        g5r_container_free_all();
        EXPECT_EQ(g5r_container_get_current(), nullptr);
    }
}

TEST_F(ContainerOpenTest, Version3ReadsItsFixedFirstSegment)
{
    // Enough entries that the directory runs past the fixed 448 bytes.
    std::vector<V5TestEntry> entries = SmallDirectory();
    // Adds ids 5 to 11, seven entries, which makes 11 with the four of SmallDirectory. All name
    // Top as parent although Top's own list still holds only 3 and 4; the open must succeed all
    // the same.
    for (int i = 5; i < 12; ++i) {
        entries.push_back({"Stream" + std::to_string(i), i, 2, false, Bytes("x"), {}});
    }
    const V5Image image = WriteV5Container(3, entries);
    // These two checks guard the test itself. The entry count lies before byte 512, so in the
    // fixed segment, while the last entry's id lies at or after tocPosition, so in the segment the
    // header names. Were the directory short enough for one segment, the open would prove nothing
    // about joining the two.
    EXPECT_LT(image.entryCount, 512u);
    EXPECT_GE(image.entries.back().id, image.tocPosition);
    ASSERT_EQ(g5r_container_open_memory(image.bytes, g5r_kOpenFile), 0)
        << g5r_container_last_error();
    EXPECT_EQ(g5r_container_stream_count(), 11);
    EXPECT_EQ(g5r_container_get_current()->At(10)->name, "Stream11");
}

// Checks that a payload split into extents is put together by sequence number, not by place in the
// file, and that the file and memory paths agree on it.
TEST_F(ContainerOpenTest, ExtentsAreAssembledBySequenceNumber)
{
    std::vector<V5TestEntry> entries = SmallDirectory();
    entries[2].payload = Bytes("ABCDEFGHIJ");
    // The ten bytes are split 3, 3 and 4, so ABC, DEF and GHIJ. Joined in the order they are
    // stored they would give GHIJDEFABC; only the sequence numbers bring ABCDEFGHIJ back.
    entries[2].extents = ReversedExtents({3, 3, 4});  // written as GHIJ, DEF, ABC
    entries[3].payload = Bytes("abcdef");
    // Each extent is offset, length and sequence number: two bytes from 0, then four from 2. With
    // equal sequence numbers there is nothing to sort by, so the order of the table has to be
    // kept.
    entries[3].extents = {{0, 2, 0}, {2, 4, 0}};  // all zero: the order written
    const V5Image image = WriteV5Container(2, entries);
    ScopedTempFile file(image.bytes, ".CATPart");
    for (const bool fromFile : {false, true}) {
        SCOPED_TRACE(fromFile ? "file" : "memory");
        g5r_v5_state().reset();
        std::FILE* handle = fromFile ? std::fopen(file.Path().c_str(), "rb") : nullptr;
        const int status = fromFile ? g5r_container_open(handle, g5r_kOpenFile)
                                    : g5r_container_open_memory(image.bytes, g5r_kOpenFile);
        // Closed before the payloads are looked at, so the open itself must have read them;
        // nothing may be fetched from the file later.
        if (handle) std::fclose(handle);
        ASSERT_EQ(status, 0) << g5r_container_last_error();
        const g5r_Container* directory = g5r_container_get_current();
        const auto& reordered = directory->FindById(3)->payload;
        EXPECT_EQ(std::string(reordered.begin(), reordered.end()), "ABCDEFGHIJ");
        EXPECT_EQ(directory->FindById(3)->extents.size(), 3u);
        const auto& inOrder = directory->FindById(4)->payload;
        EXPECT_EQ(std::string(inOrder.begin(), inOrder.end()), "abcdef");
    }
}

// With no list in the node's payload, the children come from the parent ids in the table of
// contents.
TEST_F(ContainerOpenTest, NodeWithoutChildListHoldsTheEntriesThatNameIt)
{
    std::vector<V5TestEntry> entries = SmallDirectory();
    entries[1].payload.clear();
    // Names Beta (3) as its parent, not Top. It must stay out of Top's children, which shows that
    // only direct children are gathered and not the whole subtree.
    entries.push_back({"Other", 5, 3, false, Bytes("o"), {}});
    const V5Image image = WriteV5Container(2, entries);
    ASSERT_EQ(g5r_container_open_memory(image.bytes, g5r_kOpenFile), 0);
    EXPECT_EQ(g5r_container_get_current()->At(1)->subStreams, (std::vector<std::int32_t>{3, 4}));
}

// A node's child list names the entries whose parent it is in the table of
// contents (so in every real file). A list damaged to fewer names, zeroed
// bytes read as none, would hide those streams from every search of the
// tree: they are taken from the table of contents, and said.
TEST_F(ContainerOpenTest, ChildrenLeftOutOfANodesListAreTakenFromTheTableOfContents)
{
    struct Case {
        const char* name;
        std::vector<std::uint8_t> list;
        const char* report;  // empty: none
    };
    // Three states of Top's list: complete, without entry 3, and 24 zero bytes, which read as a
    // list of no children. In each of them the parent ids in the table still say that 3 and 4
    // belong to Top.
    const Case cases[] = {
        {"whole", NodeChildList({{4, "Alpha"}, {3, "Beta"}}), ""},
        {"one left out", NodeChildList({{4, "Alpha"}}), "leaves out entries 3, whose parent"},
        {"zeroed", std::vector<std::uint8_t>(24, 0), "leaves out entries 3, 4, whose parent"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g5r_v5_state().reset();
        // A report kept from the case before would add to the count below, and resetting the V5
        // state does not stand in for this call.
        kit_reading_diagnostics().Clear();
        std::vector<V5TestEntry> entries = SmallDirectory();
        entries[1].payload = c.list;
        const V5Image image = WriteV5Container(2, entries);
        ASSERT_EQ(g5r_container_open_memory(image.bytes, g5r_kOpenFile), 0);
        const g5r_Container* directory = g5r_container_get_current();
        // The same children whatever the list lost: the missing ones are merged in and the result
        // is in id order.
        EXPECT_EQ(directory->At(1)->subStreams, (std::vector<std::int32_t>{3, 4}));
        const auto& kept = kit_reading_diagnostics().Kept();
        // One report for the node, not one for each child: the zeroed list loses two children and
        // still gives a single warning that names both. The record is the node's id, 2, not its
        // index, 1.
        ASSERT_EQ(kept.size(), *c.report != '\0' ? 1u : 0u);
        if (kept.empty()) continue;
        EXPECT_EQ(kept[0].severity, Kit_Severity::Warning);
        EXPECT_EQ(kept[0].record, 2);
        EXPECT_NE(kept[0].message.find(c.report), std::string::npos) << kept[0].message;
    }
    kit_reading_diagnostics().Clear();
}

// An entry that other entries name as their parent is a node in every real
// table of contents. One whose kind was damaged would hide its children
// (a spec container, the product stream) from every search of the tree:
// it is taken as a node, from its child list or the entries naming it, and
// the damage is an error.
TEST_F(ContainerOpenTest, AParentNotMarkedAsANodeIsTakenAsOne)
{
    for (const bool withList : {true, false}) {
        SCOPED_TRACE(withList ? "child list kept" : "no child list");
        g5r_v5_state().reset();
        kit_reading_diagnostics().Clear();
        std::vector<V5TestEntry> entries = SmallDirectory();
        // Only the mark is cleared; the table still has entries 3 and 4 naming Top as parent, and
        // that is what shows it to be a node. The second round drops the child list as well, so
        // the children can come from the parent ids alone.
        entries[1].node = false;
        if (!withList) entries[1].payload.clear();
        const V5Image image = WriteV5Container(2, entries);
        ASSERT_EQ(g5r_container_open_memory(image.bytes, g5r_kOpenFile), 0)
            << g5r_container_last_error();
        const g5r_ContainerStream* top = g5r_container_get_current()->At(1);
        EXPECT_TRUE(top->node);
        EXPECT_EQ(top->streamType, BLOCK_NODE);
        EXPECT_EQ(top->subStreams, (std::vector<std::int32_t>{3, 4}));
        const auto& kept = kit_reading_diagnostics().Kept();
        // Exactly one report, also when there is no child list: the repair must not add a warning
        // about children left out on top of the error.
        ASSERT_EQ(kept.size(), 1u);
        EXPECT_EQ(kept[0].severity, Kit_Severity::Error);
        EXPECT_EQ(kept[0].record, 2);
        EXPECT_NE(kept[0].message.find("entry 2 (Top) is the parent of entries 3, 4 in the table "
                                       "of contents but is not marked as a node"),
                  std::string::npos)
            << kept[0].message;
    }
    kit_reading_diagnostics().Clear();
}

// Every entry of a real table of contents carries its place as its id;
// zeroed entries carry 0. The streams they stood for are lost: an error,
// once for the table, with the first such entry.
TEST_F(ContainerOpenTest, EntriesWhoseIdsAreNotTheirPlacesAreAnError)
{
    struct Case {
        const char* name;
        std::vector<std::int32_t> ids;  // of entries 2 to 4
        const char* report;             // empty: none
    };
    // The ids are written into entries 2 to 4, the root keeping 1. Swapping gives entry 3 the id 4
    // and entry 4 the id 3, so two entries are out of place and the first of them is entry 3.
    const Case cases[] = {
        {"in place", {2, 3, 4}, ""},
        {"the last zeroed",
         {2, 3, 0},
         "1 of the 4 entries of the table of contents do not carry "
         "their place as their id (the first: entry 4, id 0)"},
        {"two swapped",
         {2, 4, 3},
         "2 of the 4 entries of the table of contents do not carry "
         "their place as their id (the first: entry 3, id 4)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g5r_v5_state().reset();
        kit_reading_diagnostics().Clear();
        std::vector<V5TestEntry> entries = SmallDirectory();
        for (std::size_t i = 0; i < c.ids.size(); ++i) entries[i + 1].id = c.ids[i];
        const V5Image image = WriteV5Container(2, entries);
        ASSERT_EQ(g5r_container_open_memory(image.bytes, g5r_kOpenFile), 0)
            << g5r_container_last_error();
        int errors = 0;
        // Only errors are counted here; reports of another severity that the changed ids may bring
        // are passed over.
        for (const Kit_Diagnostic& report : kit_reading_diagnostics().Kept()) {
            if (report.severity != Kit_Severity::Error) continue;
            ++errors;
            EXPECT_EQ(report.stream, "V5 container");
            // rfind with position 0 can match only at the start, so this is a test for a prefix.
            // With an empty expected report it matches whatever the message is; the count after
            // the loop is what catches an unexpected error in that case.
            EXPECT_EQ(report.message.rfind(c.report, 0), 0u) << report.message;
        }
        EXPECT_EQ(errors, *c.report != '\0' ? 1 : 0);
    }
    kit_reading_diagnostics().Clear();
}

// Every document keeps its links (its feature catalogues first) in its
// document-property stream: when the damaged entries took it, the report
// says what follows (no feature has its kind, construction geometry comes),
// and when it is still there it says nothing of it.
TEST_F(ContainerOpenTest, ADamagedTableThatLostTheLinkTableSaysWhatFollows)
{
    // Zeroes one entry in both rounds, so both give the error about ids. They differ only in
    // whether the entry zeroed is the one that holds the links.
    for (const bool lost : {false, true}) {
        SCOPED_TRACE(lost);
        g5r_v5_state().reset();
        kit_reading_diagnostics().Clear();
        std::vector<V5TestEntry> entries = SmallDirectory();
        // The literal is in two parts because a hex escape takes in all the hex digits that follow
        // it: written as one, the C and A of the name would become part of the escape.
        entries[3].name = "\x03" "CATDocumentProperty";
        // A zeroed entry: no id, no name.
        V5TestEntry& zeroed = entries[lost ? 3 : 2];
        zeroed.id = 0;
        zeroed.name.clear();
        ASSERT_EQ(g5r_container_open_memory(WriteV5Container(2, entries).bytes, g5r_kOpenFile), 0)
            << g5r_container_last_error();
        std::vector<std::string> errors;
        for (const Kit_Diagnostic& report : kit_reading_diagnostics().Kept()) {
            if (report.severity == Kit_Severity::Error) errors.push_back(report.message);
        }
        ASSERT_EQ(errors.size(), 1u);
        const std::string consequence =
            "the streams those entries stood for are lost, the document's links to its feature "
            "catalogues among them: no feature has its kind, and the construction geometry the "
            "feature tree hides (sketch axes and the like) comes as geometry";
        // The sentence on the consequence must be there if, and only if, the link stream was the
        // entry lost.
        EXPECT_EQ(errors[0].find(consequence) != std::string::npos, lost) << errors[0];
        const std::string end = "stood for are lost";
        if (!lost) {
            // Without that loss the message must end right after the general statement: the last
            // match has to begin exactly its own length before the end.
            EXPECT_EQ(errors[0].rfind(end), errors[0].size() - end.size()) << errors[0];
        }
    }
    kit_reading_diagnostics().Clear();
}

// Opens one file in two ways through one handle: as a container of four entries, then as a single
// stream that holds the file's bytes as they are.
TEST_F(ContainerOpenTest, OpensFromAFileAndAWholeFileAsOneStream)
{
    const V5Image image = WriteV5Container(4, SmallDirectory());
    ScopedTempFile file(image.bytes, ".CATPart");
    std::FILE* handle = std::fopen(file.Path().c_str(), "rb");
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(g5r_container_open(handle, g5r_kOpenFile), 0) << g5r_container_last_error();
    EXPECT_EQ(g5r_container_stream_count(), 4);
    g5r_container_free_all();

    // The handle has been read by the open before and is not rewound here. The comparison with the
    // whole image below therefore also shows that an open does not depend on where the stream
    // stands.
    EXPECT_EQ(g5r_container_open(handle, g5r_kOpenWholeFile), 0);
    std::fclose(handle);
    const g5r_Container* directory = g5r_container_get_current();
    ASSERT_EQ(directory->Count(), 1);
    EXPECT_EQ(directory->At(0)->streamType, BLOCK_CGM_CONT);
    EXPECT_EQ(directory->At(0)->length, static_cast<std::int32_t>(image.bytes.size()));
    EXPECT_EQ(directory->At(0)->payload, image.bytes);
}

TEST_F(ContainerOpenTest, OpensANestedContainerAndReturnsToTheOuterOne)
{
    const V5Image inner = WriteV5Container(2, SmallDirectory());
    std::vector<V5TestEntry> outer = {
        {"", 1, 0, false, {}, {}},
        {"Top", 2, 0, true, {}, {}},
        {"CGMGeom", 3, 2, false, inner.bytes, {}},
    };
    const V5Image image = WriteV5Container(2, outer);
    ASSERT_EQ(g5r_container_open_memory(image.bytes, g5r_kOpenFile), 0);
    g5r_Container* previous = g5r_container_get_current();
    // A nested open picks its stream by type, and the test sets that type by hand. Without this
    // line the open below would find no stream to take its bytes from.
    previous->FindById(3)->streamType = BLOCK_CGR_CONT;

    // With no file and a stream type, the bytes come from the stream of that type in the current
    // container, here the complete inner image stored as the payload of entry 3.
    ASSERT_EQ(g5r_container_open(nullptr, BLOCK_CGR_CONT), 0) << g5r_container_last_error();
    g5r_Container* nested = g5r_container_get_current();
    EXPECT_NE(nested, previous);
    EXPECT_EQ(nested->Count(), 4);
    EXPECT_EQ(nested->FindById(4)->name, "Alpha");
    // The nested directory has to go without taking the outer one along: previous is made current
    // again right after this and must still have its three entries. Freeing does not go back to it
    // by itself, so the caller keeps the pointer and sets it.
    g5r_container_free_all();
    EXPECT_EQ(g5r_container_set_current(previous), 0);
    EXPECT_EQ(g5r_container_stream_count(), 3);

    // No stream of the asked type: nothing to open, the outer one stays.
    EXPECT_EQ(g5r_container_open(nullptr, BLOCK_CORRESP_CONT), kitErrorNullPointer);
    EXPECT_EQ(g5r_container_get_current(), previous);
}

TEST_F(ContainerOpenTest, RefusesWhatIsNotAContainer)
{
    std::vector<std::uint8_t> bytes = WriteV5Container(2, SmallDirectory()).bytes;
    // Byte 6 of the header holds the version as a digit, so this makes the version 5. The
    // character '5' is 0x35, the value the message quotes.
    bytes[6] = '5';
    EXPECT_EQ(g5r_container_open_memory(bytes, g5r_kOpenFile), kitErrorNullPointer);
    EXPECT_EQ(g5r_container_last_error(),
              "not a V5 container: version byte 0x35 at 0x6 is not 2, 3 or 4");
    // The start of the header is right, but seven bytes end before the table's position and length
    // at bytes 8 to 15, so there is no table to look for.
    EXPECT_EQ(g5r_container_open_memory(Bytes("V5_CFV2"), g5r_kOpenFile), kitErrorNullPointer);
    EXPECT_EQ(g5r_container_open_memory(Bytes("PK\x03\x04 not a container at all"), 1),
              kitErrorNullPointer);
    EXPECT_EQ(g5r_container_open(nullptr, g5r_kOpenFile), kitErrorNullPointer);
    EXPECT_EQ(g5r_container_get_current(), nullptr);
}

// One way to damage a good container. The damage function gets the image, which knows where each
// field was written, and a copy of the bytes to change.
struct MalformedCase {
    const char* what;
    std::function<void(const V5Image&, std::vector<std::uint8_t>&)> damage;
    int status;
    const char* message;  // the start of the expected message
};

// Writes big-endian, as the container's numbers are stored: 1000 becomes 00 00 03 E8. The checked
// access throws if a position is wrong, so a bad offset cannot quietly leave the bytes undamaged.
void PutU32(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i) {
        bytes.at(at + i) = static_cast<std::uint8_t>(value >> (8 * (3 - i)));
    }
}

// Big-endian like PutU32. 0x8000 becomes 80 00, which the reader takes as the signed number
// -32768, and 60 becomes 00 3C.
void PutU16(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint16_t value)
{
    bytes.at(at) = static_cast<std::uint8_t>(value >> 8);
    bytes.at(at + 1) = static_cast<std::uint8_t>(value);
}

TEST_F(ContainerOpenTest, RefusesMalformedContainersWithAStatusAndAMessage)
{
    using g5r_layout::kExtentLengthAt;
    using g5r_layout::kExtentOffsetAt;
    using g5r_layout::kExtentSequenceAt;
    // Each case breaks one field and leaves the rest intact, so the message tells which check
    // refused it. Byte 12 is the table's length: cut to 20, the table ends before the entry count
    // at 25, hence the failed read of two bytes at 0x19. The last cases write into Top's child
    // list, which starts at 64: 64 + 8 + 4 + 4 = 80 is the first child's id, where a 2 makes Top
    // its own child, and 86 is the length of that child's name.
    const MalformedCase cases[] = {
        {"table of contents past the end",
         [](const V5Image&, auto& b) { PutU32(b, 12, 0x7fffffff); }, kitErrorOutOfRange,
         "V5 container: table of contents segment at"},
        {"table of contents cut short", [](const V5Image&, auto& b) { PutU32(b, 12, 20); },
         kitErrorUnspecified,
         "V5 container: table of contents (20 bytes) cut short: binary reader: read of 2 bytes "
         "at 0x19"},
        {"negative entry count",
         [](const V5Image& image, auto& b) { PutU16(b, image.entryCount, 0x8000); },
         kitErrorUnspecified, "V5 container: negative entry count -32768"},
        {"no entries (a zeroed count)",
         [](const V5Image& image, auto& b) { PutU16(b, image.entryCount, 0); },
         kitErrorUnspecified, "V5 container: the table of contents lists no entries"},
        {"more entries than the directory holds",
         [](const V5Image& image, auto& b) { PutU16(b, image.entryCount, 60); },
         kitErrorUnspecified, "V5 container: directory claims 60 entries"},
        {"name longer than the table of contents",
         [](const V5Image& image, auto& b) { PutU32(b, image.entries[2].nameByteCount, 1u << 30); },
         kitErrorUnspecified, "V5 container: entry 2 name byte count 1073741824"},
        {"odd name byte count",
         [](const V5Image& image, auto& b) { PutU32(b, image.entries[2].nameByteCount, 9); },
         kitErrorUnspecified, "V5 container: entry 2 name byte count 9"},
        {"negative extent count",
         [](const V5Image& image, auto& b) { PutU32(b, image.entries[3].extentCount, 0xffffffff); },
         kitErrorUnspecified, "V5 container: entry 3 extent count -1"},
        {"huge extent count",
         [](const V5Image& image, auto& b) { PutU32(b, image.entries[3].extentCount, 100000); },
         kitErrorUnspecified, "V5 container: entry 3 extent count 100000"},
        {"extent past the end of the file",
         [](const V5Image& image, auto& b) {
             // As a signed 32-bit number this would be -16. The message must show it as
             // 0xfffffff0, so the offset has to be handled as unsigned.
             PutU32(b, image.entries[2].extents[0] + kExtentOffsetAt, 0xfffffff0);
         },
         kitErrorOutOfRange, "V5 container: entry 3 (Beta) extent at 0xfffffff0"},
        {"extent length past the end of the file",
         [](const V5Image& image, auto& b) {
             // The offset stays good and only the length is too large, so the check must cover the
             // extent's end and not just its start.
             PutU32(b, image.entries[2].extents[0] + kExtentLengthAt, 0x7fffffff);
         },
         kitErrorOutOfRange, "V5 container: entry 3 (Beta) extent at"},
        {"overlapping extents",
         [](const V5Image& image, auto& b) {
             // Gives Alpha's extent the offset of Beta's. Alpha's 5 bytes then lie within Beta's
             // 10, and both ranges are inside the file, so only a comparison between entries can
             // refuse this.
             const std::size_t alpha = image.entries[3].extents[0];
             const std::size_t beta = image.entries[2].extents[0];
             std::copy_n(b.begin() + beta + kExtentOffsetAt, 4,
                         b.begin() + alpha + kExtentOffsetAt);
         },
         kitErrorOutOfRange, "V5 container: extents of entries"},
        {"sequence number beyond the extent count",
         [](const V5Image& image, auto& b) {
             // Sequence numbers may not go beyond the number of extents the entry has, and 5 does
             // for Beta.
             PutU32(b, image.entries[2].extents[0] + kExtentSequenceAt, 5);
         },
         kitErrorUnspecified, "V5 container: entry 3 extent 0"},
        // The child list of entry 2 is the first payload, at offset 64.
        {"child list longer than its node",
         [](const V5Image&, auto& b) { PutU32(b, 64 + g5r_layout::kChildListHeaderSize, 1000); },
         kitErrorUnspecified, "V5 container: node 2 (Top) lists 1000 children"},
        {"child name past its node",
         [](const V5Image&, auto& b) { PutU32(b, 64 + 8 + 4 + 4 + 4 + 2, 500); },
         kitErrorUnspecified, "V5 container: child list of node 2 (Top)"},
        {"a node that holds itself", [](const V5Image&, auto& b) { PutU32(b, 64 + 8 + 4 + 4, 2); },
         kitErrorUnspecified, "V5 container: entry 2 holds itself"},
    };
    for (const MalformedCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh image for each case, so no damage carries over to the next one.
        const V5Image image = WriteV5Container(2, SmallDirectory());
        std::vector<std::uint8_t> bytes = image.bytes;
        c.damage(image, bytes);
        EXPECT_EQ(g5r_container_open_memory(bytes, g5r_kOpenFile), c.status);
        EXPECT_EQ(g5r_container_last_error().rfind(c.message, 0), 0u) << g5r_container_last_error();
        // Nothing was open before, so a refused open must leave nothing current, also when it
        // failed after part of the entries had been read.
        EXPECT_EQ(g5r_container_get_current(), nullptr);
    }
}

TEST_F(ContainerOpenTest, RefusesASubStreamCycleThroughTwoNodes)
{
    // Entry 2 lists 3 and entry 3 lists 2, so walking down the tree would go 2, 3, 2 without end.
    // Neither node lists itself directly, which is why a check of each list on its own would miss
    // it.
    std::vector<V5TestEntry> entries = {
        {"", 1, 0, false, {}, {}},
        {"A", 2, 0, true, NodeChildList({{3, "B"}}), {}},
        {"B", 3, 2, true, NodeChildList({{2, "A"}}), {}},
    };
    const V5Image image = WriteV5Container(2, entries);
    EXPECT_EQ(g5r_container_open_memory(image.bytes, g5r_kOpenFile), kitErrorUnspecified);
    // Looked for anywhere in the message, since which of the two nodes is named is left open.
    EXPECT_NE(g5r_container_last_error().find("holds itself"), std::string::npos);
}

// The current directory is replaced only when an open succeeds: after the refused one the very
// same pointer must still be current.
TEST_F(ContainerOpenTest, AFailedOpenLeavesThePreviousDirectoryCurrent)
{
    const V5Image good = WriteV5Container(2, SmallDirectory());
    ASSERT_EQ(g5r_container_open_memory(good.bytes, g5r_kOpenFile), 0);
    g5r_Container* previous = g5r_container_get_current();
    std::vector<std::uint8_t> bad = good.bytes;
    PutU16(bad, good.entryCount, 60);
    EXPECT_NE(g5r_container_open_memory(bad, g5r_kOpenFile), 0);
    EXPECT_EQ(g5r_container_get_current(), previous);
}

TEST_F(ContainerOpenTest, ShortFileReadsAreErrors)
{
    const V5Image image = WriteV5Container(2, SmallDirectory());
    // The table of contents sits at the end: cutting the file loses it.
    std::vector<std::uint8_t> cut(image.bytes.begin(), image.bytes.end() - 40);
    ScopedTempFile file(cut, ".CATPart");
    std::FILE* handle = std::fopen(file.Path().c_str(), "rb");
    EXPECT_EQ(g5r_container_open(handle, g5r_kOpenFile), kitErrorOutOfRange);
    std::fclose(handle);
}

// Opens of one file share its parse; each gets a directory of its own.
class SharedParseTest : public ContainerOpenTest {
protected:
    // The base resets the state first; then earlier parses are dropped, so the first open of a
    // test is sure to count as one parse. With a settle time of 0 a parse can be shared at once;
    // otherwise a file changed too recently is parsed at each open.
    void SetUp() override
    {
        ContainerOpenTest::SetUp();
        g5r_container_forget_parses();
        // The files here are written just before they are read.
        settle_ = g5r_container_set_parse_settle_time(0);
    }
    // Undoes SetUp in reverse order. The settle time and the kept parses outlive a test, so both
    // would otherwise reach the tests that follow.
    void TearDown() override
    {
        g5r_container_set_parse_settle_time(settle_);
        g5r_container_forget_parses();
        ContainerOpenTest::TearDown();
    }

    // Opens the file by a handle of its own: the status, and the parses it
    // cost.
    static std::pair<int, std::uint64_t> OpenByPath(const std::string& path)
    {
        // The counter only grows, so the cost of this open is the difference before and after it.
        const std::uint64_t before = g5r_container_parses();
        std::FILE* handle = std::fopen(path.c_str(), "rb");
        // EXPECT and not ASSERT, because ASSERT returns without a value and cannot stand in a
        // function that returns one. That is also why the close below tests the handle.
        EXPECT_NE(handle, nullptr);
        const int status = g5r_container_open(handle, g5r_kOpenFile);
        if (handle) std::fclose(handle);
        return {status, g5r_container_parses() - before};
    }

    static void Rewrite(const std::string& path, const std::vector<std::uint8_t>& bytes)
    {
        std::FILE* handle = std::fopen(path.c_str(), "wb");
        ASSERT_NE(handle, nullptr);
        ASSERT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), handle), bytes.size());
        // Buffered bytes may reach the file only at the close, so a write that fails there shows
        // in this result and not in that of fwrite.
        ASSERT_EQ(std::fclose(handle), 0);
    }

    // Gives "(none)" both when no directory is current and when the id is unknown, so a comparison
    // fails with a readable text instead of a null pointer.
    static std::string PayloadOf(std::int32_t id)
    {
        const g5r_Container* directory = g5r_container_get_current();
        const g5r_ContainerStream* stream = directory ? directory->FindById(id) : nullptr;
        return stream ? std::string(stream->payload.begin(), stream->payload.end()) : "(none)";
    }

    // The settle time in force before SetUp, kept so that TearDown can put it back.
    std::int64_t settle_ = 0;
};

TEST_F(SharedParseTest, LaterOpensCopyTheFirstParseUntilTheSessionForgetsIt)
{
    const V5Image image = WriteV5Container(4, SmallDirectory());
    ScopedTempFile file(image.bytes, ".CATPart");
    EXPECT_EQ(OpenByPath(file.Path()), std::make_pair(0, std::uint64_t{1}));
    // What the open's users change stays in that open's directory.
    g5r_Container* first = g5r_container_get_current();
    // Three kinds of change: a payload, a stream's type and a new stream. Each would show in the
    // checks on the second open if the two directories shared anything that can be changed.
    first->FindById(3)->SetPayload(Bytes("changed"));
    first->FindById(4)->InitForType(BLOCK_CGM_CONT, 0, *first);
    first->AddStream("Extra", Bytes("x"));
    g5r_container_free_all();

    // No parse this time: freeing the first directory does not drop the parse kept for the file.
    EXPECT_EQ(OpenByPath(file.Path()), std::make_pair(0, std::uint64_t{0}));
    const g5r_Container* second = g5r_container_get_current();
    ASSERT_EQ(second->Count(), 4);
    EXPECT_EQ(PayloadOf(3), "beta bytes");
    EXPECT_EQ(second->FindById(4)->name, "Alpha");
    // The type the first open's user set is not seen here; the stream has the value it has
    // straight after an open.
    EXPECT_EQ(second->FindById(4)->streamType, -1);
    EXPECT_EQ(second->At(1)->subStreams, (std::vector<std::int32_t>{3, 4}));
    // The next id after the four entries. It shows that the stream added to the first directory
    // did not move the counter of this one.
    EXPECT_EQ(second->FreshId(), 5);
    g5r_container_free_all();

    g5r_container_forget_parses();
    EXPECT_EQ(OpenByPath(file.Path()), std::make_pair(0, std::uint64_t{1}));
}

TEST_F(SharedParseTest, AFileRewrittenBetweenOpensIsParsedAgain)
{
    const V5Image image = WriteV5Container(4, SmallDirectory());
    ScopedTempFile file(image.bytes, ".CATPart");
    ASSERT_EQ(OpenByPath(file.Path()).first, 0);
    g5r_container_free_all();

    std::vector<V5TestEntry> entries = SmallDirectory();
    entries[2].payload = Bytes("beta bytes, written again");
    Rewrite(file.Path(), WriteV5Container(4, entries).bytes);
    // Same path, yet one parse: a kept parse must not be used once the file has changed.
    EXPECT_EQ(OpenByPath(file.Path()), std::make_pair(0, std::uint64_t{1}));
    EXPECT_EQ(PayloadOf(3), "beta bytes, written again");
    g5r_container_free_all();

    // Damaged now: refused, and refused again with the same message.
    std::vector<std::uint8_t> bad = image.bytes;
    // Made from the first image, since entryCount is a position in that one and not in the longer
    // rewrite.
    PutU16(bad, image.entryCount, 60);
    Rewrite(file.Path(), bad);
    // Two opens of the damaged file cost one parse each: a failed parse is not kept, and the
    // second open builds its message anew.
    for (int open = 0; open < 2; ++open) {
        SCOPED_TRACE(open);
        EXPECT_EQ(OpenByPath(file.Path()),
                  std::make_pair(int{kitErrorUnspecified}, std::uint64_t{1}));
        EXPECT_EQ(g5r_container_last_error().rfind("V5 container: directory claims 60 entries", 0),
                  0u);
        EXPECT_EQ(g5r_container_get_current(), nullptr);
    }
}

TEST_F(SharedParseTest, OpensThatParseEveryTime)
{
    const V5Image image = WriteV5Container(2, SmallDirectory());
    ScopedTempFile file(image.bytes, ".CATPart");
    const struct {
        const char* what;
        std::function<int()> open;
    } cases[] = {
        {"memory", [&] { return g5r_container_open_memory(image.bytes, g5r_kOpenFile); }},
        {"a file changed just before it is read",
         [&] {
             // A settle time longer than any file's age makes the file count as just changed, so
             // its parse may not be shared. The old value is put back before the lambda returns.
             const std::int64_t settle =
                 g5r_container_set_parse_settle_time(std::numeric_limits<std::int64_t>::max() / 2);
             const int status = OpenByPath(file.Path()).first;
             g5r_container_set_parse_settle_time(settle);
             return status;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts each case with nothing kept, so two opens that give two parses can only mean that
        // the second did not reuse the first.
        g5r_container_forget_parses();
        const std::uint64_t before = g5r_container_parses();
        for (int open = 0; open < 2; ++open) {
            ASSERT_EQ(c.open(), 0) << g5r_container_last_error();
            EXPECT_EQ(PayloadOf(4), "alpha");
            g5r_container_free_all();
        }
        EXPECT_EQ(g5r_container_parses() - before, 2u);
    }
}

}  // namespace
