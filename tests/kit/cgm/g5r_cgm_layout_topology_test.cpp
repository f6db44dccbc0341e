// The topology layouts both roads share: the face-sense entry of a shell
// in both of its forms and the senses of a loop, whose header up to R20 is
// three 16-bit words (read as single bytes, every coedge entry came out
// shifted) and which from R21 is a bit string.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/cgm/g5r_cgm_layouts.h"
#include "kit/cgm/g5r_cgm_version.h"
#include "tests/support/cgm_stream_writer.h"
#include "tests/support/cgm_topology_writer.h"

namespace {

using Pcatiav5r::Binary::g5r_ReadError;
using rivu_test::CgmValues;

g5r_CgmLayoutContext R19(bool little = true) { return {g5r_kCgmKindFDN, 19, 0, 0, little ? 1 : 0}; }
// R20: compact integers (stream word 000b), 16-bit words in the lists.
g5r_CgmLayoutContext R20() { return {g5r_kCgmKindWeb, 20, g5r_cgm_season(2009, true), 0x000b, 1}; }
g5r_CgmLayoutContext R21(bool little = true)
{
    return {g5r_kCgmKind2010Fall, 210, g5r_kSeason2011Spring, 0x77b5, little ? 1 : 0};
}
// Compact integers (R22 on).
g5r_CgmLayoutContext R22(bool little = true)
{
    return {g5r_kCgmKind2010Fall, 210, g5r_kSeason2011Fall, 0xb506, little ? 1 : 0};
}

TEST(CgmLayoutTopologyTest, LoopHeaderWordsThenOneEntryPerCoedge)
{
    for (const bool little : {true, false}) {
        CgmValues v(little);
        v.Tagged(2).Short(0xffff).Short(1).Short(0xffff);
        v.Short(0xffff).Short(1).Short(0xffff).Short(1).Short(0xffff).Short(1);
        v.Short(0);  // the record's trailing word
        const std::vector<std::uint8_t> data = v.Take();
        g5r_CgmRecordCursor in(data, R19(little));
        g5r_CgmLoopSenses out;
        ASSERT_TRUE(g5r_cgm_layout_loop(in, 2, out));
        EXPECT_EQ(out.orientation, -1);
        EXPECT_EQ(out.outer, 1);
        ASSERT_EQ(out.entries.size(), 2u);
        EXPECT_EQ(out.entries[0].first, -1);
        EXPECT_EQ(out.entries[0].coedge, 1);
        EXPECT_EQ(out.entries[0].loop, -1);
        EXPECT_EQ(out.entries[1].first, 1);
        EXPECT_EQ(out.entries[1].coedge, -1);
        EXPECT_EQ(out.entries[1].loop, 1);
        // Entries the record cannot hold are refused before any is read.
        g5r_CgmRecordCursor shorter(data, R19(little));
        EXPECT_THROW(g5r_cgm_layout_loop(shorter, 3, out), g5r_ReadError);
    }
}

using rivu_test::CgmCoedgeBits;
using rivu_test::CgmLoopBitsData;

struct LoopBitsCase {
    const char* name;
    bool outer;
    std::vector<CgmCoedgeBits> coedges;
};

TEST(CgmLayoutTopologyTest, LoopBitStringFromR21)
{
    // 42 coedges take 17 bytes; every third one runs against its edge, every
    // fifth has its first bit clear, every seventh its second.
    std::vector<CgmCoedgeBits> many;
    for (int k = 0; k < 42; ++k) many.push_back({k % 5 != 0, k % 7 != 0, k % 3 != 0});
    const LoopBitsCase cases[] = {
        {"outer, two coedges along their edges", true, {{false, true, true}, {false, true, true}}},
        {"outer, four, the first and last against",
         true,
         {{false, true, false}, {true, true, true}, {true, true, true}, {false, true, false}}},
        {"inner, three crossing a byte",
         false,
         {{true, false, true}, {false, true, false}, {true, true, false}}},
        {"one coedge", true, {{true, true, false}}},
        {"42 coedges", true, many},
    };
    for (const LoopBitsCase& c : cases) {
        for (const bool little : {true, false}) {
            for (const bool compact : {false, true}) {
                SCOPED_TRACE(std::string(c.name) + (little ? " little" : " big") +
                             (compact ? " compact" : ""));
                const auto coedges = static_cast<std::uint32_t>(c.coedges.size());
                const std::vector<std::uint8_t> data =
                    CgmLoopBitsData(c.outer, c.coedges, little, compact);
                g5r_CgmRecordCursor in(data, compact ? R22(little) : R21(little));
                g5r_CgmLoopSenses out;
                ASSERT_TRUE(g5r_cgm_layout_loop(in, coedges, out));
                EXPECT_TRUE(out.bits);
                EXPECT_EQ(out.outer, c.outer ? 1 : 0);
                EXPECT_EQ(out.orientation, 1);
                ASSERT_EQ(out.entries.size(), c.coedges.size());
                for (std::size_t k = 0; k < c.coedges.size(); ++k) {
                    EXPECT_EQ(out.entries[k].first, c.coedges[k].first ? 1 : -1) << k;
                    EXPECT_EQ(out.entries[k].coedge, c.coedges[k].coedge ? 1 : -1) << k;
                    EXPECT_EQ(out.entries[k].loop, c.coedges[k].along ? 1 : -1) << k;
                }
                // Only the closing integer is left.
                EXPECT_EQ(in.Remaining(), compact ? 1 : 2);
                // Cut anywhere inside the count or the bits, the record is refused.
                for (std::size_t cut = 0; cut + (compact ? 1 : 2) < data.size(); ++cut) {
                    const std::vector<std::uint8_t> part(data.begin(),
                                                         data.begin() + static_cast<long>(cut));
                    g5r_CgmRecordCursor shorter(part, compact ? R22(little) : R21(little));
                    EXPECT_THROW(g5r_cgm_layout_loop(shorter, coedges, out), g5r_ReadError) << cut;
                }
            }
        }
    }
}

TEST(CgmLayoutTopologyTest, LoopBitStringOfAnotherCoedgeCountIsRefused)
{
    // Bytes of a real four-coedge loop: count 4, kind 1, the first and last
    // coedges against their edges.
    const std::vector<std::uint8_t> real = {0x84, 0x41, 0xfa, 0x05, 0x00, 0x00};
    g5r_CgmRecordCursor in(real, R21());
    g5r_CgmLoopSenses out;
    ASSERT_TRUE(g5r_cgm_layout_loop(in, 4, out));
    ASSERT_EQ(out.entries.size(), 4u);
    EXPECT_EQ(out.entries[0].loop, -1);
    EXPECT_EQ(out.entries[1].loop, 1);
    EXPECT_EQ(out.entries[2].loop, 1);
    EXPECT_EQ(out.entries[3].loop, -1);
    // The same record for a loop of other children, or a count the bytes
    // cannot hold, is a read error: no entry is taken from other bytes.
    for (const std::uint32_t coedges : {3u, 5u}) {
        g5r_CgmRecordCursor other(real, R21());
        EXPECT_THROW(g5r_cgm_layout_loop(other, coedges, out), g5r_ReadError) << coedges;
    }
    const std::vector<std::uint8_t> huge = CgmLoopBitsData(true, {{}, {}}, true, false, 100000);
    g5r_CgmRecordCursor big(huge, R21());
    EXPECT_THROW(g5r_cgm_layout_loop(big, 100000, out), g5r_ReadError);
}

struct ShellCase {
    const char* name;
    std::vector<std::uint8_t> data;
    g5r_CgmLayoutContext context;
    std::uint32_t index;
    bool listed;
    std::int32_t kind;
    std::uint16_t word;
};

TEST(CgmLayoutTopologyTest, ShellFaceSenseEntries)
{
    // Up to R20: a lead, the kind, one word per child (here 3, 1 and -1).
    const auto words = [](std::int16_t kind) {
        CgmValues v;
        v.Tagged(3).Short(static_cast<std::uint16_t>(kind)).Short(3).Short(1).Short(0xffff);
        return v.Take();
    };
    const std::vector<std::uint8_t> r20Kind1 = {0x86, 0x05, 0x01, 0x00, 0x01, 0x00, 0xff, 0xff,
                                                0x01, 0x00, 0xff, 0xff, 0x01, 0x00, 0x03};
    const ShellCase cases[] = {
        {"kind 1, first face", words(1), R19(), 0, true, 1, 3},
        {"kind 1, third face", words(1), R19(), 2, true, 1, 0xffff},
        {"kind 3", words(3), R19(), 1, true, 3, 1},
        {"kind -1", words(-1), R19(), 1, true, -1, 1},
        {"kind 2 lists nothing", words(2), R19(), 1, false, 2, 0},
        // R20 writes the kind as a compact integer (05 is 1, 0d is 3; read
        // as 16 bits they were 261 and 269 and no sense was taken), the
        // words as 16 bits, then a compact -1.
        {"R20 kind 1, third face", r20Kind1, R20(), 2, true, 1, 0xffff},
        {"R20 kind 1, sixth face", r20Kind1, R20(), 5, true, 1, 1},
        {"R20 kind 3, one face", {0x81, 0x0d, 0x01, 0x00, 0x03}, R20(), 0, true, 3, 1},
        {"R20 kind -1", {0x81, 0x03, 0xff, 0xff, 0x03}, R20(), 0, true, -1, 0xffff},
        {"R20 kind 2 lists nothing", {0x81, 0x09, 0x01, 0x00, 0x03}, R20(), 0, false, 2, 0},
        // From R21: bits 0-3 the kind, bit 4 + i the face at position i; a
        // bit of 1 reads as the word 1, of 0 as -1 (as the list would hold).
        {"bits, face 0", {0x13, 0xff, 0xff}, R21(), 0, true, 3, 1},
        {"bits, face 1", {0x31, 0x06, 0xff, 0xff}, R21(), 1, true, 1, 1},
        {"bits, face 2", {0x31, 0x06, 0xff, 0xff}, R21(), 2, true, 1, 0xffff},
        {"bits, face 5 in the second byte", {0x31, 0x06, 0xff, 0xff}, R21(), 5, true, 1, 1},
        {"bits, face 7 clear in the second byte",
         {0x31, 0x06, 0xff, 0xff},
         R21(),
         7,
         true,
         1,
         0xffff},
        {"bits after a zero byte", {0x00, 0x13, 0x03}, R21(), 0, true, 3, 1},
        // Kind 8, a volume's inner shell (a void), as one R21 part holds it:
        // 18 faces, bits 1 for the 14 whose normals point into the material.
        {"bits, inner shell, face 0", {0x38, 0xff, 0x3c, 0xff, 0xff}, R21(), 0, true, 8, 1},
        {"bits, inner shell, face 2", {0x38, 0xff, 0x3c, 0xff, 0xff}, R21(), 2, true, 8, 0xffff},
        {"bits, inner shell, face 13", {0x38, 0xff, 0x3c, 0xff, 0xff}, R21(), 13, true, 8, 0xffff},
        {"bits, inner shell, face 17", {0x38, 0xff, 0x3c, 0xff, 0xff}, R21(), 17, true, 8, 1},
        {"bits, kind 2 lists nothing", {0x12, 0xff}, R21(), 0, false, 2, 0},
    };
    for (const ShellCase& c : cases) {
        SCOPED_TRACE(c.name);
        g5r_CgmRecordCursor in(c.data, c.context);
        g5r_CgmShellFaceSense out;
        g5r_cgm_layout_shell_face_sense(in, c.index, out);
        EXPECT_EQ(out.listed, c.listed);
        EXPECT_EQ(out.bits, c.context.IsR21OrLater());
        EXPECT_EQ(out.kind, c.kind);
        EXPECT_EQ(out.word, c.word);
    }
    // A face past the list's end is a read error, not a word from elsewhere.
    const std::vector<std::uint8_t> data = words(1);
    g5r_CgmRecordCursor in(data, R19());
    g5r_CgmShellFaceSense out;
    EXPECT_THROW(g5r_cgm_layout_shell_face_sense(in, 4, out), g5r_ReadError);
}

}  // namespace
