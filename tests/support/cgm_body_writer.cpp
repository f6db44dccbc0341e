#include "tests/support/cgm_body_writer.h"

#include <algorithm>
#include <array>
#include <map>
#include <utility>

namespace rivu_test {

namespace {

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

std::array<double, 3> Corner(int i, double size)
{
    return {(i & 1) * size, ((i >> 1) & 1) * size, ((i >> 2) & 1) * size};
}

// The shell of the faces (all of sense 1), its volume, lump and body, keyed
// as Keys says.
template <class Keys>
void AddSolid(std::vector<CgmRecord>& records, const std::vector<std::int32_t>& faces)
{
    CgmValues shell;
    shell.Tagged(0).Short(3);
    for (std::size_t f = 0; f < faces.size(); ++f) shell.Short(1);
    records.push_back({520, Keys::shell, faces, shell.Take()});
    CgmValues none;
    none.Tagged(0);
    records.push_back({513, Keys::volume, {Keys::shell}, none.Data()});
    records.push_back({525, Keys::lump, {Keys::volume}, none.Data()});
    CgmValues body;
    body.Int(1).Byte(0).Short(0);
    records.push_back({500, Keys::body, {Keys::lump}, body.Take()});
}

}  // namespace

std::vector<std::uint8_t> CgmPlaneData(const double origin[3], const double u[3], const double v[3])
{
    CgmValues out;
    out.Doubles({origin[0], origin[1], origin[2]}).Byte(0);
    out.Doubles({u[0], u[1], u[2], v[0], v[1], v[2]});
    out.Doubles({1.0, 1.0, 0, 0, 0, 0});  // lengths, then four unused values
    return out.Take();
}

std::vector<std::uint8_t> CgmLine2DData(double uo, double vo, double du, double dv, double t0,
                                        double t1)
{
    CgmValues out;
    out.Doubles({uo, vo, du, dv, t0, t1});
    return out.Take();
}

std::vector<std::uint8_t> CgmLineData(const double origin[3], const double direction[3], double t0,
                                      double t1)
{
    CgmValues out;
    out.Doubles({origin[0], origin[1], origin[2], direction[0], direction[1], direction[2]});
    out.Doubles({1.0, t0, t1});
    return out.Take();
}

std::vector<std::uint8_t> CgmCylinderData(const double origin[3], const double u[3],
                                          const double v[3], double radius, double s0, double s1,
                                          double l0, double l1, double uScale)
{
    CgmValues out;
    out.Doubles({origin[0], origin[1], origin[2], u[0], u[1], u[2], v[0], v[1], v[2]});
    out.Doubles({radius, s0, s1, l0, l1, uScale, 1.0, 0.0});
    return out.Take();
}

std::vector<std::uint8_t> CgmCircle2DData(double u, double v, double radius, double t0, double t1)
{
    CgmValues out;
    out.Doubles({u, v}).Int(1).Int(1);
    out.Doubles({radius, t0, t1, 1.0, 0.0});
    return out.Take();
}

std::vector<std::uint8_t> CgmHermite2DData(const std::vector<CgmHermiteNode>& nodes, double t0,
                                           double t1)
{
    CgmValues out;
    const auto n = static_cast<std::int32_t>(nodes.size());
    out.Int(5).CgmDouble(0).Int(n).Int(1);
    for (const CgmHermiteNode& node : nodes) out.Double(node.t);
    for (std::int32_t i = 0; i < n; ++i) out.Int(i + 1);
    out.CgmShort(n).CgmShort(0);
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

std::vector<std::uint8_t> CgmPointOnCurvesData(std::initializer_list<double> parameters)
{
    CgmValues out;
    out.Tagged(static_cast<std::int32_t>(parameters.size()));
    for (double t : parameters) out.Double(t).Int(1);
    return out.Take();
}

std::vector<CgmRecord> CgmArcRecords(double radius, bool lineListed, const double lineRange[2],
                                     const double circleRange[2])
{
    using K = CgmArcKeys;
    constexpr double kQuarter = 1.5707963267948966;
    std::vector<CgmRecord> records;
    for (int i = 0; i < 2; ++i) {
        records.push_back({13, K::point + i, {}, {}});
        CgmValues vertex;
        vertex.Tagged(0);
        records.push_back({510, K::vertex + i, {K::point + i}, vertex.Take()});
    }
    // The arc's ends on the listed fin, along its arc: 0 at (r, 0, 0).
    const std::int32_t listed = lineListed ? K::line : K::circle;
    records.push_back({192, K::curve, {K::line, K::circle}, {}});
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
    records.push_back({201,
                       K::cylinder,
                       {},
                       CgmCylinderData(origin, x, y, radius, 0, radius * kQuarter, 0, 1, 1)});
    records.push_back({200, K::plane, {}, CgmPlaneData(origin, x, y)});
    records.push_back({150, K::line, {}, CgmLine2DData(0, 0, 1, 0, lineRange[0], lineRange[1])});
    records.push_back(
        {151, K::circle, {}, CgmCircle2DData(0, 0, radius, circleRange[0], circleRange[1])});
    const std::int32_t fins[2] = {K::line, K::circle};
    const std::int32_t surfaces[2] = {K::cylinder, K::plane};
    for (int f = 0; f < 2; ++f) {
        CgmValues loop;
        loop.Tagged(0).Byte(1).Byte(1).Byte(0);
        loop.Short(0).Short(f == 0 ? 1 : 0).Short(1);
        records.push_back({521, K::loop + f, {fins[f], K::edge}, loop.Take()});
        records.push_back({512, K::face + f, {surfaces[f], K::loop + f}, {}});
    }
    AddSolid<K>(records, {K::face, K::face + 1});
    return records;
}

std::vector<CgmRecord> CgmCubeRecords(double size)
{
    using K = CgmCubeKeys;
    std::vector<CgmRecord> records;
    for (int i = 0; i < 8; ++i) {
        records.push_back({13, K::point + i, {}, {}});
        CgmValues vertex;
        vertex.Tagged(0);
        records.push_back({510, K::vertex + i, {K::point + i}, vertex.Take()});
    }
    std::map<std::pair<int, int>, int> edgeIndex;
    for (const auto& face : kCubeFaces) {
        for (int k = 0; k < 4; ++k) {
            const int a = face[k], b = face[(k + 1) % 4];
            const std::pair<int, int> key(std::min(a, b), std::max(a, b));
            if (edgeIndex.count(key) != 0) continue;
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
    const double uv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int f = 0; f < 6; ++f) {
        const auto& face = kCubeFaces[f];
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
        loop.Tagged(0).Byte(1).Byte(1).Byte(0);
        for (int k = 0; k < 4; ++k) {
            const int a0 = face[k], b0 = face[(k + 1) % 4];
            const int e = edgeIndex[{std::min(a0, b0), std::max(a0, b0)}];
            const int fin = K::fin + 4 * f + k;
            const double* s = uv[k];
            const double* t = uv[(k + 1) % 4];
            records.push_back(
                {150, fin, {}, CgmLine2DData(s[0], s[1], t[0] - s[0], t[1] - s[1], 0, 1)});
            loopChildren.push_back(fin);
            loopChildren.push_back(K::edge + e);
            loop.Short(0).Short(a0 < b0 ? 1 : 0).Short(1);
        }
        records.push_back({521, K::loop + f, loopChildren, loop.Take()});
        records.push_back({512, K::face + f, {K::plane + f, K::loop + f}, {}});
    }
    AddSolid<K>(records,
                {K::face, K::face + 1, K::face + 2, K::face + 3, K::face + 4, K::face + 5});
    return records;
}

}  // namespace rivu_test
