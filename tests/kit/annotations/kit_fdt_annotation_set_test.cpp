/*
 * Exercises an annotation set and the objects it gathers: groups of entities with id lists,
 * entries, views, captures and connectors. Groups are numbered from 1 and entries from 0, and
 * failures come back as negative status codes. Clones get tables of their own but point to the
 * same entities and cameras. A set drops connectors with an id it already has, while a capture
 * keeps repeated ones, so the two must not be assumed to follow the same rules.
 */
#include "kit/annotations/kit_fdt_annotation_set.h"

#include <gtest/gtest.h>

#include "kit/curves/kit_point.h"

namespace {

// Wraps a point as a plain entity; the x value only keeps the points apart.
Kit_SmartPtr<Kit_Entity> PointEntity(double x)
{
    return Kit_SmartPtr<Kit_Entity>(Kit_Point::create(Kit_pnt(x, 0, 0)));
}

// The id is what the set compares when a connector is added, so two calls with the same number
// give different objects that count as duplicates there.
Kit_SmartPtr<Kit_Connector> ConnectorWithId(int id)
{
    auto connector = Kit_Connector::Create();
    connector->SetId(id);
    return connector;
}

TEST(FdtAnnotationSetTest, GroupsAreNumberedFromOne)
{
    const auto set = Kit_FdtAnnotationSet::Create(Kit_string("Annotation Set.1"));
    EXPECT_STREQ(set->GetName().c_str(), "Annotation Set.1");
    EXPECT_EQ(set->GetNumGroups(), 0);
    // Starts at a value that is no valid group number, so the 1 checked below must have been
    // written by the call.
    int index = -1;
    EXPECT_EQ(set->AddGroupForEntity(PointEntity(1), index), 0);
    EXPECT_EQ(index, 1);
    Kit_tab<Kit_SmartPtr<Kit_Entity>> two;
    two.push_back(PointEntity(2));
    two.push_back(PointEntity(3));
    EXPECT_EQ(set->AddGroup(two, index), 0);
    EXPECT_EQ(index, 2);
    EXPECT_EQ(set->GetNumGroups(), 2);
    Kit_tab<Kit_SmartPtr<Kit_Entity>> entities;
    EXPECT_EQ(set->GetGroupEntities(2, entities), 0);
    ASSERT_EQ(entities.size(), 2u);
    EXPECT_EQ(entities[1].get(), two[1].get());

    index = 7;
    // A null entity creates no group, and the index is overwritten with 0, which is never a group
    // number.
    EXPECT_EQ(set->AddGroupForEntity(Kit_SmartPtr<Kit_Entity>(), index), -1003);
    EXPECT_EQ(index, 0);
    EXPECT_EQ(set->GetNumGroups(), 2);
}

TEST(FdtAnnotationSetTest, GroupIndexesAreChecked)
{
    const auto set = Kit_FdtAnnotationSet::Create(Kit_string("S"));
    int index = 0;
    set->AddGroupForEntity(PointEntity(1), index);
    Kit_tab<int> ids;
    ids.push_back(11);
    ids.push_back(12);
    struct Case {
        int group;
        int status;
    };
    // Group 0 gives -1003, while numbers below 0 or beyond the last group give -1005. Only group 1
    // exists, and it is the one that receives the ids.
    for (const Case& c : {Case{0, -1003}, Case{2, -1005}, Case{-1, -1005}, Case{1, 0}}) {
        SCOPED_TRACE(c.group);
        Kit_tab<int> out;
        Kit_tab<Kit_SmartPtr<Kit_Entity>> entities;
        EXPECT_EQ(set->AddGroupIds(c.group, ids), c.status);
        EXPECT_EQ(set->AddGroupIds2(c.group, ids), c.status);
        EXPECT_EQ(set->GetGroupIds(c.group, out), c.status);
        EXPECT_EQ(set->GetGroupEntities(c.group, entities), c.status);
        // After a failure the output table stays empty; after success it holds the two ids just
        // added.
        EXPECT_EQ(out.size(), c.status == 0 ? 2u : 0u);
    }
    Kit_tab<int> out;
    // Group 1 already has 11 and 12 from the loop, so adding them again makes four. Repeated ids
    // are kept here.
    set->AddGroupIds(1, ids);
    set->GetGroupIds(1, out);
    ASSERT_EQ(out.size(), 4u);
    EXPECT_EQ(out[3], 12);
    set->GetGroupSecondIds(1, out);
    // The table held four ids before this call and holds two after it: the getter replaces the
    // contents and does not append. It also shows that the second id list is separate from the
    // first.
    EXPECT_EQ(out.size(), 2u);
}

TEST(FdtAnnotationSetTest, EntriesViewsCapturesAndConnectors)
{
    const auto set = Kit_FdtAnnotationSet::Create(Kit_string("S"));
    int index = -1;
    set->AddEntry(PointEntity(1), index);
    // Entries count from 0, unlike groups, and GetEntity takes the same index.
    EXPECT_EQ(index, 0);
    set->AddEntry(PointEntity(2), index);
    EXPECT_EQ(index, 1);
    EXPECT_EQ(set->GetNumEntities(), 2);
    EXPECT_TRUE(set->GetEntity(1));
    // An index outside the table gives an empty pointer and no error code.
    EXPECT_FALSE(set->GetEntity(2));
    EXPECT_FALSE(set->GetEntity(-1));

    EXPECT_EQ(set->AddView(Kit_SmartPtr<Kit_FdtView>()), -1003);
    EXPECT_EQ(set->AddCapture(Kit_SmartPtr<Kit_FdtCapture>()), -1003);
    EXPECT_EQ(set->AddView(Kit_FdtView::Create(Kit_transfo())), 0);
    EXPECT_EQ(set->GetNumViews(), 1);
    EXPECT_EQ(set->GetNumCaptures(), 0);

    EXPECT_EQ(set->AddConnector(Kit_SmartPtr<Kit_Connector>()), -1003);
    const auto first = ConnectorWithId(5);
    EXPECT_EQ(set->AddConnector(first), 0);
    // Another connector with id 5 is accepted with status 0 but not stored, so the status does not
    // tell whether it was added. The first one stays in place.
    EXPECT_EQ(set->AddConnector(ConnectorWithId(5)), 0);
    EXPECT_EQ(set->AddConnector(ConnectorWithId(6)), 0);
    EXPECT_EQ(set->GetNumConnectors(), 2);
    EXPECT_EQ(set->GetConnector(0).get(), first.get());
}

// Transform on each of these classes returns -1006 and changes nothing: the view and the camera
// still have x = 1 after a shift of 9 was asked for.
TEST(FdtAnnotationSetTest, NothingCanBeTransformed)
{
    const auto set = Kit_FdtAnnotationSet::Create(Kit_string("S"));
    Kit_transfo placement;
    placement.SetOrigin(1, 2, 3);
    const auto view = Kit_FdtView::Create(placement);
    const auto camera = Kit_Camera::Create(Kit_pnt(1, 1, 1), Kit_pnt(), Kit_vec(0, 0, 1), 0.5,
                                           10, 2, 1);
    const auto capture = Kit_FdtCapture::Create(camera, Kit_SmartPtr<Kit_Object>());
    Kit_transfo shift;
    shift.SetOrigin(9, 9, 9);
    EXPECT_EQ(set->Transform(shift), -1006);
    EXPECT_EQ(view->Transform(shift), -1006);
    EXPECT_EQ(capture->Transform(shift), -1006);
    EXPECT_EQ(camera->Transform(shift), -1006);
    EXPECT_DOUBLE_EQ(view->GetPlacement().GetOrigin().x, 1);
    EXPECT_DOUBLE_EQ(camera->GetOrigin().x, 1);
}

TEST(FdtAnnotationSetTest, ClassIdsAndTypes)
{
    const auto set = Kit_FdtAnnotationSet::Create(Kit_string("S"));
    const auto view = Kit_FdtView::Create(Kit_transfo());
    const auto camera = Kit_Camera::Create(Kit_pnt(), Kit_pnt(), Kit_vec(), 0, 0, 1, 0);
    const auto capture = Kit_FdtCapture::Create(camera, Kit_SmartPtr<Kit_Object>());
    const std::pair<Kit_Entity*, int> objects[] = {
        {set.get(), 913}, {view.get(), 914}, {capture.get(), 915}, {camera.get(), 1014}};
    for (const auto& [object, id] : objects) {
        EXPECT_EQ(object->GetType(), id);
        EXPECT_TRUE(object->IsKindOf(id));
        EXPECT_TRUE(object->IsKindOf(1002));
        // Each object is tested against an id that is not its own, 914 for the set and 913 for the
        // others.
        EXPECT_FALSE(object->IsKindOf(id == 913 ? 914 : 913));
    }
    // A cast to the wrong class gives null, so callers must check the result.
    EXPECT_EQ(Kit_FdtAnnotationSet::CheckedCast(view.get()), nullptr);
    EXPECT_EQ(Kit_Camera::CheckedCast(camera.get()), camera.get());
}

TEST(FdtAnnotationSetTest, ClonesDuplicateTablesAndShareObjects)
{
    const auto set = Kit_FdtAnnotationSet::Create(Kit_string("S"));
    set->info();
    int index = 0;
    const auto entity = PointEntity(1);
    set->AddGroupForEntity(entity, index);
    set->Ids().push_back(3);
    set->Value() = 8;
    Kit_SmartPtr<Kit_FdtAnnotationSet> clone(set->Clone());
    EXPECT_STREQ(clone->GetName().c_str(), "S");
    EXPECT_EQ(clone->Value(), 8);
    Kit_tab<int> ids;
    ids.push_back(1);
    // The ids are added to the clone's group only; the same group in the source must remain empty.
    clone->AddGroupIds(1, ids);
    clone->Ids().push_back(4);
    Kit_tab<int> out;
    set->GetGroupIds(1, out);
    EXPECT_EQ(out.size(), 0u);
    EXPECT_EQ(set->Ids().size(), 1u);
    Kit_tab<Kit_SmartPtr<Kit_Entity>> entities;
    clone->GetGroupEntities(1, entities);
    // The group table is duplicated but the entity in it is the same object, so changing that
    // entity would show in both sets.
    EXPECT_EQ(entities[0].get(), entity.get());

    // The coordinates and settings differ from one another, so a value copied into the wrong field
    // would be noticed.
    const auto camera = Kit_Camera::Create(Kit_pnt(1, 2, 3), Kit_pnt(4, 5, 6), Kit_vec(0, 1, 0),
                                           0.7, 12, 1.5, 2);
    Kit_SmartPtr<Kit_Camera> cameraCopy(camera->Clone());
    EXPECT_NE(cameraCopy.get(), camera.get());
    EXPECT_DOUBLE_EQ(cameraCopy->GetOrigin().z, 3);
    EXPECT_DOUBLE_EQ(cameraCopy->GetTarget().x, 4);
    EXPECT_DOUBLE_EQ(cameraCopy->GetUp().y, 1);
    EXPECT_DOUBLE_EQ(cameraCopy->GetViewAngle(), 0.7);
    EXPECT_DOUBLE_EQ(cameraCopy->GetFocus(), 12);
    EXPECT_DOUBLE_EQ(cameraCopy->GetZoom(), 1.5);
    EXPECT_EQ(cameraCopy->GetProjectionType(), 2);
}

TEST(FdtAnnotationSetTest, CaptureListsAndPlane)
{
    const auto camera = Kit_Camera::Create(Kit_pnt(), Kit_pnt(), Kit_vec(), 0, 0, 1, 0);
    // A plane that is not an entity is refused; an entity is kept.
    const auto noPlane = Kit_FdtCapture::Create(camera, Kit_SmartPtr<Kit_Object>(Kit_Info::create()));
    EXPECT_FALSE(noPlane->GetPlane());
    const auto plane = PointEntity(0);
    const auto capture = Kit_FdtCapture::Create(camera, Kit_SmartPtr<Kit_Object>(plane));
    EXPECT_EQ(capture->GetPlane().get(), plane.get());
    EXPECT_EQ(capture->GetCamera().get(), camera.get());

    // The repeated 4 is dropped and the order of first arrival is kept.
    for (int i : {4, 7, 4}) capture->AddEntryIndex(i);
    ASSERT_EQ(capture->GetEntryIndexes().size(), 2u);
    EXPECT_EQ(capture->GetEntryIndexes()[0], 4);
    EXPECT_EQ(capture->GetEntryIndexes()[1], 7);

    const Kit_SmartPtr<Kit_Object> part(Kit_Connector::Create());
    capture->AddUniqueObject(part);
    capture->AddUniqueObject(part);
    // Uniqueness goes by object and not by content: this connector is created just like the first,
    // yet it counts as a second object.
    capture->AddUniqueObject(Kit_SmartPtr<Kit_Object>(Kit_Connector::Create()));
    EXPECT_EQ(capture->GetObjects().size(), 2u);

    capture->AddView(3);
    // Unlike entry indexes, view references are kept even when repeated.
    capture->AddView(3);
    capture->AddEntry(99);
    capture->AddConnector(ConnectorWithId(1));
    capture->AddConnector(ConnectorWithId(1));
    EXPECT_EQ(capture->GetViewRefs().size(), 2u);
    EXPECT_EQ(capture->GetEntries()[0], 99);
    EXPECT_EQ(capture->GetConnectors().size(), 2u);

    Kit_SmartPtr<Kit_FdtCapture> copy(capture->Clone());
    // Adding to the copy must leave the source with two indexes, as each capture has its own
    // table, while the camera below is still shared.
    copy->AddEntryIndex(9);
    EXPECT_EQ(capture->GetEntryIndexes().size(), 2u);
    EXPECT_EQ(copy->GetEntryIndexes().size(), 3u);
    EXPECT_EQ(copy->GetCamera().get(), camera.get());

    const auto view = Kit_FdtView::Create(Kit_transfo());
    view->AddAnnotationRef(2);
    view->AddAnnotationRef(5);
    EXPECT_EQ(view->GetAnnotationRefs()[1], 5);
}

}  // namespace
