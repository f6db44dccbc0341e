// The modeller version text at the head of a CGM stream, turned into the
// numbers that choose how the stream is read.
#pragma once

#include <cstdint>
#include <string_view>

// Version kinds.
enum g5r_CgmVersionKind : std::int32_t {
    g5r_kCgmKindPlain = 0,
    g5r_kCgmKindJMA = 1,
    g5r_kCgmKindJMB = 2,
    g5r_kCgmKindJMC = 3,
    g5r_kCgmKindFDN = 4,  // also release 19 and the "R207" texts
    g5r_kCgmKindWeb = 5,  // the web-domain texts of release 20
    g5r_kCgmKind2010Spring = 6,
    g5r_kCgmKind2010Fall = 7,  // 2010Fall and every later dated text
};

struct g5r_CgmVersion {
    std::int32_t number = -1;
    std::int32_t kind = g5r_kCgmKindPlain;
    // Year * 2 + (1 for Fall) of the first "<year>Spring" or "<year>Fall"
    // of the text, 0 when it has none. The record layouts of the dated
    // releases differ by it.
    std::int32_t season = 0;
};

constexpr std::int32_t g5r_cgm_season(std::int32_t year, bool fall)
{
    return year * 2 + (fall ? 1 : 0);
}

inline constexpr std::int32_t g5r_kSeason2010Fall = g5r_cgm_season(2010, true);
inline constexpr std::int32_t g5r_kSeason2011Spring = g5r_cgm_season(2011, false);  // R21
inline constexpr std::int32_t g5r_kSeason2011Fall = g5r_cgm_season(2011, true);     // R22
inline constexpr std::int32_t g5r_kSeason2012Spring = g5r_cgm_season(2012, false);  // R23

g5r_CgmVersion g5r_cgm_decode_modeler_version(std::string_view text);
// The version number; the kind is written to kind.
std::int32_t g5r_cgm_parse_modeler_version(std::string_view text, std::int32_t& kind);
