// How a dimension value is displayed (built-in formats, the standard's own
// numerical and tolerance displays, decimals) and the dimension kind code.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "kit/drawings/g5r_dimension_records.h"
#include "kit/drawings/g5r_drawing_state.h"
#include "kit/v5/g5r_doc_context.h"
#include "tests/support/spec_objects_builder.h"

using namespace rivu_test;

namespace {

// Allowed error for factors worked out from the standard's table, such as 2.0 times 25.4; the
// built-in factors are compared exactly.
constexpr double kTol = 1e-12;

// Each test writes codes and precisions into m_record, which the library reaches through the
// current-record pointer rather than as an argument, and reads the outcome back through Get. The
// document context has to exist first, since some tests hang numerical and tolerance tables on it.
class DisplaySettings : public testing::Test {
protected:
    // If the context cannot be created, the fatal assertion skips the test body, but gtest still
    // calls TearDown.
    void SetUp() override
    {
        ASSERT_EQ(g5r_doc_context_create(), 0);
        // The accessor hands out the pointer itself by reference. It points at a fixture member,
        // so it is good only while this test's fixture lives.
        g5r_dim_current_record() = &m_record;
    }
    void TearDown() override
    {
        g5r_doc_free();
        g5r_drawing_state().reset();
    }

    // The factor 0.0 and the decimals -1 are values that no test expects, so an output left
    // unwritten shows up as a failure.
    struct Settings {
        g5r_NumericalDisplay numerical;
        g5r_TolDisplay tolerance;
        double factor = 0.0;
        int decimals = -1;
    };
    // Selector 0 is the main value and 1 the dual one. A fresh Settings on each call keeps one
    // result from leaking into the next. The check is an EXPECT because gtest's fatal assertions
    // need a function returning void.
    Settings Get(int which)
    {
        Settings s;
        EXPECT_EQ(g5r_dim_get_display_settings(which, s.numerical, s.tolerance, s.factor,
                                               s.decimals),
                  0);
        return s;
    }

    g5r_DimensionRecord m_record;
};

TEST_F(DisplaySettings, BuiltInNumericalFormats)
{
    struct Case {
        int code;
        int unit;
        double factor;
        int finalZeros;
        int leadingZeros;
        int separator;  // 0: left as the caller's record had it
    };
    // The inch factor 25.4 belongs to codes 3, 4, 11 and 14. Codes 2 and 7 do not touch the
    // separator, so the 0 of a fresh record remains. A negative code acts like code 0.
    const Case cases[] = {
        {0, 1, 1.0, 0, 1, 11},   {1, 1, 1.0, 0, 1, 11},   {2, 1, 1.0, 0, 1, 0},
        {3, 5, 25.4, 1, 0, 11},  {4, 5, 25.4, 0, 1, 11},  {5, 1, 1.0, 1, 1, 11},
        {6, 10, 1.0, 0, 1, 11},  {7, 10, 1.0, 0, 1, 0},   {8, 10, 1.0, 1, 0, 11},
        {9, 8, 1.0, 0, 1, 11},   {10, 1, 1.0, 0, 1, 11},  {11, 5, 25.4, 0, 1, 11},
        {12, 7, 1.0, 0, 1, 11},  {13, 10, 1.0, 0, 1, 11}, {14, 6, 25.4, 0, 0, 11},
        {-5, 1, 1.0, 0, 1, 11},
    };
    for (const Case& c : cases) {
        m_record.Value(0).displayCode = c.code;
        const Settings s = Get(0);
        EXPECT_EQ(s.numerical.NDUnit, c.unit) << c.code;
        EXPECT_EQ(s.factor, c.factor) << c.code;
        EXPECT_EQ(s.numerical.NDFinZer, c.finalZeros) << c.code;
        EXPECT_EQ(s.numerical.NDNulFac_2, c.leadingZeros) << c.code;
        EXPECT_EQ(s.numerical.separator, c.separator) << c.code;
    }
}

TEST_F(DisplaySettings, DecimalsFromThePrecision)
{
    // The count is that of the decimals needed to write the precision: 0.001 gives 3, 0.5 gives 1,
    // and 1.0 or more gives 0. Zero, negative and NaN input gives the default 2, and so does
    // 1e-20, which is too small to count, while 1e-14 still gives 14.
    const std::pair<double, int> cases[] = {
        {0.001, 3}, {0.01, 2}, {0.5, 1},  {1.0, 0},   {25.0, 0},
        {0.0, 2},   {-0.1, 2}, {1e-14, 14}, {1e-20, 2}, {std::nan(""), 2},
    };
    for (const auto& [precision, decimals] : cases) {
        m_record.Value(0).precision = precision;
        EXPECT_EQ(Get(0).decimals, decimals) << precision;
    }
}

TEST_F(DisplaySettings, MainDualAndOtherSelectors)
{
    // Codes 3 and 4 share unit and factor but differ in final zeros, and the precisions differ
    // too, so a selector that reads the wrong value is caught.
    m_record.Value(0).displayCode = 3;
    m_record.Value(0).precision = 0.001;
    m_record.Value(1).displayCode = 4;
    m_record.Value(1).precision = 0.01;
    const Settings main = Get(0);
    EXPECT_EQ(main.numerical.NDUnit, 5);
    EXPECT_EQ(main.factor, 25.4);
    EXPECT_EQ(main.numerical.NDFinZer, 1);
    EXPECT_EQ(main.decimals, 3);
    const Settings dual = Get(1);
    EXPECT_EQ(dual.numerical.NDUnit, 5);
    EXPECT_EQ(dual.factor, 25.4);
    EXPECT_EQ(dual.numerical.NDFinZer, 0);
    EXPECT_EQ(dual.decimals, 2);
    // A selector that is neither 0 nor 1 succeeds with the defaults and ignores the codes stored
    // above.
    for (const int other : {2, -1}) {
        const Settings s = Get(other);
        EXPECT_EQ(s.numerical.NDUnit, 1);
        EXPECT_EQ(s.factor, 1.0);
        EXPECT_EQ(s.decimals, 2);
        EXPECT_EQ(s.tolerance.TolTrailing, 0);
    }
    // The short form gives the same factor and decimals.
    double factor = 0.0;
    int decimals = 0;
    EXPECT_EQ(g5r_dim_get_display_settings(0, factor, decimals), 0);
    EXPECT_EQ(factor, 25.4);
    EXPECT_EQ(decimals, 3);
    // No dimension being built: the defaults.
    g5r_dim_current_record() = nullptr;
    // m_record still holds code 3, so a factor of 1.0 shows that the settings come through the
    // pointer.
    EXPECT_EQ(Get(0).factor, 1.0);
    EXPECT_EQ(Get(0).decimals, 2);
}

TEST_F(DisplaySettings, TheStandardsNumericalDisplays)
{
    // Codes from 15 on index this list: 15 is the first entry, 16 the second, and 17 is already
    // past the end.
    g5r_NumericalDisplaySet set;
    g5r_NumericalDisplay inch;
    inch.name = Kit_string("Inch twice");
    inch.NDUnit = 2;
    // The entry's factor multiplies that of its unit: unit 2 brings 25.4, so 2.0 gives 50.8. Unit
    // 1 brings 1.0, so the metric entry stays at 0.5.
    inch.NDGlobFact = 2.0;
    inch.NDFinZer = 0;
    inch.NDNulFac_2 = 0;
    g5r_NumericalDisplay metric;
    metric.NDUnit = 1;
    metric.NDGlobFact = 0.5;
    set.list = {inch, metric};
    g5r_doc_set_numerical_display(&set);
    m_record.Value(0).precision = 0.1;

    m_record.Value(0).displayCode = 15;
    Settings s = Get(0);
    EXPECT_NEAR(s.factor, 50.8, kTol);
    EXPECT_EQ(s.numerical.name, Kit_string("Inch twice"));
    EXPECT_EQ(s.numerical.NDUnit, 2);
    EXPECT_EQ(s.numerical.NDFinZer, 0);
    EXPECT_EQ(s.numerical.separator, 0);
    // The decimals still come from the record's precision, 0.1, and not from the table entry.
    EXPECT_EQ(s.decimals, 1);

    m_record.Value(0).displayCode = 16;
    EXPECT_NEAR(Get(0).factor, 0.5, kTol);

    // Past the table, or without one: the starting values.
    for (const int code : {17, std::numeric_limits<int>::max()}) {
        m_record.Value(0).displayCode = code;
        s = Get(0);
        EXPECT_EQ(s.factor, 1.0) << code;
        EXPECT_EQ(s.numerical.NDUnit, 1) << code;
        // Final zeros are 1 here but 0 for built-in code 0, so the fallback is not the same as
        // format 0.
        EXPECT_EQ(s.numerical.NDFinZer, 1) << code;
    }
    // With the table gone, code 15, which gave 50.8 above, falls back to 1.0.
    g5r_doc_set_numerical_display(nullptr);
    m_record.Value(0).displayCode = 15;
    EXPECT_EQ(Get(0).factor, 1.0);
}

TEST_F(DisplaySettings, ToleranceDisplays)
{
    // Built-in tolerance codes run up to 23; zero and negative codes give 0 trailing.
    const std::pair<int, int> builtIn[] = {
        {-3, 0}, {0, 0}, {1, 2}, {2, 1}, {3, 2}, {4, 1}, {5, 2},  {6, 2},
        {7, 1},  {10, 2}, {11, 2}, {12, 1}, {22, 1}, {23, 2},
    };
    for (const auto& [format, trailing] : builtIn) {
        m_record.Tolerance(0).displayCode = format;
        EXPECT_EQ(Get(0).tolerance.TolTrailing, trailing) << format;
    }
    g5r_TolDisplay first;
    first.name = Kit_string("Custom");
    first.TolType = 3;
    first.TolTrailing = 1;
    g5r_doc_set_tolerance_display_list(std::vector<g5r_TolDisplay>{first});
    // Code 24 is the first entry of the document's list, so 25 would need a second one.
    m_record.Tolerance(0).displayCode = 24;
    const Settings s = Get(0);
    EXPECT_EQ(s.tolerance.name, Kit_string("Custom"));
    EXPECT_EQ(s.tolerance.TolTrailing, 1);
    // No such entry: the record stays as it was.
    m_record.Tolerance(0).displayCode = 25;
    // -1 is what a new record holds, which tells an untouched record from format 0 with its 0.
    EXPECT_EQ(Get(0).tolerance.TolTrailing, -1);
    m_record.Tolerance(1).displayCode = std::numeric_limits<int>::max();
    EXPECT_EQ(Get(1).tolerance.TolTrailing, -1);
}

class Cumulate : public testing::Test {
protected:
    // The test keeps references from Add while adding more objects, so the store must not move the
    // ones it has.
    SpecObjectStore m_store;
};

TEST_F(Cumulate, KindCodeFromTheInstanceData)
{
    // Starting from -1 shows that 0 is written even when no kind is found.
    int out = -1;
    g5r_SpecObject& dimension = m_store.Add();
    EXPECT_EQ(g5r_dim_read_cumulate(&dimension, out), 0);
    EXPECT_EQ(out, 0);
    EXPECT_EQ(g5r_dim_read_cumulate(nullptr, out), 0);

    g5r_SpecObject& early = m_store.Add();
    AddAttribute(dimension, "DimensionEarly", SpecLink(early));
    out = -1;
    EXPECT_EQ(g5r_dim_read_cumulate(&dimension, out), 0);
    EXPECT_EQ(out, 0);

    // A real where the integer belongs counts as absent.
    g5r_SpecObject& wrongKind = m_store.Add();
    AddAttribute(wrongKind, "DimInst", SpecReal(3.0));
    g5r_SpecObject& linksWrong = m_store.Add();
    AddAttribute(linksWrong, "DimensionEarly", SpecLink(wrongKind));
    EXPECT_EQ(g5r_dim_read_cumulate(&linksWrong, out), 0);

    AddAttribute(early, "DimInst", SpecInt(3));
    EXPECT_EQ(g5r_dim_read_cumulate(&dimension, out), 1);
    // The stored kind 3 plus 100.
    EXPECT_EQ(out, 103);
    // The presence of DimCumul adds the second 100, not its value: 0 still turns 103 into 203.
    AddAttribute(early, "DimCumul", SpecInt(0));
    EXPECT_EQ(g5r_dim_read_cumulate(&dimension, out), 1);
    EXPECT_EQ(out, 203);

    // A value that would overflow is refused, not wrapped.
    g5r_SpecObject& huge = m_store.Add();
    // Only 50 is left below the 32-bit maximum, so adding 100 cannot fit. The 203 from the
    // previous read must also be replaced by 0.
    AddAttribute(huge, "DimInst", SpecInt(std::numeric_limits<std::int32_t>::max() - 50));
    g5r_SpecObject& linksHuge = m_store.Add();
    AddAttribute(linksHuge, "DimensionEarly", SpecLink(huge));
    EXPECT_EQ(g5r_dim_read_cumulate(&linksHuge, out), 0);
    EXPECT_EQ(out, 0);
}

}  // namespace
