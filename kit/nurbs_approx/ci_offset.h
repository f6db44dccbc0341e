#pragma once
// Offset approximation of NURBS surfaces, the kit's way in: the kit surface
// carried into the library's NURBS surface, its offset approximated there
// (Kit_Ci_S_NURBS::Offset: one Bezier patch of the basis's degrees per pair
// of knot spans, interpolating offset points at stretched Chebyshev nodes;
// spans whose error between the nodes is above the tolerance are halved,
// for at most four passes), and the result carried back.

#include <memory>

#include "kit/base/kit_smartptr.h"
#include "kit/nurbs_approx/ci_surface.h"

class Kit_NurbsSurface;
class Kit_OffsetSurface;

struct Kit_CiOffsetResult {
    Kit_SmartPtr<Kit_NurbsSurface> surface;
    int passes = 0;
    // Largest distance error of the last pass, and the tolerance it met.
    double error = 0.0;
    double tolerance = 0.0;
};

// Most control points an approximation may hold; spans stop splitting there.
inline constexpr long kKitCiMaxNetPoints = 1L << 12;

// The offset of the surface by the distance over its whole domain; no
// surface for a degree 0, a domain without a span or a vanishing normal.
Kit_CiOffsetResult Kit_CiOffsetNurbs(Kit_NurbsSurface& surface, double distance);
// The same on a library surface, as every entry point runs it: the
// tolerance scale set to 1 first, the interpolation tables released after,
// and the library's exceptions taken as no result.
std::unique_ptr<Kit_Ci_S_NURBS> Kit_CiRunOffset(Kit_Ci_S_NURBS& basis, double distance,
                                                Kit_Ci_S_NURBS::OffsetReport* report);

// The NURBS form of an offset surface: its basis's form, cut down to the
// widened trim box when trimmed (a copy: the basis is not changed), offset;
// closed where the basis is and was approximated whole.
Kit_SmartPtr<Kit_NurbsSurface> Kit_CiOffsetSurfaceToNurbs(Kit_OffsetSurface& surface);

// Kit form to library form (knots without their outermost values, weights
// kept apart, marked rational) and back; null for a surface without a net.
std::unique_ptr<Kit_Ci_S_NURBS> Kit_Ci_FromNurbsSurface(const Kit_NurbsSurface& surface);
Kit_SmartPtr<Kit_NurbsSurface> Kit_Ci_ToNurbsSurface(const Kit_Ci_S_NURBS& surface);
