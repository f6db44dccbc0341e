#pragma once
// Conics to NURBS curve records between two optional trims (pairs of trim
// values; null for none). Circles and ellipses get four rational quadratic
// arcs; hyperbolas and parabolas a degree-5 interpolant, or with the
// read option conicExactConversion at -2 one exact quadratic piece.
// Every result is a new record; null when no finite range can be made.

#include <cstdint>
#include <vector>

#include "kit/records/st_curve_records.h"

St_bspline_curve* st_circle_to_bspline(const St_conic* circle, const St_trim_value* trim1,
                                       const St_trim_value* trim2);
St_bspline_curve* st_ellipse_to_bspline(const St_conic* ellipse, const St_trim_value* trim1,
                                        const St_trim_value* trim2);
St_bspline_curve* st_hyperbola_to_bspline(const St_conic* hyperbola, const St_trim_value* trim1,
                                          const St_trim_value* trim2);
St_bspline_curve* st_parabola_to_bspline(const St_parabola* parabola, const St_trim_value* trim1,
                                         const St_trim_value* trim2);

// The degree-5 interpolants (span count -1: computed and handed back; a
// negative scale reads as 1).
St_bspline_curve* st_hyperbola_approximate(const St_conic* hyperbola, const St_trim_value* trim1,
                                           const St_trim_value* trim2, int32_t* span_count,
                                           double scale);
St_bspline_curve* st_parabola_approximate(const St_parabola* parabola, const St_trim_value* trim1,
                                          const St_trim_value* trim2, int32_t* span_count,
                                          double scale);

// Sample sets of the degree-5 interpolants between t0 and t1: the 3n + 3
// sample parameters and the knot vector of n spans (a span count of -1 is
// computed from the larger semi-axis, or the focal distance, and handed
// back). 0 for a null record, else 1.
int st_hyperbola_sampling(const St_conic* hyperbola, double t0, double t1, double scale,
                          int32_t* span_count, std::vector<double>* parameters,
                          std::vector<double>* knots);
int st_parabola_sampling(const St_parabola* parabola, double t0, double t1, double scale,
                         int32_t* span_count, std::vector<double>* parameters,
                         std::vector<double>* knots);
// The conic's points at the sample parameters (each divided by the scale);
// new coordinates records the caller releases (st_free_sample_points).
std::vector<St_coords*> st_hyperbola_sample_points(const St_conic* hyperbola,
                                                   const std::vector<double>& parameters,
                                                   double scale);
std::vector<St_coords*> st_parabola_sample_points(const St_parabola* parabola,
                                                  const std::vector<double>& parameters,
                                                  double scale);
