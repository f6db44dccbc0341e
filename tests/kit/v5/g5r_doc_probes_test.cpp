/*
 * Builds small container directories in memory and checks what the probes read from them: the
 * release stamp of one stream, the release of a whole document, the preview image and the default
 * model header. Streams are added to a directory owned by the fixture, which is then handed over
 * as the current container; after that the probes find it through shared state. The document
 * context is created after the handover, before a document's release is probed. The fixture
 * replaces the registered CGM services and puts the earlier ones back at the end.
 */
#include "kit/v5/g5r_doc_probes.h"

#include <gtest/gtest.h>

#include "kit/v5/g5r_container.h"
#include "kit/v5/g5r_doc_context.h"
#include "kit/v5/g5r_stream_types.h"
#include "kit/v5/g5r_v5_state.h"

namespace {

// A stream head: the byte-order byte, skip filler bytes, then the stamp
// (version * 100000 + release * 100 + service pack) in that order.
std::vector<std::uint8_t> StampBytes(bool bigEndian, std::size_t skip, std::int32_t stamp)
{
    // The filler is 0xEE rather than zero, so a probe that reads the stamp from a wrong offset
    // gets a wrong number instead of a harmless zero.
    std::vector<std::uint8_t> bytes(1 + skip, 0xEE);
    bytes[0] = bigEndian ? 0 : 1;
    const auto value = static_cast<std::uint32_t>(stamp);
    for (int i = 0; i < 4; ++i) {
        // Big-endian takes the shifts 24, 16, 8, 0 and little-endian 0, 8, 16, 24, so the stamp
        // bytes agree with the order byte written above.
        const int shift = bigEndian ? 24 - 8 * i : 8 * i;
        bytes.push_back(static_cast<std::uint8_t>(value >> shift));
    }
    return bytes;
}

std::int32_t Stamp(std::int32_t version, std::int32_t release, std::int32_t servicePack)
{
    // Version 5, release 18, service pack 4 gives 500000 + 1800 + 4 = 501804. The parts stay
    // separable while release is below 1000 and the service pack below 100.
    return version * 100000 + release * 100 + servicePack;
}

class DocProbesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The services live in shared state, so they are saved here and registered again in
        // TearDown; otherwise later tests would run without them.
        saved_ = g5r_v5_state().docCgmServices;
        g5r_register_doc_cgm_services({});  // no CGM reader behind the context
        Fresh();
    }
    // A new document whose directory holds the root storage alone.
    void Fresh()
    {
        g5r_v5_state().reset();
        directory_ = g5r_container_new(0);
        // The root must be the first entry, because Add hangs each new stream below entry 0.
        directory_->AddStream("root", {}).streamType = BLOCK_NODE;
    }
    void TearDown() override
    {
        g5r_register_doc_cgm_services(saved_);
        g5r_v5_state().reset();
    }

    g5r_ContainerStream& Add(std::int32_t type, std::vector<std::uint8_t> bytes,
                             std::string name = "s")
    {
        g5r_ContainerStream& entry = directory_->AddStream(std::move(name), std::move(bytes));
        // The id is the entry's index in the directory, and sub-stream lists refer to entries by
        // it. The first stream added after the root gets 1.
        entry.id = directory_->Count() - 1;
        entry.streamType = type;
        directory_->At(0)->AddSubStream(entry.id);
        return entry;
    }
    // This moves the directory away and leaves directory_ empty, so streams must be added before
    // it and Fresh called before the next document is built.
    void MakeCurrent() { g5r_container_set_current(std::move(directory_)); }

    std::unique_ptr<g5r_Container> directory_;

private:
    g5r_DocCgmServices saved_;
};

TEST_F(DocProbesTest, ReleaseStamps)
{
    // Version 21 with release 18 is stored as 2101800 and expected as 218: the newer numbering
    // continues above 200, which keeps it apart from version 5's release 18.
    const struct {
        const char* what;
        bool bigEndian;
        std::size_t skip;
        std::int32_t stamp;
        std::int32_t release, servicePack;
    } cases[] = {
        {"version 5 release 18 sp 4", false, 0, Stamp(5, 18, 4), 18, 4},
        {"version 21 adds 200", true, 4, Stamp(21, 18, 0), 218, 0},
        {"after a long head", false, 100, Stamp(5, 12, 7), 12, 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        g5r_ContainerStream stream;
        stream.TakePayload(StampBytes(c.bigEndian, c.skip, c.stamp));
        std::int32_t release = -5, order = -5, servicePack = -5;
        ASSERT_EQ(g5r_probe_stream_release(&stream, release, order, servicePack,
                                           static_cast<std::int32_t>(c.skip)),
                  0);
        EXPECT_EQ(release, c.release);
        EXPECT_EQ(servicePack, c.servicePack);
        EXPECT_EQ(order, c.bigEndian ? 0 : 1);
    }
}

TEST_F(DocProbesTest, UnreadableStampsLeaveTheOutputs)
{
    // The stream is 1 + 4 + 4 = 9 bytes long and loses its last one, so the stamp starts inside
    // the stream but does not end there.
    g5r_ContainerStream shortStream;
    auto bytes = StampBytes(false, 4, Stamp(5, 18, 4));
    bytes.pop_back();
    shortStream.TakePayload(std::move(bytes));
    g5r_ContainerStream longHead;
    longHead.TakePayload(StampBytes(false, 0, Stamp(5, 18, 4)));
    g5r_ContainerStream negative;
    negative.TakePayload(StampBytes(false, 0, -Stamp(5, 18, 4)));
    g5r_ContainerStream empty;
    empty.TakePayload({});
    const struct {
        const char* what;
        g5r_ContainerStream* stream;
        std::int32_t skip;
    } cases[] = {
        {"cut short", &shortStream, 4},
        {"skip past the end", &longHead, 100},
        {"negative skip", &longHead, -1},
        {"negative stamp", &negative, 0},
        {"empty", &empty, 0},
        {"null", nullptr, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The value 9 differs from what these stamps could yield, so an output touched before the
        // failure is noticed would show.
        std::int32_t release = 9, order = 9, servicePack = 9;
        EXPECT_EQ(g5r_probe_stream_release(c.stream, release, order, servicePack, c.skip), -1);
        EXPECT_EQ(release, 9);
        EXPECT_EQ(order, 9);
        EXPECT_EQ(servicePack, 9);
    }
}

TEST_F(DocProbesTest, DocumentReleaseByKind)
{
    // For kind 0 the rows follow a search order: stream 54, then 35 with its stamp after four more
    // bytes, then 43, then the applicative containers. A stamp with release 0 or a stream too
    // short for one passes the search on. Kind 2 looks in stream 8 after a head of 100 bytes and
    // does not use stream 54. Where nothing is found the outputs become 0 instead of keeping their
    // -5.
    const struct {
        const char* what;
        int kind;
        std::vector<std::pair<std::int32_t, std::vector<std::uint8_t>>> streams;
        bool applicative;  // a stamp in the applicative containers of entry 1
        std::int32_t release, order, servicePack;
    } cases[] = {
        {"stream 54 first",
         0,
         {{54, StampBytes(true, 0, Stamp(5, 16, 2))}, {43, StampBytes(false, 0, Stamp(5, 19, 0))}},
         false,
         16,
         0,
         2},
        {"a zero stamp goes on",
         0,
         {{54, StampBytes(true, 0, Stamp(5, 0, 3))}, {35, StampBytes(false, 4, Stamp(5, 17, 1))}},
         false,
         17,
         1,
         1},
        {"stream 43",
         0,
         {{35, {1, 2}}, {43, StampBytes(false, 0, Stamp(5, 20, 5))}},
         false,
         20,
         1,
         5},
        {"applicative containers", 0, {}, true, 22, 0, 6},
        {"kind 2: stream 8", 2, {{8, StampBytes(true, 100, Stamp(21, 19, 0))}}, false, 219, 0, 0},
        {"kind 2 ignores stream 54",
         2,
         {{54, StampBytes(true, 0, Stamp(5, 16, 2))}},
         false,
         0,
         0,
         0},
        {"no stamp: the version info", 0, {}, false, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh();
        for (const auto& [type, bytes] : c.streams) Add(type, bytes);
        if (c.applicative) {
            // The node becomes entry 1, since this row adds no other streams. The stamp sits two
            // levels down, in a container inside another of the same name, so finding the outer
            // one alone is not enough.
            g5r_ContainerStream& second = Add(-1, {}, "node");
            g5r_ContainerStream& outer = Add(-1, {}, "Applicative containers");
            g5r_ContainerStream& inner =
                Add(-1, StampBytes(true, 0, Stamp(5, 22, 6)), "Applicative containers");
            second.AddSubStream(outer.id);
            outer.AddSubStream(inner.id);
        }
        MakeCurrent();
        g5r_doc_context_create();
        std::int32_t release = -5, order = -5, servicePack = -5;
        g5r_probe_document_release(c.kind, release, order, servicePack);
        EXPECT_EQ(release, c.release);
        EXPECT_EQ(order, c.order);
        EXPECT_EQ(servicePack, c.servicePack);
    }
}

TEST_F(DocProbesTest, DocumentWithoutStampsTakesTheVersionInfoOrTheModellerVersion)
{
    MakeCurrent();  // one entry: no applicative containers to look in
    g5r_doc_context_create();
    // With no stamp in the directory and no release set on the document, the 18 has to come from
    // this service.
    g5r_register_doc_cgm_services({[] { return std::int32_t{18}; }, nullptr});
    std::int32_t release = 0, order = 0, servicePack = 0;
    g5r_probe_document_release(0, release, order, servicePack);
    EXPECT_EQ(release, 18);
    g5r_doc_set_version_release(24);
    // The service still answers 18, so 24 shows that the release set on the document is used for
    // kind 5.
    g5r_probe_document_release(5, release, order, servicePack);
    EXPECT_EQ(release, 24);
}

TEST_F(DocProbesTest, PreviewSkipsItsHead)
{
    // The head is four bytes: seven bytes leave an image of three, and four or fewer leave an
    // empty one. A stream without bytes still counts as a preview, but reading it succeeds without
    // touching the outputs.
    const struct {
        const char* what;
        std::vector<std::uint8_t> bytes;
        bool present;
        std::vector<std::uint8_t> image;
        std::int32_t length;
    } cases[] = {
        {"image after the head", {9, 9, 9, 9, 1, 2, 3}, true, {1, 2, 3}, 3},
        {"head alone", {9, 9, 9, 9}, true, {}, 0},
        {"shorter than its head", {9, 9}, true, {}, 0},
        {"empty stream", {}, true, {7}, 77},  // outputs as they were
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh();
        Add(34, c.bytes);
        MakeCurrent();
        EXPECT_TRUE(g5r_has_preview());
        std::vector<std::uint8_t> image{7};
        std::int32_t length = 77;
        EXPECT_EQ(g5r_read_preview(image, length), 0);
        EXPECT_EQ(image, c.image);
        EXPECT_EQ(length, c.length);
        // Freeing clears both the image and its length, also when the read left the old values in
        // place.
        EXPECT_EQ(g5r_free_preview(image, length), 0);
        EXPECT_TRUE(image.empty());
        EXPECT_EQ(length, 0);
    }
    // Without a stream of type 34 there is no preview, and the read leaves the length at 1.
    Fresh();
    MakeCurrent();
    EXPECT_FALSE(g5r_has_preview());
    std::vector<std::uint8_t> image{7};
    std::int32_t length = 1;
    g5r_read_preview(image, length);
    EXPECT_EQ(length, 1);
}

TEST_F(DocProbesTest, ModelHeaderDefaults)
{
    // A null header is accepted and reported as success.
    EXPECT_EQ(g5r_init_model_header(nullptr), 0);
    g5r_ModelHeader header;
    // Old text is planted first to show that the call overwrites a used header, down to producer
    // lines beyond the one that is counted.
    header.modelName = "old";
    header.producerLines[3] = "old";
    EXPECT_EQ(g5r_init_model_header(&header), 0);
    EXPECT_EQ(header.producerCount, 1);
    EXPECT_EQ(header.producerLines[0], "ZERA CATIA V5 Read converter  ---");
    EXPECT_EQ(header.producerLines[3], "");
    EXPECT_EQ(header.modelName, "");
    EXPECT_EQ(header.secondLines, std::vector<std::string>{""});
    EXPECT_EQ(header.shortValue, 50);
    EXPECT_EQ(header.flag, 0);
    EXPECT_EQ(header.unit, "MM");
    EXPECT_EQ(header.tolerance, "0.005");
}

}  // namespace
