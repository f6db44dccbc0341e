// Seeds: streams of every inventory layout, both byte orders, holding
// objects of the types with layouts.
#include "fuzz/fuzz_seeds.h"
#include "tests/support/cgm_stream_writer.h"

// Writes the same small set of seven linked records once for each row of the layout table and each
// byte order, which gives 6 * 2 = 12 seeds. The writer lays out the stream, while the numeric data
// of a record is packed beforehand by a CgmValues. Both take the same byte order flag and must
// agree, or the numbers inside a record would not match the stream around them.
int main(int argc, char** argv)
{
    using namespace rivu_test;
    struct Layout {
        CgmLayout layout;
        const char* text;
        std::uint16_t flags;
    };
    // CgmLayout::Newer appears twice because its two rows differ in text and flags.
    const Layout layouts[] = {
        {CgmLayout::R4, "CXR4 SP1", 0},
        {CgmLayout::R6, "  V5R19-JMA:112007", 0},
        {CgmLayout::R20, "www.3ds.com/2009Fall", 0x000b},
        {CgmLayout::Fall2010, "2011Spring@3ds.com", 0x77b5},
        {CgmLayout::Newer, "2011Fall@3ds.com", 0xb506},
        {CgmLayout::Newer, "2017Fall@3DExperience", 0xb508},
    };
    std::vector<std::vector<std::uint8_t>> seeds;
    for (const Layout& layout : layouts) {
        for (const bool little : {true, false}) {
            CgmStreamWriter writer(layout.layout, layout.text, little);
            writer.Flags(layout.flags).Identifiers({2, 3});
            CgmValues point(little);
            point.Doubles({1, 2, 3});
            CgmValues line(little);
            line.Doubles({0, 0, 0, 1, 0, 0, 1, 0, 5});
            // A record is its type, its key, the keys it refers to and its data. Keys may point
            // forward: 1 names 2, which names 3, the point with the coordinates.
            writer.Add({500, 1, {2}, {}});
            writer.Add({13, 2, {3}, {}});
            writer.Add({10, 3, {}, point.Take()});
            writer.Add({100, 4, {}, line.Take()});
            // Refers back to keys 4, 2 and 1, with 2 and 1 named twice, so repeated references are
            // covered too.
            writer.Add({511, 5, {4, 2, 2, 1, 1}, {1, 0}});
            CgmValues circle(little);
            circle.Doubles({0, 0, 0, 1, 0, 0, 0, 1, 0, 2, 0, 3, 1, 0});
            writer.Add({101, 6, {}, circle.Take()});
            CgmValues cylinder(little);
            cylinder.Doubles({0, 0, 0, 1, 0, 0, 0, 1, 0, 2, 0, 3, -5, 5, 4, 1, 0});
            writer.Add({201, 7, {}, cylinder.Take()});
            // A single zero byte goes ahead of the stream in each seed.
            std::vector<std::uint8_t> seed = {0};
            const std::vector<std::uint8_t> stream = writer.Build();
            seed.insert(seed.end(), stream.begin(), stream.end());
            seeds.push_back(std::move(seed));
        }
    }
    return WriteSeeds(argc, argv, seeds);
}
