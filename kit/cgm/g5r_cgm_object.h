// One object of a CGM stream as the object table knows it: where its record
// lies, its type and key, and the keys of the objects it refers to.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// Graphic values (style and line) that the feature tree puts on a CGM
// object; the spec side keeps its fuller g5r_GraphicProps.
struct g5r_CgmGraphicValues {
    std::int32_t style = -1;      // -1 unset
    std::int32_t line = -1;       // -1 unset
    std::uint8_t lineByte = 255;  // 255 unset
};

// Visibility states.
inline constexpr std::uint8_t g5r_kCgmNotListed = 255;
inline constexpr std::uint8_t g5r_kCgmShown = 0;
inline constexpr std::uint8_t g5r_kCgmHidden = 1;
inline constexpr std::uint8_t g5r_kCgmReferenced = 2;

struct g5r_CgmObject {
    std::int32_t recordLength = 0;
    std::vector<std::int32_t> children;
    std::u16string name;  // empty until the feature-tree data names the object
    std::unique_ptr<g5r_CgmGraphicValues> graphics;
    std::int32_t specRole = -1;
    std::int32_t headerLength = 0;  // from the end of the fixed head to the data
    std::int32_t type = -1;
    std::int32_t recordStart = 0;
    std::int32_t recordEnd = 0;  // offset of the byte after the record
    std::int32_t key = 0;
    std::uint16_t loadCounter = 0;
    std::uint8_t visibility = g5r_kCgmNotListed;
    std::uint8_t flags = 0;  // bit 0: visited by the geometry decoder

    std::uint32_t ChildCount() const { return static_cast<std::uint32_t>(children.size()); }
};

// The CGM type code of a one-byte stream type code; -1 for a byte not used.
std::int32_t g5r_cgm_map_stream_type(std::int32_t raw);
// Whether a CGM type code is one the stream's objects can have.
bool g5r_cgm_is_known_type(std::int32_t type);
