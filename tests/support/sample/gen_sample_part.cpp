// Writes the bundled sample part with the project's own writers, or with
// --check compares it with the committed file (exit 1 when they differ).
//   rivu_gen_sample_part <file>          writes the sample
//   rivu_gen_sample_part --check <file>  compares
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/v5_container_writer.h"
#include "tests/support/v5_part_writer.h"

int main(int argc, char** argv)
{
    const bool check = argc == 3 && std::string(argv[1]) == "--check";
    if (argc != 2 && !check) {
        std::fprintf(stderr, "usage: rivu_gen_sample_part [--check] <file>\n");
        return 2;
    }
    const std::string path = argv[argc - 1];
    const std::vector<std::uint8_t> bytes = rivu_test::WriteV5Part(rivu_test::SamplePart());
    if (!check) {
        rivu_test::WriteFile(path, bytes);
        return 0;
    }
    std::ifstream in(path, std::ios::binary);
    const std::vector<std::uint8_t> committed{std::istreambuf_iterator<char>(in),
                                              std::istreambuf_iterator<char>()};
    if (committed != bytes) {
        std::fprintf(stderr,
                     "%s differs from what the writers make now: regenerate it with "
                     "rivu_gen_sample_part %s\n",
                     path.c_str(), path.c_str());
        return 1;
    }
    return 0;
}
