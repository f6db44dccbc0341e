// The compressed records of 2012Spring on (stream word 0xb508). Framing,
// type, key and children are as before; inside a record a mask says which
// values are left out (zero, one, or taken from a child: the surface's box
// or the child curve's range) and only the others are stored, each as a
// plain 8-byte double. C: compact integer; R: 8-byte double; B: byte.
#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>
#include <string>

#include "kit/cgm/g5r_cgm_layouts.h"
#include "kit/cgm/g5r_cgm_object.h"
#include "kit/cgm/g5r_cgm_reader.h"
#include "kit/cgm/g5r_cgm_types.h"

namespace {

using Pcatiav5r::Binary::g5r_throw_read_error;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

bool Bit(std::uint32_t mask, int bit) { return (mask >> bit & 1u) != 0; }

// Child `index` of the object the cursor reads, or -1.
std::int32_t ChildKey(const g5r_CgmRecordCursor& in, std::size_t index)
{
    const g5r_CgmObject* object = in.Object();
    return object != nullptr && index < object->children.size() ? object->children[index] : -1;
}

std::int32_t ChildType(const g5r_CgmRecordCursor& in, std::size_t index)
{
    const std::int32_t key = ChildKey(in, index);
    return key < 0 || in.Reader() == nullptr ? -1 : in.Reader()->GetObjectType(key);
}

// Reads `read` on the object `key` of the table through a nested cursor;
// false when the object is missing, too deep or unreadable, which is
// reported: the values the caller wanted from it stay at their defaults.
template <class Read>
bool LookUp(const g5r_CgmReader& reader, std::int32_t key, int depth, Read&& read)
{
    const auto fail = [&](const std::string& why) {
        g5r_cgm_report(key,
                       "values taken from object " + std::to_string(key) + " not known: " + why);
        return false;
    };
    if (depth > g5r_kCgmMaxLookupDepth) return fail("look-ups nested too deep");
    const g5r_CgmObject* object = reader.FindObject(key);
    if (object == nullptr) return fail("not in the object table");
    try {
        g5r_CgmRecordCursor in(reader, *object, depth);
        return read(in, *object);
    } catch (const std::exception& error) {
        return fail(error.what());
    }
}

// The parameters over which the line runs inside the box (u0, u1, v0,
// v1), crossing it along every axis the direction moves on.
void BoxWideRange(const double box[4], g5r_CgmLine2D& line)
{
    double t0 = -HUGE_VAL, t1 = HUGE_VAL;
    const double origin[2] = {line.uo, line.vo}, direction[2] = {line.du, line.dv};
    for (int axis = 0; axis < 2; ++axis) {
        // A component rounded off zero (1e-16) does not move the line.
        if (!(std::abs(direction[axis]) > 1e-12)) continue;
        const double a = (box[2 * axis] - origin[axis]) / direction[axis];
        const double b = (box[2 * axis + 1] - origin[axis]) / direction[axis];
        t0 = std::max(t0, std::min(a, b));
        t1 = std::min(t1, std::max(a, b));
    }
    if (!std::isfinite(t0) || !std::isfinite(t1) || !(t1 > t0))
        g5r_throw_read_error("box-wide line outside its box");
    line.t0 = t0;
    line.t1 = t1;
}

}  // namespace

//  200 compressed | mask M C, then the values present, in this order:
//    bit 0-2: origin x, y, z is 0 (else R)
//    bit 4-6: component x, y, z of the first direction A is 0
//    bit 3:   A's other components are +1 (else R each)
//    bit 8-10: components of the second direction B are 0; bit 7: B's others are +1
//    bit 11: set in every plane seen (meaning unknown)
//    bit 12: no box (u and v run over +-1e7); clear: box u0, u1, v0, v1 (4 R)
//  e.g. 08 ef 1d is the xy plane through the origin
void g5r_cgm_layout_plane_compressed(g5r_CgmRecordCursor& in, g5r_CgmPlane& out)
{
    const std::int32_t mask = in.ReadCompactInt();
    out.mask = mask;
    double* origin[3] = {&out.origin.x, &out.origin.y, &out.origin.z};
    for (int i = 0; i < 3; ++i) *origin[i] = Bit(mask, i) ? 0.0 : in.ReadDouble();
    double* first[3] = {&out.first.x, &out.first.y, &out.first.z};
    double* second[3] = {&out.second.x, &out.second.y, &out.second.z};
    for (int i = 0; i < 3; ++i) *first[i] = Bit(mask, 4 + i) ? 0.0 : Bit(mask, 3) ? 1.0 : in.ReadDouble();
    for (int i = 0; i < 3; ++i) *second[i] = Bit(mask, 8 + i) ? 0.0 : Bit(mask, 7) ? 1.0 : in.ReadDouble();
    if (!Bit(mask, 12)) {
        for (double& value : out.box) value = in.ReadDouble();
    }
}

//  150 compressed | F B, then the values present (R each):
//    F bits 0-1 = form: 1 u = o along v (direction (0, 1)); 2 v = o along u
//    (direction (1, 0)); 0 general.
//    forms 1, 2: o, t0, t1; bit 4: o is the box's minimum across the line,
//      bit 5 its maximum; bit 2: t0 is the box's minimum along, bit 3: t1
//      its maximum.
//    form 0: t0, t1, uo, vo, du, dv; bit 3: t1 = -t0 (not stored);
//      bit 6: direction (0, -1), bit 7: (-1, 0) (not stored);
//      with bit 6 or 7, bit 2: the line runs over the whole box along its
//      direction and only the coordinate across is kept: the box's minimum
//      (bit 4) or maximum (bit 5); with neither, uo and vo are stored
//      (44 + 267, 0 is u = 267 along -v; 84 + 0, 0 is v = 0 along -u);
//      with bit 2 alone: uo, vo, du, dv stored and t over the box (04 + 17,
//      0, -9e-17, -1 is u = 17 along -v on an unbounded plane).
//  The box is the plane's or the cylinder's (child 0); on any other surface
//  an absent value is 0. e.g. 1e alone is the line v = v0 from u0 to u1.
void g5r_cgm_layout_line_2d_compressed(g5r_CgmRecordCursor& in, g5r_CgmLine2D& out)
{
    const std::uint8_t f = in.ReadByte();
    double box[4] = {0, 0, 0, 0};
    const std::int32_t surface = ChildKey(in, 0);
    if (in.Reader() != nullptr && surface >= 0) {
        g5r_cgm_surface_box(*in.Reader(), surface, in.Depth() + 1, box);
    }
    const int form = f & 3;
    if (form == 1 || form == 2) {
        // Across is u for form 1, v for form 2; along the other.
        const double* across = form == 1 ? box : box + 2;
        const double* along = form == 1 ? box + 2 : box;
        const double o = Bit(f, 4) ? across[0] : Bit(f, 5) ? across[1] : in.ReadDouble();
        out.t0 = Bit(f, 2) ? along[0] : in.ReadDouble();
        out.t1 = Bit(f, 3) ? along[1] : in.ReadDouble();
        out.form = form;
        out.uo = form == 1 ? o : 0.0;
        out.vo = form == 2 ? o : 0.0;
        out.du = form == 2 ? 1.0 : 0.0;
        out.dv = form == 1 ? 1.0 : 0.0;
        return;
    }
    if (form == 3) g5r_throw_read_error("line of form 3 (flags %02x)", f);
    out.form = 0;
    const bool down = Bit(f, 6), left = Bit(f, 7);
    if (Bit(f, 2)) {
        if (down && left) g5r_throw_read_error("box-wide line on two axes (flags %02x)", f);
        if (!down && !left) {
            // Any direction: origin and direction stored, t over the box.
            out.uo = in.ReadDouble();
            out.vo = in.ReadDouble();
            out.du = in.ReadDouble();
            out.dv = in.ReadDouble();
            BoxWideRange(box, out);
            return;
        }
        out.du = down ? 0.0 : -1.0;
        out.dv = down ? -1.0 : 0.0;
        if (!Bit(f, 4) && !Bit(f, 5)) {
            // Neither box side across: the origin is stored whole.
            out.uo = in.ReadDouble();
            out.vo = in.ReadDouble();
            BoxWideRange(box, out);
            return;
        }
        // Along -v at u = across (down), or along -u at v = across (left).
        const double* across = down ? box : box + 2;
        const double* along = down ? box + 2 : box;
        const double c = Bit(f, 4) ? across[0] : across[1];
        out.uo = down ? c : 0.0;
        out.vo = down ? 0.0 : c;
        out.t0 = -along[1];
        out.t1 = -along[0];
        return;
    }
    out.t0 = in.ReadDouble();
    out.t1 = Bit(f, 3) ? -out.t0 : in.ReadDouble();
    out.uo = Bit(f, 4) ? box[0] : in.ReadDouble();
    out.vo = Bit(f, 5) ? box[2] : in.ReadDouble();
    if (down || left) {
        out.du = left ? -1.0 : 0.0;
        out.dv = down ? -1.0 : 0.0;
    } else {
        out.du = in.ReadDouble();
        out.dv = in.ReadDouble();
    }
}

//  14 compressed | C B; bit 7: child 0 takes child 1's parameter and span
//    (nothing stored for it). Children 0-2 have a 2-bit code in bits (4 - 2i, 5 - 2i)
//    of C; from the fourth child on, each has its own code byte first.
//    code 2: the start of that child's range; 1: its end; 0: t R, then a
//    span C unless the child is a line or circle in parameter space
//    (80 | t R | 05 on an ellipse in parameter space: child 0 takes t and
//    span 1 of child 1).
void g5r_cgm_layout_point_on_curves_compressed(g5r_CgmRecordCursor& in, std::uint32_t childCount,
                                               g5r_CgmPointOnCurves& out)
{
    const std::uint8_t c = in.ReadByte();
    // From the fourth child on, each child takes at least its code byte.
    if (childCount > 3) in.CheckCount(std::int64_t{childCount} - 3, 1, "child codes");
    out.parameters.assign(childCount, g5r_CgmCurveParameter{});
    for (std::uint32_t j = 0; j < childCount; ++j) {
        g5r_CgmCurveParameter& p = out.parameters[j];
        if (j == 0 && Bit(c, 7)) {
            p.from = g5r_CgmCurveParameter::sameAsNext;
            continue;
        }
        const int code = j < 3 ? (c >> (4 - 2 * j)) & 3 : in.ReadByte();
        if (code == 0) {
            p.t = in.ReadDouble();
            const std::int32_t type = ChildType(in, j);
            // No span after the parameter on a line or circle (an ellipse
            // has one: 80 | t | 05).
            if (type != g5r_CgmType::Line2D && type != g5r_CgmType::Circle2D) {
                p.span = in.ReadCompactInt();
            }
            continue;
        }
        if (code != 1 && code != 2) g5r_throw_read_error("point code %d of child %u", code, j);
        p.from = code == 2 ? g5r_CgmCurveParameter::rangeStart : g5r_CgmCurveParameter::rangeEnd;
        double range[2] = {kNaN, kNaN};
        const std::int32_t key = ChildKey(in, j);
        if (in.Reader() != nullptr && key >= 0) {
            g5r_cgm_curve_range(*in.Reader(), key, in.Depth() + 1, range);
        }
        p.t = code == 2 ? range[0] : range[1];
    }
    if (childCount > 1 && Bit(c, 7)) {
        out.parameters[0].t = out.parameters[1].t;
        out.parameters[0].span = out.parameters[1].span;
    }
}

//  170 compressed | F B (bit 0: rational); X C unless F bit 2; one R (the
//    smallest knot span); degree C; n C (distinct knots); H B; one C when
//    H has bit 3 and not bit 2; n knots R; multiplicities: n C when H bit 3
//    is clear, else none (degree + 1 at the ends, degree - 2 inside);
//    control points (u, v R each); weights R when rational; one C for each
//    of F bits 5 and 6. No trims are stored: the curve runs over its knots.
std::int64_t g5r_cgm_layout_compressed_multiplicities(g5r_CgmRecordCursor& in, std::uint8_t h,
                                                     std::int32_t degree, std::int32_t n,
                                                     std::vector<std::int32_t>& out)
{
    std::int64_t sum = 0;
    if (!Bit(h, 3)) {
        out.resize(static_cast<std::size_t>(n));
        for (std::int32_t& m : out) {
            m = in.ReadCompactInt();
            if (m < 1 || m > degree + 1) g5r_throw_read_error("knot multiplicity %d", m);
            sum += m;
        }
    } else {
        const std::int32_t inside = degree - 2;
        if (n > 2 && inside < 1) {
            g5r_throw_read_error("inner multiplicity of degree %d not known", degree);
        }
        out.assign(static_cast<std::size_t>(n), inside);
        out.front() = degree + 1;
        out.back() = degree + 1;
        sum = 2 * std::int64_t{degree + 1} + std::int64_t{n - 2} * inside;
    }
    return sum - degree - 1;
}

void g5r_cgm_layout_nurbs_curve_2d_compressed(g5r_CgmRecordCursor& in, g5r_CgmNurbsCurve& out)
{
    out.dimension = 2;
    out.untrimmed = true;
    const std::uint8_t f = in.ReadByte();
    out.rational = Bit(f, 0);
    if (!Bit(f, 2)) in.ReadCompactInt();
    in.SkipDoubles();
    out.degree = in.ReadCompactInt();
    const std::int32_t n = in.ReadCompactInt();
    const std::uint8_t h = in.ReadByte();
    if (Bit(h, 3) && !Bit(h, 2)) in.ReadCompactInt();
    if (out.degree < 1 || out.degree > 64 || n < 2) {
        g5r_throw_read_error("NURBS curve of degree %d with %d knots", out.degree, n);
    }
    in.CheckCount(n, 8, "knots");
    out.knots = in.ReadDoubles(n);
    const std::int64_t points =
        g5r_cgm_layout_compressed_multiplicities(in, h, out.degree, n, out.multiplicities);
    if (points < 1)
        g5r_throw_read_error("NURBS curve of %lld points", static_cast<long long>(points));
    in.CheckCount(points, 16 + (out.rational ? 8 : 0), "control points");
    out.points.resize(static_cast<std::size_t>(points));
    for (g5r_CgmXyz& p : out.points) {
        p.x = in.ReadDouble();
        p.y = in.ReadDouble();
    }
    if (out.rational) out.weights = in.ReadDoubles(points);
    if (Bit(f, 5)) out.trailer[0] = in.ReadCompactInt();
    if (Bit(f, 6)) out.trailer[1] = in.ReadCompactInt();
}

bool g5r_cgm_surface_box(const g5r_CgmReader& reader, std::int32_t key, int depth, double box[4])
{
    return LookUp(reader, key, depth, [&](g5r_CgmRecordCursor& in, const g5r_CgmObject& object) {
        if (object.type == g5r_CgmType::Plane) {
            g5r_CgmPlane plane;
            g5r_cgm_layout_plane(in, plane);
            for (int i = 0; i < 4; ++i) box[i] = plane.box[i];
            return true;
        }
        if (object.type == g5r_CgmType::Cylinder) {
            g5r_CgmCylinder cylinder;
            g5r_cgm_layout_cylinder(in, cylinder);
            box[0] = cylinder.s0;
            box[1] = cylinder.s1;
            box[2] = cylinder.l0;
            box[3] = cylinder.l1;
            return true;
        }
        return false;
    });
}

bool g5r_cgm_curve_range(const g5r_CgmReader& reader, std::int32_t key, int depth, double range[2])
{
    return LookUp(reader, key, depth, [&](g5r_CgmRecordCursor& in, const g5r_CgmObject& object) {
        switch (g5r_CgmType{object.type}) {
            case g5r_CgmType::Line2D: {
                g5r_CgmLine2D line;
                g5r_cgm_layout_line_2d(in, line);
                range[0] = line.t0;
                range[1] = line.t1;
                return true;
            }
            case g5r_CgmType::Circle2D: {
                g5r_CgmConic2D circle;
                g5r_cgm_layout_circle_2d(in, circle);
                range[0] = circle.t0;
                range[1] = circle.t1;
                return true;
            }
            case g5r_CgmType::Hermite2D: {
                g5r_CgmHermite spline;
                g5r_cgm_layout_hermite(in, 2, spline);
                range[0] = spline.t0;
                range[1] = spline.t1;
                return true;
            }
            case g5r_CgmType::Nurbs2D: {
                g5r_CgmNurbsCurve nurbs;
                g5r_cgm_layout_nurbs_curve(in, 2, nurbs);
                range[0] = nurbs.knots.front();
                range[1] = nurbs.knots.back();
                return true;
            }
            case g5r_CgmType::IntCurve:
            case g5r_CgmType::SimCurve:
            case g5r_CgmType::MergedCurve: {
                g5r_CgmCurveOnSurface curve;
                g5r_cgm_layout_curve_on_surface(in, object.ChildCount(), curve);
                range[0] = curve.t0;
                range[1] = curve.t1;
                return std::isfinite(range[0]) && std::isfinite(range[1]);
            }
            default:
                return false;
        }
    });
}

namespace {

// Kind 5 entries of streams up to version 10 count their breaks in a
// plain integer, later ones in a tagged one.
void ReadParameterEntry(g5r_CgmRecordCursor& in, g5r_CgmParameterEntry& entry)
{
    entry.kind = in.ReadShort();
    const int values[] = {0, 3, 5, 7, 0, 5};
    if (entry.kind < 0 || entry.kind > 5) return;
    entry.values = in.ReadDoubles(values[entry.kind]);
    if (entry.kind == 5) {
        const std::int32_t n = in.Context().versionNumber <= 10 ? in.ReadInt() : in.ReadTagged();
        in.CheckCount(n, 16, "parameter breaks");
        entry.breaks = in.ReadDoubles(n);
        entry.targets = in.ReadDoubles(n);
    }
}

// The entry count of the older lists: four bytes holding 0..127 in the
// stream's byte order, or a tagged integer.
std::int32_t OlderEntryCount(g5r_CgmRecordCursor& in)
{
    if (in.Remaining() >= 4) {
        const std::int32_t raw = in.PeekFixedInt();
        if (raw >= 0 && raw <= 127) {
            in.Skip(4);
            return raw;
        }
    }
    return in.ReadTagged();
}

}  // namespace

//  191-193 up to 2010Fall | E (four bytes holding 0..127, else tagged; 1 in
//    every record seen), entries (kind S), t0 R, t1 R, tolerance R, then I
//    (0 in every record seen)
//  191-193 from 2011Spring | L B: bit 0 no tolerance; bit 2 no entries;
//    bit 3 one entry; otherwise the entry count E follows (tagged; in
//    compressed records it is in the next byte instead)
//  compressed: b B = 0x80 | E << 2 | m; m bit 0: t0 absent, bit 1: t1 absent
//    (then the range end of child 0)
//  entries: kind S (2 bytes in 2011Spring, compact after), then kind 1: 3 R,
//    kind 2: 5 R, kind 3: 7 R, kind 5: 5 R, n (tagged; I up to version 10),
//    n breaks R, n targets R; other kinds nothing
//  t0 R, t1 R, tolerance R unless L bit 0
void g5r_cgm_layout_curve_on_surface(g5r_CgmRecordCursor& in, std::uint32_t childCount,
                                     g5r_CgmCurveOnSurface& out)
{
    if (!in.Context().IsR21OrLater()) {
        const std::int32_t count = OlderEntryCount(in);
        in.CheckCount(count, 2, "parameter entries");
        out.entries.resize(static_cast<std::size_t>(count));
        for (g5r_CgmParameterEntry& entry : out.entries) ReadParameterEntry(in, entry);
        out.t0 = in.ReadDouble();
        out.t1 = in.ReadDouble();
        out.hasTolerance = true;
        out.tolerance = in.ReadDouble();
        in.ReadInt();
        return;
    }
    const std::uint8_t lead = in.ReadByte();
    const bool compressed = in.Context().IsCompressed();
    const std::uint8_t b = compressed ? in.ReadByte() : 0;
    std::int32_t count = 1;
    if (Bit(lead, 2)) {
        count = 0;
    } else if (!Bit(lead, 3)) {
        count = compressed ? (b >> 2) & 0x1f : in.ReadTagged();
    }
    in.CheckCount(count, 1, "parameter entries");
    out.entries.resize(static_cast<std::size_t>(count));
    for (g5r_CgmParameterEntry& entry : out.entries) ReadParameterEntry(in, entry);
    double range[2] = {kNaN, kNaN};
    if ((b & 3) != 0 && in.Reader() != nullptr && childCount > 0) {
        g5r_cgm_curve_range(*in.Reader(), ChildKey(in, 0), in.Depth() + 1, range);
    }
    out.t0 = Bit(b, 0) ? range[0] : in.ReadDouble();
    out.t1 = Bit(b, 1) ? range[1] : in.ReadDouble();
    out.hasTolerance = !Bit(lead, 0);
    if (out.hasTolerance) out.tolerance = in.ReadDouble();
}
