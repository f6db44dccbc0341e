// Assembly connectors resolved to geometry: types from element names, the
// techno-link attributes of type-13 connectors, and the conversion of the
// cells a name gives into bodies (kit running) or records (not running).
#include "kit/product/g5r_assembly_connector_resolution.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "kit/base/kit_entity.h"
#include "kit/base/kit_info.h"
#include "kit/cgm/g5r_cgm_object_table.h"
#include "kit/cgm/g5r_cgm_reader.h"
#include "kit/cgm/g5r_cgm_state.h"
#include "kit/model/kit_read_options.h"
#include "kit/product/g5r_node_connector_ids.h"
#include "kit/spec/g5r_corresp_reader.h"
#include "kit/spec/g5r_spec_link_state.h"
#include "kit/spec/g5r_spec_object.h"
#include "kit/spec/g5r_spec_registry.h"
#include "kit/v5_reader/g5r_entity_translation.h"
#include "tests/kit/fdt/fdt_fixture.h"
#include "tests/support/cgm_body_writer.h"
#include "tests/support/cgm_stream_writer.h"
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

// A part of the cube's faces and a face on a cylinder, whose Corresp
// naming data names them: "Top" one face, "Dup" two, "Round" the cylinder.
class ConnectorGeometry : public testing::Test {
protected:
    static constexpr std::int32_t kFeature = 10;
    static constexpr std::int32_t kTop = rivu_test::CgmCubeKeys::face;
    static constexpr std::int32_t kCylinder = 203;
    static constexpr std::int32_t kRound = 260;

    void SetUp() override
    {
        g5r_cgm_state().reset();
        std::vector<rivu_test::CgmRecord> records = rivu_test::CgmCubeRecords(1.0);
        const double origin[3] = {1, 2, 3}, x[3] = {1, 0, 0}, y[3] = {0, 1, 0};
        records.push_back(
            {201, kCylinder, {}, rivu_test::CgmCylinderData(origin, x, y, 2, 0, 1, 0, 1, 1)});
        records.push_back({512, kRound, {kCylinder}, {}});
        stream = rivu_test::ReadCgmObjects(records);
        ASSERT_TRUE(stream.reader);
        g5r_cgm_set_current_reader(stream.reader.get());
        g5r_cgm_spec_table_install();

        g5r_spec_link_state().reset();
        g5r_spec_link_state().corresp = std::make_unique<g5r_CorrespReader>();
        corresp = g5r_spec_link_state().corresp.get();
        Mfbrp_BlockPart1& feature = corresp->part1Blocks[1];
        feature.id = 1;
        feature.specId = kFeature;
        feature.children = {10, 11, 12, 13};
        Name(10, u"Top", kTop);
        Name(11, u"Dup", kTop + 1);
        Name(12, u"Dup", kTop + 2);
        Name(13, u"Round", kRound);
        corresp->LinkParents();
    }
    void TearDown() override
    {
        g5r_spec_link_state().reset();
        g5r_cgm_state().reset();
        g5r_reference_record_services() = {};
    }
    void Name(std::int32_t key, const std::u16string& name, std::int32_t cell)
    {
        Mfbrp_BlockPart2& record = corresp->part2Blocks[key];
        record.id = key;
        record.parent = 1;
        record.text1 = name;
        record.geometryIds = {cell};
    }
    Kit_SmartPtr<Kit_Connector> Resolved(const char* name, int type = 0)
    {
        Kit_SmartPtr<Kit_Connector> connector = Named(name, type);
        connector->SetShapeId(3);
        connector->SetGeoSynchro(4);
        g5r_ConnectorTab list;
        list.push_back(connector);
        EXPECT_EQ(g5r_resolve_reference_geometry(list), 0);
        return connector;
    }

    rivu_test::CgmTestStream stream;
    g5r_CorrespReader* corresp = nullptr;
};

std::vector<int> Values(const Kit_tab<int>& tab) { return std::vector<int>(tab.begin(), tab.end()); }

struct GeometryCase {
    const char* name;
    std::vector<int> ids;
    int type;
    std::vector<int> runningKinds;  // the kit running: one per entity
    std::vector<int> recordKinds;   // not running: one per record
};

// Faces as bodies, one per cell; an axis or a point from the first cell's
// surface; a name that resolves to nothing keeps the connector as it was.
const GeometryCase kGeometryCases[] = {
    {"10 Face1.S.0.(E,A,Top).", {111}, 4, {4001}, {222}},
    {"10 F.S.0.(E,A,Dup).", {112, 113}, 4, {4001, 4001}, {222, 222}},
    {"10 RSurA12.S.0.(E,A,Round).", {260}, 7, {4001}, {100}},
    {"10 X3.S.0.(E,A,Round).", {260}, 8, {4001}, {37}},
    // A plane has no axis: the item is there, empty, with kind 0.
    {"10 RSurA12.S.0.(E,A,Top).", {111}, 7, {0}, {0}},
    {"10 Face1.S.0.(E,A,Nope).", {}, 4, {}, {}},
};

TEST_F(ConnectorGeometry, BodiesWhileTheKitRuns)
{
    fdt_test::Session session;
    ASSERT_TRUE(session.Start());
    for (const GeometryCase& c : kGeometryCases) {
        SCOPED_TRACE(c.name);
        const Kit_SmartPtr<Kit_Connector> connector = Resolved(c.name);
        EXPECT_EQ(Values(connector->GetElementIds()), c.ids);
        EXPECT_EQ(connector->GetConnectorType(), c.type);
        EXPECT_EQ(Values(connector->GetGeometryKinds()), c.runningKinds);
        const Kit_tab<Kit_SmartPtr<Kit_Entity>> entities = connector->GetGeometryEntities();
        ASSERT_EQ(entities.size(), c.runningKinds.size());
        for (std::size_t i = 0; i < entities.size(); ++i)
            EXPECT_EQ(static_cast<bool>(entities[i]), c.runningKinds[i] != 0) << i;
        EXPECT_EQ(connector->GetGeometryRecords().size(), 0u);
        // Resolved connectors lose their name and shape; the others keep them.
        const bool resolved = !c.ids.empty();
        EXPECT_EQ(connector->GetElementName().Utf8(), resolved ? "" : c.name);
        EXPECT_EQ(connector->GetShapeId(), resolved ? -1 : 3);
        EXPECT_EQ(connector->GetGeoSynchro(), resolved ? -1 : 4);
    }
    // A body is named by its cell.
    const Kit_SmartPtr<Kit_Connector> face = Resolved("10 Face1.S.0.(E,A,Top).");
    ASSERT_EQ(face->GetGeometryEntities().size(), 1u);
    ASSERT_TRUE(face->GetGeometryEntities()[0]->info());
    EXPECT_EQ(face->GetGeometryEntities()[0]->info()->GetId(), kTop);
}

TEST_F(ConnectorGeometry, RecordsWhenTheKitIsNotRunning)
{
    // Nothing to convert with: the ids come, no records.
    const Kit_SmartPtr<Kit_Connector> bare = Resolved("10 Face1.S.0.(E,A,Top).");
    EXPECT_EQ(Values(bare->GetElementIds()), std::vector<int>{kTop});
    EXPECT_EQ(bare->GetGeometryKinds().size(), 0u);

    g5r_reference_record_services() = {g5r_translate_entity, g5r_cgm_convert_reference_entity};
    for (const GeometryCase& c : kGeometryCases) {
        SCOPED_TRACE(c.name);
        const Kit_SmartPtr<Kit_Connector> connector = Resolved(c.name);
        EXPECT_EQ(Values(connector->GetElementIds()), c.ids);
        EXPECT_EQ(Values(connector->GetGeometryKinds()), c.recordKinds);
        const Kit_tab<std::shared_ptr<void>> records = connector->GetGeometryRecords();
        ASSERT_EQ(records.size(), c.recordKinds.size());
        for (std::size_t i = 0; i < records.size(); ++i)
            EXPECT_EQ(static_cast<bool>(records[i]), c.recordKinds[i] != 0) << i;
        EXPECT_EQ(connector->GetGeometryEntities().size(), 0u);
    }
}

// Under the option that names cells by their Corresp numbers the ids are
// those numbers, where there are any; the geometry is still the cells'.
TEST_F(ConnectorGeometry, CorrespNumbersStandForTheCellsThatHaveOne)
{
    fdt_test::Session session;
    ASSERT_TRUE(session.Start());
    Kit_ReadOptions* options = *Kit_ReadOptions::Current();
    ASSERT_NE(options, nullptr);
    options->correspIdentifier = 1;
    const Kit_SmartPtr<Kit_Connector> none = Resolved("10 F.S.0.(E,A,Dup).");
    EXPECT_EQ(Values(none->GetElementIds()), (std::vector<int>{112, 113}));

    corresp->cellNumbers[113] = 7003;
    const Kit_SmartPtr<Kit_Connector> one = Resolved("10 F.S.0.(E,A,Dup).");
    EXPECT_EQ(Values(one->GetElementIds()), std::vector<int>{7003});
    EXPECT_EQ(one->GetGeometryEntities().size(), 2u) << "converted from both cells";
}

}  // namespace
