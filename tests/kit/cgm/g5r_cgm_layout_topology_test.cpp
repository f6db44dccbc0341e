// The topology layouts both roads share: the face-sense entry of a shell
// in both of its forms and the senses of a loop, whose header is three
// 16-bit words (read as single bytes, every coedge entry came out shifted).
#include <gtest/gtest.h>

#include "kit/cgm/g5r_cgm_layouts.h"
#include "kit/cgm/g5r_cgm_version.h"
#include "tests/support/cgm_stream_writer.h"

namespace {

using Pcatiav5r::Binary::g5r_ReadError;
using rivu_test::CgmValues;

g5r_CgmLayoutContext R19(bool little = true) { return {g5r_kCgmKindFDN, 19, 0, 0, little ? 1 : 0}; }
g5r_CgmLayoutContext R21() { return {g5r_kCgmKind2010Fall, 210, g5r_kSeason2011Spring, 0x77b5, 1}; }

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
    // From R21 the record is not read.
    const std::vector<std::uint8_t> bits = {0x41, 0xfa, 0x05, 0x00, 0x00};
    g5r_CgmRecordCursor in(bits, R21());
    g5r_CgmLoopSenses out;
    EXPECT_FALSE(g5r_cgm_layout_loop(in, 2, out));
    EXPECT_TRUE(out.entries.empty());
    EXPECT_EQ(in.Offset(), 0);
}

struct ShellCase {
    const char* name;
    std::vector<std::uint8_t> data;
    bool r21;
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
    const ShellCase cases[] = {
        {"kind 1, first face", words(1), false, 0, true, 1, 3},
        {"kind 1, third face", words(1), false, 2, true, 1, 0xffff},
        {"kind 3", words(3), false, 1, true, 3, 1},
        {"kind -1", words(-1), false, 1, true, -1, 1},
        {"kind 2 lists nothing", words(2), false, 1, false, 2, 0},
        // From R21: bits 0-3 the kind, bit 4 + i the face at position i.
        {"bits, face 0", {0x13, 0xff, 0xff}, true, 0, true, 3, 1},
        {"bits, face 1", {0x31, 0x06, 0xff, 0xff}, true, 1, true, 1, 1},
        {"bits, face 2", {0x31, 0x06, 0xff, 0xff}, true, 2, true, 1, 0},
        {"bits, face 5 in the second byte", {0x31, 0x06, 0xff, 0xff}, true, 5, true, 1, 1},
        {"bits after a zero byte", {0x00, 0x13, 0x03}, true, 0, true, 3, 1},
        {"bits, kind 8 lists nothing", {0x18, 0xff}, true, 0, false, 8, 0},
    };
    for (const ShellCase& c : cases) {
        SCOPED_TRACE(c.name);
        g5r_CgmRecordCursor in(c.data, c.r21 ? R21() : R19());
        g5r_CgmShellFaceSense out;
        g5r_cgm_layout_shell_face_sense(in, c.index, out);
        EXPECT_EQ(out.listed, c.listed);
        EXPECT_EQ(out.bits, c.r21);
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
