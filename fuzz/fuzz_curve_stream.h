// What the curve stream target and its seeds share: the meaning of the
// input's first byte.
#pragma once

#include <cstdint>

// Bit 0 asks for byte-reversed fields (see fuzz_kit_stream.h). With bit 1 set, each curve read by
// class id is followed by one more record that the same curve reads through
// its own class reader, over the forms already cached from it.
inline constexpr std::uint8_t kFuzzCurveReversed = 1;
inline constexpr std::uint8_t kFuzzCurveRereadInPlace = 2;
