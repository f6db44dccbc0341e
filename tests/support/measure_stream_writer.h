// A measure container's spec stream for tests and fuzz seeds: a distance
// measured between two elements of the part (its dimension and three result
// values) and an inertia measure of one element (one result value).
#pragma once

#include <cstdint>
#include <vector>

namespace rivu_test {

struct MeasureStreamSpec {
    int version = 25;
    // The part's objects the two selections pick.
    std::int32_t firstElement = 90;
    std::int32_t secondElement = 91;
    std::vector<std::int32_t> customisation{};  // none when empty
    bool withInertia = true;
};

std::vector<std::uint8_t> WriteMeasureStream(const MeasureStreamSpec& spec = {});

}  // namespace rivu_test
