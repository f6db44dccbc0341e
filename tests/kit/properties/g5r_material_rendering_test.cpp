// The rendering applicative of a material: defaults, colours, scaled lists,
// enumerations and the type of a rendering positioned material.
#include "kit/properties/g5r_material_rendering.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "kit/base/kit_rgb.h"
#include "tests/support/spec_objects_builder.h"

namespace {

using rivu_test::AddAttribute;
using rivu_test::SpecInt;
using rivu_test::SpecReal;

// Joins the four components with commas for comparing in one string. A component the colour never
// received reads as -1, so "255,127,0,-1" is a colour given with three values. The status is not
// looked at.
std::string ColourText(const Kit_Val& value)
{
    Kit_StatusValue status = 0;
    const Kit_RGB c = value.GetRGB(status);
    return std::to_string(c[0]) + "," + std::to_string(c[1]) + "," + std::to_string(c[2]) + "," +
           std::to_string(c[3]);
}

// Looks the name up in the rendering list only and turns a negative index into nullptr. The
// material must already have a rendering, and the pointer leads into its list, so it holds only
// until that list grows or is replaced.
const g5r_MaterialParam* Find(const Kit_material& material, const char* name)
{
    const int at = g5r_material_param_find(material.rendering->params, Kit_string(name));
    return at < 0 ? nullptr : &material.rendering->params[static_cast<std::size_t>(at)];
}

class RenderingTest : public ::testing::Test {
protected:
    // The readers are handed only an object id, so the objects behind the ids stay here for the
    // whole test. gtest builds a new fixture, and with it a new store, for each test.
    rivu_test::SpecObjectStore store;
};

// Colour components out of range are held to 0-255, and one that is not a
// number ends the colour: a real of 5e221 once overflowed the integer it
// became.
TEST_F(RenderingTest, ColourComponentsOutOfRangeAreHeld)
{
    Kit_material material;
    g5r_material_set_rendering_defaults(material);
    g5r_SpecObject& object = store.Add();
    // Components are fractions of 255: the huge value and infinity are held to 255, -3.0 to 0, and
    // 1.5, which would give 382.5, to 255.
    AddAttribute(object, "Color", SpecReal(5.4935e221), SpecReal(-3.0), SpecReal(1.5),
                 SpecReal(std::numeric_limits<double>::infinity()));
    // 0.5 gives 127. The NaN then stops the reading, so the valid 1.0 after it is dropped too and
    // three components stay -1.
    AddAttribute(object, "AmbientColor", SpecReal(0.5), SpecReal(std::nan("")), SpecReal(1.0));
    // Components out of range are no error: the read still returns 0.
    EXPECT_EQ(g5r_read_rendering_material(object.objectId, Kit_string("Other"), material), 0);
    ASSERT_NE(Find(material, "Color"), nullptr);
    EXPECT_EQ(ColourText(Find(material, "Color")->values[0]), "255,0,255,255");
    ASSERT_NE(Find(material, "ambient color"), nullptr);
    EXPECT_EQ(ColourText(Find(material, "ambient color")->values[0]), "127,-1,-1,-1");
}

TEST_F(RenderingTest, DefaultsThenColoursAndLists)
{
    Kit_material material;
    g5r_material_set_rendering_defaults(material);
    EXPECT_EQ(material.rendering->name.Utf8(), "RenderingMaterial");
    EXPECT_EQ(material.luminosity, 1.0);
    g5r_SpecObject& object = store.Add();
    AddAttribute(object, "AmbientColor", SpecReal(1.0), SpecReal(0.5), SpecReal(0.0));
    // Products are cut, not rounded: 0.25 * 255 = 63.75 gives 63, 0.5 gives 127 and 0.75 gives
    // 191.
    AddAttribute(object, "Color", SpecReal(0.25), SpecReal(0.5), SpecReal(0.75), SpecReal(1.0));
    AddAttribute(object, "TransparentColor", SpecReal(1.0), SpecReal(0.0), SpecReal(0.5));
    AddAttribute(object, "3DTextureColors", SpecReal(0.5), SpecReal(1.0));
    AddAttribute(object, "Shininess", SpecReal(0.3));
    // A count above 1 still reads as true.
    AddAttribute(object, "RepeatU", SpecInt(5));
    AddAttribute(object, "RepeatV", SpecReal(1.0));  // not an integer: unchanged
    EXPECT_EQ(g5r_read_rendering_material(object.objectId, Kit_string("Other"), material), 0);
    // The replaced colour keeps its place; the set keeps its first name.
    EXPECT_EQ(material.rendering->name.Utf8(), "RenderingMaterial");
    ASSERT_GE(material.rendering->params.size(), 3u);
    EXPECT_EQ(material.rendering->params[0].name.Utf8(), "ambient color");
    EXPECT_EQ(ColourText(material.rendering->params[0].values[0]), "255,127,0,-1");
    // No attribute above touches the second default, so it must come through the read as it was.
    EXPECT_EQ(ColourText(material.rendering->params[1].values[0]), "178,178,178,-1");
    ASSERT_NE(Find(material, "Color"), nullptr);
    EXPECT_EQ(ColourText(Find(material, "Color")->values[0]), "63,127,191,255");
    EXPECT_EQ(ColourText(Find(material, "transparent color")->values[0]), "255,0,127,-1");
    const g5r_MaterialParam* colours = Find(material, "3D texture colors");
    ASSERT_NE(colours, nullptr);
    Kit_StatusValue status = 0;
    ASSERT_EQ(colours->values.size(), 2u);
    // Unlike a colour component, a scaled list entry stays a real: 0.5 * 255 keeps its fraction.
    EXPECT_EQ(colours->values[0].GetDouble(status), 127.5);
    EXPECT_EQ(colours->values[1].GetDouble(status), 255.0);
    EXPECT_EQ(material.shininess, 0.3);
    EXPECT_TRUE(material.repeat_u);
    EXPECT_FALSE(material.repeat_v);
}

TEST_F(RenderingTest, EnumerationsAndPositionedTypes)
{
    struct Case {
        const char* what;
        std::vector<g5r_SpecValue> values;  // empty: no attribute
        const char* texture;                // nullptr: no parameter
    };
    // Values are pushed one at a time because a braced list offers only const elements, which
    // could not be moved out of it.
    std::vector<Case> cases(3);
    cases[0] = {"known", {}, "Car Paint"};
    cases[0].values.push_back(SpecInt(6));
    // An integer outside the enumeration gives no parameter at all, while a value of the wrong
    // type, as in the next case, falls back to the text "None".
    cases[1] = {"outside", {}, nullptr};
    cases[1].values.push_back(SpecInt(9));
    cases[2] = {"not an integer", {}, "None"};
    cases[2].values.push_back(SpecReal(2.0));
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        // No defaults are set here, so the read itself has to create the rendering that Find
        // dereferences.
        Kit_material material;
        g5r_SpecObject& object = store.Add();
        rivu_test::AddAttributeValues(object, "TextureType", std::move(c.values));
        g5r_read_rendering_material(object.objectId, Kit_string(""), material);
        const g5r_MaterialParam* type = Find(material, "texture type");
        if (c.texture == nullptr) {
            EXPECT_EQ(type, nullptr);
        } else {
            ASSERT_NE(type, nullptr);
            Kit_StatusValue status = 0;
            EXPECT_EQ(type->values[0].GetString(status).Utf8(), c.texture);
        }
    }

    struct Positioned {
        int type;  // -1: no attribute
        const char* text;
    };
    // A missing type gives the default text. 7 and 8 lie on either side of the enumeration's end:
    // the first has a text, the second leaves no parameter.
    for (const Positioned& p : {Positioned{-1, "Construction"}, Positioned{7, "Wood"},
                                Positioned{8, nullptr}}) {
        SCOPED_TRACE(p.type);
        Kit_material material;
        g5r_SpecObject& object = store.Add();
        if (p.type >= 0) AddAttribute(object, "Type", SpecInt(p.type));
        g5r_read_rendering_positioned_material(object.objectId, Kit_string("RPM"), material);
        ASSERT_TRUE(material.positioned);
        // Nothing had named this set before, so it takes the name passed in.
        EXPECT_EQ(material.positioned->name.Utf8(), "RPM");
        const int at = g5r_material_param_find(material.positioned->params, Kit_string("type"));
        if (p.text == nullptr) {
            EXPECT_EQ(at, -1);
        } else {
            ASSERT_GE(at, 0);
            Kit_StatusValue status = 0;
            EXPECT_EQ(material.positioned->params[static_cast<std::size_t>(at)]
                          .values[0]
                          .GetString(status)
                          .Utf8(),
                      p.text);
        }
    }
}

}  // namespace
