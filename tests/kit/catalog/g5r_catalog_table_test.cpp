/*
 * Checks how a catalogue's file name is turned into the slot that the dictionary functions take.
 * The lookup cuts off the directory and the last extension, ignores case and answers -1 for a name
 * it does not know. Further tests repeat queries in bulk and walk the whole table to check its
 * order and its bounds.
 */
#include "kit/catalog/g5r_catalog_table.h"

#include <gtest/gtest.h>

#include <string>

#include "kit/catalog/g5r_catalog_dictionary.h"

namespace {

struct NameCase {
    const char* name;
    int slot;
};

class CatalogIndexFromName : public ::testing::TestWithParam<NameCase> {};

TEST_P(CatalogIndexFromName, GivesTheSlotOfTheFileNamePart)
{
    EXPECT_EQ(g5r_catalog_index_from_name(Kit_string(GetParam().name)), GetParam().slot)
        << GetParam().name;
}

// Both kinds of slash end a directory, and the extension may be missing. The rest must match as a
// whole: "PartDesign.feat.x" leaves "PartDesign.feat", which is no table name, and one letter less
// or more fails too.
INSTANTIATE_TEST_SUITE_P(
    Names, CatalogIndexFromName,
    ::testing::Values(
        NameCase{"PartDesign.feat", 238}, NameCase{"pArTdEsIgN.FEAT", 238},
        NameCase{"c:\\a\\PartDesign.feat", 238}, NameCase{"D:\\cat\\startup\\WF3D.feat", 272},
        NameCase{"/usr/share/x/WF3D.feat", 272}, NameCase{"WF3D", 272}, NameCase{"Analysis", 0},
        NameCase{"ENOVIAV5PDMENV_Interop.feat", 206}, NameCase{"TTRSCont.feat", 268},
        // Only the text from the last "." goes.
        NameCase{"PartDesign.feat.x", -1},
        // Known to the type tests, not to the table.
        NameCase{"MWFBoreCreateCatalog.CATfct", -1},
        NameCase{"TCACAVAVisionFeatureCatalog.CATfct", -1}, NameCase{"", -1}, NameCase{".feat", -1},
        NameCase{"PartDesig.feat", -1}, NameCase{"PartDesignX.feat", -1}));

// Names asked again, in other cases, and after more names than are kept.
TEST(CatalogIndexFromName, NamesAskedAgainGiveTheSameSlot)
{
    // The second round asks the same names after 1500 distinct unknown ones, and neither the slots
    // nor the -1 answers may have changed.
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(g5r_catalog_index_from_name(Kit_string("pArTdEsIgN.FEAT")), 238);
        EXPECT_EQ(g5r_catalog_index_from_name(Kit_string("PartDesign.feat")), 238);
        EXPECT_EQ(g5r_catalog_index_from_name(Kit_string("c:\\x\\PartDesign.feat")), 238);
        EXPECT_EQ(g5r_catalog_index_from_name(Kit_string("PartDesig.feat")), -1);
        for (int i = 0; i < 1500; ++i) {
            const std::string name = "Unknown" + std::to_string(i) + ".feat";
            ASSERT_EQ(g5r_catalog_index_from_name(Kit_string(name.c_str())), -1) << name;
        }
    }
    EXPECT_EQ(g5r_catalog_index_from_name(Kit_string("WF3D")), 272);
}

TEST(CatalogIndexFromName, NullTextIsNoCatalogue)
{
    EXPECT_EQ(g5r_catalog_index_from_name(Kit_string()), -1);
}

// Every slot's own name finds that slot, so no name shadows another and a
// bisection over the table would give the same answers.
TEST(CatalogTable, EveryNameFindsItsSlotAndNamesAreSorted)
{
    for (int slot = 0; slot < g5r_catalog_count; ++slot) {
        const char16_t* name = g5r_catalog_name_of_slot(slot);
        ASSERT_NE(name, nullptr);
        // Only the added extension is cut off, so a name that itself contained a "." would still
        // be looked up whole.
        Kit_string withExtension(name);
        withExtension += Kit_string(".feat");
        EXPECT_EQ(g5r_catalog_index_from_name(withExtension), slot);
        if (slot > 0) {
            // Strictly less without regard to case, so no two names differ by case alone.
            EXPECT_LT(
                Kit_string(g5r_catalog_name_of_slot(slot - 1)).CompareNoCase(Kit_string(name)), 0)
                << slot;
        }
    }
    EXPECT_EQ(g5r_catalog_name_of_slot(-1), nullptr);
    EXPECT_EQ(g5r_catalog_name_of_slot(g5r_catalog_count), nullptr);
    // The named slot constants must agree with the positions in the table.
    EXPECT_EQ(g5r_catalog_slot_PartDesign, 238);
    EXPECT_EQ(g5r_catalog_slot_WF3D, 272);
}

}  // namespace
