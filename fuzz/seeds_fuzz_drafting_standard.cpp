// Seeds of the drafting-standard target: a standard with layers and
// filters, and one with each of the settings the readers take.
#include "fuzz/fuzz_seeds.h"
#include "tests/support/std_stream_writer.h"

int main(int argc, char** argv)
{
    using namespace rivu_test;
    // The records differ in the shape of their value: a table with an integer and a real column, a
    // table with one integer column, single reals, and a raw block of 13 zero bytes.
    const std::vector<StdRecord> settings = {
        {"ISO.ND", "NumericalDisplay",
         std::vector<StdTableValue>{{"drafting:ISO.NumericalDisplay",
                                     {{"NDUnit", std::vector<std::int32_t>{2}},
                                      {"NDGlobFact", std::vector<double>{0.5}}}}}},
        {"ISO.Tol", "ToleranceDisplay",
         std::vector<StdTableValue>{{"T", {{"TolType", std::vector<std::int32_t>{1}}}}}},
        {"ISO.DressUp.Symbols.Cross.Size", "", std::vector<double>{2.0}},
        {"ISO.Dimension.SYMBArrowSide", "", std::vector<double>{3.5}},
        {"ISO.Skipped", "", StdRaw{195, 1, std::vector<std::uint8_t>(13, 0)}},
    };
    // The 5 and "Mix" repeat a layer number and a filter name from the lists before them, so
    // change them together. Layer 5 meets the range in Mix, as 2 <= 5 < 9; layer 0 does not.
    return WriteSeeds(
        argc, argv,
        {WriteStdStream(StdLayersRecords({{0, "General"}, {5, "Five"}},
                                         {{"All", "*"}, {"Mix", "(Layer>=2&Layer<9)+Layer=$"}}, 5,
                                         "Mix")),
         WriteStdStream(settings)});
}
