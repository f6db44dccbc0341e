/*
 * Checks two lookups: from a catalogue name and type number to a feature kind, and from a
 * magnitude name to its unit symbol. Both return 1 even when nothing is found, so the tests look
 * at the output instead. An unknown feature gets kind 0, whereas an unknown magnitude leaves the
 * caller's buffer as it was.
 */
#include "kit/features/g5r_feature_kind.h"

#include <gtest/gtest.h>

#include "kit/features/g5r_magnitude_units.h"

namespace {

TEST(FeatureKindFromType, Table)
{
    // Catalogue names match whole and by case: "partdesign.feat" and "PartDesign" both give 0.
    // Several types may share a kind, as 62 and 106 do.
    const struct {
        const char* catalogue;
        int type;
        int kind;
    } cases[] = {
        {"PartDesign.feat", 32, 1},
        {"PartDesign.feat", 31, 0},
        {"PartDesign.feat", 33, 2},
        {"PartDesign.feat", 29, 3},
        {"PartDesign.feat", 77, 56},
        {"PartDesign.feat", 63, 5},
        {"partdesign.feat", 32, 0},
        {"PartDesign", 32, 0},
        {"MechMod.feat", 62, 49},
        {"MechMod.feat", 106, 49},
        {"MechMod.feat", 10, 51},
        {"MechMod.feat", 77, 50},
        {"MechMod.feat", 4, 0},
        {"CATHybridShape.feat", 52, 0},
        {"CATHybridShape.feat", 59, 43},
        {"CATHybridShape.feat", 76, 35},
        {"CATUdfDesign.feat", 3, 0},
        {"CATUdfDesign.feat", 4, 58},
        {"CATCoAnalysisFeat.feat", 2, 58},
        {"MWFBoreCreateCatalog.CATfct", 2, 58},
        {"MWFBoreCreateCatalog.CATfct", 3, 0},
        {"PartDesignTR.feat", 1, 0},
        {"PartDesignTR.feat", 2, 60},
        {"PartDesignTR.feat", 3, 59},
        // The sheet-metal catalogues ignore the type number.
        {"CATShfFeature.feat", -1, 52},
        {"CATSmdCatalogueStartUps.feat", 1913, 52},
        {"CATSmaCatalogueStartUps.feat", 0, 52},
        {"CATSmNewCatalogueStartUps.feat", 12, 52},
        {"CATSmNewCatalogueStartUps.CATfct", 12, 0},
        {"", 32, 0},
    };
    for (const auto& c : cases) {
        // No row expects -5, so a call that wrote nothing would be noticed.
        int kind = -5;
        EXPECT_EQ(g5r_feature_kind_from_type(Kit_string(c.catalogue), c.type, &kind), 1);
        EXPECT_EQ(kind, c.kind) << c.catalogue << " " << c.type;
    }
}

TEST(MagnitudeUnitSymbol, TableOrderCaseAndUnknownNames)
{
    // An empty symbol and null differ: "Real" is known and empties the buffer, while "length" is
    // unknown and leaves it alone.
    const struct {
        const char* magnitude;
        const char* written;  // null: nothing written
    } cases[] = {{"LENGTH", "mm"},
                 {"ANGLE", "deg"},
                 {"Real", ""},
                 {"Boolean", ""},
                 {"HEATTRANSFERRESISTANCE", "m2_Keg_W"},
                 {"MODAL_DAMPING", "%"},
                 {"MODAL_PARTICIPATION_FACTOR", ""},
                 {"ENERGYMEC", "Nxm"},
                 {"ROTATION_OVER_FORCE", "s2rad_m_kg"},
                 {"LINEIC_ABSORPTION", "_mm"},
                 {"length", nullptr},
                 {"LENGTH ", nullptr},
                 {"", nullptr},
                 {nullptr, nullptr}};
    for (const auto& c : cases) {
        // Large enough for the longest symbol here, "s2rad_m_kg", with ten characters and a
        // terminator.
        char buffer[12] = "untouched";
        EXPECT_EQ(g5r_magnitude_unit_symbol(c.magnitude, buffer, sizeof buffer), 1);
        EXPECT_STREQ(buffer, c.written != nullptr ? c.written : "untouched")
            << (c.magnitude != nullptr ? c.magnitude : "<null>");
    }
    // A short buffer gets a cut, terminated symbol.
    char small[3] = "xx";
    // Three bytes hold two characters and the terminator, so "m2_Keg_W" is cut to "m2".
    g5r_magnitude_unit_symbol("HEATTRANSFERRESISTANCE", small, sizeof small);
    EXPECT_STREQ(small, "m2");
}

}  // namespace
