// Inputs cut into pieces: each piece is preceded by its 16-bit big-endian
// length; a length beyond the end takes what is left.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

inline std::vector<std::vector<std::uint8_t>> FuzzPieces(const std::uint8_t* data, std::size_t size,
                                                         std::size_t maxPieces)
{
    std::vector<std::vector<std::uint8_t>> pieces;
    while (size >= 2 && pieces.size() < maxPieces) {
        const std::size_t count = std::min<std::size_t>(size - 2, (data[0] << 8) | data[1]);
        pieces.emplace_back(data + 2, data + 2 + count);
        data += 2 + count;
        size -= 2 + count;
    }
    return pieces;
}

inline void AppendFuzzPiece(std::vector<std::uint8_t>& out, const std::vector<std::uint8_t>& piece)
{
    const std::size_t count = std::min<std::size_t>(piece.size(), 0xFFFF);
    out.push_back(static_cast<std::uint8_t>(count >> 8));
    out.push_back(static_cast<std::uint8_t>(count));
    out.insert(out.end(), piece.begin(), piece.begin() + static_cast<std::ptrdiff_t>(count));
}
