// Point geometries and derived curves on the record road: points on curves
// evaluated at their span-local parameters, points on planes placed in
// space, points on a missing surface refused, offsets and transformed
// curves, and the dispatcher's limits against cycles.
#include "kit/cgm/g5r_cgm_record_points.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "kit/cgm/g5r_cgm_state.h"
#include "kit/records/st_constructors.h"
#include "kit/records/st_curve_eval.h"
#include "tests/kit/cgm/record_test_samples.h"
#include "tests/support/cgm_stream_writer.h"

namespace {

using rivu_test::CgmRecord;
using rivu_test::CgmValues;

using Curve = rivu_test::RecordCurve;

std::vector<std::uint8_t> Data(CgmValues& v) { return v.Take(); }

class CgmRecordPointsTest : public ::testing::Test {
protected:
    void SetUp() override { g5r_cgm_state().reset(); }
    void TearDown() override { g5r_cgm_state().reset(); }
};

TEST_F(CgmRecordPointsTest, PointGeometriesByType)
{
    CgmValues cartesian, onLine, onCircle, onPlane, orphan, line, circle, plane;
    CgmValues onLineAndSpline, onSecondLine, secondLine;
    cartesian.Doubles({1, 2, 3});
    onLine.Double(2).Int(1);
    onCircle.Tagged(1).Double(std::numbers::pi).Int(1);
    onPlane.Doubles({2, 3});
    orphan.Doubles({2, 3});
    line.Doubles({1, 0, 0, 0, 1, 0, 1, 0, 4});
    onLineAndSpline.Tagged(2).Double(2).Int(1).Double(0).Int(1);
    onSecondLine.Tagged(1).Double(2).Int(1);
    secondLine.Doubles({5, 0, 0, 0, 0, 1, 1, 0, 4});
    circle.Doubles({0, 0, 0, 1, 0, 0, 0, 1, 0, 2, 0, 2, 1, 0});
    // The plane x = 10, u along y, v along z.
    plane.Doubles({10, 0, 0}).Byte(0).Doubles({0, 1, 0, 0, 0, 1, 20, 30, 0, 0, 0, 0});
    auto stream = rivu_test::ReadCgmObjects({
        {13, 1, {2}, {}},
        {10, 2, {}, Data(cartesian)},
        {13, 3, {4}, {}},
        {11, 4, {20}, Data(onLine)},
        {13, 5, {6}, {}},
        {14, 6, {21}, Data(onCircle)},
        {13, 7, {8}, {}},
        {12, 8, {22}, Data(onPlane)},
        {13, 9, {10}, {}},
        {12, 10, {}, Data(orphan)},
        {13, 11, {12}, {}},
        {11, 12, {}, {}},
        {13, 13, {20}, {}},
        // One geometry per set of curves through the point; the one listing
        // a spline in a parameter plane is placed through that approximation.
        {13, 15, {16, 17}, {}},
        {14, 16, {20, 23}, Data(onLineAndSpline)},
        {14, 17, {24}, Data(onSecondLine)},
        {13, 18, {16}, {}},
        {13, 19, {16, 12}, {}},
        {160, 23, {}, {}},
        {100, 24, {}, Data(secondLine)},
        {100, 20, {}, Data(line)},
        {101, 21, {}, Data(circle)},
        {200, 22, {}, Data(plane)},
    });
    struct Case {
        const char* name;
        std::int32_t key;
        int result;
        double x, y, z;
    };
    const Case cases[] = {
        {"cartesian", 1, 0, 1, 2, 3},
        {"on a line", 3, 0, 1, 2, 0},
        {"on a circle at a length", 5, 0, 0, 2, 0},
        {"on a plane", 7, 0, 10, 2, 3},
        {"on no surface", 9, 1, -7, -7, -7},
        {"on a curve cut short", 11, 1, -7, -7, -7},
        {"geometry of another type", 13, 1, -7, -7, -7},
        {"not a point", 2, 1, -7, -7, -7},
        {"past a geometry over a spline", 15, 0, 5, 0, 2},
        {"every geometry over a spline", 18, 0, 1, 2, 0},
        {"the exact geometry cut short", 19, 0, 1, 2, 0},
    };
    for (const Case& c : cases) {
        St_coords p;
        p.x = p.y = p.z = -7;
        EXPECT_EQ(g5r_cgm_read_point_geometry(*stream.reader, c.key, &p), c.result) << c.name;
        EXPECT_NEAR(p.x, c.x, 1e-9) << c.name;
        EXPECT_NEAR(p.y, c.y, 1e-9) << c.name;
        EXPECT_NEAR(p.z, c.z, 1e-9) << c.name;
    }
}

// A derived curve of the mode over the line (0, 0, 0)-(1, 0, 0).
std::vector<std::uint8_t> Derived(std::int32_t mode, const std::vector<double>& values)
{
    CgmValues v;
    v.Doubles({0, 0}).Int(mode);
    for (const double value : values) v.Double(value);
    return v.Take();
}

TEST_F(CgmRecordPointsTest, NurbsSpaceCurveOpensToTheRangeWanted)
{
    // The quadratic over knots 0..2 trimmed at 1.5..2.25, or at the knot 1
    // (and 2.25). Wanted ends beyond the trims become absolute limits; one
    // just short of a trim on a knot keeps the trim.
    struct Case {
        const char* name;
        double d1;
        double wanted0, wanted1;
        double start, end;
    };
    const Case cases[] = {
        {"start opened", 0.5, 0.5, 1e50, 0.5, 2},
        {"inside the trims", 0.5, 1.7, 1.8, 1.5, 2},
        {"end opened to the last knot", 0.5, 1.7, 2.5, 1.5, 2},
        {"trim on a knot kept", 0, 0.995, 1.8, 1, 2},
    };
    auto stream = rivu_test::ReadCgmObjects({{130, 4, {}, rivu_test::CgmNurbsCurveData(0.5, 0)},
                                             {130, 5, {}, rivu_test::CgmNurbsCurveData(0, 0)}});
    for (const Case& c : cases) {
        Curve curve;
        double box[4] = {c.wanted0, c.wanted1, -1e50, 1e50};
        g5r_CgmCurveLimits limits;
        limits.start = limits.end = 1e50;
        ASSERT_EQ(g5r_cgm_read_geometry_object(*stream.reader, c.d1 == 0 ? 5 : 4, curve.reference,
                                               box, &limits, nullptr, nullptr, 0),
                  0)
            << c.name;
        ASSERT_NE(curve.Trimmed(), nullptr) << c.name;
        EXPECT_NEAR(curve.Trimmed()->trim1[0].parameter(), c.start, 1e-12) << c.name;
        EXPECT_NEAR(curve.Trimmed()->trim2[0].parameter(), c.end, 1e-12) << c.name;
    }
}

TEST_F(CgmRecordPointsTest, DerivedCurvesOffsetOrPlaceTheirBasis)
{
    CgmValues line;
    line.Doubles({0, 0, 0, 1, 0, 0, 1, 0, 1});
    const std::vector<double> rightHanded = {0, 1, 0, -1, 0, 0, 0, 0, 1};
    const std::vector<double> leftHanded = {0, 1, 0, 1, 0, 0, 0, 0, 1};
    std::vector<double> transformed = rightHanded;
    transformed.insert(transformed.end(), {5, 0, 0});
    auto frame = [](const std::vector<double>& axes, double dz) {
        std::vector<double> v = {2, 0, 0, dz, 0, 0, 0};
        v.insert(v.end(), axes.begin(), axes.end());
        v.insert(v.end(), {0, 0});
        return v;
    };
    auto stream = rivu_test::ReadCgmObjects({
        {100, 20, {}, Data(line)},
        {110, 1, {20}, Derived(3, transformed)},
        {110, 2, {20}, Derived(1, {1.5, 0, 0, 1})},
        {110, 3, {20}, Derived(2, frame(rightHanded, 1))},
        {110, 4, {20}, Derived(2, frame(leftHanded, 1))},
        {110, 5, {20}, Derived(2, frame(rightHanded, 0))},
        {110, 6, {20}, Derived(7, {})},
        {110, 7, {8}, Derived(1, {1.5, 0, 0, 1})},
        {110, 8, {7}, Derived(1, {1.5, 0, 0, 1})},
    });
    double box[4] = {-1e50, 1e50, -1e50, 1e50};
    Curve placed;
    ASSERT_EQ(g5r_cgm_read_geometry_object(*stream.reader, 1, placed.reference, box, nullptr,
                                           nullptr, nullptr, 0),
              0);
    ASSERT_EQ(placed.reference->kind, 100);
    St_coords start, end;
    st_curve_start_point(placed.reference, &start);
    st_curve_end_point(placed.reference, &end);
    EXPECT_NEAR(start.x, 5, 1e-12);
    EXPECT_NEAR(end.x, 5, 1e-12);
    EXPECT_NEAR(end.y, 1, 1e-12);

    struct Case {
        std::int32_t key;
        int result;
        double distance, dz;
    };
    const Case cases[] = {
        {2, 0, 1.5, 1},  // offset by a vector
        {3, 0, 2, 1},    // in a right-handed frame
        {4, 0, 2, -1},   // in a left-handed frame: the direction turns
        {5, 1, 0, 0},    // no stored direction
        {6, 1, 0, 0},    // unknown mode
        {7, 1, 0, 0},    // derived curves over each other
    };
    for (const Case& c : cases) {
        Curve curve;
        EXPECT_EQ(g5r_cgm_read_geometry_object(*stream.reader, c.key, curve.reference, box, nullptr,
                                               nullptr, nullptr, 0),
                  c.result)
            << c.key;
        if (c.result != 0) {
            EXPECT_EQ(curve.reference->item, nullptr) << c.key;
            continue;
        }
        ASSERT_EQ(curve.reference->kind, 181);
        const auto* offset = static_cast<const St_offset_curve*>(curve.reference->item);
        EXPECT_EQ(offset->distance, c.distance) << c.key;
        EXPECT_EQ(offset->ref_direction->z, c.dz) << c.key;
        EXPECT_EQ(offset->basis_curve->kind, 100);
    }
}

}  // namespace

namespace {

// The point of a point object (13) on a surface of the given type at the
// stored (u, v).
void ExpectPointOnSurface(CgmValues& uv, std::int32_t type, CgmValues& surface, const double at[3])
{
    auto stream = rivu_test::ReadCgmObjects(
        {{13, 1, {2}, {}}, {12, 2, {3}, Data(uv)}, {type, 3, {}, Data(surface)}});
    St_coords p;
    ASSERT_EQ(g5r_cgm_read_point_geometry(*stream.reader, 1, &p), 0);
    EXPECT_NEAR(p.x, at[0], 1e-6);
    EXPECT_NEAR(p.y, at[1], 1e-6);
    EXPECT_NEAR(p.z, at[2], 1e-6);
}

TEST_F(CgmRecordPointsTest, PointOnATorusLandsWhereItsProfileTurnsTowardsTheAxis)
{
    // The torus about z of radii 5 and 1, longitude scale 5, profile scale
    // c; the point stores its longitude times 5 and its profile angle times
    // c. The profile turns from the reference direction towards the axis,
    // and the stored profile lengths are divided by c. A profile stored
    // from pi / 2 to 5 pi / 2 runs past a whole turn: a point there lies
    // where the same angle less a turn does.
    const double pi = std::numbers::pi;
    struct Case {
        double c, longitude, profile;
        double at[3];
        double b0 = 0, b1 = std::numbers::pi / 2;
    };
    const double r = 5 + std::cos(pi / 4), h = std::sin(pi / 4);
    const Case cases[] = {
        {1, 0, 0, {6, 0, 0}},
        {1, pi / 2, pi / 4, {0, r, h}},
        {2, pi / 2, pi / 4, {0, r, h}},
        {2, 0, pi / 2, {5, 0, 1}},
        {1, pi / 2, 2 * pi + pi / 4, {0, r, h}, pi / 2, 5 * pi / 2},
        {2, pi / 2, 2 * pi + pi / 4, {0, r, h}, pi / 2, 5 * pi / 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "c " << c.c << " longitude " << c.longitude << " profile " << c.profile);
        CgmValues torus, uv;
        torus.Doubles({0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 5, 1, 0, 2 * pi, 0, 2 * pi});
        torus.Doubles({c.b0, c.b1, 0, 2 * pi, 5, c.c, 0});
        uv.Doubles({5 * c.longitude, c.c * c.profile});
        ExpectPointOnSurface(uv, 204, torus, c.at);
    }
}

TEST_F(CgmRecordPointsTest, PointOnASphereTakesItsAnglesOverItsScale)
{
    // The sphere about z of radius 2 and scale k: the point stores its
    // longitude and latitude times k (with k = 2 the latitude went to the
    // surface at twice its angle).
    const double pi = std::numbers::pi;
    struct Case {
        double k, longitude, latitude;
        double at[3];
    };
    const double s = std::sqrt(2.0);
    const Case cases[] = {
        {1, 0, 0, {2, 0, 0}},
        {1, pi / 2, pi / 4, {0, s, s}},
        {2, pi / 2, pi / 4, {0, s, s}},
        {2, pi, -pi / 4, {-s, 0, -s}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "k " << c.k << " longitude " << c.longitude << " latitude " << c.latitude);
        CgmValues sphere, uv;
        sphere.Doubles({0, 0, 0, 2, 0, 0, 0, 2, 0, 0, 0, 2, 2});
        sphere.Doubles({0, 2 * pi, -pi / 2, pi / 2, c.k, 0});
        uv.Doubles({c.k * c.longitude, c.k * c.latitude});
        ExpectPointOnSurface(uv, 203, sphere, c.at);
    }
}

}  // namespace
