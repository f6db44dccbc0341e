// The bill-of-material texts of a product and the description rows the
// document tree shows for it.
#include "kit/product/g5r_product_properties.h"

#include <gtest/gtest.h>

#include "tests/support/spec_objects_builder.h"

namespace {

using namespace rivu_test;

using Rows = std::vector<std::pair<std::string, std::string>>;

// One result object goes through all three reads, so the later checks also show that a read
// replaces what an earlier one left: first the user properties and then the part number must come
// back empty.
TEST(ProductProperties, TextsAndUserPropertiesAreRead)
{
    SpecObjectStore store;
    g5r_SpecObject& product = store.Add();
    AddAttribute(product, "_PartNumber", SpecText("A-100"));
    AddAttribute(product, "_Revision", SpecText("B"));
    AddAttribute(product, "_Source", SpecText("Bought"));
    AddAttribute(product, "_DescriptionRef", SpecText("Bracket"));
    g5r_SpecObject& mass = store.Add();
    SetName(mass, "Mass");
    g5r_SpecObject& colour = store.Add();
    SetName(colour, "Colour");
    g5r_SpecObject& literals = store.Add();
    // A value that is no link and a parameter that gives no text add nothing.
    AddAttribute(literals, "Components", SpecLink(mass), SpecInt(3), SpecLink(colour));
    AddAttribute(product, "_BOMRefLiterals", SpecLink(literals));

    // The callback knows the parameter by its address and answers true for mass alone. Colour is
    // refused, so the two links in the list give a single entry, the name and value joined with an
    // equals sign.
    const g5r_ParameterText parameterText = [&](const g5r_SpecObject* parameter, std::string& name,
                                                std::string& value) {
        if (parameter != &mass) return false;
        name = "Mass";
        value = "12kg";
        return true;
    };
    g5r_ProductProperties properties;
    g5r_product_read_properties(&product, parameterText, properties);
    EXPECT_EQ(properties.partNumber, "A-100");
    EXPECT_EQ(properties.revision, "B");
    EXPECT_EQ(properties.source, "Bought");
    EXPECT_EQ(properties.descriptionRef, "Bracket");
    EXPECT_EQ(properties.definition, "");
    EXPECT_EQ(properties.userProperties, std::vector<std::string>{"Mass=12kg"});

    // Without a way to read parameters, and for no object, nothing is read.
    g5r_product_read_properties(&product, {}, properties);
    EXPECT_TRUE(properties.userProperties.empty());
    g5r_product_read_properties(nullptr, parameterText, properties);
    EXPECT_EQ(properties.partNumber, "");
}

TEST(ProductProperties, DescriptionRows)
{
    // partNumber and source stay empty on purpose. The first row then falls back to Frame, the
    // name passed in, and the source row shows unknown, while the other empty texts stay empty.
    g5r_ProductProperties properties;
    properties.revision = "C";
    properties.descriptionInst = "left side";
    // An entry is split at its first equals sign, so Note=a=b gives Note and a=b. NoValue has
    // none, and its row keeps only the indent as label, with an empty value.
    properties.userProperties = {"Mass=12kg", "NoValue", "Note=a=b"};
    const Rows rows = g5r_product_description(properties, "Frame");
    const Rows expected{
        {"Part Number : ", "Frame"},
        {"      Revision", "C"},
        {"      Definition", ""},
        {"      Nomenclature", ""},
        {"      Source", "unknown"},
        {"      Description", ""},
        {"      Description Instance", "left side"},
        {"      Mass", "12kg"},
        {"      ", ""},
        {"      Note", "a=b"},
    };
    // The whole list is compared, so the order of the rows, the indent of six spaces and the
    // ending of the first label are all fixed here.
    EXPECT_EQ(rows, expected);
}

}  // namespace
