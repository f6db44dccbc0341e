/*
 * Checks that inserting knots, splitting and cutting the domain alter how a surface is described
 * but not where it lies. These calls work on the surface itself, so the shape checks first take a
 * copy and compare with it on a grid. Direction 1 stands for U and 0 for V throughout. The counts
 * expected below rest on the Wavy surface having 5 by 3 control points and the U knots 0, 0.5 and
 * 1.
 */
#include <gtest/gtest.h>

#include "tests/kit/surfaces/surface_test_util.h"

namespace {

using namespace surface_test;

TEST(NurbsSurfaceKnots, InsertionMovesNothing)
{
    struct Case {
        const char* name;
        double value;
        unsigned times;
        std::uint8_t direction;
        int rows, columns;
    };
    // Each inserted knot adds one row or column: three in U take 5 rows to 8, two in V take 3
    // columns to 5. The value 0.5 is a knot already, so two more bring it to multiplicity 3.
    const Case cases[] = {
        {"U once", 0.3, 1, 1, 6, 3},
        {"U to full multiplicity", 0.7, 3, 1, 8, 3},
        {"V twice", 0.4, 2, 0, 5, 5},
        {"U at an inner knot", 0.5, 2, 1, 7, 3},
    };
    for (bool rational : {false, true}) {
        for (const Case& c : cases) {
            auto s = Wavy(rational);
            auto before = Kit_NurbsSurface::CreateCopy(*s);
            ASSERT_EQ(s->InsertKnot(c.value, c.times, c.direction), kitNoError) << c.name;
            EXPECT_EQ(s->GetNumUPoints(), c.rows) << c.name;
            EXPECT_EQ(s->GetNumVPoints(), c.columns) << c.name;
            EXPECT_TRUE(SameOnGrid(*before, *s, 1e-12, 8)) << c.name << " rational " << rational;
        }
    }
}

TEST(NurbsSurfaceKnots, InsertionNearAKnotTakesItsExactValue)
{
    auto s = Kit_NurbsSurface::Create(3, 1, Tab<double>({0, 0.5, 1}), Tab<double>({0, 1}),
                                      Mults({4, 1, 4}), Mults({2, 2}),
                                      Net({{0, 0, 0},
                                           {0, 1, 0},
                                           {1, 0, 1},
                                           {1, 1, 1},
                                           {2, 0, 0},
                                           {2, 1, 0},
                                           {3, 0, 2},
                                           {3, 1, 2},
                                           {4, 0, 0},
                                           {4, 1, 0}},
                                          5),
                                      {}, 4006);
    ASSERT_TRUE(s);
    // The value misses the knot 0.5 by half of 1e-8 and must be taken as that knot. Its
    // multiplicity goes from 1 to 3; kept apart, it would make a fourth knot a hair away from the
    // third.
    ASSERT_EQ(s->InsertKnot(0.5 + 0.5e-8, 2, 1), kitNoError);
    EXPECT_EQ(s->GetNumUKnots(), 3);
    EXPECT_EQ(s->GetUKnotValue(1), 0.5);
    EXPECT_EQ(s->GetUMultiplicity(1), 3);
}

TEST(NurbsSurfaceKnots, RefusedInsertionsChangeNothing)
{
    struct Case {
        const char* name;
        double value;
        unsigned times;
    };
    // With degree 3 in U, five insertions exceed degree + 1 = 4 on their own. Four at 0.5 are
    // within that limit but come on top of the one already there.
    const Case cases[] = {
        {"at the clamped first knot", 0.0, 1},
        {"below the domain", -0.1, 1},
        {"more than degree + 1 times", 0.3, 5},
        {"past full multiplicity", 0.5, 4},
    };
    for (const Case& c : cases) {
        auto s = Wavy(false);
        EXPECT_EQ(s->InsertKnot(c.value, c.times, 1), kitErrorCannotCompute) << c.name;
        // The untouched counts show that a request is turned down as a whole, not carried out up
        // to the limit.
        EXPECT_EQ(s->GetNumUPoints(), 5) << c.name;
        EXPECT_EQ(s->GetNumUKnots(), 3) << c.name;
    }
}

TEST(NurbsSurfaceKnots, SplitKeepsBothSidesOnTheSurface)
{
    for (std::uint8_t direction : {std::uint8_t(1), std::uint8_t(0)}) {
        for (std::uint8_t keepLower : {std::uint8_t(1), std::uint8_t(0)}) {
            auto s = Wavy(true);
            auto whole = Kit_NurbsSurface::CreateCopy(*s);
            Kit_SmartPtr<Kit_NurbsSurface> other;
            ASSERT_EQ(s->Split(0.35, direction, keepLower, other), kitNoError);
            ASSERT_TRUE(other);
            // The surface keeps the side named by keepLower and the other side comes back in
            // other, so the two are sorted by position before being checked.
            Kit_NurbsSurface& lower = keepLower ? *s : *other;
            Kit_NurbsSurface& upper = keepLower ? *other : *s;
            double lo[4], hi[4];
            lower.GetDomain(lo);
            upper.GetDomain(hi);
            // A domain box holds the U limits first and the V limits from index 2, so k picks the
            // lower limit of the split direction and k + 1 the upper one.
            const int k = direction == 1 ? 0 : 2;
            EXPECT_DOUBLE_EQ(lo[k + 1], 0.35);
            EXPECT_DOUBLE_EQ(hi[k], 0.35);
            EXPECT_TRUE(SameOnGrid(lower, *whole, 1e-12));
            EXPECT_TRUE(SameOnGrid(upper, *whole, 1e-12));
        }
    }
}

TEST(NurbsSurfaceKnots, ExtendDomain)
{
    auto s = Wavy(true);
    auto whole = Kit_NurbsSurface::CreateCopy(*s);
    // The box lies inside the U range, so the call cuts the surface down to it. V already matches
    // and must keep its three columns.
    double box[4] = {0.25, 0.75, 0.0, 1.0};
    ASSERT_EQ(s->ExtendDomain(box), kitNoError);
    double domain[4];
    s->GetDomain(domain);
    EXPECT_DOUBLE_EQ(domain[0], 0.25);
    EXPECT_DOUBLE_EQ(domain[1], 0.75);
    EXPECT_EQ(domain[2], 0.0);
    EXPECT_EQ(domain[3], 1.0);
    EXPECT_EQ(s->GetNumVPoints(), 3);
    EXPECT_TRUE(SameOnGrid(*s, *whole, 1e-12));

    // A degenerate interval is widened by 0.1 each way and written back.
    auto t = Wavy(false);
    // The array cannot be const, as the widened limits are stored in it.
    double thin[4] = {0.5, 0.5, 0.0, 1.0};
    t->ExtendDomain(thin);
    EXPECT_DOUBLE_EQ(thin[0], 0.4);
    EXPECT_DOUBLE_EQ(thin[1], 0.6);
    t->GetDomain(domain);
    EXPECT_DOUBLE_EQ(domain[0], 0.4);
    EXPECT_DOUBLE_EQ(domain[1], 0.6);

    // The whole domain (within 1e-8) cuts nothing.
    auto w = Wavy(false);
    // Both U limits overshoot by half the tolerance. Taken literally they would ask for ends
    // outside the surface; instead the 5 rows and 3 knots stay as they were.
    double all[4] = {-0.5e-8, 1.0 + 0.5e-8, 0.0, 1.0};
    w->ExtendDomain(all);
    EXPECT_EQ(w->GetNumUPoints(), 5);
    EXPECT_EQ(w->GetNumUKnots(), 3);
}

}  // namespace
