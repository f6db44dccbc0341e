#include "kit/v5/g5r_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::span<const std::uint8_t> Bytes(const std::string& text)
{
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// One pass over the data finds what a search per mark finds, from any start.
TEST(MarkScanTest, FindsWhatASearchPerMarkFinds)
{
    const g5r_MarkScan::Mark marks[] = {
        {"V5R", false}, {"catiav5r", true}, {"<Release>", true}, {"ab", false}, {"x", true}};
    const std::string texts[] = {
        "",
        "V5R",  // a mark must end before the last byte
        "V5R2",
        "..v5r1 V5R2 CATIAV5R21 CatiaV5R9 <RELEASE>x<release>",
        "abababab",
        "CATIAV5",
        std::string(10000, 'x') + "V5R7",  // more occurrences than are kept
    };
    for (const std::string& text : texts) {
        const auto data = Bytes(text);
        const g5r_MarkScan scan(data, marks);
        for (std::size_t i = 0; i < std::size(marks); ++i) {
            for (std::size_t from : {std::size_t{0}, std::size_t{1}, std::size_t{5},
                                     text.size() / 2, std::size_t{9000}, text.size() + 3}) {
                EXPECT_EQ(scan.Find(i, from),
                          g5r_find_text(data, marks[i].text, from, marks[i].noCase))
                    << "text of " << text.size() << " bytes, mark " << marks[i].text << ", from "
                    << from;
            }
        }
        EXPECT_EQ(scan.Find(std::size(marks), 0), g5r_kNotFound);
    }
}

// The scan goes in chunks of 8 MB: progress is told at each chunk's start
// but the first (less the longest mark), and a mark across a chunk's end is
// found.
TEST(MarkScanTest, ProgressPerChunkAndMarksAcrossChunks)
{
    constexpr std::size_t kChunk = std::size_t{8} << 20;
    std::string text(2 * kChunk + 5, '.');
    text.replace(kChunk - 2, 4, "V5R8");
    text.replace(2 * kChunk - 1, 3, "v5r");
    const g5r_MarkScan::Mark marks[] = {{"V5R", false}, {"v5r", true}};
    std::vector<std::size_t> told;
    const g5r_MarkScan scan(Bytes(text), marks, [&](std::size_t at) { told.push_back(at); });
    EXPECT_EQ(told, (std::vector<std::size_t>{kChunk - 3, 2 * kChunk - 3}));
    EXPECT_EQ(scan.Find(0, 0), kChunk - 2);
    EXPECT_EQ(scan.Find(0, kChunk), g5r_kNotFound);
    EXPECT_EQ(scan.Find(1, kChunk), 2 * kChunk - 1);
}

}  // namespace
