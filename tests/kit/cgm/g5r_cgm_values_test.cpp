// Compact integers and the flag-driven readers of CGM record values.
#include "kit/cgm/g5r_cgm_values.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/support/cgm_stream_writer.h"

namespace {

struct CompactCase {
    std::vector<std::uint8_t> bytes;
    std::int32_t value;
};

class CgmCompactIntTest : public ::testing::TestWithParam<CompactCase> {};

TEST_P(CgmCompactIntTest, DecodesInEitherByteOrderAndLeavesTheOrderAsItWas)
{
    const CompactCase& c = GetParam();
    for (const std::int32_t order : {0, 1}) {
        CgmBaseReader reader(g5r_kCgmCompactFlag);
        reader.Init(c.bytes);
        reader.SetByteOrder(order);
        EXPECT_EQ(reader.ReadCompactInt(), c.value) << "byte order " << order;
        EXPECT_EQ(reader.Offset(), static_cast<std::int64_t>(c.bytes.size()));
        EXPECT_EQ(reader.ByteOrder(), order);
    }
    // The test writer's encoding reads back.
    CgmBaseReader reader;
    const std::vector<std::uint8_t> written = rivu_test::CgmCompactBytes(c.value);
    reader.Init(written);
    EXPECT_EQ(reader.ReadCompactInt(), c.value);
}

INSTANTIATE_TEST_SUITE_P(
    WorkedExamples, CgmCompactIntTest,
    ::testing::Values(CompactCase{{0x01}, 0}, CompactCase{{0x03}, -1}, CompactCase{{0x05}, 1},
                      CompactCase{{0x07}, -2}, CompactCase{{0xFD}, 63}, CompactCase{{0xFF}, -64},
                      CompactCase{{0x04, 0x2A}, 42}, CompactCase{{0x06, 0x2A}, -43},
                      CompactCase{{0x14, 0x2A}, 298}, CompactCase{{0x08, 0xE8, 0x03}, 1000},
                      CompactCase{{0x18, 0xE8, 0x03}, 1256},
                      CompactCase{{0x0C, 0x34, 0x12, 0x00}, 4660},
                      CompactCase{{0x0E, 0x34, 0x12, 0x00}, -4661}, CompactCase{{0xF0}, 3840}));

TEST(CgmValuesTest, FlagTwoSelectsTheCompactFormsElseFixedWidths)
{
    // Big-endian stream: 00 05 is 5.0 and FF FF is -1.0 when compact.
    const std::vector<std::uint8_t> doubles = {0x00, 0x05, 0xFF, 0xFF};
    CgmBaseReader compact(g5r_kCgmCompactFlag);
    compact.Init(doubles);
    compact.SetByteOrder(0);
    EXPECT_EQ(compact.ReadDouble(), 5.0);
    EXPECT_EQ(compact.ReadDouble(), -1.0);

    // Compact -1 read as a short is 65535; as an int, -1; a bool is 1 only.
    const std::vector<std::uint8_t> small = {0x03, 0x03, 0x05, 0x09};
    compact.Init(small);
    EXPECT_EQ(compact.ReadUInt16(), 65535);
    EXPECT_EQ(compact.ReadInt32(), -1);
    EXPECT_TRUE(compact.ReadBool());
    EXPECT_FALSE(compact.ReadBool());

    // Without the flag an int is exactly four bytes, whatever the first says.
    const std::vector<std::uint8_t> plain = {0x05, 0x00, 0x00, 0x00, 0x01, 0x00};
    CgmBaseReader fixed;
    fixed.Init(plain);
    fixed.SetByteOrder(1);
    EXPECT_EQ(fixed.ReadInt32(), 5);
    EXPECT_EQ(fixed.Offset(), 4);
    EXPECT_TRUE(fixed.ReadBool());

    // Raw doubles are eight bytes even in a compact stream.
    rivu_test::CgmValues values(true, true);
    values.Double(2.5).Int(300);
    compact.Init(values.Data());
    compact.SetByteOrder(1);
    EXPECT_EQ(compact.ReadRawDouble(), 2.5);
    EXPECT_EQ(compact.ReadInt32(), 300);
}

TEST(CgmValuesTest, AReadPastTheEndThrowsTheReadError)
{
    const std::vector<std::uint8_t> truncated = {0x0C, 0x34};
    CgmBaseReader reader(g5r_kCgmCompactFlag);
    reader.Init(truncated);
    EXPECT_THROW(reader.ReadCompactInt(), Pcatiav5r::Binary::g5r_ReadError);
}

}  // namespace
