// The object table of each inventory layout: sorted records with their
// types, children and data positions; declared counts; damaged heads.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "kit/cgm/g5r_cgm_reader.h"
#include "kit/cgm/g5r_cgm_state.h"
#include "kit/model/kit_reading_context_diagnostics.h"
#include "tests/support/cgm_stream_writer.h"

namespace {

using rivu_test::CgmLayout;
using rivu_test::CgmRecord;
using rivu_test::CgmStreamWriter;

std::vector<std::uint8_t> Data(std::size_t count, std::uint8_t value = 0x11)
{
    return std::vector<std::uint8_t>(count, value);
}

// A body with a shell, a face and a plane, written out of key order, plus a
// record with a long body.
std::vector<CgmRecord> SampleRecords()
{
    return {
        {200, 7, {}, Data(41)},    {500, 2, {3}, Data(7)},  {520, 3, {5}, Data(3)},
        {512, 5, {7, 3}, Data(2)}, {231, 9, {}, Data(600)},
    };
}

struct LayoutCase {
    const char* name;
    CgmLayout layout;
    const char* text;
    bool little;
    std::uint16_t flags;
};

class CgmInventoryLayoutTest : public ::testing::TestWithParam<LayoutCase> {
protected:
    void SetUp() override { g5r_cgm_state().reset(); }
    void TearDown() override { g5r_cgm_state().reset(); }
};

TEST_P(CgmInventoryLayoutTest, TableIsSortedWithChildrenAndDataPositions)
{
    const LayoutCase& c = GetParam();
    CgmStreamWriter writer(c.layout, c.text, c.little);
    writer.Flags(c.flags).Identifiers({5, 41});
    const std::vector<CgmRecord> records = SampleRecords();
    for (const CgmRecord& record : records) writer.Add(record);
    const std::vector<std::uint8_t> bytes = writer.Build();

    std::unique_ptr<g5r_CgmReader> reader = g5r_cgm_create_reader(bytes);
    ASSERT_NE(reader, nullptr);
    ASSERT_EQ(reader->ReadInventory(), 0);
    const g5r_CgmInventoryReport& report = reader->report;
    EXPECT_TRUE(report.problems.empty()) << report.problems.front();
    EXPECT_EQ(report.recordCount, 5);
    EXPECT_EQ(report.declaredCount, 5);
    EXPECT_EQ(report.identifiers, (std::vector<std::int32_t>{5, 41}));
    EXPECT_EQ(reader->objectCount, 10u);
    EXPECT_EQ(bytes[static_cast<std::size_t>(report.stopOffset)], 0x80) << "stops at the trailer";

    for (std::size_t i = 1; i < reader->objects.size(); ++i) {
        EXPECT_LE(reader->objects[i - 1]->key, reader->objects[i]->key);
    }
    for (std::size_t i = 0; i < records.size(); ++i) {
        const CgmRecord& record = records[i];
        SCOPED_TRACE(record.key);
        const g5r_CgmObject* object = reader->FindObject(record.key);
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(object->type, record.type);
        EXPECT_EQ(object->children, record.children);
        EXPECT_EQ(object->recordStart, static_cast<std::int32_t>(writer.RecordStarts()[i]));
        EXPECT_EQ(reader->DataOffset(*object), static_cast<std::int64_t>(writer.DataOffsets()[i]));
        EXPECT_EQ(reader->ObjectData(*object).size(), record.data.size());
    }
    EXPECT_EQ(reader->FindObject(4), nullptr);
    EXPECT_EQ(reader->GetChild(5, 1), 3);
    EXPECT_EQ(reader->GetChild(5, 2), -1);
    EXPECT_EQ(reader->GetChildCount(2), 1);
    EXPECT_EQ(reader->GetObjectType(9), 231);

    // Loading aims the cursor at the data and counts the type once.
    ASSERT_NE(reader->LoadObject(7), nullptr);
    EXPECT_EQ(reader->Cursor().Offset(), static_cast<std::int64_t>(writer.DataOffsets()[0]));
    reader->LoadObject(7);
    EXPECT_EQ(reader->loadCounters[200], 1);
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, CgmInventoryLayoutTest,
    ::testing::Values(
        LayoutCase{"R18", CgmLayout::R6, "  V5R18-FDN:102006", true, 0},
        LayoutCase{"R19BigEndian", CgmLayout::R6, "  V5R19-JMA:112007", false, 0},
        LayoutCase{"R17", CgmLayout::R6, "V5R17 JMB", true, 0},
        LayoutCase{"R20", CgmLayout::R20, "www.3ds.com/2009Fall", true, 0x000b},
        LayoutCase{"R20BigEndian", CgmLayout::R20, "www.3ds.com/2009Fall", false, 0x000b},
        LayoutCase{"R21", CgmLayout::Fall2010, "2011Spring@3ds.com", true, 0x77b5},
        LayoutCase{"R21BigEndian", CgmLayout::Fall2010, "2011Spring@3ds.com", false, 0x77b5},
        LayoutCase{"R22", CgmLayout::Newer, "2011Fall@3ds.com", true, 0xb506},
        LayoutCase{"R28", CgmLayout::Newer, "2017Fall@3DExperience", true, 0xb508}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(CgmInventoryTest, NewerHeadsOfAnyLengthFindTheirFirstRecord)
{
    // Keys of linked objects, as a part with many links lists them: three
    // or four bytes each, 116 of them run the head to about 500 bytes.
    std::vector<std::int32_t> many;
    for (std::int32_t i = 0; i < 116; ++i) many.push_back(21613 + 1100 * i + (i % 3) * 70000);
    struct HeadCase {
        std::size_t extra;  // bytes of the block between the flags and the count
        std::vector<std::int32_t> identifiers;
    };
    const HeadCase cases[] = {
        {0, {2, 35, 68}},  {3, {2, 35, 68}}, {21, {2, 35, 68}}, {30, {2, 35, 68}},
        {60, {2, 35, 68}}, {21, many},       {60, many},
    };
    for (const HeadCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.extra << " bytes, " << c.identifiers.size() << " keys");
        g5r_cgm_state().reset();
        std::vector<std::uint8_t> block = {0x75, 0xc1};
        for (std::size_t i = 0; i < c.extra; ++i)
            block.push_back(static_cast<std::uint8_t>(0x2c + i));
        CgmStreamWriter writer(CgmLayout::Newer, "2016Fall@3DExperience");
        writer.Flags(0xb508).NewerBlock(block).Identifiers(c.identifiers);
        for (const CgmRecord& record : SampleRecords()) writer.Add(record);
        const std::vector<std::uint8_t> bytes = writer.Build();
        auto reader = g5r_cgm_create_reader(bytes);
        ASSERT_EQ(reader->ReadInventory(), 0);
        EXPECT_EQ(reader->report.recordCount, 5);
        EXPECT_EQ(reader->report.declaredCount, 5);
        EXPECT_EQ(reader->report.firstRecord, static_cast<std::int64_t>(writer.RecordStarts()[0]));
        EXPECT_EQ(reader->report.identifiers, c.identifiers);
        // R23 and later streams write compact integers whatever the word says.
        EXPECT_TRUE(reader->Cursor().IsCompact());
    }
}

TEST(CgmInventoryTest, StreamFlagsDecideCompactIntegers)
{
    struct FlagsCase {
        CgmLayout layout;
        const char* text;
        std::uint16_t flags;
        bool compact;
    };
    const FlagsCase cases[] = {
        {CgmLayout::R20, "www.3ds.com/2009Fall", 0x000b, true},
        {CgmLayout::Fall2010, "2011Spring@3ds.com", 0x77b5, false},
        {CgmLayout::Newer, "2011Fall@3ds.com", 0xb506, true},
        {CgmLayout::Newer, "2012Spring@xgm", 0xb508, true},
    };
    for (const FlagsCase& c : cases) {
        SCOPED_TRACE(c.text);
        g5r_cgm_state().reset();
        CgmStreamWriter writer(c.layout, c.text);
        writer.Flags(c.flags);
        for (const CgmRecord& record : SampleRecords()) writer.Add(record);
        const auto bytes = writer.Build();
        auto reader = g5r_cgm_create_reader(bytes);
        ASSERT_EQ(reader->ReadInventory(), 0);
        EXPECT_EQ(reader->Cursor().IsCompact(), c.compact);
    }
}

TEST(CgmInventoryTest, FewerRecordsThanDeclaredFailBeyondThreeMissing)
{
    // 5 records; up to three missing the table is kept, but what the
    // missing records held is lost: an error for the import to count.
    const struct {
        int declared;
        int status;
        bool lossReported;
    } cases[] = {{5, 0, false}, {6, 0, true}, {8, 0, true}, {9, 1, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.declared);
        g5r_cgm_state().reset();
        kit_reading_diagnostics().Clear();
        CgmStreamWriter writer(CgmLayout::R6, "  V5R19-JMA:112007");
        writer.Declared(c.declared);
        for (const CgmRecord& record : SampleRecords()) writer.Add(record);
        const auto bytes = writer.Build();
        auto reader = g5r_cgm_create_reader(bytes);
        EXPECT_EQ(reader->ReadInventory(), c.status);
        bool reported = false;
        for (const Kit_Diagnostic& d : kit_reading_diagnostics().Kept()) {
            if (d.severity != Kit_Severity::Error) continue;
            reported = true;
            EXPECT_NE(d.message.find("stops after 5 of " + std::to_string(c.declared) +
                                     " declared records"),
                      std::string::npos)
                << d.message;
        }
        EXPECT_EQ(reported, c.lossReported);
        kit_reading_diagnostics().Clear();
    }
}

TEST(CgmInventoryTest, FixedChildCountsOfTheFallLayout)
{
    // An edge has five children and stores no count; type 20 has none.
    g5r_cgm_state().reset();
    CgmStreamWriter writer(CgmLayout::Fall2010, "2010Fall@3ds.com");
    writer.Flags(0x77b5);
    writer.Add({511, 4, {1, 2, 3, 5, 6}, Data(3)});
    writer.Add({20, 8, {}, Data(5)});
    writer.Add({510, 12, {13}, Data(1)});
    writer.Add({13, 13, {}, {}});
    for (const int tag : {165, 166, 167, 168, 179, 180, 181, 182, 183}) {
        writer.Add({200, 100 + tag, {}, Data(41), tag});
    }
    const auto bytes = writer.Build();
    auto reader = g5r_cgm_create_reader(bytes);
    ASSERT_EQ(reader->ReadInventory(), 0);
    EXPECT_EQ(reader->report.recordCount, 13);
    EXPECT_EQ(reader->FindObject(4)->children, (std::vector<std::int32_t>{1, 2, 3, 5, 6}));
    EXPECT_TRUE(reader->FindObject(8)->children.empty());
    EXPECT_EQ(reader->FindObject(12)->children, (std::vector<std::int32_t>{13}));
    for (const int tag : {165, 168, 182, 183}) {
        const g5r_CgmObject* object = reader->FindObject(100 + tag);
        ASSERT_NE(object, nullptr) << tag;
        EXPECT_EQ(reader->ObjectData(*object).size(), 41u) << tag;
    }
}

TEST(CgmInventoryTest, RecordsWithTwoBytesAfterTheirKeyKeepTheLoopInStep)
{
    // Bit 3 of a record's second byte: two more bytes follow its key, within
    // its length (an R21 edge and face, an R28 body). Read as a child count
    // they declared millions of children and the table stopped there.
    struct Case {
        const char* name;
        CgmLayout layout;
        const char* text;
        std::uint16_t flags;
    };
    const Case cases[] = {
        {"R21", CgmLayout::Fall2010, "2011Spring@3ds.com", 0x77b5},
        {"R28", CgmLayout::Newer, "2017Fall@3DExperience", 0xb508},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g5r_cgm_state().reset();
        CgmStreamWriter writer(c.layout, c.text);
        writer.Flags(c.flags).AfterKey(2, {0x30, 0x7a}).AfterKey(5, {0x70, 0xf7});
        writer.Add({500, 2, {3}, {0x05, 0x00, 0x08, 0x97, 0x1d}, 180});
        writer.Add({520, 3, {5}, Data(3)});
        writer.Add({512, 5, {7, 3}, Data(2)});
        writer.Add({200, 7, {}, Data(41)});
        const auto bytes = writer.Build();
        auto reader = g5r_cgm_create_reader(bytes);
        EXPECT_EQ(reader->ReadInventory(), 0);
        EXPECT_TRUE(reader->report.problems.empty());
        EXPECT_EQ(bytes[static_cast<std::size_t>(reader->report.stopOffset)], 0x80);
        ASSERT_EQ(reader->report.recordCount, 4);
        EXPECT_EQ(reader->FindObject(2)->children, (std::vector<std::int32_t>{3}));
        EXPECT_EQ(reader->FindObject(5)->children, (std::vector<std::int32_t>{7, 3}));
        const auto body = reader->ObjectData(*reader->FindObject(2));
        EXPECT_EQ(std::vector<std::uint8_t>(body.begin(), body.end()),
                  (std::vector<std::uint8_t>{0x05, 0x00, 0x08, 0x97, 0x1d}));
        EXPECT_EQ(reader->ObjectData(*reader->FindObject(5)).size(), 2u);
        EXPECT_EQ(reader->ObjectData(*reader->FindObject(7)).size(), 41u);
    }
}

TEST(CgmInventoryTest, SpringEdgesGetTheirCurveFromTheirEnds)
{
    // 2011Spring edges store four children (vertices, then the ends'
    // point-on-curves objects) and a data byte: read as five children, the
    // data byte became a child and the curve went missing. The curve is the
    // first child of the ends' point-on-curves objects.
    g5r_cgm_state().reset();
    CgmStreamWriter writer(CgmLayout::Fall2010, "2011Spring@3ds.com");
    writer.Flags(0x77b5);
    writer.Add({510, 10, {11}, Data(1, 0x04)});
    writer.Add({13, 11, {}, {}});
    writer.Add({511, 12, {10, 16, 14, 15}, Data(1, 0x21)});
    writer.Add({192, 13, {}, Data(9)});
    writer.Add({14, 14, {13, 20}, Data(9)});
    writer.Add({14, 15, {13, 20}, Data(9)});
    writer.Add({510, 16, {17}, Data(1, 0x04)});
    writer.Add({13, 17, {}, {}});
    writer.Add({150, 20, {30}, Data(9)});
    // An edge whose first end is not a point on curves: the second gives it.
    writer.Add({511, 22, {10, 16, 16, 15}, Data(1, 0x01)});
    // Ends that name no curve: the edge keeps what it stores.
    writer.Add({511, 24, {10, 16, 25, 25}, Data(1, 0x22)});
    writer.Add({14, 25, {10}, Data(9)});
    const auto bytes = writer.Build();
    auto reader = g5r_cgm_create_reader(bytes);
    ASSERT_EQ(reader->ReadInventory(), 0);
    EXPECT_TRUE(reader->report.problems.empty());
    EXPECT_EQ(reader->report.recordCount, 12);
    EXPECT_EQ(reader->FindObject(12)->children, (std::vector<std::int32_t>{13, 10, 16, 14, 15}));
    EXPECT_EQ(reader->FindObject(22)->children, (std::vector<std::int32_t>{13, 10, 16, 16, 15}));
    EXPECT_EQ(reader->FindObject(24)->children, (std::vector<std::int32_t>{10, 16, 25, 25}));
    const auto data = reader->ObjectData(*reader->FindObject(12));
    ASSERT_EQ(data.size(), 1u);
    EXPECT_EQ(data[0], 0x21);
}

TEST(CgmInventoryTest, SpringEdgesHoldFiveKeysInStreamsWithoutBit0200)
{
    // 2011Spring streams come in two forms, told by the flags word after the
    // second text: 0x77b5 edges store four keys (above); 0x75b5 edges five,
    // the curve on surfaces first, then the vertices and the ends, as later
    // releases. Read as four, the second end became the data byte and the
    // edge lost its range.
    for (const std::uint16_t flags : {0x75b5, 0x77b5}) {
        SCOPED_TRACE(flags);
        g5r_cgm_state().reset();
        CgmStreamWriter writer(CgmLayout::Fall2010, "2011Spring@3ds.com");
        writer.Flags(flags);
        writer.Add({510, 10, {11}, Data(1, 0x04)});
        writer.Add({13, 11, {}, {}});
        if (flags == 0x75b5) {
            writer.Add({511, 12, {13, 10, 16, 14, 15}, Data(1, 0x21)});
        } else {
            writer.Add({511, 12, {10, 16, 14, 15}, Data(1, 0x21)});
        }
        writer.Add({192, 13, {20}, Data(9)});
        writer.Add({14, 14, {13, 20}, Data(9)});
        writer.Add({14, 15, {13, 20}, Data(9)});
        writer.Add({510, 16, {17}, Data(1, 0x04)});
        writer.Add({13, 17, {}, {}});
        writer.Add({150, 20, {30}, Data(9)});
        const auto bytes = writer.Build();
        auto reader = g5r_cgm_create_reader(bytes);
        ASSERT_EQ(reader->ReadInventory(), 0);
        EXPECT_TRUE(reader->report.problems.empty());
        EXPECT_EQ(reader->streamFlags, flags);
        EXPECT_EQ(g5r_cgm_spring_edges_lack_curve(*reader), flags == 0x77b5);
        // Either way the edge ends up as the later releases store it.
        EXPECT_EQ(reader->FindObject(12)->children,
                  (std::vector<std::int32_t>{13, 10, 16, 14, 15}));
        const auto data = reader->ObjectData(*reader->FindObject(12));
        ASSERT_EQ(data.size(), 1u);
        EXPECT_EQ(data[0], 0x21);
    }
}

TEST(CgmInventoryTest, R20TagsChooseTheLengthWidthAndSkippedBytes)
{
    g5r_cgm_state().reset();
    CgmStreamWriter writer(CgmLayout::R20, "www.3ds.com/2009Fall");
    writer.Add({200, 1, {}, Data(41), 168});
    writer.Add({500, 2, {1}, Data(7), 181});
    writer.Add({512, 3, {1, 2}, Data(9), 183});
    const auto bytes = writer.Build();
    auto reader = g5r_cgm_create_reader(bytes);
    ASSERT_EQ(reader->ReadInventory(), 0);
    ASSERT_EQ(reader->report.recordCount, 3);
    EXPECT_EQ(reader->FindObject(3)->children, (std::vector<std::int32_t>{1, 2}));
    EXPECT_EQ(reader->DataOffset(*reader->FindObject(3)),
              static_cast<std::int64_t>(writer.DataOffsets()[2]));
}

TEST(CgmInventoryTest, IdentifierListShowsObjectsOfNcgmDocumentsOnly)
{
    for (const std::int32_t fileType : {2, 11}) {
        g5r_cgm_state().reset();
        g5r_cgm_state().fileType = fileType;
        CgmStreamWriter writer(CgmLayout::R6, "  V5R19-JMA:112007");
        writer.Identifiers({2, 3, 41, 5, 77});
        for (const CgmRecord& record : SampleRecords()) writer.Add(record);
        writer.Add({13, 41, {}, {}});
        const auto bytes = writer.Build();
        auto reader = g5r_cgm_create_reader(bytes);
        ASSERT_EQ(reader->ReadInventory(), 0);
        const std::uint8_t shown = fileType == 11 ? g5r_kCgmShown : g5r_kCgmNotListed;
        EXPECT_EQ(reader->GetObjectHidden(2), shown);
        EXPECT_EQ(reader->GetObjectHidden(5), shown);
        EXPECT_EQ(reader->GetObjectHidden(3), g5r_kCgmNotListed);
        EXPECT_EQ(reader->GetObjectHidden(41), g5r_kCgmNotListed);
        EXPECT_EQ(reader->GetObjectHidden(77), -1) << "not in the table";
    }
    g5r_cgm_state().reset();
}

struct DamageCase {
    const char* name;
    std::size_t recordIndex;  // record whose head is damaged
    std::size_t offset;       // from the record start
    std::uint8_t value;
};

TEST(CgmInventoryTest, DamagedRecordHeadsEndTheLoopWithAReport)
{
    // R20 heads: 181 tag, skip, type, one-byte length, 4-byte key, count.
    const DamageCase cases[] = {
        {"huge child count", 1, 8, 120},  // tag 120: four-byte count follows
        {"length past the end", 4, 3, 0xFF},
        {"length below the children", 3, 3, 0x00},
    };
    for (const DamageCase& c : cases) {
        SCOPED_TRACE(c.name);
        g5r_cgm_state().reset();
        CgmStreamWriter writer(CgmLayout::R20, "www.3ds.com/2009Fall");
        std::vector<CgmRecord> records = SampleRecords();
        records[4].data = Data(40);  // short enough for a one-byte length
        for (const CgmRecord& record : records) writer.Add(record);
        std::vector<std::uint8_t> bytes = writer.Build();
        const std::size_t at = writer.RecordStarts()[c.recordIndex] + c.offset;
        bytes[at] = c.value;
        if (c.value == 120) {
            for (std::size_t i = 1; i <= 4; ++i) bytes[at + i] = 0x7F;
        }
        if (c.value == 0xFF) {
            bytes.resize(writer.RecordStarts()[4] + 60);
            bytes[1] = static_cast<std::uint8_t>(bytes.size());
            bytes[2] = static_cast<std::uint8_t>(bytes.size() >> 8);
        }
        auto reader = g5r_cgm_create_reader(bytes);
        EXPECT_EQ(reader->ReadInventory(), c.recordIndex + 3 < 5 ? 1 : 0);
        EXPECT_EQ(reader->report.recordCount, static_cast<std::int32_t>(c.recordIndex));
        EXPECT_FALSE(reader->report.problems.empty());
    }
    g5r_cgm_state().reset();
}

TEST(CgmInventoryTest, TruncatedStreamsNeverReadPastTheirEnd)
{
    CgmStreamWriter writer(CgmLayout::Fall2010, "2011Spring@3ds.com");
    writer.Flags(0x77b5);
    for (const CgmRecord& record : SampleRecords()) writer.Add(record);
    const std::vector<std::uint8_t> full = writer.Build();
    for (std::size_t size = 9; size < full.size(); size += 7) {
        g5r_cgm_state().reset();
        std::vector<std::uint8_t> bytes(full.begin(), full.begin() + static_cast<long>(size));
        auto reader = g5r_cgm_create_reader(bytes);
        if (reader) {
            reader->ReadInventory();
            EXPECT_LE(reader->report.recordCount, 5);
        }
    }
}

}  // namespace

namespace {

// The sample in key order, as release-4 streams write their records: the
// count taken before the table then covers every record before a damage.
std::vector<CgmRecord> SortedRecords()
{
    std::vector<CgmRecord> records = SampleRecords();
    std::sort(records.begin(), records.end(),
              [](const CgmRecord& a, const CgmRecord& b) { return a.key < b.key; });
    return records;
}

// Release-4 streams have no declared count: the records are counted first,
// and the table (sorted for the lookups) holds what the heads give.
TEST(CgmInventoryR4Test, TableFromFixedHeadsWithChildrenAndDataPositions)
{
    g5r_cgm_state().reset();
    CgmStreamWriter writer(CgmLayout::R4, "CXR4 SP1");
    std::vector<CgmRecord> records = SampleRecords();
    records.insert(records.begin() + 2, CgmRecord{1, 4, {}, {}});  // a head without a body
    for (const CgmRecord& record : records) writer.Add(record);
    const std::vector<std::uint8_t> bytes = writer.Build();

    std::unique_ptr<g5r_CgmReader> reader = g5r_cgm_create_reader(bytes);
    ASSERT_NE(reader, nullptr);
    EXPECT_EQ(g5r_cgm_check_header(*reader, 0), 2051);
    EXPECT_EQ(reader->objectCount, 10u) << "the last key read + 1";
    ASSERT_EQ(reader->ReadInventory(), 0);
    EXPECT_TRUE(reader->report.problems.empty()) << reader->report.problems.front();
    EXPECT_EQ(reader->report.recordCount, 6);
    EXPECT_EQ(bytes[static_cast<std::size_t>(reader->report.stopOffset)], 0x80);
    for (std::size_t i = 1; i < reader->objects.size(); ++i) {
        EXPECT_LE(reader->objects[i - 1]->key, reader->objects[i]->key);
    }
    for (std::size_t i = 0; i < records.size(); ++i) {
        const CgmRecord& record = records[i];
        SCOPED_TRACE(record.key);
        const g5r_CgmObject* object = reader->FindObject(record.key);
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(object->type, record.type);
        EXPECT_EQ(object->children, record.children);
        EXPECT_EQ(object->recordStart, static_cast<std::int32_t>(writer.RecordStarts()[i]));
        EXPECT_EQ(reader->ObjectData(*object).size(), record.data.size());
        if (record.type == 1) continue;
        EXPECT_EQ(reader->DataOffset(*object), static_cast<std::int64_t>(writer.DataOffsets()[i]));
    }
    ASSERT_NE(reader->LoadObject(9), nullptr);
    EXPECT_EQ(reader->Cursor().Offset(), static_cast<std::int64_t>(writer.DataOffsets()[5]));
    g5r_cgm_state().reset();
}

// What ends the record loop early still gives a table of what was read: a
// key above the object count, a head without its marker. A negative child
// key ends the child list, the data staying after the declared keys.
TEST(CgmInventoryR4Test, LoopAndChildListEndings)
{
    struct Case {
        const char* name;
        std::size_t record;  // index of the record changed
        std::size_t offset;  // from its start
        std::uint8_t value;
        std::int32_t records;
    };
    const Case cases[] = {
        {"key above the object count", 3, 2, 0x40, 3},
        {"no marker", 2, 6, 0x00, 2},
        {"negative child key", 2, 32, 0xFF, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g5r_cgm_state().reset();
        CgmStreamWriter writer(CgmLayout::R4, "CXR4 SP1");
        for (const CgmRecord& record : SortedRecords()) writer.Add(record);
        std::vector<std::uint8_t> bytes = writer.Build();
        bytes[writer.RecordStarts()[c.record] + c.offset] = c.value;
        auto reader = g5r_cgm_create_reader(bytes);
        ASSERT_NE(reader, nullptr);
        EXPECT_EQ(reader->ReadInventory(), 0);
        EXPECT_EQ(reader->report.recordCount, c.records);
        EXPECT_TRUE(reader->report.problems.empty());
        if (c.records == 5) {
            // Face 5 lists 7 and then a negative key: only 7 is kept.
            const g5r_CgmObject* face = reader->FindObject(5);
            ASSERT_NE(face, nullptr);
            EXPECT_EQ(face->children, (std::vector<std::int32_t>{7}));
            EXPECT_EQ(reader->DataOffset(*face),
                      static_cast<std::int64_t>(writer.DataOffsets()[2]));
        }
    }
    g5r_cgm_state().reset();
}

// A stream whose first record lies one byte later (its byte 7 is the
// marker): the key-0 record there holds its type and marker little-endian
// and one byte less before its length.
TEST(CgmInventoryR4Test, ShiftedStreamReadsOneByteLater)
{
    g5r_cgm_state().reset();
    CgmStreamWriter writer(CgmLayout::R4, "CXR4 SP1", false);
    writer.Add({1, 0, {}, {}});
    writer.Add({200, 7, {}, Data(41)});
    std::vector<std::uint8_t> bytes = writer.Build();
    const std::size_t first = writer.RecordStarts()[0];
    // Type 1 and marker 179 little-endian, three bytes instead of four.
    const std::uint8_t head[] = {0, 0, 0, 0, 0x01, 0x00, 0xB3, 0x00, 0, 0, 0};
    bytes.erase(bytes.begin() + static_cast<long>(first),
                bytes.begin() + static_cast<long>(first + 12));
    bytes.insert(bytes.begin() + static_cast<long>(first), 0x5A);
    bytes.insert(bytes.begin() + static_cast<long>(first + 1), std::begin(head), std::end(head));
    auto reader = g5r_cgm_create_reader(bytes);
    ASSERT_NE(reader, nullptr);
    ASSERT_EQ(reader->ReadInventory(), 0);
    EXPECT_TRUE(reader->report.problems.empty()) << reader->report.problems.front();
    ASSERT_EQ(reader->report.recordCount, 2);
    EXPECT_EQ(reader->report.firstRecord, static_cast<std::int64_t>(first + 1));
    EXPECT_EQ(reader->GetObjectType(0), 1);
    const g5r_CgmObject* plane = reader->FindObject(7);
    ASSERT_NE(plane, nullptr);
    EXPECT_EQ(plane->type, 200);
    EXPECT_EQ(reader->ObjectData(*plane).size(), 41u);
    g5r_cgm_state().reset();
}

// Damaged heads: a child count or body length the record area cannot hold
// is reported and ends the loop; cut streams never read past their end.
TEST(CgmInventoryR4Test, DamagedAndCutStreams)
{
    const struct {
        const char* name;
        std::size_t offset;
        std::uint8_t value;
    } cases[] = {
        {"child count", 24, 0x7F},
        {"body length", 15, 0x7F},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        g5r_cgm_state().reset();
        CgmStreamWriter writer(CgmLayout::R4, "CXR4 SP1");
        for (const CgmRecord& record : SortedRecords()) writer.Add(record);
        std::vector<std::uint8_t> bytes = writer.Build();
        bytes[writer.RecordStarts()[1] + c.offset] = c.value;
        auto reader = g5r_cgm_create_reader(bytes);
        ASSERT_NE(reader, nullptr);
        EXPECT_EQ(reader->ReadInventory(), 0);
        EXPECT_EQ(reader->report.recordCount, 1);
        EXPECT_FALSE(reader->report.problems.empty());
    }
    CgmStreamWriter writer(CgmLayout::R4, "CXR4 SP1");
    for (const CgmRecord& record : SampleRecords()) writer.Add(record);
    const std::vector<std::uint8_t> full = writer.Build();
    for (std::size_t size = 9; size < full.size(); size += 5) {
        g5r_cgm_state().reset();
        std::vector<std::uint8_t> bytes(full.begin(), full.begin() + static_cast<long>(size));
        auto reader = g5r_cgm_create_reader(bytes);
        if (!reader) continue;
        g5r_cgm_check_header(*reader, 0);
        reader->ReadInventory();
        EXPECT_LE(reader->report.recordCount, 5);
    }
    g5r_cgm_state().reset();
}

// The count taken before a release-4 table is read stops at a head whose
// body runs past the stream: the heads before it give the count, and the
// damage is reported with where the count stopped.
TEST(CgmInventoryR4Test, APreScanStoppedByDamageSaysWhere)
{
    g5r_cgm_state().reset();
    CgmStreamWriter writer(CgmLayout::R4, "CXR4 SP1");
    const std::vector<CgmRecord> records = SortedRecords();
    for (const CgmRecord& record : records) writer.Add(record);
    std::vector<std::uint8_t> bytes = writer.Build();
    bytes[writer.RecordStarts()[1] + 15] = 0x7F;  // the second body's length
    auto reader = g5r_cgm_create_reader(bytes);
    ASSERT_NE(reader, nullptr);
    EXPECT_EQ(g5r_cgm_check_header(*reader, 0), 2051);
    EXPECT_EQ(reader->objectCount, static_cast<std::uint32_t>(records[1].key) + 1);
    ASSERT_EQ(reader->report.problems.size(), 1u);
    EXPECT_EQ(reader->report.problems[0].rfind("object pre-scan stops at 0x", 0), 0u)
        << reader->report.problems[0];
    g5r_cgm_state().reset();
}

}  // namespace
