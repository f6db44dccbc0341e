// Layouts of the plane (200), the elementary surfaces (201-204), the
// extrusion and revolution (210, 211) and the NURBS surface (231). R: raw 8-byte double; I, S, D:
// CGM int, short and double; B: byte.
#include "kit/cgm/g5r_cgm_layouts.h"

namespace {

using Pcatiav5r::Binary::g5r_throw_read_error;

// Direction components, each absent (0) when its bit of the flags is set.
void Directions(g5r_CgmRecordCursor& in, std::uint8_t flags, g5r_CgmXyz& first, g5r_CgmXyz& second)
{
    double* values[6] = {&first.x, &first.y, &first.z, &second.x, &second.y, &second.z};
    for (int bit = 0; bit < 6; ++bit) {
        *values[bit] = (flags & (1u << bit)) ? 0.0 : in.R();
    }
}

}  // namespace

//  200 | origin 3R
//      | flags B: version kinds 2-4, and 2011Spring/2011Fall streams
//      | six direction components R, each absent when its bit 0-5 is set
//      | u max R, v max R (absent when bit 6 is set, 2011 streams)
//      | 4 skip R (absent when bit 7 is set, 2011 streams)
//  200 from 2012Spring: compressed (g5r_cgm_layout_compressed.cpp)
void g5r_cgm_layout_plane(g5r_CgmRecordCursor& in, g5r_CgmPlane& out)
{
    const g5r_CgmLayoutContext& context = in.Context();
    if (context.IsCompressed()) {
        g5r_cgm_layout_plane_compressed(in, out);
        return;
    }
    out.origin = g5r_cgm_layout_xyz(in);
    const bool r21 = context.IsR21OrLater();
    if (r21 || (context.versionKind >= 2 && context.versionKind <= 4)) {
        out.presence = in.UByte();
    }
    Directions(in, out.presence, out.first, out.second);
    if (!r21 || (out.presence & 0x40) == 0) {
        out.uMax = in.R();
        out.vMax = in.R();
    }
    if (!r21 || (out.presence & 0x80) == 0) {
        in.SkipR(4);
    }
}

//  201 up to 2010Fall: origin 3R, D1 3R, D2 3R, r, s0, s1, l0, l1, k, t, one more R
//  201 from 2011Spring: origin 3R, flags B (bits 0-5: absent direction
//      | components), present components R, r, s0, s1, l0, l1 R, then g B:
//      | k R unless bit 0, t R unless bit 1, one more R unless bit 2
void g5r_cgm_layout_cylinder(g5r_CgmRecordCursor& in, g5r_CgmCylinder& out)
{
    out.origin = g5r_cgm_layout_xyz(in);
    const bool r21 = in.Context().IsR21OrLater();
    Directions(in, r21 ? in.UByte() : 0, out.first, out.second);
    out.r = in.R();
    out.s0 = in.R();
    out.s1 = in.R();
    out.l0 = in.R();
    out.l1 = in.R();
    const std::uint8_t g = r21 ? in.UByte() : 0;
    if ((g & 1) == 0) out.k = in.R();
    if ((g & 2) == 0) out.t = in.R();
    if ((g & 4) == 0) in.SkipR();
}

//  202 | O, D1, D2, D3 (12R), angle, r, s0, s1, skip, h, k, t, m, alt0, alt1 (23 R)
void g5r_cgm_layout_cone(g5r_CgmRecordCursor& in, g5r_CgmCone& out)
{
    out.origin = g5r_cgm_layout_xyz(in);
    out.first = g5r_cgm_layout_xyz(in);
    out.second = g5r_cgm_layout_xyz(in);
    out.third = g5r_cgm_layout_xyz(in);
    out.angle = in.R();
    out.r = in.R();
    out.s0 = in.R();
    out.s1 = in.R();
    in.SkipR();
    out.h = in.R();
    out.k = in.R();
    out.t = in.R();
    out.m = in.R();
    out.alt0 = in.R();
    out.alt1 = in.R();
}

//  203 | O, D1, D2, D3 (12R), r, g0, g1, a0, a1, k, skip (19 R)
void g5r_cgm_layout_sphere(g5r_CgmRecordCursor& in, g5r_CgmSphere& out)
{
    out.origin = g5r_cgm_layout_xyz(in);
    out.first = g5r_cgm_layout_xyz(in);
    out.second = g5r_cgm_layout_xyz(in);
    out.third = g5r_cgm_layout_xyz(in);
    out.r = in.R();
    out.g0 = in.R();
    out.g1 = in.R();
    out.a0 = in.R();
    out.a1 = in.R();
    out.k = in.R();
    in.SkipR();
}

//  204 | O, D1, D2, D3 (12R), R0, r0, 2 skip, v0, v1, b0, b1, q0, q1, j, c, w (25 R)
void g5r_cgm_layout_torus(g5r_CgmRecordCursor& in, g5r_CgmTorus& out)
{
    out.origin = g5r_cgm_layout_xyz(in);
    out.first = g5r_cgm_layout_xyz(in);
    out.second = g5r_cgm_layout_xyz(in);
    out.third = g5r_cgm_layout_xyz(in);
    out.major = in.R();
    out.minor = in.R();
    in.SkipR(2);
    out.v0 = in.R();
    out.v1 = in.R();
    out.b0 = in.R();
    out.b1 = in.R();
    out.q0 = in.R();
    out.q1 = in.R();
    out.j = in.R();
    out.c = in.R();
    out.w = in.R();
}

namespace {

constexpr std::int32_t kMaxMultiplicity = 64;

// Control points of one direction from its multiplicities and degree.
std::int32_t ControlCount(const std::vector<std::int32_t>& multiplicities, std::int32_t degree)
{
    std::int64_t sum = 0;
    for (const std::int32_t m : multiplicities) {
        if (m < 0 || m > kMaxMultiplicity) g5r_throw_read_error("knot multiplicity %d", m);
        sum += m;
    }
    const std::int64_t count = sum - degree - 1;
    if (degree < 1 || count < 1 || count > (1 << 24)) {
        g5r_throw_read_error("NURBS direction of degree %d with %lld points", degree,
                             static_cast<long long>(count));
    }
    return static_cast<std::int32_t>(count);
}

// Up to 2010Fall: degree I, skip D, n I, knot base I, n knots R, n multiplicities I.
void DirectionPart(g5r_CgmRecordCursor& in, g5r_CgmNurbsSurface& out, int d)
{
    out.degree[d] = in.I();
    in.D();
    const std::int32_t n = in.I();
    out.knotBase[d] = in.I();
    in.CheckCount(n, 9, "knots");
    out.knots[d] = in.Rs(n);
    out.multiplicities[d].resize(static_cast<std::size_t>(n));
    for (std::int32_t& m : out.multiplicities[d]) m = in.I();
}

// From 2011Spring: degree I, n I, end multiplicity m B, n knots R, B (1);
// multiplicities m, 1, ..., 1, m.
void DirectionR21(g5r_CgmRecordCursor& in, g5r_CgmNurbsSurface& out, int d)
{
    out.degree[d] = in.I();
    const std::int32_t n = in.I();
    const std::uint8_t m = in.UByte();
    in.CheckCount(n, 8, "knots");
    if (n < 2) g5r_throw_read_error("NURBS direction of %d knots", n);
    out.knots[d] = in.Rs(n);
    in.Skip(1);
    out.multiplicities[d].assign(static_cast<std::size_t>(n), 1);
    out.multiplicities[d].front() = m;
    out.multiplicities[d].back() = m;
}

}  // namespace

//  231 up to 2010Fall:
//      | u: degree I, skip D, n I, base I, n knots R, n multiplicities I; v likewise
//      | rational S, net (u-major, 3R a point), weights R when rational
//      | 4 skip S, 8 skip R, 3 skip S, 8 tested R,
//      | skip S, B, S, B when a tested value is 1e-8 or more in magnitude
//  231 from 2011Spring:
//      | u: degree I, n I, end multiplicity B, n knots R, B; v likewise
//      | rational S, net, weights when rational
//      | 4 knot indexes S, 4 offsets R, 5 R, 3 I, 7 R, 2 S
void g5r_cgm_layout_nurbs_surface(g5r_CgmRecordCursor& in, g5r_CgmNurbsSurface& out)
{
    const bool r21 = in.Context().IsR21OrLater();
    for (int d = 0; d < 2; ++d) {
        r21 ? DirectionR21(in, out, d) : DirectionPart(in, out, d);
        out.count[d] = ControlCount(out.multiplicities[d], out.degree[d]);
    }
    out.rational = in.S() == 1;
    const std::int64_t points = std::int64_t{out.count[0]} * out.count[1];
    in.CheckCount(points, 24 + (out.rational ? 8 : 0), "control points");
    out.net.resize(static_cast<std::size_t>(points));
    for (g5r_CgmXyz& p : out.net) p = g5r_cgm_layout_xyz(in);
    if (out.rational) out.weights = in.Rs(points);
    if (r21) {
        for (int i = 0; i < 4; ++i) in.S();
        in.SkipR(4 + 5);
        for (int i = 0; i < 3; ++i) in.I();
        in.SkipR(7);
        in.S();
        in.S();
        return;
    }
    for (int i = 0; i < 4; ++i) in.S();
    in.SkipR(8);
    for (int i = 0; i < 3; ++i) in.S();
    bool tested = false;
    for (int i = 0; i < 8; ++i) {
        const double value = in.R();
        tested = tested || value >= 1e-8 || value <= -1e-8;
    }
    if (tested) {
        in.S();
        in.B();
        in.S();
        in.B();
    }
}

//  210 | direction 3R, start R, length R, profile scale R, profile offset R,
//      | profile start R, profile end R, start span I, end span I
//      | (plain in every release; I compact from R22 on)
void g5r_cgm_layout_extrusion(g5r_CgmRecordCursor& in, g5r_CgmExtrusion& out)
{
    out.direction = g5r_cgm_layout_xyz(in);
    out.start = in.R();
    out.length = in.R();
    out.scale = in.R();
    out.offset = in.R();
    out.p0 = in.R();
    out.p1 = in.R();
    out.span0 = in.I();
    out.span1 = in.I();
}

//  211 | O 3R, A 3R, B 3R, axis 3R, W0 R, W1 R, U0 R, U1 R, F0 I, F1 I,
//      | n R, m R, sense R, skip R, skip I, skip R
void g5r_cgm_layout_revolution(g5r_CgmRecordCursor& in, g5r_CgmRevolution& out)
{
    out.origin = g5r_cgm_layout_xyz(in);
    out.first = g5r_cgm_layout_xyz(in);
    out.second = g5r_cgm_layout_xyz(in);
    out.axis = g5r_cgm_layout_xyz(in);
    out.w0 = in.R();
    out.w1 = in.R();
    out.u0 = in.R();
    out.u1 = in.R();
    out.limited0 = in.I();
    out.limited1 = in.I();
    out.numerator = in.R();
    out.divisor = in.R();
    out.sense = in.R();
    in.SkipR();
    in.I();
    in.SkipR();
}
