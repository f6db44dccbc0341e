// Ordinary and compact attribute records: every value type in list and
// single form, the header-length forms, the group trailer and the type
// trailer, and the file-number value.
#include <gtest/gtest.h>

#include "tests/kit/spec/spec_test_helpers.h"

namespace {

using rivu_test::SpecBytes;
using rivu_test::SpecKind;
using rivu_test::SpecStreamWriter;
using spec_test::Bytes;
using spec_test::OneObject;
using spec_test::Opened;

// One attribute record and what it should read as. f1, f2 and f3 are the header bytes: f2 selects
// the value type, and f3 is optional because the shorter header leaves it out. The values callback
// also gets the writer, since names are written through it.
struct ValueCase {
    const char* what;
    std::uint8_t f1;  // 0x20: list
    std::uint8_t f2;
    std::optional<std::uint8_t> f3;
    std::function<void(SpecBytes&, SpecStreamWriter&)> values;
    // In the table 2 goes with a value type that was read, even if it gave no values, 1 with a
    // value marked empty, 3 with type 11 marked empty, and 0 with an unknown type.
    int kind;
    std::vector<int> valueKinds;  // kinds of the value array
    std::vector<int> extraKinds;  // kinds of the extra values
};

TEST(SpecAttributesTest, EveryValueTypeInListAndSingleForm)
{
    using V = std::vector<int>;
    // Short names that keep the expected kinds in the table readable; each stands for one
    // g5r_kValue constant.
    const int I = g5r_kValueInteger, R = g5r_kValueReal, C = g5r_kValueCharacter,
              B = g5r_kValueBoolean, S = g5r_kValueString, N = g5r_kValueObjectNumber,
              U = g5r_kValueUnset, F = g5r_kValueReference;
    // List bytes start with a count, followed in most types by a zero byte and then the elements;
    // a count of zero ends the list at once, as in "empty list". A single value has no count, and
    // a byte 254 in its place marks it empty. Where f3 is 1 the value goes to the extra values and
    // a group count follows it, zero if there are no groups. Booleans go to the extra values as a
    // list or with f3 present, but a single one without f3 reads as a plain integer.
    const ValueCase cases[] = {
        {"real list",
         0x20,
         7,
         {},
         [](SpecBytes& o, SpecStreamWriter&) { o.Int(2).Byte(0).Real(1.5).Real(-1.0); },
         2,
         V{R, R},
         V{}},
        {"real", 0, 7, {}, [](SpecBytes& o, SpecStreamWriter&) { o.Real(1.5); }, 2, V{R}, V{}},
        {"real to the extra values", 0, 7, 1,
         [](SpecBytes& o, SpecStreamWriter&) { o.Real(1.5).Int(0); }, 2, V{}, V{R}},
        {"real marked empty",
         0,
         7,
         {},
         [](SpecBytes& o, SpecStreamWriter&) { o.Byte(254); },
         1,
         V{},
         V{}},
        {"boolean list",
         0x20,
         8,
         {},
         [](SpecBytes& o, SpecStreamWriter&) { o.Int(3).Byte(0).Int(1).Int(0).Int(1); },
         2,
         V{},
         V{B, B, B}},
        {"boolean, header 233", 0, 8, 0, [](SpecBytes& o, SpecStreamWriter&) { o.Int(1); }, 2, V{},
         V{B}},
        {"boolean, header 232",
         0,
         8,
         {},
         [](SpecBytes& o, SpecStreamWriter&) { o.Int(1); },
         2,
         V{I},
         V{}},
        {"character list, integer form",
         0x20,
         10,
         {},
         [](SpecBytes& o, SpecStreamWriter&) { o.Int(2).Byte(0).Int(65).Int(66); },
         2,
         V{C, C},
         V{}},
        {"character list, byte form",
         0x20,
         10,
         {},
         [](SpecBytes& o, SpecStreamWriter&) { o.Int(2).Byte(0).Byte(0x41).Byte(0x42); },
         2,
         V{C, C},
         V{}},
        {"character", 0, 10, {}, [](SpecBytes& o, SpecStreamWriter&) { o.Int(66); }, 2, V{C}, V{}},
        {"character out of range",
         0,
         10,
         {},
         [](SpecBytes& o, SpecStreamWriter&) { o.Int(300); },
         2,
         V{U},
         V{}},
        {"type 11 marked empty",
         0,
         11,
         {},
         [](SpecBytes& o, SpecStreamWriter&) { o.Byte(254); },
         3,
         V{},
         V{}},
        {"string list",
         0x20,
         18,
         {},
         [](SpecBytes& o, SpecStreamWriter& w) {
             // The count is 2, but only the first element has a name. The byte 1 stands in for the
             // second, which is kept as an unset value so that the list still has two entries.
             o.Int(2).Int(0);
             w.Name(o, "a");
             o.Byte(1);
         },
         2,
         V{S, U},
         V{}},
        {"string",
         0,
         18,
         {},
         [](SpecBytes& o, SpecStreamWriter& w) { w.Name(o, "b"); },
         2,
         V{S},
         V{}},
        {"type 23", 0, 23, {}, [](SpecBytes& o, SpecStreamWriter&) { o.Byte(9); }, 2, V{}, V{}},
        {"file-number list",
         0x20,
         24,
         {},
         [](SpecBytes& o, SpecStreamWriter&) {
             // Three elements in three forms: the number 4 alone gives an object number, 254 gives
             // an unset value, and 6 followed by a UUID record gives a reference.
             o.Int(3).Byte(0).Int(4).Byte(254);
             o.Int(6).UuidRecord({rivu_test::MakeSpecUuid(1), 8, std::nullopt, 17});
         },
         2,
         V{N, U, F},
         V{}},
        {"file number", 0, 24, {}, [](SpecBytes& o, SpecStreamWriter&) { o.Int(4); }, 2, V{N}, V{}},
        {"integer list",
         0x20,
         28,
         {},
         [](SpecBytes& o, SpecStreamWriter&) { o.Int(2).Byte(0).Int(7).Int(800); },
         2,
         V{I, I},
         V{}},
        {"integer", 0, 28, {}, [](SpecBytes& o, SpecStreamWriter&) { o.Int(7); }, 2, V{I}, V{}},
        {"integer to the extra values", 0, 28, 1,
         [](SpecBytes& o, SpecStreamWriter&) { o.Int(7).Int(0); }, 2, V{}, V{I}},
        {"string list with skips",
         0x20,
         29,
         {},
         [](SpecBytes& o, SpecStreamWriter& w) {
             // In list form a zero byte follows the name and must be skipped; the single form in
             // the next case is written without it.
             o.Int(1).Byte(0);
             w.Name(o, "c");
             o.Byte(0);
         },
         2,
         V{S},
         V{}},
        {"string with skip, single",
         0,
         29,
         {},
         [](SpecBytes& o, SpecStreamWriter& w) { w.Name(o, "d"); },
         2,
         V{S},
         V{}},
        {"empty list",
         0x20,
         28,
         {},
         [](SpecBytes& o, SpecStreamWriter&) { o.Int(0); },
         2,
         V{},
         V{}},
        {"unknown type",
         0,
         99,
         {},
         [](SpecBytes& o, SpecStreamWriter&) { o.Byte(9); },
         0,
         V{},
         V{}},
        // Group trailer: strings (-2) become values, reals (+3) are stepped over.
        {"group trailer", 0, 28, 1,
         [](SpecBytes& o, SpecStreamWriter& w) {
             // The 5 is the attribute's own value and goes to the extra values. The 2 is the
             // number of groups: -2 announces two strings, g1 and g2, and 3 announces three reals,
             // which leave no trace in either array.
             o.Int(5).Int(2).Int5(-2);
             w.Name(o, "g1");
             w.Name(o, "g2");
             o.Int(3).Real(1.0).Real(2.5).Real(0.0);
         },
         2, V{S, S}, V{I}},
    };
    for (const ValueCase& c : cases) {
        SCOPED_TRACE(c.what);
        SpecStreamWriter w(SpecKind::OSMX, 25, true);
        SpecBytes values = w.NewBytes();
        c.values(values, w);
        const Opened opened = OneObject(w, {w.Attribute("A", 4, c.f1, c.f2, values.Data(), c.f3)});
        ASSERT_EQ(opened.error, 0) << opened.message;
        // The kinds checked below would not show a value that took too few or too many bytes, so
        // the block must also count as read exactly.
        EXPECT_EQ(opened.reader->Stats().blocksExact, 1);
        const g5r_SpecObject* object = opened.reader->GetObject(1);
        ASSERT_NE(object, nullptr);
        ASSERT_EQ(object->attributes.size(), 1u);
        const g5r_SpecAttribute& a = *object->attributes[0];
        EXPECT_EQ(a.name->text, "A");
        EXPECT_EQ(a.number, 4);
        EXPECT_EQ(a.kind, c.kind);
        // The list bit 0x20 of f1 comes back as the lowest bit of the attribute's flags, also for
        // a list with no elements.
        EXPECT_EQ(a.flags & 1, (c.f1 & 0x20) != 0 ? 1 : 0);
        std::vector<int> kinds;
        for (const g5r_SpecValue& v : a.values) {
            kinds.push_back(v.kind);
        }
        // Only the kinds are compared here, and their order matters: the string list must give a
        // string and then an unset value.
        EXPECT_EQ(kinds, c.valueKinds);
        kinds.clear();
        for (const g5r_SpecValue& v : a.extraValues) {
            kinds.push_back(v.kind);
        }
        EXPECT_EQ(kinds, c.extraKinds);
    }
}

TEST(SpecAttributesTest, CharacterListValuesAreRawBytes)
{
    // A 2DPoint's flags: one value, the byte 0x80, which as a compressed
    // integer would be the lead of a 5-byte form and swallow what follows.
    for (const std::vector<std::uint8_t>& stored :
         {std::vector<std::uint8_t>{0x80}, std::vector<std::uint8_t>{0x01, 0x80, 0xff, 0x5a}}) {
        SCOPED_TRACE(stored.size());
        SpecStreamWriter w(SpecKind::OSMX, 27, true);
        SpecBytes values = w.NewBytes();
        values.Int(static_cast<std::int32_t>(stored.size())).Byte(0);
        for (const std::uint8_t b : stored) values.Byte(b);
        // A second attribute follows as a probe. If the reader took 0x80 for the start of a longer
        // integer, it would run into this record, and "Next" would be missing or hold something
        // other than 7.
        SpecBytes after = w.NewBytes();
        after.Int(7);
        const Opened opened = OneObject(w, {w.Attribute("MngFlgs", 1, 0x20, 10, values.Data()),
                                            w.Attribute("Next", 2, 0, 28, after.Data())});
        ASSERT_EQ(opened.error, 0) << opened.message;
        EXPECT_EQ(opened.reader->Stats().blocksExact, 1);
        const g5r_SpecObject* object = opened.reader->GetObject(1);
        ASSERT_NE(object, nullptr);
        ASSERT_EQ(object->attributes.size(), 2u);
        std::vector<std::uint8_t> read;
        for (const g5r_SpecValue& v : object->attributes[0]->values) {
            EXPECT_EQ(v.kind, g5r_kValueCharacter);
            // The mask makes the comparison hold whether a byte such as 0x80 is kept as 128 or as
            // a negative number.
            read.push_back(static_cast<std::uint8_t>(v.integer & 0xFF));
        }
        EXPECT_EQ(read, stored);
        ASSERT_EQ(object->attributes[1]->values.size(), 1u);
        EXPECT_EQ(object->attributes[1]->values[0].integer, 7);
    }
}

TEST(SpecAttributesTest, HeaderLengthSaysHowManyHeaderBytesFollow)
{
    // 232: two header bytes; 233: three; 236: three and three skipped.
    for (const int h : {232, 233, 236}) {
        SCOPED_TRACE(h);
        SpecStreamWriter w(SpecKind::OSMX, 25, true);
        SpecBytes a = w.NewBytes();
        w.Name(a, "A");
        // The record is put together by hand so that the header length h can be set freely. The
        // bytes after it are f1 = 0, a single value, and f2 = 28, an integer.
        a.Int(1).Byte(static_cast<std::uint8_t>(h)).Byte(0).Byte(28);
        if (h >= 233) {
            a.Byte(0);
        }
        // Adds one filler byte for each step of h above 233: none for 232 and 233, three for 236.
        // A reader that did not skip them would meet 0xEE where the value part should begin and
        // would not arrive at 77.
        for (int i = 234; i <= h; ++i) {
            a.Byte(0xEE);
        }
        a.Byte(1).Int(77).Byte(254);
        const Opened opened = OneObject(w, {a.Take()});
        ASSERT_EQ(opened.error, 0) << opened.message;
        EXPECT_EQ(opened.reader->GetObject(1)->attributes[0]->values[0].integer, 77);
        EXPECT_EQ(opened.reader->Stats().blocksExact, 1);
    }
}

TEST(SpecAttributesTest, CatalogLinksHasNoTypeTrailer)
{
    // Both records carry the same type 24 and the same value, so the name is what sets them apart
    // for the reader. If it looked for a type trailer after "catalogLinks", it would eat into the
    // record of "other", and the count of two attributes would not hold.
    SpecStreamWriter w(SpecKind::OSMX, 8, true);
    SpecBytes number = w.NewBytes();
    number.Int(3);
    const Opened opened = OneObject(w, {w.Attribute("catalogLinks", 1, 0, 24, number.Data()),
                                        w.Attribute("other", 2, 0, 24, number.Data())});
    ASSERT_EQ(opened.error, 0) << opened.message;
    EXPECT_EQ(opened.reader->GetObject(1)->attributes.size(), 2u);
}

TEST(SpecAttributesTest, FileNumberWithLinksOnExternalIsOneInteger)
{
    SpecStreamWriter w(SpecKind::OSMX, 25, true);
    // The header words have to be set before OneObject builds the stream. With OmbLinkOnExternal
    // among them, the 6 alone makes a reference; in the table above, which uses the same version
    // without this word, the reference is written with a UUID record after its number.
    w.headerWords = "StrongEarly OmbLinkOnExternal";
    SpecBytes number = w.NewBytes();
    number.Int(6);
    const Opened opened = OneObject(w, {w.Attribute("A", 1, 0, 24, number.Data())});
    ASSERT_EQ(opened.error, 0) << opened.message;
    const g5r_SpecValue& v = opened.reader->GetObject(1)->attributes[0]->values[0];
    // The kind is asserted, not just expected, because the next line follows the reference
    // pointer, which a value of another kind need not have.
    ASSERT_EQ(v.kind, g5r_kValueReference);
    EXPECT_EQ(v.reference->objectNumber, 6);
}

TEST(SpecAttributesTest, CompactAttributes)
{
    // The same three entries are read under both versions, because the version decides how a
    // compact block is split into attributes.
    for (const int version : {12, 25}) {
        SCOPED_TRACE(version);
        SpecStreamWriter w(SpecKind::OSMX, version, true);
        w.objectCount = 1;
        // Each entry is a name, a number and raw bytes. Under version 25, "A" gives three values,
        // the integer 5 and then its two bytes as characters, while "C" gives just its number.
        const Bytes block =
            w.CompactBlock("C", "T", 1, {{"A", 5, {1, 2}}, {"B", -1, {}}, {"C", 9, {}}});
        SpecBytes none = w.NewBytes();
        none.Int(0);
        const Opened opened = spec_test::Open(w.Build({block}, {{0}}, {none.Data()}));
        ASSERT_EQ(opened.error, 0) << opened.message;
        const auto& attributes = opened.reader->GetObject(1)->attributes;
        if (version > 12) {
            // "B" has no number and no bytes: no attribute.
            ASSERT_EQ(attributes.size(), 2u);
            EXPECT_EQ(attributes[0]->name->text, "A");
            ASSERT_EQ(attributes[0]->ValueCount(), 3);
            EXPECT_EQ(attributes[0]->values[0].integer, 5);
            EXPECT_EQ(attributes[0]->values[2].kind, g5r_kValueCharacter);
            EXPECT_EQ(attributes[1]->ValueCount(), 1);
        } else {
            // Version 12 does not make an attribute for each entry: the block gives one attribute,
            // and that holds two values.
            ASSERT_EQ(attributes.size(), 1u);
            EXPECT_EQ(attributes[0]->ValueCount(), 2);
        }
    }
}

TEST(SpecAttributesTest, CompactAttributeThatConsumesNothingEndsTheBlock)
{
    SpecStreamWriter w(SpecKind::OSMX, 12, true);
    w.objectCount = 1;
    SpecBytes block = w.NewBytes();
    // The block is written byte by byte because it has to hold something that does not read as an
    // attribute. Everything up to the block id is well formed, so the object can still be
    // registered under id 1.
    block.Byte(8);
    w.Name(block, "C");
    w.Name(block, "T");
    block.Int(0).Int(5);
    w.BlockId(block, 1);
    block.Byte(254).Byte(0x10).Byte(254);  // 0x10 starts no integer
    SpecBytes none = w.NewBytes();
    none.Int(0);
    const Opened opened = spec_test::Open(w.Build({block.Take()}, {}, {none.Data()}));
    // A block that fails to read does not fail the opening. The error stays with the block and
    // shows up as a single BlockReadError among the diagnostics, so a caller that checks only the
    // error code will not notice it.
    ASSERT_EQ(opened.error, 0) << opened.message;
    // The object keeps its id, without the attribute that did not read.
    ASSERT_NE(opened.reader->GetObject(1), nullptr);
    EXPECT_TRUE(opened.reader->GetObject(1)->attributes.empty());
    EXPECT_EQ(opened.reader->Diagnostics().Count(g5r_SpecDiagKind::BlockReadError), 1);
}

}  // namespace
