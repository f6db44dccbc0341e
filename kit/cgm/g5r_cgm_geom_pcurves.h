// The p-curves that the kit holds in forms of their own: parabolas (153), hyperbolas (154) and the
// closed-form curves of degenerate fins (155).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "kit/base/kit_pnt.h"
#include "kit/base/kit_smartptr.h"
#include "kit/cgm/g5r_cgm_decoded.h"

class Kit_Curve;
class Kit_Surface;
class g5r_CgmReader;

// A decoded parabola or hyperbola (153, 154) in the parameter plane,
// trimmed to range (lowest first) when given, else to its stored range.
// Empty with the reason for a range no kit curve takes.
Kit_SmartPtr<Kit_Curve> g5r_cgm_plane_conic_pcurve(const g5r_CgmCurveValues& conic,
                                                   const double* range, std::string& why);

// The NURBS form of a decoded equation (155) over range (lowest first)
// when given, else over its stored range; empty with the reason otherwise.
Kit_SmartPtr<Kit_Curve> g5r_cgm_equation_pcurve(const g5r_CgmCurveValues& equation,
                                                const double* range, std::string& why);

// The quintic NURBS through the curve over t0 .. t1 (t0 < t1, finite) over
// the curve's own parameter, within 1e-7 of it; empty with the reason.
Kit_SmartPtr<Kit_Curve> g5r_cgm_fit_pcurve(Kit_Curve& curve, double t0, double t1,
                                           std::string& why);

// The curve through image (a point at a parameter, false when there is
// none) from t0 to t1 (t0 < t1) at image's own parameter: quintic pieces
// within 1e-4 of it, or, where that asks for too many points, the degree-1
// curve through 33 samples, its knots the parameters; empty when a sample
// fails.
Kit_SmartPtr<Kit_Curve> g5r_cgm_sampled_image(double t0, double t1,
                                              const std::function<bool(double, Kit_pnt&)>& image);

// The surface's point at (u, v). A (u, v) past the domain is taken at the
// domain's border when the surface moves at most 0.001 (the modeller's
// resolution) over the overshoot, as fins running along a border stray
// past it. False when the surface has no point there.
bool g5r_cgm_surface_point_near_domain(Kit_Surface& surface, double u, double v, Kit_pnt& out);

// A spline or NURBS p-curve (in the surface's own parameters) on a plane,
// carried there by the plane's frame at its own parameter: exact, and no
// samples of a long spline (a wing's section) to fit. The piece over the
// p-curve's trim, untrimmed (its domain is the trim), as a fitted image is.
// Empty for other p-curves and surfaces.
Kit_SmartPtr<Kit_Curve> g5r_cgm_plane_image(const Kit_SmartPtr<Kit_Surface>& surface,
                                            const Kit_SmartPtr<Kit_Curve>& pcurve);

// What a fin's (155) record holds, read quietly: an equation of the known
// form, another form, a record cut short, or no such object.
enum class g5r_CgmEquationState { known, unknown, unreadable, missing };
g5r_CgmEquationState g5r_cgm_equation_state(g5r_CgmReader& reader, std::int32_t key);

// The (u, v) of each point on the surface (z 0), in the surface's own
// parameters: the first from the nearest point of a grid over the box, each
// next from where the one before landed, then Newton steps. On a surface
// closed in a direction a value is taken a whole period on or back when
// that keeps the course going, and the whole course goes the periods that
// bring its middle nearest the box's. False, with the reason, when a point
// lands farther than tolerance off it.
bool g5r_cgm_points_on_surface(Kit_Surface& surface, const std::vector<Kit_pnt>& points,
                               const double box[4], double tolerance, std::vector<Kit_pnt>& uv,
                               std::string& why);

// A p-curve through the (u, v) points at the lengths of the 3D points'
// chords (0 to 1): a cubic (a quadratic for three points), or the polyline
// for two points and for more than 64. Repeated points are dropped; empty
// when fewer than two are left.
Kit_SmartPtr<Kit_Curve> g5r_cgm_pcurve_through_points(const std::vector<Kit_pnt>& uv,
                                                      const std::vector<Kit_pnt>& points);
