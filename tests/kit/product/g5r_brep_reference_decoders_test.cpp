// Letter-encoded tails of connector pointings: pairs, integers, the
// geometry and document-root forms, and the pointing path that picks one.
// Every expected text is worked out by hand from the letters (a pair is
// 16 x (first - 'A') + (second - 'A')).
#include "kit/product/g5r_brep_reference_decoders.h"

#include <gtest/gtest.h>

#include <string>

#include "kit/base/kit_string.h"
#include "kit/product/g5r_node_connector_ids.h"

namespace {

std::string Narrow(const std::u16string& text)
{
    std::string out;
    for (const char16_t c : text) out += c < 0x80 ? static_cast<char>(c) : '?';
    return out;
}

std::u16string Wide(const std::string& text) { return std::u16string(text.begin(), text.end()); }

const char* const kGeometryLead = "CtorToProd:Product!ProdToRep:Shape 1!RepToShape:Shape!Geometry:";
const char* const kDocRootLead =
    "CtorToProd:Product!ProdToRep:Shape 1!RepToShape:Shape!default:DocRoot!";

TEST(LetterPairs, CharactersAndIntegers)
{
    EXPECT_EQ(g5r_brep_decode_pair(u"EBxx"), u"A");  // 0x41
    EXPECT_EQ(g5r_brep_decode_pair(u"CO"), u".");    // 0x2E
    EXPECT_EQ(g5r_brep_decode_pair(u"AA"), u"");     // byte 0 gives no character
    EXPECT_EQ(g5r_brep_decode_pair(u"E"), u"");      // no full pair
    EXPECT_EQ(g5r_brep_decode_pair(u""), u"");
    EXPECT_EQ(g5r_brep_decode_pair(u"PP"), std::u16string(1, char16_t{0xFF}));
    // Letters past "P" are not refused: 16 x 16 + 0 wraps to 0.
    EXPECT_EQ(g5r_brep_decode_pair(u"QA"), u"");
    EXPECT_EQ(g5r_brep_decode_pair_quiet(u"EB"), u"A");

    struct Case {
        const char* letters;
        int count;
        const char* text;
    };
    const Case cases[] = {
        {"HP", 1, "127 "},
        {"IA", 1, "-128 "},
        {"PP", 1, "-1 "},
        {"AA", 1, "0 "},
        {"BAAAAAAA", 4, "16 "},
        {"PPPPPPPP", 4, "-1 "},
        {"AAAAAAIA", 4, "-2147483648 "},  // top byte 0x80
        {"EBECEDEE", 4, "1145258561 "},   // bytes 41 42 43 44, little-endian
        {"BA", 4, "16 "},
        {"", 1, "0 "},  // missing pairs are 0
        {"BAAAAAAA", 2, ""},
        {"BA", 0, ""},  // only 1 and 4 are sizes
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.letters);
        EXPECT_EQ(Narrow(g5r_brep_decode_letter_int(Wide(c.letters), c.count)), c.text);
    }
}

TEST(LetterPairs, HexDigits)
{
    const std::pair<int, const char*> digits[] = {{0, "0"},  {9, "9"}, {10, "A"},
                                                  {15, "F"}, {16, ""}, {-3, "-3"}};
    for (const auto& [value, text] : digits) EXPECT_EQ(Narrow(g5r_hex_digit_text(value)), text);
}

TEST(GeometryReference, NumberThenText)
{
    struct Case {
        const char* letters;
        const char* text;
    };
    const Case cases[] = {
        // 0xDC = 220, then "Z1" (FK = 0x5A, DB = 0x31).
        {"NMAAAAAAFKDB", "220 Z1"},
        // Ten letters are kept as they stand.
        {"NMAAAAAAFK", "NMAAAAAAFK"},
        // Nine letters: the number and its blank, the lone letter dropped.
        {"NMAAAAAAF", "220 "},
        {"NMAAAAAA", ""},
        {"", ""},
        // A zero pair adds nothing; an incomplete last pair neither.
        {"PPPPPPPPAAFKDBD", "-1 Z1"},
        // Taken whole from a saved assembly.
        {"JBAAAAAAFKDBDAEHDEDFDCDFDAECDBDBCOFDCODJCODCCIEFCMDEDACMDBCJDACO",
         "145 Z10G45250B11.S.9.2(E,40,1)0."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.letters);
        EXPECT_EQ(Narrow(g5r_decode_geometry_reference(Wide(c.letters))), c.text);
    }
}

TEST(DocRootReference, TagsAndIntegers)
{
    // Byte 0x20, four unused bytes, then the tag.
    const std::string head = "CAPPPPPPPP";
    // "CATSol" + "Fsu": C=ED A=EB T=FE S=FD o=GP l=GM, F=EG s=HD u=HF.
    const std::string catSol = "EDEBFEFDGPGM";
    // "Vertex": V=FG e=GF r=HC t=HE e=GF x=HI; "$" is CE.
    const std::string vertex = "FGGFHCHEGFHI";
    // An integer after "$": its letter group written as characters, each
    // two letters again (5 is the group "AFAAAAAA": A=EB, F=EG).
    const std::string five = "EBEGEBEBEBEBEBEB";
    const std::string zero = "EBEBEBEBEBEBEBEB";
    const std::string three = "EBEEEBEBEBEBEBEB";
    struct Case {
        const char* what;
        std::string letters;
        const char* text;
    };
    const Case cases[] = {
        {"nothing after the unused bytes", head, "32 "},
        {"a short text", "CA", "32 "},
        {"no letters", "", "0 "},
        {"solid tag, its three characters and one integer per group",
         head + catSol + "EGHDHF" + "BAAAAAAA" + "PPPPPPPP" + "BAB", "32 CATSolFsu 16 -1 "},
        {"solid tag cut short", head + catSol + "EG", "32 CATSolF "},
        // Integers up to the end of the letters.
        {"integers after a dollar", head + vertex + "CE" + five + zero + five, "32 Vertex$5 0 5 "},
        // The third integer 3 makes eleven integers; the characters after
        // them are text again ("ab": GB GC).
        {"a third integer that asks for more",
         head + vertex + "CE" + five + five + three + five + five + five + five + five + five +
             five + zero + "GBGC",
         "32 Vertex$5 5 3 5 5 5 5 5 5 5 0 ab"},
        // An integer cut by the end counts with its missing bytes 0.
        {"a cut integer", head + vertex + "CE" + "EBEG", "32 Vertex$5 "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Narrow(g5r_decode_docroot_reference(Wide(c.letters))), c.text);
    }
}

TEST(ConnectorPointingPath, FormsByTheirLead)
{
    const std::string geometry = kGeometryLead;
    const std::string docRoot = kDocRootLead;
    struct Case {
        std::string path;
        const char* tail;
    };
    const Case cases[] = {
        {geometry + "NMAAAAAAFKDB!", "220 Z1"},
        // Cut before the last "!"; the letters are those after the last ":".
        {geometry + "NMAAAAAAFKDB!x:y!", ""},
        {docRoot + "CAPPPPPPPPEDEBFEFDGPGMEGHDHFBAAAAAAA!", "32 CATSolFsu 16 "},
        // Without the closing "!" the cut takes the lead apart.
        {geometry + "NMAAAAAAFKDB", ""},
        {"Top/Bolt.1/!Face.1", ""},
        {"Brp:(Pad.1;1)", ""},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(g5r_parse_connector_path(Kit_string(c.path.c_str())).Utf8(), c.tail);
    }

    // Publications keep the letters encoded, only the lead taken off.
    const Case letters[] = {
        {geometry + "AAKA", "AAKA"},
        {docRoot + "BBCC!", "BBCC!"},
        {"Brp:(Pad.1;1)", "Brp:(Pad.1;1)"},
        {"", ""},
    };
    for (const Case& c : letters) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(g5r_connector_path_shape_letters(Kit_string(c.path.c_str())).Utf8(), c.tail);
    }
}

}  // namespace
