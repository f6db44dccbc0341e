// Seeds: records of a few layouts in the releases whose layouts differ.
#include "fuzz/fuzz_seeds.h"
#include "tests/support/cgm_stream_writer.h"

int main(int argc, char** argv)
{
    using namespace rivu_test;
    std::vector<std::vector<std::uint8_t>> seeds;
    auto add = [&seeds](std::uint8_t release, std::uint8_t typeIndex, std::uint8_t children,
                        const std::vector<std::uint8_t>& data) {
        std::vector<std::uint8_t> seed = {release, typeIndex, children};
        seed.insert(seed.end(), data.begin(), data.end());
        seeds.push_back(std::move(seed));
    };
    CgmValues cone;
    for (int i = 0; i < 23; ++i) cone.Double(i);
    add(1, 19, 0, cone.Data());
    CgmValues pointOnCurves;
    pointOnCurves.Tagged(1).Double(0.5).Int32(1);
    add(1, 4, 1, pointOnCurves.Data());
    CgmValues nurbs;
    nurbs.Int32(3).Double(0).Int32(2).Int32(1).Doubles({0, 1}).Int32(4).Int32(4).Short(0);
    for (int i = 0; i < 4; ++i) nurbs.Doubles({1.0 * i, 0, 0});
    nurbs.Short(1).Short(2).Doubles({0, 0, 0, 0});
    add(1, 9, 0, nurbs.Data());
    CgmValues plane;
    plane.Doubles({0, 0, 0}).Byte(0xEE).Doubles({1, 1});
    add(3, 17, 0, plane.Data());
    return WriteSeeds(argc, argv, seeds);
}
