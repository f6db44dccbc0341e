/*
 * Checks the comparison of a catalogue name with a literal, and the classifiers that tell from a
 * catalogue name and a type number whether a node is of a given kind. Unlike the slot lookup, both
 * take the name with its extension and in its exact case. A classifier answers 1 for yes, 0 for no
 * and -1 for neither of the two; geometry has one more answer, for lofts.
 */
#include "kit/catalog/g5r_node_kinds.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "kit/catalog/g5r_catalog_name.h"

namespace {

TEST(CatalogNameIs, WholeExactAndCaseKept)
{
    const Kit_string name("MechMod.feat");
    EXPECT_TRUE(g5r_catalog_name_is(name, u"MechMod.feat"));
    EXPECT_FALSE(g5r_catalog_name_is(name, u"MechMod"));
    EXPECT_FALSE(g5r_catalog_name_is(name, u"MechMod.feat "));
    EXPECT_FALSE(g5r_catalog_name_is(name, u"MECHMOD.feat"));
    EXPECT_FALSE(g5r_catalog_name_is(Kit_string("MechMod.feat "), u"MechMod.feat"));
    EXPECT_FALSE(g5r_catalog_name_is(Kit_string(""), u"MechMod.feat"));
    // A null name equals nothing, not even the empty literal, while an empty name does equal it.
    EXPECT_FALSE(g5r_catalog_name_is(Kit_string(), u""));
    EXPECT_TRUE(g5r_catalog_name_is(Kit_string(""), u""));
}

// The form over the text the document references keep answers as the
// string made of that text does, past plain ASCII too (a malformed byte, a
// unit of two bytes, an inner zero).
TEST(CatalogNameIs, TextFormAgreesWithTheStringForm)
{
    using namespace std::string_literals;
    // The s suffix keeps the text behind an inner zero, so "MechMod.feat\0x" has 14 characters.
    // The string form gets it through c_str() and sees just the 12 before the zero, so the view
    // form has to answer as if it ended there as well.
    for (const std::string& text :
         {"MechMod.feat"s, "MechMod"s, "MechMod.feat "s, "MECHMOD.feat"s, ""s,
          "MechMod.feat\xff"s, "MechMod.feat\xc3\xa9"s, "MechMod.feat\0x"s, "\xe9MechMod.feat"s}) {
        for (const char16_t* literal : {u"MechMod.feat", u"MechMod", u""}) {
            EXPECT_EQ(g5r_catalog_name_is(std::string_view(text), literal),
                      g5r_catalog_name_is(Kit_string(text.c_str()), literal))
                << text;
        }
    }
    EXPECT_FALSE(g5r_catalog_name_is(std::string_view("MechMod.feat"), nullptr));
}

// One expected answer for each kind, in the order of the columns in the table below.
struct KindCase {
    const char* catalogue;
    int type;
    int point, geometry, curve, axisLine, plane, line, axisSystem;
};

class ClassifyNodeKind : public ::testing::TestWithParam<KindCase> {};

// The kinds do not exclude or imply each other. Type 2 of PRTSKETCH.feat is point, geometry and
// curve at once, while type 10 of MechModLiveShape.feat is a plane but not geometry.
TEST_P(ClassifyNodeKind, EachClassifierFollowsItsOwnTable)
{
    const KindCase& c = GetParam();
    const Kit_string catalogue(c.catalogue);
    const struct {
        g5r_NodeKind kind;
        int expected;
    } answers[] = {{g5r_NodeKind::Point, c.point},          {g5r_NodeKind::Geometry, c.geometry},
                   {g5r_NodeKind::Curve, c.curve},          {g5r_NodeKind::AxisLine, c.axisLine},
                   {g5r_NodeKind::Plane, c.plane},          {g5r_NodeKind::Line, c.line},
                   {g5r_NodeKind::AxisSystem, c.axisSystem}};
    for (const auto& a : answers) {
        EXPECT_EQ(g5r_classify_node_kind(a.kind, catalogue, c.type), a.expected)
            << c.catalogue << " " << c.type << " kind " << static_cast<int>(a.kind);
    }
}

// Keeps the columns narrow. Among these rows GSMLoft alone gets this answer, and for geometry
// only.
constexpr int L = g5r_kind_by_loft_attributes;

// An unknown pair gives 0 for each kind, and so does a known catalogue written in another case, as
// "cathybridshape.feat" shows. CATBIWDesignCatalogueStartUps.feat differs: its geometry answer is
// -1 even for type -1, while type 19 has a definite 1. A type can be settled for one kind and open
// for another: GSMLine is a curve, yet its line answer is -1.
INSTANTIATE_TEST_SUITE_P(
    Pairs, ClassifyNodeKind,
    ::testing::Values(
        //       catalogue                      type  pt geo crv axl pln lin axs
        KindCase{"CATHybridShape.feat", 10, 1, 1, 0, 0, 0, 0, 0},         // GSMPoint
        KindCase{"CATHybridShape.feat", 5, 0, 1, 0, 0, 0, 0, 0},          // GSMBiDim
        KindCase{"CATHybridShape.feat", 76, -1, -1, -1, -1, -1, -1, -1},  // GSMTranslate
        KindCase{"CATHybridShape.feat", 17, 0, 1, 1, 0, 0, -1, 0},        // GSMLine
        KindCase{"CATHybridShape.feat", 68, 0, 1, -1, -1, -1, -1, 0},     // GSMSplit
        KindCase{"CATHybridShape.feat", 114, -1, 1, -1, 0, 0, 0, 0},      // GSMExtremumPolar
        KindCase{"CATHybridShape.feat", 66, 0, -1, -1, 0, 0, 0, 0},       // GSMAssemble
        KindCase{"CATHybridShape.feat", 156, 0, 1, 1, 1, 0, 0, 0},        // GSMAxisLine
        KindCase{"CATHybridShape.feat", 40, 0, 1, 0, 0, 1, 0, 0},         // GSMPlane
        KindCase{"CATHybridShape.feat", 59, 0, L, 0, 0, 0, 0, 0},         // GSMLoft
        KindCase{"CATHybridShape.feat", -1, 0, 0, 0, 0, 0, 0, 0},
        KindCase{"cathybridshape.feat", 10, 0, 0, 0, 0, 0, 0, 0},
        KindCase{"CATBIWDesignCatalogueStartUps.feat", 5, 0, -1, 0, 0, 0, 0, 0},
        KindCase{"CATBIWDesignCatalogueStartUps.feat", -1, 0, -1, 0, 0, 0, 0, 0},
        KindCase{"CATBIWDesignCatalogueStartUps.feat", 19, 0, 1, 1, 0, 0, 0, 0},
        KindCase{"PRTSKETCH.feat", 2, 1, 1, 1, 0, 0, 0, 0},
        KindCase{"PRTSKETCH.feat", 4, 0, 0, 0, 0, 1, 0, 0},  // Plane2DL
        KindCase{"AxisSystem.feat", 2, 0, 0, 0, 0, 0, 0, 1},
        KindCase{"AxisSystem.feat", 3, 0, 0, 0, 0, 0, 0, 0},
        KindCase{"MechMod.feat", 26, 1, 0, 0, 0, 0, 0, 0},
        KindCase{"MechMod.feat", 21, 0, 1, 1, 0, 0, 0, 0},
        KindCase{"MechModLiveShape.feat", 10, 0, 0, 0, 0, 1, 0, 0},
        KindCase{"CATUdfDesign.feat", 4, -1, -1, -1, 0, -1, -1, 0},
        KindCase{"CATUdfDesign.feat", 6, -1, -1, -1, 0, 0, 0, 0},
        KindCase{"WF2D.feat", 51, -1, -1, -1, 0, 0, 0, 0},  // 2DOutput
        KindCase{"WF2D.feat", 12, 1, 1, 0, 0, 0, 0, 0},
        KindCase{"TPSGeometry.feat", 15, 0, -1, -1, 0, 0, 0, 0},
        KindCase{"WF3D.feat", 4, 0, 1, 0, 0, 1, 0, 0}, KindCase{"", 10, 0, 0, 0, 0, 0, 0, 0}));

}  // namespace
