// Cameras read from their attributes (later forms overwrite earlier ones)
// and the product properties of a root product.
#include "kit/features/g5r_camera.h"

#include <gtest/gtest.h>

#include "tests/support/spec_objects_builder.h"

namespace {

using namespace rivu_test;

std::string Narrow(const Kit_string& text) { return text.c_str() != nullptr ? text.c_str() : ""; }

// A parameter holding the value, linked from the camera's attribute.
void LinkParameter(SpecObjectStore& store, g5r_SpecObject& camera, const std::string& attribute,
                   g5r_SpecValue value)
{
    g5r_SpecObject& parameter = store.Add("Literals.feat", 12);
    SetName(parameter, attribute);
    SetLiteralValue(parameter, 3, std::move(value));
    AddAttribute(camera, attribute, SpecLink(parameter));
}

TEST(Camera, LaterFormsOverwriteEarlierOnes)
{
    SpecObjectStore store;
    g5r_SpecObject& camera = store.Add();
    std::vector<g5r_SpecValue> matrix;
    for (const double v : {0.0, 0.0, 1.0, 5.0, 6.0, 7.0, 9.0, 9.0, 9.0, 10.0, 20.0, 30.0})
        matrix.push_back(SpecReal(v));
    AddAttributeValues(camera, "matrix", std::move(matrix));
    AddAttribute(camera, "zoom", SpecReal(2.0));
    AddAttribute(camera, "type", SpecInt(1));
    AddAttribute(camera, "viewAngle", SpecReal(30.0));
    LinkParameter(store, camera, "KweZoom", SpecReal(4.0));
    LinkParameter(store, camera, "KweOriginX", SpecMagnitude("LENGTH", -1.0));
    LinkParameter(store, camera, "KweFocus", SpecInt(8));  // an integer: focus kept
    AddAttribute(camera, "focus", SpecReal(3.0));
    AddAttribute(camera, "Name", SpecText("Front"));

    g5r_CameraRecord record;
    int status = -1;
    g5r_spec_read_camera(status, &camera, record);
    EXPECT_EQ(status, 0);
    EXPECT_DOUBLE_EQ(record.zenith.z, 1.0);
    EXPECT_DOUBLE_EQ(record.target.x, 5.0);
    EXPECT_DOUBLE_EQ(record.origin.x, -1.0) << "the linked origin wins over the matrix";
    EXPECT_DOUBLE_EQ(record.origin.y, 20.0);
    EXPECT_DOUBLE_EQ(record.zoom, 4.0) << "KweZoom wins over zoom";
    EXPECT_DOUBLE_EQ(record.focus, 3.0);
    EXPECT_DOUBLE_EQ(record.viewAngle, 30.0);
    EXPECT_EQ(record.type, 1);
    EXPECT_EQ(Narrow(record.name), "Front");
}

TEST(Camera, NoCameraAttributeLeavesTheRecordAndFails)
{
    SpecObjectStore store;
    g5r_SpecObject& other = store.Add();
    AddAttribute(other, "colour", SpecInt(3));
    g5r_CameraRecord record;
    record.zoom = 7;
    int status = 0;
    g5r_spec_read_camera(status, &other, record);
    EXPECT_EQ(status, -1);
    EXPECT_DOUBLE_EQ(record.zoom, 7);
    g5r_spec_read_camera(status, nullptr, record);
    EXPECT_EQ(status, -1);
    // A matrix too short still counts as a camera attribute, read nothing.
    std::vector<g5r_SpecValue> shortMatrix;
    shortMatrix.push_back(SpecReal(1));
    shortMatrix.push_back(SpecReal(2));
    AddAttributeValues(other, "matrix", std::move(shortMatrix));
    g5r_spec_read_camera(status, &other, record);
    EXPECT_EQ(status, 0);
    EXPECT_DOUBLE_EQ(record.origin.x, 0);
}

TEST(ProductPropertiesList, FixedPropertiesThenTheBillOfMaterial)
{
    SpecObjectStore store;
    g5r_SpecObject& root = store.Add();
    AddAttribute(root, "_PartNumber", SpecText("P-100"));
    AddAttribute(root, "_Revision", SpecText("C"));
    g5r_SpecObject& literals = store.Add();
    g5r_SpecObject& mass = store.Add("Literals.feat", 12);
    SetName(mass, "Mass");
    SetLiteralValue(mass, 3, SpecText("2.5kg"));
    g5r_SpecObject& plain = store.Add();
    AddAttribute(literals, "Components", SpecLink(mass), SpecInt(4), SpecLink(plain));
    AddAttribute(root, "_BOMRefLiterals", SpecLink(literals));

    std::vector<Kit_SmartPtr<Kit_Properties>> list;
    g5r_read_product_properties_of(&root, list);
    ASSERT_EQ(list.size(), 8u);
    const struct {
        const char* type;
        const char* name;
        const char* value;
    } expected[] = {{"STRING", "Part Number", "P-100"}, {"STRING", "Revision", "C"},
                    {"NULL", "Definition", ""},         {"NULL", "Nomenclature", ""},
                    {"STRING", "Source", "unknown"},    {"NULL", "Description", ""},
                    {"STRING", "Mass", "2.5kg"},        {"NULL", "", ""}};
    for (std::size_t i = 0; i < list.size(); ++i) {
        const Kit_PropertiesRecord& r = *list[i]->GetRecord();
        EXPECT_EQ(Narrow(r.type), expected[i].type) << i;
        EXPECT_EQ(Narrow(r.name), expected[i].name) << i;
        EXPECT_EQ(Narrow(r.value), expected[i].value) << i;
    }
}

}  // namespace
