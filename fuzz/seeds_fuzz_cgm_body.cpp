// Seeds: the unit cube's objects, whole and with a record cut short; the
// cube with a degenerate fin beside a fillet carrier, a point, a wire and
// a free vertex; a compressed sheet, whole and with a fin cut short.
#include "fuzz/fuzz_seeds.h"
#include "tests/support/cgm_body_writer.h"
#include "tests/support/cgm_compressed_writer.h"

int main(int argc, char** argv)
{
    using namespace rivu_test;
    std::vector<std::vector<std::uint8_t>> seeds;
    for (int variant = 0; variant < 2; ++variant) {
        CgmStreamWriter writer(CgmLayout::R6, "  V5R19-JMA:112007");
        for (CgmRecord record : CgmCubeRecords(variant + 1.0)) {
            if (variant == 1 && record.key == CgmCubeKeys::loop) record.data.resize(2);
            writer.Add(record);
        }
        std::vector<std::uint8_t> seed = {0};
        const std::vector<std::uint8_t> stream = writer.Build();
        seed.insert(seed.end(), stream.begin(), stream.end());
        seeds.push_back(std::move(seed));
    }
    {
        // A fillet in its carrier, a point, and a cube fin made degenerate.
        CgmStreamWriter writer(CgmLayout::R6, "  V5R19-JMA:112007");
        const double unit[3] = {0, 1, 0.5}, c[5] = {0, 1, 0, 0, 0};
        for (CgmRecord record : CgmCubeRecords(1.0)) {
            if (record.key == CgmCubeKeys::fin + 1) {
                record.type = 155;
                record.data = CgmEquationPCurveData(0, 1, 1, unit, c);
            }
            writer.Add(record);
        }
        std::vector<CgmFilletNode> nodes;
        for (const double t : {0.0, 1.0, 2.0}) {
            nodes.push_back(
                {t, {{t, 1, 0}, {t, 0, 1}, {t, 1, 1}}, {{1, 0, 0}, {1, 0, 0}, {1, 0, 0}}});
        }
        writer.Add({216, 900, {}, CgmFilletSurfaceData(nodes, 0, 2, 1)});
        writer.Add({241, 901, {900, 61, 62, 63, 64}, CgmFilletCarrierData(2)});
        CgmValues xyz;
        xyz.Doubles({1, 2, 3});
        writer.Add({10, 902, {}, xyz.Take()});
        writer.Add({13, 903, {902}, {}});
        // A wire of two cube edges and a free vertex on a cube vertex.
        writer.Add({502, 904, {CgmCubeKeys::edge, CgmCubeKeys::edge + 1}, {0, 0, 0, 1, 0}});
        writer.Add({524, 905, {CgmCubeKeys::vertex}, {0}});
        std::vector<std::uint8_t> seed = {0};
        const std::vector<std::uint8_t> stream = writer.Build();
        seed.insert(seed.end(), stream.begin(), stream.end());
        seeds.push_back(std::move(seed));
    }
    const double box[4] = {-2, 6, 1, 4};
    for (int variant = 0; variant < 2; ++variant) {
        CgmStreamWriter writer(CgmLayout::Newer, kCgmCompressedText);
        writer.Flags(0xb508);
        for (CgmRecord record : CgmCompressedSheetRecords(variant == 0 ? box : nullptr, 1.0)) {
            if (variant == 1 && record.key == CgmSheetKeys::fin + 1) record.data.resize(3);
            writer.Add(record);
        }
        std::vector<std::uint8_t> seed = {0};
        const std::vector<std::uint8_t> stream = writer.Build();
        seed.insert(seed.end(), stream.begin(), stream.end());
        seeds.push_back(std::move(seed));
    }
    return WriteSeeds(argc, argv, seeds);
}
