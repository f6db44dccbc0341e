// Seeds of the Corresp stream target: the bodies of each release range,
// Part 2 Bis items, Part 3 and the trailer, in both byte orders; release 16
// with its longer header.
#include "fuzz/fuzz_seeds.h"
#include "tests/support/corresp_stream_writer.h"

int main(int argc, char** argv)
{
    using namespace rivu_test;
    std::vector<CorrespBytes> seeds;
    for (const int release : {8, 13, 15, 16}) {
        for (const bool little : {true, false}) {
            CorrespStreamWriter inner(release, little);
            inner.part3 = std::vector<CorrespPart3>{Part3(30, 0, 1, "12")};
            CorrespStreamWriter w(release, little);
            w.part1 = {Part1(1, 2, {10, 20}, {100})};
            w.part2 = {Part2(10, 1, {20}, {100}, 1), Part2(20, 1, {}, {101})};
            w.part2[0].text1 = w.Chars("FACE");
            w.part2[0].text2 = w.Values({1, 2});
            w.part2[1].attributeIds = {31};
            w.bisPresent = true;
            w.bis = {w.NestedItem(inner.Build()), w.SubPartsItem(1, 1, {"a"})};
            CorrespPart3 colour = Part3(31, 4, 2, std::string(16, '\x40'));
            w.part3 = std::vector<CorrespPart3>{Part3(32, 0, 7, "x"), colour};
            w.trailer = w.Trailer({1, 2});
            seeds.push_back(w.Build());
        }
    }
    return WriteSeeds(argc, argv, seeds);
}
