// Writes the sample part with the project's own writers: a cylinder (a
// cylindrical side closed by a seam, two planar discs).
//   rivu_gen_sample_part <file>
#include <cstdio>
#include <string>
#include <vector>

#include "tests/support/v5_container_writer.h"
#include "tests/support/v5_part_writer.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: rivu_gen_sample_part <file>\n");
        return 2;
    }
    const std::vector<std::uint8_t> bytes = rivu_test::WriteV5Part(rivu_test::SamplePart());
    rivu_test::WriteFile(argv[1], bytes);
    return 0;
}
