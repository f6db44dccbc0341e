// Single entities of the current part translated into neutral records:
// curves and surfaces give their records, objects without a record decoder
// give nothing, and keys outside the table give 1.
#include "kit/v5_reader/g5r_entity_translation.h"

#include <gtest/gtest.h>

#include "kit/cgm/g5r_cgm_state.h"
#include "kit/records/st_kind_table.h"
#include "tests/support/cgm_body_writer.h"
#include "tests/support/cgm_stream_writer.h"

namespace {

using rivu_test::CgmCubeKeys;

class EntityTranslationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        g5r_cgm_state().reset();
        stream = rivu_test::ReadCgmObjects(rivu_test::CgmCubeRecords(10.0));
        ASSERT_TRUE(stream.reader);
        g5r_cgm_set_current_reader(stream.reader.get());
    }
    void TearDown() override { g5r_cgm_state().reset(); }

    rivu_test::CgmTestStream stream;
};

TEST_F(EntityTranslationTest, GivesTheRecordOfEachKindItReads)
{
    struct Case {
        std::int32_t key;
        int status;
        std::int32_t kind;
    };
    const Case cases[] = {
        {CgmCubeKeys::line, 0, g5r_kRecordCurveEntity},     // 3D line
        {CgmCubeKeys::fin, 0, g5r_kRecordCurveEntity},      // line in a parameter plane
        {CgmCubeKeys::plane, 0, g5r_kRecordSurfaceEntity},  // plane
        {CgmCubeKeys::face, 0, 0},                          // no record decoder yet
        {CgmCubeKeys::body, 0, 0},
        {99999, 1, 0},  // not in the table
    };
    for (const Case& c : cases) {
        std::int32_t kind = -1;
        void* record = reinterpret_cast<void*>(1);
        EXPECT_EQ(g5r_translate_entity(c.key, kind, record), c.status) << c.key;
        EXPECT_EQ(kind, c.kind) << c.key;
        EXPECT_EQ(record != nullptr, c.kind != 0) << c.key;
        if (record != nullptr) st_free_entity(kind, record);
    }
}

TEST(EntityTranslationNoReaderTest, WithoutACurrentReaderGivesOne)
{
    g5r_cgm_state().reset();
    std::int32_t kind = -1;
    void* record = nullptr;
    EXPECT_EQ(g5r_translate_entity(1, kind, record), 1);
    EXPECT_EQ(kind, 0);
    EXPECT_EQ(record, nullptr);
}

}  // namespace
