/*
 * Makes CGM body records for tests from plain geometry. One group of functions writes the data
 * bytes of a single curve, surface or point record; the other assembles record lists for whole
 * bodies and uses the first group for much of its geometry. A record holds a type number, its key,
 * the keys of its children and its data, so the topology is expressed entirely through keys. The
 * order of the calls on CgmValues is the byte layout itself, which means that moving or dropping
 * one shifts whatever follows. Spline and point data come in an older form and a 2011 form with
 * different integer encodings.
 */
#include "tests/support/cgm_body_writer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <utility>

namespace rivu_test {

namespace {

constexpr double kCgmPi = 3.14159265358979323846;

// Corners by bits: x = bit 0, y = bit 1, z = bit 2; faces counter-clockwise
// seen from outside.
constexpr std::array<std::array<int, 4>, 6> kCubeFaces = {{
    {0, 2, 3, 1},
    {0, 1, 5, 4},
    {1, 3, 7, 5},
    {3, 2, 6, 7},
    {2, 0, 4, 6},
    {4, 5, 7, 6},
}};

// The closed shell of the faces firstFace.. (count of them), its volume,
// lump and body, keyed shell, shell + 1, + 2 and + 3.
void AppendSolid(std::vector<CgmRecord>& records, std::int32_t firstFace, int count,
                 std::int32_t shellKey)
{
    CgmValues shell;
    shell.Tagged(0).Short(3);
    std::vector<std::int32_t> faces;
    // The data gets one short for each child face, so the two lists have to grow together.
    for (int f = 0; f < count; ++f) {
        shell.Short(1);
        faces.push_back(firstFace + f);
    }
    records.push_back({520, shellKey, faces, shell.Take()});
    // These bytes go into both the volume and the lump record, so they are read with Data(), while
    // values used once are handed over with Take().
    CgmValues none;
    none.Tagged(0);
    records.push_back({513, shellKey + 1, {shellKey}, none.Data()});
    records.push_back({525, shellKey + 2, {shellKey + 1}, none.Data()});
    CgmValues body;
    body.Int(1).Byte(0).Short(0);
    records.push_back({500, shellKey + 3, {shellKey + 2}, body.Take()});
}

// count vertices from vertex on, each with its point (13, no data) from point on.
void AppendVertices(std::vector<CgmRecord>& records, std::int32_t point, std::int32_t vertex,
                    int count)
{
    // Vertex i names point i by key. Points and vertices each occupy count consecutive keys, so
    // the two starting keys must lie at least count apart.
    for (int i = 0; i < count; ++i) {
        records.push_back({13, point + i, {}, {}});
        CgmValues data;
        data.Tagged(0);
        records.push_back({510, vertex + i, {point + i}, data.Take()});
    }
}

// The same bit numbering as in kCubeFaces, scaled: corner 5 is binary 101, so with size 2 it lies
// at (2, 0, 2).
std::array<double, 3> Corner(int i, double size)
{
    return {(i & 1) * size, ((i >> 1) & 1) * size, ((i >> 2) & 1) * size};
}

// A spline's head up to its nodes as written before 2011Spring: form, a
// skipped value, the node count, the span base, the nodes, one integer each.
void OldSplineHead(CgmValues& out, std::int32_t form, std::int32_t base,
                   const std::vector<double>& nodes)
{
    const auto n = static_cast<std::int32_t>(nodes.size());
    out.Int(form).CgmDouble(0).Int(n).Int(base);
    for (double t : nodes) out.Double(t);
    // The integers count up from 1 whatever the base is: three nodes are followed by 1, 2, 3.
    for (std::int32_t i = 0; i < n; ++i) out.Int(i + 1);
}

// The same from 2011Spring: form, node count, H 04, the nodes, a byte 01.
void SplineHead2011(CgmValues& out, std::int32_t form, const std::vector<double>& nodes,
                    std::int32_t spanBase = -1)
{
    out.Int32(form).Int32(static_cast<std::int32_t>(nodes.size()));
    // A negative span base, the default, is written as the single byte 04. A given one is written
    // as 00 and its 32-bit value, which makes the head four bytes longer and moves the nodes by as
    // much.
    if (spanBase < 0) {
        out.Byte(0x04);
    } else {
        out.Byte(0x00).Int32(spanBase);
    }
    for (double t : nodes) out.Double(t);
    out.Byte(1);
}

// Lets Hermite and ruled nodes share the spline heads, which take bare parameter lists. The node
// type needs nothing but a member t.
template <class Node>
std::vector<double> NodeParameters(const std::vector<Node>& nodes)
{
    std::vector<double> out;
    for (const Node& node : nodes) out.push_back(node.t);
    return out;
}

}  // namespace

// The directions go out as passed, without normalising, and the two lengths after them stay 1.
std::vector<std::uint8_t> CgmPlaneData(const double origin[3], const double u[3], const double v[3])
{
    CgmValues out;
    out.Doubles({origin[0], origin[1], origin[2]}).Byte(0);
    out.Doubles({u[0], u[1], u[2], v[0], v[1], v[2]});
    out.Doubles({1.0, 1.0, 0, 0, 0, 0});  // lengths, then four unused values
    return out.Take();
}

// Uses the four keys from body to body + 3, which must be free in the caller's list. The lump
// names the face directly, with no volume or shell between them, and the face has a surface but no
// loop, so nothing bounds it.
std::vector<CgmRecord> CgmPlaneBodyRecords(std::int32_t body, const double origin[3],
                                           const double u[3], const double v[3])
{
    return {{200, body + 1, {}, CgmPlaneData(origin, u, v)},
            {512, body + 2, {body + 1}, {}},
            {525, body + 3, {body + 2}, {}},
            {500, body, {body + 3}, {}}};
}

// Start point, direction and range. The direction is not normalised, so its length sets the speed:
// the cylinder's bottom fin has direction (2 pi, 0) and covers the whole turn while t goes from 0
// to 1.
std::vector<std::uint8_t> CgmLine2DData(double uo, double vo, double du, double dv, double t0,
                                        double t1)
{
    CgmValues out;
    out.Doubles({uo, vo, du, dv, t0, t1});
    return out.Take();
}

// Unlike the 2D line, this record has a fixed 1.0 between the direction and the range; without it
// the range would be read from the wrong place.
std::vector<std::uint8_t> CgmLineData(const double origin[3], const double direction[3], double t0,
                                      double t1)
{
    CgmValues out;
    out.Doubles({origin[0], origin[1], origin[2], direction[0], direction[1], direction[2]});
    out.Doubles({1.0, t0, t1});
    return out.Take();
}

// The bounds s0 and s1 are measured along the arc and divided by uScale, so angle = s * uScale /
// radius. With uScale 1 a quarter turn ends at radius * pi / 2, as in CgmArcRecords; with uScale
// equal to the radius it would end at pi / 2.
std::vector<std::uint8_t> CgmCylinderData(const double origin[3], const double u[3],
                                          const double v[3], double radius, double s0, double s1,
                                          double l0, double l1, double uScale)
{
    CgmValues out;
    out.Doubles({origin[0], origin[1], origin[2], u[0], u[1], u[2], v[0], v[1], v[2]});
    out.Doubles({radius, s0, s1, l0, l1, uScale, 1.0, 0.0});
    return out.Take();
}

// The scale after the range is fixed at 1, so t0 and t1 are arc lengths: a whole turn of radius 3
// ends at 6 pi, about 18.85. The one-argument overload further down uses angles instead.
std::vector<std::uint8_t> CgmCircle2DData(double u, double v, double radius, double t0, double t1)
{
    CgmValues out;
    out.Doubles({u, v}).Int(1).Int(1);
    out.Doubles({radius, t0, t1, 1.0, 0.0});
    return out.Take();
}

std::vector<std::uint8_t> CgmHermite2DData(const std::vector<CgmHermiteNode>& nodes, double t0,
                                           double t1, std::int32_t spanBase)
{
    CgmValues out;
    const auto n = static_cast<std::int32_t>(nodes.size());
    OldSplineHead(out, 5, spanBase, NodeParameters(nodes));
    out.CgmShort(n).CgmShort(0);
    // Values are grouped by field, not by node: two nodes give u0 u1, v0 v1, du0 du1, dv0 dv1. The
    // second derivatives follow in the same manner after a separating short. The pointers to
    // members set the field order.
    for (double CgmHermiteNode::*field :
         {&CgmHermiteNode::u, &CgmHermiteNode::v, &CgmHermiteNode::du, &CgmHermiteNode::dv}) {
        for (const CgmHermiteNode& node : nodes) out.Double(node.*field);
    }
    out.CgmShort(1);
    for (double CgmHermiteNode::*field : {&CgmHermiteNode::ddu, &CgmHermiteNode::ddv}) {
        for (const CgmHermiteNode& node : nodes) out.Double(node.*field);
    }
    out.Double(t0).Double(t1);
    return out.Take();
}

std::vector<std::uint8_t> CgmHermite2DData2011(const std::vector<CgmHermiteNode>& nodes, double t0,
                                               double t1, std::int32_t spanBase)
{
    CgmValues out;
    const auto n = static_cast<std::int32_t>(nodes.size());
    SplineHead2011(out, 5, NodeParameters(nodes), spanBase);
    // The span base goes out twice, in the head as 32 bits and here as a short. The negative
    // default becomes 0 here, while the head shows it by its marker byte.
    out.Short(static_cast<std::uint16_t>(n))
        .Short(static_cast<std::uint16_t>(spanBase < 0 ? 0 : spanBase));
    for (double CgmHermiteNode::*field :
         {&CgmHermiteNode::u, &CgmHermiteNode::v, &CgmHermiteNode::du, &CgmHermiteNode::dv}) {
        for (const CgmHermiteNode& node : nodes) out.Double(node.*field);
    }
    out.Short(1);
    for (double CgmHermiteNode::*field : {&CgmHermiteNode::ddu, &CgmHermiteNode::ddv}) {
        for (const CgmHermiteNode& node : nodes) out.Double(node.*field);
    }
    out.Double(t0).Double(t1).Short(0xfffe);
    return out.Take();
}

// Writes a 2D or 3D curve, chosen by curve.dimension. Empty weights mean a non-rational curve;
// otherwise there should be one weight for each point, since they are written as a separate run
// after all the points.
std::vector<std::uint8_t> CgmNurbsCurveData2011(const CgmNurbsCurve2011& curve)
{
    CgmValues out;
    const std::uint16_t rational = curve.weights.empty() ? 0 : 1;
    // The rational flag changes place with the dimension: ahead of the degree in 2D, after the
    // knots and their closing byte in 3D. Exactly one of the two conditions may hold, or the flag
    // is missing or doubled.
    if (curve.dimension == 2) out.Short(rational);
    out.Int32(curve.degree).Int32(static_cast<std::int32_t>(curve.knots.size())).Byte(0x04);
    for (const double knot : curve.knots) out.Double(knot);
    out.Byte(1);
    if (curve.dimension == 3) out.Short(rational);
    for (const std::array<double, 3>& p : curve.points) {
        out.Double(p[0]).Double(p[1]);
        // Points are stored with three coordinates in either case; a 2D curve leaves out the
        // third.
        if (curve.dimension == 3) out.Double(p[2]);
    }
    for (const double w : curve.weights) out.Double(w);
    out.Short(static_cast<std::uint16_t>(curve.k1)).Short(static_cast<std::uint16_t>(curve.k2));
    out.Doubles({curve.d1, curve.d2, 0, 0});
    out.Byte(0).Short(0xfffe);  // no trailer, the end short
    return out.Take();
}

// The older Hermite layout with another head: the byte 08 and a node index stand where
// OldSplineHead puts the span base, and no integers follow the nodes. All node parameters are
// still written, the one at zeroNode included. The closing -2 is 0xfffe as 16 bits, the value that
// also ends the 2011 form.
std::vector<std::uint8_t> CgmHermite2DDataZeroNode(const std::vector<CgmHermiteNode>& nodes,
                                                   double t0, double t1, std::int32_t zeroNode)
{
    CgmValues out(true, true);
    const auto n = static_cast<std::int32_t>(nodes.size());
    out.Int(5).Int(n).Byte(0x08).Int(zeroNode);
    for (const CgmHermiteNode& node : nodes) out.Double(node.t);
    out.CgmShort(n).CgmShort(0);
    for (double CgmHermiteNode::*field :
         {&CgmHermiteNode::u, &CgmHermiteNode::v, &CgmHermiteNode::du, &CgmHermiteNode::dv}) {
        for (const CgmHermiteNode& node : nodes) out.Double(node.*field);
    }
    out.CgmShort(1);
    for (double CgmHermiteNode::*field : {&CgmHermiteNode::ddu, &CgmHermiteNode::ddv}) {
        for (const CgmHermiteNode& node : nodes) out.Double(node.*field);
    }
    out.Double(t0).Double(t1).CgmShort(-2);
    return out.Take();
}

// Writes the node count twice, once for the surface and again inside the spline head. The flag r21
// changes the encoding of the count and head; the node values and the tail are the same in both
// forms. At least one node is required, because the range is taken from the first and last node.
std::vector<std::uint8_t> CgmRuledSurfaceData(const std::vector<CgmRuledNode>& nodes, double w,
                                              double z, bool r21)
{
    CgmValues out;
    const auto n = static_cast<std::int32_t>(nodes.size());
    if (r21) {
        out.Int32(n);
        SplineHead2011(out, 5, NodeParameters(nodes));
    } else {
        out.Int(n);
        OldSplineHead(out, 5, 1, NodeParameters(nodes));
    }
    // Grouped by node: two nodes give p1 and p2 of the first, then p1 and p2 of the second. All
    // points come before any derivative.
    for (const CgmRuledNode& node : nodes) {
        for (const double* p : {node.p1, node.p2}) out.Doubles({p[0], p[1], p[2]});
    }
    for (const CgmRuledNode& node : nodes) {
        for (const double* d : {node.d1, node.d2}) out.Doubles({d[0], d[1], d[2]});
    }
    // Six zeros for each node, the room of two more xyz vectors, so two nodes take 12 doubles.
    for (std::int32_t i = 0; i < n * 6; ++i) out.Double(0);
    out.Doubles({nodes.front().t, nodes.back().t, w, z, w, z});
    return out.Take();
}

// The range comes from t0 and t1, not from the nodes as in CgmRuledSurfaceData, so a caller can
// give one that differs from the node span.
std::vector<std::uint8_t> CgmFilletSurfaceData(const std::vector<CgmFilletNode>& nodes, double t0,
                                               double t1, double radius)
{
    CgmValues out;
    const auto n = static_cast<std::int32_t>(nodes.size());
    out.Int(n);
    for (int i = 0; i < 5; ++i) out.Int(0);
    for (const CgmFilletNode& node : nodes) out.Double(node.t);
    for (std::int32_t i = 0; i < n; ++i) out.Int(0);
    // The p rows of all nodes come before the first d row. A row is the node's xyz triples closed
    // by one 0, so the padding belongs to the row and not to the triple.
    for (const auto field : {&CgmFilletNode::p, &CgmFilletNode::d}) {
        for (const CgmFilletNode& node : nodes) {
            for (const double* xyz : node.*field) out.Doubles({xyz[0], xyz[1], xyz[2]});
            out.Double(0);
        }
    }
    for (std::int32_t i = 0; i < n * 10; ++i) out.Double(0);
    out.Doubles({t0, t1, 0, 0, radius}).Int(0).Doubles({0, 0}).CgmShort(0);
    return out.Take();
}

// Only limit varies. The zeros hold the places of the other fields, and their mix of shorts and
// doubles matters as much as their number.
std::vector<std::uint8_t> CgmFilletCarrierData(double limit)
{
    CgmValues out;
    out.CgmShort(0).CgmShort(0).Double(limit).CgmShort(0).CgmShort(0).Double(0);
    out.CgmShort(0).CgmShort(0);
    return out.Take();
}

// The caller supplies k and two blocks of twelve values; the rest is fixed. The 12 in the
// parameter types is not enforced by the language, so a shorter array would be read past its end.
std::vector<std::uint8_t> CgmBentSurfaceData(double k, const double first[12],
                                             const double second[12])
{
    CgmValues out;
    out.Doubles({0, 0, 0, 0}).Int(0).Int(0).Int(0).Int(0);
    out.Double(0).CgmShort(0).Int(0).Double(k).Double(0).CgmShort(0);
    for (int i = 0; i < 12; ++i) out.Double(first[i]);
    out.CgmShort(0);
    for (int i = 0; i < 12; ++i) out.Double(second[i]);
    return out.Take();
}

// The short for unitKind goes ahead of the triple it belongs to, with a tagged 0 between them.
// Three unit values and five coefficients are read from the arrays regardless of the kind.
std::vector<std::uint8_t> CgmEquationPCurveData(double t0, double t1, std::int16_t unitKind,
                                                const double unit[3], const double coefficients[5])
{
    CgmValues out;
    out.Doubles({t0, t1, 0, 0}).CgmShort(unitKind).Tagged(0);
    out.Doubles({unit[0], unit[1], unit[2]}).CgmShort(7);
    for (int i = 0; i < 5; ++i) out.Double(coefficients[i]);
    return out.Take();
}

std::vector<std::uint8_t> CgmPlaneConicData(bool parabola, const double centre[2],
                                            const double first[2], const double second[2], double p,
                                            double q, double t0, double t1)
{
    CgmValues out;
    out.Doubles({centre[0], centre[1], first[0], first[1], second[0], second[1], p});
    // A parabola has one shape value, so q is ignored and the record is one double shorter. The
    // range therefore starts one place earlier than for the other conics.
    if (!parabola) out.Double(q);
    out.Doubles({t0, t1});
    return out.Take();
}

// The links run from body to free vertex record to vertex to point to k.where. The point has no
// data of its own, so the caller has to add the record that k.where names; it is not among the
// four returned.
std::vector<CgmRecord> CgmFreeVertexBodyRecords(const CgmFreeVertexKeys& k)
{
    CgmValues vertex, free, body;
    vertex.Tagged(0);
    free.Tagged(0);
    body.Int(1).Byte(0).Short(0);
    return {
        {13, k.point, {k.where}, {}},
        {510, k.vertex, {k.point}, vertex.Take()},
        {524, k.free, {k.vertex}, free.Take()},
        {500, k.body, {k.free}, body.Take()},
    };
}

std::vector<std::uint8_t> CgmRuledSurface240Data(const std::vector<CgmRuledNode>& nodes, double w,
                                                 double z)
{
    CgmValues out;
    OldSplineHead(out, 0, 0, NodeParameters(nodes));
    out.Int(0).CgmShort(0);
    // Grouped by field and coordinate, unlike CgmRuledSurfaceData: two nodes give both x values of
    // p1, both y, both z, then the same for p2, d1 and d2.
    for (const auto field :
         {&CgmRuledNode::p1, &CgmRuledNode::p2, &CgmRuledNode::d1, &CgmRuledNode::d2}) {
        for (int c = 0; c < 3; ++c) {
            for (const CgmRuledNode& node : nodes) out.Double((node.*field)[c]);
        }
    }
    out.CgmDouble(0).CgmDouble(0).Doubles({0, 0, w, z});
    return out.Take();
}

// Pairs of a parameter and its 32-bit span, with no count in front, so the number of pairs shows
// only in the data length.
std::vector<std::uint8_t> CgmPointOnCurvesData2011(
    std::initializer_list<std::pair<double, std::int32_t>> parameters)
{
    CgmValues out;
    for (const auto& [t, span] : parameters) out.Double(t).Int32(span);
    return out.Take();
}

// The older form starts with the count and puts a fixed 1 where the 2011 form has the caller's
// span. The callers here pass one parameter for each curve among the record's children.
std::vector<std::uint8_t> CgmPointOnCurvesData(std::initializer_list<double> parameters)
{
    CgmValues out;
    out.Tagged(static_cast<std::int32_t>(parameters.size()));
    for (double t : parameters) out.Double(t).Int(1);
    return out.Take();
}

// Builds two faces that share one quarter-arc edge of the given radius about the z axis, in the
// plane z = 0. The first face lies on a cylinder or torus, where the arc is a straight line in
// parameter space; the second lies on the plane, where it is a circle, a Hermite spline or a
// NURBS. The ranges and circleScale let a caller make the two descriptions differ.
std::vector<CgmRecord> CgmArcRecords(double radius, bool lineListed, const double lineRange[2],
                                     const double circleRange[2], double circleScale, CgmArcFin fin,
                                     CgmArcSide side)
{
    using K = CgmArcKeys;
    constexpr double kQuarter = 1.5707963267948966;
    std::vector<CgmRecord> records;
    AppendVertices(records, K::point, K::vertex, 2);
    // The arc's ends on the listed fin, along its arc: 0 at (r, 0, 0).
    const std::int32_t listed = lineListed ? K::line : K::circle;
    // The curve record has no data; it lists the two fins, so the shape of the edge is known
    // through their surfaces.
    records.push_back({192, K::curve, {K::line, K::circle}, {}});
    // The curve and the listed fin get the same parameter, an arc length: for radius 2 the ends
    // are at 0 and pi.
    for (int i = 0; i < 2; ++i) {
        records.push_back({14,
                           K::ends + i,
                           {K::curve, listed},
                           CgmPointOnCurvesData({i * radius * kQuarter, i * radius * kQuarter})});
    }
    CgmValues sense;
    sense.Byte(1).Byte(0);
    records.push_back(
        {511, K::edge, {K::curve, K::vertex, K::vertex + 1, K::ends, K::ends + 1}, sense.Take()});
    const double origin[3] = {0, 0, 0}, x[3] = {1, 0, 0}, y[3] = {0, 1, 0};
    // The torus: the arc at profile angle b, the stream's u along it (the
    // turn times r), its v the profile angle times the minor radius.
    const double minor = 2, b = kQuarter * 2 / 3, up = side == CgmArcSide::torus ? 1 : -1;
    if (side == CgmArcSide::cylinder) {
        records.push_back({201,
                           K::cylinder,
                           {},
                           CgmCylinderData(origin, x, y, radius, 0, radius * kQuarter, 0, 1, 1)});
    } else {
        // Places the torus so that its circle at profile angle b = pi / 3 is the arc. With minor
        // radius 2, major is radius - 1 and the centre lies 1.732 below or above the plane; adding
        // minor * cos(b) = 1 gives the radius, and the height cancels to 0. The radius must exceed
        // 1 to keep the major radius positive.
        const double centre = -up * minor * std::sin(b), major = radius - minor * std::cos(b);
        CgmValues torus;
        torus.Doubles({0, 0, centre, 1, 0, 0, 0, 1, 0, 0, 0, up});  // origin, first, second, third
        torus.Doubles({major, minor, 0, 0});                        // radii, two unused
        torus.Doubles({0, kQuarter, b - 1, b + 1, b - 1, b + 1});   // turn, profile (twice)
        torus.Doubles({radius, minor, 0});  // u and v per radian, one unused
        records.push_back({204, K::cylinder, {}, torus.Take()});
    }
    records.push_back({200, K::plane, {}, CgmPlaneData(origin, x, y)});
    // On the torus the line runs at constant v = 2 * pi / 3, about 2.094, in the stream's units;
    // on the cylinder at height 0.
    const double lineV = side == CgmArcSide::cylinder ? 0 : b * minor;
    records.push_back(
        {150, K::line, {}, CgmLine2DData(0, lineV, 1, 0, lineRange[0], lineRange[1])});
    // Scales the plane's fin alone: radius 10 and scale 1.01 give a circle of 10.1, while the fin
    // on the other surface stays at 10.
    const double rc = radius * circleScale;
    if (fin == CgmArcFin::hermite) {
        // t along the arc: u = rc cos(t / radius), v = rc sin(t / radius).
        std::vector<CgmHermiteNode> nodes;
        // 64 spans cover the whole turn, and the 65th node repeats the first position at t = 2 pi
        // radius. The nodes do not depend on circleRange, which just selects a part.
        const int n = 64;
        for (int i = 0; i <= n; ++i) {
            const double t = 4 * kQuarter * radius * i / n, a = t / radius;
            // By the chain rule, a first derivative by t carries the factor rc / radius and a
            // second derivative is divided by radius once more.
            const double c = std::cos(a), s = std::sin(a), k = rc / radius;
            nodes.push_back({t, rc * c, rc * s, -k * s, k * c, -k * c / radius, -k * s / radius});
        }
        records.push_back(
            {160, K::circle, {}, CgmHermite2DData(nodes, circleRange[0], circleRange[1])});
    } else if (fin == CgmArcFin::nurbs) {
        // Quarter arcs of weights 1, 1/sqrt 2, 1; spans of a quarter's arc
        // length; its range counted from the first knot (span 1).
        const double q = radius * kQuarter, h = std::sqrt(0.5);
        CgmValues nurbs;
        nurbs.Short(1).Int32(2).CgmDouble(0).Int32(5).Int32(0);
        nurbs.Doubles({0, q, 2 * q, 3 * q, 4 * q});
        // Multiplicities of the five knots. Their sum, 12, equals the 9 points plus degree 2 plus
        // 1, which a NURBS of this degree needs.
        for (const std::int32_t m : {3, 2, 2, 2, 3}) nurbs.Int32(m);
        const double corners[9][2] = {{1, 0},   {1, 1},  {0, 1},  {-1, 1}, {-1, 0},
                                      {-1, -1}, {0, -1}, {1, -1}, {1, 0}};
        for (const auto& c : corners) nurbs.Double(rc * c[0]).Double(rc * c[1]);
        // Odd points are the corners of the square around the circle and take the weight
        // sqrt(0.5); even points lie on the circle and take 1.
        for (int i = 0; i < 9; ++i) nurbs.Double(i % 2 == 0 ? 1 : h);
        nurbs.Short(1).Short(1).Doubles({circleRange[0], circleRange[1], 0, 0}).Byte(0);
        records.push_back({170, K::circle, {}, nurbs.Take()});
    } else {
        records.push_back(
            {151, K::circle, {}, CgmCircle2DData(0, 0, rc, circleRange[0], circleRange[1])});
    }
    const std::int32_t fins[2] = {K::line, K::circle};
    const std::int32_t surfaces[2] = {K::cylinder, K::plane};
    for (int f = 0; f < 2; ++f) {
        CgmValues loop;
        loop.Tagged(0).CgmShort(1).CgmShort(1).CgmShort(-1);
        // The faces use the shared edge in opposite senses, 1 on the curved side and 0 on the
        // plane, as neighbours in a consistently oriented shell do.
        loop.Short(0).Short(f == 0 ? 1 : 0).Short(1);
        records.push_back({521, K::loop + f, {fins[f], K::edge}, loop.Take()});
        records.push_back({512, K::face + f, {surfaces[f], K::loop + f}, {}});
    }
    AppendSolid(records, K::face, 2, K::shell);
    return records;
}

// Builds a disc whose boundary circle is split into two half-turn edges at A and B. Both edges
// refer to one curve record and both loop entries to one fin, so the end records alone tell which
// half belongs to which edge. The listing varies those end records, while the geometry stays the
// same.
std::vector<CgmRecord> CgmSplitDiscRecords(double radius, CgmSplitListing listing)
{
    using K = CgmSplitDiscKeys;
    constexpr double kPi = 3.141592653589793;
    std::vector<CgmRecord> records;
    AppendVertices(records, K::point, K::vertex, 2);
    // 30: A at 0, 31: B at pi r, 32: A at 2 pi r; 33, 34 list the line only.
    const double at[3] = {0, kPi * radius, 2 * kPi * radius};
    for (int i = 0; i < 3; ++i)
        records.push_back({14, K::ends + i, {K::circle}, CgmPointOnCurvesData({at[i]})});
    for (int i = 3; i < 5; ++i)
        records.push_back({14, K::ends + i, {K::other}, CgmPointOnCurvesData({0.5})});
    // By default the edges cover 0 to pi r and pi r to 2 pi r. With seamAsStart the second edge
    // ends at the record for parameter 0, the same place in space but the other end of the range.
    // With oneEndEach the closing end of each edge lists the other line, so it has no parameter on
    // the circle.
    std::int32_t firstEnds[2] = {K::ends, K::ends + 1}, secondEnds[2] = {K::ends + 1, K::ends + 2};
    if (listing == CgmSplitListing::seamAsStart) secondEnds[1] = K::ends;
    if (listing == CgmSplitListing::oneEndEach) {
        firstEnds[1] = K::ends + 3;
        secondEnds[1] = K::ends + 4;
    }
    records.push_back({192, K::curve, {K::circle}, {}});
    CgmValues sense;
    sense.Byte(1).Byte(0);
    // Both edges use these bytes, so they are taken out once into a constant and copied.
    const std::vector<std::uint8_t> senseData = sense.Take();
    records.push_back({511,
                       K::first,
                       {K::curve, K::vertex, K::vertex + 1, firstEnds[0], firstEnds[1]},
                       senseData});
    records.push_back({511,
                       K::second,
                       {K::curve, K::vertex + 1, K::vertex, secondEnds[0], secondEnds[1]},
                       senseData});
    const double origin[3] = {0, 0, 0}, x[3] = {1, 0, 0}, y[3] = {0, 1, 0};
    records.push_back({200, K::plane, {}, CgmPlaneData(origin, x, y)});
    records.push_back({151, K::circle, {}, CgmCircle2DData(0, 0, radius, 0, 2 * kPi * radius)});
    records.push_back({150, K::other, {}, CgmLine2DData(0, 0, 1, 0, 0, 1)});
    CgmValues loop;
    loop.Tagged(0).CgmShort(1).CgmShort(1).CgmShort(-1);
    for (int k = 0; k < 2; ++k) loop.Short(0).Short(1).Short(1);
    records.push_back({521, K::loop, {K::circle, K::first, K::circle, K::second}, loop.Take()});
    records.push_back({512, K::face, {K::plane, K::loop}, {}});
    AppendSolid(records, K::face, 1, K::shell);
    return records;
}

// Works in two passes over the face table. The first creates an edge the first time a corner pair
// turns up, which gives 12; the second writes plane, fins, loop and face and looks those edges up
// again by the same sorted key.
std::vector<CgmRecord> CgmCubeRecords(double size)
{
    using K = CgmCubeKeys;
    std::vector<CgmRecord> records;
    AppendVertices(records, K::point, K::vertex, 8);
    std::map<std::pair<int, int>, int> edgeIndex;
    for (const auto& face : kCubeFaces) {
        for (int k = 0; k < 4; ++k) {
            const int a = face[k], b = face[(k + 1) % 4];
            const std::pair<int, int> key(std::min(a, b), std::max(a, b));
            if (edgeIndex.count(key) != 0) continue;
            // The size before insertion is the next free number. The bottom face yields edges 0 to
            // 3; the y = 0 face finds its edge (0, 1) as number 3 and adds 4 to 6.
            const int e = static_cast<int>(edgeIndex.size());
            edgeIndex[key] = e;
            const std::array<double, 3> p = Corner(key.first, size), q = Corner(key.second, size);
            const double d[3] = {q[0] - p[0], q[1] - p[1], q[2] - p[2]};
            records.push_back({100, K::line + e, {}, CgmLineData(p.data(), d, 0, 1)});
            CgmValues sense;
            sense.Byte(1).Byte(0);
            records.push_back({511,
                               K::edge + e,
                               {K::line + e, K::vertex + key.first, K::vertex + key.second},
                               sense.Take()});
        }
    }
    // Parameter pairs for a face's four corners in loop order, so fin k goes from row k to the
    // next and the last returns to (0, 0).
    const double uv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int f = 0; f < 6; ++f) {
        const auto& face = kCubeFaces[f];
        // Corner 0 is the origin, u points to corner 1 and v to corner 3. Since the corners run
        // counter-clockwise from outside, u x v points out of the cube: on the bottom, y x x is
        // -z.
        const std::array<double, 3> o = Corner(face[0], size), a = Corner(face[1], size),
                                    c = Corner(face[3], size);
        const double u[3] = {a[0] - o[0], a[1] - o[1], a[2] - o[2]};
        const double v[3] = {c[0] - o[0], c[1] - o[1], c[2] - o[2]};
        // The plane's lengths are 1: its directions carry the size.
        CgmValues plane;
        plane.Doubles({o[0], o[1], o[2]}).Byte(0);
        plane.Doubles({u[0], u[1], u[2], v[0], v[1], v[2]});
        plane.Doubles({size, size, 0, 0, 0, 0});
        records.push_back({200, K::plane + f, {}, plane.Take()});
        std::vector<std::int32_t> loopChildren;
        CgmValues loop;
        loop.Tagged(0).CgmShort(1).CgmShort(1).CgmShort(-1);
        for (int k = 0; k < 4; ++k) {
            const int a0 = face[k], b0 = face[(k + 1) % 4];
            const int e = edgeIndex[{std::min(a0, b0), std::max(a0, b0)}];
            // Each face has its own four fins, 24 in all, although the 12 edges are shared. Fin 2
            // of face 3 gets key K::fin + 14.
            const int fin = K::fin + 4 * f + k;
            const double* s = uv[k];
            const double* t = uv[(k + 1) % 4];
            records.push_back(
                {150, fin, {}, CgmLine2DData(s[0], s[1], t[0] - s[0], t[1] - s[1], 0, 1)});
            loopChildren.push_back(fin);
            loopChildren.push_back(K::edge + e);
            // The line of an edge runs from its lower to its higher corner, so the middle short is
            // 1 when the loop goes that way and 0 in the neighbouring face.
            loop.Short(0).Short(a0 < b0 ? 1 : 0).Short(1);
        }
        records.push_back({521, K::loop + f, loopChildren, loop.Take()});
        records.push_back({512, K::face + f, {K::plane + f, K::loop + f}, {}});
    }
    AppendSolid(records, K::face, 6, K::shell);
    return records;
}

namespace {

// A circle of the xy frame about the centre (record 101, before R21).
std::vector<std::uint8_t> CgmCircleData(double z, double radius)
{
    // The parameter runs along the arc (angle = t / r): a whole turn ends
    // at 2 pi r.
    CgmValues out;
    // Centre, two axes and radius, then the range and a scale of 1. For radius 3 the turn ends at
    // about 18.85.
    out.Doubles({0, 0, z, 1, 0, 0, 0, 1, 0, radius, 0, 2 * kCgmPi * radius, 1, 0});
    return out.Take();
}

// A full circle in a surface's parameter plane (record 151, before R21).
// The parameter runs along the arc times the scale (angle = t * scale / r):
// a scale of r makes it the angle.
std::vector<std::uint8_t> CgmCircle2DData(double radius)
{
    // The radius also fills the scale field and cancels out: with radius 5, t = 1 means 1 * 5 / 5
    // = 1 radian. The range is therefore 0 to 2 pi for any radius.
    CgmValues out;
    out.Doubles({0, 0}).Int(0).Int(0).Doubles({radius, 0, 2 * kCgmPi, radius, 0});
    return out.Take();
}

// One loop record: a fin and its edge per entry, each with its sense.
CgmRecord Loop(std::int32_t key, const std::vector<std::pair<std::int32_t, std::int32_t>>& fins,
               const std::vector<int>& senses)
{
    // The children alternate fin and edge, and each pair adds three shorts to the data. Both lists
    // are indexed by i, so senses needs at least as many entries as fins.
    CgmRecord record{521, key, {}, {}};
    CgmValues data;
    data.Tagged(0).CgmShort(1).CgmShort(1).CgmShort(-1);
    for (std::size_t i = 0; i < fins.size(); ++i) {
        record.children.push_back(fins[i].first);
        record.children.push_back(fins[i].second);
        data.Short(0).Short(static_cast<std::uint16_t>(senses[i])).Short(1);
    }
    record.data = data.Take();
    return record;
}

}  // namespace

// Makes a closed solid from a side face and two discs, with three edges and two vertices. Edge 0
// is the bottom circle, edge 1 the top circle and edge 2 the seam at (radius, 0); the face, loop
// and surface offsets are 0 for the side, 1 for the bottom and 2 for the top.
std::vector<CgmRecord> CgmCylinderRecords(double radius, double height)
{
    using K = CgmCylinderKeys;
    const double turn = 2 * kCgmPi;
    std::vector<CgmRecord> records;
    AppendVertices(records, K::point, K::vertex, 2);
    // Edges: the two circles start and end at the seam's vertices.
    records.push_back({101, K::curve, {}, CgmCircleData(0, radius)});
    records.push_back({101, K::curve + 1, {}, CgmCircleData(height, radius)});
    const double seamOrigin[3] = {radius, 0, 0}, seamDirection[3] = {0, 0, height};
    records.push_back({100, K::curve + 2, {}, CgmLineData(seamOrigin, seamDirection, 0, 1)});
    const std::int32_t ends[3][2] = {
        {K::vertex, K::vertex}, {K::vertex + 1, K::vertex + 1}, {K::vertex, K::vertex + 1}};
    for (int e = 0; e < 3; ++e) {
        CgmValues sense;
        sense.Byte(1).Byte(0);
        records.push_back({511, K::edge + e, {K::curve + e, ends[e][0], ends[e][1]}, sense.Take()});
    }
    // The side: u is the angle (u runs along the arc times its scale, and
    // the scale is the radius), v the height; its loop runs round the
    // bottom, up the seam, back round the top and down the seam.
    CgmValues cylinder;
    cylinder.Doubles({0, 0, 0, 1, 0, 0, 0, 1, 0, radius, 0, turn, 0, height, radius, 1, 0});
    records.push_back({201, K::surface, {}, cylinder.Take()});
    // The four fins trace the rectangle (0, 0), (turn, 0), (turn, height), (0, height) and back.
    // The seam needs two of them, at u = turn and u = 0, because one line in space has two images
    // in the parameter plane.
    records.push_back({150, K::fin, {}, CgmLine2DData(0, 0, turn, 0, 0, 1)});
    records.push_back({150, K::fin + 1, {}, CgmLine2DData(turn, 0, 0, height, 0, 1)});
    records.push_back({150, K::fin + 2, {}, CgmLine2DData(turn, height, -turn, 0, 0, 1)});
    records.push_back({150, K::fin + 3, {}, CgmLine2DData(0, height, 0, -height, 0, 1)});
    // The seam edge occurs twice, going up with sense 1 and coming down with sense 0. The top
    // circle has sense 0 because its fin runs towards smaller u.
    records.push_back(Loop(K::loop,
                           {{K::fin, K::edge},
                            {K::fin + 1, K::edge + 2},
                            {K::fin + 2, K::edge + 1},
                            {K::fin + 3, K::edge + 2}},
                           {1, 1, 0, 0}));
    records.push_back({512, K::face, {K::surface, K::loop}, {}});
    // The discs: the bottom one faces down (its plane's u is y, v is x),
    // so its circle runs against the bottom edge.
    const double o0[3] = {0, 0, 0}, oh[3] = {0, 0, height};
    const double x[3] = {1, 0, 0}, y[3] = {0, 1, 0};
    records.push_back({200, K::surface + 1, {}, CgmPlaneData(o0, y, x)});
    records.push_back({200, K::surface + 2, {}, CgmPlaneData(oh, x, y)});
    for (int d = 0; d < 2; ++d) {
        records.push_back({151, K::fin + 4 + d, {}, CgmCircle2DData(radius)});
        // The sense is d itself: 0 for the bottom disc and 1 for the top. The side face uses these
        // circles with 1 and 0, so each edge is used once in either direction.
        records.push_back(Loop(K::loop + 1 + d, {{K::fin + 4 + d, K::edge + d}}, {d}));
        records.push_back({512, K::face + 1 + d, {K::surface + 1 + d, K::loop + 1 + d}, {}});
    }
    AppendSolid(records, K::face, 3, K::shell);
    return records;
}

}  // namespace rivu_test
