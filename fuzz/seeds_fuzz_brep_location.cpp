// Seeds of the B-rep location target: location texts of each form over a
// Corresp stream of two features, one made from the other's faces.
#include "fuzz/fuzz_seeds.h"
#include "tests/support/corresp_stream_writer.h"

int main(int argc, char** argv)
{
    using namespace rivu_test;
    CorrespStreamWriter w(14);
    w.part1 = {Part1(1, 10, {10, 11, 12}, {900}), Part1(2, 11, {20, 21}, {901})};
    w.part2 = {Part2(10, 1, {}, {100}), Part2(11, 1, {}, {101}), Part2(12, 1, {}, {102}),
               Part2(20, 2, {12}, {200}), Part2(21, 2, {12}, {201})};
    w.part2[0].text1 = w.Chars("Face");
    w.part2[3].text1 = w.Chars("Top");
    w.part2[4].text1 = w.Chars("Bot");
    w.part3 = std::vector<CorrespPart3>{Part3(1)};
    const CorrespBytes stream = w.Build();
    std::vector<CorrespBytes> seeds;
    for (const std::string location :
         {"(E,A,Face)", "(E,A,(E,B,Top)(E,B,Bot))", "(S(E,B,Top)(E,B,Bot))", "(T,1,(E,A,Face))",
          "(E,A,(E,B,Top))#(E,B,Bot)", "(E,B,*2A)"}) {
        CorrespBytes seed = {static_cast<std::uint8_t>(location.size()), 0};
        seed.insert(seed.end(), location.begin(), location.end());
        seed.insert(seed.end(), stream.begin(), stream.end());
        seeds.push_back(seed);
    }
    return WriteSeeds(argc, argv, seeds);
}
