#pragma once
// NURBS sampling and fitting: curves without an exact NURBS form become
// quintic B-splines through 3n + 3 samples (triple inner knots), and NURBS
// curves decoded from streams are cleaned of end knots that lie too close.

#include <functional>

#include "kit/base/kit_matrix.h"
#include "kit/base/kit_pnt.h"
#include "kit/base/kit_smartptr.h"
#include "kit/base/kit_status.h"
#include "kit/base/kit_tab.h"

class Kit_Curve;
class Kit_NurbsCurve;

// 3n + 3 parameters over [a, b]: the ends, half steps next to them and the
// inner thirds, each times the scale.
void Kit_AppendSampleParameters(int n, double a, double b, double scale,
                                Kit_tab<double>& parameters);
// 3n + 9 knots: ends 6 times, n - 1 inner knots 3 times, each times the scale.
void Kit_AppendSegmentKnots(int n, double a, double b, double scale, Kit_tab<double>& knots);

// Points of the curve at the first 3n + 3 parameters (statuses ignored).
Kit_ErrorStatus Kit_NurbsSampleCurve(Kit_Curve& curve, int n, const Kit_tab<double>& parameters,
                                     Kit_tab<Kit_pnt>& samples);
// Points of the curve at every parameter; -1003 for an empty pointer.
Kit_ErrorStatus Kit_SampleCurveAt(const Kit_SmartPtr<Kit_Curve>& curve,
                                  const Kit_tab<double>& parameters, Kit_tab<Kit_pnt>& samples);

// Inverse of the basis matrix M(i, j) = N(j, degree)(parameter i). The
// matrix is banded and factored as such (partial pivoting within the band).
// The status is 0; -1001 when the sizes do not match; -1002 when the matrix
// is singular (a pivot below 1e-10) or the knots are not finite and
// monotone. The output is left as it was on failure.
void Kit_NurbsBasisMatrix(int count, int degree, const Kit_tab<double>& parameters,
                          const Kit_tab<double>& knots, Kit_matrix& inverse,
                          Kit_ErrorStatus& status);

// The curve of that degree and expanded knots through the samples; null when
// the data does not make a curve.
Kit_SmartPtr<Kit_NurbsCurve> Kit_NurbsFitPoints(const Kit_tab<Kit_pnt>& samples, int count,
                                                int degree, const Kit_tab<double>& knots,
                                                Kit_matrix& inverse);

// The quintic through points taken at the parameters (as
// Kit_AppendSampleParameters lays them) on the knots (as
// Kit_AppendSegmentKnots lays them), solving the banded system without
// forming the inverse: null when the counts differ, the basis is singular or
// the data does not make a curve.
Kit_SmartPtr<Kit_NurbsCurve> Kit_NurbsInterpolateSamples(const Kit_tab<double>& parameters,
                                                         const Kit_tab<Kit_pnt>& samples,
                                                         const Kit_tab<double>& knots);
// The same through the curve's points at the parameters (statuses ignored).
Kit_SmartPtr<Kit_NurbsCurve> Kit_NurbsInterpolateCurve(Kit_Curve& curve,
                                                       const Kit_tab<double>& parameters,
                                                       const Kit_tab<double>& knots);

// A curve given by its points: false where it has none.
using Kit_PointAt = std::function<bool(double, Kit_pnt&)>;

// The quintic through the points of f over t0 .. t1 (t0 < t1, finite) at
// f's own parameter, its spans doubled from `first` up to `most` until it
// stays within the tolerance of f halfway between its samples, where an
// interpolant strays most (a wave's frequency, not only its amplitude, says
// how many spans it needs). Null when a sample fails (pointFailed set then)
// or no fit comes within.
Kit_SmartPtr<Kit_NurbsCurve> Kit_NurbsFitWithin(double t0, double t1, const Kit_PointAt& f,
                                                double tolerance, int first, int most,
                                                bool* pointFailed = nullptr);

// The same, piece by piece: where no fit of up to `most` spans comes within
// the tolerance, the range is halved, at most `depth` times, and the
// pieces' quintics are joined (where they meet, only their points agree: a
// kink of f is followed). A piece still off at the last halving is kept as
// fitted. Null when a sample fails or f is asked for more than `budget`
// points in all.
Kit_SmartPtr<Kit_NurbsCurve> Kit_NurbsFitPiecewise(double t0, double t1, const Kit_PointAt& f,
                                                   double tolerance, int first, int most, int depth,
                                                   int budget);

// False when a coordinate is beyond 1e50 in magnitude or not finite.
bool Kit_PointIsValid(const Kit_pnt& point);
// Reads the points through ControlPoint, which drops the curve's caches.
bool Kit_NurbsCurveControlPointsValid(Kit_NurbsCurve& curve);

// Merges a first or last knot span shorter than the tolerance (polynomial
// curves with more than 2 distinct knots only); the curve is replaced.
void Kit_NurbsCurveMergeCloseEndKnots(Kit_SmartPtr<Kit_NurbsCurve>& curve, double tolerance);

// Sample parameters and knots to refit a NURBS curve with r segments per knot
// span, raised to degree 5 unless it is a single line span.
Kit_ErrorStatus Kit_NurbsCurveRefitLayout(const Kit_SmartPtr<Kit_NurbsCurve>& curve, int r,
                                          Kit_tab<double>& parameters, Kit_tab<double>& knots,
                                          int& degree);
void Kit_NurbsCurveSampleParameters(const Kit_NurbsCurve& curve, int degree, int r,
                                    Kit_tab<double>& parameters);
void Kit_NurbsCurveSegmentKnots(const Kit_NurbsCurve& curve, int degree, int r,
                                Kit_tab<double>& knots);
