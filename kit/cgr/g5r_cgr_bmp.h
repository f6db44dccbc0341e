// The kit's one BMP builder: a picture's pixels as a whole 24-bit BMP file in
// memory (CGR textures, material previews, drawing pictures).
#pragma once

#include <cstdint>
#include <span>
#include <vector>

// `pixels` holds RGB triples row by row when its size is 0 or 3 x width x
// height, else one grey byte a pixel. 1 with the file in `out`; 0 (out
// empty) when the width or height is 0 or the pixels are fewer than the
// picture needs.
int g5r_make_bmp_image(std::uint32_t width, std::uint32_t height,
                       std::span<const std::uint8_t> pixels, std::vector<std::uint8_t>& out);
