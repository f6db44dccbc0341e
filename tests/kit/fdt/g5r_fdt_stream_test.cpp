// An annotation set written as a spec stream, read back by the spec reader
// and then by the engine: the set's links within the stream reach its text,
// the text's block and the view's 2D view.
#include <gtest/gtest.h>

#include <string>

#include "fdt_fixture.h"
#include "kit/base/kit_val.h"
#include "kit/fdt/g5r_fdt_links.h"
#include "kit/spec/g5r_spec_registry.h"
#include "tests/support/annotation_stream_writer.h"

namespace {

// The stream read as document 1, made current.
G5r_SpecReader* ReadAsDocument(const std::vector<std::uint8_t>& bytes)
{
    std::unique_ptr<G5r_SpecReader> reader = g5r_spec_create_reader(bytes);
    EXPECT_NE(reader, nullptr) << g5r_spec_state().lastError;
    if (reader == nullptr) return nullptr;
    std::string message;
    EXPECT_EQ(g5r_spec_read_body(*reader, message), 0) << message;
    reader->SetDocument(1);
    g5r_SpecState& state = g5r_spec_state();
    state.current = reader.get();
    G5r_SpecReader* kept = reader.get();
    state.registry[1] = std::move(reader);
    return kept;
}

TEST(FdtStream, ASetWrittenAsAStreamReadsItsTextAndItsHost)
{
    G5r_SpecReader* read = ReadAsDocument(rivu_test::WriteAnnotationSetStream());
    ASSERT_NE(read, nullptr);
    G5r_SpecReader& kept = *read;
    g5r_SpecState& state = g5r_spec_state();

    g5r_FdtEngine engine;
    engine.kind = 2;
    engine.set = kept.GetObject(1);
    ASSERT_NE(engine.set, nullptr);
    EXPECT_EQ(engine.read_sets(), 0);
    // The set's capture is no annotation of the set.
    ASSERT_EQ(engine.entries.size(), 1u);
    EXPECT_EQ(engine.entries[0].specId, 2);
    EXPECT_EQ(engine.entries[0].blockId, 3);
    EXPECT_EQ(engine.entries[0].host, kept.GetObject(5));
    ASSERT_EQ(engine.view_count(), 1);
    EXPECT_EQ(engine.views[0]->name.Utf8(), "Undefined View.0");
    state.reset();
}

TEST(FdtStream, LinkTablesAndNotesFromStreams)
{
    // A text whose only link is its TTRS: no entry, but a row of the links.
    G5r_SpecReader* read = ReadAsDocument(
        rivu_test::WriteLinkedAnnotationSetStream("CATTPSText", "TTRSBloc", "CATMmrTTRS"));
    ASSERT_NE(read, nullptr);
    g5r_FdtEngine engine;
    engine.kind = 2;
    engine.set = read->GetObject(1);
    ASSERT_EQ(engine.read_sets(), 0);
    engine.create_link_tables();
    const std::unique_ptr<g5r_FdtEngine::FdtNodeConnectorsInfos, g5r_FdtLinkTablesDeleter> links(
        engine.fill_link_tables());
    ASSERT_NE(links, nullptr);
    ASSERT_EQ(links->tables[0].ids.size(), 2u);
    EXPECT_EQ(links->tables[0].ids[0], 2);
    EXPECT_TRUE(links->tables[0].lists[0].empty()) << "a TTRS without components";
    // The stream's set names its capture among its entries, not as a capture.
    EXPECT_EQ(links->tables[0].ids[1], 6);
    EXPECT_TRUE(links->tables[2].ids.empty());
    engine.connectorInfos = nullptr;
    g5r_spec_state().reset();

    // A note with object attributes has no text builder here: not processed.
    read = ReadAsDocument(
        rivu_test::WriteLinkedAnnotationSetStream("CATTPSNoa", "AnnotBloc", "DrwText"));
    ASSERT_NE(read, nullptr);
    fdt_test::TraceCatcher trace;
    g5r_FdtEngine notes;
    notes.kind = 2;
    notes.set = read->GetObject(1);
    ASSERT_EQ(notes.read_sets(), 0);
    ASSERT_EQ(notes.entries.size(), 1u);
    Kit_SmartPtr<Kit_Fdt> fdt;
    EXPECT_EQ(notes.read_entity(0, fdt), -1);
    EXPECT_NE(trace.Text().find("of type CATTPSNoa not processed"), std::string::npos);
    g5r_spec_state().reset();
}

TEST(FdtStream, ConstructionPointWrittenAsAStreamBecomesAnEntryOfTheSet)
{
    for (const bool little : {true, false}) {
        const std::vector<std::uint8_t> bytes = rivu_test::WriteConstructionSetStream(little);
        std::unique_ptr<G5r_SpecReader> reader = g5r_spec_create_reader(bytes);
        ASSERT_NE(reader, nullptr) << g5r_spec_state().lastError;
        std::string message;
        ASSERT_EQ(g5r_spec_read_body(*reader, message), 0) << message;
        reader->SetDocument(1);
        g5r_SpecState& state = g5r_spec_state();
        state.current = reader.get();
        state.registry[1] = std::move(reader);

        g5r_FdtEngine engine;
        engine.kind = 2;
        ASSERT_EQ(engine.read_current_document(), 0);
        ASSERT_EQ(engine.constructionObjects.size(), 2u);
        Kit_SmartPtr<Kit_FdtAnnotationSet> set;
        ASSERT_EQ(engine.build_all(set), 0);
        // The curve gives no body: only the point is an entry.
        ASSERT_EQ(set->GetNumEntities(), 1);
        const Kit_SmartPtr<Kit_Entity> point = set->GetEntity(0);
        ASSERT_TRUE(point && point->info());
        EXPECT_EQ(point->info()->GetId(), engine.constructionNumbers[0]);
        Kit_Val type;
        Kit_StatusValue status = 0;
        ASSERT_EQ(point->info()->GetValue(Kit_string("ConstructionGeometryType"), type), 0);
        EXPECT_EQ(type.GetString(status).Utf8(), "CGPoint");
        state.reset();
    }
}

}  // namespace
