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

struct WriteV4Settings;
struct Cat4KnotLists;
struct Cat4OwnedSurface;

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

// The writev4 block of the V4 service, or the defaults while none is set.
const WriteV4Settings& cat4_ExportSettings();

// The offset distance of an offset surface turned to the side its reference
// direction gives: negative when the base's natural normal (Su x Sv at the
// middle of its parameter box) points against it.
double cat4_OrientedOffset(const surf_type& offset, const surf_type& base);

// A NURBS surface moved by d along its normal as a polynomial patch surface,
// patches cut and chosen as the approximation does; `lists` receives the
// patch boundaries (in the NURBS surface's parameters).
bool cat4_OffsetNurbsSurface(const surf_type& base, double d, Cat4KnotLists* lists,
                             Cat4OwnedSurface* out);

// The host's NURBS form of an entity, released when it goes.
class Cat4HostNurbs {
public:
    explicit Cat4HostNurbs(const ent& e);
    ~Cat4HostNurbs();
    Cat4HostNurbs(const Cat4HostNurbs&) = delete;
    Cat4HostNurbs& operator=(const Cat4HostNurbs&) = delete;
    const ent& Record() const { return m_rec; }

private:
    ent m_rec;
};

// The V4 record layouts of the writers: 16-bit counts in the leading bytes
// of a double.
double cat4_PackShorts(std::uint16_t a, std::uint16_t b, std::uint16_t c = 0);
void cat4_UnpackShorts(double d, std::uint16_t out[4]);
