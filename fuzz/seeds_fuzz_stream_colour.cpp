// Seeds of the colour search target: an id and a colour record after it,
// in each byte order, for a face and an edge.
#include "fuzz/fuzz_seeds.h"

int main(int argc, char** argv)
{
    const std::vector<std::uint8_t> little = {0x44, 0x33, 0x22, 0x11, 1,    0, 0x50,
                                              0x44, 0x33, 0x22, 0x11, 4,    4, 0xFF,
                                              0xFF, 0x30, 0x20, 0x10, 0x50, 0, 0};
    const std::vector<std::uint8_t> edge = {0x44, 0x33, 0x22, 0x11, 3,    0, 1,
                                            0x44, 0x33, 0x22, 0x11, 16,   4, 0xFF,
                                            0xFF, 0x30, 0x20, 0x10, 0x20, 0, 0};
    const std::vector<std::uint8_t> big = {0x44, 0x33, 0x22, 0x11, 0, 0,    0x51, 0x11, 0x22, 0x33,
                                           0x44, 0xFF, 4,    4,    0, 0x10, 0x20, 0x30, 0xFF, 0x50};
    return WriteSeeds(argc, argv, {little, edge, big});
}
