// The V4 export of free-form curves and untrimmed surfaces, written through
// the stand-in V4 plug-in: the records the writers hand over (read back from
// the journal) and what the saved model keeps.
#include "plugin/catia_v4/cat4_export_curves.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "platform/host/host_db.h"
#include "tests/plugin/catia_v4/cat4_export_writers_fixture.h"
#include "tests/support/host/host_store.h"

namespace {

using Writers = Cat4ExportWriters;

// A host spline over coefficients the test keeps.
struct Spline {
    // The record points into this vector, so a copy of the struct would still refer to the
    // original's coefficients. Use a Spline where it was built and keep it alive during the write.
    std::vector<double> coef;
    ent rec{};

    // Takes n segments of k vectors each, n * k * 3 doubles. Without a usable end parameter the
    // range runs to n, the end of the last segment.
    Spline(int n, int k, std::vector<double> c, double t0 = 0, double t1 = 0) : coef(std::move(c))
    {
        zero_ent(rec);
        rec.kind = ENT_SPLINE;
        rec.sp.t0 = t0;
        rec.sp.t1 = t1 > t0 ? t1 : n;
        rec.sp.n_segs = static_cast<int16_t>(n);
        rec.sp.order = static_cast<uint8_t>(k);
        rec.sp.dim = 3;
        rec.sp.coef = coef.data();
    }
};

// One segment of a wrcrv3D record, decoded: m coefficients per coordinate.
struct RecordSegment {
    int m = 0;
    std::vector<double> x, y, z;

    // Evaluates the segment at a local parameter from 0 to 1 by Horner's rule, from the highest
    // power down: x = {10, 1} at 0.5 gives 1 * 0.5 + 10 = 10.5.
    std::vector<double> At(double t) const
    {
        std::vector<double> p(3, 0.0);
        for (int i = m - 1; i >= 0; --i) {
            p[0] = p[0] * t + x[i];
            p[1] = p[1] * t + y[i];
            p[2] = p[2] * t + z[i];
        }
        return p;
    }
};

// Splits a record into its segments. Four shorts fill one word, so short 12 opens word 3 and holds
// the segment count; the segments start at word 4. Each has a word with its length and m, then m
// values each of x, y and z, then three zero words.
std::vector<RecordSegment> DecodeCurve(const std::vector<double>& r)
{
    std::vector<RecordSegment> segments;
    const int n = RecordShort(r, 12);
    size_t at = 4;
    for (int s = 0; s < n; ++s) {
        // An EXPECT is used because ASSERT cannot return from a function that gives a value; the
        // break then keeps a wrong length from reading past the record.
        EXPECT_LT(at, r.size());
        if (at >= r.size()) break;
        RecordSegment seg;
        const int length = RecordShort(r, 4 * at);
        seg.m = RecordShort(r, 4 * at + 1);
        // One leading word, 3m coefficients and three zeros: a cubic segment with m = 4 takes 16
        // words.
        EXPECT_EQ(length, 3 * seg.m + 4);
        const auto c = r.begin() + static_cast<long>(at) + 1;
        seg.x.assign(c, c + seg.m);
        seg.y.assign(c + seg.m, c + 2 * seg.m);
        seg.z.assign(c + 2 * seg.m, c + 3 * seg.m);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(r[at + 1 + 3 * seg.m + i], 0.0);
        segments.push_back(seg);
        at += static_cast<size_t>(length);
    }
    // The lengths must add up to exactly the record, with no words left over.
    EXPECT_EQ(at, r.size());
    return segments;
}

// Segments count from 1 in the record. A range end of 2.25 falls in segment 3 at 0.25, while a
// whole number above zero belongs to the segment it closes: 1 is segment 1 at 1.0, not segment 2
// at 0.
TEST(Cat4ExportRecords, SplineRangeGivesSegmentsAndLocalParameters)
{
    struct Case {
        double t0, t1;
        int first, last;
        double start, end;
    } cases[] = {
        {0, 3, 1, 3, 0.0, 1.0},        // the whole range
        {0.5, 2.25, 1, 3, 0.5, 0.25},  // trimmed inside its first and last segments
        {1, 2, 1, 2, 1.0, 1.0},        // whole numbers: the end of segment 1 to the end of 2
        {1.75, 3, 2, 3, 0.75, 1.0},
    };
    const std::vector<double> coef(3 * 2 * 3, 1.0);
    for (const auto& c : cases) {
        Spline sp(3, 2, coef, c.t0, c.t1);
        const std::vector<double> r = cat4_SplineRecord(sp.rec.sp);
        ASSERT_FALSE(r.empty());
        EXPECT_EQ(RecordShort(r, 0), c.first) << c.t0;
        EXPECT_EQ(RecordShort(r, 1), c.last) << c.t1;
        EXPECT_DOUBLE_EQ(r[1], c.start) << c.t0;
        EXPECT_DOUBLE_EQ(r[2], c.end) << c.t1;
        // Trimming changes the header only: all three segments are counted even when the range
        // starts in the second.
        EXPECT_EQ(RecordShort(r, 12), 3);
    }
}

TEST(Cat4ExportRecords, TrailingZeroCoefficientsAreDropped)
{
    // The count is the highest power with a nonzero coordinate, plus one, and at least 1. Zero
    // vectors below that power are kept, as in the last case, and the comparison is exact, so even
    // 1e-300 holds all four.
    struct Case {
        std::vector<double> vectors;
        int m;
    } cases[] = {
        {{1, 2, 3, 4, 5, 6, 0, 0, 0, 0, 0, 0}, 2},  {{1, 2, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 1},
        {{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 1},  {{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1e-300}, 4},
        {{1, 0, 0, 0, 0, 0, 0, -2, 0, 0, 0, 0}, 3},
    };
    for (const auto& c : cases) EXPECT_EQ(cat4_CountCurveCoefficients(4, c.vectors.data()), c.m);
}

// Each count is the highest power used in that direction plus one, raised to two where it is less.
// For order 1 the result exceeds the patch's own order, so it cannot serve as a bound for reading
// the host's coefficients.
TEST(Cat4ExportRecords, PatchCoefficientCountsNeverGoBelowTwo)
{
    struct Case {
        int ku, kv;
        std::vector<std::pair<int, int>> nonzero;  // (u power, v power)
        int nu, nv;
    } cases[] = {
        // A planar bicubic: constant, u and v terms.
        {4, 4, {{0, 0}, {1, 0}, {0, 1}}, 2, 2},
        {4, 4, {{0, 0}, {3, 0}}, 4, 2},
        {4, 4, {{0, 0}, {0, 2}}, 2, 3},
        // A u power that lies only beyond the v rows kept still counts once
        // its row is kept.
        {4, 3, {{2, 2}}, 3, 3},
        {4, 4, {{0, 0}}, 2, 2},
        // Order 1 in both directions: padded to two.
        {1, 1, {{0, 0}}, 2, 2},
    };
    for (const auto& c : cases) {
        std::vector<double> patch(static_cast<size_t>(c.ku) * c.kv * 3, 0.0);
        // The value goes into y alone, so a term must be noticed even when x and z are zero. The u
        // power runs fastest, in rows of ku vectors.
        for (auto [a, b] : c.nonzero) patch[(b * c.ku + a) * 3 + 1] = 1.5;
        int nu = 0, nv = 0;
        cat4_ReducePatchCoefficients(c.ku, c.kv, patch.data(), &nu, &nv);
        EXPECT_EQ(nu, c.nu) << c.ku << "x" << c.kv;
        EXPECT_EQ(nv, c.nv) << c.ku << "x" << c.kv;
    }
}

TEST_F(Writers, SplineIsWrittenSegmentBySegment)
{
    // Segment 1 a full cubic, segment 2 a line (its last two vectors zero).
    Spline sp(2, 4, {0,  0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9,  //
                     10, 0, 0, 1, 1, 1, 0, 0, 0, 0, 0, 0});
    const int id = cat4_WriteSpline(sp.rec);
    ASSERT_GT(id, 0);
    // Finish comes after the last write and before the journal and the saved model are read.
    const auto journal = Finish();
    ASSERT_TRUE(journal.ok()) << journal.error;
    const auto calls = journal.of("wrcrv3D");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].integer(0), 0);
    // The writer passes on the number the plug-in gave the curve, which is also its key in the
    // saved model below.
    EXPECT_EQ(calls[0].result, id);
    const std::vector<double> r = calls[0].words(1);
    EXPECT_EQ(RecordShort(r, 0), 1);
    EXPECT_EQ(RecordShort(r, 1), 2);
    EXPECT_EQ(r[1], 0.0);
    // The range ends at 2, a whole number, so it is the end of segment 2 at 1.0 and not the start
    // of a third.
    EXPECT_EQ(r[2], 1.0);
    EXPECT_EQ(RecordShort(r, 12), 2);
    const auto segments = DecodeCurve(r);
    ASSERT_EQ(segments.size(), 2u);
    EXPECT_EQ(segments[0].m, 4);
    // The host keeps x, y and z together for each power; the record groups all powers of one
    // coordinate. The x values are therefore every third number of the first row.
    EXPECT_EQ(segments[0].x, (std::vector<double>{0, 1, 4, 7}));
    EXPECT_EQ(segments[0].y, (std::vector<double>{0, 2, 5, 8}));
    EXPECT_EQ(segments[0].z, (std::vector<double>{0, 3, 6, 9}));
    // Each segment is shortened on its own: the line keeps two coefficients while its cubic
    // neighbour keeps four.
    EXPECT_EQ(segments[1].m, 2);
    EXPECT_EQ(segments[1].x, (std::vector<double>{10, 1}));
    // The model keeps the record as the curve's block.
    const v4s::Model model = Saved();
    const v4s::Entity* e = model.entity(id);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->type, 3);
    EXPECT_EQ(e->block, r);
}

TEST_F(Writers, PatchSurfaceKeepsItsPatchOrderAndCoefficientPlaces)
{
    // 2 x 2 patches, each bicubic with its constant term (i, j, 0) and a u^2
    // v term, so that each block shows where it came from.
    std::vector<double> c;
    // The host's order: patches with i fastest, and inside a patch the u power a fastest.
    for (int j = 0; j < 2; ++j)
        for (int i = 0; i < 2; ++i)
            for (int b = 0; b < 4; ++b)
                for (int a = 0; a < 4; ++a) {
                    const bool constant = a == 0 && b == 0;
                    const bool term = a == 2 && b == 1;
                    c.insert(c.end(), {constant ? double(i) : 0.0, constant ? double(j) : 0.0,
                                       term ? 10.0 * i + j + 1 : 0.0});
                }
    PatchSurface s(2, 2, 4, 4, c);
    const int id = cat4_WritePatchSurface(s.rec);
    ASSERT_GT(id, 0);
    const auto journal = Finish();
    const auto calls = journal.of("wrsurf");
    ASSERT_EQ(calls.size(), 1u);
    const std::vector<double> r = calls[0].words(1);
    int u = 0, v = 0;
    const auto patches = DecodeSurface(r, &u, &v);
    EXPECT_EQ(u, 2);
    EXPECT_EQ(v, 2);
    ASSERT_EQ(patches.size(), 4u);
    // The record runs the other way, with the v index fastest, so the z terms appear as 1, 2, 11,
    // 12. A writer that kept the host's order would give 1, 11, 2, 12.
    const std::pair<int, int> order[4] = {{0, 0}, {0, 1}, {1, 0}, {1, 1}};
    for (int k = 0; k < 4; ++k) {
        const auto [i, j] = order[k];
        // The highest powers are u^2 and v, giving 3 x 2 coefficients. The row length shrinks from
        // 4 to 3, which moves the u^2 v term from place 1 x 4 + 2 = 6 in the host to 5 in the
        // record.
        EXPECT_EQ(patches[k].nu, 3);
        EXPECT_EQ(patches[k].nv, 2);
        EXPECT_EQ(patches[k].x[0], i) << k;
        EXPECT_EQ(patches[k].y[0], j) << k;
        // u^2 v at 1 x 3 + 2.
        EXPECT_EQ(patches[k].z[5], 10.0 * i + j + 1) << k;
    }
    const v4s::Model model = Saved();
    const v4s::Entity* e = model.entity(id);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->type, 5);
    EXPECT_EQ(e->block, r);
}

TEST_F(Writers, PlanarBicubicPatchIsWrittenWithTwoCoefficientsEachWay)
{
    std::vector<double> c(16 * 3, 0.0);
    const double p0[3] = {1, 2, 3}, pu[3] = {4, 0, 0}, pv[3] = {0, 5, 0};
    for (int x = 0; x < 3; ++x) {
        c[0 * 3 + x] = p0[x];
        c[1 * 3 + x] = pu[x];
        // The v term opens the second row of four, hence vector 4 here; with rows cut to two it
        // becomes vector 2 in the record, as the 5 in y shows below.
        c[4 * 3 + x] = pv[x];
    }
    PatchSurface s(1, 1, 4, 4, c);
    ASSERT_GT(cat4_WritePatchSurface(s.rec), 0);
    const auto calls = Finish().of("wrsurf");
    ASSERT_EQ(calls.size(), 1u);
    int u = 0, v = 0;
    const auto patches = DecodeSurface(calls[0].words(1), &u, &v);
    ASSERT_EQ(patches.size(), 1u);
    EXPECT_EQ(patches[0].nu, 2);
    EXPECT_EQ(patches[0].nv, 2);
    EXPECT_EQ(patches[0].x, (std::vector<double>{1, 4, 0, 0}));
    EXPECT_EQ(patches[0].y, (std::vector<double>{2, 0, 5, 0}));
    EXPECT_EQ(patches[0].z, (std::vector<double>{3, 0, 0, 0}));
}

TEST_F(Writers, NurbsSurfaceIsWrittenAsItsPatches)
{
    // A bilinear plane through four corners: one patch, corner and steps.
    const double corners[4][3] = {{0, 0, 1}, {10, 0, 1}, {0, 20, 1}, {10, 20, 1}};
    db_list_ent_type* plane = rivu_test::StorePlanePatch(corners);
    ASSERT_NE(plane, nullptr);
    ent e;
    zero_ent(e);
    ASSERT_EQ(get_ent_from_eptr(plane, &e), 0);
    ASSERT_GT(cat4_WriteNurbsSurface(e), 0);
    const auto calls = Finish().of("wrsurf");
    ASSERT_EQ(calls.size(), 1u);
    int u = 0, v = 0;
    const auto patches = DecodeSurface(calls[0].words(1), &u, &v);
    ASSERT_EQ(patches.size(), 1u);
    const double tol = 1e-9;
    // Constant, u step, v step and uv term. The last is P11 - P10 - P01 + P00, here zero in each
    // coordinate because the corners form a parallelogram.
    const double want[4][3] = {{0, 0, 1}, {10, 0, 0}, {0, 20, 0}, {0, 0, 0}};
    for (int k = 0; k < 4; ++k) {
        EXPECT_NEAR(patches[0].x[k], want[k][0], tol) << k;
        EXPECT_NEAR(patches[0].y[k], want[k][1], tol) << k;
        EXPECT_NEAR(patches[0].z[k], want[k][2], tol) << k;
    }
}

TEST_F(Writers, NurbsCurveIsWrittenAsApproximatedSegments)
{
    // A half circle of radius 10 in z = 2 as two rational quadratic quarters.
    const double w = std::sqrt(0.5);
    const double xy[5][3] = {{10, 0, 1}, {10, 10, w}, {0, 10, 1}, {-10, 10, w}, {-10, 0, 1}};
    // Knots, then poles with the weight first and the coordinates multiplied by it. The double
    // knot at 1 joins the two quarters.
    std::vector<double> data = {0, 0, 0, 1, 1, 2, 2, 2};
    for (const auto& p : xy) data.insert(data.end(), {p[2], p[2] * p[0], p[2] * p[1], 2 * p[2]});
    ent e;
    zero_ent(e);
    e.kind = ENT_NURBS;
    e.nb.degree = 2;
    e.nb.dim = 4;
    e.nb.n_knots = 8;
    e.nb.n_poles = 5;
    e.nb.data = data.data();
    // Must be set before the write, since the conversion runs inside it; the checks below use the
    // same 0.001.
    W4().nurbs_conv_tol = 0.001;
    ASSERT_GT(cat4_WriteNurbsCurve(e), 0);
    const auto calls = Finish().of("wrcrv3D");
    ASSERT_EQ(calls.size(), 1u);
    const std::vector<double> r = calls[0].words(1);
    const auto segments = DecodeCurve(r);
    // The exact count is left open because it depends on how the approximation splits the curve.
    ASSERT_GE(segments.size(), 2u);
    EXPECT_EQ(RecordShort(r, 0), 1);
    EXPECT_EQ(RecordShort(r, 1), static_cast<int>(segments.size()));
    for (const auto& seg : segments) {
        for (int k = 0; k <= 20; ++k) {
            const auto p = seg.At(k / 20.0);
            EXPECT_NEAR(std::hypot(p[0], p[1]), 10.0, 0.001);
            EXPECT_NEAR(p[2], 2.0, 1e-9);
            // The radius alone would accept the lower half of the circle too; y pins the curve to
            // the upper one.
            EXPECT_GE(p[1], -0.001);
        }
    }
    // The ends must keep the direction of the NURBS, from x = 10 to x = -10.
    EXPECT_NEAR(segments.front().At(0)[0], 10.0, 0.001);
    EXPECT_NEAR(segments.back().At(1)[0], -10.0, 0.001);
}

TEST_F(Writers, DamagedFreeFormEntitiesAreNotWritten)
{
    // A NURBS curve whose knots go back, a spline without coefficients, a
    // patch surface with a coefficient that is no number (the plug-in
    // refuses it).
    std::vector<double> data = {0, 0, 2, 1, 1, 0, 0, 0, 1, 0, 0, 2, 0, 0};
    ent curve;
    zero_ent(curve);
    curve.kind = ENT_NURBS;
    curve.nb.degree = 1;
    curve.nb.dim = 3;
    curve.nb.n_knots = 5;
    curve.nb.n_poles = 3;
    curve.nb.data = data.data();
    EXPECT_LT(cat4_WriteNurbsCurve(curve), 0);
    Spline empty(1, 2, {});
    // Set explicitly because data() of an empty vector need not be null.
    empty.rec.sp.coef = nullptr;
    EXPECT_LT(cat4_WriteSpline(empty.rec), 0);
    PatchSurface bad = FlatPatches(1, 1, 1, 1);
    // The y of the second vector; a single such value has to make the whole write fail.
    bad.coef[4] = std::numeric_limits<double>::quiet_NaN();
    EXPECT_LT(cat4_WritePatchSurface(bad.rec), 0);
    const auto journal = Finish();
    // The curve and the spline are turned down before the plug-in is called, so they leave no
    // entry. The surface does reach it and is journalled with a negative result, which the writer
    // must hand back as a failure.
    EXPECT_TRUE(journal.of("wrcrv3D").empty());
    ASSERT_EQ(journal.of("wrsurf").size(), 1u);
    EXPECT_LT(journal.of("wrsurf")[0].result, 0);
}

TEST_F(Writers, ExtrusionIsWrittenThroughItsNurbsForm)
{
    const double a[3] = {0, 0, 0}, b[3] = {10, 0, 0};
    db_list_ent_type* line = rivu_test::StoreLine(a, b);
    ASSERT_NE(line, nullptr);
    ent e;
    zero_ent(e);
    e.kind = ENT_SURFACE;
    e.surf.type = SURF_EXTRUSION;
    e.surf.u0 = 0;
    e.surf.u1 = 1;
    e.surf.v0 = 0;
    e.surf.v1 = 1;
    // The line from x = 0 to 10 swept by 5 along z gives a 10 x 5 rectangle in the plane y = 0.
    e.surf.extr.vec[2] = 5;
    e.surf.extr.curve = line;
    ASSERT_GT(cat4_WriteConvertedSurface(e), 0);
    const auto calls = Finish().of("wrsurf");
    ASSERT_EQ(calls.size(), 1u);
    int u = 0, v = 0;
    const auto patches = DecodeSurface(calls[0].words(1), &u, &v);
    // The number of patches is left to the conversion; it must only agree with the grid the record
    // declares.
    ASSERT_EQ(patches.size(), static_cast<size_t>(u * v));
    // Every patch lies in the plane y = 0 between x 0..10 and z 0..5, and
    // the patches together reach the four corners.
    double xmax = -1, zmax = -1;
    for (const auto& p : patches) {
        for (double s : {0.0, 0.5, 1.0})
            for (double t : {0.0, 0.5, 1.0}) {
                const auto q = p.At(s, t);
                EXPECT_NEAR(q[1], 0.0, 1e-9);
                EXPECT_GE(q[0], -1e-6);
                EXPECT_LE(q[0], 10 + 1e-6);
                xmax = std::max(xmax, q[0]);
                zmax = std::max(zmax, q[2]);
            }
    }
    // The bounds inside the loop would also hold for a surface that stops short; the largest x and
    // z show that it reaches the far edges.
    EXPECT_NEAR(xmax, 10, 1e-6);
    EXPECT_NEAR(zmax, 5, 1e-6);
    const auto origin = patches[0].At(0, 0);
    EXPECT_NEAR(origin[0], 0, 1e-6);
    EXPECT_NEAR(origin[2], 0, 1e-6);
}

TEST_F(Writers, OffsetSurfacesAreMovedToTheSideTheirDirectionGives)
{
    // Bases in z = 0 whose natural normal (Su x Sv) is +z: a patch surface
    // (10 x 20) and a NURBS plane (10 x 20).
    PatchSurface patches = FlatPatches(1, 1, 10, 20);
    db_list_ent_type* patch_base = StoreSurface(patches.rec);
    const double corners[4][3] = {{0, 0, 0}, {10, 0, 0}, {0, 20, 0}, {10, 20, 0}};
    db_list_ent_type* nurbs_base = rivu_test::StorePlanePatch(corners);
    ASSERT_NE(patch_base, nullptr);
    ASSERT_NE(nurbs_base, nullptr);
    // The direction picks the side and the distance gives the amount: direction -1 with distance 3
    // must land at z = -3. Both kinds of base are tried on both sides.
    struct Case {
        db_list_ent_type* base;
        double dir_z, dist, want_z;
    } cases[] = {
        {patch_base, 1, 2, 2},
        {patch_base, -1, 2, -2},
        {nurbs_base, 1, 3, 3},
        {nurbs_base, -1, 3, -3},
    };
    for (const auto& c : cases) {
        ent e;
        zero_ent(e);
        e.kind = ENT_SURFACE;
        e.surf.type = SURF_OFFSET;
        e.surf.u0 = 0;
        e.surf.u1 = 1;
        e.surf.v0 = 0;
        e.surf.v1 = 1;
        e.surf.offset.dir[2] = c.dir_z;
        e.surf.offset.dist = c.dist;
        e.surf.offset.basis = c.base;
        EXPECT_GT(cat4_WriteOffsetSurface(e), 0);
    }
    const auto calls = Finish().of("wrsurf");
    ASSERT_EQ(calls.size(), 4u);
    // The calls are journalled in the order of the writes, so call k belongs to case k.
    for (size_t k = 0; k < 4; ++k) {
        int u = 0, v = 0;
        const auto patches_written = DecodeSurface(calls[k].words(1), &u, &v);
        ASSERT_FALSE(patches_written.empty());
        for (const auto& p : patches_written) {
            for (double s : {0.0, 1.0}) {
                // Two opposite corners of every patch are checked for height, so a tilted result
                // fails as well.
                const auto q = p.At(s, s);
                EXPECT_NEAR(q[2], cases[k].want_z, 1e-9) << k;
            }
        }
        // The far corner keeps its place in x and y.
        const auto far = patches_written.back().At(1, 1);
        // The shift is along z, so a base of 10 x 20 must still end at (10, 20).
        EXPECT_NEAR(far[0], 10, 1e-9) << k;
        EXPECT_NEAR(far[1], 20, 1e-9) << k;
    }
}

TEST_F(Writers, OffsetOverAnUnsupportedBaseIsNotWritten)
{
    PatchSurface patches = FlatPatches(1, 1, 10, 20);
    db_list_ent_type* base = StoreSurface(patches.rec);
    ASSERT_NE(base, nullptr);
    // An offset of an offset, and an offset whose base is no entity.
    ent inner;
    zero_ent(inner);
    inner.kind = ENT_SURFACE;
    inner.surf.type = SURF_OFFSET;
    inner.surf.u1 = inner.surf.v1 = 1;
    inner.surf.offset.dist = 1;
    inner.surf.offset.basis = base;
    db_list_ent_type* offset = StoreSurface(inner);
    ASSERT_NE(offset, nullptr);
    // Copied from the inner offset so that the two differ in their base alone; the refusal then
    // comes from the base and not from the range or the distance.
    ent outer = inner;
    outer.surf.offset.basis = offset;
    EXPECT_EQ(cat4_WriteOffsetSurface(outer), -1);
    outer.surf.offset.basis = nullptr;
    EXPECT_EQ(cat4_WriteOffsetSurface(outer), -1);
    // Both are refused before anything is handed to the plug-in, so no partial surface is left in
    // the model.
    EXPECT_TRUE(Finish().of("wrsurf").empty());
}

}  // namespace
