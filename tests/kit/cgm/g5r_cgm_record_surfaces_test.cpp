// Surface records from synthetic CGM objects with the parameter boxes they
// give back: planes, cylinders, cones, spheres, tori and NURBS surfaces.
#include "kit/cgm/g5r_cgm_record_surfaces.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "kit/cgm/g5r_cgm_state.h"
#include "kit/model/kit_reading_context.h"
#include "kit/model/kit_reading_context_diagnostics.h"
#include "kit/records/st_constructors.h"
#include "kit/records/st_nurbs_cleanup.h"
#include "tests/kit/cgm/record_test_samples.h"
#include "tests/support/cgm_stream_writer.h"

namespace {

using rivu_test::CgmRecord;
using rivu_test::CgmValues;

// Feeds hand-built record bodies to g5r_cgm_read_surface and compares the result code, the surface
// entity and the parameter box with values worked out by hand. A test packs numbers in stream
// order; the fixture's Read wraps them as object 3 and reads that object into a Surface, which
// owns the entity. The box works both ways: it brings the caller's u and v bounds in, and a
// successful read may replace them with ranges taken from the record. Bounds of plus or minus 1e50
// mean an unbounded side. The state behind g5r_cgm_state() outlives a single read, so the fixture
// resets it around every test.
constexpr double kOpen = 1e50;
constexpr double kTwoPi = 2 * std::numbers::pi;

// Frees the entity in its destructor, so a failed ASSERT that leaves the test early still releases
// it. A copy would free the same entity twice, so pass it by reference as Read does.
struct Surface {
    St_surface_entity* reference = st_make<St_surface_entity>();
    ~Surface() { st_free_surface_entity(reference); }
    // The cast checks nothing. It holds only after a successful read of a cylinder, cone, sphere
    // or torus: a refused read leaves item null, and planes and NURBS surfaces put another record
    // type there.
    St_rectangular_trimmed_surface* Trimmed() const
    {
        return static_cast<St_rectangular_trimmed_surface*>(reference->item);
    }
    // Needs the same successful read as Trimmed(). One basis type serves four shapes, so the
    // meaning of second depends on the kind: the height of a cylinder, the smaller radius of a
    // torus, and pi / 2 minus the stored angle for a cone.
    St_elementary_surface* Basis() const
    {
        return static_cast<St_elementary_surface*>(Trimmed()->basis_surface->item);
    }
};

class CgmRecordSurfacesTest : public ::testing::Test {
protected:
    void SetUp() override { g5r_cgm_state().reset(); }
    void TearDown() override { g5r_cgm_state().reset(); }

    // The result code is returned rather than asserted, so that tests of refused records can use
    // the same path. The box is the caller's own array and shows afterwards what the reader
    // changed or left alone.
    int Read(std::int32_t type, std::vector<std::uint8_t> data, Surface& surface, double box[4],
             std::int32_t flags = 0)
    {
        // The stream is a fixture member because tests look at its reader's report after Read has
        // returned. A second Read in the same test replaces it.
        stream = rivu_test::ReadCgmObjects({{type, 3, {}, std::move(data)}});
        std::int32_t readType = 0;
        // Starts at 9, which no test expects, so a base the reader failed to write could not pass
        // for a right one.
        std::int32_t bases[2] = {9, 9};
        const int result =
            g5r_cgm_read_surface(*stream.reader, 3, surface.reference, box, readType, bases, flags);
        // Checked whatever the result is: a record refused for its values still has to report its
        // type.
        EXPECT_EQ(readType, type);
        knotBases[0] = bases[0];
        knotBases[1] = bases[1];
        return result;
    }

    rivu_test::CgmTestStream stream;
    std::int32_t knotBases[2] = {};
};

TEST_F(CgmRecordSurfacesTest, PlaneGivesItsLengthsAsTheBox)
{
    CgmValues v;  // kind 4: flags byte; square 10 x 10
    // Origin, flags byte, two directions, then the two lengths. The expected axis z of 1 is the
    // cross product of the directions (1, 0, 0) and (0, 1, 0).
    v.Doubles({1, 2, 3}).Byte(0).Doubles({1, 0, 0, 0, 1, 0, 10, 10, 0, 0, 0, 0});
    Surface surface;
    double box[4] = {-kOpen, kOpen, -kOpen, kOpen};
    ASSERT_EQ(Read(200, v.Take(), surface, box), 0);
    EXPECT_EQ(surface.reference->kind, 201);
    EXPECT_EQ(surface.reference->header.source_id, 3);
    const auto* plane = static_cast<St_plane*>(surface.reference->item);
    EXPECT_EQ(plane->word, -4);
    EXPECT_EQ(plane->position->axis->z, 1);
    EXPECT_EQ(plane->position->scale, 10) << "equal lengths scale the placement";
    EXPECT_EQ(box[1], 10);
    EXPECT_EQ(box[3], 10);
}

TEST_F(CgmRecordSurfacesTest, CylinderOpenBoxTakesTheStoredAngles)
{
    CgmValues v;  // r 2, s 0..3, l -5..5, k 4, t 1, 17th
    v.Doubles({0, 0, 0, 1, 0, 0, 0, 1, 0, 2, 0, 3, -5, 5, 4, 1, 0});
    Surface surface;
    double box[4] = {-kOpen, kOpen, -kOpen, kOpen};
    ASSERT_EQ(Read(201, v.Take(), surface, box), 0);
    EXPECT_EQ(surface.reference->kind, 221);
    EXPECT_EQ(surface.Trimmed()->basis_surface->kind, 202);
    EXPECT_EQ(surface.Basis()->radius, 2);
    EXPECT_DOUBLE_EQ(surface.Trimmed()->v_end, 3 * 4 / 2.0) << "s1·k / r";
    EXPECT_EQ(box[0], -kOpen);
    EXPECT_EQ(box[1], kOpen);
    // A stored value s is the angle s·k / r, so a full turn is s = 2π·r / k = 2π·2 / 4 = π. The
    // open v side gets that whole turn, although the trimmed surface itself ends at the stored
    // angle 6.
    EXPECT_DOUBLE_EQ(box[3], kTwoPi * 2 / 4);

    // With v from the stream (flags 2) the linear range is the stored one.
    Surface stored;
    // The u bounds 0..1 differ from the stored -5..5 on purpose: with flag 2 the record must win
    // over them, which gives the height 5 - (-5) = 10.
    double wanted[4] = {0, 1, -1, 1};
    CgmValues again;
    again.Doubles({0, 0, 0, 1, 0, 0, 0, 1, 0, 2, 0, 3, -5, 5, 4, 1, 0});
    ASSERT_EQ(Read(201, again.Take(), stored, wanted, 2), 0);
    EXPECT_EQ(stored.Trimmed()->u_start, -5);
    EXPECT_EQ(stored.Trimmed()->u_end, 5);
    EXPECT_EQ(stored.Basis()->second, 10) << "height";
    EXPECT_EQ(stored.Basis()->height, 10);
}

TEST_F(CgmRecordSurfacesTest, ZeroScalesAndRadiiAreReported)
{
    CgmValues v;
    // The turn range divides by k, so a zero has to be refused before the box or the entity is
    // written.
    v.Doubles({0, 0, 0, 1, 0, 0, 0, 1, 0, 2, 0, 3, -5, 5, 0, 1, 0});  // k = 0
    Surface surface;
    double box[4] = {-kOpen, kOpen, -kOpen, kOpen};
    EXPECT_EQ(Read(201, v.Take(), surface, box), 1);
    EXPECT_EQ(surface.reference->item, nullptr);
    EXPECT_EQ(box[0], -kOpen) << "the box is left as it was";
    EXPECT_FALSE(stream.reader->report.problems.empty());
}

TEST_F(CgmRecordSurfacesTest, ConeRangesAndTheAlternativeAngles)
{
    // Only the scale k and the far end h of the linear range vary. The closing 7 and 8 are the
    // alternative angle pair, far enough from the normal 0..1 that v_start tells which pair was
    // used.
    auto cone = [](double k, double h) {
        CgmValues v;
        v.Doubles({0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1});
        v.Doubles({0.5, 3, 0, 1, 0, h, k, 1, 0, 7, 8});
        return v.Take();
    };
    Surface a;
    double box[4] = {0, 2, -kOpen, kOpen};
    ASSERT_EQ(Read(202, cone(200, 4), a, box), 0);
    EXPECT_EQ(a.Trimmed()->v_start, 7) << "scale above 100: alternative pair";
    EXPECT_EQ(a.Basis()->radius, 3);
    EXPECT_DOUBLE_EQ(a.Basis()->second, std::numbers::pi / 2 - 0.5);

    Surface b;
    double flat[4] = {0, 2, -kOpen, kOpen};
    ASSERT_EQ(Read(202, cone(2, 0), b, flat, 2), 0);
    EXPECT_EQ(b.Trimmed()->u_start, 0);
    EXPECT_DOUBLE_EQ(b.Trimmed()->u_end, 0.1) << "height 0 gets 0.1";
    // For a cone the turn is scaled by k alone, with no radius: 2π·2 = 4π.
    EXPECT_DOUBLE_EQ(flat[3], kTwoPi * 2);
}

// A cone's height is the length along its lines between the linear range's
// ends, p = m + (c - m) / t.
TEST_F(CgmRecordSurfacesTest, ConeHeightFromTheLinearScaleAndOffset)
{
    const struct {
        // The range runs from c = 0 to c = h, so m cancels and the height is h / t. For {6, 0.5,
        // 3} the ends are 3 - 3 / 0.5 = -3 and 3 + 3 / 0.5 = 9, which are 12 apart. An empty range
        // would give 0 and gets 0.1 instead.
        double h, t, m, height;
    } cases[] = {{4, 1, 0, 4}, {4, 2, 1, 2}, {6, 0.5, 3, 12}, {0, 1, 0, 0.1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.t);
        CgmValues v;
        v.Doubles({0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1});
        v.Doubles({0.5, 3, 0, 1, 0, c.h, 2, c.t, c.m, 7, 8});
        Surface surface;
        double box[4] = {0, 2, -kOpen, kOpen};
        ASSERT_EQ(Read(202, v.Take(), surface, box, 2), 0);
        EXPECT_DOUBLE_EQ(surface.Basis()->height, c.height);
    }
}

TEST_F(CgmRecordSurfacesTest, SphereLatitudesAndTurns)
{
    CgmValues v;  // r 5, longitudes 0..π, latitudes -1.5..1.5, k 5
    // The directions are stored with lengths 2 and 3, so the unit values expected below show that
    // the reader normalises them.
    v.Doubles({0, 0, 0, 2, 0, 0, 0, 1, 0, 0, 0, 3, 5, 0, std::numbers::pi, -1.5, 1.5, 5, 0});
    Surface surface;
    double box[4] = {-kOpen, kOpen, -kOpen, kOpen};
    ASSERT_EQ(Read(203, v.Take(), surface, box), 0);
    EXPECT_EQ(surface.Trimmed()->basis_surface->kind, 204);
    const St_axis2_placement_3d* position = surface.Basis()->position;
    EXPECT_EQ(position->ref_direction->x, 1) << "normalised";
    EXPECT_EQ(position->axis->z, 1);
    EXPECT_EQ(surface.Trimmed()->u_start, -1.5);
    // The box takes a full turn times k, 2π·5, not the stored half turn of longitudes; latitudes
    // are the u direction of the trimmed surface.
    EXPECT_DOUBLE_EQ(box[3], kTwoPi * 5);
}

TEST_F(CgmRecordSurfacesTest, TorusNegativeStartIsShiftedOneTurn)
{
    CgmValues v;
    v.Doubles({0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 10, 2, 0, 0});
    v.Doubles({-1, 1, 0, 1, 0, kTwoPi, 1, 1, 0});
    Surface surface;
    double box[4] = {-kOpen, kOpen, -kOpen, kOpen};
    ASSERT_EQ(Read(204, v.Take(), surface, box), 0);
    EXPECT_EQ(surface.Trimmed()->basis_surface->kind, 205);
    EXPECT_EQ(surface.Basis()->radius, 10);
    EXPECT_EQ(surface.Basis()->second, 2);
    // The stored range -1..1 moves as a whole by 2π to about 5.28..7.28, so its width of 2 is kept
    // and the start is no longer negative.
    EXPECT_DOUBLE_EQ(surface.Trimmed()->v_start, kTwoPi - 1);
    EXPECT_DOUBLE_EQ(surface.Trimmed()->v_end, kTwoPi + 1);
    EXPECT_DOUBLE_EQ(box[2], -kTwoPi);
    EXPECT_DOUBLE_EQ(box[1], 1) << "c·(2πn + b1) with no turns for an open box";
}

TEST_F(CgmRecordSurfacesTest, NurbsSurfaceNetKnotsAndBases)
{
    CgmValues v;  // kind 4 (plain ints): bilinear 2 x 3 (v quadratic)
    // Degree, a double, knot count, base, knots, multiplicities. The net size follows from these:
    // 2 + 2 - 1 - 1 = 2 points in u and, on the next line, 3 + 3 - 2 - 1 = 3 in v.
    v.Int32(1).Double(0).Int32(2).Int32(2).Doubles({0, 1}).Int32(2).Int32(2);
    v.Int32(2).Double(0).Int32(2).Int32(1).Doubles({0, 1}).Int32(3).Int32(3);
    v.Short(1);
    // v runs fastest: i = 5 gives the point (1, 2, 0), which must land in grid[1][2]. The weights
    // below follow the same order, so the second one belongs to weights[0][1].
    for (int i = 0; i < 6; ++i) v.Doubles({1.0 * (i / 3), 1.0 * (i % 3), 0});
    v.Doubles({1, 0.5, 1, 1, 0.5, 1});
    for (int i = 0; i < 4; ++i) v.Short(0);
    for (int i = 0; i < 8; ++i) v.Double(0);
    for (int i = 0; i < 3; ++i) v.Short(0);
    for (int i = 0; i < 8; ++i) v.Double(0);
    Surface surface;
    double box[4] = {0.5, 0.5, 0, 1};
    ASSERT_EQ(Read(231, v.Take(), surface, box), 0);
    EXPECT_EQ(surface.reference->kind, 236);
    const auto* nurbs = static_cast<St_bspline_surface*>(surface.reference->item);
    EXPECT_EQ(nurbs->u_count, 2);
    EXPECT_EQ(nurbs->v_count, 3);
    EXPECT_EQ(nurbs->grid[1][2]->x, 1);
    EXPECT_EQ(nurbs->grid[1][2]->y, 2);
    EXPECT_EQ(nurbs->weights[0][1], 0.5);
    EXPECT_EQ(knotBases[0], 2);
    EXPECT_EQ(knotBases[1], 1);
    // The empty range comes back inverted, with its start above its end, so callers must not take
    // box[0] <= box[1] for granted.
    EXPECT_EQ(box[0], kOpen) << "a u range of no width is the whole direction";
    EXPECT_EQ(box[1], -kOpen);
    EXPECT_EQ(box[3], 1);
}

TEST_F(CgmRecordSurfacesTest, NurbsSurfaceIsCutToItsBoxWithAMargin)
{
    // The bilinear sheet over u knots 5..7 and v knots 3..4: a bounded box
    // cuts it a tenth wider, at least 0.01 each side when that stays inside
    // the knots; a box with an unbounded side leaves it whole. The caller's
    // box is not changed.
    struct Case {
        const char* name;
        double box[4];
        double u0, u1, v0, v1;
    };
    // First row: u is 0.5 wide, so 0.05 is added on each side, and v is 0.2 wide, so 0.02. Second
    // row: a tenth of 0.001 is only 0.0001, so 0.01 is used. Third row: the open v side also keeps
    // u from being cut.
    const Case cases[] = {
        {"tenth wider", {5.5, 6, 3.2, 3.4}, 5.45, 6.05, 3.18, 3.42},
        {"at least 0.01", {6, 6.001, 3.5, 3.5005}, 5.99, 6.011, 3.49, 3.5105},
        {"unbounded", {5.5, 6, -kOpen, kOpen}, 5, 7, 3, 4},
    };
    for (const Case& c : cases) {
        Surface surface;
        double box[4] = {c.box[0], c.box[1], c.box[2], c.box[3]};
        ASSERT_EQ(Read(231, rivu_test::CgmNurbsSurfaceData(), surface, box), 0) << c.name;
        const auto* nurbs = static_cast<St_bspline_surface*>(surface.reference->item);
        ASSERT_GE(nurbs->u_knot_count, 2) << c.name;
        EXPECT_NEAR(nurbs->u_knots[0], c.u0, 1e-9) << c.name;
        EXPECT_NEAR(nurbs->u_knots[nurbs->u_knot_count - 1], c.u1, 1e-9) << c.name;
        EXPECT_NEAR(nurbs->v_knots[0], c.v0, 1e-9) << c.name;
        EXPECT_NEAR(nurbs->v_knots[nurbs->v_knot_count - 1], c.v1, 1e-9) << c.name;
        for (int i = 0; i < 4; ++i) EXPECT_EQ(box[i], c.box[i]) << c.name << " " << i;
        // The sheet is the plane z = 0 with x = (u - 5) / 2: a cut keeps it.
        St_coords p;
        // Evaluated at the middle of the expected range, which lies inside the knots with or
        // without a cut. In the first row u = 5.75 gives x = 0.375.
        ASSERT_TRUE(
            st_surface_eval_ok(surface.reference, 0.5 * (c.u0 + c.u1), 0.5 * (c.v0 + c.v1), &p))
            << c.name;
        EXPECT_NEAR(p.x, (0.5 * (c.u0 + c.u1) - 5) / 2, 1e-9) << c.name;
        EXPECT_NEAR(p.z, 0, 1e-12) << c.name;
    }
}

// A sheet the kernel does not take stays whole, and the kernel's refusal
// names the surface's object, not only the kernel.
TEST_F(CgmRecordSurfacesTest, AKernelRefusalNamesTheSurfaceObject)
{
    CgmValues v;
    v.Int32(1).Double(0).Int32(2).Int32(0).Doubles({5, 7}).Int32(2).Int32(2);
    v.Int32(1).Double(0).Int32(2).Int32(0).Doubles({3, 4}).Int32(2).Int32(2);
    v.Short(0);
    // Only the last point's y is not a number. The knots and box are those of a sheet that would
    // otherwise be cut, so u_knots[0] staying at 5 shows that the cut was given up while the read
    // still succeeds.
    for (int i = 0; i < 4; ++i)
        v.Doubles({1.0 * (i / 2), i == 3 ? std::nan("") : 1.0 * (i % 2), 0});
    for (int i = 0; i < 4; ++i) v.Short(0);
    for (int i = 0; i < 8; ++i) v.Double(0);
    for (int i = 0; i < 3; ++i) v.Short(0);
    for (int i = 0; i < 8; ++i) v.Double(0);
    // Diagnostics outlive a single read. They are dropped here so that exactly one entry can be
    // expected, and again at the end so that this one does not reach later tests.
    kit_reading_context_delete();
    Surface surface;
    double box[4] = {5.5, 6, 3.2, 3.4};
    ASSERT_EQ(Read(231, v.Take(), surface, box), 0);
    const auto* nurbs = static_cast<St_bspline_surface*>(surface.reference->item);
    EXPECT_EQ(nurbs->u_knots[0], 5);
    const auto& kept = kit_reading_diagnostics().Kept();
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0].stream, "kernel");
    EXPECT_EQ(kept[0].record, 3);
    EXPECT_NE(kept[0].message.find("is not finite"), std::string::npos) << kept[0].message;
    kit_reading_context_delete();
}

TEST_F(CgmRecordSurfacesTest, TypesNotReadHereAnswerOne)
{
    // This 213 is a record type in the stream. It is unrelated to the kind 213 that a ruled
    // surface entity carries after a successful read.
    stream = rivu_test::ReadCgmObjects({{213, 3, {}, {}}, {100, 4, {}, {}}});
    Surface surface;
    double box[4] = {};
    std::int32_t type = 0;
    std::int32_t bases[2] = {};
    EXPECT_EQ(g5r_cgm_read_surface(*stream.reader, 3, surface.reference, box, type, bases, 0), 1);
    EXPECT_EQ(type, 213);
    // No object has key 99, and the type -1 tells this apart from an object whose type is not read
    // here; the result is 1 in both cases.
    EXPECT_EQ(g5r_cgm_read_surface(*stream.reader, 99, surface.reference, box, type, bases, 0), 1);
    EXPECT_EQ(type, -1);
}

}  // namespace
