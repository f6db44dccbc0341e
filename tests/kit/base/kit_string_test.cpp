/*
 * Checks Kit_string as a text value: comparison, joining, extraction, search, number conversion
 * and the passage between narrow and UTF-16 text. A null string and an empty one are different
 * values, and many of the cases fix which of the two an operation returns. Positions count UTF-16
 * units, not characters. Refused input mostly gives a null string or -1, while CheckedAt throws.
 */
#include "kit/base/kit_string.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstring>
#include <string>

#include "kit/base/kit_exception.h"
#include "kit/base/kit_tab.h"

namespace {

// A std::u16string cannot be built from a null pointer, and the marker keeps a null result from
// passing for an empty one.
std::u16string Units(const Kit_string& s)
{
    return s.IsNull() ? std::u16string(u"<null>") : std::u16string(s.w_str());
}

TEST(KitStringTest, NullAndEmptyAreDistinct)
{
    Kit_string null;
    Kit_string fromNull(static_cast<const char*>(nullptr));
    Kit_string empty("");
    EXPECT_TRUE(null.IsNull());
    EXPECT_TRUE(fromNull.IsNull());
    EXPECT_FALSE(empty.IsNull());
    EXPECT_EQ(empty.len(), 0);
    // A null string has no narrow text either, so c_str must be checked before it is handed to
    // code that expects characters.
    EXPECT_EQ(null.c_str(), nullptr);
    EXPECT_STREQ(empty.c_str(), "");

    // Null sorts before empty, and empty before other text.
    EXPECT_EQ(null.compare(empty), -1);
    EXPECT_EQ(empty.compare(null), 1);
    EXPECT_EQ(null.compare(Kit_string()), 0);
    EXPECT_EQ(Kit_string("abc").compare(Kit_string("abd")), -1);
    EXPECT_EQ(Kit_string("ab").compare(Kit_string("abc")), -1);
    EXPECT_EQ(Kit_string("abc").compare(Kit_string("abc")), 0);

    Kit_string cleared("x");
    cleared.clear();
    // Clearing gives null, not an empty string.
    EXPECT_TRUE(cleared.IsNull());
}

TEST(KitStringTest, ComparesUnitsAsUnsigned)
{
    Kit_string high(u"\xE9");  // é above every ASCII letter
    // 'z' is 0x7A and the accented letter 0xE9. Compared as signed bytes, 0xE9 would be negative
    // and sort first.
    EXPECT_EQ(Kit_string("z").compare(high), -1);
    EXPECT_LT(Kit_string("Z"), Kit_string("a"));
}

TEST(KitStringTest, CopiesAreDeepAndSelfAssignmentIsHarmless)
{
    Kit_string a("hello");
    Kit_string b(a);
    // Writing through at reaches the buffer directly, so a shared buffer would show the J in a as
    // well.
    b.at(0) = u'J';
    EXPECT_EQ(Units(a), u"hello");
    EXPECT_EQ(Units(b), u"Jello");
    Kit_string& alias = a;
    a = alias;
    EXPECT_EQ(Units(a), u"hello");
    a = Kit_string();
    EXPECT_TRUE(a.IsNull());
}

TEST(KitStringTest, ConcatenationNullRules)
{
    // A join with no units in it gives null, even from two empty strings, so the result of joining
    // cannot be assumed to be non-null.
    EXPECT_TRUE(Kit_string("").append(Kit_string("")).IsNull());
    EXPECT_TRUE(Kit_string().append(Kit_string()).IsNull());
    EXPECT_TRUE((Kit_string("") + Kit_string("")).IsNull());
    EXPECT_EQ(Units(Kit_string() + Kit_string("x")), u"x");
    EXPECT_EQ(Units(Kit_string("ab") + Kit_string("cd")), u"abcd");

    Kit_string s("ab");
    // appendCopy changes s as well as returning the new text.
    Kit_string copy = s.appendCopy(Kit_string("c"));
    EXPECT_EQ(Units(s), u"abc");
    EXPECT_EQ(Units(copy), u"abc");
    // Source and destination are the same buffer here, so the old units must survive until they
    // have been copied.
    s += s;
    EXPECT_EQ(Units(s), u"abcabc");
    s.append_int(-12);
    // The flag prints the 32 bits as unsigned, so -1 adds 4294967295 right after the -12.
    s.append_int(-1, true);
    EXPECT_EQ(Units(s), u"abcabc-124294967295");
}

struct ExtractionCase {
    const char* name;
    // A pointer to member lets one table drive the extraction methods, which share this signature.
    Kit_string (Kit_string::*op)(int) const;
    int index;
    const char16_t* expected;  // null: a null result
};

TEST(KitStringTest, ExtractionBounds)
{
    // left and right include the unit at the index, left_excl and mid leave it out. With "abcdef"
    // the valid indexes are 0 to 5, so mid at 5 has nothing after it and is empty, while 6 and -1
    // give null.
    const ExtractionCase cases[] = {
        {"left", &Kit_string::left, 2, u"abc"},
        {"left_excl", &Kit_string::left_excl, 2, u"ab"},
        {"left_excl at 0", &Kit_string::left_excl, 0, u""},
        {"right", &Kit_string::right, 2, u"cdef"},
        {"mid", &Kit_string::mid, 2, u"def"},
        {"mid of last", &Kit_string::mid, 5, u""},
        {"left 6", &Kit_string::left, 6, nullptr},
        {"left -1", &Kit_string::left, -1, nullptr},
        {"left_excl 6", &Kit_string::left_excl, 6, nullptr},
        {"right 6", &Kit_string::right, 6, nullptr},
        {"right -1", &Kit_string::right, -1, nullptr},
        {"mid 6", &Kit_string::mid, 6, nullptr},
        {"mid -1", &Kit_string::mid, -1, nullptr},
    };
    const Kit_string text("abcdef");
    for (const ExtractionCase& c : cases) {
        // The parentheses are needed because a call binds tighter than the .* operator.
        Kit_string result = (text.*c.op)(c.index);
        if (c.expected == nullptr) {
            EXPECT_TRUE(result.IsNull()) << c.name;
        } else {
            EXPECT_EQ(Units(result), c.expected) << c.name;
        }
    }
    EXPECT_TRUE(Kit_string().left(0).IsNull());

    Kit_string out("keep");
    // Both forms leave out the unit at the index: 3 is 'd', with "abc" on its left and "ef" on its
    // right.
    text.LeftOf(3, out);
    EXPECT_EQ(Units(out), u"abc");
    text.RightOf(3, out);
    EXPECT_EQ(Units(out), u"ef");
    text.RightOf(9, out);
    // A bad index overwrites the output with null instead of keeping its old text.
    EXPECT_TRUE(out.IsNull());
}

TEST(KitStringTest, SubstringAcceptsOnePastTheEnd)
{
    const Kit_string text("abcdef");
    // The arguments are start and count, and their sum may pass the length by one: 4 + 3 = 7
    // against 6 units is cut to "ef", but 4 + 4 = 8 is refused.
    EXPECT_EQ(Units(text.Substring(4, 3)), u"ef");
    EXPECT_TRUE(text.Substring(4, 4).IsNull());
    EXPECT_EQ(Units(text.Substring(0, 6)), u"abcdef");
    EXPECT_EQ(Units(text.Substring(6, 1)), u"");
    // The start has a limit of its own: 7 is beyond the end and is refused even with a count of 0.
    EXPECT_TRUE(text.Substring(7, 0).IsNull());
    // In 32 bits 2 + 0xFFFFFFFF wraps round to 1, which must not pass for a short range.
    EXPECT_TRUE(text.Substring(2, 0xFFFFFFFFu).IsNull());
    EXPECT_TRUE(Kit_string().Substring(0, 0).IsNull());
}

TEST(KitStringTest, Search)
{
    const Kit_string text("abcabc");
    EXPECT_EQ(text.find(Kit_string("ca")), 2);
    EXPECT_EQ(text.find(Kit_string("x")), -1);
    // An empty needle is never found, unlike with std::string, where it matches at position 0.
    EXPECT_EQ(text.find(Kit_string("")), -1);
    EXPECT_EQ(text.find(Kit_string()), -1);
    EXPECT_EQ(Kit_string().find(Kit_string("a")), -1);
    EXPECT_EQ(text.find(u'c'), 2);
    EXPECT_EQ(text.rfind(u'c'), 5);
    EXPECT_EQ(text.rfind(u'z'), -1);
    EXPECT_EQ(Kit_string().rfind(u'a'), -1);

    // Matches do not overlap: they are counted at 0 and 2, not at 1.
    EXPECT_EQ(Kit_string("aaaa").CountOccurrences(Kit_string("aa")), 2);
    // -1 means that the question made no sense, for an empty needle or a null text, while 0 means
    // that the needle does not occur.
    EXPECT_EQ(Kit_string("aaaa").CountOccurrences(Kit_string("")), -1);
    EXPECT_EQ(Kit_string("aaaa").CountOccurrences(Kit_string("b")), 0);
    EXPECT_EQ(Kit_string().CountOccurrences(Kit_string("a")), -1);
}

TEST(KitStringTest, SplitSkipsEmptyTokens)
{
    Kit_tab<Kit_string> tokens;
    // The stale entry shows that Split replaces the contents of the array instead of adding to
    // them.
    tokens.push_back(Kit_string("stale"));
    Kit_string("a,,b").Split(Kit_string(","), tokens);
    ASSERT_EQ(tokens.size(), 2u);
    EXPECT_EQ(Units(tokens[0]), u"a");
    EXPECT_EQ(Units(tokens[1]), u"b");

    // Each unit of the separator string separates on its own, so both the semicolons and the
    // blanks are cut away.
    Kit_string(" x; y ;;z").Split(Kit_string("; "), tokens);
    ASSERT_EQ(tokens.size(), 3u);
    EXPECT_EQ(Units(tokens[2]), u"z");

    Kit_string(",,,").Split(Kit_string(","), tokens);
    EXPECT_EQ(tokens.size(), 0u);
    Kit_string().Split(Kit_string(","), tokens);
    EXPECT_EQ(tokens.size(), 0u);
    // Without separators there are no tokens at all, not one token with the whole text.
    Kit_string("a,b").Split(Kit_string(), tokens);
    EXPECT_EQ(tokens.size(), 0u);
}

TEST(KitStringTest, ToInt)
{
    struct Case {
        const char* text;
        int expected;
    };
    // Leading blanks and a sign are accepted, reading stops at the first other character, and
    // values out of range are clamped to the limits of int. Text without digits gives 0 with a
    // good status, so the status does not tell "abc" from "0".
    const Case cases[] = {{"12ab", 12},
                          {"  -42", -42},
                          {"+7", 7},
                          {"abc", 0},
                          {"", 0},
                          {"2147483647", 2147483647},
                          {"99999999999999", 2147483647},
                          {"-99999999999999", -2147483647 - 1}};
    for (const Case& c : cases) {
        int value = 555;
        Kit_StatusValue status = Kit_string(c.text).ToInt(value);
        EXPECT_FALSE(status.isNotZero()) << c.text;
        EXPECT_EQ(value, c.expected) << c.text;
    }
    int untouched = 555;
    Kit_StatusValue status = Kit_string().ToInt(untouched);
    // Only a null string is reported as a failure here, and it leaves the output alone.
    EXPECT_FALSE(status.isValid());
    EXPECT_EQ(untouched, 555);
}

TEST(KitStringTest, NumbersUseTheCLocaleWhateverTheProcessLocale)
{
    const char* previous = std::setlocale(LC_NUMERIC, nullptr);
    // The text returned by setlocale may be overwritten by the next call, so it is copied before
    // the locale changes.
    std::string saved = previous != nullptr ? previous : "C";
    // A locale with a decimal comma, when the machine has one.
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    EXPECT_EQ(Units(Kit_string(1.5)), u"1.500000");
    EXPECT_EQ(Units(Kit_string(-0.25)), u"-0.250000");
    // The locale belongs to the whole process, so it is put back for the tests that follow.
    std::setlocale(LC_NUMERIC, saved.c_str());

    Kit_string n;
    n.FromInt(-3);
    EXPECT_EQ(Units(n), u"-3");
    n.FromInt(-3, true);
    // 2^32 - 3 = 4294967293.
    EXPECT_EQ(Units(n), u"4294967293");
}

TEST(KitStringTest, NarrowTextIsUtf8)
{
    // The last character takes four bytes in UTF-8 and becomes two UTF-16 units, which must be
    // joined again on the way back.
    Kit_string s("caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80");
    EXPECT_EQ(Units(s), u"caf\u00E9 \u20AC \U0001F600");
    EXPECT_STREQ(s.c_str(), "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80");

    // A byte that is not UTF-8 is kept, and given back as it was.
    EXPECT_EQ(Units(Kit_string("ab\xFF"
                               "cd")),
              u"ab\xDCFF"
              u"cd");
    // A sequence cut off by the end of the text is kept in the same way: 0xC3 becomes 0xDCC3.
    EXPECT_EQ(Units(Kit_string("ab\xC3")), u"ab\xDCC3");
    EXPECT_STREQ(Kit_string("Pi\xE8"
                            "ce")
                     .c_str(),
                 "Pi\xE8"
                 "ce");

    // A lone surrogate has no narrow form and becomes "_".
    const char16_t lone[] = {u'a', 0xD800, u'b', 0};
    EXPECT_STREQ(Kit_string(lone).c_str(), "a_b");

    // The narrow text is 14 bytes long and needs one more for its terminator, so 16 are enough.
    char buffer[16];
    s.CopyNarrowTo(buffer);
    EXPECT_EQ(std::strlen(buffer), std::strlen(s.c_str()));
}

TEST(KitStringTest, AssignWidensBytesWithSignExtension)
{
    Kit_string s;
    // Unlike the constructor, assign does not decode UTF-8. Each byte becomes one unit with its
    // sign extended, so 0x80 turns into 0xFF80. A count of -1 takes the text up to its terminator.
    s.assign("A\x80\xFF", -1);
    ASSERT_EQ(s.len(), 3);
    EXPECT_EQ(s.at(0), u'A');
    EXPECT_EQ(s.at(1), 0xFF80);
    EXPECT_EQ(s.at(2), 0xFFFF);
    s.assign("abcdef", 2);
    EXPECT_EQ(Units(s), u"ab");
    s.assign(nullptr);
    EXPECT_TRUE(s.IsNull());
}

TEST(KitStringTest, CompareNoCaseHandlesNonAsciiLetters)
{
    struct Case {
        const char16_t* a;
        const char16_t* b;
        int expected;
    };
    // The pair ÿ and Ÿ is U+00FF and U+0178, so folding case by a fixed distance would miss it. In
    // the first row ß is one unit compared with an S, and it sorts higher.
    const Case cases[] = {
        {u"Straße", u"STRASSE", 1},  // no special casing of ß
        {u"éCOLE", u"École", 0},    {u"Ærø", u"ÆRØ", 0},       {u"ŁÓDŹ", u"łódź", 0},
        {u"ΑΘΉΝΑ", u"αθήνα", 0},    {u"москва", u"МОСКВА", 0}, {u"ÿ", u"Ÿ", 0},
        {u"abc", u"ABD", -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Kit_string(c.a).CompareNoCase(Kit_string(c.b)), c.expected)
            << std::string(Kit_string(c.a).c_str());
    }
    // The last argument limits the number of units compared: the first two match without case, and
    // the third sets o against r.
    EXPECT_EQ(Kit_string(u"ÉCOLE").CompareNoCase(Kit_string(u"écrin"), 2), 0);
    EXPECT_EQ(Kit_string(u"ÉCOLE").CompareNoCase(Kit_string(u"écrin"), 3), -1);
    EXPECT_EQ(Kit_string().CompareNoCase(Kit_string("a")), -1);
    EXPECT_EQ(Kit_string("a").CompareNoCase(Kit_string()), 1);
    EXPECT_EQ(Kit_string().CompareNoCase(Kit_string()), 0);
}

TEST(KitStringTest, CompareNBoundsTheComparison)
{
    EXPECT_EQ(Kit_string("abcd").CompareN(Kit_string("abcx"), 3), 0);
    EXPECT_LT(Kit_string("abcd").CompareN(Kit_string("abcx"), 4), 0);
    EXPECT_EQ(Kit_string().CompareN(Kit_string(), 3), 0);
    // The limit does not blur null and empty: null still sorts first.
    EXPECT_EQ(Kit_string().CompareN(Kit_string(""), 3), -1);
    EXPECT_EQ(Kit_string("").CompareN(Kit_string(), 3), 1);
}

TEST(KitStringTest, Editing)
{
    Kit_string s("a.b.c");
    // Two dots are replaced and the result is 1, so it is not a count.
    EXPECT_EQ(s.replace(u'.', u'/'), 1);
    EXPECT_EQ(Units(s), u"a/b/c");
    EXPECT_EQ(s.RemoveChar(u'/'), 0);
    EXPECT_EQ(Units(s), u"abc");
    Kit_string all("aaa");
    all.RemoveChar(u'a');
    // Removing the last unit leaves an empty string, while a null one stays null.
    EXPECT_FALSE(all.IsNull());
    EXPECT_EQ(all.len(), 0);
    Kit_string null;
    null.RemoveChar(u'a');
    EXPECT_TRUE(null.IsNull());
}

TEST(KitStringTest, CheckedAccessThrowsOutOfRange)
{
    Kit_string s("abc");
    EXPECT_EQ(s.CheckedAt(2), u'c');
    // 3 is the length, so the position of the terminator is refused like the indexes further out.
    for (int bad : {3, -1, 1 << 30}) {
        try {
            s.CheckedAt(bad);
            ADD_FAILURE() << "no exception for " << bad;
        } catch (const Kit_Exception& e) {
            EXPECT_EQ(Units(e.GetMessage()), u"Out Of Range");
            EXPECT_GT(e.GetLine(), 0);
        }
    }
    EXPECT_THROW(Kit_string().CheckedAt(0), Kit_Exception);
}

TEST(KitStringTest, CopyToAndConstructEmpty)
{
    char16_t buffer[8] = {u'x', u'x', u'x', u'x'};
    Kit_string("ab").copyTo(buffer);
    // The buffer was full of x, so reading back exactly "ab" shows that the terminator was copied
    // too.
    EXPECT_EQ(std::u16string(buffer), u"ab");
    // A null string writes nothing, not even a terminator, so the old text stays.
    Kit_string().copyTo(buffer);
    EXPECT_EQ(std::u16string(buffer), u"ab");

    // The object is built in caller-owned memory, which must be aligned for it. It is ended by an
    // explicit destructor call, since delete would try to free the array.
    alignas(Kit_string) unsigned char storage[sizeof(Kit_string)];
    Kit_string* s = Kit_string::ConstructEmpty(storage);
    EXPECT_TRUE(s->IsNull());
    s->~Kit_string();
}

}  // namespace
