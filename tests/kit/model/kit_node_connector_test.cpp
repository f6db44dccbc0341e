// A connector's further entities come back as they were set.
#include "kit/model/kit_node_connector.h"

#include <gtest/gtest.h>

#include <initializer_list>

#include "kit/model/kit_axis_system.h"
#include "kit/model/kit_body.h"

namespace {

Kit_tab<int32_t> Ids(std::initializer_list<int32_t> values)
{
    Kit_tab<int32_t> tab;
    for (const int32_t value : values) tab.push_back(value);
    return tab;
}

TEST(NodeConnectorTest, AdditionalEntitiesComeBackInOrder)
{
    const Kit_SmartPtr<Kit_NodeConnector> connector = Kit_NodeConnector::Create();
    Kit_tab<int32_t> ids = Ids({7}), secondIds = Ids({8});
    Kit_tab<Kit_SmartPtr<Kit_Entity>> entities;
    entities.push_back(Kit_SmartPtr<Kit_Entity>(Kit_Body::Create().get()));
    // None set: -1003, and what the tables held is gone.
    EXPECT_EQ(connector->GetAdditionalEntities(ids, secondIds, entities), kitErrorNullPointer);
    EXPECT_EQ(ids.size(), 0u);
    EXPECT_EQ(secondIds.size(), 0u);
    EXPECT_EQ(entities.size(), 0u);

    const Kit_SmartPtr<Kit_Body> body = Kit_Body::Create();
    Kit_tab<Kit_SmartPtr<Kit_Object>> objects;
    objects.push_back(Kit_SmartPtr<Kit_Object>(body.get()));
    objects.push_back(Kit_SmartPtr<Kit_Object>(Kit_AxisSystem::Create().get()));
    ASSERT_EQ(connector->SetAdditionalObjects(Ids({3, 1}), Ids({30, 10}), objects), 0);
    ASSERT_EQ(connector->GetAdditionalEntities(ids, secondIds, entities), kitNoError);
    EXPECT_TRUE(ids == Ids({3, 1}));
    EXPECT_TRUE(secondIds == Ids({30, 10}));
    ASSERT_EQ(entities.size(), 2u);
    EXPECT_EQ(entities[0].get(), body.get());
    // An object that is no entity has no entry of its own.
    EXPECT_TRUE(entities[1].IsNull());
}

}  // namespace
