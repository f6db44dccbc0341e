#include "kit/v5/g5r_doc_context.h"

#include <gtest/gtest.h>

#include "kit/v5/g5r_container.h"
#include "kit/v5/g5r_stream_types.h"
#include "kit/v5/g5r_v5_state.h"

namespace {

class DocContextTest : public ::testing::Test {
protected:
    void SetUp() override { g5r_v5_state().reset(); }
    void TearDown() override { g5r_v5_state().reset(); }

    static g5r_ContainerStream& Add(g5r_Container& directory, std::int32_t id, std::int32_t type,
                                    std::vector<std::int32_t> subs = {})
    {
        g5r_ContainerStream& entry = directory.AddStream("s", {1});
        entry.id = id;
        entry.streamType = type;
        entry.subStreams = std::move(subs);
        return entry;
    }
};

TEST_F(DocContextTest, GettersGiveEmptyAnswersWithoutADocument)
{
    EXPECT_EQ(g5r_doc_get_file_type(), -1);
    EXPECT_EQ(g5r_doc_get_drive(), "");
    EXPECT_EQ(g5r_doc_get_release(), 0);
    EXPECT_EQ(g5r_doc_get_version_service_pack(), 0);
    EXPECT_EQ(g5r_doc_get_file_info(), nullptr);
    EXPECT_FALSE(g5r_doc_get_show_state());
    EXPECT_EQ(g5r_doc_get_uuid(), Kit_UUID());
    g5r_reader().SetByteOrder(-1);
    EXPECT_EQ(g5r_doc_get_byte_order(), -1);
    g5r_doc_set_file_type(2);  // no context: nothing to set
    EXPECT_EQ(g5r_get_entity_number_3(), -1);
}

TEST_F(DocContextTest, PathFileAndVersionInfo)
{
    g5r_doc_context_create();
    EXPECT_EQ(g5r_doc_get_file_type(), -1);
    g5r_doc_set_path("C:\\work\\parts\\Bracket.v2.CATPart");
    EXPECT_EQ(g5r_doc_get_drive(), "C:");
    EXPECT_EQ(g5r_doc_get_directory(), "\\work\\parts\\");
    EXPECT_EQ(g5r_doc_get_file_stem(), "Bracket.v2");
    EXPECT_EQ(g5r_doc_get_extension(), ".CATPart");
    EXPECT_EQ(g5r_doc_get_file_name(), "Bracket.v2.CATPart");
    EXPECT_EQ(g5r_doc_get_byte_order(), 1);

    g5r_doc_set_version_release(21);
    g5r_doc_set_file_release(0, 0, 3);  // 0: the version-info release
    EXPECT_EQ(g5r_doc_get_release(), 21);
    EXPECT_EQ(g5r_doc_get_byte_order(), 0);
    EXPECT_EQ(g5r_doc_get_service_pack(), 3);
    g5r_doc_set_version_release(0);
    g5r_doc_set_file_release(0, 1, 0);
    EXPECT_EQ(g5r_doc_get_release(), 0);

    g5r_ContainerStream main;
    g5r_doc_set_main_stream(&main);
    g5r_ContainerStream* got = nullptr;
    EXPECT_EQ(g5r_doc_get_main_stream(got), -1001);
    main.length = 4;
    EXPECT_EQ(g5r_doc_get_main_stream(got), 0);
    EXPECT_EQ(got, &main);

    g5r_doc_free();
    EXPECT_EQ(g5r_doc_get_file_stem(), "");
}

TEST_F(DocContextTest, StreamSetsAreBuiltOncePerDocument)
{
    EXPECT_EQ(g5r_doc_build_stream_sets(1), -1);  // no directory
    g5r_doc_free_stream_sets();
    auto directory = g5r_container_new(0);
    Add(*directory, 1, BLOCK_NODE, {2, 3, 4, 5, 6, 9});
    Add(*directory, 2, BLOCK_CST_CONT);
    Add(*directory, 3, BLOCK_CGM_CONT);
    Add(*directory, 4, BLOCK_DRW_CONT);
    Add(*directory, 5, BLOCK_SPEC_2D_COMPONENT, {7, 8, 42});
    Add(*directory, 6, BLOCK_SPEC_2D_COMPONENT);
    Add(*directory, 7, BLOCK_CGM_2D_COMPONENT);
    Add(*directory, 8, BLOCK_CORRESP_2D_COMPONENT);
    Add(*directory, 9, BLOCK_DRW_CGM_GEOM_CONT);
    g5r_container_set_current(std::move(directory));

    EXPECT_EQ(g5r_doc_build_stream_sets(1), 0);
    g5r_StreamSet set;
    ASSERT_EQ(g5r_doc_get_stream_set(0, set), 0);
    EXPECT_EQ(set.spec, 2);
    EXPECT_EQ(set.cgm, 3);
    EXPECT_EQ(set.product, -1);
    ASSERT_EQ(g5r_doc_get_stream_set(1, set), 0);
    EXPECT_EQ(set.spec, 5);
    EXPECT_EQ(set.cgm, 7);
    EXPECT_EQ(set.corresp, 8);
    ASSERT_EQ(g5r_doc_get_stream_set(2, set), 0);
    EXPECT_EQ(set.cgm, -1);
    set.spec = 77;
    EXPECT_EQ(g5r_doc_get_stream_set(3, set), -1);
    EXPECT_EQ(set.spec, 77);

    EXPECT_EQ(g5r_doc_build_stream_sets(3), 0);  // built already: no change
    ASSERT_EQ(g5r_doc_get_stream_set(0, set), 0);
    EXPECT_EQ(set.spec, 2);

    g5r_doc_free_stream_sets();
    EXPECT_EQ(g5r_doc_build_stream_sets(3), 0);
    ASSERT_EQ(g5r_doc_get_stream_set(0, set), 0);
    EXPECT_EQ(set.spec, 4);
    EXPECT_EQ(set.cgm, 9);
    EXPECT_EQ(set.corresp, -1);
    EXPECT_EQ(set.ttrs, -1);

    g5r_container_free_all();  // the sets go with their directory
    EXPECT_EQ(g5r_doc_get_stream_set(0, set), -1);
}

}  // namespace
