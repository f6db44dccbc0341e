// The object table the spec layer works through, over the current CGM
// reader, and the colour an object reports.
#include "kit/cgm/g5r_cgm_object_table.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <utility>
#include <vector>

#include "kit/cgm/g5r_cgm_reader.h"
#include "kit/cgm/g5r_cgm_state.h"
#include "kit/spec/g5r_spec_link_state.h"
#include "tests/support/cgm_stream_writer.h"

namespace {

class CgmObjectTableTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        g5r_cgm_state().reset();
        g5r_spec_link_state().reset();
        // Body 1 > face 2 (> loop 3 > edge 4, and back to body 1), edge 5,
        // tessellation 6, point 7.
        stream = rivu_test::ReadCgmObjects({
            {500, 1, {2, 5}, {}},
            {512, 2, {3}, {}},
            {521, 3, {4, 1}, {}},
            {511, 4, {}, {}},
            {511, 5, {}, {}},
            {400, 6, {}, {}},
            {13, 7, {}, {}},
        });
        g5r_cgm_set_current_reader(stream.reader.get());
        g5r_cgm_spec_table().reset();
        g5r_cgm_spec_table_install();
    }
    void TearDown() override
    {
        g5r_CgmSpecTable& table = g5r_cgm_spec_table();
        table.reset();
        table.tessellationColour = nullptr;
        table.streamRecordColour = nullptr;
        g5r_spec_link_state().reset();
        g5r_cgm_state().reset();
    }
    g5r_CgmObjectTable& Table() { return *g5r_cgm_table(); }
    rivu_test::CgmTestStream stream;
};

TEST_F(CgmObjectTableTest, AnswersForTheCurrentReader)
{
    g5r_CgmObjectTable& table = Table();
    ASSERT_EQ(&table, &g5r_cgm_spec_table());
    ASSERT_EQ(table.GetObjectCount(), 8);
    for (std::int32_t index = 1; index < table.GetObjectCount(); ++index) {
        const std::int32_t key = table.GetObjectKey(index);
        EXPECT_EQ(key, index);
        EXPECT_EQ(table.FindObject(key), index);
    }
    EXPECT_EQ(table.GetObjectKey(0), 0);
    EXPECT_EQ(table.GetObjectKey(8), -1);
    EXPECT_EQ(table.GetObjectKey(-1), -1);
    EXPECT_EQ(table.FindObject(42), -1);
    EXPECT_EQ(table.GetObjectType(2), 512);
    EXPECT_EQ(table.GetObjectType(42), -1);
    EXPECT_EQ(table.GetChildCount(3), 2);
    EXPECT_EQ(table.GetChild(3, 1), 1);
    EXPECT_EQ(table.GetChild(3, 2), -1);
    EXPECT_EQ(table.GetChild(42, 0), -1);
    EXPECT_EQ(table.SetObjectHidden(5, g5r_kCgmHidden), 0);
    EXPECT_EQ(stream.reader->FindObject(5)->visibility, g5r_kCgmHidden);
    EXPECT_EQ(table.SetObjectHidden(42, g5r_kCgmHidden), g5r_kCgmKeyAbsent);
    table.SetName(2, u"Pad.1");
    table.SetName(42, u"lost");
    EXPECT_EQ(table.GetName(2), u"Pad.1");
    EXPECT_EQ(table.GetName(42), u"");
    table.SetReferenceKind(1, 1);
    EXPECT_EQ(table.GetReferenceKind(1), 1);
    EXPECT_EQ(table.GetReferenceKind(42), -1);
    table.SetMark(4, 2);
    table.SetMark(42, 2);
    EXPECT_EQ(g5r_cgm_spec_table().GetMark(4), 2);
    EXPECT_EQ(g5r_cgm_spec_table().GetMark(42), 0);
    EXPECT_EQ(table.GetModelerVersion(), stream.reader->versionNumber);

    // Without a current reader the table is empty.
    g5r_cgm_set_current_reader(nullptr);
    EXPECT_EQ(table.GetObjectCount(), 0);
    EXPECT_EQ(table.FindObject(1), -1);
    EXPECT_EQ(table.GetModelerVersion(), -1);
}

// A record's values land on the faces, edges, points, clouds and vertices
// at or below its object: the walk goes down through bodies, loops and the
// like, stops at what takes the values (but a vertex), and ends on a child
// graph that loops. Bodies and loops take nothing.
TEST_F(CgmObjectTableTest, GraphicPropsLandOnFacesEdgesAndPoints)
{
    g5r_GraphicProps props;
    props.red = 1;
    props.layer = 4;
    // Loop 3 holds edge 4 and links back to body 1, which holds face 2 and
    // edge 5: the walk still ends.
    Table().ApplyGraphicProps(3, props);
    for (const std::int32_t key : {2, 4, 5}) {
        const g5r_GraphicProps* got = g5r_cgm_spec_table().GraphicProps(key);
        ASSERT_NE(got, nullptr) << key;
        EXPECT_EQ(got->red, 1);
        EXPECT_EQ(got->layer, 4);
    }
    for (const std::int32_t key : {1, 3, 6, 7})
        EXPECT_EQ(g5r_cgm_spec_table().GraphicProps(key), nullptr) << key;
    // From the face nothing goes down to its loop.
    g5r_cgm_spec_table().reset();
    Table().ApplyGraphicProps(2, props);
    EXPECT_NE(g5r_cgm_spec_table().GraphicProps(2), nullptr);
    EXPECT_EQ(g5r_cgm_spec_table().GraphicProps(4), nullptr);
    Table().ApplyGraphicProps(42, props);
    EXPECT_EQ(g5r_cgm_spec_table().GraphicProps(42), nullptr);
}

// What a record gives, as the test cases write it: a layer, a colour (its
// red) and a mesh colour (its red), -1 for none.
struct GivenValues {
    std::int32_t key;
    std::int32_t layer = -1;
    std::int32_t red = -1;
    std::int32_t meshRed = -1;
};

struct TakenValues {
    std::int32_t layer = -1;
    std::int32_t red = -1;
    bool operator==(const TakenValues&) const = default;
};

// The records applied one by one, each by its own walk, as the rule reads:
// at a face, an edge, a point, a cloud or a vertex the record's layer and
// colour are set when the record has them, an edge without a record colour
// takes the mesh colour; a vertex and every other object go on to their
// children. What the table must end with, object by object.
std::map<std::int32_t, TakenValues> AppliedOneByOne(g5r_CgmObjectTable& table,
                                                     const std::vector<GivenValues>& records)
{
    std::map<std::int32_t, TakenValues> taken;
    for (const GivenValues& record : records) {
        std::set<std::int32_t> seen;
        std::vector<std::int32_t> stack{record.key};
        while (!stack.empty()) {
            const std::int32_t at = stack.back();
            stack.pop_back();
            if (table.FindObject(at) < 0 || !seen.insert(at).second) continue;
            const std::int32_t type = table.GetObjectType(at);
            const bool takes =
                type == 13 || type == 400 || type == 510 || type == 511 || type == 512;
            if (takes) {
                const bool colour = record.red != -1 || (type == 511 && record.meshRed != -1);
                if (record.layer != -1 || colour) {
                    TakenValues& values = taken[at];
                    if (record.layer != -1) values.layer = record.layer;
                    if (record.red != -1) {
                        values.red = record.red;
                    } else if (type == 511 && record.meshRed != -1) {
                        values.red = record.meshRed;
                    }
                }
            }
            if (takes && type != 510) continue;
            for (std::int32_t i = 0; i < table.GetChildCount(at); ++i) {
                stack.push_back(table.GetChild(at, i));
            }
        }
    }
    return taken;
}

TEST(CgmGraphicProps, EachValueOfALaterRecordOverridesWhereItLands)
{
    g5r_cgm_state().reset();
    // Body 10 > faces 11, 12 and wire 21; face 11 > loop 13 > edges 14, 15;
    // face 12 > loop 16 > edges 15 (shared), 17; edges > vertices 18, 19;
    // vertex 19 links back to face 12; wire 21 > edge 22 > vertex 23 > point
    // 20, which also stands alone.
    rivu_test::CgmTestStream stream = rivu_test::ReadCgmObjects({
        {500, 10, {11, 12, 21}, {}},
        {512, 11, {13}, {}},
        {512, 12, {16}, {}},
        {521, 13, {14, 15}, {}},
        {511, 14, {18}, {}},
        {511, 15, {18, 19}, {}},
        {521, 16, {15, 17}, {}},
        {511, 17, {19}, {}},
        {510, 18, {}, {}},
        {510, 19, {12}, {}},
        {13, 20, {}, {}},
        {502, 21, {22}, {}},
        {511, 22, {23}, {}},
        {510, 23, {20}, {}},
    });
    g5r_cgm_set_current_reader(stream.reader.get());
    g5r_CgmSpecTable& table = g5r_cgm_spec_table();
    table.reset();
    g5r_cgm_spec_table_install();
    using Records = std::vector<GivenValues>;
    const std::vector<std::pair<const char*, Records>> cases = {
        {"body, then a face, then a shared edge",
         {{10, 1, 100}, {12, 2, 101}, {15, 3, 102}}},
        {"shared edge, face, then the body over all", {{15, 3}, {12, 2}, {10, 1}}},
        {"siblings, a vertex, a loop, an absent key",
         {{11, 4}, {12, 5, 103}, {18, 6}, {16, 7, 104}, {99, 8}}},
        {"the same object twice, through the cycle", {{19, 9}, {10, 1}, {19, 10}, {17, 11}}},
        {"a colour keeps the layer given before", {{10, 1, 100}, {13, -1, 105}, {16, 2}}},
        {"a record with nothing changes nothing", {{10, 1, 100}, {10}, {22}}},
        {"the mesh colour on edges only, a later colour over it",
         {{10, -1, -1, 106}, {16, -1, 107}, {21, 3, -1, 108}, {14, -1, -1, 109}}},
        {"through the wire and its vertex to the point", {{21, 4, 110}, {20, -1, 111}}},
        {"nothing", {}},
    };
    for (const auto& [name, records] : cases) {
        table.reset();
        for (const GivenValues& given : records) {
            g5r_GraphicProps props;
            props.layer = given.layer;
            props.red = given.red;
            props.meshRed = given.meshRed;
            table.ApplyGraphicProps(given.key, props);
        }
        table.ResolveGraphicProps();
        const std::map<std::int32_t, TakenValues> expected = AppliedOneByOne(table, records);
        for (std::int32_t key = 9; key <= 24; ++key) {
            const g5r_GraphicProps* got = table.GraphicProps(key);
            const auto want = expected.find(key);
            if (want == expected.end()) {
                EXPECT_EQ(got, nullptr) << name << " key " << key;
            } else {
                ASSERT_NE(got, nullptr) << name << " key " << key;
                EXPECT_EQ((TakenValues{got->layer, got->red}), want->second)
                    << name << " key " << key << ": layer " << got->layer << " red " << got->red;
            }
        }
    }

    // A query between records sees every record given so far; the later
    // records still override it, value by value.
    table.reset();
    g5r_GraphicProps first, second;
    first.layer = 1;
    first.red = 100;
    second.layer = 2;
    table.ApplyGraphicProps(10, first);
    ASSERT_NE(table.GraphicProps(12), nullptr);
    EXPECT_EQ(table.GraphicProps(12)->layer, 1);
    table.ApplyGraphicProps(12, second);
    EXPECT_EQ(table.GraphicProps(12)->layer, 2);
    EXPECT_EQ(table.GraphicProps(12)->red, 100);
    EXPECT_EQ(table.GraphicProps(11)->layer, 1);
    // Records not yet settled go with a reset.
    table.ApplyGraphicProps(20, second);
    table.reset();
    EXPECT_EQ(table.GraphicProps(20), nullptr);

    table.reset();
    g5r_cgm_state().reset();
}

TEST_F(CgmObjectTableTest, ObjectColours)
{
    stream.reader->versionNumber = 20;
    g5r_CgmSpecTable& table = g5r_cgm_spec_table();
    g5r_GraphicProps red;
    red.red = 200;
    red.green = 10;
    red.blue = 20;
    red.layer = 7;
    g5r_GraphicProps uncoloured;
    g5r_GraphicProps layered;
    layered.layer = 3;
    g5r_GraphicProps meshed;
    meshed.meshRed = 30;
    meshed.meshGreen = 40;
    meshed.meshBlue = 50;
    // From loop 3: edge 4, and through body 1 face 2 and edge 5. A record
    // with no value leaves edge 5 as it was; one with a mesh colour only
    // gives it to edge 5, not to face 2 above it. The cloud takes a layer.
    table.ApplyGraphicProps(3, red);
    table.ApplyGraphicProps(5, uncoloured);
    table.ApplyGraphicProps(1, meshed);
    table.ApplyGraphicProps(6, layered);
    g5r_spec_link_state().faceColours[2] = Kit_RGB(1, 2, 3, -1);
    int queries = 0;
    int answer = g5r_kCgrNotLoaded;
    table.tessellationColour = [&](int, std::int32_t, Kit_RGB& colour) {
        ++queries;
        if (answer == 0) colour = Kit_RGB(9, 9, 9, 255);
        return answer;
    };
    struct Case {
        const char* name;
        bool specLoaded;
        std::int32_t key;
        int tessellation;
        int status;
        Kit_RGB colour;
        std::int32_t layer;
    };
    const std::vector<Case> cases = {
        {"unknown object", true, 42, g5r_kCgrNotLoaded, g5r_kCgmKeyAbsent, Kit_RGB(), -1},
        {"feature colour stands in", true, 4, g5r_kCgrNotLoaded, 0, Kit_RGB(200, 10, 20, 255), 7},
        {"tessellation colour wins", true, 4, 0, 0, Kit_RGB(9, 9, 9, 255), 7},
        {"a later mesh colour on an edge", true, 5, g5r_kCgrNotLoaded, 0,
         Kit_RGB(30, 40, 50, 255), 7},
        {"feature without colour", true, 6, g5r_kCgrIdAbsent, 0, Kit_RGB(210, 210, 255, 255), 3},
        {"spec data not loaded", false, 4, g5r_kCgrNotLoaded, g5r_kCgrNotLoaded, Kit_RGB(), -1},
        {"face colour without tessellation", true, 2, g5r_kCgrNotLoaded, 0, Kit_RGB(1, 2, 3, -1),
         7},
        {"tessellated object", false, 6, 0, g5r_kCgrIdAbsent, Kit_RGB(), -1},
        {"loops take no values", true, 3, g5r_kCgrNotLoaded, 0, Kit_RGB(), -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g5r_spec_link_state().specLoaded = c.specLoaded;
        answer = c.tessellation;
        Kit_RGB colour(5, 5, 5, 5);
        std::int32_t layer = 99;
        EXPECT_EQ(g5r_cgm_read_object_color(c.key, colour, layer), c.status);
        EXPECT_EQ(colour, c.colour);
        EXPECT_EQ(layer, c.layer);
    }
    EXPECT_GT(queries, 0);

    // A stream older than version 10 asks its own colour records.
    stream.reader->versionNumber = 6;
    int records = 0;
    table.streamRecordColour = [&](std::int32_t, Kit_RGB&) {
        ++records;
        return 1;
    };
    g5r_spec_link_state().specLoaded = true;
    table.ApplyGraphicProps(7, layered);
    Kit_RGB colour;
    std::int32_t layer = 0;
    EXPECT_EQ(g5r_cgm_read_object_color(7, colour, layer), 0);
    EXPECT_EQ(colour, Kit_RGB(210, 210, 255, 255)) << "no colour: the default feature colour";
    EXPECT_EQ(layer, 3);
    EXPECT_EQ(records, 1);
}

}  // namespace
