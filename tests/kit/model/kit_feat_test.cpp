// The feature entity: defaults, type test, the typed records and what a
// clone shares with its source.
#include "kit/model/kit_feat.h"

#include <gtest/gtest.h>

#include <cmath>

#include "kit/base/kit_class_id.h"
#include "kit/model/kit_feat_element_records.h"
#include "kit/model/kit_feat_records.h"

namespace {

TEST(KitFeat, DefaultsTypeTestAndNullOuts)
{
    Kit_SmartPtr<Kit_feat> feat = Kit_feat::Create();
    // The odd start value shows that the call really writes the 0 of an unset feature.
    int type = -5;
    EXPECT_EQ(feat->GetFeatureType(&type), 1);
    EXPECT_EQ(type, 0);
    EXPECT_EQ(feat->featureId, -1);
    EXPECT_EQ(feat->referenceId, -1);
    EXPECT_EQ(feat->active, 1);
    EXPECT_EQ(feat->InputResults().Count(), 0);
    EXPECT_EQ(feat->GetType(), 10001);
    EXPECT_TRUE(feat->IsKindOf(kitClassEntity));
    // With a null out pointer the getters return 0 and have nowhere to write; with a valid one
    // they return 1, even if the result itself is null.
    EXPECT_EQ(feat->GetFeatureType(nullptr), 0);
    EXPECT_EQ(feat->GetTypedData(nullptr), 0);
    EXPECT_EQ(feat->GetHoleData(nullptr), 0);
    // Starts as a non-null pointer, so the null seen afterwards must have been written by the
    // call.
    void* data = &type;
    EXPECT_EQ(feat->GetTypedData(&data), 1);
    EXPECT_EQ(data, nullptr);
}

// Each stored type gets its record kind with the defaults a reader relies
// on; the hole asked of a pattern feature is null, never a reinterpreted
// record.
TEST(KitFeat, RecordsByTypeCode)
{
    // Codes 51, 59 and 0 have no record: kit_feat_new_data gives null for them, and SetData
    // accepts that null.
    const struct {
        int type;
        bool hasRecord;
    } cases[] = {{3, true},  {5, true},  {10, true}, {11, true},  {19, true},  {20, true},
                 {23, true}, {24, true}, {27, true}, {34, true},  {45, true},  {48, true},
                 {52, true}, {58, true}, {61, true}, {51, false}, {59, false}, {0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        Kit_SmartPtr<Kit_feat> feat = Kit_feat::Create();
        feat->SetFeatureType(c.type);
        feat->SetData(kit_feat_new_data(c.type));
        EXPECT_EQ(feat->GetData() != nullptr, c.hasRecord);
        Kit_feat_hole* hole = nullptr;
        // The return value only says that the out pointer was usable. Whether there is a hole
        // shows in the pointer itself, which is set for type 3 alone among these cases, so callers
        // must check it too.
        EXPECT_EQ(feat->GetHoleData(&hole), 1);
        EXPECT_EQ(hole != nullptr, c.type == 3);
    }
    // The records below are built directly, without a feature, to check the values they hold
    // before anything is read into them.
    Kit_feat_hole hole;
    EXPECT_EQ(hole.bottomType, 3);
    EXPECT_EQ(hole.holeType, 6);
    EXPECT_EQ(hole.anchorType, 2);
    EXPECT_EQ(hole.startLimit->type, 8);
    EXPECT_EQ(hole.spares[3].word, -1);
    Kit_feat_boolean boolean;
    EXPECT_EQ(boolean.operation, kitFeatBooleanUnset);
    Kit_feat_body body;
    EXPECT_EQ(body.subKind, 2);
    EXPECT_EQ(body.flag, 1);
    Kit_feat_thin thin;
    EXPECT_EQ(thin.firstThickness, 1.0);
    Kit_feat_run run;
    EXPECT_EQ(run.values[3], -1.0);
}

TEST(KitFeatHole, BottomTypeDiameterModeAndTolerance)
{
    // Values 0 to 2 pass through unchanged; the two outside that range, 5 and -1, both become 3,
    // which is also the default of a new hole.
    for (const auto& [value, expected] :
         std::initializer_list<std::pair<int, int>>{{0, 0}, {1, 1}, {2, 2}, {5, 3}, {-1, 3}}) {
        EXPECT_EQ(Kit_feat_hole::BottomTypeFrom(value), expected) << value;
    }
    Kit_feat_hole hole;
    hole.diameter = 8;
    std::uint8_t mode = 9;
    double d = 0, lo = 0, hi = 0;
    EXPECT_EQ(hole.GetDiameterMode(&mode), 1);
    EXPECT_EQ(mode, 0);
    EXPECT_EQ(hole.GetToleratedDiameter(&d, &lo, &hi), 0);
    // The mode follows from whether a tolerance is present: 0 without one, 1 with one. The two
    // numbers come back in the order they are stored, so 0.1 goes to lo and -0.2 to hi, with no
    // sorting.
    hole.diameterTolerance = std::make_unique<Kit_feat_tolerance>(Kit_feat_tolerance{0.1, -0.2});
    EXPECT_EQ(hole.GetDiameterMode(&mode), 1);
    EXPECT_EQ(mode, 1);
    EXPECT_EQ(hole.GetToleratedDiameter(&d, &lo, &hi), 1);
    EXPECT_EQ(d, 8);
    EXPECT_EQ(lo, 0.1);
    EXPECT_EQ(hi, -0.2);
    EXPECT_EQ(hole.GetDiameter(nullptr), 0);
}

TEST(KitFeatHole, CountersinkDiameterAndNotePosition)
{
    Kit_feat_hole hole;
    hole.diameter = 10;
    // The position is measured from this origin along the first axis. With x = 1 here and an axis
    // along y, the offset shows up in y alone while x stays 1.
    hole.direction->origin[0] = 1;
    hole.axisSystem->firstAxis[1] = 1;
    hole.ComputePosition();  // type unset: stays at the origin
    EXPECT_EQ(hole.position.y, 0);

    // The diameter grows by the depth times the tangent of half the angle on both sides: 10 + 2 *
    // 2 * tan(45°) = 14.
    hole.counterAngle = 90;
    hole.counterDepth = 2;
    hole.ComputeCountersinkDiameter();
    EXPECT_NEAR(hole.counterDiameter, 14, 1e-12);

    // Type 0 gives half the diameter, 10 / 2 = 5. Type 1 adds the widening over the length, 5 + 3
    // * tan(45°) = 8. Type 3 gives half the countersink diameter, 14 / 2 = 7, so that diameter has
    // to be computed before the position.
    const struct {
        int type;
        double y;
    } cases[] = {{0, 5}, {1, 5 + 3 * std::tan(M_PI / 4)}, {3, 7}};
    hole.length = 3;
    for (const auto& c : cases) {
        // The same hole is used for every case, so each call must set the position afresh from the
        // origin and not add to the previous result.
        hole.holeType = c.type;
        hole.ComputePosition();
        EXPECT_NEAR(hole.position.y, c.y, 1e-12) << c.type;
        EXPECT_EQ(hole.position.x, 1);
    }
}

TEST(KitFeatPattern, KindDataDirectionsAndInstances)
{
    // Without data the kind reads 3 and there are no directions. Rectangular data gives kind 0
    // with two distinct directions, circular data kind 1 with only the first.
    Kit_feat_pattern rect;
    std::int32_t kind = -1;
    rect.GetKind(&kind);
    EXPECT_EQ(kind, 3);
    EXPECT_EQ(rect.GetFirstDirection(), nullptr);
    rect.InitRectangularData();
    rect.GetKind(&kind);
    EXPECT_EQ(kind, 0);
    ASSERT_NE(rect.GetSecondDirection(), nullptr);
    EXPECT_NE(rect.GetFirstDirection(), rect.GetSecondDirection());

    Kit_feat_pattern circ;
    circ.InitCircularData();
    circ.GetKind(&kind);
    EXPECT_EQ(kind, 1);
    EXPECT_NE(circ.GetFirstDirection(), nullptr);
    EXPECT_EQ(circ.GetSecondDirection(), nullptr);

    Kit_feat_pattern_direction& d = *rect.GetFirstDirection();
    d.spacing = 5;
    d.direction->direction[0] = 1;
    // Instance 2 lies two spacings along the direction: 1 + 2 * 5 = 11. Reversing flips the sign
    // of the offset, not of the start point: 1 - 2 * 5 = -9.
    EXPECT_EQ(d.InstancePosition(Kit_pnt(1, 0, 0), 2).x, 11);
    d.reversed = 1;
    EXPECT_EQ(d.InstancePosition(Kit_pnt(1, 0, 0), 2).x, -9);
}

TEST(KitFeat, CloneSharesRecordsAndReleasesThemOnce)
{
    Kit_SmartPtr<Kit_feat> source = Kit_feat::Create();
    source->SetFeatureType(kitFeatBody);
    source->name = Kit_string("Body.1");
    source->featureId = 7;
    // The total counts the values over all groups, here 2 + 1 = 3, not the number of groups.
    source->OutputResults().AddItem({{1, 2}, {3}});
    auto body = std::make_unique<Kit_feat_body>();
    body->children.push_back(Kit_feat::Create());
    source->SetData(std::move(body));

    Kit_SmartPtr<Kit_Object> copy(source->Clone());
    auto* clone = Kit_feat::CheckedCast(copy.get());
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->TypeCode(), kitFeatBody);
    EXPECT_EQ(clone->featureId, 7);
    EXPECT_EQ(clone->OutputResults().total, 3);
    // Both features point at the same record, so a change made through one is seen through the
    // other.
    EXPECT_EQ(clone->GetData(), source->GetData());
    // Releasing the source's record leaves the clone's intact.
    source->ClearData();
    // Drops the test's reference to the source as well, so what follows rests on the clone's own
    // hold on the record and its child.
    source.Clear();
    ASSERT_NE(clone->DataAs<Kit_feat_body>(), nullptr);
    Kit_feat_ptrs children;
    EXPECT_EQ(clone->DataAs<Kit_feat_body>()->GetFeatures(children), 0);
    EXPECT_EQ(children.size(), 1u);
    EXPECT_EQ(clone->OutputResults().total, 3);
}

TEST(KitFeatRecords, RoutinesAcceptNullAndHalfFilledRecords)
{
    // The free routines return null, also when given null, so a caller can assign the result back
    // to its pointer.
    EXPECT_EQ(st_feat_list_free(nullptr), nullptr);
    EXPECT_EQ(st_feat_ribbon_free(nullptr), nullptr);
    // A ribbon never read (mode 2) has no radius to release.
    Kit_feat_ribbon* ribbon = st_feat_fillet_ribbon_new();
    EXPECT_EQ(ribbon->radiusMode, 2);
    EXPECT_EQ(ribbon->third, 2);
    ribbon->edges.push_back(std::make_unique<Kit_feat_list>());
    EXPECT_EQ(st_feat_ribbon_free(ribbon), nullptr);
    Kit_feat_radius_list* radii = st_feat_radius_list_new();
    EXPECT_EQ(radii->mode, 2);
    EXPECT_EQ(st_feat_radius_list_free(radii), nullptr);
    Kit_feat_axis_system* axis = st_feat_axis_new();
    ASSERT_NE(axis->thirdAxis, nullptr);
    EXPECT_EQ(st_feat_axis_free(axis), nullptr);
    Kit_feat_vertex_radius* vertex = st_feat_vertex_radius_new();
    EXPECT_EQ(vertex->index, -1);
    EXPECT_EQ(st_feat_vertex_radius_free(vertex), nullptr);
    Kit_feat_thread* thread = st_feat_thread_data_new();
    EXPECT_EQ(thread->custom, 1);
    // Text is cut to 256 characters: of the 300 given, index 255 holds the last one kept and index
    // 256 the terminating zero.
    kit_feat_text_set(thread->description, std::u16string(300, u'x'));
    EXPECT_EQ(thread->description[255], u'x');
    EXPECT_EQ(thread->description[256], 0);
    EXPECT_EQ(st_feat_thread_data_free(thread), nullptr);
}

}  // namespace
