#pragma once
// Helpers shared by the surface tests: small NURBS surfaces with known
// shapes, and a stream round trip through SerializeAny.

#include <cmath>
#include <cstdio>
#include <vector>

#include "kit/base/kit_stream.h"
#include "kit/surfaces/kit_nurbssurface.h"
#include "tests/kit/curves/curve_test_util.h"

namespace surface_test {

using curve_test::Near;
using curve_test::Tab;

inline Kit_tab<std::uint8_t> Mults(std::initializer_list<int> values)
{
    Kit_tab<std::uint8_t> out;
    for (int v : values) out.push_back(static_cast<std::uint8_t>(v));
    return out;
}

// Net of rows from points in U-major order.
inline Kit_tab<Kit_tab<Kit_pnt>> Net(const std::vector<Kit_pnt>& points, int uCount)
{
    Kit_tab<Kit_tab<Kit_pnt>> net;
    const int vCount = static_cast<int>(points.size()) / uCount;
    for (int i = 0; i < uCount; ++i) {
        Kit_tab<Kit_pnt> row;
        for (int j = 0; j < vCount; ++j) row.push_back(points[i * vCount + j]);
        net.push_back(row);
    }
    return net;
}

inline Kit_tab<Kit_tab<double>> Rows(const std::vector<double>& values, int uCount)
{
    Kit_tab<Kit_tab<double>> rows;
    const int vCount = static_cast<int>(values.size()) / uCount;
    for (int i = 0; i < uCount; ++i) {
        Kit_tab<double> row;
        for (int j = 0; j < vCount; ++j) row.push_back(values[i * vCount + j]);
        rows.push_back(row);
    }
    return rows;
}

// Degrees 1 x 1 over [0, 1]^2 with corners P00, P01, P10, P11.
inline Kit_SmartPtr<Kit_NurbsSurface> Bilinear(const Kit_pnt& p00, const Kit_pnt& p01,
                                               const Kit_pnt& p10, const Kit_pnt& p11)
{
    return Kit_NurbsSurface::Create(1, 1, Tab<double>({0, 1}), Tab<double>({0, 1}), Mults({2, 2}),
                                    Mults({2, 2}), Net({p00, p01, p10, p11}, 2), {},
                                    kitClassNurbsSurface);
}

// One eighth of the unit sphere: a rational quarter circle from the equator
// to the pole (U) swept by a rational quarter turn about z (V).
inline Kit_SmartPtr<Kit_NurbsSurface> SphereOctant()
{
    const double h = std::sqrt(0.5);
    const double r[3] = {1, 1, 0}, z[3] = {0, 1, 1}, a[3] = {1, h, 1};
    const double cx[3] = {1, 1, 0}, cy[3] = {0, 1, 1}, b[3] = {1, h, 1};
    std::vector<Kit_pnt> points;
    std::vector<double> weights;
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            points.emplace_back(r[i] * cx[j], r[i] * cy[j], z[i]);
            weights.push_back(a[i] * b[j]);
        }
    }
    return Kit_NurbsSurface::Create(2, 2, Tab<double>({0, 1}), Tab<double>({0, 1}), Mults({3, 3}),
                                    Mults({3, 3}), Net(points, 3), Rows(weights, 3),
                                    kitClassNurbsSurface);
}

// A clamped bicubic in U (knots 0, 0.5, 1) by quadratic in V (knots 0, 1)
// with an uneven net.
inline Kit_SmartPtr<Kit_NurbsSurface> Wavy(bool rational)
{
    std::vector<Kit_pnt> points;
    std::vector<double> weights;
    for (int i = 0; i < 5; ++i) {
        for (int j = 0; j < 3; ++j) {
            points.emplace_back(i, j, std::sin(i + 2.0 * j));
            weights.push_back(rational ? 1.0 + 0.25 * ((i + j) % 3) : 1.0);
        }
    }
    return Kit_NurbsSurface::Create(3, 2, Tab<double>({0, 0.5, 1}), Tab<double>({0, 1}),
                                    Mults({4, 1, 4}), Mults({3, 3}), Net(points, 5),
                                    rational ? Rows(weights, 5) : Kit_tab<Kit_tab<double>>(),
                                    kitClassNurbsSurface);
}

// Writes source through SerializeAny and reads it back into target.
inline Kit_ErrorStatus AnyRoundTrip(Kit_SmartPtr<Kit_Surface> source,
                                    Kit_SmartPtr<Kit_Surface>& target)
{
    FILE* file = std::tmpfile();
    Kit_Stream writer(file, Kit_Stream::kWrite);
    Kit_ErrorStatus status = Kit_Surface::SerializeAny(writer, source);
    if (status == kitNoError) {
        std::rewind(file);
        Kit_Stream reader(file, Kit_Stream::kRead);
        status = Kit_Surface::SerializeAny(reader, target);
    }
    std::fclose(file);
    return status;
}

// Evaluates both surfaces on an n x n grid of the first one's trimming box.
inline ::testing::AssertionResult SameOnGrid(Kit_Surface& a, Kit_Surface& b, double tolerance,
                                             int n = 5)
{
    double box[4];
    a.GetTrimUVBox(box);
    for (int i = 0; i <= n; ++i) {
        for (int j = 0; j <= n; ++j) {
            const double u = box[0] + (box[1] - box[0]) * i / n;
            const double v = box[2] + (box[3] - box[2]) * j / n;
            Kit_pnt pa, pb;
            if (a.EvaluatePoint(u, v, pa) != kitNoError ||
                b.EvaluatePoint(u, v, pb) != kitNoError) {
                return ::testing::AssertionFailure() << "no point at " << u << ", " << v;
            }
            if (!pa.IsEqual(pb, tolerance)) {
                return ::testing::AssertionFailure()
                       << "at " << u << ", " << v << ": " << Near(pa, pb, tolerance).message();
            }
        }
    }
    return ::testing::AssertionSuccess();
}

}  // namespace surface_test
