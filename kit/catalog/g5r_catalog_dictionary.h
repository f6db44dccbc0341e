// The feature type dictionary: (catalogue slot, type number) to the type's
// late name, supertype name and display name in English (0), French (1) or
// Italian (2). All answers point into constant tables; nobody frees them.
//
// The dictionary holds the rows of the types that the kit names, not of
// every type a catalogue accepts. A type number that the catalogue accepts,
// or may accept, but that has no row answers g5r_catalog_type_unnamed with
// null texts: the caller keeps the type name read from the file, so name
// comparisons still work.
#pragma once

#include <array>
#include <vector>

#include "kit/catalog/g5r_catalog_table.h"

constexpr int g5r_catalog_type_found = 0;
constexpr int g5r_catalog_type_refused = -1;
constexpr int g5r_catalog_type_unnamed = 1;

// Handlers by slot. The names handler sets both outputs to null, then to the
// row's texts; it answers one of the three codes above. The display-name
// handler does the same with one output; for a held row and a language other
// than 0, 1 or 2 it answers g5r_catalog_type_found with a null output.
using g5r_CatalogTypeNamesHandler = int (*)(const int* type, const char** lateName,
                                            const char** supertypeName);
using g5r_CatalogTypeNlsHandler = int (*)(const int* type, const char16_t** displayName,
                                          int language);
extern const std::array<g5r_CatalogTypeNamesHandler, g5r_catalog_count>
    g5r_catalog_type_names_handlers;
extern const std::array<g5r_CatalogTypeNlsHandler, g5r_catalog_count> g5r_catalog_type_nls_handlers;

// 1 when the catalogue accepts the number, 0 when it refuses it, -1 when the
// table knows only the span of the catalogue's numbers and the number lies
// inside it. 0 for a slot outside the table.
int g5r_catalog_accepts_type(int slot, int type);

// The number's position among the catalogue's accepted numbers; -1 when
// refused or not known exactly (see g5r_catalog_accepts_type).
int g5r_catalog_type_index(int slot, int type);

// The handlers with the slot checked: a slot outside the table answers
// g5r_catalog_type_refused with null outputs.
int g5r_catalog_type_names(int slot, int type, const char** lateName, const char** supertypeName);
int g5r_catalog_type_display_name(int slot, int type, const char16_t** displayName, int language);
// The type numbers the slot holds rows for, ascending; none for a slot
// outside the table.
std::vector<int> g5r_catalog_named_types(int slot);

// The naming of one spec object: with a row, both names become the row's;
// for a refused number both become null; otherwise (no row held, or a slot
// outside the table such as -1) they keep what they hold. Answers the code.
int g5r_catalog_name_type(int slot, int type, const char*& lateName, const char*& supertypeName);
