// One decode step per CGM geometry object, between its layout struct and the
// two roads that build on it: the values in kit units, with ranges and trims
// resolved, knots expanded and checked, splines in their NURBS form and the
// stream's parameter scales resolved. The direct road (kit entities) and the
// record road (neutral records) both build from these values, so a rule
// about an object's values is written here once.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "kit/cgm/g5r_cgm_layouts.h"

// A fillet asked to reach across its ball without a bound.
inline constexpr double g5r_kCgmUnboundedReach = 1e50;

// A NURBS form: expanded knots (checked), control points, and weights
// (empty when not rational; else positive and finite, one per point).
struct g5r_CgmNurbsForm {
    std::int32_t degree = 0;
    std::vector<double> knots;
    std::vector<g5r_CgmXyz> points;
    std::vector<double> weights;
};

// The expanded knot vector of distinct knots and their multiplicities,
// checked: degree 1 to 25, one multiplicity per knot, each 1 to degree + 1,
// finite increasing knots, and exactly pointCount + degree + 1 values.
// Multiplicities stay full integers (no byte wrap). False with the reason.
bool g5r_cgm_expand_knots(const std::vector<double>& knots,
                          const std::vector<std::int32_t>& multiplicities, std::int32_t degree,
                          std::int64_t pointCount, std::vector<double>& out, std::string& why);

// A quintic Hermite spline (values, first and second derivatives at its
// nodes) as the degree-5 NURBS form of its Bezier spans, over the nodes' own
// parameter. False, with the reason, for fewer than two nodes, values short
// of the nodes, nodes that do not increase or values that are not finite.
bool g5r_cgm_hermite_nurbs(const g5r_CgmHermite& in, g5r_CgmNurbsForm& out, std::string& why);

// A curve object (100, 101, 102, 120, 130; 150-155, 160, 170 in a
// surface's parameter plane, z 0) in kit units.
struct g5r_CgmCurveValues {
    enum class Form : std::uint8_t { line, conic, nurbs, parabola, hyperbola, equation };
    std::int32_t type = 0;
    int dimension = 3;
    Form form = Form::line;
    // line: the point at the stream's t is origin + t * direction.
    // conic: origin + a cos(s) x + b sin(s) y at the angle
    // s = t * parameterScale / divisor (g5r_cgm_conic_values_angle: the
    // stream's parameter runs along the arc); x, y, z a unit frame. The
    // records keep a circle's parameter scale and take t / divisor.
    g5r_CgmXyz origin, direction, x{1, 0, 0}, y{0, 1, 0}, z{0, 0, 1};
    double a = 0, b = 0, divisor = 1, parameterScale = 1;
    // The stored trims in the stream's parameter; ranged false when they
    // do not resolve (a NURBS trim whose knot index is outside its knots).
    double range[2] = {0, 0};
    bool ranged = true;
    // nurbs: 130 and 170, and the splines 120 and 160 over their nodes.
    g5r_CgmNurbsForm nurbs;
    // 130, 170: as stored, for records that keep distinct knots.
    std::vector<double> distinctKnots;
    std::vector<std::int32_t> multiplicities;
    std::int32_t knotBase = 0;
    std::int32_t trailer[2] = {0, 0};  // 170
    // 120, 160: the spline as stored (nodes increasing, values finite).
    g5r_CgmHermite spline;
    // 100: the direction and scale as stored, for records that keep them.
    g5r_CgmXyz storedDirection;
    double storedScale = 1;
    // 101, 151: the stored parameter scale, as read (kept by the records).
    double secondValue = 1;
    // parabola (153): y^2 = 2 a x in the frame origin, x, y, reached at t
    // by x = t^2 / sqrt(4 a^2 + t^2). hyperbola (154): x = a sqrt(1 +
    // (t / b)^2), y = t. 153-155 are ranged only by a finite, non-empty
    // range narrower than 1e12 (farther out no digit of the plane is left).
    // equation (155): (t, c0 atan(c1 cos(c2 t + c3)) + c4), of the one
    // known form only.
    double coefficients[5] = {};
};

// Whether g5r_cgm_decode_curve takes the type.
bool g5r_cgm_decodes_curve(std::int32_t type);

// Reads the curve object's record from its data and decodes it. Throws
// g5r_ReadError when the record does not read; false, with the reason,
// when its values make no curve (a type not decoded here included).
bool g5r_cgm_decode_curve(g5r_CgmRecordCursor& in, std::int32_t type, g5r_CgmCurveValues& out,
                          std::string& why);

// A conic's angle at the stream's parameter t.
double g5r_cgm_conic_values_angle(const g5r_CgmCurveValues& conic, double t);

// The curve's point at the stream's parameter t: lines and conics by their
// formula, NURBS forms clamped into their knots.
g5r_CgmXyz g5r_cgm_curve_values_point(const g5r_CgmCurveValues& curve, double t);

// A derived curve (110) over its basis (child 0), in kit units: the basis
// placed by a frame (mode 3), or offset by distance towards side (modes 1
// and 2). A mode-2 frame that is left-handed turns its stored side over.
struct g5r_CgmDerivedValues {
    g5r_CgmDerivedCurve stored;
    bool placed = false;     // mode 3: moved by stored.axes and stored.origin
    bool offset = false;     // modes 1, 2 with a distance that moves the basis
    bool sideGiven = false;  // a side is stored (not the zero vector)
    g5r_CgmXyz side;         // the side the offset takes, turned over as above
};

// Reads the derived curve's record and decodes it. Throws g5r_ReadError
// when the record does not read (a mode other than 1-3 included); false,
// with the reason, for values that make no curve (a distance or frame that
// is not finite).
bool g5r_cgm_decode_derived_curve(g5r_CgmRecordCursor& in, g5r_CgmDerivedValues& out,
                                  std::string& why);

// A surface object (200-204, 210, 211, 215, 231, 240, 243, 246) in kit
// units; the children of the swept and placed ones (profile, basis) are
// decoded each on its own. The elementary surfaces
// keep their layout struct; the kit's angle per unit of the stream's
// parameter and the offset of its v are resolved here once.
struct g5r_CgmSurfaceValues {
    std::int32_t type = 0;
    // The kit parameters from the stream's: u' = u * uScale + uOffset, v' likewise.
    double uScale = 1, uOffset = 0, vScale = 1, vOffset = 0;
    // 200: unit directions, and the lengths per unit of u and v (1 when the
    // stream's are absent or unusable).
    g5r_CgmPlane plane;
    g5r_CgmXyz first, second, normal;
    double uLength = 1, vLength = 1;
    g5r_CgmCylinder cylinder;
    g5r_CgmCone cone;
    g5r_CgmSphere sphere;
    g5r_CgmTorus torus;
    // 231: both directions' knots expanded and checked, the net u-major.
    g5r_CgmNurbsSurface stored;
    std::vector<double> knots[2];
    // 210: the profile's own parameter from the stream's u (uScale the
    // stream's scale, uOffset its offset); v the length along direction
    // (a unit vector), as stored. linear: the stored range along it, open
    // when written as unlimited.
    g5r_CgmExtrusion extrusion;
    g5r_CgmXyz direction;
    double linear[2] = {0, 0};
    bool linearOpen = false;
    // 211: the angle about the axis from the stream's v (vScale); the
    // profile's parameter is the stream's u. The kit's surface of
    // revolution takes the angle first (angleFirst: u' from v and v' from
    // u). angles: the stored range about the axis as angles; profile: the
    // stored profile limits, each open when written as unlimited (a start
    // at or below -1e6, an end at or above 1e6).
    g5r_CgmRevolution revolution;
    bool angleFirst = false;
    double angles[2] = {0, 0};
    double profile[2] = {0, 0};
    bool profileOpen[2] = {false, false};
    // 215: the distance along the basis' normal and the box stored for
    // the basis (u0, u1, v0, v1), in the basis' stream parameters.
    g5r_CgmOffsetSurface offset;
    // 240, 243: the curves' NURBS forms over their nodes, moved along the
    // rulings to the stored v range r0 .. r1 (where it has a width; else
    // left at w and z): the kit's v runs from 0 at r0 to 1 at r1 (vScale,
    // vOffset).
    g5r_CgmRuledSurface ruled;
    g5r_CgmNurbsForm rails[2];
    // 246: the axes and origin placing the basis; axes of one length are
    // unit axes here with that length as scale (else as stored, scale 1).
    g5r_CgmTransformedSurface transformed;
    g5r_CgmXyz axes[3];
    double scale = 1;
    bool uniform = false;
    // 204: the stored turn about the axis when it starts off 0 within one
    // turn (g5r_cgm_torus_turn_start), else 0.
    double turnStart = 0;
    // 203, 204: the stored frame is left-handed (second opposite third x
    // first), as a mirrored part stores it. The surface still turns from
    // first towards second and its profile towards third, so a right-handed
    // placement of it takes -third as its axis.
    bool leftHanded = false;
};

// The stream's extrusions and revolutions write an unlimited bound as
// +-1e6: true for a value at or beyond that mark.
bool g5r_cgm_written_unlimited(double value);

// Where a torus' turn about its axis (start .. end, angles) starts when
// it starts off 0 and spans at most one turn; else 0. The record layer's
// torus runs its turn from 0: that road turns the torus' reference
// direction by this start and moves what lies on it down by it. The kit's
// torus takes the stream's angles as they are.
double g5r_cgm_torus_turn_start(double start, double end);

// direction turned by angle about the unit axis (right-handed).
g5r_CgmXyz g5r_cgm_turn_about_axis(const g5r_CgmXyz& axis, const g5r_CgmXyz& direction,
                                   double angle);

// Whether g5r_cgm_decode_surface takes the type.
bool g5r_cgm_decodes_surface(std::int32_t type);

// Reads the surface object's record and decodes it; throws and refuses as
// g5r_cgm_decode_curve does.
bool g5r_cgm_decode_surface(g5r_CgmRecordCursor& in, std::int32_t type, g5r_CgmSurfaceValues& out,
                            std::string& why);

// ---- Curves on surfaces (191-193) ----

// A curve on surfaces: its stored list and range, whether that range can
// bound a curve, and the child that carries the curve. Child 0 shares the
// wrapper's parameter; child i > 0 takes it through entry i - 1
// (g5r_cgm_map_wrapped_parameter).
struct g5r_CgmCurveOnSurfaceValues {
    std::int32_t type = 0;
    g5r_CgmCurveOnSurface stored;
    double range[2] = {0, 0};
    bool ranged = false;
    std::size_t carrier = 0;
};

// Whether t0..t1 can bound a curve: finite, non-empty and narrower than
// 1e6. The stream writes "unbounded" as +-5e5 or +-1e7 about a middle;
// sampling or fitting over such a range places nothing real.
bool g5r_cgm_usable_range(double t0, double t1);

// The child that carries a curve on surfaces' curve: child 0, unless
// child 0 is a degenerate fin (155) and another child follows. Needs no
// record: a wrapper whose record does not read still has its carrier.
std::size_t g5r_cgm_on_surface_carrier(const g5r_CgmReader& reader, const g5r_CgmObject& object);

// Reads the curve on surfaces' record (object is the cursor's) and
// decodes it. Throws g5r_ReadError when the record does not read; false,
// with the reason, for an object without children.
bool g5r_cgm_decode_curve_on_surface(g5r_CgmRecordCursor& in, const g5r_CgmObject& object,
                                     g5r_CgmCurveOnSurfaceValues& out, std::string& why);

// The parameter of child index at the wrapper's t: child 0's without the
// record (it shares it), others through their entries. False when the
// entry does not map t.
bool g5r_cgm_child_parameter(const g5r_CgmCurveOnSurfaceValues& values, std::size_t index, double t,
                             double& out);

// ---- Surfaces over other surfaces (212, 214, 239, 241, 242, 244, 247,
// 251) and the rolling-ball fillet (216) ----

// A rolling-ball fillet (216): its three curves (the two rails and the
// path of the ball's centre) as polynomial spans between the stored
// breakpoints, the radius across the ball and the stored range along it.
struct g5r_CgmFilletValues {
    g5r_CgmFilletSurface stored;
    // spans[curve][span * 3 + coordinate]: the six power-form coefficients
    // in the parameter from the span's first breakpoint.
    std::vector<std::array<double, 6>> spans[3];
    double radius = 0;  // the second stored value; the first is not used
    double range[2] = {0, 0};
};

// Reads the fillet's record and decodes it. Throws g5r_ReadError when the
// record does not read; false, with the reason, for a radius, range or
// curve value that is not finite.
bool g5r_cgm_decode_fillet_surface(g5r_CgmRecordCursor& in, g5r_CgmFilletValues& out,
                                   std::string& why);

// A surface over others: the children that carry its geometry, in the
// order the roads try them (the first that builds stands for it), and how
// far a fillet it carries reaches across its ball. The carrier's
// parameters are the wrapper's: no type known swaps or scales them.
struct g5r_CgmWrappedValues {
    std::int32_t type = 0;
    std::vector<std::size_t> carriers;
    // 241 over a fillet (216) with five children: the stored reach across
    // the ball; else the fillet reaches as far as it is asked to.
    bool fillet = false;
    double reach = g5r_kCgmUnboundedReach;
    g5r_CgmDraftSurface draft;      // 242
    g5r_CgmChamferSurface chamfer;  // 244
    g5r_CgmFilletCarrier carrier;   // 241
    g5r_CgmSurfaceSet set;          // 251
};

// Whether the type is a surface over others that g5r_cgm_wrapped_carriers
// answers for (212, 214, 239, 241, 242, 244, 247, 251), and whether
// g5r_cgm_decode_wrapped_surface reads its record (those with a layout).
bool g5r_cgm_is_surface_wrapper(std::int32_t type);
bool g5r_cgm_decodes_wrapped_surface(std::int32_t type);

// The children that carry a wrapper's geometry, to try in order: child 0
// when it is a surface; for a set (251) its surface children, the last
// first. Needs no record: a wrapper whose record does not read still has
// its carriers. Empty for other types.
std::vector<std::size_t> g5r_cgm_wrapped_carriers(const g5r_CgmReader& reader,
                                                  const g5r_CgmObject& object);

// Whether a fillet carrier (241) of that many children holds the fillet
// (216) it carries with its reach: five children, child 0 a fillet.
bool g5r_cgm_carries_fillet(const g5r_CgmReader& reader, const g5r_CgmObject& object);

// Reads the wrapper's record (object is the cursor's) and decodes it.
// Throws g5r_ReadError when the record does not read; false, with the
// reason, for a reach that is not finite or a wrapper without a surface
// child.
bool g5r_cgm_decode_wrapped_surface(g5r_CgmRecordCursor& in, const g5r_CgmObject& object,
                                    g5r_CgmWrappedValues& out, std::string& why);
