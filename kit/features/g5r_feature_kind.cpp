/*
 * Translates a late type, the pair of catalogue name and type number, into a kind number by linear
 * search in one small table per catalogue. The object function takes the pair from the spec object
 * and passes it on to the pair function, which picks the table by the catalogue. A pair that
 * matches nothing ends as kind 0 with answer 1, so callers must look at the kind too.
 */
#include "kit/features/g5r_feature_kind.h"

#include "kit/catalog/g5r_catalog_name.h"
#include "kit/catalog/g5r_spec_type_tests.h"

namespace {

// A type number has meaning only inside its catalogue: 77 is kind 50 in MechMod.feat but 56 in
// PartDesign.feat, so rows must not move between tables.
struct TypeKind {
    int type;
    int kind;
};

// clang-format off
const TypeKind kMechMod[] = {{10, 51}, {62, 49}, {77, 50}, {106, 49}};
const TypeKind kPartDesign[] = {
    {11, 15}, {12, 22}, {14, 34}, {20, 39}, {21, 40}, {22, 9},  {29, 3},  {30, 24}, {32, 1},
    {33, 2},  {34, 21}, {36, 7},  {37, 6},  {39, 8},  {40, 16}, {41, 38}, {43, 13}, {44, 14},
    {45, 44}, {47, 28}, {48, 29}, {49, 30}, {50, 31}, {51, 32}, {55, 23}, {56, 18}, {57, 19},
    {58, 17}, {63, 5},  {69, 41}, {70, 42}, {75, 37}, {77, 56}};
const TypeKind kHybridShape[] = {{59, 43}, {73, 45}, {74, 57}, {75, 36}, {76, 35}, {78, 25},
                                 {79, 26}};
const TypeKind kTechnoResult[] = {{2, 60}, {3, 59}};
// clang-format on

const char16_t* const kSheetMetal[] = {u"CATShfFeature.feat", u"CATSmdCatalogueStartUps.feat",
                                       u"CATSmaCatalogueStartUps.feat",
                                       u"CATSmNewCatalogueStartUps.feat"};

// Answers with the first row that matches; 0 stands for no row, so a row must not use 0 as its
// kind.
template <std::size_t N>
int KindIn(const TypeKind (&table)[N], int type)
{
    for (const TypeKind& entry : table) {
        if (entry.type == type) return entry.kind;
    }
    return 0;
}

}  // namespace

int g5r_feature_kind_from_type(Kit_string catalogue, int type, int* kind)
{
    *kind = 0;
    // These catalogues count with one type number each: CATUdfDesign.feat with type 4 gives 58,
    // but with type 5 it matches no later branch and stays 0.
    if ((type == 4 && g5r_catalog_name_is(catalogue, u"CATUdfDesign.feat")) ||
        (type == 2 && g5r_catalog_name_is(catalogue, u"CATCoAnalysisFeat.feat")) ||
        (type == 2 && g5r_catalog_name_is(catalogue, u"MWFBoreCreateCatalog.CATfct"))) {
        *kind = 58;
    } else if (g5r_catalog_name_is(catalogue, u"MechMod.feat")) {
        *kind = KindIn(kMechMod, type);
    } else if (g5r_catalog_name_is(catalogue, u"PartDesign.feat")) {
        *kind = KindIn(kPartDesign, type);
    } else if (g5r_catalog_name_is(catalogue, u"CATHybridShape.feat")) {
        *kind = KindIn(kHybridShape, type);
    } else if (g5r_catalog_name_is(catalogue, u"PartDesignTR.feat")) {
        *kind = KindIn(kTechnoResult, type);
    } else {
        // The type is ignored here: whatever its number, a sheet-metal catalogue gives 52.
        for (const char16_t* sheetMetal : kSheetMetal) {
            if (g5r_catalog_name_is(catalogue, sheetMetal)) *kind = 52;
        }
    }
    return 1;
}

int g5r_spec_object_feature_kind(const g5r_SpecObject* object, int* kind)
{
    if (object == nullptr) {
        *kind = 0;
        return 0;
    }
    if (!object->lateType) return 0;
    *kind = 0;
    Kit_string catalogue;
    int type = -1;
    if (g5r_catalog_object_late_type(object, catalogue, type) == 0) {
        g5r_feature_kind_from_type(catalogue, type, kind);
    }
    return 1;
}
