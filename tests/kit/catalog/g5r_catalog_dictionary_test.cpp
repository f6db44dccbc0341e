/*
 * Checks the lookup of type names by catalogue slot and type number: the late and super names as
 * narrow text, and the display name in a chosen language as char16_t text. The same contents are
 * asked through the handler tables, through functions that check the slot, and through handlers
 * named after a catalogue. A lookup answers 0 when a row is found, 1 when the number is accepted
 * but no row is held, and -1 when it is refused. The last tests cover the dense index, the list of
 * named types and the order of the rows.
 */
#include "kit/catalog/g5r_catalog_dictionary.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/catalog/g5r_catalog_handlers.h"

namespace {

// Non-null start values for the output pointers, so that a lookup which clears its outputs can be
// told from one that leaves them alone.
const char* const kOld = "stale";
const char16_t* const kOldWide = u"stale";

// Building a std::u16string from a null pointer is undefined, so null becomes a visible text
// instead.
std::u16string Wide(const char16_t* text) { return text == nullptr ? u"<null>" : text; }

// The code is the expected return value. When late is null, super is expected to be null too and
// its field here is not read.
struct NamesCase {
    int slot;
    int type;
    int code;
    const char* late;  // null: expect null
    const char* super;
};

class CatalogTypeNames : public ::testing::TestWithParam<NamesCase> {};

TEST_P(CatalogTypeNames, ThroughTheHandlerTable)
{
    const NamesCase& c = GetParam();
    const char* late = kOld;
    const char* super = kOld;
    const int type = c.type;
    // The table is indexed directly, so the cases must use valid slots; slots outside it are tried
    // with the checked functions further below.
    EXPECT_EQ(g5r_catalog_type_names_handlers[c.slot](&type, &late, &super), c.code);
    EXPECT_EQ(type, c.type);
    if (c.late == nullptr) {
        EXPECT_EQ(late, nullptr);
        EXPECT_EQ(super, nullptr);
    } else {
        ASSERT_NE(late, nullptr);
        ASSERT_NE(super, nullptr);
        EXPECT_STREQ(late, c.late);
        EXPECT_STREQ(super, c.super);
    }
}

// Slot 272 finds 2 and 5 but refuses 1 and 6, which tests both ends of its range. Slot 265 refuses
// 4 although 5 is found, so accepted numbers may have gaps. A found row may have an empty super
// name, as in slot 217, and that is not null.
INSTANTIATE_TEST_SUITE_P(
    Rows, CatalogTypeNames,
    ::testing::Values(
        NamesCase{272, 2, 0, "3DPoint", "Geometrical3DWireFrame"},
        NamesCase{272, 5, 0, "Exported2DGeometry", "Geometrical3DWireFrame"},
        NamesCase{272, 1, -1, nullptr, nullptr}, NamesCase{272, 6, -1, nullptr, nullptr},
        NamesCase{272, -1, -1, nullptr, nullptr},
        NamesCase{238, 29, 0, "Hole", "MechanicalFormFeature"},
        NamesCase{238, 32, 0, "Pad", "Prism"}, NamesCase{268, 2, -1, nullptr, nullptr},
        // Held rows of partly given catalogues; refused and unheld numbers.
        NamesCase{217, 177, 0, "ParameterSet", ""}, NamesCase{217, 43, 0, "RelationSet", ""},
        NamesCase{106, 1913, 0, "CATSmd_NewWallOnEdge", "CATSmd_Root"},
        NamesCase{104, 2782, 0, "CATSma_Stamp", "CATSm_Stamp"},
        NamesCase{62, 172, 0, "GSMTriDim", "GSMGeom"},
        NamesCase{265, 5, 0, "CATTechnoResultOutput", "MechanicalFeature"},
        NamesCase{265, 4, -1, nullptr, nullptr}, NamesCase{265, 8, -1, nullptr, nullptr},
        NamesCase{104, 100, -1, nullptr, nullptr},  // between two known runs
        NamesCase{217, 47, 1, nullptr, nullptr},    // accepted, no row held
        NamesCase{189, 3, 1, nullptr, nullptr}, NamesCase{0, 17, -1, nullptr, nullptr},
        NamesCase{4, 500, 1, nullptr, nullptr},  // inside a span of unknown runs
        NamesCase{4, 825, -1, nullptr, nullptr}));

// The edge rows that the row tables give beyond the few picked above.
TEST(CatalogTypeNames, NamedTypesOfTheWholeCatalogues)
{
    struct Row {
        int slot;
        int type;
        const char* late;
    };
    const Row rows[] = {{10, 2, "AxisSystem"},
                        {234, 10, "Solid"},
                        {234, 77, "GSMTool"},
                        {234, 106, "HybridBody"},
                        {234, 63, "FeaturePOINTONEDGE"},
                        {238, 11, "Chamfer"},
                        {238, 79, "AutoFillet"},
                        {62, 10, "GSMPoint"},
                        {62, 199, "GSMInverseLocal"},
                        {271, 55, "2DOutputProfile"},
                        {248, 4, "Plane2DL"},
                        {241, 3, "CATTRHole"},
                        {136, 4, "UdfFeature"},
                        {240, 3, "FunctionalHole"}};
    // These rows use the checked function and compare just the late name. The outputs start as
    // null, so a lookup that answers 0 without writing a name fails too.
    for (const Row& r : rows) {
        const char* late = nullptr;
        const char* super = nullptr;
        EXPECT_EQ(g5r_catalog_type_names(r.slot, r.type, &late, &super), 0) << r.late;
        EXPECT_STREQ(late, r.late);
    }
}

// Language 0 selects the English text, 1 the French and 2 the Italian, as Hole, Trou and Foro show
// below. The code speaks of the type alone: languages 3 and -1 still give 0, but with a null text.
struct DisplayCase {
    int slot;
    int type;
    int language;
    int code;
    const char16_t* display;  // null: expect null
};

class CatalogTypeDisplayName : public ::testing::TestWithParam<DisplayCase> {};

TEST_P(CatalogTypeDisplayName, ThroughTheHandlerTable)
{
    const DisplayCase& c = GetParam();
    const char16_t* display = kOldWide;
    const int type = c.type;
    EXPECT_EQ(g5r_catalog_type_nls_handlers[c.slot](&type, &display, c.language), c.code);
    if (c.display == nullptr) {
        EXPECT_EQ(display, nullptr);
    } else {
        ASSERT_NE(display, nullptr);
        EXPECT_EQ(Wide(display), Wide(c.display));
    }
}

// Results that look alike are kept apart: an empty text for a held row without one, null with code
// 0 for an unknown language, null with -1 for a refused type and null with 1 where no row is held.
// An empty text is not replaced from another language: slot 217, type 53 is empty in language 0
// although language 2 has a text.
INSTANTIATE_TEST_SUITE_P(
    Rows, CatalogTypeDisplayName,
    ::testing::Values(DisplayCase{272, 2, 0, 0, u"Point"}, DisplayCase{272, 2, 1, 0, u"Point"},
                      DisplayCase{272, 2, 2, 0, u"Punto"},
                      // Empty, not null.
                      DisplayCase{272, 5, 0, 0, u""}, DisplayCase{272, 5, 2, 0, u""},
                      DisplayCase{272, 3, 3, 0, nullptr}, DisplayCase{272, 3, -1, 0, nullptr},
                      DisplayCase{272, 6, 0, -1, nullptr}, DisplayCase{238, 29, 0, 0, u"Hole"},
                      DisplayCase{238, 29, 1, 0, u"Trou"}, DisplayCase{238, 29, 2, 0, u"Foro"},
                      DisplayCase{106, 1913, 1, 0, u"Nouvelle plaque sur ar\u00eate"},
                      DisplayCase{104, 2782, 0, 0, u""},
                      DisplayCase{234, 62, 1, 0, u"Corps de pi\u00e8ce"},
                      DisplayCase{234, 106, 1, 0, u"Corps de pi\u00e8ce"},
                      DisplayCase{234, 62, 0, 0, u"Body"}, DisplayCase{234, 106, 2, 0, u"Body"},
                      DisplayCase{62, 172, 0, 0, u"Volume"}, DisplayCase{62, 172, 1, 0, u"Volume"},
                      DisplayCase{62, 172, 2, 0, u"Volume"}, DisplayCase{217, 53, 0, 0, u""},
                      DisplayCase{217, 53, 2, 0, u"Piedi, pollice, frazione/64"},
                      DisplayCase{217, 47, 1, 1, nullptr}));

// The index counts accepted numbers in ascending order and leaves out the gaps. In slot 265 the
// number 4 is refused, so 1, 2 and 3 take 0, 1 and 2, and 5 takes 3.
TEST(CatalogTypeIndex, MapsAcceptedNumbersDenselyAndRefusesTheRest)
{
    struct Case {
        int slot;
        int type;
        int index;
    };
    const Case cases[] = {{265, 1, 0},   {265, 2, 1},  {265, 5, 3},     {265, 7, 5},
                          {265, 4, -1},  {265, 8, -1}, {265, -1, -1},   {272, 2, 0},
                          {272, 5, 3},   {13, 3, 1},   {104, 2778, 30}, {104, 2783, 35},
                          {104, 24, -1}, {4, 100, -1}, {-1, 2, -1},     {273, 2, -1}};
    for (const Case& c : cases) {
        EXPECT_EQ(g5r_catalog_type_index(c.slot, c.type), c.index) << c.slot << " " << c.type;
    }
    // Acceptance has three answers: 1 for accepted, 0 for refused and -1 where the runs are
    // unknown. The index is -1 for such an undecided number too, so it cannot tell it from a
    // refused one.
    EXPECT_EQ(g5r_catalog_accepts_type(4, 100), -1);
    EXPECT_EQ(g5r_catalog_accepts_type(4, 1), 0);
    EXPECT_EQ(g5r_catalog_accepts_type(272, 4), 1);
}

TEST(CatalogTypeNames, CheckedFormsRefuseSlotsOutsideTheTable)
{
    // Just below the table, just past its end and far outside. The outputs must be cleared as
    // well, unlike in g5r_catalog_name_type, which keeps the names it was given for such a slot.
    for (int slot : {-1, g5r_catalog_count, 100000}) {
        const char* late = kOld;
        const char* super = kOld;
        const char16_t* display = kOldWide;
        EXPECT_EQ(g5r_catalog_type_names(slot, 2, &late, &super), g5r_catalog_type_refused);
        EXPECT_EQ(late, nullptr);
        EXPECT_EQ(super, nullptr);
        EXPECT_EQ(g5r_catalog_type_display_name(slot, 2, &display, 0), g5r_catalog_type_refused);
        EXPECT_EQ(display, nullptr);
    }
}

// The list the spec reader searches instead of every number: exactly the
// numbers that answer a name, in ascending order; none outside the table.
TEST(CatalogNamedTypes, ListExactlyTheNumbersThatHaveNames)
{
    for (int slot = 0; slot < g5r_catalog_count; ++slot) {
        std::vector<int> named;
        // The search ends at 4095, so a listed number above that would make the comparison fail.
        for (int type = 0; type < 4096; ++type) {
            const char* late = nullptr;
            const char* super = nullptr;
            if (g5r_catalog_type_names(slot, type, &late, &super) == g5r_catalog_type_found &&
                late != nullptr)
                named.push_back(type);
        }
        EXPECT_EQ(g5r_catalog_named_types(slot), named) << slot;
    }
    EXPECT_TRUE(g5r_catalog_named_types(-1).empty());
    EXPECT_TRUE(g5r_catalog_named_types(g5r_catalog_count).empty());
}

// The spec reader's naming: the file's names stay where the dictionary holds
// no row, so comparisons of late type names still work.
TEST(CatalogNameType, KeepsTheFileNamesWhereNoRowIsHeld)
{
    struct Case {
        int slot;
        int type;
        int code;
        const char* late;
    };
    const Case cases[] = {
        {272, 2, 0, "3DPoint"},    // row held: replaced
        {272, 9, -1, nullptr},     // refused: cleared
        {217, 47, 1, "FromFile"},  // accepted, no row: kept
        {4, 300, 1, "FromFile"},   // span of unknown runs: kept
        {-1, 2, -1, "FromFile"},   // catalogue outside the table: kept
    };
    for (const Case& c : cases) {
        // Both names go in as read from the file and come back replaced, cleared or untouched, so
        // one pair of variables is input and output at once.
        const char* late = "FromFile";
        const char* super = "SuperFromFile";
        EXPECT_EQ(g5r_catalog_name_type(c.slot, c.type, late, super), c.code) << c.slot;
        if (c.late == nullptr) {
            EXPECT_EQ(late, nullptr);
            EXPECT_EQ(super, nullptr);
        } else {
            EXPECT_STREQ(late, c.late);
        }
    }
}

// Invariants of the generated contents that the lookups rely on.
TEST(CatalogContents, RowsLieInsideTheRunsAndAscend)
{
    int types = 0;
    for (int slot = 0; slot < g5r_catalog_count; ++slot) {
        const g5r_CatalogEntry& e = g5r_catalog_entries[slot];
        types += e.typeCount;
        // Even a catalogue without any row needs at least one run.
        ASSERT_GT(e.runCount, 0);
        // A whole catalogue has one row for each of its types; the others may hold fewer.
        if (e.whole) {
            EXPECT_EQ(e.rowCount, e.typeCount) << slot;
        }
        const g5r_CatalogRow* rows = g5r_catalog_rows_of(e);
        for (int i = 0; i < e.rowCount; ++i) {
            // Compared with 0 and not with 1, because a row may also lie in a span of unknown
            // runs, where the answer is -1.
            EXPECT_NE(g5r_catalog_accepts_type(slot, rows[i].type), 0) << slot;
            EXPECT_NE(g5r_catalog_text_at(rows[i].lateName)[0], '\0');
            // Strictly ascending, so no type number has two rows and a search by bisection is
            // possible.
            if (i > 0) {
                EXPECT_LT(rows[i - 1].type, rows[i].type);
            }
        }
    }
    // The sum of typeCount over all slots; it has to change together with contents that add or
    // drop a type.
    EXPECT_EQ(types, 29103);
}

}  // namespace

namespace {

// The named handlers must give the same answers as slot 238 does above for type 29 and slot 62 for
// type 172.
TEST(CatalogHandlersByName, AnswerLikeTheTables)
{
    const int hole = 29;
    const char* late = nullptr;
    const char* super = nullptr;
    EXPECT_EQ(g5r_catalog_PartDesign_type_names(&hole, &late, &super), 0);
    EXPECT_STREQ(late, "Hole");
    const char16_t* display = nullptr;
    EXPECT_EQ(g5r_catalog_PartDesign_type_display_name(&hole, &display, 2), 0);
    EXPECT_EQ(std::u16string(display), u"Foro");
    const int volume = 172;
    EXPECT_EQ(g5r_catalog_CATHybridShape_type_display_name(&volume, &display, 1), 0);
    EXPECT_EQ(std::u16string(display), u"Volume");
    // The same number 29 is refused here, since a type number has a meaning only within its own
    // catalogue.
    EXPECT_EQ(g5r_catalog_TTRSCont_type_names(&hole, &late, &super), -1);
}

}  // namespace
