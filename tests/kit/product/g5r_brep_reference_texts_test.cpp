// Reference texts resolved against a small part built in memory: three
// faces of one shell around a corner (each pair sharing an edge, each edge
// two vertices with their points), a fourth face in a shell of its own, and
// the Corresp naming records that name them.
#include "kit/product/g5r_brep_reference_texts.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "kit/spec/g5r_corresp_reader.h"
#include "kit/spec/g5r_spec_link_state.h"
#include "tests/kit/product/corresp_naming_records.h"
#include "tests/kit/spec/fake_cgm_table.h"

namespace {

constexpr std::int32_t kA = 10;  // the feature of the named faces
constexpr std::int32_t kB = 11;  // a feature whose geometry is a body

// Faces, their loops, edges, vertices and points.
constexpr std::int32_t kTop = 1001, kSide = 1002, kBack = 1003, kLone = 1004;
constexpr std::int32_t kE12 = 2001, kE13 = 2002, kE23 = 2003, kE4 = 2004;
constexpr std::int32_t kV1 = 3001, kV2 = 3002, kV3 = 3003, kV4 = 3004;
constexpr std::int32_t kP1 = 4001, kP2 = 4002, kP3 = 4003, kP4 = 4004;
constexpr std::int32_t kBody = 6000;

std::string Narrow(const std::u16string& text) { return std::string(text.begin(), text.end()); }

// Bytes as letter pairs.
std::u16string Letters(const std::vector<std::uint8_t>& bytes)
{
    std::u16string out;
    for (const std::uint8_t b : bytes) {
        out += static_cast<char16_t>('A' + (b >> 4));
        out += static_cast<char16_t>('A' + (b & 15));
    }
    return out;
}
std::u16string Group(std::uint32_t value)
{
    return Letters({static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8),
                    static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 24)});
}
// One generic-name record: an unused group, the element id, the length and,
// past a length of 4, a skipped group and the element's text.
std::u16string Record(std::uint32_t id, const std::string& text, std::int32_t length = -1)
{
    const auto l = static_cast<std::uint32_t>(length >= 0 ? length : 4 + text.size());
    std::u16string out = Group(0) + Group(id) + Group(l);
    if (l > 4) out += Group(0) + Letters(std::vector<std::uint8_t>(text.begin(), text.end()));
    return out;
}
const std::u16string kMarker = u"EFGCHCFA";

class BrepReferenceTextsTest : public ::testing::Test {
protected:
    spec_test::FakeCgmTable table;

    void SetUp() override
    {
        g5r_spec_link_state().reset();
        g5r_spec_link_state().corresp = std::make_unique<g5r_CorrespReader>();
        reader = g5r_spec_link_state().corresp.get();
        Feature(1, kA, {10, 11, 12, 13, 14, 15});
        Name(10, 1, u"Top", kTop);
        Name(11, 1, u"Side", kSide);
        Name(12, 1, u"Back", kBack);
        Name(13, 1, u"Lone", kLone);
        Name(14, 1, u"Dup", kSide);
        Name(15, 1, u"Dup", kLone);
        Feature(2, kB, {}, {kBody});
        reader->LinkParents();

        // The corner V1: Top/Side share E12, Top/Back E13, Side/Back E23.
        table.Add(5000, 520, {kTop, kSide, kBack}).Add(5001, 520, {kLone});
        table.Add(kTop, g5r_kCgmFace, {1101}).Add(1101, g5r_kCgmLoop, {kE12, kE13});
        table.Add(kSide, g5r_kCgmFace, {1102}).Add(1102, g5r_kCgmLoop, {kE12, kE23});
        // The loop is not the face's first child.
        table.Add(kBack, g5r_kCgmFace, {7000, 1103}).Add(7000, 200);
        table.Add(1103, g5r_kCgmLoop, {kE13, kE23});
        // No loop: the edges come from the last child.
        table.Add(kLone, g5r_kCgmFace, {7001, 1104}).Add(7001, 200).Add(1104, 530, {kE4});
        table.Add(kE12, g5r_kCgmEdge, {kV1, kV2}).Add(kE13, g5r_kCgmEdge, {kV1, kV3});
        table.Add(kE23, g5r_kCgmEdge, {kV1, kV4}).Add(kE4, g5r_kCgmEdge, {});
        table.Add(kV1, g5r_kCgmVertex, {kP1}).Add(kV2, g5r_kCgmVertex, {kP2});
        table.Add(kV3, g5r_kCgmVertex, {kP3}).Add(kV4, g5r_kCgmVertex, {kP4});
        table.Add(kP1, 13).Add(kP2, 13).Add(kP3, 13).Add(kP4, 13);
        // The feature's body reaches the Top face through single children.
        table.Add(kBody, g5r_kCgmBody, {6001}).Add(6001, 525, {kTop});
        g5r_cgm_table_set(&table);
    }
    void TearDown() override
    {
        g5r_cgm_table_set(nullptr);
        g5r_spec_link_state().reset();
    }

    void Feature(std::int32_t block, std::int32_t specId, std::vector<std::int32_t> keys,
                 std::vector<std::int32_t> geometry = {})
    {
        product_test::AddFeatureRecord(*reader, block, specId, std::move(keys), std::move(geometry));
    }
    void Name(std::int32_t key, std::int32_t feature, const std::u16string& name, std::int32_t cell)
    {
        product_test::AddNamingRecord(*reader, key, feature, name, {}, {cell});
    }

    g5r_CorrespReader* reader = nullptr;
};

TEST_F(BrepReferenceTextsTest, ReferenceFormsNameTheirCellsAndKind)
{
    // The face groups of vertex and edge references: four tokens, a face.
    const std::u16string top = u"a.b.c.d.(E,A,Top).";
    const std::u16string side = u"a.b.c.d.(E,A,Side).";
    const std::u16string lone = u"a.b.c.d.(E,A,Lone).";
    // A bare name: letters 2-9 are the feature's spec id.
    const std::u16string bare = u"XX" + Group(kB);
    struct Case {
        const char* what;
        std::u16string text;
        std::int32_t kindBefore;
        g5r_IdList cells;
        std::int32_t kindAfter;
    };
    const std::vector<Case> cases = {
        {"face", u"10 Face1.S.0.(E,A,Top).", 0, {kTop}, 4},
        {"face, typed already", u"10 Face1.B.0.(E,A,Top).", 5, {kTop}, 5},
        {"face, kind 12 untyped", u"10 Face1.B.0.(E,A,Top).", 12, {kTop}, 4},
        {"face named in letters",
         u"10 Face1.S.0." + kMarker + u"EF" + Record(0xA, "Top") + u".", 0, {kTop}, 4},
        {"restricted to the neighbours of Top", u"10 F.S.0.(E,A,Dup).(E,A,Top)", 0, {kSide}, 4},
        {"neighbours that name no cell", u"10 F.S.0.(E,A,Dup).(E,A,Nope)", 0, {}, 4},
        {"no neighbour group: both", u"10 F.S.0.(E,A,Dup).", 0, {kSide, kLone}, 4},
        {"axis cell token", u"10 RSurA12.S.0.(E,A,Top).", 0, {kTop}, 7},
        {"axis cell token on a wire", u"10 RSurA12.W.0.(E,A,Top).", 0, {kTop}, 9},
        {"point cell token", u"10 X3.S.0.(E,A,Top).", 0, {kTop}, 8},
        // Another feature's wire location stands for the feature's geometry.
        {"wire", u"11 Wire.W.0.(E,A,Top).", 4, {kBody}, 9},
        // Two faces sharing one edge: both ends of it, as points.
        {"vertex", u"10 V.V." + top + side + u"0.", 0, {kP1, kP2}, 6},
        {"vertex of three faces", u"10 V.V." + top + side + u"a.b.c.d.(E,A,Back).0.", 0, {kP1},
         6},
        {"vertex, typed: the points make it 6", u"10 V.V." + top + side, 4, {kP1, kP2}, 6},
        {"vertex of one face", u"10 V.V." + top + u"0.", 0, {}, 6},
        {"vertex of faces without a common edge", u"10 V.V." + top + lone, 3, {}, 6},
        {"edge", u"10 E.I." + top + side + u"0.", 0, {kE12}, 5},
        {"edge of faces without a common edge", u"10 E.I." + top + lone, 0, {}, 5},
        {"edge of a face not found", u"10 E.I." + top + u"a.b.c.d.(E,A,Nope).", 0, {}, 5},
        {"bare name", bare, 0, {kTop}, 4},
        {"bare name without feature", u"XX" + Group(99), 7, {}, 4},
        {"bare solid name", u"CATSolFsu" + bare, 7, {}, 7},
        {"empty", u"", 3, {}, 3},
        {"no blank", u"Face1.S.0.(E,A,Top).", 0, {}, 0},
        {"no dot after the cell", u"10 Face1", 0, {}, 4},  // a bare name: no feature 0
        {"no dot after the letter", u"10 Face1.S", 0, {}, 0},
        {"unknown letter", u"10 Face1.Q.0.(E,A,Top).", 0, {}, 0},
        {"location without its dot", u"10 Face1.S.0.(E,A,Top)", 0, {}, 4},
        {"unbalanced location", u"10 Face1.S.0.((E,A,Top.", 0, {}, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::int32_t kind = c.kindBefore;
        EXPECT_EQ(g5r_resolve_reference_name(c.text, kind), c.cells);
        EXPECT_EQ(kind, c.kindAfter);
    }
    // The same through the kit's text type.
    std::int32_t kind = 0;
    EXPECT_EQ(g5r_resolve_reference_name(Kit_string(u"10 Face1.S.0.(E,A,Top)."), kind),
              (g5r_IdList{kTop}));
    EXPECT_EQ(g5r_resolve_reference_name(Kit_string(), kind), g5r_IdList{});
}

TEST_F(BrepReferenceTextsTest, HostileTextsNameNothing)
{
    std::int32_t kind = 0;
    // Over-long: refused whole, kind untouched.
    std::u16string longText = u"10 Face1.S.0.(E,A,Top).";
    longText.append(g5r_kReferenceTextMaxLength, u'x');
    EXPECT_TRUE(g5r_resolve_reference_name(longText, kind).empty());
    EXPECT_EQ(kind, 0);
    // Thousands of face groups: read up to the limit, then the walk ends.
    std::u16string many = u"10 V.V.";
    for (int i = 0; i < 3000; ++i) many += u"a.b.c.d.(E,A,Top).";
    EXPECT_TRUE(g5r_resolve_reference_name(many, kind).empty());
    EXPECT_EQ(g5r_resolve_face_groups(kA, many.substr(7)).size(), g5r_kReferenceMaxFaceGroups);
    // Deep parentheses and stray separators.
    std::u16string deep = u"10 F.S.0.";
    deep.append(2000, u'(');
    deep += u"E,A,Top";
    deep.append(2000, u')');
    deep += u".";
    EXPECT_TRUE(g5r_resolve_reference_name(deep, kind).empty());
    for (const char16_t* text : {u" ", u"..", u" ...", u"-5 ....", u"10 .V.....", u"10 F.S...(."}) {
        SCOPED_TRACE(Narrow(text));
        EXPECT_TRUE(g5r_resolve_reference_name(std::u16string(text), kind).empty());
    }
    // A loop in the object table ends the descent from a feature's body.
    table.Add(kBody, g5r_kCgmBody, {6001}).Add(6001, 525, {kBody});
    EXPECT_EQ(g5r_resolve_feature_name(u"XX" + Group(kB)).size(), 1u);
}

TEST_F(BrepReferenceTextsTest, FaceGroupsEndAtTheirLastCompleteGroup)
{
    struct Case {
        std::u16string text;
        std::vector<g5r_IdList> groups;
    };
    const std::vector<Case> cases = {
        {u"", {}},
        {u"no dot at all", {}},
        {u"0.", {}},
        {u"a.b.c.d.(E,A,Top).0.", {{kTop}}},
        {u"a.b.c.d.(E,A,Top).a.b.c.d.(E,A,Dup)", {{kTop}}},
        {u"a.b.c.d.(E,A,Nope).a.b.c.d.(E,A,Dup).", {{}, {kSide, kLone}}},
        {u"a.b.c.(E,A,Top).", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Narrow(c.text));
        EXPECT_EQ(g5r_resolve_face_groups(kA, c.text), c.groups);
    }
    EXPECT_EQ(g5r_resolve_vertex_faces(kA, u"a.b.c.d.(E,A,Dup).a.b.c.d.(E,A,Side)."),
              (g5r_IdList{kSide, kLone}));
}

TEST_F(BrepReferenceTextsTest, TopologyWalks)
{
    EXPECT_EQ(g5r_cgm_sub_cells(kTop), (g5r_IdList{kE12, kE13}));
    EXPECT_EQ(g5r_cgm_sub_cells(kBack), (g5r_IdList{kE13, kE23}));
    EXPECT_EQ(g5r_cgm_sub_cells(kLone), (g5r_IdList{kE4}));
    EXPECT_EQ(g5r_cgm_sub_cells(kE23), (g5r_IdList{kV1, kV4}));
    EXPECT_TRUE(g5r_cgm_sub_cells(kV1).empty());
    EXPECT_TRUE(g5r_cgm_sub_cells(-1).empty());
    EXPECT_TRUE(g5r_cgm_sub_cells(424242).empty());

    EXPECT_EQ(g5r_cgm_parents_of(kE12), (g5r_IdList{1101, 1102}));
    EXPECT_TRUE(g5r_cgm_parents_of(5000).empty());
    EXPECT_EQ(g5r_cgm_descend_to_cell(kBody), (g5r_IdList{kTop}));
    EXPECT_EQ(g5r_cgm_descend_to_cell(5000), (g5r_IdList{5000}));  // three children

    std::int32_t kind = 4;
    EXPECT_EQ(g5r_cells_vertices_to_points({kV3, kV1}, kind), (g5r_IdList{kP3, kP1}));
    EXPECT_EQ(kind, 6);
    kind = 4;
    EXPECT_EQ(g5r_cells_vertices_to_points({kV1, kE12}, kind), (g5r_IdList{kV1, kE12}));
    EXPECT_EQ(kind, 4);

    // Without an object table nothing has topology.
    g5r_cgm_table_set(nullptr);
    EXPECT_TRUE(g5r_cgm_sub_cells(kTop).empty());
    EXPECT_TRUE(g5r_cgm_parents_of(kE12).empty());
    kind = 0;
    EXPECT_TRUE(g5r_resolve_reference_name(std::u16string(u"10 E.I.a.b.c.d.(E,A,Top)."), kind).empty());
}

TEST(BrepNameDecoding, GenericNamesDecodeToLocations)
{
    const std::u16string pad = Record(0x1A, "Pad");
    struct Case {
        const char* what;
        std::u16string name;
        std::u16string decoded;
    };
    const std::vector<Case> cases = {
        {"one record between texts", u"ab" + kMarker + u"EF" + pad + u"cd", u"ab(E,1A,Pad)cd"},
        {"no marker", u"abEF" + pad, u""},
        {"marker without a record", u"ab" + kMarker + u"xy", u"ab"},
        {"a remainder too short for a record", kMarker + u"EF" + std::u16string(23, u'B'),
         std::u16string(23, u'B')},
        {"two records", kMarker + u"EF" + pad + u"EF" + Record(0x2C, "Fillet"),
         u"(E,1A,Pad)(E,2C,Fillet)"},
        // A first record without text stays open around the next ones.
        {"an open first record", kMarker + u"EF" + Record(5, "", 4) + u"EF" + pad,
         u"(E,5(E,1A,Pad))"},
        {"a text led by 0 stays open", kMarker + u"EF" + Record(7, "0x") + u"EF" + pad,
         u"(E,7,0x(E,1A,Pad))"},
        // Byte 0 gives no character; a record after the first starting
        // with a digit ends the records.
        {"a zero byte", kMarker + u"EF" + Record(1, std::string("a\0b", 3)), u"(E,1,ab)"},
        {"a digit ends the records", kMarker + u"EF" + pad + u"EF9" + pad,
         u"(E,1A,Pad)9" + pad},
        // A length past the text: the pairs that are there.
        {"a length past the text", kMarker + u"EF" + Group(0) + Group(3) + Group(1000) +
                                       Group(0) + Letters({'x', 'y'}) + u"Z",
         u"(E,3,xy)"},
        // The header's pair at 16 makes the name a sub-element.
        {"a sub-element", kMarker + std::u16string(16, u'A') + u"AB" + u"EF" + pad,
         u"(S(E,1A,Pad))"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Narrow(g5r_parse_brep_name(c.name)), Narrow(c.decoded));
    }
    EXPECT_EQ(Narrow(g5r_parse_brep_name_path(u"0.x." + kMarker + u"EF" + pad + u".tail")),
              "0.x.(E,1A,Pad).tail");

    struct Hex {
        std::u16string letters;
        const char* hex;
    };
    for (const Hex& h : std::vector<Hex>{{u"AAAAAAAA", "0"},
                                         {Group(0x1A), "1A"},
                                         {Group(0xDEADBEEF), "DEADBEEF"},
                                         {Group(0x10000), "10000"}}) {
        EXPECT_EQ(Narrow(g5r_brep_letters_to_hex(h.letters)), h.hex);
    }
    struct Letter {
        const char16_t* text;
        char16_t letter;
    };
    for (const Letter& l : std::vector<Letter>{
             {u"F12", u'F'}, {u"Edge.V3", u'V'}, {u"123", u'1'}, {u"", u'0'}, {u"RSurA", u'A'}}) {
        EXPECT_EQ(g5r_name_kind_letter(l.text), l.letter) << Narrow(l.text);
    }
}

}  // namespace
