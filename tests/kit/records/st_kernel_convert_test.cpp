// Records to kernel B-splines and back: the same curve or surface at every
// parameter, the record's own fields kept, refusals said, no block left.
#include <gtest/gtest.h>

#include <Geom_BSplineCurve.hxx>
#include <Geom_BSplineSurface.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array1OfPnt.hxx>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "kit/records/st_constructors.h"
#include "kit/records/st_kernel_convert.h"
#include "kit/records/st_kind_table.h"
#include "kit/records/st_nurbs_eval.h"
#include "kit/records/st_surface_bspline.h"
#include "tests/kit/occt/kit_iw_kernel_view.h"
#include "tests/kit/records/curve_builders.h"
#include "tests/kit/records/records_fixture.h"
#include "tests/kit/surfaces/surface_test_util.h"

namespace {

using namespace iw_test;

// What the bridge reports while one lives.
using Reports = surface_test::FailureReports;

// The bridge keeps global state, which is reset before each test against what an earlier one left,
// and again afterwards so that nothing is passed on. The base fixture is set up first and torn
// down last, so both resets run while its state is in place.
class KernelConvertRecords : public RecordsTest {
protected:
    void SetUp() override
    {
        RecordsTest::SetUp();
        kit_iw_state().reset();
    }
    void TearDown() override
    {
        kit_iw_state().reset();
        RecordsTest::TearDown();
    }
};

// Evaluates with the records' own evaluator, not the kernel's, so a comparison with kernel values
// sets two separate evaluations against each other. A failed evaluation is recorded as a test
// failure, but the caller still goes on with the point.
gp_Pnt RecordPoint(const St_bspline_curve* record, double t)
{
    St_coords p;
    EXPECT_EQ(st_nurbs_curve_eval_point_derivative(record, t, &p, nullptr), 0);
    return gp_Pnt(p.x, p.y, p.z);
}

gp_Pnt RecordPoint(const St_bspline_surface* record, double u, double v)
{
    // Starts at zero, so a refused evaluation does not hand uninitialised numbers to the caller.
    double p[3] = {};
    EXPECT_TRUE(st_nurbs_surface_eval_point(record, u, v, p));
    return gp_Pnt(p[0], p[1], p[2]);
}

// The record and the kernel curve agree at nine parameters of its range.
void ExpectSameCurve(const St_bspline_curve* record, const Handle(Geom_BSplineCurve) & kernel)
{
    // A fatal assertion leaves this helper only; the test that called it goes on.
    ASSERT_FALSE(kernel.IsNull());
    const double t0 = record->knots[0], t1 = record->knots[record->knot_count - 1];
    // Points are compared at equal parameters, so the ranges must agree first. The same shape
    // under another parametrisation is not accepted.
    EXPECT_NEAR(kernel->FirstParameter(), t0, 1e-12);
    EXPECT_NEAR(kernel->LastParameter(), t1, 1e-12);
    for (int i = 0; i <= 8; ++i) {
        const double t = t0 + (t1 - t0) * i / 8.0;
        EXPECT_LT(RecordPoint(record, t).Distance(kernel->Value(t)), 1e-12) << t;
    }
}

// The name labels failures through SCOPED_TRACE. The function builds a new record on each call,
// which the test owns and frees.
struct CurveCase {
    const char* name;
    St_bspline_curve* (*make)();
};

// The cases differ in what the conversion has to carry: no weights, unequal weights, and an inner
// knot. In each the multiplicities add up to poles + degree + 1, for example 4 + 1 + 4 = 9 = 5 + 3
// + 1 for the cubic.
const CurveCase kCurves[] = {
    {"straight segment",
     [] { return MakeNurbs(1, {{0, 0, 0}, {3, 4, 0}}, {0, 1}, {2, 2}); }},
    {"rational quarter circle",
     [] {
         // The middle weight is the cosine of 45 degrees, which makes this quadratic an exact
         // quarter circle; with equal weights it would be a parabola.
         return MakeNurbs(2, {{1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, {0, 1}, {3, 3},
                          {1, std::sqrt(0.5), 1});
     }},
    {"cubic with an inner knot and a shifted range",
     [] {
         // The range starts at 2 and the inner knot is not at its middle, so a conversion that
         // shifts, rescales or evens out the knots is caught.
         return MakeNurbs(3, {{0, 0, 0}, {1, 2, 1}, {2, -1, 0}, {3, 3, 2}, {4, 0, -1}},
                          {2, 2.5, 5}, {4, 1, 4});
     }},
};

TEST_F(KernelConvertRecords, CurveRecordsGoToTheKernelAndBackUnchanged)
{
    for (const CurveCase& c : kCurves) {
        SCOPED_TRACE(c.name);
        St_bspline_curve* record = c.make();
        const Handle(Geom_BSplineCurve) kernel = KernelCurve(kit_iw_record_to_bspline_curve(record));
        ExpectSameCurve(record, kernel);

        // Back into a record the caller made, which already holds data and
        // a name: the data are replaced, the header and form stay.
        St_bspline_curve* back = MakeNurbs(1, {{9, 9, 9}, {8, 8, 8}}, {0, 1}, {2, 2});
        std::strcpy(back->header.name, "kept");
        back->form = 7;
        // None of the test curves is closed, so a 0 afterwards shows that the conversion writes
        // this flag, while it leaves the form at 7.
        back->closed = 1;
        ASSERT_EQ(kit_iw_bspline_curve_to_record(Held(kernel), back), 0);
        EXPECT_STREQ(back->header.name, "kept");
        EXPECT_EQ(back->form, 7);
        EXPECT_EQ(back->closed, 0);
        EXPECT_EQ(back->degree, record->degree);
        ASSERT_EQ(back->count, record->count);
        ASSERT_EQ(back->knot_count, record->knot_count);
        for (int32_t i = 0; i < back->knot_count; ++i) {
            // Knots must come back exactly equal, whereas weights and points are allowed a
            // rounding error.
            EXPECT_EQ(back->knots[i], record->knots[i]);
            EXPECT_EQ(back->multiplicities[i], record->multiplicities[i]);
        }
        for (int32_t i = 0; i < back->count; ++i) {
            EXPECT_EQ(back->points[i]->dimension, 3);
            // A record made without weights has a null array here, but the record read back has an
            // array filled with ones.
            EXPECT_NEAR(back->weights[i], record->weights ? record->weights[i] : 1.0, 1e-15);
        }
        ExpectSameCurve(back, kernel);
        st_free_bspline_curve(back);
        st_free_bspline_curve(record);
    }
    EXPECT_EQ(Outstanding(), 0);
}

TEST_F(KernelConvertRecords, TinyKernelWeightsComeBackAsOne)
{
    // Equal weights leave the curve as it is; below 1e-7 they read as 1.
    TColgp_Array1OfPnt poles(1, 3);
    // The kernel arrays run from 1, as their constructor bounds say, while record arrays start at
    // 0.
    poles.SetValue(1, gp_Pnt(0, 0, 0));
    poles.SetValue(2, gp_Pnt(1, 1, 0));
    poles.SetValue(3, gp_Pnt(2, 0, 0));
    TColStd_Array1OfReal weights(1, 3);
    weights.Init(1e-8);
    TColStd_Array1OfReal knots(1, 2);
    knots.SetValue(1, 0);
    knots.SetValue(2, 1);
    TColStd_Array1OfInteger mults(1, 2);
    // A multiplicity of 3 at each of the two knots gives 6, which is three poles plus degree 2
    // plus 1.
    mults.Init(3);
    Handle(Geom_BSplineCurve) kernel = new Geom_BSplineCurve(poles, weights, knots, mults, 2);
    St_bspline_curve* record = st_new_nurbs_curve();
    ASSERT_EQ(kit_iw_bspline_curve_to_record(Held(kernel), record), 0);
    for (int32_t i = 0; i < record->count; ++i) EXPECT_EQ(record->weights[i], 1.0);
    ExpectSameCurve(record, kernel);
    st_free_bspline_curve(record);
    EXPECT_EQ(Outstanding(), 0);
}

// Records the kernel cannot take: null, no crash, the reason said, the
// record left as it was.
TEST_F(KernelConvertRecords, DegenerateCurveRecordsAreRefusedWithTheirReason)
{
    struct Case {
        const char* name;
        // Damages one aspect of an otherwise good record, so that the reason reported can only
        // come from that damage.
        std::function<void(St_bspline_curve*)> spoil;
        // Text that must follow the fixed opening of the report. The numbers in it count poles and
        // knots from 0.
        const char* reason;
    };
    const Case cases[] = {
        {"one control point",
         [](St_bspline_curve* r) {
             // The multiplicity is lowered with the count so that 1 + 3 = 4 still equals one pole
             // plus degree 2 plus 1. The number of poles is then the only thing wrong.
             r->count = 1;
             r->multiplicities[0] = 1;
         },
         "1 poles, fewer than 2"},
        {"no control point", [](St_bspline_curve* r) { r->count = 0; }, "0 poles"},
        {"knots out of order", [](St_bspline_curve* r) { r->knots[1] = -1; },
         "knot 1 (-1) does not increase on the one before"},
        {"zero-length range", [](St_bspline_curve* r) { r->knots[1] = r->knots[0]; },
         "knot 1 (0) does not increase on the one before"},
        {"degree 0", [](St_bspline_curve* r) { r->degree = 0; }, "degree 0 outside 1..25"},
        {"multiplicities that do not add up", [](St_bspline_curve* r) { r->multiplicities[0] = 2; },
         "multiplicities sum to 5, not poles + degree + 1 = 6"},
        {"a missing point",
         [](St_bspline_curve* r) {
             // The slot is set to null after the free, both to stand for a missing pole and to
             // keep the final free of the record from releasing the point twice.
             st_free(r->points[1]);
             r->points[1] = nullptr;
         },
         "pole 1 is missing"},
        {"no knot arrays",
         [](St_bspline_curve* r) {
             // Cleared after the free for the same reason as the point above; the multiplicities
             // stay in place.
             st_free(r->knots);
             r->knots = nullptr;
         },
         "no knots"},
        {"a weight of zero", [](St_bspline_curve* r) { r->weights[2] = 0; },
         "weight 0 of pole 2 is not positive"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        St_bspline_curve* record =
            MakeNurbs(2, {{0, 0, 0}, {1, 1, 0}, {2, 0, 0}}, {0, 1}, {3, 3}, {1, 1, 1});
        // Two of the cases lower the count, so the true one is remembered for the clean-up.
        const int32_t count = record->count;
        c.spoil(record);
        // A new collector for each case, so the lines hold this refusal alone and the count of one
        // means one report per refusal.
        Reports reports;
        EXPECT_TRUE(kit_iw_record_to_bspline_curve(record).IsNull());
        ASSERT_EQ(Reports::Lines().size(), 1u);
        EXPECT_NE(Reports::Lines()[0].find(std::string("not handed to the kernel: ") + c.reason),
                  std::string::npos)
            << Reports::Lines()[0];
        // Put back before the free, so that the points beyond a lowered count are released too.
        record->count = count;
        st_free_bspline_curve(record);
    }
    // Nothing read back into nothing, and a null kernel curve leaves the
    // record untouched.
    St_bspline_curve* record = MakeNurbs(1, {{0, 0, 0}, {1, 0, 0}}, {0, 1}, {2, 2});
    // A result of 1 means nothing was converted; 0 is the success value in the round trips above.
    EXPECT_EQ(kit_iw_bspline_curve_to_record(nullptr, record), 1);
    EXPECT_EQ(record->count, 2);
    st_free_bspline_curve(record);
    EXPECT_TRUE(kit_iw_record_to_bspline_curve(nullptr).IsNull());
    EXPECT_EQ(Outstanding(), 0);
}

// A rational bi-quadratic-by-linear patch over a shifted box.
St_bspline_surface* SurfaceRecord()
{
    St_bspline_surface* s = st_new_nurbs_surface();
    s->u_degree = 2;
    s->v_degree = 1;
    s->u_count = 3;
    s->v_count = 2;
    // Poles and weights are arrays of rows, indexed first by u and then by v: three row pointers
    // with two entries behind each.
    s->grid = st_new_ptr_array<St_coords*>(3);
    s->weights = st_new_ptr_array<double>(3);
    const double w = std::sqrt(0.5);
    // Corner points of a quarter circle of radius 2. Together with the middle weight they make
    // each u line curve exactly along that arc when seen from above.
    const double arc[3][2] = {{2, 0}, {2, 2}, {0, 2}};
    for (int i = 0; i < 3; ++i) {
        s->grid[i] = st_new_ptr_array<St_coords>(2);
        s->weights[i] = st_new_value_array<double>(2);
        for (int j = 0; j < 2; ++j) {
            // The height 5j + i differs for all six poles, for example 7 at (2, 1), so rows and
            // columns that change places do not go unnoticed.
            s->grid[i][j] = st_new_coords_xyz(arc[i][0], arc[i][1], 5.0 * j + i);
            s->weights[i][j] = i == 1 ? w : 1.0;
        }
    }
    s->u_knot_count = 2;
    s->v_knot_count = 2;
    s->u_knots = st_new_value_array<double>(2);
    s->v_knots = st_new_value_array<double>(2);
    s->u_multiplicities = st_new_value_array<int32_t>(2);
    s->v_multiplicities = st_new_value_array<int32_t>(2);
    // The two ranges, 1 to 3 and -1 to 0.5, differ from each other and from 0 to 1, which exposes
    // swapped or normalised knots.
    s->u_knots[0] = 1;
    s->u_knots[1] = 3;
    s->v_knots[0] = -1;
    s->v_knots[1] = 0.5;
    // In u 3 + 3 equals three poles plus degree 2 plus 1, and in v 2 + 2 equals two poles plus
    // degree 1 plus 1.
    s->u_multiplicities[0] = s->u_multiplicities[1] = 3;
    s->v_multiplicities[0] = s->v_multiplicities[1] = 2;
    return s;
}

// Compares record and kernel on a grid of five by five parameters that includes the edges. It
// takes the general surface handle, so it also serves results that come from surface references.
void ExpectSameSurface(const St_bspline_surface* record, const Handle(Geom_Surface) & kernel)
{
    ASSERT_FALSE(kernel.IsNull());
    const double u0 = record->u_knots[0], u1 = record->u_knots[record->u_knot_count - 1];
    const double v0 = record->v_knots[0], v1 = record->v_knots[record->v_knot_count - 1];
    for (int i = 0; i <= 4; ++i) {
        for (int j = 0; j <= 4; ++j) {
            const double u = u0 + (u1 - u0) * i / 4.0, v = v0 + (v1 - v0) * j / 4.0;
            EXPECT_LT(RecordPoint(record, u, v).Distance(kernel->Value(u, v)), 1e-12)
                << u << ", " << v;
        }
    }
}

TEST_F(KernelConvertRecords, SurfaceRecordsGoToTheKernelAndBackUnchanged)
{
    St_bspline_surface* record = SurfaceRecord();
    const Handle(Geom_BSplineSurface) kernel = KernelBSplineSurface(kit_iw_record_to_bspline_surface(record));
    ExpectSameSurface(record, kernel);
    double u0, u1, v0, v1;
    kernel->Bounds(u0, u1, v0, v1);
    EXPECT_EQ(u0, 1);
    EXPECT_EQ(v0, -1);
    EXPECT_EQ(u1, 3);
    EXPECT_EQ(v1, 0.5);

    // The target is already a full record, so the conversion has to release its old rows, points
    // and weights. Any that it forgets show up in the count at the end.
    St_bspline_surface* back = SurfaceRecord();
    std::strcpy(back->header.name, "kept");
    ASSERT_EQ(kit_iw_bspline_surface_to_record(Held(kernel), back), 0);
    EXPECT_STREQ(back->header.name, "kept");
    EXPECT_EQ(back->u_count, 3);
    EXPECT_EQ(back->v_count, 2);
    EXPECT_EQ(back->u_degree, 2);
    EXPECT_NEAR(back->weights[1][0], std::sqrt(0.5), 1e-15);
    ExpectSameSurface(back, kernel);
    st_free_bspline_surface(back);

    // Header status word 2: never given to the kernel.
    record->header.sense = 2;
    {
        // The collector sits in a block of its own, so it is gone before the cases below create
        // theirs.
        Reports reports;
        EXPECT_TRUE(kit_iw_record_to_bspline_surface(record).IsNull());
        ASSERT_EQ(Reports::Lines().size(), 1u);
        EXPECT_EQ(Reports::Lines()[0],
                  "kernel: B-spline surface record of 3 x 2 poles not handed to the kernel: its "
                  "status word holds 2");
    }
    record->header.sense = 0;
    // Knots out of order, a missing pole row, a missing pole: refused, said.
    struct Case {
        const char* name;
        std::function<void(St_bspline_surface*)> spoil;
        // The text names the direction at fault, u or v, or the pole by its indices, so a check
        // made in the wrong direction fails.
        const char* reason;
    };
    const Case cases[] = {
        {"v knots out of order", [](St_bspline_surface* s) { s->v_knots[1] = -2; },
         "v: knot 1 (-2) does not increase"},
        {"one pole across", [](St_bspline_surface* s) { s->v_count = 1; },
         "v: 1 poles, fewer than 2"},
        {"a missing pole",
         [](St_bspline_surface* s) {
             // Freed and then cleared, so that the free of the whole surface does not release this
             // point again.
             st_free(s->grid[2][1]);
             s->grid[2][1] = nullptr;
         },
         "pole (2, 1) is missing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        St_bspline_surface* bad = SurfaceRecord();
        c.spoil(bad);
        Reports reports;
        EXPECT_TRUE(kit_iw_record_to_bspline_surface(bad).IsNull());
        ASSERT_EQ(Reports::Lines().size(), 1u);
        EXPECT_NE(Reports::Lines()[0].find(c.reason), std::string::npos) << Reports::Lines()[0];
        // One case lowers this to 1. With the true value back, the second pole of each row is
        // released as well.
        bad->v_count = 2;
        st_free_bspline_surface(bad);
    }
    st_free_bspline_surface(record);
    EXPECT_EQ(Outstanding(), 0);
}

TEST_F(KernelConvertRecords, CircleRecordsBecomeTheirFullCircle)
{
    // A tilted frame: the circle starts on x and turns towards axis ^ x.
    TestFrame frame;
    // The frame's x is the world's y and its axis is the world's x, so the circle lies in the
    // plane x = 1 and starts at (1, 2 + 2.5, 3).
    const double origin[3] = {1, 2, 3}, x[3] = {0, 1, 0}, z[3] = {1, 0, 0};
    std::memcpy(frame.origin, origin, sizeof origin);
    std::memcpy(frame.x, x, sizeof x);
    std::memcpy(frame.z, z, sizeof z);
    St_conic* circle = MakeConic(frame, 2.5);
    const Handle(Geom_BSplineCurve) kernel = KernelCurve(kit_iw_circle_to_kernel(circle));
    ASSERT_FALSE(kernel.IsNull());
    const gp_Pnt centre(1, 2, 3);
    EXPECT_LT(kernel->Value(kernel->FirstParameter()).Distance(gp_Pnt(1, 4.5, 3)), 1e-12);
    EXPECT_LT(kernel->Value(kernel->LastParameter()).Distance(gp_Pnt(1, 4.5, 3)), 1e-12);
    // It turns from x towards y = axis ^ x = (0, 0, 1).
    const double t0 = kernel->FirstParameter(), t1 = kernel->LastParameter();
    // An eighth of the range lies within the first quarter turn, where z and y are both above the
    // centre's 3 and 2. At exactly 45 degrees they would be about 4.77 and 3.77; the limits are
    // looser because the parameter need not be the angle. Turning the other way would put z below
    // 3.
    EXPECT_GT(kernel->Value(t0 + (t1 - t0) / 8).Z(), 3.5);
    EXPECT_GT(kernel->Value(t0 + (t1 - t0) / 8).Y(), 2.5);
    for (int i = 0; i < 16; ++i) {
        const gp_Pnt p = kernel->Value(t0 + (t1 - t0) * i / 16.0);
        EXPECT_NEAR(p.Distance(centre), 2.5, 1e-12);
        EXPECT_NEAR(p.X(), 1, 1e-12);
    }
    // Through a curve reference, and back to a record: the same points.
    St_curve_entity* reference = Wrap(111, circle);
    // Neither of the two flag values, so the 1 expected below must have been written by the call.
    int32_t converted = -1;
    const Handle(Geom_BSplineCurve) again = KernelCurve(kit_iw_curve_entity_to_kernel(reference, &converted));
    EXPECT_EQ(converted, 1);
    St_bspline_curve* record = st_new_nurbs_curve();
    ASSERT_EQ(kit_iw_bspline_curve_to_record(Held(again), record), 0);
    ExpectSameCurve(record, kernel);
    st_free_bspline_curve(record);

    // A radius below 1e-12, and axes along each other: refused, said.
    circle->first = 1e-13;
    {
        Reports reports;
        EXPECT_TRUE(kit_iw_curve_entity_to_kernel(reference, &converted).IsNull());
        // The flag is 1 although the handle is null. It tells that this curve has a B-spline form,
        // not that the conversion worked, so callers must test the handle as well.
        EXPECT_EQ(converted, 1);
        ASSERT_EQ(Reports::Lines().size(), 1u);
        EXPECT_EQ(Reports::Lines()[0],
                  "kernel: circle of radius 1e-13 not handed to the kernel: the radius is below "
                  "1e-12");
    }
    // A good radius again, so that the next refusal can only come from the axes.
    circle->first = 1;
    // The item is an untyped pointer. The cast holds because MakeConic placed a 3D axis placement
    // there.
    auto* placement = static_cast<St_axis2_placement_3d*>(circle->position->item);
    // The axis becomes (0, 1, 0), the same as the frame's x. Their cross product is zero, so there
    // is no second direction in the plane.
    placement->axis->x = 0;
    placement->axis->y = 1;
    {
        Reports reports;
        EXPECT_TRUE(kit_iw_circle_to_kernel(circle).IsNull());
        ASSERT_EQ(Reports::Lines().size(), 1u);
        EXPECT_NE(Reports::Lines()[0].find("its axes span no plane"), std::string::npos);
    }
    st_free_curve_entity(reference);
    EXPECT_EQ(Outstanding(), 0);
}

// Every curve kind through a reference: the kernel curve runs through the
// record's own points.
TEST_F(KernelConvertRecords, CurveReferencesOfEveryKindConvert)
{
    struct Case {
        const char* name;
        std::function<St_curve_entity*()> make;
        std::vector<gp_Pnt> on;  // points the kernel curve passes through, in order
    };
    // Makes a wrapped straight piece along the x axis. The cases use it alone and as a part of
    // composites, whose references then own it.
    const auto segment = [](double x0, double x1) {
        return Wrap(126, MakeNurbs(1, {{x0, 0, 0}, {x1, 0, 0}}, {0, 1}, {2, 2}));
    };
    const Case cases[] = {
        {"NURBS record", [&] { return segment(0, 2); }, {gp_Pnt(0, 0, 0), gp_Pnt(2, 0, 0)}},
        {"line",
         [] { return Wrap(100, MakeLine({0, 0, 0}, {0, 3, 0})); },
         {gp_Pnt(0, 0, 0), gp_Pnt(0, 3, 0)}},
        {"trimmed circle",
         [] {
             // A quarter of the unit circle, cut from the full one by the trim values 0 and pi /
             // 2. The middle point expected of it lies well off the straight chord, so matching
             // ends alone do not pass.
             St_trimmed_curve* trimmed = st_new_trimmed_curve();
             trimmed->basis_curve = Wrap(111, MakeConic(TestFrame{}, 1.0));
             SetTrimParameter(&trimmed->trim1[0], 0.0);
             SetTrimParameter(&trimmed->trim2[0], M_PI / 2);
             return Wrap(130, trimmed);
         },
         {gp_Pnt(1, 0, 0), gp_Pnt(std::sqrt(0.5), std::sqrt(0.5), 0), gp_Pnt(0, 1, 0)}},
        {"composite of one segment",
         [&] { return Wrap(160, MakeComposite({segment(1, 3)})); },
         {gp_Pnt(1, 0, 0), gp_Pnt(3, 0, 0)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        St_curve_entity* reference = c.make();
        int32_t converted = 0;
        Reports reports;
        const Handle(Geom_BSplineCurve) kernel = KernelCurve(kit_iw_curve_entity_to_kernel(reference, &converted));
        EXPECT_EQ(converted, 1);
        ASSERT_FALSE(kernel.IsNull());
        // A conversion that succeeds must also stay silent.
        EXPECT_TRUE(Reports::Lines().empty());
        EXPECT_LT(kernel->StartPoint().Distance(c.on.front()), 1e-9);
        EXPECT_LT(kernel->EndPoint().Distance(c.on.back()), 1e-9);
        for (const gp_Pnt& p : c.on) {
            // The parameter of an inner point is not known, so the nearest of 401 samples is
            // taken. Their spacing is below 0.01 on these curves, which is why the tolerance is
            // far wider than for the ends.
            double best = 1e300;
            for (int i = 0; i <= 400; ++i) {
                const double t = kernel->FirstParameter() +
                                 (kernel->LastParameter() - kernel->FirstParameter()) * i / 400.0;
                best = std::min(best, kernel->Value(t).Distance(p));
            }
            EXPECT_LT(best, 1e-2);
        }
        st_free_curve_entity(reference);
    }
    // A composite of several pieces has no B-spline form here: flag 0, said.
    St_curve_entity* pieces = Wrap(160, MakeComposite({segment(0, 1), segment(1, 3)}));
    // Starts at 1, so the 0 expected below shows that a refusal writes the flag.
    int32_t converted = 1;
    {
        Reports reports;
        EXPECT_TRUE(kit_iw_curve_entity_to_kernel(pieces, &converted).IsNull());
        EXPECT_EQ(converted, 0);
        EXPECT_EQ(Reports::Lines(),
                  (std::vector<std::string>{"kernel: curve of kind 160 not handed to the kernel: "
                                            "it has no B-spline form"}));
    }
    st_free_curve_entity(pieces);
    // No reference, no item: nothing, flag 0.
    converted = 1;
    EXPECT_TRUE(kit_iw_curve_entity_to_kernel(nullptr, &converted).IsNull());
    // The flag was raised just before the call, so even a null reference has to clear it.
    EXPECT_EQ(converted, 0);
    EXPECT_EQ(Outstanding(), 0);
}

TEST_F(KernelConvertRecords, SurfaceReferencesAndTheirOffsets)
{
    St_surface_entity* nurbs = st_make<St_surface_entity>();
    // The kind tells the conversion what the untyped item points to, so the two must be set to
    // match.
    nurbs->kind = 236;
    nurbs->item = SurfaceRecord();
    const Handle(Geom_Surface) direct = KernelSurface(kit_iw_surface_entity_to_kernel(nurbs));
    ExpectSameSurface(static_cast<St_bspline_surface*>(nurbs->item), direct);

    // The kernel's offset keeps the basis's parameters and moves each point
    // by the distance along the basis's normal.
    auto* offset = st_make<St_offset_surface>();
    // The offset holds the reference itself, not a copy, so the reference is freed along with the
    // offset.
    offset->basis_surface = nurbs;
    offset->distance = 0.75;
    St_surface_entity* reference = st_make<St_surface_entity>();
    reference->kind = 240;
    reference->item = offset;
    const Handle(Geom_Surface) moved = KernelSurface(kit_iw_surface_entity_to_kernel(reference));
    ASSERT_FALSE(moved.IsNull());
    for (double u : {1.0, 2.0, 3.0}) {
        for (double v : {-1.0, 0.5}) {
            gp_Pnt p;
            gp_Vec du, dv;
            direct->D1(u, v, p, du, dv);
            // The order of the cross product decides the side. With the factors swapped the
            // expected point would lie 0.75 on the other side, 1.5 away from the right one.
            const gp_Pnt expected = p.Translated(du.Crossed(dv).Normalized() * 0.75);
            EXPECT_LT(moved->Value(u, v).Distance(expected), 1e-9) << u << ", " << v;
        }
    }
    // An offset that is its own basis stops, said.
    offset->basis_surface = reference;
    {
        Reports reports;
        EXPECT_TRUE(kit_iw_surface_entity_to_kernel(reference).IsNull());
        // The loop has no end of its own, so the depth limit ends it, and the refusal is reported
        // once and not at each level.
        ASSERT_EQ(Reports::Lines().size(), 1u);
        EXPECT_NE(Reports::Lines()[0].find("offsets nested more than 16 deep"), std::string::npos)
            << Reports::Lines()[0];
    }
    // The loop is undone before the free. With it in place the free would come back to the same
    // reference, and the NURBS surface would no longer be reachable from it.
    offset->basis_surface = nurbs;
    // This one call releases the whole chain, from the outer reference through the offset to the
    // basis and its record, as the count of 0 confirms.
    st_free_entity(237, reference);
    EXPECT_EQ(Outstanding(), 0);
}

}  // namespace
