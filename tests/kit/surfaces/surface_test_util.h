/*
 * Test surfaces are built from flat lists of points and weights that are cut into rows and handed
 * to the NURBS constructor, or from analytic classes that are then trimmed. Two comparisons serve
 * different questions: one checks the stored NURBS data entry by entry, the other samples points
 * and so also works between a surface and its converted form. Both return an assertion result that
 * names the first difference, so they belong inside EXPECT_TRUE or ASSERT_TRUE. Failure messages
 * are gathered in a single static list that is emptied whenever a new collector is made, so a test
 * has to read it before it creates another.
 */
#pragma once
// Helpers shared by the surface tests: small NURBS surfaces with known
// shapes, and a stream round trip through SerializeAny.

#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "kit/base/kit_failure_report.h"
#include "kit/base/kit_stream.h"
#include "kit/curves/kit_line.h"
#include "kit/surfaces/kit_elementary_surfaces.h"
#include "kit/surfaces/kit_nurbssurface.h"
#include "kit/surfaces/kit_plane_surface.h"
#include "kit/surfaces/kit_standard_revolution_surface.h"
#include "kit/surfaces/kit_swept_surfaces.h"
#include "tests/kit/curves/curve_test_util.h"

namespace surface_test {

using curve_test::Near;
using curve_test::Tab;

// Takes ints so that callers can write plain literals, then narrows each one to a byte; a
// multiplicity therefore has to lie in 0 to 255 or it wraps.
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
    // The column count follows from the size, so the list has to be a whole multiple of uCount: 15
    // points with uCount 5 give 3 columns, and point (2, 1) is read from index 7. A remainder
    // would be dropped without notice, and uCount must not be 0.
    const int vCount = static_cast<int>(points.size()) / uCount;
    for (int i = 0; i < uCount; ++i) {
        Kit_tab<Kit_pnt> row;
        for (int j = 0; j < vCount; ++j) row.push_back(points[i * vCount + j]);
        net.push_back(row);
    }
    return net;
}

// Cuts weights in the same U-major order as Net does points. Both must be called with the same
// uCount, or a weight lands on the wrong control point.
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
    // A clamped degree 1 direction needs each end knot twice: 4 knots in total for 2 points plus
    // degree plus 1. The second corner passed is the one at u = 0, v = 1, because V runs fastest
    // in the net. The empty weight table leaves the surface without weights.
    return Kit_NurbsSurface::Create(1, 1, Tab<double>({0, 1}), Tab<double>({0, 1}), Mults({2, 2}),
                                    Mults({2, 2}), Net({p00, p01, p10, p11}, 2), {},
                                    kitClassNurbsSurface);
}

// One eighth of the unit sphere: a rational quarter circle from the equator
// to the pole (U) swept by a rational quarter turn about z (V).
inline Kit_SmartPtr<Kit_NurbsSurface> SphereOctant()
{
    // The middle weight of a quarter circle in rational quadratic form is the cosine of half its
    // angle, cos 45 degrees, which is the square root of 0.5. With any other value the curve would
    // be a conic but not a circle.
    const double h = std::sqrt(0.5);
    // U profile as radius and height: (1, 0), (1, 1), (0, 1). The last radius is 0, so the whole
    // row i = 2 falls on the pole (0, 0, 1) and the surface is degenerate along that edge.
    const double r[3] = {1, 1, 0}, z[3] = {0, 1, 1}, a[3] = {1, h, 1};
    const double cx[3] = {1, 1, 0}, cy[3] = {0, 1, 1}, b[3] = {1, h, 1};
    std::vector<Kit_pnt> points;
    std::vector<double> weights;
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            points.emplace_back(r[i] * cx[j], r[i] * cy[j], z[i]);
            // The weights of a swept arc are the products of the two arcs' weights. The centre
            // point (1, 1, 1) gets h * h = 0.5, and the corners stay at 1.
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
            // The sine makes the heights uneven, so swapped rows and columns show up as a wrong
            // shape.
            points.emplace_back(i, j, std::sin(i + 2.0 * j));
            // The rational weights cycle through 1, 1.25 and 1.5 with i + j; point (1, 1) gets
            // 1.5. They all stay positive, so the denominator cannot reach zero.
            weights.push_back(rational ? 1.0 + 0.25 * ((i + j) % 3) : 1.0);
        }
    }
    // The knot counts must fit the net: 4 + 1 + 4 = 9 is 5 points plus degree 3 plus 1 in U, and 3
    // + 3 = 6 is 3 points plus degree 2 plus 1 in V. The non-rational form passes an empty table,
    // not the row of ones collected above.
    return Kit_NurbsSurface::Create(3, 2, Tab<double>({0, 0.5, 1}), Tab<double>({0, 1}),
                                    Mults({4, 1, 4}), Mults({3, 3}), Net(points, 5),
                                    rational ? Rows(weights, 5) : Kit_tab<Kit_tab<double>>(),
                                    kitClassNurbsSurface);
}

// Same degrees, knots, multiplicities, points and weights (within the
// tolerance), in both directions.
inline ::testing::AssertionResult SameNurbsData(Kit_NurbsSurface& a, Kit_NurbsSurface& b,
                                                double tolerance)
{
    auto fail = [] { return ::testing::AssertionFailure(); };
    if (a.GetUDegree() != b.GetUDegree() || a.GetVDegree() != b.GetVDegree()) {
        return fail() << "degrees differ";
    }
    // The counts are compared before any element, because the loops below index b with the counts
    // of a.
    if (a.GetNumUKnots() != b.GetNumUKnots() || a.GetNumVKnots() != b.GetNumVKnots() ||
        a.GetNumUPoints() != b.GetNumUPoints() || a.GetNumVPoints() != b.GetNumVPoints()) {
        return fail() << "counts differ";
    }
    // The tolerance applies to the knot value only; multiplicities have to agree exactly.
    for (int i = 0; i < a.GetNumUKnots(); ++i) {
        if (std::fabs(a.GetUKnotValue(i) - b.GetUKnotValue(i)) > tolerance ||
            a.GetUMultiplicity(i) != b.GetUMultiplicity(i)) {
            return fail() << "U knot " << i << " differs";
        }
    }
    for (int i = 0; i < a.GetNumVKnots(); ++i) {
        if (std::fabs(a.GetVKnotValue(i) - b.GetVKnotValue(i)) > tolerance ||
            a.GetVMultiplicity(i) != b.GetVMultiplicity(i)) {
            return fail() << "V knot " << i << " differs";
        }
    }
    for (int i = 0; i < a.GetNumUPoints(); ++i) {
        for (int j = 0; j < a.GetNumVPoints(); ++j) {
            if (!a.PointAt(i, j).IsEqual(b.PointAt(i, j), tolerance) ||
                std::fabs(a.GetWeight(i, j) - b.GetWeight(i, j)) > tolerance) {
                return fail() << "control point " << i << ", " << j << " differs";
            }
        }
    }
    // Checked apart from the weights: two surfaces whose weights are all equal can still differ in
    // this flag.
    if (a.IsRational() != b.IsRational()) return fail() << "rational flags differ";
    return ::testing::AssertionSuccess();
}

// Writes source through SerializeAny and reads it back into target.
inline Kit_ErrorStatus AnyRoundTrip(Kit_SmartPtr<Kit_Surface> source,
                                    Kit_SmartPtr<Kit_Surface>& target)
{
    FILE* file = std::tmpfile();
    Kit_Stream writer(file, Kit_Stream::kWrite);
    Kit_ErrorStatus status = Kit_Surface::SerializeAny(writer, source);
    if (status == kitNoError) {
        // The same FILE is written and then read, and C requires a repositioning between the two;
        // it also puts the reader at the first byte. If writing fails, reading is skipped, target
        // is not touched and the write's status is returned.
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
    // Both ends are included, so n counts steps: the default 5 takes 6 x 6 = 36 samples. b is
    // evaluated at parameters from the box of a, so both need the same parametrisation, and the
    // order of the arguments decides which box is used.
    for (int i = 0; i <= n; ++i) {
        for (int j = 0; j <= n; ++j) {
            // The double product comes first, so dividing by n does not truncate. For a range of 0
            // to 10 and n = 5 the samples are 0, 2, 4, 6, 8 and 10.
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

// Trims the surface it is given, not a copy, and returns the same handle so that the call fits
// inside an initializer list.
inline Kit_SmartPtr<Kit_Surface> Trimmed(Kit_SmartPtr<Kit_Surface> s, double u0, double u1,
                                         double v0, double v1)
{
    const double box[4] = {u0, u1, v0, v1};
    s->SetTrimUVBox(box);
    return s;
}

// A profile off the axis z: from (1, 0, -1) to (2, 0, 1), then a bend.
inline Kit_SmartPtr<Kit_Curve> Profile()
{
    // Degree 2 over [0, 2], with 3 + 1 + 3 = 7 knots for 4 points. The curve starts at (1, 0, -1),
    // ends at (2.5, 0, 2) and passes (1.75, 0, 0.5), the midpoint of the two inner points, at the
    // knot 1. No control point has x below 1, which keeps the curve off the z axis.
    return Kit_SmartPtr<Kit_Curve>(curve_test::Nurbs(
        2, {0, 1, 2}, {3, 1, 3}, {{1, 0, -1}, {2, 0, 0}, {1.5, 0, 1}, {2.5, 0, 2}}));
}

// The name points to a string literal and is not owned; it tells which surface failed when a test
// loops over the list.
struct NamedSurface {
    const char* name;
    Kit_SmartPtr<Kit_Surface> surface;
};

// One trimmed surface of every class that has a NURBS form, with frames
// away from the world axes.
inline std::vector<NamedSurface> AllSurfaces()
{
    // The frames are moved by this origin, while their axes keep the world directions.
    const Kit_pnt o(1, 2, 3);
    const Kit_vec z(0, 0, 1), x(1, 0, 0), zero(0, 0, 0);
    const double pi = 3.141592653589793;
    // Every call builds new surfaces, so a test may trim or rescale one without affecting the next
    // caller. The NURBS and ruled entries are used as they are built; the extrusion has to be
    // trimmed, since it has no NURBS form over its unbounded V domain.
    return {
        {"NURBS", Wavy(true)},
        {"plane", Trimmed(Kit_PlaneSurface::Create(o, z, {2, 0, 0}, {0, 1, 0}), -1, 2, 0, 3)},
        {"cylinder", Trimmed(Kit_CylindricalSurface::Create(o, z, x, 2, zero), 0, 2 * pi, -1, 4)},
        {"cone", Trimmed(Kit_ConicalSurface::Create(o, z, x, 2, 0.3, zero), 0, pi, 0, 3)},
        {"sphere", Trimmed(Kit_SphericalSurface::Create(o, z, x, 3, zero), 0, 1.5, -1, 1.2)},
        {"torus", Trimmed(Kit_ToroidalSurface::Create(o, z, x, 5, 1, zero), 0, 2 * pi, 0, 2 * pi)},
        {"revolution",
         Trimmed(Kit_RevolutionSurface::Create(Profile(), o, z, x, zero), 0.5, 4, 0, 2)},
        {"standard revolution",
         Trimmed(Kit_StandardRevolutionSurface::Create(Profile(), o, z, x, zero), 0, 2, 0, 3)},
        {"extrusion",
         Trimmed(Kit_LinearExtrusionSurface::Create(
                     Kit_SmartPtr<Kit_Curve>(curve_test::QuarterCircle()), {0, 0.5, 2}),
                 0, 1, -1, 2)},
        {"ruled", Kit_RuledSurface::Create(Kit_Line::create(Kit_pnt(0, 0, 0), Kit_pnt(4, 0, 0)),
                                           Kit_SmartPtr<Kit_Curve>(curve_test::Cubic()))},
    };
}

// What the kit's layers report (kit_report_failure) while it lives; the
// sink installed before comes back after.
class FailureReports {
public:
    // The sink is swapped in the initializer, which yields the one to restore. Clearing the list
    // then drops what an earlier instance collected.
    FailureReports() : previous_(kit_set_failure_sink(&Keep)) { Lines().clear(); }
    // Nested instances have to end in reverse order of creation, as scoped objects do, or an
    // outdated sink would be put back.
    ~FailureReports() { kit_set_failure_sink(previous_); }
    // Static because Keep runs without an instance; the lines therefore outlive the object that
    // collected them.
    static std::vector<std::string>& Lines()
    {
        static std::vector<std::string> lines;
        return lines;
    }

private:
    static void Keep(std::string_view source, std::string message)
    {
        // Joins the two parts into one line, such as "conversion: degree raise of a curve ...",
        // which is the form tests compare against.
        Lines().push_back(std::string(source) + ": " + message);
    }
    Kit_FailureSink previous_;
};

}  // namespace surface_test
