// Kernel operations on records: each record goes to the kit and back
// unchanged in meaning, results land where the operation says, and no
// record block is left behind.
#include <gtest/gtest.h>

#include <cmath>

#include "kit/base/kit_tab.h"
#include "kit/curves/kit_nurbscurve.h"
#include "kit/records/st_curve_bspline.h"
#include "kit/records/st_curve_kit.h"
#include "kit/records/st_kernel_records.h"
#include "kit/records/st_kind_table.h"
#include "kit/records/st_surface_kit.h"
#include "kit/surfaces/kit_nurbssurface.h"
#include "tests/kit/records/curve_builders.h"
#include "tests/kit/records/records_fixture.h"

namespace {

using KernelRecordsTest = RecordsTest;

// A straight degree-1 NURBS record from a to b over [0, 1].
St_bspline_curve* Segment(std::initializer_list<double> a, std::initializer_list<double> b)
{
    // Clamped ends: the multiplicities 2 + 2 equal the 2 points plus degree 1 plus 1, the sum a
    // NURBS record has to satisfy. At parameter t the point is a + t(b - a), which the expected
    // values below rely on.
    return MakeNurbs(1, {std::vector<double>(a), std::vector<double>(b)}, {0, 1}, {2, 2});
}

Kit_pnt PointOf(const St_coords* c) { return Kit_pnt(c->x, c->y, c->z); }
Kit_pnt First(const St_bspline_curve* r) { return PointOf(r->points[0]); }
// Reads index count - 1, so the record needs at least one point. The tests therefore assert that a
// result is not null before they come here.
Kit_pnt Last(const St_bspline_curve* r) { return PointOf(r->points[r->count - 1]); }

void ExpectPoint(const Kit_pnt& got, double x, double y, double z)
{
    // The tolerance is absolute and the same on each axis, which suits the small coordinates used
    // here. A failure is reported for this helper's line, not the caller's.
    EXPECT_NEAR(got.x, x, 1e-9);
    EXPECT_NEAR(got.y, y, 1e-9);
    EXPECT_NEAR(got.z, z, 1e-9);
}

// The trimmed record takes over the basis reference: the tests release it through
// st_free_trimmed_curve and do not free the basis themselves. Both trims are set as parameters, in
// slot 0 of each trim list, and t1 may be larger than t2.
St_trimmed_curve* Trimmed(St_curve_entity* basis, double t1, double t2)
{
    St_trimmed_curve* trimmed = st_new_trimmed_curve();
    trimmed->basis_curve = basis;
    SetTrimParameter(&trimmed->trim1[0], t1);
    SetTrimParameter(&trimmed->trim2[0], t2);
    return trimmed;
}

TEST_F(KernelRecordsTest, CurveRecordsConvertBothWaysAndBadOnesAreRefused)
{
    // Two knots of multiplicity 3 make 6, which is 3 points + degree 2 + 1. The middle weight
    // differs from 1 so that a lost or misapplied weight shows up in the values read back.
    St_bspline_curve* record =
        MakeNurbs(2, {{0, 0, 0}, {1, 1, 0}, {2, 0, 0}}, {0, 1}, {3, 3}, {1, 0.5, 1});
    Kit_SmartPtr<Kit_NurbsCurve> kit = st_nurbs_curve_to_kit(record);
    ASSERT_TRUE(kit);
    St_bspline_curve* back = st_nurbs_curve_from_kit(*kit);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->degree, 2);
    ASSERT_EQ(back->count, 3);
    EXPECT_DOUBLE_EQ(back->weights[1], 0.5);
    EXPECT_EQ(back->multiplicities[0], 3);
    // The point comes back as (1, 1, 0) and not multiplied by its weight, which would give (0.5,
    // 0.5, 0).
    ExpectPoint(PointOf(back->points[1]), 1, 1, 0);
    st_free_bspline_curve(back);

    struct Case {
        const char* name;
        void (*spoil)(St_bspline_curve*);
    };
    // Each case breaks one rule of an otherwise valid record, so a refusal can be put down to that
    // rule. With count 2, for example, the multiplicities still add up to 6 while 2 + 2 + 1 gives
    // 5.
    const Case cases[] = {
        {"degree 0", [](St_bspline_curve* r) { r->degree = 0; }},
        {"multiplicity 0", [](St_bspline_curve* r) { r->multiplicities[0] = 0; }},
        {"multiplicity above 255", [](St_bspline_curve* r) { r->multiplicities[1] = 300; }},
        {"counts that do not add up", [](St_bspline_curve* r) { r->count = 2; }},
        {"a missing point",
         [](St_bspline_curve* r) {
             // The point is freed before its slot is cleared. Clearing alone would lose the block,
             // and freeing alone would leave a pointer that the record's own release would free
             // again.
             st_free(r->points[2]);
             r->points[2] = nullptr;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        St_bspline_curve* bad =
            MakeNurbs(2, {{0, 0, 0}, {1, 1, 0}, {2, 0, 0}}, {0, 1}, {3, 3}, {1, 0.5, 1});
        c.spoil(bad);
        EXPECT_FALSE(st_nurbs_curve_to_kit(bad));
        // One case lowered the count to 2. It goes back to 3 before the release so that the count
        // covers the third point again.
        bad->count = 3;
        st_free_bspline_curve(bad);
    }
    st_free_bspline_curve(record);
    EXPECT_EQ(Outstanding(), 0);
}

TEST_F(KernelRecordsTest, RestrictCutsWidensOrHandsBackTheInput)
{
    // The patch maps (u, v) to (2u, 2v, 0) over knots from 0 to 1, so each expected coordinate
    // below is twice its parameter.
    St_bspline_surface* record = MakePlanePatch();
    ASSERT_NE(record, nullptr);

    // No width in u: widened by 0.1 each way, clamped to the knots.
    double box[4] = {0, 0, 0, 1};
    // The box is ordered u start, u end, v start, v end, and the call writes the range it used
    // back into it. Here u from 0 to 0 widens to -0.1 to 0.1, and the clamp to the first knot
    // leaves 0 to 0.1.
    St_bspline_surface* cut = kit_iw_restrict_surface(record, box);
    ASSERT_NE(cut, nullptr);
    ASSERT_NE(cut, record);
    EXPECT_DOUBLE_EQ(box[0], 0.0);
    EXPECT_DOUBLE_EQ(box[1], 0.1);
    EXPECT_NEAR(cut->u_knots[cut->u_knot_count - 1], 0.1, 1e-12);
    // The last point in u lies at 2 * 0.1 = 0.2, so the surface was really cut at the widened end
    // and not just given new knots.
    EXPECT_NEAR(cut->grid[cut->u_count - 1][0]->x, 0.2, 1e-12);
    // A ref_count of 0 means a single holder, so the one release below frees the new surface.
    EXPECT_EQ(cut->header.ref_count, 0);
    st_free_bspline_surface(cut);

    // The knot box itself: the input with one more holder.
    double whole[4] = {0, 1 - 1e-7, 0, 1};
    // The u end is 1e-7 short of the knot 1, which still counts as the whole box. The caller gets
    // the same pointer and owes one more release for it.
    EXPECT_EQ(kit_iw_restrict_surface(record, whole), record);
    EXPECT_EQ(record->header.ref_count, 1);
    // Releasing a record that has further holders lowers the count and returns the record. The
    // call that really frees it returns null, so the return value tells the two apart.
    EXPECT_EQ(st_free_bspline_surface(record), record);  // still held
    EXPECT_EQ(st_free_bspline_surface(record), nullptr);

    double box2[4] = {0, 1, 0, 1};
    EXPECT_EQ(kit_iw_restrict_surface(nullptr, box2), nullptr);
    EXPECT_EQ(Outstanding(), 0);
}

TEST_F(KernelRecordsTest, CuttingTheBasisOfATrimmedCurve)
{
    struct Case {
        const char* name;
        double t1, t2;
        bool changed;
        double lastKnot;
    };
    // The second case ends 4e-7 past the inner knot 0.5 and is cut at the knot itself, which
    // avoids a sliver of a span. The first case stays 2e-7 inside both ends, close enough to count
    // as the whole curve.
    const Case cases[] = {
        {"trims 2e-7 inside both ends change nothing", 2e-7, 1 - 2e-7, false, 1.0},
        {"the end snaps onto the knot 0.5", 0.0, 0.5000004, true, 0.5},
        {"trims running backwards change nothing", 0.7, 0.3, false, 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The multiplicities 2 + 1 + 2 make 5, which is 3 points + degree 1 + 1. The corner (1, 0,
        // 0) sits at the knot 0.5, so a cut there has to end on it.
        St_bspline_curve* basis =
            MakeNurbs(1, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, {0, 0.5, 1}, {2, 1, 2});
        basis->header.color_id = 7;
        St_trimmed_curve* trimmed = Trimmed(Wrap(126, basis), c.t1, c.t2);
        ASSERT_EQ(kit_iw_trim_basis_curve(trimmed), kitNoError);
        auto* now = static_cast<St_bspline_curve*>(trimmed->basis_curve->item);
        // Here basis serves only as an address to compare. Once it has been replaced, it had no
        // other holder to keep it alive, so its fields must not be read.
        EXPECT_EQ(now != basis, c.changed);
        EXPECT_DOUBLE_EQ(now->knots[now->knot_count - 1], c.lastKnot);
        EXPECT_EQ(now->header.color_id, 7);
        if (c.changed) ExpectPoint(Last(now), 1, 0, 0);
        // The cut changes the basis and not the trims: in the snapping case trim2 stays 0.5000004
        // although the basis now ends at 0.5.
        EXPECT_DOUBLE_EQ(trimmed->trim2[0].parameter(), c.t2);  // trims stay
        st_free_trimmed_curve(trimmed);
    }
    EXPECT_EQ(Outstanding(), 0);
}

TEST_F(KernelRecordsTest, CuttingASharedBasisLeavesTheOtherHolderItsWholeCurve)
{
    St_bspline_curve* basis = Segment({0, 0, 0}, {4, 0, 0});
    // ref_count counts the holders beyond the first, so adding one stands for this test keeping
    // the basis alongside the trimmed curve.
    ++basis->header.ref_count;  // held here too
    St_trimmed_curve* trimmed = Trimmed(Wrap(126, basis), 0.25, 0.75);
    ASSERT_EQ(kit_iw_trim_basis_curve(trimmed), kitNoError);
    auto* cut = static_cast<St_bspline_curve*>(trimmed->basis_curve->item);
    // The basis runs 4 units over [0, 1], so the trims 0.25 and 0.75 land at x = 1 and x = 3.
    ExpectPoint(First(cut), 1, 0, 0);
    ExpectPoint(Last(cut), 3, 0, 0);
    ExpectPoint(Last(basis), 4, 0, 0);
    // Replacing the basis gave up the trimmed curve's hold and took the count from 1 back to 0.
    // The test is now the last holder and has to release the basis itself.
    EXPECT_EQ(basis->header.ref_count, 0);
    st_free_trimmed_curve(trimmed);
    st_free_bspline_curve(basis);
    EXPECT_EQ(Outstanding(), 0);
}

TEST_F(KernelRecordsTest, CuttingALineBasisGivesANurbsBasisBetweenTheTrims)
{
    St_trimmed_curve* trimmed = Trimmed(Wrap(100, MakeLine({0, 0, 0}, {4, 0, 0})), 0.25, 0.75);
    ASSERT_EQ(kit_iw_trim_basis_curve(trimmed), kitNoError);
    // The reference is rewritten in place: its kind goes from 100 to 126 together with the item.
    // Code that picked a cast from the old kind has to read the kind again after this call.
    ASSERT_EQ(trimmed->basis_curve->kind, 126);
    auto* cut = static_cast<St_bspline_curve*>(trimmed->basis_curve->item);
    ExpectPoint(First(cut), 1, 0, 0);
    ExpectPoint(Last(cut), 3, 0, 0);
    st_free_trimmed_curve(trimmed);
    EXPECT_EQ(kit_iw_trim_basis_curve(nullptr), kitErrorNullPointer);
    EXPECT_EQ(Outstanding(), 0);
}

TEST_F(KernelRecordsTest, BsplinesOfTrimmedAndBoundedCurves)
{
    St_trimmed_curve* trimmed = Trimmed(Wrap(126, Segment({0, 0, 0}, {1, 0, 0})), 0.2, 0.6);
    // Unlike kit_iw_trim_basis_curve, this returns a new curve that the caller must free, and it
    // leaves the trimmed record alone.
    St_bspline_curve* cut = kit_iw_trimmed_curve_to_bspline(trimmed);
    ASSERT_NE(cut, nullptr);
    ExpectPoint(First(cut), 0.2, 0, 0);
    ExpectPoint(Last(cut), 0.6, 0, 0);
    // The input keeps its whole basis.
    ExpectPoint(Last(static_cast<St_bspline_curve*>(trimmed->basis_curve->item)), 1, 0, 0);
    st_free_bspline_curve(cut);

    // Trims in either order give the piece running with the basis.
    SetTrimParameter(&trimmed->trim1[0], 0.8);
    SetTrimParameter(&trimmed->trim2[0], 0.2);
    // Trims of 0.8 and 0.2 are put in rising order first, so the result runs from x = 0.2 to x =
    // 0.8. kit_iw_trim_basis_curve treats backward trims differently and changes nothing.
    St_bspline_curve* bounded = kit_iw_bounded_curve_to_bspline(trimmed);
    ASSERT_NE(bounded, nullptr);
    ExpectPoint(First(bounded), 0.2, 0, 0);
    ExpectPoint(Last(bounded), 0.8, 0, 0);
    st_free_bspline_curve(bounded);
    st_free_trimmed_curve(trimmed);

    St_trimmed_curve* onLine = Trimmed(Wrap(100, MakeLine({0, 0, 0}, {1, 0, 0})), 0.2, 0.6);
    // A line basis gives null here, whereas kit_iw_trim_basis_curve accepts one and turns it into
    // a NURBS curve.
    EXPECT_EQ(kit_iw_trimmed_curve_to_bspline(onLine), nullptr);  // not a NURBS basis
    st_free_trimmed_curve(onLine);
    EXPECT_EQ(Outstanding(), 0);
}

TEST_F(KernelRecordsTest, CombiningJoinsMeetingPiecesOnly)
{
    St_bspline_curve* a = Segment({0, 0, 0}, {1, 0, 0});
    St_bspline_curve* b = Segment({1, 0, 0}, {1, 1, 0});
    St_bspline_curve* apart = Segment({2, 0, 0}, {3, 0, 0});
    // This piece starts at (1, 1, 0), exactly where b ends, so its degree of 0 is the one thing
    // that can stop the join below.
    St_bspline_curve* bad = Segment({1, 1, 0}, {0, 1, 0});
    bad->degree = 0;

    const St_bspline_curve* meeting[2] = {a, b};
    St_bspline_curve* joined = kit_iw_combine_curves(meeting, 2);
    ASSERT_NE(joined, nullptr);
    ExpectPoint(First(joined), 0, 0, 0);
    ExpectPoint(Last(joined), 1, 1, 0);
    st_free_bspline_curve(joined);

    const St_bspline_curve* gap[2] = {a, apart};
    // The first piece ends at x = 1 and the next starts at x = 2. Such a gap gives no curve at
    // all, neither a bridged one nor a part of one.
    EXPECT_EQ(kit_iw_combine_curves(gap, 2), nullptr);
    const St_bspline_curve* unreadable[3] = {a, b, bad};
    // One record that does not convert fails the whole join, even though the two before it would
    // have met.
    EXPECT_EQ(kit_iw_combine_curves(unreadable, 3), nullptr);
    EXPECT_EQ(kit_iw_combine_curves(meeting, 0), nullptr);

    bad->degree = 1;
    for (St_bspline_curve* r : {a, b, apart, bad}) st_free_bspline_curve(r);
    EXPECT_EQ(Outstanding(), 0);
}

TEST_F(KernelRecordsTest, PCurvesOnSurfaceRecordsAndTheirOffsets)
{
    St_bspline_surface* surface = MakePlanePatch();
    St_bspline_curve* pcurve = Segment({0, 0, 0}, {1, 0.5, 0});

    St_cartesian_point* normal = st_new_cartesian_point();
    // These three calls return 0 for success and 1 for a record that does not convert.
    // kit_iw_project_curve_on_surface, tested further down, does not use its result that way.
    ASSERT_EQ(kit_iw_surface_record_normal_at(surface, 0.5, 0.5, normal), 0);
    ExpectPoint(Kit_pnt(normal->x, normal->y, normal->z), 0, 0, 1);

    St_bspline_curve* out = st_new_nurbs_curve();
    out->header.color_id = 5;
    // The output record must exist beforehand. Its curve data is filled in while its header stays,
    // so the colour 5 set above survives.
    ASSERT_EQ(kit_iw_record_pcurve_to_3d(surface, pcurve, out), 0);
    EXPECT_EQ(out->header.color_id, 5);
    ExpectPoint(First(out), 0, 0, 0);
    // The pcurve ends at (u, v) = (1, 0.5), which the patch maps to (2, 1, 0).
    ExpectPoint(Last(out), 2, 1, 0);

    St_bspline_curve* lifted = st_new_nurbs_curve();
    ASSERT_EQ(kit_iw_offset_curve_on_surface(surface, 1.5, pcurve, lifted), 0);
    // The surface normal is (0, 0, 1) as checked above, so a distance of 1.5 lifts the mapped
    // curve to z = 1.5 and leaves x and y alone.
    ExpectPoint(First(lifted), 0, 0, 1.5);
    ExpectPoint(Last(lifted), 2, 1, 1.5);

    // A record that does not convert leaves the output as it was.
    St_bspline_surface* empty = st_new_nurbs_surface();
    // The value 9 could not come from a unit normal, so finding it again afterwards shows that the
    // failed call wrote nothing.
    normal->x = 9;
    EXPECT_EQ(kit_iw_surface_record_normal_at(empty, 0.5, 0.5, normal), 1);
    EXPECT_EQ(normal->x, 9);
    EXPECT_EQ(kit_iw_record_pcurve_to_3d(empty, pcurve, out), 1);
    ExpectPoint(Last(out), 2, 1, 0);
    EXPECT_EQ(kit_iw_offset_curve_on_surface(empty, 1.0, pcurve, lifted), 1);

    st_free_bspline_surface(empty);
    st_free_bspline_curve(lifted);
    st_free_bspline_curve(out);
    st_free_entity(30, normal);
    st_free_bspline_curve(pcurve);
    st_free_bspline_surface(surface);
    EXPECT_EQ(Outstanding(), 0);
}

TEST_F(KernelRecordsTest, PlanarOffsetOfAnOffsetCurveRecord)
{
    St_offset_curve* offset = st_make<St_offset_curve>();
    offset->basis_curve = Wrap(100, MakeLine({0, 0, 0}, {4, 0, 0}));
    offset->distance = 1.0;
    offset->ref_direction = st_new_cartesian_point();
    offset->ref_direction->z = 1.0;
    St_bspline_curve* result = kit_iw_offset_curve_planar(offset);
    ASSERT_NE(result, nullptr);
    // A line along x with reference direction z can only move along y. The absolute value leaves
    // open to which side, and the next check makes sure both ends went to the same one.
    EXPECT_NEAR(std::fabs(First(result).y), 1.0, 1e-9);
    EXPECT_NEAR(First(result).y, Last(result).y, 1e-9);
    EXPECT_NEAR(Last(result).x - First(result).x, 4.0, 1e-9);
    st_free_bspline_curve(result);

    // No reference direction: nothing to offset in.
    St_cartesian_point* direction = offset->ref_direction;
    offset->ref_direction = nullptr;
    EXPECT_EQ(kit_iw_offset_curve_planar(offset), nullptr);
    // The direction goes back into the record so that the release below frees it together with the
    // basis. Left null, it would stay outstanding.
    offset->ref_direction = direction;
    st_free_entity(181, offset);
    EXPECT_EQ(Outstanding(), 0);
}

// A planar quadratic along x whose last span is 5e-6 long in parameter.
St_bspline_curve* ShortEndedBasis()
{
    // The multiplicities 3 + 1 + 1 + 3 make 8, which is 5 points + degree 2 + 1. The last two
    // points are just 1e-6 apart, matching the very short last span.
    return MakeNurbs(2, {{0, 0, 0}, {1, 0.5, 0}, {2, 0, 0}, {3, 0.5, 0}, {3, 0.5 + 1e-6, 0}},
                     {0, 0.5, 1 - 5e-6, 1}, {3, 1, 1, 3});
}

// Takes over the basis, which may be null for a caller that sets it later. The reference direction
// is z, so a basis lying in the xy plane is offset within that plane.
St_offset_curve* OffsetRecord(St_curve_entity* basis, double distance)
{
    St_offset_curve* offset = st_make<St_offset_curve>();
    offset->basis_curve = basis;
    offset->distance = distance;
    offset->ref_direction = st_new_cartesian_point();
    offset->ref_direction->z = 1.0;
    return offset;
}

double FirstKnot(const St_bspline_curve* r) { return r->knots[0]; }
double LastKnot(const St_bspline_curve* r) { return r->knots[r->knot_count - 1]; }

TEST_F(KernelRecordsTest, OffsetOfAResampledBasisKeepsItsParameterRange)
{
    St_offset_curve* offset = OffsetRecord(Wrap(126, ShortEndedBasis()), 0.25);
    St_bspline_curve* result = kit_iw_offset_curve_planar_any(offset);
    ASSERT_NE(result, nullptr);
    // The short span is merged away, so the kernel does not stretch the end.
    EXPECT_DOUBLE_EQ(FirstKnot(result), 0.0);
    EXPECT_NEAR(LastKnot(result), 1.0, 1e-12);
    EXPECT_NEAR((First(result) - Kit_pnt(0, 0, 0)).Norm(), 0.25, 1e-6);
    // The basis really ends at y = 0.5 + 1e-6 and not at the 0.5 used here, so this check needs a
    // wider tolerance than the one at the start.
    EXPECT_NEAR((Last(result) - Kit_pnt(3, 0.5, 0)).Norm(), 0.25, 1e-5);
    // The basis itself is not touched.
    const auto* basis = static_cast<const St_bspline_curve*>(offset->basis_curve->item);
    // Resampling has to work on a copy: the short span, and with it the fourth knot and the fifth
    // point, must still be in the caller's record.
    EXPECT_EQ(basis->knot_count, 4);
    EXPECT_EQ(basis->count, 5);
    st_free_bspline_curve(result);

    offset->basis_curve->kind = 999;  // no conversion at all
    EXPECT_EQ(kit_iw_offset_curve_planar_any(offset), nullptr);
    // The kind is put back before the release, because the kind decides how the item behind the
    // reference is treated.
    offset->basis_curve->kind = 126;
    st_free_entity(181, offset);
    EXPECT_EQ(Outstanding(), 0);
}

TEST_F(KernelRecordsTest, OffsetCurveReferencesConvertThroughTheKernel)
{
    St_offset_curve* offset = OffsetRecord(Wrap(126, ShortEndedBasis()), 0.25);
    offset->header.color_id = 6;
    St_curve_entity* reference = Wrap(181, offset);

    // The status starts at a value other than success, so reading 0 later proves that the call
    // wrote it.
    int32_t status = -1;
    St_bspline_curve* exact = st_curve_to_bspline(reference, &status);
    ASSERT_NE(exact, nullptr);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(exact->header.color_id, 6);
    EXPECT_NEAR((First(exact) - Kit_pnt(0, 0, 0)).Norm(), 0.25, 1e-6);
    st_free_bspline_curve(exact);

    int32_t spans = -1;
    St_bspline_curve* resampled = st_curve_to_bspline_ex(reference, &spans, 1.0);
    ASSERT_NE(resampled, nullptr);
    // The exact conversion carries the offset record's colour over, but the resampling one does
    // not. A caller that needs the colour there has to copy it.
    EXPECT_NE(resampled->header.color_id, 6);
    EXPECT_NEAR(LastKnot(resampled), 1.0, 1e-12);
    st_free_bspline_curve(resampled);

    // A basis without a form: a failed conversion, said so.
    offset->basis_curve->kind = 999;
    EXPECT_EQ(st_curve_to_bspline(reference, &status), nullptr);
    EXPECT_EQ(status, -1);
    offset->basis_curve->kind = 126;
    st_free_curve_entity(reference);
    EXPECT_EQ(Outstanding(), 0);
}

TEST_F(KernelRecordsTest, AnOffsetCurveThatIsItsOwnBasisStops)
{
    // The reference wraps the offset and so has to be made after it. The offset therefore starts
    // with no basis, and the cycle is closed two lines down.
    St_offset_curve* offset = OffsetRecord(nullptr, 1.0);
    St_curve_entity* reference = Wrap(181, offset);
    offset->basis_curve = reference;  // a cycle of records
    int32_t status = 0;
    // Following the basis leads back to the same offset record without end, so conversion has to
    // notice this and fail. The status starts at 0 here, so the -1 must have been written by the
    // call.
    EXPECT_EQ(st_curve_to_bspline(reference, &status), nullptr);
    EXPECT_EQ(status, -1);
    int32_t spans = -1;
    EXPECT_EQ(st_curve_to_bspline_ex(reference, &spans, 1.0), nullptr);
    EXPECT_EQ(kit_iw_offset_curve_planar(offset), nullptr);
    EXPECT_EQ(kit_iw_offset_curve_planar_any(offset), nullptr);
    // The cycle is opened before the release, which would otherwise follow the basis from the
    // offset back to the reference being freed.
    offset->basis_curve = nullptr;
    st_free_curve_entity(reference);
    EXPECT_EQ(Outstanding(), 0);
}

// A surface reference holding the patch.
St_surface_entity* PatchReference()
{
    St_surface_entity* reference = st_make<St_surface_entity>();
    // The kind must match the layout of the item, since conversion and release both choose their
    // code by it.
    reference->kind = 236;
    reference->item = MakePlanePatch();
    return reference;
}

TEST_F(KernelRecordsTest, PCurveReferenceMappedThroughSurfaceReference)
{
    St_surface_entity* surface = PatchReference();
    St_curve_entity* pcurve = Wrap(126, Segment({0, 0, 0}, {0.5, 1, 0}));
    // The out reference's old item is released and replaced.
    St_curve_entity* out = Wrap(100, MakeLine({0, 0, 0}, {1, 0, 0}));
    // The call returns 1 here and again below without a surface, so the result does not say
    // whether a curve was made. The out reference does, through its item.
    EXPECT_EQ(kit_iw_project_curve_on_surface(surface, pcurve, out), 1);
    ASSERT_EQ(out->kind, 126);
    auto* mapped = static_cast<St_bspline_curve*>(out->item);
    ASSERT_NE(mapped, nullptr);
    ASSERT_GT(mapped->count, 0);
    // The pcurve ends at (u, v) = (0.5, 1), which the patch maps to (1, 2, 0).
    ExpectPoint(Last(mapped), 1, 2, 0);

    // No surface: no curve at all.
    EXPECT_EQ(kit_iw_project_curve_on_surface(nullptr, pcurve, out), 1);
    EXPECT_EQ(out->item, nullptr);

    // A pcurve the kernel refuses (a weight of 0 inside) is sampled on the
    // surface instead: the straight (u, v) path from (0, 0) to (0.5, 0.5).
    St_curve_entity* refused = Wrap(
        126, MakeNurbs(2, {{0, 0, 0}, {0.9, 0.1, 0}, {0.5, 0.5, 0}}, {0, 1}, {3, 3}, {1, 0, 1}));
    EXPECT_EQ(kit_iw_project_curve_on_surface(surface, refused, out), 1);
    ASSERT_EQ(out->kind, 126);
    mapped = static_cast<St_bspline_curve*>(out->item);
    ASSERT_NE(mapped, nullptr);
    ASSERT_GT(mapped->count, 0);
    ExpectPoint(First(mapped), 0, 0, 0);
    // The middle point has weight 0 and does not pull the path towards (0.9, 0.1). The path ends
    // at (0.5, 0.5), which maps to (1, 1, 0).
    ExpectPoint(Last(mapped), 1, 1, 0);
    st_free_curve_entity(refused);

    st_free_curve_entity(out);
    st_free_curve_entity(pcurve);
    st_free_surface_entity(surface);
    EXPECT_EQ(Outstanding(), 0);
}

TEST_F(KernelRecordsTest, CompositeSegmentsProjectedOntoTheSurfaceSkippingBadOnes)
{
    St_surface_entity* surface = PatchReference();
    // The bad segment sits between two good ones, so the test shows that projection carries on
    // after a failure and does not merely stop early.
    St_bspline_curve* unreadable = Segment({2, 2, 0}, {0, 2, 0});
    unreadable->degree = 0;
    St_composite_curve* in =
        MakeComposite({Wrap(126, Segment({0, 0, 0}, {2, 0, 0})), Wrap(126, unreadable),
                       Wrap(126, Segment({2, 0, 0}, {2, 2, 0}))});
    in->header.color_id = 4;
    St_composite_curve* out = st_new_composite_curve();
    EXPECT_EQ(kit_iw_project_curves_on_surface(out, in, surface), 0);
    EXPECT_EQ(out->header.color_id, 4);
    ASSERT_EQ(out->count, 2);
    // (u, v) of the first and third segments on (2u, 2v, 0).
    auto* first = static_cast<St_bspline_curve*>(out->segment(0)->parent->item);
    auto* second = static_cast<St_bspline_curve*>(out->segment(1)->parent->item);
    // Projection inverts the patch, so (2, 0, 0) becomes (u, v) = (1, 0). Passing the curve's own
    // z as the expected value leaves z unchecked on purpose, as only u and v matter in a pcurve.
    ExpectPoint(Last(first), 1, 0, Last(first).z);
    ExpectPoint(First(second), 1, 0, First(second).z);
    ExpectPoint(Last(second), 1, 1, Last(second).z);

    St_composite_curve* none = st_new_composite_curve();
    // Without a surface the call still returns 0, so a caller has to look at the segment count to
    // see that nothing was projected.
    EXPECT_EQ(kit_iw_project_curves_on_surface(none, in, nullptr), 0);
    EXPECT_EQ(none->count, 0);

    unreadable->degree = 1;
    st_free_composite_curve(none);
    st_free_composite_curve(out);
    st_free_composite_curve(in);
    st_free_surface_entity(surface);
    EXPECT_EQ(Outstanding(), 0);
}

}  // namespace
