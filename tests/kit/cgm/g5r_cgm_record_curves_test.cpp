// Curve records from synthetic CGM objects: lines, conics with their trims,
// NURBS curves with knot-relative trims, Hermite splines in power form.
#include "kit/cgm/g5r_cgm_record_curves.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "kit/cgm/g5r_cgm_state.h"
#include "kit/records/st_constructors.h"
#include "kit/records/st_curve_eval.h"
#include "kit/records/st_kind_table.h"
#include "tests/kit/cgm/record_test_samples.h"
#include "tests/support/cgm_compressed_writer.h"
#include "tests/support/cgm_stream_writer.h"

namespace {

using rivu_test::CgmLayout;
using rivu_test::CgmRecord;
using rivu_test::CgmValues;

// A curve reference released at the end of the test.
struct Curve {
    // The entity starts empty and a successful read fills in its kind and item; a refused one is
    // expected to leave item null, which the failure tests check.
    St_curve_entity* reference = st_make<St_curve_entity>();
    ~Curve() { st_free_curve_entity(reference); }
    // The kind has to be tested before the cast because item is untyped: a bare line or a NURBS
    // curve (126) yields null here, and such results are read through reference directly.
    St_trimmed_curve* Trimmed() const
    {
        return reference->kind == 130 ? static_cast<St_trimmed_curve*>(reference->item) : nullptr;
    }
};

// Each record is given as type, key, the keys it refers to, and its data bytes. The key is what
// the tests later pass to the read functions.
rivu_test::CgmTestStream R19Stream(std::vector<CgmRecord> records)
{
    return rivu_test::ReadCgmObjects(records);
}

// Takes the records by value so that each can be moved into the writer. Layout and release string
// are set explicitly here because the field layout of some curves depends on them, as the circle
// in the parameter plane shows.
rivu_test::CgmTestStream R21Stream(std::vector<CgmRecord> records)
{
    rivu_test::CgmStreamWriter writer(CgmLayout::Fall2010, "2011Spring@3ds.com");
    writer.Flags(0x77b5);
    for (CgmRecord& record : records) writer.Add(std::move(record));
    return rivu_test::ReadCgmStream(writer);
}

class CgmRecordCurvesTest : public ::testing::Test {
protected:
    // The CGM state is shared by the whole process, so it is reset on both sides of a test:
    // nothing is inherited from an earlier test and nothing is left for the next.
    void SetUp() override { g5r_cgm_state().reset(); }
    void TearDown() override { g5r_cgm_state().reset(); }
};

TEST_F(CgmRecordCurvesTest, CircleTrimsAreStoredLengthsOverTheRadius)
{
    CgmValues v;
    // Centre (1, 2, 3), two axis directions, radius 2, then the trims as arc lengths 1 and 3.
    // Divided by the radius they become the angles 1 / 2 = 0.5 and 3 / 2 = 1.5.
    v.Doubles({1, 2, 3, 1, 0, 0, 0, 1, 0, 2, 1, 3, 1, 0});
    auto stream = R19Stream({{101, 4, {}, v.Take()}});
    Curve curve;
    double range[2] = {};
    ASSERT_EQ(g5r_cgm_read_space_curve(*stream.reader, 4, curve.reference, range), 0);
    St_trimmed_curve* trimmed = curve.Trimmed();
    // Stops the test before the trims are dereferenced if the circle did not come back as a
    // trimmed curve.
    ASSERT_NE(trimmed, nullptr);
    EXPECT_EQ(trimmed->basis_curve->kind, 111);
    EXPECT_DOUBLE_EQ(trimmed->trim1[0].parameter(), 0.5);
    EXPECT_DOUBLE_EQ(trimmed->trim2[0].parameter(), 1.5);
    // The trim points lie on the circle of radius 2 about (1, 2, 3).
    const St_coords* p = trimmed->trim1[1].point();
    ASSERT_NE(p, nullptr);
    EXPECT_NEAR(p->x, 1 + 2 * std::cos(0.5), 1e-12);
    EXPECT_NEAR(p->y, 2 + 2 * std::sin(0.5), 1e-12);
    EXPECT_NEAR(p->z, 3, 1e-12);
}

TEST_F(CgmRecordCurvesTest, ConicsOfZeroRadiusAreReportedNotDivided)
{
    CgmValues circle;
    // Same layout as a valid circle but with 0 as the tenth value, the radius, so that turning the
    // lengths 1 and 3 into angles would divide by zero.
    circle.Doubles({0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 1, 3, 1, 0});
    CgmValues ellipse;
    // Both semi-axes, the tenth and eleventh values, are 0, so the length that scales an ellipse's
    // trims is 0 as well.
    ellipse.Doubles({0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0});
    auto stream = R19Stream({{101, 4, {}, circle.Take()}, {102, 5, {}, ellipse.Take()}});
    for (const std::int32_t key : {4, 5}) {
        Curve curve;
        double range[2] = {};
        EXPECT_EQ(g5r_cgm_read_space_curve(*stream.reader, key, curve.reference, range), 1);
        EXPECT_EQ(curve.reference->item, nullptr);
    }
    // Two refused reads leave two problems in the report: a failure must be recorded, not just
    // returned.
    EXPECT_EQ(stream.reader->report.problems.size(), 2u);
}

TEST_F(CgmRecordCurvesTest, EllipseTrimsUseTheAxesLength)
{
    CgmValues v;
    // Semi-axes 3 and 4, trims 0 and 5. The stored trim is divided by the length of the pair of
    // axes, sqrt(9 + 16) = 5, so the end parameter is 5 / 5 = 1.
    v.Doubles({0, 0, 0, 1, 0, 0, 0, 1, 0, 3, 4, 0, 5, 0, 0});
    auto stream = R19Stream({{102, 4, {}, v.Take()}});
    Curve curve;
    double range[2] = {};
    ASSERT_EQ(g5r_cgm_read_space_curve(*stream.reader, 4, curve.reference, range), 0);
    EXPECT_DOUBLE_EQ(curve.Trimmed()->trim2[0].parameter(), 1.0);
    const St_coords* end = curve.Trimmed()->trim2[1].point();
    // The parameter is the ellipse's own angle, applied to each semi-axis separately, and not the
    // polar angle of the point.
    EXPECT_NEAR(end->x, 3 * std::cos(1.0), 1e-12);
    EXPECT_NEAR(end->y, 4 * std::sin(1.0), 1e-12);
}

TEST_F(CgmRecordCurvesTest, LinesInSpaceAndInTheParameterPlane)
{
    CgmValues space;
    // Origin (1, 0, 0), direction y, scale 2, parameters -1 to 3. The scale multiplies the
    // parameters, so y runs from 2 * -1 = -2 to 2 * 3 = 6, a length of 8.
    space.Doubles({1, 0, 0, 0, 1, 0, 2, -1, 3});
    CgmValues plane;  // kind 4: uo, vo, du, dv, t0, t1
    plane.Doubles({0, 0.5, 1, 0, 0, 2});
    auto stream = R19Stream({{100, 4, {}, space.Take()}, {150, 5, {}, plane.Take()}});
    Curve a, b;
    double range[2] = {};
    // Filled with 7 so that the later check for 0 proves the read wrote the trailer.
    std::int32_t trailer[2] = {7, 7};
    ASSERT_EQ(g5r_cgm_read_space_curve(*stream.reader, 4, a.reference, range), 0);
    // An untrimmed St_line holds its own end points, so the item is cast straight to it without
    // going through Trimmed().
    const auto* line = static_cast<St_line*>(a.reference->item);
    EXPECT_EQ(line->start->y, -2);
    EXPECT_EQ(line->end->y, 6);
    EXPECT_EQ(line->direction->magnitude, 8);
    ASSERT_EQ(g5r_cgm_read_curve(*stream.reader, 5, b.reference, range, trailer), 0);
    const auto* pline = static_cast<St_line*>(b.reference->item);
    EXPECT_EQ(pline->end->x, 2);
    EXPECT_EQ(pline->end->y, 0.5);
    EXPECT_EQ(pline->direction->magnitude, 2);
    EXPECT_EQ(trailer[0], 0);
    EXPECT_EQ(range[1], 2);
    // Types the switches do not read.
    EXPECT_EQ(g5r_cgm_read_curve(*stream.reader, 4, b.reference, range, trailer), 1);
    // The two readers accept different types: the space line (100) is refused as a parameter-plane
    // curve and the parameter-plane line (150) as a space curve.
    EXPECT_EQ(g5r_cgm_read_space_curve(*stream.reader, 5, b.reference, range), 1);
}

TEST_F(CgmRecordCurvesTest, CircleInTheParameterPlaneByRelease)
{
    CgmValues old;
    // The older layout has two knot indexes between the centre and the radius, and the value after
    // the trims is a double.
    old.Doubles({0.5, 0.25}).Int32(1).Int32(1).Doubles({2, 0, 4, 1, 0});
    CgmValues r21(true);
    // The same circle without the knot indexes and with a single byte after the trims. Reading it
    // with the older layout would shift the radius and the trims, so both streams must give equal
    // results.
    r21.Doubles({0.5, 0.25, 2, 0, 4}).Byte(1).Double(0);
    auto a = R19Stream({{151, 4, {}, old.Take()}});
    auto b = R21Stream({{151, 4, {}, r21.Take()}});
    for (auto* stream : {&a, &b}) {
        Curve curve;
        double range[2] = {};
        std::int32_t trailer[2] = {};
        ASSERT_EQ(g5r_cgm_read_curve(*stream->reader, 4, curve.reference, range, trailer), 0);
        EXPECT_DOUBLE_EQ(curve.Trimmed()->trim2[0].parameter(), 2.0) << "t / r";
        // The range keeps the stored arc length 4, while the trim on the curve is the angle 4 / 2
        // = 2.
        EXPECT_EQ(range[1], 4);
        const St_coords* start = curve.Trimmed()->trim1[1].point();
        EXPECT_NEAR(start->x, 2.5, 1e-12);
        EXPECT_NEAR(start->y, 0.25, 1e-12);
    }
}

// Up to 2010Fall a circle in the parameter plane of a NURBS surface stores
// its centre from the knots at its two indexes: whoever reads the p-curve
// (a face loop, an edge, a single entity) gets it moved onto them.
TEST_F(CgmRecordCurvesTest, CircleOnANurbsSupportCountsItsCentreFromTheKnots)
{
    CgmValues circle;
    // Circle 4 refers to the NURBS surface 5; circle 6 holds the same numbers but refers to
    // nothing. Only the reference can therefore explain a difference in the centre: 0.5 + 7 = 7.5
    // and 0.25 + 3 = 3.25 against the stored values.
    circle.Doubles({0.5, 0.25}).Int32(2).Int32(1).Doubles({0.1, 0, 0.2, 1, 0});
    auto stream = R19Stream({{231, 5, {}, rivu_test::CgmNurbsSurfaceData()},
                             {151, 4, {5}, circle.Take()},
                             {151, 6, {}, CgmValues().Doubles({0.5, 0.25}).Int32(2).Int32(1)
                                              .Doubles({0.1, 0, 0.2, 1, 0}).Take()}});
    struct Case {
        std::int32_t key;
        double u, v;
    };
    // u knot 2 is 7, v knot 1 is 3; without a support the centre stays.
    for (const Case& c : {Case{4, 7.5, 3.25}, Case{6, 0.5, 0.25}}) {
        SCOPED_TRACE(c.key);
        Curve curve;
        double range[2] = {};
        std::int32_t trailer[2] = {};
        ASSERT_EQ(g5r_cgm_read_curve(*stream.reader, c.key, curve.reference, range, trailer), 0);
        const auto* conic = static_cast<const St_conic*>(curve.Trimmed()->basis_curve->item);
        const auto* placement = static_cast<const St_axis2_placement_3d*>(conic->position->item);
        EXPECT_NEAR(placement->location->x, c.u, 1e-12);
        EXPECT_NEAR(placement->location->y, c.v, 1e-12);
        // The start lies one radius, 0.1, along u from the centre, so the trim points have to move
        // together with the placement.
        EXPECT_NEAR(curve.Trimmed()->trim1[1].point()->x, c.u + 0.1, 1e-12);
    }
}

TEST_F(CgmRecordCurvesTest, NurbsTrimsAreKnotRelativeAndChecked)
{
    // Builds the same curve with a choice of the two trim knot indexes, so the valid and the
    // refused record differ in the second index alone.
    auto nurbs = [](std::int16_t k1, std::int16_t k2) {
        CgmValues v;
        // Quadratic, knots 0, 1, 2 (base 1), multiplicities 3, 1, 3: four points.
        v.Int32(2).Double(0).Int32(3).Int32(1).Doubles({0, 1, 2}).Int32(3).Int32(1).Int32(3);
        // Four points as x, y, z. The count follows from the multiplicities: 3 + 1 + 3 = 7 less
        // the degree 2 and 1 leaves 4. No weights are listed, and the last one is expected to read
        // as 1.
        v.Short(0).Doubles({0, 0, 0, 1, 1, 0, 2, 1, 0, 3, 0, 0});
        v.Short(static_cast<std::uint16_t>(k1)).Short(static_cast<std::uint16_t>(k2));
        // The first two values are the offsets added to the knots chosen by the indexes: 1 + 0.5 =
        // 1.5 and 2 + 0.25 = 2.25. The second lies past the last knot, 2, and still reads without
        // error.
        v.Doubles({0.5, 0.25, 0, 0});
        return v.Take();
    };
    auto stream = R19Stream({{130, 4, {}, nurbs(1, 2)}, {130, 5, {}, nurbs(1, 9)}});
    Curve curve;
    double range[2] = {};
    ASSERT_EQ(g5r_cgm_read_space_curve(*stream.reader, 4, curve.reference, range), 0);
    EXPECT_EQ(range[0], 1.5);   // knots[1 + 1 - 1] + 0.5
    EXPECT_EQ(range[1], 2.25);  // knots[1 + 2 - 1] + 0.25
    EXPECT_EQ(curve.Trimmed()->value, 1);
    const auto* basis = static_cast<St_bspline_curve*>(curve.Trimmed()->basis_curve->item);
    EXPECT_EQ(basis->count, 4);
    EXPECT_EQ(basis->weights[3], 1.0);
    // Past the last knot the trim point is the curve's end, its last point.
    const St_coords* end = curve.Trimmed()->trim2[1].point();
    EXPECT_NEAR(end->x, 3, 1e-12);
    EXPECT_NEAR(end->y, 0, 1e-12);
    Curve full;
    EXPECT_EQ(g5r_cgm_read_space_curve(*stream.reader, 5, full.reference, range), 1)
        << "a knot index outside the knots";
    EXPECT_EQ(full.reference->item, nullptr);
}

TEST_F(CgmRecordCurvesTest, CompressedNurbsPCurveRunsOverItsWholeKnots)
{
    // 2012Spring on, a 170 stores no trims: a byte F (bit 2: no leading
    // integer), the smallest span, degree 1, two knots 1 and 3 with their
    // multiplicities (H bit 3 clear), two points. Read with the older
    // knot-relative trims its zero knot indexes fall outside the knots and
    // the curve was refused.
    CgmValues v(true, true);
    v.Byte(0x04).Double(2).Compact(1).Compact(2).Byte(0x00).Doubles({1, 3});
    // Multiplicities 2 and 2 with degree 1 give 4 - 1 - 1 = 2 points, (0, 0) and (4, 2), each of
    // two coordinates since the curve lies in a parameter plane.
    v.Compact(2).Compact(2).Doubles({0, 0, 4, 2});
    auto stream = rivu_test::ReadCompressedObjects(
        {{200, 1, {}, {0x08, 0xef, 0x1d}}, {170, 4, {1}, v.Take()}});
    Curve curve;
    double range[2] = {};
    std::int32_t trailer[2] = {7, 7};
    // On failure the last reported problem is printed; the empty check is needed because back() on
    // an empty list is undefined.
    ASSERT_EQ(g5r_cgm_read_curve(*stream.reader, 4, curve.reference, range, trailer), 0)
        << (stream.reader->report.problems.empty() ? "" : stream.reader->report.problems.back());
    EXPECT_EQ(range[0], 1);
    EXPECT_EQ(range[1], 3);
    EXPECT_EQ(trailer[0], 0);
    ASSERT_NE(curve.Trimmed(), nullptr);
    const St_coords* end = curve.Trimmed()->trim2[1].point();
    EXPECT_NEAR(end->x, 4, 1e-12);
    EXPECT_NEAR(end->y, 2, 1e-12);
}

TEST_F(CgmRecordCurvesTest, HermiteSplineBecomesQuinticSegments)
{
    CgmValues v;
    // 3D, form 5, three nodes 0, 1, 3 on the line x = t (values, slopes 1).
    v.Int32(5).Double(0).Int32(3).Int32(-1).Doubles({0, 1, 3}).Int32(0).Int32(0).Int32(0);
    v.Short(3);
    // Values are grouped by coordinate, not by node: three x, three y, three z. The derivatives
    // that follow use the same order.
    v.Doubles({0, 1, 3, 0, 0, 0, 5, 5, 5});  // values x, y, z
    v.Doubles({1, 1, 1, 0, 0, 0, 0, 0, 0});  // first derivatives
    v.Short(1);
    v.Doubles({0, 0, 0, 0, 0, 0, 0, 0, 0});  // second derivatives
    // The stored trims 0.5 and 2.5 differ from the end nodes on purpose: the range must come out
    // as 0 to 3 and not as these.
    v.Doubles({0.5, 2.5});
    auto stream = R19Stream({{120, 4, {}, v.Take()}});
    Curve curve;
    double range[2] = {};
    ASSERT_EQ(g5r_cgm_read_space_curve(*stream.reader, 4, curve.reference, range), 0);
    EXPECT_EQ(range[0], 0);
    EXPECT_EQ(range[1], 3) << "3D splines are trimmed at their nodes";
    const auto* poly = static_cast<St_polynomial_curve*>(curve.Trimmed()->basis_curve->item);
    // Three nodes bound two segments, one for each pair of neighbours.
    ASSERT_EQ(poly->count, 2);
    const St_polynomial_segment* second = poly->segments[1];
    EXPECT_EQ(second->start, 1);
    EXPECT_EQ(second->end, 3);
    // x(s) = 1 + s on the second segment; z constant 5.
    EXPECT_NEAR(second->x[0], 1, 1e-12);
    // The slope coefficient shows that s counts in node units from the segment's start: over the
    // nodes 1 to 3 it runs 0 to 2 and x(2) = 3. A parameter scaled to 0..1 would need the
    // coefficient 2 instead.
    EXPECT_NEAR(second->x[1], 1, 1e-12);
    for (int i = 2; i < 6; ++i) EXPECT_NEAR(second->x[i], 0, 1e-12);
    EXPECT_NEAR(second->z[0], 5, 1e-12);
}

TEST_F(CgmRecordCurvesTest, ParabolaAndHyperbolaInTheParameterPlane)
{
    CgmValues parabola;
    // Origin, two axes, the size 2, then the range 0 to 1. At parameter 0 the parabola is at its
    // vertex, the origin.
    parabola.Doubles({0, 0, 1, 0, 0, 1, 2, 0, 1});
    CgmValues hyperbola;
    // Semi-axes 2 and 1 over the range -1 to 1. The point at t is (2 * sqrt(1 + t * t), t), so the
    // start at t = -1 is (2 * sqrt(2), -1).
    hyperbola.Doubles({0, 0, 1, 0, 0, 1, 2, 1, -1, 1});
    auto stream = R19Stream({{153, 4, {}, parabola.Take()}, {154, 5, {}, hyperbola.Take()}});
    Curve p, h;
    double range[2] = {};
    std::int32_t trailer[2] = {};
    // Each a NURBS form over the stream's own parameter (its stored range).
    ASSERT_EQ(g5r_cgm_read_curve(*stream.reader, 4, p.reference, range, trailer), 0);
    ASSERT_EQ(p.reference->kind, 126);
    EXPECT_EQ(range[0], 0);
    EXPECT_EQ(range[1], 1);
    St_coords start;
    st_curve_start_point(p.reference, &start);
    EXPECT_NEAR(start.x, 0, 1e-12);
    EXPECT_NEAR(start.y, 0, 1e-12);
    ASSERT_EQ(g5r_cgm_read_curve(*stream.reader, 5, h.reference, range, trailer), 0);
    ASSERT_EQ(h.reference->kind, 126);
    // The knots themselves begin at the stored -1, so a stream parameter can be used on the
    // converted curve without rescaling.
    EXPECT_EQ(static_cast<St_bspline_curve*>(h.reference->item)->knots[0], -1);
    EXPECT_EQ(range[0], -1);
    st_curve_start_point(h.reference, &start);
    EXPECT_NEAR(start.x, 2 * std::sqrt(2.0), 1e-7);
    EXPECT_NEAR(start.y, -1, 1e-7);
}

}  // namespace
