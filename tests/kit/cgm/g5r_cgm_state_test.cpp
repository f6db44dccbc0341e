// The CGM layer's share of the document context: the document's reader
// goes with the context, the context's release falls back to the reader's
// modeller version, and the body list answers which bodies are read.
#include "kit/cgm/g5r_cgm_state.h"

#include <gtest/gtest.h>

#include "kit/cgm/g5r_cgm_reader.h"
#include "kit/model/kit_read_options.h"
#include "kit/v5/g5r_doc_context.h"
#include "kit/v5/g5r_v5_state.h"

namespace {

class CgmStateTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        g5r_cgm_state().reset();
        g5r_v5_state().reset();
    }
    void TearDown() override
    {
        Kit_ReadOptions::ResetCurrent();
        g5r_cgm_state().reset();
        g5r_v5_state().reset();
    }

    static g5r_CgmReader& NewDocumentReader(std::int32_t version)
    {
        auto reader = std::make_unique<g5r_CgmReader>();
        reader->versionNumber = version;
        g5r_CgmReader& kept = *reader;
        g5r_doc_set_cgm_reader(std::move(reader));
        return kept;
    }
};

TEST_F(CgmStateTest, TheContextOwnsTheDocumentsReader)
{
    g5r_doc_context_create();
    NewDocumentReader(19);
    EXPECT_EQ(g5r_doc_get_release_or_cgm_version(), 19);
    g5r_doc_set_file_release(0, 1, 0);
    EXPECT_EQ(g5r_doc_get_release(), 19);
    g5r_doc_set_version_release(21);
    EXPECT_EQ(g5r_doc_get_release_or_cgm_version(), 21);

    g5r_doc_free();
    EXPECT_EQ(g5r_doc_get_cgm_reader(), nullptr);
    EXPECT_EQ(g5r_current_cgm_reader(), nullptr);
    EXPECT_EQ(g5r_doc_get_release_or_cgm_version(), 0);

    // A reader whose version text was not understood gives no release.
    g5r_doc_context_create();
    NewDocumentReader(-1);
    EXPECT_EQ(g5r_doc_get_release_or_cgm_version(), 0);
}

TEST_F(CgmStateTest, TheDocumentsReaderTakesTheDocumentsFileType)
{
    g5r_cgm_state().fileType = 2;
    NewDocumentReader(20);  // no document open: as it was
    EXPECT_EQ(g5r_cgm_state().fileType, 2);
    g5r_doc_context_create();
    g5r_doc_set_path("/data/model.ncgm");
    g5r_doc_detect_file_type();
    NewDocumentReader(20);
    // A ".NCGM" document's inventory shows the head's identifiers.
    EXPECT_EQ(g5r_cgm_state().fileType, 11);
}

TEST_F(CgmStateTest, ListedBodiesReadByTheHiddenEntitiesOption)
{
    EXPECT_EQ(g5r_cgm_count_listed_objects(), 0);  // no reader
    EXPECT_FALSE(g5r_cgm_is_listed_visible(5));
    g5r_CgmReader& reader = NewDocumentReader(20);
    reader.bodies = {{5, g5r_kCgmShown},
                     {6, g5r_kCgmHidden},
                     {7, g5r_kCgmNotListed},
                     {8, g5r_kCgmShown},
                     {9, 2}};
    Kit_ReadOptions options;
    Kit_ReadOptions::SetDefaults(&options);
    *Kit_ReadOptions::Current() = &options;
    const struct {
        int hiddenMode;
        std::int32_t count;
    } cases[] = {{-1, 2}, {0, 3}, {1, 3}};
    for (const auto& c : cases) {
        options.hiddenEntitiesMode = static_cast<std::int8_t>(c.hiddenMode);
        EXPECT_EQ(g5r_cgm_count_listed_objects(), c.count) << c.hiddenMode;
    }
    EXPECT_TRUE(g5r_cgm_is_listed_visible(8));
    EXPECT_FALSE(g5r_cgm_is_listed_visible(6));  // hidden
    EXPECT_FALSE(g5r_cgm_is_listed_visible(7));  // not listed as shown
    EXPECT_FALSE(g5r_cgm_is_listed_visible(4));  // not in the list
}

}  // namespace
