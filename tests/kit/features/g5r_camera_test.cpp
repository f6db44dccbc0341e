// Cameras read from their attributes (later forms overwrite earlier ones)
// and the product properties of a root product.
#include "kit/features/g5r_camera.h"

#include <gtest/gtest.h>

#include <memory>

#include "tests/support/spec_objects_builder.h"

namespace {

using namespace rivu_test;

// Turns a null text into an empty one, so comparisons through this helper do not tell an unset
// text from an empty one.
std::string Narrow(const Kit_string& text) { return text.c_str() != nullptr ? text.c_str() : ""; }

// A parameter holding the value, linked from the camera's attribute.
void LinkParameter(SpecObjectStore& store, g5r_SpecObject& camera, const std::string& attribute,
                   g5r_SpecValue value)
{
    // The value sits in a separate parameter object and the camera's attribute holds only a link
    // to it, so the reader has to follow the link to find the value.
    g5r_SpecObject& parameter = store.Add("Literals.feat", 12);
    SetName(parameter, attribute);
    SetLiteralValue(parameter, 3, std::move(value));
    AddAttribute(camera, attribute, SpecLink(parameter));
}

// Gives one camera both plain attributes and linked ones with different values, so each expected
// number shows which form won.
TEST(Camera, LaterFormsOverwriteEarlierOnes)
{
    SpecObjectStore store;
    g5r_SpecObject& camera = store.Add();
    // The checks below fix the layout: the third number is zenith.z (1), the fourth target.x (5)
    // and the eleventh origin.y (20). The tenth, 10, would be origin.x, but KweOriginX replaces it
    // with -1 while y keeps its matrix value.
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
    // The expected focus is this 3, not the linked 8, which shows that the integer was not taken.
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
    // A value other than the expected outcome of a read, so finding 7 afterwards proves the failed
    // call did not touch the record. The status likewise starts at 0, so the first -1 must come
    // from the call.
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
    // Added to the same object that has just failed: the status turning from -1 to 0 comes from
    // the matrix alone, and origin.x stays 0.
    AddAttributeValues(other, "matrix", std::move(shortMatrix));
    g5r_spec_read_camera(status, &other, record);
    EXPECT_EQ(status, 0);
    EXPECT_DOUBLE_EQ(record.origin.x, 0);
}

// One camera attribute alone: it counts as found (status 0) even when its
// value is of a kind the reader does not take, which leaves the member.
TEST(Camera, EachAttributeAloneIsFound)
{
    // Each row names the attribute, a function that makes its value, the record member to look at
    // and the number expected there. The value is made by a function because it is moved into the
    // store. An expected -5 means the member was left alone.
    const struct Case {
        const char* attribute;
        g5r_SpecValue (*value)();
        double g5r_CameraRecord::*member;
        double expected;
    } cases[] = {
        {"KweFocus", [] { return SpecInt(8); }, &g5r_CameraRecord::focus, -5.0},
        {"KweFocus", [] { return SpecReal(8.0); }, &g5r_CameraRecord::focus, 8.0},
        {"KweFocus", [] { return SpecMagnitude("LENGTH", 0.25); }, &g5r_CameraRecord::focus,
         0.25},
        {"KweZoom", [] { return SpecMagnitude("LENGTH", 2.0); }, &g5r_CameraRecord::zoom, -5.0},
        {"KweViewAngle", [] { return SpecMagnitude("ANGLE", 45.0); },
         &g5r_CameraRecord::viewAngle, 45.0},
        {"KweViewAngle", [] { return SpecReal(45.0); }, &g5r_CameraRecord::viewAngle, -5.0},
    };
    for (const Case& c : cases) {
        SpecObjectStore store;
        g5r_SpecObject& camera = store.Add();
        LinkParameter(store, camera, c.attribute, c.value());
        g5r_CameraRecord record;
        // All three members start at -5, which no row supplies as a value. An angle magnitude of
        // 45 replaces it in viewAngle, while a plain real 45 leaves -5 there, yet both give status
        // 0.
        record.focus = record.zoom = record.viewAngle = -5.0;
        int status = -1;
        g5r_spec_read_camera(status, &camera, record);
        EXPECT_EQ(status, 0) << c.attribute;
        EXPECT_DOUBLE_EQ(record.*c.member, c.expected) << c.attribute;
    }
}

// Six fixed entries always come first, in a set order: an absent text attribute gives a "NULL"
// entry with its name kept, while an absent source gives the text "unknown". The components follow
// them.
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
    // Three components yield two entries: the named parameter gives "Mass", the integer gives
    // none, and the object without name or value gives a "NULL" entry with an empty name. With the
    // six fixed ones that makes eight.
    AddAttribute(literals, "Components", SpecLink(mass), SpecInt(4), SpecLink(plain));
    AddAttribute(root, "_BOMRefLiterals", SpecLink(literals));

    std::vector<Kit_SmartPtr<Kit_Properties>> list;
    g5r_read_product_properties_of(&root, list);
    // An ASSERT, because the loop below indexes the eight expected rows by the size of the list.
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

// A bill-of-material parameter that a formula of the part drives: named by
// the formula's output, valued by it when its value was set (even empty),
// else typed "FORMULA" with the formula text.
TEST(ProductPropertiesList, FormulaDrivenParameters)
{
    // The states of a formula's output: no record at all, a record whose value was never set, one
    // set to an empty text, and one with text. The middle two differ in outcome, so unset and
    // empty must stay distinct in the record.
    enum class Output { None, NoValue, EmptyValue, Value };
    const struct Case {
        const char* what;
        bool formula;
        Output output;
        const char* type;
        const char* name;
        const char* value;
    } cases[] = {
        {"no formula", false, Output::None, "STRING", "Weight", "2.5kg"},
        {"formula without output", true, Output::None, "FORMULA", "Weight",
         "Weight = Mass * 2"},
        {"output without value", true, Output::NoValue, "FORMULA", "Part1\\Weight",
         "Weight = Mass * 2"},
        {"output valued empty", true, Output::EmptyValue, "REAL", "Part1\\Weight", ""},
        {"output valued", true, Output::Value, "REAL", "Part1\\Weight", "5kg"},
    };
    for (const Case& c : cases) {
        SpecObjectStore store;
        g5r_SpecObject& root = store.Add();
        g5r_SpecObject& literals = store.Add();
        g5r_SpecObject& weight = store.Add("Literals.feat", 12);
        SetName(weight, "Weight");
        SetLiteralValue(weight, 3, SpecText("2.5kg"));
        AddAttribute(literals, "Components", SpecLink(weight));
        AddAttribute(root, "_BOMRefLiterals", SpecLink(literals));

        // Keyed by the object id of the driven parameter, the same id the entry carries as its
        // outputId. In the first case the map is passed empty, and the parameter keeps its own
        // name and value.
        g5r_RelationMap formulas;
        if (c.formula) {
            auto formula = std::make_unique<g5r_ProductProps>();
            formula->formula = Kit_string("Weight = Mass * 2");
            formula->outputId = weight.objectId;
            if (c.output != Output::None) {
                formula->output = Kit_Properties::create();
                formula->output->GetRecord()->type = Kit_string("REAL");
                formula->output->GetRecord()->name = Kit_string("Part1\\Weight");
                // With NoValue neither branch runs and the value stays unset, so the entry takes
                // the output's name but has type "FORMULA" and the formula text. Setting "" here
                // is enough to give type "REAL" and an empty value instead.
                if (c.output == Output::EmptyValue)
                    formula->output->GetRecord()->value = Kit_string("");
                if (c.output == Output::Value)
                    formula->output->GetRecord()->value = Kit_string("5kg");
            }
            formulas[weight.objectId] = std::move(formula);
        }
        std::vector<Kit_SmartPtr<Kit_Properties>> list;
        g5r_read_product_properties_of(&root, list, &formulas);
        // Six fixed entries and the single component make seven, so the last one is the weight
        // under test.
        ASSERT_EQ(list.size(), 7u) << c.what;
        const Kit_PropertiesRecord& r = *list.back()->GetRecord();
        EXPECT_EQ(Narrow(r.type), c.type) << c.what;
        EXPECT_EQ(Narrow(r.name), c.name) << c.what;
        EXPECT_EQ(Narrow(r.value), c.value) << c.what;
    }
}

}  // namespace
