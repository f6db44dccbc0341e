#pragma once
// Conics to NURBS curve records between two optional trims (pairs of trim
// values; null for none). Circles and ellipses get four rational quadratic
// arcs; hyperbolas and parabolas a degree-5 interpolant, or with the
// read option conicExactConversion at -2 one exact quadratic piece.
// Every result is a new record; null when no finite range can be made.

#include <cstdint>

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
