#include "kit/assembly/g5r_kin_parts.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "kit/assembly/g5r_kin_access.h"
#include "kit/assembly/g5r_product_spec_kinds.h"
#include "kit/model/kit_kinematic.h"
#include "tests/kit/assembly/kin_test_document.h"

namespace {

using rivu_test::AddAttribute;
using rivu_test::AddAttributeValues;
using rivu_test::KinDocument;
using rivu_test::SetOwners;
using rivu_test::SpecBool;
using rivu_test::SpecInt;
using rivu_test::SpecLink;
using rivu_test::SpecMagnitude;
using rivu_test::SpecReal;
using rivu_test::SpecReals;
using rivu_test::SpecText;

constexpr std::int32_t kMech = 12;
constexpr std::int32_t kProd = 2;

class KinParts : public ::testing::Test {
protected:
    KinParts() { g5r_kin_key_table_create(); }

    Kit_SmartPtr<Kit_ConnectorPart> Read(const g5r_SpecObject* object)
    {
        int status = -5;
        Kit_SmartPtr<Kit_ConnectorPart> part;
        g5r_asm_read_instance(status, object, kinematic, document.Stream(kProd), part);
        EXPECT_EQ(status, 0);
        return part;
    }

    KinDocument document{{kMech, kProd}};
    Kit_SmartPtr<Kit_Kinematic> kinematic = Kit_Kinematic::Create();
};

// An instance read again (through another joint) gives back the registered
// part; its members come from the instance and its representation.
TEST_F(KinParts, InstanceReadTwiceSharesTheRegisteredPart)
{
    g5r_SpecObject& instance = document.Add(kProd, rivu_test::kKinProduct);
    AddAttribute(instance, "MMAlias", SpecText("Limb_1"));
    AddAttribute(instance, "_InstanceName", SpecText("Limb_1.1"));
    g5r_SpecObject& representation = document.Add(kProd);
    // X along y, Y along -x, Z along z, origin (10, 20, 30).
    AddAttributeValues(representation, "_Position",
                       SpecReals({0, 1, 0, -1, 0, 0, 0, 0, 1, 10, 20, 30}));
    AddAttribute(instance, "_BagRepsList", SpecLink(representation));
    g5r_product_spec_state().haveComponentIds = true;
    g5r_product_spec_state().componentIds = {1, 40, instance.objectId};
    g5r_kin_state().componentIndex = 3;

    const Kit_SmartPtr<Kit_ConnectorPart> first = Read(&instance);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->Key(), 2 + 3);
    EXPECT_EQ(first->GetId(), 0);
    EXPECT_EQ(first->GetName().Utf8(), "Limb_1");
    EXPECT_EQ(first->GetInstanceName().Utf8(), "Limb_1.1");
    const Kit_transfo position = first->GetPosition();
    EXPECT_DOUBLE_EQ(position.GetX().y, 1.0);
    EXPECT_DOUBLE_EQ(position.GetY().x, -1.0);
    EXPECT_DOUBLE_EQ(position.GetZ().z, 1.0);
    EXPECT_DOUBLE_EQ(position.GetOrigin().x, 10.0);
    EXPECT_DOUBLE_EQ(position.GetOrigin().z, 30.0);
    EXPECT_EQ(kinematic->GetNumParts(), 1);
    const int uses = first->GetUseCount();

    const Kit_SmartPtr<Kit_ConnectorPart> second = Read(&instance);
    EXPECT_EQ(second.get(), first.get());
    EXPECT_EQ(kinematic->GetNumParts(), 1);
    EXPECT_EQ(first->GetUseCount(), uses);
}

// Part keys: the position in the component id table plus the component
// index, -1 plus the index for an instance not in the table; no
// representation keeps the identity placement.
TEST_F(KinParts, InstanceOutsideTheComponentTableKeysAtIndexMinusOne)
{
    g5r_SpecObject& instance = document.Add(kProd, rivu_test::kKinProduct);
    g5r_product_spec_state().haveComponentIds = true;
    g5r_product_spec_state().componentIds = {1, 40};
    g5r_kin_state().componentIndex = 4;
    const Kit_SmartPtr<Kit_ConnectorPart> part = Read(&instance);
    ASSERT_TRUE(part);
    EXPECT_EQ(part->Key(), 3);
    EXPECT_TRUE(part->GetPosition().IsIdentity());
    EXPECT_EQ(part->GetInstanceName().Utf8(), "");
    // Without any table the same holds.
    g5r_product_spec_state().reset();
    g5r_kin_state().componentIndex = 0;
    EXPECT_EQ(g5r_asm_instance_part_key(&instance), -1);
}

// The file name: the document the instance's reference names, or, when
// that is no part (or there is no reference), the name its id list's first
// entry numbers (when the list holds more than one entry).
TEST_F(KinParts, FileNameFollowsTheReferenceOrTheIdList)
{
    rivu_test::SpecObjectStore& store = document.Store(kProd);
    const std::int32_t part = store.CatalogueNumber("Base.CATPart");
    const std::int32_t product = store.CatalogueNumber("Sub.CATProduct");
    const std::int32_t other = store.CatalogueNumber("Limb_1.CATPart");
    struct Case {
        std::int32_t reference;  // -2 for none
        std::vector<std::int32_t> ids;
        const char* expected;
    };
    const Case cases[] = {
        {part, {other, 7}, "Base.CATPart"},       // a part: kept
        {product, {other, 7}, "Limb_1.CATPart"},  // a product: the id list names it
        {product, {other}, "Sub.CATProduct"},     // one entry only
        {-2, {other, 7}, "Limb_1.CATPart"},       // no reference: the id list
        {-2, {other}, ""},                        // neither
        {part, {}, "Base.CATPart"},
    };
    for (const Case& c : cases) {
        g5r_SpecObject& instance = document.Add(kProd, rivu_test::kKinProduct);
        SetOwners(instance, c.ids);
        if (c.reference != -2) {
            KinDocument::Link(instance, document.Stream(kProd), 1);
            instance.references.back().documentReference = c.reference;
        }
        g5r_product_spec_state().haveComponentIds = true;
        g5r_product_spec_state().componentIds = {instance.objectId};  // a key of its own
        g5r_kin_state().componentIndex = instance.objectId;
        const Kit_SmartPtr<Kit_ConnectorPart> read = Read(&instance);
        ASSERT_TRUE(read);
        EXPECT_EQ(read->GetFileName().Utf8(), c.expected) << c.expected;
    }
}

TEST_F(KinParts, NothingToReadGivesNoPart)
{
    g5r_SpecObject& instance = document.Add(kProd, rivu_test::kKinProduct);
    int status = 0;
    Kit_SmartPtr<Kit_ConnectorPart> part = Kit_ConnectorPart::Create();
    g5r_asm_read_instance(status, nullptr, kinematic, 2, part);
    EXPECT_EQ(status, -1);
    EXPECT_FALSE(part);
    g5r_asm_read_instance(status, &instance, nullptr, 2, part);
    EXPECT_EQ(status, -1);
    EXPECT_FALSE(part);
    Kit_SmartPtr<Kit_KinParameter> parameter;
    g5r_kin_read_parameter(status, nullptr, parameter);
    EXPECT_EQ(status, -1);
    EXPECT_FALSE(parameter);
}

// The value of a parameter is its last attribute's first value, as stored.
TEST_F(KinParts, ParameterValueComesFromTheLastAttribute)
{
    struct Case {
        const char* what;
        g5r_SpecValue value;
        bool named;  // the value's name was set
        const char* name;
        double number;
    };
    Case cases[] = {
        {"angle", SpecMagnitude("ANGLE", 30.0), true, "ANGLE", 30.0},
        {"length", SpecMagnitude("LENGTH", 0.25), true, "LENGTH", 0.25},
        {"double", SpecReal(-2.5), true, "", -2.5},
        {"signed byte", SpecBool(-3), true, "", -3.0},
        {"text", SpecText("12"), false, "", 0.0},
        {"integer", SpecInt(12), false, "", 0.0},
    };
    for (Case& c : cases) {
        g5r_SpecObject& parameter = document.Add(kMech, rivu_test::kKinParameter);
        AddAttribute(parameter, "Range", SpecReal(99.0));  // not the last attribute
        AddAttribute(parameter, "value", std::move(c.value));
        int status = -5;
        Kit_SmartPtr<Kit_KinNamedValue> value;
        g5r_kin_read_parameter_value(status, &parameter, value);
        EXPECT_EQ(status, 0) << c.what;
        ASSERT_TRUE(value) << c.what;
        EXPECT_EQ(!value->GetName().IsNull(), c.named) << c.what;
        EXPECT_EQ(value->GetName().Utf8(), c.name) << c.what;
        EXPECT_DOUBLE_EQ(value->GetValue(), c.number) << c.what;
    }
    g5r_SpecObject& bare = document.Add(kMech, rivu_test::kKinParameter);
    int status = -5;
    Kit_SmartPtr<Kit_KinNamedValue> value;
    g5r_kin_read_parameter_value(status, &bare, value);
    EXPECT_EQ(status, 0);
    ASSERT_TRUE(value);
    EXPECT_DOUBLE_EQ(value->GetValue(), 0.0);
}

// A parameter keyed in the mechanisms stream, with its alias, value and the
// doubles of its range; entries "Range" does not give stay 0, values past
// the fourth are ignored, and without "Range" no range is recorded.
TEST_F(KinParts, ParameterTakesIdNameValueAndRange)
{
    g5r_kin_state().mechanismsStream = 12;
    struct Case {
        const char* what;
        bool hasRange;
        std::vector<g5r_SpecValue> range;
        std::array<double, 4> expected;
    };
    std::vector<Case> cases;
    cases.push_back({"two doubles", true, SpecReals({1.5, 2.5}), {1.5, 2.5, 0, 0}});
    std::vector<g5r_SpecValue> mixed = SpecReals({1, 2, 3, 4, 5, 6});
    mixed[1] = SpecInt(7);
    cases.push_back({"an integer among six", true, std::move(mixed), {1, 0, 3, 4}});
    cases.push_back({"no range", false, {}, {0, 0, 0, 0}});
    int expectedId = 0;
    for (Case& c : cases) {
        g5r_SpecObject& parameter = document.Add(kMech, rivu_test::kKinParameter);
        AddAttribute(parameter, "MMAlias", SpecText("Angle.1"));
        if (c.hasRange) AddAttributeValues(parameter, "Range", std::move(c.range));
        AddAttribute(parameter, "value", SpecMagnitude("ANGLE", 45.0));
        int status = -5;
        Kit_SmartPtr<Kit_KinParameter> read;
        g5r_kin_read_parameter(status, &parameter, read);
        EXPECT_EQ(status, 0) << c.what;
        ASSERT_TRUE(read) << c.what;
        EXPECT_EQ(read->GetId(), expectedId) << c.what;
        EXPECT_EQ(g5r_kin_key_at(read->GetId()).Utf8(),
                  "0_12_" + std::to_string(parameter.objectId) + "_")
            << c.what;
        EXPECT_EQ(read->GetName().Utf8(), "Angle.1") << c.what;
        ASSERT_TRUE(read->GetValue()) << c.what;
        EXPECT_EQ(read->GetValue()->GetName().Utf8(), "ANGLE") << c.what;
        EXPECT_DOUBLE_EQ(read->GetValue()->GetValue(), 45.0) << c.what;
        EXPECT_EQ(read->GetRange(), c.expected) << c.what;
        EXPECT_EQ(read->HasAttribute(Kit_string("_range")), c.hasRange) << c.what;
        ++expectedId;
    }
}

}  // namespace
