#pragma once
// The font library's functions that the TrueType faces call, looked up in
// the library loaded on the first call that needs it: nothing that starts
// maps it, and a run that measures no TrueType text never does.

#include <string>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H

struct Kit_FreetypeCalls {
    decltype(&FT_Init_FreeType) Init_FreeType = nullptr;
    decltype(&FT_Done_FreeType) Done_FreeType = nullptr;
    decltype(&FT_New_Face) New_Face = nullptr;
    decltype(&FT_New_Memory_Face) New_Memory_Face = nullptr;
    decltype(&FT_Done_Face) Done_Face = nullptr;
    decltype(&FT_Get_Char_Index) Get_Char_Index = nullptr;
    decltype(&FT_Load_Glyph) Load_Glyph = nullptr;
    decltype(&FT_Load_Char) Load_Char = nullptr;
    decltype(&FT_Get_Glyph) Get_Glyph = nullptr;
    decltype(&FT_Glyph_Get_CBox) Glyph_Get_CBox = nullptr;
    decltype(&FT_Done_Glyph) Done_Glyph = nullptr;
    // Why there are no functions; empty when every one was found.
    std::string problem;

    bool Usable() const { return problem.empty(); }
};

// Loads the shared library of this name (it stays for the life of the
// process) and looks up every function. When it cannot be loaded or lacks
// one, every function is null and problem says why.
Kit_FreetypeCalls kit_freetype_load(const char* name);
// The system's font library, loaded once, by the first caller.
const Kit_FreetypeCalls& kit_freetype();
