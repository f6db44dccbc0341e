// The face box and the surface's trim box: a face passes its box to the
// surface it returns (on a copy, never on the shared surface), and a face
// without a box takes the box of a trimmed surface.
#include <gtest/gtest.h>

#include "tests/kit/model/topology_fixture.h"

namespace {

using FaceTest = TopologyTest;

Kit_UVBox Box(double umin, double umax, double vmin, double vmax)
{
    return Kit_UVBox{umin, umax, vmin, vmax};
}

TEST_F(FaceTest, FaceBoxTrimsACopyBeyondTheTolerance)
{
    struct Case {
        const char* name;
        Kit_UVBox faceBox;
        bool trims;
    };
    const Case cases[] = {
        {"unset box never trims", Box(1, 0, 1, 0), false},
        {"equal box", Box(0, 1, 0, 1), false},
        // Exactly 1e-8 where the sum is exact, a little less elsewhere.
        {"1e-8 is within", Box(1e-8, 1 + 0.9e-8, -1e-8, 1 - 0.9e-8), false},
        {"2e-8 in one value trims", Box(0, 1, 0, 1 + 2e-8), true},
        {"a narrower box trims", Box(0.25, 0.75, 0, 1), true},
        {"set in u only trims", Box(0, 0.5, 1, 0), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Kit_SmartPtr<Kit_Body> body = Kit_Body::Create();
        Kit_SmartPtr<Kit_PlaneSurface> shared = Plane(0, 1, 0, 1);
        Kit_SmartPtr<Kit_Face> face = Kit_Face::Create(body);
        face->SetSurface(shared);
        face->SetDomain(c.faceBox);
        Kit_SmartPtr<Kit_Surface> got = face->GetSurface();
        ASSERT_TRUE(got);
        EXPECT_EQ(BoxOf(*shared).vmax, 1.0);  // the shared surface never changes
        EXPECT_EQ(BoxOf(*shared).umax, 1.0);
        EXPECT_EQ(got.get() != shared.get(), c.trims);
        EXPECT_EQ(got->GetType(), kitClassPlaneSurface);
        if (c.trims) {
            EXPECT_EQ(BoxOf(*got).umax, c.faceBox.umax);
            EXPECT_EQ(BoxOf(*got).vmax, c.faceBox.vmax);
        }
    }
}

TEST_F(FaceTest, FacesSharingASurfaceDoNotSeeEachOthersBoxes)
{
    Kit_SmartPtr<Kit_Body> body = Kit_Body::Create();
    Kit_SmartPtr<Kit_PlaneSurface> shared = Plane(0, 4, 0, 4);
    Kit_SmartPtr<Kit_Face> left = Kit_Face::Create(body), right = Kit_Face::Create(body);
    left->SetSurface(shared);
    right->SetSurface(shared);
    left->SetDomain(Box(0, 2, 0, 4));
    right->SetDomain(Box(2, 4, 0, 4));
    // Asked in either order, each face gets its own box.
    for (int round = 0; round < 2; ++round) {
        Kit_SmartPtr<Kit_Surface> r = right->GetSurface();
        Kit_SmartPtr<Kit_Surface> l = left->GetSurface();
        EXPECT_EQ(BoxOf(*l).umax, 2.0);
        EXPECT_EQ(BoxOf(*r).umin, 2.0);
    }
    EXPECT_EQ(BoxOf(*shared).umax, 4.0);
    EXPECT_EQ(left->GetStoredSurface().get(), shared.get());
}

TEST_F(FaceTest, UnsetFaceBoxAdoptsATrimmedSurfacesBox)
{
    Kit_SmartPtr<Kit_Body> body = Kit_Body::Create();
    Kit_SmartPtr<Kit_PlaneSurface> trimmed = Plane(1, 2, 3, 4);
    Kit_UVBox box;

    Kit_SmartPtr<Kit_Face> unset = Kit_Face::Create(body);
    unset->GetDomain(box);
    EXPECT_EQ(box.umin, 1.0);
    EXPECT_EQ(box.umax, 0.0);
    EXPECT_FALSE(unset->GetSurface());
    unset->SetSurface(trimmed);
    unset->GetDomain(box);
    EXPECT_EQ(box.umin, 1.0);
    EXPECT_EQ(box.vmax, 4.0);
    EXPECT_EQ(unset->GetSurface().get(), trimmed.get());  // box and trim agree

    Kit_SmartPtr<Kit_Face> set = Kit_Face::Create(body);
    set->SetDomain(Box(5, 6, 5, 6));
    set->SetSurface(trimmed);
    set->GetDomain(box);
    EXPECT_EQ(box.umin, 5.0);

    Kit_SmartPtr<Kit_Face> plain = Kit_Face::Create(body);
    plain->SetSurface(Kit_PlaneSurface::Create(Kit_pnt(0, 0, 0), Kit_vec(0, 0, 1), Kit_vec(1, 0, 0),
                                               Kit_vec(0, 1, 0)));
    EXPECT_FALSE(plain->HasDomain());  // untrimmed: no box taken
}

}  // namespace
