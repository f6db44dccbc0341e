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
    // Parts tell connectors apart by id, so the tests choose ids to make connectors distinct or
    // deliberately equal.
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
    // An index outside the list gives null instead of reading before its start.
    EXPECT_FALSE(part->GetConnector(-1));
    EXPECT_TRUE(part->IsKindOf(1018));
    EXPECT_FALSE(Kit_Connector::Create()->GetPart());
}

TEST(ConnectorPart, OneConnectorPerIdEachWithOneUse)
{
    const Kit_SmartPtr<Kit_ConnectorPart> part = Kit_ConnectorPart::Create();
    const Kit_SmartPtr<Kit_Connector> first = ConnectorWithId(4);
    part->AddConnector(first);
    // Neither the same object again nor another connector with id 4 is added, so the part ends up
    // with ids 4 and 5. A refused add takes no use either, which is why the use count of first
    // stays at 1.
    part->AddConnector(first);
    part->AddConnector(ConnectorWithId(4));
    const Kit_SmartPtr<Kit_Connector> second = ConnectorWithId(5);
    part->AddConnector(second);
    EXPECT_EQ(part->GetNumConnectors(), 2);
    EXPECT_EQ(first->GetUseCount(), 1);
    // The result is the position in the list, or -1 when the part has no such connector.
    EXPECT_EQ(part->FindConnector(second), 1);
    EXPECT_EQ(part->FindConnector(ConnectorWithId(6)), -1);
    EXPECT_THROW(part->AddConnector(Kit_SmartPtr<Kit_Connector>()), Kit_Exception);
    // Empties the list and gives back the uses. The connector itself survives, since the test
    // still holds it.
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
        // The two links differ on purpose: the part holds its connectors, but a connector only
        // names its part. If both held, neither would be freed at the end of this block.
        connector->SetPart(part);
        part->AddConnector(connector);
        EXPECT_EQ(part->GetRefCount(), 1) << "the connector takes no reference";
        EXPECT_EQ(connector->GetPart().get(), part.get());
        // A copy of the connector names the same part.
        Kit_SmartPtr<Kit_Connector> clone;
        // Despite its name, CloneFrom() copies the pointer it is called on into its argument.
        connector.CloneFrom(clone);
        EXPECT_EQ(clone->GetPart().get(), part.get());
    }
    // The link must turn null when the part dies, or GetPart() would hand out a dangling pointer.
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
    // The copy already exists when these lists are set on the original. It sees them only because
    // both connectors refer to the same resolution data; lists stored per connector would leave
    // the copy empty.
    connector->SetElementIds(ids);
    Kit_tab<int> kinds;
    kinds.push_back(222);
    connector->SetGeometryKinds(kinds);
    Kit_tab<std::shared_ptr<void>> records;
    records.push_back(std::make_shared<int>(5));
    connector->SetGeometryRecords(records);
    // Changing the original's name at this point must not reach the copy, as names are kept per
    // connector.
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
        // Gives the source part a use, so that the count of 0 checked at the end shows that a copy
        // does not inherit uses.
        part->AddUse();
        connector->SetPartCopy(part);
        EXPECT_NE(connector->GetPart().get(), part.get());
    }
    // The source part is gone by now. Its file name and UUID can still be read, so the connector
    // must be holding a part of its own.
    const Kit_SmartPtr<Kit_ConnectorPart> copy = connector->GetPart();
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->GetFileName().Utf8(), "/parts/Bolt.CATPart");
    EXPECT_EQ(copy->GetUuid(), Kit_UUID(1, 2, 3, 4));
    EXPECT_EQ(copy->GetUseCount(), 0);
}

TEST(ConnectorPart, NewConnectorDefaultsAndTypeTests)
{
    const Kit_SmartPtr<Kit_Connector> connector = Kit_Connector::Create();
    EXPECT_TRUE(connector->IsUnsetType());
    EXPECT_EQ(connector->GetId(), 0);
    EXPECT_EQ(connector->GetShapeId(), -1);
    EXPECT_EQ(connector->GetGeoSynchro(), -1);
    EXPECT_EQ(connector->GetIdList1().size(), 0u);
    // This pointer has the wrong type and is never dereferenced. It is merely not null, so the
    // check proves that GetPartPointer() writes null when there is no part, rather than leaving
    // its argument as it was.
    Kit_ConnectorPart* raw = reinterpret_cast<Kit_ConnectorPart*>(connector.get());
    connector->GetPartPointer(raw);
    EXPECT_EQ(raw, nullptr);

    struct Case {
        int type;
        bool unset, seven, eight, thirteen;
    };
    // Each row sets one type number and gives the answer of all four tests. 0 counts as unset, and
    // 14 is a set type that none of the tests recognises.
    const Case cases[] = {{0, true, false, false, false},
                          {7, false, true, false, false},
                          {8, false, false, true, false},
                          {13, false, false, false, true},
                          {14, false, false, false, false}};
    for (const Case& c : cases) {
        connector->SetConnectorType(c.type);
        EXPECT_EQ(connector->IsUnsetType(), c.unset) << c.type;
        EXPECT_EQ(connector->IsType7(), c.seven) << c.type;
        EXPECT_EQ(connector->IsType8(), c.eight) << c.type;
        EXPECT_EQ(connector->IsType13(), c.thirteen) << c.type;
    }
}

// The holder stores what ReleaseUse hands back: the pointer while others
// still use the object, null once the last use went (below zero included).
TEST(ConnectorPart, ReleaseUseHandsThePointerBackWhileStillInUse)
{
    struct Case {
        int uses;
        bool keptPointer;
        int usesAfter;
    };
    // With 2 uses, one release leaves 1 and returns the pointer. With 1 it leaves 0 and returns
    // null. With 0 the count drops to -1, without being held at zero, and the result is null
    // again.
    const Case cases[] = {{2, true, 1}, {1, false, 0}, {0, false, -1}};
    for (const Case& c : cases) {
        const Kit_SmartPtr<Kit_Connector> connector = Kit_Connector::Create();
        const Kit_SmartPtr<Kit_ConnectorPart> part = Kit_ConnectorPart::Create();
        for (int i = 0; i < c.uses; ++i) {
            connector->AddUse();
            part->AddUse();
        }
        // ReleaseUse() takes the holder's own pointer and returns what the holder should keep.
        // Connectors and parts follow the same rule, so both are tested side by side.
        const Kit_SmartPtr<Kit_Connector> connectorBack = connector->ReleaseUse(connector);
        const Kit_SmartPtr<Kit_ConnectorPart> partBack = part->ReleaseUse(part);
        EXPECT_EQ(connectorBack.get(), c.keptPointer ? connector.get() : nullptr) << c.uses;
        EXPECT_EQ(partBack.get(), c.keptPointer ? part.get() : nullptr) << c.uses;
        EXPECT_EQ(connector->GetUseCount(), c.usesAfter) << c.uses;
        EXPECT_EQ(part->GetUseCount(), c.usesAfter) << c.uses;
    }
    const Kit_SmartPtr<Kit_Connector> none;
    // With no object behind the pointer the call must end in an exception, not in a null result.
    EXPECT_THROW(none->ReleaseUse(none), Kit_Exception);
}

// A clone lists the same records, entities and ids; each record is freed
// once, when the last connector listing it goes.
TEST(ConnectorPart, ResolvedRecordsOutliveEveryCloneAndAreFreedOnce)
{
    int freed = 0;
    Kit_SmartPtr<Kit_Connector> connector = ConnectorWithId(3);
    Kit_tab<int> ids;
    ids.push_back(41);
    connector->SetIdList1(ids);
    Kit_tab<int> kinds;
    kinds.push_back(8);
    connector->SetRecordKinds(kinds);
    Kit_tab<std::shared_ptr<void>> records;
    // The deleter counts its calls, which makes both a leak (0) and a double release (2) visible.
    records.push_back(std::shared_ptr<void>(new int(1), [&freed](void* p) {
        ++freed;
        delete static_cast<int*>(p);
    }));
    connector->SetRecords(records);
    // Drops the test's own reference to the record; otherwise it would never be freed while the
    // test runs, and the final count would stay 0.
    records = Kit_tab<std::shared_ptr<void>>();
    // A use on the original only, so that the clone's count of 0 shows that uses are not copied.
    connector->AddUse();

    Kit_SmartPtr<Kit_Connector> clone;
    connector.CloneFrom(clone);
    EXPECT_EQ(clone->GetUseCount(), 0);
    EXPECT_EQ(clone->GetIdList1()[0], 41);
    // The lists were set through SetRecordKinds() and SetRecords() but are read through the
    // geometry getters: both pairs of names reach the same data.
    EXPECT_EQ(clone->GetGeometryKinds()[0], 8);
    EXPECT_EQ(clone->GetGeometryRecords()[0].get(), connector->GetGeometryRecords()[0].get());
    connector.Clear();
    EXPECT_EQ(freed, 0) << "the clone still lists it";
    clone.Clear();
    EXPECT_EQ(freed, 1);
}

TEST(ConnectorPart, PartPointerNamesThePartOrTheCopy)
{
    const Kit_SmartPtr<Kit_Connector> connector = ConnectorWithId(1);
    const Kit_SmartPtr<Kit_ConnectorPart> part = Kit_ConnectorPart::Create();
    Kit_ConnectorPart* raw = nullptr;
    connector->SetPart(part);
    // The raw pointer comes without a reference, so the part's count stays at 1 and the caller
    // must not keep the pointer longer than the part.
    connector->GetPartPointer(raw);
    EXPECT_EQ(raw, part.get());
    EXPECT_EQ(part->GetRefCount(), 1);
    // Replaces the plain link with a copy, so the same getter now names a different object.
    connector->SetPartCopy(part);
    connector->GetPartPointer(raw);
    EXPECT_NE(raw, part.get());
    EXPECT_EQ(raw, connector->GetPart().get());
}

// Part copies list the part's connectors; one that would lead back to the
// connector holding the copy is left out, so no pair keeps each other
// alive, and a copy gives back only the uses it took.
TEST(ConnectorPart, PartCopiesNeverHoldTheirOwnConnector)
{
    const Kit_SmartPtr<Kit_ConnectorPart> part = Kit_ConnectorPart::Create();
    const Kit_SmartPtr<Kit_Connector> first = ConnectorWithId(1);
    const Kit_SmartPtr<Kit_Connector> second = ConnectorWithId(2);
    part->AddConnector(first);
    part->AddConnector(second);

    // The copy leaves out first, which would hold it, and lists just second. That takes one more
    // use on second, 1 + 1 = 2, and none on first.
    first->SetPartCopy(part);
    ASSERT_EQ(first->GetPart()->GetNumConnectors(), 1);
    EXPECT_EQ(first->GetPart()->GetConnector(0).get(), second.get());
    EXPECT_EQ(second->GetUseCount(), 2) << "the part's use and the copy's";
    EXPECT_EQ(first->GetUseCount(), 1);

    // Listing first here would close a ring: second holds its copy, the copy holds first, first
    // holds its own copy, and that one lists second. None of them could then be freed.
    second->SetPartCopy(part);
    EXPECT_EQ(second->GetPart()->GetNumConnectors(), 0)
        << "itself, and the first whose copy lists it, are left out";

    const Kit_SmartPtr<Kit_Connector> outside = ConnectorWithId(3);
    // Neither copy lists the connector outside, so nothing leads back to it and both connectors
    // can be listed. Each gains a use, which takes first from 1 to 2.
    outside->SetPartCopy(part);
    EXPECT_EQ(outside->GetPart()->GetNumConnectors(), 2);
    EXPECT_EQ(first->GetUseCount(), 2);
    // A null part removes the copy, and the copy returns its uses as it goes.
    outside->SetPartCopy(Kit_SmartPtr<Kit_ConnectorPart>());
    EXPECT_FALSE(outside->GetPart());
    EXPECT_EQ(first->GetUseCount(), 1) << "the copy gave back the use it took";
    // One reference is the test's own pointer and the other is held by the part's list, so the
    // discarded copy left none behind.
    EXPECT_EQ(first->GetRefCount(), 2);
}

}  // namespace
