// Whole streams of every kind and version form, read through Parts 1-3, and
// damaged streams: refused with a status and a message naming the offset,
// or, where a section frames the bad record, reported and read on.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "tests/kit/spec/spec_test_helpers.h"
#include "tests/support/spec_stream_writer.h"

namespace {

using rivu_test::SpecBytes;
using rivu_test::SpecKind;
using rivu_test::SpecStreamWriter;
using spec_test::Bytes;
using spec_test::Open;
using spec_test::Opened;

struct Form {
    const char* what;
    SpecKind kind;
    int version;
    bool little;
};

// Three objects: a feature with an integer, a text and a link attribute, a
// literal parameter, a compact block; Part 2 gives owners and the link,
// Part 3 a layer.
Bytes ThreeObjects(SpecStreamWriter& w)
{
    w.objectCount = 3;
    SpecBytes number = w.NewBytes();
    number.Int(42);
    SpecBytes text = w.NewBytes();
    w.Name(text, "Pad.1");
    SpecBytes file = w.NewBytes();
    file.Int(3);
    SpecStreamWriter::Block feature;
    feature.kind = 0;
    feature.earlyType = "MechFeat";
    feature.lateType = "Pad";
    feature.id = 1;
    feature.instance = 1;
    feature.names = {"First"};
    feature.attributes = {w.Attribute("Depth", 1, 0, 28, number.Data()),
                          w.Attribute("Alias", 2, 0, 18, text.Data()),
                          w.Attribute("Link", 3, 0, 24, file.Data())};
    const Bytes block1 = w.ObjectBlock(feature);

    SpecStreamWriter::Block parameter;
    parameter.kind = 2;
    parameter.lateType = "Length";
    parameter.id = 2;
    SpecBytes literal = w.NewBytes();
    literal.Int(0).Int(28).Byte(0);  // value flags, literal type 28, third header byte
    w.Name(literal, "LENGTH");
    literal.Int(250);
    parameter.literal = literal.Take();
    const Bytes block2 = w.ObjectBlock(parameter);

    const Bytes block3 = w.CompactBlock("Compact", "CompactType", 3, {{"Bytes", 7, {0x41, 0x42}}});

    SpecBytes line = w.NewBytes();
    w.Name(line, "Link");
    line.Int(3);
    const Bytes lines1 = w.ObjectLines({2}, {line.Take()});
    const Bytes lines2 = w.ObjectLines({}, {});

    SpecBytes global = w.NewBytes();
    global.Byte(233).Byte(0).Byte(0x44).Byte(7);  // body of 3 bytes: layer 263
    const Bytes part3a = w.Part3Record({{"VPGlobal", 13, global.Take()}, {"IsRoot", 0, {}}});
    SpecBytes none = w.NewBytes();
    none.Int(0);
    return w.Build({block1, block2, block3}, {lines1, lines2, {0x00}},
                   {part3a, none.Data(), none.Data()});
}

TEST(SpecBodyTest, EveryStreamFormReadsToItsEnd)
{
    const Form forms[] = {
        {"SPEC 20 little", SpecKind::SPEC, 20, true}, {"SPEC 12 big", SpecKind::SPEC, 12, false},
        {"SPEC 8", SpecKind::SPEC, 8, true},          {"OSMN 20", SpecKind::OSMN, 20, true},
        {"OSMB 20 big", SpecKind::OSMB, 20, false},   {"OSMX 19", SpecKind::OSMX, 19, true},
        {"OSMX 21 big", SpecKind::OSMX, 21, false},   {"OSMX 24", SpecKind::OSMX, 24, true},
        {"OSMX 25", SpecKind::OSMX, 25, true},        {"OSMX 26", SpecKind::OSMX, 26, true},
        {"OSMX 27 big", SpecKind::OSMX, 27, false},
    };
    for (const Form& form : forms) {
        SCOPED_TRACE(form.what);
        SpecStreamWriter w(form.kind, form.version, form.little);
        const Opened opened = Open(ThreeObjects(w));
        ASSERT_EQ(opened.error, 0) << opened.message;
        const G5r_SpecReader& r = *opened.reader;
        EXPECT_EQ(r.Version(), form.version);
        EXPECT_EQ(r.ObjectCount(), 4);
        EXPECT_EQ(r.Diagnostics().Total(), 0);

        const g5r_SpecObject* feature = r.GetObject(1);
        ASSERT_NE(feature, nullptr);
        EXPECT_EQ(feature->kind, 0);
        EXPECT_EQ(feature->lateTypeName->text, "Pad");
        EXPECT_EQ(feature->instanceNumber, 1);
        ASSERT_EQ(feature->nameList.size(), 1u);
        EXPECT_EQ(feature->nameList[0]->text, "First");
        ASSERT_EQ(feature->attributes.size(), 3u);
        EXPECT_EQ(feature->attributes[0]->values[0].integer, 42);
        EXPECT_EQ(spec_test::Text(feature->attributes[1]->values[0]), "Pad.1");
        const g5r_SpecAttribute& link = *feature->attributes[2];
        ASSERT_EQ(link.ValueCount(), 1);
        EXPECT_EQ(link.values[0].kind, g5r_kValueObjectLink);
        EXPECT_EQ(link.values[0].object, r.GetObject(3));
        EXPECT_EQ(feature->ownerIds, std::vector<std::int32_t>{2});
        ASSERT_NE(feature->graphicProps, nullptr);
        EXPECT_EQ(feature->graphicProps->layer, 263);
        EXPECT_EQ(feature->flagByte & 4, 4);  // "IsRoot"

        const g5r_SpecObject* parameter = r.GetObject(2);
        ASSERT_NE(parameter, nullptr);
        EXPECT_EQ(parameter->kind, 2);
        ASSERT_EQ(parameter->attributes.size(), 1u);
        EXPECT_EQ(parameter->attributes[0]->values[0].integer, 250);
        EXPECT_EQ(parameter->attributes[0]->typeNames[0]->text, "LENGTH");

        const g5r_SpecObject* compact = r.GetObject(3);
        ASSERT_NE(compact, nullptr);
        EXPECT_EQ(compact->kind, 8);
        EXPECT_EQ(compact->earlyTypeName->text, "CompactType");
        ASSERT_EQ(compact->attributes.size(), 1u);
        const auto& values = compact->attributes[0]->values;
        ASSERT_EQ(values.size(), form.version > 12 ? 3u : 2u);
        EXPECT_EQ(values.back().integer, 0x42);

        if (form.kind == SpecKind::OSMX) {
            EXPECT_EQ(r.Stats().blocks, 3);
            EXPECT_EQ(r.Stats().blocksExact, 3);
            EXPECT_EQ(r.Stats().recordsExact, 3);
            // Part 3 ends where the 254 before the string table stands.
            EXPECT_EQ(r.Part3End() + 1, static_cast<std::int64_t>(w.stringTableOffset));
        } else {
            EXPECT_EQ(r.Part3End(), static_cast<std::int64_t>(opened.bytes.size()));
        }
    }
}

TEST(SpecBodyTest, BodyWithoutObjects)
{
    SpecStreamWriter w(SpecKind::OSMX, 25, true);
    const Opened opened = Open(w.Build({}, {}, {}));
    ASSERT_EQ(opened.error, 0) << opened.message;
    std::int32_t id = 0;
    EXPECT_EQ(opened.reader->NextObjectId(0, id), -1);
}

// A stream damaged after it was built.
struct Damage {
    const char* what;
    SpecKind kind;
    std::function<void(Bytes&, const SpecStreamWriter&)> change;
    int error;
    const char* message;
};

TEST(SpecBodyTest, DamagedStreamsAreRefusedWithAMessage)
{
    const Damage damages[] = {
        {"no magic", SpecKind::OSMX, [](Bytes& b, const SpecStreamWriter&) { b[0] = 'X'; }, -2,
         "no spec header magic"},
        {"version 28", SpecKind::OSMX, [](Bytes& b, const SpecStreamWriter&) { b[4] = 129 + 39; },
         -2, "version 28 at 0x0 is not supported"},
        {"version 6", SpecKind::SPEC, [](Bytes& b, const SpecStreamWriter&) { b[4] = 129 + 13; },
         -2, "version 6"},
        {"string table offset outside", SpecKind::OSMX,
         [](Bytes& b, const SpecStreamWriter&) {
             b.resize(b.size() - 3);  // the table's offset now leaves nothing to read there
             b.resize(static_cast<std::size_t>(b.size() / 2));
         },
         -2, "string table offset"},
        {"Part 1 end byte", SpecKind::SPEC,
         [](Bytes& b, const SpecStreamWriter& w) {
             // The body ends at once on a byte that is neither a block nor 222.
             b[w.bodyStart] = 5;
         },
         -3,
         "Spec Part 1 Read Exception: spec stream: Part 1 does not end with the byte 222 at 0x"},
        {"block cut short", SpecKind::SPEC,
         [](Bytes& b, const SpecStreamWriter& w) { b.resize(w.bodyStart + 6); }, -3,
         "Spec Part 1 Read Exception: "},
    };
    for (const Damage& d : damages) {
        SCOPED_TRACE(d.what);
        SpecStreamWriter w(d.kind, 25 - (d.kind == SpecKind::SPEC ? 5 : 0), true);
        Bytes bytes = ThreeObjects(w);
        d.change(bytes, w);
        const Opened opened = Open(bytes);
        EXPECT_EQ(opened.error, d.error);
        EXPECT_NE(opened.message.find(d.message), std::string::npos) << opened.message;
    }
}

// Part 3 ends at the string table (after the 254 that closes it), or at the
// stream's end in a stream without one. Records that stop short, as zeroed
// ones read, leave bytes there: reported, as the display data after them
// is lost.
TEST(SpecBodyTest, Part3ThatStopsShortOfItsEndIsReported)
{
    for (const SpecKind kind : {SpecKind::OSMX, SpecKind::SPEC}) {
        for (const bool damaged : {false, true}) {
            SCOPED_TRACE(testing::Message() << (kind == SpecKind::OSMX ? "OSMX" : "SPEC")
                                            << (damaged ? ", damaged" : ""));
            SpecStreamWriter w(kind, 20, true);
            w.objectCount = 1;
            SpecStreamWriter::Block block;
            block.id = 1;
            Bytes record = w.Part3Record({{"IsRoot", 0, {}}});
            // Bytes the record does not hold: what stands where Part 3 stops.
            if (damaged) record.insert(record.end(), {131, 132});
            const Opened opened =
                Open(w.Build({w.ObjectBlock(block)}, {w.ObjectLines({}, {})}, {record}));
            ASSERT_EQ(opened.error, 0) << opened.message;
            const g5r_SpecDiagnostics& d = opened.reader->Diagnostics();
            ASSERT_EQ(d.Count(g5r_SpecDiagKind::Part3ReadError), damaged ? 1 : 0);
            if (!damaged) continue;
            EXPECT_NE(d.Kept()[0].message.find(kind == SpecKind::OSMX ? "not at the string table"
                                                                      : "not at the stream's end"),
                      std::string::npos)
                << d.Kept()[0].message;
        }
    }
}

// Old releases (SPEC streams, no string table) close Part 3 with 254 (R11:
// 129 254) and may leave a few bytes after it that nothing reads: intact.
// Display records cut short, zeroed, or followed by anything else are not.
TEST(SpecBodyTest, OldReleaseBytesAfterTheLastDisplayRecord)
{
    struct Case {
        const char* what;
        int version;
        // Changes the stream, whose last two bytes are the records of
        // objects 2 and 3 (129 each).
        std::function<void(Bytes&)> change;
        bool reported;
    };
    const auto append = [](Bytes tail) {
        return [tail](Bytes& b) { b.insert(b.end(), tail.begin(), tail.end()); };
    };
    const Case cases[] = {
        {"R14 closed by 254", 14, append({254}), false},
        {"R11 closed by 129 254", 11, append({129, 254}), false},
        {"a byte after the 254", 14, append({254, 0x5e}), false},
        {"seven bytes after the 254", 14, append({254, 0x37, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20}),
         false},
        {"R11, a zero byte after", 11, append({129, 254, 0}), false},
        {"Part 3 to the stream's end", 14, [](Bytes&) {}, false},
        {"eight bytes after the 254", 14, append({254, 0, 0, 0, 0, 0, 0, 0, 0}), true},
        {"a record after the last object's", 14, append({131, 132, 254}), true},
        {"a byte without the closing 254", 14, append({0x5e}), true},
        {"records zeroed", 14,
         [](Bytes& b) {
             std::fill(b.end() - 2, b.end(), 0);
             b.push_back(254);
         },
         true},
        {"cut inside the first object's record", 14, [](Bytes& b) { b.resize(b.size() - 3); },
         true},
        {"cut after the first object's record", 14, [](Bytes& b) { b.resize(b.size() - 2); },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SpecStreamWriter w(SpecKind::SPEC, c.version, true);
        Bytes bytes = ThreeObjects(w);
        c.change(bytes);
        const Opened opened = Open(bytes);
        ASSERT_EQ(opened.error, 0) << opened.message;
        const g5r_SpecDiagnostics& d = opened.reader->Diagnostics();
        EXPECT_EQ(d.Count(g5r_SpecDiagKind::Part3ReadError), c.reported ? 1 : 0);
        EXPECT_EQ(d.Total(), d.Count(g5r_SpecDiagKind::Part3ReadError));
        // The first object's display data reads in every case but the cut one.
        const g5r_SpecObject* feature = opened.reader->GetObject(1);
        ASSERT_NE(feature, nullptr);
        if (std::string(c.what).rfind("cut inside", 0) == 0) continue;
        ASSERT_NE(feature->graphicProps, nullptr);
        EXPECT_EQ(feature->graphicProps->layer, 263);
    }
}

// The object count sizes the id table, deleted objects' ids included: a
// short stream may count far more ids than its bytes could hold objects.
TEST(SpecBodyTest, ObjectCountAboveWhatTheBytesHoldReads)
{
    struct Case {
        std::int32_t count;
        std::int32_t id;  // of the one object, 0 for none
    };
    // The tables stay within what the stream's bytes can fill (4 per byte
    // and 1024): a large count neither fails the stream nor sizes them.
    for (const Case c : {Case{2453, 0}, Case{100000, 1}}) {
        SCOPED_TRACE(testing::Message() << "count " << c.count << ", object " << c.id);
        SpecStreamWriter w(SpecKind::OSMX, 24, true);
        w.objectCount = c.count;
        std::vector<Bytes> blocks, part2, part3;
        if (c.id > 0) {
            SpecStreamWriter::Block block;
            block.id = c.id;
            blocks.push_back(w.ObjectBlock(block));
            part2.push_back(w.ObjectLines({}, {}));
            SpecBytes global = w.NewBytes();
            global.Byte(233).Byte(0).Byte(0x44).Byte(7);  // layer 263
            part3.push_back(w.Part3Record({{"VPGlobal", 13, global.Take()}}));
        }
        const Opened opened = Open(w.Build(blocks, part2, part3));
        ASSERT_EQ(opened.error, 0) << opened.message;
        const G5r_SpecReader& r = *opened.reader;
        EXPECT_LT(r.ObjectCount(), c.count + 1);
        EXPECT_GT(r.ObjectCount(), 1024);
        EXPECT_EQ(r.Diagnostics().Total(), 0);
        std::int32_t first = 0;
        EXPECT_EQ(r.NextObjectId(0, first), c.id > 0 ? 0 : -1);
        if (c.id == 0) continue;
        EXPECT_EQ(first, c.id);
        const g5r_SpecObject* object = r.GetObject(c.id);
        ASSERT_NE(object, nullptr);
        ASSERT_NE(object->graphicProps, nullptr);
        EXPECT_EQ(object->graphicProps->layer, 263);
    }
}

TEST(SpecBodyTest, ObjectCountOutOfRangeIsRefused)
{
    SpecStreamWriter w(SpecKind::OSMX, 25, true);
    w.objectCount = 0x7FFFFFF0;
    const Opened opened = Open(w.Build({}, {}, {}));
    EXPECT_EQ(opened.error, -2);
    EXPECT_NE(opened.message.find("object count 2147483632 at 0x"), std::string::npos)
        << opened.message;
}

TEST(SpecBodyTest, BadFramedRecordsAreReportedAndReadingGoesOn)
{
    SpecStreamWriter w(SpecKind::OSMX, 25, true);
    w.objectCount = 4;
    SpecBytes hugeList = w.NewBytes();
    hugeList.Int(5000).Byte(0);  // a real list count far beyond the bytes left
    SpecStreamWriter::Block bad;
    bad.id = 1;
    bad.attributes = {w.Attribute("Broken", 1, 0x20, 7, hugeList.Data())};
    SpecStreamWriter::Block padded;
    padded.id = 2;
    Bytes paddedBytes = w.ObjectBlock(padded);
    paddedBytes.push_back(0x11);  // one byte more than the block reads
    const Bytes unknown =
        w.DataBlock("Data", "DataType", 3,
                    {w.DataAttribute("A", "PExternal"), w.DataAttribute("B", "CATTPSTextData")});
    SpecStreamWriter::Block good;
    good.id = 4;
    good.lateType = "Good";
    const Bytes goodBlock = w.ObjectBlock(good);
    const Bytes lines = w.ObjectLines({}, {});
    Bytes badRecord = {0xFF, 0xFF};  // flag byte with every field, then nothing usable
    SpecBytes none = w.NewBytes();
    none.Int(0);
    const Opened opened = Open(w.Build({w.ObjectBlock(bad), paddedBytes, unknown, goodBlock},
                                       {lines, badRecord, w.DataObjectRecord(), lines},
                                       {none.Data(), none.Data(), none.Data(), none.Data()}));
    ASSERT_EQ(opened.error, 0) << opened.message;
    const G5r_SpecReader& r = *opened.reader;
    const g5r_SpecDiagnostics& d = r.Diagnostics();
    // Its block could not be read: the object keeps its id, without the
    // attribute that failed.
    ASSERT_NE(r.GetObject(1), nullptr);
    EXPECT_TRUE(r.GetObject(1)->attributes.empty());
    EXPECT_EQ(r.GetObject(1)->unread, g5r_kSpecUnreadBlock);
    ASSERT_NE(r.GetObject(2), nullptr);
    EXPECT_EQ(r.GetObject(2)->unread, g5r_kSpecUnreadRecord);
    ASSERT_NE(r.GetObject(3), nullptr);  // the data block keeps what was read before the class
    EXPECT_TRUE(r.GetObject(3)->attributes.empty());
    ASSERT_NE(r.GetObject(4), nullptr);
    EXPECT_EQ(r.GetObject(4)->lateTypeName->text, "Good");
    EXPECT_EQ(r.GetObject(4)->unread, 0);
    EXPECT_EQ(d.Count(g5r_SpecDiagKind::BlockReadError), 1);
    EXPECT_EQ(d.Count(g5r_SpecDiagKind::BlockShort), 1);
    EXPECT_EQ(d.Count(g5r_SpecDiagKind::DataClassUnknown), 1);
    EXPECT_EQ(d.Count(g5r_SpecDiagKind::RecordReadError), 1);
    EXPECT_EQ(r.Stats().blocks, 4);
    EXPECT_EQ(r.Stats().blocksExact, 1);
    ASSERT_FALSE(d.Kept().empty());
    EXPECT_EQ(d.Kept()[0].offset, static_cast<std::int64_t>(w.blockOffsets[0]));
    bool named = false;
    for (const g5r_SpecDiagnostic& diagnostic : d.Kept()) {
        named |= diagnostic.message.find("\"PExternal\"") != std::string::npos;
    }
    EXPECT_TRUE(named);
}

TEST(SpecBodyTest, RecordsAfterAFailedBlockGoToTheirOwnObjects)
{
    // Object 1's block fails after its header; objects 2 and 3 each name
    // their owner in Part 2. Left out of the table, object 1 would pass its
    // Part 2 record to object 2, object 2's to object 3, and so on.
    SpecStreamWriter w(SpecKind::OSMX, 27, true);
    w.objectCount = 3;
    SpecBytes hugeList = w.NewBytes();
    hugeList.Int(5000).Byte(0);
    SpecStreamWriter::Block bad;
    bad.id = 1;
    bad.attributes = {w.Attribute("Broken", 1, 0x20, 7, hugeList.Data())};
    SpecStreamWriter::Block second;
    second.id = 2;
    SpecStreamWriter::Block third;
    third.id = 3;
    SpecBytes none = w.NewBytes();
    none.Int(0);
    const Opened opened =
        Open(w.Build({w.ObjectBlock(bad), w.ObjectBlock(second), w.ObjectBlock(third)},
                     {w.ObjectLines({}, {}), w.ObjectLines({3}, {}), w.ObjectLines({1}, {})},
                     {none.Data(), none.Data(), none.Data()}));
    ASSERT_EQ(opened.error, 0) << opened.message;
    const G5r_SpecReader& r = *opened.reader;
    EXPECT_EQ(r.Diagnostics().Count(g5r_SpecDiagKind::BlockReadError), 1);
    EXPECT_EQ(r.Diagnostics().Count(g5r_SpecDiagKind::RecordReadError), 0);
    ASSERT_NE(r.GetObject(1), nullptr);
    ASSERT_NE(r.GetObject(2), nullptr);
    ASSERT_NE(r.GetObject(3), nullptr);
    EXPECT_TRUE(r.GetObject(1)->ownerIds.empty());
    EXPECT_EQ(r.GetObject(2)->ownerIds, std::vector<std::int32_t>{3});
    EXPECT_EQ(r.GetObject(3)->ownerIds, std::vector<std::int32_t>{1});
    EXPECT_EQ(r.Stats().records, 3);
    EXPECT_EQ(r.Stats().recordsExact, 3);
}

// Blocks of a framed stream lost to zeroed bytes: the block read from them
// is reported as read without its section marker, the objects keep what
// says they did not read, and the Part 2 records the lost blocks leave over
// are stepped over and reported.
TEST(SpecBodyTest, ZeroedBlocksMarkTheirObjectsAsNotRead)
{
    SpecStreamWriter w(SpecKind::OSMX, 27, true);
    w.objectCount = 4;
    std::vector<Bytes> blocks;
    for (std::int32_t id = 1; id <= 4; ++id) {
        SpecStreamWriter::Block block;
        block.id = id;
        block.lateType = "Feat" + std::to_string(id);
        blocks.push_back(w.ObjectBlock(block));
    }
    SpecBytes none = w.NewBytes();
    none.Int(0);
    SpecBytes global = w.NewBytes();
    global.Byte(233).Byte(0).Byte(0x44).Byte(7);  // layer 263
    const Bytes layered = w.Part3Record({{"VPGlobal", 13, global.Take()}});
    Bytes bytes = w.Build(blocks,
                          {w.ObjectLines({}, {}), w.ObjectLines({}, {}), w.ObjectLines({}, {}),
                           w.ObjectLines({1}, {})},
                          {none.Data(), none.Data(), none.Data(), layered});
    // Blocks 2 and 3, markers and all, zeroed.
    std::fill(bytes.begin() + static_cast<std::ptrdiff_t>(w.blockOffsets[1]),
              bytes.begin() + static_cast<std::ptrdiff_t>(w.blockOffsets[3]), 0);
    const Opened opened = Open(bytes);
    ASSERT_EQ(opened.error, 0) << opened.message;
    const G5r_SpecReader& r = *opened.reader;
    const g5r_SpecDiagnostics& d = r.Diagnostics();
    ASSERT_NE(r.GetObject(1), nullptr);
    EXPECT_EQ(r.GetObject(1)->unread, 0);
    bool unframed = false;
    bool leftOver = false;
    for (const g5r_SpecDiagnostic& diagnostic : d.Kept()) {
        unframed |= diagnostic.message.find("has no section marker") != std::string::npos;
        leftOver |= diagnostic.message.find("Part 2 holds") != std::string::npos;
    }
    EXPECT_TRUE(unframed);
    EXPECT_TRUE(leftOver);
    // Read from the zeros on, block 4 went to the read without a marker and
    // object 4 got a Part 2 record that was not its own: both are said.
    ASSERT_NE(r.GetObject(4), nullptr);
    EXPECT_EQ(r.GetObject(4)->unread, g5r_kSpecUnreadBlock | g5r_kSpecUnreadRecord);
}

// A string table whose strings end before its section does is reported:
// every name after the fault would be another's.
TEST(SpecBodyTest, StringTableThatDoesNotFillItsSectionIsReported)
{
    SpecStreamWriter w(SpecKind::OSMX, 25, true);
    w.objectCount = 1;
    SpecStreamWriter::Block block;
    block.id = 1;
    block.lateType = "Solid";
    SpecBytes none = w.NewBytes();
    none.Int(0);
    Bytes bytes = w.Build({w.ObjectBlock(block)}, {w.ObjectLines({}, {})}, {none.Data()});
    const Opened intact = Open(bytes);
    ASSERT_EQ(intact.error, 0) << intact.message;
    EXPECT_EQ(intact.reader->Diagnostics().Count(g5r_SpecDiagKind::StringTableInexact), 0);
    // The first string's length byte (after the marker and the count) one
    // short: the table ends one byte inside its section.
    const std::size_t first = w.stringTableOffset + 7;
    ASSERT_GT(bytes[first], 1);
    ASSERT_LT(bytes[first], 50);
    --bytes[first];
    const Opened cut = Open(bytes);
    ASSERT_EQ(cut.error, 0) << cut.message;
    EXPECT_EQ(cut.reader->Diagnostics().Count(g5r_SpecDiagKind::StringTableInexact), 1);
}

TEST(SpecBodyTest, SectionLengthOutsideTheStreamIsReported)
{
    SpecStreamWriter w(SpecKind::OSMX, 25, true);
    w.objectCount = 1;
    SpecStreamWriter::Block block;
    block.id = 1;
    SpecBytes none = w.NewBytes();
    none.Int(0);
    Bytes bytes = w.Build({w.ObjectBlock(block)}, {w.ObjectLines({}, {})}, {none.Data()});
    const std::size_t at = w.blockOffsets[0];
    bytes[at + 2] = 0xFF;  // section 5 length, little-endian low byte
    bytes[at + 5] = 0x7F;
    const Opened opened = Open(bytes);
    ASSERT_EQ(opened.error, 0) << opened.message;
    EXPECT_EQ(opened.reader->Diagnostics().Count(g5r_SpecDiagKind::BadSectionLength), 1);
    EXPECT_NE(opened.reader->GetObject(1), nullptr);
}

TEST(SpecBodyTest, LiteralBlocksByLiteralType)
{
    struct Case {
        int type;
        std::function<void(SpecBytes&, SpecStreamWriter&)> value;
        int kind;
        int valueKind;
    };
    const Case cases[] = {
        {7,
         [](SpecBytes& o, SpecStreamWriter& w) {
             o.Byte(0);
             w.Name(o, "LENGTH");
             o.Real(2.5);
         },
         2, g5r_kValueReal},
        {11, [](SpecBytes& o, SpecStreamWriter&) { o.Byte(0).Byte('q'); }, 2, g5r_kValueCharacter},
        {17,
         [](SpecBytes& o, SpecStreamWriter& w) {
             o.Byte(0);
             w.Name(o, "BOOL");
             o.Int(1);
         },
         2, g5r_kValueBoolean},
        {18,
         [](SpecBytes& o, SpecStreamWriter& w) {
             o.Byte(0);
             w.Name(o, "STRING");
             w.Name(o, "hello");
         },
         2, g5r_kValueString},
        // A named real even when its name does not resolve (an empty short string).
        {21, [](SpecBytes& o, SpecStreamWriter&) { o.Byte(0).Byte(1).Real(-1.0); }, 2,
         g5r_kValueNamedReal},
        {28,
         [](SpecBytes& o, SpecStreamWriter& w) {
             o.Byte(0);
             w.Name(o, "INT");
             o.Int(9);
         },
         2, g5r_kValueInteger},
        {99, [](SpecBytes&, SpecStreamWriter&) {}, 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        SpecStreamWriter w(SpecKind::OSMX, 25, true);
        w.objectCount = 1;
        SpecStreamWriter::Block block;
        block.kind = 2;
        block.id = 1;
        SpecBytes literal = w.NewBytes();
        literal.Int(0).Int(c.type);
        c.value(literal, w);
        block.literal = literal.Take();
        SpecBytes none = w.NewBytes();
        none.Int(0);
        const Opened opened =
            Open(w.Build({w.ObjectBlock(block)}, {w.ObjectLines({}, {})}, {none.Data()}));
        ASSERT_EQ(opened.error, 0) << opened.message;
        EXPECT_EQ(opened.reader->Stats().blocksExact, 1);
        const g5r_SpecObject* object = opened.reader->GetObject(1);
        ASSERT_NE(object, nullptr);
        const g5r_SpecAttribute& a = *object->attributes.back();
        EXPECT_EQ(a.kind, c.kind);
        EXPECT_EQ(a.header[1], c.type);
        if (c.valueKind >= 0) {
            ASSERT_EQ(a.ValueCount(), 1);
            EXPECT_EQ(a.values[0].kind, c.valueKind);
        } else {
            EXPECT_EQ(a.ValueCount(), 0);
        }
    }
}

}  // namespace
