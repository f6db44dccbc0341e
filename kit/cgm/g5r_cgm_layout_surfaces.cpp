// Layouts of the plane (200), the elementary surfaces (201-204), the
// extrusion and revolution (210, 211) and the NURBS surface (231). R: raw 8-byte double; I, S, D:
// CGM int, short and double; B: byte.
#include <algorithm>

#include "kit/cgm/g5r_cgm_layouts.h"
#include "kit/cgm/g5r_cgm_version.h"

namespace {

using Pcatiav5r::Binary::g5r_throw_read_error;

// Direction components, each absent (0) when its bit of the flags is set.
void Directions(g5r_CgmRecordCursor& in, std::uint8_t flags, g5r_CgmXyz& first, g5r_CgmXyz& second)
{
    double* values[6] = {&first.x, &first.y, &first.z, &second.x, &second.y, &second.z};
    for (int bit = 0; bit < 6; ++bit) {
        *values[bit] = (flags & (1u << bit)) ? 0.0 : in.ReadDouble();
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
    if (g5r_cgm_plane_box_stored(context)) {
        g5r_cgm_layout_plane_compressed(in, out);
        return;
    }
    out.origin = g5r_cgm_layout_xyz(in);
    const bool r21 = context.IsR21OrLater();
    if (r21 || (context.versionKind >= 2 && context.versionKind <= 4)) {
        out.presence = in.ReadByte();
    }
    Directions(in, out.presence, out.first, out.second);
    if (!r21 || (out.presence & 0x40) == 0) {
        out.uMax = in.ReadDouble();
        out.vMax = in.ReadDouble();
    }
    if (!r21 || (out.presence & 0x80) == 0) {
        in.SkipDoubles(4);
    }
    const double box[4] = {0, out.uMax, 0, out.vMax};
    std::copy(box, box + 4, out.box);
}

bool g5r_cgm_plane_box_stored(const g5r_CgmLayoutContext& context)
{
    return context.IsCompressed();
}

//  201 up to 2010Fall: origin 3R, D1 3R, D2 3R, r, s0, s1, l0, l1, k, t, one more R
//  201 from 2011Spring: origin 3R, flags B (bits 0-5: absent direction
//      | components), present components R, r, s0, s1, l0, l1 R, then g B:
//      | k R unless bit 0, t R unless bit 1, one more R unless bit 2
void g5r_cgm_layout_cylinder(g5r_CgmRecordCursor& in, g5r_CgmCylinder& out)
{
    out.origin = g5r_cgm_layout_xyz(in);
    const bool r21 = in.Context().IsR21OrLater();
    Directions(in, r21 ? in.ReadByte() : 0, out.first, out.second);
    out.r = in.ReadDouble();
    out.s0 = in.ReadDouble();
    out.s1 = in.ReadDouble();
    out.l0 = in.ReadDouble();
    out.l1 = in.ReadDouble();
    const std::uint8_t g = r21 ? in.ReadByte() : 0;
    if ((g & 1) == 0) out.k = in.ReadDouble();
    if ((g & 2) == 0) out.t = in.ReadDouble();
    if ((g & 4) == 0) in.SkipDoubles();
}

//  202 | O, D1, D2, D3 (12R), angle, r, s0, s1, skip, h, k, t, m, alt0, alt1 (23 R)
void g5r_cgm_layout_cone(g5r_CgmRecordCursor& in, g5r_CgmCone& out)
{
    out.origin = g5r_cgm_layout_xyz(in);
    out.first = g5r_cgm_layout_xyz(in);
    out.second = g5r_cgm_layout_xyz(in);
    out.third = g5r_cgm_layout_xyz(in);
    out.angle = in.ReadDouble();
    out.r = in.ReadDouble();
    out.s0 = in.ReadDouble();
    out.s1 = in.ReadDouble();
    in.SkipDoubles();
    out.h = in.ReadDouble();
    out.k = in.ReadDouble();
    out.t = in.ReadDouble();
    out.m = in.ReadDouble();
    out.alt0 = in.ReadDouble();
    out.alt1 = in.ReadDouble();
}

//  203 | O, D1, D2, D3 (12R), r, g0, g1, a0, a1, k, skip (19 R)
void g5r_cgm_layout_sphere(g5r_CgmRecordCursor& in, g5r_CgmSphere& out)
{
    out.origin = g5r_cgm_layout_xyz(in);
    out.first = g5r_cgm_layout_xyz(in);
    out.second = g5r_cgm_layout_xyz(in);
    out.third = g5r_cgm_layout_xyz(in);
    out.r = in.ReadDouble();
    out.g0 = in.ReadDouble();
    out.g1 = in.ReadDouble();
    out.a0 = in.ReadDouble();
    out.a1 = in.ReadDouble();
    out.k = in.ReadDouble();
    in.SkipDoubles();
}

//  204 | O, D1, D2, D3 (12R), R0, r0, 2 skip, v0, v1, b0, b1, q0, q1, j, c, w (25 R)
void g5r_cgm_layout_torus(g5r_CgmRecordCursor& in, g5r_CgmTorus& out)
{
    out.origin = g5r_cgm_layout_xyz(in);
    out.first = g5r_cgm_layout_xyz(in);
    out.second = g5r_cgm_layout_xyz(in);
    out.third = g5r_cgm_layout_xyz(in);
    out.major = in.ReadDouble();
    out.minor = in.ReadDouble();
    in.SkipDoubles(2);
    out.v0 = in.ReadDouble();
    out.v1 = in.ReadDouble();
    out.b0 = in.ReadDouble();
    out.b1 = in.ReadDouble();
    out.q0 = in.ReadDouble();
    out.q1 = in.ReadDouble();
    out.j = in.ReadDouble();
    out.c = in.ReadDouble();
    out.w = in.ReadDouble();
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
    out.degree[d] = in.ReadInt();
    in.ReadPackedDouble();
    const std::int32_t n = in.ReadInt();
    out.knotBase[d] = in.ReadInt();
    in.CheckCount(n, 9, "knots");
    out.knots[d] = in.ReadDoubles(n);
    out.multiplicities[d].resize(static_cast<std::size_t>(n));
    for (std::int32_t& m : out.multiplicities[d]) m = in.ReadInt();
}

// From 2011Spring: degree I, n I, B (4 in every record, whatever the
// degree: not a multiplicity), n knots R, B (1). The multiplicities are
// not stored: see R21Multiplicities.
void DirectionR21(g5r_CgmRecordCursor& in, g5r_CgmNurbsSurface& out, int d)
{
    out.degree[d] = in.ReadInt();
    const std::int32_t n = in.ReadInt();
    in.ReadByte();
    if (out.degree[d] < 1 || out.degree[d] > 25 || n < 2) {
        g5r_throw_read_error("NURBS direction of degree %d with %d knots", out.degree[d], n);
    }
    in.CheckCount(n, 8, "knots");
    out.knots[d] = in.ReadDoubles(n);
    in.Skip(1);
}

// The bytes after the net of a 2011Spring surface: 4 knot indexes S, 4
// offsets R, 5 R, 3 I, 7 R, 2 S.
constexpr std::int64_t kR21Tail = 4 * 2 + 9 * 8 + 3 * 4 + 7 * 8 + 2 * 2;

// The multiplicities of both directions of a 2011Spring surface, whose
// record holds its net and the fixed tail from the cursor on: degree + 1
// at the ends; inside one value k per direction, taken
// from the number of points the record holds where the knot counts and
// degrees allow one k only, else max(1, degree - 2) (1 for cubics, 3 for
// quintics: 3,193 records of 2011Spring parts read to their tail so).
void R21Multiplicities(const g5r_CgmRecordCursor& in, g5r_CgmNurbsSurface& out)
{
    std::int32_t inside[2] = {std::max(1, out.degree[0] - 2), std::max(1, out.degree[1] - 2)};
    const std::int64_t left = in.Remaining() - kR21Tail;
    const std::int64_t pointBytes = out.rational ? 32 : 24;
    // The tail is that long with four-byte integers only.
    const bool fixedTail = (in.Context().flags & g5r_kCgmCompactFlag) == 0;
    const auto count = [&](int d, std::int64_t k) {
        return out.degree[d] + 1 + (static_cast<std::int64_t>(out.knots[d].size()) - 2) * k;
    };
    if (fixedTail && left > 0 && left % pointBytes == 0) {
        const std::int64_t points = left / pointBytes;
        // Interior multiplicities run from 1 to the degree; a direction of
        // two knots has none.
        const auto last = [&](int d) { return out.knots[d].size() > 2 ? out.degree[d] : 1; };
        std::int32_t found[2] = {0, 0};
        int solutions = 0;
        for (std::int32_t k0 = 1; k0 <= last(0); ++k0) {
            for (std::int32_t k1 = 1; k1 <= last(1); ++k1) {
                if (count(0, k0) * count(1, k1) != points) continue;
                found[0] = k0;
                found[1] = k1;
                ++solutions;
            }
        }
        if (solutions == 1) {
            for (int d = 0; d < 2; ++d) {
                if (out.knots[d].size() > 2) inside[d] = found[d];
            }
        }
    }
    if (fixedTail && left != count(0, inside[0]) * count(1, inside[1]) * pointBytes) {
        g5r_throw_read_error("NURBS net of %lld bytes fits no multiplicities of degrees %d and %d",
                             static_cast<long long>(left), out.degree[0], out.degree[1]);
    }
    for (int d = 0; d < 2; ++d) {
        out.multiplicities[d].assign(out.knots[d].size(), inside[d]);
        out.multiplicities[d].front() = out.degree[d] + 1;
        out.multiplicities[d].back() = out.degree[d] + 1;
    }
}

// Compressed (2012Spring on): degree C, n C, flags H B, one C when H has
// bit 3 and not bit 2, n knots R, then the multiplicities as a compressed
// 2D NURBS curve stores them.
void DirectionCompressed(g5r_CgmRecordCursor& in, g5r_CgmNurbsSurface& out, int d)
{
    out.degree[d] = in.ReadCompactInt();
    const std::int32_t n = in.ReadCompactInt();
    const std::uint8_t h = in.ReadByte();
    if ((h & 0x0c) == 0x08) in.ReadCompactInt();
    if (out.degree[d] < 1 || out.degree[d] > 25 || n < 2) {
        g5r_throw_read_error("NURBS direction of degree %d with %d knots", out.degree[d], n);
    }
    in.CheckCount(n, 8, "knots");
    out.knots[d] = in.ReadDoubles(n);
    g5r_cgm_layout_compressed_multiplicities(in, h, out.degree[d], n, out.multiplicities[d]);
}

// The weights of a compressed rational net, row by row (one row per u): a
// row head says which are stored. 00: every one; 01 01 00 (three per
// row): the first two, the third equal to the first (each row is then a
// circular arc); 05 00 00 0k 00: the last n - k, the others equal to the
// first stored (inferred: within such rows every weight agrees to 1e-12);
// 02: none, the row repeats the row before (a thread's arcs swept along a
// line: each row's points are an arc of the angle its weights give).
void CompressedWeights(g5r_CgmRecordCursor& in, g5r_CgmNurbsSurface& out)
{
    const std::int32_t rows = out.count[0], n = out.count[1];
    out.weights.reserve(static_cast<std::size_t>(std::int64_t{rows} * n));
    for (std::int32_t row = 0; row < rows; ++row) {
        const std::uint8_t head = in.ReadByte();
        std::int32_t stored = n;
        bool arc = false;
        if (head == 0x02 && row > 0) {
            const std::vector<double> previous(out.weights.end() - n, out.weights.end());
            out.weights.insert(out.weights.end(), previous.begin(), previous.end());
            continue;
        }
        if (head == 0x01 && n == 3 && in.ReadByte() == 0x01 && in.ReadByte() == 0x00) {
            stored = 2;
            arc = true;
        } else if (head == 0x05 && in.ReadByte() == 0 && in.ReadByte() == 0) {
            const std::int32_t left = in.ReadByte();
            if (in.ReadByte() != 0 || left >= n)
                g5r_throw_read_error("weight row leaving %d", left);
            stored = n - left;
        } else if (head != 0x00) {
            g5r_throw_read_error("weight row head %02x of a %d-column net", head, n);
        }
        const std::vector<double> values = in.ReadDoubles(stored);
        if (arc) {
            out.weights.insert(out.weights.end(), {values[0], values[1], values[0]});
        } else {
            out.weights.insert(out.weights.end(), static_cast<std::size_t>(n - stored), values[0]);
            out.weights.insert(out.weights.end(), values.begin(), values.end());
        }
    }
}

}  // namespace

//  231 up to 2010Fall:
//      | u: degree I, skip D, n I, base I, n knots R, n multiplicities I; v likewise
//      | rational S, net (u-major, 3R a point), weights R when rational
//      | 4 skip S, 8 skip R, 3 skip S, 8 tested R,
//      | skip S, B, S, B when a tested value is 1e-8 or more in magnitude,
//      |   and also when bytes are left (all 284 R19 records seen hold the
//      |   six bytes, 0, after eight zeros), 2009Fall: then 2 S (-2 each;
//      |   `01 00 01 00 07 07` closes both records seen)
//  231 from 2011Spring:
//      | u: degree I, n I, B (4), n knots R, B; v likewise
//      | rational S, net, weights when rational
//      | 4 knot indexes S, 4 offsets R, 5 R, 3 I, 7 R, 2 S
//  231 compressed (2012Spring on):
//      | u: degree C, n C, H B, [C], n knots R, multiplicities (none when H bit 3);
//      | v likewise; rational C, net, weights row by row when rational
//      | 4 knot indexes C, 4 offsets R, 5 R, 3 C, 7 R, a few bytes to the end
void g5r_cgm_layout_nurbs_surface(g5r_CgmRecordCursor& in, g5r_CgmNurbsSurface& out)
{
    const bool compressed = in.Context().IsCompressed();
    const bool r21 = in.Context().IsR21OrLater();
    for (int d = 0; d < 2; ++d) {
        compressed ? DirectionCompressed(in, out, d)
        : r21      ? DirectionR21(in, out, d)
                   : DirectionPart(in, out, d);
    }
    out.rational = compressed ? in.ReadCompactInt() == 1 : in.ReadShort() == 1;
    if (r21 && !compressed) R21Multiplicities(in, out);
    for (int d = 0; d < 2; ++d) out.count[d] = ControlCount(out.multiplicities[d], out.degree[d]);
    const std::int64_t points = std::int64_t{out.count[0]} * out.count[1];
    in.CheckCount(points, 24 + (out.rational ? 8 : 0), "control points");
    out.net.resize(static_cast<std::size_t>(points));
    for (g5r_CgmXyz& p : out.net) p = g5r_cgm_layout_xyz(in);
    if (compressed) {
        if (out.rational) CompressedWeights(in, out);
        // 4 knot indexes C, 4 offsets R, 5 R, 3 C, at least 7 R, then a
        // few values not used here: 6 bytes in the 76 cubic records seen,
        // 1 to 15 in the quintic ones. The rest of the record is passed over.
        for (int i = 0; i < 4; ++i) in.ReadCompactInt();
        in.SkipDoubles(4 + 5);
        for (int i = 0; i < 3; ++i) in.ReadCompactInt();
        in.SkipDoubles(7);
        in.Skip(in.Remaining());
        return;
    }
    if (out.rational) out.weights = in.ReadDoubles(points);
    if (r21) {
        for (int i = 0; i < 4; ++i) in.ReadShort();
        in.SkipDoubles(4 + 5);
        for (int i = 0; i < 3; ++i) in.ReadInt();
        in.SkipDoubles(7);
        in.ReadShort();
        in.ReadShort();
        return;
    }
    for (int i = 0; i < 4; ++i) in.ReadShort();
    in.SkipDoubles(8);
    for (int i = 0; i < 3; ++i) in.ReadShort();
    bool tested = false;
    for (int i = 0; i < 8; ++i) {
        const double value = in.ReadDouble();
        tested = tested || value >= 1e-8 || value <= -1e-8;
    }
    // Real records hold the four values even after eight zeros.
    if (tested || !in.AtEnd()) {
        in.ReadShort();
        in.ReadSignedByte();
        in.ReadShort();
        in.ReadSignedByte();
        if (in.Context().season >= g5r_cgm_season(2009, true)) {
            in.ReadShort();
            in.ReadShort();
        }
    }
}

//  210 | direction 3R, start R, length R, profile scale R, profile offset R,
//      | profile start R, profile end R, start span I, end span I
//      | (plain in every release; I compact from R22 on)
void g5r_cgm_layout_extrusion(g5r_CgmRecordCursor& in, g5r_CgmExtrusion& out)
{
    out.direction = g5r_cgm_layout_xyz(in);
    out.start = in.ReadDouble();
    out.length = in.ReadDouble();
    out.scale = in.ReadDouble();
    out.offset = in.ReadDouble();
    out.p0 = in.ReadDouble();
    out.p1 = in.ReadDouble();
    out.span0 = in.ReadInt();
    out.span1 = in.ReadInt();
}

//  211 | O 3R, A 3R, B 3R, axis 3R, W0 R, W1 R, U0 R, U1 R, F0 I, F1 I,
//      | n R, m R, sense R, skip R, skip I, skip R
void g5r_cgm_layout_revolution(g5r_CgmRecordCursor& in, g5r_CgmRevolution& out)
{
    out.origin = g5r_cgm_layout_xyz(in);
    out.first = g5r_cgm_layout_xyz(in);
    out.second = g5r_cgm_layout_xyz(in);
    out.axis = g5r_cgm_layout_xyz(in);
    out.w0 = in.ReadDouble();
    out.w1 = in.ReadDouble();
    out.u0 = in.ReadDouble();
    out.u1 = in.ReadDouble();
    out.limited0 = in.ReadInt();
    out.limited1 = in.ReadInt();
    out.numerator = in.ReadDouble();
    out.divisor = in.ReadDouble();
    out.sense = in.ReadDouble();
    in.SkipDoubles();
    in.ReadInt();
    in.SkipDoubles();
}

void g5r_cgm_refuse_unknown_compressed(const g5r_CgmRecordCursor& in, g5r_CgmType type)
{
    const auto code = static_cast<std::int32_t>(type);
    if (in.Context().IsCompressed() && !g5r_cgm_compressed_form_known(code)) {
        Pcatiav5r::Binary::g5r_throw_read_error("no known compressed form of type %d", code);
    }
}
