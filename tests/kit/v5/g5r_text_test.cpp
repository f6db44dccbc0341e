#include "kit/v5/g5r_text.h"

#include <gtest/gtest.h>

#include <cctype>

#include <random>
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

// Every case form of a text's ASCII letters, each followed by a space.
std::string EveryCase(std::string_view text)
{
    std::vector<std::size_t> letters;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (std::isalpha(static_cast<unsigned char>(text[i]))) {
            letters.push_back(i);
        }
    }
    std::string out;
    for (std::size_t form = 0; form < (std::size_t{1} << letters.size()); ++form) {
        std::string variant(text);
        for (std::size_t k = 0; k < letters.size(); ++k) {
            const auto c = static_cast<unsigned char>(variant[letters[k]]);
            variant[letters[k]] =
                static_cast<char>((form >> k) & 1 ? std::tolower(c) : std::toupper(c));
        }
        out += variant + ' ';
    }
    return out;
}

// The scan written as plainly as it can be: every offset, every mark, only
// ASCII letters folded.
std::vector<std::size_t> PlainHits(const std::string& data, const g5r_MarkScan::Mark& mark)
{
    auto fold = [](unsigned char c) { return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c; };
    std::vector<std::size_t> hits;
    for (std::size_t p = 0; p + mark.text.size() < data.size(); ++p) {
        bool same = true;
        for (std::size_t k = 0; k < mark.text.size() && same; ++k) {
            const auto have = static_cast<unsigned char>(data[p + k]);
            const auto want = static_cast<unsigned char>(mark.text[k]);
            same = mark.noCase ? fold(have) == fold(want) : have == want;
        }
        if (same) {
            hits.push_back(p);
        }
    }
    return hits;
}

// Random bytes with copies of the marks, in random case forms, put at
// random offsets (so at every offset within a block of the scan).
std::string Seeded(std::mt19937& random, std::size_t size,
                   std::span<const g5r_MarkScan::Mark> marks, std::size_t copies)
{
    std::string data(size, '\0');
    for (char& c : data) {
        c = static_cast<char>(random() & 0xFF);
    }
    for (std::size_t n = 0; n < copies && size > 0; ++n) {
        const g5r_MarkScan::Mark& mark = marks[random() % marks.size()];
        const std::size_t at = random() % size;
        for (std::size_t k = 0; k < mark.text.size() && at + k < size; ++k) {
            const auto c = static_cast<unsigned char>(mark.text[k]);
            data[at + k] = static_cast<char>(mark.noCase && (random() & 1) ? std::tolower(c) : c);
        }
    }
    return data;
}

// The scan keeps, per mark, the offsets a plain look at every offset finds,
// in order and past the number it keeps, for any data: block by block where
// the marks start with few byte values, byte by byte where they start with
// many.
TEST(MarkScanTest, FindsEveryOffsetAPlainScanFinds)
{
    // Several marks per start byte, with and without case, as a file's.
    const g5r_MarkScan::Mark fileMarks[] = {
        {"CATIAV5R", true},  {"CATPart", true},  {"CXR", false},
        {"CGA-V2R", false},  {"V5R", false},     {"V5_CFV2", true},
        {"<Release>", true}, {"LastSave", true}, {"DS-", false}};
    // Byte values one bit away from a mark's start, a mark of one byte,
    // marks that overlap themselves, a byte above ASCII that has no case.
    const g5r_MarkScan::Mark oddMarks[] = {
        {"<v", true}, {"aa", false}, {"aba", true}, {"#", false}, {"\xC3x", true}, {"Z", true},
    };
    // More start values than the blocks compare with.
    const g5r_MarkScan::Mark manyStarts[] = {
        {"a1", true}, {"b2", true}, {"c3", false}, {"d4", true}, {"e5", true},
        {"f6", true}, {"g7", true}, {"h8", true},  {"i9", true}, {"j0", false},
    };
    // One start, more bytes after it than starts.
    const g5r_MarkScan::Mark oneStart[] = {{"Qa", true}, {"Qb", false}, {"q-", true}, {"QQ", true}};
    const std::span<const g5r_MarkScan::Mark> markSets[] = {fileMarks, oddMarks, manyStarts,
                                                            oneStart};

    std::mt19937 random(35);
    std::vector<std::string> texts = {
        "",
        "V5",   // shorter than every mark
        "V5R",  // a mark must end before the last byte
        "V5R.",
        "CXR9" + std::string(40, '.') + "CXR",  // at the start, one byte short of the end
        std::string(31, '.') + "CGA-V2R5",      // across a block's end, up to the last byte
        EveryCase("CATIAV5R") + EveryCase("V5_CFV2") + EveryCase("<version><release>"),
        "\x1c"
        "V \x1cv <\x16 \x03 #\xe3x \xc3X\xc3x zZ\x1a\x7a",  // one bit from a start
        std::string(100, 'a') + "ababababa" + std::string(37, 'A'),
        std::string(5000, 'Z') + ".",  // more of a mark than are kept
        std::string(4096 * 3 + 5, 'a') + "a1a1.",
    };
    for (const std::size_t size : {1, 15, 16, 17, 33, 1000, 70001}) {
        for (const auto& marks : markSets) {
            texts.push_back(Seeded(random, size, marks, size / 8 + 1));
        }
    }
    for (const auto& marks : markSets) {
        for (const std::string& text : texts) {
            // Bytes of their own, so a read past the end is caught.
            const std::vector<std::uint8_t> bytes(text.begin(), text.end());
            const g5r_MarkScan scan(bytes, marks);
            for (std::size_t i = 0; i < marks.size(); ++i) {
                std::vector<std::size_t> found;
                for (std::size_t at = scan.Find(i, 0); at != g5r_kNotFound;
                     at = scan.Find(i, at + 1)) {
                    found.push_back(at);
                }
                EXPECT_EQ(found, PlainHits(text, marks[i]))
                    << "text of " << text.size() << " bytes, mark " << marks[i].text;
            }
        }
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
