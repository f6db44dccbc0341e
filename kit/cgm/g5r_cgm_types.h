// The CGM object types by name, their families and what the table of
// g5r_cgm_types.def says of each. Object tables keep types as plain codes
// (a stream may hold any 16-bit code), so codes compare with the enum
// directly and a switch on a code converts it with g5r_CgmType{code}.
#pragma once

#include <compare>
#include <cstdint>

enum class g5r_CgmType : std::int32_t {
#define G5R_CGM_TYPE(code, raw, name, family, children, reader, releases, compressed) name = code,
#include "kit/cgm/g5r_cgm_types.def"
#undef G5R_CGM_TYPE
};

enum class g5r_CgmFamily : std::uint8_t {
    Unknown,  // a code outside the table
    Point,
    SpaceCurve,
    PCurve,  // in a surface's parameter plane
    CurveOnSurface,
    Surface,
    Tessellation,
    Topology,
    Other,
};

// The releases a layout is known for.
enum class g5r_CgmReleases : std::uint8_t {
    Any,
    R21On,          // from 2011Spring on
    UpToR20,        // before 2011Spring
    R18R19OrR21On,  // release 18 or 19, or from 2011Spring on
};

constexpr std::int32_t g5r_cgm_code(g5r_CgmType type) { return static_cast<std::int32_t>(type); }

constexpr bool operator==(std::int32_t code, g5r_CgmType type)
{
    return code == g5r_cgm_code(type);
}
constexpr std::strong_ordering operator<=>(std::int32_t code, g5r_CgmType type)
{
    return code <=> g5r_cgm_code(type);
}

// The family of a code; Unknown outside the table.
constexpr g5r_CgmFamily g5r_cgm_family(std::int32_t type)
{
    switch (type) {
#define G5R_CGM_TYPE(code, raw, name, family, children, reader, releases, compressed) \
    case code:                                                                        \
        return g5r_CgmFamily::family;
#include "kit/cgm/g5r_cgm_types.def"
#undef G5R_CGM_TYPE
        default:
            return g5r_CgmFamily::Unknown;
    }
}

// 10 to 14: points and the point of a vertex.
constexpr bool g5r_cgm_is_point(std::int32_t type)
{
    return g5r_cgm_family(type) == g5r_CgmFamily::Point;
}
// 100 to 130: lines, conics, splines and derived curves in space.
constexpr bool g5r_cgm_is_space_curve(std::int32_t type)
{
    return g5r_cgm_family(type) == g5r_CgmFamily::SpaceCurve;
}
// 150 to 170: curves in a surface's parameter plane, 155 included.
constexpr bool g5r_cgm_is_pcurve(std::int32_t type)
{
    return g5r_cgm_family(type) == g5r_CgmFamily::PCurve;
}
// 191 to 193: wrappers that map a curve's parameters onto surfaces.
constexpr bool g5r_cgm_is_curve_on_surface(std::int32_t type)
{
    return g5r_cgm_family(type) == g5r_CgmFamily::CurveOnSurface;
}
// 200 to 251.
constexpr bool g5r_cgm_is_surface(std::int32_t type)
{
    return g5r_cgm_family(type) == g5r_CgmFamily::Surface;
}
// 300 to 420.
constexpr bool g5r_cgm_is_tessellation(std::int32_t type)
{
    return g5r_cgm_family(type) == g5r_CgmFamily::Tessellation;
}
// 500 to 525.
constexpr bool g5r_cgm_is_topology(std::int32_t type)
{
    return g5r_cgm_family(type) == g5r_CgmFamily::Topology;
}
// A curve an edge can run along: a space curve or a curve on surfaces.
constexpr bool g5r_cgm_is_edge_curve(std::int32_t type)
{
    return g5r_cgm_is_space_curve(type) || g5r_cgm_is_curve_on_surface(type);
}

// The type's name ("Plane"), or null for a code outside the table.
const char* g5r_cgm_type_name(std::int32_t type);
