/*
 * Saves each seed under its position in the list, seed_0 first; a wrong argument count prints the
 * usage and returns 2.
 */
#include "fuzz/fuzz_seeds.h"

#include <cstdio>

#include "tests/support/v5_container_writer.h"

int WriteSeeds(int argc, char** argv, const std::vector<std::vector<std::uint8_t>>& seeds)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    for (std::size_t i = 0; i < seeds.size(); ++i) {
        rivu_test::WriteFile(std::string(argv[1]) + "/seed_" + std::to_string(i), seeds[i]);
    }
    return 0;
}
