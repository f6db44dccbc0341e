/*
 * Writes six seeds that range from a summary block alone, in both byte orders, through a whole
 * part with a big-endian summary to short handmade headers and a plain text.
 */
#include "fuzz/fuzz_seeds.h"
#include "tests/support/v5_byte_writer.h"
#include "tests/support/v5_document_writer.h"

int main(int argc, char** argv)
{
    using namespace rivu_test;
    std::vector<std::vector<std::uint8_t>> seeds;
    SummarySpec summary;
    summary.firstStreamedRelease = 19;
    seeds.push_back(WriteSummaryInformation(summary));
    summary.littleEndian = false;
    seeds.push_back(WriteSummaryInformation(summary));
    V5DocumentSpec part = TypicalPart();
    part.summary.littleEndian = false;
    seeds.push_back(WriteV5Document(part));
    ByteWriter dassault(true);
    // The number before each text is its length (17, 5, 2), so a changed text needs a changed
    // number.
    dassault.U8('V').Filler(3, 0).U32(17).Text("DASSAULT-SYSTEMES").U32(5).Text("CATIA");
    dassault.U32(2).Text("ab").U32(0).Filler(2, 0).U8(3).Filler(10, 0).U32(1903);
    seeds.push_back(dassault.Take());
    ByteWriter plain(true);
    plain.U8(1).Filler(100, 0).U32(2104).Filler(80, 0);
    seeds.push_back(plain.Take());
    seeds.push_back(ToBytes("old file V5R18 CXR5 CGA-V2R4"));
    return WriteSeeds(argc, argv, seeds);
}
