#pragma once
// Where a block of annotation text stands and which way it reads, as the
// readers hand it to the rich-text layout.

#include <cstdint>

#include "kit/base/kit_pnt.h"

struct g5r_TextBlockPlacement {
    int frameType = 0;
    std::uint8_t frameFlag = 0;
    // Box anchor code, row by row (0 top left ... 6 bottom left ... 8).
    int anchor = 6;
    Kit_pnt position{0.0, 0.0, 0.0};
    Kit_pnt direction{0.0, 0.0, 0.0};
    double angle = 0.0;  // radians
    // 4 turn when reading backwards, 3 always turn, else no turn.
    int orientationMode = -1;
    Kit_pnt referenceDirection{0.0, 0.0, 0.0};
    int orientationReference = 0;
    // Heights were given unscaled: the layout takes the view scale out again.
    std::uint8_t unscaledHeight = 0;
};
