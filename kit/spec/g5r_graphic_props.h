// The graphic properties of a feature (colour, layer, line attributes,
// visualisation switches) that Part 3 of a spec stream fills and the
// geometry decoder copies onto what it builds. Values as a new record has
// them; -1 and 255 mean unset.
#pragma once

#include <cstdint>

struct g5r_GraphicProps {
    std::int32_t meshRed = -1, meshGreen = -1, meshBlue = -1;
    std::int32_t layer = -1;
    std::uint8_t blanked = 255;
    std::int32_t lineType = -1;
    // alpha: the opacity a "VPAsm" record stores (255 on instances CATIA
    // shows opaque); unset when the record gives none, so that an instance
    // coloured without it keeps the opacity of what it shows.
    std::int32_t red = -1, green = -1, blue = -1, alpha = -1;
    std::uint8_t thickness = 255;
    std::uint8_t afterThickness = 255;
    std::int32_t visu[7] = {-1, -1, -1, -1, -1, -1, -1};
    // bit 0 "TPSManageHideShowBody", bit 1 "TPSDisplayParallelOnScreen",
    // bit 2 "EditorVisu" (set in a new record)
    std::uint8_t visuFlags = 0x04;
};
