// Seeds: the unit cube's objects, whole and with a record cut short; a
// compressed sheet, whole and with a fin cut short.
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
