/*
 * Answers queries on the constant catalogue tables: whether a slot accepts a type number, where
 * that number stands among the accepted ones, and which names it has. Runs decide acceptance and
 * rows supply names, so a type can be accepted and still be unnamed. The handler arrays offer the
 * same name lookups as plain functions with the slot already fixed. Names handed out point into
 * the constant tables and are not to be freed.
 */
#include "kit/catalog/g5r_catalog_dictionary.h"

#include <algorithm>
#include <array>
#include <utility>

namespace {

bool ValidSlot(int slot) { return slot >= 0 && slot < g5r_catalog_count; }

const g5r_CatalogRow* FindRow(const g5r_CatalogEntry& entry, int type)
{
    const g5r_CatalogRow* rows = g5r_catalog_rows_of(entry);
    const g5r_CatalogRow* end = rows + entry.rowCount;
    // Relies on ascending type numbers. For a type without a row the search stops at the next
    // larger one or at the end, hence the test below.
    const g5r_CatalogRow* row = std::lower_bound(
        rows, end, type, [](const g5r_CatalogRow& r, int t) { return r.type < t; });
    return row != end && row->type == type ? row : nullptr;
}

// A held row, or g5r_catalog_type_refused / g5r_catalog_type_unnamed.
int Lookup(int slot, int type, const g5r_CatalogRow*& row)
{
    row = nullptr;
    // An uncertain acceptance of -1 also passes, so such a type can still be found by its row.
    if (!ValidSlot(slot) || g5r_catalog_accepts_type(slot, type) == 0) {
        return g5r_catalog_type_refused;
    }
    row = FindRow(g5r_catalog_entries[slot], type);
    return row != nullptr ? g5r_catalog_type_found : g5r_catalog_type_unnamed;
}

// The slot is a template argument because a plain function pointer carries no state. The type
// pointer is read without a null test.
template <int Slot>
int TypeNamesHandler(const int* type, const char** lateName, const char** supertypeName)
{
    return g5r_catalog_type_names(Slot, *type, lateName, supertypeName);
}

template <int Slot>
int TypeNlsHandler(const int* type, const char16_t** displayName, int language)
{
    return g5r_catalog_type_display_name(Slot, *type, displayName, language);
}

template <int... Slots>
constexpr auto NamesTable(std::integer_sequence<int, Slots...>)
{
    // Expands in sequence order, so element i serves slot i.
    return std::array<g5r_CatalogTypeNamesHandler, sizeof...(Slots)>{&TypeNamesHandler<Slots>...};
}

template <int... Slots>
constexpr auto NlsTable(std::integer_sequence<int, Slots...>)
{
    return std::array<g5r_CatalogTypeNlsHandler, sizeof...(Slots)>{&TypeNlsHandler<Slots>...};
}

}  // namespace

const std::array<g5r_CatalogTypeNamesHandler, g5r_catalog_count> g5r_catalog_type_names_handlers =
    NamesTable(std::make_integer_sequence<int, g5r_catalog_count>{});
const std::array<g5r_CatalogTypeNlsHandler, g5r_catalog_count> g5r_catalog_type_nls_handlers =
    NlsTable(std::make_integer_sequence<int, g5r_catalog_count>{});

int g5r_catalog_accepts_type(int slot, int type)
{
    if (!ValidSlot(slot)) return 0;
    const g5r_CatalogEntry& entry = g5r_catalog_entries[slot];
    for (int i = 0; i < entry.runCount; ++i) {
        const g5r_CatalogRun& run = g5r_catalog_runs_of(entry)[i];
        // With inexact runs a number inside the span may fall in an unknown gap, so the answer is
        // -1, which still counts as true in a plain condition.
        if (type >= run.first && type <= run.last) return entry.runsExact ? 1 : -1;
    }
    return 0;
}

int g5r_catalog_type_index(int slot, int type)
{
    // Only a certain acceptance gets an index, since unknown gaps would upset the count of numbers
    // below.
    if (g5r_catalog_accepts_type(slot, type) != 1) return -1;
    const g5r_CatalogEntry& entry = g5r_catalog_entries[slot];
    int below = 0;
    for (int i = 0; i < entry.runCount; ++i) {
        const g5r_CatalogRun& run = g5r_catalog_runs_of(entry)[i];
        // Needs ascending runs. With runs 10 to 12 and 20 to 21, type 20 passes the first run,
        // which adds 3, and gets index 3; type 21 gets 4.
        if (type <= run.last) return below + (type - run.first);
        below += run.last - run.first + 1;
    }
    return -1;
}

int g5r_catalog_type_names(int slot, int type, const char** lateName, const char** supertypeName)
{
    *supertypeName = nullptr;
    *lateName = nullptr;
    const g5r_CatalogRow* row = nullptr;
    const int code = Lookup(slot, type, row);
    if (row != nullptr) {
        *lateName = g5r_catalog_text_at(row->lateName);
        *supertypeName = g5r_catalog_text_at(row->supertypeName);
    }
    return code;
}

std::vector<int> g5r_catalog_named_types(int slot)
{
    std::vector<int> types;
    if (!ValidSlot(slot)) return types;
    const g5r_CatalogEntry& entry = g5r_catalog_entries[slot];
    // A negative count would turn into a huge size without the clamp.
    types.reserve(static_cast<std::size_t>(std::max(entry.rowCount, 0)));
    const g5r_CatalogRow* rows = g5r_catalog_rows_of(entry);
    for (int i = 0; i < entry.rowCount; ++i) types.push_back(rows[i].type);
    return types;
}

int g5r_catalog_type_display_name(int slot, int type, const char16_t** displayName, int language)
{
    *displayName = nullptr;
    const g5r_CatalogRow* row = nullptr;
    const int code = Lookup(slot, type, row);
    // A language outside 0 to 2 leaves the name null, yet the code still reports the type as
    // found.
    if (row != nullptr && language >= 0 && language <= 2) {
        *displayName = g5r_catalog_wide_text_at(row->display[language]);
    }
    return code;
}

int g5r_catalog_name_type(int slot, int type, const char*& lateName, const char*& supertypeName)
{
    // On an invalid slot the caller's two pointers stay untouched.
    if (!ValidSlot(slot)) return g5r_catalog_type_refused;
    const char* late = nullptr;
    const char* super = nullptr;
    const int code = g5r_catalog_type_names(slot, type, &late, &super);
    // An unnamed type keeps the caller's earlier names, while a type refused by a valid slot sets
    // both to null.
    if (code != g5r_catalog_type_unnamed) {
        lateName = late;
        supertypeName = super;
    }
    return code;
}
