#include "kit/cgm/g5r_cgm_object.h"

#include <array>

namespace {

constexpr std::array<std::int16_t, 102> BuildStreamTypes()
{
    std::array<std::int16_t, 102> table{};
    for (auto& entry : table) entry = -1;
    // raw code, CGM type code
    constexpr std::int16_t pairs[][2] = {
        {2, 10},    {3, 11},    {4, 12},   {5, 13},   {6, 14},   {7, 20},   {14, 100}, {15, 101},
        {16, 102},  {19, 105},  {20, 110}, {21, 120}, {22, 130}, {24, 150}, {25, 151}, {26, 152},
        {27, 153},  {28, 154},  {29, 155}, {32, 160}, {33, 170}, {35, 191}, {36, 192}, {37, 193},
        {39, 200},  {40, 201},  {41, 202}, {42, 203}, {43, 204}, {44, 210}, {45, 211}, {46, 212},
        {48, 214},  {49, 215},  {50, 216}, {52, 231}, {53, 239}, {55, 241}, {56, 242}, {57, 243},
        {59, 244},  {60, 245},  {61, 246}, {62, 247}, {64, 251}, {68, 300}, {69, 301}, {71, 303},
        {72, 304},  {73, 400},  {74, 401}, {75, 402}, {76, 403}, {77, 404}, {78, 405}, {83, 420},
        {91, 500},  {92, 502},  {93, 510}, {94, 511}, {95, 512}, {96, 513}, {97, 520}, {98, 521},
        {100, 524}, {101, 525},
    };
    for (const auto& pair : pairs) table[pair[0]] = pair[1];
    return table;
}

constexpr auto kStreamTypes = BuildStreamTypes();

}  // namespace

std::int32_t g5r_cgm_map_stream_type(std::int32_t raw)
{
    if (raw < 0 || raw >= static_cast<std::int32_t>(kStreamTypes.size())) {
        return -1;
    }
    return kStreamTypes[static_cast<std::size_t>(raw)];
}

bool g5r_cgm_is_known_type(std::int32_t type)
{
    if (type == -1) {
        return false;
    }
    for (const std::int16_t known : kStreamTypes) {
        if (known == type) {
            return true;
        }
    }
    return false;
}
