/*
 * Pins down the behaviour that the approximation's objects share: class codes and casts, tolerant
 * comparison and hashing, cached vector lengths, duplication with attributes, global tolerances
 * and exception texts. Several checks go through the base class so that the virtual dispatch is
 * tested along with the result. The tolerances are static state, so the test that changes them
 * resets them before and after.
 */
#include "kit/nurbs_approx/ci_objet.h"

#include <gtest/gtest.h>

#include <sstream>

#include "kit/nurbs_approx/ci_attribut.h"
#include "kit/nurbs_approx/ci_courbe.h"
#include "kit/nurbs_approx/ci_exceptions.h"
#include "kit/nurbs_approx/ci_tolerance.h"

TEST(KitCiObjet, ClassCodesArePrefixTests)
{
    const Kit_Ci_M_POINT m(1, 2, 3, 1);
    struct Case {
        const char* code;
        bool expected;
    };
    // A code matches when it is a prefix of the object's own code, here "12". The empty code
    // therefore matches, while "123" is too long and "11" differs in its second character.
    for (const Case& c : {Case{"1", true}, Case{"12", true}, Case{"11", false}, Case{"13", false},
                          Case{"", true}, Case{"123", false}}) {
        EXPECT_EQ(m.IsA(c.code), c.expected) << c.code;
    }
    EXPECT_FALSE(m.IsA(nullptr));
    EXPECT_STREQ(m.clone()->class_name(), "M_POINT");
    // Casts refuse other classes with their expected and actual names.
    Kit_Ci_MAT_DOUBLE knots(2, 1);
    EXPECT_EQ(Kit_Ci_MAT_DOUBLE::Cast(&knots), &knots);
    EXPECT_EQ(Kit_Ci_MAT_DOUBLE::Cast(nullptr), nullptr);
    Kit_Ci_MAT_MPOINT net(1, 1);
    try {
        Kit_Ci_MAT_DOUBLE::Cast(&net);
        // Reached only when the cast does not throw, so a cast that silently succeeded would fail
        // the test.
        FAIL();
    } catch (const Kit_Ci_ERR_CAST& e) {
        std::ostringstream out;
        e.Print(out);
        EXPECT_EQ(out.str(), "MAT_DOUBLE : ERR_CAST\nType Reel : MAT_MPOINT\n");
    }
}

TEST(KitCiObjet, PointsCompareWithinATenThousandthAndHashOnAGrid)
{
    // Compared through the base class, as the library compares objects.
    const Kit_Ci_POINT near(1.0001, 2, 3), far(1.00011, 2, 3);
    EXPECT_TRUE(Kit_Ci_POINT(1, 2, 3) == static_cast<const Kit_Ci_OBJET&>(near));
    EXPECT_FALSE(Kit_Ci_POINT(1, 2, 3) == static_cast<const Kit_Ci_OBJET&>(far));
    EXPECT_FALSE(Kit_Ci_POINT(1, 2, 3) == Kit_Ci_U_VECTEUR());
    struct Case {
        Kit_Ci_POINT p;
        std::uint32_t hash;
    };
    // The hash does not treat the axes alike: 1e-5 in x or y leaves it at 1, the same step in z
    // moves it to 2, and y needs a larger step such as 4e-5.
    for (const Case& c : {Case{{0, 0, 0}, 1}, Case{{1e-5, 0, 0}, 1}, Case{{0, 1e-5, 0}, 1},
                          Case{{0, 0, 1e-5}, 2}, Case{{0, 4e-5, 0}, 2}}) {
        EXPECT_EQ(c.p.hash(), c.hash) << c.p.x << " " << c.p.y << " " << c.p.z;
    }
    Kit_Ci_POINT out;
    // A weight within tolerance of 1 counts as 1: the call returns 1 and x stays exactly 1.0
    // rather than 1 / 1.000005. A weight of 2 is refused with 0, and the output is zeroed instead
    // of keeping its previous value.
    EXPECT_EQ(out.from_weighted(Kit_Ci_M_POINT(1, 2, 3, 1.000005)), 1);
    EXPECT_EQ(out.x, 1.0);
    EXPECT_EQ(out.from_weighted(Kit_Ci_M_POINT(1, 2, 3, 2)), 0);
    EXPECT_EQ(out.x, 0.0);
    // The homogeneous form multiplies by the weight.
    const Kit_Ci_M_POINT h(Kit_Ci_POINT(1, 2, 3), 2);
    EXPECT_EQ(h.y, 4.0);
    EXPECT_EQ(h.w, 2.0);
}

TEST(KitCiObjet, VectorLengthIsCachedAndFollowsScaling)
{
    Kit_Ci_L_VECTEUR v(3, 4, 0);
    // The value -1 marks a length not computed yet; length() fills it in.
    EXPECT_EQ(v.longueur, -1.0);
    EXPECT_EQ(v.length(), 5.0);
    EXPECT_EQ(v.longueur, 5.0);
    // Scaling updates the cached length by the factor's absolute value, 5 * 2 = 10, so it stays
    // positive although the components change sign.
    v *= -2;
    EXPECT_EQ(v.longueur, 10.0);
    EXPECT_EQ(v.x, -6.0);
    Kit_Ci_L_VECTEUR tiny(1e-16, 0, 0);
    // Starting from 1 shows that the refused call really writes zeros to the outputs.
    double x = 1, y = 1, z = 1;
    EXPECT_EQ(tiny.normalised_components(x, y, z), 0);
    EXPECT_EQ(x, 0.0);
    EXPECT_EQ(tiny.normalise(), 0);
    EXPECT_EQ(Kit_Ci_U_VECTEUR(Kit_Ci_L_VECTEUR(0, 0, 2)).z, 1.0);
    EXPECT_EQ((Kit_Ci_L_VECTEUR(1, 0, 0) ^ Kit_Ci_L_VECTEUR(0, 1, 0)).z, 1.0);
}

TEST(KitCiObjet, DuplicatesCopyTheAttributeBlockAndUnknownClassesSaySo)
{
    Kit_Ci_LISTE liste;
    // Capture has to begin before the call, since the message goes straight to stderr.
    testing::internal::CaptureStderr();
    EXPECT_EQ(liste.duplique_objet(), nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Fonction non implementee LISTE::duplique_objet\n");

    Kit_Ci_POINT p(1, 2, 3);
    auto block = std::make_shared<Kit_Ci_ATTRIBUT>();
    block->ajoute_cle(7);
    block->donne_nom("name");
    p.set_attribut(block);
    // The copy constructor shares the attribute block, whereas duplique_objet gives the duplicate
    // a block of its own with equal contents.
    const Kit_Ci_POINT plain(p);
    EXPECT_EQ(plain.attribut(), block);
    std::unique_ptr<Kit_Ci_OBJET> dup = p.duplique_objet();
    ASSERT_TRUE(dup->attribut());
    EXPECT_NE(dup->attribut(), block);
    EXPECT_EQ(dup->attribut()->cle(1), 7);
    EXPECT_EQ(*dup->attribut()->nom(), "name");
}

TEST(KitCiAttribut, NamesAreCleanedAndKeysFormASet)
{
    struct Case {
        const char* text;
        const char* name;  // null: no name
    };
    // Unusable characters are dropped at both ends and become an underscore inside: " (a b);"
    // gives "a_b". When nothing is left, as with "**", there is no name at all rather than an
    // empty one.
    const Case cases[] = {
        {" (a b);", "a_b"}, {"**", nullptr},    {"x\xE9y", "x_y"},
        {"xy\xE9", "xy"},   {nullptr, nullptr},
    };
    for (const Case& c : cases) {
        Kit_Ci_ATTRIBUT a;
        a.donne_nom(c.text);
        if (c.name == nullptr) {
            EXPECT_FALSE(a.nom().has_value()) << (c.text ? c.text : "null");
        } else {
            ASSERT_TRUE(a.nom().has_value()) << c.text;
            EXPECT_EQ(*a.nom(), c.name);
        }
    }
    Kit_Ci_ATTRIBUT a;
    EXPECT_EQ(a.ajoute_cle(5), 1);
    EXPECT_EQ(a.ajoute_cle(5), 0);
    EXPECT_EQ(a.nb_cles(), 1);
    // Keys are numbered from 1, and an index outside the range yields 0. The repeated key was not
    // stored, so index 2 is already outside.
    EXPECT_EQ(a.cle(2), 0);
    EXPECT_EQ(a.cle(0), 0);
}

TEST(KitCiTolerance, ScaleOnlyAboveTheZeroTolerance)
{
    Ci_TOLERANCE::reset();
    EXPECT_EQ(Ci_TOLERANCE::linear, 100 * 1e-5);
    // Scales of 0 and 1e-16 are ignored, so the default of 100 survives both calls. With scale 2
    // the linear tolerance becomes 2 * 1e-5.
    Ci_TOLERANCE::set_scale(0);
    Ci_TOLERANCE::set_scale(1e-16);
    EXPECT_EQ(Ci_TOLERANCE::scale, 100.0);
    Ci_TOLERANCE::set_scale(2);
    EXPECT_DOUBLE_EQ(Ci_TOLERANCE::linear, 2e-5);
    Ci_TOLERANCE::reset();
}

TEST(KitCiExceptions, PrintContextAndName)
{
    std::ostringstream out;
    Kit_Ci_ERR_MEMOIRE("int Ci_MATRICE::setdim (int nl, int nc)").Print(out);
    Kit_Ci_ERR_MATRICE_DETERMINANT("ctx").Print(out);
    EXPECT_EQ(out.str(),
              "int Ci_MATRICE::setdim (int nl, int nc) : Erreur d'allocation memoire\n"
              "ctx : ERR_MATRICE_DETERMINANT\n");
    // One hierarchy: a matrix error is a named error.
    EXPECT_THROW(throw Kit_Ci_ERR_MATRICE_NONCARREE("x"), Kit_Ci_ERR_MATRICE);
}
