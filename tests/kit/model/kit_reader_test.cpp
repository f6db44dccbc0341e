#include "kit/model/kit_reader.h"

#include <gtest/gtest.h>

#include "kit/base/kit_tab.h"
#include "kit/model/kit_node_connector.h"
#include "model_fixture.h"

namespace {

class MinimalReader : public Kit_Reader {
public:
    explicit MinimalReader(int* destroyed = nullptr) : m_destroyed(destroyed) {}
    ~MinimalReader() override
    {
        if (m_destroyed) ++*m_destroyed;
    }
    Kit_ErrorStatus OpenDocument(const Kit_string&, Kit_SmartPtr<Kit_MainDoc>&) override
    {
        return kitNoError;
    }
    Kit_ErrorStatus ReadDocument(const Kit_string&, Kit_SmartPtr<Kit_MainDoc>&,
                                 Kit_SmartPtr<Kit_Component>&) override
    {
        return kitNoError;
    }
    Kit_ErrorStatus ReadComponent(const Kit_SmartPtr<Kit_Component>&,
                                  Kit_SmartPtr<Kit_Node>&) override
    {
        return kitNoError;
    }
    void ReadNodeEntity(Kit_Node&, Kit_SmartPtr<Kit_Object>&) override {}
    void ReadNodeObject(Kit_Node&, Kit_SmartPtr<Kit_Object>&) override {}
    Kit_ErrorStatus EndComponent(const Kit_SmartPtr<Kit_Component>&) override { return kitNoError; }
    int ReservedHook() override { return 0; }
    void EndDocument() override {}

private:
    int* m_destroyed;
};

using ReaderTest = ModelTest;

TEST_F(ReaderTest, NodeConnectorIsNotProvidedByDefault)
{
    MinimalReader reader;
    Kit_tab<Kit_SmartPtr<Kit_Entity>> entities;
    EXPECT_EQ(reader.ReadNodeConnector(Kit_NodeConnector::Create(), entities),
              kitErrorNotYetImplemented);
    EXPECT_EQ(entities.size(), 0u);
}

TEST_F(ReaderTest, RegistrationRefusesSlotsWithoutPointer)
{
    MinimalReader reader;
    for (int slot : {-1, 10, 24}) EXPECT_FALSE(kit_register_reader(slot, &reader)) << slot;
    EXPECT_EQ(kit_registered_reader(10), nullptr);
}

TEST_F(ReaderTest, ReplacedReaderIsDeletedBeforeAnySession)
{
    int destroyed = 0;
    ASSERT_TRUE(kit_register_reader(0, new MinimalReader(&destroyed)));
    ASSERT_TRUE(kit_register_reader(0, new MinimalReader(&destroyed)));
    EXPECT_EQ(destroyed, 1);
    kit_delete_registered_readers();
    EXPECT_EQ(destroyed, 2);
    EXPECT_EQ(kit_registered_reader(0), nullptr);
}

}  // namespace
