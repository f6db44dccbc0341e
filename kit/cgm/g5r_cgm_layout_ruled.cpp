// Layouts of the surfaces made of quintic Hermite curves: the ruled surface
// (243, 240) and the rolling-ball fillet (216). R: raw 8-byte double; I: CGM
// int (4 bytes in 2011Spring, compact from 2011Fall on, compact in the
// compressed streams too).
//
//  243 | break count n I
//      | the spline head of 120/160 (g5r_cgm_layout_hermite_head):
//      |   up to 2010Fall: form I, skip D, n I, span base I, n nodes R, n skip I
//      |   from 2011Spring: form I, n I, H B, n nodes R, B (1) when H bit 3 is clear
//      | Hermite data, interleaved: for order j = value, first, second
//      |   derivative, for each node k: x1 y1 z1 x2 y2 z2 (3 x n x 6 R)
//      | u0 R, u1 R (the u range), r0 R, r1 R (the box's v range),
//      | w R, z R (v of the first and of the second curve)
//
// Measured on the corpus (records read exactly to their end / records):
//   2011Spring (R21): 4 / 4, n = 7, form 5, H 04, the trailing 01 present;
//   2017Fall (R28, compressed stream): 2 / 2, n = 18 (`49` compact), form 5,
//   H 0c and no trailing byte. The nodes increase; u0, u1 are the first and
//   last node; the curves are the two edges of a strip (about 0.7 apart on
//   R21, 0.15 on R28) and their values at the nodes lie on the edges' curves
//   (the smoke test's fins lie on their edges); w = 0 and z = the strip's
//   ruling length on R21 (r0, r1 = w, z), w = 0, z = 1 with r0, r1 = -2, 11
//   on R28. No record before 2011Spring was seen: its head is taken to be the
//   120 head of that time, which the break count precedes alike.
//
//  240 (up to 2011Spring, as written before the newer heads; no part of the
//  corpus holds one, so later and compressed records are refused):
//      | skip I, skip D, break count n I, skip I, n nodes R, n skip I, skip I,
//      | skip S, values then first derivatives, each as six blocks of n R
//      | (x1, y1, z1, x2, y2, z2), 2 skip D, 2 skip R, w R, z R
//      | (no second derivatives: 0)
#include "kit/cgm/g5r_cgm_layouts.h"
#include "kit/cgm/g5r_cgm_version.h"

namespace {

using Pcatiav5r::Binary::g5r_throw_read_error;

}  // namespace

void g5r_cgm_layout_ruled_surface(g5r_CgmRecordCursor& in, g5r_CgmRuledSurface& out)
{
    const std::int32_t breaks = in.ReadInt();
    g5r_CgmHermite& first = out.curves[0];
    first.dimension = 3;
    g5r_cgm_layout_hermite_head(in, first);
    const std::size_t n = first.nodes.size();
    if (breaks != static_cast<std::int32_t>(n)) {
        g5r_throw_read_error("ruled surface of %d breaks over %d nodes", breaks,
                             static_cast<std::int32_t>(n));
    }
    in.CheckCount(static_cast<std::int64_t>(n) * 18 + 6, 8, "ruled surface values");
    g5r_CgmHermite& second = out.curves[1];
    second.dimension = 3;
    second.form = first.form;
    second.spanBase = first.spanBase;
    second.nodes = first.nodes;
    for (g5r_CgmHermite& curve : out.curves) {
        for (int c = 0; c < 3; ++c) {
            curve.value[c].assign(n, 0.0);
            curve.first[c].assign(n, 0.0);
            curve.second[c].assign(n, 0.0);
        }
    }
    for (int order = 0; order < 3; ++order) {
        for (std::size_t k = 0; k < n; ++k) {
            for (g5r_CgmHermite& curve : out.curves) {
                std::vector<double>* values =
                    order == 0 ? curve.value : (order == 1 ? curve.first : curve.second);
                for (int c = 0; c < 3; ++c) values[c][k] = in.ReadDouble();
            }
        }
    }
    out.u0 = in.ReadDouble();
    out.u1 = in.ReadDouble();
    out.r0 = in.ReadDouble();
    out.r1 = in.ReadDouble();
    out.w = in.ReadDouble();
    out.z = in.ReadDouble();
    first.t0 = second.t0 = out.u0;
    first.t1 = second.t1 = out.u1;
}

void g5r_cgm_layout_ruled_surface_240(g5r_CgmRecordCursor& in, g5r_CgmRuledSurface& out)
{
    if (in.Context().IsR21OrLater()) {
        g5r_throw_read_error("no known 2011Spring form of type %d", 240);
    }
    in.ReadInt();
    in.ReadPackedDouble();
    const std::int32_t n = in.ReadInt();
    in.ReadInt();
    if (n < 2) g5r_throw_read_error("ruled surface of %d breaks", n);
    in.CheckCount(static_cast<std::int64_t>(n) * 13, 8, "ruled surface values");
    const std::vector<double> nodes = in.ReadDoubles(n);
    for (std::int32_t i = 0; i < n; ++i) in.ReadInt();
    in.ReadInt();
    in.ReadShort();
    const auto count = static_cast<std::size_t>(n);
    for (g5r_CgmHermite& curve : out.curves) {
        curve.dimension = 3;
        curve.form = 3;
        curve.nodes = nodes;
        for (int c = 0; c < 3; ++c) curve.second[c].assign(count, 0.0);
    }
    for (int order = 0; order < 2; ++order) {
        for (g5r_CgmHermite& curve : out.curves) {
            std::vector<double>* values = order == 0 ? curve.value : curve.first;
            for (int c = 0; c < 3; ++c) values[c] = in.ReadDoubles(n);
        }
    }
    in.ReadPackedDouble();
    in.ReadPackedDouble();
    in.SkipDoubles(2);
    out.w = in.ReadDouble();
    out.z = in.ReadDouble();
    out.u0 = nodes.front();
    out.u1 = nodes.back();
    out.r0 = out.w;
    out.r1 = out.z;
    for (g5r_CgmHermite& curve : out.curves) {
        curve.t0 = out.u0;
        curve.t1 = out.u1;
    }
}

namespace {

// One block of positions or derivatives: per breakpoint three points and a
// skipped value.
void ReadBlock(g5r_CgmRecordCursor& in, std::size_t n, std::vector<g5r_CgmXyz> (&out)[3])
{
    for (auto& curve : out) curve.resize(n);
    for (std::size_t k = 0; k < n; ++k) {
        for (auto& curve : out) curve[k] = g5r_cgm_layout_xyz(in);
        in.SkipDoubles();
    }
}

}  // namespace

namespace {

void CheckBreaks(const std::vector<double>& breaks)
{
    for (std::size_t i = 1; i < breaks.size(); ++i) {
        if (!(breaks[i] > breaks[i - 1])) {
            Pcatiav5r::Binary::g5r_throw_read_error("fillet breakpoints do not increase");
        }
    }
}

// The three blocks of breakpoint values, then t0 R, t1 R, skip R, a R, b R
// (the same in every release).
void ReadFilletValues(g5r_CgmRecordCursor& in, g5r_CgmFilletSurface& out)
{
    const std::size_t count = out.breaks.size();
    ReadBlock(in, count, out.value);
    ReadBlock(in, count, out.first);
    ReadBlock(in, count, out.second);
    out.t0 = in.ReadDouble();
    out.t1 = in.ReadDouble();
    in.SkipDoubles();
    out.a = in.ReadDouble();
    out.b = in.ReadDouble();
}

}  // namespace

//  216 up to 2010Fall (the newer records: below):
//      | n I, 5 skip I, n breakpoints R (increasing), n skip I,
//      | values, then first, then second derivatives: per breakpoint the
//      |   three curves' points (3 x 3R) and a skip R
//      | t0 R, t1 R, skip R, a R, b R, skip I, 2 skip R, skip S
//      | (2009Fall, compact integers: S is the compact 1, then a byte 0)
//  216 from 2011Spring, not compressed (10 of 10 records of a 2011Spring
//  part read so, 3 to 9 breakpoints):
//      | n I, the spline head of 120/160 from 2011Spring (form I (5), n I,
//      |   H B (04), n breakpoints R, B (1) when H bit 3 is clear; B 0
//      |   instead: n multiplicities I follow, 3 of 72 records),
//      | values, first and second derivatives as above,
//      | t0 R, t1 R, skip R, a R, b R, I (-1), 2 skip R, B (1), S (0)

namespace {

// The breakpoints as a 2011Spring spline head holds them, n of them, and
// the values at each.
void ReadSplineHeadAndValues(g5r_CgmRecordCursor& in, std::int32_t n, g5r_CgmFilletSurface& out)
{
    g5r_CgmHermite head;
    g5r_cgm_layout_hermite_head(in, head);
    if (n < 2 || static_cast<std::size_t>(n) != head.nodes.size()) {
        Pcatiav5r::Binary::g5r_throw_read_error("fillet of %d breakpoints over %d nodes", n,
                                                static_cast<std::int32_t>(head.nodes.size()));
    }
    in.CheckCount(n, 8 * 30, "fillet breakpoint values");
    out.breaks = std::move(head.nodes);
    CheckBreaks(out.breaks);
    ReadFilletValues(in, out);
}

void FilletSurfaceR21(g5r_CgmRecordCursor& in, g5r_CgmFilletSurface& out)
{
    const std::int32_t n = in.ReadInt();
    ReadSplineHeadAndValues(in, n, out);
    in.ReadInt();
    in.SkipDoubles(2);
    in.ReadByte();
    in.ReadShort();
}

}  // namespace

void g5r_cgm_layout_fillet_surface(g5r_CgmRecordCursor& in, g5r_CgmFilletSurface& out)
{
    if (in.Context().IsCompressed()) {
        g5r_cgm_layout_fillet_surface_compressed(in, out);
        return;
    }
    if (in.Context().IsR21OrLater()) {
        FilletSurfaceR21(in, out);
        return;
    }
    const std::int32_t n = in.ReadInt();
    for (int i = 0; i < 5; ++i) in.ReadInt();
    if (n < 2) Pcatiav5r::Binary::g5r_throw_read_error("fillet of %d breakpoints", n);
    // Each breakpoint holds at least its value and three blocks of ten doubles.
    in.CheckCount(n, 8 * 31, "fillet breakpoints");
    out.breaks = in.ReadDoubles(n);
    CheckBreaks(out.breaks);
    for (std::int32_t i = 0; i < n; ++i) in.ReadInt();
    ReadFilletValues(in, out);
    in.ReadInt();
    in.SkipDoubles(2);
    in.ReadShort();
    // Compact integers (2009Fall) close with a byte more: `05 00`, the
    // 1 and 0 of 2011Spring's B and S (4 of 4 records of a 2009Fall part).
    if ((in.Context().flags & g5r_kCgmCompactFlag) != 0) in.ReadByte();
}

//  216 compressed (2012Spring on; 116 of 116 records of a 2017Fall part and
//  28 of 28 of a 2018Fall part read so, 3 to 15 breakpoints):
//      | n C, the spline head of 120/160 from 2011Spring (form C (5), n C,
//      |   H B (0c), n breakpoints R, B (1) when H bit 3 is clear),
//      | values, first and second derivatives as above (31 R a breakpoint),
//      | t0 R, t1 R, skip R, a R, b R, C (05 or 03), 2 skip R, C (05 or 01),
//      | L B (0 or 1); when L is 1 a law over the breakpoints: n values,
//      |   n first, n second derivatives R (blocked),
//      | 4 bytes (0 in every record seen), first and last breakpoint 2R,
//      | from 2018Fall on a R (the fillet value again),
//      | from 2023Fall on 2 bytes (0 in each of 40 records of an R34 part)
//  e.g. 29 15 29 0c: ten breakpoints; a = b = 2.0, the distance from either
//  rail to the ball's centre at every breakpoint. The law (8 of 28 records
//  of 2018Fall, 15 breakpoints) runs down the breakpoints with a first
//  derivative near -0.577 and is not needed for the surface: it is skipped.
void g5r_cgm_layout_fillet_surface_compressed(g5r_CgmRecordCursor& in, g5r_CgmFilletSurface& out)
{
    const std::int32_t n = in.ReadCompactInt();
    ReadSplineHeadAndValues(in, n, out);
    in.ReadCompactInt();
    in.SkipDoubles(2);
    in.ReadCompactInt();
    const std::uint8_t law = in.ReadByte();
    if (law > 1) Pcatiav5r::Binary::g5r_throw_read_error("fillet law flag %d", law);
    if (law == 1) {
        // n was checked against the head and the values already read.
        in.CheckCount(n, 3 * 8, "fillet law values");
        in.SkipDoubles(3 * n);
    }
    in.Skip(4);
    in.SkipDoubles(2);
    if (in.Context().season >= g5r_cgm_season(2018, true)) in.SkipDoubles();
    if (in.Context().season >= g5r_cgm_season(2023, true)) in.Skip(2);
}
