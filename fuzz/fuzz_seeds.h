// Writing a seed corpus: each seed is one file in the folder given.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Writes the seeds into argv[1]; the exit status of a seeds program.
int WriteSeeds(int argc, char** argv, const std::vector<std::vector<std::uint8_t>>& seeds);
