// Graphic values put on CGM objects and read back once the feature-tree data is in.
#include "kit/cgm/g5r_cgm_graphics.h"

#include <gtest/gtest.h>

#include <vector>

#include "kit/cgm/g5r_cgm_state.h"
#include "kit/spec/g5r_spec_link_state.h"
#include "tests/support/cgm_stream_writer.h"

namespace {

class CgmGraphicsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        g5r_cgm_state().reset();
        // Body 1 > face 2, edge 3, vertex 4 > point 5 and vertex 6 > point 7.
        stream = rivu_test::ReadCgmObjects({
            {500, 1, {2, 3, 4}, {}},
            {512, 2, {}, {}},
            {511, 3, {}, {}},
            {510, 4, {5, 6}, {}},
            {13, 5, {}, {}},
            {510, 6, {7}, {}},
            {13, 7, {}, {}},
        });
    }
    void TearDown() override
    {
        g5r_cgm_state().reset();
        g5r_spec_link_state().specLoaded = false;
    }
    g5r_CgmReader& Reader() { return *stream.reader; }
    rivu_test::CgmTestStream stream;
};

TEST_F(CgmGraphicsTest, ValuesReachTheCellsAndPassThroughVertices)
{
    EXPECT_EQ(g5r_cgm_apply_graphic_values(Reader(), 1, 99, 7, 3, 0), 1);
    EXPECT_EQ(Reader().FindObject(1)->graphics, nullptr) << "a body keeps no values";
    for (const std::int32_t key : {2, 3, 4, 5, 6, 7}) {
        const g5r_CgmGraphicValues* props = Reader().FindObject(key)->graphics.get();
        ASSERT_NE(props, nullptr) << key;
        EXPECT_EQ(props->style, 7);
        EXPECT_EQ(props->line, 3);
        EXPECT_EQ(props->lineByte, 0) << "a line byte of 0 is stored";
    }
    EXPECT_EQ(g5r_cgm_apply_graphic_values(Reader(), 42, 0, 7, 3, 0), 0);
}

TEST(CgmGraphicsLatticeTest, ObjectsSharedByManyParentsAreDoneOnce)
{
    // Twelve levels of bodies, each naming the next eight times, over one
    // face: walked once per path this would take 8^12 steps (a damaged
    // table can share objects so).
    g5r_cgm_state().reset();
    std::vector<rivu_test::CgmRecord> objects;
    for (std::int32_t level = 0; level < 12; ++level) {
        objects.push_back({500, 100 + level, std::vector<std::int32_t>(8, 101 + level), {}});
    }
    objects.push_back({500, 112, {200}, {}});
    objects.push_back({512, 200, {}, {}});
    rivu_test::CgmTestStream stream = rivu_test::ReadCgmObjects(objects);
    EXPECT_EQ(g5r_cgm_apply_graphic_values(*stream.reader, 100, 0, 7, 3, 0), 1);
    ASSERT_NE(stream.reader->FindObject(200)->graphics, nullptr);
    EXPECT_EQ(stream.reader->FindObject(200)->graphics->style, 7);
    g5r_cgm_state().reset();
}

TEST_F(CgmGraphicsTest, AnEdgeKeepsItsValuesToItself)
{
    // Edge 3 gets children here: an edge does not pass values on.
    Reader().FindObject(3)->children = {2};
    g5r_cgm_apply_graphic_values(Reader(), 3, 0, 7, 3, 0);
    EXPECT_NE(Reader().FindObject(3)->graphics, nullptr);
    EXPECT_EQ(Reader().FindObject(2)->graphics, nullptr);
    // A vertex that is its own child is walked a bounded number of times.
    Reader().FindObject(6)->children = {6};
    EXPECT_EQ(g5r_cgm_apply_graphic_values(Reader(), 6, 0, 9, 0, -1), 1);
    EXPECT_EQ(Reader().FindObject(6)->graphics->style, 9);
}

TEST_F(CgmGraphicsTest, ZeroValuesAndUnsetBytesLeaveWhatIsStored)
{
    g5r_cgm_apply_graphic_values(Reader(), 2, 0, 7, 3, 5);
    g5r_cgm_apply_graphic_values(Reader(), 2, 0, 0, 0, -1);
    const g5r_CgmGraphicValues* props = Reader().FindObject(2)->graphics.get();
    EXPECT_EQ(props->style, 7);
    EXPECT_EQ(props->line, 3);
    EXPECT_EQ(props->lineByte, 5);
}

TEST_F(CgmGraphicsTest, GettersAnswerOnlyOnceTheFeatureTreeIsRead)
{
    g5r_cgm_apply_graphic_values(Reader(), 3, 0, 7, 3, -3);
    std::int32_t style = -5, line = -5, lineByte = -5;
    EXPECT_EQ(g5r_cgm_get_object_style_value(Reader(), 3, style), 0);
    EXPECT_EQ(g5r_cgm_get_object_line_values(Reader(), 3, line, lineByte), 0);
    EXPECT_EQ(style, -5);
    EXPECT_EQ(line, -5);

    g5r_spec_link_state().specLoaded = true;
    EXPECT_EQ(g5r_cgm_get_object_style_value(Reader(), 3, style), 0);
    EXPECT_EQ(g5r_cgm_get_object_line_values(Reader(), 3, line, lineByte), 0);
    EXPECT_EQ(style, 7);
    EXPECT_EQ(line, 3);
    EXPECT_EQ(lineByte, -3) << "sign-extended";

    // Unset values leave the outputs; a missing key is 2002.
    Reader().FindObject(3)->graphics->lineByte = 255;
    lineByte = -5;
    g5r_cgm_get_object_line_values(Reader(), 3, line, lineByte);
    EXPECT_EQ(lineByte, -5);
    EXPECT_EQ(g5r_cgm_get_object_style_value(Reader(), 42, style), 2002);
    EXPECT_EQ(g5r_cgm_get_object_line_values(Reader(), 42, line, lineByte), 2002);
}

}  // namespace
