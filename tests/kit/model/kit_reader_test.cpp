/*
 * Checks the reader registry, which owns the readers put into it: replacing one or clearing the
 * registry deletes it. Each TestReader adds to a shared log when destroyed, and the log outlives
 * the readers, so deletions can be counted after the objects are gone.
 */
#include "kit/model/kit_reader.h"

#include <gtest/gtest.h>

#include "kit/base/kit_tab.h"
#include "kit/model/kit_node_connector.h"
#include "model_fixture.h"

namespace {

using ReaderTest = ModelTest;

TEST_F(ReaderTest, NodeConnectorIsNotProvidedByDefault)
{
    TestReader reader(std::make_shared<TestReaderLog>());
    Kit_tab<Kit_SmartPtr<Kit_Entity>> entities;
    EXPECT_EQ(reader.ReadNodeConnector(Kit_NodeConnector::Create(), entities),
              kitErrorNotYetImplemented);
    EXPECT_EQ(entities.size(), 0u);
}

TEST_F(ReaderTest, RegistrationRefusesSlotsWithoutPointer)
{
    TestReader reader(std::make_shared<TestReaderLog>());
    // -1 and 24 lie outside the slots, while 10 lies inside but holds no pointer. The reader is on
    // the stack, so a refused registration must not take ownership of it.
    for (int slot : {-1, 10, 24}) EXPECT_FALSE(kit_register_reader(slot, &reader)) << slot;
    EXPECT_EQ(kit_registered_reader(10), nullptr);
}

TEST_F(ReaderTest, ReplacedReaderIsDeletedBeforeAnySession)
{
    auto log = std::make_shared<TestReaderLog>();
    ASSERT_TRUE(kit_register_reader(0, new TestReader(log)));
    ASSERT_TRUE(kit_register_reader(0, new TestReader(log)));
    EXPECT_EQ(log->destroyed, 1);
    kit_delete_registered_readers();
    EXPECT_EQ(log->destroyed, 2);
    EXPECT_EQ(kit_registered_reader(0), nullptr);
}

TEST_F(ReaderTest, AReaderOfTwoSlotsReplacedInOneGoesFromBoth)
{
    auto log = std::make_shared<TestReaderLog>();
    TestReader* shared = new TestReader(log);
    ASSERT_TRUE(kit_register_reader(0, shared));
    ASSERT_TRUE(kit_register_reader(14, shared));
    // Replacing the reader in slot 0 deletes it, so slot 14 must be emptied as well; otherwise the
    // final clearing would delete it a second time.
    ASSERT_TRUE(kit_register_reader(0, new TestReader(log)));
    EXPECT_EQ(log->destroyed, 1);
    EXPECT_EQ(kit_registered_reader(14), nullptr) << "no slot keeps a deleted reader";
    kit_delete_registered_readers();
    EXPECT_EQ(log->destroyed, 2);
}

}  // namespace
