// Seeds of the drawing target: drawings written by the project's writer
// (sheets and views only; a view with generated geometry, a box,
// operators, texts and a dimension, in either byte order, with the
// geometry stream under or beside the drawing, or none; one cut short).
#include "fuzz/fuzz_seeds.h"
#include "tests/support/drawing_document_writer.h"

int main(int argc, char** argv)
{
    using namespace rivu_test;
    std::vector<std::vector<std::uint8_t>> seeds;
    seeds.push_back(WriteV5Drawing(TypicalDrawing()));
    const std::vector<std::uint8_t> generated = WriteV5Drawing(GeneratedDrawing());
    seeds.push_back(generated);
    seeds.push_back(WriteV5Drawing(GeneratedDrawing(false)));
    DrawingDocumentSpec beside = GeneratedDrawing();
    beside.cgmBesideDrawing = true;
    seeds.push_back(WriteV5Drawing(beside));
    DrawingDocumentSpec none = GeneratedDrawing();
    none.cgm.clear();
    none.sheets[0].views[0].operators = {"DrwDetail"};
    seeds.push_back(WriteV5Drawing(none));
    std::vector<std::uint8_t> cut = generated;
    cut.resize(cut.size() * 3 / 4);
    seeds.push_back(cut);
    return WriteSeeds(argc, argv, seeds);
}
