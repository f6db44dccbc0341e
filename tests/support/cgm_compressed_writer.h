// Records of the compressed streams written from 2012Spring on (stream word
// 0xb508): values left out of each record by a mask, the rest plain
// doubles. Also a square sheet body as those streams hold it.
#pragma once

#include <cstdint>
#include <vector>

#include "tests/support/cgm_stream_writer.h"

namespace rivu_test {

// The version text the compressed test streams carry.
inline constexpr const char* kCgmCompressedText = "2017Fall@3DExperience";

// A plane (200): the mask, then the values it does not leave out. box is
// u0, u1, v0, v1, or null for none (+-1e7).
std::vector<std::uint8_t> CgmCompressedPlaneData(const double origin[3], const double a[3],
                                                 const double b[3], const double* box);
// The records as a compressed stream: its bytes, or read with its object
// table.
std::vector<std::uint8_t> CgmCompressedStream(const std::vector<CgmRecord>& records);
CgmTestStream ReadCompressedObjects(const std::vector<CgmRecord>& records);

// Keys of the sheet's objects.
struct CgmSheetKeys {
    static constexpr std::int32_t plane = 1;
    static constexpr std::int32_t fin = 2;      // 2..5 (150)
    static constexpr std::int32_t curve = 10;   // 10..13 (192 over fin k)
    static constexpr std::int32_t edge = 20;    // 20..23
    static constexpr std::int32_t start = 30;   // 30..33 (14, start of edge k)
    static constexpr std::int32_t end = 40;     // 40..43 (14, end of edge k)
    static constexpr std::int32_t vertex = 50;  // 50..53
    static constexpr std::int32_t point = 60;   // 60..63
    static constexpr std::int32_t loop = 70;
    static constexpr std::int32_t face = 71;
    static constexpr std::int32_t shell = 72;
    static constexpr std::int32_t body = 73;
};

// One face on the plane z = height over its whole box (null: the default
// +-1e7), its four fins coded with every value left out that can be:
// bottom v = v0 (1e), right u = u1 (0d, u1 stored), top along -u at v1
// (a4), left along -v at u0 (54); each edge a curve on the surface over
// its fin, with its two points at the start and end of the fin's range.
std::vector<CgmRecord> CgmCompressedSheetRecords(const double* box, double height);

}  // namespace rivu_test
