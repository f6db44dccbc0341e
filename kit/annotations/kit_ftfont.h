#pragma once
// Kit_ftfont: one TrueType face measured in design units and scaled so that
// the capital H has the requested height. The text measuring code keeps one
// current face for the whole process; the reader releases it at the end of
// every document (Kit_ftfont_endlib), so no face outlives its document.

#include <cstddef>
#include <string>

#include "kit/base/kit_string.h"

struct FT_FaceRec_;
struct FT_GlyphSlotRec_;
struct FT_LibraryRec_;
struct Kit_FreetypeCalls;

class Kit_ftfont {
public:
    // Opens face 0 of the font bytes and takes the buffer over (released
    // with delete[] with the face), whether the face opens or not.
    Kit_ftfont(unsigned char* data, std::size_t size);
    // Opens face 0 of the font file; an empty path gives the error state.
    explicit Kit_ftfont(const Kit_string& path);
    ~Kit_ftfont();
    Kit_ftfont(const Kit_ftfont&) = delete;
    Kit_ftfont& operator=(const Kit_ftfont&) = delete;

    bool HasError() const { return m_state == -1; }

    // factor := height / height of the capital H in design units.
    int SetSize(double height);
    // 0, or -1 when the character cannot be loaded (the last glyph loaded
    // stays the current one).
    int LoadChar(int code);
    double GetCharWidth(int code);
    double GetStringWidth(const Kit_string& text);
    double GetLineHeight() const;
    double GetCapHeight();

    double Factor() const { return m_factor; }

private:
    void Open(const unsigned char* data, std::size_t size, const char* path);

    // The functions that opened the face, which close it.
    const Kit_FreetypeCalls* m_calls = nullptr;
    FT_FaceRec_* m_face = nullptr;
    FT_GlyphSlotRec_* m_glyph = nullptr;
    unsigned char* m_fontData = nullptr;
    double m_factor = 1.0;
    int m_state = 0;
};

// The face state shared by the font wrapper and the text measuring code.
struct Kit_ftfont_globals {
    FT_LibraryRec_* library = nullptr;
    // The functions the library was started with; null while it is not.
    const Kit_FreetypeCalls* calls = nullptr;
    Kit_ftfont* current = nullptr;
    // Set to 1 by both library calls: the measuring code then drops its
    // current face and the name it was loaded for.
    int reloadFlag = 0;
    // The last caution of the wrapper; nothing shows it to a user.
    std::string lastCaution;
    // Why the library could not be started, when the font library itself
    // is missing or incomplete.
    std::string libraryProblem;
    // Deletes the current face and releases the library.
    void reset();
};
Kit_ftfont_globals& kit_ftfont_globals();

// Sets the reload flag, deletes the current face, and starts the library
// once (a second call keeps the first library), loading the font library on
// the first call. Returns 0.
int Kit_ftfont_initlib();
// The same with these functions, which must outlive the library started
// with them (tests of a missing font library).
int Kit_ftfont_initlib(const Kit_FreetypeCalls& calls);
// Sets the reload flag, deletes the current face and releases the library.
// Returns 0; harmless when called again.
int Kit_ftfont_endlib();
// The address of the current face pointer.
Kit_ftfont** Kit_ftfont_current();
// The address of the reload flag.
int* kit_text_font_state();
