/*
 * Checks kit_format_number, which formats like printf into a char array, returns the length
 * written and compares each conversion with the type of its argument. Besides the standard letters
 * it knows %k, a short fixed form, and %r, which follows the session's read options. The fmt
 * helper gives each call its own buffer and returns the text.
 */
#include "kit/model/kit_number_format.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

#include "kit/model/kit_api.h"
#include "kit/model/kit_read_options.h"
#include "model_fixture.h"

namespace {

template <class... Args>
std::string fmt(const char* format, const Args&... args)
{
    char out[256];
    kit_format_number(out, format, args...);
    return out;
}

using NumberFormatTest = ModelTest;

TEST_F(NumberFormatTest, StandardConversions)
{
    EXPECT_EQ(fmt("n=%d", 42), "n=42");
    EXPECT_EQ(fmt("%5i|", -7), "   -7|");
    EXPECT_EQ(fmt("%u %o %x %X", 10u, 8u, 255u, 255u), "10 10 ff FF");
    // The size h cuts the value to 16 bits: 70000 - 65536 = 4464 and 65537 - 65536 = 1.
    EXPECT_EQ(fmt("%hd %hu", 70000, 65537), "4464 1");
    EXPECT_EQ(fmt("%ld %lu", 1L << 40, 5ul), "1099511627776 5");
    EXPECT_EQ(fmt("%.3e|%g", 1234.5, 0.25), "1.234e+03|0.25");
    // %Lf takes a plain double here, where printf would need a long double.
    EXPECT_EQ(fmt("%lf %Lf", 1.5, 2.5), "1.500000 2.500000");
    EXPECT_EQ(fmt("[%-4s]", "ab"), "[ab  ]");
    // The width is ignored for a character, so no padding appears.
    EXPECT_EQ(fmt("%5c", 'x'), "x");
    EXPECT_EQ(fmt("100%%"), "100%");
}

TEST_F(NumberFormatTest, FixedConversionKeepsDoublePrecision)
{
    EXPECT_EQ(fmt("%.10f", 0.1), "0.1000000000");
    // This value needs more digits than a float can hold, so it would come out changed if it
    // passed through one.
    EXPECT_EQ(fmt("%.3f", 123456789.125), "123456789.125");
}

TEST_F(NumberFormatTest, ShortestFixedForm)
{
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {1.5, "1.5"}, {2.0, "2.0"}, {-0.0, "0.0"}, {0.125, "0.125"}, {-3.25, "-3.25"},
    };
    // %k keeps at least one decimal, drops the sign of a negative zero and adds no trailing zeros;
    // a large value such as 1e15 switches to exponent form.
    for (const auto& c : cases) EXPECT_EQ(fmt("%k", c.value), c.text) << c.value;
    EXPECT_EQ(fmt("%k", 1e15), "1.000000e+15");
}

TEST_F(NumberFormatTest, ReadOptionsFormUsesTenDecimalsByDefault)
{
    EXPECT_EQ(fmt("%r", 1.5), "1.5000000000");
}

TEST_F(NumberFormatTest, ReadOptionsFormTakesSessionSettingsOnce)
{
    ScratchDir dir;
    Kit_ErrorStatus status = kitNoError;
    Kit_API* api = Kit_API::StartAPI(Kit_string(dir.path().c_str()), status);
    ASSERT_NE(api, nullptr);
    Kit_ReadOptions* options = *Kit_ReadOptions::Current();
    options->numberFormatPrecision = 3;
    options->numberFormatFlag = 1;
    EXPECT_EQ(fmt("%r", 150000.0), "1.500e+05");
    options->numberFormatPrecision = 5;
    // Still three decimals although the precision is now 5: the settings were taken at the first
    // %r of the session, so later changes have no effect.
    EXPECT_EQ(fmt("%r", 2.0), "2.000e+00");
    Kit_API::EndAPI(api);
}

TEST_F(NumberFormatTest, OutputIsBounded)
{
    char out[6];
    // Six bytes hold five characters and the terminator. The result is the length written, not the
    // length the full text would need, as snprintf would return.
    EXPECT_EQ(kit_format_number(out, "%s and more", "abcdef"), 5u);
    EXPECT_STREQ(out, "abcde");
}

TEST_F(NumberFormatTest, MissingOrMismatchedArgumentsFormatNothing)
{
    // A conversion with no argument, or one of the wrong type, vanishes while the text around it
    // stays.
    EXPECT_EQ(fmt("a%db%sc"), "abc");
    EXPECT_EQ(fmt("[%d]", 1.5), "[]");
    EXPECT_EQ(fmt("[%f]", 3), "[]");
    EXPECT_EQ(fmt("[%s]", 3), "[]");
    EXPECT_EQ(fmt("[%*d]", 5, 6), "[]");
}

TEST_F(NumberFormatTest, UnknownSizePairsAndOtherLetters)
{
    EXPECT_EQ(fmt("[%hx]", 5), "[]");
    // An unknown letter given an integer prints it as a character: 65 comes out as A.
    EXPECT_EQ(fmt("[%z]", 65), "[A]");
    EXPECT_EQ(fmt("[%l", 65), "[");
}

TEST_F(NumberFormatTest, IgnoresTheProcessLocale)
{
    // Copied into a string, because a later setlocale call may overwrite the text the pointer
    // refers to.
    const std::string saved = std::setlocale(LC_NUMERIC, nullptr);
    if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8") && !std::setlocale(LC_NUMERIC, "fr_FR.UTF-8"))
        GTEST_SKIP() << "no locale with a decimal comma";
    const std::string text = fmt("%.2f %k", 1.25, 2.5);
    // Put back before the check, so the changed locale does not reach other tests.
    std::setlocale(LC_NUMERIC, saved.c_str());
    EXPECT_EQ(text, "1.25 2.5");
}

}  // namespace
