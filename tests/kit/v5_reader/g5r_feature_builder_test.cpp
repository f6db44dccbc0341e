// The feature builder on spec objects built in memory: type codes, records
// and variants by kind, Boolean operands, body members, and visited bits
// across requests.
#include "kit/v5_reader/g5r_feature_builder.h"

#include <gtest/gtest.h>

#include "kit/base/kit_info.h"
#include "kit/base/kit_rgb.h"
#include "kit/base/kit_val.h"
#include "kit/model/kit_feat.h"
#include "kit/model/kit_feat_element_records.h"
#include "kit/model/kit_node.h"
#include "kit/v5_reader/g5r_catia_v5_reader.h"
#include "tests/kit/v5_reader/feature_reader_fixture.h"
#include "tests/support/spec_objects_builder.h"

namespace {

using rivu_test::AddAttribute;
using rivu_test::SpecInt;
using rivu_test::SpecLink;
using rivu_test::SpecObjectStore;
using v5_reader_test::kPartDesign;

constexpr const char* kMechMod = "MechMod.feat";

class FeatureBuilderTest : public ::testing::Test {
protected:
    SpecObjectStore store{64};

    g5r_SpecObject& Body(std::vector<g5r_SpecObject*> members = {})
    {
        g5r_SpecObject& body = store.Add(kMechMod, 62);
        std::vector<g5r_SpecValue> links;
        for (g5r_SpecObject* member : members) links.push_back(SpecLink(*member));
        if (!members.empty()) rivu_test::AddAttributeValues(body, "_FtrList", std::move(links));
        return body;
    }
    // An Add (47) or Remove (48) whose operand is linked from the attribute.
    g5r_SpecObject& Boolean(int type, g5r_SpecObject& operand, const char* attribute = "ToolList")
    {
        g5r_SpecObject& boolean = store.Add(kPartDesign, type);
        AddAttribute(boolean, attribute, SpecLink(operand));
        return boolean;
    }
    Kit_SmartPtr<Kit_feat> Get(const g5r_SpecObject& object)
    {
        Kit_SmartPtr<Kit_feat> feature;
        EXPECT_EQ(g5r_feat_get_kit_feature(&object.objectId, feature), 0);
        return feature;
    }
};

TEST_F(FeatureBuilderTest, TypeRecordAndVariantByKind)
{
    const struct {
        const char* catalogue;
        int typeNumber;
        int type;
        int variant;  // the record's first member; -1: no record
    } cases[] = {
        {kPartDesign, 32, 10, 0},            // Pad
        {kPartDesign, 33, 10, 1},            // Pocket
        {"CATHybridShape.feat", 78, 10, 2},  // extrude
        {kPartDesign, 37, 11, 1},            // Groove
        {kPartDesign, 36, 11, 0},            // Shaft
        {"CATHybridShape.feat", 79, 11, 2},  // revolve keeps the default
        {kPartDesign, 44, 12, 1},            // Slot
        {kPartDesign, 34, 20, 0},            // rectangular pattern
        {kPartDesign, 12, 20, 1},            // circular pattern
        {kPartDesign, 70, 55, 1},            // multi-pocket
        {"CATSmaCatalogueStartUps.feat", 12, 52, 39},
        {"CATShfFeature.feat", 99, 52, 0},
        {kMechMod, 10, 51, -1},  // Solid: no record
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.catalogue) + " " + std::to_string(c.typeNumber));
        const Kit_SmartPtr<Kit_feat> feature = Get(store.Add(c.catalogue, c.typeNumber));
        ASSERT_TRUE(feature);
        EXPECT_EQ(feature->TypeCode(), c.type);
        const Kit_feat_data* data = feature->GetData();
        if (c.variant == -1) {
            EXPECT_EQ(data, nullptr);
            continue;
        }
        ASSERT_NE(data, nullptr);
        int variant = -2;
        if (auto* r = dynamic_cast<const Kit_feat_prism*>(data)) variant = r->subKind;
        if (auto* r = dynamic_cast<const Kit_feat_revolution*>(data)) variant = r->subKind;
        if (auto* r = dynamic_cast<const Kit_feat_rib_slot*>(data)) variant = r->subKind;
        if (auto* r = dynamic_cast<const Kit_feat_pattern*>(data)) variant = r->kind;
        if (auto* r = dynamic_cast<const Kit_feat_multi_prism*>(data)) variant = r->subKind;
        if (auto* r = dynamic_cast<const Kit_feat_sheet_metal*>(data)) variant = r->classification;
        EXPECT_EQ(variant, c.variant);
    }
    // A circular pattern carries its angular direction; a hole its record.
    const Kit_SmartPtr<Kit_feat> circular = Get(store.Add(kPartDesign, 12));
    EXPECT_NE(circular->DataAs<Kit_feat_pattern>()->GetFirstDirection(), nullptr);
    EXPECT_EQ(circular->DataAs<Kit_feat_pattern>()->GetSecondDirection(), nullptr);
    Kit_feat_hole* hole = nullptr;
    Get(store.Add(kPartDesign, 29))->GetHoleData(&hole);
    EXPECT_NE(hole, nullptr);
}

TEST_F(FeatureBuilderTest, ObjectsThatAreNoFeature)
{
    Kit_SmartPtr<Kit_feat> feature = Kit_feat::Create();
    Kit_feat* before = feature.get();
    int counter = 0;
    // No kind and no member list: handled, the feature left as it was.
    EXPECT_EQ(g5r_feat_build_kit_feature(&store.Add(), feature, counter, 0, -1, 1), 1);
    EXPECT_EQ(feature.get(), before);
    EXPECT_EQ(g5r_feat_build_kit_feature(nullptr, feature, counter, 0, -1, 1), 0);
    // A missing id gives an empty feature.
    const std::int32_t missing = 60;
    Kit_SmartPtr<Kit_feat> none;
    EXPECT_EQ(g5r_feat_get_kit_feature(&missing, none), 0);
    EXPECT_FALSE(none);
    EXPECT_EQ(g5r_feat_get_kit_feature(nullptr, none), 0);
    // A kindless container passes its members' feature on.
    g5r_SpecObject& hole = store.Add(kPartDesign, 29);
    g5r_SpecObject& container = store.Add();
    AddAttribute(container, "_FtrList", SpecInt(3), SpecLink(hole));
    EXPECT_EQ(Get(container)->TypeCode(), kitFeatHole);
}

TEST_F(FeatureBuilderTest, BooleanOperandFromToolListOrSecondOperand)
{
    const struct {
        const char* attribute;
        int type;
        int operation;
    } cases[] = {{"ToolList", 48, kitFeatRemove},
                 {"SecondOperand", 48, kitFeatRemove},
                 {"ToolList", 47, kitFeatAdd},
                 {"ToolList", 51, kitFeatTrim}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.attribute);
        g5r_SpecObject& operand = Body({&store.Add(kPartDesign, 32)});
        g5r_SpecObject& boolean = Boolean(c.type, operand, c.attribute);
        if (std::string(c.attribute) == "SecondOperand")
            AddAttribute(boolean, "ToolList", SpecInt(1));
        const Kit_SmartPtr<Kit_feat> feature = Get(boolean);
        ASSERT_TRUE(feature);
        EXPECT_EQ(feature->TypeCode(), kitFeatBoolean);
        const auto* record = feature->DataAs<Kit_feat_boolean>();
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->operation, c.operation);
        ASSERT_TRUE(record->operand);
        EXPECT_EQ(record->operand->TypeCode(), kitFeatBody);
        EXPECT_EQ(record->operand->featureId, operand.objectId);
    }
    // Without an operand the build fails and the feature is incomplete.
    g5r_SpecObject& alone = store.Add(kPartDesign, 48);
    Kit_SmartPtr<Kit_feat> feature;
    int counter = 0;
    EXPECT_EQ(g5r_feat_build_kit_feature(&alone, feature, counter, 0, -1, 1), 0);
    ASSERT_TRUE(feature);
    EXPECT_FALSE(feature->DataAs<Kit_feat_boolean>()->operand);
}

TEST_F(FeatureBuilderTest, VisitedObjectIsNotBuiltTwiceInOnePass)
{
    g5r_SpecObject& operand = Body({&store.Add(kPartDesign, 32)});
    g5r_SpecObject& boolean = Boolean(48, operand);
    operand.flagByte |= 1;
    Kit_SmartPtr<Kit_feat> feature;
    int counter = 0;
    EXPECT_EQ(g5r_feat_build_kit_feature(&boolean, feature, counter, 0, -1, 1), 0);
    // A direct build leaves its bits set.
    EXPECT_EQ(boolean.flagByte & 1, 1);
}

// Two operations on one body, and the body asked before them: each request
// finds its operand, and the bits are back as they were.
TEST_F(FeatureBuilderTest, LaterBooleansKeepTheirOperands)
{
    g5r_SpecObject& pad = store.Add(kPartDesign, 32);
    g5r_SpecObject& shared = Body({&pad});
    g5r_SpecObject& add = Boolean(47, shared);
    g5r_SpecObject& remove = Boolean(48, shared);
    g5r_SpecObject& outer = Body({&add, &remove});
    pad.flagByte = 0x04;

    EXPECT_EQ(Get(outer)->TypeCode(), kitFeatBody);
    EXPECT_EQ(Get(shared)->TypeCode(), kitFeatBody);
    for (g5r_SpecObject* boolean : {&add, &remove}) {
        const Kit_SmartPtr<Kit_feat> feature = Get(*boolean);
        ASSERT_TRUE(feature);
        ASSERT_TRUE(feature->DataAs<Kit_feat_boolean>()->operand) << boolean->objectId;
    }
    for (const g5r_SpecObject* object : {&shared, &add, &remove, &outer})
        EXPECT_EQ(object->flagByte, 0) << object->objectId;
    EXPECT_EQ(pad.flagByte, 0x04);
}

TEST_F(FeatureBuilderTest, BodyMembersInOrderWithOwnerAndSkippedSolid)
{
    g5r_SpecObject& hole = store.Add(kPartDesign, 29);
    g5r_SpecObject& solid = store.Add(kMechMod, 10);  // no results: left out
    g5r_SpecObject& remove = Boolean(48, Body({&store.Add(kPartDesign, 32)}));
    g5r_SpecObject& pad = store.Add(kPartDesign, 32);
    g5r_SpecObject& body = Body({&hole, &solid, &remove, &pad});
    body.Graphics().blanked = 1;

    Kit_SmartPtr<Kit_feat> feature;
    int counter = 0;
    ASSERT_EQ(g5r_feat_build_kit_feature(&body, feature, counter, 100, -1, 1), 1);
    const auto* record = feature->DataAs<Kit_feat_body>();
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->subKind, 0);
    EXPECT_EQ(record->flag, 0);
    ASSERT_EQ(record->children.size(), 3u);
    EXPECT_EQ(record->children[0]->TypeCode(), kitFeatHole);
    EXPECT_EQ(record->children[1]->TypeCode(), kitFeatBoolean);
    EXPECT_EQ(record->children[2]->TypeCode(), kitFeatPrism);
    EXPECT_EQ(record->children[1]->DataAs<Kit_feat_boolean>()->owner, feature.get());

    // Asked through the node path (counter and limit 0) a body keeps no
    // members; an empty member list fails the build.
    EXPECT_EQ(Get(body)->DataAs<Kit_feat_body>()->children.size(), 0u);
    g5r_SpecObject& empty = store.Add(kMechMod, 77);
    AddAttribute(empty, "_FtrList");
    Kit_SmartPtr<Kit_feat> set;
    EXPECT_EQ(g5r_feat_build_kit_feature(&empty, set, counter, 100, -1, 1), 0);
    EXPECT_EQ(set->DataAs<Kit_feat_body>()->subKind, 1);
}

// The type told without a build is the built feature's, over every type
// number of the catalogues the kinds come from; only kindless containers and
// technological results need the build.
TEST_F(FeatureBuilderTest, TypeWithoutTheBuildIsTheBuiltType)
{
    SpecObjectStore big{1024};
    int told = 0;
    for (const char* catalogue : {kPartDesign, kMechMod, "CATHybridShape.feat",
                                  "CATShfFeature.feat", "CATSmaCatalogueStartUps.feat"}) {
        for (int number = 0; number < 160; ++number) {
            const g5r_SpecObject& object = big.Add(catalogue, number);
            const int type = g5r_feat_kit_feature_type(object.objectId);
            if (type < 0) continue;
            ++told;
            Kit_SmartPtr<Kit_feat> feature;
            g5r_feat_get_kit_feature(&object.objectId, feature);
            EXPECT_EQ(type, feature ? feature->TypeCode() : kitFeatNone)
                << catalogue << " " << number;
        }
    }
    EXPECT_GT(told, 700);
    // The kinds the hole notes read are told.
    EXPECT_EQ(g5r_feat_kit_feature_type(big.Add(kPartDesign, 29).objectId), kitFeatHole);
    EXPECT_EQ(g5r_feat_kit_feature_type(big.Add(kPartDesign, 34).objectId), kitFeatPattern);
    EXPECT_EQ(g5r_feat_kit_feature_type(big.Add(kPartDesign, 12).objectId), kitFeatPattern);
    // A kindless object: none without members, the build's answer with them.
    EXPECT_EQ(g5r_feat_kit_feature_type(big.Add().objectId), kitFeatNone);
    g5r_SpecObject& container = big.Add();
    AddAttribute(container, "_FtrList", SpecLink(big.Add(kPartDesign, 29)));
    EXPECT_EQ(g5r_feat_kit_feature_type(container.objectId), -1);
    // An id the spec stream does not hold may be a technological result.
    EXPECT_EQ(g5r_feat_kit_feature_type(5000), -1);
    for (int kind : {0, int{kitFeatTRHole}, int{kitFeatTRThread}})
        EXPECT_EQ(g5r_feat_type_of_kind(kind), -1);
}

// A chain of operations deeper than the builder follows ends without
// exhausting the stack.
TEST_F(FeatureBuilderTest, DeepOperandChainIsBounded)
{
    SpecObjectStore big{2 * g5r_kFeatureBuildMaxDepth + 8};
    g5r_SpecObject* operand = &big.Add(kPartDesign, 32);
    for (int i = 0; i < g5r_kFeatureBuildMaxDepth + 4; ++i) {
        g5r_SpecObject& next = big.Add(kPartDesign, 47);
        AddAttribute(next, "ToolList", SpecLink(*operand));
        operand = &next;
    }
    Kit_SmartPtr<Kit_feat> feature;
    EXPECT_EQ(g5r_feat_get_kit_feature(&operand->objectId, feature), 0);
    ASSERT_TRUE(feature);
    EXPECT_EQ(operand->flagByte, 0);
}

TEST(ClassifyFeatureCatalogue, VariantsAndKinds)
{
    SpecObjectStore store{16};
    const struct {
        const char* catalogue;
        int type;
        int variant;
        int kind;
    } cases[] = {{"CATShfFeature.feat", 42, 28, 0},
                 {"CATShfFeature.feat", 5, 0, 0},
                 {"CATSmdCatalogueStartUps.feat", 23, 3, 2},
                 {"CATSmaCatalogueStartUps.feat", 12, 39, 3},
                 {"CATSmNewCatalogueStartUps.feat", 224, 7, 4},
                 {"PartDesign.feat", 32, 0, 5}};
    for (const auto& c : cases) {
        int variant = -1, kind = -1;
        EXPECT_EQ(g5r_ClassifyFeatureCatalogue(&store.Add(c.catalogue, c.type), &variant, &kind),
                  1);
        EXPECT_EQ(variant, c.variant) << c.catalogue << " " << c.type;
        EXPECT_EQ(kind, c.kind) << c.catalogue;
    }
    int variant = -1, kind = -1;
    EXPECT_EQ(g5r_ClassifyFeatureCatalogue(&store.Add(), &variant, &kind), 0);
    EXPECT_EQ(variant, -1);
    EXPECT_EQ(g5r_ClassifyFeatureCatalogue(nullptr, &variant, &kind), 0);
    EXPECT_EQ(variant, 0);
    EXPECT_EQ(kind, 5);
    void* out = &variant;
    EXPECT_EQ(g5r_ClassifyHybridShapeFeature(nullptr, &out), 0);
    EXPECT_EQ(out, nullptr);
}

}  // namespace

namespace {

// A body or group node of the feature tree answers the feature of its spec
// object; other nodes and nodes without a feature id answer nothing. The
// reader tells the feature's type without building it, except for a
// technological result and an id it does not hold, left to the build (-1).
TEST(FeatureNodes, ReaderAnswersTheFeatureOfANodeAndTellsItsType)
{
    SpecObjectStore store{16};
    g5r_SpecObject& hole = store.Add(kPartDesign, 29);
    g5r_SpecObject& pad = store.Add(kPartDesign, 32);
    CatiaV5Reader reader;
    const struct {
        std::int32_t nodeType;
        int featureId;  // -2: none set
        bool technoResult;
        bool answered;
        int type;
    } cases[] = {{kitNodeBody, hole.objectId, false, true, kitFeatHole},
                 {kitNodeGroup, hole.objectId, false, true, kitFeatHole},
                 {kitNodeGroup, pad.objectId, false, true, kitFeatPrism},
                 {kitNodeBody, -2, false, false, kitFeatNone},
                 {kitNodeBody, 15, false, false, -1},
                 {kitNodeBody, hole.objectId, true, false, -1},
                 {kitNodeMetaData, hole.objectId, false, false, kitFeatNone}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.nodeType << " " << c.featureId);
        Kit_Node node(1, Kit_string("Hole.1"), c.nodeType, 4);
        if (c.featureId != -2)
            node.GetInfo()->SetValue(Kit_string("Kit_FeatureID"), Kit_Val(c.featureId));
        if (c.technoResult) node.GetInfo()->SetValue(Kit_string("Kit_TechnoResult"), Kit_Val(1));
        EXPECT_EQ(reader.ReadNodeFeatureType(node), c.type);
        Kit_SmartPtr<Kit_Object> object;
        reader.ReadNodeObject(node, object);
        ASSERT_EQ(static_cast<bool>(object), c.answered);
        if (!c.answered) continue;
        const Kit_SmartPtr<Kit_feat> feature = Kit_SmartPtr<Kit_feat>::CheckedCast(object);
        ASSERT_TRUE(feature);
        EXPECT_EQ(feature->TypeCode(), c.type);
    }
}

}  // namespace

namespace {

TEST(FeatureInfoColour, SameColourSameIdDistinctColoursDistinctIds)
{
    const Kit_SmartPtr<Kit_Info> first = Kit_Info::create();
    const Kit_SmartPtr<Kit_Info> second = Kit_Info::create();
    const Kit_SmartPtr<Kit_Info> third = Kit_Info::create();
    g5r_info_set_color(*first, Kit_RGB(64, 128, 255, 0));
    g5r_info_set_color(*second, Kit_RGB(64, 128, 255, 0));
    g5r_info_set_color(*third, Kit_RGB(255, 0, 0, 0));
    EXPECT_NE(first->GetColorId(), -1);
    EXPECT_EQ(first->GetColorId(), second->GetColorId());
    EXPECT_NE(first->GetColorId(), third->GetColorId());
}

}  // namespace
