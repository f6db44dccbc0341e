// Part 2 records (the links of objects and data objects) and Part 3 records
// (visualisation and extension items).
#include <gtest/gtest.h>

#include <functional>

#include "tests/kit/spec/spec_test_helpers.h"

namespace {

using rivu_test::SpecBytes;
using rivu_test::SpecKind;
using rivu_test::SpecStreamWriter;
using spec_test::Bytes;
using spec_test::Opened;

// Objects 1, 5 and 7; object 1 carries the attributes and the lines.
Opened LinkedObjects(SpecStreamWriter& w, const std::vector<Bytes>& attributes,
                     const std::vector<Bytes>& lines, std::vector<std::int32_t> owners = {})
{
    w.objectCount = 7;
    SpecStreamWriter::Block first;
    first.id = 1;
    first.attributes = attributes;
    SpecStreamWriter::Block five;
    five.id = 5;
    five.lateType = "Five";
    SpecStreamWriter::Block seven;
    seven.id = 7;
    seven.lateType = "Seven";
    const Bytes b1 = w.ObjectBlock(first);
    const Bytes b5 = w.ObjectBlock(five);
    const Bytes b7 = w.ObjectBlock(seven);
    SpecBytes none = w.NewBytes();
    none.Int(0);
    return spec_test::Open(w.Build(
        {b1, b5, b7}, {w.ObjectLines(owners, lines), w.ObjectLines({}, {}), w.ObjectLines({}, {})},
        {none.Data(), none.Data(), none.Data()}));
}

Bytes ListAttribute(SpecStreamWriter& w, const std::string& name)
{
    SpecBytes empty = w.NewBytes();
    empty.Int(0);
    return w.Attribute(name, 1, 0x20, 28, empty.Data());
}

TEST(SpecRecordsTest, ObjectListLineLinksExistingObjects)
{
    SpecStreamWriter w(SpecKind::OSMX, 25, true);
    SpecBytes line = w.NewBytes();
    w.Name(line, "Kids");
    line.Byte(127).Int(0).Int(1).Int(3).Int(3).Int(5).Int(9999).Int(7);
    const Opened opened = LinkedObjects(w, {ListAttribute(w, "Kids")}, {line.Take()}, {5});
    ASSERT_EQ(opened.error, 0) << opened.message;
    EXPECT_EQ(opened.reader->Stats().recordsExact, 3);
    const g5r_SpecObject* object = opened.reader->GetObject(1);
    const g5r_SpecAttribute& kids = *object->attributes[0];
    ASSERT_EQ(kids.ValueCount(), 3);
    EXPECT_EQ(kids.values[0].object, opened.reader->GetObject(5));
    EXPECT_EQ(kids.values[1].kind, g5r_kValueUnset);
    EXPECT_EQ(kids.values[2].object, opened.reader->GetObject(7));
    EXPECT_EQ(kids.kind, 2);
    EXPECT_EQ(object->ownerIds, std::vector<std::int32_t>{5});
}

TEST(SpecRecordsTest, ReferenceAndSingleLines)
{
    SpecStreamWriter w(SpecKind::OSMX, 25, true);
    SpecBytes number = w.NewBytes();
    number.Int(0);
    SpecBytes reference = w.NewBytes();
    w.Name(reference, "Ref");
    reference.Byte(253).ShortReference(rivu_test::MakeSpecUuid(9), 44).Int(7);
    w.Name(reference, "trailing");
    SpecBytes single = w.NewBytes();
    w.Name(single, "One");
    single.Int(5);
    SpecBytes missing = w.NewBytes();
    w.Name(missing, "NoSuchAttribute");
    missing.ShortReference(rivu_test::MakeSpecUuid(2), 45).Int(5);
    const Opened opened = LinkedObjects(
        w,
        {w.Attribute("Ref", 1, 0, 28, number.Data()), w.Attribute("One", 2, 0, 28, number.Data())},
        {reference.Take(), single.Take(), missing.Take()});
    ASSERT_EQ(opened.error, 0) << opened.message;
    EXPECT_EQ(opened.reader->Stats().recordsExact, 3);
    const g5r_SpecObject* object = opened.reader->GetObject(1);
    const g5r_SpecAttribute& ref = *object->attributes[0];
    ASSERT_EQ(ref.ValueCount(), 1);
    EXPECT_EQ(ref.values[0].object, opened.reader->GetObject(7));
    ASSERT_EQ(ref.references.size(), 1u);
    EXPECT_EQ(ref.references[0].objectNumber, 44);
    EXPECT_EQ(object->attributes[1]->values[0].object, opened.reader->GetObject(5));
    // References of every line reach the object, even without an attribute.
    ASSERT_EQ(object->references.size(), 2u);
    EXPECT_EQ(object->references[1].objectNumber, 45);
}

TEST(SpecRecordsTest, ListLineItems)
{
    SpecStreamWriter w(SpecKind::OSMX, 25, true);
    SpecBytes line = w.NewBytes();
    w.Name(line, "Items");
    line.Int(3).Int(0);
    // Item 1: a UUID record followed by 12: a reference whose document is 12.
    line.UuidRecord({rivu_test::MakeSpecUuid(1), 30, std::nullopt, 17}).Int(12);
    // Item 2: no reference record, then 254: consumed, no value.
    line.Byte(254);
    // Item 3: no reference, object 7.
    line.Int(7);
    const Opened opened = LinkedObjects(w, {ListAttribute(w, "Items")}, {line.Take()});
    ASSERT_EQ(opened.error, 0) << opened.message;
    EXPECT_EQ(opened.reader->Stats().recordsExact, 3);
    const g5r_SpecAttribute& items = *opened.reader->GetObject(1)->attributes[0];
    ASSERT_EQ(items.ValueCount(), 2);
    ASSERT_EQ(items.values[0].kind, g5r_kValueReference);
    EXPECT_EQ(items.values[0].reference->documentReference, 12);
    EXPECT_EQ(items.values[0].reference->objectNumber, 30);
    EXPECT_EQ(items.values[1].object, opened.reader->GetObject(7));
}

TEST(SpecRecordsTest, OldDataListLineReadsItsPieces)
{
    // A type-11 attribute written empty (kind 3) in a stream of version 10-16.
    SpecStreamWriter w(SpecKind::OSMX, 14, true);
    SpecBytes empty = w.NewBytes();
    empty.Byte(254);
    SpecBytes line = w.NewBytes();
    w.Name(line, "Data");
    line.Int(2).Int(0);
    w.Name(line, "1_0");
    w.Name(line, "only a string");  // item 1: no reference, piece "1": a string only
    line.Byte(5).Int(5);            // item 2: no reference, byte 5 (o = 0), no reference, object 5
    const Opened opened =
        LinkedObjects(w, {w.Attribute("Data", 1, 0x20, 11, empty.Data())}, {line.Take()});
    ASSERT_EQ(opened.error, 0) << opened.message;
    EXPECT_EQ(opened.reader->Stats().recordsExact, 3);
    const g5r_SpecAttribute& data = *opened.reader->GetObject(1)->attributes[0];
    ASSERT_EQ(data.ValueCount(), 1);
    EXPECT_EQ(data.values[0].object, opened.reader->GetObject(5));
}

// Data object 1 (data attribute "A") with the given Part 2 record, and object 5.
Opened DataObjectWithRecord(SpecStreamWriter& w, const Bytes& record)
{
    w.objectCount = 5;
    const Bytes data = w.DataBlock("D", "T", 1, {w.DataAttribute("A", "CATIAReleaseBloc")});
    SpecStreamWriter::Block five;
    five.id = 5;
    const Bytes b5 = w.ObjectBlock(five);
    SpecBytes none = w.NewBytes();
    none.Int(0);
    return spec_test::Open(
        w.Build({data, b5}, {record, w.ObjectLines({}, {})}, {none.Data(), none.Data()}));
}

TEST(SpecRecordsTest, DataObjectGroups)
{
    SpecStreamWriter w(SpecKind::OSMX, 25, true, "CNEXTINFOS");  // the group form
    SpecBytes record = w.NewBytes();
    record.Int(0).Int(0);  // no reference record, two numbers
    // One group although the nested-attribute count is 0: attribute 1, two items.
    record.Int(1).Int(2);
    record.ShortReference(rivu_test::MakeSpecUuid(5), 8).Int(5);
    record.ShortReference(rivu_test::MakeSpecUuid(6), 9).Int(3);  // object 3 does not exist
    const Opened opened = DataObjectWithRecord(w, record.Take());
    ASSERT_EQ(opened.error, 0) << opened.message;
    EXPECT_EQ(opened.reader->Stats().recordsExact, 2);
    const g5r_SpecObject* object = opened.reader->GetObject(1);
    ASSERT_EQ(object->linkAttributes.size(), 1u);
    EXPECT_EQ(object->linkAttributes[0]->number, 1);
    ASSERT_EQ(object->linkAttributes[0]->ValueCount(), 1);
    EXPECT_EQ(object->linkAttributes[0]->values[0].object, opened.reader->GetObject(5));
    EXPECT_EQ(object->references.size(), 2u);
    EXPECT_EQ(object->attributes[0]->references.size(), 2u);
}

// The named link attributes of a data object's record (StrongEarly form):
// before version 24 a 254 stands for "no late type" ahead of the owner; from
// version 24 on the owner follows the flag byte at once.
TEST(SpecRecordsTest, DataObjectLinkAttributesByVersion)
{
    for (const int version : {20, 24, 27}) {
        SCOPED_TRACE(version);
        SpecStreamWriter w(SpecKind::OSMX, version, true);
        SpecBytes record = w.NewBytes();
        record.Byte(0x10);  // one owner
        if (version < 24) record.Byte(254);
        record.Int(5);  // the owner; read as a late type, it would be lost
        record.Int(1);  // one link attribute
        w.Name(record, "A");
        w.Name(record, "A.1");
        record.Int(1).Int(5);  // one item: no reference record, object 5
        record.Int(0).Byte(2);  // an empty group, then the end of the attribute
        const Opened opened = DataObjectWithRecord(w, record.Take());
        ASSERT_EQ(opened.error, 0) << opened.message;
        EXPECT_EQ(opened.reader->Stats().recordsExact, 2);
        const g5r_SpecObject* object = opened.reader->GetObject(1);
        EXPECT_EQ(object->ownerIds, std::vector<std::int32_t>{5});
        ASSERT_EQ(object->linkAttributes.size(), 1u);
        EXPECT_EQ(object->linkAttributes[0]->number, 1);
        ASSERT_EQ(object->linkAttributes[0]->ValueCount(), 1);
        EXPECT_EQ(object->linkAttributes[0]->values[0].object, opened.reader->GetObject(5));
    }
}

// Part 3: one object with the given items.
Opened WithPart3(SpecStreamWriter& w, const std::vector<SpecStreamWriter::Part3Item>& items)
{
    w.objectCount = 1;
    SpecStreamWriter::Block block;
    block.id = 1;
    const Bytes b = w.ObjectBlock(block);
    return spec_test::Open(w.Build({b}, {w.ObjectLines({}, {})}, {w.Part3Record(items)}));
}

Bytes Visualisation(const Bytes& body)
{
    Bytes out = {static_cast<std::uint8_t>(230 + body.size())};
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

TEST(SpecPart3Test, ItemsSetFlagsAndGraphicProperties)
{
    SpecStreamWriter w(SpecKind::OSMX, 25, true);
    const Opened opened = WithPart3(
        w, {{"FromV4ToCX", 1, {}},
            {"IsRoot", 6, {231}},
            {"EditorVisu", 2, {129}},
            {"MeshVisuAttr", 4, {140}},
            {"Other", 12, {131, 131, 129, 135, 231}},  // sub-items: 2 -> integer, 6 -> real
            {"VPLine", 13, Visualisation({0x05, 0x00, 0x19, 10, 20, 30, 3, 2})},
            {"VPMesh", 13, Visualisation({0, 0, 1, 2, 3})},
            {"VPGlobal", 13, Visualisation({0, 0x44, 7})}});
    ASSERT_EQ(opened.error, 0) << opened.message;
    EXPECT_EQ(opened.reader->Diagnostics().Total(), 0);
    const g5r_SpecObject* object = opened.reader->GetObject(1);
    EXPECT_EQ(object->flagByte & 6, 6);
    const g5r_GraphicProps& g = *object->graphicProps;
    EXPECT_EQ(g.visuFlags & 4, 0);  // cleared by "EditorVisu" 0
    EXPECT_EQ(g.visu[2], 11);
    EXPECT_EQ(g.red, 10);
    EXPECT_EQ(g.green, 20);
    EXPECT_EQ(g.blue, 30);
    EXPECT_EQ(g.lineType, 3);
    EXPECT_EQ(g.thickness, 2);
    EXPECT_EQ(g.meshRed, 1);
    EXPECT_EQ(g.meshBlue, 3);
    EXPECT_EQ(g.layer, 263);
    EXPECT_EQ(g.blanked, 0);
}

TEST(SpecPart3Test, VisualisationRecords)
{
    struct Case {
        const char* name;
        Bytes body;
        std::function<void(const g5r_GraphicProps&)> check;
    };
    const Case cases[] = {
        {"VPGlobal",
         {0, 0xFC, 0xFF},
         [](const g5r_GraphicProps& g) {
             EXPECT_EQ(g.layer, -1);  // 1023 is above 999
             EXPECT_EQ(g.blanked, 1);
         }},
        {"VPPoint",
         {0x80, 0x07, 1, 2, 3, 99, 6},
         [](const g5r_GraphicProps& g) {
             EXPECT_EQ(g.red, 1);
             EXPECT_EQ(g.visu[6], 6);  // the alpha byte was stepped over
         }},
        {"VPAsm",
         {0x80, 0x3F, 1, 2, 3, 4, 5, 6, 7, 8},
         [](const g5r_GraphicProps& g) {
             EXPECT_EQ(g.alpha, 4);
             EXPECT_EQ(g.lineType, 6);
             EXPECT_EQ(g.thickness, 7);
             EXPECT_EQ(g.afterThickness, 8);
         }},
        {"VPMesh",
         {0, 0, 1, 2},  // four bytes or fewer: nothing stored
         [](const g5r_GraphicProps& g) { EXPECT_EQ(g.meshRed, -1); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SpecStreamWriter w(SpecKind::OSMX, 25, true);
        const Opened opened =
            WithPart3(w, {{c.name, 13, Visualisation(c.body)}, {"IsRoot", 0, {}}});
        ASSERT_EQ(opened.error, 0) << opened.message;
        const g5r_SpecObject* object = opened.reader->GetObject(1);
        EXPECT_EQ(object->flagByte & 4, 4);  // the item after the record was read
        if (object->graphicProps) {
            c.check(*object->graphicProps);
        } else {
            c.check(g5r_GraphicProps{});
        }
    }
}

// A field of a display record that does not decode leaves the cursor inside
// the record; read on from there, every later object's record would be
// read from the wrong bytes, and zeroed ones as no record at all, without a
// word. Part 3 stops at it with a report; the objects after it keep no
// display data.
TEST(SpecPart3Test, AFieldThatDoesNotDecodeStopsPart3WithAReport)
{
    struct Case {
        const char* name;
        std::function<void(SpecStreamWriter&, SpecBytes&)> first;  // object 1's record
        const char* report;
    };
    const Case cases[] = {
        {"zeroed item count", [](SpecStreamWriter&, SpecBytes& r) { r.Byte(0).Byte(0); },
         "Part 3: the item count of object 1 at 0x"},
        {"item type not an integer",
         [](SpecStreamWriter& w, SpecBytes& r) {
             r.Int(1);
             w.Name(r, "IsRoot");
             r.Byte(0);
         },
         "Part 3: the item type of object 1 at 0x"},
        {"empty visualisation record",
         [](SpecStreamWriter& w, SpecBytes& r) {
             r.Int(2);
             w.Name(r, "VPLine");
             r.Int(13).Byte(230);
         },
         "Part 3: the visualisation length of object 1 at 0x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SpecStreamWriter w(SpecKind::OSMX, 25, true);
        w.objectCount = 2;
        SpecStreamWriter::Block first;
        first.id = 1;
        SpecStreamWriter::Block second;
        second.id = 2;
        SpecBytes record = w.NewBytes();
        c.first(w, record);
        const Bytes lines = w.ObjectLines({}, {});
        const Opened opened =
            spec_test::Open(w.Build({w.ObjectBlock(first), w.ObjectBlock(second)}, {lines, lines},
                                    {record.Take(), w.Part3Record({{"IsRoot", 0, {}}})}));
        ASSERT_EQ(opened.error, 0) << opened.message;
        const g5r_SpecDiagnostics& d = opened.reader->Diagnostics();
        ASSERT_EQ(d.Count(g5r_SpecDiagKind::Part3ReadError), 1);
        EXPECT_EQ(d.Kept()[0].message.rfind(c.report, 0), 0u) << d.Kept()[0].message;
        EXPECT_EQ(opened.reader->GetObject(2)->flagByte & 4, 0);
    }
}

TEST(SpecPart3Test, StringItemsFromRawVersion27)
{
    for (const int version : {15, 16}) {  // raw versions 26 and 27
        SpecStreamWriter w(SpecKind::OSMX, version, true);
        SpecBytes text = w.NewBytes();
        text.NewString("late");
        const Opened opened = WithPart3(w, {{"Extra", 14, version == 16 ? text.Data() : Bytes{}}});
        ASSERT_EQ(opened.error, 0) << opened.message;
        EXPECT_EQ(opened.reader->StringCount(),
                  static_cast<std::int32_t>(52 + w.Strings().Texts().size() + (version == 16)));
    }
}

TEST(SpecPart3Test, DamagedPart3KeepsWhatWasRead)
{
    SpecStreamWriter w(SpecKind::OSMX, 25, true);
    w.objectCount = 1;
    SpecStreamWriter::Block block;
    block.id = 1;
    const Bytes b = w.ObjectBlock(block);
    SpecBytes part3 = w.NewBytes();
    part3.Int(1);
    w.Name(part3, "Other");
    part3.Int(12).Int5(100000);  // a sub-item count far beyond the bytes left
    const Opened opened = spec_test::Open(w.Build({b}, {w.ObjectLines({}, {})}, {part3.Take()}));
    ASSERT_EQ(opened.error, 0) << opened.message;
    EXPECT_NE(opened.reader->GetObject(1), nullptr);
    ASSERT_EQ(opened.reader->Diagnostics().Count(g5r_SpecDiagKind::Part3ReadError), 1);
    EXPECT_NE(opened.reader->Diagnostics().Kept()[0].message.find("Part 3 sub-item count 100000"),
              std::string::npos);
}

}  // namespace
