#pragma once
// Curve records built for the algorithm tests: conics in a chosen frame,
// NURBS curves from plain arrays, curve references and trims.

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "kit/records/st_constructors.h"

struct TestFrame {
    double origin[3] = {0, 0, 0};
    double x[3] = {1, 0, 0};
    double z[3] = {0, 0, 1};
};

// A kind-13 placement select of the frame.
St_kind_select* MakePlacement(const TestFrame& frame);
// Circle (111), ellipse (112), hyperbola (113): `first` and `second` sizes.
St_conic* MakeConic(const TestFrame& frame, double first, double second = 0.0);
St_parabola* MakeParabola(const TestFrame& frame, double focal);
St_bspline_curve* MakeNurbs(int32_t degree, const std::vector<std::vector<double>>& points,
                            const std::vector<double>& knots,
                            const std::vector<int32_t>& multiplicities,
                            const std::vector<double>& weights = {});
St_bspline_curve* MakeBspline(int32_t degree, const std::vector<std::vector<double>>& points);
// The bilinear patch (2u, 2v, 0) over [0, 1] x [0, 1].
St_bspline_surface* MakePlanePatch();
St_line* MakeLine(std::initializer_list<double> from, std::initializer_list<double> to);
// A curve reference holding the record (owned by the reference).
St_curve_entity* Wrap(int32_t kind, void* item);
void SetTrimParameter(St_trim_value* trim, double value);
void SetTrimPoint(St_trim_value* trim, double x, double y, double z);
St_polynomial_curve* MakePolynomial(const std::vector<std::vector<std::vector<double>>>& segments,
                                    const std::vector<std::vector<double>>& ranges);
St_composite_curve* MakeComposite(const std::vector<St_curve_entity*>& curves);
