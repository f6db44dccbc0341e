// The constant contents of the feature type dictionary, per start-up
// catalogue in slot order. The tables are generated (see
// scripts/gen_feature_dictionary.py); only the rows of the types that the
// kit names are held, so a catalogue may accept numbers it has no row for.
#pragma once

constexpr int g5r_catalog_count = 273;

// Consecutive accepted type numbers, first to last inclusive.
struct g5r_CatalogRun {
    int first;
    int last;
};

// One type of a catalogue: its late name, its supertype name ("" when none)
// and its display names in English, French and Italian ("" when none).
struct g5r_CatalogRow {
    int type;
    const char* lateName;
    const char* supertypeName;
    const char16_t* display[3];
};

struct g5r_CatalogEntry {
    const char16_t* name;  // without extension
    // When runsExact is false only the first and last accepted numbers are
    // known (one run spanning them), not the gaps between the runs.
    const g5r_CatalogRun* runs;
    int runCount;
    bool runsExact;
    int typeCount;
    const g5r_CatalogRow* rows;  // ascending type numbers
    int rowCount;
    bool whole;            // every accepted type has its row
    int displayCounts[3];  // rows with a non-empty display name, per language
};

extern const g5r_CatalogEntry g5r_catalog_entries[g5r_catalog_count];
