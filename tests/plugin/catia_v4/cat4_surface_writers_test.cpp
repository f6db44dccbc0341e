// Planes, parametric (patch) surfaces and NURBS curves and surfaces from a
// model the stand-in V4 plug-in serves, checked against hand-worked numbers
// in millimetre and inch hosts.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "tests/plugin/catia_v4/cat4_surface_fixture.h"

namespace {

using rivu::test::V4Attributes;
using rivu::test::V4ModelBuilder;
using rivu::test::V4NurbsCurve;
using rivu::test::V4NurbsSurface;
using rivu::test::V4Patch;
using rivu::test::V4PatchGrid;
using rivu::test::V4Point;

// Runs the V4 surface writers one at a time on small served models and checks what they leave in
// the host. The order is fixed: build the model, Serve it, set the units if the test needs them,
// then call the writer with entity numbers. Planes end up in a list of collected planes, while
// patch surfaces and NURBS become host entities that are read back and evaluated. Entities that
// are refused add to a loss count kept by kind in the read state, which also holds the stop flag
// and the surface map.
const double kHalfRoot2 = std::sqrt(0.5);

// Model unit (mm per unit), host in millimetres or inches, and the factor
// every length must take.
struct UnitCase {
    const char* name;
    double model_unit;
    bool metric_host;
    // The model unit divided by the host's unit in millimetres: an inch model gives 25.4 / 1 in a
    // millimetre host and 25.4 / 25.4 = 1 in an inch host.
    double factor;
};

// All four pairings are needed. With equal units the factor is 1, and a writer that forgot to
// scale, or scaled twice, would pass unnoticed.
const UnitCase kUnits[] = {
    {"mm_model_mm_host", 1.0, true, 1.0},
    {"inch_model_mm_host", 25.4, true, 25.4},
    {"mm_model_inch_host", 1.0, false, 1.0 / 25.4},
    {"inch_model_inch_host", 25.4, false, 1.0},
};

// The names become part of the test names and must differ from each other within the suite.
std::string UnitName(const ::testing::TestParamInfo<UnitCase>& info) { return info.param.name; }

// Joins the served-model fixture with a unit case, so that each TEST_P body runs once for every
// row of kUnits.
class SurfaceUnits : public V4SurfaceTest, public ::testing::WithParamInterface<UnitCase> {};

// --- planes ------------------------------------------------------------------

TEST_P(SurfaceUnits, PlaneOriginScalesAxesDoNot)
{
    const UnitCase& u = GetParam();
    V4ModelBuilder model;
    const int set = model.set(model.master());
    // The second axis has unit length (0.36 + 0.64 = 1) and two uneven components, so scaling it
    // along with the origin would show: 0.6 would turn into 15.24 at a factor of 25.4.
    const int plane = rivu::test::v4_plane(model, set, {10, 20, 30}, {1, 0, 0}, {0, 0.6, 0.8});
    Serve(model);
    UseUnit(u.model_unit, u.metric_host);
    // Colour 13, level 40 and visible. The writer fetches the block by the entity number and takes
    // the rest from its arguments.
    cat4_ImportPlane(plane, 13, 40, 1);
    const auto& planes = axis_plane_state().planes;
    ASSERT_EQ(planes.size(), 1u);
    const StoredPlane& p = planes[0];
    EXPECT_NEAR(p.origin[0], 10 * u.factor, 1e-9);
    EXPECT_NEAR(p.origin[1], 20 * u.factor, 1e-9);
    EXPECT_NEAR(p.origin[2], 30 * u.factor, 1e-9);
    EXPECT_DOUBLE_EQ(p.x[0], 1);
    EXPECT_DOUBLE_EQ(p.y[1], 0.6);
    EXPECT_DOUBLE_EQ(p.y[2], 0.8);
    EXPECT_EQ(p.colour, 13);
    EXPECT_FALSE(p.hidden);
    // Planes are made at the end of the read, not by the writer.
    EXPECT_TRUE(Surfaces().empty());
}

TEST_F(V4SurfaceTest, PlaneLevelFollowsTheSettings)
{
    V4ModelBuilder model;
    const int plane = rivu::test::v4_plane(model, model.master(), {0, 0, 0}, {1, 0, 0}, {0, 1, 0});
    Serve(model);
    // Differs from the level 40 passed in and from the 250 for planes, so that each result below
    // tells which rule supplied it.
    host_state().main_level = 7;
    struct Case {
        int user_level;
        int main_level;
        int expected;
    };
    const Case cases[] = {
        {1, 0, 250},  // planes_level
        {1, 1, 7},    // the main level wins
        {0, 1, 7},
        {0, 0, 40},  // the entity's own
    };
    for (const Case& c : cases) {
        settings.load_axis_plane_in_user_level = c.user_level;
        settings.load_in_main_level = c.main_level;
        // Planes pile up in this state from one call to the next; without the reset the size check
        // would fail from the second case on.
        axis_plane_state().reset();
        cat4_ImportPlane(plane, 13, 40, 0);
        ASSERT_EQ(axis_plane_state().planes.size(), 1u);
        EXPECT_EQ(axis_plane_state().planes[0].level, c.expected)
            << c.user_level << " " << c.main_level;
        // The last argument of the call was 0, so the plane is kept but marked hidden.
        EXPECT_TRUE(axis_plane_state().planes[0].hidden);
    }
}

TEST_F(V4SurfaceTest, PlaneWithAShortBlockIsNotCollected)
{
    V4ModelBuilder model;
    // Six doubles, where a plane needs nine: an origin and two axes of three components each.
    // Reading the third row would run past the block.
    const int plane = model.add_entity(model.master(), 4, 0, {0, 1, 0, 0, 0, 1});
    Serve(model);
    cat4_ImportPlane(plane, 13, 40, 1);
    EXPECT_TRUE(axis_plane_state().planes.empty());
    // The refusal must leave a trace, so that a dropped plane can be reported instead of
    // vanishing.
    EXPECT_EQ(cat4_read_state().losses["plane"].count, 1);
}

// --- parametric surfaces ------------------------------------------------------

// Two patches side by side: patch (0, 0) the bilinear patch through (0, 0,
// 0), (10, 0, 0), (0, 10, 0), (10, 10, 5); patch (1, 0) of orders 3 x 2:
// x = 10 + 10 s, y = 10 t, z = 4 s^2 + 2 s t.
V4PatchGrid TwoPatches()
{
    V4PatchGrid grid;
    grid.nu = 2;
    grid.nv = 1;
    grid.patches.push_back(
        rivu::test::v4_bilinear_patch({0, 0, 0}, {10, 0, 0}, {0, 10, 0}, {10, 10, 5}));
    V4Patch quad;
    quad.u_order = 3;
    quad.v_order = 2;
    // The power of s runs fastest, so the six vectors belong to 1, s, s^2, t, s t and s^2 t. At s
    // = 0 the patch gives (10, 10 t, 0), while the first patch ends in (10, 10 t, 5 t): the two
    // meet only at t = 0.
    quad.coefficients = {{10, 0, 0}, {10, 0, 0}, {0, 0, 4}, {0, 10, 0}, {0, 0, 2}, {0, 0, 0}};
    grid.patches.push_back(quad);
    return grid;
}

TEST_P(SurfaceUnits, PatchSurfaceEvaluatesAtHandWorkedPoints)
{
    const UnitCase& u = GetParam();
    V4ModelBuilder model;
    const int set = model.set(model.master());
    const int surface = rivu::test::v4_param_surface(model, set, TwoPatches());
    Serve(model);
    UseUnit(u.model_unit, u.metric_host);
    // Colour 9, level 12, not a base, visible. The result is the list node of the new entity, and
    // null means that none was made.
    db_list_ent_type* made = cat4_ImportPatchSurface(surface, 9, 12, 0, 1);
    ASSERT_NE(made, nullptr);
    const ent e = Record(made);
    ASSERT_EQ(e.surf.type, SURF_PATCHES);
    EXPECT_EQ(e.surf.patch.n_u, 2);
    EXPECT_EQ(e.surf.patch.n_v, 1);
    // The host keeps one pair of orders for the whole grid, here the larger of 2 x 2 and 3 x 2.
    // The first patch therefore gets zero coefficients for the power it lacks.
    EXPECT_EQ(e.surf.patch.u_order, 3);  // the largest orders
    EXPECT_EQ(e.surf.patch.v_order, 2);
    // The parameter range counts patches, one unit for each, so it takes no unit factor: two
    // patches in u end at 2.
    EXPECT_DOUBLE_EQ(e.surf.u1, 2);
    EXPECT_DOUBLE_EQ(e.surf.v1, 1);
    EXPECT_EQ(e.color, 9);
    EXPECT_EQ(e.level, 12);
    EXPECT_EQ(e.status & STATUS_BLANKED, 0);
    struct At {
        double u, v;
        std::array<double, 3> p;
    };
    const At points[] = {
        {0.5, 0.5, {5, 5, 1.25}},
        {0.0, 1.0, {0, 10, 0}},
        {1.5, 0.5, {15, 5, 1.5}},
        {2.0, 1.0, {20, 10, 6}},
    };
    // The local parameter is u less the patch number. For u = 1.5 that is s = 0.5 in the second
    // patch: x = 10 + 5, y = 5 and z = 1 + 0.5.
    for (const At& at : points) {
        const auto p = SurfacePoint(e.surf, at.u, at.v);
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(p[c], at.p[c] * u.factor, 1e-9) << at.u << " " << at.v << " " << c;
    }
    // The lower-order patch is padded: its u^2 column holds zeros.
    for (int c = 0; c < 3; ++c) EXPECT_EQ(e.surf.patch.coef[2 * 3 + c], 0.0);
}

TEST_F(V4SurfaceTest, PatchSurfaceIsMadeOncePerWalk)
{
    V4ModelBuilder model;
    const int surface = rivu::test::v4_param_surface(model, model.master(), TwoPatches());
    Serve(model);
    db_list_ent_type* first = cat4_ImportPatchSurface(surface, 9, 12, 0, 1);
    // Colour, level and both flags differ from the first call, yet the first entity comes back:
    // the entity number alone decides, and later attributes have no effect.
    db_list_ent_type* second = cat4_ImportPatchSurface(surface, 3, 4, 1, 0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(second, first);
    EXPECT_EQ(Surfaces().size(), 1u);
    // The key is the entity number with its 32 bits reversed. A lookup by the plain number would
    // miss the entry, and the surface would be made again.
    EXPECT_EQ(surfaces.count(cat4_ReverseBits(static_cast<std::uint32_t>(surface))), 1u);
    // A new walk has a new map: the surface is made again.
    Cat4SurfaceMap next;
    // The read state holds the map by pointer, so swapping the pointer is enough to forget the
    // surfaces made so far.
    cat4_read_state().surfaces = &next;
    EXPECT_NE(cat4_ImportPatchSurface(surface, 9, 12, 0, 1), first);
}

TEST_F(V4SurfaceTest, PatchSurfaceAsABaseIsHiddenAndInUse)
{
    V4ModelBuilder model;
    const int surface = rivu::test::v4_param_surface(model, model.master(), TwoPatches());
    Serve(model);
    // The fourth argument asks for a base. It outranks the last one, which says visible: the
    // entity is blanked all the same, and its use count starts at 1.
    db_list_ent_type* base = cat4_ImportPatchSurface(surface, 9, 12, 1, 1);
    ASSERT_NE(base, nullptr);
    const ent e = Record(base);
    EXPECT_NE(e.status & STATUS_BLANKED, 0);
    EXPECT_EQ(e.use_count, 1);
    EXPECT_EQ(e.color, 9);
}

TEST_F(V4SurfaceTest, DamagedPatchBlocksAreRefused)
{
    struct Case {
        const char* what;
        std::vector<double> block;
    };
    std::vector<double> good = rivu::test::v4_patch_surface_block(TwoPatches());
    // Copies the good block and overwrites one 16-bit field, so that each case has a single fault.
    // Bytes 0 and 2 hold the patch counts; a record opens with its length in doubles, then its u
    // order and v order.
    auto with_short = [&](std::size_t byte, int value) {
        std::vector<double> b = good;
        const std::int16_t v = static_cast<std::int16_t>(value);
        std::memcpy(reinterpret_cast<unsigned char*>(b.data()) + byte, &v, 2);
        return b;
    };
    // The first record at double 4 (17 doubles), the second at double 21.
    const std::vector<Case> cases = {
        {"no patches in u", with_short(0, 0)},
        {"more patches than the block holds", with_short(2, 9)},
        {"order 0", with_short(4 * 8 + 2, 0)},
        {"record shorter than its coefficients", with_short(4 * 8, 6)},
        {"negative record length", with_short(4 * 8, -17)},
        {"second record past the end", with_short(4 * 8, 3000)},
        {"orders beyond the end", with_short(21 * 8 + 4, 30)},
    };
    V4ModelBuilder model;
    std::vector<int> ids;
    // All the blocks go into one model before it is served, so a single read meets the damaged
    // surfaces one after another.
    for (const Case& c : cases) ids.push_back(model.add_entity(model.master(), 5, 0, c.block));
    Serve(model);
    for (std::size_t k = 0; k < cases.size(); ++k)
        EXPECT_EQ(cat4_ImportPatchSurface(ids[k], 9, 12, 0, 1), nullptr) << cases[k].what;
    EXPECT_TRUE(Surfaces().empty());
    // Each refusal is counted once and the stop flag stays clear: a damaged block costs its own
    // surface, not the rest of the walk.
    EXPECT_EQ(cat4_read_state().losses["parametric surface"].count, static_cast<int>(cases.size()));
    EXPECT_FALSE(cat4_read_state().stop);
}

// A surface whose data the host has no room for stops the read: 46 x 46
// patches padded to the orders of its largest (104 x 104, about the most a
// record's 16-bit length allows) exceed what the host keeps of one surface.
TEST_F(V4SurfaceTest, NoRoomForTheSurfaceStopsTheRead)
{
    // Only the first patch is large, which keeps the served block small. Padding gives all 2116
    // patches 104 * 104 * 3 = 32448 doubles, about 68.7 million in total.
    V4PatchGrid grid;
    grid.nu = 46;
    grid.nv = 46;
    grid.patches.assign(46 * 46, V4Patch{});
    grid.patches[0].u_order = 104;
    grid.patches[0].v_order = 104;
    V4ModelBuilder model;
    const int surface = rivu::test::v4_param_surface(model, model.master(), grid);
    const int face = rivu::test::v4_face(model, model.master(), surface,
                                         {rivu::test::v4_polygon_edges({{0, 0}, {1, 0}, {1, 1}})});
    Serve(model);
    // The face needs the surface as its base, so the failure has to travel up through the face
    // writer: it returns null, leaves no entity behind, and the stop flag is set.
    EXPECT_EQ(cat4_ImportFace(face, 9, 12, 1, 0), nullptr);
    EXPECT_TRUE(cat4_read_state().stop);
    EXPECT_TRUE(Surfaces().empty());
    EXPECT_EQ(cat4_read_state().losses["parametric surface"].count, 1);
}

// --- NURBS curves ------------------------------------------------------------------

struct NurbsCurveCase {
    const char* name;
    V4NurbsCurve curve;
    // A parameter, so it stays the same in each unit case. Halfway along the quadratic the weights
    // are 1/4, 1/2, 1/4: x = 0.5 + 0.5 and y = 0.5 * 2. At the inner knot 2 the cubic mixes poles
    // two to four the same way: x = 0 + 1.5 + 1.5 = 3.
    double t;
    std::array<double, 3> point;  // in model units
};

// A rational quarter circle of radius 2 and a quadratic B-spline.
const NurbsCurveCase kNurbsCurves[] = {
    {"quarter_circle_start",
     {3, {0, 0, 0, 1, 1, 1}, {{2, 0, 0}, {2, 2, 0}, {0, 2, 0}}, {1, kHalfRoot2, 1}, 0, 1},
     0.0,
     {2, 0, 0}},
    {"quarter_circle_middle",
     {3, {0, 0, 0, 1, 1, 1}, {{2, 0, 0}, {2, 2, 0}, {0, 2, 0}}, {1, kHalfRoot2, 1}, 0, 1},
     0.5,
     {2 * kHalfRoot2, 2 * kHalfRoot2, 0}},
    {"quadratic_middle",
     {3, {0, 0, 0, 1, 1, 1}, {{0, 0, 0}, {1, 2, 0}, {2, 0, 0}}, {}, 0, 1},
     0.5,
     {1, 1, 0}},
    {"cubic_two_spans",
     {4,
      {0, 0, 0, 0, 2, 4, 4, 4, 4},
      {{0, 0, 0}, {0, 3, 0}, {3, 3, 0}, {6, 3, 0}, {6, 0, 3}},
      {},
      0,
      4},
     2.0,
     {3, 3, 0}},
};

TEST_P(SurfaceUnits, NurbsCurvePolesScaleKnotsAndWeightsDoNot)
{
    const UnitCase& u = GetParam();
    V4ModelBuilder model;
    std::vector<int> ids;
    for (const NurbsCurveCase& c : kNurbsCurves)
        ids.push_back(rivu::test::v4_nurbs_curve(model, model.master(), c.curve));
    Serve(model);
    UseUnit(u.model_unit, u.metric_host);
    for (std::size_t k = 0; k < ids.size(); ++k) cat4_ImportNurbsCurve(ids[k], 10, 5, 21, 1);
    std::vector<ent> curves;
    // The scan starts at the head of the database and yields the curves in the order they were
    // imported, which lets the loop below match them to the cases by index.
    db_list_ent_type* pos = host_state().db_start;
    db_list_ent_type* found = nullptr;
    ent e;
    while (get_ent(&pos, &e, &found, 1, ENT_NURBS)) curves.push_back(e);
    ASSERT_EQ(curves.size(), ids.size());
    for (std::size_t k = 0; k < ids.size(); ++k) {
        const NurbsCurveCase& c = kNurbsCurves[k];
        const ent& h = curves[k];
        SCOPED_TRACE(c.name);
        // The model stores the order, the host the degree, which is one less.
        EXPECT_EQ(h.nb.degree, c.curve.order - 1);
        EXPECT_EQ(h.nb.n_knots, static_cast<int>(c.curve.knots.size()));
        for (std::size_t n = 0; n < c.curve.knots.size(); ++n)
            EXPECT_DOUBLE_EQ(h.nb.data[n], c.curve.knots[n]);
        // The range belongs with the knots: if it were scaled and they were not, the curve would
        // be cut or run past its end.
        EXPECT_DOUBLE_EQ(h.nb.t0, c.curve.t0);
        EXPECT_DOUBLE_EQ(h.nb.t1, c.curve.t1);
        EXPECT_EQ(h.color, 10);
        EXPECT_EQ(h.level, 21);
        double out[6] = {};
        ASSERT_EQ(eval_curve(&h, c.t, 0, out), 0);
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(out[i], c.point[i] * u.factor, 1e-9) << i;
    }
    // The rational curve keeps its weights: (w, w x, w y, w z).
    EXPECT_EQ(curves[0].nb.dim, 4);
    // A curve given without weights stays polynomial, with three numbers to a pole instead of
    // four.
    EXPECT_EQ(curves[2].nb.dim, 3);
}

TEST_F(V4SurfaceTest, NurbsCurveWithDecreasingKnotsIsRefused)
{
    V4ModelBuilder model;
    const int curve = rivu::test::v4_nurbs_curve(model, model.master(), kNurbsCurves[0].curve);
    V4NurbsCurve bad = kNurbsCurves[0].curve;
    // There are still six knots, as order 3 with three poles requires, so the counts agree and
    // only the check of their order can refuse this curve.
    bad.knots = {0, 0, 0, 2, 1, 1};  // decreasing
    const int broken = rivu::test::v4_nurbs_curve(model, model.master(), bad);
    Serve(model);
    cat4_ImportNurbsCurve(curve, 10, 1, 21, 0);
    cat4_ImportNurbsCurve(broken, 10, 1, 21, 0);
    // One curve stored (blanked), the decreasing knots refused.
    std::vector<ent> curves;
    db_list_ent_type* pos = host_state().db_start;
    db_list_ent_type* found = nullptr;
    ent e;
    while (get_ent(&pos, &e, &found, 1, ENT_NURBS)) curves.push_back(e);
    ASSERT_EQ(curves.size(), 1u);
    EXPECT_NE(curves[0].status & STATUS_BLANKED, 0);
    EXPECT_EQ(cat4_read_state().losses["NURBS curve"].count, 1);
}

TEST_F(V4SurfaceTest, NurbsBlocksWhoseCountsExceedTheBlockAreRefused)
{
    V4ModelBuilder model;
    std::vector<double> curve = rivu::test::v4_nurbs_curve_block(kNurbsCurves[2].curve);
    // 3000 poles of order 3 do need 3003 knots, so the counts agree with each other. Only a
    // comparison with the real length of the block can tell that the data is not there.
    const std::int16_t poles = 3000, knots = 3003;
    std::memcpy(reinterpret_cast<unsigned char*>(curve.data()) + 2, &poles, 2);
    std::memcpy(reinterpret_cast<unsigned char*>(curve.data()) + 4, &knots, 2);
    const int c = model.add_entity(model.master(), 46, 0, curve);
    V4NurbsSurface plane;
    plane.u_knots = {0, 0, 1, 1};
    plane.v_knots = {0, 0, 1, 1};
    plane.poles = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}};
    std::vector<double> surface = rivu::test::v4_nurbs_surface_block(plane);
    // The surface gets the same 3000 in its field at byte 4, while the block still holds just four
    // poles.
    std::memcpy(reinterpret_cast<unsigned char*>(surface.data()) + 4, &poles, 2);
    const int s = model.add_entity(model.master(), 47, 0, surface);
    Serve(model);
    cat4_ImportNurbsCurve(c, 10, 1, 21, 1);
    cat4_ImportNurbsSurface(s, 10, 21, 1);
    EXPECT_TRUE(Surfaces().empty());
    EXPECT_EQ(cat4_read_state().losses["NURBS curve"].count, 1);
    EXPECT_EQ(cat4_read_state().losses["NURBS surface"].count, 1);
}

// --- NURBS surfaces ------------------------------------------------------------------

struct NurbsSurfaceCase {
    const char* name;
    V4NurbsSurface surface;
    // Parameters, so they take no unit factor; the point is in model units and does.
    double u, v;
    std::array<double, 3> point;
};

V4NurbsSurface Bilinear()
{
    V4NurbsSurface s;
    s.u_knots = {0, 0, 1, 1};
    s.v_knots = {0, 0, 1, 1};
    // Poles run along u first. The middle of the surface is the mean of the four: (8 / 4, 8 / 4, 2
    // / 4) = (2, 2, 0.5).
    s.poles = {{0, 0, 0}, {4, 0, 0}, {0, 4, 0}, {4, 4, 2}};
    return s;
}

// A quarter cylinder of radius 2 and height 3: u along the arc, v along z.
V4NurbsSurface QuarterCylinder()
{
    V4NurbsSurface s;
    s.u_order = 3;
    s.u_poles = 3;
    s.u_knots = {0, 0, 0, 1, 1, 1};
    s.v_knots = {0, 0, 1, 1};
    s.poles = {{2, 0, 0}, {2, 2, 0}, {0, 2, 0}, {2, 0, 3}, {2, 2, 3}, {0, 2, 3}};
    // One weight for each pole, in the same order: the arc's three weights are repeated for the
    // row at z = 3. At v = 0.5 the two rows mix evenly, which gives z = 1.5.
    s.weights = {1, kHalfRoot2, 1, 1, kHalfRoot2, 1};
    return s;
}

const NurbsSurfaceCase kNurbsSurfaces[] = {
    {"bilinear_middle", Bilinear(), 0.5, 0.5, {2, 2, 0.5}},
    {"bilinear_corner", Bilinear(), 1, 1, {4, 4, 2}},
    {"cylinder_middle", QuarterCylinder(), 0.5, 0.5, {2 * kHalfRoot2, 2 * kHalfRoot2, 1.5}},
    {"cylinder_edge", QuarterCylinder(), 1, 1, {0, 2, 3}},
};

TEST_P(SurfaceUnits, NurbsSurfaceEvaluatesAtHandWorkedPoints)
{
    const UnitCase& u = GetParam();
    V4ModelBuilder model;
    std::vector<int> ids;
    for (const NurbsSurfaceCase& c : kNurbsSurfaces)
        ids.push_back(rivu::test::v4_nurbs_surface(model, model.master(), c.surface));
    Serve(model);
    UseUnit(u.model_unit, u.metric_host);
    for (const int id : ids) cat4_ImportNurbsSurface(id, 9, 30, 1);
    // Read back in the order of import, so that the index of a surface is also the index of its
    // case.
    const std::vector<ent> made = Surfaces();
    ASSERT_EQ(made.size(), ids.size());
    for (std::size_t k = 0; k < ids.size(); ++k) {
        const NurbsSurfaceCase& c = kNurbsSurfaces[k];
        SCOPED_TRACE(c.name);
        const surf_type& s = made[k].surf;
        ASSERT_EQ(s.type, SURF_NURBS);
        EXPECT_EQ(s.nurbs.u_degree, c.surface.u_order - 1);
        // Knots as they stand.
        for (std::size_t n = 0; n < c.surface.u_knots.size(); ++n)
            EXPECT_DOUBLE_EQ(s.nurbs.knots[n], c.surface.u_knots[n]);
        const auto p = SurfacePoint(s, c.u, c.v);
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(p[i], c.point[i] * u.factor, 1e-9) << i;
    }
    // Bilinear has no weights and keeps three numbers to a pole. The cylinder, third in the table,
    // is rational and needs the fourth for its weight.
    EXPECT_EQ(made[0].surf.nurbs.dim, 3);
    EXPECT_EQ(made[2].surf.nurbs.dim, 4);
}

// Without this line the TEST_P bodies above would not run at all.
INSTANTIATE_TEST_SUITE_P(Units, SurfaceUnits, ::testing::ValuesIn(kUnits), UnitName);

}  // namespace
