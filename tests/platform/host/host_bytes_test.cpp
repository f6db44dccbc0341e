// The host's checked byte reader and the readers built on it: STL files and
// the trim buffers of trimmed surfaces.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "platform/host/host_bytes.h"
#include "platform/host/host_internals.h"
#include "platform/host/host_state.h"
#include "platform/host/host_stl.h"
#include "tests/support/scratch_folder.h"

namespace {

using rivu::host::ByteError;
using rivu::host::HostBytes;

TEST(HostBytesTest, ReadsLittleEndianAndRefusesPastTheEnd)
{
    // Seven bytes: U16 takes two and U32 four, so the cursor stands at 6 with one byte left, too
    // few for the next U16.
    const std::vector<uint8_t> bytes = {0x34, 0x12, 0x78, 0x56, 0x34, 0x12, 0xff};
    HostBytes in(bytes, "blob");
    EXPECT_EQ(in.U16("a"), 0x1234);
    EXPECT_EQ(in.U32("b"), 0x12345678u);
    EXPECT_EQ(in.Left(), 1u);
    try {
        in.U16("tail");
        FAIL() << "read past the end";
    } catch (const ByteError& e) {
        const std::string what = e.what();
        EXPECT_NE(what.find("blob"), std::string::npos) << what;
        EXPECT_NE(what.find("tail"), std::string::npos) << what;
        // The message gives the offset where the failed read began, besides the buffer's and the
        // field's names.
        EXPECT_NE(what.find("0x6"), std::string::npos) << what;
    }
    // A failed read does not move the cursor.
    EXPECT_EQ(in.Offset(), 6u);
    EXPECT_THROW(in.Seek(8, "far"), ByteError);
    // 2^62 items of 8 bytes make 2^65, which wraps to 0 in 64 bits, so a check on the plain
    // product would let this count through.
    EXPECT_THROW(in.RequireCount(uint64_t{1} << 62, 8, "count"), ByteError);

    uint8_t out[8];
    rivu::host::PutF64(out, -2.5);
    HostBytes back({out, 8}, "double");
    // -2.5 has an exact binary form, so the round trip can be compared for equality.
    EXPECT_EQ(back.F64("value"), -2.5);
}

// The declared count is independent of the triangles held, so a header can promise more than
// follows.
std::string BinaryStl(uint32_t declared, int held)
{
    std::string bytes(80, ' ');
    for (int b = 0; b < 4; ++b) bytes.push_back(static_cast<char>(declared >> (8 * b)));
    for (int t = 0; t < held; ++t) {
        std::string tri(50, '\0');
        // The vertices start after the 12-byte normal, left zero; the last z is t, so triangles
        // differ.
        const float v[9] = {0, 0, 0, 1, 0, 0, 0, 1, static_cast<float>(t)};
        std::memcpy(&tri[12], v, sizeof v);
        bytes += tri;
    }
    return bytes;
}

TEST(HostBytesTest, StlFilesAreReadWithinTheirBytes)
{
    ScratchFolder dir;
    struct Case {
        const char* name;
        std::string bytes;
        bool stored;
    };
    // Two triangles take 84 + 2 * 50 = 184 bytes; declaring three would need 234. For 0xffffffff
    // triangles the size wraps to 34 in 32 bits, less than the 134 bytes held.
    const Case cases[] = {
        {"two triangles", BinaryStl(2, 2), true},
        {"count beyond the bytes", BinaryStl(3, 2), false},
        {"huge count", BinaryStl(0xffffffffu, 1), false},
        {"cut inside a triangle", BinaryStl(2, 2).substr(0, 84 + 50 + 20), false},
        {"header only, short", std::string(60, 'x'), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host_state().reset();
        const std::string path = dir.File("mesh.stl");
        // The temporary stream closes at the end of this statement, so the bytes are written out
        // before the reader opens the path.
        std::ofstream(path, std::ios::binary) << c.bytes;
        db_list_ent_type* mesh = nullptr;
        EXPECT_EQ(StoreSTLFileAsSTLMesh(path.c_str(), nullptr, &mesh), c.stored);
        EXPECT_EQ(mesh != nullptr, c.stored);
        if (!c.stored) {
            EXPECT_FALSE(host_state().in().last_error.empty());
        }
    }
}

}  // namespace
