// Holes and threads of technological results built from their result
// objects, through the feature request as the plug-in makes it: values,
// placement, head and anchor by hole type, faces, and other objects.
#include "kit/v5_reader/g5r_techno_results.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "kit/model/kit_feat.h"
#include "kit/model/kit_feat_records.h"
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
