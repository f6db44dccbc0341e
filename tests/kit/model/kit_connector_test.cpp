// Connectors and the parts they point into: defaults, one connector per id
// in a part with one use each, a part named by its connectors without being
// held, a connector's own copy of a part, and what a connector and its
// copies share once resolved.
#include <gtest/gtest.h>

#include <memory>

#include "kit/base/kit_exception.h"
#include "kit/model/kit_connector.h"

namespace {

Kit_SmartPtr<Kit_Connector> ConnectorWithId(int id)
{
    Kit_SmartPtr<Kit_Connector> connector = Kit_Connector::Create();
    connector->SetId(id);
    return connector;
}

TEST(ConnectorPart, NewPartDefaults)
{
    const Kit_SmartPtr<Kit_ConnectorPart> part = Kit_ConnectorPart::Create();
    EXPECT_EQ(part->GetId(), -2);
    EXPECT_EQ(part->Key(), -1);
    EXPECT_EQ(part->GetFileIndex(), -1);
    EXPECT_EQ(part->GetNumConnectors(), 0);
    EXPECT_EQ(part->GetUuid(), Kit_UUID());
    EXPECT_DOUBLE_EQ(part->GetPosition().GetX().x, 1.0);
    EXPECT_FALSE(part->GetConnector(-1));
    EXPECT_TRUE(part->IsKindOf(1018));
    EXPECT_FALSE(Kit_Connector::Create()->GetPart());
}

TEST(ConnectorPart, OneConnectorPerIdEachWithOneUse)
{
    const Kit_SmartPtr<Kit_ConnectorPart> part = Kit_ConnectorPart::Create();
    const Kit_SmartPtr<Kit_Connector> first = ConnectorWithId(4);
    part->AddConnector(first);
    part->AddConnector(first);
    part->AddConnector(ConnectorWithId(4));
    const Kit_SmartPtr<Kit_Connector> second = ConnectorWithId(5);
    part->AddConnector(second);
    EXPECT_EQ(part->GetNumConnectors(), 2);
    EXPECT_EQ(first->GetUseCount(), 1);
    EXPECT_EQ(part->FindConnector(second), 1);
    EXPECT_EQ(part->FindConnector(ConnectorWithId(6)), -1);
    EXPECT_THROW(part->AddConnector(Kit_SmartPtr<Kit_Connector>()), Kit_Exception);
    part->ReleaseConnectors();
    EXPECT_EQ(first->GetUseCount(), 0);
    EXPECT_EQ(part->GetNumConnectors(), 0);
}

TEST(ConnectorPart, AConnectorNamesItsPartWithoutHoldingIt)
{
    const Kit_SmartPtr<Kit_Connector> connector = ConnectorWithId(1);
    {
        Kit_SmartPtr<Kit_ConnectorPart> part = Kit_ConnectorPart::Create();
        part->SetInstanceName(Kit_string("Bolt.1"));
        connector->SetPart(part);
        part->AddConnector(connector);
        EXPECT_EQ(part->GetRefCount(), 1) << "the connector takes no reference";
        EXPECT_EQ(connector->GetPart().get(), part.get());
        // A copy of the connector names the same part.
        Kit_SmartPtr<Kit_Connector> clone;
        connector.CloneFrom(clone);
        EXPECT_EQ(clone->GetPart().get(), part.get());
    }
    EXPECT_FALSE(connector->GetPart()) << "the part is gone";
    EXPECT_EQ(connector->GetUseCount(), 0) << "its use given back";
}

// A copy handed out before the connector is resolved sees the cells and
// geometry found later; its own names stay its own.
TEST(ConnectorPart, CopiesShareWhatTheResolutionFinds)
{
    const Kit_SmartPtr<Kit_Connector> connector = ConnectorWithId(1);
    connector->SetElementName(Kit_string("12 Face1.S.0."));
    Kit_SmartPtr<Kit_Connector> copy;
    connector.CloneFrom(copy);
    ASSERT_TRUE(copy);
    Kit_tab<int> ids;
    ids.push_back(111);
    connector->SetElementIds(ids);
    Kit_tab<int> kinds;
    kinds.push_back(222);
    connector->SetGeometryKinds(kinds);
    Kit_tab<std::shared_ptr<void>> records;
    records.push_back(std::make_shared<int>(5));
    connector->SetGeometryRecords(records);
    connector->SetElementName(Kit_string(""));
    ASSERT_EQ(copy->GetElementIds().size(), 1u);
    EXPECT_EQ(copy->GetElementIds()[0], 111);
    ASSERT_EQ(copy->GetGeometryKinds().size(), 1u);
    EXPECT_EQ(copy->GetGeometryRecords()[0].get(), records[0].get());
    EXPECT_EQ(copy->GetElementName().Utf8(), "12 Face1.S.0.");
}

TEST(ConnectorPart, APartCopyIsTheConnectorsOwn)
{
    const Kit_SmartPtr<Kit_Connector> connector = ConnectorWithId(1);
    {
        const Kit_SmartPtr<Kit_ConnectorPart> part = Kit_ConnectorPart::Create();
        part->SetFileName(Kit_string("/parts/Bolt.CATPart"));
        part->SetUuid(Kit_UUID(1, 2, 3, 4));
        part->AddUse();
        connector->SetPartCopy(part);
        EXPECT_NE(connector->GetPart().get(), part.get());
    }
    const Kit_SmartPtr<Kit_ConnectorPart> copy = connector->GetPart();
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->GetFileName().Utf8(), "/parts/Bolt.CATPart");
    EXPECT_EQ(copy->GetUuid(), Kit_UUID(1, 2, 3, 4));
    EXPECT_EQ(copy->GetUseCount(), 0);
}

}  // namespace
