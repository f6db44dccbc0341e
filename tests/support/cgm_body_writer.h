// CGM objects of small bodies for the direct-road tests, written as a
// release-19 stream holds them (ReadCgmObjects): a unit cube of planes with
// line fins, shared edges and shared vertices, and the record data of the
// objects involved.
#pragma once

#include <cstdint>
#include <vector>

#include "tests/support/cgm_stream_writer.h"

namespace rivu_test {

// Keys of the cube's objects.
struct CgmCubeKeys {
    static constexpr std::int32_t point = 1;    // 1..8 (type 13)
    static constexpr std::int32_t vertex = 11;  // 11..18
    static constexpr std::int32_t line = 21;    // 21..32 (type 100)
    static constexpr std::int32_t edge = 41;    // 41..52
    static constexpr std::int32_t plane = 61;   // 61..66
    static constexpr std::int32_t fin = 71;     // 71..94 (type 150)
    static constexpr std::int32_t loop = 101;   // 101..106
    static constexpr std::int32_t face = 111;   // 111..116
    static constexpr std::int32_t shell = 121;
    static constexpr std::int32_t volume = 122;
    static constexpr std::int32_t lump = 123;
    static constexpr std::int32_t body = 124;
};

// Record data of single objects (release 19, little-endian).
std::vector<std::uint8_t> CgmPlaneData(const double origin[3], const double u[3],
                                       const double v[3]);
std::vector<std::uint8_t> CgmLine2DData(double uo, double vo, double du, double dv, double t0,
                                        double t1);
std::vector<std::uint8_t> CgmLineData(const double origin[3], const double direction[3], double t0,
                                      double t1);

// Keys of the cylinder's objects.
struct CgmCylinderKeys {
    static constexpr std::int32_t point = 1;     // 1, 2 (type 13)
    static constexpr std::int32_t vertex = 11;   // 11 bottom, 12 top
    static constexpr std::int32_t curve = 21;    // 21 bottom circle, 22 top circle, 23 seam line
    static constexpr std::int32_t edge = 41;     // 41 bottom, 42 top, 43 seam
    static constexpr std::int32_t surface = 61;  // 61 side cylinder, 62 bottom plane, 63 top plane
    static constexpr std::int32_t fin = 71;      // 71..74 side, 75 bottom, 76 top
    static constexpr std::int32_t loop = 101;    // 101..103
    static constexpr std::int32_t face = 111;    // 111 side, 112 bottom, 113 top
    static constexpr std::int32_t shell = 121;
    static constexpr std::int32_t volume = 122;
    static constexpr std::int32_t lump = 123;
    static constexpr std::int32_t body = 124;
};

// A closed cylinder about the z axis, from z = 0 to height: a cylindrical
// side face closed by a seam edge, and two planar discs, each bounded by a
// circle edge.
std::vector<CgmRecord> CgmCylinderRecords(double radius, double height);

// The unit cube [0, size]^3: body, lump, volume, shell, 6 faces, 6 loops,
// 24 fins, 12 edges with line curves, 8 vertices with their points.
std::vector<CgmRecord> CgmCubeRecords(double size = 1.0);

}  // namespace rivu_test
