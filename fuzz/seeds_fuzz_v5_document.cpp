// Seeds of the whole-document target: parts written by the project's
// writers (with and without their visibility container, damaged in a few
// places) and, where the shared corpus is present, its real documents.
// Each seed's first byte picks the extension (0 part, 1 product, 4 .cgr).
#include <filesystem>
#include <fstream>
#include <iterator>

#include "fuzz/fuzz_seeds.h"
#include "tests/support/cgr_writer.h"
#include "tests/support/corpus.h"
#include "tests/support/v5_document_writer.h"
#include "tests/support/v5_part_writer.h"

namespace {

std::vector<std::uint8_t> Seed(std::uint8_t extension, const std::vector<std::uint8_t>& file)
{
    std::vector<std::uint8_t> seed{extension};
    seed.insert(seed.end(), file.begin(), file.end());
    return seed;
}

// Real documents, when the corpus is at hand (never committed as seeds).
void AddCorpus(std::vector<std::vector<std::uint8_t>>& seeds)
{
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::path folder = rivu_test::CorpusDirectory();
    if (!fs::is_directory(folder, error)) return;
    for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end;
         it.increment(error)) {
        const std::string extension = it->path().extension().string();
        const std::uint8_t kind = extension == ".CATPart" ? 0 : extension == ".CATProduct" ? 1 : 9;
        if (kind == 9 || it->file_size(error) > (1u << 20)) continue;
        std::ifstream in(it->path(), std::ios::binary);
        seeds.push_back(
            Seed(kind, {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()}));
    }
}

}  // namespace

int main(int argc, char** argv)
{
    using namespace rivu_test;
    std::vector<std::vector<std::uint8_t>> seeds;
    const std::vector<std::uint8_t> cube = WriteV5Part(CubePart());
    seeds.push_back(Seed(0, cube));
    seeds.push_back(Seed(0, WriteV5Part(SamplePart())));
    V5PartSpec blind = CubePart(3.0);
    blind.withShowStream = false;
    seeds.push_back(Seed(0, WriteV5Part(blind)));
    std::vector<std::uint8_t> cut = cube;
    cut.resize(cut.size() * 3 / 4);
    seeds.push_back(Seed(0, cut));
    seeds.push_back(Seed(1, WriteV5Document(TypicalProduct())));
    // A product linking a part, a network path and itself: in the scratch
    // folder none of them is found, so their reports are what runs.
    seeds.push_back(Seed(
        1, WriteV5Product({"C:\\p\\doc.CATPart", "\\\\server\\s\\x.CATPart", "doc.CATProduct"})));
    // A product whose structure places two instances of one part and one of
    // a document the link table does not hold.
    seeds.push_back(Seed(1, WriteV5Product({"C:\\p\\doc.CATPart"},
                                           {{0, "doc.1", {1, 0, 0, 0, 1, 0, 0, 0, 1, 5, 0, 0}},
                                            {0, "doc.2", {0, 1, 0, -1, 0, 0, 0, 0, 1, 0, 5, 0}},
                                            {4, "stray.1", {}}})));
    // A part with its tessellation, and tessellated documents of both forms.
    CgrTestScene boxes;
    boxes.bodies.push_back(CgrBoxBody(124, {0, 0, 0}, {10, 10, 10}));
    boxes.bodies.push_back(CgrBoxBody(200, {20, 0, 0}, {30, 5, 5}));
    V5PartSpec tessellated = CubePart();
    tessellated.cgr = WriteCgrContainer(boxes);
    seeds.push_back(Seed(0, WriteV5Part(tessellated)));
    seeds.push_back(Seed(4, WriteCgrContainer(boxes)));
    seeds.push_back(Seed(4, WriteRawCgrFile(boxes, 1910)));
    AddCorpus(seeds);
    return WriteSeeds(argc, argv, seeds);
}
