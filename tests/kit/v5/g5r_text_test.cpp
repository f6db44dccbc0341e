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

}  // namespace
