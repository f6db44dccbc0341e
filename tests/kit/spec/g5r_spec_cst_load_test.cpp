// The part's spec driver: the order of its steps, where it stops, and the
// graphic properties the third pass puts on the geometry.
#include "kit/spec/g5r_spec_cst_load.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "kit/model/kit_read_options.h"
#include "kit/model/kit_reading_context_diagnostics.h"
#include "kit/spec/g5r_corresp_reader.h"
#include "kit/spec/g5r_spec_link_state.h"
#include "kit/v5/g5r_container.h"
#include "kit/v5/g5r_doc_context.h"
#include "kit/v5/g5r_v5_state.h"
#include "tests/kit/spec/fake_cgm_table.h"
#include "tests/kit/spec/spec_objects_fixture.h"
#include "tests/support/corresp_stream_writer.h"

namespace {

using spec_test::Bytes;
using spec_test::FakeCgmTable;

Bytes SpecStream() { return spec_test::ObjectsStream({"Body", "Body", "Pad", "Body"}); }

Bytes CorrespStream(int release = 14)
{
    rivu_test::CorrespStreamWriter w(release);
    w.part1 = {rivu_test::Part1(1, 3, {}, {100}), rivu_test::Part1(2, 4, {}, {200})};
    return w.Build();
}

class SpecCstLoadTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        g5r_v5_state().reset();
        g5r_spec_state().reset();
        Clear();
    }
    void TearDown() override
    {
        Clear();
        g5r_spec_state().reset();
        g5r_v5_state().reset();
    }
    static void Clear()
    {
        g5r_SpecLinkState& state = g5r_spec_link_state();
        state.reset();
        state.readVisibility = nullptr;
        state.readDraftingStandards = nullptr;
        state.applyTreeProperties = nullptr;
        state.defaultColour = nullptr;
    }
    // A document of the streams (type, bytes), with its stream set built.
    void Document(std::vector<std::pair<std::int32_t, Bytes>> streams)
    {
        // A root holding the streams, as a document's directory has.
        auto directory = g5r_container_new(0);
        g5r_ContainerStream& root = directory->AddStream("root", {});
        root.InitForType(1, -1, *directory);
        for (auto& [type, bytes] : streams) {
            g5r_ContainerStream& stream = directory->AddStream("s", std::move(bytes));
            stream.InitForType(type, root.id, *directory);
            directory->At(0)->AddSubStream(stream.id);
        }
        g5r_container_set_current(std::move(directory));
        g5r_doc_context_create();
        g5r_doc_build_stream_sets(2);
        table.Add(100, g5r_kCgmBody, {101}).Add(101, 520).Add(200, g5r_kCgmBody);
        g5r_cgm_table_set(&table);
        g5r_SpecLinkState& state = g5r_spec_link_state();
        state.readDraftingStandards = [this] { log += "standards "; };
        state.readVisibility = [this] {
            log += "visibility ";
            return visibility;
        };
        state.applyTreeProperties = [this] { log += "tree "; };
    }

    FakeCgmTable table;
    std::string log;
    int visibility = 0;
};

TEST_F(SpecCstLoadTest, StopsAtTheFirstMissingPiece)
{
    Bytes damaged = CorrespStream();
    damaged.resize(12);
    // Naming records only: read with a header a word short, a release-16
    // stream looks like this.
    rivu_test::CorrespStreamWriter namesOnly(14);
    namesOnly.part2 = {rivu_test::Part2(10), rivu_test::Part2(11)};
    // A naming record whose size runs short of its body is skipped.
    rivu_test::CorrespStreamWriter skipped(14);
    skipped.part1 = {rivu_test::Part1(1, 3, {}, {100})};
    skipped.part2 = {rivu_test::Part2(10, 1, {20, 21})};
    skipped.part2[0].size = 3;
    // Release 16 laid out as release 15: its header word is taken for the count.
    rivu_test::CorrespStreamWriter shortHeader(15);
    shortHeader.part1 = {rivu_test::Part1(1, 3, {}, {100})};
    Bytes misread = shortHeader.Build();
    misread[0] = 16;
    // A spec stream whose version byte was damaged, and a spec container
    // whose magic was zeroed (every real part's begins with it).
    Bytes badVersion = SpecStream();
    badVersion[4] ^= 0xFF;
    Bytes noSpecData = SpecStream();
    std::fill(noSpecData.begin(), noSpecData.begin() + 4, 0);
    // A block zeroed over a Corresp stream's records: they read as empty
    // ones, and the read stops far short of the stream's end, before the
    // naming and attribute records that follow in it.
    rivu_test::CorrespStreamWriter full(14);
    full.part1 = {rivu_test::Part1(1, 3, {10}, {100}), rivu_test::Part1(2, 4, {11}, {200})};
    full.part2 = {rivu_test::Part2(10, 1, {}, {100}), rivu_test::Part2(11, 2, {}, {200})};
    full.part3 = std::vector<rivu_test::CorrespPart3>{rivu_test::Part3(7, 0, 9, "colour"),
                                                      rivu_test::Part3(8, 0, 9, "colour")};
    Bytes zeroed = full.Build();
    std::fill(zeroed.begin() + 11, zeroed.end() - 12, 0);
    // A block zeroed from the second feature record to the stream's end:
    // the zeros read as an empty record, empty counts and a trailer of no
    // ids, so the read ends where the stream does.
    Bytes lastZeroed = full.Build();
    const std::uint8_t second[] = {1, 0, 2, 0, 0, 0};  // type 1, id 2, little-endian
    const auto secondAt =
        std::search(lastZeroed.begin(), lastZeroed.end(), std::begin(second), std::end(second));
    ASSERT_NE(secondAt, lastZeroed.end());
    std::fill(secondAt, lastZeroed.end(), 0);
    // The stream ends a byte after its magic, inside the header.
    Bytes headerCut = SpecStream();
    headerCut.resize(5);
    struct Case {
        const char* name;
        std::vector<std::pair<std::int32_t, Bytes>> streams;
        bool specSelected;
        const char* warning;  // empty: none expected
    };
    const std::vector<Case> cases = {
        {"no spec stream", {{14, CorrespStream()}}, false, ""},
        {"a spec container with no spec data",
         {{5, noSpecData}, {14, CorrespStream()}},
         false,
         "the spec stream does not read (-2): spec stream: no spec header magic in its "},
        {"damaged spec version",
         {{5, badVersion}, {14, CorrespStream()}},
         false,
         "the spec stream does not read (-6): spec stream: version "},
        {"spec header cut short",
         {{5, headerCut}, {14, CorrespStream()}},
         false,
         "the spec stream does not read (-6): spec stream header: magic \"OSMX\" at 0x0, then "
         "the 5-byte stream ends"},
        {"no Corresp stream", {{5, SpecStream()}}, true, ""},
        {"damaged Corresp stream",
         {{5, SpecStream()}, {14, damaged}},
         true,
         "the Corresp stream does not read: Corresp stream: Part 1 count"},
        {"no feature records",
         {{5, SpecStream()}, {14, namesOnly.Build()}},
         true,
         "the Corresp stream lists no feature records (2 naming records)"},
        {"a skipped naming record",
         {{5, SpecStream()}, {14, skipped.Build()}},
         true,
         "the Corresp stream does not read cleanly: Corresp stream: Part 2 record 10 skipped"},
        {"a Corresp stream zeroed over its records",
         {{5, SpecStream()}, {14, zeroed}},
         true,
         "the Corresp stream does not read to its end: its records stop "},
        {"a Corresp stream zeroed from a feature record to its end",
         {{5, SpecStream()}, {14, lastZeroed}},
         true,
         "the Corresp stream reads 1 of its 2 feature records as zeros; the bodies are read "
         "without the feature tree"},
        {"release-16 header a word short",
         {{5, SpecStream()}, {14, misread}},
         true,
         "the Corresp stream does not read: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g5r_v5_state().reset();
        g5r_spec_state().reset();
        Clear();
        log.clear();
        kit_reading_diagnostics().Clear();
        Document(c.streams);
        EXPECT_EQ(g5r_spec_cst_load(1), 0);
        EXPECT_EQ(g5r_spec_has_current_reader(), c.specSelected ? 1 : 0);
        EXPECT_EQ(g5r_spec_is_loaded(), 0);
        EXPECT_EQ(g5r_corresp_is_loaded(), 0);
        EXPECT_EQ(log, "");
        const auto& kept = kit_reading_diagnostics().Kept();
        if (*c.warning == '\0') {
            EXPECT_TRUE(kept.empty());
            continue;
        }
        ASSERT_EQ(kept.size(), 1u);
        EXPECT_EQ(kept[0].stream, "feature tree");
        EXPECT_NE(kept[0].message.find(c.warning), std::string::npos) << kept[0].message;
        EXPECT_NE(kept[0].message.find("the bodies are read without the feature tree"),
                  std::string::npos);
    }
    kit_reading_diagnostics().Clear();
}

TEST_F(SpecCstLoadTest, StepsInOrder)
{
    struct Case {
        unsigned char withVisibility;
        int visibility;
        const char* log;
        int applied;  // graphic properties put on object 100
    };
    const std::vector<Case> cases = {
        {0, 0, "standards ", 0},
        {1, 0, "standards visibility tree ", 1},
        {1, -1, "standards visibility ", 1},  // a failed visibility read applies no tree values
    };
    // Release 16 streams carry one more header word.
    for (const int release : {14, 16})
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "release " << release);
            g5r_v5_state().reset();
            g5r_spec_state().reset();
            Clear();
            log.clear();
            table.objects.clear();
            visibility = c.visibility;
            Document({{5, SpecStream()}, {14, CorrespStream(release)}});
            g5r_spec_link_state().defaultColour = [](std::int32_t id, std::int32_t rgb[3]) {
                rgb[0] = 243;
                rgb[1] = 254;
                rgb[2] = 177;
                return id == 3;
            };
            EXPECT_EQ(g5r_spec_cst_load(c.withVisibility), 1);
            EXPECT_EQ(log, c.log);
            EXPECT_EQ(g5r_spec_is_loaded(), 1);
            EXPECT_EQ(g5r_corresp_is_loaded(), 1);
            EXPECT_EQ(g5r_spec_link_state().visibilityRead, c.withVisibility == 1);
            EXPECT_EQ(table.objects.at(100).graphicsApplied, c.applied);
            EXPECT_EQ(table.objects.at(101).name, u"Pad");  // the CST infos ran
        }
}

TEST_F(SpecCstLoadTest, ThirdPassColoursAndLayers)
{
    Document({{5, SpecStream()}, {14, CorrespStream()}});
    ASSERT_EQ(g5r_spec_cst_load(0), 1);
    g5r_SpecObject* pad = nullptr;
    g5r_SpecObject* body = nullptr;
    ASSERT_EQ(g5r_spec_get_object(pad, 3), 1);
    ASSERT_EQ(g5r_spec_get_object(body, 4), 1);
    ASSERT_EQ(pad->geometryId, 100);
    body->Graphics().layer = 6;
    body->Graphics().red = 1;
    g5r_spec_link_state().defaultColour = [](std::int32_t, std::int32_t rgb[3]) {
        rgb[0] = rgb[1] = rgb[2] = 210;
        return true;
    };
    table.objects.at(100).graphicsApplied = 0;
    table.objects.at(200).graphicsApplied = 0;
    EXPECT_EQ(g5r_cst_read_infos_pass3(), 0);
    // The pad has no record: the colour goes through a record of its own.
    EXPECT_EQ(pad->graphicProps, nullptr);
    EXPECT_EQ(table.objects.at(100).graphicsApplied, 1);
    // The body keeps its colour and layer; the geometry gets no layer.
    EXPECT_EQ(body->graphicProps->red, 1);
    EXPECT_EQ(body->graphicProps->layer, 6);
    EXPECT_EQ(table.objects.at(200).layer, -1);
}

}  // namespace

namespace {

TEST_F(SpecCstLoadTest, TreeNamingFirstWhenAsked)
{
    // The root feature (object 2) made body 100 with three faces.
    rivu_test::CorrespStreamWriter w(14);
    w.part1 = {rivu_test::Part1(1, 2, {}, {100})};
    Kit_ReadOptions options{};
    Kit_ReadOptions::SetDefaults(&options);
    Kit_ReadOptions** current = Kit_ReadOptions::Current();
    Kit_ReadOptions* saved = *current;
    struct Case {
        const char* name;
        Kit_ReadOptions* options;
        std::uint8_t preRead;
        std::u16string first, second;
    };
    const std::vector<Case> cases = {
        // The tree naming names the faces by their place under the root
        // (whose own name is no part of a path); the naming pass then only
        // names the body.
        {"asked", &options, 1, u".1", u".2"},
        {"not asked", &options, 0, u"Body.1", u""},
        {"no options", nullptr, 1, u"Body.1", u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g5r_v5_state().reset();
        g5r_spec_state().reset();
        Clear();
        table.objects.clear();
        Document({{5, SpecStream()}, {14, w.Build()}});
        table.Add(100, g5r_kCgmBody, {101, 102, 103}).Add(101, 512).Add(102, 512).Add(103, 512);
        options.cstPreRead = c.preRead;
        *current = c.options;
        EXPECT_EQ(g5r_spec_cst_load(0), 1);
        *current = saved;
        EXPECT_EQ(table.objects.at(100).name, u"Body.1");
        EXPECT_EQ(table.objects.at(101).name, c.first);
        EXPECT_EQ(table.objects.at(102).name, c.second);
    }
}

}  // namespace
