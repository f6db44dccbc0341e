// The colour search of old documents: which byte layouts after an object id
// are taken as its colour record, in both byte orders, and streams cut short.
#include "kit/features/g5r_face_colours_stream.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "kit/cgm/g5r_cgm_object_table.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr std::uint32_t kId = 0x11223344;
const Bytes kIdLittle = {0x44, 0x33, 0x22, 0x11};
const Bytes kIdBig = {0x11, 0x22, 0x33, 0x44};

Bytes Join(std::initializer_list<Bytes> parts)
{
    Bytes all;
    for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

TEST(StreamColourSearchTest, RecordsFoundAfterTheId)
{
    // Little-endian record: marker, 04, FF, then alpha, blue, green, red and
    // a trailing byte.
    const Bytes red10 = {0xFF, 0x30, 0x20, 0x10};
    const Bytes red40 = {0xFF, 0x60, 0x50, 0x40};
    struct Case {
        const char* name;
        Bytes bytes;
        bool little;
        std::int32_t type;
        int status;
        Kit_RGB colour;
    };
    const std::vector<Case> cases = {
        {"record after the id", Join({{0, 0x50}, kIdLittle, {4, 4, 0xFF}, red10, {0x50, 0, 0}}),
         true, 512, 0, Kit_RGB(0x10, 0x20, 0x30, 0xFF)},
        {"marker 5", Join({{0, 0x51}, kIdLittle, {7, 5, 4, 0xFF}, red10, {0x51, 0, 0}}), true, 512,
         0, Kit_RGB(0x10, 0x20, 0x30, 0xFF)},
        // The byte before the id must announce a record.
        {"no record byte", Join({{0, 0x40}, kIdLittle, {4, 4, 0xFF}, red10, {0x50, 0, 0}}), true,
         512, g5r_kCgrIdAbsent, Kit_RGB()},
        // Byte 1 announces records of edges only, with their own markers.
        {"edge record", Join({{0, 1}, kIdLittle, {16, 4, 0xFF}, red10, {0x20, 0, 0}}), true, 511, 0,
         Kit_RGB(0x10, 0x20, 0x30, 0xFF)},
        {"edge record of a face", Join({{0, 1}, kIdLittle, {16, 4, 0xFF}, red10, {0x20, 0, 0}}),
         true, 512, g5r_kCgrIdAbsent, Kit_RGB()},
        // A record with another trailing byte belongs to something else:
        // the next one is taken.
        {"second record",
         Join({{0, 0x50},
               kIdLittle,
               {4, 4, 0xFF},
               red10,
               {0x33, 0},
               {4, 4, 0xFF},
               red40,
               {0x51, 0, 0}}),
         true, 512, 0, Kit_RGB(0x40, 0x50, 0x60, 0xFF)},
        // A zero trailing byte: taken when two bytes before the record are 0.
        {"zero trail", Join({{0, 0x50}, kIdLittle, {0, 9}, {4, 4, 0xFF}, red10, {0, 0, 0}}), true,
         512, 0, Kit_RGB(0x10, 0x20, 0x30, 0xFF)},
        {"zero trail refused", Join({{0, 0x50}, kIdLittle, {7, 9}, {4, 4, 0xFF}, red10, {0, 0, 0}}),
         true, 512, g5r_kCgrIdAbsent, Kit_RGB()},
        // Big-endian: FF, 04, 04, one byte, then red, green, blue, alpha.
        {"big-endian", Join({{0, 0x51}, kIdBig, {0xFF, 4, 4, 0}, {0x10, 0x20, 0x30, 0xFF}, {0x50}}),
         false, 512, 0, Kit_RGB(0x10, 0x20, 0x30, 0xFF)},
        {"big-endian id in the other order",
         Join({{0, 0x51}, kIdLittle, {0xFF, 4, 4, 0}, {0x10, 0x20, 0x30, 0xFF}, {0x50}}), false,
         512, g5r_kCgrIdAbsent, Kit_RGB()},
        // The search starts after the first byte.
        {"id at the start", Join({kIdLittle, {4, 4, 0xFF}, red10, {0x50, 0, 0}}), true, 512,
         g5r_kCgrIdAbsent, Kit_RGB()},
        // A record cut by the end of the stream is not read past it.
        {"cut record", Join({{0, 0x50}, kIdLittle, {4, 4, 0xFF}, {0xFF, 0x30}}), true, 512,
         g5r_kCgrIdAbsent, Kit_RGB()},
        {"cut id", {0x50, 0x44, 0x33}, true, 512, g5r_kCgrIdAbsent, Kit_RGB()},
        {"empty", {}, true, 512, g5r_kCgrIdAbsent, Kit_RGB()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Exactly the stream's bytes, so a read past them is caught.
        const auto heap = std::make_unique<std::uint8_t[]>(c.bytes.size() + 1);
        std::copy(c.bytes.begin(), c.bytes.end(), heap.get());
        Kit_RGB colour(1, 2, 3, 4);
        EXPECT_EQ(
            g5r_stream_find_colour({heap.get(), c.bytes.size()}, c.little, kId, c.type, colour),
            c.status);
        EXPECT_EQ(colour, c.colour);
    }
}

TEST(StreamColourSearchTest, WithoutAMainStreamNothingIsFound)
{
    Kit_RGB colour(1, 2, 3, 4);
    EXPECT_EQ(g5r_stream_find_id_record(kId, 512, colour), g5r_kCgrIdAbsent);
    EXPECT_EQ(colour, Kit_RGB());
}

}  // namespace
