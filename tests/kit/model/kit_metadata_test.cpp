/*
 * Checks the four metadata factories: the kind number each one gives, which record can be read
 * from it, the name of each kind and the class ids an object answers to.
 */
#include "kit/model/kit_metadata.h"

#include <gtest/gtest.h>

#include "kit/base/kit_properties.h"

namespace {

TEST(MetaDataTest, KindsAndTheirRecords)
{
    const Kit_string type("REAL"), title("Mass"), value("2.5");
    const auto property = Kit_MetaData::CreateProperty(type, title, value);
    const auto parameter = Kit_MetaData::CreateParameter(type, title, value);
    const auto mass = Kit_MetaData::CreateMassProperty(type, title, value);
    const auto electrical = Kit_MetaData::CreateElectricalProperty(type, title, value);
    EXPECT_EQ(property->GetKind(), 1);
    EXPECT_EQ(parameter->GetKind(), 2);
    EXPECT_EQ(mass->GetKind(), 3);
    EXPECT_EQ(electrical->GetKind(), 4);

    // Only the property kind gives out properties and only the parameter kind gives out parameter
    // properties; a mass property has neither, so callers must expect null.
    EXPECT_TRUE(property->GetProperties());
    EXPECT_TRUE(property->GetParameterProperties().IsNull());
    EXPECT_TRUE(mass->GetProperties().IsNull());
    EXPECT_TRUE(mass->GetParameterProperties().IsNull());
    const auto record = parameter->GetParameterProperties();
    ASSERT_TRUE(record);
    EXPECT_STREQ(record->GetRecord()->type.c_str(), "REAL");
    EXPECT_STREQ(record->GetRecord()->name.c_str(), "Mass");
    EXPECT_STREQ(record->GetRecord()->value.c_str(), "2.5");
    // Each call builds a new record. The first one is still held here, so the second cannot turn
    // up at the same address.
    EXPECT_NE(parameter->GetParameterProperties(), record);
}

TEST(MetaDataTest, TypeNames)
{
    const char* names[] = {"Unknown",          "TypeProperty",           "TypeParameter",
                           "TypeMassProperty", "TypeElectricalProperty", "Unknown"};
    // Runs one step past both ends of the valid kinds 1 to 4: 0 and 5 must both give "Unknown" and
    // not read outside a table.
    for (int kind = 0; kind <= 5; ++kind)
        EXPECT_STREQ(Kit_MetaData::TypeName(kind).c_str(), names[kind]) << kind;
}

TEST(MetaDataTest, TypeTest)
{
    const auto data = Kit_MetaData::CreateProperty(Kit_string(), Kit_string(), Kit_string());
    EXPECT_TRUE(data->IsKindOf(4022));
    // Nodes answer to 1000 too, whereas 4015 belongs to the main document.
    EXPECT_TRUE(data->IsKindOf(1000));
    EXPECT_FALSE(data->IsKindOf(4015));
    EXPECT_TRUE(data->GetValueType().IsNull());
}

}  // namespace
