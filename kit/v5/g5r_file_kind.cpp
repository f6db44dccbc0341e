/*
 * Maps the extension of a path to a kind number by scanning two constant tables, the V5 one before
 * that of other formats. Case is ignored, and the first row that matches decides. The V5 table
 * also serves the opposite direction, from kind to extension.
 */
#include "kit/v5/g5r_file_kind.h"

#include <cstring>

#include "kit/v5/g5r_text.h"

namespace {

struct KindRow {
    const char* extension;
    std::int32_t kind;
    bool exact;  // matches only the whole extension
};

// A row that is not exact also accepts longer extensions: ".CATPart_old" is kind 2, while
// ".3DRepX" matches nothing. A new row whose text begins a later row's text would hide that later
// row.
constexpr KindRow kV5Kinds[] = {
    {".CATProduct", 1, false},   {".CATPart", 2, false},     {".CATDrawing", 3, false},
    {".cgr", 4, false},          {".CATAnalysis", 5, false}, {".CATPSLAYOUT", 6, false},
    {".CATShape", 7, false},     {".Catalog", 8, false},     {".CATProcess", 9, false},
    {".CATMaterial", 10, false}, {".NCGM", 11, false},       {".NavRep", 12, false},
    {".3DRep", 13, true},
};

// The extension may be longer than a row but not shorter: ".stpz" gives 129, while ".dxf" does not
// reach ".dxf3D" and gives 0.
constexpr KindRow kOtherKinds[] = {
    {".MODEL", 101, false},  {".IGS", 102, false},   {".prt", 103, true},  {"._ps", 104, false},
    {".3dmap", 105, false},  {".asm", 106, false},   {".bdf", 107, false}, {".byu", 108, false},
    {".dev", 109, false},    {".dxf3D", 110, false}, {".gaf", 111, false}, {".gbf", 112, false},
    {".hsf", 113, false},    {".idf", 114, false},   {".idi", 115, false}, {".iff", 116, false},
    {".ipt", 117, false},    {".mf", 118, false},    {".obj", 121, false}, {".par", 122, false},
    {".pdb", 123, false},    {".pkg", 124, false},   {".sat", 125, false}, {".sldasm", 126, false},
    {".sldprt", 127, false}, {".slp", 128, false},   {".stp", 129, false}, {".step", 130, false},
    {".vda", 131, false},    {".wcl", 132, false},   {".wrl", 133, false}, {".x_b", 134, false},
    {".x_t", 135, false},    {".xas", 136, false},   {".xml", 137, false}, {".xpr", 138, false},
    {".3dxml", 139, false},  {".jt", 140, false},
};

std::string_view ExtensionOf(std::string_view path)
{
    // Only the last dot counts, so "a.CATPart.bak" is looked up as ".bak" and stays unknown.
    const auto dot = path.rfind('.');
    return dot == std::string_view::npos ? std::string_view() : path.substr(dot);
}

// The extension begins with the row's text, ignoring case; an exact row
// compares one character more (the end of the text).
bool Matches(std::string_view extension, const KindRow& row)
{
    const std::size_t size = std::strlen(row.extension);
    // The length test comes first so that the substr below has exactly as many characters as the
    // row.
    if (extension.size() < size || (row.exact && extension.size() != size)) {
        return false;
    }
    return g5r_equal_nocase(extension.substr(0, size), row.extension);
}

template <std::size_t N>
std::int32_t Lookup(std::string_view path, const KindRow (&rows)[N])
{
    const std::string_view extension = ExtensionOf(path);
    if (extension.empty()) {
        return 0;
    }
    for (const KindRow& row : rows) {
        if (Matches(extension, row)) {
            return row.kind;
        }
    }
    return 0;
}

}  // namespace

std::int32_t g5r_FileTypeFromV5Extension(std::string_view path) { return Lookup(path, kV5Kinds); }

std::int32_t g5r_FileTypeFromOtherExtension(std::string_view path)
{
    return Lookup(path, kOtherKinds);
}

std::int32_t g5r_file_type_from_name(std::string_view path)
{
    const std::int32_t kind = g5r_FileTypeFromV5Extension(path);
    return kind != 0 ? kind : g5r_FileTypeFromOtherExtension(path);
}

std::string g5r_v5_kind_name(std::int32_t kind)
{
    for (const KindRow& row : kV5Kinds) {
        if (row.kind == kind) {
            // The + 1 steps over the leading dot. Kinds from 101 up have no row in this table and
            // fall through to the empty result.
            return row.extension + 1;
        }
    }
    return {};
}
