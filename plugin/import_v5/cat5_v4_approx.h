// Piecewise polynomial forms of host NURBS surfaces and curves, for the V4
// export (V4 keeps free-form geometry as power-basis patches and segments).
// A NURBS surface is cut into patches at its distinct knots; per direction a
// degree (at most 6) and a number of extra subdivisions are chosen from the
// curvature a few samples show and the tolerance; every patch is fitted by
// least squares on a regular grid of samples; the boundaries of a trimmed
// surface are mapped into the parameters of the new patch surface. Curves
// likewise with segments. The results are host records in memory, owned by
// the approximator; they are never stored in the host database.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "platform/host/host_records.h"

// Patch boundaries per direction (strictly increasing).
struct Cat4KnotLists {
    std::vector<double> u, v;
};

// Degrees chosen per direction and the extra subdivisions of each span.
struct Cat4PatchDensity {
    int du = 1, dv = 1;
    std::vector<int> u, v;  // one count per span
};

// A host surface record built here together with the arrays it points to.
// Moving keeps the record's pointers valid; copying is refused.
struct Cat4OwnedSurface {
    ent rec{};
    std::vector<double> coef;
    std::vector<std::uint8_t> trim;

    Cat4OwnedSurface();
    Cat4OwnedSurface(Cat4OwnedSurface&&) = default;
    Cat4OwnedSurface& operator=(Cat4OwnedSurface&&) = default;
    Cat4OwnedSurface(const Cat4OwnedSurface&) = delete;
    Cat4OwnedSurface& operator=(const Cat4OwnedSurface&) = delete;
};

// Trim boundaries as parameter points (each boundary's distinct points, no
// closing repeat).
using Cat4ParamBoundaries = std::vector<std::vector<std::pair<double, double>>>;

// Result of the degree choice.
struct Cat4DegreeChoice {
    int degree = 1;
    int subdivisions = 0;
};

// The degree table: decimal digits (log10 of radius over tolerance) that a
// polynomial of degree 1 to 6 reaches on a circular arc of the given angle
// (degrees), interpolated between the breakpoints.
double cat4_DegreeDigits(int degree, double angle_degrees);

// Smallest degree up to max_degree that reaches the digits the radius r and
// tolerance t ask for on an arc of angle phi (radians); when none does, the
// arc is subdivided until one does.
Cat4DegreeChoice cat4_ChooseDegree(double r, double phi, int max_degree, double t);

// The least-squares matrix P = (V^T V)^-1 V^T (k rows of m values) that
// turns m equally spaced samples on [0, 1] into k power coefficients.
// False when m < k or the system is singular.
bool cat4_LeastSquaresMatrix(int k, int m, std::vector<double>* p);

// Fits a grid of cu x cv points (3 doubles each, u fastest) by ku x kv
// coefficient vectors (u power fastest). False when a fit is impossible.
bool cat4_InterpolateGrid(int cu, int cv, const double* grid, int ku, int kv, double* coef);

// The distinct knots of a NURBS surface clamped into its domain.
bool cat4_AnalyseSurfaceKnots(const surf_type& s, Cat4KnotLists* lists);

// Degrees and subdivisions per direction at tolerance tau (the degrees
// start as the surface's own). False when the surface cannot be evaluated.
bool cat4_ChoosePatchDensity(const surf_type& s, const Cat4KnotLists& lists,
                             Cat4PatchDensity* density, double tau);

// Adds each span's equally spaced inner boundaries.
void cat4_SubdivideSpans(Cat4KnotLists* lists, const Cat4PatchDensity& density);

// cu x cv points of the surface over [u0, u1] x [v0, v1] (ends included,
// u fastest), each moved by d along the unit normal when `offset` is set.
bool cat4_SampleSurfaceGrid(const surf_type& s, double u0, double u1, double v0, double v1, int cu,
                            int cv, bool offset, double d, std::vector<double>* grid);

// The patch surface fitted over the (subdivided) knot lists with degrees du
// and dv; offset by d along the normal when `offset` is set.
bool cat4_BuildPatchSurface(const surf_type& s, const Cat4KnotLists& lists, int du, int dv,
                            bool offset, double d, Cat4OwnedSurface* out);

// Subdivides the lists by the density, then builds the patch surface.
bool cat4_BuildNurbsSurface(const surf_type& s, Cat4KnotLists* lists,
                            const Cat4PatchDensity& density, bool offset, double d,
                            Cat4OwnedSurface* out);

// The boundaries of a surface in its own parameters: a trimmed surface's
// unpacked from its trim buffer, any other surface's as the 8 points round
// its domain. False when a trim buffer does not hold what its counts say.
bool cat4_GetParamBoundary(const surf_type& s, Cat4ParamBoundaries* boundaries);

// Maps parameters into the patch numbering of the knot lists (span s gives
// s + the fraction within it); box = (umin, vmin, umax, vmax) of the
// mapped points.
void cat4_ComputeKnotSpans(const Cat4KnotLists& lists, Cat4ParamBoundaries* boundaries,
                           double box[4]);

// A trimmed surface record (kind 10, no base) over the boundaries: the
// source's surface fields, the box as its domain, and the trim buffer with
// each boundary's first point repeated at its end. False when the points do
// not fit the record's counts.
bool cat4_PackTrimBoundaries(const surf_type& source, const Cat4ParamBoundaries& boundaries,
                             const double box[4], Cat4OwnedSurface* out);

class CCat4SurfApprox {
public:
    explicit CCat4SurfApprox(double tolerance);
    CCat4SurfApprox(const ent& source, double tolerance);

    void SetSurface(const ent& source);
    // The patch surface (kind 1), or null when the source is not a usable
    // NURBS surface.
    ent* ApproxSurface();
    // The trimmed surface over the patch surface, or null before
    // ApproxSurface has built one (or when the boundaries cannot be read).
    ent* BuildTrimmedSurface(const ent& trimmed);

    const Cat4KnotLists& KnotLists() const { return m_lists; }
    int DegreeU() const { return m_du; }
    int DegreeV() const { return m_dv; }
    // Box of the mapped boundaries: umin, vmin, umax, vmax.
    const double* Box() const { return m_box; }

private:
    ent m_source{};
    double m_tolerance;
    Cat4KnotLists m_lists;
    int m_du = 0, m_dv = 0;
    double m_box[4] = {0, 0, 0, 0};
    Cat4OwnedSurface m_patches;
    Cat4OwnedSurface m_trimmed;
    bool m_sourceSet = false;
    bool m_built = false;
};

class CCat4CurveApprox {
public:
    CCat4CurveApprox(const ent& source, double tolerance);

    // The polynomial spline (kind 8), or null when the source is not a
    // usable NURBS curve.
    ent* Approximate();

    // Segment boundaries after the subdivisions.
    const std::vector<double>& Boundaries() const { return m_bounds; }

private:
    ent m_source{};
    double m_tolerance;
    std::vector<double> m_bounds;
    ent m_result{};
    std::vector<double> m_coef;
    bool m_sourceSet = false;
};
