// Layouts of the surface bent about an axis (245) and of the equation
// record of a degenerate fin (155). R: raw 8-byte double; I: CGM int;
// S: 16-bit short; T: tagged value.
//
//  245 | u0 R, skip R, u1 R, skip R, 4 skip I, skip R, skip S, skip I,
//      | bend R, skip R, skip S, first frame 12 R, skip S, second frame 12 R
//      | (the values after the second frame are not used; no compressed
//      | form is known: such records are refused)
//
//  155 | t0 R, t1 R, 2 skip R, kind S (1), T, 3 R (0, 1, 0), kind S (7),
//      | 5 coefficients R
#include <cmath>

#include "kit/cgm/g5r_cgm_layouts.h"

namespace {

constexpr double kUnitTolerance = 1e-8;

}  // namespace

void g5r_cgm_layout_bent_surface(g5r_CgmRecordCursor& in, g5r_CgmBentSurface& out)
{
    g5r_cgm_refuse_unknown_compressed(in, g5r_CgmType::Bent);
    out.u0 = in.ReadDouble();
    in.SkipDoubles();
    out.u1 = in.ReadDouble();
    in.SkipDoubles();
    for (int i = 0; i < 4; ++i) in.ReadInt();
    in.SkipDoubles();
    in.ReadShort();
    in.ReadInt();
    out.bend = in.ReadDouble();
    in.SkipDoubles();
    in.ReadShort();
    for (double& v : out.first) v = in.ReadDouble();
    in.ReadShort();
    for (double& v : out.second) v = in.ReadDouble();
}

void g5r_cgm_layout_equation_pcurve(g5r_CgmRecordCursor& in, g5r_CgmEquationPCurve& out)
{
    out.t0 = in.ReadDouble();
    out.t1 = in.ReadDouble();
    in.SkipDoubles(2);
    out.valid = false;
    if (in.ReadShort() != 1) return;
    in.ReadTagged();
    const double unit[3] = {0, 1, 0};
    bool identity = true;
    for (double want : unit) identity = std::abs(in.ReadDouble() - want) <= kUnitTolerance && identity;
    if (!identity || in.ReadShort() != 7) return;
    for (double& c : out.coefficients) c = in.ReadDouble();
    out.valid = true;
}
