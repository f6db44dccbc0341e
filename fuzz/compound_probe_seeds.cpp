// Writes the seed corpus of the compound-document probe into the folder given
// on the command line: small documents built with the test writer.

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/cfb_writer.h"

namespace {

// Each seed is a document described to CfbWriter entry by entry, built into bytes and written
// under its own name into a folder that must already exist. The numbers after an entry's type link
// it to others by their order of adding: left sibling, right sibling, child.
void write_seed(const std::string& folder, const std::string& name,
                const std::vector<uint8_t>& bytes)
{
    std::ofstream out(folder + "/" + name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

CfbWriter tree(uint32_t sectorSize)
{
    CfbWriter w(sectorSize);
    w.AddEntry({u"Root Entry", kCfbRoot, -1, -1, 1});
    w.AddEntry({u"drawings", kCfbStorage, -1, 3, 2});
    w.AddEntry({u"UG_PART", kCfbStream});
    // The same stream name now occurs twice, inside the storage and beside it.
    w.AddEntry({u"UG_PART", kCfbStream, 4});
    w.AddEntry({u"other", kCfbStorage});
    return w;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 1;
    }
    const std::string folder = argv[1];
    write_seed(folder, "small_sectors", tree(512).Build());
    write_seed(folder, "large_sectors", tree(4096).Build());

    // Eleven entries of 128 bytes, four to a sector, fill three directory sectors.
    CfbWriter chain(512);
    chain.AddEntry({u"Root Entry", kCfbRoot, -1, -1, 1});
    for (int32_t i = 1; i < 10; ++i) chain.AddEntry({u"s", kCfbStream, -1, i + 1});
    chain.AddEntry({u"UG_PART", kCfbStream});
    write_seed(folder, "three_sector_chain", chain.Build());

    auto cycle = chain.Build();
    // The third directory sector is linked back to the first, so the chain never ends.
    cfb_put32(cycle, chain.FatEntryOffset(chain.DirectorySector(2)), chain.DirectorySector(0));
    write_seed(folder, "fat_cycle", cycle);

    CfbWriter far(512);
    far.AddEntry({u"Root Entry", kCfbRoot, -1, -1, 1});
    far.AddEntry({u"UG_PART", kCfbStream});
    // A 512-byte FAT sector holds 128 entries, so the entry for sector 256 lies beyond the first
    // two.
    far.SetDirectoryStart(128 * 2);
    write_seed(folder, "second_fat_sector", far.Build());
    return 0;
}
