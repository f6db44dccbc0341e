// The registry of spec readers of the open document, the queries on the
// current reader, the document references, and the late types resolved
// through a stand-in of the feature catalogue.
#include "kit/spec/g5r_spec_registry.h"

#include <gtest/gtest.h>

#include <vector>

#include "kit/model/kit_reading_context_diagnostics.h"
#include "kit/v5/g5r_container.h"
#include "kit/v5/g5r_doc_context.h"
#include "kit/v5/g5r_v5_state.h"
#include "tests/kit/spec/spec_test_helpers.h"

namespace {

using rivu_test::SpecBytes;
using rivu_test::SpecKind;
using rivu_test::SpecStreamWriter;
using spec_test::Bytes;

class SpecRegistryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        g5r_v5_state().reset();
        g5r_spec_state().reset();
        g5r_spec_state().catalog = {};
    }
    void TearDown() override
    {
        g5r_spec_forget_kept_reader();
        g5r_spec_state().reset();
        g5r_spec_state().catalog = {};
        g5r_v5_state().reset();
    }

    // Makes a current container holding the streams; their ids in order.
    std::vector<std::int32_t> Container(std::vector<Bytes> streams, std::int32_t type = 2)
    {
        auto directory = g5r_container_new(0);
        std::vector<std::int32_t> ids;
        for (Bytes& bytes : streams) {
            g5r_ContainerStream& stream = directory->AddStream("spec", std::move(bytes));
            stream.InitForType(type, 0, *directory);
            ids.push_back(stream.id);
        }
        g5r_container_set_current(std::move(directory));
        return ids;
    }
};

Bytes Stream(SpecKind kind, int version, const std::vector<std::string>& lateTypes)
{
    SpecStreamWriter w(kind, version, true);
    w.objectCount = static_cast<std::int32_t>(lateTypes.size()) * 2;
    std::vector<Bytes> blocks;
    std::vector<Bytes> part2;
    std::vector<Bytes> part3;
    SpecBytes none = w.NewBytes();
    none.Int(0);
    for (std::size_t i = 0; i < lateTypes.size(); ++i) {
        SpecStreamWriter::Block block;
        block.id = static_cast<std::int32_t>(2 * i + 2);  // ids with gaps
        block.lateType = lateTypes[i];
        blocks.push_back(w.ObjectBlock(block));
        part2.push_back(w.ObjectLines({}, {}));
        part3.push_back(none.Data());
    }
    return w.Build(blocks, part2, part3);
}

TEST_F(SpecRegistryTest, SelectingOpensOnceAndMakesCurrent)
{
    const std::vector<std::int32_t> ids =
        Container({Stream(SpecKind::OSMX, 27, {"A", "B"}), Stream(SpecKind::SPEC, 20, {"C"})});
    EXPECT_EQ(g5r_spec_has_current_reader(), 0);
    EXPECT_EQ(g5r_spec_get_current_document(), -1);
    EXPECT_EQ(g5r_spec_get_current_version(), 0);

    ASSERT_EQ(g5r_spec_select_reader(ids[0], 0), 0) << g5r_spec_state().lastError;
    G5r_SpecReader* first = g5r_spec_current_reader();
    EXPECT_EQ(g5r_spec_get_current_document(), ids[0]);
    EXPECT_EQ(g5r_spec_get_current_version(), 27);
    EXPECT_EQ(g5r_spec_get_object_count(), 5);

    ASSERT_EQ(g5r_spec_select_reader(ids[1], 2), 0);
    EXPECT_EQ(g5r_spec_get_current_version(), 20);
    ASSERT_EQ(g5r_spec_select_reader(ids[0], 2), 0);  // another kind: the same reader
    EXPECT_EQ(g5r_spec_current_reader(), first);
    EXPECT_EQ(g5r_spec_state().registry.size(), 2u);

    // Iteration visits every object once, in ascending id order.
    std::vector<std::int32_t> visited;
    std::int32_t id = 0;
    while (g5r_spec_first_object_id(id, id) == 1) {
        g5r_SpecObject* object = nullptr;
        ASSERT_EQ(g5r_spec_get_object(object, id), 1);
        visited.push_back(object->objectId);
    }
    EXPECT_EQ(visited, (std::vector<std::int32_t>{2, 4}));
    EXPECT_EQ(id, -1);

    g5r_SpecObject* found = nullptr;
    std::int32_t index = -1;
    EXPECT_EQ(g5r_spec_find_object_by_name(found, "B", index), 1);
    EXPECT_EQ(index, 4);
    index = 5;
    EXPECT_EQ(g5r_spec_find_object_by_name(found, "B", index), 0);
    EXPECT_EQ(found, nullptr);
}

TEST_F(SpecRegistryTest, RefusedStreamsLeaveNoReaderCurrent)
{
    Bytes noMagic = Stream(SpecKind::OSMX, 25, {"A"});
    noMagic[1] = 'Q';
    Bytes badPart2 = Stream(SpecKind::SPEC, 20, {"A"});
    badPart2.resize(badPart2.size() - 4);  // Part 2 runs into the end of the stream
    const std::vector<std::int32_t> ids =
        Container({noMagic, badPart2, Stream(SpecKind::OSMX, 25, {"A"})});
    struct Case {
        std::int32_t id;
        int error;
        const char* message;
    };
    const Case cases[] = {{ids[0], -2, "no spec header magic"},
                          {ids[1], -4,
                           "Spec Part 2 Read Exception: binary reader: read of 1 bytes at 0x2e "
                           "passes the end of the 46-byte window"},
                          {-4, -1, ""},
                          {ids[2] + 100, -1, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        ASSERT_EQ(g5r_spec_select_reader(ids[2], 0), 0);
        int status = 0;
        int error = 0;
        g5r_spec_open_reader(status, c.id, error);
        EXPECT_EQ(status, -1);
        EXPECT_EQ(error, c.error);
        if (c.error < -1) {
            EXPECT_EQ(g5r_spec_has_current_reader(), 0);
            EXPECT_NE(g5r_spec_state().lastError.find(c.message), std::string::npos)
                << g5r_spec_state().lastError;
        }
        EXPECT_EQ(g5r_spec_select_reader(c.id, 0), -1001);
    }
}

TEST_F(SpecRegistryTest, DataStreamsHoldNoSpec)
{
    const std::vector<std::int32_t> ids = Container({Stream(SpecKind::OSMX, 25, {"A"})}, 28);
    int status = 0;
    int error = 0;
    g5r_spec_open_reader(status, ids[0], error);
    EXPECT_EQ(error, -2);
}

TEST_F(SpecRegistryTest, StreamVersionOfTheCurrentContainer)
{
    Container({Stream(SpecKind::OSMX, 26, {"A"})}, 5);
    int version = 0;
    EXPECT_EQ(g5r_spec_stream_is_current(5, version), 1);
    EXPECT_EQ(version, 26);
    EXPECT_EQ(g5r_spec_stream_is_current(2, version), 0);  // no such stream
    EXPECT_EQ(version, -1);
    EXPECT_EQ(g5r_spec_stream_is_current(7, version), 0);
}

TEST_F(SpecRegistryTest, DocumentReferences)
{
    g5r_spec_state().catalog.indexFromName = [](const std::string& name) {
        return name == "MechMod.feat" ? 3 : -1;
    };
    g5r_docref_set(4, "MechMod.feat", Kit_UUID(1, 2, 3, 4));
    g5r_docref_set(9, "Other.CATPart", Kit_UUID(5, 6, 7, 8));
    EXPECT_EQ(g5r_docref_catalog_slot(4), 3);
    EXPECT_EQ(g5r_docref_catalog_slot(9), -1);
    EXPECT_EQ(g5r_docref_find_id_by_name("Other.CATPart"), 9);
    EXPECT_EQ(g5r_docref_find_id_by_name(""), -1);
    EXPECT_EQ(g5r_docref_find_by_uuid(Kit_UUID(1, 2, 3, 4)), 4);
    EXPECT_EQ(g5r_docref_find_by_uuid(Kit_UUID(9, 9, 9, 9)), -1);
    Kit_UUID uuid(1, 1, 1, 1);
    // Looking up unknown numbers answers empty and enters nothing.
    EXPECT_EQ(g5r_docref_get_name(6, uuid), "");
    EXPECT_TRUE(uuid.IsNull());
    EXPECT_EQ(g5r_docref_catalog_slot(7), -1);
    EXPECT_EQ(g5r_docref_collect_ids(), (std::vector<std::int32_t>{4, 9}));
    EXPECT_EQ(g5r_spec_type_name(4), "MechMod.feat");
}

TEST_F(SpecRegistryTest, LateTypesResolveThroughTheCatalogue)
{
    g5r_SpecCatalogServices& catalog = g5r_spec_state().catalog;
    catalog.indexFromName = [](const std::string& name) { return name == "MechMod.feat" ? 3 : -1; };
    catalog.typeNames = [](int slot, int type, const char*& name, const char*& super) {
        name = nullptr;
        super = nullptr;
        if (slot != 3 || type != 17) {
            return -1;
        }
        name = "Pad";
        super = "MechanicalFeature";
        return 0;
    };
    g5r_docref_set(4, "MechMod.feat", Kit_UUID(1, 2, 3, 4));

    SpecStreamWriter w(SpecKind::OSMX, 25, true);
    w.objectCount = 4;
    SpecStreamWriter::Block typed;  // late type: catalogue 4, type 17
    typed.id = 1;
    typed.lateTypeRecord = std::make_pair(4, 17);
    SpecStreamWriter::Block untyped;  // gets a late type in Part 2 only
    untyped.id = 2;
    SpecStreamWriter::Block sharing;  // the late type of object 2: resolved after the body
    sharing.id = 3;
    sharing.lateTypeObject = 2;
    SpecStreamWriter::Block manager;
    manager.id = 4;
    manager.lateType = "catalogManager";
    SpecBytes late = w.NewBytes();
    w.LateTypeRecord(late, 4, 17);
    SpecBytes none = w.NewBytes();
    none.Int(0);
    const spec_test::Opened opened =
        spec_test::Open(w.Build({w.ObjectBlock(typed), w.ObjectBlock(untyped),
                                 w.ObjectBlock(sharing), w.ObjectBlock(manager)},
                                {w.ObjectLines({}, {}), w.ObjectLines({}, {}, late.Data()),
                                 w.ObjectLines({}, {}), w.ObjectLines({}, {})},
                                {none.Data(), none.Data(), none.Data(), none.Data()}));
    ASSERT_EQ(opened.error, 0) << opened.message;
    const G5r_SpecReader& r = *opened.reader;
    for (const std::int32_t id : {1, 2, 3}) {
        SCOPED_TRACE(id);
        const g5r_SpecObject* object = r.GetObject(id);
        ASSERT_NE(object->lateType, nullptr);
        EXPECT_EQ(object->lateType->catalogue, 4);
        EXPECT_EQ(object->lateType->type, 17);
        EXPECT_STREQ(object->typeName, "Pad");
        EXPECT_STREQ(object->supertypeName, "MechanicalFeature");
    }
    EXPECT_EQ(r.GetObject(4)->kind, 254);
    EXPECT_STREQ(r.GetObject(4)->typeName, "CATCatalogManager");
    EXPECT_STREQ(r.GetObject(4)->supertypeName, "");
}

// The numbers a search for names asks: the catalogue's list below the limit
// when it gives one, else every number.
TEST_F(SpecRegistryTest, NamedTypesFromTheCatalogueOrEveryNumber)
{
    EXPECT_EQ(g5r_spec_catalog_named_types(3, 4), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_TRUE(g5r_spec_catalog_named_types(3, 0).empty());
    g5r_spec_state().catalog.namedTypes = [](int slot) {
        return slot == 3 ? std::vector<int>{-2, 5, 17, 4096, 9000} : std::vector<int>{};
    };
    EXPECT_EQ(g5r_spec_catalog_named_types(3, 4096), (std::vector<int>{5, 17}));
    EXPECT_TRUE(g5r_spec_catalog_named_types(2, 4096).empty());
}

// A catalogue with one type, 17 "Pad", in slot 3, which "MechMod.feat" names.
void InstallPadCatalogue()
{
    g5r_SpecCatalogServices& catalog = g5r_spec_state().catalog;
    catalog.indexFromName = [](const std::string& name) { return name == "MechMod.feat" ? 3 : -1; };
    catalog.typeNames = [](int slot, int type, const char*& name, const char*& super) {
        name = nullptr;
        super = nullptr;
        if (slot != 3 || type != 17) return -1;
        name = "Pad";
        super = "MechanicalFeature";
        return 0;
    };
    catalog.namedTypes = [](int slot) {
        return slot == 3 ? std::vector<int>{17} : std::vector<int>{};
    };
}

// Object 1 has a late-type record (catalogue 4, type 17), object 2 only the
// early type name "Pad", object 3 neither.
Bytes PadStream()
{
    SpecStreamWriter w(SpecKind::OSMX, 25, true);
    w.objectCount = 3;
    SpecStreamWriter::Block typed;
    typed.id = 1;
    typed.lateTypeRecord = std::make_pair(4, 17);
    SpecStreamWriter::Block named;
    named.id = 2;
    named.earlyType = "Pad";
    SpecStreamWriter::Block plain;
    plain.id = 3;
    SpecBytes none = w.NewBytes();
    none.Int(0);
    return w.Build({w.ObjectBlock(typed), w.ObjectBlock(named), w.ObjectBlock(plain)},
                   {w.ObjectLines({}, {}), w.ObjectLines({}, {}), w.ObjectLines({}, {})},
                   {none.Data(), none.Data(), none.Data()});
}

struct TypeSeen {
    std::int32_t catalogue = -1, type = -1;
    std::string name;
    bool operator==(const TypeSeen&) const = default;
};

std::vector<TypeSeen> TypesOf(const G5r_SpecReader& reader)
{
    std::vector<TypeSeen> seen;
    for (std::int32_t id = 1; id <= 3; ++id) {
        const g5r_SpecObject* object = reader.GetObject(id);
        TypeSeen one;
        if (object != nullptr && object->lateType) {
            one.catalogue = object->lateType->catalogue;
            one.type = object->lateType->type;
        }
        if (object != nullptr && object->typeName != nullptr) one.name = object->typeName;
        seen.push_back(one);
    }
    return seen;
}

// Names are given by the first catalogue, in reference order, that holds
// them; a name found again in a later catalogue neither moves nor ends the
// search for the others. Objects of one name share one record.
TEST_F(SpecRegistryTest, EarlyTypeNamesTakeTheFirstCatalogueHoldingThem)
{
    g5r_SpecCatalogServices& catalog = g5r_spec_state().catalog;
    catalog.indexFromName = [](const std::string& name) {
        return name == "A.feat" ? 3 : name == "B.feat" ? 5 : -1;
    };
    // Slot 3: 17 "Pad". Slot 5: 2 "Pad" (before the other name), 9 "Hole".
    catalog.typeNames = [](int slot, int type, const char*& name, const char*& super) {
        name = nullptr;
        super = nullptr;
        if (slot == 3 && type == 17) name = "Pad";
        if (slot == 5 && type == 2) name = "Pad";
        if (slot == 5 && type == 9) name = "Hole";
        if (name == nullptr) return -1;
        super = "MechanicalFeature";
        return 0;
    };
    catalog.namedTypes = [](int slot) {
        return slot == 3   ? std::vector<int>{17}
               : slot == 5 ? std::vector<int>{2, 9}
                           : std::vector<int>{};
    };
    g5r_docref_set(2, "Other.CATPart", Kit_UUID(9, 9, 9, 9));
    g5r_docref_set(4, "A.feat", Kit_UUID(1, 2, 3, 4));
    g5r_docref_set(6, "B.feat", Kit_UUID(5, 6, 7, 8));

    SpecStreamWriter w(SpecKind::OSMX, 25, true);
    w.objectCount = 4;
    std::vector<Bytes> blocks, lines, part3;
    SpecBytes none = w.NewBytes();
    none.Int(0);
    const char* names[] = {"Pad", "Hole", "Pad", "Hole"};
    for (std::int32_t id = 1; id <= 4; ++id) {
        SpecStreamWriter::Block block;
        block.id = id;
        block.earlyType = names[id - 1];
        blocks.push_back(w.ObjectBlock(block));
        lines.push_back(w.ObjectLines({}, {}));
        part3.push_back(none.Data());
    }
    const spec_test::Opened opened = spec_test::Open(w.Build(blocks, lines, part3));
    ASSERT_EQ(opened.error, 0) << opened.message;
    const G5r_SpecReader& r = *opened.reader;
    EXPECT_EQ(TypesOf(r), (std::vector<TypeSeen>{{4, 17, "Pad"}, {6, 9, "Hole"}, {4, 17, "Pad"}}));
    EXPECT_EQ(r.GetObject(1)->lateType, r.GetObject(3)->lateType);
    EXPECT_EQ(r.GetObject(2)->lateType, r.GetObject(4)->lateType);
}

// A document opened twice: the reader of its first open (before the
// references were loaded) is kept over the close and taken by the second
// open of the same bytes, which then types its objects as a fresh read
// with the references does.
TEST_F(SpecRegistryTest, AKeptReaderIsTakenAgainForTheSameBytes)
{
    InstallPadCatalogue();
    std::int32_t id = Container({PadStream()})[0];
    ASSERT_EQ(g5r_spec_select_reader(id, 0), 0) << g5r_spec_state().lastError;
    const G5r_SpecReader* first = g5r_spec_current_reader();
    EXPECT_EQ(TypesOf(*first)[1].name, "");  // no references: not typed by name
    g5r_spec_keep_reader(id);
    EXPECT_EQ(g5r_spec_current_reader(), nullptr);
    EXPECT_EQ(g5r_spec_state().registry.count(id), 0u);

    // The document closes (container and readers gone) and opens again.
    g5r_spec_state().reset();
    g5r_v5_state().reset();
    id = Container({PadStream()})[0];
    g5r_docref_set(4, "MechMod.feat", Kit_UUID(1, 2, 3, 4));
    ASSERT_EQ(g5r_spec_select_reader(id, 0), 0);
    ASSERT_EQ(g5r_spec_current_reader(), first);
    EXPECT_EQ(g5r_spec_current_reader()->Document(), id);
    const std::vector<TypeSeen> taken = TypesOf(*first);

    // A fresh read of the same bytes with the same references. The taken
    // reader is held meanwhile, so that the fresh one cannot reuse its
    // address.
    const std::unique_ptr<G5r_SpecReader> held = std::move(g5r_spec_state().registry[id]);
    g5r_spec_state().reset();
    g5r_v5_state().reset();
    id = Container({PadStream()})[0];
    g5r_docref_set(4, "MechMod.feat", Kit_UUID(1, 2, 3, 4));
    ASSERT_EQ(g5r_spec_select_reader(id, 0), 0);
    EXPECT_NE(g5r_spec_current_reader(), first);
    EXPECT_EQ(TypesOf(*g5r_spec_current_reader()), taken);
    EXPECT_EQ(taken[0], (TypeSeen{4, 17, "Pad"}));
    EXPECT_EQ(taken[1], (TypeSeen{4, 17, "Pad"}));
}

TEST_F(SpecRegistryTest, AKeptReaderIsNotTakenForOtherBytes)
{
    InstallPadCatalogue();
    std::int32_t id = Container({PadStream()})[0];
    ASSERT_EQ(g5r_spec_select_reader(id, 0), 0);
    const G5r_SpecReader* first = g5r_spec_current_reader();
    g5r_spec_keep_reader(id);
    g5r_spec_state().reset();
    g5r_v5_state().reset();

    const std::vector<std::int32_t> ids =
        Container({Stream(SpecKind::OSMX, 27, {"A", "B"}), PadStream()});
    ASSERT_EQ(g5r_spec_select_reader(ids[0], 0), 0);
    EXPECT_NE(g5r_spec_current_reader(), first);
    // Still kept for its own bytes, until forgotten.
    ASSERT_EQ(g5r_spec_select_reader(ids[1], 0), 0);
    EXPECT_EQ(g5r_spec_current_reader(), first);
    g5r_spec_keep_reader(ids[1]);
    g5r_spec_state().reset();
    g5r_v5_state().reset();
    id = Container({PadStream()})[0];
    g5r_spec_forget_kept_reader();
    ASSERT_EQ(g5r_spec_select_reader(id, 0), 0);
    EXPECT_NE(g5r_spec_current_reader(), nullptr);
}

// A reader whose passes already used the references is not kept: run again
// with other references they would not give a fresh read's types.
TEST_F(SpecRegistryTest, AReaderTypedThroughReferencesIsNotKept)
{
    InstallPadCatalogue();
    g5r_docref_set(4, "MechMod.feat", Kit_UUID(1, 2, 3, 4));
    const std::int32_t id = Container({PadStream()})[0];
    ASSERT_EQ(g5r_spec_select_reader(id, 0), 0);
    const G5r_SpecReader* first = g5r_spec_current_reader();
    g5r_spec_keep_reader(id);
    EXPECT_EQ(g5r_spec_current_reader(), first);
    EXPECT_EQ(g5r_spec_state().registry.count(id), 1u);
    g5r_spec_keep_reader(id + 100);  // no such reader: nothing happens
    EXPECT_EQ(g5r_spec_state().registry.count(id), 1u);
}

TEST_F(SpecRegistryTest, LateTypeCycleStaysUnresolved)
{
    // Object 3 takes the late type of object 2 (not typed yet: a record of
    // catalogue -2); Part 2 then gives object 2 the late type of object 3,
    // the same record: a cycle.
    SpecStreamWriter w(SpecKind::OSMX, 25, true);
    w.objectCount = 3;
    SpecStreamWriter::Block two;
    two.id = 2;
    SpecStreamWriter::Block three;
    three.id = 3;
    three.lateTypeObject = 2;
    SpecBytes byObject = w.NewBytes();
    byObject.Int(3);
    SpecBytes none = w.NewBytes();
    none.Int(0);
    const spec_test::Opened opened =
        spec_test::Open(w.Build({w.ObjectBlock(two), w.ObjectBlock(three)},
                                {w.ObjectLines({}, {}, byObject.Data()), w.ObjectLines({}, {})},
                                {none.Data(), none.Data()}));
    ASSERT_EQ(opened.error, 0) << opened.message;
    const g5r_SpecObject* object = opened.reader->GetObject(2);
    ASSERT_NE(object->lateType, nullptr);
    EXPECT_EQ(object->lateType->catalogue, -2);
    EXPECT_EQ(object->typeName, nullptr);
}

// Blocks and records that do not read, or that read short of their
// sections, lose data of their objects: the import hears of it once per
// kind, as an error; an intact stream says nothing.
TEST_F(SpecRegistryTest, RecordsThatDoNotReadReachTheImportsReports)
{
    SpecStreamWriter w(SpecKind::OSMX, 27, true);
    w.objectCount = 2;
    SpecBytes hugeList = w.NewBytes();
    hugeList.Int(5000).Byte(0);
    SpecStreamWriter::Block bad;
    bad.id = 1;
    bad.attributes = {w.Attribute("Broken", 1, 0x20, 7, hugeList.Data())};
    SpecStreamWriter::Block good;
    good.id = 2;
    SpecBytes none = w.NewBytes();
    none.Int(0);
    const Bytes damaged =
        w.Build({w.ObjectBlock(bad), w.ObjectBlock(good)},
                {w.ObjectLines({}, {}), w.ObjectLines({}, {})}, {none.Data(), none.Data()});
    // A data block whose first attribute's list count is no integer: left
    // out, its second attribute read.
    Bytes first = w.DataAttribute("A", "BasicEasy");
    first.at(2) = 0x10;
    const Bytes leftOut = w.Build(
        {w.DataBlock("D", "T", 1, {first, w.DataAttribute("B", "Set")}), w.ObjectBlock(good)},
        {w.DataObjectRecord(), w.ObjectLines({}, {})}, {none.Data(), none.Data()});
    // A byte the record does not read before its section ends: what it
    // read was not the record its section holds.
    Bytes padded = w.ObjectLines({}, {});
    padded.push_back(0x11);
    bad.attributes.clear();
    const Bytes recordShort = w.Build({w.ObjectBlock(bad), w.ObjectBlock(good)},
                                      {w.ObjectLines({}, {}), padded}, {none.Data(), none.Data()});
    struct Case {
        const char* what;
        Bytes stream;
        Kit_Severity severity;
        const char* start;  // of the one report, none when empty
    };
    const Case cases[] = {
        {"a block", damaged, Kit_Severity::Error, "1 object block does not read: "},
        {"a data attribute", leftOut, Kit_Severity::Warning, "1 data attribute does not read: "},
        {"a record short of its section", recordShort, Kit_Severity::Error,
         "1 attribute record ends before its section end: "},
        {"intact", Stream(SpecKind::OSMX, 27, {"A"}), Kit_Severity::Error, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Kit_Diagnostics& reports = kit_reading_diagnostics();
        reports.Clear();
        const std::vector<std::int32_t> ids = Container({c.stream});
        ASSERT_EQ(g5r_spec_select_reader(ids[0], 0), 0) << g5r_spec_state().lastError;
        std::vector<const Kit_Diagnostic*> spec;
        for (const Kit_Diagnostic& report : reports.Kept())
            if (report.stream == "spec stream") spec.push_back(&report);
        ASSERT_EQ(spec.size(), std::string(c.start).empty() ? 0u : 1u);
        if (!spec.empty()) {
            EXPECT_EQ(spec[0]->severity, c.severity);
            EXPECT_EQ(spec[0]->message.rfind(c.start, 0), 0u) << spec[0]->message;
        }
        reports.Clear();
        g5r_spec_state().reset();
    }
}

// A spec stream that is there and does not read is said once, with its
// container's name, however many readers ask for it; one that holds no
// spec data is left to its readers, and the part's own spec stream to its
// conversion (which says it as the lost feature tree).
TEST_F(SpecRegistryTest, AStreamThatDoesNotReadIsReportedOnce)
{
    Bytes badPart2 = Stream(SpecKind::SPEC, 20, {"A"});
    badPart2.resize(badPart2.size() - 4);
    Bytes noMagic = Stream(SpecKind::OSMX, 25, {"A"});
    noMagic[1] = 'Q';
    struct Case {
        const char* name;
        Bytes bytes;
        std::int32_t type;
        bool reported;
    };
    const Case cases[] = {
        {"a drawing container whose Part 2 is cut", badPart2, 9, true},
        {"a container with no spec data", noMagic, 9, false},
        {"the part's own spec stream", badPart2, 5, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g5r_spec_state().reset();
        g5r_v5_state().reset();
        kit_reading_diagnostics().Clear();
        const std::vector<std::int32_t> ids = Container({c.bytes}, c.type);
        g5r_doc_context_create();
        g5r_doc_build_stream_sets(2);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(g5r_spec_select_reader(ids[0], 0), -1001);
        const auto& kept = kit_reading_diagnostics().Kept();
        ASSERT_EQ(kept.size(), c.reported ? 1u : 0u);
        if (!c.reported) continue;
        EXPECT_EQ(kept[0].severity, Kit_Severity::Error);
        EXPECT_EQ(kept[0].record, ids[0]);
        EXPECT_EQ(kept[0].message.rfind("the spec stream of spec (BLOCK_DRW_CONT) does not read "
                                        "(-4): Spec Part 2 Read Exception: ",
                                        0),
                  0u)
            << kept[0].message;
    }
    kit_reading_diagnostics().Clear();
}

}  // namespace
