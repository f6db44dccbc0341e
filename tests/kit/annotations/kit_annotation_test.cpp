/*
 * Checks the state an annotation keeps (axes, position, anchor, symbol height, leaders, info) and
 * the Kit_Fdt wrapper that places one in space. A minimal concrete subclass passes most calls
 * straight to the base class, so the results seen are the base's own. The tests separate what
 * copies share from what they own: copied annotations share leaders and info, and a cloned wrapper
 * shares its annotation but not its ids or placement. They also fix which parts a transform
 * changes, for the annotation and for the wrapper.
 */
#include "kit/annotations/kit_annotation.h"

#include <gtest/gtest.h>

#include <numbers>
#include <sstream>

#include "kit/annotations/kit_fdt.h"
#include "kit/base/kit_transfo.h"

namespace {

// Used for axes as well as points. The tolerance is needed because turned axes come from sines and
// cosines, which leave tiny rounding errors where 0 is expected.
void ExpectPoint(const Kit_pnt& actual, double x, double y, double z)
{
    EXPECT_NEAR(actual.x, x, 1e-9);
    EXPECT_NEAR(actual.y, y, 1e-9);
    EXPECT_NEAR(actual.z, z, 1e-9);
}

// The least concrete annotation: what the base class leaves to its kinds.
class TestAnnotation : public Kit_Annotation {
public:
    using Kit_Annotation::Kit_Annotation;
    int GetType() const override { return 903; }
    // Goes only through TransformFrame, which turns the axes and moves the leaders but leaves the
    // stored position alone.
    Kit_ErrorStatus Transform(const Kit_transfo& transfo) override
    {
        return static_cast<Kit_ErrorStatus>(TransformFrame(transfo));
    }
    // Uses the copy constructor, so a clone shares its leaders and info with the source. The
    // caller owns the returned object.
    TestAnnotation* Clone() const override { return new TestAnnotation(*this); }
    // Reports failure and never writes to the array.
    int GetAnchorPoints(Kit_pnt*) override { return -1006; }
    int SetPosition(const Kit_pnt& point, int anchorCode) override
    {
        return SetPositionAndAnchor(point, anchorCode);
    }
    int MoveTo(const Kit_pnt& point) override
    {
        SetStoredPosition(point);
        return 0;
    }
    int SetSymbolHeight(double height) override
    {
        SetStoredSymbolHeight(height);
        return 0;
    }
};

TEST(AnnotationTest, NewAnnotationDefaults)
{
    TestAnnotation annotation;
    EXPECT_EQ(annotation.GetAnchor(), 6);
    ExpectPoint(annotation.GetXAxis(), 1, 0, 0);
    ExpectPoint(annotation.GetYAxis(), 0, 1, 0);
    ExpectPoint(annotation.GetPosition(), 0, 0, 0);
    EXPECT_EQ(annotation.GetSymbolHeight(), 0);
    EXPECT_EQ(annotation.GetNumLeaders(), 0);
    // The info is there from the start but empty, not null.
    ASSERT_TRUE(annotation.info());
    EXPECT_EQ(annotation.info()->GetCount(), 0);
}

TEST(AnnotationTest, ClassIdTests)
{
    TestAnnotation annotation;
    // An object answers to its own type number and to those of its bases. 1002 and 1000 are common
    // to annotation and wrapper, while 1007 holds for the annotation only, so the wrapper fails
    // the cast to Kit_Annotation and gives null.
    for (int id : {903, 1007, 1002, 1000}) EXPECT_TRUE(annotation.IsKindOf(id)) << id;
    for (int id : {900, 870, 1008}) EXPECT_FALSE(annotation.IsKindOf(id)) << id;
    EXPECT_EQ(Kit_Annotation::CheckedCast(&annotation), &annotation);
    EXPECT_EQ(Kit_2dEntity::CheckedCast(&annotation), &annotation);
    EXPECT_EQ(Kit_Fdt::CheckedCast(&annotation), nullptr);

    const auto fdt = Kit_Fdt::Create();
    for (int id : {900, 1002, 1000}) EXPECT_TRUE(fdt->IsKindOf(id)) << id;
    for (int id : {903, 1007}) EXPECT_FALSE(fdt->IsKindOf(id)) << id;
    EXPECT_EQ(fdt->GetType(), 900);
    EXPECT_EQ(Kit_Annotation::CheckedCast(fdt.get()), nullptr);
}

TEST(AnnotationTest, PrintNamesTheBaseClass)
{
    TestAnnotation annotation;
    std::ostringstream out;
    EXPECT_EQ(&annotation.Print(out), &out);
    // TestAnnotation does not override Print, so this is the inherited text.
    EXPECT_EQ(out.str(), "Kit_2dEntity Base class");
}

TEST(AnnotationTest, SetAngleTurnsTheWorldAxes)
{
    TestAnnotation annotation;
    // A quarter turn takes X (1, 0, 0) to (cos, sin) = (0, 1, 0) and Y to (-sin, cos) = (-1, 0,
    // 0).
    EXPECT_EQ(annotation.SetAngle(std::numbers::pi / 2), 0);
    ExpectPoint(annotation.GetXAxis(), 0, 1, 0);
    ExpectPoint(annotation.GetYAxis(), -1, 0, 0);
    // From the turned frame, not added to it.
    annotation.SetAngle(0);
    ExpectPoint(annotation.GetXAxis(), 1, 0, 0);
}

TEST(AnnotationTest, MirrorAnchorMapsTheCodeAndReversesTheAxes)
{
    // Codes 0 to 8 map to 8 minus the code, so 1 gives 7 and 4 stays 4. Codes outside that range,
    // here 9 and -1, both give 2, the same as the default anchor 6 would.
    const std::pair<int, int> cases[] = {{0, 8}, {1, 7}, {2, 6}, {3, 5}, {4, 4},
                                         {8, 0}, {9, 2}, {-1, 2}};
    for (const auto& [before, after] : cases) {
        TestAnnotation annotation;
        annotation.SetAngle(0.5);
        annotation.SetPositionAndAnchor(Kit_pnt(1, 2, 3), before);
        // Has to be a copy taken before the mirroring, or the axis would be compared with itself.
        const Kit_vec x = annotation.GetXAxis();
        EXPECT_EQ(annotation.MirrorAnchor(), 0);
        EXPECT_EQ(annotation.GetAnchor(), after) << before;
        ExpectPoint(annotation.GetXAxis(), -x.x, -x.y, -x.z);
        ExpectPoint(annotation.GetPosition(), 1, 2, 3);
        // A second mirroring brings the axes back for every case. The anchor is not checked again,
        // because 9 and -1 have become 2 and cannot return.
        annotation.MirrorAnchor();
        ExpectPoint(annotation.GetXAxis(), x.x, x.y, x.z);
    }
}

TEST(AnnotationTest, LeadersAreSharedAndNullIsIgnored)
{
    TestAnnotation annotation;
    // A null leader is not an error: the call returns 0 and the count stays as it was.
    EXPECT_EQ(annotation.AddLeader(Kit_SmartPtr<Kit_Leader>()), 0);
    EXPECT_EQ(annotation.GetNumLeaders(), 0);
    const auto leader = Kit_Leader::CreateSimple();
    annotation.AddLeader(leader);
    annotation.AddLeader(Kit_Leader::CreateSimple());
    EXPECT_EQ(annotation.GetNumLeaders(), 2);
    EXPECT_EQ(annotation.GetLeader(0).get(), leader.get());

    annotation.info()->SetColorId(4);
    TestAnnotation copy(annotation);
    EXPECT_EQ(copy.GetNumLeaders(), 2);
    EXPECT_EQ(copy.GetLeader(0).get(), leader.get());
    EXPECT_EQ(copy.info().get(), annotation.info().get());
    // The copy has its own list of the shared leaders, so emptying it leaves the original's two in
    // place.
    copy.RemoveLeaders();
    EXPECT_EQ(copy.GetNumLeaders(), 0);
    EXPECT_EQ(annotation.GetNumLeaders(), 2);
}

TEST(AnnotationTest, FullConstructorStoresTheValues)
{
    const Kit_SmartPtr<Kit_Info> info = Kit_Info::create();
    info->SetLayer(7);
    Kit_tab<Kit_SmartPtr<Kit_Leader>> leaders;
    leaders.push_back(Kit_Leader::CreateSimple());
    TestAnnotation annotation(Kit_pnt(1, 2, 3), info, leaders, std::numbers::pi, 2.5, 4, 11);
    ExpectPoint(annotation.GetPosition(), 1, 2, 3);
    EXPECT_EQ(annotation.GetAnchor(), 4);
    EXPECT_EQ(annotation.GetValue(), 11);
    EXPECT_DOUBLE_EQ(annotation.GetSymbolHeight(), 2.5);
    EXPECT_EQ(annotation.GetNumLeaders(), 1);
    ExpectPoint(annotation.GetXAxis(), -1, 0, 0);
    EXPECT_EQ(annotation.info()->GetLayer(), 7);
    // This constructor copies the info it is given: the layer 7 came across, but into another
    // object. The copy constructor, in contrast, shares it.
    EXPECT_NE(annotation.info().get(), info.get());
}

TEST(AnnotationTest, TransformFrameKeepsUnitAxesAndMovesLeaders)
{
    TestAnnotation annotation;
    const auto leader = Kit_Leader::CreateSimple();
    leader->GetAnchorPoint() = Kit_pnt(1, 0, 0);
    annotation.AddLeader(leader);
    annotation.SetPositionAndAnchor(Kit_pnt(1, 0, 0), 6);
    // A quarter turn about Z with scale 3. The leader's point (1, 0, 0) turns to (0, 1, 0) and
    // scales to (0, 3, 0), while the axes turn but keep length 1.
    const Kit_transfo t(Kit_vec(0, 1, 0), Kit_vec(-1, 0, 0), Kit_vec(0, 0, 1), Kit_pnt(), 3);
    EXPECT_EQ(annotation.TransformFrame(t), 0);
    ExpectPoint(annotation.GetXAxis(), 0, 1, 0);
    ExpectPoint(annotation.GetYAxis(), -1, 0, 0);
    ExpectPoint(leader->GetAnchorPoint(), 0, 3, 0);
    // The position stays put, so a kind that needs it moved must do that itself.
    ExpectPoint(annotation.GetPosition(), 1, 0, 0);
}

TEST(FdtTest, WrapperHoldsPlacementAnnotationAndIds)
{
    const auto empty = Kit_Fdt::Create();
    EXPECT_TRUE(empty->GetPlacement().IsIdentity());
    EXPECT_FALSE(empty->GetAnnotation());
    EXPECT_EQ(empty->GetNumGeometryIds(), 0);

    Kit_tab<int> ids;
    // The 5 is there twice to show that duplicates are kept and the order holds.
    for (int id : {5, 9, 5}) ids.push_back(id);
    empty->AddGeometryIds(ids);
    EXPECT_EQ(empty->GetNumGeometryIds(), 3);
    EXPECT_EQ(empty->GetGeometryIds().capacity(), 4u);
    EXPECT_EQ(empty->GetGeometryId(2), 5);
    // Its own ids appended to themselves.
    empty->AddGeometryIds(empty->GetGeometryIds());
    // 3 + 3 ids exceed the capacity of 4 checked above, so this append also makes the table grow.
    EXPECT_EQ(empty->GetNumGeometryIds(), 6);

    Kit_SmartPtr<Kit_2dEntity> annotation(new TestAnnotation);
    Kit_transfo placement;
    placement.SetOrigin(1, 2, 3);
    const auto fdt = Kit_Fdt::CreateWithTransfo(placement, annotation);
    EXPECT_EQ(fdt->GetAnnotation().get(), annotation.get());
    ExpectPoint(fdt->GetPlacement().GetOrigin(), 1, 2, 3);
}

TEST(FdtTest, TransformComposesThePlacementOnly)
{
    Kit_SmartPtr<Kit_2dEntity> annotation(new TestAnnotation);
    const auto fdt = Kit_Fdt::CreateWithTransfo(Kit_transfo(), annotation);
    Kit_transfo shift;
    shift.SetOrigin(1, 0, 0);
    fdt->Transform(shift);
    fdt->Transform(shift);
    ExpectPoint(fdt->GetPlacement().GetOrigin(), 2, 0, 0);
    // The transform is applied after the placement.
    Kit_transfo turn(Kit_vec(0, 1, 0), Kit_vec(-1, 0, 0), Kit_vec(0, 0, 1), Kit_pnt(), 1);
    // The origin (2, 0, 0) is turned to (0, 2, 0). Composed the other way round, the turn would
    // leave it at (2, 0, 0).
    fdt->Transform(turn);
    ExpectPoint(fdt->GetPlacement().GetOrigin(), 0, 2, 0);
    // The annotation inside still has its own unturned axis; only the wrapper's placement took the
    // transforms.
    ExpectPoint(static_cast<TestAnnotation*>(annotation.get())->GetXAxis(), 1, 0, 0);
}

TEST(FdtTest, CloneCopiesIdsAndPlacementAndSharesTheAnnotation)
{
    Kit_SmartPtr<Kit_2dEntity> annotation(new TestAnnotation);
    Kit_transfo placement;
    placement.SetScale(2);
    const auto fdt = Kit_Fdt::CreateWithTransfo(placement, annotation);
    fdt->info();
    Kit_tab<int> ids;
    ids.push_back(42);
    fdt->AddGeometryIds(ids);
    // Clone returns a raw pointer, and the smart pointer takes it over.
    Kit_SmartPtr<Kit_Fdt> clone(fdt->Clone());
    // Both getters give access to the stored values, so these writes would show in the original if
    // ids or placement were shared.
    clone->GetGeometryId(0) = 7;
    clone->GetPlacement().SetScale(5);
    EXPECT_EQ(fdt->GetGeometryId(0), 42);
    EXPECT_DOUBLE_EQ(fdt->GetPlacement().GetScale(), 2);
    EXPECT_EQ(clone->GetAnnotation().get(), annotation.get());
    EXPECT_EQ(clone->GetNumGeometryIds(), 1);
}

}  // namespace
