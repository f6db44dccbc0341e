/*
 * Builds small drawing buffers byte by byte and checks what the embedded reader makes of them:
 * polylines, colour table entries and diagnostics. Most tests take a header from Buffer, append
 * records, and pass the bytes through ReadEmbedded, which runs the process-wide shared reader over
 * them. The polylines come back as raw pointers that the test hands to Free. Where the shared
 * reader stops is part of the result, since a record stepped over by the wrong length would
 * misplace everything after it. The last two tests bypass that path: one calls the record reader
 * on its own reader, the other collects polylines from a hand-made tree.
 */
#include "kit/cgr/g5r_cgr_drawing.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "kit/base/kit_color_services.h"
#include "kit/base/kit_color_table.h"
#include "kit/model/kit_reading_context_diagnostics.h"
#include "kit/records/st_curve_records.h"
#include "kit/records/st_kind_table.h"
#include "tests/support/cgr_record_writer.h"

namespace {

using rivu_test::CgrWriter;

// Bytes before the buffer in the shared reader's window.
constexpr std::int64_t kLead = 5;

// The buffer header up to the record count: 12 bytes, the byte-order flag,
// release code 1900 (release 19), 2 + 4 bytes, an escaped count, 30 bytes.
CgrWriter Buffer(bool little, std::uint32_t records)
{
    // The writer's byte order and the flag byte written below come from the same argument, so the
    // fields after the flag are in the order it announces.
    CgrWriter w(little);
    // The lead makes the buffer start at a non-zero offset of the shared window, so offsets the
    // tests compare count from the window's start, not the buffer's.
    w.Filler(kLead, 0x77);
    w.Filler(12).U8(little ? 1 : 0).Escaped(1900);
    w.Filler(2).U32(0).Escaped(3).Filler(30);
    w.Escaped(records);
    return w;
}

// 129: from the code + 7, the point count, a byte, the points (x, y), the
// colour word (4 bytes not read, then RGBA).
void Polyline(CgrWriter& w, const std::vector<std::pair<float, float>>& points,
              std::uint8_t r = 200, std::uint8_t g = 100, std::uint8_t b = 50)
{
    // The code byte and 6 filler bytes put the point count at code + 7. Each point then takes two
    // 4-byte floats, so three points add 24 bytes before the colour.
    w.U8(129).Filler(6).Escaped(static_cast<std::uint32_t>(points.size())).U8(0);
    for (const auto& [x, y] : points) w.F32(x).F32(y);
    // The trailing 7 does not show in the result: the colour the tests look up has alpha 255.
    w.Colour(r, g, b, 7);
}

// The caller must say whether the font counts as a symbol font; it is not derived from the name
// here. Other fonts carry 28 more bytes before the colour, so a flag that disagrees with the
// reader's own view of the name shifts every later record.
void Text(CgrWriter& w, const std::string& font, std::uint8_t e, bool symbolFont)
{
    w.U8(105).Escaped(static_cast<std::uint32_t>(font.size()));
    w.Text(font);
    w.Escaped(3).Filler(6);  // three characters of 2 bytes
    w.Filler(74);            // placement floats and two bytes
    // The byte e changes the length of what follows: 109 bytes when it is 1, otherwise 110.
    w.U8(e).Filler(e == 1 ? 109 : 110);
    if (!symbolFont) w.Filler(28);
    w.Colour(1, 2, 3);
}

// Reads the buffer behind the lead and hands over the polylines, which the caller must free. A
// result of 0 is expected even for damaged buffers, where the loss shows only in the diagnostics.
// The shared reader's byte order must be the same after the call, whatever order the buffer uses.
std::vector<St_polyline*> ReadEmbedded(const std::vector<std::uint8_t>& bytes,
                                       std::int32_t sharedOrder = 0)
{
    g5r_reader().Init(bytes);
    g5r_reader().SetByteOrder(sharedOrder);
    g5r_reader().Seek(kLead);
    Kit_tab<St_polyline*> out;
    EXPECT_EQ(g5r_cgr_read_embedded(out), 0);
    EXPECT_EQ(g5r_reader().ByteOrder(), sharedOrder);
    return {out.begin(), out.end()};
}

// 101 is the entity kind passed for a polyline. Clearing the vector drops the dangling pointers
// and makes a second call harmless.
void Free(std::vector<St_polyline*>& polylines)
{
    for (St_polyline* polyline : polylines) st_free_entity(101, polyline);
    polylines.clear();
}

bool HasMessage(const char* text)
{
    for (const Kit_Diagnostic& d : kit_reading_diagnostics().Kept()) {
        if (d.message.find(text) != std::string::npos) return true;
    }
    return false;
}

// The diagnostics, the CGR state and the shared reader outlive a test, so they are reset around
// each one. The colour table is not, and a test that needs a fresh one must destroy it itself.
class DrawingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        kit_reading_diagnostics().Clear();
        g5r_cgr_state().reset();
    }
    void TearDown() override
    {
        kit_reading_diagnostics().Clear();
        g5r_cgr_state().reset();
        g5r_reader().Reset();
    }
};

// The coordinates are exactly representable as floats, so the widened doubles can be compared
// without a tolerance.
TEST_F(DrawingTest, PolylineBecomesARecordInThePlaneZ0)
{
    for (const bool little : {true, false}) {
        SCOPED_TRACE(little ? "little-endian buffer" : "big-endian buffer");
        CgrWriter w = Buffer(little, 1);
        Polyline(w, {{1.5f, -2}, {3, 4}, {5, 6.25f}});
        const std::vector<std::uint8_t> bytes = w.Take();
        // The shared reader's flag is the other order; it stays so.
        std::vector<St_polyline*> polylines = ReadEmbedded(bytes, little ? 0 : 1);
        EXPECT_EQ(g5r_reader().Offset(), static_cast<std::int64_t>(bytes.size()));
        ASSERT_EQ(polylines.size(), 1u);
        const St_polyline& p = *polylines[0];
        ASSERT_EQ(p.count, 3);
        const double expected[3][2] = {{1.5, -2}, {3, 4}, {5, 6.25}};
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(p.points[i]->x, expected[i][0]);
            EXPECT_EQ(p.points[i]->y, expected[i][1]);
            EXPECT_EQ(p.points[i]->z, 0.0);
        }
        EXPECT_EQ(p.header.color_id, kit_color_table_get_id_rgba(200, 100, 50, 255));
        Free(polylines);
        // No reader was loaded before the call, so none may be left behind by it.
        EXPECT_EQ(g5r_cgr_current(), nullptr);
    }
}

// Each record kind is stepped over to its last byte: the polyline after it
// is read whole only then.
TEST_F(DrawingTest, EveryRecordKindEndsWhereTheNextBegins)
{
    struct Case {
        const char* name;
        std::function<void(CgrWriter&)> write;
    };
    // SYM2.font and SYM4.font differ by the 28 extra bytes, so the prefix alone does not decide
    // the text length. The two 131 cases vary both variable parts: a byte of 2 is followed by 16
    // bytes and a byte of 0 by none, then b = 1 brings 32 bytes and b = 0 brings 7.
    const Case cases[] = {
        {"text, symbol font", [](CgrWriter& w) { Text(w, "SSS1.font", 0, true); }},
        {"text, symbol font, E = 1", [](CgrWriter& w) { Text(w, "SYM2.font", 1, true); }},
        {"text, other font", [](CgrWriter& w) { Text(w, "Arial.font", 0, false); }},
        {"text, other font, E = 1", [](CgrWriter& w) { Text(w, "SYM4.font", 1, false); }},
        {"arc",
         [](CgrWriter& w) {
             w.U8(121).Filler(6);
             for (int i = 0; i < 5; ++i) w.F64(i);
             w.Filler(2).F64(7).F64(8).Colour(4, 5, 6);
         }},
        {"131, b = 1", [](CgrWriter& w) { w.U8(131).Filler(7).U8(2).Filler(16).U8(1).Filler(32); }},
        {"131, b = 0", [](CgrWriter& w) { w.U8(131).Filler(7).U8(0).U8(0).Filler(7); }},
        {"132", [](CgrWriter& w) { w.U8(132).Filler(31); }},
        {"135", [](CgrWriter& w) { w.U8(135).Filler(40); }},
        {"136", [](CgrWriter& w) { w.U8(136).Filler(28); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kit_reading_diagnostics().Clear();
        // Two records are declared: the kind under test and the polyline that shows where it
        // ended.
        CgrWriter w = Buffer(true, 2);
        c.write(w);
        Polyline(w, {{1, 2}, {3, 4}});
        const std::vector<std::uint8_t> bytes = w.Take();
        std::vector<St_polyline*> polylines = ReadEmbedded(bytes);
        EXPECT_TRUE(kit_reading_diagnostics().Empty());
        EXPECT_EQ(g5r_reader().Offset(), static_cast<std::int64_t>(bytes.size()));
        ASSERT_EQ(polylines.size(), 1u);
        ASSERT_EQ(polylines[0]->count, 2);
        EXPECT_EQ(polylines[0]->points[1]->y, 4.0);
        Free(polylines);
    }
}

TEST_F(DrawingTest, TextAndArcColoursEnterTheColourTable)
{
    CgrWriter w = Buffer(true, 2);
    Text(w, "SYM1.font", 0, true);
    // The filler stands for the arc's fields before the colour: 6 bytes, five doubles (40), 2
    // bytes and two doubles (16).
    w.U8(121).Filler(6 + 40 + 2 + 16).Colour(4, 5, 6);
    const std::vector<std::uint8_t> bytes = w.Take();
    // Earlier tests read records with these same two colours, so without a fresh table the lookups
    // after the read could succeed on old entries. The reference below must be taken after this
    // call.
    kit_color_table_destroy();  // a fresh table for the process
    const Kit_ColorTable& table = *kit_color_table_current();
    const Kit_RGB text(1, 2, 3, 255);
    const Kit_RGB arc(4, 5, 6, 255);
    ASSERT_EQ(table.Find(text), Kit_ColorTable::kNotFound);
    std::vector<St_polyline*> polylines = ReadEmbedded(bytes);
    EXPECT_TRUE(polylines.empty());
    EXPECT_NE(table.Find(text), Kit_ColorTable::kNotFound);
    EXPECT_NE(table.Find(arc), Kit_ColorTable::kNotFound);
}

TEST_F(DrawingTest, UnknownCodeEndsTheListKeepingWhatCameBefore)
{
    CgrWriter w = Buffer(true, 3);
    Polyline(w, {{1, 1}});
    // An unknown code gives no length to step over, so the polyline after it is lost although its
    // bytes are whole.
    w.U8(200).Filler(20);
    Polyline(w, {{2, 2}});
    std::vector<St_polyline*> polylines = ReadEmbedded(w.Take());
    ASSERT_EQ(polylines.size(), 1u);
    EXPECT_EQ(polylines[0]->points[0]->x, 1.0);
    EXPECT_TRUE(HasMessage("code 200 is no drawing record: the list ends after 1 of 3 records"));
    Free(polylines);
}

TEST_F(DrawingTest, LoadedReaderOfTheDocumentIsPutBack)
{
    g5r_cgr_state().reader = std::make_unique<g5r_CgrReader>();
    g5r_CgrReader* document = g5r_cgr_current();
    // Release 18 differs from the 19 in the buffer's header, so settings leaking from the embedded
    // read into the document's reader would show.
    document->release = 18;
    document->options = g5r_kCgrIndex;

    CgrWriter w = Buffer(true, 1);
    Polyline(w, {{1, 1}, {2, 2}});
    std::vector<St_polyline*> polylines = ReadEmbedded(w.Take());
    EXPECT_EQ(polylines.size(), 1u);
    EXPECT_EQ(g5r_cgr_current(), document);
    EXPECT_EQ(document->release, 18);
    EXPECT_EQ(document->options, g5r_kCgrIndex);
    Free(polylines);

    // Also when the buffer is damaged.
    CgrWriter cut = Buffer(true, 1);
    // Only the code byte of the record is present, which forces the failing path.
    cut.U8(129);
    polylines = ReadEmbedded(cut.Take());
    EXPECT_TRUE(polylines.empty());
    EXPECT_EQ(g5r_cgr_current(), document);
}

// A buffer cut anywhere gives the polylines wholly before the cut and a
// report; it never reads past its bytes.
TEST_F(DrawingTest, CutBufferKeepsTheWholeRecordsBeforeTheCut)
{
    CgrWriter w = Buffer(false, 2);
    Polyline(w, {{1, 1}, {2, 2}});
    const std::size_t firstEnd = w.Size();
    Polyline(w, {{3, 3}});
    const std::vector<std::uint8_t> bytes = w.Take();
    // Cuts run from an empty buffer to one missing only its last byte, so each must give exactly
    // one error. A cut at firstEnd keeps the first polyline; one byte less keeps none.
    for (std::size_t cut = kLead; cut < bytes.size(); ++cut) {
        kit_reading_diagnostics().Clear();
        const std::vector<std::uint8_t> part(bytes.begin(), bytes.begin() + static_cast<long>(cut));
        std::vector<St_polyline*> polylines = ReadEmbedded(part, 1);
        EXPECT_EQ(polylines.size(), cut >= firstEnd ? 1u : 0u) << "cut at " << cut;
        ASSERT_EQ(kit_reading_diagnostics().Count(), 1u) << "cut at " << cut;
        EXPECT_EQ(kit_reading_diagnostics().Kept()[0].severity, Kit_Severity::Error);
        EXPECT_LE(g5r_reader().Offset(), static_cast<std::int64_t>(cut));
        Free(polylines);
    }
}

TEST_F(DrawingTest, CountsBeyondTheBufferAreRefused)
{
    {
        SCOPED_TRACE("record count");
        // An excessive record count does not discard the list: records are read until the data
        // ends, and the one present is kept.
        CgrWriter w = Buffer(true, 0x7FFFFFFF);
        Polyline(w, {{1, 1}});
        std::vector<St_polyline*> polylines = ReadEmbedded(w.Take());
        EXPECT_EQ(polylines.size(), 1u);
        EXPECT_TRUE(HasMessage("2147483647 declared, the data ends after 1"));
        Free(polylines);
    }
    {
        SCOPED_TRACE("point count");
        CgrWriter w = Buffer(true, 1);
        // 0x10000000 points of 8 bytes would need 2 GB, while one point is present. Here the whole
        // record is dropped, not shortened to the points that exist.
        w.U8(129).Filler(6).Escaped(0x10000000).U8(0).F32(1).F32(1);
        std::vector<St_polyline*> polylines = ReadEmbedded(w.Take());
        EXPECT_TRUE(polylines.empty());
        EXPECT_TRUE(HasMessage("drawing record 129 (1 of 1)"));
        EXPECT_TRUE(HasMessage("drawing polyline points 268435456"));
    }
}

// The records of a stream end with a signature record and padding, and the
// list with a 0 byte; a loose buffer has neither.
TEST_F(DrawingTest, RecordsOfAStreamEndWithTheirSignature)
{
    struct Case {
        const char* name;
        std::vector<std::int32_t> table;  // the signature table before
        std::vector<std::uint8_t> after;  // the bytes after the first record
    };
    std::vector<std::uint8_t> zeros(13, 0);
    // A leading 1 followed by the bytes 1 to 12, the same values as the table in counted.
    std::vector<std::uint8_t> led = {1};
    for (std::uint8_t i = 1; i <= 12; ++i) led.push_back(i);
    const std::vector<std::int32_t> counted = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    const Case cases[] = {
        {"0 and twelve zeros, table clear", std::vector<std::int32_t>(12, 0), zeros},
        {"1 and the table's twelve bytes", counted, led},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // There is no lead, order flag or release code here: the record reader is called directly,
        // with release 19 given to its reader.
        CgrWriter w;
        w.Filler(2).U32(0).Escaped(0).Filler(30).Escaped(2);
        Polyline(w, {{1, 1}});
        w.Bytes(c.after);
        Polyline(w, {{2, 2}});
        w.U8(0);     // the list's end
        w.U8(0x55);  // what follows the list
        const std::vector<std::uint8_t> bytes = w.Take();
        for (const bool withStream : {true, false}) {
            SCOPED_TRACE(withStream ? "stream" : "loose buffer");
            kit_reading_diagnostics().Clear();
            // Each pass needs its own reader, because the stream pass leaves the signature table
            // zeroed and the position moved.
            auto reader = rivu_test::CgrReaderOn(bytes, 19, g5r_kCgrBuildDrawing);
            std::copy(c.table.begin(), c.table.end(), reader->signature);
            Pcgrr::Cgr_node node;
            const int result = g5r_cgr_read_node_records(*reader, node, withStream);
            if (withStream) {
                EXPECT_EQ(result, 0);
                EXPECT_EQ(node.polylines.size(), 2u);
                // The list's closing 0 is consumed, but the 0x55 after it must be left for
                // whatever reads next.
                EXPECT_EQ(reader->in.Offset(), static_cast<std::int64_t>(bytes.size()) - 1);
                for (const std::int32_t value : reader->signature) EXPECT_EQ(value, 0);
            } else {
                // Without a stream the signature bytes are not accepted between records, so the
                // list stops after the first polyline and the result is 1.
                EXPECT_EQ(result, 1);
                EXPECT_EQ(node.polylines.size(), 1u);
            }
        }
    }
}

TEST_F(DrawingTest, CollectGivesTheRootPolylines)
{
    // A null tree and a tree whose root holds no node both give an empty list.
    EXPECT_TRUE(g5r_cgr_collect_nodes(nullptr).empty());
    g5r_CgrTree empty{g5r_CgrNodePtr()};
    EXPECT_TRUE(g5r_cgr_collect_nodes(&empty).empty());
    g5r_CgrTree tree{std::make_shared<Pcgrr::Cgr_node>()};
    tree.value->polylines.push_back(st_make<St_polyline>());
    EXPECT_EQ(g5r_cgr_collect_nodes(&tree), tree.value->polylines);
}

}  // namespace
