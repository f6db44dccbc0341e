// The compressed records of 2012Spring on: each value the mask leaves out
// comes back as zero, one, the surface's box or the child curve's range;
// every record reads exactly to its end and fails when cut short; lookups
// through children stay bounded.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "kit/cgm/g5r_cgm_layouts.h"
#include "kit/cgm/g5r_cgm_object.h"
#include "kit/cgm/g5r_cgm_reader.h"
#include "kit/cgm/g5r_cgm_state.h"
#include "kit/model/kit_reading_context_diagnostics.h"
#include "tests/support/cgm_compressed_writer.h"

namespace {

using Pcatiav5r::Binary::g5r_ReadError;
using rivu_test::CgmRecord;
using rivu_test::CgmValues;

CgmValues Values() { return CgmValues(true, true); }

// The xy plane with the box u 1..5, v 2..7.
std::vector<std::uint8_t> BoxedPlane()
{
    const double box[4] = {1, 5, 2, 7};
    const double o[3] = {0, 0, 0}, a[3] = {1, 0, 0}, b[3] = {0, 1, 0};
    return rivu_test::CgmCompressedPlaneData(o, a, b, box);
}

// Plane 1 (BoxedPlane) and fin 2 on it, v = 2 from u 1 to 5 (all left
// out), then the given records.
std::vector<CgmRecord> OnBoxedFin(std::vector<CgmRecord> more)
{
    std::vector<CgmRecord> records = {{200, 1, {}, BoxedPlane()}, {150, 2, {1}, {0x1e}}};
    records.insert(records.end(), more.begin(), more.end());
    return records;
}

// Reads object `key` of the stream with `read`: every shorter record must
// fail with the read error, and the whole one end where the layout does.
void ReadExactly(const rivu_test::CgmTestStream& stream, std::int32_t key,
                 const std::function<void(g5r_CgmRecordCursor&)>& read)
{
    const g5r_CgmObject* object = stream.reader->FindObject(key);
    ASSERT_NE(object, nullptr);
    const auto data = stream.reader->ObjectData(*object);
    const g5r_CgmLayoutContext context = g5r_CgmLayoutContext::Of(*stream.reader);
    for (std::size_t size = 0; size < data.size(); ++size) {
        g5r_CgmRecordCursor shorter(data.first(size), context);
        EXPECT_THROW(read(shorter), g5r_ReadError) << "record cut at " << size;
    }
    // Last, so that what the caller checks is the whole record's.
    g5r_CgmRecordCursor in(*stream.reader, *object);
    read(in);
    EXPECT_TRUE(in.AtEnd()) << in.Remaining() << " bytes left";
}

TEST(CgmCompressedPlaneTest, MaskLeavesOutZerosUnitsAndTheBox)
{
    struct Case {
        const char* name;
        std::vector<std::uint8_t> data;
        g5r_CgmXyz origin, a, b;
        double box[4];
    };
    CgmValues raised = Values();
    raised.Compact(0x1deb).Double(20.0);
    CgmValues boxed = Values();
    boxed.Compact(0x0bdc).Doubles({-170, 20, 0, 60, 0, 2});
    const double o[3] = {1.5, 0, -2}, a[3] = {0.6, 0.8, 0}, b[3] = {0, 0, -1};
    const double box[4] = {-3, 4, 0.5, 9};
    const Case cases[] = {
        {"xy plane", {0x08, 0xef, 0x1d}, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {-1e7, 1e7, -1e7, 1e7}},
        {"xy plane at z 20",
         raised.Take(),
         {0, 0, 20},
         {1, 0, 0},
         {0, 1, 0},
         {-1e7, 1e7, -1e7, 1e7}},
        // 0xbdc: z of the origin absent, A = y, B = z, a box.
        {"yz plane with a box", boxed.Take(), {-170, 20, 0}, {0, 1, 0}, {0, 0, 1}, {0, 60, 0, 2}},
        {"slanted, written by the encoder",
         rivu_test::CgmCompressedPlaneData(o, a, b, box),
         {1.5, 0, -2},
         {0.6, 0.8, 0},
         {0, 0, -1},
         {-3, 4, 0.5, 9}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g5r_cgm_state().reset();
        const auto stream = rivu_test::ReadCompressedObjects({{200, 1, {}, c.data}});
        g5r_CgmPlane out;
        ReadExactly(stream, 1, [&](g5r_CgmRecordCursor& in) { g5r_cgm_layout_plane(in, out); });
        EXPECT_EQ(out.origin.x, c.origin.x);
        EXPECT_EQ(out.origin.y, c.origin.y);
        EXPECT_EQ(out.origin.z, c.origin.z);
        EXPECT_EQ(out.first.x, c.a.x);
        EXPECT_EQ(out.first.y, c.a.y);
        EXPECT_EQ(out.first.z, c.a.z);
        EXPECT_EQ(out.second.x, c.b.x);
        EXPECT_EQ(out.second.y, c.b.y);
        EXPECT_EQ(out.second.z, c.b.z);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(out.box[i], c.box[i]) << i;
    }
}

// A line's two ends in the parameter plane.
struct Ends {
    double u0, v0, u1, v1;
};

Ends EndsOf(const g5r_CgmLine2D& line)
{
    return {line.uo + line.t0 * line.du, line.vo + line.t0 * line.dv, line.uo + line.t1 * line.du,
            line.vo + line.t1 * line.dv};
}

TEST(CgmCompressedLineTest, AbsentValuesComeFromTheSurfaceBox)
{
    // Plane box u 1..5, v 2..7; a cylinder's box (s0, s1, l0, l1) likewise.
    CgmValues cylinder = Values();
    cylinder.Doubles({0, 0, 0}).Byte(0x3f).Doubles({2, 1, 5, 2, 7}).Byte(0x07);
    struct Case {
        const char* name;
        std::uint8_t flags;
        std::vector<double> stored;
        Ends ends;
    };
    const Case cases[] = {
        {"v = v0 over the box (1e)", 0x1e, {}, {1, 2, 5, 2}},
        {"u = 4 over the box (0d)", 0x0d, {4}, {4, 2, 4, 7}},
        {"u = o, all stored (01)", 0x01, {3, 2.5, 6}, {3, 2.5, 3, 6}},
        {"u = u0, t stored (11)", 0x11, {3, 4}, {1, 3, 1, 4}},
        {"u = o from v0 (05)", 0x05, {3, 6}, {3, 2, 3, 6}},
        {"u = o to v1 (09)", 0x09, {3, 2.5}, {3, 2.5, 3, 7}},
        {"v = o, all stored (02)", 0x02, {3, 1.5, 2}, {1.5, 3, 2, 3}},
        {"v = v0 from u0 (16)", 0x16, {2}, {1, 2, 2, 2}},
        {"along -u at v1 over the box (a4)", 0xa4, {}, {5, 7, 1, 7}},
        {"along -v at u0 over the box (54)", 0x54, {}, {1, 7, 1, 2}},
        {"along -v from a stored origin over the box (44)", 0x44, {3, 0}, {3, 7, 3, 2}},
        {"along -u from a stored origin over the box (84)", 0x84, {0, 4}, {5, 4, 1, 4}},
        {"general: t0 t1 uo vo du dv (00)", 0x00, {0, 2, 1, 1, 0.6, 0.8}, {1, 1, 2.2, 2.6}},
        {"general, t1 = -t0 (08)", 0x08, {-1, 3, 3, 0, 1}, {3, 2, 3, 4}},
        {"down, stored ends (40)", 0x40, {0, 2, 3, 6}, {3, 6, 3, 4}},
        {"down, t1 = -t0 (48)", 0x48, {-1, 3, 0}, {3, 1, 3, -1}},
        {"left, t1 = -t0 (88)", 0x88, {-2, 0, 4}, {2, 4, -2, 4}},
        {"left, stored ends (80)", 0x80, {1, 2, 0, 3}, {-1, 3, -2, 3}},
        // The direction as stored, a component rounded off zero.
        {"any direction over the box (04)", 0x04, {3, 4, -9.3e-17, -1}, {3, 7, 3, 2}},
    };
    for (const bool onCylinder : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (onCylinder ? " on a cylinder" : " on a plane"));
            g5r_cgm_state().reset();
            CgmValues line = Values();
            line.Byte(c.flags);
            for (double v : c.stored) line.Double(v);
            const CgmRecord surface = onCylinder ? CgmRecord{201, 1, {}, cylinder.Data()}
                                                 : CgmRecord{200, 1, {}, BoxedPlane()};
            const auto stream =
                rivu_test::ReadCompressedObjects({surface, {150, 2, {1}, line.Take()}});
            g5r_CgmLine2D out;
            ReadExactly(stream, 2,
                        [&](g5r_CgmRecordCursor& in) { g5r_cgm_layout_line_2d(in, out); });
            const Ends e = EndsOf(out);
            EXPECT_DOUBLE_EQ(e.u0, c.ends.u0);
            EXPECT_DOUBLE_EQ(e.v0, c.ends.v0);
            EXPECT_DOUBLE_EQ(e.u1, c.ends.u1);
            EXPECT_DOUBLE_EQ(e.v1, c.ends.v1);
            EXPECT_DOUBLE_EQ(out.du * out.du + out.dv * out.dv, 1.0);
        }
    }
}

TEST(CgmCompressedLineTest, OnOtherSurfacesAbsentValuesAreZeroAndBadFormsFail)
{
    g5r_cgm_state().reset();
    CgmValues cone = Values();
    for (int i = 0; i < 23; ++i) cone.Double(1);
    CgmValues line = Values();
    line.Byte(0x16).Double(2.5);
    const auto stream = rivu_test::ReadCompressedObjects({{202, 1, {}, cone.Take()},
                                                          {150, 2, {1}, line.Take()},
                                                          {150, 3, {1}, {0x03}},
                                                          {150, 4, {1}, {0xc4}}});
    g5r_CgmLine2D out;
    ReadExactly(stream, 2, [&](g5r_CgmRecordCursor& in) { g5r_cgm_layout_line_2d(in, out); });
    const Ends e = EndsOf(out);
    EXPECT_EQ(e.u0, 0.0);
    EXPECT_EQ(e.v0, 0.0);
    EXPECT_EQ(e.u1, 2.5);
    // Form 3, and a box-wide line along both axes, are refused.
    for (const std::int32_t key : {3, 4}) {
        g5r_CgmRecordCursor in(*stream.reader, *stream.reader->FindObject(key));
        EXPECT_THROW(g5r_cgm_layout_line_2d(in, out), g5r_ReadError) << key;
    }
}

// A box that cannot be looked up leaves the line's absent values at 0, and
// the reading diagnostics say which object and why.
TEST(CgmCompressedLineTest, AFailedBoxLookUpIsReported)
{
    struct Case {
        const char* name;
        std::vector<CgmRecord> surface;  // object 1, when there is one
        const char* report;
    };
    const Case cases[] = {
        {"plane cut short", {{200, 1, {}, {0x08}}}, "values taken from object 1 not known: "},
        {"no such surface", {}, "values taken from object 1 not known: not in the object table"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g5r_cgm_state().reset();
        std::vector<CgmRecord> records = c.surface;
        records.push_back({150, 2, {1}, {0x1e}});
        const auto stream = rivu_test::ReadCompressedObjects(records);
        kit_reading_diagnostics().Clear();
        g5r_CgmLine2D out;
        g5r_CgmRecordCursor in(*stream.reader, *stream.reader->FindObject(2));
        g5r_cgm_layout_line_2d(in, out);
        const Ends e = EndsOf(out);
        EXPECT_EQ(e.u0, 0.0);
        EXPECT_EQ(e.u1, 0.0);
        const auto& kept = kit_reading_diagnostics().Kept();
        ASSERT_EQ(kept.size(), 1u);
        EXPECT_EQ(kept[0].stream, "CGM stream");
        EXPECT_EQ(kept[0].record, 1);
        EXPECT_EQ(kept[0].message.rfind(c.report, 0), 0u) << kept[0].message;
        kit_reading_diagnostics().Clear();
    }
}

TEST(CgmCompressedPointTest, CodesTakeRangeEndsStoredValuesAndSpans)
{
    // Fin 2 runs over v = v0 from u 1 to 5 (1e on the boxed plane); curve 3
    // is a curve on a surface over it (its range left to the fin); curve 4
    // is another curve on a surface with a stored range 10..20.
    CgmValues stored = Values();
    stored.Byte(0x0f).Byte(0x84).Doubles({10, 20});
    struct Case {
        const char* name;
        std::vector<std::int32_t> children;
        std::vector<std::uint8_t> data;
        std::vector<double> t;
        std::vector<std::int32_t> span;
    };
    CgmValues twoStored = Values();
    twoStored.Byte(0x10).Double(2.5).Double(4.5);
    // Codes: child 0 the fin's end (01), child 1 its start (10), child 2 stored.
    CgmValues withSpan = Values();
    withSpan.Byte(0x18).Double(12).Compact(3);
    CgmValues fourth = Values();
    fourth.Byte(0x19).Byte(0x00).Double(3.25).Compact(7);
    // Bit 7: child 0 takes child 1's stored value and its span.
    CgmValues shared = Values();
    shared.Byte(0x82).Double(12.5).Compact(6);
    CgmValues onEllipse = Values();
    onEllipse.Byte(0x80).Double(2.75).Compact(1);
    const Case cases[] = {
        {"start through the wrapper", {3, 2}, {0x88}, {1, 1}, {0, 0}},
        {"end through the wrapper", {3, 2}, {0x84}, {5, 5}, {0, 0}},
        {"wrapper end, fins stored", {3, 2, 2}, twoStored.Take(), {5, 2.5, 4.5}, {0, 0, 0}},
        {"curve stored with its span", {2, 2, 4}, withSpan.Take(), {5, 1, 12}, {0, 0, 3}},
        {"fourth child with its own code",
         {4, 2, 2, 3},
         fourth.Take(),
         {20, 1, 5, 3.25},
         {0, 0, 0, 7}},
        {"child 0 as child 1", {4, 4, 2}, shared.Take(), {12.5, 12.5, 1}, {6, 6, 0}},
        // An ellipse in parameter space keeps its span (a line or circle has none).
        {"child 0 as an ellipse child", {3, 6}, onEllipse.Take(), {2.75, 2.75}, {1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g5r_cgm_state().reset();
        const auto stream =
            rivu_test::ReadCompressedObjects(OnBoxedFin({{192, 3, {2}, {0x0f, 0x87}},
                                                         {192, 4, {2}, stored.Data()},
                                                         {152, 6, {1}, {}},
                                                         {14, 5, c.children, c.data}}));
        g5r_CgmPointOnCurves out;
        ReadExactly(stream, 5, [&](g5r_CgmRecordCursor& in) {
            g5r_cgm_layout_point_on_curves(in, static_cast<std::uint32_t>(c.children.size()), out);
        });
        ASSERT_EQ(out.parameters.size(), c.t.size());
        for (std::size_t j = 0; j < c.t.size(); ++j) {
            EXPECT_EQ(out.parameters[j].t, c.t[j]) << j;
            EXPECT_EQ(out.parameters[j].span, c.span[j]) << j;
        }
    }
}

TEST(CgmCompressedCurveOnSurfaceTest, EntriesRangeAndTolerance)
{
    struct Case {
        const char* name;
        std::vector<std::int32_t> children;
        std::vector<std::uint8_t> data;
        std::vector<std::int32_t> kinds;
        double t0, t1;
        bool tolerance;
    };
    CgmValues t1Only = Values();
    t1Only.Byte(0x0f).Byte(0x85).Double(4);
    CgmValues kind1 = Values();
    kind1.Byte(0x0a).Byte(0x84).Compact(1).Doubles({1, 2, 3}).Doubles({6, 7}).Double(1e-6);
    CgmValues kind5 = Values();
    kind5.Byte(0x0a).Byte(0x87).Compact(5).Doubles({-1, 1, 0, 0, 4}).Tagged(2);
    kind5.Doubles({-1, 1, 0, 4}).Double(1e-10);
    CgmValues two = Values();
    two.Byte(0x03).Byte(0x88).Compact(3).Doubles({1, 2, 3, 4, 5, 6, 7});
    two.Compact(2).Doubles({1, 2, 3, 4, 5}).Doubles({8, 9});
    const Case cases[] = {
        {"one child, range of the child", {1}, {0x0f, 0x87}, {}, 1, 5, false},
        {"one child, t0 of the child", {1}, t1Only.Take(), {}, 1, 4, false},
        {"two children, one entry", {1, 1}, kind1.Take(), {1}, 6, 7, true},
        {"segment map entry", {1, 1}, kind5.Take(), {5}, 1, 5, true},
        {"three children, two entries", {1, 1, 1}, two.Take(), {3, 2}, 8, 9, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g5r_cgm_state().reset();
        // Child keys 1.. map onto the fin (2).
        std::vector<std::int32_t> children;
        for (std::size_t i = 0; i < c.children.size(); ++i) children.push_back(2);
        const auto stream =
            rivu_test::ReadCompressedObjects(OnBoxedFin({{192, 3, children, c.data}}));
        g5r_CgmCurveOnSurface out;
        ReadExactly(stream, 3, [&](g5r_CgmRecordCursor& in) {
            g5r_cgm_layout_curve_on_surface(in, static_cast<std::uint32_t>(children.size()), out);
        });
        ASSERT_EQ(out.entries.size(), c.kinds.size());
        for (std::size_t i = 0; i < c.kinds.size(); ++i) EXPECT_EQ(out.entries[i].kind, c.kinds[i]);
        EXPECT_EQ(out.t0, c.t0);
        EXPECT_EQ(out.t1, c.t1);
        EXPECT_EQ(out.hasTolerance, c.tolerance);
        if (c.kinds == std::vector<std::int32_t>{5}) {
            EXPECT_EQ(out.entries[0].breaks, (std::vector<double>{-1, 1}));
            EXPECT_EQ(out.entries[0].targets, (std::vector<double>{0, 4}));
        }
    }
}

TEST(CgmCompressedCurveOnSurfaceTest, LookupsThroughChildrenAreBounded)
{
    // Curves on surfaces over each other in a cycle, each leaving its range
    // to its child: the range is unknown (NaN), not an endless lookup.
    g5r_cgm_state().reset();
    const auto stream = rivu_test::ReadCompressedObjects(
        {{192, 1, {2}, {0x0f, 0x87}}, {192, 2, {1}, {0x0f, 0x87}}, {14, 3, {1}, {0x20}}});
    g5r_CgmCurveOnSurface out;
    g5r_CgmRecordCursor in(*stream.reader, *stream.reader->FindObject(1));
    g5r_cgm_layout_curve_on_surface(in, 1, out);
    EXPECT_TRUE(std::isnan(out.t0));
    EXPECT_TRUE(std::isnan(out.t1));
    double range[2] = {0, 0};
    EXPECT_FALSE(g5r_cgm_curve_range(*stream.reader, 1, 0, range));
    g5r_CgmPointOnCurves point;
    g5r_CgmRecordCursor pointIn(*stream.reader, *stream.reader->FindObject(3));
    g5r_cgm_layout_point_on_curves(pointIn, 1, point);
    EXPECT_TRUE(std::isnan(point.parameters[0].t));
    EXPECT_EQ(point.parameters[0].from, g5r_CgmCurveParameter::rangeStart);
}

TEST(CgmCompressedNurbsTest, KnotsMultiplicitiesAndWeights)
{
    struct Case {
        const char* name;
        std::vector<std::uint8_t> data;
        std::int32_t degree;
        std::vector<std::int32_t> multiplicities;
        std::size_t points;
        bool rational;
    };
    // A rational quadratic arc: F 1f (rational, no X), span, degree 2,
    // 2 knots, H 0c (multiplicities not stored), 3 points, 3 weights.
    CgmValues arc = Values();
    arc.Byte(0x1f).Double(1).Compact(2).Compact(2).Byte(0x0c).Doubles({0, 1});
    arc.Doubles({1, 0, 1, 1, 0, 1}).Doubles({1, 0.7071067811865476, 1});
    // Stored multiplicities, X present, cubic: 4 1 4 -> 5 points.
    CgmValues cubic = Values();
    cubic.Byte(0x00).Compact(2).Double(0.5).Compact(3).Compact(3).Byte(0x04).Doubles({0, 0.5, 1});
    cubic.Compact(4).Compact(1).Compact(4);
    for (int i = 0; i < 5; ++i) cubic.Doubles({double(i), 0});
    // Quintic with the implied multiplicities 6 3 6, an integer after H and
    // the two trailing integers of F bits 5 and 6.
    CgmValues quintic = Values();
    quintic.Byte(0x64).Double(1).Compact(5).Compact(3).Byte(0x08).Compact(2).Doubles({0, 1, 2});
    for (int i = 0; i < 9; ++i) quintic.Doubles({double(i), 1});
    quintic.Compact(2).Compact(2);
    const Case cases[] = {
        {"rational arc", arc.Take(), 2, {3, 3}, 3, true},
        {"cubic with stored multiplicities", cubic.Take(), 3, {4, 1, 4}, 5, false},
        {"quintic with implied multiplicities", quintic.Take(), 5, {6, 3, 6}, 9, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g5r_cgm_state().reset();
        const auto stream = rivu_test::ReadCompressedObjects(
            {{200, 1, {}, {0x08, 0xef, 0x1d}}, {170, 2, {1}, c.data}});
        g5r_CgmNurbsCurve out;
        ReadExactly(stream, 2,
                    [&](g5r_CgmRecordCursor& in) { g5r_cgm_layout_nurbs_curve(in, 2, out); });
        EXPECT_EQ(out.degree, c.degree);
        EXPECT_EQ(out.multiplicities, c.multiplicities);
        EXPECT_EQ(out.points.size(), c.points);
        EXPECT_EQ(out.rational, c.rational);
        EXPECT_EQ(out.weights.size(), c.rational ? c.points : 0u);
        // No trims stored: the curve runs over its knots.
        EXPECT_TRUE(out.untrimmed);
    }
}

TEST(CgmCompressedDispatchTest, KnownCompressedTypesReadOthersDoNot)
{
    g5r_cgm_state().reset();
    CgmValues cone = Values();
    for (int i = 0; i < 23; ++i) cone.Double(i);
    // 3D lines are plain in compressed streams; circles' form is not known.
    CgmValues line = Values();
    line.Doubles({0, 0, 0, 1, 0, 0, 1, 0, 1});
    CgmValues circle = Values();
    for (int i = 0; i < 11; ++i) circle.Double(1);
    // An ellipse in parameter space is plain too, its knot indexes compact:
    // centre (-10, -60), 05 05, a 15, b 11.5, angle 0, t 0 .. 2 pi hypot(a, b),
    // scale 1, a last value.
    CgmValues ellipse = Values();
    ellipse.Doubles({-10, -60}).Compact(1).Compact(1);
    ellipse.Doubles({15, 11.5, 0, 0, 2 * M_PI * std::hypot(15, 11.5), 1, 0});
    // An offset surface is plain: distance 4, then its basis box u0, v0, u1, v1
    // (R26, R29: 12 of 12 records of 40 bytes).
    CgmValues offset = Values();
    offset.Doubles({4, 582.9, -0.957, 826.1, 66.2});
    const auto stream = rivu_test::ReadCompressedObjects({{200, 1, {}, {0x08, 0xef, 0x1d}},
                                                          {202, 2, {}, cone.Take()},
                                                          {150, 3, {1}, {0x1e}},
                                                          {100, 4, {}, line.Take()},
                                                          {101, 5, {}, circle.Take()},
                                                          {152, 6, {1}, ellipse.Take()},
                                                          {215, 7, {1}, offset.Take()}});
    for (const auto& [key, read] :
         {std::pair{1, true}, {2, true}, {3, true}, {4, true}, {5, false}, {6, true}, {7, true}}) {
        const g5r_CgmObject* object = stream.reader->FindObject(key);
        g5r_CgmRecordCursor in(*stream.reader, *object);
        EXPECT_EQ(g5r_cgm_layout_read_any(in, object->type, object->ChildCount()), read) << key;
        if (read) {
            EXPECT_TRUE(in.AtEnd()) << key;
        }
    }
}

}  // namespace

namespace {

// A point naming an end of a fin's range by its code names either end of a
// closed fin: where the curve on a surface over the fin maps the point to
// the other end, that end is the edge's. Stored values stand.
TEST(CgmParameterMapTest, RangeCodesGiveWayToTheOtherEndTheCurveMapsTo)
{
    struct Case {
        const char* name;
        std::uint8_t codes;  // child 0 (the curve) stored; child 1 (fin 3) as coded
        double curve;        // the curve's stored value (fin 3's through kind 1)
        double expected;
    };
    const Case cases[] = {
        {"end coded, the curve maps to the start", 0x04, 1, 1},
        {"start coded, the curve maps to the end", 0x08, 5, 5},
        {"the curve maps to no end: the code stands", 0x04, 3, 5},
        {"a stored value stands", 0x00, 1, 4.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g5r_cgm_state().reset();
        CgmValues curve = Values();
        curve.Byte(0x0b).Byte(0x87).Compact(1).Doubles({0, 0, 0});
        CgmValues point = Values();
        point.Byte(c.codes).Double(c.curve).Compact(1);
        if (c.codes == 0x00) point.Double(4.5);
        const auto stream =
            rivu_test::ReadCompressedObjects(OnBoxedFin({{150, 3, {1}, {0x1e}},
                                                         {192, 4, {2, 3}, curve.Take()},
                                                         {14, 5, {4, 3}, point.Take()}}));
        const g5r_CgmObject* object = stream.reader->FindObject(5);
        ASSERT_NE(object, nullptr);
        g5r_CgmRecordCursor in(*stream.reader, *object);
        g5r_CgmPointOnCurves values;
        g5r_cgm_layout_point_on_curves(in, object->ChildCount(), values);
        double t = 0;
        ASSERT_TRUE(g5r_cgm_point_parameter(*stream.reader, *object, values, 3, t));
        EXPECT_DOUBLE_EQ(t, c.expected);
    }
}

TEST(CgmParameterMapTest, PointsReachAFinThroughTheCurveOnTheSurfaceOverIt)
{
    // Fin 2 runs over u 1..5 (1e on the boxed plane); fin 3 is the other
    // face's fin under the same curve on a surface (4), child 1, whose
    // parameter comes from entry 0. The points list the curve and fin 2.
    struct Case {
        const char* name;
        std::vector<std::uint8_t> curve;
        std::int32_t key;  // the fin asked for
        bool found;
        double start, end;
    };
    auto entry = [](std::int32_t kind, std::initializer_list<double> values) {
        CgmValues out = Values();
        out.Byte(0x0b).Byte(0x87).Compact(kind);
        for (double v : values) out.Double(v);
        return out;
    };
    CgmValues kind5 = Values();
    kind5.Byte(0x0b).Byte(0x87).Compact(5).Doubles({1, 5, 0, 0, 1}).Tagged(3);
    kind5.Doubles({1, 2, 5}).Doubles({0, 10, 16});
    const Case cases[] = {
        {"kind 1: the same parameter", entry(1, {0, 0, 0}).Take(), 3, true, 1, 5},
        {"kind 2: linear between two ranges", entry(2, {1, 5, 0, 10, 30}).Take(), 3, true, 10, 30},
        {"kind 3: (t - b) / a", entry(3, {0, 0, 0, 0, 0, 2, -1}).Take(), 3, true, 1, 3},
        {"kind 5: through segments", kind5.Take(), 3, true, 0, 16},
        {"child 0 shares the curve's parameter", entry(3, {0, 0, 0, 0, 0, 2, -1}).Take(), 2, true,
         1, 5},
        {"no map for kind 4", entry(4, {}).Take(), 3, false, 0, 0},
        {"a fin the curve does not hold", entry(1, {0, 0, 0}).Take(), 6, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g5r_cgm_state().reset();
        const auto stream = rivu_test::ReadCompressedObjects(OnBoxedFin({{150, 3, {1}, {0x1e}},
                                                                         {192, 4, {2, 3}, c.curve},
                                                                         {14, 5, {4, 2}, {0x88}},
                                                                         {14, 6, {4, 2}, {0x84}}}));
        double range[2] = {0, 0};
        for (int end = 0; end < 2; ++end) {
            const g5r_CgmObject* point = stream.reader->FindObject(5 + end);
            g5r_CgmRecordCursor in(*stream.reader, *point);
            g5r_CgmPointOnCurves values;
            g5r_cgm_layout_point_on_curves(in, point->ChildCount(), values);
            EXPECT_EQ(g5r_cgm_point_parameter(*stream.reader, *point, values, c.key, range[end]),
                      c.found);
        }
        if (c.found) {
            EXPECT_DOUBLE_EQ(range[0], c.start);
            EXPECT_DOUBLE_EQ(range[1], c.end);
        }
    }
}

}  // namespace

namespace {

// A point on a NURBS curve in parameter space (170), or on a curve on a
// surface over one, stores its value from the start of its span, the spans
// lying between the distinct knots (1-based), as on a spline.
TEST(CgmParameterMapTest, PointsOnANurbsCurveCountFromTheirKnotSpan)
{
    // A cubic over the knots 500000, 500001, 500003 (multiplicities 4 1 4,
    // five points); curve 3 is a curve on a surface over it.
    CgmValues nurbs = Values();
    nurbs.Byte(0x00).Compact(2).Double(1).Compact(3).Compact(3).Byte(0x04);
    nurbs.Doubles({500000, 500001, 500003}).Compact(4).Compact(1).Compact(4);
    for (int i = 0; i < 5; ++i) nurbs.Doubles({double(i), 0});
    auto point = [](std::initializer_list<std::pair<double, std::int32_t>> stored) {
        CgmValues out = Values();
        out.Byte(0x00);
        for (const auto& [t, span] : stored) out.Double(t).Compact(span);
        return out.Take();
    };
    struct Case {
        const char* name;
        std::vector<std::int32_t> children;
        std::vector<std::uint8_t> data;
        std::int32_t key;  // the curve asked for
        double t;
    };
    const Case cases[] = {
        {"on the NURBS curve, span 2", {2}, point({{0.5, 2}}), 2, 500001.5},
        {"on the NURBS curve, span 1", {2}, point({{0.25, 1}}), 2, 500000.25},
        {"through the curve on a surface", {3, 2}, point({{1.5, 2}, {1.5, 2}}), 3, 500002.5},
        {"its child 0 from the curve on a surface", {3}, point({{0.75, 1}}), 2, 500000.75},
        // No span past the last knot: the value stands as stored.
        {"a span past the knots", {2}, point({{0.5, 3}}), 2, 0.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g5r_cgm_state().reset();
        const auto stream = rivu_test::ReadCompressedObjects({{200, 1, {}, {0x08, 0xef, 0x1d}},
                                                              {170, 2, {1}, nurbs.Data()},
                                                              {192, 3, {2}, {0x0f, 0x87}},
                                                              {14, 4, c.children, c.data}});
        const g5r_CgmObject* object = stream.reader->FindObject(4);
        ASSERT_NE(object, nullptr);
        g5r_CgmRecordCursor in(*stream.reader, *object);
        g5r_CgmPointOnCurves values;
        g5r_cgm_layout_point_on_curves(in, object->ChildCount(), values);
        EXPECT_TRUE(in.AtEnd());
        double t = 0;
        ASSERT_TRUE(g5r_cgm_point_parameter(*stream.reader, *object, values, c.key, t));
        EXPECT_DOUBLE_EQ(t, c.t);
    }
}

}  // namespace
