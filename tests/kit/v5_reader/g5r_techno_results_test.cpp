// Holes and threads of technological results built from their result
// objects, through the feature request as the plug-in makes it: values,
// placement, head and anchor by hole type, faces, and other objects; and
// the feature-tree branches of the result bodies of a part's
// technological-results stream.
#include "kit/v5_reader/g5r_techno_results.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "kit/features/g5r_feature_tree_document.h"
#include "kit/model/kit_feat.h"
#include "kit/model/kit_feat_records.h"
#include "kit/spec/g5r_spec_reader.h"
#include "kit/spec/g5r_spec_registry.h"
#include "kit/v5/g5r_container.h"
#include "kit/v5/g5r_v5_state.h"
#include "kit/v5_reader/g5r_feature_builder.h"
#include "tests/kit/v5_reader/feature_reader_fixture.h"
#include "tests/support/spec_objects_builder.h"

namespace {

using rivu_test::AddAttribute;
using rivu_test::SpecInt;
using rivu_test::SpecReal;

constexpr const char* kTR = "PartDesignTR.feat";

class TechnoResultTest : public v5_reader_test::FeatureReaderTest {
protected:
    // A result hole at (1, 2, 3), first direction x, axis -z.
    g5r_SpecObject& Hole(int holeType, double angle, double headDepth, double diameter)
    {
        g5r_SpecObject& hole = store.Add(kTR, 3);
        AddAttribute(hole, "Diameter", SpecReal(diameter));
        AddAttribute(hole, "Angle", SpecReal(angle));
        AddAttribute(hole, "CounterDepth", SpecReal(headDepth));
        AddAttribute(hole, "BottomLimitLength", SpecReal(12));
        const char* names[] = {"TechnoResultOx", "TechnoResultOy", "TechnoResultOz",
                               "TechnoResultX1", "TechnoResultX2", "TechnoResultX3"};
        const double values[] = {1, 2, 3, 1, 0, 0};
        for (int i = 0; i < 6; ++i) AddAttribute(hole, names[i], SpecReal(values[i]));
        if (holeType >= 0) AddAttribute(hole, "HoleType", SpecInt(holeType));
        return hole;
    }
};

TEST_F(TechnoResultTest, HoleHeadAndAnchorByType)
{
    const struct {
        int holeType;
        double angle, headDepth, diameter;
        double head;    // head diameter after reading
        double radius;  // anchor distance along x from (1, 2, 3); NaN: none
    } cases[] = {
        {3, 90, 1, 6, 8, 4},  // countersunk: the head from depth and angle
        {1, 0, 0, 6, 0, 3},   // tapered without angle: half the diameter
        {0, 0, 0, 6, 0, 3},
        {7, 0, 0, 6, 0, NAN},  // an unknown type leaves type and anchor
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.holeType);
        g5r_SpecObject& object = Hole(c.holeType, c.angle, c.headDepth, c.diameter);
        AddAttribute(object, "TechnoResultFaces", SpecInt(41), rivu_test::SpecText("x"),
                     SpecInt(43));
        const Kit_SmartPtr<Kit_feat> feature = Build(object);
        ASSERT_TRUE(feature);
        EXPECT_EQ(feature->TypeCode(), 3);
        Kit_feat_hole* hole = nullptr;
        feature->GetHoleData(&hole);
        ASSERT_NE(hole, nullptr);
        EXPECT_EQ(hole->diameter, c.diameter);
        EXPECT_EQ(hole->length, 12);
        EXPECT_NEAR(hole->counterDiameter, c.head, 1e-9);
        // No "TechnoResultZ" reals: a zero axis direction.
        EXPECT_EQ(hole->direction->direction[2], 0);
        if (std::isnan(c.radius)) {
            EXPECT_EQ(hole->holeType, 6);
            EXPECT_EQ(hole->position.x, 0);
        } else {
            EXPECT_EQ(hole->holeType, c.holeType);
            EXPECT_NEAR(hole->position.x, 1 + c.radius, 1e-9);
            EXPECT_EQ(hole->position.z, 3);
        }
        const Kit_feat_list& faces = feature->OutputResults();
        ASSERT_EQ(faces.Count(), 1);
        EXPECT_EQ(faces.total, 3);
        EXPECT_EQ(faces.items[0][0], (Kit_feat_list::Pair{41, 0, 43}));
    }
}

TEST_F(TechnoResultTest, ThreadAndOtherObjects)
{
    g5r_SpecObject& object = store.Add(kTR, 2);
    AddAttribute(object, "Diameter", SpecReal(10));
    AddAttribute(object, "Pitch", SpecReal(1.5));
    AddAttribute(object, "SensThread", SpecInt(0));
    AddAttribute(object, "ThreadDescription", rivu_test::SpecText("M10x1.5"));
    const Kit_SmartPtr<Kit_feat> feature = Build(object);
    ASSERT_TRUE(feature);
    EXPECT_EQ(feature->TypeCode(), 5);
    const auto* thread = feature->DataAs<Kit_feat_thread_feature>();
    ASSERT_NE(thread, nullptr);
    EXPECT_EQ(thread->thread->diameter, 10);
    EXPECT_EQ(thread->thread->reversedSense, 1);
    EXPECT_EQ(std::u16string(thread->thread->description.data()), u"M10x1.5");
    EXPECT_EQ(feature->OutputResults().Count(), 0);

    // A user feature of the results is none of these: -1, no type data.
    Kit_SmartPtr<Kit_feat> other;
    int status = 0;
    g5r_techno_result_build_feature(other, &store.Add(kTR, 4), status);
    EXPECT_EQ(status, -1);
    ASSERT_TRUE(other);
    EXPECT_EQ(other->GetData(), nullptr);
    // Asked as a feature, it gives none.
    EXPECT_FALSE(Build(store.Add(kTR, 4)));
}

}  // namespace

namespace {

class TechnoResultBranchTest : public v5_reader_test::FeatureReaderTest {
protected:
    void TearDown() override
    {
        for (g5r_FeatureTree* tree : trees) g5r_feature_tree_delete(tree);
        g5r_visibility_services().reset();
        g5r_v5_state().reset();
    }

    // A current container whose root holds, when asked, the
    // technological-results stream (its bytes given); the id of that
    // stream, or -1.
    std::int32_t Container(bool withResults, std::vector<std::uint8_t> bytes = {})
    {
        auto directory = g5r_container_new(0);
        g5r_ContainerStream& root = directory->AddStream("root", {});
        root.InitForType(1, 0, *directory);
        const std::int32_t rootId = root.id;
        std::int32_t id = -1;
        if (withResults) {
            g5r_ContainerStream& results = directory->AddStream("results", std::move(bytes));
            results.InitForType(83, rootId, *directory);
            id = results.id;
            directory->FindById(rootId)->AddSubStream(id);
        }
        g5r_container_set_current(std::move(directory));
        return id;
    }
    // Makes the store's objects the results stream's, opened already; no
    // reader is current then.
    void StoreAsResults(std::int32_t id)
    {
        g5r_SpecState& state = g5r_spec_state();
        auto found = state.registry.find(1);
        ASSERT_NE(found, state.registry.end());
        std::unique_ptr<G5r_SpecReader> reader = std::move(found->second);
        state.registry.erase(found);
        state.registry[id] = std::move(reader);
        state.current = nullptr;
    }
    static std::u16string Name(const g5r_FeatureTree* tree)
    {
        const Kit_string name = tree->value->GetName();
        return name.w_str() != nullptr ? std::u16string(name.w_str()) : std::u16string();
    }

    std::vector<g5r_FeatureTree*> trees;
};

TEST_F(TechnoResultBranchTest, OneBranchPerResultBody)
{
    g5r_SpecObject& body = store.Add("TechnoResult.feat", 1);
    rivu_test::SetName(body, "CATTechnoResultBody");
    AddAttribute(body, "TechnoResultBodyId", SpecInt(7));
    g5r_SpecObject& thread = store.Add(kTR, 2);
    g5r_SpecObject& hole = store.Add(kTR, 3);
    // A user feature of the results and a value linking nothing: no child.
    AddAttribute(body, "TechnoResultListTR", rivu_test::SpecLink(thread), SpecInt(0),
                 rivu_test::SpecLink(store.Add(kTR, 4)), rivu_test::SpecLink(hole));
    g5r_SpecObject& bare = store.Add("TechnoResult.feat", 1);
    rivu_test::SetName(bare, "CATTechnoResultBody");
    StoreAsResults(Container(true));

    // Through the hook the visibility step calls.
    g5r_techno_results_register_hooks();
    trees = g5r_visibility_services().technoResults();
    EXPECT_EQ(g5r_spec_current_reader(), nullptr);  // the reader current before
    ASSERT_EQ(trees.size(), 2u);
    const g5r_FeatureTree& branch = *trees[0];
    EXPECT_EQ(Name(&branch), u"Technological Results");
    EXPECT_EQ(branch.value->GetCatalogName(), Kit_string("TechnoResult.feat"));
    EXPECT_EQ(branch.value->typeNumber, 1);
    EXPECT_EQ(branch.value->specObject, 7);
    ASSERT_EQ(branch.GetNumChildren(), 2);
    const struct {
        const char16_t* name;
        int type;
        std::int32_t id;
    } children[] = {{u"Thread", 2, thread.objectId}, {u"Hole", 3, hole.objectId}};
    for (int i = 0; i < 2; ++i) {
        const g5r_TreeNode& node = *branch.GetChild(i)->value;
        EXPECT_EQ(Name(branch.GetChild(i)), children[i].name);
        EXPECT_EQ(node.GetCatalogName(), Kit_string("PartDesignTR.feat"));
        EXPECT_EQ(node.typeNumber, children[i].type);
        EXPECT_EQ(node.specObject, children[i].id);
        EXPECT_EQ(node.showState, 0);
        // Their ids name results objects, not the part's.
        EXPECT_TRUE(g5r_techno_result_is_node(node));
    }
    EXPECT_FALSE(g5r_techno_result_is_node(*branch.value));
    // A body without its part body's id stays unattached.
    EXPECT_EQ(trees[1]->value->specObject, -1);
    EXPECT_EQ(trees[1]->GetNumChildren(), 0);
}

TEST_F(TechnoResultBranchTest, NoBranchWithoutAReadableStream)
{
    const struct {
        const char* name;
        bool stream;
    } cases[] = {{"no results stream", false}, {"a results stream that does not read", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        g5r_SpecObject& body = store.Add("TechnoResult.feat", 1);
        rivu_test::SetName(body, "CATTechnoResultBody");
        G5r_SpecReader* main = g5r_spec_current_reader();
        Container(c.stream, {0x01, 0x02, 0x03, 0x04});
        int status = 0;
        g5r_techno_results_build_tree(status, trees);
        EXPECT_EQ(status, -1);
        EXPECT_TRUE(trees.empty());
        // The part's own reader stays current, even after a failed open.
        EXPECT_EQ(g5r_spec_current_reader(), main);
        g5r_v5_state().reset();
    }
}

}  // namespace

namespace {

TEST_F(TechnoResultBranchTest, BranchNodesAnswerTheirResultsFeatures)
{
    g5r_SpecObject& thread = store.Add(kTR, 2);
    AddAttribute(thread, "Diameter", SpecReal(8));
    g5r_SpecObject& hole = store.Add(kTR, 3);
    AddAttribute(hole, "Diameter", SpecReal(5));
    g5r_SpecObject& other = store.Add(kTR, 4);
    StoreAsResults(Container(true));
    // The part's own reader holds none of these ids: the results give them.
    const struct {
        std::int32_t id;
        std::int32_t type;  // 0: no feature
    } cases[] = {{thread.objectId, 5}, {hole.objectId, 3}, {other.objectId, 0}, {999, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        Kit_SmartPtr<Kit_feat> feature;
        EXPECT_EQ(g5r_feat_get_kit_feature(&c.id, feature), 0);
        EXPECT_EQ(static_cast<bool>(feature), c.type != 0);
        if (feature) {
            EXPECT_EQ(feature->TypeCode(), c.type);
        }
        EXPECT_EQ(g5r_spec_current_reader(), nullptr);
    }
    Kit_SmartPtr<Kit_feat> feature;
    g5r_feat_get_kit_feature(&hole.objectId, feature);
    ASSERT_TRUE(feature);
    Kit_feat_hole* record = nullptr;
    feature->GetHoleData(&record);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->diameter, 5);
}

}  // namespace
