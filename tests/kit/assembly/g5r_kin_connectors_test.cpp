#include "kit/assembly/g5r_kin_connectors.h"

#include <gtest/gtest.h>

#include <string>

#include "kit/assembly/g5r_kin_access.h"
#include "kit/model/kit_kinematic.h"
#include "kit/model/kit_reading_context_diagnostics.h"
#include "kit/spec/g5r_spec_registry.h"
#include "tests/kit/assembly/kin_test_document.h"

namespace {

using rivu_test::AddAttribute;
using rivu_test::KinDocument;
using rivu_test::SetName;
using rivu_test::SetOwners;
using rivu_test::SpecInt;
using rivu_test::SpecLink;
using rivu_test::SpecObjectNumber;
using rivu_test::SpecText;

constexpr std::int32_t kMech = 12;
constexpr std::int32_t kProd = 2;

// A product container holding the root product (object 1) and one
// instance "Inst" below it; connectors are owned by the instance.
class KinConnectors : public ::testing::Test {
protected:
    KinConnectors()
    {
        g5r_kin_key_table_create();
        document.Store(kProd).AddWithId(1, rivu_test::kKinProduct.catalogue,
                                        rivu_test::kKinProduct.type);
        SetOwners(instance, {1});
        AddAttribute(instance, "_InstanceName", SpecText("Inst"));
    }

    g5r_SpecObject& Connector()
    {
        g5r_SpecObject& connector = document.Add(kProd, rivu_test::kKinConnector);
        SetOwners(connector, {instance.objectId});
        return connector;
    }

    Kit_SmartPtr<Kit_Connector> Read(const g5r_SpecObject& object, int expectedStatus = 0)
    {
        int status = -5;
        Kit_SmartPtr<Kit_Connector> connector;
        g5r_asm_read_connector(status, &object, kinematic, prod, connector);
        EXPECT_EQ(status, expectedStatus);
        return connector;
    }

    KinDocument document{{kMech, kProd}};
    std::int32_t prod = document.Stream(kProd);
    g5r_SpecObject& instance = document.Add(kProd, rivu_test::kKinProduct);
    Kit_SmartPtr<Kit_Kinematic> kinematic = Kit_Kinematic::Create();
};

// A connector read twice is the same object; its part is the instance's,
// and it takes its element name and synchronisation value.
TEST_F(KinConnectors, ConnectorReadTwiceIsTheSameObject)
{
    g5r_SpecObject& object = Connector();
    AddAttribute(object, "MMAlias", SpecText("Connector.1"));
    AddAttribute(
        object, "_TechnoLinkAttr",
        SpecText("CtorToProd:Product!ProdToRep:Shape 1!RepToShape:Shape!Geometry:NMAAAAAAFKDB!"));
    AddAttribute(object, "_geosynchrots", SpecInt(42));
    document.Select(kMech);

    const Kit_SmartPtr<Kit_Connector> first = Read(object);
    ASSERT_TRUE(first);
    EXPECT_EQ(g5r_spec_get_current_document(), prod);
    EXPECT_EQ(first->GetName().Utf8(), "Connector.1");
    EXPECT_EQ(first->GetElementName().Utf8(), "220 Z1");
    EXPECT_EQ(first->GetGeoSynchro(), 42);
    EXPECT_EQ(first->GetShapeId(), -1);
    EXPECT_EQ(first->GetConnectorType(), 0);
    const Kit_SmartPtr<Kit_ConnectorPart> part = first->GetPart();
    ASSERT_TRUE(part);
    EXPECT_EQ(part->GetInstanceName().Utf8(), "Inst");
    EXPECT_EQ(part->GetNumConnectors(), 1);
    EXPECT_EQ(kinematic->GetNumParts(), 1);

    const Kit_SmartPtr<Kit_Connector> second = Read(object);
    EXPECT_EQ(second.get(), first.get());
    EXPECT_EQ(part->GetNumConnectors(), 1);
}

// The shape id comes from an object number or a reference; equal to the
// instance object's id it marks a connector of its own part (kind 10).
TEST_F(KinConnectors, ShapeIdOfTheInstanceMarksTheOwnPart)
{
    struct Case {
        const char* what;
        bool reference;
        int offset;  // from the instance's id
        int kind;
    };
    const Case cases[] = {{"object number, own part", false, 0, 10},
                          {"reference, own part", true, 0, 10},
                          {"object number, other", false, 5, 0},
                          {"reference, other", true, 5, 0}};
    for (const Case& c : cases) {
        g5r_SpecObject& object = Connector();
        const std::int32_t shape = instance.objectId + c.offset;
        AddAttribute(object, "_ShapeConnector",
                     c.reference ? KinDocument::Reference(prod, shape) : SpecObjectNumber(shape));
        const Kit_SmartPtr<Kit_Connector> connector = Read(object);
        ASSERT_TRUE(connector) << c.what;
        EXPECT_EQ(connector->GetShapeId(), shape) << c.what;
        EXPECT_EQ(connector->GetConnectorType(), c.kind) << c.what;
    }
}

// A connector pointing at nothing of its own designates its first link's
// object: kind 13, that object's id and that link's document.
TEST_F(KinConnectors, ConnectorWithOnlyALinkDesignatesItsTarget)
{
    g5r_SpecObject& object = Connector();
    KinDocument::Link(object, document.Stream(kMech), 17);
    const Kit_SmartPtr<Kit_Connector> connector = Read(object);
    ASSERT_TRUE(connector);
    EXPECT_EQ(connector->GetConnectorType(), g5r_kConnectorFirstLink);
    EXPECT_EQ(connector->GetShapeId(), 17);
    EXPECT_EQ(connector->GetGeoSynchro(), document.Stream(kMech));
    EXPECT_TRUE(connector->GetPart());
}

// A constraint that names a publication before the connector is read holds
// a placeholder; reading the connector of that publication puts it in the
// placeholder's slot, and the path then finds it.
TEST_F(KinConnectors, PublishedConnectorReplacesTheConstraintsPlaceholder)
{
    g5r_SpecObject& published = document.Add(kProd);
    SetName(published, "Pub");
    g5r_SpecObject& unrelated = document.Add(kProd);
    SetName(unrelated, "Other");
    AddAttribute(instance, "_PubConnectors", SpecLink(unrelated), SpecLink(published));
    g5r_SpecObject& object = Connector();
    SetOwners(object, {2, instance.objectId});  // second-to-last: publication 2

    const Kit_string path("Inst!Pub");
    int status = -5;
    Kit_SmartPtr<Kit_Connector> placeholder;
    g5r_asm_read_publications(status, nullptr, kinematic, 3, placeholder, path);
    EXPECT_EQ(status, 0);
    ASSERT_TRUE(placeholder);
    EXPECT_EQ(placeholder->GetId(), 3);
    EXPECT_FALSE(placeholder->GetPart());
    Kit_SmartPtr<Kit_KinConstraint> constraint = Kit_KinConstraint::Create();
    constraint->AddConnector(placeholder);
    kinematic->AddConstraint(constraint);

    const Kit_SmartPtr<Kit_Connector> connector = Read(object);
    ASSERT_TRUE(connector);
    EXPECT_EQ(connector->GetPublicationPath().Utf8(), "Inst!Pub");
    ASSERT_EQ(constraint->GetNumConnectors(), 1);
    EXPECT_EQ(constraint->GetConnector(0).get(), connector.get());

    Kit_SmartPtr<Kit_Connector> found;
    g5r_asm_read_publications(status, nullptr, kinematic, 0, found, path);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(found.get(), connector.get());
    // The part is known now: a path it has no connector for finds none.
    g5r_asm_read_publications(status, nullptr, kinematic, 0, found, Kit_string("Inst!Gone"));
    EXPECT_EQ(status, -1);
    EXPECT_FALSE(found);
}

// Publication entries are checked: an index outside "_PubConnectors", or an
// entry that is no link, leaves the path unset.
TEST_F(KinConnectors, PublicationIndexOutsideTheListSetsNoPath)
{
    AddAttribute(instance, "_PubConnectors", SpecInt(4));
    for (const std::int32_t entry : {0, 1, 2, 1000000}) {
        g5r_SpecObject& object = Connector();
        SetOwners(object, {entry, instance.objectId});
        const Kit_SmartPtr<Kit_Connector> connector = Read(object);
        ASSERT_TRUE(connector) << entry;
        EXPECT_EQ(connector->GetPublicationPath().Utf8(), "") << entry;
    }
}

// Owners that come back on themselves, or none at all, leave the connector
// unattached with a report; nothing is followed around the loop.
TEST_F(KinConnectors, ConnectorWhoseInstanceCannotBeReachedIsRefused)
{
    g5r_SpecObject& a = document.Add(kProd, rivu_test::kKinConnector);
    g5r_SpecObject& b = document.Add(kProd, rivu_test::kKinConnector);
    SetOwners(a, {b.objectId});
    SetOwners(b, {a.objectId});
    g5r_SpecObject& looping = document.Add(kProd, rivu_test::kKinConnector);
    SetOwners(looping, {a.objectId});
    g5r_SpecObject& orphan = document.Add(kProd, rivu_test::kKinConnector);

    for (const g5r_SpecObject* object : {&looping, &orphan}) {
        kit_reading_diagnostics().Clear();
        const Kit_SmartPtr<Kit_Connector> connector = Read(*object, -1);
        ASSERT_TRUE(connector);
        EXPECT_FALSE(connector->GetPart());
        ASSERT_EQ(kit_reading_diagnostics().Kept().size(), 1u);
        EXPECT_EQ(kit_reading_diagnostics().Kept()[0].record, object->objectId);
    }
    EXPECT_EQ(kinematic->GetNumParts(), 0);

    int status = 0;
    Kit_SmartPtr<Kit_Connector> none;
    g5r_asm_read_connector(status, nullptr, kinematic, prod, none);
    EXPECT_EQ(status, -1);
    EXPECT_FALSE(none);
}

}  // namespace
