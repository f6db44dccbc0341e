/*
 * Fills a table of font library functions by name at run time, so the program needs no link-time
 * tie to that library. kit_freetype_load builds a table as all or nothing, and kit_freetype keeps
 * the system one in a static for later callers. Callers test Usable before they call through a
 * pointer.
 */
#include "kit/annotations/kit_freetype_calls.h"

#include <dlfcn.h>

namespace {

// Notes the first function the library lacks in missing.
template <typename Function>
void Find(void* library, const char* name, Function& slot, const char*& missing)
{
    slot = reinterpret_cast<Function>(dlsym(library, name));
    if (slot == nullptr && missing == nullptr) missing = name;
}

}  // namespace

Kit_FreetypeCalls kit_freetype_load(const char* name)
{
    Kit_FreetypeCalls calls;
    // Local: its names stay out of the way of every other library's.
    void* library = dlopen(name, RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        const char* error = dlerror();
        calls.problem = std::string("font library not loaded: ") + (error ? error : name);
        return calls;
    }
    const char* missing = nullptr;
#define KIT_FREETYPE_FIND(function) Find(library, "FT_" #function, calls.function, missing)
    KIT_FREETYPE_FIND(Init_FreeType);
    KIT_FREETYPE_FIND(Done_FreeType);
    KIT_FREETYPE_FIND(New_Face);
    KIT_FREETYPE_FIND(New_Memory_Face);
    KIT_FREETYPE_FIND(Done_Face);
    KIT_FREETYPE_FIND(Get_Char_Index);
    KIT_FREETYPE_FIND(Load_Glyph);
    KIT_FREETYPE_FIND(Load_Char);
    KIT_FREETYPE_FIND(Get_Glyph);
    KIT_FREETYPE_FIND(Glyph_Get_CBox);
    KIT_FREETYPE_FIND(Done_Glyph);
#undef KIT_FREETYPE_FIND
    if (missing != nullptr) {
        // The pointers found so far lead into the library, so the whole table is cleared once it
        // is closed.
        dlclose(library);
        calls = Kit_FreetypeCalls{};
        calls.problem = std::string("font library ") + name + " has no " + missing;
    }
    return calls;
}

const Kit_FreetypeCalls& kit_freetype()
{
    // A failed load is kept too: later calls get the same problem text without another try.
    static const Kit_FreetypeCalls calls = kit_freetype_load("libfreetype.so.6");
    return calls;
}
