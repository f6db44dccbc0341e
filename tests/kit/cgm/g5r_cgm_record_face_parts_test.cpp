// The record road's face read beyond its senses: a loop keeps its count
// with an empty segment for a p-curve that does not read while the document
// is shown, fins of an unknown form made from their edges' points on a
// plane and on a cylinder, trimmed NURBS p-curves cut to their trims, the
// face's name and id by the read options, the box of a fin on a cone, and
// the face flag that frame offsets leave for the second surface read.
#include "kit/cgm/g5r_cgm_record_face_parts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "kit/cgm/g5r_cgm_graphics.h"
#include "kit/cgm/g5r_cgm_reader.h"
#include "kit/cgm/g5r_cgm_record_angles.h"
#include "kit/cgm/g5r_cgm_record_coedge.h"
#include "kit/cgm/g5r_cgm_record_face.h"
#include "kit/cgm/g5r_cgm_record_points.h"
#include "kit/cgm/g5r_cgm_record_surfaces.h"
#include "kit/cgm/g5r_cgm_state.h"
#include "kit/records/st_constructors.h"
#include "kit/records/st_curve_eval.h"
#include "kit/records/st_nurbs_cleanup.h"
#include "kit/records/st_surface_bspline.h"
#include "kit/records/st_surface_domain.h"
#include "kit/spec/g5r_corresp_reader.h"
#include "kit/spec/g5r_spec_link_state.h"
#include "kit/v5/g5r_doc_context.h"
#include "kit/v5/g5r_v5_state.h"
#include "tests/kit/cgm/record_test_samples.h"
#include "tests/support/cgm_body_writer.h"
#include "tests/support/cgm_stream_writer.h"

namespace {

using rivu_test::CgmRecord;
using rivu_test::CgmValues;

// u = t, v = a atan(b cos(c t + d)) + e, with a unit of a form not known.
constexpr double kWave[5] = {0.5, 2, 3, 0.1, 0.2};
// The known-form test gives the same wave the triple (0, 1, 0). These three doubles are the only
// thing that separates a fin read as unknown there and here, so a change to either triple changes
// what the two tests compare.
constexpr double kOff[3] = {0, 0, 1};

// The readers take their options from process-wide state, so a setting left by one test would
// change the next one's result. Tests that loop over option cases also call Reset or Show
// themselves, because SetUp runs once per test and not once per case.
class CgmRecordFacePartsTest : public ::testing::Test {
protected:
    void SetUp() override { Reset(); }
    void TearDown() override { Reset(); }
    static void Reset()
    {
        g5r_cgm_state().reset();
        g5r_v5_state().reset();
        g5r_spec_link_state().corresp.reset();
        g5r_spec_link_state().specLoaded = false;
    }
    // A document context whose show state is shown.
    static void Show(bool shown)
    {
        // The old state goes before a new context is created, so a call from inside a loop over
        // cases starts afresh each time. The show flag is set last, since it belongs to the
        // context just created. A fatal assertion here returns from Show only, not from the test
        // that called it.
        g5r_v5_state().reset();
        ASSERT_EQ(g5r_doc_context_create(), 0);
        g5r_doc_set_show_state(shown);
    }
};

// The p-curve a boundary segment holds, seen as a curve reference.
class SegmentPCurve {
public:
    // The segment's parent holds a surface curve, which pairs the 3D curve with a p-curve, and the
    // p-curve keeps its geometry as the first item of its own reference. The constructor walks
    // that chain without null checks, so even an empty segment must have the chain in place, with
    // only the last item and the 3D curve null.
    explicit SegmentPCurve(const St_composite_curve_segment* segment)
    {
        const auto* curve = static_cast<const St_surface_curve*>(segment->parent->item);
        curve3d = curve->curve_3d;
        const auto* pcurve = static_cast<const St_pcurve*>(curve->geometry[0]->item);
        // Kind and item are copied into an entity of this object's own, because the evaluation
        // functions take a curve entity while the p-curve holds a representation item. The item
        // itself stays shared with the face record.
        view_->kind = pcurve->reference->items[0]->kind;
        view_->item = pcurve->reference->items[0]->item;
    }
    ~SegmentPCurve()
    {
        // The item still belongs to the face. Clearing it before the release makes the call free
        // the wrapper alone; without this the same curve would be freed again when the face is
        // released.
        view_->item = nullptr;
        view_->kind = 0;
        st_free_curve_entity(view_);
    }
    // Two copies would hold the same wrapper and both would free it.
    SegmentPCurve(const SegmentPCurve&) = delete;
    SegmentPCurve& operator=(const SegmentPCurve&) = delete;
    // An empty segment has no item, and null is returned for it so that a test can tell it from a
    // p-curve that was read.
    const St_curve_entity* curve() const { return view_->item ? view_ : nullptr; }
    const St_curve_entity* curve3d = nullptr;

private:
    St_curve_entity* view_ = st_make<St_curve_entity>();
};

double Distance(const St_coords& a, const St_coords& b)
{
    return std::hypot(a.x - b.x, a.y - b.y, a.z - b.z);
}

// Whether the p-curve's image on the surface runs between the 3D curve's
// ends (either way round) and passes its middle.
void ExpectOnItsEdge(const St_surface_entity* surface, const St_curve_entity* pcurve,
                     const St_curve_entity* curve3d, double tolerance)
{
    ASSERT_NE(pcurve, nullptr);
    ASSERT_NE(curve3d, nullptr);
    St_coords s, e, a, b, p, q;
    st_curve_start_point(pcurve, &s);
    st_curve_end_point(pcurve, &e);
    st_curve_start_point(curve3d, &a);
    st_curve_end_point(curve3d, &b);
    // The surface as the kernel operations take it: its NURBS form.
    St_bspline_surface* nurbs = st_surface_to_bspline_box(surface, nullptr);
    ASSERT_NE(nurbs, nullptr);
    double xs[3], xe[3];
    const bool evaluated = st_nurbs_surface_eval_point(nurbs, s.x, s.y, xs) &&
                           st_nurbs_surface_eval_point(nurbs, e.x, e.y, xe);
    // The surface is freed before the result is asserted, since a fatal assertion leaves the
    // function at once and would leak it. The assertion then guards the two arrays, which hold no
    // values if an evaluation failed.
    st_free_bspline_surface(nurbs);
    ASSERT_TRUE(evaluated);
    p.x = xs[0], p.y = xs[1], p.z = xs[2];
    q.x = xe[0], q.y = xe[1], q.z = xe[2];
    // Both ends have to agree in one and the same pairing, so a p-curve whose two ends fall on one
    // end of an open edge does not pass. The reverse pairing is allowed because a loop may run
    // along an edge against the sense of its curve.
    EXPECT_TRUE((Distance(p, a) < tolerance && Distance(q, b) < tolerance) ||
                (Distance(p, b) < tolerance && Distance(q, a) < tolerance))
        << "(" << p.x << ", " << p.y << ", " << p.z << ") to (" << q.x << ", " << q.y << ", " << q.z
        << ") for (" << a.x << ", " << a.y << ", " << a.z << ") to (" << b.x << ", " << b.y << ", "
        << b.z << ")";
}

// A face record released at the end of its scope, whatever the test did.
struct FaceRecord {
    St_curve_bounded_surface* face = st_new_curve_bounded_surface();
    // Deleting the copy constructor suppresses the implicit default constructor, so it is asked
    // for by name. A const FaceRecord still allows its face to be filled, because only the pointer
    // is const and not the record behind it.
    FaceRecord() = default;
    FaceRecord(const FaceRecord&) = delete;
    FaceRecord& operator=(const FaceRecord&) = delete;
    ~FaceRecord() { st_free_curve_bounded_surface(face); }
};

const St_composite_curve_163* Outer(const St_curve_bounded_surface* face)
{
    // A face with no boundary, or with an empty first slot, gives null instead of an invalid
    // access. Callers assert on the result before they look at its segments.
    return face->count > 0 && face->boundaries[0] ? face->boundaries[0]->boundary : nullptr;
}

TEST_F(CgmRecordFacePartsTest, APCurveThatDoesNotReadLeavesAnEmptySegmentWhileShown)
{
    using K = rivu_test::CgmCubeKeys;
    struct Case {
        const char* what;
        bool shown;
        std::int32_t segments;
        std::int32_t empty;  // -1: none
    };
    // The spoiled fin is the third of four, so its segment index is 2. Shown, the count stays 4
    // and index 2 is the empty one; not shown, the loop closes up to 3. The value -1 matches no
    // index, so in that case each remaining segment must lie on its edge.
    const Case cases[] = {
        {"shown: the loop keeps its four segments", true, 4, 2},
        {"not shown: the coedge is dropped", false, 3, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Show(c.shown);
        std::vector<CgmRecord> records = rivu_test::CgmCubeRecords(1.0);
        // Cutting the fin's data to 5 bytes leaves its key and its place in the loop as they were.
        // The loop therefore still names the fin, and the read fails inside the fin's own record.
        for (CgmRecord& r : records)
            if (r.key == K::fin + 2) r.data.resize(5);
        rivu_test::CgmTestStream stream = rivu_test::ReadCgmObjects(records);
        const FaceRecord record;
        St_curve_bounded_surface* face = record.face;
        // The face read succeeds in both cases although one fin is bad. The failure is told
        // through the report, which must not be empty, so a caller that looks only at the return
        // value would miss it.
        ASSERT_EQ(g5r_cgm_read_face(*stream.reader, K::face, 0, K::shell, face), 0);
        EXPECT_FALSE(stream.reader->report.problems.empty());
        const St_composite_curve_163* outer = Outer(face);
        ASSERT_NE(outer, nullptr);
        ASSERT_EQ(outer->count, c.segments);
        for (std::int32_t s = 0; s < outer->count; ++s) {
            SCOPED_TRACE(s);
            const SegmentPCurve segment(outer->segments[s]);
            if (s == c.empty) {
                // Flag 0 appears here with no curve at all, while the tests below meet it on a
                // p-curve made from edge points. The flag alone does not say that a segment is
                // empty; the curve has to be looked at too.
                EXPECT_EQ(outer->segments[s]->flag, 0);
                EXPECT_EQ(segment.curve(), nullptr);
                EXPECT_EQ(segment.curve3d, nullptr);
            } else {
                EXPECT_EQ(outer->segments[s]->flag, 1);
                ExpectOnItsEdge(face->basis_surface, segment.curve(), segment.curve3d, 1e-6);
            }
        }
    }
}

// The records with one fin turned into a fin (155) of an unknown form.
std::vector<CgmRecord> WithUnknownFin(std::vector<CgmRecord> records, std::int32_t fin)
{
    for (CgmRecord& r : records) {
        // Type and data are replaced together, because the type decides how the bytes are read.
        // The key and children stay, so the loop finds the fin as before. A key that is not among
        // the records leaves them unchanged.
        if (r.key != fin) continue;
        r.type = 155;
        r.data = rivu_test::CgmEquationPCurveData(0, 1, 1, kOff, kWave);
    }
    return records;
}

TEST_F(CgmRecordFacePartsTest, AFinOfAnUnknownFormIsMadeFromItsEdgeWhileShown)
{
    struct Case {
        const char* what;
        bool cylinder;
        bool shown;
        std::int32_t segments;
    };
    // Both loops have four fins with one turned into an unknown form. Shown, it is replaced by a
    // made p-curve and the count stays 4. Not shown, it is left out, which gives 3.
    const Case cases[] = {
        {"plane, shown", false, true, 4},
        {"plane, not shown: left out", false, false, 3},
        {"cylinder, shown", true, true, 4},
        {"cylinder, not shown: left out", true, false, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Show(c.shown);
        // The cube face's third fin; the cylinder side's bottom circle.
        const std::int32_t fin =
            c.cylinder ? rivu_test::CgmCylinderKeys::fin : rivu_test::CgmCubeKeys::fin + 2;
        rivu_test::CgmTestStream stream = rivu_test::ReadCgmObjects(WithUnknownFin(
            c.cylinder ? rivu_test::CgmCylinderRecords(2.0, 3.0) : rivu_test::CgmCubeRecords(1.0),
            fin));
        const std::int32_t faceKey =
            c.cylinder ? rivu_test::CgmCylinderKeys::face : rivu_test::CgmCubeKeys::face;
        const std::int32_t shell =
            c.cylinder ? rivu_test::CgmCylinderKeys::shell : rivu_test::CgmCubeKeys::shell;
        const FaceRecord record;
        St_curve_bounded_surface* face = record.face;
        ASSERT_EQ(g5r_cgm_read_face(*stream.reader, faceKey, 0, shell, face), 0);
        // A fin of an unknown form is not a reading problem, unlike the truncated fin above: the
        // report must be empty in all four cases, also where the fin is left out. Each entry
        // becomes its own failure, so its text is printed.
        for (const std::string& problem : stream.reader->report.problems) ADD_FAILURE() << problem;
        const St_composite_curve_163* outer = Outer(face);
        ASSERT_NE(outer, nullptr);
        ASSERT_EQ(outer->count, c.segments);
        int made = 0;
        for (std::int32_t s = 0; s < outer->count; ++s) {
            SCOPED_TRACE(s);
            const SegmentPCurve segment(outer->segments[s]);
            ASSERT_NE(segment.curve(), nullptr);
            // A segment made from edge points has a p-curve and flag 0, while those read from
            // their records have another flag. Counting the zeros shows that exactly one fin was
            // replaced and the other three were left alone.
            if (outer->segments[s]->flag == 0) ++made;
            // The cylinder's loop as a whole is checked where its p-curve is
            // made (below).
            if (!c.cylinder)
                ExpectOnItsEdge(face->basis_surface, segment.curve(), segment.curve3d, 1e-3);
        }
        EXPECT_EQ(made, c.shown ? 1 : 0);
    }
}

// A fin of the known form, whose equation runs over its own parameter: the
// ends its loop names are its edge's, not the equation's. While the
// document is shown it is made from its edge's points like a fin of another
// form; not shown, its equation stands. Either way the face keeps the fin.
TEST_F(CgmRecordFacePartsTest, AFinOfTheKnownFormIsMadeFromItsEdgeWhileShown)
{
    // With this triple the equation is one the reader knows, so the fin survives when the document
    // is not shown. That is why both passes expect 4 segments, where the unknown form gave 3.
    constexpr double kUnit[3] = {0, 1, 0};
    for (const bool shown : {true, false}) {
        SCOPED_TRACE(shown);
        Show(shown);
        std::vector<CgmRecord> records = rivu_test::CgmCubeRecords(1.0);
        for (CgmRecord& r : records) {
            if (r.key != rivu_test::CgmCubeKeys::fin + 2) continue;
            r.type = 155;
            r.data = rivu_test::CgmEquationPCurveData(0, 1, 1, kUnit, kWave);
        }
        rivu_test::CgmTestStream stream = rivu_test::ReadCgmObjects(records);
        const FaceRecord record;
        St_curve_bounded_surface* face = record.face;
        ASSERT_EQ(g5r_cgm_read_face(*stream.reader, rivu_test::CgmCubeKeys::face, 0,
                                    rivu_test::CgmCubeKeys::shell, face),
                  0);
        const St_composite_curve_163* outer = Outer(face);
        ASSERT_NE(outer, nullptr);
        ASSERT_EQ(outer->count, 4);
        int made = 0;
        for (std::int32_t s = 0; s < outer->count; ++s) {
            SCOPED_TRACE(s);
            const SegmentPCurve segment(outer->segments[s]);
            ASSERT_NE(segment.curve(), nullptr);
            // Only the made segment is compared with its edge. When the equation stands, its ends
            // follow its own parameter and need not meet the edge's ends, so that pass asks only
            // that a curve is present and that none was made.
            if (outer->segments[s]->flag == 0) {
                ++made;
                ExpectOnItsEdge(face->basis_surface, segment.curve(), segment.curve3d, 1e-3);
            }
        }
        EXPECT_EQ(made, shown ? 1 : 0);
    }
}

TEST_F(CgmRecordFacePartsTest, AFinsPCurveOnACylinderRunsThroughItsEdgesPoints)
{
    // The points of a quarter of the bottom circle (radius 2) and of a
    // helix-like path up the side; each p-curve's image passes every point.
    using K = rivu_test::CgmCylinderKeys;
    rivu_test::CgmTestStream stream =
        rivu_test::ReadCgmObjects(rivu_test::CgmCylinderRecords(2.0, 3.0));
    struct Case {
        const char* what;
        double turn, rise;
    };
    // Both paths start at (2, 0, 0). The first turns a quarter at height 0 and ends at (0, 2, 0);
    // the second turns 0.4 radians while rising and ends near (1.84, 0.78, 2.5). One varies a
    // single surface parameter and the other varies both.
    const Case cases[] = {{"a quarter of the bottom circle", 0.5 * std::acos(-1.0), 0},
                          {"up the side while turning", 0.4, 2.5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Read in the box of the side's fins, as its face reads it.
        const g5r_CgmSurfaceHolder holder;
        St_surface_entity* surface = holder.reference;
        double box[4] = {0, 2 * std::acos(-1.0), 0, 3};
        std::int32_t type = -1;
        std::int32_t bases[2] = {0, 0};
        // The call fills in the surface and also its type, which the p-curve maker below takes as
        // a separate argument. The type starts at -1, so the surface has to be read first.
        ASSERT_EQ(g5r_cgm_read_surface(*stream.reader, K::surface, surface, box, type, bases, 0),
                  0);
        ASSERT_EQ(surface->kind, 221);
        g5r_CgmCoedgeItem item;
        // The edge key has no part in the shape. It is set so that the made curve can be traced
        // back to its edge, which the test on second_id confirms below.
        item.edge = K::edge;
        constexpr int kPoints = 21;
        // Dividing by kPoints - 1 puts t at 0, 0.05 and so on up to exactly 1, so the first and
        // last points are the true ends of the path. The end comparisons further down rely on
        // that.
        for (int i = 0; i < kPoints; ++i) {
            const double t = static_cast<double>(i) / (kPoints - 1);
            item.points.push_back(
                st_new_coords_xyz(2 * std::cos(c.turn * t), 2 * std::sin(c.turn * t), c.rise * t));
        }
        std::string why;
        St_curve_entity* pcurve = g5r_cgm_pcurve_from_edge_points(item, surface, type, why);
        ASSERT_NE(pcurve, nullptr) << why;
        EXPECT_EQ(pcurve->kind, 126);
        EXPECT_EQ(static_cast<const St_bspline_curve*>(pcurve->item)->header.second_id, K::edge);
        St_bspline_surface* nurbs = st_surface_to_bspline_box(surface, nullptr);
        ASSERT_NE(nurbs, nullptr);
        double t0 = 0, t1 = 0;
        ASSERT_TRUE(st_curve_get_range(pcurve, &t0, &t1));
        constexpr int kSamples = 41;
        int onSurface = 0;
        // There are 41 samples for 21 points, so the curve is also tried between the points it was
        // made from, where an interpolated curve could leave the path.
        for (int i = 0; i < kSamples; ++i) {
            St_coords uv;
            ASSERT_EQ(st_curve_eval_point(pcurve, t0 + (t1 - t0) * i / (kSamples - 1), &uv), 0);
            double x[3];
            // A sample outside the surface leaves x without values, so it is skipped here instead
            // of being compared. It is not forgotten: the count after the loop must reach all 41.
            if (!st_nurbs_surface_eval_point(nurbs, uv.x, uv.y, x)) continue;
            ++onSurface;
            // On the circle of radius 2 and within the path's height.
            EXPECT_NEAR(std::hypot(x[0], x[1]), 2, 1e-3);
            // The first path has rise 0, which pins the height to within 1e-3 of the bottom.
            // Together with the radius this keeps the whole curve on the circle.
            EXPECT_GE(x[2], -1e-3);
            EXPECT_LE(x[2], c.rise + 1e-3);
        }
        EXPECT_EQ(onSurface, kSamples);
        St_coords s, e;
        st_curve_start_point(pcurve, &s);
        st_curve_end_point(pcurve, &e);
        double xs[3], xe[3];
        ASSERT_TRUE(st_nurbs_surface_eval_point(nurbs, s.x, s.y, xs));
        ASSERT_TRUE(st_nurbs_surface_eval_point(nurbs, e.x, e.y, xe));
        const St_coords first = *item.points.front(), last = *item.points.back();
        // The order is fixed here, unlike in ExpectOnItsEdge: the p-curve has to start at the
        // first point and end at the last, so a curve that runs backwards fails.
        EXPECT_LT(std::hypot(xs[0] - first.x, xs[1] - first.y, xs[2] - first.z), 1e-3);
        EXPECT_LT(std::hypot(xe[0] - last.x, xe[1] - last.y, xe[2] - last.z), 1e-3);
        st_free_bspline_surface(nurbs);
        st_free_curve_entity(pcurve);
    }
    // Without points, or on a surface it does not take, there is none.
    g5r_CgmCoedgeItem empty;
    std::string why;
    St_surface_entity* nurbs = st_new_surface_entity();
    nurbs->kind = 236;
    EXPECT_EQ(g5r_cgm_pcurve_from_edge_points(empty, nurbs, 231, why), nullptr);
    EXPECT_NE(why.find("no points"), std::string::npos);
    // With one point the list is no longer empty, and the result is still null on this surface.
    // The reason text is compared only for the empty list.
    empty.points.push_back(st_new_coords_xyz(0, 0, 0));
    EXPECT_EQ(g5r_cgm_pcurve_from_edge_points(empty, nurbs, 231, why), nullptr);
    st_free_surface_entity(nurbs);
}

// A fin on a trimmed sphere is made in the sphere's own angles, as the
// face's other p-curves run: latitude from the equator toward the axis
// (against it when the trim runs its latitudes so), longitude from the
// reference direction on the turn of the trim.
TEST_F(CgmRecordFacePartsTest, AFinsPCurveOnASphereRunsInItsAngles)
{
    constexpr double pi = 3.141592653589793;
    struct Case {
        const char* what;
        std::uint8_t uSense;
        double vStart, vEnd;
        double sign;     // of the latitudes
        double longOff;  // the turn the longitudes take
    };
    // The path is the same in each case and only the trim differs. With uSense 0 the latitudes 0.1
    // and 0.6 become -0.1 and -0.6. With a trim from 2 pi the longitudes 3 and 3.5 become about
    // 9.28 and 9.78. In the last case 3 lies about 0.14 below the trim's start at pi and must stay
    // 3, since 3.5 already falls inside the trim.
    const Case cases[] = {{"toward the axis", 1, 0, 2 * pi, 1, 0},
                          {"against the axis", 0, 0, 2 * pi, -1, 0},
                          {"on the turn after", 1, 2 * pi, 4 * pi, 1, 2 * pi},
                          // A quarter turn from half a turn on (a sphere's
                          // octant): the path starts at its start, not a
                          // whole turn above it.
                          {"in a part of a turn", 1, pi, 1.5 * pi, 1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The sphere of radius 3 about (1, 2, 3), axis z, reference x.
        St_elementary_surface* sphere = st_new_cylindrical_surface();
        sphere->position = st_new_axis2_placement_3d();
        sphere->position->location = st_new_coords_xyz(1, 2, 3);
        sphere->position->ref_direction = st_new_cartesian_point_xyz(1, 0, 0);
        sphere->position->axis = st_new_cartesian_point_xyz(0, 0, 1);
        sphere->radius = 3;
        St_surface_entity* basis = st_new_surface_entity();
        basis->kind = 204;
        basis->item = sphere;
        St_rectangular_trimmed_surface* trim = st_new_rectangular_trimmed_surface();
        trim->basis_surface = basis;
        // The latitudes span pole to pole in each case, so the tests turn on the sense of u and on
        // the range of v alone.
        trim->u_start = -pi / 2;
        trim->u_end = pi / 2;
        trim->v_start = c.vStart;
        trim->v_end = c.vEnd;
        trim->u_sense = c.uSense;
        const g5r_CgmSurfaceHolder holder;
        St_surface_entity* surface = holder.reference;
        surface->kind = 221;
        surface->item = trim;
        // A path from latitude 0.1 at longitude 3 to latitude 0.6 at
        // longitude 3.5 (past half a turn: atan2 gives it as -2.78).
        g5r_CgmCoedgeItem item;
        constexpr int kPoints = 11;
        for (int i = 0; i < kPoints; ++i) {
            const double t = static_cast<double>(i) / (kPoints - 1);
            // The longitude passes pi between the third and fourth points, from 3.1 to 3.15. There
            // atan2 falls from 3.1 to about -3.13, so the maker has to carry the turn along from
            // point to point; otherwise the p-curve would jump back by a whole turn.
            const double lat = 0.1 + 0.5 * t, lon = 3 + 0.5 * t;
            item.points.push_back(st_new_coords_xyz(1 + 3 * std::cos(lat) * std::cos(lon),
                                                    2 + 3 * std::cos(lat) * std::sin(lon),
                                                    3 + 3 * std::sin(lat)));
        }
        std::string why;
        // The type passed is the kind of the sphere under the trim, 204, and not the 221 of the
        // trimmed surface itself.
        St_curve_entity* pcurve = g5r_cgm_pcurve_from_edge_points(item, surface, 204, why);
        ASSERT_NE(pcurve, nullptr) << why;
        St_coords s, e;
        st_curve_start_point(pcurve, &s);
        st_curve_end_point(pcurve, &e);
        // The bound is 1e-9 because the ends are angles of exact points on the sphere. No fitted
        // surface form comes in between, as it does in the cylinder test.
        EXPECT_NEAR(s.x, c.sign * 0.1, 1e-9);
        EXPECT_NEAR(s.y, 3 + c.longOff, 1e-9);
        EXPECT_NEAR(e.x, c.sign * 0.6, 1e-9);
        EXPECT_NEAR(e.y, 3.5 + c.longOff, 1e-9);
        st_free_curve_entity(pcurve);
    }
}

TEST_F(CgmRecordFacePartsTest, EveryByteOfAFinsEdgeChangedReadsOrDropsTheFace)
{
    // The points of a fin's edge come from its curve's bytes: each byte of
    // the curve record set to 0 and to 0xff gives a face or a refusal,
    // never a crash or a hang.
    using K = rivu_test::CgmCubeKeys;
    // The fin must be made from its edge for the curve's bytes to matter to it, and that happens
    // only while the document is shown. Nothing in the loop resets the state, so one call serves
    // all the reads.
    Show(true);
    const std::vector<CgmRecord> records =
        WithUnknownFin(rivu_test::CgmCubeRecords(1.0), K::fin + 2);
    rivu_test::CgmTestStream base = rivu_test::ReadCgmObjects(records);
    const std::vector<std::int32_t> loop = base.reader->FindObject(K::loop)->children;
    std::int32_t edge = -1;
    // In the loop's children a fin is followed directly by its edge. Stopping one short of the end
    // keeps the look-ahead inside the list, and an edge that is not found stays -1 and fails the
    // assertion below.
    for (std::size_t i = 0; i + 1 < loop.size(); ++i)
        if (loop[i] == K::fin + 2) edge = loop[i + 1];
    ASSERT_GE(edge, 0);
    // The first child of the edge is its curve, whose record is the one to be altered.
    const std::int32_t line = base.reader->GetChild(edge, 0);
    std::size_t size = 0;
    for (const CgmRecord& r : records)
        if (r.key == line) size = r.data.size();
    ASSERT_GT(size, 0u);
    int read = 0, refused = 0;
    for (std::size_t at = 0; at < size; ++at) {
        for (const std::uint8_t value : {std::uint8_t{0}, std::uint8_t{0xff}}) {
            // Each pass starts from a fresh copy, so exactly one byte position is altered at a
            // time and changes do not add up. A byte that already has the value gives the
            // unaltered records again.
            std::vector<CgmRecord> changed = records;
            for (CgmRecord& r : changed)
                if (r.key == line) r.data[at] = value;
            rivu_test::CgmTestStream stream = rivu_test::ReadCgmObjects(changed);
            const FaceRecord record;
            // Either outcome is accepted for a single byte, so the two counts only sort the
            // results. What matters is that each call returns.
            g5r_cgm_read_face(*stream.reader, K::face, 0, K::shell, record.face) == 0 ? ++read
                                                                                      : ++refused;
        }
    }
    // At least one altered stream has to give a face. Without this the loop would also pass if the
    // face were refused for some reason unrelated to the bytes.
    EXPECT_GT(read, 0);
}

TEST_F(CgmRecordFacePartsTest, AnOuterPCurveStartsAtItsEdgeOnTheSurface)
{
    // The side's bottom fin, the line v = 0 along u in the stream's box,
    // starts on the surface at (2, 0, 0): at the bottom edge's first or last
    // point, 3 below the top edge's points.
    using K = rivu_test::CgmCylinderKeys;
    rivu_test::CgmTestStream stream =
        rivu_test::ReadCgmObjects(rivu_test::CgmCylinderRecords(2.0, 3.0));
    const g5r_CgmSurfaceHolder holder;
    const double turn = 2 * std::acos(-1.0);
    double box[4] = {0, turn, 0, 3};
    std::int32_t type = -1;
    std::int32_t bases[2] = {0, 0};
    ASSERT_EQ(
        g5r_cgm_read_surface(*stream.reader, K::surface, holder.reference, box, type, bases, 0), 0);
    const rivu_test::RecordCurve line;
    St_curve_entity* bottom = rivu_test::RecordLine(0, 0, turn, 0);
    // The line's content moves into the holder's entity, and the old entity gives up its item
    // before it is freed. Freed with the item still in place, it would take the curve away from
    // the holder.
    line.reference->kind = bottom->kind;
    line.reference->item = bottom->item;
    bottom->item = nullptr;
    st_free_curve_entity(bottom);
    struct Case {
        const char* what;
        double first[3], last[3];
        bool near;
        double distance;
    };
    // The distance is the smaller of the two from (2, 0, 0). In the second case the first point is
    // 4 away and the last is the root of 0.05 squared twice, about 0.0707, which still counts as
    // near. In the third they are 5 and 3 away, so the answer is 3 and not near.
    const Case cases[] = {
        {"its first point", {2, 0, 0}, {0, 2, 0}, true, 0},
        {"its last point", {-2, 0, 0}, {2, 0.05, 0.05}, true, 0.0707},
        {"another edge", {-2, 0, 3}, {2, 0, 3}, false, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<St_coords*> points = {st_new_coords_xyz(c.first[0], c.first[1], c.first[2]),
                                          st_new_coords_xyz(c.last[0], c.last[1], c.last[2])};
        // A distance cannot be negative, so -1 shows up if the call leaves the output unset. The
        // value is expected in the third case too, where the answer is false.
        double distance = -1;
        EXPECT_EQ(
            g5r_cgm_pcurve_starts_at(holder.reference, line.reference, box, type, points, distance),
            c.near);
        EXPECT_NEAR(distance, c.distance, 1e-3);
        // The vector holds bare pointers and the call leaves them with the test, so they are
        // released here once per case.
        for (St_coords* p : points) st_release_coords(p);
    }
}

TEST_F(CgmRecordFacePartsTest, AFinWithoutPointsDropsItsFace)
{
    // The fin's edge has no curve and the document keeps no point lists:
    // no p-curve can be made, the face is reported and not read.
    using K = rivu_test::CgmCubeKeys;
    Show(true);
    std::vector<CgmRecord> records = WithUnknownFin(rivu_test::CgmCubeRecords(1.0), K::fin + 2);
    rivu_test::CgmTestStream stream = rivu_test::ReadCgmObjects(records);
    // The third fin's edge: the one after it in the loop.
    std::int32_t edge = -1;
    // The list is copied out of the reader, so it does not depend on the objects being changed
    // below.
    const std::vector<std::int32_t> loop = stream.reader->FindObject(K::loop)->children;
    for (std::size_t i = 0; i + 1 < loop.size(); ++i)
        if (loop[i] == K::fin + 2) edge = loop[i + 1];
    ASSERT_GE(edge, 0);
    // The edge is stripped after the stream was read and before the face is, so it still exists
    // but leads to no curve. Removing its record would test a missing object instead.
    stream.reader->FindObject(edge)->children.clear();
    const FaceRecord record;
    EXPECT_EQ(g5r_cgm_read_face(*stream.reader, K::face, 0, K::shell, record.face), 1);
    bool reported = false;
    for (const std::string& problem : stream.reader->report.problems)
        reported = reported || problem.find("no points") != std::string::npos;
    EXPECT_TRUE(reported);
    // Not shown, the fin takes no part and the face reads without it.
    Show(false);
    // The same reader is used again with the edge still stripped, so the show state is the only
    // thing that has changed. A new record is filled, because the first one belongs to a read that
    // was refused.
    const FaceRecord hidden;
    ASSERT_EQ(g5r_cgm_read_face(*stream.reader, K::face, 0, K::shell, hidden.face), 0);
    ASSERT_NE(Outer(hidden.face), nullptr);
    EXPECT_EQ(Outer(hidden.face)->count, 3);
}

// A quadratic NURBS record over knots (0, 0, 0, k1, 2, 2, 2) through
// points along the u axis.
St_curve_entity* Nurbs(double k1)
{
    St_bspline_curve* record = st_new_nurbs_curve();
    record->degree = 2;
    // Four points of degree 2 need 4 + 2 + 1 = 7 knots, which is the sum of the multiplicities 3,
    // 1 and 3 below. Changing one of these numbers means changing the others.
    record->count = 4;
    record->points = st_new_ptr_array<St_coords>(4);
    for (int i = 0; i < 4; ++i) record->points[i] = st_new_coords_xyz(i, 0.5 * i, 0);
    record->knot_count = 3;
    record->multiplicities = static_cast<std::int32_t*>(st_alloc_array(3, sizeof(std::int32_t)));
    record->knots = static_cast<double*>(st_alloc_array(3, sizeof(double)));
    const double knots[3] = {0, k1, 2};
    const std::int32_t multiplicities[3] = {3, 1, 3};
    for (int i = 0; i < 3; ++i) {
        record->knots[i] = knots[i];
        record->multiplicities[i] = multiplicities[i];
    }
    // Equal weights make the rational curve an ordinary polynomial one, so the points and knots
    // alone fix its shape.
    record->weights = static_cast<double*>(st_alloc_array(4, sizeof(double)));
    for (int i = 0; i < 4; ++i) record->weights[i] = 1;
    St_curve_entity* curve = st_new_curve_entity();
    curve->kind = 126;
    curve->item = record;
    return curve;
}

// The new entity takes over the basis, and the test frees only the entity returned here. The kind
// of each trim says that its value is a parameter of the basis and not a point.
St_curve_entity* Trimmed(St_curve_entity* basis, double t0, double t1, std::int32_t sense)
{
    auto* trimmed = st_make<St_trimmed_curve>();
    trimmed->basis_curve = basis;
    trimmed->trim1[0].kind = kStTrimParameter;
    trimmed->trim1[0].value.parameter = t0;
    trimmed->trim2[0].kind = kStTrimParameter;
    trimmed->trim2[0].value.parameter = t1;
    trimmed->sense = sense;
    St_curve_entity* curve = st_new_curve_entity();
    curve->kind = 130;
    curve->item = trimmed;
    return curve;
}

TEST_F(CgmRecordFacePartsTest, ATrimmedNurbsPCurveBecomesItsPieceBetweenTheTrims)
{
    struct Case {
        const char* what;
        double k1, t0, t1;
        std::int32_t sense;
        std::int32_t kind;  // after the clean-up
        std::int32_t knots;
    };
    // Trimming knots 0, 1, 2 to 0.5..1.5 leaves 0.5, 1, 1.5, so three distinct values. With k1 at
    // 0.000001 the first span is below the limit, its knot goes, and 0 and 2 remain. With sense 0
    // the entity stays a trimmed curve and its basis keeps all three knots.
    const Case cases[] = {
        {"inside the knots", 1, 0.5, 1.5, 1, 126, 3},
        {"an end span shorter than 0.00001 merged", 0.000001, 0, 2, 1, 126, 2},
        {"against the basis: kept trimmed", 1, 0.5, 1.5, 0, 130, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        St_curve_entity* curve = Trimmed(Nurbs(c.k1), c.t0, c.t1, c.sense);
        // The ends are taken before the clean-up, because that call rewrites the entity in place
        // and the original shape cannot be asked for afterwards.
        St_coords before0, before1;
        st_curve_start_point(curve, &before0);
        st_curve_end_point(curve, &before1);
        g5r_cgm_clean_pcurve(curve);
        ASSERT_EQ(curve->kind, c.kind);
        // When the entity has become a NURBS curve its item is the record itself; when it stayed
        // trimmed, the record is one level down in the basis.
        const St_curve_entity* nurbs =
            c.kind == 126 ? curve : static_cast<const St_trimmed_curve*>(curve->item)->basis_curve;
        const auto* record = static_cast<const St_bspline_curve*>(nurbs->item);
        EXPECT_EQ(record->knot_count, c.knots);
        St_coords after0, after1;
        st_curve_start_point(curve, &after0);
        st_curve_end_point(curve, &after1);
        // Start is compared with start and end with end, so a clean-up that turned the curve round
        // would fail even though its shape were the same.
        EXPECT_LT(Distance(before0, after0), 1e-6);
        EXPECT_LT(Distance(before1, after1), 1e-6);
        // The knot ends equal the trims only when the curve was cut. A curve that stayed trimmed
        // has a basis still running from 0 to 2, with the trims kept beside it.
        if (c.kind == 126) {
            EXPECT_NEAR(record->knots[0], c.t0, 1e-9);
            EXPECT_NEAR(record->knots[record->knot_count - 1], c.t1, 1e-9);
        }
        st_free_curve_entity(curve);
    }
}

// A degree-1 B-spline through the (u, v) points over knots t0..t1.
St_curve_entity* Polygon(const std::vector<std::pair<double, double>>& points, double t0, double t1,
                         std::int32_t kind = 126)
{
    St_bspline_curve* record = st_new_nurbs_curve();
    const auto n = static_cast<std::int32_t>(points.size());
    record->degree = 1;
    record->count = n;
    record->points = st_new_ptr_array<St_coords>(n);
    record->weights = static_cast<double*>(st_alloc_array(points.size(), sizeof(double)));
    for (std::int32_t i = 0; i < n; ++i) {
        const auto& [u, v] = points[static_cast<std::size_t>(i)];
        record->points[i] = st_new_coords_xyz(u, v, 0);
        record->weights[i] = 1;
    }
    record->knot_count = n;
    record->knots = static_cast<double*>(st_alloc_array(points.size(), sizeof(double)));
    record->multiplicities =
        static_cast<std::int32_t*>(st_alloc_array(points.size(), sizeof(std::int32_t)));
    for (std::int32_t i = 0; i < n; ++i) {
        // The knots are spaced evenly, so the curve passes through point i at knot i. At least two
        // points are needed: with one, n - 1 would be zero.
        record->knots[i] = t0 + (t1 - t0) * i / (n - 1);
        // Doubled end knots make the curve begin and finish on its end points. Two points get
        // multiplicities 2 and 2, which is 4 = 2 + 1 + 1, the number that count and degree call
        // for.
        record->multiplicities[i] = i == 0 || i == n - 1 ? 2 : 1;
    }
    St_curve_entity* curve = st_new_curve_entity();
    curve->kind = kind;
    curve->item = record;
    return curve;
}

St_composite_curve* Pieces(const std::vector<St_curve_entity*>& curves, std::int32_t word)
{
    St_composite_curve* composite = st_new_composite_curve();
    // The word is what the join looks at when the basis is a NURBS surface: in the cases below 0
    // joins the pieces and 1 keeps the first.
    composite->self_intersect = word;
    composite->count = static_cast<std::int32_t>(curves.size());
    composite->segments = st_new_ptr_array<void>(composite->count);
    for (std::size_t i = 0; i < curves.size(); ++i) {
        St_composite_curve_segment* segment = st_new_composite_curve_segment();
        // The curve hangs directly on the segment, with no surface curve in between as in a face's
        // loop. SegmentPCurve therefore cannot be used on these. The composite takes the curves
        // over and the test does not free them one by one.
        segment->parent = curves[i];
        composite->segments[i] = segment;
    }
    return composite;
}

TEST_F(CgmRecordFacePartsTest, MappedPiecesOfAFinJoinOrGiveWayToASliver)
{
    const double turn = 2 * std::acos(-1.0);
    struct Case {
        const char* what;
        std::vector<std::vector<std::pair<double, double>>> pieces;
        std::vector<std::pair<double, double>> knots;
        bool revolution;
        std::int32_t word;
        std::int32_t kind;  // of the pieces
        double start[2], end[2];
    };
    // A sliver is told by its short knot range, 0.05 against 1 for its neighbour, and is dropped
    // whichever comes first. Pieces of full length join, so the result runs from the start of the
    // first to the end of the second. On a revolution, u values before the start move up by a
    // turn: 1 - turn becomes 1, and the lone piece from -3 to -2 lands at about 3.28 to 4.28.
    const Case cases[] = {
        {"a sliver after the curve",
         {{{0, 0}, {1, 0}}, {{1, 0}, {1, 0.01}}},
         {{0, 1}, {1, 1.05}},
         true,
         -1,
         126,
         {0, 0},
         {1, 0}},
        {"a sliver before the curve",
         {{{1, 0}, {1, 0.01}}, {{1, 0}, {2, 1}}},
         {{1, 1.05}, {0, 1}},
         true,
         -1,
         126,
         {1, 0},
         {2, 1}},
        {"two pieces joined",
         {{{0, 0}, {1, 0}}, {{1, 0}, {2, 1}}},
         {{0, 1}, {1, 2}},
         true,
         -1,
         126,
         {0, 0},
         {2, 1}},
        {"a piece before the start goes a turn on",
         {{{0, 0}, {1, 0}}, {{1 - turn, 0}, {2 - turn, 1}}},
         {{0, 1}, {1, 2}},
         true,
         -1,
         126,
         {0, 0},
         {2, 1}},
        {"on a NURBS basis, word 0: joined",
         {{{0, 0}, {1, 0}}, {{1, 0}, {2, 1}}},
         {{0, 1}, {1, 2}},
         false,
         0,
         126,
         {0, 0},
         {2, 1}},
        {"on a NURBS basis, another word: the first",
         {{{0, 0}, {1, 0}}, {{1, 0}, {2, 1}}},
         {{0, 1}, {1, 2}},
         false,
         1,
         126,
         {0, 0},
         {1, 0}},
        {"one B-spline wholly before the start",
         {{{-3, 0}, {-2, 1}}},
         {{0, 1}},
         true,
         -1,
         124,
         {-3 + turn, 0},
         {-2 + turn, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<St_curve_entity*> curves;
        for (std::size_t i = 0; i < c.pieces.size(); ++i)
            curves.push_back(Polygon(c.pieces[i], c.knots[i].first, c.knots[i].second, c.kind));
        St_composite_curve* mapped = Pieces(curves, c.word);
        St_curve_entity* joined = g5r_cgm_join_mapped_pcurve(mapped, c.revolution, 0);
        // The composite is freed before the result is looked at, so the joined curve must not
        // borrow anything from the pieces. It is freed on its own at the end of the pass.
        st_free_composite_curve(mapped);
        ASSERT_NE(joined, nullptr);
        St_coords s, e;
        st_curve_start_point(joined, &s);
        st_curve_end_point(joined, &e);
        EXPECT_NEAR(s.x, c.start[0], 1e-6);
        EXPECT_NEAR(s.y, c.start[1], 1e-6);
        EXPECT_NEAR(e.x, c.end[0], 1e-6);
        EXPECT_NEAR(e.y, c.end[1], 1e-6);
        st_free_curve_entity(joined);
    }
    St_composite_curve* none = Pieces({}, 0);
    // A composite without pieces gives null and not an empty curve, and the caller still has to
    // free the composite.
    EXPECT_EQ(g5r_cgm_join_mapped_pcurve(none, true, 0), nullptr);
    st_free_composite_curve(none);
}

TEST_F(CgmRecordFacePartsTest, FaceIdentityByTheReadOptions)
{
    using K = rivu_test::CgmCubeKeys;
    struct Case {
        const char* what;
        std::uint8_t naming, corresp;
        bool numbered;  // the Corresp data numbers the face
        std::int32_t index;
        const char* name;
        std::int32_t id;
    };
    // The two options act on separate fields: naming writes the name and Corresp replaces the id.
    // Index 0 is a real index and gives F_0, while -1 gives no name even with naming on. A face
    // without a Corresp number falls back to its own key as id.
    const Case cases[] = {
        {"no option", 0, 0, true, 3, "", K::face},
        {"named after its index", 1, 0, false, 3, "F_3", K::face},
        {"named, read alone", 1, 0, false, -1, "", K::face},
        {"its Corresp number", 0, 1, true, 3, "", 4711},
        {"Corresp asked, not numbered", 0, 1, false, 3, "", K::face},
        {"both", 1, 1, true, 0, "F_0", 4711},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The options live in shared state, so each case clears those of the case before. It has
        // to come first, since it would also wipe the Corresp reader set below.
        Reset();
        g5r_cgm_state().faceNaming = c.naming;
        g5r_cgm_state().correspNames = c.corresp;
        auto corresp = std::make_unique<g5r_CorrespReader>();
        // The numbers are looked up by unsigned key, hence the cast. For the case without a number
        // the reader is present but has no entry, which tests a failed lookup and not an absent
        // reader.
        if (c.numbered) corresp->cellNumbers[static_cast<std::uint32_t>(K::face)] = 4711;
        g5r_spec_link_state().corresp = std::move(corresp);
        rivu_test::CgmTestStream stream = rivu_test::ReadCgmObjects(rivu_test::CgmCubeRecords());
        const FaceRecord record;
        St_curve_bounded_surface* face = record.face;
        ASSERT_EQ(
            g5r_cgm_read_face(*stream.reader, K::face, c.index, c.index >= 0 ? K::shell : 0, face),
            0);
        EXPECT_STREQ(face->header.name, c.name);
        EXPECT_EQ(face->header.source_id, c.id);
    }
    // With the no-faces option the face is not read.
    Reset();
    // The refusal happens before anything is stored, so the record comes back without a surface
    // and without boundaries and can be released as usual.
    g5r_cgm_state().noFaces = 1;
    rivu_test::CgmTestStream stream = rivu_test::ReadCgmObjects(rivu_test::CgmCubeRecords());
    const FaceRecord record;
    St_curve_bounded_surface* face = record.face;
    EXPECT_EQ(g5r_cgm_read_face(*stream.reader, K::face, 0, K::shell, face), 1);
    EXPECT_EQ(face->basis_surface, nullptr);
    EXPECT_EQ(face->count, 0);
}

TEST_F(CgmRecordFacePartsTest, AFaceTakesItsGraphicValuesAndItsSurfaceItsColour)
{
    using K = rivu_test::CgmCubeKeys;
    struct Case {
        const char* what;
        bool specLoaded;
        std::int32_t line, thickness;
    };
    const Case cases[] = {{"feature-tree data read", true, 3, 2},
                          {"not read yet: the defaults", false, 1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Reset();
        rivu_test::CgmTestStream stream = rivu_test::ReadCgmObjects(rivu_test::CgmCubeRecords());
        g5r_cgm_set_current_reader(stream.reader.get());
        // The last two arguments, 3 and 2, are the line type and thickness expected on the face.
        // They are stored in both cases, so the second case shows that stored values are held back
        // until specLoaded is set, and the defaults 1 and 0 are used.
        ASSERT_EQ(g5r_cgm_apply_graphic_values(*stream.reader, K::face, 0, 0, 3, 2), 1);
        g5r_spec_link_state().specLoaded = c.specLoaded;
        const FaceRecord record;
        ASSERT_EQ(g5r_cgm_read_face(*stream.reader, K::face, 0, K::shell, record.face), 0);
        EXPECT_EQ(record.face->header.line_type, c.line);
        EXPECT_EQ(record.face->header.thickness, c.thickness);
        ASSERT_NE(record.face->basis_surface, nullptr);
        // Both cases expect the surface to carry the face's colour. The comparison is between the
        // two headers, so it holds whatever colour the face has been given.
        EXPECT_EQ(record.face->basis_surface->header.color_id, record.face->header.color_id);
        // The shared state keeps a bare pointer to the reader, and the stream that owns it ends
        // with this pass. Left set, the pointer would outlast its reader.
        g5r_cgm_set_current_reader(nullptr);
    }
}

TEST_F(CgmRecordFacePartsTest, TheBoxOfAFinOnAConeIsItsFirstFourDoubles)
{
    CgmValues box, cut;
    // The fifth double shows that bytes after the box are ignored, while the second record stops
    // after three doubles and is too short for one.
    box.Doubles({0.5, 2, -1, 3}).Double(99);
    cut.Doubles({0.5, 2, -1});
    rivu_test::CgmTestStream stream =
        rivu_test::ReadCgmObjects({{155, 1, {}, box.Take()}, {155, 2, {}, cut.Take()}});
    double read[4] = {7, 7, 7, 7};
    ASSERT_TRUE(g5r_cgm_read_param_box(*stream.reader, 1, read));
    EXPECT_EQ(read[0], 0.5);
    EXPECT_EQ(read[1], 2);
    EXPECT_EQ(read[2], -1);
    EXPECT_EQ(read[3], 3);
    // The sevens occur nowhere in the records, so finding them afterwards proves that a failed
    // read writes nothing, not even the doubles it could have read.
    double untouched[4] = {7, 7, 7, 7};
    EXPECT_FALSE(g5r_cgm_read_param_box(*stream.reader, 2, untouched));
    EXPECT_EQ(untouched[0], 7);
    EXPECT_EQ(untouched[3], 7);
    EXPECT_EQ(stream.reader->report.problems.size(), 1u);
    // A face asks the same fin's box again: the fault is told once.
    EXPECT_FALSE(g5r_cgm_read_param_box(*stream.reader, 2, untouched));
    EXPECT_EQ(stream.reader->report.problems.size(), 1u);
    // A key with no record gives false as well, so a caller can treat a missing fin and a cut one
    // alike.
    EXPECT_FALSE(g5r_cgm_read_param_box(*stream.reader, 3, untouched));
}

TEST_F(CgmRecordFacePartsTest, AFrameOffsetMarksTheFaceAndTakesTheOtherSideOnTheSecondRead)
{
    CgmValues line, offset;
    line.Doubles({0, 0, 0, 1, 0, 0, 1, 0, 1});
    // Mode 2: distance 2, stored direction (0, 0, 1), origin, a right-handed
    // frame.
    offset.Doubles({0, 0}).Int(2);
    offset.Doubles({2, 0, 0, 1, 0, 0, 0, 0, 1, 0, -1, 0, 0, 0, 0, 1, 0, 0});
    // The offset record names the line by key 20 in its children, so reading object 1 also reads
    // the curve it is offset from.
    rivu_test::CgmTestStream stream =
        rivu_test::ReadCgmObjects({{100, 20, {}, line.Take()}, {110, 1, {20}, offset.Take()}});
    struct Case {
        const char* what;
        std::int32_t face, loop;
        double dz;
    };
    // The side is reversed only when the face counter is set and the loop counter is not. With
    // both at 0 this is the first offset met, and with both at 1 an offset of the same loop has
    // been read already; in those two cases the direction keeps its stored z of 1.
    const Case cases[] = {
        {"first read in a face", 0, 0, 1},
        {"after an offset of the same loop", 1, 1, 1},
        {"second read of the face's surface", 1, 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The counters are set by hand to stand for the moments of a face read, so no face is
        // needed. Each case sets both, since the read changes them.
        stream.reader->faceCounter = c.face;
        stream.reader->loopCounter = c.loop;
        rivu_test::RecordCurve curve;
        double box[4] = {-1e50, 1e50, -1e50, 1e50};
        ASSERT_EQ(g5r_cgm_read_geometry_object(*stream.reader, 1, curve.reference, box, nullptr,
                                               nullptr, nullptr, 0),
                  0);
        ASSERT_EQ(curve.reference->kind, 181);
        const auto* made = static_cast<const St_offset_curve*>(curve.reference->item);
        EXPECT_EQ(made->ref_direction->z, c.dz);
        // Whatever the counters were, both are 1 after the offset. This is what makes the next
        // offset of the same loop behave as in the second case.
        EXPECT_EQ(stream.reader->faceCounter, 1);
        EXPECT_EQ(stream.reader->loopCounter, 1);
    }
}

}  // namespace

namespace {

TEST_F(CgmRecordFacePartsTest, TheCylinderSidesPCurvesMeetTheirEdges)
{
    // The side face of the closed cylinder (radius 2, height 3): each
    // trimmed p-curve, evaluated on the trimmed cylinder as the stream
    // means it, runs between its edge curve's ends (the circles whole
    // turns, the seam from bottom to top).
    using K = rivu_test::CgmCylinderKeys;
    rivu_test::CgmTestStream stream =
        rivu_test::ReadCgmObjects(rivu_test::CgmCylinderRecords(2.0, 3.0));
    const FaceRecord record;
    St_curve_bounded_surface* face = record.face;
    ASSERT_EQ(g5r_cgm_read_face(*stream.reader, K::face, 0, K::shell, face), 0);
    for (const std::string& problem : stream.reader->report.problems) ADD_FAILURE() << problem;
    const St_composite_curve_163* outer = Outer(face);
    ASSERT_NE(outer, nullptr);
    ASSERT_EQ(outer->count, 4);
    for (std::int32_t s = 0; s < outer->count; ++s) {
        SCOPED_TRACE(s);
        const SegmentPCurve segment(outer->segments[s]);
        ASSERT_NE(segment.curve(), nullptr);
        ASSERT_NE(segment.curve3d, nullptr);
        St_coords s0, s1, a, b, p, q;
        st_curve_start_point(segment.curve(), &s0);
        st_curve_end_point(segment.curve(), &s1);
        st_curve_start_point(segment.curve3d, &a);
        st_curve_end_point(segment.curve3d, &b);
        // The point is taken from the surface record itself, with the p-curve's x and y as u and
        // v, and not from a NURBS form as in ExpectOnItsEdge. The bound can therefore stay at
        // 1e-6.
        ASSERT_TRUE(g5r_cgm_record_surface_point(face->basis_surface, s0.x, s0.y, &p));
        ASSERT_TRUE(g5r_cgm_record_surface_point(face->basis_surface, s1.x, s1.y, &q));
        // On a full circle the start and end are the same point, so the two pairings are
        // equivalent there and the test fixes where the circle begins, not which way it runs. Only
        // for the seam do the ends differ.
        EXPECT_TRUE((Distance(p, a) < 1e-6 && Distance(q, b) < 1e-6) ||
                    (Distance(p, b) < 1e-6 && Distance(q, a) < 1e-6))
            << "(" << p.x << ", " << p.y << ", " << p.z << ") to (" << q.x << ", " << q.y << ", "
            << q.z << ") for (" << a.x << ", " << a.y << ", " << a.z << ") to (" << b.x << ", "
            << b.y << ", " << b.z << ")";
    }
}

}  // namespace
