// The stroke-font glyph tables and the registry over them: the tables are
// checked against their declared shape, against rows worked out by hand and
// against the widths that measuring relies on.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <vector>

#include "kit/fdt/g5r_text_style_record.h"
#include "kit/model/kit_read_options.h"
#include "kit/text/g5r_stroke_fonts.h"
#include "kit/text/g5r_stroke_glyphs.h"

namespace {

// Linear search by exact, case-sensitive name. The position found is the font index that the
// g5r_stroke_glyph calls take. An unknown name marks the running test as failed without stopping
// it.
int IndexOf(const char* name)
{
    for (int i = 0; i < g5r_stroke_font_count; ++i)
        if (std::strcmp(g5r_stroke_font_table[i].name, name) == 0)
            return i;
    ADD_FAILURE() << "no font " << name;
    return -1;
}

const g5r_StrokeGlyphTable& Table(const char* name)
{
    return *g5r_stroke_font_table[IndexOf(name)].glyphs;
}

// Adds up the inclusive run lengths, so a run from 0x41 to 0x43 counts 3. This counts code points,
// not glyph slots, and comes out below glyphCount when a table holds slots that no run reaches.
int Covered(const g5r_StrokeGlyphTable& t)
{
    int n = 0;
    for (int i = 0; i < t.runCount; ++i)
        n += t.runs[i].last - t.runs[i].first + 1;
    return n;
}

// The expected shape of one font table. The glyphs and covered fields differ where slots are
// unreachable: "SYM2" and "SYM3" have one each, "TRCH" has 14154 - 13965 = 189.
struct Shape {
    const char* name;
    int glyphs;
    int covered;
    int runs;
    int chunks;  // of 600 glyphs
};

const Shape kShapes[] = {
    {"GOTH", 94, 94, 11, 1},        {"KANJ", 7504, 7504, 4227, 13},
    {"LINE", 89, 89, 16, 1},        {"ROM1", 95, 95, 12, 1},
    {"ROM2", 95, 95, 12, 1},        {"ROM3", 95, 95, 12, 1},
    {"SICH", 7046, 7046, 3581, 12}, {"SSS1", 233, 233, 33, 1},
    {"SSS2", 411, 411, 32, 1},      {"SSS3", 96, 96, 13, 1},
    {"SSS4", 22844, 22844, 5237, 39}, {"SYM1", 175, 175, 57, 1},
    {"SYM2", 144, 143, 52, 1},      {"SYM3", 54, 53, 35, 1},
    {"SYM4", 139, 139, 54, 1},      {"TRCH", 14154, 13965, 4044, 24},
};

} // namespace

TEST(StrokeGlyphTables, EveryFontHasItsShapeAndAWellFormedMap)
{
    for (const Shape& s : kShapes) {
        SCOPED_TRACE(s.name);
        const g5r_StrokeGlyphTable& t = Table(s.name);
        EXPECT_EQ(t.glyphCount, s.glyphs);
        // Rounds up to whole chunks: 7504 glyphs give (7504 + 599) / 600 = 13, the last chunk
        // being partly filled.
        EXPECT_EQ((t.glyphCount + 599) / 600, s.chunks);
        EXPECT_EQ(Covered(t), s.covered);
        ASSERT_EQ(t.runCount, s.runs);
        std::set<int> glyphs;
        // Both trackers start at -1 so that a first run or a first glyph of 0 still passes the
        // strict comparisons.
        int previousLast = -1;
        int previousGlyph = -1;
        bool inOrder = true;
        for (int i = 0; i < t.runCount; ++i) {
            const g5r_GlyphRun& r = t.runs[i];
            // Comparing strictly with the end of the run before proves in one step that the runs
            // are sorted and disjoint, which Covered needs to count no code point twice.
            ASSERT_GT(static_cast<int>(r.first), previousLast) << "runs overlap or are unsorted";
            ASSERT_LE(r.first, r.last);
            previousLast = r.last;
            for (int cp = r.first; cp <= r.last; ++cp) {
                // A run stores only the glyph of its first code point and the rest follow by
                // offset. With first 0x41 at glyph 31, 0x4D gives 31 + 12 = 43.
                const int g = r.glyph + (cp - r.first);
                ASSERT_GE(g, 0);
                ASSERT_LT(g, t.glyphCount);
                // insert reports false for a glyph already in the set, so no two code points of a
                // font may share a glyph.
                EXPECT_TRUE(glyphs.insert(g).second) << "glyph " << g << " reached twice";
                // Once false this stays false, and previousGlyph carries over from run to run, so
                // the order is checked across the whole font and not just inside a run.
                inOrder = inOrder && g > previousGlyph;
                previousGlyph = g;
                // The table's own search must agree with the plain expansion of the runs for every
                // mapped code point.
                EXPECT_EQ(t.GlyphIndex(cp), g);
            }
            // Maximal runs: the next run does not simply continue this one.
            if (i + 1 < t.runCount) {
                // Both conditions are needed to call two runs one. Adjacent code points whose
                // glyph numbers jump are rightly separate, as after U+4E00 in "TRCH", where the
                // next slot is unreachable.
                const g5r_GlyphRun& n = t.runs[i + 1];
                EXPECT_FALSE(n.first == r.last + 1 && n.glyph == r.glyph + (r.last - r.first) + 1)
                    << "runs at " << r.first << " should be one";
            }
        }
        // Every font but the line patterns numbers its glyphs in code-point order.
        EXPECT_EQ(inOrder, std::strcmp(s.name, "LINE") != 0);
        EXPECT_EQ(t.GlyphIndex(0), -1);
    }
}

// Checks that no metric is negative and pins the extremes over all fonts. The widths of "LINE"
// stay out of the common maximum, because its 1845 would hide the 362 of the others.
TEST(StrokeGlyphTables, MetricsStayInTheirRanges)
{
    int tallest = 0;
    const char* tallestFont = "";
    int widest = 0;
    for (const Shape& s : kShapes) {
        SCOPED_TRACE(s.name);
        const g5r_StrokeGlyphTable& t = Table(s.name);
        const bool line = std::strcmp(s.name, "LINE") == 0;
        for (int g = 0; g < t.glyphCount; ++g) {
            ASSERT_GE(t.heights[g], 0);
            ASSERT_GE(t.widths[g], 0);
            // Strictly greater, so on a tie the font that comes first in kShapes keeps the title.
            if (t.heights[g] > tallest) {
                tallest = t.heights[g];
                tallestFont = s.name;
            }
            if (!line)
                widest = std::max(widest, static_cast<int>(t.widths[g]));
        }
        if (line) {
            EXPECT_EQ(*std::max_element(t.widths, t.widths + t.glyphCount), 1845);
        }
        // The space is blank everywhere but in "KANJ".
        int h = -1;
        int w = -1;
        // Lookup returns 0 only if the font has the glyph, so fonts without a space skip the
        // check. "KANJ" is left out because its space measures 60 high and 38 wide.
        if (t.Lookup(0x20, h, w) == 0 && std::strcmp(s.name, "KANJ") != 0) {
            EXPECT_EQ(h, 0);
            EXPECT_EQ(w, 0);
        }
    }
    EXPECT_EQ(tallest, 240);
    EXPECT_STREQ(tallestFont, "SSS1");
    EXPECT_EQ(widest, 362);
}

TEST(StrokeGlyphTables, HandWorkedRows)
{
    struct Row {
        const char* font;
        int cp;
        int glyph;
        int height;
        int width;
    };
    // A height of -1 means that only the glyph number and the success of the lookup are checked.
    // The "LINE" rows show why that font is out of order: 0x60 has glyph 2, but the lower 0x41 has
    // glyph 3.
    const Row rows[] = {
        {"GOTH", 0x20, 0, 0, 0},        {"GOTH", 0x41, 31, 42, 44},
        {"GOTH", 0x4D, 43, 42, 50},     {"GOTH", 0x69, 67, 42, 12},
        {"GOTH", 0x2300, 93, 64, 42},   {"ROM1", 0x41, 31, 42, 32},
        {"ROM1", 0x57, 53, 42, 40},     {"ROM2", 0x57, 53, 42, 44},
        {"ROM3", 0x57, 53, 42, 44},     {"ROM1", 0x69, 67, 44, 4},
        {"KANJ", 0x20, 0, 60, 38},      {"KANJ", 0x41, 33, 52, 52},
        {"KANJ", 0x3042, 449, 56, 52},  {"KANJ", 0x4E00, 626, 0, 60},
        {"KANJ", 0x5B57, 1822, 60, 60}, {"SICH", 0x41, 32, 80, 42},
        {"SICH", 0x4E00, 195, 4, 56},   {"SSS4", 0x1A, 0, 12, 4},
        {"SSS4", 0x20, 1, 0, 0},        {"SSS4", 0x4E00, 3595, 0, 60},
        {"TRCH", 0x41, 33, 13, 11},     {"TRCH", 0x4E00, 714, 0, 14},
        {"LINE", 0x60, 2, -1, -1},      {"LINE", 0x41, 3, -1, -1},
        {"LINE", 0x40, 1, -1, -1},      {"SYM2", 0x25B3, 109, -1, -1},
        {"SYM3", 0x2300, 20, -1, -1},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.font << " U+" << std::hex << r.cp);
        const int font = IndexOf(r.font);
        EXPECT_EQ(g5r_stroke_glyph_index(font, r.cp), r.glyph);
        // Starting at -1 keeps an output that was never written from passing as a measured 0.
        int h = -1;
        int w = -1;
        EXPECT_EQ(g5r_stroke_glyph_lookup(font, r.cp, h, w), 0);
        if (r.height >= 0) {
            EXPECT_EQ(h, r.height);
            EXPECT_EQ(w, r.width);
        }
    }
}

TEST(StrokeGlyphTables, AbsentCodePointsAndGlyphsGiveNothing)
{
    const int goth = IndexOf("GOTH");
    int h = 7;
    int w = 7;
    // The outputs start at 7, so the zeros below prove that a failed lookup clears them instead of
    // leaving the caller's values.
    EXPECT_EQ(g5r_stroke_glyph_lookup(goth, 0x23, h, w), -1);
    EXPECT_EQ(h, 0);
    EXPECT_EQ(w, 0);
    EXPECT_EQ(g5r_stroke_glyph_index(goth, 0x23), -1);
    EXPECT_EQ(g5r_stroke_glyph_index(goth, 0xFFFF), -1);
    EXPECT_EQ(g5r_stroke_glyph_index(goth, -1), -1);

    // The last glyph of the largest Japanese font sits in its thirteenth chunk.
    const int kanj = IndexOf("KANJ");
    // 7503 = 12 * 600 + 303, so the metrics come from chunk index 12.
    g5r_stroke_glyph_metrics(kanj, 7503, h, w);
    EXPECT_GT(h + w, 0);
    // 7504 is one past the last glyph but still within the thirteenth block of 600 (7200 to 7799),
    // so a bound on chunks alone would not exclude it.
    for (int glyph : {7504, 100000, -1}) {
        h = w = 9;
        g5r_stroke_glyph_metrics(kanj, glyph, h, w);
        EXPECT_EQ(h, 0);
        EXPECT_EQ(w, 0);
    }
    // A font index outside the registry covers nothing.
    EXPECT_EQ(g5r_stroke_glyph_lookup(16, 0x41, h, w), -1);
    EXPECT_EQ(g5r_stroke_glyph_index(-1, 0x41), -1);
}

TEST(StrokeGlyphTables, UnreachableGlyphSlots)
{
    // Marks each slot that some run reaches and collects the others. The result is in ascending
    // order, which the binary searches below rely on.
    auto unreachable = [](const g5r_StrokeGlyphTable& t) {
        std::vector<bool> hit(static_cast<size_t>(t.glyphCount));
        for (int i = 0; i < t.runCount; ++i)
            for (int k = 0; k <= t.runs[i].last - t.runs[i].first; ++k)
                hit[static_cast<size_t>(t.runs[i].glyph + k)] = true;
        std::vector<int> out;
        for (int g = 0; g < t.glyphCount; ++g)
            if (!hit[static_cast<size_t>(g)])
                out.push_back(g);
        return out;
    };
    EXPECT_EQ(unreachable(Table("SYM2")), std::vector<int>{108});
    EXPECT_EQ(unreachable(Table("SYM3")), std::vector<int>{19});
    const g5r_StrokeGlyphTable& trch = Table("TRCH");
    EXPECT_EQ(unreachable(trch).size(), 189u);
    // Slots follow these ideographs: one each, two after U+5341.
    for (int cp : {0x4E00, 0x4E59, 0x4E8C, 0x4EBA, 0x9FA0}) {
        SCOPED_TRACE(cp);
        const int g = trch.GlyphIndex(cp);
        ASSERT_GE(g, 0);
        const std::vector<int> gone = unreachable(trch);
        EXPECT_TRUE(std::binary_search(gone.begin(), gone.end(), g + 1));
    }
    const int g5341 = trch.GlyphIndex(0x5341);
    const std::vector<int> gone = unreachable(trch);
    EXPECT_TRUE(std::binary_search(gone.begin(), gone.end(), g5341 + 1));
    EXPECT_TRUE(std::binary_search(gone.begin(), gone.end(), g5341 + 2));
    // The numbering after the ideographs still counts the skipped slots: 714 + 13090 + 189 =
    // 13993.
    EXPECT_EQ(trch.GlyphIndex(0xF8CE), 13993);
}

// Checks how many code points of an inclusive range are mapped and where their glyphs begin. Where
// no slots are skipped, the numbers chain: in "SSS4" the block at 0x4E00 starts at 3595 and holds
// 16397, and 3595 + 16397 = 19992 is the glyph of 0xAC00.
TEST(StrokeGlyphTables, LargeFontsFollowTheirBlocks)
{
    struct Block {
        const char* font;
        int first;
        int last;
        int count;
        int glyph;
    };
    const Block blocks[] = {
        {"KANJ", 0x00A7, 0x00F7, 8, 95},      {"KANJ", 0x0391, 0x03C9, 48, 103},
        {"KANJ", 0x2460, 0x24E9, 82, 293},    {"KANJ", 0x3041, 0x309E, 87, 448},
        {"KANJ", 0x4E00, 0x9FA0, 6680, 626},  {"KANJ", 0xF8FF, 0xF8FF, 1, 7306},
        {"KANJ", 0xFF01, 0xFFE5, 163, 7341},  {"SICH", 0x0020, 0x007E, 90, 0},
        {"SICH", 0x0D17, 0x0D17, 1, 141},     {"SICH", 0x4E00, 0x9FA0, 6763, 195},
        {"SICH", 0xFF01, 0xFF5D, 88, 6958},   {"SSS4", 0x0111, 0x0167, 18, 192},
        {"SSS4", 0x05D0, 0x05EA, 27, 335},    {"SSS4", 0x3400, 0x3D2D, 2350, 1245},
        {"SSS4", 0x4E00, 0x9FA4, 16397, 3595}, {"SSS4", 0xAC00, 0xD79D, 2560, 19992},
        {"SSS4", 0xE000, 0xF8FF, 39, 22552},  {"SSS4", 0xFF01, 0xFFE6, 164, 22680},
        {"TRCH", 0x2BA0, 0x2BA0, 1, 335},     {"TRCH", 0x2D90, 0x2D90, 1, 340},
        {"TRCH", 0x3910, 0x4510, 114, 600},   {"TRCH", 0x4E00, 0x9FA4, 13090, 714},
        {"TRCH", 0xFF01, 0xFFE5, 100, 14054},
    };
    for (const Block& b : blocks) {
        SCOPED_TRACE(testing::Message() << b.font << " U+" << std::hex << b.first);
        const g5r_StrokeGlyphTable& t = Table(b.font);
        int count = 0;
        for (int cp = b.first; cp <= b.last; ++cp)
            count += t.GlyphIndex(cp) >= 0;
        EXPECT_EQ(count, b.count);
        EXPECT_EQ(t.GlyphIndex(b.first), b.glyph);
        // An unmapped last code point would give -1 and fail here. Equality is allowed for blocks
        // of a single code point.
        EXPECT_GE(t.GlyphIndex(b.last), b.glyph);
    }
}

TEST(StrokeFontRegistry, NamesToIndices)
{
    // The index alone cannot tell "SYM1" from an unknown name, since both give 11; only the stroke
    // flag separates them. Matching is exact, so lower case or a trailing blank makes a name
    // unknown.
    struct Case {
        const char* name;
        int index;
        bool stroke;
    };
    const Case cases[] = {
        {"GOTH", 0, true},  {"KANJ", 1, true},   {"LINE", 2, true},  {"ROM1", 3, true},
        {"ROM2", 4, true},  {"ROM3", 5, true},   {"SICH", 6, true},  {"SSS1", 7, true},
        {"SSS2", 8, true},  {"SSS3", 9, true},   {"SSS4", 10, true}, {"SYM1", 11, true},
        {"SYM2", 12, true}, {"SYM3", 13, true},  {"SYM4", 14, true}, {"TRCH", 15, true},
        {"C5SYMBOLS", 12, true},
        // Everything else falls back to index 11 and is no stroke font.
        {"Arial", 11, false}, {"goth", 11, false}, {"GOTH ", 11, false}, {"", 11, false},
        {"Monospac821 BT", 11, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(g5r_font_index_from_name(c.name), c.index);
        EXPECT_EQ(g5r_font_is_stroke_font(c.name), c.stroke);
    }
    EXPECT_EQ(g5r_font_index_from_name(nullptr), 11);
    EXPECT_FALSE(g5r_font_is_stroke_font(nullptr));
    // Index 6 is "SICH" and index 10 is "SSS4". Cell height and default width set the size of a
    // missing glyph: in "SICH" at height 4.2 it is 64 * 4.2 / 100 = 2.688 wide.
    EXPECT_EQ(g5r_stroke_font_table[6].CellHeight(), 100);
    EXPECT_EQ(g5r_stroke_font_table[6].DefaultWidth(), 64);
    EXPECT_EQ(g5r_stroke_font_table[10].topMargin, 24);
    EXPECT_EQ(g5r_stroke_font_table[10].bottomMargin, 23);
}

namespace {

// Current() gives access to a shared pointer, which tests may redirect to the fixture's own
// options or set to null. SetUp only saves it; nothing is installed until a test calls
// UseSymbolFontOption.
class StrokeTextWidth : public testing::Test {
protected:
    void SetUp() override
    {
        m_saved = *Kit_ReadOptions::Current();
        m_options = {};
        m_style.charHeight = 4.2;
    }
    // Must run after each test, because m_options dies with the fixture and the shared pointer
    // would otherwise be left dangling.
    void TearDown() override { *Kit_ReadOptions::Current() = m_saved; }

    void UseSymbolFontOption(int value)
    {
        m_options.symbolFontOption = static_cast<uint8_t>(value);
        *Kit_ReadOptions::Current() = &m_options;
    }

    Kit_ReadOptions* m_saved = nullptr;
    Kit_ReadOptions m_options{};
    g5r_TextStyleRecord m_style;
};

// Sum of own glyph widths, the default width for a missing glyph.
double OwnWidths(const char* font, const Kit_string& text, double height)
{
    // The name goes through the same fallback as in the registry, so an unknown font is measured
    // with entry 11.
    const g5r_StrokeFontDesc& d = g5r_stroke_font_table[g5r_font_index_from_name(font)];
    double sum = 0;
    for (int i = 0; i < text.len(); ++i) {
        int h = 0;
        int w = 0;
        if (d.Lookup(text.at(i), h, w) != 0)
            w = d.DefaultWidth();
        // The height is a double, so nothing is lost to integer division: "A" in "SICH" gives 42 *
        // 4.2 / 100 = 1.764.
        sum += w * height / d.CellHeight();
    }
    return sum;
}

} // namespace

TEST_F(StrokeTextWidth, FixedPitchUnlessSymbolOrProportionalFont)
{
    const Kit_string five("AW i.");
    // Without the flag each character takes the same 4.0, blank and "i" included, so five make
    // 20.0. With it the own widths add up to 78 units, or 7.8.
    EXPECT_DOUBLE_EQ(g5r_stroke_text_width("ROM1", five, m_style, false), 20.0);
    EXPECT_DOUBLE_EQ(g5r_stroke_text_width("ROM1", five, m_style, true), (32 + 40 + 0 + 4 + 2) * 0.1);
    EXPECT_DOUBLE_EQ(g5r_stroke_text_width("ROM2", five, m_style, true),
                     OwnWidths("ROM2", five, 4.2));
    for (const char* font : {"GOTH", "KANJ", "SYM1", "SSS4", "C5SYMBOLS", "Arial"})
        EXPECT_EQ(g5r_stroke_text_width(font, Kit_string(""), m_style, true), 0.0) << font;
    EXPECT_EQ(g5r_stroke_text_width("ROM1", Kit_string(), m_style, false), 0.0);

    // "KANJ" and "SICH" measure each glyph whatever the flag says.
    const Kit_string mixed(u"A\u3042\u5B57\u0E01");  // the last one missing
    for (const char* font : {"KANJ", "SICH"}) {
        SCOPED_TRACE(font);
        const double own = OwnWidths(font, mixed, 4.2);
        EXPECT_DOUBLE_EQ(g5r_stroke_text_width(font, mixed, m_style, false), own);
        EXPECT_DOUBLE_EQ(g5r_stroke_text_width(font, mixed, m_style, true), own);
    }
    // A code point that "KANJ" lacks adds one character height.
    EXPECT_DOUBLE_EQ(g5r_stroke_text_width("KANJ", Kit_string(u"\u0E01"), m_style, false), 4.2);
    // An unknown name measures as "SYM1" at its pitch.
    EXPECT_DOUBLE_EQ(g5r_stroke_text_width("Arial", Kit_string("ab"), m_style, false),
                     2 * 44 * 4.2 / 60);
}

TEST_F(StrokeTextWidth, SymbolFontFollowsTheReadOption)
{
    const Kit_string text(u"\u2300\u00B1A");
    const double own = OwnWidths("SYM2", text, 4.2);
    const double pitch = 3 * 60 * 4.2 / 60;
    // If both widths were equal, the checks below could not tell which way of measuring was used,
    // so the test stops here.
    ASSERT_NE(own, pitch);
    EXPECT_DOUBLE_EQ(g5r_stroke_text_width("SYM2", text, m_style, true), own);
    EXPECT_DOUBLE_EQ(g5r_stroke_text_width("C5SYMBOLS", text, m_style, true), own);
    EXPECT_DOUBLE_EQ(g5r_stroke_text_width("SYM2", text, m_style, false), pitch);

    *Kit_ReadOptions::Current() = nullptr;
    // With no read options at all the font keeps its fixed pitch, just as with option 0. Option 2
    // switches it to own widths even though the flag is false.
    EXPECT_DOUBLE_EQ(g5r_stroke_text_width("C5SYMBOLS", text, m_style, false), pitch);
    UseSymbolFontOption(0);
    EXPECT_DOUBLE_EQ(g5r_stroke_text_width("C5SYMBOLS", text, m_style, false), pitch);
    UseSymbolFontOption(2);
    EXPECT_DOUBLE_EQ(g5r_stroke_text_width("C5SYMBOLS", text, m_style, false), own);
    // The option belongs to "C5SYMBOLS" alone.
    EXPECT_DOUBLE_EQ(g5r_stroke_text_width("SYM2", text, m_style, false), pitch);
}
