/*
 * Checks how byte streams are kept in the host database as named, numbered chunks, each an entity
 * with a header, the stream's name and a piece of the data. The tests write through mc_OpenDBFile
 * or StoreStreamChunk, inspect or damage the stored entities directly, then read the stream back.
 * Reading starts at chunk 0 and ends at the first chunk that is absent or fails its check. The
 * host database and the tool state with its stream cache are process-wide, so the fixture resets
 * both around each test.
 */
#include "plugin/shell/named_streams.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "platform/host/host_db.h"
#include "platform/host/host_state.h"
#include "plugin/shell/mc_tools_state.h"
#include "tests/support/host/stream_chunk_writer.h"

namespace {

class NamedStreams : public ::testing::Test {
protected:
    void SetUp() override
    {
        host_state().reset();
        mc_tools_state().reset();
    }
    void TearDown() override { SetUp(); }

    static std::vector<uint8_t> Bytes(size_t n)
    {
        std::vector<uint8_t> v(n);
        // 7 * 256 is a multiple of 256, so i * 7 alone would repeat every 256 bytes; the i / 256
        // term shifts each stretch by one. Byte 0 is 0 and byte 256 is 1793, cut to 1.
        for (size_t i = 0; i < n; ++i) v[i] = static_cast<uint8_t>(i * 7 + i / 256);
        return v;
    }
    static void WriteStream(const char* name, const std::vector<uint8_t>& data)
    {
        std::unique_ptr<CMCDBFile> f(mc_OpenDBFile(name, 1));
        ASSERT_NE(f, nullptr);
        f->Write(data);
    }
    static std::vector<uint8_t> ReadStream(const char* name)
    {
        std::unique_ptr<CMCDBFile> f(mc_OpenDBFile(name, 0));
        std::vector<uint8_t> out;
        if (f) {
            const int n = f->Read(out);
            EXPECT_EQ(n, static_cast<int>(out.size()));
        }
        return out;
    }
    static std::vector<db_list_ent_type*> Chunks()
    {
        std::vector<db_list_ent_type*> out;
        // get_ent moves pos through the database and puts the entity just read in hit. The walk
        // takes living data entities whatever their stream, so the counts in the tests cover all
        // streams written so far.
        db_list_ent_type* pos = host_state().db_start;
        db_list_ent_type* hit = nullptr;
        ent e;
        while (get_ent(&pos, &e, &hit, SEL_ALIVE, ENT_DATA)) out.push_back(hit);
        return out;
    }
};

TEST_F(NamedStreams, Crc32)
{
    const char* text = "123456789";
    // CBF43926 is the well-known check value of CRC-32 for these nine digits. No bytes give 0,
    // even with a null pointer.
    EXPECT_EQ(mc_Crc32(reinterpret_cast<const uint8_t*>(text), 9), 0xCBF43926u);
    EXPECT_EQ(mc_Crc32(nullptr, 0), 0u);
}

TEST_F(NamedStreams, ChunkedAndReadBack)
{
    const std::vector<uint8_t> data = Bytes(kStreamChunkSize + 1);
    WriteStream("CATIATree", data);
    const auto chunks = Chunks();
    ASSERT_EQ(chunks.size(), 2u);
    ent e;
    get_ent_from_eptr(chunks[1], &e);
    ChunkHeader h;
    ASSERT_TRUE(ParseChunkHeader(e.data.block, static_cast<size_t>(e.data.n_units) * 16, &h));
    EXPECT_EQ(h.index, 1);
    EXPECT_EQ(h.length, 1u);
    // The name starts at byte 15: 15 + 9 letters + 1 end byte + 4 CRC bytes = 29, where the data
    // begins.
    EXPECT_EQ(h.header_size, 29);
    EXPECT_EQ(ReadStream("CATIATree"), data);

    // Exactly one chunk size gives one chunk; small writes fill one chunk.
    WriteStream("CATIATree", Bytes(kStreamChunkSize));
    EXPECT_EQ(Chunks().size(), 1u);
    {
        // Writes of 10 and 20 bytes share one chunk, so the count rises from 1 to 2 and not to 3.
        // The inner block deletes the writer before the chunks are counted.
        std::unique_ptr<CMCDBFile> f(mc_OpenDBFile("Other", 1));
        const std::vector<uint8_t> a = Bytes(10), b = Bytes(20);
        f->Write(a);
        f->Write(b);
    }
    EXPECT_EQ(Chunks().size(), 2u);
    EXPECT_EQ(ReadStream("Other").size(), 30u);
}

TEST_F(NamedStreams, ChunkLayout)
{
    WriteStream("CATIATree", Bytes(100));
    const auto chunks = Chunks();
    ASSERT_EQ(chunks.size(), 1u);
    ent e;
    get_ent_from_eptr(chunks[0], &e);
    // Blocks are stored in units of 16 bytes: 29 header bytes + 100 data bytes = 129, rounded up
    // to 9 units.
    EXPECT_EQ(e.data.n_units, 9);  // 144 bytes
    EXPECT_EQ(e.data.app, 200);
    const uint8_t* b = e.data.block;
    EXPECT_EQ(b[0], 0xB4);
    EXPECT_EQ(b[6], 1);
    EXPECT_EQ(b[7] << 8 | b[8], 29);
    const std::vector<uint8_t> data = Bytes(100);
    const uint32_t crc = mc_Crc32(data.data(), data.size());
    EXPECT_EQ(static_cast<uint32_t>(b[25] << 24 | b[26] << 16 | b[27] << 8 | b[28]), crc);
    EXPECT_EQ(std::memcmp(b + 29, data.data(), 100), 0);
}

TEST_F(NamedStreams, CorruptedChunkEndsTheStream)
{
    const std::vector<uint8_t> data = Bytes(2 * kStreamChunkSize + 5);
    WriteStream("S", data);
    auto chunks = Chunks();
    ASSERT_EQ(chunks.size(), 3u);
    ent e;
    get_ent_from_eptr(chunks[1], &e);
    // This breaks the CRC of chunk 1 but leaves its header readable. Chunk 2 is intact, yet it
    // lies behind the break, so just chunk 0 comes back.
    e.data.block[100] ^= 0xFF;  // a data byte of chunk 1
    rewrite_ent(&e, 0);
    const std::vector<uint8_t> got = ReadStream("S");
    EXPECT_EQ(got, std::vector<uint8_t>(data.begin(), data.begin() + kStreamChunkSize));

    // A missing chunk ends it the same way.
    delete_ent(chunks[1], 1, 1, 0, nullptr, 0);
    EXPECT_EQ(ReadStream("S").size(), kStreamChunkSize);
}

TEST_F(NamedStreams, HostileHeadersAreIgnored)
{
    struct Case {
        const char* name;
        void (*spoil)(std::vector<uint8_t>&);
    };
    // Each case breaks one rule of the header. 0xFF as the high byte makes the header size at
    // least 65280, far past the block; 4 as the low byte ends the header before the name at byte
    // 15.
    const Case cases[] = {
        {"length beyond the block", [](std::vector<uint8_t>& b) { b[9] = 0x7F; }},
        {"header size beyond the block", [](std::vector<uint8_t>& b) { b[7] = 0xFF; }},
        {"header size inside the name", [](std::vector<uint8_t>& b) { b[8] = 4; }},
        {"name without end",
         [](std::vector<uint8_t>& b) {
             for (size_t i = 15; i < b.size(); ++i) b[i] = 'x';
         }},
        {"wrong magic", [](std::vector<uint8_t>& b) { b[0] = 0; }},
    };
    for (const Case& c : cases) {
        // Without the reset, chunks[0] below could be the spoiled chunk of the case before.
        host_state().reset();
        mc_tools_state().reset();
        WriteStream("S", Bytes(40));
        const auto chunks = Chunks();
        ent e;
        get_ent_from_eptr(chunks[0], &e);
        std::vector<uint8_t> block(e.data.block, e.data.block + e.data.n_units * 16);
        c.spoil(block);
        e.data.block = block.data();
        rewrite_ent(&e, 0);
        EXPECT_EQ(mc_OpenDBFile("S", 0), nullptr) << c.name;
    }
}

TEST_F(NamedStreams, FormatZeroSkipsTheCheck)
{
    WriteStream("S", Bytes(40));
    ent e;
    get_ent_from_eptr(Chunks()[0], &e);
    // Byte 6 is the one ChunkLayout expects to be 1. With 0 there, all 40 bytes come back although
    // a later byte of the block was altered.
    e.data.block[6] = 0;
    e.data.block[25] ^= 0x55;  // where the CRC would be
    rewrite_ent(&e, 0);
    const std::vector<uint8_t> got = ReadStream("S");
    EXPECT_EQ(got.size(), 40u);
}

TEST_F(NamedStreams, OpenModes)
{
    EXPECT_EQ(mc_OpenDBFile("absent", 0), nullptr);
    EXPECT_EQ(mc_OpenDBFile("absent", 2), nullptr);
    delete mc_OpenDBFile("empty", 1);
    EXPECT_EQ(mc_OpenDBFile("empty", 0), nullptr);
    EXPECT_EQ(mc_GetMainWndHandle(), host_main_window());
}

// Chunk indexes come from the document: the cache and the reading cost what
// the chunks present cost, whatever their indexes.
TEST_F(NamedStreams, ChunkIndexesFromTheDocumentAreStoredSparsely)
{
    struct Case {
        const char* what;
        std::vector<uint16_t> indexes;
        size_t bytes_read;  // 8 bytes a chunk, chunks 0, 1, ... up to a gap
    };
    const Case cases[] = {
        {"one chunk at the last index", {0xFFFF}, 0},
        {"chunk 0 and the last index", {0, 0xFFFF}, 8},
        {"16 chunks far apart",
         {0, 1, 2, 4096, 8192, 12288, 16384, 20480, 24576, 28672, 32768, 36864, 40960, 45056, 49152,
          0xFFFF},
         24},
    };
    for (const Case& c : cases) {
        host_state().reset();
        mc_tools_state().reset();
        for (const uint16_t index : c.indexes)
            ASSERT_NE(StoreStreamChunk({"S", index, Bytes(8)}), nullptr) << c.what;
        // With indexes 0, 1, 2 and then 4096, reading stops after three chunks of 8 bytes, 24 in
        // all. The cache still has one entry for each of the 16 chunks, not one for each index up
        // to 0xFFFF.
        EXPECT_EQ(ReadStream("S").size(), c.bytes_read) << c.what;
        EXPECT_EQ(mc_tools_state().stream_cache.at("S").size(), c.indexes.size()) << c.what;
    }
}

// Many streams of hostile chunks, each opened for reading and one replaced:
// must finish (its cost is measured in bench/named_streams_bench.cpp).
TEST_F(NamedStreams, ManyHostileChunksFinish)
{
    for (uint16_t i = 0; i < 64; ++i) {
        // The 64 chunks go to 16 names, four to each, with indexes from 0xFFFF down to 0xFFC0.
        // None is chunk 0, so each stream reads as empty.
        const std::string name(1, static_cast<char>('a' + i % 16));
        ASSERT_NE(StoreStreamChunk({name, static_cast<uint16_t>(0xFFFF - i), Bytes(32)}), nullptr);
    }
    for (char name = 'a'; name < 'a' + 16; ++name) {
        EXPECT_TRUE(ReadStream(std::string(1, name).c_str()).empty()) << name;
    }
    WriteStream("a", Bytes(40));
    EXPECT_EQ(ReadStream("a"), Bytes(40));
}

TEST_F(NamedStreams, CacheIsRebuiltOnlyWhenTheDatabaseChanged)
{
    WriteStream("S", Bytes(40));
    EXPECT_EQ(ReadStream("S").size(), 40u);
    // Without a change in the database, opening again keeps the cache as it
    // is (here marked unusable by hand, which only a rebuild would undo).
    mc_tools_state().stream_cache.at("S").at(0).valid = false;
    EXPECT_TRUE(ReadStream("S").empty());
    // Any change of an entity is seen by the next open.
    ASSERT_NE(StoreStreamChunk({"T", 0, Bytes(8)}), nullptr);
    EXPECT_EQ(ReadStream("S").size(), 40u);
    EXPECT_EQ(ReadStream("T").size(), 8u);
    // So is a database emptied and filled again.
    host_state().reset();
    // Just the host state was reset, so the cache still dates from the 40-byte stream; 3 bytes
    // coming back show that it was rebuilt.
    ASSERT_NE(StoreStreamChunk({"S", 0, Bytes(3)}), nullptr);
    EXPECT_EQ(ReadStream("S").size(), 3u);
}

TEST_F(NamedStreams, TestWriterMatchesTheChunkLayout)
{
    // The test writer and the plug-in's writer agree byte for byte.
    WriteStream("CATIATree", Bytes(100));
    ent e;
    get_ent_from_eptr(Chunks().at(0), &e);
    const std::vector<uint8_t> written(e.data.block, e.data.block + e.data.n_units * 16);
    std::vector<uint8_t> expected = StreamChunkBlock({"CATIATree", 0, Bytes(100)});
    ASSERT_EQ(expected.size(), 129u);
    expected.resize(144, 0);  // whole 16-byte units
    EXPECT_EQ(written, expected);
}

}  // namespace
