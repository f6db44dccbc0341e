// The children that a sheet-metal feature shows in the feature tree: its
// folded or flat results, parameters and profiles, by the part's view mode.
#pragma once

struct g5r_SpecObject;

// Rewrites the object's collected children by its sheet-metal kind; -1001
// for a null object, else 0.
int g5r_feature_collect_sheet_metal(g5r_SpecObject* object);

// Moves the profiles that the named attribute designates from the feature's
// owner into the feature's collected children; -1001 for a null feature.
int g5r_feature_adopt_profiles(g5r_SpecObject* feature, const char* attribute,
                               const char* listAttribute);
