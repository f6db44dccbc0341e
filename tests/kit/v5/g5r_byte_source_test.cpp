#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "kit/v5/g5r_byte_source.h"
#include "kit/v5/g5r_container.h"
#include "tests/support/v5_temp_file.h"

namespace {

using rivu_test::ScopedTempFile;

constexpr std::size_t kWindow = g5r_ByteSource::kWindowSize;
// Files larger than this are read by offset; smaller ones whole, once.
constexpr std::size_t kLarge = g5r_ByteSource::kImageMaxBytes + 1;

// Bytes that differ from their neighbours and from a shifted copy.
std::vector<std::uint8_t> Pattern(std::size_t size)
{
    std::vector<std::uint8_t> bytes(size);
    for (std::size_t i = 0; i < size; ++i) {
        bytes[i] = static_cast<std::uint8_t>(i * 7 + (i >> 8));
    }
    return bytes;
}

struct Handle {
    explicit Handle(const std::string& path) : file(std::fopen(path.c_str(), "rb")) {}
    ~Handle()
    {
        if (file) std::fclose(file);
    }
    std::FILE* file;
};

TEST(ByteSourceTest, FileReadsMatchTheBytesInEveryOrder)
{
    const std::vector<std::uint8_t> bytes = Pattern(kLarge + 2 * kWindow + 1000);
    ScopedTempFile path(bytes, ".bin");
    Handle handle(path.Path());
    ASSERT_NE(handle.file, nullptr);
    const auto source = g5r_ByteSource::FromFile(handle.file);
    ASSERT_TRUE(source);
    EXPECT_EQ(source->Size(), bytes.size());

    // In this order, so that small reads land inside, across the end of,
    // before and after the last block read, and large ones bypass it.
    const struct {
        std::uint64_t offset;
        std::size_t count;
    } reads[] = {
        {0, 16},                                    // fills a block from the start
        {100, 200},                                 // inside it
        {kWindow - 8, 16},                          // across its end
        {10, 4},                                    // before the block now held
        {kWindow, kWindow},                         // one block and more, read directly
        {5, 2 * kWindow},                           // larger than a block, unaligned
        {bytes.size() - 3, 3},                      // the last bytes
        {bytes.size() - kWindow + 1, kWindow - 1},  // small, up to the end
        {bytes.size(), 0},                          // nothing at the end
    };
    for (const auto& read : reads) {
        SCOPED_TRACE(testing::Message() << "offset " << read.offset << " count " << read.count);
        std::vector<std::uint8_t> got(read.count, 0xEE);
        ASSERT_TRUE(source->ReadAt(read.offset, got.data(), got.size()));
        const auto begin = bytes.begin() + static_cast<std::ptrdiff_t>(read.offset);
        EXPECT_TRUE(std::equal(got.begin(), got.end(), begin));
    }

    std::uint8_t one = 0;
    EXPECT_FALSE(source->ReadAt(bytes.size(), &one, 1));
    EXPECT_FALSE(source->ReadAt(bytes.size() + 1, &one, 0));
    std::vector<std::uint8_t> tooMany(kWindow + 1);
    EXPECT_FALSE(source->ReadAt(bytes.size() - kWindow, tooMany.data(), tooMany.size()));
}

TEST(ByteSourceTest, AFileCutAfterItWasMeasuredGivesShortReads)
{
    const std::vector<std::uint8_t> bytes = Pattern(kLarge + 3 * kWindow);
    ScopedTempFile path(bytes, ".bin");
    Handle handle(path.Path());
    const auto source = g5r_ByteSource::FromFile(handle.file);
    ASSERT_TRUE(source);
    ASSERT_EQ(truncate(path.Path().c_str(), static_cast<off_t>(kWindow)), 0);

    std::vector<std::uint8_t> got(2 * kWindow);
    EXPECT_FALSE(source->ReadAt(kWindow / 2, got.data(), got.size()));  // direct
    EXPECT_FALSE(source->ReadAt(kWindow + 10, got.data(), 10));         // through a block
    // Bytes still there are read, though a whole block no longer is.
    ASSERT_TRUE(source->ReadAt(kWindow - 10, got.data(), 10));
    EXPECT_EQ(got[9], bytes[kWindow - 1]);
    EXPECT_FALSE(source->ReadAt(kWindow - 5, got.data(), 10));
}

// A small file is read whole in one call; sources open on it at the same
// time share the bytes while it stays as it was, and none are held after.
TEST(ByteSourceTest, SmallFilesAreReadWholeAndSharedWhileUnchanged)
{
    const std::vector<std::uint8_t> first = Pattern(5000);
    ScopedTempFile path(first, ".bin");
    const std::uint64_t before = g5r_file_image_reads();
    Handle one(path.Path());
    const auto source = g5r_ByteSource::FromFile(one.file);
    ASSERT_TRUE(source);
    ASSERT_NE(source->Image(), nullptr);
    EXPECT_EQ(*source->Image(), first);
    EXPECT_EQ(g5r_file_image_reads(), before + 1);

    Handle two(path.Path());
    const auto again = g5r_ByteSource::FromFile(two.file);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->Image(), source->Image()) << "the bytes read at the first open";
    Handle three(path.Path());
    const auto view = g5r_FileView::Of(three.file, kLarge);
    ASSERT_TRUE(view);
    EXPECT_TRUE(std::equal(first.begin(), first.end(), view->Bytes().begin(), view->Bytes().end()));
    EXPECT_EQ(g5r_file_image_reads(), before + 1);

    // Cut after it was read, it keeps giving the bytes read, never zeros.
    ASSERT_EQ(truncate(path.Path().c_str(), 100), 0);
    std::uint8_t last = 0;
    ASSERT_TRUE(source->ReadAt(first.size() - 1, &last, 1));
    EXPECT_EQ(last, first.back());
    // Opened again, the cut file is another file: read again.
    Handle cut(path.Path());
    auto shorter = g5r_ByteSource::FromFile(cut.file);
    ASSERT_TRUE(shorter);
    EXPECT_EQ(shorter->Size(), 100u);
    EXPECT_TRUE(std::equal(first.begin(), first.begin() + 100, shorter->Image()->begin(),
                           shorter->Image()->end()));
    EXPECT_EQ(g5r_file_image_reads(), before + 2);

    // Once no source reads them, the bytes are let go: a new open reads again.
    const std::weak_ptr<const std::vector<std::uint8_t>> shared = shorter->Image();
    Handle later(path.Path());
    shorter.reset();
    EXPECT_TRUE(shared.expired());
    const auto reread = g5r_ByteSource::FromFile(later.file);
    ASSERT_TRUE(reread);
    EXPECT_EQ(reread->Size(), 100u);
    EXPECT_EQ(g5r_file_image_reads(), before + 3);

    const std::vector<std::uint8_t> large = Pattern(kLarge);
    ScopedTempFile big(large, ".bin");
    Handle bigHandle(big.Path());
    const auto bySeek = g5r_ByteSource::FromFile(bigHandle.file);
    ASSERT_TRUE(bySeek);
    EXPECT_EQ(bySeek->Image(), nullptr) << "a large file is read by offset";
    EXPECT_EQ(g5r_file_image_reads(), before + 3);
}

TEST(ByteSourceTest, StreamsWithoutADescriptorAndUnflushedWritesAreRead)
{
    // Written and never flushed: the bytes are still in the stream's buffer.
    std::FILE* written = std::tmpfile();
    ASSERT_NE(written, nullptr);
    std::fputs("abcdefg", written);
    const auto fromTemp = g5r_ByteSource::FromFile(written);
    ASSERT_TRUE(fromTemp);
    EXPECT_EQ(fromTemp->Size(), 7u);
    char text[4] = {};
    ASSERT_TRUE(fromTemp->ReadAt(2, reinterpret_cast<std::uint8_t*>(text), 3));
    EXPECT_STREQ(text, "cde");
    std::fclose(written);

    char memory[] = "0123456789";
    std::FILE* stream = fmemopen(memory, 10, "rb");
    ASSERT_NE(stream, nullptr);
    const auto fromStream = g5r_ByteSource::FromFile(stream);
    ASSERT_TRUE(fromStream);
    EXPECT_EQ(fromStream->Size(), 10u);
    ASSERT_TRUE(fromStream->ReadAt(7, reinterpret_cast<std::uint8_t*>(text), 3));
    EXPECT_STREQ(text, "789");
    EXPECT_FALSE(fromStream->ReadAt(8, reinterpret_cast<std::uint8_t*>(text), 3));
    std::fclose(stream);

    EXPECT_FALSE(g5r_ByteSource::FromFile(nullptr));
}

TEST(ByteSourceTest, ExtentsOfAFileAreAssembledInTableOrder)
{
    const std::vector<std::uint8_t> bytes = Pattern(kWindow + 100);
    ScopedTempFile path(bytes, ".bin");
    Handle handle(path.Path());
    // Stored backwards, one of them larger than a block.
    const std::vector<g5r_StreamExtent> extents = {{kWindow + 50, 20}, {10, kWindow}, {0, 5}};
    std::vector<std::uint8_t> got;
    ASSERT_TRUE(g5r_read_extents(handle.file, extents, kWindow + 25, got));
    std::vector<std::uint8_t> expected(bytes.begin() + kWindow + 50, bytes.begin() + kWindow + 70);
    expected.insert(expected.end(), bytes.begin() + 10, bytes.begin() + 10 + kWindow);
    expected.insert(expected.end(), bytes.begin(), bytes.begin() + 5);
    EXPECT_EQ(got, expected);

    EXPECT_FALSE(g5r_read_extents(handle.file, extents, kWindow + 24, got));     // lengths disagree
    EXPECT_FALSE(g5r_read_extents(handle.file, {{kWindow + 90, 20}}, 20, got));  // past the end
}

}  // namespace
