/*
 * Answers whether a feature type yields a given kind of geometry from one constant table keyed by
 * kind and catalogue name. The classifier first takes out one loft type whose answer needs
 * attributes, then stops at the first row that matches both keys. It looks the number up in that
 * row's two lists and falls back to the row's default. The table is built during static
 * initialisation, so static initialisers in other files must not call the classifier.
 */
#include "kit/catalog/g5r_node_kinds.h"

#include <algorithm>
#include <vector>

#include "kit/catalog/g5r_catalog_name.h"

namespace {

// Keep one row per pair of kind and catalogue: the scan ends at the first match, so a second row
// for the same pair would never be read.
struct KindRow {
    g5r_NodeKind kind;
    const char16_t* catalogue;
    std::vector<int> yes;
    std::vector<int> undetermined;
    int other;
};

using K = g5r_NodeKind;

// clang-format off
const std::vector<KindRow> kRows = {
    {K::Point, u"CATHybridShape.feat", {3, 10, 168},
     {64, 65, 71, 74, 75, 76, 77, 80, 87, 114, 132}, 0},
    {K::Point, u"PRTSKETCH.feat", {2}, {}, 0},
    {K::Point, u"MechMod.feat", {22, 25, 26}, {}, 0},
    {K::Point, u"WF2D.feat", {12}, {51, 55}, 0},
    {K::Point, u"CATUdfDesign.feat", {}, {4, 6}, 0},
    {K::Point, u"PartDesign.feat", {}, {12}, 0},
    {K::Point, u"TPSGeometry.feat", {3}, {}, 0},

    // GSMLoft (59) is handled apart, see g5r_kind_by_loft_attributes.
    {K::Geometry, u"CATHybridShape.feat",
     {3, 4, 5, 10, 17, 24, 32, 33, 34, 35, 36, 40, 52, 53, 57, 62, 68, 78, 79, 92, 93, 95, 105,
      113, 114, 123, 128, 131, 156, 161, 162, 168, 169, 187},
     {64, 65, 66, 67, 69, 70, 71, 73, 74, 75, 76, 77, 80, 87, 96, 132, 191, 192, 199}, 0},
    {K::Geometry, u"PRTSKETCH.feat", {2}, {}, 0},
    {K::Geometry, u"MechMod.feat", {19, 21, 22, 23, 24, 25}, {}, 0},
    {K::Geometry, u"CATStFeaturesStartUps.feat", {14, 22}, {}, 0},
    {K::Geometry, u"CATCompositesFeaturesStartUps.feat", {15}, {}, 0},
    {K::Geometry, u"CATCoFeaturesStartUps.feat", {4, 22, 23, 29}, {}, 0},
    {K::Geometry, u"PartDesign.feat", {}, {12, 22}, 0},
    {K::Geometry, u"CATUdfDesign.feat", {}, {4, 6}, 0},
    {K::Geometry, u"WF2D.feat", {12, 13, 14, 18, 31, 43, 53}, {51, 55}, 0},
    {K::Geometry, u"CATBIWDesignCatalogueStartUps.feat", {3, 4, 8, 16, 19}, {}, -1},
    {K::Geometry, u"TPSGeometry.feat", {3, 5, 14}, {15, 17, 19}, 0},
    {K::Geometry, u"CATCoFeaturesHF16SP4StartUps.feat", {24}, {}, 0},
    {K::Geometry, u"WF3D.feat", {4}, {}, 0},
    {K::Geometry, u"ElectricalDictionary.feat", {172}, {}, 0},

    {K::Curve, u"CATHybridShape.feat",
     {4, 17, 24, 32, 33, 34, 35, 36, 92, 95, 105, 113, 128, 156, 162, 169, 187},
     {64, 65, 66, 67, 68, 69, 70, 71, 73, 74, 75, 76, 77, 80, 87, 114, 132, 191, 199}, 0},
    {K::Curve, u"MechMod.feat", {21, 23, 24}, {}, 0},
    {K::Curve, u"PRTSKETCH.feat", {2}, {}, 0},
    {K::Curve, u"CATCompositesFeaturesStartUps.feat", {15}, {}, 0},
    {K::Curve, u"CATCoFeaturesStartUps.feat", {4, 22, 23, 29}, {}, 0},
    {K::Curve, u"CATUdfDesign.feat", {}, {4, 6}, 0},
    {K::Curve, u"TPSGeometry.feat", {5, 14}, {15, 17, 19}, 0},
    {K::Curve, u"CATCoFeaturesHF16SP4StartUps.feat", {24}, {}, 0},
    {K::Curve, u"ElectricalDictionary.feat", {172}, {}, 0},
    {K::Curve, u"CATStFeaturesStartUps.feat", {14}, {}, 0},
    {K::Curve, u"WF2D.feat", {13, 14, 18, 31, 43, 53}, {51, 55}, 0},
    {K::Curve, u"PartDesign.feat", {}, {12}, 0},
    {K::Curve, u"CATBIWDesignCatalogueStartUps.feat", {19}, {}, 0},

    {K::AxisLine, u"CATHybridShape.feat", {156}, {68, 70, 73, 74, 75, 76, 77, 132}, 0},

    {K::Plane, u"CATHybridShape.feat", {40}, {52, 67, 68, 70, 73, 74, 75, 76, 77, 132}, 0},
    {K::Plane, u"MechModLiveShape.feat", {10}, {}, 0},
    {K::Plane, u"WF3D.feat", {4}, {}, 0},
    {K::Plane, u"PRTSKETCH.feat", {4}, {}, 0},
    {K::Plane, u"CATUdfDesign.feat", {}, {4}, 0},

    {K::Line, u"CATHybridShape.feat", {}, {17, 52, 67, 68, 70, 73, 74, 75, 76, 77, 132}, 0},
    {K::Line, u"CATUdfDesign.feat", {}, {4}, 0},

    {K::AxisSystem, u"AxisSystem.feat", {2}, {}, 0},
    {K::AxisSystem, u"CATHybridShape.feat", {}, {74, 75, 76, 132}, 0},
};
// clang-format on

bool Holds(const std::vector<int>& types, int type)
{
    return std::find(types.begin(), types.end(), type) != types.end();
}

}  // namespace

int g5r_classify_node_kind(g5r_NodeKind kind, const Kit_string& catalogue, int type)
{
    // Must come before the table: 59 is in neither list of this catalogue's geometry row, so the
    // scan would answer 0. Other kinds skip this branch and do get 0 for 59. The code returned is
    // 2, so callers must not treat every nonzero answer as yes.
    if (kind == K::Geometry && type == 59 &&
        g5r_catalog_name_is(catalogue, u"CATHybridShape.feat")) {
        return g5r_kind_by_loft_attributes;
    }
    for (const KindRow& row : kRows) {
        // The cheap kind comparison runs first and spares most text comparisons. The name must
        // match whole and with case, so "MechMod" without its extension finds no row.
        if (row.kind != kind || !g5r_catalog_name_is(catalogue, row.catalogue)) continue;
        // The yes list wins if a number is ever put in both lists. For example, CATHybridShape
        // type 17 answers 1 for Curve, -1 for Line and 0 for Point.
        if (Holds(row.yes, type)) return 1;
        if (Holds(row.undetermined, type)) return -1;
        return row.other;
    }
    // A null catalogue name also ends here, since it equals no literal.
    return 0;
}
