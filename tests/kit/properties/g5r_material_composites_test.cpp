// The composites and analysis applicatives of a material: defaults, the
// parameter objects that update them, the analysis model's name and sons,
// and the dispatch of a material's applicative specs.
#include "kit/properties/g5r_material_composites.h"

#include <gtest/gtest.h>

#include <string>

#include "kit/properties/g5r_materials.h"
#include "tests/kit/properties/material_params_text.h"
#include "tests/support/spec_objects_builder.h"

namespace {

using rivu_test::AddAttribute;
using rivu_test::SetName;
using rivu_test::SpecInt;
using rivu_test::SpecLink;
using rivu_test::SpecMagnitude;
using rivu_test::SpecReal;
using rivu_test::SpecText;

using rivu_test::Describe;

std::string Value(const g5r_MaterialParamSet& set, const char* name)
{
    const int at = g5r_material_param_find(set.params, Kit_string(name));
    return at < 0 ? "<none>" : Describe({set.params[static_cast<std::size_t>(at)]});
}

class CompositesTest : public ::testing::Test {
protected:
    // A "Composites" spec listing one parameter object of the type.
    g5r_SpecObject& CompositesSpec(const char* type, g5r_SpecValue value)
    {
        g5r_SpecObject& param = store.Add();
        SetName(param, type);
        AddAttribute(param, "Value", std::move(value));
        g5r_SpecObject& list = store.Add();
        AddAttribute(list, "ListOfCompMaterialParams", SpecLink(param));
        return list;
    }

    // Tests keep references from Add while they add further objects, so the store must leave its
    // objects in place.
    rivu_test::SpecObjectStore store{256};
};

TEST_F(CompositesTest, DefaultsInTheirOrderAndNotForALinkToAFile)
{
    Kit_material material;
    EXPECT_EQ(g5r_material_set_composite_defaults(material), 0);
    ASSERT_TRUE(material.composites);
    EXPECT_EQ(material.composites->name.Utf8(), "Composites");
    // The order is part of the check: the next test relies on "cured thickness" being at index 1.
    // A row without a unit, like the material type, is written without a comma.
    EXPECT_EQ(Describe(material.composites->params),
              "uncured thickness=2,LENGTH;cured thickness=1,LENGTH;"
              "maximun Deformation=15,ANGLE;limit deformation=30,ANGLE;"
              "width of fabrics=1200,LENGTH;weight per surface unit=0.285,SURFACICMASS;"
              "cost per mass unit=0.0238,US$Kg;material type=Undefined;");
    // A set that holds parameters receives no second helping.
    g5r_material_set_composite_defaults(material);
    EXPECT_EQ(material.composites->params.size(), 8u);

    struct Case {
        const char* what;
        Kit_Val asLink;
        bool defaults;
    };
    // Only the number 1 stops the defaults. The number 2 and the text "1" do not, so the value is
    // neither tested for being non-zero nor converted from text.
    const Case cases[] = {
        {"linked to a file", Kit_Val(1), false},
        {"not linked", Kit_Val(0), true},
        {"another value", Kit_Val(2), true},
        {"a text", Kit_Val(Kit_string("1")), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Kit_material linked;
        linked.positioned = std::make_unique<g5r_PositionedMaterialData>();
        linked.positioned->params.push_back({Kit_string("as link to file"), {c.asLink}});
        g5r_material_set_composite_defaults(linked);
        EXPECT_EQ(linked.composites != nullptr, c.defaults);
        // Readers only update what the defaults made.
        const g5r_SpecObject& spec = CompositesSpec("CompCuredThickness", SpecMagnitude("LENGTH", 0.25));
        g5r_read_composite_material_list(spec.objectId, Kit_string("Composites"), linked);
        ASSERT_TRUE(linked.composites);
        // For a linked material the read still makes a composites set but leaves it empty:
        // "CompCuredThickness" finds no row to update and adds none. In the other cases the eight
        // rows stay eight.
        EXPECT_EQ(linked.composites->params.size(), c.defaults ? 8u : 0u);
    }
}

TEST_F(CompositesTest, ParameterObjectsUpdateTheirRowInPlace)
{
    struct Case {
        const char* type;
        g5r_SpecValue value;
        const char* param;
        const char* expected;
    };
    // The type name is compared without regard to case but as a whole, so "CompCuredThicknessX"
    // leaves the default of 1. The kind of value has to fit the type: the cost takes a plain real,
    // and 7.5 given as a magnitude leaves 0.0238. For "UniBiDirNCF" the integer chooses a text: 3
    // gives "NCF", while 7 and -1 give "Undefined".
    Case cases[] = {
        {"CompCuredThickness", SpecMagnitude("LENGTH", 0.25), "cured thickness",
         "cured thickness=0.25,LENGTH;"},
        {"compcuredthickness", SpecMagnitude("LENGTH", 0.5), "cured thickness",
         "cured thickness=0.5,LENGTH;"},
        {"CompCostPerMassUnit", SpecReal(7.5), "cost per mass unit",
         "cost per mass unit=7.5,US$Kg;"},
        {"CompCostPerMassUnit", SpecMagnitude("MASS", 7.5), "cost per mass unit",
         "cost per mass unit=0.0238,US$Kg;"},
        {"UniBiDirNCF", SpecInt(3), "material type", "material type=NCF;"},
        {"UniBiDirNCF", SpecInt(7), "material type", "material type=Undefined;"},
        {"UniBiDirNCF", SpecInt(-1), "material type", "material type=Undefined;"},
        {"CompCuredThicknessX", SpecMagnitude("LENGTH", 9.0), "cured thickness",
         "cured thickness=1,LENGTH;"},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + c.param);
        Kit_material material;
        g5r_material_set_composite_defaults(material);
        // The value is moved out of the table, which is why the table is not const and each row
        // can be used only once.
        const g5r_SpecObject& spec = CompositesSpec(c.type, std::move(c.value));
        // The name "Other" has no effect, since the defaults have already named the set.
        EXPECT_EQ(g5r_read_composite_material_list(spec.objectId, Kit_string("Other"), material), 0);
        EXPECT_EQ(Value(*material.composites, c.param), c.expected);
        EXPECT_EQ(material.composites->params.size(), 8u);
        EXPECT_EQ(material.composites->name.Utf8(), "Composites");
    }
    // Several values: the last read stays; its place in the set is kept.
    Kit_material material;
    g5r_material_set_composite_defaults(material);
    g5r_SpecObject& param = store.Add();
    SetName(param, "CompCuredThickness");
    // The attributes are called "A" and "B", so the values are found without a fixed attribute
    // name. The text "x" is passed over, and 0.1 and then 0.3 go to the same row, leaving 0.3.
    AddAttribute(param, "A", SpecMagnitude("LENGTH", 0.1), SpecText("x"));
    AddAttribute(param, "B", SpecMagnitude("LENGTH", 0.3));
    EXPECT_EQ(g5r_read_composite_material_params(param.objectId, material), 0);
    EXPECT_EQ(Describe({material.composites->params[1]}), "cured thickness=0.3,LENGTH;");
    // A missing object reads nothing.
    EXPECT_EQ(g5r_read_composite_material_params(999, material), 0);
    EXPECT_EQ(g5r_read_composite_material_list(999, Kit_string("C"), material), 0);
}

TEST_F(CompositesTest, AnalysisNamedByItsSonsAndReadSonBySon)
{
    struct Case {
        int sons;
        const char* lateType;
        const char* name;
    };
    // The number of sons decides first: five sons give the isotropic name even though the spec's
    // type is "Iso". A count with no name of its own, such as 6, falls back to the type name in
    // brackets, and an untyped spec keeps the bare "Analysis". Counts 17 and 18 share one name.
    const Case cases[] = {
        {5, "Iso", "Analysis (Isotropic Material)"},
        {7, "", "Analysis (HoneyComb Material)"},
        {13, "", "Analysis (Anisotropic Material)"},
        {14, "", "Analysis (Fiber Material)"},
        {17, "", "Analysis (Orthotropic Material 2D)"},
        {18, "", "Analysis (Orthotropic Material 2D)"},
        {20, "", "Analysis (Orthotropic Material 3D)"},
        {6, "SAMMaterial", "Analysis (SAMMaterial)"},
        {6, "", "Analysis"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sons);
        g5r_SpecObject& analysis = store.Add();
        if (*c.lateType) SetName(analysis, c.lateType);
        std::vector<g5r_SpecValue> sons;
        for (int i = 0; i < c.sons; ++i) {
            // The sons have names but no values. The set is made all the same, since its name can
            // come from their number.
            g5r_SpecObject& son = store.Add();
            SetName(son, "Son" + std::to_string(i));
            sons.push_back(SpecLink(son));
        }
        rivu_test::AddAttributeValues(analysis, "SonsList", std::move(sons));
        Kit_material material;
        EXPECT_EQ(g5r_read_analysis_material(analysis.objectId, Kit_string("Analysis"), material), 0);
        ASSERT_TRUE(material.analysis);
        EXPECT_EQ(material.analysis->name.Utf8(), c.name);
    }

    // Comment, then each son's physical type and its reals.
    g5r_SpecObject& son = store.Add();
    SetName(son, "YoungModulus");
    AddAttribute(son, "PhysicalType", SpecText("PRESSURE"));
    // The integer 4 gives no row, while the magnitude and the plain real each give one under the
    // son's type name. Rows with the same name stand side by side here, unlike in the composites,
    // where the row is overwritten.
    AddAttribute(son, "Value", SpecMagnitude("PRESSURE", 210000.0), SpecInt(4), SpecReal(0.3));
    g5r_SpecObject& analysis = store.Add();
    AddAttribute(analysis, "Comment", SpecText("steel"));
    AddAttribute(analysis, "SonsList", SpecLink(son));
    Kit_material material;
    material.analysis = std::make_unique<g5r_MaterialParamSet>();
    // A name already in place wins over the one that would be built for the analysis.
    material.analysis->name = Kit_string("Kept");
    g5r_read_analysis_material(analysis.objectId, Kit_string("Analysis"), material);
    EXPECT_EQ(material.analysis->name.Utf8(), "Kept");
    ASSERT_EQ(material.analysis->params.size(), 4u);
    EXPECT_EQ(Describe(material.analysis->params),
              "comment=steel;physical type=PRESSURE;YoungModulus=210000,PRESSURE;YoungModulus=0.3;");
    // Read again: appended again.
    g5r_read_analysis_son(son.objectId, material);
    EXPECT_EQ(material.analysis->params.size(), 7u);
    // Nothing to read: no set made.
    Kit_material empty;
    // The return value is 0 here too, so it does not tell whether anything was read; the null set
    // does.
    EXPECT_EQ(g5r_read_analysis_material(999, Kit_string("Analysis"), empty), 0);
    EXPECT_FALSE(empty.analysis);
}

TEST_F(CompositesTest, AMaterialReadsEachApplicativeByItsName)
{
    g5r_SpecObject& cured = store.Add();
    SetName(cured, "CompCuredThickness");
    AddAttribute(cured, "V", SpecMagnitude("LENGTH", 0.25));
    g5r_SpecObject& composites = store.Add();
    AddAttribute(composites, "ListOfCompMaterialParams", SpecLink(cured));
    g5r_SpecObject& son = store.Add();
    SetName(son, "Density");
    AddAttribute(son, "V", SpecReal(7.8));
    g5r_SpecObject& analysis = store.Add();
    AddAttribute(analysis, "SonsList", SpecLink(son));
    g5r_SpecObject& hatching = store.Add();
    SetName(hatching, "HatchingPattern");
    AddAttribute(hatching, "Angle", SpecReal(45.0));
    g5r_SpecObject& drafting = store.Add();
    AddAttribute(drafting, "Pattern", SpecLink(hatching));
    g5r_SpecObject& object = store.Add();
    AddAttribute(object, "Label", SpecText("Steel"));
    // Names and specs are paired by position. "composites" finds its reader in lower case too,
    // "Unknown" leaves the spec at its place unused, and the fifth spec has no name to go with it.
    AddAttribute(object, "ApplicativeNameList", SpecText("composites"), SpecText("Analysis"),
                 SpecText("Drafting"), SpecText("Unknown"));
    AddAttribute(object, "ApplicativeSpecList", SpecLink(composites), SpecLink(analysis),
                 SpecLink(drafting), SpecLink(cured), SpecLink(son));
    Kit_SmartPtr<Kit_material> material = Kit_material::Create();
    EXPECT_EQ(g5r_read_material(object.objectId, material), 0);
    ASSERT_TRUE(material->composites);
    // The composites reader only updates rows that exist, so finding 0.25 here shows that
    // g5r_read_material sets the defaults before it reads the list.
    EXPECT_EQ(Value(*material->composites, "cured thickness"), "cured thickness=0.25,LENGTH;");
    // The name the defaults gave stays.
    EXPECT_EQ(material->composites->name.Utf8(), "Composites");
    ASSERT_TRUE(material->analysis);
    // One son is a count without a special name, and the analysis spec has no type, so the name
    // stays as the list gives it.
    EXPECT_EQ(material->analysis->name.Utf8(), "Analysis");
    EXPECT_EQ(Describe(material->analysis->params), "Density=7.8;");
    ASSERT_TRUE(material->patterns);
    EXPECT_EQ(material->patterns->name.Utf8(), "Drafting");
    ASSERT_EQ(material->patterns->patterns.size(), 1u);
    EXPECT_EQ(Describe(material->patterns->patterns[0]->params), "angle=45;");
}

}  // namespace
