// Assembly connectors resolved to geometry: types from element names, the
// techno-link attributes of type-13 connectors, and the conversion of the
// cells a name gives into bodies (kit running) or records (not running).
#include "kit/product/g5r_assembly_connector_resolution.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/product/g5r_node_connector_ids.h"
#include "kit/spec/g5r_spec_object.h"
#include "kit/spec/g5r_spec_registry.h"
#include "tests/support/spec_objects_builder.h"

namespace {

using rivu_test::AddAttribute;
using rivu_test::SpecInt;
using rivu_test::SpecText;

Kit_SmartPtr<Kit_Connector> Named(const char* name, int type = 0)
{
    Kit_SmartPtr<Kit_Connector> connector = Kit_Connector::Create();
    if (name != nullptr) connector->SetElementName(Kit_string(name));
    connector->SetConnectorType(type);
    return connector;
}

TEST(ConnectorTypeFromName, ReferenceKindsByTheirRest)
{
    struct Case {
        const char* name;  // null: no element name
        int before;
        Kit_StatusValue status;
        int after;
    };
    const Case cases[] = {
        {"12 Face1.A Axis", 0, 0, g5r_kConnectorAxis},
        {"12 Face1 Surface", 3, 0, 3},
        {"12 Face1 ", 3, 0, 3},
        {"12 Face1 CATSolFsu 4 5", 0, 0, g5r_kConnectorSolidFsu},
        {"12 Face1 CATSolLin 4", 0, 0, g5r_kConnectorAxis},
        {"12 Face1 (E,1A,Pad)", 12, 0, g5r_kConnectorSolid},
        // The rest is compared whole.
        {"12 Face1 Axis ", 0, 0, g5r_kConnectorSolid},
        {"12 Face1", 3, -1, 3},
        {"Face1", 3, -1, 3},
        {"", 3, -1, 3},
        {nullptr, 3, 0, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name != nullptr ? c.name : "<null>");
        const Kit_SmartPtr<Kit_Connector> connector = Named(c.name, c.before);
        EXPECT_EQ(g5r_connector_set_type_from_name(connector), c.status);
        EXPECT_EQ(connector->GetConnectorType(), c.after);
    }
    EXPECT_EQ(g5r_connector_set_type_from_name({}), 0);
}

// Type-13 connectors: the object their shape id names holds the element
// path, the shape and the synchronisation value; what is missing or of
// another kind leaves the field as the product reader made it.
class TechnoLink : public testing::Test {
protected:
    Kit_SmartPtr<Kit_Connector> Connector(const g5r_SpecObject& object)
    {
        Kit_SmartPtr<Kit_Connector> connector = Named("10 Old", g5r_kConnectorTechnoLink);
        connector->SetShapeId(object.objectId);
        connector->SetGeoSynchro(5);
        return connector;
    }

    rivu_test::SpecObjectStore store;
};

TEST_F(TechnoLink, AttributesOfTheShapeObject)
{
    const char* path = "CtorToProd:Product!ProdToRep:Shape 1!RepToShape:Shape!Geometry:KKKK!";
    g5r_SpecObject& full = store.Add();
    AddAttribute(full, "_TechnoLinkAttr", SpecText(path));
    AddAttribute(full, "_ShapeConnector", rivu_test::SpecObjectNumber(77));
    AddAttribute(full, "_geosynchrots", SpecInt(9));
    g5r_SpecObject& external = store.Add();
    g5r_SpecReference reference;
    reference.documentReference = 3;
    reference.objectNumber = 88;
    AddAttribute(external, "_ShapeConnector", g5r_SpecValue::Reference(reference));
    g5r_SpecObject& wrongKinds = store.Add();
    AddAttribute(wrongKinds, "_TechnoLinkAttr", SpecInt(1));
    AddAttribute(wrongKinds, "_ShapeConnector", SpecText("77"));
    AddAttribute(wrongKinds, "_geosynchrots", SpecText("9"));
    g5r_SpecObject& bare = store.Add();

    struct Case {
        const char* what;
        const g5r_SpecObject* object;
        std::string name;
        int shape;
        int synchro;
    };
    const std::string parsed = g5r_parse_connector_path(Kit_string(path)).Utf8();
    const Case cases[] = {
        {"every attribute", &full, parsed, 77, 9},
        {"a shape named in another document", &external, "10 Old", 88, 5},
        {"values of other kinds", &wrongKinds, "10 Old", wrongKinds.objectId, 5},
        {"no attribute", &bare, "10 Old", bare.objectId, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Kit_SmartPtr<Kit_Connector> connector = Connector(*c.object);
        EXPECT_EQ(g5r_connector_read_techno_link(connector), 0);
        EXPECT_EQ(connector->GetElementName().Utf8(), c.name);
        EXPECT_EQ(connector->GetShapeId(), c.shape);
        EXPECT_EQ(connector->GetGeoSynchro(), c.synchro);
        EXPECT_EQ(connector->GetConnectorType(), g5r_kConnectorTechnoLink);
    }
    // A shape id that names no object changes nothing.
    const Kit_SmartPtr<Kit_Connector> lost = Named("10 Old", g5r_kConnectorTechnoLink);
    lost->SetShapeId(999);
    EXPECT_EQ(g5r_connector_read_techno_link(lost), 0);
    EXPECT_EQ(lost->GetElementName().Utf8(), "10 Old");
    EXPECT_EQ(lost->GetShapeId(), 999);
}

TEST(ResolveReferenceGeometry, ConnectorsHoldingIdsAreLeftAlone)
{
    EXPECT_EQ(g5r_resolve_reference_geometry({}), -1);

    // Already resolved: ids, name, shape and synchronisation stay, no
    // geometry comes; a connector that names nothing keeps its name.
    const Kit_SmartPtr<Kit_Connector> resolved = Named("12 Face1.S.0.", 4);
    Kit_tab<int> ids;
    ids.push_back(5);
    resolved->SetElementIds(ids);
    resolved->SetShapeId(3);
    const Kit_SmartPtr<Kit_Connector> unnamed = Named("not a reference", 4);
    unnamed->SetShapeId(3);
    g5r_ConnectorTab list;
    list.push_back(resolved);
    list.push_back(Kit_SmartPtr<Kit_Connector>());
    list.push_back(unnamed);
    EXPECT_EQ(g5r_resolve_reference_geometry(list), 0);
    ASSERT_EQ(resolved->GetElementIds().size(), 1u);
    EXPECT_EQ(resolved->GetElementName().Utf8(), "12 Face1.S.0.");
    EXPECT_EQ(resolved->GetShapeId(), 3);
    EXPECT_EQ(resolved->GetGeometryKinds().size(), 0u);
    EXPECT_EQ(unnamed->GetElementIds().size(), 0u);
    EXPECT_EQ(unnamed->GetElementName().Utf8(), "not a reference");
    EXPECT_EQ(unnamed->GetShapeId(), 3);
    EXPECT_EQ(unnamed->GetGeometryKinds().size(), 0u);
}

}  // namespace
