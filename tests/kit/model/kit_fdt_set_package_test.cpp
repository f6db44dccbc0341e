/*
 * Exercises a set that creates infos, views and captures, and then a connector with its own use
 * count. Each package test starts from a fresh set, creates children through it and reads them
 * back through the tables of the set or of the child. Repeated and null adds are tried on several
 * tables to pin down what each one keeps. The last test leaves the set aside and follows a
 * connector from its defaults through use counting to a clone.
 */
#include "kit/model/kit_fdt_set_package.h"

#include <gtest/gtest.h>

#include "kit/model/kit_connector.h"

namespace {

using namespace Kit_FdtSetPackage;

// An entity of a higher layer, as the package sees it.
class TestEntity : public Kit_Entity {
public:
    int GetType() const override { return 1014; }
    Kit_ErrorStatus Transform(const Kit_transfo&) override { return kitNoError; }
    TestEntity* Clone() const override { return new TestEntity; }
};

TEST(FdtSetPackageTest, InfosAreNumberedFromOne)
{
    const auto set = Kit_FdtSet::Create();
    ASSERT_EQ(set->GetInfos().size(), 1u);
    // A new set already holds one empty slot at index 0, so an info's number is also its index:
    // the first one created gets number 1 and sits at GetInfos()[1].
    EXPECT_FALSE(set->GetInfos()[0]);
    const Kit_SmartPtr<Kit_Entity> annotation(new TestEntity);
    const auto first = set->CreateFdtInfos(annotation);
    const auto second = set->CreateFdtInfos(Kit_SmartPtr<Kit_Entity>());
    EXPECT_EQ(first->GetNumber(), 1);
    EXPECT_EQ(second->GetNumber(), 2);
    EXPECT_EQ(set->GetInfos()[1].get(), first.get());
    EXPECT_EQ(first->GetAnnotation().get(), annotation.get());

    // Three calls leave two entries, and none of them reaches the first table, which is a separate
    // list.
    first->AddEntity(Kit_SmartPtr<Kit_Entity>());
    first->AddEntity(annotation);
    first->AddEntity(annotation);
    EXPECT_EQ(first->GetEntities().size(), 2u);
    EXPECT_EQ(first->GetFirstTable().size(), 0u);
}

TEST(FdtSetPackageTest, ViewsKeepTheirNameAndUniqueAnnotations)
{
    const auto set = Kit_FdtSet::Create(3, 4);
    Kit_transfo placement;
    placement.SetOrigin(0, 0, 5);
    const auto view = set->CreateView(Kit_string("Front View.1"), placement);
    EXPECT_STREQ(view->GetName().c_str(), "Front View.1");
    // The name is also kept as a "Name" attribute, and GetValue returns 0 when it finds one.
    // Comparing with the type of a value built from a string avoids a literal type code here.
    Kit_Val name;
    ASSERT_EQ(view->GetAttributes()->GetValue(Kit_string("Name"), name), 0);
    EXPECT_EQ(name.GetType(), Kit_Val(Kit_string("x")).GetType());
    EXPECT_DOUBLE_EQ(view->GetPlacement().GetOrigin().z, 5);
    EXPECT_EQ(view->GetOwner(), set.get());
    ASSERT_EQ(set->GetViews().size(), 1u);
    EXPECT_EQ(set->GetViews()[0].get(), view.get());

    TestEntity annotation;
    view->AddAnnotation(&annotation);
    view->AddAnnotation(&annotation);
    // Neither the repeat nor the null makes an entry, so three calls leave one annotation.
    view->AddAnnotation(nullptr);
    EXPECT_EQ(view->GetAnnotations().size(), 1u);
}

TEST(FdtSetPackageTest, CapturesTakeEachViewOnce)
{
    const auto set = Kit_FdtSet::Create();
    const Kit_SmartPtr<Kit_Entity> camera(new TestEntity);
    const Kit_SmartPtr<Kit_Entity> plane(new TestEntity);
    const auto first = set->CreateCapture(camera, plane);
    // Two captures may share a camera, and a capture may lack a plane.
    const auto second = set->CreateCapture(camera, Kit_SmartPtr<Kit_Entity>());
    EXPECT_EQ(set->GetCaptures().size(), 2u);
    EXPECT_EQ(first->GetCamera().get(), camera.get());
    EXPECT_EQ(first->GetPlane().get(), plane.get());
    ASSERT_TRUE(first->GetAttributes());

    const auto view = set->CreateView(Kit_string("V"), Kit_transfo());
    first->AddView(view);
    first->AddView(view);
    first->AddView(Kit_SmartPtr<Kit_Object>());
    // Uniqueness holds within one capture, so the same view can still go into a second one.
    second->AddView(view);
    EXPECT_EQ(first->GetViews().size(), 1u);
    EXPECT_EQ(second->GetViews().size(), 1u);
    // The second table of a capture follows the same rule.
    const Kit_SmartPtr<Kit_Object> part(Kit_Connector::Create());
    first->AddCapture(part);
    first->AddCapture(part);
    EXPECT_EQ(first->GetCaptures().size(), 1u);
    // And on the set itself.
    set->AddView(view);
    EXPECT_EQ(set->GetViews().size(), 1u);
}

TEST(FdtSetPackageTest, ClassIds)
{
    const auto set = Kit_FdtSet::Create();
    const auto view = set->CreateView(Kit_string("V"), Kit_transfo());
    const auto capture = set->CreateCapture(Kit_SmartPtr<Kit_Entity>(), Kit_SmartPtr<Kit_Entity>());
    const auto infos = set->CreateFdtInfos(Kit_SmartPtr<Kit_Entity>());
    EXPECT_TRUE(set->IsKindOf(954));
    EXPECT_TRUE(view->IsKindOf(955));
    EXPECT_TRUE(capture->IsKindOf(956));
    EXPECT_TRUE(infos->IsKindOf(957));
    // An info answers to a further id besides its own 957, so IsKindOf is wider than a comparison
    // with a single class code.
    EXPECT_TRUE(infos->IsKindOf(1000));
    EXPECT_FALSE(infos->IsKindOf(1002));
    EXPECT_EQ(View::CheckedCast(capture.get()), nullptr);
    EXPECT_EQ(Capture::CheckedCast(capture.get()), capture.get());
}

TEST(ConnectorTest, DefaultsCopiesAndUses)
{
    const auto connector = Kit_Connector::Create();
    EXPECT_TRUE(connector->IsUnsetType());
    EXPECT_EQ(connector->GetId(), 0);
    EXPECT_EQ(connector->GetShapeId(), -1);
    EXPECT_EQ(connector->GetGeoSynchro(), -1);
    EXPECT_TRUE(connector->IsKindOf(1017));
    EXPECT_FALSE(connector->IsKindOf(1018));
    connector->SetId(4);
    connector->SetName(Kit_string("Pad.1"));
    connector->AddUse();
    connector->AddUse();
    connector->ReleaseUse();
    EXPECT_EQ(connector->GetUseCount(), 1);
    // Id and name are copied, but uses belong to the object itself: the source stands at 2 - 1 = 1
    // while the clone starts at 0.
    Kit_SmartPtr<Kit_Connector> copy(connector->Clone());
    EXPECT_EQ(copy->GetId(), 4);
    EXPECT_STREQ(copy->GetName().c_str(), "Pad.1");
    EXPECT_EQ(copy->GetUseCount(), 0);
    // Releasing at 0 leaves the count at 0 instead of making it negative.
    copy->ReleaseUse();
    EXPECT_EQ(copy->GetUseCount(), 0);
}

}  // namespace
