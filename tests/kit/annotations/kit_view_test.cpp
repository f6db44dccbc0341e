// Views and drawings of a drawing sheet: defaults, frame entries, copies
// and transformations, with hand-worked coordinates.
#include "kit/annotations/kit_view.h"

#include <gtest/gtest.h>

#include "kit/curves/kit_point.h"
#include "kit/records/st_constructors.h"
#include "kit/records/st_surface_records.h"

namespace {

// Used for coordinates that went through a transformation; values that are merely stored or copied
// are compared exactly.
constexpr double kTol = 1e-12;

// A geometric-set record holding one point (a set member of kind 30).
St_kind_select* PointRecord(double x, double y, double z)
{
    auto* select = st_make<St_kind_select>();
    select->kind = 30;
    // The coordinates are kept in a direction record, which is also the type that PointOf casts
    // back to; the two must stay in step.
    auto* point = st_new_direction();
    point->x = x;
    point->y = y;
    point->z = z;
    select->item = point;
    return select;
}

const St_direction& PointOf(const St_kind_select* select)
{
    return *static_cast<const St_direction*>(select->item);
}

// The entity must be a Kit_Point, because the result of the checked cast is used at once.
Kit_pnt Coordinates(const Kit_SmartPtr<Kit_Entity>& entity)
{
    Kit_pnt p;
    Kit_Point::CheckedCast(entity.get())->GetCoordinates(p);
    return p;
}

// X of length 2 along x, scale 1, moved by (1, 0, 0): (x, y, z) -> (1 + 2x, 2y, 2z).
Kit_transfo Doubling()
{
    return Kit_transfo(Kit_vec(2, 0, 0), Kit_vec(0, 2, 0), Kit_vec(0, 0, 2), Kit_pnt(1, 0, 0),
                       1.0);
}

TEST(KitViewTest, NewViewHasTheDefaults)
{
    const Kit_SmartPtr<Kit_View> view = Kit_View::Create();
    EXPECT_EQ(view->GetType(), 910);
    EXPECT_TRUE(view->IsKindOf(910));
    EXPECT_TRUE(view->IsKindOf(Kit_Entity::kClassId));
    EXPECT_FALSE(view->IsKindOf(911));
    EXPECT_EQ(view->GetScale(), 1.0);
    EXPECT_EQ(view->GetAngle(), 0.0);
    EXPECT_TRUE(view->GetTransfo().IsEqual(Kit_transfo()));
    EXPECT_EQ(view->GetNumEntities(), 0);
    EXPECT_EQ(view->GetNumAnnotations(), 0);
    EXPECT_EQ(view->GetAnnotation(0), nullptr);
    // The frame slots start out null and get their plane from the first SetFramePoints call.
    for (int i = 0; i < Kit_View::kFrameCount; ++i) EXPECT_EQ(view->GetFrame(i), nullptr) << i;
    // Unlike topology, a view starts with an (empty) attribute map.
    EXPECT_TRUE(view->info());
}

TEST(KitViewTest, FrameEntries)
{
    const Kit_SmartPtr<Kit_View> view = Kit_View::Create();
    // Valid frame indices are 0 to 5: 6 is the first one too high and -1 the first one too low,
    // and both are answered with an error code.
    for (const int bad : {6, -1, 1000}) EXPECT_EQ(view->SetFramePoints(bad, {}, {}, {}), -1001);
    ASSERT_EQ(view->SetFramePoints(5, Kit_pnt(1, 2, 3), Kit_vec(1, 0, 0), Kit_vec(0, 1, 0)), 0);
    const St_plane* plane = view->GetFrame(5);
    ASSERT_NE(plane, nullptr);
    EXPECT_EQ(plane->word, -3);
    const St_axis2_placement_3d* axes = plane->position;
    EXPECT_EQ(axes->location->x, 1.0);
    EXPECT_EQ(axes->location->z, 3.0);
    // The first vector is stored as ref_direction and the second as axis. The second call below
    // uses different vectors, so swapping the two would be noticed.
    EXPECT_EQ(axes->ref_direction->x, 1.0);
    EXPECT_EQ(axes->axis->y, 1.0);
    // Set again: the same records, new values.
    ASSERT_EQ(view->SetFramePoints(5, Kit_pnt(4, 5, 6), Kit_vec(0, 0, 1), Kit_vec(-1, 0, 0)), 0);
    // The plane and its placement are reused, so pointers taken earlier stay valid and show the
    // new values.
    EXPECT_EQ(view->GetFrame(5), plane);
    EXPECT_EQ(plane->position, axes);
    EXPECT_EQ(axes->location->y, 5.0);
    EXPECT_EQ(axes->ref_direction->z, 1.0);
    EXPECT_EQ(axes->axis->x, -1.0);
    EXPECT_EQ(view->GetFrame(0), nullptr);
    // Reading outside the range gives null, whereas writing there returns an error code.
    EXPECT_EQ(view->GetFrame(6), nullptr);
}

TEST(KitViewTest, CloneSharesEntitiesButNotFramesOrRecords)
{
    const Kit_SmartPtr<Kit_View> view = Kit_View::Create();
    view->GetScale() = 0.5;
    view->GetAngle() = 0.25;
    view->GetTransfo().SetOrigin(7, 8, 9);
    const Kit_SmartPtr<Kit_Entity> point(Kit_Point::create(1, 2, 3));
    view->AddEntity(point);
    view->AddAnnotation(PointRecord(1, 1, 1));
    view->SetFramePoints(0, {}, Kit_vec(1, 0, 0), Kit_vec(0, 1, 0));
    view->info()->SetName(Kit_string("View.1"));

    // The clone takes over scale, angle, transformation and the entity pointers. It starts with no
    // annotation records, no frames, a serial of its own and an empty name, so code that needs
    // those must fill them in again.
    const Kit_SmartPtr<Kit_View> copy(view->Clone());
    EXPECT_EQ(copy->GetScale(), 0.5);
    EXPECT_EQ(copy->GetAngle(), 0.25);
    EXPECT_EQ(copy->GetTransfo().GetOrigin().z, 9.0);
    ASSERT_EQ(copy->GetNumEntities(), 1);
    // The same point object, so transforming either view's entities moves the point for both.
    EXPECT_EQ(copy->GetEntity(0).get(), point.get());
    EXPECT_EQ(copy->GetNumAnnotations(), 0);
    EXPECT_EQ(copy->GetFrame(0), nullptr);
    EXPECT_NE(copy->GetSerial(), view->GetSerial());
    EXPECT_EQ(copy->info()->GetName().len(), 0);
}

TEST(KitViewTest, TransformMovesEntitiesAndRecordsOnly)
{
    const Kit_SmartPtr<Kit_View> view = Kit_View::Create();
    view->AddEntity(Kit_SmartPtr<Kit_Entity>(Kit_Point::create(1, 1, 0)));
    view->AddAnnotation(PointRecord(1, 1, 0));
    view->SetFramePoints(1, Kit_pnt(1, 1, 0), Kit_vec(1, 0, 0), Kit_vec(0, 1, 0));
    view->GetScale() = 0.5;
    EXPECT_EQ(view->Transform(Doubling()), 0);
    // (1,1,0) becomes (1 + 2, 2, 0) = (3,2,0).
    const Kit_pnt p = Coordinates(view->GetEntity(0));
    EXPECT_NEAR(p.x, 3.0, kTol);
    EXPECT_NEAR(p.y, 2.0, kTol);
    // The record gets unit axes with the length 2 in its scale: the same place.
    const St_direction& q = PointOf(view->GetAnnotation(0));
    EXPECT_NEAR(q.x, 3.0, kTol);
    EXPECT_NEAR(q.y, 2.0, kTol);
    EXPECT_NEAR(q.z, 0.0, kTol);
    // The frame keeps its location at x = 1, and neither the scale nor the view's own
    // transformation takes up the change.
    EXPECT_EQ(view->GetFrame(1)->position->location->x, 1.0);
    EXPECT_EQ(view->GetScale(), 0.5);
    EXPECT_TRUE(view->GetTransfo().IsEqual(Kit_transfo()));
}

TEST(KitDrawingTest, ViewsPositionsAndFormat)
{
    const Kit_SmartPtr<Kit_Drawing> drawing = Kit_Drawing::Create();
    EXPECT_EQ(drawing->GetType(), 911);
    EXPECT_TRUE(drawing->IsKindOf(911));
    // A drawing is not a kind of view, nor a view a kind of drawing, so neither id can stand for
    // both.
    EXPECT_FALSE(drawing->IsKindOf(910));
    EXPECT_EQ(drawing->GetFormatHeight(), 0.0);
    EXPECT_EQ(drawing->GetFormatWidth(), 0.0);
    const Kit_SmartPtr<Kit_View> view = Kit_View::Create();
    view->AddEntity(Kit_SmartPtr<Kit_Entity>(Kit_Point::create(0, 1, 0)));
    drawing->AddView(view);
    drawing->AddViewPosition(Kit_pnt(10, 20, 0));
    drawing->AddEntity(Kit_SmartPtr<Kit_Entity>(Kit_Point::create(2, 0, 0)));
    drawing->GetFormatWidth() = 297;
    drawing->GetFormatHeight() = 210;

    const Kit_SmartPtr<Kit_Drawing> copy(drawing->Clone());
    ASSERT_EQ(copy->GetViews().size(), 1u);
    // Cloning a drawing copies the pointers to its views and entities, not the objects behind
    // them.
    EXPECT_EQ(copy->GetViews()[0].get(), view.get());
    EXPECT_EQ(copy->GetEntities()[0].get(), drawing->GetEntities()[0].get());
    EXPECT_EQ(copy->GetFormatWidth(), 297.0);
    EXPECT_EQ(copy->GetFormatHeight(), 210.0);

    // The transformation reaches the view positions, the drawing's own entities and the entities
    // inside its views: (10,20,0) becomes (21,40,0), the point (2,0,0) goes to x = 5, and the
    // view's point (0,1,0) goes to y = 2. The views are shared, so the copy sees that last change
    // too.
    EXPECT_EQ(drawing->Transform(Doubling()), 0);
    EXPECT_NEAR(drawing->GetViewPositions()[0].x, 21.0, kTol);
    EXPECT_NEAR(drawing->GetViewPositions()[0].y, 40.0, kTol);
    EXPECT_NEAR(Coordinates(drawing->GetEntities()[0]).x, 5.0, kTol);
    EXPECT_NEAR(Coordinates(view->GetEntity(0)).y, 2.0, kTol);
    // The copy's positions are its own.
    EXPECT_EQ(copy->GetViewPositions()[0].x, 10.0);
}

}  // namespace
