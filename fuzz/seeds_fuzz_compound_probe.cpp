// Seeds of the compound-document probe: small documents built with the test
// writer (two sector sizes, a long sector chain, a cycle in the sector table,
// a directory past the first table sector).
#include <vector>

#include "fuzz/fuzz_seeds.h"
#include "tests/support/cfb_writer.h"

namespace {

CfbWriter tree(uint32_t sectorSize)
{
    CfbWriter w(sectorSize);
    w.AddEntry({u"Root Entry", kCfbRoot, -1, -1, 1});
    w.AddEntry({u"drawings", kCfbStorage, -1, 3, 2});
    w.AddEntry({u"UG_PART", kCfbStream});
    w.AddEntry({u"UG_PART", kCfbStream, 4});
    w.AddEntry({u"other", kCfbStorage});
    return w;
}

}  // namespace

int main(int argc, char** argv)
{
    std::vector<std::vector<std::uint8_t>> seeds;
    seeds.push_back(tree(512).Build());
    seeds.push_back(tree(4096).Build());

    CfbWriter chain(512);
    chain.AddEntry({u"Root Entry", kCfbRoot, -1, -1, 1});
    for (int32_t i = 1; i < 10; ++i) chain.AddEntry({u"s", kCfbStream, -1, i + 1});
    chain.AddEntry({u"UG_PART", kCfbStream});
    seeds.push_back(chain.Build());

    auto cycle = chain.Build();
    cfb_put32(cycle, chain.FatEntryOffset(chain.DirectorySector(2)), chain.DirectorySector(0));
    seeds.push_back(cycle);

    CfbWriter far(512);
    far.AddEntry({u"Root Entry", kCfbRoot, -1, -1, 1});
    far.AddEntry({u"UG_PART", kCfbStream});
    far.SetDirectoryStart(128 * 2);
    seeds.push_back(far.Build());
    return WriteSeeds(argc, argv, seeds);
}
