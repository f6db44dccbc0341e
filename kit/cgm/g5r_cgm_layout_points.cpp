// Layouts of points, vertices and edge senses.
//
//  type | data
//  10   | x, y, z (R)
//  11   | t (R), span (I)
//  12   | u, v (R)
//  13   | nothing (its child is its point)
//  14   | up to 2011Spring: n (tagged) = child count, then n × (t R, span I);
//       | 2011Spring and 2011Fall: one (t R, span I) per child, no count
//       | from 2012Spring: compressed (g5r_cgm_layout_compressed.cpp)
//  510  | one tagged value; the vertex's child is its point
//  511  | sense byte a, then b when it is 255, 0 or 1
#include "kit/cgm/g5r_cgm_layouts.h"

namespace {

g5r_CgmXyz Xyz(g5r_CgmRecordCursor& in)
{
    g5r_CgmXyz p;
    p.x = in.ReadDouble();
    p.y = in.ReadDouble();
    p.z = in.ReadDouble();
    return p;
}

}  // namespace

g5r_CgmXyz g5r_cgm_layout_xyz(g5r_CgmRecordCursor& in) { return Xyz(in); }

void g5r_cgm_layout_point(g5r_CgmRecordCursor& in, g5r_CgmPoint& out) { out.p = Xyz(in); }

void g5r_cgm_layout_macro_point(g5r_CgmRecordCursor&) {}

void g5r_cgm_layout_point_on_curve(g5r_CgmRecordCursor& in, g5r_CgmCurveParameter& out)
{
    out.t = in.ReadDouble();
    out.span = in.ReadInt();
}

void g5r_cgm_layout_point_on_surface(g5r_CgmRecordCursor& in, g5r_CgmPointOnSurface& out)
{
    out.u = in.ReadDouble();
    out.v = in.ReadDouble();
}

void g5r_cgm_layout_point_on_curves(g5r_CgmRecordCursor& in, std::uint32_t childCount,
                                    g5r_CgmPointOnCurves& out)
{
    if (in.Context().IsCompressed()) {
        g5r_cgm_layout_point_on_curves_compressed(in, childCount, out);
        return;
    }
    std::int64_t count = childCount;
    if (!in.Context().IsR21OrLater()) {
        count = in.ReadTagged();
    }
    // A pair is at least a double and a one-byte integer.
    in.CheckCount(count, 9, "curve parameters");
    out.parameters.resize(static_cast<std::size_t>(count));
    for (g5r_CgmCurveParameter& parameter : out.parameters) {
        g5r_cgm_layout_point_on_curve(in, parameter);
    }
}

bool g5r_cgm_spans_count_from_stored_knots(const g5r_CgmLayoutContext& context)
{
    return !context.IsCompressed();
}

//  510 | tagged integer (00 or 04)
//  In undated (V5R11) streams 8 of 632 vertices carry 27 more bytes, whose
//  meaning is not known and which nothing reads: 81 9a 02 14 00 00 00 18,
//  a 16-bit key (the vertex's own key - 2), 11 2e 2e 2e 2e 02 18, a 16-bit
//  key (the same in all eight), 00 00 00 00 ff ff ff ff. They are passed over
//  in that exact shape only.
void g5r_cgm_layout_vertex(g5r_CgmRecordCursor& in, g5r_CgmVertex& out)
{
    out.value = in.ReadTagged();
    constexpr std::int64_t kOldTail = 27;
    if (in.Context().season == 0 && in.Remaining() == kOldTail && in.PeekByte() == 0x81) {
        in.Skip(kOldTail);
    }
}

std::uint8_t g5r_cgm_layout_edge_sense(g5r_CgmRecordCursor& in)
{
    const std::uint8_t a = in.ReadByte();
    if (in.AtEnd()) {
        return a & 1;
    }
    const std::uint8_t b = in.PeekByte();
    if (b != 255 && b != 0 && b != 1) {
        return a & 1;
    }
    in.Skip(1);
    if (a == 255 && b == 255) {
        return 0;
    }
    if (a == 1 && b == 0) {
        return 1;
    }
    return a & 1;
}
