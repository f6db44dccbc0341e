/*
 * Measures text with a TrueType face in design units and turns the results into the caller's units
 * with a single factor. Kit_ftfont_initlib starts the library in the shared globals, a face then
 * opens through it, SetSize derives the factor from the capital H, and the width and height
 * methods multiply by it. Releasing the library also destroys the faces opened from it, so the
 * teardown functions delete the current face first.
 */
#include "kit/annotations/kit_ftfont.h"

#include <climits>

#include "kit/annotations/kit_freetype_calls.h"

namespace {

// FT_LOAD_NO_SCALE | FT_LOAD_IGNORE_GLOBAL_ADVANCE_WIDTH: every measure in
// design units, before the size factor.
constexpr FT_Int32 kLoadFlags = FT_LOAD_NO_SCALE | FT_LOAD_IGNORE_GLOBAL_ADVANCE_WIDTH;
// Open starts from this value, so a library that was never started and a library that rejects its
// handle take the same path.
constexpr FT_Error kInvalidLibraryHandle = 0x21;

void caution(const char* title, const char* text) {
    // No user sees it: the kit keeps the last one for whoever asks.
    kit_ftfont_globals().lastCaution = std::string(title) + ": " + text;
}

}  // namespace

Kit_ftfont_globals& kit_ftfont_globals() {
    static Kit_ftfont_globals globals;
    return globals;
}

void Kit_ftfont_globals::reset() {
    delete current;
    current = nullptr;
    if (library != nullptr) {
        // Kit_ftfont_initlib sets library and calls together, so calls can be used whenever
        // library is not null.
        calls->Done_FreeType(library);
        library = nullptr;
    }
    calls = nullptr;
    reloadFlag = 0;
    lastCaution.clear();
    libraryProblem.clear();
}

int Kit_ftfont_initlib() { return Kit_ftfont_initlib(kit_freetype()); }

int Kit_ftfont_initlib(const Kit_FreetypeCalls& calls) {
    Kit_ftfont_globals& g = kit_ftfont_globals();
    g.reloadFlag = 1;
    delete g.current;
    g.current = nullptr;
    // While a library is running, the functions passed in are ignored. A failed start still
    // returns 0 and shows only when a face is opened and HasError is true.
    if (g.library == nullptr) {
        g.libraryProblem = calls.problem;
        FT_Library library = nullptr;
        if (calls.Usable() && calls.Init_FreeType(&library) == 0) {
            g.library = library;
            g.calls = &calls;
        }
    }
    return 0;
}

int Kit_ftfont_endlib() {
    Kit_ftfont_globals& g = kit_ftfont_globals();
    g.reloadFlag = 1;
    delete g.current;
    g.current = nullptr;
    if (g.library != nullptr) {
        g.calls->Done_FreeType(g.library);
        g.library = nullptr;
        g.calls = nullptr;
    }
    return 0;
}

Kit_ftfont** Kit_ftfont_current() { return &kit_ftfont_globals().current; }

int* kit_text_font_state() { return &kit_ftfont_globals().reloadFlag; }

// The buffer is stored before Open runs, so the destructor frees it even when no face was opened.
Kit_ftfont::Kit_ftfont(unsigned char* data, std::size_t size) : m_fontData(data) {
    Open(data, size, nullptr);
}

Kit_ftfont::Kit_ftfont(const Kit_string& path) {
    const std::string narrow = path.Utf8();
    if (narrow.empty()) {
        m_state = -1;
        return;
    }
    Open(nullptr, 0, narrow.c_str());
}

void Kit_ftfont::Open(const unsigned char* data, std::size_t size, const char* path) {
    const Kit_ftfont_globals& g = kit_ftfont_globals();
    FT_Library library = g.library;
    FT_Face face = nullptr;
    FT_Error error = kInvalidLibraryHandle;
    if (library != nullptr) {
        if (path != nullptr) {
            error = g.calls->New_Face(library, path, 0, &face);
        } else if (data != nullptr && size <= static_cast<std::size_t>(LONG_MAX)) {
            // The size test above keeps this cast to the signed FT_Long from turning negative.
            error = g.calls->New_Memory_Face(library, data, static_cast<FT_Long>(size), 0, &face);
        } else {
            error = FT_Err_Invalid_Argument;
        }
    }
    if (error == kInvalidLibraryHandle) {
        // Without the font library, starting it again would not help.
        caution("Dozevuv Caution",
                !g.libraryProblem.empty()
                    ? g.libraryProblem.c_str()
                    : "Using Kit_ftfont request to init font lib by calling Kit_ftfont_initlib() first");
    }
    if (error != 0) {
        m_face = nullptr;
        m_state = -1;
        return;
    }
    m_face = face;
    m_calls = g.calls;
}

Kit_ftfont::~Kit_ftfont() {
    // The face reads the buffer until it is done, so the face goes first.
    if (m_face != nullptr) m_calls->Done_Face(m_face);
    delete[] m_fontData;
}

// The early exits return 0 as well and leave the factor as it was, so the result does not tell
// whether the size was applied.
int Kit_ftfont::SetSize(double height) {
    if (m_face == nullptr) return 0;
    const FT_UInt index = m_calls->Get_Char_Index(m_face, 72);
    if (m_calls->Load_Glyph(m_face, index, kLoadFlags) != 0) return 0;
    FT_Glyph glyph = nullptr;
    if (m_calls->Get_Glyph(m_face->glyph, &glyph) != 0) return 0;
    FT_BBox box{};
    // A box from 0 to 1400 units and a height of 3.5 give a factor of 3.5 / 1400 = 0.0025.
    m_calls->Glyph_Get_CBox(glyph, FT_GLYPH_BBOX_UNSCALED, &box);
    m_calls->Done_Glyph(glyph);
    // A face without a visible H keeps its factor rather than dividing by 0.
    if (box.yMax > box.yMin) m_factor = height / static_cast<double>(box.yMax - box.yMin);
    return 0;
}

int Kit_ftfont::LoadChar(int code) {
    // A negative code would become a huge character code in the cast to FT_ULong.
    if (m_face == nullptr || code < 0) return -1;
    if (m_calls->Load_Char(m_face, static_cast<FT_ULong>(code), kLoadFlags) != 0) return -1;
    m_glyph = m_face->glyph;
    return 0;
}

double Kit_ftfont::GetCharWidth(int code) {
    LoadChar(code);
    // Nothing loaded yet: the width of nothing.
    if (m_glyph == nullptr) return 0.0;
    return static_cast<double>(m_glyph->advance.x) * m_factor;
}

double Kit_ftfont::GetStringWidth(const Kit_string& text) {
    double width = 0.0;
    // Adds up plain advances, so kerning between pairs is not counted; an empty text gives 0.
    for (int i = 0; i < text.len(); ++i) width += GetCharWidth(text.at(i));
    return width;
}

double Kit_ftfont::GetLineHeight() const {
    if (m_face == nullptr) return 0.0;
    // The descender is normally negative, so subtracting it adds the part below the baseline: 1900
    // and -500 give 2400 units, or 6.0 at a factor of 0.0025.
    return static_cast<double>(m_face->ascender - m_face->descender) * m_factor;
}

double Kit_ftfont::GetCapHeight() {
    LoadChar(72);
    if (m_glyph == nullptr) return 0.0;
    return static_cast<double>(m_glyph->metrics.height) * m_factor;
}
