/*
 * Turns a picture's pixels into a BMP file held in a byte vector: a 54-byte header, then the rows
 * with blue first and zero padding. The header is laid down zeroed and filled through two
 * little-endian writers, which overwrite bytes already there; the rows are appended after it.
 */
#include "kit/cgr/g5r_cgr_bmp.h"

namespace {

void Put32(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i) out[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (8 * i));
}

void Put16(std::vector<std::uint8_t>& out, std::size_t at, std::uint16_t value)
{
    out[at] = static_cast<std::uint8_t>(value);
    out[at + 1] = static_cast<std::uint8_t>(value >> 8);
}

}  // namespace

int g5r_make_bmp_image(std::uint32_t width, std::uint32_t height,
                       std::span<const std::uint8_t> pixels, std::vector<std::uint8_t>& out)
{
    out.clear();
    if (width == 0 || height == 0) return 0;
    const std::uint64_t count = static_cast<std::uint64_t>(width) * height;
    // Every form takes a byte a pixel at least; checked before the sizes
    // below are multiplied out, which could wrap for huge pictures.
    if (count > pixels.size()) return 0;
    // Pixels of 3 bytes (RGB), of 4 (RGBA: the alpha byte is dropped) or of
    // one grey byte.
    std::uint64_t stride = 1;
    if (pixels.empty() || pixels.size() == 3 * count) {
        stride = 3;
    } else if (pixels.size() == 4 * count) {
        stride = 4;
    }
    if (pixels.size() < stride * count) return 0;
    // BMP rows end on a multiple of 4 bytes. A width of 5 gives 15 bytes and 1 of padding; a width
    // of 4 gives 12, where the outer remainder turns 4 into 0.
    const std::uint64_t padding = (4 - (3 * static_cast<std::uint64_t>(width)) % 4) % 4;
    const std::uint64_t rowBytes = 3 * static_cast<std::uint64_t>(width) + padding;
    const std::uint64_t size = 54 + rowBytes * height;
    // The file size field has 32 bits, so a larger picture is refused while `out` is still empty.
    if (size > 0xFFFFFFFFu) return 0;
    out.assign(54, 0);
    out[0] = 'B';
    out[1] = 'M';
    Put32(out, 10, 54);
    Put32(out, 14, 40);
    Put32(out, 18, width);
    Put32(out, 22, height);
    Put16(out, 26, 1);
    Put16(out, 28, 24);
    // Horizontal and vertical resolution, in pixels per metre.
    Put32(out, 38, 3584);
    Put32(out, 42, 3584);
    out.reserve(static_cast<std::size_t>(size));
    std::size_t at = 0;
    for (std::uint32_t row = 0; row < height; ++row) {
        for (std::uint32_t column = 0; column < width; ++column) {
            if (stride == 1) {
                out.insert(out.end(), 3, pixels[at]);
            } else {
                // BMP stores blue, green, red; a fourth input byte is passed over by the stride.
                out.push_back(pixels[at + 2]);
                out.push_back(pixels[at + 1]);
                out.push_back(pixels[at]);
            }
            at += static_cast<std::size_t>(stride);
        }
        out.insert(out.end(), static_cast<std::size_t>(padding), 0);
    }
    Put32(out, 2, static_cast<std::uint32_t>(size));
    Put32(out, 34, static_cast<std::uint32_t>(size - 54));
    return 1;
}
