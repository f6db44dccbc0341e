// Node connectors made with V5 identifiers: which identifiers each maker
// writes, the keys left with the reader, the parameter's metadata, a
// reading context without a document, the geometry a resolved connector
// keeps; and the small texts of pointings.
#include "kit/product/g5r_node_connector_ids.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "kit/base/kit_info.h"
#include "kit/base/kit_val.h"
#include "kit/cgm/g5r_cgm_reader.h"
#include "kit/cgm/g5r_cgm_state.h"
#include "kit/curves/kit_curve.h"
#include "kit/curves/kit_point.h"
#include "kit/model/kit_api.h"
#include "kit/model/kit_body.h"
#include "kit/model/kit_component.h"
#include "kit/model/kit_main_doc.h"
#include "kit/model/kit_metadata.h"
#include "kit/model/kit_node_connector.h"
#include "kit/model/kit_reading_context.h"
#include "kit/model/kit_shell.h"
#include "kit/spec/g5r_corresp_reader.h"
#include "kit/spec/g5r_spec_link_state.h"
#include "kit/spec/g5r_spec_registry.h"
#include "kit/v5/g5r_v5_state.h"
#include "tests/support/cgm_body_writer.h"
#include "tests/support/reading_document.h"
#include "tests/support/spec_objects_builder.h"

namespace {

// The key sink is a plain function pointer and cannot carry a test object, so the keys it receives
// are collected in this static list, which SetUp() empties.
std::vector<std::pair<int, int>>& Keys()
{
    static std::vector<std::pair<int, int>> keys;
    return keys;
}

// The file number arrives in 16 bits: a file id of 0x10005 is recorded as 5.
int KeepKey(std::int16_t file, std::int32_t specId)
{
    Keys().emplace_back(file, specId);
    return 0;
}

// Gives each test a started reading document with one part, and a sink that records the keys the
// makers hand over instead of writing identifiers.
class NodeConnectorIdsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(reading.Started());
        Keys().clear();
        g5r_set_entity_key_sink(KeepKey);
    }
    // The sink outlives the fixture, so it is taken out again; otherwise other tests of the
    // process would go on filling Keys().
    void TearDown() override { g5r_set_entity_key_sink(nullptr); }
    // Answers false both when the connector has no information at all and when the key is missing.
    // The value is meaningful only after true.
    static bool Has(const Kit_NodeConnector& connector, const char* key, Kit_Val& value)
    {
        return connector.info() &&
               connector.info()->GetValue(Kit_string(key), value) == kitNoError;
    }

    // Declared before the two references below, which are bound to its members while the fixture
    // is constructed.
    rivu_test::ReadingDocument reading;
    Kit_SmartPtr<Kit_MainDoc>& document = reading.document;
    Kit_SmartPtr<Kit_Component>& part = reading.part;
};

TEST_F(NodeConnectorIdsTest, IdentifiersWrittenByIds)
{
    // A default-made identifier is the null one, which the maker is expected to leave out even
    // when the flag asks for a block.
    const Kit_UUID block(1, 2, 3, 4), none;
    struct Case {
        const char* what;
        std::int32_t specId, fileId;
        const Kit_UUID* uuid;
        int flag;
        bool specWritten, fileWritten, uuidWritten;
        std::vector<std::pair<int, int>> keys;
    };
    // The two ids are written whenever they are not 0, whatever the flag. The flag decides about
    // the rest: with 1 a block that is given and not null is written, with 0 the block is ignored
    // and the pair (file, spec id) goes to the sink, even as (0, 0).
    const Case cases[] = {
        {"both ids and the block", 12, 5, &block, 1, true, true, true, {}},
        {"zero ids write neither", 0, 0, &block, 1, false, false, true, {}},
        {"a null block is not written", 12, 5, &none, 1, true, true, false, {}},
        {"no block given", 12, 5, nullptr, 1, true, true, false, {}},
        {"without the flag the key is kept", 12, 0x10005, &block, 0, true, true, false, {{5, 12}}},
        {"also for zero ids", 0, 0, nullptr, 0, false, false, false, {{0, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The sink appends, so keys of the case before would otherwise be counted here.
        Keys().clear();
        Kit_SmartPtr<Kit_NodeConnector> connector;
        ASSERT_EQ(g5r_set_v5_block_ids(connector, part, Kit_string("Pad.1"), c.specId, c.fileId,
                                       c.uuid, c.flag, 3),
                  0);
        ASSERT_TRUE(connector);
        EXPECT_EQ(connector->GetConnectorType(), 1);
        EXPECT_EQ(connector->GetTag(), 3);
        EXPECT_EQ(connector->GetNodeId(), part->GetId());
        EXPECT_EQ(connector->GetName().Utf8(), "Pad.1");
        Kit_Val value;
        Kit_StatusValue status = 0;
        EXPECT_EQ(Has(*connector, "V5_SpecID", value), c.specWritten);
        if (c.specWritten) {
            EXPECT_EQ(value.GetInt(status), c.specId);
        }
        EXPECT_EQ(Has(*connector, "V5_LogicalFileID", value), c.fileWritten);
        EXPECT_EQ(Has(*connector, "V5_BlockUUID", value), c.uuidWritten);
        if (c.uuidWritten) {
            EXPECT_EQ(value.GetUuid(status), block);
        }
        EXPECT_EQ(Keys(), c.keys);
    }
    // Each of the six cases added one connector to the document, including the one that wrote no
    // ids. A new row in the table changes this number.
    EXPECT_EQ(document->GetNumNodeConnectors(), 6);
}

TEST_F(NodeConnectorIdsTest, ByKeyAndByParameter)
{
    const Kit_UUID block(1, 2, 3, 4);
    Kit_SmartPtr<Kit_NodeConnector> connector;
    // Without a part the connector is still made, with node id 0. The text given becomes the path
    // to resolve later, not the name, and the type is 3 rather than 1.
    ASSERT_EQ(g5r_set_v5_block_uuid(connector, {}, Kit_string("3 Face"), &block, 1, 5), 0);
    EXPECT_EQ(connector->GetConnectorType(), 3);
    EXPECT_EQ(connector->GetPath().Utf8(), "3 Face");
    EXPECT_EQ(connector->GetNodeId(), 0);
    Kit_Val value;
    EXPECT_TRUE(Has(*connector, "V5_BlockUUID", value));
    // Without the flag no information at all.
    ASSERT_EQ(g5r_set_v5_block_uuid(connector, part, Kit_string("Face"), &block, 0, 5), 0);
    EXPECT_FALSE(connector->info());
    // Unlike g5r_set_v5_block_ids(), this maker hands no key to the sink when the flag is 0.
    EXPECT_TRUE(Keys().empty());

    ASSERT_EQ(g5r_create_parameter_node_connector(connector, part, Kit_string("LENGTH"),
                                                  Kit_string("Depth"), Kit_string("20mm"), 5),
              0);
    EXPECT_EQ(connector->GetConnectorType(), 2);
    EXPECT_EQ(connector->GetName().Utf8(), "Depth");
    EXPECT_TRUE(connector->info());
    // The parameter travels as an additional entity: its metadata object at index 0, with id 0 and
    // second id 4022. The three lists run in parallel, so the count is asserted before any of them
    // is indexed.
    ASSERT_EQ(connector->GetNumAdditionalEntities(), 1);
    EXPECT_EQ(connector->GetAdditionalIds()[0], 0);
    EXPECT_EQ(connector->GetAdditionalSecondIds()[0], 4022);
    const Kit_MetaData* parameter =
        Kit_MetaData::CheckedCast(connector->GetAdditionalObject(0).get());
    // The checked cast gives null for an object of another class, so this has to hold before the
    // fields are read.
    ASSERT_NE(parameter, nullptr);
    EXPECT_EQ(parameter->GetKind(), kitMetaDataParameter);
    EXPECT_EQ(parameter->GetTitle().Utf8(), "Depth");
    EXPECT_EQ(parameter->GetValue().Utf8(), "20mm");
}

TEST_F(NodeConnectorIdsTest, NoDocumentNoConnector)
{
    // The reading context stays and only its document goes, which the makers have to notice before
    // they create anything.
    kit_reading_context_get()->currentDocument.Clear();
    Kit_SmartPtr<Kit_NodeConnector> connector;
    EXPECT_EQ(g5r_set_v5_block_ids(connector, part, Kit_string(""), 1, 1, nullptr, 0, 3), -1003);
    EXPECT_EQ(g5r_set_v5_block_uuid(connector, part, Kit_string("k"), nullptr, 0, 3), -1003);
    EXPECT_EQ(g5r_set_v5_ids_with_path(connector, part, Kit_string("STRING"), Kit_string("a"),
                                       Kit_string("b"), nullptr, 0, 3),
              -1003);
    EXPECT_EQ(g5r_create_parameter_node_connector(connector, part, Kit_string("STRING"),
                                                  Kit_string("a"), Kit_string("b"), 3),
              -1003);
    EXPECT_FALSE(connector);
    // The first call has flag 0 and would normally pass on a key; failing early, it must not leave
    // one behind for a connector that was never made.
    EXPECT_TRUE(Keys().empty());
}

// What resolving a connector's path asks before it resolves: a connector,
// the part's Corresp stream, information, and the document of a path
// without a number. Nothing here names a cell (the Corresp reader is
// empty), so each call that gets through leaves no further entity.
TEST_F(NodeConnectorIdsTest, ResolutionStatuses)
{
    struct Case {
        const char* what;
        bool corresp;
        const char* path;
        bool info;
        int logicalFile;  // written when not 0; -1: as a text
        int setStatus, resolveStatus;
    };
    // The two functions differ in what they need information for. Setting ids writes into it, so a
    // connector without any fails with -1003 even on a numbered path. Resolving reads it only to
    // learn the document of a path without a number, so "10 F.S.0..." gets through without it. A
    // document stored as text counts as none: -1001.
    const Case cases[] = {
        {"no Corresp stream", false, "10 F.S.0.(E,A,Top).", true, 0, -1001, -1001},
        {"no information, numbered path", true, "10 F.S.0.(E,A,Top).", false, 0, -1003, 0},
        {"no information, bare path", true, "F.S.0.(E,A,Top).", false, 0, -1003, -1003},
        {"no document of a bare path", true, "Face", true, 0, -1001, -1001},
        {"a text for the document", true, "Face", true, -1, -1001, -1001},
        {"a bare path in its document", true, "Face", true, 10, 0, 0},
        {"a numbered path", true, "10 F.S.0.(E,A,Top).", true, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.corresp)
            g5r_spec_link_state().corresp = std::make_unique<g5r_CorrespReader>();
        else
            g5r_spec_link_state().corresp.reset();
        // Both functions are tried on each case, each on a connector of its own, because a
        // successful call clears the path and changes the type.
        for (const bool resolve : {false, true}) {
            Kit_SmartPtr<Kit_NodeConnector> connector;
            ASSERT_EQ(g5r_set_v5_block_uuid(connector, part, Kit_string(c.path), nullptr, 0, 3), 0);
            // The maker was called with flag 0 and left no information, so it is attached by hand
            // where the case asks for it. Rows that store a logical file rely on this having
            // happened.
            if (c.info) connector->GetRecord()->info = Kit_Info::create();
            if (c.logicalFile > 0)
                connector->info()->SetValue(Kit_string("V5_LogicalFileID"), Kit_Val(c.logicalFile));
            if (c.logicalFile < 0)
                connector->info()->SetValue(Kit_string("V5_LogicalFileID"), Kit_Val(Kit_string("10")));
            // Neither id starts at 0, so the zeros expected below prove that the call wrote them,
            // also when it returned an error.
            std::int32_t specId = 7, file = 7;
            const int status = resolve ? g5r_resolve_entity_ids(connector)
                                       : g5r_set_v5_ids(connector, specId, file);
            EXPECT_EQ(status, resolve ? c.resolveStatus : c.setStatus) << (resolve ? "entities" : "ids");
            if (!resolve) {
                // Holds for success too: with an empty Corresp reader and no spec objects there is
                // no owner to report.
                EXPECT_EQ(std::make_pair(specId, file), std::make_pair(0, 0));
            }
            EXPECT_EQ(connector->GetNumAdditionalEntities(), 0);
            // Only a resolution that got through clears the path.
            EXPECT_EQ(connector->GetPath().len() == 0, resolve && status == 0);
            // A resolution that ran gives its kind even when it names
            // nothing (each path here reads as a face or a bare name).
            EXPECT_EQ(connector->GetConnectorType(), status == 0 ? 4 : 3);
        }
    }
    // A null connector is turned down with a status instead of being dereferenced.
    std::int32_t specId = 0, file = 0;
    EXPECT_EQ(g5r_set_v5_ids(Kit_SmartPtr<Kit_NodeConnector>(), specId, file), -1003);
    EXPECT_EQ(g5r_resolve_entity_ids(Kit_SmartPtr<Kit_NodeConnector>()), -1003);

    // A connector resolved already (a parameter) is left as it is.
    Kit_SmartPtr<Kit_NodeConnector> parameter;
    // This maker attaches the parameter's entity at once, so the connector already counts as
    // resolved.
    ASSERT_EQ(g5r_set_v5_ids_with_path(parameter, part, Kit_string("LENGTH"), Kit_string("Depth"),
                                       Kit_string("20mm"), nullptr, 0, 5),
              0);
    parameter->SetPath(Kit_string("10 F.S.0.(E,A,Top)."));
    EXPECT_EQ(g5r_set_v5_ids(parameter, specId, file), 0);
    EXPECT_EQ(g5r_resolve_entity_ids(parameter), 0);
    // A path set afterwards does not reopen it: both calls return 0, yet the entity count and the
    // type 2 stay, where a resolution would have given type 4.
    EXPECT_EQ(parameter->GetNumAdditionalEntities(), 1);
    EXPECT_EQ(parameter->GetConnectorType(), 2);
    // The Corresp reader is shared state and would otherwise be seen by the next test.
    g5r_spec_link_state().corresp.reset();
}

// A numbered path names a spec object of the part's main spec document:
// the feature that owns it and that document become the connector's ids.
TEST_F(NodeConnectorIdsTest, NumberedPathNamesItsOwnerAndDocument)
{
    rivu_test::SpecObjectStore store;
    g5r_SpecObject& pad = store.Add();
    g5r_SpecObject& element = store.Add();
    // This is what links the element to the pad. The path will name the element by number, and the
    // ids expected back are the pad's.
    element.ownerIds = {3, pad.objectId};
    g5r_SpecObject& orphan = store.Add();
    const std::int32_t documentId = g5r_spec_get_current_document();
    g5r_StreamSet streams;
    streams.spec = documentId;
    // Marks the store's document as the main spec document of the part, the place where the number
    // in a path is looked up.
    g5r_v5_state().streamSets = std::vector<g5r_StreamSet>{streams};
    // The pad's face named Top is cell 500.
    auto corresp = std::make_unique<g5r_CorrespReader>();
    // Two tables describe the name: block 1 stands for the feature, tied to the pad by its spec
    // id, and its child 7 holds the text "Top" and the cell. LinkParents() runs once both are
    // filled in.
    corresp->part1Blocks[1].id = 1;
    corresp->part1Blocks[1].specId = pad.objectId;
    corresp->part1Blocks[1].children = {7};
    corresp->part2Blocks[7].id = 7;
    corresp->part2Blocks[7].parent = 1;
    corresp->part2Blocks[7].text1 = u"Top";
    corresp->part2Blocks[7].geometryIds = {500};
    corresp->LinkParents();
    g5r_spec_link_state().corresp = std::move(corresp);

    char hex[16];
    // Inside the parentheses the feature is written in hexadecimal, whereas the number in front of
    // the path is decimal. An object id of 26 would read 1A here and 26 in front.
    std::snprintf(hex, sizeof hex, "%X", static_cast<unsigned>(pad.objectId));
    const std::string top = "F.S.0.(E," + std::string(hex) + ",Top).";
    struct Case {
        const char* what;
        std::int32_t number;
        bool named;
    };
    // The number 60 has to stay one that the store has not given out; adding many objects above
    // could break the last case.
    const Case cases[] = {
        {"an owned object", element.objectId, true},
        {"an object without owner", orphan.objectId, false},
        {"no such object", 60, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Kit_SmartPtr<Kit_NodeConnector> connector;
        const std::string path = std::to_string(c.number) + " " + top;
        ASSERT_EQ(g5r_set_v5_block_uuid(connector, part, Kit_string(path.c_str()), nullptr, 0, 3), 0);
        connector->GetRecord()->info = Kit_Info::create();
        // The reader current before is current again after.
        G5r_SpecReader* const before = g5r_spec_state().current;
        // With no reader current, the call has to find the document's reader itself. Null must
        // then be current again, which shows that the former state is restored rather than the new
        // one left in place.
        g5r_spec_state().current = nullptr;
        std::int32_t specId = -1, file = -1;
        EXPECT_EQ(g5r_set_v5_ids(connector, specId, file), 0);
        EXPECT_EQ(g5r_spec_state().current, nullptr);
        // Puts back the store's reader for the cases that follow.
        g5r_spec_state().current = before;
        Kit_Val value;
        Kit_StatusValue status = 0;
        if (c.named) {
            EXPECT_EQ(specId, pad.objectId);
            // Only the low 16 bits of the document id are kept as the logical file, both in the
            // result and in the information.
            EXPECT_EQ(file, documentId & 0xFFFF);
            ASSERT_TRUE(Has(*connector, "V5_SpecID", value));
            EXPECT_EQ(value.GetInt(status), pad.objectId);
            ASSERT_TRUE(Has(*connector, "V5_LogicalFileID", value));
            EXPECT_EQ(value.GetInt(status), documentId & 0xFFFF);
        } else {
            // The starting values of -1 are overwritten with 0, but zeros are not stored in the
            // information, so a missing key means that no owner is known.
            EXPECT_EQ(std::make_pair(specId, file), std::make_pair(0, 0));
            EXPECT_FALSE(Has(*connector, "V5_SpecID", value));
        }
        // The path is resolved either way.
        ASSERT_EQ(connector->GetNumAdditionalEntities(), 1);
        // The cell comes from the name inside the parentheses, not from the number in front, so
        // even a number that names no object leaves the resolution intact. g5r_set_v5_ids() does
        // this by itself; g5r_resolve_entity_ids() is not called here.
        EXPECT_EQ(connector->GetAdditionalIds()[0], 500);
        EXPECT_EQ(connector->GetConnectorType(), 4);
    }
    g5r_spec_link_state().corresp.reset();
    // The stream sets name a document of this test's store, so they must not stay behind in the
    // shared state.
    g5r_v5_state().streamSets.reset();
}

// The one wireframe entity of a reference body, null when it holds another
// shape.
Kit_SmartPtr<Kit_Entity> OnlyWire(const Kit_Body& body)
{
    Kit_SmartPtr<Kit_Shell> shell;
    Kit_tab<Kit_SmartPtr<Kit_Entity>> found;
    // The order of the conditions matters: the shell is used only once GetShell() has succeeded
    // and filled it in, and the size is read only after the curves were fetched.
    if (const_cast<Kit_Body&>(body).GetShell(0, shell) != kitNoError || !shell ||
        shell->GetFaceOuterLoopCurves(0, found) != kitNoError || found.size() != 1)
        return {};
    return found[0];
}

// The geometry of what a path names: a connector of an axis (cell token
// "A...", type 7) or of a cell's point ("X...", type 8) takes the first
// cell's axis line or point, one entity however many cells the path names;
// any other connector one body per cell that converts.
TEST_F(NodeConnectorIdsTest, ResolvedCellsBecomeTheirGeometry)
{
    // A cylinder about (1, 2, z) and a plane, each under a face, beside the
    // unit cube (body 124).
    constexpr std::int32_t kCylinderFace = 260, kPlaneFace = 270, kCube = 124, kUnknown = 999;
    const double origin[3] = {1, 2, 3}, x[3] = {1, 0, 0}, y[3] = {0, 1, 0};
    std::vector<rivu_test::CgmRecord> records = rivu_test::CgmCubeRecords(1.0);
    records.push_back({200, 200, {}, rivu_test::CgmPlaneData(origin, x, y)});
    records.push_back({201, 203, {}, rivu_test::CgmCylinderData(origin, x, y, 2, 0, 1, 0, 1, 1)});
    // A face refers to its surface by the second number of that surface's record: 260 to 203, the
    // cylinder, and 270 to 200, the plane.
    records.push_back({512, kCylinderFace, {203}, {}});
    records.push_back({512, kPlaneFace, {200}, {}});
    g5r_cgm_state().reset();
    rivu_test::CgmTestStream stream = rivu_test::ReadCgmObjects(records);
    ASSERT_TRUE(stream.reader);
    // The current reader is passed as a bare pointer while the stream keeps ownership, so the
    // stream has to live until the last resolution.
    g5r_cgm_set_current_reader(stream.reader.get());

    // Feature 1 names three elements "Side" (the cylinder's face first),
    // one "Flat" and two "Solid".
    auto corresp = std::make_unique<g5r_CorrespReader>();
    corresp->part1Blocks[1].id = 1;
    corresp->part1Blocks[1].specId = 1;
    corresp->part1Blocks[1].children = {7, 8, 9, 10, 11, 12};
    const std::pair<const char16_t*, std::int32_t> named[] = {
        {u"Side", kCylinderFace}, {u"Side", kPlaneFace}, {u"Side", kCube},
        {u"Flat", kPlaneFace},    {u"Solid", kCube},     {u"Solid", kUnknown}};
    // Keys 7 to 12 take the entries of named[] in order: key 7 gets the first, Side with face 260,
    // and key 10 the fourth, Flat with face 270. The children listed above must cover the same
    // range.
    for (std::int32_t key = 7; key <= 12; ++key) {
        Mfbrp_BlockPart2& block = corresp->part2Blocks[key];
        block.id = key;
        block.parent = 1;
        block.text1 = named[key - 7].first;
        block.geometryIds = {named[key - 7].second};
    }
    corresp->LinkParents();
    g5r_spec_link_state().corresp = std::move(corresp);

    // None covers both a connector without any body and a body that holds something other than a
    // single wire.
    enum class Wire { None, Line, Point };
    struct Case {
        const char* path;
        std::int32_t type;  // after the resolution
        std::vector<std::int32_t> ids, kinds;
        Wire wire;  // what the first body holds
    };
    // Side names the cells 260, 270 and 124, yet the axis and point connectors keep only 260,
    // whose cylinder supplies both the line and the point. Solid names 124 and 999 and keeps the
    // one that converts. The type is set even when no entity results.
    const Case cases[] = {
        {"10 A1.S.0.(E,1,Side).", 7, {kCylinderFace}, {4001}, Wire::Line},
        {"10 X1.S.0.(E,1,Side).", 8, {kCylinderFace}, {4001}, Wire::Point},
        // A plane has no axis: nothing to keep.
        {"10 A1.S.0.(E,1,Flat).", 7, {}, {}, Wire::None},
        // A face reference: one body per cell that converts.
        {"10 F1.S.0.(E,1,Solid).", 4, {kCube}, {4001}, Wire::None},
        {"10 F1.S.0.(E,1,None).", 4, {}, {}, Wire::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        Kit_SmartPtr<Kit_NodeConnector> connector;
        ASSERT_EQ(g5r_set_v5_block_uuid(connector, part, Kit_string(c.path), nullptr, 0, 3), 0);
        EXPECT_EQ(g5r_resolve_entity_ids(connector), 0);
        EXPECT_EQ(connector->GetConnectorType(), c.type);
        EXPECT_EQ(connector->GetPath().len(), 0) << "the path goes in every case";
        // Asserted because the loop below indexes the connector's lists with the expected count.
        ASSERT_EQ(connector->GetNumAdditionalEntities(), static_cast<int>(c.ids.size()));
        for (std::size_t i = 0; i < c.ids.size(); ++i) {
            EXPECT_EQ(connector->GetAdditionalIds()[i], c.ids[i]);
            EXPECT_EQ(connector->GetAdditionalSecondIds()[i], c.kinds[i]);
            const Kit_SmartPtr<Kit_Body> body = Kit_SmartPtr<Kit_Body>::CheckedCast(
                connector->GetAdditionalObject(static_cast<int>(i)));
            ASSERT_TRUE(body);
            // The body carries the id of the cell it was made from, so it can be traced back
            // without the connector.
            EXPECT_EQ(body->info()->GetId(), c.ids[i]);
            const Kit_SmartPtr<Kit_Entity> wire = OnlyWire(*body);
            // Both casts are checked in every case: a line must not pass as a point, and a cube's
            // body must give neither.
            EXPECT_EQ(Kit_SmartPtr<Kit_Curve>::CheckedCast(wire).get() != nullptr,
                      c.wire == Wire::Line);
            EXPECT_EQ(Kit_SmartPtr<Kit_Point>::CheckedCast(wire).get() != nullptr,
                      c.wire == Wire::Point);
        }
        // Resolved once: a second call keeps what the first found.
        g5r_resolve_entity_ids(connector);
        // Appending again would double the count, for example from 1 to 2 for the cube, so this
        // shows that a repeated call is harmless to the result.
        EXPECT_EQ(connector->GetNumAdditionalEntities(), static_cast<int>(c.ids.size()));
        EXPECT_EQ(connector->GetConnectorType(), c.type);
    }
    g5r_spec_link_state().corresp.reset();
    // The current reader belongs to the stream, which ends with this test, so the shared state is
    // cleared before that happens.
    g5r_cgm_state().reset();
}

TEST(PointingTextsTest, KeysAndLetterNames)
{
    // The number is put in front, with a space, only when it is positive and the text is not
    // empty. This is the form of the numbered paths resolved above.
    EXPECT_EQ(g5r_brep_make_reference_key(Kit_string("Face"), 3).Utf8(), "3 Face");
    EXPECT_EQ(g5r_brep_make_reference_key(Kit_string("Face"), 0).Utf8(), "Face");
    EXPECT_EQ(g5r_brep_make_reference_key(Kit_string("Face"), -2).Utf8(), "Face");
    EXPECT_EQ(g5r_brep_make_reference_key(Kit_string(""), 3).Utf8(), "");

    struct Letters {
        const char* text;
        std::int32_t id;
    };
    // Each letter from A to P is a value from 0 to 15 and two letters make a byte, high half
    // first. The first pair is skipped and the next four are bytes 0 to 3. In XXABACADAE the pairs
    // AB, AC, AD, AE give 1, 2, 3, 4, hence 0x04030201; PP is 255, and four of them give -1.
    const Letters letters[] = {
        {"AAKAAAAAAA", 160},        // byte 0 = 16 * 10
        {"XXABACADAE", 0x04030201}, // little-endian, the first pair unused
        {"AAPPPPPPPP", -1},
        {"AAKA", 160},              // missing bytes are 0
        {"AAKAAAAAAAPPPP", 160},    // letters after position 9 unused
        {"A", 0},
    };
    for (const Letters& l : letters)
        EXPECT_EQ(g5r_brep_parse_reference_name(Kit_string(l.text)), l.id) << l.text;
}

}  // namespace
