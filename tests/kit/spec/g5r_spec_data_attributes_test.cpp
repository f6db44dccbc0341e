// Data attributes: each building block on hand-written bytes, the external
// forms, and every class of the layout table read back from the test writer
// (which follows the same table) in several stream forms.
#include <gtest/gtest.h>

#include <cstring>

#include "kit/spec/g5r_spec_data_layouts.h"
#include "tests/kit/spec/spec_test_helpers.h"

namespace {

using rivu_test::SpecBytes;
using rivu_test::SpecKind;
using rivu_test::SpecStreamWriter;
using spec_test::Bytes;
using spec_test::Opened;
using spec_test::RawReader;

// The kinds of the values nested in an entry (empty for a plain entry).
std::vector<int> NestedKinds(const g5r_SpecValue& entry)
{
    std::vector<int> kinds;
    if (entry.kind == g5r_kValueNested && entry.nested) {
        for (const g5r_SpecValue& v : entry.nested->values) {
            kinds.push_back(v.kind);
        }
    }
    return kinds;
}

struct BlockCase {
    const char* program;
    Bytes bytes;  // little-endian OSMX stream of version 25 without StrongEarly
    int entryKind;
    std::vector<int> nested;
    int references;  // references added to the owning object
};

TEST(SpecDataAttributesTest, EachBuildingBlockOnHandWrittenBytes)
{
    const int I = g5r_kValueInteger, R = g5r_kValueReal, B = g5r_kValueBoolean,
              S = g5r_kValueString, N = g5r_kValueObjectNumber, F = g5r_kValueReference,
              E = g5r_kValueEmpty, U = g5r_kValueUnset, X = g5r_kValueNested;
    std::vector<std::uint8_t> ref(1, 246);  // short reference: tag, 16 bytes, object number 3
    ref.resize(17, 0x11);
    ref.push_back(132);
    const auto with = [&](Bytes head, std::initializer_list<Bytes> rest) {
        for (const Bytes& part : rest) {
            head.insert(head.end(), part.begin(), part.end());
        }
        return head;
    };
    const BlockCase cases[] = {
        {"I", {131, 134, 135}, X, {I, I}, 0},
        {"I", {129}, E, {}, 0},  // count 0: empty
        {"R", {131, 231, 233}, X, {R, R}, 0},
        {"B", {131, 130, 129}, X, {B, B}, 0},
        {"S", {131, 52, 1}, X, {S, U}, 0},  // the second string does not resolve
        {"Z", {131, 1, 2}, U, {}, 0},
        {"V", {131, 231, 232}, U, {}, 0},
        {"L", {130, 135, 136, 137}, X, {I, I, I}, 0},
        // Each item: an integer, a tag (231: one byte; 229: a length and
        // bytes), and an integer (5-byte or short).
        {"T", {131, 133, 231, 7, 128, 1, 2, 3, 4, 134, 229, 1, 0, 0, 0, 9, 129}, X, {I, I}, 0},
        {"O", with({131, 140}, {ref, {129}, {254}, {129}}), X, {N, E}, 0},
        {"X", with({131, 141}, {ref, {254}}), X, {F, E}, 0},
        {"X*", with({130, 141}, {ref, {129}}), X, {F}, 0},
        {"Y", with({130, 142}, {ref, {129}}), X, {F}, 0},
        {"P", with({130, 150}, {ref}), X, {I}, 1},
        {"P+", with({130, 150}, {ref, {0}}), X, {I}, 1},
        {"P*", with({130, 150}, {ref, {129}}), X, {I}, 1},
        {"Q", with({130, 150}, {ref, {129}}), X, {I}, 0},
        {"N0", {0, 131, 231, 232, 0}, X, {R, R}, 0},
        {"N0", {0, 129}, E, {}, 0},  // count 0: nothing after it
        {"N1", {131, 135, 136, 0}, X, {I, I}, 0},
        {"N2", {130, 130, 0, 129, 0}, X, {B}, 0},
        {"N3", {130, 52, 0}, X, {S}, 0},
        {"N4", with({0, 130, 140}, {ref, {129}, {0}}), X, {I}, 1},
        {"N6", with({0, 131, 129}, {ref, {140}, ref}), X, {U, I}, 0},
        {"N8", {130, 130, 131, 132}, X, {I, I, I}, 0},
        {"N10", {0, 131, 9, 9}, U, {}, 0},
    };
    for (const BlockCase& c : cases) {
        SCOPED_TRACE(c.program);
        Bytes bytes = {4, 'T', 'x', 't'};  // string 52 = "Txt" (a new short string)
        bytes.insert(bytes.end(), c.bytes.begin(), c.bytes.end());
        bytes.push_back(0x5A);
        RawReader raw(bytes, 4, 25);
        raw->PrepareObjectTables();
        ASSERT_EQ(raw->ReadStringIndex(), 52);
        const g5r_DataLayout layout{0, 77, 1, -1, c.program, 0};
        g5r_SpecAttribute attribute;
        g5r_SpecObject owner;
        try {
            raw->ReadLayout(layout, attribute, owner);
        } catch (const Pcatiav5r::Binary::g5r_ReadError& error) {
            ADD_FAILURE() << error.what();
            continue;
        }
        EXPECT_EQ(raw->Cursor().PeekByte(), 0x5A);  // every byte of the block read
        EXPECT_EQ(attribute.kind, 77);
        ASSERT_GE(attribute.ValueCount(), 1);
        EXPECT_EQ(attribute.values[0].kind, c.entryKind);
        EXPECT_EQ(NestedKinds(attribute.values[0]), c.nested);
        EXPECT_EQ(static_cast<int>(owner.references.size()), c.references);
    }
}

// A shape of a framed stream as CATIA writes it (the bytes of a real R21
// drawing's "EarlyGenShape", its reals shortened to two): the I, R and Z
// blocks, then 4 bytes, and the next attribute starts after them.
TEST(SpecDataAttributesTest, EarlyShapeReadsItsBytesAfterTheZBlock)
{
    Bytes bytes = {4, 'T', 'x', 't'};
    const Bytes shape = {131, 130, 143,     // I: 1, 14
                         131, 232, 231,     // R: 0.0, 1.0
                         129,               // Z: none
                         129, 129, 129, 6,  // kept after the Z block
                         0x5A};
    bytes.insert(bytes.end(), shape.begin(), shape.end());
    RawReader raw(bytes, 4, 25);
    raw->PrepareObjectTables();
    ASSERT_EQ(raw->ReadStringIndex(), 52);
    const g5r_DataLayout* layout = g5r_data_layout_for(g5r_spec_type_of_name("CATEarlyShapeData"));
    ASSERT_NE(layout, nullptr);
    g5r_SpecAttribute attribute;
    g5r_SpecObject owner;
    raw->ReadLayout(*layout, attribute, owner);
    EXPECT_EQ(raw->Cursor().PeekByte(), 0x5A);
    ASSERT_EQ(attribute.ValueCount(), 3);
    EXPECT_EQ(NestedKinds(attribute.values[0]),
              (std::vector<int>{g5r_kValueInteger, g5r_kValueInteger}));
    EXPECT_EQ(NestedKinds(attribute.values[1]), (std::vector<int>{g5r_kValueReal, g5r_kValueReal}));
}

// The dimension data of a drawing (CATGenDimEarlyData) as an R20 drawing
// writes it: two integer lists with 3 bytes between, tagged items whose
// blocks CATIA sizes by a length and which end with an integer (a 5-byte
// one, then a short one), a byte, and an empty Z block. Read with a byte
// at each item's end, the second item's tag is taken for the Z count.
TEST(SpecDataAttributesTest, DimensionDataTaggedItemsEndWithAnInteger)
{
    SpecBytes out(true);
    out.Byte(4).Text("Txt");                          // string 52, as above
    out.Int(2).Int(127).Int(1).Byte(129).Byte(129).Byte(129);  // I: 127, 1; 3 bytes
    out.Int(1).Int(1);                                // I: 1
    out.Int(2);                                       // T: two items
    out.Int(9).Byte(229).U32(6).Bytes({0x11, 3, 0, 0, 0, 8}).Int5(0x7f127bdd);
    out.Int(10).Byte(229).U32(6).Bytes({0x11, 3, 0, 0, 0, 15}).Int(0);
    out.Byte(0x62).Int(0);                            // a byte; Z: none
    out.Byte(0x5A);
    RawReader raw(out.Take(), 4, 21);
    raw->PrepareObjectTables();
    ASSERT_EQ(raw->ReadStringIndex(), 52);
    const g5r_DataLayout* layout = g5r_data_layout_for(g5r_spec_type_of_name("CATGenDimEarlyData"));
    ASSERT_NE(layout, nullptr);
    g5r_SpecAttribute attribute;
    g5r_SpecObject owner;
    raw->ReadLayout(*layout, attribute, owner);
    EXPECT_EQ(raw->Cursor().PeekByte(), 0x5A);  // every byte of the attribute read
    ASSERT_EQ(attribute.ValueCount(), 4);
    const std::vector<int> two{g5r_kValueInteger, g5r_kValueInteger};
    EXPECT_EQ(NestedKinds(attribute.values[0]), two);
    EXPECT_EQ(NestedKinds(attribute.values[1]), std::vector<int>{g5r_kValueInteger});
    ASSERT_EQ(NestedKinds(attribute.values[2]), two);
    EXPECT_EQ(attribute.values[2].nested->values[0].integer, 9);
    EXPECT_EQ(attribute.values[2].nested->values[1].integer, 10);
    EXPECT_EQ(attribute.values[3].kind, g5r_kValueEmpty);
}

TEST(SpecDataAttributesTest, ReferenceBlocksKeepTheirNumbers)
{
    std::vector<std::uint8_t> uuidRecord;
    {
        rivu_test::SpecBytes out(true);
        out.UuidRecord({rivu_test::MakeSpecUuid(2), 4, std::nullopt, 17});
        uuidRecord = out.Take();
    }
    struct Case {
        const char* program;
        int documentReference;
        int objectNumber;
        int kind;
    };
    const Case cases[] = {
        {"O", -1, 4, g5r_kValueReference},  // a UUID record replaces the number
        {"O'", 11, 4, g5r_kValueReference},
        {"X'", 11, 4, g5r_kValueReference},
        {"Y", 11, 4, g5r_kValueReference},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program);
        Bytes bytes = {130, 140};  // one item, number 11
        bytes.insert(bytes.end(), uuidRecord.begin(), uuidRecord.end());
        const std::string program = c.program;
        if (program == "O" || program == "Y") {
            bytes.push_back(129);
        } else if (program == "O'") {
            bytes.push_back(0);
        }
        RawReader raw(bytes, 4, 25);
        raw->PrepareObjectTables();
        const g5r_DataLayout layout{0, 1, 1, -1, c.program, 0};
        g5r_SpecAttribute attribute;
        g5r_SpecObject owner;
        raw->ReadLayout(layout, attribute, owner);
        EXPECT_EQ(raw->Cursor().Remaining(), 0);
        const g5r_SpecValue& item = attribute.values[0].nested->values[0];
        ASSERT_EQ(item.kind, c.kind);
        EXPECT_EQ(item.reference->documentReference, c.documentReference);
        EXPECT_EQ(item.reference->objectNumber, c.objectNumber);
    }
}

TEST(SpecDataAttributesTest, ExternalFormsByMarker)
{
    struct Case {
        std::int32_t marker;
        int kind;
        int entries;
    };
    const Case cases[] = {{1024, 5, 3}, {3072, 4, 4}, {7168, 4, 5}, {2048, 4, 5}, {0, 1, 0}};
    // (The StrongEarly byte before the marker is covered by whole streams below.)
    for (const Case& c : cases) {
        SCOPED_TRACE(c.marker);
        SpecBytes out(true);
        out.Byte(4).Text("Ext").Byte(254);  // name, then the external form
        out.Int(c.marker);
        if (c.marker == 1024) {
            out.Int(1).Int(2).Int(3);
        } else if (c.marker != 0) {
            // skipped block, one number with two stepped-over integers, skipped
            // block(s), last value
            out.Int(0).Int(1).Int(9).Int(2).Int(5).Int(6).Int(1).Byte(0xAB);
            if (c.marker == 7168) {
                out.Int(0);
            }
            out.Int(4);
        }
        out.Byte(0x5A);
        RawReader raw(out.Take(), 4, 25);
        raw->PrepareObjectTables();
        g5r_SpecAttribute attribute;
        g5r_SpecObject owner;
        raw->ReadDataAttribute(attribute, owner);
        EXPECT_EQ(raw->Cursor().PeekByte(), 0x5A);
        EXPECT_EQ(attribute.kind, c.kind);
        EXPECT_EQ(attribute.ValueCount(), c.entries);
        EXPECT_EQ(owner.nestedAttributeCount, 0);
        if (c.marker == 3072 || c.marker == 7168) {
            EXPECT_EQ(NestedKinds(attribute.values[1]), std::vector<int>{g5r_kValueObjectNumber});
            EXPECT_EQ(attribute.values.back().kind, g5r_kValueNested);
        }
    }
}

// Every class with a layout, written by the test writer from the same table.
TEST(SpecDataAttributesTest, EveryClassReadsToItsEnd)
{
    struct Form {
        const char* what;
        SpecKind kind;
        int version;
        const char* words;
    };
    const Form forms[] = {{"OSMX 25 StrongEarly", SpecKind::OSMX, 25, "StrongEarly"},
                          {"OSMX 22", SpecKind::OSMX, 22, "CNEXTINFOS"},
                          {"OSMX 11", SpecKind::OSMX, 11, "StrongEarly"},
                          {"SPEC 20", SpecKind::SPEC, 20, "none"}};
    for (const Form& form : forms) {
        for (const g5r_DataLayout& layout : g5r_data_layouts()) {
            const char* name = g5r_spec_name_of_type(layout.code);
            SCOPED_TRACE(name);
            SCOPED_TRACE(form.what);
            SpecStreamWriter w(form.kind, form.version, true, form.words);
            w.objectCount = 2;
            const Bytes data = w.DataBlock("D", "DataType", 1, {w.DataAttribute("A", name)});
            SpecStreamWriter::Block after;
            after.id = 2;
            after.lateType = "After";
            const Bytes next = w.ObjectBlock(after);
            SpecBytes none = w.NewBytes();
            none.Int(0);
            const Opened opened =
                spec_test::Open(w.Build({data, next}, {w.DataObjectRecord(), w.ObjectLines({}, {})},
                                        {none.Data(), none.Data()}));
            ASSERT_EQ(opened.error, 0) << opened.message;
            EXPECT_EQ(opened.reader->Diagnostics().Total(), 0)
                << opened.reader->Diagnostics().Kept().at(0).message;
            const g5r_SpecObject* object = opened.reader->GetObject(1);
            ASSERT_NE(object, nullptr);
            ASSERT_EQ(object->attributes.size(), 1u);
            const g5r_SpecAttribute& a = *object->attributes[0];
            EXPECT_EQ(a.kind, layout.kind);
            const int entries = layout.entriesFrom12 >= 0 && form.version >= 12
                                    ? layout.entriesFrom12
                                    : layout.entries;
            EXPECT_EQ(a.ValueCount(), entries);
            EXPECT_EQ(a.typeNames.at(0)->text, name);
            EXPECT_EQ(object->nestedAttributeCount, layout.raise);
            EXPECT_EQ((a.flags & 2) != 0, layout.raise > 0);
            ASSERT_NE(opened.reader->GetObject(2), nullptr);
            EXPECT_EQ(opened.reader->GetObject(2)->lateTypeName->text, "After");
            EXPECT_EQ(object->typeName, std::string("DataType"));
            EXPECT_STREQ(object->supertypeName, "CATEarlySpecAttr");
        }
    }
}

TEST(SpecDataAttributesTest, LayoutEdgeCases)
{
    struct Case {
        const char* className;
        int version;
        int entries;
        int unsetEntry;  // an entry that stays unset, -1 none
    };
    const Case cases[] = {
        {"CATTPSViewData", 11, 2, -1},
        {"CATTPSViewData", 12, 1, -1},
        {"CATTPSViewTSData", 25, 3, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.className);
        SpecStreamWriter w(SpecKind::OSMX, c.version, true);
        w.objectCount = 1;
        const Bytes data = w.DataBlock("D", "T", 1, {w.DataAttribute("A", c.className)});
        SpecBytes none = w.NewBytes();
        none.Int(0);
        const Opened opened =
            spec_test::Open(w.Build({data}, {w.DataObjectRecord()}, {none.Data()}));
        ASSERT_EQ(opened.error, 0) << opened.message;
        const g5r_SpecAttribute& a = *opened.reader->GetObject(1)->attributes.at(0);
        EXPECT_EQ(a.ValueCount(), c.entries);
        if (c.unsetEntry >= 0) {
            EXPECT_EQ(a.values[static_cast<std::size_t>(c.unsetEntry)].kind, g5r_kValueUnset);
            EXPECT_EQ(a.values.back().kind, g5r_kValueNested);
        }
    }
}

TEST(SpecDataAttributesTest, ClassesWithoutLayoutFailTheAttributeOnly)
{
    for (const char* className : {"PExternal", "NoSuchClassAnywhere"}) {
        SCOPED_TRACE(className);
        SpecBytes out(true);
        out.Byte(2)
            .Text("A")
            .Byte(static_cast<std::uint8_t>(std::strlen(className) + 1))
            .Text(className);
        RawReader raw(out.Take(), 4, 25);
        raw->PrepareObjectTables();
        g5r_SpecAttribute attribute;
        g5r_SpecObject owner;
        EXPECT_THROW(raw->ReadDataAttribute(attribute, owner), g5r_SpecClassError);
    }
}

}  // namespace
