// The edge curves of V4 solids as solid-import records: lines, polynomial
// curves, circles and conics, with the curve's ends, against hand-worked
// numbers in two units.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/plugin/catia_v4/cat4_solid_fixture.h"

namespace {

using rivu::test::V4ConicFrame;
using rivu::test::V4ModelBuilder;
using rivu::test::V4Point;

// Builds one curve entity at a time in a model, converts it as the edge of a solid, and checks
// both the record the builder filled and the two curve ends it returned. The fixture's Convert
// does the shared work: it serves the model, runs the builder and returns a copy of the results,
// which the four tests compare with numbers worked out by hand. Each curve is converted at unit 1
// and again at unit 2, so a length that misses the unit, or a direction or weight that wrongly
// takes it, shows up.
constexpr double kPi = 3.14159265358979323846;

// Reads three doubles from `got`, so it also accepts a pointer into a flat vertex array. The
// tolerance is absolute, which is why callers with larger or computed values pass one multiplied
// by the unit.
void ExpectPoint(const double* got, const V4Point& want, double tol = 1e-9)
{
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(got[c], want[c], tol) << "coordinate " << c;
}

V4Point Scaled(const V4Point& p, double unit) { return {p[0] * unit, p[1] * unit, p[2] * unit}; }

class V4BrepGeometryTest : public V4SolidTest {
protected:
    // One curve entity converted as an edge of a solid at this unit.
    struct Converted {
        // What ConvertCurve returned. The circle of radius 0 gives false and yet leaves a typed
        // record, so a test must look at this before it trusts `start` and `end`.
        bool ends = false;
        Cat4CurveEnd start, end;
        sld_geom_struct record;
        std::vector<double> vertices;
        std::vector<double> knots;
        std::vector<std::int32_t> mults;
    };

    Converted Convert(const V4ModelBuilder& model, int entity, double unit)
    {
        // The model has to be served before the conversion, which is given only an entity number
        // and not the model.
        Serve(model);
        CCat4SolidBuilder builder(unit);
        const int record = builder.AddEntry(SLD_EDGE);
        Converted c;
        c.ends = builder.ConvertCurve(entity, record, &c.start, &c.end);
        // Copied whether or not the conversion succeeded, because the radius 0 case inspects the
        // record of a curve without ends.
        c.record = builder.tables().geom[static_cast<size_t>(record)];
        // The record holds bare pointers and the builder is local to this function, so the arrays
        // are copied out while it still exists. Tests should read these vectors, not the pointers
        // inside `record`.
        if (c.record.type == SLD_GEOM_TYPE_BCURVE && c.record.bcurve.vertex != nullptr) {
            const auto& b = c.record.bcurve;
            // The vertices lie flat, `vertex_dim` doubles each: 4 vertices of 3 give 12 doubles
            // for the cubic, while a rational curve has a fourth double, the weight.
            c.vertices.assign(b.vertex, b.vertex + b.n_vertices * b.vertex_dim);
            c.knots.assign(b.knots, b.knots + b.n_knots);
            c.mults.assign(b.knots_mult, b.knots_mult + b.n_knots);
        }
        return c;
    }
};

TEST_F(V4BrepGeometryTest, LineRunsFromItsStartParameterToItsEnd)
{
    for (double unit : {1.0, 2.0}) {
        V4ModelBuilder model;
        // Parameters 0.5 to 2 along (2, 0, 1) from (1, 1, 1).
        const int line = model.line_block(model.master(), 0.5, 2, {2, 0, 1}, {1, 1, 1});
        const Converted c = Convert(model, line, unit);
        ASSERT_TRUE(c.ends);
        EXPECT_EQ(c.record.type, SLD_GEOM_TYPE_LINE);
        ExpectPoint(c.record.line.location, Scaled({2, 1, 1.5}, unit));
        // The axis keeps the model's direction at both units and is not normalised; only the
        // location is scaled. The start tangent below follows the same rule.
        ExpectPoint(c.record.line.axis, {2, 0, 1});
        ExpectPoint(c.start.point, Scaled({2, 1, 1.5}, unit));
        ExpectPoint(c.end.point, Scaled({5, 1, 3}, unit));
        ExpectPoint(c.start.tangent, {2, 0, 1});
    }
}

TEST_F(V4BrepGeometryTest, SingleSegmentCurveTakesThePartBetweenItsParameters)
{
    // x = 1 + 2t, y = t^2, z = t^3, used from 0.25 to 0.75.
    const rivu::test::V4Segment seg{{1, 2, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
    for (double unit : {1.0, 2.0}) {
        V4ModelBuilder model;
        const int curve = rivu::test::v4_curve(model, model.master(),
                                               rivu::test::v4_curve_block({seg}, 1, 0.25, 0.75));
        const Converted c = Convert(model, curve, unit);
        ASSERT_TRUE(c.ends);
        // At t = 0.25: 1 + 0.5 = 1.5, 0.25^2 = 0.0625 and 0.25^3 = 0.015625.
        ExpectPoint(c.start.point, Scaled({1.5, 0.0625, 0.015625}, unit));
        ExpectPoint(c.end.point, Scaled({2.5, 0.5625, 0.421875}, unit));
        // The derivative (2, 2t, 3t^2) at t = 0.25. Unlike a line's tangent, this one takes the
        // unit.
        ExpectPoint(c.start.tangent, Scaled({2, 0.5, 0.1875}, unit));
        ASSERT_EQ(c.record.type, SLD_GEOM_TYPE_BCURVE);
        const auto& b = c.record.bcurve;
        EXPECT_EQ(b.degree, 3);
        EXPECT_EQ(b.n_vertices, 4);
        EXPECT_EQ(b.vertex_dim, 3);
        EXPECT_EQ(b.form, 1);
        EXPECT_EQ(b.is_closed, 0);
        // The Bezier points of the whole segment.
        const std::vector<V4Point> bezier{
            {1, 0, 0}, {5.0 / 3, 0, 0}, {7.0 / 3, 1.0 / 3, 0}, {3, 1, 1}};
        // Stops here on a wrong size, since the loop below indexes up to element 11.
        ASSERT_EQ(c.vertices.size(), 12u);
        // The ends are cut to 0.25 and 0.75 but the record is not: its vertices still span t = 0
        // to 1. The second x is 1 + 2/3 = 5/3, the constant plus a third of the linear
        // coefficient.
        for (size_t i = 0; i < 4; ++i) ExpectPoint(&c.vertices[i * 3], Scaled(bezier[i], unit));
        EXPECT_EQ(c.knots, (std::vector<double>{0, 1}));
        // Each end knot is repeated degree + 1 = 4 times, so the curve starts and ends on its
        // outer vertices.
        EXPECT_EQ(c.mults, (std::vector<std::int32_t>{4, 4}));
    }
}

TEST_F(V4BrepGeometryTest, CircleArcsTurnAboutTheirOwnNormal)
{
    struct Case {
        const char* name;
        V4Point y;
        double radius;
        bool ends;
        V4Point start, end, normal, start_tangent;
    };
    // The start tangent is the derivative over a parameter that runs from 0 to 1 along the arc:
    // radius 2 times the sweep of pi/2 times (-sin 30, cos 30) gives (-pi/2, pi/2 * s3).
    const double s3 = std::sqrt(3.0);
    const Case cases[] = {
        // Normal +z: the view's depth axis; from 30 to 120 degrees.
        {"normal along the view",
         {0, 1, 0},
         2,
         true,
         {1 + s3, 2, 1},
         {0, 1 + s3, 1},
         {0, 0, 1},
         {-kPi / 2, kPi / 2 * s3, 0}},
        // Normal -z: the view is met from behind; in the view the arc starts
        // at -30 degrees and sweeps -90 degrees.
        {"normal against the view",
         {0, -1, 0},
         2,
         true,
         {1 + s3, 0, 1},
         {0, 1 - s3, 1},
         {0, 0, -1},
         {-kPi / 2, -kPi / 2 * s3, 0}},
        {"radius 0", {0, 1, 0}, 0, false, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}},
    };
    for (const Case& k : cases) {
        for (double unit : {1.0, 2.0}) {
            SCOPED_TRACE(std::string(k.name) + (unit == 1 ? ", unit 1" : ", unit 2"));
            host_state().reset();
            V4ModelBuilder model;
            V4ConicFrame frame;
            frame.centre = {1, 1, 1};
            frame.y = k.y;
            const int circle =
                rivu::test::v4_circle(model, model.master(), frame, k.radius, 30, 120);
            const Converted c = Convert(model, circle, unit);
            EXPECT_EQ(c.ends, k.ends);
            EXPECT_EQ(c.record.type, SLD_GEOM_TYPE_CIRCLE);
            if (!k.ends) {
                // Without ends the points in the case table are only fillers, so the loop moves on
                // before comparing them.
                EXPECT_EQ(c.record.circle.radius, 0);
                ExpectPoint(c.record.circle.axis, {0, 0, 0});
                continue;
            }
            ExpectPoint(c.start.point, Scaled(k.start, unit), 1e-9 * unit);
            ExpectPoint(c.end.point, Scaled(k.end, unit), 1e-9 * unit);
            ExpectPoint(c.start.tangent, Scaled(k.start_tangent, unit), 1e-9 * unit);
            ExpectPoint(c.record.circle.location, Scaled({1, 1, 1}, unit));
            ExpectPoint(c.record.circle.axis, k.normal);
            // The reference direction is +x for both normals. Normal cross reference then gives +y
            // or -y, matching the frame's y, so the arc turns the positive way about its own
            // normal.
            ExpectPoint(c.record.circle.ref_direction, {1, 0, 0});
            // Both cases that reach this line have radius 2.
            EXPECT_NEAR(c.record.circle.radius, 2 * unit, 1e-12);
        }
    }
}

TEST_F(V4BrepGeometryTest, ConicsBecomeRationalQuadratics)
{
    V4ConicFrame frame;
    frame.centre = {1, 2, 3};
    // The cosine of 45 degrees, which is the weight of the middle control point of a quarter turn.
    const double w = std::sqrt(0.5);
    struct Case {
        const char* name;
        int type;
        std::vector<double> block;
        int form;
        bool whole;
        V4Point start, end;
        std::vector<double> knots;
        std::vector<std::int32_t> mults;
        // Already multiplied by its weight. For the ellipse the tangents at (5, 2, 3) and (1, 4,
        // 3) meet at (5, 4, 3), hence 5w, 4w, 3w.
        std::vector<double> second_vertex;  // (w.x, w.y, w.z, w)
    };
    const Case cases[] = {
        {"whole ellipse",
         21,
         rivu::test::v4_ellipse_block(frame, 4, 2, 0, 360),
         4,
         true,
         {5, 2, 3},
         {5, 2, 3},
         {0, 1, 2, 3, 4},
         {3, 2, 2, 2, 3},
         {5 * w, 4 * w, 3 * w, w}},
        // A quarter: its range (0, 1) widened by 0.01 cuts the B-spline at
        // 1.01 (its start lies at the B-spline's own).
        {"quarter ellipse",
         21,
         rivu::test::v4_ellipse_block(frame, 4, 2, 0, 90),
         4,
         false,
         {5, 2, 3},
         {1, 4, 3},
         {0, 1, 1.01},
         {3, 2, 3},
         {5 * w, 4 * w, 3 * w, w}},
        // C + t^2 / 4 X + t Y from t = -2 to 2; the middle point is where
        // the end tangents meet.
        {"parabola",
         22,
         rivu::test::v4_parabola_block(frame, 1, -2, 2),
         5,
         false,
         {2, 0, 3},
         {2, 4, 3},
         {0, 1},
         {3, 3},
         {0, 2, 3, 1}},
        {"hyperbola",
         23,
         rivu::test::v4_hyperbola_block(frame, 2, 1, 0, 1),
         6,
         false,
         {3, 2, 3},
         {1 + 2 * std::cosh(1.0), 2 + std::sinh(1.0), 3},
         {0, 1},
         {3, 3},
         // The tangents meet at C + (a cosh m, b sinh m) / cosh(d/2), m the
         // middle parameter and d the span; the weight cosh(d/2).
         {(1 + 2 * std::cosh(0.5) / std::cosh(0.5)) * std::cosh(0.5),
          (2 + std::sinh(0.5) / std::cosh(0.5)) * std::cosh(0.5), 3 * std::cosh(0.5),
          std::cosh(0.5)}},
    };
    for (const Case& k : cases) {
        for (double unit : {1.0, 2.0}) {
            SCOPED_TRACE(std::string(k.name) + (unit == 1 ? ", unit 1" : ", unit 2"));
            V4ModelBuilder model;
            const int conic = rivu::test::v4_conic(model, model.master(), k.type, k.block);
            const Converted c = Convert(model, conic, unit);
            ASSERT_TRUE(c.ends);
            ASSERT_EQ(c.record.type, SLD_GEOM_TYPE_BCURVE);
            const auto& b = c.record.bcurve;
            EXPECT_EQ(b.degree, 2);
            EXPECT_EQ(b.vertex_dim, 4);
            EXPECT_EQ(b.is_rational, 1);
            EXPECT_EQ(b.form, k.form);
            EXPECT_EQ(b.is_periodic, k.whole ? 1 : 0);
            EXPECT_EQ(b.is_closed, k.whole ? 1 : 0);
            int sum = 0;
            for (std::int32_t m : c.mults) sum += m;
            // Vertices = sum of multiplicities - (degree + 1). The whole ellipse has 3 + 2 + 2 + 2
            // + 3 = 12, so 9 vertices; the quarter has 8, so 5.
            EXPECT_EQ(b.n_vertices, sum - 3);
            ASSERT_EQ(c.knots.size(), k.knots.size());
            for (size_t i = 0; i < k.knots.size(); ++i) EXPECT_NEAR(c.knots[i], k.knots[i], 1e-12);
            EXPECT_EQ(c.mults, k.mults);
            ExpectPoint(c.start.point, Scaled(k.start, unit), 1e-9 * unit);
            // For the quarter ellipse this is the arc's own end at 90 degrees, not the point at
            // the widened knot 1.01.
            ExpectPoint(c.end.point, Scaled(k.end, unit), 1e-9 * unit);
            // The second vertex takes elements 4 to 7.
            ASSERT_GE(c.vertices.size(), 8u);
            for (int i = 0; i < 3; ++i)
                EXPECT_NEAR(c.vertices[4 + i], k.second_vertex[i] * unit, 1e-9) << i;
            // The weight has no length in it, so it stays the same at unit 2 while the three
            // coordinates above double.
            EXPECT_NEAR(c.vertices[7], k.second_vertex[3], 1e-12);
        }
    }
}

}  // namespace
