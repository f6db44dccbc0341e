// The symmetry, scaling, translation and rotation readers on spec objects
// built in memory, through the feature builder: the mode by its type, the
// transformed element, distances, angles and the reference axis.
#include "kit/v5_reader/g5r_feature_read_transform.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "kit/model/kit_feat_element_records.h"
#include "tests/kit/v5_reader/feature_reader_fixture.h"

namespace {

using rivu_test::AddAttribute;
using rivu_test::SpecInt;
using rivu_test::SpecLink;
using rivu_test::SpecReal;

constexpr const char* kHybridShape = "CATHybridShape.feat";

class TransformReaderTest : public v5_reader_test::FeatureReaderTest {
protected:
    // An axis system with count "_Coord" parameters (twelve make a placement).
    g5r_SpecObject& AxisSystem(int count)
    {
        // The origin (5, 6, 7) comes first, followed by three unit vectors. Count may not exceed
        // the twelve entries here.
        const double values[12] = {5, 6, 7, 1, 0, 0, 0, 1, 0, 0, 0, 1};
        g5r_SpecObject& axis = store.Add();
        std::vector<g5r_SpecValue> links;
        for (int i = 0; i < count; ++i) {
            g5r_SpecObject& parameter = store.Add();
            // SetLiteralValues has to come first: the next statement adds the number to the last
            // attribute, which must be the one this call created.
            rivu_test::SetLiteralValues(parameter, 0, {});
            parameter.attributes.back()->values.push_back(
                rivu_test::SpecMagnitude("LENGTH", values[i]));
            links.push_back(SpecLink(parameter));
        }
        // The links are gathered first, so that a single "_Coord" attribute holds them all in
        // order.
        rivu_test::AddAttributeValues(axis, "_Coord", std::move(links));
        return axis;
    }
};

// Each case writes the distance, the direction and the coordinates whatever its type, so the type
// alone decides which of them end up in the record.
TEST_F(TransformReaderTest, TranslationModeByType)
{
    const struct {
        const char* name;
        // A missing type gives kind 0, 1 gives 1, 2 gives 2, and the unknown 5 gives 3.
        std::optional<std::int32_t> type;
        int coords;  // "_Coord" parameters of "RefAxis"; 0 none
        std::int32_t expectKind;
        bool referenceAxis;
    } cases[] = {
        {"no type: direction and distance", std::nullopt, 0, 0, false},
        {"two points", 1, 0, 1, false},
        {"coordinates with a reference axis", 2, 12, 2, true},
        {"coordinates, axis that does not read", 2, 11, 2, false},
        {"unknown type: no kind record", 5, 0, 3, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        g5r_SpecObject& translate = store.Add(kHybridShape, 76);
        if (c.type) AddAttribute(translate, "Type", SpecInt(*c.type));
        AddAttribute(translate, "FeatureType", SpecInt(0));
        g5r_SpecObject& moved = store.Add();
        // A key is set so that the element has geometry to refer to; the record is checked against
        // the object's own id further down.
        moved.geometryId = 41;
        AddAttribute(translate, "ToTransfor", SpecLink(moved));
        Length(translate, "Distance", 12);
        AddAttribute(translate, "Direction", Element());
        // "CoordY" is left out on purpose: the point is expected as (1, 0, 3), so a missing
        // coordinate reads as 0.
        Length(translate, "CoordX", 1);
        Length(translate, "CoordZ", 3);
        // Eleven coordinates are one short of a placement. The translation must still read as kind
        // 2, just without a reference axis.
        if (c.coords > 0) AddAttribute(translate, "RefAxis", SpecLink(AxisSystem(c.coords)));
        const Kit_SmartPtr<Kit_feat> feature = Build(translate);
        ASSERT_TRUE(feature);
        EXPECT_EQ(feature->TypeCode(), kitFeatTranslate);
        const auto* record = feature->DataAs<Kit_feat_transformation>();
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->kind, c.expectKind);
        // The transformed element is read whatever the mode.
        EXPECT_EQ(record->elementsFlag, 1);
        ASSERT_NE(record->elements, nullptr);
        EXPECT_EQ(record->elementObjectId, moved.objectId);
        // Kind 3 has no kind record, so the case ends here before the dereference below.
        if (c.expectKind == 3) {
            EXPECT_EQ(record->kindRecord, nullptr);
            continue;
        }
        ASSERT_NE(record->kindRecord, nullptr);
        const Kit_feat_transformation_kind& kind = *record->kindRecord;
        if (c.expectKind == 0) {
            ASSERT_NE(kind.axis, nullptr);
            EXPECT_EQ(kind.value, 12);
        }
        if (c.expectKind == 2) {
            EXPECT_EQ(kind.points[0].x, 1);
            EXPECT_EQ(kind.points[0].y, 0);
            EXPECT_EQ(kind.points[0].z, 3);
            // The axis is tested for presence before its origin is read; the 5 is the first
            // "_Coord" value.
            EXPECT_EQ(static_cast<bool>(kind.referenceAxis), c.referenceAxis);
            if (c.referenceAxis) {
                EXPECT_EQ(kind.referenceAxis->GetOrigin().x, 5);
            }
        }
    }
}

// The element is linked in each case, so whether it is read depends on "FeatureType" alone, and on
// its value type as well as its number.
TEST_F(TransformReaderTest, TransformedElementOnlyForFeatureTypeZero)
{
    const struct {
        const char* name;
        g5r_SpecValue featureType;
        std::int32_t flag;
    } cases[] = {
        {"integer 0", SpecInt(0), 1},
        {"integer 1", SpecInt(1), 0},
        {"a real 0 is not the integer", SpecReal(0), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        g5r_SpecObject& rotate = store.Add(kHybridShape, 75);
        // The table is const, so its value cannot be moved out; SpecCopy makes one to hand over.
        AddAttribute(rotate, "FeatureType", rivu_test::SpecCopy(c.featureType));
        AddAttribute(rotate, "ToTransfor", Element());
        Param(rotate, "Angle", rivu_test::SpecMagnitude("ANGLE", 30));
        const Kit_SmartPtr<Kit_feat> feature = Build(rotate);
        ASSERT_TRUE(feature);
        const auto* record = feature->DataAs<Kit_feat_transformation>();
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->elementsFlag, c.flag);
        // Flag and list have to agree: no list may be left when the flag is 0.
        EXPECT_EQ(record->elements != nullptr, c.flag == 1);
        // No "RotationType": axis and angle.
        EXPECT_EQ(record->kind, 0);
        ASSERT_NE(record->kindRecord, nullptr);
        // The angle is read even when the transformed element is not, and comes back as the 30
        // written.
        EXPECT_EQ(record->kindRecord->value, 30);
    }
}

// Covers rotation type 1, which takes two elements, and then the scaling ratio with and without
// its attribute.
TEST_F(TransformReaderTest, RotationModesAndScaling)
{
    g5r_SpecObject& rotate = store.Add(kHybridShape, 75);
    AddAttribute(rotate, "RotationType", SpecInt(1));
    AddAttribute(rotate, "Element1", Element());
    // The second element is a bare object with no geometry key. It must give a list that exists
    // but counts 0, not a null one.
    AddAttribute(rotate, "Element2", SpecLink(store.Add()));
    const Kit_SmartPtr<Kit_feat> rotation = Build(rotate);
    ASSERT_TRUE(rotation);
    const auto* record = rotation->DataAs<Kit_feat_transformation>();
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->kind, 1);
    ASSERT_NE(record->kindRecord, nullptr);
    EXPECT_NE(record->kindRecord->axis, nullptr);
    ASSERT_NE(record->kindRecord->secondElement, nullptr);
    EXPECT_EQ(record->kindRecord->secondElement->Count(), 0);

    const struct {
        const char* name;
        bool ratio;
        double expect;
    } scalings[] = {{"ratio read", true, 2.5}, {"no ratio keeps 0", false, 0}};
    for (const auto& c : scalings) {
        SCOPED_TRACE(c.name);
        g5r_SpecObject& scale = store.Add(kHybridShape, 73);
        if (c.ratio) Param(scale, "Ratio", SpecReal(2.5));
        AddAttribute(scale, "Reference", Element());
        const Kit_SmartPtr<Kit_feat> feature = Build(scale);
        ASSERT_TRUE(feature);
        EXPECT_EQ(feature->TypeCode(), kitFeatScaling);
        // Scaling stores its data as Kit_feat_element, unlike translation and rotation, which use
        // Kit_feat_transformation.
        ASSERT_NE(feature->DataAs<Kit_feat_element>(), nullptr);
        // Without a "Ratio" the value stays 0 rather than becoming a neutral factor of 1.
        EXPECT_EQ(feature->DataAs<Kit_feat_element>()->value, c.expect);
    }
}

}  // namespace
