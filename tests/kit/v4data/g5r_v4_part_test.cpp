/*
 * Checks how the index streams of a V5 container's V4 data give its streams their types and build
 * one part for the process. The tests describe a document as a V5DocumentSpec or as a list of
 * entries, write it to bytes, open those bytes from memory and then look at the stream directory,
 * the part and the diagnostics. Damage is done to entry payloads after V5DocumentEntries and
 * before WriteV5Container, so the container is laid out around the damaged bytes. The part, the
 * current container and the reading context outlive a single open, so the tests that loop over
 * documents reset or free them between rounds.
 */
#include "kit/v4data/g5r_v4_part.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <optional>

#include "kit/base/kit_status.h"
#include "kit/model/kit_reading_context.h"
#include "kit/v5/g5r_container.h"
#include "kit/v5/g5r_doc_context.h"
#include "kit/v5/g5r_stream_types.h"
#include "kit/v5/g5r_v5_state.h"
#include "tests/support/v5_document_writer.h"

namespace {

using namespace rivu_test;

class V4PartTest : public ::testing::Test {
protected:
    // The state is cleared before a test as well as after it, so a test does not depend on what
    // ran earlier in the same process. The document context is created last, on top of the cleared
    // state.
    void SetUp() override
    {
        g5r_v5_state().reset();
        kit_reading_context_delete();
        g5r_doc_context_create();
    }
    void TearDown() override
    {
        g5r_v5_state().reset();
        kit_reading_context_delete();
    }

    // Returns the status of the open, 0 on success, so callers can also use it for documents that
    // must be refused. The opened container becomes the current one, which is where Named looks.
    static int Open(const V5DocumentSpec& spec)
    {
        return g5r_container_open_memory(WriteV5Document(spec), g5r_kOpenFile);
    }

    // Searches the current container from the start and returns the first stream of that name, or
    // null. Most callers dereference the result directly, so they may only ask for names their
    // document is known to hold.
    static const g5r_ContainerStream* Named(const std::string& name)
    {
        const g5r_Container* directory = g5r_container_get_current();
        for (int i = 0; i < directory->Count(); ++i) {
            if (directory->At(i)->name == name) {
                return directory->At(i);
            }
        }
        return nullptr;
    }

    // Gives a reference into the entries, so a write through it changes what WriteV5Container lays
    // out later. The name must exist, because the search result is dereferenced without a
    // comparison with end().
    static std::vector<std::uint8_t>& StreamOf(std::vector<V5TestEntry>& entries, const char* name)
    {
        return std::find_if(entries.begin(), entries.end(),
                            [name](const V5TestEntry& e) { return e.name == name; })
            ->payload;
    }

    // Only the last word varies, as in the container names of the typical part: Uuid(0xc1f)
    // belongs to the stream Cont_123456_12c_5eb81c33_c1f.
    static std::array<std::uint8_t, 16> Uuid(std::uint32_t last)
    {
        return TestUuid(0x123456, 0x12c, 0x5eb81c33, last);
    }
};

TEST_F(V4PartTest, LinkedContainersOfAPartGetTheirTypesInBothByteOrders)
{
    // SetUp runs once for the whole test, so the state is reset here for the second byte order;
    // otherwise it would start with the first document still loaded.
    for (bool little : {true, false}) {
        SCOPED_TRACE(little);
        g5r_v5_state().reset();
        g5r_doc_context_create();
        V5DocumentSpec spec = TypicalPart();
        spec.v4LittleEndian = little;
        ASSERT_EQ(Open(spec), 0) << g5r_container_last_error();
        EXPECT_NE(g5r_v4_part_get(), nullptr);
        EXPECT_EQ(Named("Indexe")->streamType, BLOCK_INDEXE);
        EXPECT_EQ(Named("Cont_123456_12c_5eb81c33_c1b")->streamType, BLOCK_PROD_CONT);
        EXPECT_EQ(Named("Cont_123456_12c_5eb81c33_c1f")->streamType, BLOCK_CST_CONT);
        // Geometry and Corresp under a compound container keep their types.
        EXPECT_EQ(Named("Cont_123456_12c_5eb81c33_c21")->streamType, BLOCK_CGM_CONT);
        EXPECT_EQ(Named("Cont_123456_12c_5eb81c33_c23")->streamType, BLOCK_CORRESP_CONT);
        // AppliCont has a type of its own; CATCompoundCont 69.
        EXPECT_EQ(Named("Cont_123456_12c_5eb81c33_c16")->streamType, BLOCK_APPLI_CONT);
        EXPECT_EQ(Named("Cont_123456_12c_5eb81c33_c19")->streamType, BLOCK_COMPOUND_CONT);

        // The lookup by identifier gives the id of the linked stream, and -1 for an identifier the
        // document does not list, such as one ending in fff.
        const g5r_ContainerStream* spec5 = Named("Cont_123456_12c_5eb81c33_c1f");
        EXPECT_EQ(g5r_v4_entity_of(Uuid(0xc1f)), spec5->id);
        EXPECT_EQ(g5r_v4_entity_of(Uuid(0xfff)), -1);
        // The document takes its identifier from its product container, the one ending in c1b, not
        // from the specification container ending in c1f.
        EXPECT_EQ(g5r_doc_get_uuid(), Kit_UUID(0x123456, 0x12c, 0x5eb81c33, 0xc1b));
    }
}

TEST_F(V4PartTest, EmbeddedProductContainerBecomesAStreamOfItsOwn)
{
    ASSERT_EQ(Open(TypicalProduct()), 0) << g5r_container_last_error();
    const g5r_Container* directory = g5r_container_get_current();
    // Looked up by type first, so the name and the payload checked below belong to the stream that
    // the rest of the reader would find.
    const g5r_ContainerStream* product = g5r_container_find_stream(directory, BLOCK_PROD_CONT);
    ASSERT_NE(product, nullptr);
    EXPECT_EQ(product->name, "CATProdCont");
    EXPECT_EQ(std::string(product->payload.begin(), product->payload.begin() + 4), "OSMX");
    // Numbered after the directory's entries, and held by the data stream.
    EXPECT_EQ(product->id, directory->Count());
    const g5r_ContainerStream* data = Named("Data");
    EXPECT_EQ(product->parentId, data->id);
    EXPECT_EQ(data->subStreams, (std::vector<std::int32_t>{product->id}));
    // The expected words differ from those of the camera container below in the third and fourth
    // place, so taking the identifier of another container of this document would show.
    EXPECT_EQ(g5r_doc_get_uuid(), Kit_UUID(0xd55320d9, 0xc94, 0x5c0eb07b, 0x3d));
    EXPECT_EQ(Named("Cont_d55320d9_c94_5c0eb07c_5b")->streamType, BLOCK_CAMERA_CONT);
}

TEST_F(V4PartTest, EmbeddedGeometryTakesTheTypeOfItsHolder)
{
    // Builds an entity that carries its own bytes and so becomes a stream of its own. The children
    // are positions in spec.entities counted from 0: {2, 3} names the third and fourth entity of
    // the list.
    auto embedded = [](const char* name, std::vector<int> children = {}) {
        return V4TestEntity{46, std::move(children), name, std::nullopt,
                            std::vector<std::uint8_t>{1, 2, 3}};
    };
    V5DocumentSpec spec;
    spec.entities = {
        {46, {1, 4, 7}, "", std::nullopt, std::nullopt},  // a root with no stream of its own
        embedded("CATDrwCont", {2, 3}),
        embedded("CGMGeom"),
        embedded("CATMFBRP"),
        embedded("CATDrwMirrorCont", {5, 6}),
        embedded("CGMGeom"),
        embedded("CATMFBRP"),
        embedded("CATTTRSCont", {8, 9}),
        embedded("CGMGeom"),
        embedded("CATMFBRP"),
    };
    ASSERT_EQ(Open(spec), 0) << g5r_container_last_error();
    std::vector<std::int32_t> types;
    const g5r_Container* directory = g5r_container_get_current();
    // Only streams held by Data are collected, which leaves out the container's own entries and
    // keeps the embedded ones in directory order.
    for (int i = 0; i < directory->Count(); ++i) {
        if (directory->At(i)->parentId == Named("Data")->id) {
            types.push_back(directory->At(i)->streamType);
        }
    }
    // Three groups of holder, CGMGeom and CATMFBRP. The same two child names give 10 and 11 under
    // CATDrwCont, 73 and 74 under CATDrwMirrorCont, and 70 and 71 under CATTTRSCont, so the type
    // cannot come from the name alone. The root without bytes adds no entry.
    EXPECT_EQ(types, (std::vector<std::int32_t>{9, 10, 11, 72, 73, 74, 6, 70, 71}));
}

// Two CGMGeom containers share one holder. The payload bytes 1, 2 and 3 tell the entities apart,
// and the surviving geometry stream must be the one with 2, the first in the child list.
TEST_F(V4PartTest, ASecondEmbeddedGeometryContainerIsDropped)
{
    V5DocumentSpec spec;
    spec.entities = {
        {46, {1, 2}, "CATPrtCont", std::nullopt, std::vector<std::uint8_t>{1}},
        {46, {}, "CGMGeom", std::nullopt, std::vector<std::uint8_t>{2}},
        {46, {}, "CGMGeom", std::nullopt, std::vector<std::uint8_t>{3}},
    };
    ASSERT_EQ(Open(spec), 0) << g5r_container_last_error();
    std::vector<g5r_ContainerStream*> geometry;
    g5r_container_collect_streams_of_type(g5r_container_get_current(), BLOCK_CGM_CONT, geometry);
    ASSERT_EQ(geometry.size(), 1u);
    EXPECT_EQ(geometry[0]->payload.at(0), 2);
}

// Three containers carry the product name, but only the root, with payload 1, may end up with the
// product type. The part's top entity must point at that same stream.
TEST_F(V4PartTest, TopProductContainerIsTheDocumentsOwn)
{
    V5DocumentSpec spec;
    spec.entities = {
        {46, {1, 2}, "CATProdCont", std::nullopt, std::vector<std::uint8_t>{1}},
        {46, {}, "CATProdCont", std::nullopt, std::vector<std::uint8_t>{2}},
        {46, {}, "CATProdCont", std::nullopt, std::vector<std::uint8_t>{3}},
    };
    ASSERT_EQ(Open(spec), 0) << g5r_container_last_error();
    std::vector<g5r_ContainerStream*> products;
    g5r_container_collect_streams_of_type(g5r_container_get_current(), BLOCK_PROD_CONT, products);
    ASSERT_EQ(products.size(), 1u);
    EXPECT_EQ(products[0]->payload[0], 1);
    EXPECT_EQ(g5r_v4_part_get()->TopEntity()->streamNumber, products[0]->id);
}

TEST_F(V4PartTest, NoIndexStreamsMeansNoPart)
{
    V5DocumentSpec spec = TypicalPart();
    std::vector<V5TestEntry> entries = V5DocumentEntries(spec);
    // Without Indexe the container still opens with status 0. The part is null, identifiers
    // resolve to -1 and even a stream with a telling name keeps type -1, because types come from
    // the index and not from stream names.
    std::erase_if(entries, [](const V5TestEntry& entry) { return entry.name == "Indexe"; });
    ASSERT_EQ(g5r_container_open_memory(WriteV5Container(2, entries).bytes, 1), 0);
    EXPECT_EQ(g5r_v4_part_get(), nullptr);
    EXPECT_EQ(g5r_v4_entity_of(Uuid(0xc1f)), -1);
    EXPECT_EQ(Named("Cont_123456_12c_5eb81c33_c1f")->streamType, -1);
}

// The spec lists no entities, yet the part exists and holds one, with key 1 and kind 0. An empty
// index is thus distinct from a missing one, which gives a null part.
TEST_F(V4PartTest, AnEmptyIndexHoldsOnlyTheRoot)
{
    V5DocumentSpec spec;
    ASSERT_EQ(Open(spec), 0) << g5r_container_last_error();
    const auto* part = g5r_v4_part_get();
    ASSERT_NE(part, nullptr);
    ASSERT_EQ(part->Entities().size(), 1u);
    EXPECT_EQ(part->TopEntity()->key, 1);
    EXPECT_EQ(part->TopEntity()->kind, 0);
}

// Entity 1 has entity 2 as its child and entity 2 names entity 1 again. A walk that did not
// remember visited entities would not end here; the expected count adds one stream for each of the
// three entities.
TEST_F(V4PartTest, ChildListsThatLoopAreWalkedOnce)
{
    V5DocumentSpec spec;
    spec.entities = {
        {46, {1}, "CATProdCont", std::nullopt, std::vector<std::uint8_t>{1}},
        {46, {2}, "CATCompoundCont", std::nullopt, std::vector<std::uint8_t>{2}},
        {46, {1}, "CATStdCont", std::nullopt, std::vector<std::uint8_t>{3}},
    };
    ASSERT_EQ(Open(spec), 0) << g5r_container_last_error();
    EXPECT_EQ(g5r_container_stream_count(), static_cast<int>(V5DocumentEntries(spec).size()) + 3);
}

TEST_F(V4PartTest, FreeingANestedDirectoryKeepsTheDocumentsPart)
{
    ASSERT_EQ(Open(TypicalProduct()), 0);
    g5r_Container* document = g5r_container_get_current();
    const auto* part = g5r_v4_part_get();
    ASSERT_EQ(g5r_container_open_memory(WriteV5Document(TypicalPart()), 1), 0);
    // The second document is opened while the first is still held, and the part stays that of the
    // first.
    EXPECT_EQ(g5r_v4_part_get(), part);  // one part per process
    g5r_container_free_all();
    // The first free_all is called while the nested container is current. The document has to be
    // made current again so that the second call frees it, and only then is the part's directory
    // gone.
    g5r_container_set_current(document);
    EXPECT_EQ(g5r_v4_part_get(), part);
    g5r_container_free_all();
    EXPECT_EQ(g5r_v4_part_directory(), nullptr);
}

TEST_F(V4PartTest, ReadingTheIndexAgainAddsNoStreamTwice)
{
    ASSERT_EQ(Open(TypicalProduct()), 0);
    const int count = g5r_container_stream_count();
    // Frees the V4 data but leaves the container open. The next g5r_v4_part_get has to read the
    // index again, and the embedded product container, already a stream from the first reading,
    // must not be added twice.
    g5r_v4_free();
    ASSERT_NE(g5r_v4_part_get(), nullptr);
    EXPECT_EQ(g5r_container_stream_count(), count);
}

// Only the header stream, which frames the index, refuses the container; a
// damaged index record or data element is reported with its offset and the
// reading goes on.
TEST_F(V4PartTest, ADamagedHeaderRefusesTheContainer)
{
    std::vector<V5TestEntry> entries = V5DocumentEntries(TypicalPart());
    StreamOf(entries, "GesToler")[16] = 0x7f;
    EXPECT_EQ(g5r_container_open_memory(WriteV5Container(2, entries).bytes, 1),
              kitErrorUnspecified);
    // rfind with position 0 can only match at the start, so this tests a prefix and leaves the
    // rest of the message, which depends on the damaged count, open.
    EXPECT_EQ(
        g5r_container_last_error().rfind("V4 index streams: V4 header stream: index count", 0), 0u)
        << g5r_container_last_error();
    EXPECT_EQ(g5r_container_get_current(), nullptr);
    EXPECT_EQ(g5r_v4_part_directory(), nullptr);
}

TEST_F(V4PartTest, DamagedRecordsAndElementsAreReportedAndPassedOver)
{
    // A case damages one stream and states what the first diagnostic must say. The stream field is
    // the one the report names, which need not be the one changed: the word address is damaged in
    // Indexe but reported against Data.
    struct Case {
        const char* what;
        const char* stream;
        std::function<void(std::vector<V5TestEntry>&)> damage;
        std::optional<std::uint64_t> offset;  // none: the element the address names
        const char* message;
    };
    const Case cases[] = {
        // Byte 0 also turns the index little-endian: the length reads 9.
        {"record length that disagrees with its children", "Indexe",
         [](auto& e) { StreamOf(e, "Indexe")[0] = 9; }, 0,
         "V4 index stream: record 1 at 0x0 is 9 words long"},
        {"negative child count", "Indexe", [](auto& e) { StreamOf(e, "Indexe")[33] = 0x80; }, 0,
         "V4 index stream: record 1 at 0x0 has"},
        {"word address outside the data stream", "Data",
         [](auto& e) { StreamOf(e, "Indexe")[23] = 0x70; }, std::nullopt,
         "V4 index stream: entity 1 names word address"},
        {"block length of zero", "Data", [](auto& e) { StreamOf(e, "Data")[20] = 0; }, 0,
         "V4 data stream: block 0 of entity 1"},
        {"block running past the data stream", "Data",
         [](auto& e) { StreamOf(e, "Data")[22] = 0x40; }, 0, "binary reader: slice of"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The collected diagnostics outlast a container, so without this the first one kept would
        // still belong to the previous case.
        kit_reading_diagnostics().Clear();
        std::vector<V5TestEntry> entries = V5DocumentEntries(TypicalPart());
        c.damage(entries);
        ASSERT_EQ(g5r_container_open_memory(WriteV5Container(2, entries).bytes, 1), 0)
            << g5r_container_last_error();
        EXPECT_NE(g5r_v4_part_directory(), nullptr);
        const Kit_Diagnostics& diagnostics = kit_reading_diagnostics();
        // One damaged byte may cause further reports down the line, so only the first is pinned
        // and the count is a lower bound.
        ASSERT_GE(diagnostics.Count(), 1u);
        const Kit_Diagnostic& first = diagnostics.Kept()[0];
        // Comparing through std::string compares the characters; two char pointers would compare
        // addresses.
        EXPECT_EQ(first.stream,
                  std::string("V4 ") +
                      (c.stream == std::string("Data") ? "data stream" : "index stream"));
        EXPECT_EQ(first.record, 1);
        if (c.offset) {
            EXPECT_EQ(first.offset, *c.offset);
        }
        EXPECT_EQ(first.message.rfind(c.message, 0), 0u) << first.message;
        g5r_container_free_all();
    }
}

// A container whose identifier in the list of containers is damaged has
// no entry there: its stream keeps no type, and that is said, naming it. A
// list that reads whole names every container, and says nothing; so does
// an empty container without an entry (R34 leaves an empty material
// container out of the list): nothing of it is lost.
TEST_F(V4PartTest, AContainerStreamWithoutAnEntryInTheListIsReported)
{
    struct Case {
        bool damaged;  // the container's identifier in the list
        bool empty;    // the container holds no bytes
        bool reported;
    };
    // An intact list is silent, a damaged identifier is reported when its container has bytes, and
    // the same damage is silent when the container is empty.
    const Case cases[] = {{false, false, false}, {true, false, true}, {true, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.damaged) + std::to_string(c.empty));
        kit_reading_diagnostics().Clear();
        std::vector<V5TestEntry> entries = V5DocumentEntries(TypicalPart());
        if (c.empty) StreamOf(entries, "Cont_123456_12c_5eb81c33_c1b").clear();
        if (c.damaged) {
            std::vector<std::uint8_t>& data = StreamOf(entries, "Data");
            const std::array<std::uint8_t, 16> uuid = Uuid(0xc1b);
            // The identifier is searched for as raw bytes, so the test does not depend on where
            // the list stands in the data stream. The check against end() must come before the
            // write through the iterator. XOR with 0xFF changes the byte whatever its value.
            const auto at = std::search(data.begin(), data.end(), uuid.begin(), uuid.end());
            ASSERT_NE(at, data.end());
            at[15] ^= 0xFF;
        }
        ASSERT_EQ(g5r_container_open_memory(WriteV5Container(2, entries).bytes, 1), 0)
            << g5r_container_last_error();
        ASSERT_NE(g5r_v4_part_get(), nullptr);
        const g5r_ContainerStream* product = Named("Cont_123456_12c_5eb81c33_c1b");
        ASSERT_NE(product, nullptr);
        // The type is lost with the list entry in both damaged cases; being empty only decides
        // whether that is reported.
        EXPECT_EQ(product->streamType, c.damaged ? BLOCK_NULL : BLOCK_PROD_CONT);
        const Kit_Diagnostics& diagnostics = kit_reading_diagnostics();
        ASSERT_EQ(diagnostics.Count(), c.reported ? 1u : 0u);
        if (c.reported) {
            EXPECT_EQ(diagnostics.Kept()[0].record, product->id);
            EXPECT_EQ(diagnostics.Kept()[0].message,
                      "stream Cont_123456_12c_5eb81c33_c1b has no entry in the document's list of "
                      "containers: its type is unknown and what it holds is not read");
        }
        g5r_container_free_all();
    }
}

// A wrong length of 9 words is passed over in the test above, but 2 words cannot be stepped by to
// find the next record. Reading stops there, so exactly one diagnostic is expected, at offset 0.
TEST_F(V4PartTest, ARecordLengthThatCannotLeadOnEndsTheIndex)
{
    std::vector<V5TestEntry> entries = V5DocumentEntries(TypicalPart());
    StreamOf(entries, "Indexe")[1] = 2;  // two words: shorter than any record
    ASSERT_EQ(g5r_container_open_memory(WriteV5Container(2, entries).bytes, 1), 0);
    const Kit_Diagnostics& diagnostics = kit_reading_diagnostics();
    ASSERT_EQ(diagnostics.Count(), 1u);
    EXPECT_EQ(diagnostics.Kept()[0].offset, 0u);
    EXPECT_NE(diagnostics.Kept()[0].message.find("the rest of the index is not read"),
              std::string::npos);
}

TEST_F(V4PartTest, AnIndexWhereEveryEntityHasAParentIsRefused)
{
    V5DocumentSpec spec;
    spec.entities = {
        {46, {0, 1}, "CATProdCont", std::nullopt, std::vector<std::uint8_t>{1}},
        {46, {}, "CATStdCont", std::nullopt, std::vector<std::uint8_t>{2}},
    };
    EXPECT_EQ(Open(spec), kitErrorUnspecified);
    EXPECT_EQ(g5r_container_last_error(),
              "V4 index streams: every entity has a parent (NULL Pointer)");
    EXPECT_EQ(g5r_v4_part_get(), nullptr);
}

TEST(V4ContainerNameTest, IsMadeFromTheFourWordsInHex)
{
    g5r_LinkRecord link;
    link.uuid = TestUuid(0x123456, 0x12c, 0x5eb81c33, 0xc1b);
    // The name is written into the record from its uuid alone. The words are in lower-case hex
    // without leading zeros, so 0x12c gives 12c.
    g5r_v4_make_container_name(link);
    EXPECT_EQ(link.name, "Cont_123456_12c_5eb81c33_c1b");
}

}  // namespace
