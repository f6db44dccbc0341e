/*
 * Tests a font face that measures text at a given capital height, and the calls that start and
 * stop the font library behind it. Most face tests build a small TrueType font in memory and
 * compare widths with its advances times height / 700. The library handle and the last caution are
 * global, so order matters: the library is started first, then a face is opened, sized and
 * measured. Failures show as HasError, return codes and zero widths, not as exceptions. Loading
 * the library's functions is tested separately, with names that work and names that do not.
 */
#include "kit/annotations/kit_ftfont.h"

#include <gtest/gtest.h>

#include "kit/annotations/kit_freetype_calls.h"

#include <cstring>
#include <filesystem>

#include "tests/support/scratch_folder.h"
#include "tests/support/ttf_writer.h"

namespace {

using rivu::test::sample_ttf_font;
using rivu::test::write_ttf;

// The name must not resolve on the machine that runs the tests, since two tests depend on this
// load failing.
constexpr const char* kNoSuchLibrary = "librivu-no-such-font-library.so";

// A face over a copy of the bytes, handed over as the reader hands them.
Kit_ftfont* memory_face(const std::vector<unsigned char>& bytes) {
    // The bytes get an array of their own because the vector is often a temporary that is gone
    // when the calling statement ends, while the face is still in use afterwards.
    auto* data = new unsigned char[bytes.size()];
    std::memcpy(data, bytes.data(), bytes.size());
    return new Kit_ftfont(data, bytes.size());
}

// The globals outlive a test, so they are reset on both sides of it.
// FaceOpenedBeforeTheLibraryIsUnusable relies on this: with a library left over from an earlier
// test, its face would open.
class FtFontTest : public ::testing::Test {
protected:
    void SetUp() override { kit_ftfont_globals().reset(); }
    void TearDown() override { kit_ftfont_globals().reset(); }
};

TEST_F(FtFontTest, FaceOpenedBeforeTheLibraryIsUnusable) {
    std::unique_ptr<Kit_ftfont> face(memory_face(write_ttf(sample_ttf_font())));
    EXPECT_TRUE(face->HasError());
    EXPECT_NE(kit_ftfont_globals().lastCaution.find("Kit_ftfont_initlib() first"), std::string::npos);
    // Every query answers without a face.
    EXPECT_EQ(face->SetSize(3.5), 0);
    // -1 is the failure code here; the width and height queries below have no code to return and
    // give 0 instead.
    EXPECT_EQ(face->LoadChar('H'), -1);
    EXPECT_DOUBLE_EQ(face->GetStringWidth(Kit_string("HI")), 0.0);
    EXPECT_DOUBLE_EQ(face->GetLineHeight(), 0.0);
    EXPECT_DOUBLE_EQ(face->GetCapHeight(), 0.0);
}

TEST_F(FtFontTest, MeasuresScaledByTheCapitalH) {
    Kit_ftfont_initlib();
    std::unique_ptr<Kit_ftfont> face(memory_face(write_ttf(sample_ttf_font())));
    ASSERT_FALSE(face->HasError());
    // Widths are advances in design units times height / 700 (the H outline).
    struct Case {
        double height;
        const char* text;
        double width;
    };
    // The sample font's advances are H 700, I 300, W 950 and space 250 units. At height 3.5 the
    // factor is 3.5 / 700 = 0.005, so "HI" measures (700 + 300) * 0.005 = 5.0; at 0.7 four I's
    // give 1200 * 0.001 = 1.2.
    const Case cases[] = {
        {3.5, "", 0.0},          {3.5, "H", 3.5},        {3.5, "HI", 5.0},
        {3.5, "W I", 4.75 + 1.25 + 1.5}, {7.0, "HIW", 7.0 + 3.0 + 9.5},
        {0.7, "IIII", 1.2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        face->SetSize(c.height);
        EXPECT_NEAR(face->Factor(), c.height / 700.0, 1e-12);
        EXPECT_NEAR(face->GetStringWidth(Kit_string(c.text)), c.width, 1e-9);
        // The H outline is 700 units tall, so the cap height comes back as the height that was
        // set. The line height is 1000 units, which gives 5.0 at height 3.5.
        EXPECT_NEAR(face->GetCapHeight(), c.height, 1e-9);
        EXPECT_NEAR(face->GetLineHeight(), 1000.0 * c.height / 700.0, 1e-9);
    }
}

TEST_F(FtFontTest, CharactersOutsideTheFont) {
    Kit_ftfont_initlib();
    std::unique_ptr<Kit_ftfont> face(memory_face(write_ttf(sample_ttf_font())));
    face->SetSize(7.0);
    // An unmapped character is drawn as glyph 0 (advance 500).
    EXPECT_NEAR(face->GetCharWidth('Z'), 5.0, 1e-9);
    // A code that cannot be loaded keeps the last glyph loaded.
    EXPECT_NEAR(face->GetCharWidth('W'), 9.5, 1e-9);
    // W has to be the glyph loaded just before this. The failed load leaves it in place, so the
    // next width is still 950 * 0.01 = 9.5.
    EXPECT_EQ(face->LoadChar(-5), -1);
    EXPECT_NEAR(face->GetCharWidth(-5), 9.5, 1e-9);
}

TEST_F(FtFontTest, NothingLoadedYetMeasuresZero) {
    Kit_ftfont_initlib();
    std::unique_ptr<Kit_ftfont> face(memory_face(write_ttf(sample_ttf_font())));
    // No character was loaded before this call, so there is no earlier glyph to fall back on and
    // the width is 0.
    EXPECT_DOUBLE_EQ(face->GetCharWidth(-1), 0.0);
}

TEST_F(FtFontTest, FacesThatDoNotOpen) {
    Kit_ftfont_initlib();
    ScratchFolder scratch;
    const std::vector<unsigned char> font = write_ttf(sample_ttf_font());
    // A TrueType file starts with a 12-byte header and 16-byte table records, so 40 bytes end
    // inside the second record, before any table data. The junk is longer, but 0xA5 repeated is no
    // valid signature.
    std::vector<unsigned char> cut(font.begin(), font.begin() + 40);
    std::vector<unsigned char> junk(600, 0xA5);
    for (const auto* bytes : {&cut, &junk}) {
        std::unique_ptr<Kit_ftfont> face(memory_face(*bytes));
        EXPECT_TRUE(face->HasError());
        EXPECT_DOUBLE_EQ(face->GetStringWidth(Kit_string("H")), 0.0);
    }
    EXPECT_TRUE(Kit_ftfont(Kit_string("")).HasError());
    EXPECT_TRUE(Kit_ftfont(Kit_string()).HasError());
    const std::string missing = (scratch.path() / "none.ttf").string();
    EXPECT_TRUE(Kit_ftfont(Kit_string(missing.c_str())).HasError());
    // The library was started: no caution about it.
    EXPECT_TRUE(kit_ftfont_globals().lastCaution.empty());
}

TEST_F(FtFontTest, FaceFromAFile) {
    Kit_ftfont_initlib();
    ScratchFolder scratch;
    const std::vector<unsigned char> font = write_ttf(sample_ttf_font());
    const std::string path = scratch.Write("tiny font.ttf", std::vector<std::uint8_t>(font.begin(), font.end()));
    Kit_ftfont face{Kit_string(path.c_str())};
    ASSERT_FALSE(face.HasError());
    face.SetSize(3.5);
    EXPECT_NEAR(face.GetStringWidth(Kit_string("HIH")), 8.5, 1e-9);
}

TEST_F(FtFontTest, LibraryCallsDropTheCurrentFace) {
    // The flag starts at 0 after the fixture's reset. It is put back to 0 before the later calls
    // whose effect on it is checked, so a 1 afterwards comes from that call.
    EXPECT_EQ(*kit_text_font_state(), 0);
    EXPECT_EQ(Kit_ftfont_initlib(), 0);
    FT_LibraryRec_* first = kit_ftfont_globals().library;
    // This is an assertion because the later comparison with this pointer would prove nothing if
    // both were null.
    ASSERT_NE(first, nullptr);
    *Kit_ftfont_current() = memory_face(write_ttf(sample_ttf_font()));
    *kit_text_font_state() = 0;
    // A second start keeps the library and frees the face.
    EXPECT_EQ(Kit_ftfont_initlib(), 0);
    EXPECT_EQ(kit_ftfont_globals().library, first);
    EXPECT_EQ(*Kit_ftfont_current(), nullptr);
    EXPECT_EQ(*kit_text_font_state(), 1);

    *Kit_ftfont_current() = memory_face(write_ttf(sample_ttf_font()));
    *kit_text_font_state() = 0;
    EXPECT_EQ(Kit_ftfont_endlib(), 0);
    EXPECT_EQ(*Kit_ftfont_current(), nullptr);
    EXPECT_EQ(kit_ftfont_globals().library, nullptr);
    EXPECT_EQ(*kit_text_font_state(), 1);
    // Stopping a library that is already stopped is allowed: it returns 0 and leaves the handle
    // null.
    EXPECT_EQ(Kit_ftfont_endlib(), 0);
    EXPECT_EQ(kit_ftfont_globals().library, nullptr);
}

TEST(FreetypeLoad, EveryFunctionOrNone) {
    struct Case {
        const char* library;
        std::string problem;  // empty: every function found
    };
    // When the library cannot be opened, the text ends with the dynamic loader's own message, in
    // glibc's wording. libc.so.6 does open but lacks FT_Init_FreeType, so the text names that
    // function instead.
    const Case cases[] = {
        {"libfreetype.so.6", ""},
        {kNoSuchLibrary, std::string("font library not loaded: ") + kNoSuchLibrary +
                             ": cannot open shared object file: No such file or directory"},
        // Loaded, but not the font library.
        {"libc.so.6", "font library libc.so.6 has no FT_Init_FreeType"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.library);
        const Kit_FreetypeCalls calls = kit_freetype_load(c.library);
        EXPECT_EQ(calls.problem, c.problem);
        EXPECT_EQ(calls.Usable(), c.problem.empty());
        // A partly filled table would let a caller pass one null test and then call through a null
        // pointer, so the eleven pointers must be all set or all null, in step with Usable().
        const bool found[] = {
            calls.Init_FreeType != nullptr,  calls.Done_FreeType != nullptr,
            calls.New_Face != nullptr,       calls.New_Memory_Face != nullptr,
            calls.Done_Face != nullptr,      calls.Get_Char_Index != nullptr,
            calls.Load_Glyph != nullptr,     calls.Load_Char != nullptr,
            calls.Get_Glyph != nullptr,      calls.Glyph_Get_CBox != nullptr,
            calls.Done_Glyph != nullptr,
        };
        for (bool f : found) EXPECT_EQ(f, c.problem.empty());
    }
    EXPECT_TRUE(kit_freetype().Usable()) << kit_freetype().problem;
}

TEST_F(FtFontTest, WithoutTheFontLibraryNoFaceOpens) {
    const Kit_FreetypeCalls missing = kit_freetype_load(kNoSuchLibrary);
    // Starting returns 0 even though no library handle results, so the return code does not tell
    // success from failure; the null handle does.
    EXPECT_EQ(Kit_ftfont_initlib(missing), 0);
    EXPECT_EQ(kit_ftfont_globals().library, nullptr);
    EXPECT_EQ(*kit_text_font_state(), 1);
    std::unique_ptr<Kit_ftfont> face(memory_face(write_ttf(sample_ttf_font())));
    EXPECT_TRUE(face->HasError());
    EXPECT_EQ(face->LoadChar('H'), -1);
    EXPECT_DOUBLE_EQ(face->GetStringWidth(Kit_string("HI")), 0.0);
    EXPECT_DOUBLE_EQ(face->GetCapHeight(), 0.0);
    // The reason, rather than the advice to start the library first.
    EXPECT_EQ(kit_ftfont_globals().lastCaution, "Dozevuv Caution: " + missing.problem);
    // The system's library starts afterwards and measures.
    Kit_ftfont_initlib();
    // The failed start left the handle null, so the next start can still create it. The face
    // opened in between is not reused; a new one is made.
    ASSERT_NE(kit_ftfont_globals().library, nullptr);
    std::unique_ptr<Kit_ftfont> later(memory_face(write_ttf(sample_ttf_font())));
    ASSERT_FALSE(later->HasError());
    later->SetSize(7.0);
    EXPECT_NEAR(later->GetCharWidth('W'), 9.5, 1e-9);
}

TEST_F(FtFontTest, SystemFontCapHeight) {
    const char* path = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    if (!std::filesystem::exists(path)) GTEST_SKIP() << "no DejaVu font on this machine";
    Kit_ftfont_initlib();
    Kit_ftfont face{Kit_string(path)};
    ASSERT_FALSE(face.HasError());
    face.SetSize(3.5);
    // The scale comes from the font's own H outline, so the cap height equals the size set for a
    // real font too. The two checks after it are inequalities because they depend on that font's
    // metrics.
    EXPECT_NEAR(face.GetCapHeight(), 3.5, 1e-9);
    EXPECT_GT(face.GetStringWidth(Kit_string("WW")), face.GetStringWidth(Kit_string("ii")));
    EXPECT_GT(face.GetLineHeight(), 3.5);
}

}  // namespace
