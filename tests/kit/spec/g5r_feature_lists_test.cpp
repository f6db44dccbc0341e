// The feature-list pass over the objects of a current spec reader: members
// of "_FtrList" as children, graphic properties handed to non-feature
// members, operands taken from their previous owner, and the version gate.
#include "kit/spec/g5r_feature_lists.h"

#include <gtest/gtest.h>

#include "kit/v5/g5r_container.h"
#include "kit/v5/g5r_v5_state.h"
#include "tests/kit/spec/spec_objects_fixture.h"

namespace {

using spec_test::Bytes;
using spec_test::Object;

// A reader of a version older than the pass accepts.
class OldReader : public G5r_SpecReader {
public:
    OldReader() : G5r_SpecReader(std::make_unique<SpecBaseReader>()) { version_ = 6; }
};

class FeatureListsTest : public ::testing::Test {
protected:
    // Objects 1..8 with these late type names, made current.
    void SetUp() override
    {
        g5r_v5_state().reset();
        g5r_spec_state().reset();
        auto directory = g5r_container_new(0);
        g5r_ContainerStream& stream = directory->AddStream(
            "spec", spec_test::ObjectsStream({"Root", "Body", "Sketch", "FeatureFSUR", "Pad",
                                              "Line", "Point", "Pocket"}));
        stream.InitForType(2, 0, *directory);
        const std::int32_t id = stream.id;
        g5r_container_set_current(std::move(directory));
        ASSERT_EQ(g5r_spec_select_reader(id, 0), 0) << g5r_spec_state().lastError;
    }
    void TearDown() override
    {
        g5r_spec_state().reset();
        g5r_v5_state().reset();
    }
    // An attribute of links to the objects (0: a value that is no link).
    static void Links(std::int32_t owner, const char* name, std::vector<std::int32_t> ids)
    {
        auto attribute = std::make_unique<g5r_SpecAttribute>();
        attribute->name = g5r_spec_string_new(name, -1);
        for (const std::int32_t id : ids) {
            attribute->values.push_back(id == 0 ? g5r_SpecValue::Integer(7)
                                                : g5r_SpecValue::Link(Object(id)));
        }
        g5r_spec_object_add_attribute(*Object(owner), std::move(attribute));
    }
};

TEST_F(FeatureListsTest, VersionGate)
{
    Links(2, "_FtrList", {5});
    auto& state = g5r_spec_state();
    G5r_SpecReader* current = state.current;
    OldReader old;
    state.current = &old;
    EXPECT_EQ(g5r_spec_link_feature_lists(), 0);
    state.current = nullptr;
    EXPECT_EQ(g5r_spec_link_feature_lists(), 0);
    state.current = current;
    EXPECT_TRUE(Object(2)->childIds.empty());
    EXPECT_EQ(g5r_spec_link_feature_lists(), 1);
    EXPECT_EQ(Object(2)->childIds, (std::vector<std::int32_t>{5}));
}

TEST_F(FeatureListsTest, FeatureListsBecomeChildLists)
{
    Links(1, "_FtrList", {2});  // object 1 is not visited
    Links(2, "_FtrList", {5, 5, 0, 7});
    Links(3, "_FtrList", {6});
    Object(3)->childIds = {8};  // a list already made is kept
    Links(3, "SecondOperand", {7});
    Links(3, "OtherSide", {6});
    EXPECT_EQ(g5r_spec_link_feature_lists(), 1);
    EXPECT_TRUE(Object(1)->childIds.empty());
    EXPECT_EQ(Object(2)->childIds, (std::vector<std::int32_t>{5, 7}));
    EXPECT_EQ(Object(3)->childIds, (std::vector<std::int32_t>{8}));
    // A second run changes nothing.
    EXPECT_EQ(g5r_spec_link_feature_lists(), 1);
    EXPECT_EQ(Object(2)->childIds, (std::vector<std::int32_t>{5, 7}));
}

TEST_F(FeatureListsTest, NonFeatureMembersTakeLayerAndMeshColour)
{
    g5r_GraphicProps& body = Object(2)->Graphics();
    body.layer = 9;
    body.meshRed = 10;
    body.meshGreen = 20;
    body.meshBlue = 30;
    Object(6)->Graphics().layer = 3;      // keeps its layer
    Object(7)->Graphics().meshRed = 200;  // keeps its whole mesh colour
    Links(2, "_FtrList", {3, 4, 6, 7});
    EXPECT_EQ(g5r_spec_link_feature_lists(), 1);
    ASSERT_NE(Object(3)->graphicProps, nullptr);  // "Sketch": a new record
    EXPECT_EQ(Object(3)->graphicProps->layer, 9);
    EXPECT_EQ(Object(3)->graphicProps->meshGreen, 20);
    EXPECT_EQ(Object(4)->graphicProps, nullptr);  // "FeatureFSUR": left alone
    EXPECT_EQ(Object(6)->graphicProps->layer, 3);
    EXPECT_EQ(Object(6)->graphicProps->meshBlue, 30);
    EXPECT_EQ(Object(7)->graphicProps->layer, 9);
    EXPECT_EQ(Object(7)->graphicProps->meshRed, 200);
    EXPECT_EQ(Object(7)->graphicProps->meshGreen, -1);
}

TEST_F(FeatureListsTest, OperandsMoveFromTheirPreviousOwner)
{
    struct Case {
        const char* name;
        std::vector<std::int32_t> owners;  // of object 6
        std::vector<std::int32_t> children5;
        std::vector<std::int32_t> children8;
    };
    const std::vector<Case> cases = {
        {"owned by object 8", {1, 8}, {6}, {}},
        {"owned by the feature", {5}, {}, {6}},
        {"no owner", {}, {6}, {6}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const std::int32_t id : {5, 6, 8}) {
            Object(id)->attributes.clear();
            Object(id)->childIds.clear();
        }
        Object(6)->ownerIds = c.owners;
        Object(8)->childIds = {6};
        Links(5, "SecondOperand", {6});
        EXPECT_EQ(g5r_spec_collect_operand_children(Object(5)), 1);
        EXPECT_EQ(Object(5)->childIds, c.children5);
        EXPECT_EQ(Object(8)->childIds, c.children8);
    }
    EXPECT_EQ(g5r_spec_collect_operand_children(nullptr), 0);
}

}  // namespace
