/*
 * Checks two surfaces that wrap another one: an offset, which moves the points of its basis along
 * the normal, and a transformed surface, which passes them through a placement. Both take the
 * parameters of the basis and hold it through a smart pointer. The tests compare them with the
 * basis or with known geometry, then transform, stream and convert them. Transforming the placed
 * surface changes the shared basis itself, so tests that need untouched geometry build a new basis
 * with the helpers.
 */
#include "kit/surfaces/kit_offset_surface.h"

#include <gtest/gtest.h>

#include <cmath>

#include "kit/base/kit_transfo.h"
#include "kit/surfaces/kit_transformed_surface.h"
#include "tests/kit/surfaces/surface_test_util.h"

using namespace surface_test;

namespace {

// Radius 2 about the z axis, trimmed to u in [0, 3] and v in [-1, 1]. Each call builds a new
// surface, so changing one does not touch another.
Kit_SmartPtr<Kit_Surface> Cylinder()
{
    return Trimmed(Kit_CylindricalSurface::Create(Kit_pnt(0, 0, 0), Kit_vec(0, 0, 1),
                                                  Kit_vec(1, 0, 0), 2.0, Kit_vec(0, 0, 0)),
                   0, 3, -1, 1);
}

// The plane z = 0 with unit axes: u and v are the x and y of the point, and the normal is +z.
Kit_SmartPtr<Kit_Surface> Plane()
{
    return Trimmed(Kit_PlaneSurface::Create(Kit_pnt(0, 0, 0), Kit_vec(0, 0, 1), Kit_vec(1, 0, 0),
                                            Kit_vec(0, 1, 0)),
                   -1, 1, -1, 1);
}

// Distance from the z axis, which on the cylinder is its radius.
double Radial(const Kit_pnt& p) { return std::hypot(p.x, p.y); }

}  // namespace

TEST(KitOffsetSurface, CreateRefusesNoBasisAndTinyDistances)
{
    // The limit applies to the absolute value; it lies above 1e-11 and lets 1e-10 through. NaN is
    // listed because a test such as fabs(d) < limit is false for it and would accept it.
    for (double d : {0.0, 1e-11, -1e-11, std::nan("")}) {
        EXPECT_FALSE(Kit_OffsetSurface::create(Plane(), d)) << d;
    }
    EXPECT_FALSE(Kit_OffsetSurface::create(Kit_SmartPtr<Kit_Surface>(), 1.0));
    EXPECT_TRUE(Kit_OffsetSurface::create(Plane(), 1e-10));
}

TEST(KitOffsetSurface, MovesPointsAlongTheBasisNormal)
{
    struct Case {
        double distance;
    };
    // A negative distance goes against the normal, so the cylinder of radius 2 shrinks to 1.5
    // instead of growing to 2.5.
    for (double d : {0.5, -0.5}) {
        Kit_SmartPtr<Kit_OffsetSurface> plane = Kit_OffsetSurface::create(Plane(), d);
        Kit_pnt p;
        ASSERT_EQ(plane->EvaluatePoint(0.25, 0.5, p), kitNoError);
        EXPECT_TRUE(Near(p, Kit_pnt(0.25, 0.5, d), 1e-12));

        Kit_SmartPtr<Kit_OffsetSurface> cylinder = Kit_OffsetSurface::create(Cylinder(), d);
        Kit_vec derivatives[4];
        ASSERT_EQ(cylinder->EvaluatePoint(1.0, 0.5, p), kitNoError);
        EXPECT_NEAR(Radial(p), 2.0 + d, 1e-12);
        EXPECT_NEAR(p.z, 0.5, 1e-12);
        // V runs fastest in the result: entry 0 is the point, entry 1 the V derivative and entry 2
        // the U derivative.
        ASSERT_EQ(cylinder->EvaluateDerivatives(1.0, 0.5, 1, 1, 1, derivatives, 0), kitNoError);
        EXPECT_TRUE(Near(derivatives[0], p, 1e-12));
        // The angular derivative grows with the radius; the axial one stays.
        Kit_vec su, sv;
        Cylinder()->EvaluatePartialDerivative(1.0, 0.5, 1, 0, su, 0);
        Cylinder()->EvaluatePartialDerivative(1.0, 0.5, 0, 1, sv, 0);
        // The factor is 2.5 / 2 = 1.25 for d = 0.5 and 1.5 / 2 = 0.75 for d = -0.5.
        EXPECT_NEAR(derivatives[2].Norm(), su.Norm() * (2.0 + d) / 2.0, 1e-9);
        EXPECT_TRUE(Near(derivatives[1], sv, 1e-9));
    }
}

TEST(KitOffsetSurface, OnANurbsBasisLeavesTheBasisBoxAlone)
{
    Kit_SmartPtr<Kit_Surface> octant(SphereOctant());
    const double box[4] = {0.1, 0.9, 0.2, 0.8};
    // Gives the basis a trim of its own, so that an evaluation which resets or widens the box
    // shows up in the comparison at the end.
    octant->SetTrimUVBox(box);
    Kit_SmartPtr<Kit_OffsetSurface> offset = Kit_OffsetSurface::create(octant, 0.5);
    Kit_pnt p;
    ASSERT_EQ(offset->EvaluatePoint(0.5, 0.5, p), kitNoError);
    // An offset of the unit sphere is a sphere of radius 1.5 (or 0.5 inward).
    EXPECT_NEAR(std::fabs(p.Norm() - 1.0), 0.5, 1e-9);
    double after[4];
    octant->GetTrimUVBox(after);
    for (int k = 0; k < 4; ++k) EXPECT_EQ(after[k], box[k]);
}

TEST(KitOffsetSurface, NestedOffsetsAddUp)
{
    // The basis of the outer offset is itself an offset. Distances 2 and 3 must act like a single
    // offset of 5, first derivatives included.
    Kit_SmartPtr<Kit_Surface> inner(Kit_OffsetSurface::create(Cylinder(), 2.0));
    Kit_SmartPtr<Kit_OffsetSurface> outer = Kit_OffsetSurface::create(inner, 3.0);
    Kit_SmartPtr<Kit_OffsetSurface> single = Kit_OffsetSurface::create(Cylinder(), 5.0);
    Kit_vec a[4], b[4];
    ASSERT_EQ(outer->EvaluateDerivatives(0.7, 0.2, 1, 1, 1, a, 0), kitNoError);
    ASSERT_EQ(single->EvaluateDerivatives(0.7, 0.2, 1, 1, 1, b, 0), kitNoError);
    // Entry 3 is left out: it would be the mixed derivative, which an offset does not supply.
    for (int k : {0, 1, 2}) EXPECT_TRUE(Near(a[k], b[k], 1e-12)) << k;

    // Distances that cancel give the innermost basis, not a failure.
    Kit_SmartPtr<Kit_OffsetSurface> back = Kit_OffsetSurface::create(inner, -2.0);
    // Order 0 asks for the point alone, so one entry is enough. The radius comes out as 2 + 2 - 2
    // = 2.
    Kit_vec c[1];
    ASSERT_EQ(back->EvaluateDerivatives(0.7, 0.2, 0, 0, 0, c, 0), kitNoError);
    EXPECT_NEAR(Radial(c[0]), 2.0, 1e-12);
}

TEST(KitOffsetSurface, RefusesDerivativesItCannotGive)
{
    Kit_SmartPtr<Kit_OffsetSurface> offset = Kit_OffsetSurface::create(Cylinder(), 1.0);
    Kit_vec out[9];
    // A refused call must leave the output as it was, and the marker makes a stray write visible.
    const Kit_vec marker(7, 7, 7);
    for (Kit_vec& v : out) v = marker;
    EXPECT_EQ(offset->EvaluateDerivatives(0.5, 0.5, 2, 0, 2, out, 0), kitErrorNotYetImplemented);
    // The same orders are accepted with a total of 1. A total of 2 also asks for the mixed
    // derivative, so the whole call is refused.
    EXPECT_EQ(offset->EvaluateDerivatives(0.5, 0.5, 1, 1, 2, out, 0), kitErrorNotYetImplemented);
    for (const Kit_vec& v : out) EXPECT_TRUE(Near(v, marker, 0));
    ASSERT_EQ(offset->EvaluateDerivatives(0.5, 0.5, 0, 0, 0, out, 0), kitNoError);
    // Order 0 fills the first entry and must not touch the next one.
    EXPECT_TRUE(Near(out[1], marker, 0));
    Kit_vec mixed = marker;
    EXPECT_EQ(offset->EvaluatePartialDerivative(0.5, 0.5, 1, 1, mixed, 0),
              kitErrorNotYetImplemented);
}

TEST(KitOffsetSurface, TransformScalesAndStreamsBack)
{
    Kit_SmartPtr<Kit_OffsetSurface> offset = Kit_OffsetSurface::create(Cylinder(), 1.5);
    EXPECT_TRUE(offset->IsUClosed());
    Kit_SmartPtr<Kit_Surface> back;
    ASSERT_EQ(AnyRoundTrip(Kit_SmartPtr<Kit_Surface>(offset), back), kitNoError);
    ASSERT_TRUE(back);
    // Fatal, because the cast below is dereferenced without a check of its own.
    ASSERT_EQ(back->GetType(), kitClassOffsetSurface);
    EXPECT_DOUBLE_EQ(Kit_OffsetSurface::CheckedCast(back.get())->GetDistance(), 1.5);
    EXPECT_TRUE(SameOnGrid(*offset, *back, 1e-12));

    Kit_transfo doubled;
    // Scaling space scales the distance too, 1.5 * 2 = 3; otherwise the result would not be the
    // scaled image of the old surface.
    doubled.SetScale(2.0);
    EXPECT_EQ(offset->Transform(doubled), kitNoError);
    EXPECT_DOUBLE_EQ(offset->GetDistance(), 3.0);

    // A move carries the basis along; the offset stays the same distance off.
    Kit_transfo up;
    up.SetOrigin(0, 0, 4);
    // Starts from a new offset, since the one above has been scaled by now.
    Kit_SmartPtr<Kit_OffsetSurface> moved = Kit_OffsetSurface::create(Cylinder(), 1.5);
    Kit_pnt before, after;
    moved->EvaluatePoint(1.0, 0.25, before);
    EXPECT_EQ(moved->Transform(up), kitNoError);
    moved->EvaluatePoint(1.0, 0.25, after);
    EXPECT_TRUE(Near(after, before + Kit_pnt(0, 0, 4), 1e-12));
}

TEST(KitOffsetSurface, StreamNestingIsBounded)
{
    // Offsets of offsets deeper than any real part: refused with a message.
    Kit_SmartPtr<Kit_Surface> surface = Plane();
    // Each pass makes the last surface the basis of the next offset, so a reader that follows the
    // bases would go 80 levels deep.
    for (int i = 0; i < 80; ++i) surface = Kit_OffsetSurface::create(surface, 1.0);
    Kit_SmartPtr<Kit_Surface> back;
    EXPECT_NE(AnyRoundTrip(surface, back), kitNoError);
    EXPECT_FALSE(back);
}

TEST(KitTransformedSurface, MovesTheBasisThroughThePlacement)
{
    Kit_transfo shift;
    shift.SetOrigin(10, 0, 0);
    Kit_SmartPtr<Kit_Surface> plane = Plane();
    Kit_SmartPtr<Kit_TransformedSurface> moved = Kit_TransformedSurface::create(plane, shift);
    ASSERT_TRUE(moved);
    EXPECT_FALSE(Kit_TransformedSurface::create(Kit_SmartPtr<Kit_Surface>(), shift));
    Kit_pnt a, b;
    moved->EvaluatePoint(0.3, -0.4, a);
    plane->EvaluatePoint(0.3, -0.4, b);
    EXPECT_TRUE(Near(a, b + Kit_pnt(10, 0, 0), 1e-12));

    Kit_transfo scaled;
    scaled.SetScale(2.0);
    Kit_SmartPtr<Kit_TransformedSurface> big = Kit_TransformedSurface::create(Plane(), scaled);
    // The placement scales points, not parameters: u = 0 and u = 0.5 are 0.5 apart on the plane
    // and 0.5 * 2 = 1 apart here.
    big->EvaluatePoint(0, 0, a);
    big->EvaluatePoint(0.5, 0, b);
    EXPECT_NEAR((b - a).Norm(), 1.0, 1e-12);

    Kit_SmartPtr<Kit_TransformedSurface> cylinder =
        Kit_TransformedSurface::create(Cylinder(), shift);
    // A placement neither opens nor closes a surface, so the answers have to be those of a
    // cylinder.
    EXPECT_TRUE(cylinder->IsUClosed());
    EXPECT_FALSE(cylinder->IsVClosed());

    // Its NURBS form agrees with its points.
    Kit_SmartPtr<Kit_NurbsSurface> nurbs = cylinder->ToNurbs(nullptr);
    ASSERT_TRUE(nurbs);
    // Compared at equal parameters, which needs a looser tolerance than 1e-12: a rational form can
    // trace a circle exactly but cannot follow its angle exactly.
    EXPECT_TRUE(SameOnGrid(*cylinder, *nurbs, 1e-4));
}

TEST(KitTransformedSurface, TransformHandsThePlacementToTheBasis)
{
    Kit_transfo shift;
    shift.SetOrigin(10, 0, 0);
    // The test keeps its own pointer to the basis, to see that Transform changes this very object
    // and not a copy.
    Kit_SmartPtr<Kit_Surface> basis = Cylinder();
    Kit_SmartPtr<Kit_TransformedSurface> moved = Kit_TransformedSurface::create(basis, shift);
    Kit_pnt before;
    moved->EvaluatePoint(0.5, 0.5, before);
    Kit_transfo up;
    up.SetOrigin(0, 0, 5);
    // The old placement and the new move both go into the basis, and the placement becomes the
    // identity. Anyone else who holds the basis sees it move by (10, 0, 5).
    ASSERT_EQ(moved->Transform(up), kitNoError);
    const Kit_transfo identity = moved->GetTransfo();
    EXPECT_TRUE(Near(identity.GetOrigin(), Kit_pnt(0, 0, 0), 0));
    Kit_pnt after, onBasis;
    moved->EvaluatePoint(0.5, 0.5, after);
    basis->EvaluatePoint(0.5, 0.5, onBasis);
    EXPECT_TRUE(Near(after, before + Kit_pnt(0, 0, 5), 1e-12));
    EXPECT_TRUE(Near(after, onBasis, 1e-12));
    Kit_SmartPtr<Kit_NurbsSurface> nurbs = moved->ToNurbs(nullptr);
    ASSERT_TRUE(nurbs);
    // Even with an identity placement the wrapper returns a form of its own, not the object cached
    // by the basis.
    EXPECT_NE(nurbs.get(), basis->ToNurbs(nullptr).get());

    // A new trim reaches the basis and drops the cached form.
    const double box[4] = {0, 1, 0, 0.5};
    moved->SetTrimUVBox(box);
    double basisBox[4];
    basis->GetTrimUVBox(basisBox);
    EXPECT_EQ(basisBox[3], 0.5);
    // The old form is still held here, so a different address means that a new one was built.
    EXPECT_NE(moved->ToNurbs(nullptr).get(), nurbs.get());
}

TEST(KitTransformedSurface, StreamsBasisAndPlacement)
{
    // Combines a quarter turn about z, a move and a scale, so that an axis swapped in the stream
    // or a lost part would show on the grid.
    Kit_transfo placement(Kit_vec(0, 1, 0), Kit_vec(-1, 0, 0), Kit_vec(0, 0, 1), Kit_pnt(1, 2, 3),
                          1.5);
    Kit_SmartPtr<Kit_TransformedSurface> moved =
        Kit_TransformedSurface::create(Cylinder(), placement);
    Kit_SmartPtr<Kit_Surface> back;
    ASSERT_EQ(AnyRoundTrip(Kit_SmartPtr<Kit_Surface>(moved), back), kitNoError);
    ASSERT_TRUE(back);
    auto* read = Kit_TransformedSurface::CheckedCast(back.get());
    ASSERT_NE(read, nullptr);
    EXPECT_DOUBLE_EQ(read->GetTransfo().GetScale(), 1.5);
    EXPECT_TRUE(Near(read->GetTransfo().GetOrigin(), Kit_pnt(1, 2, 3), 0));
    EXPECT_TRUE(SameOnGrid(*moved, *back, 1e-12));
}
