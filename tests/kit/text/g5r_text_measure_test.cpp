// Measuring lines of annotation text: stroke fonts against their tables, and
// TrueType faces (a small font made byte by byte) through the font store, a
// font file named by the font name, and the fallback face.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <sys/stat.h>

#include "kit/annotations/kit_freetype_calls.h"
#include "kit/annotations/kit_ftfont.h"
#include "kit/annotations/kit_oriented_box.h"
#include "kit/fdt/g5r_text_style_record.h"
#include "kit/model/kit_reading_context_diagnostics.h"
#include "kit/text/g5r_text_measure.h"
#include "kit/text/g5r_text_state.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/ttf_writer.h"

namespace {

constexpr double kTol = 1e-9;

void ExpectPoint(const Kit_pnt& p, double x, double y)
{
    EXPECT_NEAR(p.x, x, kTol);
    EXPECT_NEAR(p.y, y, kTol);
    EXPECT_NEAR(p.z, 0.0, kTol);
}

Kit_pnt Centre(const Kit_OrientedBox& b)
{
    return b.GetAnchorPoint(4);
}

g5r_TextStyleRecord Style(const char* font, double height)
{
    g5r_TextStyleRecord s;
    s.fontName = font;
    s.charHeight = height;
    s.subscript = 0;
    s.superscript = 0;
    return s;
}

class TextMeasure : public testing::Test {
protected:
    void SetUp() override
    {
        Kit_ftfont_initlib();
        g5r_text_state().reset();
        g5r_ttf_set_font_folder("");
        g5r_ttf_store_clear();
        kit_reading_diagnostics().Clear();
    }
    void TearDown() override
    {
        Kit_ftfont_endlib();
        g5r_text_state().reset();
        g5r_ttf_set_font_folder("");
        g5r_ttf_store_clear();
        kit_reading_diagnostics().Clear();
    }

    // Writes a file under the folder, making its subfolders.
    static void Put(const ScratchFolder& folder, const std::string& name,
                    const std::vector<unsigned char>& bytes)
    {
        std::filesystem::create_directories(std::filesystem::path(folder.File(name)).parent_path());
        folder.Write(name, std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
    }

    double Width(const char* font, const char* text = "H")
    {
        g5r_ann_text_extent(Kit_string(text), Style(font, 7.0), 0.0, m_chars, m_text, m_origin, 4,
                            false);
        return m_chars.GetWidth();
    }

    // The font warnings the reading was given.
    static std::vector<std::string> FontWarnings()
    {
        std::vector<std::string> texts;
        for (const Kit_Diagnostic& d : kit_reading_diagnostics().Kept())
            if (d.stream == "fonts") texts.push_back(d.message);
        return texts;
    }

    std::vector<unsigned char> SampleFont(int16_t hAdvance = 700)
    {
        rivu::test::TtfFont font = rivu::test::sample_ttf_font();
        for (auto& g : font.glyphs)
            if (g.code == u'H')
                g.advance = hAdvance;
        return rivu::test::write_ttf(font);
    }

    Kit_OrientedBox m_chars;
    Kit_OrientedBox m_text;
    const Kit_pnt m_origin{0.0, 0.0, 0.0};
};

} // namespace

TEST_F(TextMeasure, StrokeFontBoxes)
{
    g5r_TextStyleRecord s = Style("ROM1", 4.2);
    s.charSpacing = 0.1;
    const int centre = 4;
    const double angle = 0.0;
    EXPECT_EQ(g5r_ann_text_extent(Kit_string("ABCDE"), s, angle, m_chars, m_text, m_origin, centre,
                                  false),
              0);
    // 5 x 4 + 4 x 0.1 x 4.2 wide; the text box 0.8 higher and 1.6 lower.
    EXPECT_NEAR(m_chars.GetWidth(), 21.68, kTol);
    EXPECT_NEAR(m_chars.GetHeight(), 4.2, kTol);
    EXPECT_NEAR(m_text.GetWidth(), 21.68, kTol);
    EXPECT_NEAR(m_text.GetHeight(), 6.6, kTol);
    ExpectPoint(Centre(m_text), 0, 0);
    ExpectPoint(Centre(m_chars), 0, 0.4);
    EXPECT_NEAR(m_text.GetOrigin().y, m_chars.GetOrigin().y - 1.6, kTol);

    // An empty text: no width, the full height.
    g5r_ann_text_extent(Kit_string(""), s, angle, m_chars, m_text, m_origin, centre, false);
    EXPECT_EQ(m_chars.GetWidth(), 0.0);
    EXPECT_NEAR(m_chars.GetHeight(), 4.2, kTol);
    EXPECT_NEAR(m_text.GetHeight(), 4.2 + 24 * 4.2 / 42, kTol);

    // The width ratio scales the glyphs, not the spacing.
    s.widthRatio = 0.5;
    g5r_ann_text_extent(Kit_string("ABCDE"), s, angle, m_chars, m_text, m_origin, centre, false);
    EXPECT_NEAR(m_chars.GetWidth(), 10 + 1.68, kTol);
}

TEST_F(TextMeasure, AnchorCodesPlaceTheTextBox)
{
    const g5r_TextStyleRecord s = Style("GOTH", 4.2);
    // "AB" at pitch 40 / 42: width 8; text box height 4.2 + 22 * 0.1 = 6.4.
    const double w = 8.0;
    const double h = 6.4;
    const Kit_pnt q(10.0, 20.0, 0.0);
    const double dx[9] = {0, -w / 2, -w, 0, -w / 2, -w, 0, -w / 2, -w};
    const double dy[9] = {-h, -h, -h, -h / 2, -h / 2, -h / 2, 0, 0, 0};
    for (int code = 0; code < 9; ++code) {
        SCOPED_TRACE(code);
        const double angle = 0.0;
        g5r_ann_text_extent(Kit_string("AB"), s, angle, m_chars, m_text, q, code, false);
        ExpectPoint(m_text.GetOrigin(), 10 + dx[code], 20 + dy[code]);
        ExpectPoint(m_text.GetAnchorPoint(code), 10, 20);
        EXPECT_NEAR(m_text.GetWidth(), w, kTol);
        EXPECT_NEAR(m_text.GetHeight(), h, kTol);
        // The characters sit 14 / 42 of the height above the bottom.
        ExpectPoint(m_chars.GetOrigin(), 10 + dx[code], 20 + dy[code] + 1.4);
    }
    // Any other code anchors the origin.
    const double angle = 0.0;
    const int odd = 12;
    g5r_ann_text_extent(Kit_string("AB"), s, angle, m_chars, m_text, q, odd, false);
    ExpectPoint(m_text.GetOrigin(), 10, 20);
}

TEST_F(TextMeasure, SubscriptAndSuperscript)
{
    // With a face, the text box stays on the line while the characters move:
    // the shift shows. The sample face at 7 mm: "HI" 10 wide, cap 7, line 10.
    g5r_ttf_store_add("Monos.ttf", SampleFont());
    const char* face = "Courier New (TrueType)";
    struct Case {
        std::uint8_t sub, super;
        double subScale, superScale;
        double angle;
        double cx, cy;  // character box centre less text box centre
        double scale;
    };
    const Case cases[] = {
        {0, 0, 1.0, 1.0, 0.0, 0, 0, 1.0},
        // Subscript: down by half the cap height, then 0.6 of the size.
        {1, 0, 0.6, 1.0, 0.0, 0, -3.5, 0.6},
        // Superscript: up by half the cap height.
        {0, 1, 1.0, 0.7, 0.0, 0, 3.5, 0.7},
        // Both: down by 3.5, then up by half of the smaller height.
        {1, 1, 0.6, 0.5, 0.0, 0, -3.5 + 2.1, 0.3},
        // Both at scale 1 (a new record): the shifts cancel.
        {1, 1, 1.0, 1.0, 0.0, 0, 0, 1.0},
        // Turned a quarter, the text's Y runs along -X: "down" is +X.
        {1, 0, 0.6, 1.0, M_PI / 2, 3.5, 0, 0.6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.sub) << int(c.super) << " " << c.angle);
        g5r_TextStyleRecord s = Style(face, 7.0);
        s.subscript = c.sub;
        s.superscript = c.super;
        s.subscriptScale = c.subScale;
        s.superscriptScale = c.superScale;
        g5r_ann_text_extent(Kit_string("HI"), s, c.angle, m_chars, m_text, m_origin, 4, false);
        EXPECT_NEAR(m_chars.GetWidth(), 10 * c.scale, 1e-6);
        EXPECT_NEAR(m_chars.GetHeight(), 7 * c.scale, 1e-6);
        EXPECT_NEAR(m_text.GetHeight(), 10.0, 1e-6);
        const Kit_pnt shift = Centre(m_chars) - Centre(m_text);
        EXPECT_NEAR(shift.x, c.cx, 1e-6);
        EXPECT_NEAR(shift.y, c.cy, 1e-6);
    }
    // A stroke font's text box grows from the characters by the room of
    // the full height, whatever the script's size.
    g5r_TextStyleRecord s = Style("ROM1", 4.2);
    s.subscript = 1;
    s.subscriptScale = 0.6;
    g5r_ann_text_extent(Kit_string("ab"), s, 0.0, m_chars, m_text, m_origin, 6, false);
    EXPECT_NEAR(m_chars.GetWidth(), 4.8, kTol);
    EXPECT_NEAR(m_chars.GetHeight(), 2.52, kTol);
    EXPECT_NEAR(m_text.GetHeight(), 2.52 + 2.4, kTol);
    ExpectPoint(m_chars.GetOrigin(), 0, 1.6);
}

TEST_F(TextMeasure, TrueTypeFaceFromTheStore)
{
    g5r_ttf_store_add("Monos.ttf", SampleFont());
    const g5r_TextStyleRecord s = Style("Courier New (TrueType)", 7.0);
    const double angle = 0.0;
    g5r_ann_text_extent(Kit_string("HI"), s, angle, m_chars, m_text, m_origin, 4, false);
    // H is 700 units high, so 7 mm makes 0.01 mm a unit: H 7 and I 3 wide.
    EXPECT_NEAR(m_chars.GetWidth(), 10.0, 1e-6);
    EXPECT_NEAR(m_chars.GetHeight(), 7.0, 1e-6);
    EXPECT_NEAR(m_text.GetWidth(), 10.0, 1e-6);
    EXPECT_NEAR(m_text.GetHeight(), 10.0, 1e-6);
    // Both boxes are centred on the anchor.
    ExpectPoint(Centre(m_text), 0, 0);
    EXPECT_NEAR(Centre(m_chars).y, 0.0, 1e-6);
    EXPECT_EQ(g5r_text_state().faceName, Kit_string("Courier New (TrueType)"));
    EXPECT_NEAR(g5r_ttf_text_width(Kit_ftfont_current(), Kit_string("HHI")), 17.0, 1e-6);
    EXPECT_EQ(g5r_ttf_text_width(nullptr, Kit_string("H")), 0.0);
}

// A font name is the document's: a name that is the path of a font file is
// not opened; the monospaced face of the store measures it.
TEST_F(TextMeasure, AFontNameIsNeverOpenedAsAPath)
{
    ScratchFolder folder;
    const std::vector<unsigned char> wide = SampleFont(900);
    const std::string path =
        folder.Write("face.ttf", std::vector<std::uint8_t>(wide.begin(), wide.end()));
    g5r_ttf_store_add("Monos.ttf", SampleFont(700));
    g5r_ann_text_extent(Kit_string("H"), Style(path.c_str(), 7.0), 0.0, m_chars, m_text, m_origin,
                        4, false);
    EXPECT_NEAR(m_chars.GetWidth(), 7.0, 1e-6);
}

TEST_F(TextMeasure, FacesComeFromTheStoreAndFallBackToMonospaced)
{
    g5r_ttf_store_add("Monos.ttf", SampleFont(700));
    g5r_ttf_store_add("Swiss.ttf", SampleFont(900));
    const double angle = 0.0;
    auto width = [&](const char* font) {
        g5r_ann_text_extent(Kit_string("H"), Style(font, 7.0), angle, m_chars, m_text, m_origin, 4,
                            false);
        return m_chars.GetWidth();
    };
    EXPECT_NEAR(width("Swis721 BT"), 9.0, 1e-6);
    Kit_ftfont* first = *Kit_ftfont_current();
    EXPECT_NEAR(width("Swis721 BT"), 9.0, 1e-6);
    EXPECT_EQ(*Kit_ftfont_current(), first);  // measured again without a reload
    // Not in the store and no such file: the monospaced face.
    EXPECT_NEAR(width("Swis721 LtCn BT"), 7.0, 1e-6);
    EXPECT_NEAR(width("Unknown Face"), 7.0, 1e-6);
    EXPECT_EQ(g5r_text_state().faceName, Kit_string("Unknown Face"));
    // A stroke font loads a face too, but measures by its table.
    EXPECT_NEAR(width("GOTH"), 7.0 * 40 / 42, 1e-9);
    EXPECT_EQ(g5r_text_state().faceName, Kit_string("GOTH"));
}

TEST_F(TextMeasure, WithoutAnyFaceTrueTypeTextKeepsAReadableSize)
{
    // No font file anywhere: measured as the fixed-pitch stroke font.
    const double angle = 0.0;
    g5r_ann_text_extent(Kit_string("ABC"), Style("Arial (TrueType)", 4.2), angle, m_chars, m_text,
                        m_origin, 6, false);
    EXPECT_NEAR(m_chars.GetWidth(), 12.0, kTol);
    EXPECT_NEAR(m_chars.GetHeight(), 4.2, kTol);
    EXPECT_NEAR(m_text.GetHeight(), 6.6, kTol);
    // A font name naming a folder (or anything but a file) is not opened.
    ScratchFolder folder;
    g5r_ann_text_extent(Kit_string("ABC"), Style(folder.Path().c_str(), 4.2), angle, m_chars,
                        m_text, m_origin, 6, false);
    EXPECT_NEAR(m_chars.GetWidth(), 12.0, kTol);
}

TEST_F(TextMeasure, WithoutTheFontLibraryTrueTypeTextMeasuresAsWithoutAFace)
{
    Kit_ftfont_endlib();
    const Kit_FreetypeCalls missing = kit_freetype_load("librivu-no-such-font-library.so");
    Kit_ftfont_initlib(missing);
    g5r_ttf_store_add("Monos.ttf", SampleFont());
    g5r_ann_text_extent(Kit_string("ABC"), Style("Arial (TrueType)", 4.2), 0.0, m_chars, m_text,
                        m_origin, 6, false);
    EXPECT_NEAR(m_chars.GetWidth(), 12.0, kTol);
    EXPECT_NEAR(m_chars.GetHeight(), 4.2, kTol);
    EXPECT_NEAR(m_text.GetHeight(), 6.6, kTol);
}

TEST_F(TextMeasure, LineBoxCorners)
{
    g5r_ttf_store_add("Monos.ttf", SampleFont());
    const g5r_TextStyleRecord s = Style("Courier New (TrueType)", 7.0);
    const Kit_pnt q(100.0, 50.0, 0.0);
    // "HI": 10 wide, line height 10.
    struct Case {
        int code;
        double bx, by;
    };
    const Case cases[] = {
        {0, 100, 40}, {1, 100, 45}, {2, 100, 50}, {3, 95, 40}, {4, 95, 45},
        {5, 95, 50},  {6, 90, 40},  {7, 90, 45},  {8, 90, 50}, {9, 100, 40}, {-1, 100, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        double l = 0;
        double w = 0;
        Kit_pnt bl;
        Kit_pnt br;
        EXPECT_EQ(g5r_ann_text_line_box(Kit_string("HI"), s, c.code, q, 0.0, l, w, bl, br), 1);
        EXPECT_NEAR(l, 10.0, 1e-6);
        EXPECT_NEAR(w, 10.0, 1e-6);
        EXPECT_NEAR(bl.x, c.bx, 1e-6);
        EXPECT_NEAR(bl.y, c.by, 1e-6);
        EXPECT_NEAR(br.x, c.bx + 10, 1e-6);
        EXPECT_NEAR(br.y, c.by, 1e-6);
    }
    // Turned a quarter, the line runs up and lies towards -X.
    double l = 0;
    double w = 0;
    Kit_pnt bl;
    Kit_pnt br;
    g5r_ann_text_line_box(Kit_string("HI"), s, 0, q, M_PI / 2, l, w, bl, br);
    EXPECT_NEAR(bl.x, 110, 1e-6);
    EXPECT_NEAR(bl.y, 50, 1e-6);
    EXPECT_NEAR(br.y, 60, 1e-6);
    // After the font library starts again the face is loaded anew.
    *kit_text_font_state() = 1;
    g5r_ann_text_line_box(Kit_string("HI"), s, 2, q, 0.0, l, w, bl, br);
    EXPECT_EQ(*kit_text_font_state(), 0);
    EXPECT_NEAR(w, 10.0, 1e-6);
}

TEST(TrueTypeFiles, FaceNamesToFiles)
{
    struct Case {
        const char* face;
        const char* file;
    };
    const Case cases[] = {
        {"Monos.ttf", "Monos.ttf"},
        {"Swis721 BT", "Swiss.ttf"},
        {"Swis721 BdOul BT", "SwiOuB.ttf"},
        {"Swis721 LtCn BT", "SwissCL.ttf"},
        {"Arial (TrueType)", "SwiOuB.ttf"},
        {"Arial Narrow (TrueType)", "SwiOuB.ttf"},
        {"Courier New (TrueType)", "Monos.ttf"},
        {"Times New Roman (TrueType)", "SwiOuB.ttf"},
        {"CATIA Symbols", "SwiOuB.ttf"},
        {"Dutch801 Rm BT (TrueType)", "Dutch.ttf"},
        {"KANJ", "SwiOuB.ttf"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(g5r_ttf_file_for_face(c.face, 0), Kit_string(c.file)) << c.face;
        EXPECT_EQ(g5r_ttf_file_for_face(c.face, 1), Kit_string(c.file)) << c.face;
    }
    for (const char* other : {"arial (truetype)", "GOTH", "", static_cast<const char*>(nullptr)}) {
        EXPECT_EQ(g5r_ttf_file_for_face(other, 0), Kit_string(""));
        EXPECT_EQ(g5r_ttf_file_for_face(other, 1), Kit_string("Monos.ttf"));
    }
    int length = 7;
    EXPECT_EQ(g5r_ttf_store_find("Monos.ttf", length), nullptr);
    EXPECT_EQ(length, 0);
    g5r_ttf_store_add("x.ttf", {1, 2, 3});
    unsigned char* bytes = g5r_ttf_store_find("x.ttf", length);
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(length, 3);
    EXPECT_EQ(bytes[2], 3);
    delete[] bytes;
    g5r_ttf_store_clear();
    EXPECT_EQ(g5r_ttf_store_find("x.ttf", length), nullptr);
}

// The store is filled from the font folder: a file of the store's own name
// anywhere below it, in any case; else the installed fonts that stand in for
// it, the first found in order; else the monospaced face.
TEST_F(TextMeasure, TheFontFolderFillsTheStore)
{
    ScratchFolder folder;
    Put(folder, "windows/MONOS.TTF", SampleFont(700));
    Put(folder, "truetype/liberation/LiberationSans-Regular.ttf", SampleFont(800));
    Put(folder, "truetype/dejavu/DejaVuSans.ttf", SampleFont(850));
    Put(folder, "truetype/dejavu/DejaVuSerif.ttf", SampleFont(900));
    Put(folder, "truetype/dejavu/DejaVuSans-Bold.ttf", SampleFont(1000));
    Put(folder, "SwiOuB.ttf", SampleFont(950));
    g5r_ttf_set_font_folder(folder.Path());
    struct Case {
        const char* face;
        double width;  // of "H" at 7 mm: 0.01 mm a unit
    };
    const Case cases[] = {
        {"Monospac821 BT", 7.0},              // no face of the table: monospaced
        {"Courier New (TrueType)", 7.0},      // Monos.ttf, found in another case
        {"Swis721 BT", 8.0},                  // Swiss.ttf: its first stand-in
        {"Dutch801 Rm BT (TrueType)", 9.0},   // Dutch.ttf: its second stand-in
        {"Arial (TrueType)", 9.5},            // SwiOuB.ttf itself before a stand-in
        {"Swis721 LtCn BT", 7.0},             // SwissCL.ttf: none, so monospaced
    };
    for (const Case& c : cases)
        EXPECT_NEAR(Width(c.face), c.width, 1e-6) << c.face;
    EXPECT_EQ(g5r_ttf_store_origin("Swiss.ttf"),
              folder.File("truetype/liberation/LiberationSans-Regular.ttf"));
    const std::vector<std::string> warnings = FontWarnings();
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0], "no font file in " + folder.Path() + " stands for SwissCL.ttf");

    // Another folder forgets the files of this one; a file given to the
    // store by hand stays.
    g5r_ttf_store_add("Dutch.ttf", SampleFont(600));
    ScratchFolder other;
    Put(other, "DejaVuSansMono.ttf", SampleFont(650));
    g5r_ttf_set_font_folder(other.Path());
    EXPECT_NEAR(Width("Swis721 BT"), 6.5, 1e-6);
    EXPECT_NEAR(Width("Dutch801 Rm BT (TrueType)"), 6.0, 1e-6);
}

// Fonts are the user's files: a damaged, empty or missing one is warned of
// once and measured past, down to the stroke font when no face opens.
TEST_F(TextMeasure, DamagedOrMissingFontFilesFallBack)
{
    ScratchFolder folder;
    std::vector<unsigned char> damaged = SampleFont(800);
    damaged.resize(damaged.size() / 3);
    Put(folder, "Swiss.ttf", damaged);
    Put(folder, "LiberationSans-Bold.ttf", {});
    Put(folder, "LiberationMono-Regular.ttf", {'n', 'o', 't', ' ', 'a', ' ', 'f', 'o', 'n', 't'});
    g5r_ttf_set_font_folder(folder.Path());
    // "ABC" as the fixed-pitch stroke font: 3 x 4 at 4.2 mm.
    for (const char* face : {"Swis721 BT", "Arial (TrueType)", "Monospac821 BT", "Swis721 BT"}) {
        SCOPED_TRACE(face);
        g5r_ann_text_extent(Kit_string("ABC"), Style(face, 4.2), 0.0, m_chars, m_text, m_origin, 6,
                            false);
        EXPECT_NEAR(m_chars.GetWidth(), 12.0, kTol);
        EXPECT_NEAR(m_text.GetHeight(), 6.6, kTol);
        double l = 0;
        double w = 0;
        Kit_pnt bl;
        Kit_pnt br;
        g5r_ann_text_line_box(Kit_string("ABC"), Style(face, 4.2), 2, m_origin, 0.0, l, w, bl, br);
        EXPECT_NEAR(w, 12.0, kTol);
        EXPECT_NEAR(l, 6.6, kTol);
    }
    const std::vector<std::string> expected = {
        "the font file " + folder.File("Swiss.ttf") + " is no font the font library reads",
        "the font file " + folder.File("LiberationMono-Regular.ttf") +
            " is no font the font library reads",
        "the font file " + folder.File("LiberationSans-Bold.ttf") + " is not read: it is empty",
        "no font file in " + folder.Path() + " stands for SwiOuB.ttf",
    };
    EXPECT_EQ(FontWarnings(), expected);

    // A folder that is none gives no font, and says so.
    kit_reading_diagnostics().Clear();
    g5r_ttf_set_font_folder(folder.File("Swiss.ttf"));
    EXPECT_NEAR(Width("Swis721 BT", "ABC"), 20.0, 1e-9);
    ASSERT_FALSE(FontWarnings().empty());
    EXPECT_EQ(FontWarnings()[0], "the font folder " + folder.File("Swiss.ttf") +
                                     " is not a folder: TrueType texts are measured with a "
                                     "stroke font");
}
