// The end of a document: every per-document global goes, the two
// process-wide paths stay until the reader frees its paths.
#include "kit/v5_reader/g5r_read_session.h"

#include <gtest/gtest.h>

#include "kit/cgm/g5r_cgm_reader.h"
#include "kit/cgm/g5r_cgm_state.h"
#include "kit/spec/g5r_spec_registry.h"
#include "kit/v5/g5r_container.h"
#include "kit/v5/g5r_doc_context.h"
#include "kit/v5/g5r_doc_paths.h"
#include "kit/v5/g5r_v5_state.h"
#include "tests/support/spec_objects_builder.h"

namespace {

TEST(ReadSessionTest, DocumentEndFreesTheGlobalsAndKeepsThePaths)
{
    g5r_read_session_reset();
    rivu_test::SpecObjectStore store;
    g5r_container_set_current(g5r_container_new(2));
    g5r_doc_context_create();
    g5r_doc_set_cgm_reader(std::make_unique<g5r_CgmReader>());
    g5r_cgm_state().shownKeys = {4, 5};
    g5r_input_path_create() = "a.CATPart";
    g5r_asm_path_create() = "b.CATProduct";

    g5r_document_free_globals();
    EXPECT_EQ(g5r_doc_get_file_info(), nullptr);
    EXPECT_EQ(g5r_doc_get_cgm_reader(), nullptr);
    EXPECT_EQ(g5r_current_cgm_reader(), nullptr);
    EXPECT_TRUE(g5r_cgm_state().shownKeys.empty());
    EXPECT_EQ(g5r_container_get_current(), nullptr);
    EXPECT_EQ(g5r_spec_state().current, nullptr);
    ASSERT_NE(g5r_input_path_get(), nullptr);
    ASSERT_NE(g5r_asm_path_get(), nullptr);
    EXPECT_EQ(*g5r_input_path_get(), "a.CATPart");

    g5r_reader_free_paths();
    EXPECT_EQ(g5r_input_path_get(), nullptr);
    EXPECT_EQ(g5r_asm_path_get(), nullptr);
}

}  // namespace
