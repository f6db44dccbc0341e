// An annotation set written as a spec stream, read back by the spec reader
// and then by the engine: the set's links within the stream reach its text,
// the text's block and the view's 2D view.
#include <gtest/gtest.h>

#include <string>

#include "fdt_fixture.h"
#include "kit/base/kit_val.h"
#include "kit/spec/g5r_spec_registry.h"
#include "tests/support/annotation_stream_writer.h"

namespace {

TEST(FdtStream, ASetWrittenAsAStreamReadsItsTextAndItsHost)
{
    const std::vector<std::uint8_t> bytes = rivu_test::WriteAnnotationSetStream();
    std::unique_ptr<G5r_SpecReader> reader = g5r_spec_create_reader(bytes);
    ASSERT_NE(reader, nullptr) << g5r_spec_state().lastError;
    std::string message;
    ASSERT_EQ(g5r_spec_read_body(*reader, message), 0) << message;
    reader->SetDocument(1);
    g5r_SpecState& state = g5r_spec_state();
    state.current = reader.get();
    G5r_SpecReader& kept = *reader;
    state.registry[1] = std::move(reader);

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
