// Linear extrusions and surfaces of revolution: the profile as a NURBS curve over (0, 1), moved by
// the start offset, the extrusion vector over the linear range, and rings of objects that refer to
// each other.
#include "kit/cgm/g5r_cgm_record_swept.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "kit/cgm/g5r_cgm_record_surfaces.h"
#include "kit/cgm/g5r_cgm_state.h"
#include "kit/records/st_constructors.h"
#include "kit/records/st_nurbs_eval.h"
#include "tests/support/cgm_body_writer.h"
#include "tests/support/cgm_stream_writer.h"

namespace {

using rivu_test::CgmValues;

// Checks surfaces built from other curves: extrusions, revolutions and ruled surfaces. Small
// builders write the record bodies, and the third field of an object lists the keys it refers to,
// which is how a sweep finds its profile object 20. The tests read a surface by key, then check
// the entity, the returned box and the swept curve or rails, which are NURBS curves of kind 126.
// Refused records must answer 1 and leave the entity's item null. Entities are freed by hand at
// the end of each pass, and the fixture resets the shared CGM state around every test.
std::vector<std::uint8_t> Extrusion(double start, double length)
{
    CgmValues v;
    v.Doubles({0, 0, 1, start, length, 1, 0, 0, 1}).Int32(1).Int32(1);
    return v.Take();
}

class CgmRecordSweptTest : public ::testing::Test {
protected:
    void SetUp() override { g5r_cgm_state().reset(); }
    void TearDown() override { g5r_cgm_state().reset(); }
};

TEST_F(CgmRecordSweptTest, ExtrusionsSweepTheirProfileOverTheLinearRange)
{
    CgmValues line;  // (0, 0, 0) to (2, 0, 0)
    line.Doubles({0, 0, 0, 1, 0, 0, 1, 0, 2});
    // Objects 1 to 3 share the profile object 20, so a read that altered the shared line would
    // show up in the next case.
    auto stream = rivu_test::ReadCgmObjects({{210, 1, {20}, Extrusion(0, 5)},
                                             {210, 2, {20}, Extrusion(-1, 4)},
                                             {210, 3, {20}, Extrusion(2, 3)},
                                             {210, 4, {}, Extrusion(0, 5)},
                                             {100, 20, {}, line.Take()}});
    struct Case {
        std::int32_t key;
        double v0, v1, z, magnitude;
        bool profile;
    };
    // The vector is |start| + length long: 1 + 4 and 2 + 3 both give 5. A start of -1 stays in the
    // range as -1..4, while a start of 2 is folded into it, giving 0..5 rather than 2..5.
    const Case cases[] = {
        {1, 0, 5, 0, 5, true},
        {2, -1, 4, -1, 5, true},  // a negative start moves the profile
        {3, 0, 5, 0, 5, true},    // a positive start: the range runs from 0
        {4, 0, 5, 0, 5, false},   // no profile object
    };
    for (const Case& c : cases) {
        St_surface_entity* surface = st_make<St_surface_entity>();
        double box[4] = {-1e50, 1e50, -1e50, 1e50};
        std::int32_t type = 0;
        std::int32_t bases[2] = {};
        ASSERT_EQ(g5r_cgm_read_surface(*stream.reader, c.key, surface, box, type, bases, 0), 0)
            << c.key;
        ASSERT_EQ(surface->kind, 211);
        EXPECT_EQ(box[2], c.v0) << c.key;
        EXPECT_EQ(box[3], c.v1) << c.key;
        const auto* extrusion = static_cast<const St_linear_extrusion_surface*>(surface->item);
        // The orientation is not a unit vector: it carries the full sweep length, the same value
        // as magnitude.
        EXPECT_EQ(extrusion->extrusion_axis->orientation->z, c.magnitude) << c.key;
        EXPECT_EQ(extrusion->extrusion_axis->magnitude, c.magnitude) << c.key;
        // An extrusion with no profile object is still accepted, with a null curve, so code that
        // uses the result has to test swept_curve. Revolutions refuse the same situation.
        if (!c.profile) {
            EXPECT_EQ(extrusion->swept_curve, nullptr);
        } else {
            ASSERT_NE(extrusion->swept_curve, nullptr);
            ASSERT_EQ(extrusion->swept_curve->kind, 126);
            const auto* nurbs = static_cast<const St_bspline_curve*>(extrusion->swept_curve->item);
            // The profile is reparametrised to 0..1 whatever its own length; the line's length of
            // 2 shows only in the last point's x.
            EXPECT_EQ(nurbs->knots[0], 0);
            EXPECT_EQ(nurbs->knots[nurbs->knot_count - 1], 1);
            EXPECT_NEAR(nurbs->points[nurbs->count - 1]->x, 2, 1e-9) << c.key;
            EXPECT_NEAR(nurbs->points[0]->z, c.z, 1e-12) << c.key;
        }
        st_free_surface_entity(surface);
    }
}

TEST_F(CgmRecordSweptTest, BadExtrusionsAndRingsAreRefused)
{
    const std::vector<std::uint8_t> full = Extrusion(0, 5);
    // 5 lies on a p-curve on itself; 6 is cut short.
    auto stream = rivu_test::ReadCgmObjects(
        {{210, 5, {30}, full},
         {150, 30, {5}, std::vector<std::uint8_t>(48, 0)},
         {210, 6, {}, std::vector<std::uint8_t>(full.begin(), full.end() - 1)}});
    for (const std::int32_t key : {5, 6}) {
        St_surface_entity* surface = st_make<St_surface_entity>();
        double box[4] = {-1e50, 1e50, -1e50, 1e50};
        // Calls the extrusion reader directly rather than through g5r_cgm_read_surface, so the
        // refusal has to come from it.
        EXPECT_EQ(g5r_cgm_read_extrusion(*stream.reader, key, surface, box), 1) << key;
        EXPECT_EQ(surface->item, nullptr);
        st_free_surface_entity(surface);
    }
}

}  // namespace

namespace {

// Turned about z from (0, 0, 0), frame x, y; angles w0..w1, the profile
// limited to (0, 2) at both ends; v runs over the angle times k = n / m.
std::vector<std::uint8_t> Revolution(double w1, double n, double m, double sense, double u0 = 0,
                                     double u1 = 2)
{
    // The stored end w1 is in scaled units: the angle is w1 / k with k = n / m. The four doubles
    // after the two integers start with n, m and the sense, so m = 0 leaves k undefined.
    CgmValues v;
    v.Doubles({0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, w1, u0, u1}).Int32(1).Int32(1);
    v.Doubles({n, m, sense, 0}).Int32(0).Doubles({0});
    return v.Take();
}

// Covers the turn scale, the reversed sense and three refusals. The trimmed surface gets the angle
// actually turned, while the box gets a whole turn in the stream's scaled units.
TEST_F(CgmRecordSweptTest, RevolutionsTurnTheirProfileAboutTheAxis)
{
    CgmValues line;  // (1, 0, 0) to (1, 0, 2)
    line.Doubles({1, 0, 0, 0, 0, 1, 1, 0, 2});
    constexpr double kTurn = 6.283185307179586;
    const std::vector<std::uint8_t> full = Revolution(kTurn, 1, 1, 1);
    // Object 5 has the same valid body as object 1 and differs only in its empty reference list,
    // so its refusal is due to the profile alone.
    auto stream = rivu_test::ReadCgmObjects(
        {{211, 1, {20}, full},
         {211, 2, {20}, Revolution(kTurn, 2, 1, 1)},
         {211, 3, {20}, Revolution(kTurn / 2, 1, 1, -1)},
         {211, 4, {20}, Revolution(kTurn, 1, 0, 1)},  // no turn scale
         {211, 5, {}, full},                          // no profile
         {211, 6, {20}, std::vector<std::uint8_t>(full.begin(), full.end() - 1)},
         {100, 20, {}, line.Take()}});
    struct Case {
        std::int32_t key;
        int result;
        double vEnd, boxV1, firstZ;
    };
    // Key 2: k = 2, so the angle is 2π / 2 = π and the box ends at 2π·2 = 4π. Key 3: k = 1, so the
    // angle is the stored π and the box still ends at a full 2π.
    const Case cases[] = {
        {1, 0, kTurn, kTurn, 0},
        {2, 0, kTurn / 2, 2 * kTurn, 0},  // v counts turns scaled by 2
        {3, 0, kTurn / 2, kTurn, 2},      // the reversed sense runs the profile back
        {4, 1, 0, 0, 0},
        {5, 1, 0, 0, 0},
        {6, 1, 0, 0, 0},
    };
    for (const Case& c : cases) {
        St_surface_entity* surface = st_make<St_surface_entity>();
        double box[4] = {-1e50, 1e50, -1e50, 1e50};
        std::int32_t type = 0;
        std::int32_t bases[2] = {};
        // Asserted before anything is cast: the checks after the refusal branch read through item,
        // which is null for refused records.
        ASSERT_EQ(g5r_cgm_read_surface(*stream.reader, c.key, surface, box, type, bases, 0),
                  c.result)
            << c.key;
        if (c.result != 0) {
            EXPECT_EQ(surface->item, nullptr) << c.key;
            st_free_surface_entity(surface);
            continue;
        }
        ASSERT_EQ(surface->kind, 221);
        const auto* trimmed = static_cast<const St_rectangular_trimmed_surface*>(surface->item);
        EXPECT_EQ(trimmed->v_start, 0) << c.key;
        EXPECT_NEAR(trimmed->v_end, c.vEnd, 1e-12) << c.key;
        // The u side of the box takes the profile limits 0..2 from the record, although the swept
        // curve's own knots run over 0..1.
        EXPECT_EQ(box[0], 0) << c.key;
        EXPECT_EQ(box[1], 2) << c.key;
        EXPECT_EQ(box[2], 0) << c.key;
        EXPECT_NEAR(box[3], c.boxV1, 1e-12) << c.key;
        ASSERT_EQ(trimmed->basis_surface->kind, 212);
        const auto* revolution =
            static_cast<const St_revolution_surface*>(trimmed->basis_surface->item);
        EXPECT_EQ(revolution->axis->axis->z, 1);
        ASSERT_NE(revolution->swept_curve, nullptr);
        ASSERT_EQ(revolution->swept_curve->kind, 126);
        const auto* nurbs = static_cast<const St_bspline_curve*>(revolution->swept_curve->item);
        EXPECT_EQ(nurbs->knots[0], 0);
        EXPECT_EQ(nurbs->knots[nurbs->knot_count - 1], 1);
        EXPECT_NEAR(nurbs->points[0]->x, 1, 1e-9) << c.key;
        EXPECT_NEAR(nurbs->points[0]->z, c.firstZ, 1e-9) << c.key;
        // The two end heights add up to 2 in either direction, so one expected value covers both
        // ends: 0 then 2 going forward, 2 then 0 reversed.
        EXPECT_NEAR(nurbs->points[nurbs->count - 1]->z, 2 - c.firstZ, 1e-9) << c.key;
        st_free_surface_entity(surface);
    }
}

// A reversed circular profile that crosses the half turn is mirrored before it is reversed; one
// that stays on one side of it is only reversed. The first point of the swept curve is enough to
// tell these apart.
TEST_F(CgmRecordSweptTest, ReversedRevolutionsMirrorAHalfTurnOfACircle)
{
    CgmValues circle;  // radius 2 about the origin in the xy plane, lengths (0, 4 pi)
    // The radius is 2, so a length is twice its angle and the limits 5..8 mean 2.5..4, with the
    // half turn at π between them.
    circle.Doubles({0, 0, 0, 1, 0, 0, 0, 1, 0, 2, 0, 4 * std::numbers::pi, 1, 0});
    constexpr double kTurn = 2 * std::numbers::pi;
    auto stream = rivu_test::ReadCgmObjects({{211, 1, {20}, Revolution(kTurn, 1, 1, 1, 5, 8)},
                                             {211, 2, {20}, Revolution(kTurn, 1, 1, -1, 1, 3)},
                                             {211, 3, {20}, Revolution(kTurn, 1, 1, -1, 5, 8)},
                                             {101, 20, {}, circle.Take()}});
    struct Case {
        std::int32_t key;
        double firstAngle;  // of the swept curve's first point
    };
    // Key 2 covers angles 0.5..1.5 and, reversed, starts at 1.5. Key 3 covers 2.5..4; mirroring a
    // to 2π - a gives about 2.28..3.78, and reversing that starts it at 2π - 2.5. Key 1 crosses
    // the half turn as well but is not reversed, so it is not mirrored.
    const Case cases[] = {
        {1, 2.5},          // lengths 5..8 are angles 2.5..4
        {2, 1.5},          // reversed: from the end
        {3, kTurn - 2.5},  // across the half turn: mirrored, then reversed
    };
    for (const Case& c : cases) {
        St_surface_entity* surface = st_make<St_surface_entity>();
        double box[4] = {-1e50, 1e50, -1e50, 1e50};
        ASSERT_EQ(g5r_cgm_read_revolution(*stream.reader, c.key, surface, box), 0) << c.key;
        const auto* trimmed = static_cast<const St_rectangular_trimmed_surface*>(surface->item);
        const auto* revolution =
            static_cast<const St_revolution_surface*>(trimmed->basis_surface->item);
        const auto* nurbs = static_cast<const St_bspline_curve*>(revolution->swept_curve->item);
        const St_coords* first = nurbs->points[0];
        EXPECT_NEAR(first->x, 2 * std::cos(c.firstAngle), 1e-9) << c.key;
        EXPECT_NEAR(first->y, 2 * std::sin(c.firstAngle), 1e-9) << c.key;
        st_free_surface_entity(surface);
    }
}

}  // namespace

namespace {

// Rail 1 runs along x, rail 2 along (1, 0, 1) two above it, both over the
// nodes 0, 1, 2; the stream's v is 1 on rail 1 and 3 on rail 2.
std::vector<rivu_test::CgmRuledNode> RuledNodes()
{
    std::vector<rivu_test::CgmRuledNode> nodes;
    for (const double t : {0.0, 1.0, 2.0}) {
        nodes.push_back({t, {t, 0, 0}, {1, 0, 0}, {t, 2, t}, {1, 0, 1}});
    }
    return nodes;
}

// Evaluates a rail at u and reports a wrong kind or a failed evaluation as a test failure. EXPECT
// does not stop the function, so the cast is still reached after a wrong kind; callers have to
// pass a non-null rail.
St_coords RailPoint(const St_curve_entity* rail, double u)
{
    St_coords p;
    EXPECT_EQ(rail->kind, 126);
    EXPECT_EQ(st_nurbs_curve_eval_point_derivative(static_cast<const St_bspline_curve*>(rail->item),
                                                   u, &p, nullptr),
              0);
    return p;
}

}  // namespace

// The record's rails are moved along their rulings to the ruling targets of
// the box: whatever the targets, the surface between the new rails over the
// new v range is the one the stream describes (v 1 on rail 1, 3 on rail 2).
// The older 240 (first derivatives only) reads the same way.
TEST_F(CgmRecordSweptTest, RuledSurfacesJoinTheirRailsAtTheStreamsV)
{
    struct Layout {
        std::int32_t type;
        bool r21;
    };
    // Type 243 is read in both stream layouts, the second through the 2011 reader, and 240 only in
    // the first. The expectations are the same for all three.
    for (const Layout layout : {Layout{243, false}, Layout{243, true}, Layout{240, false}}) {
        const bool r21 = layout.r21;
        const std::vector<rivu_test::CgmRecord> records = {
            {layout.type,
             1,
             {},
             layout.type == 240 ? rivu_test::CgmRuledSurface240Data(RuledNodes(), 1, 3)
                                : rivu_test::CgmRuledSurfaceData(RuledNodes(), 1, 3, r21)}};
        auto stream =
            r21 ? rivu_test::ReadCgmObjects2011(records) : rivu_test::ReadCgmObjects(records);
        struct Case {
            double v0, v1;  // the caller's v range
            std::int32_t flags;
            double t0, t1;  // the ruling range expected
        };
        // The stored range 1..3 widens to 0..4, and a finite box pushes each end outwards by the
        // size of its bound: -2..5 gives 0 - 2 = -2 and 4 + 5 = 9. The empty box 2..2 gives 0 - 2
        // = -2 and 4 + 2 = 6. Open bounds add nothing.
        const Case cases[] = {
            {-1e50, 1e50, 0, 0, 4},  // the stored range widened by one each side
            {-2, 5, 0, -2, 9},       // and by the box's bounds
            {1, 3, 8, 1, 3},         // flag 8 keeps the box's range
            {2, 2, 8, -2, 6},        // but not an empty one
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "type " << layout.type << " r21 " << r21 << " v "
                                            << c.v0 << " flags " << c.flags);
            St_surface_entity* surface = st_make<St_surface_entity>();
            double box[4] = {-1e50, 1e50, c.v0, c.v1};
            std::int32_t type = 0;
            std::int32_t bases[2] = {};
            ASSERT_EQ(g5r_cgm_read_surface(*stream.reader, 1, surface, box, type, bases, c.flags),
                      0);
            ASSERT_EQ(surface->kind, 213);
            EXPECT_EQ(type, layout.type);
            EXPECT_EQ(box[0], 0);
            EXPECT_EQ(box[1], 2);
            EXPECT_EQ(box[2], c.t0);
            EXPECT_EQ(box[3], c.t1);
            const auto* ruled = static_cast<const St_ruled_surface*>(surface->item);
            ASSERT_TRUE(ruled->curve1 && ruled->curve2);
            for (const double u : {0.0, 0.5, 1.0, 2.0}) {
                const St_coords a = RailPoint(ruled->curve1, u), b = RailPoint(ruled->curve2, u);
                for (const double v : {1.0, 2.0, 3.0}) {
                    // Turns the stream's v into a fraction between the moved rails. With the range
                    // 0..4, v = 1 gives f = 0.25; the rails then lie at y = -1 and y = 3, and -1 +
                    // 4·0.25 = 0 is rail 1 as stored.
                    const double f = (v - box[2]) / (box[3] - box[2]);
                    // The described surface itself: v = 1 gives (u, 0, 0), v = 3 gives (u, 2, u),
                    // and values between them are linear in v.
                    const double expected[3] = {u, v - 1, (v - 1) * u / 2};
                    EXPECT_NEAR(a.x + (b.x - a.x) * f, expected[0], 1e-9) << u << " " << v;
                    EXPECT_NEAR(a.y + (b.y - a.y) * f, expected[1], 1e-9) << u << " " << v;
                    EXPECT_NEAR(a.z + (b.z - a.z) * f, expected[2], 1e-9) << u << " " << v;
                }
            }
            st_free_surface_entity(surface);
        }
    }
}

// Covers two truncated bodies, rails that share one v value, and node parameters that run 0, 1,
// 0.5. With both rails at v = 2 there is no v distance to scale the rulings by, so they cannot be
// moved to other targets.
TEST_F(CgmRecordSweptTest, BadRuledSurfacesAreRefused)
{
    const std::vector<std::uint8_t> full = rivu_test::CgmRuledSurfaceData(RuledNodes(), 1, 3, true);
    std::vector<rivu_test::CgmRuledNode> backwards = RuledNodes();
    backwards[2].t = 0.5;
    auto stream = rivu_test::ReadCgmObjects2011(
        {{243, 1, {}, std::vector<std::uint8_t>(full.begin(), full.end() - 1)},
         {243, 2, {}, std::vector<std::uint8_t>(full.begin(), full.begin() + 40)},
         {243, 3, {}, rivu_test::CgmRuledSurfaceData(RuledNodes(), 2, 2, true)},
         {243, 4, {}, rivu_test::CgmRuledSurfaceData(backwards, 1, 3, true)}});
    for (const std::int32_t key : {1, 2, 3, 4}) {
        St_surface_entity* surface = st_make<St_surface_entity>();
        double box[4] = {-1e50, 1e50, -1e50, 1e50};
        std::int32_t type = 0;
        std::int32_t bases[2] = {};
        EXPECT_EQ(g5r_cgm_read_surface(*stream.reader, key, surface, box, type, bases, 0), 1)
            << key;
        EXPECT_EQ(surface->item, nullptr) << key;
        // The v range is computed for a ruled surface before it is handed back, so this checks
        // that a refusal does not leave a half-updated box.
        EXPECT_EQ(box[2], -1e50) << key;
        st_free_surface_entity(surface);
    }
}

// A rail beside a rail shrunk to one point (a ruled surface closing to an
// apex): their own conversions come out with different nets, which the
// rulings cannot pair; they are converted again together, and the surface
// still runs through both rails.
TEST_F(CgmRecordSweptTest, RailsOfDifferentNetsAreMadeCompatible)
{
    std::vector<rivu_test::CgmRuledNode> nodes;
    // Thirteen nodes cover t = 0..6. Rail 2 repeats the point (3, 2, 0) with a zero derivative, so
    // taken alone it needs far less of a net than rail 1.
    for (int k = 0; k <= 12; ++k) {
        const double t = 0.5 * k;
        nodes.push_back({t, {t, 0, 0}, {1, 0, 0}, {3, 2, 0}, {0, 0, 0}});
    }
    auto stream = rivu_test::ReadCgmObjects2011(
        {{243, 1, {}, rivu_test::CgmRuledSurfaceData(nodes, 1, 3, true)}});
    St_surface_entity* surface = st_make<St_surface_entity>();
    // The box equals the stored v range and flag 8 keeps it, so the rails are not moved and can be
    // compared with the nodes directly.
    double box[4] = {-1e50, 1e50, 1, 3};
    std::int32_t type = 0;
    std::int32_t bases[2] = {};
    ASSERT_EQ(g5r_cgm_read_surface(*stream.reader, 1, surface, box, type, bases, 8), 0);
    ASSERT_EQ(surface->kind, 213);
    const auto* ruled = static_cast<const St_ruled_surface*>(surface->item);
    const auto* a = static_cast<const St_bspline_curve*>(ruled->curve1->item);
    const auto* b = static_cast<const St_bspline_curve*>(ruled->curve2->item);
    EXPECT_EQ(a->degree, b->degree);
    // The counts are asserted, not just expected, because the loop below indexes the second
    // curve's arrays with the first curve's knot_count.
    ASSERT_EQ(a->count, b->count);
    ASSERT_EQ(a->knot_count, b->knot_count);
    for (std::int32_t k = 0; k < a->knot_count; ++k) {
        // Compared exactly: rulings pair control points by index, which describes the surface only
        // if both curves share the same knots and multiplicities.
        EXPECT_EQ(a->knots[k], b->knots[k]) << k;
        EXPECT_EQ(a->multiplicities[k], b->multiplicities[k]) << k;
    }
    for (const rivu_test::CgmRuledNode& node : nodes) {
        const St_coords p = RailPoint(ruled->curve1, node.t), q = RailPoint(ruled->curve2, node.t);
        // The tolerance is 1e-3 here instead of the 1e-9 used for the simple rails, so the joint
        // conversion may deviate slightly from the nodes.
        EXPECT_NEAR(p.x, node.t, 1e-3) << node.t;
        EXPECT_NEAR(p.y, 0, 1e-3) << node.t;
        EXPECT_NEAR(p.z, 0, 1e-3) << node.t;
        EXPECT_NEAR(q.x, 3, 1e-3) << node.t;
        EXPECT_NEAR(q.y, 2, 1e-3) << node.t;
        EXPECT_NEAR(q.z, 0, 1e-3) << node.t;
    }
    st_free_surface_entity(surface);
}
