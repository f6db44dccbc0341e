// Layers handed down child lists and children adopted from linked objects,
// on the objects of a current spec reader.
#include "kit/spec/g5r_spec_object_links.h"

#include <gtest/gtest.h>

#include "kit/v5/g5r_container.h"
#include "kit/v5/g5r_v5_state.h"
#include "tests/kit/spec/spec_test_helpers.h"

namespace {

using rivu_test::SpecKind;
using rivu_test::SpecStreamWriter;
using spec_test::Bytes;

// Builds a small spec stream in memory, puts it into a container and selects its reader, so the
// tests work on objects that went through the real loading path. Child lists, owners and layers
// are left empty for each test to fill in.
class SpecObjectLinksTest : public ::testing::Test {
protected:
    // Objects 1..5 with the given late type names, made current.
    void SetUp() override
    {
        g5r_v5_state().reset();
        g5r_spec_state().reset();
        SpecStreamWriter w(SpecKind::OSMX, 25, true);
        w.objectCount = 5;
        const char* names[] = {"Body", "Sketch", "FeatureX", "Pad", "Line"};
        // The three lists run in parallel: entry id - 1 of each belongs to object id, so every
        // object has to add one item to all of them.
        std::vector<Bytes> blocks, part2, part3;
        rivu_test::SpecBytes none = w.NewBytes();
        none.Int(0);
        for (int id = 1; id <= 5; ++id) {
            SpecStreamWriter::Block block;
            block.id = id;
            block.lateType = names[id - 1];
            blocks.push_back(w.ObjectBlock(block));
            part2.push_back(w.ObjectLines({}, {}));
            part3.push_back(none.Data());
        }
        auto directory = g5r_container_new(0);
        g5r_ContainerStream& stream = directory->AddStream("spec", w.Build(blocks, part2, part3));
        stream.InitForType(2, 0, *directory);
        // The id is copied out before the directory is handed over. The container has to be
        // current before the reader is selected, because the selection gets nothing but this id.
        const std::int32_t id = stream.id;
        g5r_container_set_current(std::move(directory));
        ASSERT_EQ(g5r_spec_select_reader(id, 0), 0) << g5r_spec_state().lastError;
    }
    void TearDown() override
    {
        g5r_spec_state().reset();
        g5r_v5_state().reset();
    }
    // Gives null if the lookup sets nothing, since the status is not looked at. The tests ask only
    // for numbers 1 to 5, which SetUp has created.
    g5r_SpecObject* Object(std::int32_t id)
    {
        g5r_SpecObject* object = nullptr;
        g5r_spec_get_object(object, id);
        return object;
    }
};

TEST_F(SpecObjectLinksTest, LayerGoesDownToChildrenButNotToFeatures)
{
    g5r_SpecObject* body = Object(1);
    body->Graphics().layer = 12;
    // No object 99 exists, so the walk must pass over a child number that cannot be found.
    body->childIds = {2, 3, 99};
    Object(2)->childIds = {4, 1};     // back to the body: a cycle
    Object(4)->Graphics().layer = 3;  // keeps its own layer
    Object(4)->childIds = {5};
    g5r_spec_propagate_layer(body);
    // Object 2 had no graphics, so the walk created them and stored 12. Object 4 keeps 3 and hands
    // that on, which is why object 5 ends with 3 and not with the body's 12.
    EXPECT_EQ(Object(2)->graphicProps->layer, 12);
    EXPECT_EQ(Object(3)->graphicProps, nullptr);  // "Feature..." is skipped
    EXPECT_EQ(Object(4)->graphicProps->layer, 3);
    EXPECT_EQ(Object(5)->graphicProps->layer, 3);  // from its own parent
}

TEST_F(SpecObjectLinksTest, AxisSystemsKeepTheirLayer)
{
    g5r_SpecObject* body = Object(1);
    // Replacing the type name after loading is enough, because the check goes by the name the
    // object has when the walk starts.
    body->lateTypeName = g5r_spec_string_new("AxisSystem", 90);
    body->Graphics().layer = 12;
    body->childIds = {2};
    g5r_spec_propagate_layer(body);
    EXPECT_EQ(Object(2)->graphicProps, nullptr);
}

TEST_F(SpecObjectLinksTest, AdoptedChildrenLeaveTheOwner)
{
    g5r_SpecObject* object = Object(2);
    g5r_SpecObject* owner = Object(1);
    // Adoption needs both directions: ownerIds leads from the object to its present owner, whose
    // child list then loses the adopted children.
    object->ownerIds = {1};
    owner->childIds = {4, 5, 2};
    auto children = g5r_spec_attribute_new_values(0, 2);
    children->name = g5r_spec_string_new("Members", 91);
    children->values.push_back(g5r_SpecValue::Link(Object(4)));
    children->values.push_back(g5r_SpecValue::Integer(7));
    children->values.push_back(g5r_SpecValue::Link(Object(5)));
    g5r_spec_object_add_attribute(*Object(3), std::move(children));
    g5r_SpecAttribute link;
    // The path is link, then object 3, then its "Members" attribute, then objects 4 and 5. The
    // integer between the two links is passed over.
    link.values.push_back(g5r_SpecValue::Link(Object(3)));

    // The calls with a null argument come first, so the exact child lists checked below also show
    // that they changed nothing.
    EXPECT_EQ(g5r_spec_adopt_linked_children(nullptr, &link, "Members"), 0);
    EXPECT_EQ(g5r_spec_adopt_linked_children(object, nullptr, "Members"), 0);
    EXPECT_EQ(g5r_spec_adopt_linked_children(object, &link, "Members"), 1);
    EXPECT_EQ(object->childIds, (std::vector<std::int32_t>{4, 5}));
    // Only the adopted numbers 4 and 5 leave the owner, and object 2 itself stays its child.
    EXPECT_EQ(owner->childIds, (std::vector<std::int32_t>{2}));
}

}  // namespace
