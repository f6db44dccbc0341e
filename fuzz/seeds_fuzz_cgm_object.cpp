// Seeds: records of a few layouts in the releases whose layouts differ.
// The type byte is the type's index in the type table.
#include "fuzz/fuzz_seeds.h"
#include "tests/support/cgm_body_writer.h"
#include "tests/support/cgm_stream_writer.h"

namespace {

// The fuzz target's type byte: the type's index in the type table.
std::uint8_t TypeIndex(std::int32_t type)
{
    constexpr std::int32_t kTypes[] = {
#define G5R_CGM_TYPE(code, raw, name, family, children, reader, releases, compressed) code,
#include "kit/cgm/g5r_cgm_types.def"
#undef G5R_CGM_TYPE
    };
    for (std::size_t i = 0; i < std::size(kTypes); ++i) {
        if (kTypes[i] == type) return static_cast<std::uint8_t>(i);
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    using namespace rivu_test;
    std::vector<std::vector<std::uint8_t>> seeds;
    auto add = [&seeds](std::uint8_t release, std::int32_t type, std::uint8_t children,
                        const std::vector<std::uint8_t>& data) {
        std::vector<std::uint8_t> seed = {release, TypeIndex(type), children};
        seed.insert(seed.end(), data.begin(), data.end());
        seeds.push_back(std::move(seed));
    };
    CgmValues cone;
    for (int i = 0; i < 23; ++i) cone.Double(i);
    add(1, 202, 0, cone.Data());
    CgmValues pointOnCurves;
    pointOnCurves.Tagged(1).Double(0.5).Int32(1);
    add(1, 14, 1, pointOnCurves.Data());
    CgmValues nurbs;
    nurbs.Int32(3).Double(0).Int32(2).Int32(1).Doubles({0, 1}).Int32(4).Int32(4).Short(0);
    for (int i = 0; i < 4; ++i) nurbs.Doubles({1.0 * i, 0, 0});
    nurbs.Short(1).Short(2).Doubles({0, 0, 0, 0});
    add(1, 130, 0, nurbs.Data());
    CgmValues plane;
    plane.Doubles({0, 0, 0}).Byte(0xEE).Doubles({1, 1});
    add(3, 200, 0, plane.Data());
    // Compressed records (release pick 5): a boxed plane, a general line,
    // a point on four curves, a curve on a surface with one entry, a 2D NURBS.
    CgmValues compressedPlane(true, true);
    compressedPlane.Compact(0x0bdc).Doubles({1, 2, 0, 5, 0, 2});
    add(5, 200, 0, compressedPlane.Data());
    CgmValues line(true, true);
    line.Byte(0x08).Doubles({-1, 3, 3, 0, 1});
    add(5, 150, 1, line.Data());
    CgmValues point(true, true);
    point.Byte(0x18).Double(12).Compact(3).Byte(0x00).Double(1).Compact(2);
    add(5, 14, 4, point.Data());
    CgmValues curve(true, true);
    curve.Byte(0x0a).Byte(0x84).Compact(3).Doubles({1, 2, 3, 4, 5, 6, 7, 0, 1, 1e-6});
    add(5, 192, 2, curve.Data());
    CgmValues nurbs2d(true, true);
    nurbs2d.Byte(0x1f).Double(1).Compact(2).Compact(2).Byte(0x0c).Doubles({0, 1});
    nurbs2d.Doubles({1, 0, 1, 1, 0, 1, 1, 0.7, 1});
    add(5, 170, 1, nurbs2d.Data());
    // Ruled surfaces: 243 in R19 and R21, 240 in R19 (release picks 1, 3);
    // a 2D spline in R19.
    const std::vector<CgmRuledNode> ruled = {
        {0, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 0, 0}},
        {1, {1, 0, 0}, {1, 0, 0}, {1, 1, 0}, {1, 0, 0}},
    };
    add(1, 243, 0, CgmRuledSurfaceData(ruled, 0, 1, false));
    add(3, 243, 0, CgmRuledSurfaceData(ruled, 0, 1, true));
    add(1, 240, 0, CgmRuledSurface240Data(ruled, 0, 1));
    add(1, 160, 1, CgmHermite2DData({{0, 0, 0, 1, 0, 0, 0}, {1, 1, 0, 1, 0, 0, 0}}, 0, 1));
    return WriteSeeds(argc, argv, seeds);
}
