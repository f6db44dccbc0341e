// Layouts of the 3D curves (100, 101, 102, 110, 120, 130) and of the curves in a
// surface's parameter plane (150-154, 160, 170). R: raw 8-byte double;
// I, S, D: CGM int, short and double (compact when the stream says so);
// B: byte.
#include <algorithm>

#include "kit/cgm/g5r_cgm_layouts.h"
#include "kit/cgm/g5r_cgm_version.h"

//  100 | origin 3R, direction 3R, scale R, t0 R, t1 R
void g5r_cgm_layout_line(g5r_CgmRecordCursor& in, g5r_CgmLine& out)
{
    out.origin = g5r_cgm_layout_xyz(in);
    out.direction = g5r_cgm_layout_xyz(in);
    out.scale = in.ReadDouble();
    out.t0 = in.ReadDouble();
    out.t1 = in.ReadDouble();
}

//  101 | centre 3R, first 3R, second 3R, radius R, ts R, te R, second value R, skip R
void g5r_cgm_layout_circle(g5r_CgmRecordCursor& in, g5r_CgmConic3D& out)
{
    out.centre = g5r_cgm_layout_xyz(in);
    out.first = g5r_cgm_layout_xyz(in);
    out.second = g5r_cgm_layout_xyz(in);
    out.radius = in.ReadDouble();
    out.t0 = in.ReadDouble();
    out.t1 = in.ReadDouble();
    out.secondValue = in.ReadDouble();
    in.SkipDoubles();
}

//  102 | centre 3R, first 3R, second 3R, a R, b R, ts R, te R, 2 skip R
void g5r_cgm_layout_ellipse(g5r_CgmRecordCursor& in, g5r_CgmConic3D& out)
{
    out.centre = g5r_cgm_layout_xyz(in);
    out.first = g5r_cgm_layout_xyz(in);
    out.second = g5r_cgm_layout_xyz(in);
    out.radius = in.ReadDouble();
    out.semiAxis2 = in.ReadDouble();
    out.t0 = in.ReadDouble();
    out.t1 = in.ReadDouble();
    in.SkipDoubles(2);
}

//  110 | 2 skip R, mode I, then
//      |   mode 1: distance R, direction 3R, 2 skip R (absent at the
//      |           record end or when its next byte is 229)
//      |   mode 2: distance R, direction 3R, origin 3R, axes 3 x 3R, 2 skip R
//      |           (absent when the record's next byte is 229)
//      |   mode 3: axes 3 x 3R, origin 3R
void g5r_cgm_layout_derived_curve(g5r_CgmRecordCursor& in, g5r_CgmDerivedCurve& out)
{
    in.SkipDoubles(2);
    out.mode = in.ReadInt();
    if (out.mode == 1) {
        out.distance = in.ReadDouble();
        out.direction = g5r_cgm_layout_xyz(in);
        // Two more doubles, as after mode 2, where the record holds them
        // (a 2013Fall record does).
        const bool more = in.Remaining() >= 2 && in.PeekByte() != 229;
        if (more) in.SkipDoubles(2);
    } else if (out.mode == 2) {
        out.distance = in.ReadDouble();
        out.direction = g5r_cgm_layout_xyz(in);
        out.origin = g5r_cgm_layout_xyz(in);
        for (g5r_CgmXyz& axis : out.axes) axis = g5r_cgm_layout_xyz(in);
        // Two more doubles unless the next bytes are 229, 13.
        const bool marker = in.Remaining() >= 2 && in.PeekByte() == 229;
        if (!marker) in.SkipDoubles(2);
    } else if (out.mode == 3) {
        for (g5r_CgmXyz& axis : out.axes) axis = g5r_cgm_layout_xyz(in);
        out.origin = g5r_cgm_layout_xyz(in);
    } else {
        Pcatiav5r::Binary::g5r_throw_read_error("derived curve of mode %d", out.mode);
    }
}

//  150 | kinds 5-7: form S (1 along v, 2 along u, else general)
//      | origin: form 2 vo R; form 1 uo R; general uo R, vo R
//      | kinds other than 4-7: skip R
//      | direction (general only): du R, dv R
//      | t0 R, t1 R; kinds other than 4-7: skip R
//  150, 170 from 2012Spring: compressed (g5r_cgm_layout_compressed.cpp)
void g5r_cgm_layout_line_2d(g5r_CgmRecordCursor& in, g5r_CgmLine2D& out)
{
    if (in.Context().IsCompressed()) {
        g5r_cgm_layout_line_2d_compressed(in, out);
        return;
    }
    const std::int32_t kind = in.Context().versionKind;
    const bool modern = kind >= 4 && kind <= 7;
    out.form = kind >= 5 && kind <= 7 ? in.ReadShort() : 0;
    if (out.form == 2) {
        out.vo = in.ReadDouble();
    } else if (out.form == 1) {
        out.uo = in.ReadDouble();
    } else {
        out.uo = in.ReadDouble();
        out.vo = in.ReadDouble();
    }
    if (!modern) in.SkipDoubles();
    if (out.form == 1) {
        out.du = 0;
        out.dv = 1;
    } else if (out.form == 2) {
        out.du = 1;
        out.dv = 0;
    } else {
        out.du = in.ReadDouble();
        out.dv = in.ReadDouble();
    }
    out.t0 = in.ReadDouble();
    out.t1 = in.ReadDouble();
    if (!modern) in.SkipDoubles();
}

//  151 | up to 2010Fall: u R, v R, ku I, kv I, r R, ts R, te R, second value R, skip R
//      | from 2011Spring: u R, v R, [ku I, kv I], r R, ts R, te R, B (1), R (unknown)
//  From 2011Spring the knot indexes are left out on planes and stored on
//  other supports: every circle on an offset surface seen (626, compact
//  integers) is two bytes longer, `05 05` before its radius; with the
//  four-byte integers of 2011Spring eight (`01 00 00 00` twice: 4 circles
//  on an offset surface). The centre is then absolute.
void g5r_cgm_layout_circle_2d(g5r_CgmRecordCursor& in, g5r_CgmConic2D& out)
{
    out.u = in.ReadDouble();
    out.v = in.ReadDouble();
    out.knotRelative = !in.Context().IsR21OrLater();
    if (!out.knotRelative) {
        // r, ts, te, the byte and the last value take 33 bytes.
        constexpr std::int64_t kTail = 4 * 8 + 1;
        if (in.Remaining() > kTail) {
            out.ku = in.ReadInt();
            out.kv = in.ReadInt();
        }
        out.a = in.ReadDouble();
        out.t0 = in.ReadDouble();
        out.t1 = in.ReadDouble();
        in.Skip(1);
        in.SkipDoubles();
        return;
    }
    out.ku = in.ReadInt();
    out.kv = in.ReadInt();
    out.a = in.ReadDouble();
    out.t0 = in.ReadDouble();
    out.t1 = in.ReadDouble();
    out.secondValue = in.ReadDouble();
    in.SkipDoubles();
}

//  152 | u R, v R, ku I, kv I, a R, b R, angle R, ts R, te R, scale R, skip R
void g5r_cgm_layout_ellipse_2d(g5r_CgmRecordCursor& in, g5r_CgmConic2D& out)
{
    out.u = in.ReadDouble();
    out.v = in.ReadDouble();
    // The same bytes in every release seen; only the older centres count
    // from the knots.
    out.knotRelative = !in.Context().IsR21OrLater();
    out.ku = in.ReadInt();
    out.kv = in.ReadInt();
    out.a = in.ReadDouble();
    out.b = in.ReadDouble();
    out.angle = in.ReadDouble();
    out.t0 = in.ReadDouble();
    out.t1 = in.ReadDouble();
    out.scale = in.ReadDouble();
    in.SkipDoubles();
}

namespace {

void PlaneConicHead(g5r_CgmRecordCursor& in, g5r_CgmConicPlane& out)
{
    out.x = in.ReadDouble();
    out.y = in.ReadDouble();
    out.dx = in.ReadDouble();
    out.dy = in.ReadDouble();
    out.ex = in.ReadDouble();
    out.ey = in.ReadDouble();
}

}  // namespace

//  153 | vertex 2R, first direction 2R, second direction 2R, p R, t1 R, t2 R
void g5r_cgm_layout_parabola_2d(g5r_CgmRecordCursor& in, g5r_CgmConicPlane& out)
{
    PlaneConicHead(in, out);
    out.p = in.ReadDouble();
    out.t0 = in.ReadDouble();
    out.t1 = in.ReadDouble();
}

//  154 | centre 2R, first direction 2R, second direction 2R, semi-axis R,
//      | semi-imaginary axis R, t0 R, t1 R
void g5r_cgm_layout_hyperbola_2d(g5r_CgmRecordCursor& in, g5r_CgmConicPlane& out)
{
    PlaneConicHead(in, out);
    out.p = in.ReadDouble();
    out.q = in.ReadDouble();
    out.t0 = in.ReadDouble();
    out.t1 = in.ReadDouble();
}

namespace {

void Blocks(g5r_CgmRecordCursor& in, int dimension, std::size_t n, std::vector<double>* out)
{
    in.CheckCount(static_cast<std::int64_t>(n) * dimension, 8, "spline values");
    for (int c = 0; c < dimension; ++c) {
        out[c] = in.ReadDoubles(static_cast<std::int64_t>(n));
    }
}

}  // namespace

//  120/160 up to 2010Fall:
//      | form I (5: second derivatives follow), skip D, n I (>= 2), span base I,
//      | n node parameters R, n skip I, 3D one skip S / 2D two skip S,
//      | values (all x, all y[, all z]) R, first derivatives likewise R, skip S,
//      | second derivatives likewise when form is 5, ts R, te R
//  120/160 from 2011Spring:
//      | form I, n I, H B, span base I when H bit 2 is clear (else 0),
//      | n node parameters R, B (1) when H bit 3 is clear (B 0: then n
//      |   multiplicities I),
//      | 3D one S / 2D two S, values, first derivatives, S (1),
//      | second derivatives when form is 5, ts R, te R, S (-2)
//  The span base of 2011Spring is the node where span 1 starts: the points
//  on curves of 4 splines of a 2011Spring part (H 00, bases 6 and 4; the
//  second short after the nodes repeats it) reach their curve on surfaces'
//  ends so, exactly. The end word S (-2, compact 07) is there from 2009Fall
//  on; 2018Fall adds a byte (00) after it (after two integers more where a
//  compressed head stores its node at 0, when they are there). Measured: 2009Fall 94 records,
//  2018Fall 156, each read to its end so; the older texts (R14, R19) end at te.
void g5r_cgm_layout_hermite(g5r_CgmRecordCursor& in, int dimension, g5r_CgmHermite& out)
{
    out.dimension = dimension;
    g5r_cgm_layout_hermite_head(in, out);
    for (int i = 0; i < (dimension == 3 ? 1 : 2); ++i) in.ReadShort();
    const auto count = out.nodes.size();
    Blocks(in, dimension, count, out.value);
    Blocks(in, dimension, count, out.first);
    in.ReadShort();
    if (out.form == 5) {
        Blocks(in, dimension, count, out.second);
    } else {
        for (int c = 0; c < dimension; ++c) out.second[c].assign(count, 0.0);
    }
    out.t0 = in.ReadDouble();
    out.t1 = in.ReadDouble();
    const std::int32_t season = in.Context().season;
    if (season >= g5r_cgm_season(2009, true)) in.ReadShort();
    // A head that stores its node at 0 (H 08) may add two integers after
    // the end word: `07 01 XX 00` in place of `07 00` (R29: 24 splines of
    // one part, read to their end so). Not traced: what XX says.
    if (out.zeroNodeStored && in.Context().IsCompressed() && !in.AtEnd() && in.PeekByte() != 0) {
        in.ReadInt();
        in.ReadInt();
    }
    if (season >= g5r_cgm_season(2018, true)) in.ReadByte();
}

void g5r_cgm_layout_hermite_head(g5r_CgmRecordCursor& in, g5r_CgmHermite& out)
{
    out.form = in.ReadInt();
    const bool r21 = in.Context().IsR21OrLater();
    std::int32_t n = 0;
    std::uint8_t h = 0;
    if (r21) {
        n = in.ReadInt();
        h = in.ReadByte();
        if ((h & 0x04) == 0) {
            out.spanBase = in.ReadInt();
            // The node where span 1 starts: the node at parameter 0 in the
            // compressed streams (H 08), and so in 2011Spring's H 00.
            out.zeroNodeStored = true;
        }
    } else {
        in.ReadPackedDouble();
        n = in.ReadInt();
        out.spanBase = in.ReadInt();
        out.spanBaseStored = true;
    }
    if (n < 2) {
        Pcatiav5r::Binary::g5r_throw_read_error("spline of %d nodes", n);
    }
    in.CheckCount(n, 8, "spline nodes");
    out.nodes = in.ReadDoubles(n);
    if (r21) {
        // The byte after the nodes is 1, or 0 when a knot multiplicity per
        // node follows (6 at the ends, 3 or 1 inside: 2011Spring fillets,
        // 3 of 72 records). The curve is fixed by its node values, so the
        // multiplicities are stepped over.
        if ((h & 0x08) == 0 && in.ReadByte() == 0) {
            in.CheckCount(n, 1, "spline node multiplicities");
            for (std::int32_t i = 0; i < n; ++i) in.ReadInt();
        }
    } else {
        in.CheckCount(n, 1, "spline node integers");
        for (std::int32_t i = 0; i < n; ++i) in.ReadInt();
    }
}

//  130/170 | 170: rational S | degree I | skip D | n I | knot base I | n knots R |
//          | n multiplicities I | 130: rational S | control points (3R / 2R) |
//          | weights R when rational | k1 S | k2 S | d1 R | d2 R | 2 skip R |
//          | 170: trailer b0 [b1 b2 b3 [2 bytes]]
//  control points = sum of multiplicities - degree - 1
//  170 from 2011Spring, not compressed: rational S, degree I, n I, H B (04),
//      | I when H bit 2 is clear, n knots R, B (1) when H bit 3 is clear; no
//      | multiplicities (degree + 1 at the ends, max(1, degree - 2) inside, as
//      | the surfaces of that release), then as above from the control
//      | points, and an end short (-2). 2 of 2 records of a 2011Spring part
//      | read so (quintics of two knots).
//  130 from 2011Spring takes that form too, its rational short after the
//      | knots as above, its trailer as 170's (`00 fe ff`): the one 3D NURBS
//      | of the real files (a sextic half circle of 5 knots, 19 points, the
//      | profile of a revolution) reads so to its last byte; read the older
//      | way it declares -7 points. Compressed streams keep the older form
//      | (no record seen).
void g5r_cgm_layout_nurbs_curve(g5r_CgmRecordCursor& in, int dimension, g5r_CgmNurbsCurve& out)
{
    if (dimension == 2 && in.Context().IsCompressed()) {
        g5r_cgm_layout_nurbs_curve_2d_compressed(in, out);
        return;
    }
    const bool r21 = in.Context().IsR21OrLater() && !in.Context().IsCompressed();
    out.dimension = dimension;
    if (dimension == 2) out.rational = in.ReadShort() == 1;
    out.degree = in.ReadInt();
    std::int32_t n = 0;
    std::uint8_t h = 0;
    if (r21) {
        n = in.ReadInt();
        h = in.ReadByte();
        if ((h & 0x04) == 0) in.ReadInt();
    } else {
        in.ReadPackedDouble();
        n = in.ReadInt();
        out.knotBase = in.ReadInt();
    }
    in.CheckCount(n, r21 ? 8 : 9, "knots");
    if (r21 && (n < 2 || out.degree < 1 || out.degree > 25)) {
        Pcatiav5r::Binary::g5r_throw_read_error("NURBS curve of degree %d with %d knots",
                                                out.degree, n);
    }
    out.knots = in.ReadDoubles(n);
    std::int64_t sum = 0;
    out.multiplicities.resize(static_cast<std::size_t>(n));
    if (r21) {
        if ((h & 0x08) == 0) in.Skip(1);
        for (std::int32_t& m : out.multiplicities) m = std::max(1, out.degree - 2);
        out.multiplicities.front() = out.degree + 1;
        out.multiplicities.back() = out.degree + 1;
    } else {
        for (std::int32_t& m : out.multiplicities) {
            m = in.ReadInt();
            if (m < 0 || m > 64) {
                Pcatiav5r::Binary::g5r_throw_read_error("knot multiplicity %d", m);
            }
        }
    }
    for (const std::int32_t m : out.multiplicities) sum += m;
    if (dimension == 3) out.rational = in.ReadShort() == 1;
    const std::int64_t points = sum - out.degree - 1;
    if (out.degree < 1 || points < 1) {
        Pcatiav5r::Binary::g5r_throw_read_error("NURBS curve of degree %d with %lld points",
                                                out.degree, static_cast<long long>(points));
    }
    in.CheckCount(points, 8 * (dimension + (out.rational ? 1 : 0)), "control points");
    out.points.resize(static_cast<std::size_t>(points));
    for (g5r_CgmXyz& p : out.points) {
        p.x = in.ReadDouble();
        p.y = in.ReadDouble();
        p.z = dimension == 3 ? in.ReadDouble() : 0.0;
    }
    if (out.rational) out.weights = in.ReadDoubles(points);
    out.k1 = in.ReadShort();
    out.k2 = in.ReadShort();
    out.d1 = in.ReadDouble();
    out.d2 = in.ReadDouble();
    in.SkipDoubles(2);
    if (dimension == 2 || r21) {
        const std::uint8_t b0 = in.ReadByte();
        if (b0 != 0) {
            out.trailer[0] = b0;
            out.trailer[1] = in.ReadByte();
            const std::uint8_t b2 = in.ReadByte();
            const std::uint8_t b3 = in.ReadByte();
            if (b2 != 0 || b3 != 0) {
                in.Skip(2);
                out.trailer[0] = 0;
                out.trailer[1] = 0;
            }
        }
        if (r21) in.ReadShort();
    }
}
