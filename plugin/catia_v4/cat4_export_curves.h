// Free-form curves and untrimmed surfaces of the host written into the V4
// model being built: polynomial splines and patch surfaces coefficient by
// coefficient, NURBS curves and surfaces after their approximation by
// polynomial ones, the other surface kinds through their NURBS form, and
// offset surfaces rebuilt as displaced patch surfaces.
//
// The writers take one host entity record and return the V4 id of what they
// wrote, or a negative value (the entity is then skipped). They read the
// writev4 block of the V4 service (`nurbs_conv_tol`).
#pragma once

#include <cstdint>
#include <vector>

#include "platform/host/host_records.h"

int cat4_WriteSpline(const ent& e);
int cat4_WriteNurbsCurve(const ent& e);
int cat4_WritePatchSurface(const ent& e);
int cat4_WriteNurbsSurface(const ent& e);
int cat4_WriteConvertedSurface(const ent& e);
int cat4_WriteOffsetSurface(const ent& e);

// The V4 curve record of a polynomial spline: a header of four doubles
// (first and last segment used, local start and end, segment count), then
// per segment a block of 3m + 4 doubles (length and m, then the m x, y and z
// coefficients, three zeros). Empty when the spline cannot be written.
std::vector<double> cat4_SplineRecord(const spline& sp);
// The V4 surface record of a polynomial patch surface: U and V in the
// header, then per patch (u outer, v inner) a block of 3 nu nv + 5 doubles.
// Empty when the surface cannot be written.
std::vector<double> cat4_PatchSurfaceRecord(const surf_type& s);

// Coefficient vectors of a segment that matter: the position of the last of
// the k vectors with a coordinate other than 0, at least 1.
int cat4_CountCurveCoefficients(int k, const double* vectors);
// Coefficient counts of a patch after its trailing zero rows and columns
// are dropped, each at least 2.
void cat4_ReducePatchCoefficients(int ku, int kv, const double* patch, int* nu, int* nv);

// A patch surface moved by d along its unit normal, refitted patch by patch
// with the same coefficient counts: `coef` receives the new array and the
// record is pointed at it. False (record untouched) when the surface cannot
// be sampled.
bool cat4_OffsetPatchSurface(surf_type* s, double d, std::vector<double>* coef);

// The V4 record layouts of the writers: 16-bit counts in the leading bytes
// of a double.
double cat4_PackShorts(std::uint16_t a, std::uint16_t b, std::uint16_t c = 0);
void cat4_UnpackShorts(double d, std::uint16_t out[4]);
