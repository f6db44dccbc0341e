// Lookups of the feature catalogue dictionary, once per spec object of a
// document: catalogue name to slot, (slot, type) to names, feature kinds.
#include <benchmark/benchmark.h>

#include "kit/catalog/g5r_catalog_dictionary.h"
#include "kit/catalog/g5r_node_kinds.h"
#include "kit/features/g5r_feature_kind.h"

namespace {

// Times catalogue lookups in loops that pass the results to DoNotOptimize, so the compiler cannot
// drop them. The two benchmarks that take a type number step it from 2 to 205 across iterations,
// so their time is an average over many types rather than one repeated query.
void BM_CatalogIndexFromName(benchmark::State& state)
{
    const Kit_string names[] = {Kit_string("C:\\CATIA\\startup\\PartDesign.feat"),
                                Kit_string("WF3D.feat"), Kit_string("Unknown.CATfct")};
    for (auto _ : state) {
        // One iteration looks up all three names, so the reported time is for the three together.
        for (const Kit_string& name : names) {
            benchmark::DoNotOptimize(g5r_catalog_index_from_name(name));
        }
    }
}
BENCHMARK(BM_CatalogIndexFromName);

void BM_TypeNames(benchmark::State& state)
{
    int type = 2;
    for (auto _ : state) {
        const char* late = nullptr;
        const char* super = nullptr;
        benchmark::DoNotOptimize(
            g5r_catalog_type_names_handlers[g5r_catalog_slot_CATHybridShape](&type, &late, &super));
        type = type == 205 ? 2 : type + 1;
    }
}
BENCHMARK(BM_TypeNames);

void BM_FeatureKindAndNodeKind(benchmark::State& state)
{
    // Built once, ahead of the loop, so that making the string is not timed.
    const Kit_string catalogue("CATHybridShape.feat");
    int type = 2;
    for (auto _ : state) {
        int kind = 0;
        g5r_feature_kind_from_type(catalogue, type, &kind);
        benchmark::DoNotOptimize(kind);
        benchmark::DoNotOptimize(g5r_classify_node_kind(g5r_NodeKind::Geometry, catalogue, type));
        type = type == 205 ? 2 : type + 1;
    }
}
BENCHMARK(BM_FeatureKindAndNodeKind);

}  // namespace

BENCHMARK_MAIN();
