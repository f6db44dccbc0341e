// Parameters (set attributes, range, owner), law inputs from another
// document (records paired with their kinds, released with the curve) and
// speed/acceleration sensors (slots and the uses they register).
#include "kit/model/kit_kin_values.h"

#include <gtest/gtest.h>

#include <memory>

#include "kit/model/kit_kin_mechanism.h"

namespace {

TEST(Kit_KinParameter, NewParameterAndItsRange)
{
    const Kit_SmartPtr<Kit_KinParameter> parameter = Kit_KinParameter::Create();
    EXPECT_EQ(parameter->GetId(), 0);
    EXPECT_EQ(parameter->GetUseCount(), 0);
    EXPECT_EQ(parameter->GetOwnerKind(), 0);
    EXPECT_EQ(parameter->GetOwner(), nullptr);
    EXPECT_FALSE(parameter->GetValue());
    EXPECT_EQ(parameter->GetSetAttributes().size(), 0u);
    // An unset range reads as four zeros, just like one set to zeros. Whether it was given at all
    // is told by the _range attribute, not by the numbers.
    EXPECT_EQ(parameter->GetRange(), (std::array<double, 4>{0.0, 0.0, 0.0, 0.0}));
    EXPECT_FALSE(parameter->HasAttribute(Kit_string("_range")));

    parameter->SetRange({-10.0, 10.0, 1.0, 0.0});
    // The second call replaces all four numbers but finds the attribute name already recorded, so
    // the list stays at one entry.
    parameter->SetRange({-90.0, 90.0, 2.0, 1.0});
    EXPECT_TRUE(parameter->HasAttribute(Kit_string("_range")));
    EXPECT_EQ(parameter->GetSetAttributes().size(), 1u) << "recorded once";
    EXPECT_EQ(parameter->GetRange(), (std::array<double, 4>{-90.0, 90.0, 2.0, 1.0}));
    EXPECT_TRUE(parameter->IsKindOf(10006));
    EXPECT_FALSE(parameter->IsKindOf(10003));
}

TEST(Kit_KinParameter, SetAttributesAreWholeCaseSensitiveNames)
{
    const Kit_SmartPtr<Kit_KinParameter> parameter = Kit_KinParameter::Create();
    // Four calls leave three names. The repeated _value is dropped, _Value differs by case, and
    // _val is a name of its own although _value begins with it.
    parameter->AddSetAttribute(Kit_string("_value"));
    parameter->AddSetAttribute(Kit_string("_value"));
    parameter->AddSetAttribute(Kit_string("_Value"));
    parameter->AddSetAttribute(Kit_string("_val"));
    ASSERT_EQ(parameter->GetSetAttributes().size(), 3u);
    EXPECT_TRUE(parameter->HasAttribute(Kit_string("_Value")));
    EXPECT_FALSE(parameter->HasAttribute(Kit_string("_VALUE")));
    EXPECT_FALSE(parameter->HasAttribute(Kit_string("_va")));
}

TEST(Kit_KinParameter, TheOwnerIsForgottenWhenItGoes)
{
    const Kit_SmartPtr<Kit_KinParameter> time = Kit_KinParameter::Create();
    {
        const Kit_SmartPtr<Kit_KinMechanism> mechanism = Kit_KinMechanism::Create();
        mechanism->SetTimeParameter(time);
        time->SetOwnerKind(kitKinOwnerMechanism);
        time->SetOwner(mechanism.get());
        EXPECT_EQ(time->GetOwner(), mechanism.get());
        // The two references are the local pointer and the mechanism's time parameter. A counted
        // owner link would add a cycle in which mechanism and parameter keep each other alive.
        EXPECT_EQ(time->GetRefCount(), 2) << "held by the mechanism, not by its owner link";
        // A mechanism that is not the owner may go away at any time, as this temporary does at the
        // end of the statement. The link must survive that, so the caller's address is compared
        // with the stored one first.
        time->ForgetOwner(Kit_KinMechanism::Create().get());
        EXPECT_EQ(time->GetOwner(), mechanism.get()) << "only the owner itself clears the link";
    }
    EXPECT_EQ(time->GetOwner(), nullptr);
    // The kind stays behind when the link is cleared, so a kind that is set does not prove that an
    // owner still exists. Check GetOwner for that.
    EXPECT_EQ(time->GetOwnerKind(), kitKinOwnerMechanism);
    EXPECT_EQ(time->GetUseCount(), 1) << "never lowered";
}

TEST(Kit_KinCurve, RecordsGrowByDoublingPairedWithKindsAndGoWithTheCurve)
{
    // Declared before the block because the deleters write to it while the curve is being
    // destroyed.
    int released = 0;
    // Plain addresses for comparison; they own nothing and must not be followed after the block.
    std::vector<void*> added;
    {
        Kit_SmartPtr<Kit_KinCurve> curve = Kit_KinCurve::Create();
        // Capacity after each add: a full array doubles from 1 to 2, 4 and 8. The third add grows
        // it to 4 and the fourth still fits, so 4 appears twice.
        const unsigned expectedCapacity[] = {1, 2, 4, 4, 8};
        for (int i = 0; i < 5; ++i) {
            // The record is stored as void, so the deleter casts it back to int before deleting;
            // deleting through a void pointer is undefined. It also counts each release.
            std::shared_ptr<void> record(new int(i), [&released](void* p) {
                ++released;
                delete static_cast<int*>(p);
            });
            added.push_back(record.get());
            // The kind is offset by 100 so that it differs from the index and a mismatched pair
            // would show. After this pass the curve is the holder that keeps the record alive.
            curve->AddRecord(record, 100 + i);
            EXPECT_EQ(curve->GetRecords().capacity(), expectedCapacity[i]) << i;
            EXPECT_EQ(curve->GetRecordKinds().capacity(), expectedCapacity[i]) << i;
        }
        ASSERT_EQ(curve->GetNumRecords(), 5);
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(curve->GetRecord(i).get(), added[static_cast<std::size_t>(i)]);
            EXPECT_EQ(curve->GetRecordKind(i), 100 + i);
        }
        EXPECT_FALSE(curve->GetRecord(5));
        EXPECT_FALSE(curve->GetRecord(-1));
        // Out of range gives kind 0, which none of the kinds used here, 100 to 104, can be
        // mistaken for.
        EXPECT_EQ(curve->GetRecordKind(5), 0);
        EXPECT_EQ(released, 0);
    }
    EXPECT_EQ(released, 5);
}

TEST(Kit_KinSpeedAcceleration, SlotsAndTheUsesTheSensorRegisters)
{
    const Kit_SmartPtr<Kit_KinSpeedAcceleration> sensor = Kit_KinSpeedAcceleration::Create();
    for (int slot = 0; slot < Kit_KinSpeedAcceleration::kNumMeasures; ++slot)
        EXPECT_FALSE(sensor->GetMeasure(slot)) << slot;
    EXPECT_FALSE(sensor->GetMeasure(-1));
    // kNumMeasures is one past the last slot, so it must be refused like -1.
    EXPECT_FALSE(sensor->GetMeasure(Kit_KinSpeedAcceleration::kNumMeasures));

    const Kit_SmartPtr<Kit_Connector> point = Kit_Connector::Create();
    // The point and the reference product each gain a use from the sensor, in contrast to the
    // measures set further down, which gain none.
    sensor->SetPoint(point);
    EXPECT_EQ(point->GetUseCount(), 1);
    const Kit_SmartPtr<Kit_ConnectorPart> part = Kit_ConnectorPart::Create();
    sensor->SetRefProduct(part);
    EXPECT_EQ(part->GetUseCount(), 1);
    EXPECT_EQ(sensor->GetRefProduct().get(), part.get());
    EXPECT_THROW(sensor->SetPoint(Kit_SmartPtr<Kit_Connector>()), Kit_Exception);
    EXPECT_EQ(sensor->GetPoint().get(), point.get()) << "a refused point leaves the old one";

    const Kit_SmartPtr<Kit_KinParameter> speed = Kit_KinParameter::Create();
    // One parameter may fill several slots. Setting kLinSpd and kCirZ must leave a slot that was
    // not set, such as kLinSpdZ, empty.
    sensor->SetLinSpd(speed);
    sensor->SetCirZ(speed);
    EXPECT_EQ(speed->GetUseCount(), 0);
    EXPECT_EQ(sensor->GetMeasure(Kit_KinSpeedAcceleration::kLinSpd).get(), speed.get());
    EXPECT_EQ(sensor->GetMeasure(Kit_KinSpeedAcceleration::kCirZ).get(), speed.get());
    EXPECT_FALSE(sensor->GetMeasure(Kit_KinSpeedAcceleration::kLinSpdZ));
}

TEST(Kit_KinSpeedAcceleration, SlotAttributesFollowTheGroupOrder)
{
    struct Case {
        int slot;
        const char* attribute;
    };
    // Slots are sampled across the groups, so a slot number and a name that have shifted against
    // each other would show here. Both ends out of range give an empty text.
    const Case cases[] = {
        {Kit_KinSpeedAcceleration::kCoorPtX, "_CoorPtX"},
        {Kit_KinSpeedAcceleration::kLinSpdZ, "_LinSpdZ"},
        {Kit_KinSpeedAcceleration::kLinSpd, "_LinSpd"},
        {Kit_KinSpeedAcceleration::kLinAccX, "_LinAccX"},
        {Kit_KinSpeedAcceleration::kAngSpd, "_AngSpd"},
        {Kit_KinSpeedAcceleration::kAngAcc, "_AngAcc"},
        {Kit_KinSpeedAcceleration::kCirX, "_CirX"},
        {Kit_KinSpeedAcceleration::kCirZ, "_CirZ"},
        {Kit_KinSpeedAcceleration::kNumMeasures, ""},
        {-1, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Kit_KinSpeedAcceleration::MeasureAttribute(c.slot).Utf8(), c.attribute) << c.slot;
    // Adding or removing a measure fails here, a sign that the attribute names have to follow.
    EXPECT_EQ(Kit_KinSpeedAcceleration::kNumMeasures, 22);
}

}  // namespace
