/*
 * Writes six seeds: a typical part in container versions 2, 3 and 4, a product with PLM data, a
 * part with a container inside it, and a bare container with no document around it.
 */
#include "fuzz/fuzz_seeds.h"
#include "tests/support/plm_data_writer.h"
#include "tests/support/v5_document_writer.h"

int main(int argc, char** argv)
{
    using namespace rivu_test;
    std::vector<std::vector<std::uint8_t>> seeds;
    for (int version : {2, 3, 4}) {
        V5DocumentSpec part = TypicalPart();
        part.version = version;
        seeds.push_back(WriteV5Document(part));
    }
    V5DocumentSpec product = TypicalProduct();
    product.plmData = WritePlmStream({{1, 101, 2, "Wheel.CATPart", std::nullopt, {}}}, true);
    seeds.push_back(WriteV5Document(product));
    // A part whose tessellation container holds a container of its own.
    V5DocumentSpec nested = TypicalPart();
    nested.entities.push_back({46, {}, "CATCGRCont", TestUuid(1, 2, 3, 4), std::nullopt});
    // The child is given by its index, so the entity has to be appended first; size() - 1 then
    // points at it.
    nested.entities[1].children.push_back(static_cast<int>(nested.entities.size()) - 1);
    nested.containerBytes = WriteV5Container(2, {{"", 1, 0, false, {}, {}},
                                                 {"Top", 2, 0, true, {}, {}},
                                                 {"SceneGraph", 3, 2, false, {1, 2}, {}},
                                                 {"MainDataStream", 4, 2, false, {3}, {}}})
                                .bytes;
    seeds.push_back(WriteV5Document(nested));
    std::vector<V5TestEntry> split = {
        {"", 1, 0, false, {}, {}},
        {"Top", 2, 0, true, NodeChildList({{3, "A"}}), {}},
        {"A", 3, 2, false, {1, 2, 3, 4, 5, 6}, ReversedExtents({2, 4})}};
    seeds.push_back(WriteV5Container(3, split).bytes);
    return WriteSeeds(argc, argv, seeds);
}
