// B-spline cutting and extension for the geometry of V4 solids: conic edges
// cut to the part their edge uses, closed patch surfaces cut to the
// parameter box of their face, open ones extended to cover it, and knot
// vectors stored as distinct values with multiplicities.
//
// A knot vector is n doubles, non-decreasing; a curve of order k (degree
// k - 1) has n - k control points of `dim` doubles each (x, y, z, or the
// host's weighted form, on which the operations work unchanged).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

// Heap arrays that geometry records point to: they live as long as the list
// (the solid import reads them after the records are made).
class Cat4BlockList {
public:
    // Zero-filled arrays of n entries (at least one).
    double* Doubles(size_t n);
    std::int32_t* Ints(size_t n);
    size_t size() const { return doubles_.size() + ints_.size(); }

private:
    std::vector<std::unique_ptr<double[]>> doubles_;
    std::vector<std::unique_ptr<std::int32_t[]>> ints_;
};

// The parameter box of a face: (u, v) minima and maxima, empty at first.
struct Cat4FaceBox {
    double umin = 1e6;
    double umax = -1e6;
    double vmin = 1e6;
    double vmax = -1e6;
};

// A NURBS surface as the host's conversion gives it: knots (all u knots,
// then all v knots, every multiplicity written out) and the control net
// (v outer, u inner: one row of u points per v index).
struct Cat4NurbsSurface {
    int n_u_knots = 0;
    int n_v_knots = 0;
    int n_u_pts = 0;
    int n_v_pts = 0;
    int dim = 3;
    int u_degree = 0;
    int v_degree = 0;
    std::vector<double> knots;
    std::vector<double> pts;
};

// The runs of equal knots (exact comparison) as distinct values and
// multiplicities, in arrays of `blocks`; `knot_type` becomes 0. Returns the
// number of distinct values (0 for an empty vector; the arrays are then
// null).
int cat4_DistinctKnots(const double* knots, int n, std::int32_t** multiplicities, double** values,
                       std::int32_t* knot_type, Cat4BlockList* blocks);

// Inserts u until its multiplicity is r (at most the degree). A u within
// 1e-7 of a knot is moved onto it (the caller's u follows). Returns 0 with
// the new knots (n + r - s, s the multiplicity u had), the new control
// points and the index of the first copy of u in the new vector; -1 when u
// is not inside the domain (or the curve is malformed); -2 when u already
// has more than r copies (or r is above the degree).
int cat4_InsertKnot(int* first, int* new_count, std::vector<double>* new_knots,
                    std::vector<double>* new_points, double* u, int r, int degree, int dim, int n,
                    const double* knots, const double* points);

// The part of the curve between a and b: each end inside the domain is cut
// there (the knot vector then opens or closes with order copies of it).
// Returns 0 and the new knots, count and points when an end was cut, -1
// (outputs untouched) when neither was.
int cat4_RestrictCurve(int* new_count, std::vector<double>* new_knots,
                       std::vector<double>* new_points, double a, double b, int order, int dim,
                       int n, const double* knots, const double* points);

// Cuts the surface to the box in u (when asked) and in v (when asked).
// Returns 0 when a direction was cut (the surface then holds the cut knots,
// counts and net), -1 when nothing was.
int cat4_RestrictSurface(Cat4NurbsSurface* surface, const Cat4FaceBox& box, bool cut_u, bool cut_v);

// Extends the polynomials of the first and the last span to start at a and
// end at b, when a lies below the first knot (or b above the last) by more
// than 1e-6; the extended end's order knots become a (or b). `knots_out`
// and `points_out` may be the inputs. Returns 0 when an end was extended,
// -1 otherwise (a copy of the input is still made).
int cat4_ExtendCurveEnds(double* knots_out, double* points_out, double a, double b, int order,
                         int dim, int n, const double* knots_in, const double* points_in);

// Extends every row in u to [umin, umax] and every column in v to
// [vmin, vmax]. -1 and nothing changed when some row closes on itself (its
// end points less than 0.1 apart), or some column does; else 0.
int cat4_ExtendSurface(Cat4NurbsSurface* surface, double umin, double umax, double vmin,
                       double vmax);
