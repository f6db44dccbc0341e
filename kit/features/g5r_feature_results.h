// Feature results: the keys of the geometry objects of a feature's result
// body, grouped by body child, for the feature records the reader frame
// builds; and the readers of MechMod and sheet-metal features that decide
// which linked objects' results go into which list.
#pragma once

#include <cstdint>
#include <vector>

#include "kit/base/kit_string.h"

struct g5r_SpecObject;

// An entity list: groups of pairs of geometry keys; total counts every key.
struct g5r_FeatEntityList {
    using Pair = std::vector<std::int32_t>;
    using Group = std::vector<Pair>;
    std::vector<Group> groups;
    std::int32_t total = 0;

    bool Empty() const { return total == 0; }
};

// What the collectors fill of a feature record.
struct g5r_FeatureResults {
    Kit_string name;
    std::int32_t id = -1;
    std::int32_t parentId = -1;
    std::uint8_t active = 1;
    std::int32_t typeCode = 0;
    g5r_FeatEntityList inputs;
    g5r_FeatEntityList outputs;
    g5r_FeatEntityList own;
    // Typed data of sheet-metal features (type 52) and of type 47.
    std::int32_t componentKind = 0;
    std::int32_t sheetMetalKind = 5;
    g5r_FeatEntityList typed;
};

// The results of the geometry object of a key into list (restarted): 1 for
// a body (one group, a pair per child) or another object (no group); 0
// for -1 (list unchanged) or a key the geometry stream lacks.
int g5r_cgm_collect_result_entities(std::int32_t key, g5r_FeatEntityList& list, int n);
// Appends the group of a body's children to list; 1, 0 for an unknown key.
int g5r_cgm_collect_body_children(std::int32_t key, g5r_FeatEntityList& list);

int g5r_feature_read_mechmod_results(const g5r_SpecObject* object, g5r_FeatureResults& feat);
int g5r_feature_read_sheetmetal_results(const g5r_SpecObject* object, g5r_FeatureResults& feat);
int g5r_feature_collect_result_entities(const g5r_SpecObject* object, g5r_FeatureResults& feat);

// Nesting of geometry containers the collectors follow at most.
inline constexpr int g5r_kResultCollectMaxItems = 1 << 22;
